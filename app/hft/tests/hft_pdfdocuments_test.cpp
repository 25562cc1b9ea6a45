// Categories 34, 60 and 68 to 70 through GetEntry, against files other
// tools make and read: streams with their filters decoded as pikepdf
// decodes them, documents opened with and without a password, built from
// nothing and saved whole or as an appended update, the object-table walk,
// and FDF documents written to text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/hft/tests/hft_test_support.h"
#include "base/kl_memory.h"
#include "pdf/document/tests/pdf_test_util.h"

namespace hft_pdfdocuments_test {

namespace fs = std::filesystem;
using hft_test::Bytes;
using hft_test::RunIn;

using hft_test::O;
HFT_PDFStream S(HFT_PDFObject o) { return reinterpret_cast<HFT_PDFStream>(o); }

// The codec modules the reader installs at start-up decode the filters.
class HFTPDFDocuments : public pdf_test::CodecRegistrySuite<HFTPDFDocuments> {
 protected:
  void SetUp() override {
    if (!hft_test::HavePython("pikepdf")) GTEST_SKIP() << "python3-pikepdf is not installed";
    dir_ = hft_test::MakeTempDir("hft_pdfdocs_");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  hft_test::Run Python(const std::string& script) {
    hft_test::WriteFile(dir_ / "script.py", script);
    return RunIn(dir_, PAGORY_PYTHON " script.py");
  }
  static bool Have(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
  }
  std::u16string WidePath(const fs::path& path) { return path.u16string(); }

  fs::path dir_;
};

// Every stream's data through 69/2 and through the blocks of 70/1 against
// what pikepdf decodes (or, for image filters, the bytes before them).
TEST_F(HFTPDFDocuments, StreamsDecodeAsPikepdfDecodes) {
  const hft_test::Run made = Python(R"PY(
import base64, io, zlib, pikepdf
from PIL import Image
from pikepdf import Name, Array, Dictionary

def lzw(data):
    table = {bytes([i]): i for i in range(256)}
    out, bits, nbits, width, nxt = [], 0, 0, 9, 258
    def emit(code):
        nonlocal bits, nbits
        bits = (bits << width) | code; nbits += width
        while nbits >= 8:
            nbits -= 8; out.append((bits >> nbits) & 0xFF)
    emit(256)
    w = b""
    for c in data:
        wc = w + bytes([c])
        if wc in table:
            w = wc; continue
        emit(table[w])
        table[wc] = nxt; nxt += 1
        if nxt >= 4094:
            emit(256)
            table = {bytes([i]): i for i in range(256)}; nxt, width = 258, 9
        elif nxt >= (1 << width): width += 1
        w = bytes([c])
    if w: emit(table[w])
    emit(257)
    if nbits: out.append((bits << (8 - nbits)) & 0xFF)
    return bytes(out)

def rle(data):
    out = bytearray()
    for i in range(0, len(data), 100):
        chunk = data[i:i+100]; out.append(len(chunk) - 1); out += chunk
    out.append(128)
    return bytes(out)

def up_rows(data, columns):
    out = bytearray(); prev = bytes(columns)
    for i in range(0, len(data), columns):
        row = data[i:i+columns]
        out.append(2); out += bytes((row[j] - prev[j]) & 0xFF for j in range(len(row)))
        prev = row
    return bytes(out)

text = b"".join(b"line %d of the stream data\n" % i for i in range(3000))
img = io.BytesIO()
Image.new("RGB", (64, 48), (200, 30, 90)).save(img, "JPEG")
jpeg = img.getvalue()
pdf = pikepdf.new()
pdf.add_blank_page()
streams = [
    ("flate", zlib.compress(text), Name.FlateDecode, None),
    ("lzw", lzw(text), Name.LZWDecode, None),
    ("lzwpred", lzw(up_rows(text[:6000], 10)), Name.LZWDecode,
     Dictionary(Predictor=12, Columns=10)),
    ("a85", base64.a85encode(text) + b"~>", Name.ASCII85Decode, None),
    ("rle", rle(text), Name.RunLengthDecode, None),
    ("dct", jpeg, Name.DCTDecode, None),
    ("flatedct", zlib.compress(jpeg), Array([Name.FlateDecode, Name.DCTDecode]), None),
]
holder = Array()
for name, raw, filt, parms in streams:
    s = pikepdf.Stream(pdf, raw)
    s.Filter = filt
    if parms is not None: s.DecodeParms = parms
    s.Tag = Name("/" + name)
    holder.append(pdf.make_indirect(s))
pdf.Root.Streams = holder
pdf.save("streams.pdf", compress_streams=False, object_stream_mode=pikepdf.ObjectStreamMode.disable)
with pikepdf.open("streams.pdf") as back:
    for s in back.Root.Streams:
        tag = str(s.Tag)[1:]
        if tag == "dct": data = s.read_raw_bytes()
        elif tag == "flatedct": data = zlib.decompress(s.read_raw_bytes())
        else: data = s.read_bytes(decode_level=pikepdf.StreamDecodeLevel.all)
        open(tag + ".expected", "wb").write(data)
)PY");
  ASSERT_EQ(made.code, 0) << made.err;

  const std::u16string path = WidePath(dir_ / "streams.pdf");
  HFT_PDFDocument doc = HFT_T(PDFDocument, OpenFile)(path.c_str(), nullptr);
  ASSERT_NE(doc, nullptr);
  HFT_PDFArray list = HFT_T(PDFDictionary, GetArray)(HFT_T(PDFDocument, GetRoot)(doc), "Streams");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(HFT_T(PDFArray, GetCount)(list), 7);
  std::set<std::string> seen;
  for (int32_t i = 0; i < HFT_T(PDFArray, GetCount)(list); ++i) {
    HFT_PDFStream stream = HFT_T(PDFArray, GetStream)(list, i);
    ASSERT_NE(stream, nullptr);
    Bytes tag;
    HFT_T(PDFDictionary, GetString)(HFT_T(PDFStream, GetDict)(stream), "Tag", &tag.h);
    const std::string name = tag.str();
    seen.insert(name);
    const std::string expected = hft_test::ReadFile(dir_ / (name + ".expected"));
    const bool image = name == "dct" || name == "flatedct";

    HFT_PDFStreamAccessor acc = HFT_T(PDFStreamAccessor, New)();
    HFT_T(PDFStreamAccessor, LoadAllData)(acc, stream, 0, 0, 0);
    const std::string data(reinterpret_cast<const char*>(HFT_T(PDFStreamAccessor, GetData)(acc)),
                           HFT_T(PDFStreamAccessor, GetSize)(acc));
    EXPECT_TRUE(data == expected) << name << ": " << data.size() << " vs " << expected.size();
    EXPECT_STREQ(HFT_T(PDFStreamAccessor, GetImageDecoder)(acc), image ? "DCTDecode" : "") << name;
    EXPECT_EQ(HFT_T(PDFStreamAccessor, GetStream)(acc), stream);

    // Block by block, in odd sizes, the same bytes; then 0.
    HFT_PDFStreamFilter reader = HFT_T(PDFStream, OpenFilter)(stream, 0);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(HFT_T(PDFStreamFilter, GetStream)(reader), stream);
    std::string blocks;
    char buffer[3001];
    for (int32_t got; (got = HFT_T(PDFStreamFilter, ReadBlock)(reader, buffer, 3001)) > 0;)
      blocks.append(buffer, static_cast<size_t>(got));
    EXPECT_EQ(HFT_T(PDFStreamFilter, ReadBlock)(reader, buffer, 10), 0);
    // The block reader's chain decodes image filters too: a JPEG comes out
    // as its 64 x 48 RGB samples.
    if (image)
      EXPECT_EQ(blocks.size(), 64u * 48u * 3u) << name;
    else
      EXPECT_TRUE(blocks == data) << name << ": " << blocks.size() << " vs " << data.size();
    EXPECT_EQ(static_cast<uint32_t>(HFT_T(PDFStreamFilter, GetSrcPos)(reader)),
              HFT_T(PDFStream, GetRawSize)(stream))
        << name;
    HFT_T(PDFStreamFilter, Destroy)(reader);

    // The detached copy is the caller's, freed with the host's release.
    uint8_t* taken = HFT_T(PDFStreamAccessor, DetachData)(acc);
    ASSERT_NE(taken, nullptr);
    EXPECT_TRUE(std::string(reinterpret_cast<const char*>(taken), expected.size()) == expected)
        << name;
    KL_Free(taken);
    HFT_T(PDFStreamAccessor, Destroy)(acc);
  }
  EXPECT_EQ(seen.size(), 7u);
  EXPECT_EQ(HFT_T(PDFDocument, Close)(doc), 0);
}

TEST(HFTPDFStreams, MemoryStreamsResetSetDataAndDetach) {
  HFT_PDFStream stream = HFT_T(PDFStream, New)();
  EXPECT_EQ(HFT_T(PDFStream, GetDict)(stream), nullptr);
  EXPECT_EQ(HFT_T(PDFStream, IsMemoryBased)(stream), 1);
  HFT_T(PDFStream, SetData)(stream, "abcd", 4, 0, 0);
  HFT_PDFDictionary dict = HFT_T(PDFStream, GetDict)(stream);
  ASSERT_NE(dict, nullptr);
  EXPECT_EQ(HFT_T(PDFDictionary, GetInteger)(dict, "Length"), 4);

  HFT_T(PDFDictionary, SetName)(dict, "Filter", "FlateDecode");
  HFT_T(PDFDictionary, SetName)(dict, "DecodeParms", "X");
  HFT_T(PDFStream, SetData)(stream, "abcdef", 6, 1, 0);  // still encoded: kept
  EXPECT_EQ(HFT_T(PDFDictionary, HasKey)(dict, "Filter"), 1);
  EXPECT_EQ(HFT_T(PDFDictionary, GetInteger)(dict, "Length"), 6);
  auto* adopted = static_cast<uint8_t*>(KL_Alloc(3));
  std::memcpy(adopted, "xyz", 3);
  HFT_T(PDFStream, SetData)(stream, adopted, 3, 0, 1);
  EXPECT_EQ(HFT_T(PDFDictionary, HasKey)(dict, "Filter"), 0);
  EXPECT_EQ(HFT_T(PDFDictionary, HasKey)(dict, "DecodeParms"), 0);
  EXPECT_EQ(HFT_T(PDFStream, GetRawSize)(stream), 3u);

  // An unfiltered memory stream is read in place; the detached block is a
  // copy and the accessor still answers.
  HFT_PDFStreamAccessor acc = HFT_T(PDFStreamAccessor, New)();
  HFT_T(PDFStreamAccessor, LoadAllData)(acc, stream, 0, 0, 0);
  EXPECT_EQ(HFT_T(PDFStreamAccessor, GetData)(acc), adopted);
  uint8_t* copy = HFT_T(PDFStreamAccessor, DetachData)(acc);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, adopted);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(copy), 3), "xyz");
  KL_Free(copy);
  EXPECT_EQ(HFT_T(PDFStreamAccessor, GetData)(acc), adopted);
  EXPECT_EQ(HFT_T(PDFStreamAccessor, GetDict)(acc), dict);
  // A non-stream is ignored.
  HFT_PDFObject name = HFT_T(PDFName, New)("N");
  HFT_T(PDFStreamAccessor, LoadAllData)(acc, S(name), 0, 0, 0);
  EXPECT_EQ(HFT_T(PDFStreamAccessor, GetStream)(acc), stream);
  HFT_T(PDFObject, Release)(name);
  HFT_T(PDFStreamAccessor, Destroy)(acc);
  HFT_T(PDFStreamAccessor, Destroy)(nullptr);

  // Reset: a new dictionary replaces the old one, Length written.
  HFT_PDFDictionary fresh = HFT_T(PDFDictionary, New)();
  HFT_T(PDFStream, Reset)(stream, "0123456789", 10, fresh);
  EXPECT_EQ(HFT_T(PDFStream, GetDict)(stream), fresh);
  EXPECT_EQ(HFT_T(PDFObject, GetContainer)(O(fresh)), O(stream));
  EXPECT_EQ(HFT_T(PDFDictionary, GetInteger)(fresh, "Length"), 10);
  char part[4] = {};
  EXPECT_EQ(HFT_T(PDFStream, ReadRawData)(stream, 6, part, 4), 1);
  EXPECT_EQ(std::string(part, 4), "6789");
  HFT_PDFStream other = S(HFT_T(PDFObject, Clone)(O(stream), 0));
  EXPECT_EQ(HFT_T(PDFStream, IsEqual)(stream, other), 1);
  HFT_T(PDFObject, Release)(O(other));
  HFT_T(PDFObject, Release)(O(stream));
}

TEST_F(HFTPDFDocuments, OpenWithPasswordsAndMissingFiles) {
  if (!Have("qpdf")) GTEST_SKIP() << "qpdf is not installed";
  ASSERT_EQ(
      Python("import pikepdf\np = pikepdf.new()\np.add_blank_page()\np.save('plain.pdf')\n").code,
      0);
  ASSERT_EQ(RunIn(dir_, "qpdf --encrypt u o 256 -- plain.pdf locked.pdf").code, 0);

  const std::string locked = (dir_ / "locked.pdf").string();
  const struct {
    const char* password;
    int32_t code;
  } cases[] = {{nullptr, 3}, {"wrong", 3}, {"u", 0}, {"o", 0}};
  for (const auto& c : cases) {
    HFT_FileRead reader = HFT_T(FileRead, OpenFile)(locked.c_str());
    ASSERT_NE(reader, nullptr);
    HFT_PDFDocument sentinel = reinterpret_cast<HFT_PDFDocument>(&reader);
    HFT_PDFDocument out = sentinel;
    EXPECT_EQ(HFT_T(PDFDocument, OpenReader)(reader, c.password, 0, &out), c.code)
        << (c.password ? c.password : "(none)");
    if (c.code == 0) {
      ASSERT_NE(out, sentinel);
      EXPECT_EQ(HFT_T(PDFDocument, GetPageCount)(out), 1);
      EXPECT_EQ(HFT_T(PDFDocument, IsOwner)(out), c.password[0] == 'o' ? 1 : 0);
      EXPECT_EQ(HFT_T(PDFDocument, Close)(out), 0);
    } else {
      EXPECT_EQ(out, sentinel);
    }
    HFT_T(FileRead, Release)(reader);
  }
  HFT_PDFDocument out = nullptr;
  EXPECT_EQ(HFT_T(PDFDocument, OpenReader)(nullptr, nullptr, 0, &out), 6);
  std::string junk_text = "not a pdf at all";
  HFT_T(PDFDocument, OpenMemory)(junk_text.data(), 16, nullptr);
  EXPECT_EQ(HFT_T(PDFDocument, OpenMemory)(junk_text.data(), 16, nullptr), nullptr);
  const std::u16string missing = WidePath(dir_ / "missing.pdf");
  EXPECT_EQ(HFT_T(PDFDocument, OpenFile)(missing.c_str(), nullptr), nullptr);
  EXPECT_EQ(HFT_T(PDFDocument, OpenFile)(nullptr, nullptr), nullptr);
  EXPECT_EQ(HFT_T(PDFDocument, OpenStream)(nullptr), 6);
  EXPECT_EQ(HFT_T(PDFDocument, OpenStream)(&out), 7);
  EXPECT_EQ(HFT_T(PDFDocument, Close)(nullptr), 6);
  // A document built in memory has no parser to close.
  HFT_PDFDocument built = HFT_T(PDFDocument, New)();
  EXPECT_EQ(HFT_T(PDFDocument, Close)(built), 6);
  EXPECT_EQ(HFT_T(PDFDocument, GetParser)(built), nullptr);
  HFT_T(PDFDocument, Destroy)(built);
  HFT_T(PDFDocument, Destroy)(nullptr);
}

int32_t CountPages(void* client, HFT_PDFDictionary) {
  int* count = static_cast<int*>(client);
  return ++*count < 2 ? 1 : 0;  // stop after the second page
}

// A document built from nothing through the tables: pages with a standard
// font, resources and content, custom dictionaries under the catalog, then
// saved and read back by the peers.
TEST_F(HFTPDFDocuments, BuildFromNothingAndSave) {
  HFT_PDFDocument doc = HFT_T(PDFDocument, New)();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(HFT_T(PDFDocument, GetRootObjNum)(doc), 1u);
  HFT_Position start = HFT_T(PDFDocument, GetStartPosition)(doc);
  EXPECT_EQ(reinterpret_cast<intptr_t>(start), -1);

  HFT_PDFFont font = HFT_T(PDFDocument, AddStandardFont)(doc, "Helvetica", nullptr);
  EXPECT_EQ(HFT_T(PDFDocument, AddStandardFont)(doc, "NoSuchFont", nullptr), nullptr);
  (void)font;
  HFT_PDFDictionary font_dict = HFT_T(PDFDictionary, New)();
  HFT_T(PDFDictionary, SetName)(font_dict, "Type", "Font");
  HFT_T(PDFDictionary, SetName)(font_dict, "Subtype", "Type1");
  HFT_T(PDFDictionary, SetName)(font_dict, "BaseFont", "Helvetica");
  const uint32_t font_num = HFT_T(PDFDocument, AddIndirectObject)(doc, O(font_dict));
  for (int32_t i = 0; i < 3; ++i) {
    HFT_PDFDictionary page = HFT_T(PDFDocument, CreateNewPage)(doc, i);
    ASSERT_NE(page, nullptr);
    HFT_T(PDFDictionary, SetRect)(page, "MediaBox", HFT_FloatRect{0, 0, 300, 200});
    HFT_PDFDictionary resources = HFT_T(PDFDictionary, New)();
    HFT_PDFDictionary fonts = HFT_T(PDFDictionary, New)();
    HFT_T(PDFDictionary, SetReference)(fonts, "F1", doc, font_num);
    HFT_T(PDFDictionary, SetAt)(resources, "Font", O(fonts));
    HFT_T(PDFDictionary, SetAt)(page, "Resources", O(resources));
    const std::string content =
        "BT /F1 12 Tf 20 100 Td (Page text " + std::to_string(i + 1) + ") Tj ET";
    HFT_PDFStream stream = HFT_T(PDFStream, New)();
    HFT_T(PDFStream, SetData)(stream, content.data(), static_cast<uint32_t>(content.size()), 0, 0);
    const uint32_t number = HFT_T(PDFDocument, AddIndirectObject)(doc, O(stream));
    HFT_T(PDFDictionary, SetReference)(page, "Contents", doc, number);
  }
  EXPECT_EQ(HFT_T(PDFDocument, GetPageCount)(doc), 3);
  HFT_PDFDictionary second = HFT_T(PDFDocument, GetPage)(doc, 1);
  EXPECT_EQ(HFT_T(PDFDocument, GetPageIndex)(doc, HFT_T(PDFObject, GetObjNum)(O(second))), 1);
  EXPECT_EQ(HFT_T(PDFDocument, GetPageIndex)(doc, 9999), -1);
  EXPECT_EQ(HFT_T(PDFDocument, GetPage)(doc, 3), nullptr);

  int visited = 0;
  const HFT_PDFPageVisitorRecord record{sizeof(HFT_PDFPageVisitorRecord), &visited, CountPages};
  HFT_PDFPageVisitor visitor = HFT_T(PDFDocument, NewPageVisitor)(&record);
  HFT_T(PDFDocument, EnumPages)(doc, visitor);
  EXPECT_EQ(visited, 2);
  HFT_T(PDFDocument, DestroyPageVisitor)(visitor);
  HFT_T(PDFDocument, DestroyPageVisitor)(nullptr);

  HFT_PDFDictionary root = HFT_T(PDFDocument, GetRoot)(doc);
  HFT_PDFDictionary direct = HFT_T(PDFDictionary, New)();
  HFT_T(PDFDictionary, SetAt)(direct, "Two", HFT_T(PDFNumber, NewInteger)(2));
  HFT_T(PDFDictionary, SetAt)(direct, "TwoAndHalf", HFT_T(PDFNumber, NewFloat)(2.5f));
  HFT_T(PDFDictionary, SetAt)(direct, "Doc", HFT_T(PDFString, NewFromUnicode)(u"caf\u00e9"));
  HFT_T(PDFDictionary, SetAt)(direct, "Wide", HFT_T(PDFString, NewFromUnicode)(u"\u4e2d\u6587"));
  HFT_T(PDFDictionary, SetAt)(root, "Custom", O(direct));
  HFT_PDFDictionary indirect = HFT_T(PDFDictionary, New)();
  HFT_T(PDFDictionary, SetBoolean)(indirect, "Flag", 1);
  HFT_T(PDFDictionary, SetReferenceToObject)
  (root, "CustomRef", doc,
   reinterpret_cast<HFT_PDFObject>(HFT_T(PDFDocument, GetIndirectObject)(
       doc, HFT_T(PDFDocument, AddIndirectObject)(doc, O(indirect)))));
  HFT_T(PDFDocument, SetID)(doc, "0123456789abcdef", 16, "fedcba9876543210", 16);
  Bytes id1, id2;
  HFT_T(PDFDocument, GetID)(doc, &id1.h, &id2.h);
  EXPECT_EQ(id1.str(), "0123456789abcdef");
  EXPECT_EQ(HFT_T(PDFDocument, IsModified)(doc), 1);

  const std::string out = (dir_ / "built.pdf").string();
  ASSERT_EQ(HFT_T(PDFDocument, SaveAs)(doc, out.c_str(), 0, 1), 1);
  EXPECT_EQ(HFT_T(PDFDocument, SaveAs)(doc, (dir_ / "no/such/dir.pdf").string().c_str(), 0, 1), 0);
  HFT_T(PDFDocument, ClearModified)(doc);
  EXPECT_EQ(HFT_T(PDFDocument, IsModified)(doc), 0);
  HFT_T(PDFDocument, Destroy)(doc);

  if (Have("qpdf")) {
    const hft_test::Run check = RunIn(dir_, "qpdf --check built.pdf");
    EXPECT_EQ(check.code, 0) << check.out << check.err;
  }
  if (Have("pdftotext")) {
    const hft_test::Run text = RunIn(dir_, "pdftotext built.pdf -");
    for (int i = 1; i <= 3; ++i)
      EXPECT_NE(text.out.find("Page text " + std::to_string(i)), std::string::npos) << text.out;
  }
  const hft_test::Run read = Python(R"PY(
import pikepdf
p = pikepdf.open("built.pdf")
c = p.Root.Custom
print(type(c.Two).__name__, int(c.Two), type(c.TwoAndHalf).__name__, float(c.TwoAndHalf))
print(str(c.Doc), str(c.Wide) == "\u4e2d\u6587", bool(p.Root.CustomRef.Flag), p.Root.CustomRef.is_indirect)
print(len(p.pages))
)PY");
  ASSERT_EQ(read.code, 0) << read.err;
  EXPECT_EQ(read.out, "int 2 Decimal 2.5\ncafé True True True\n3\n");
}

// 34/54 with flags 1 appends an update after the opened file's own bytes;
// the object walk finds every object qpdf lists, once.
TEST_F(HFTPDFDocuments, IncrementalSaveAndTheObjectWalk) {
  if (!Have("qpdf")) GTEST_SKIP() << "qpdf is not installed";
  ASSERT_EQ(Python("import pikepdf\np = pikepdf.new()\nfor i in range(3): p.add_blank_page()\n"
                   "p.Root.Extra = pikepdf.Dictionary(A=1)\n"
                   "p.save('base.pdf', object_stream_mode=pikepdf.ObjectStreamMode.disable)\n")
                .code,
            0);
  const std::u16string path = WidePath(dir_ / "base.pdf");
  HFT_PDFDocument doc = HFT_T(PDFDocument, OpenFile)(path.c_str(), nullptr);
  ASSERT_NE(doc, nullptr);
  EXPECT_NE(HFT_T(PDFDocument, GetParser)(doc), nullptr);
  const uint32_t last = HFT_T(PDFDocument, GetLastObjNum)(doc);
  for (uint32_t n = 1; n <= last; ++n) (void)HFT_T(PDFDocument, GetIndirectObject)(doc, n);
  std::map<uint32_t, int> walked;
  HFT_Position at = HFT_T(PDFDocument, GetStartPosition)(doc);
  while (at) {
    uint32_t number = 0;
    HFT_PDFObject object = nullptr;
    HFT_T(PDFDocument, GetNextAssoc)(doc, &at, &number, &object);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(HFT_T(PDFObject, GetObjNum)(object), number);
    ++walked[number];
  }
  const hft_test::Run listed =
      RunIn(dir_, "qpdf --json=1 --json-key=objects base.pdf | " PAGORY_PYTHON
                  " -c \"import json,sys;"
                  "print(' '.join(sorted((k.split()[0] for k in json.load(sys.stdin)"
                  "['objects'] if k[0].isdigit()), key=int)))\"");
  ASSERT_EQ(listed.code, 0) << listed.err;
  std::string ours;
  for (const auto& [number, count] : walked) {
    EXPECT_EQ(count, 1) << number;
    ours += (ours.empty() ? "" : " ") + std::to_string(number);
  }
  EXPECT_EQ(ours + "\n", listed.out);

  HFT_PDFDictionary root = HFT_T(PDFDocument, GetRoot)(doc);
  HFT_T(PDFDictionary, SetInteger)(HFT_T(PDFDictionary, GetDict)(root, "Extra"), "B", 2);
  const std::string out = (dir_ / "updated.pdf").string();
  ASSERT_EQ(HFT_T(PDFDocument, SaveAs)(doc, out.c_str(), 1, 0), 1);
  EXPECT_EQ(HFT_T(PDFDocument, Close)(doc), 0);

  const std::string original = hft_test::ReadFile(dir_ / "base.pdf");
  const std::string updated = hft_test::ReadFile(out);
  ASSERT_GT(updated.size(), original.size());
  EXPECT_EQ(updated.compare(0, original.size(), original), 0);
  const hft_test::Run check = RunIn(dir_, "qpdf --check updated.pdf");
  EXPECT_EQ(check.code, 0) << check.out << check.err;
  const hft_test::Run xref = RunIn(dir_, "qpdf --show-xref updated.pdf");
  EXPECT_EQ(xref.code, 0);
  const hft_test::Run value =
      Python("import pikepdf\nprint(int(pikepdf.open('updated.pdf').Root.Extra.B))\n");
  EXPECT_EQ(value.out, "2\n") << value.err;

  // Saving over the file the document is read from keeps its bytes whole.
  const std::u16string again = WidePath(dir_ / "updated.pdf");
  doc = HFT_T(PDFDocument, OpenFile)(again.c_str(), nullptr);
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(HFT_T(PDFDocument, SaveAs)(doc, out.c_str(), 0, 1), 1);
  EXPECT_EQ(HFT_T(PDFDocument, Close)(doc), 0);
  const hft_test::Run over = RunIn(dir_, "qpdf --check updated.pdf");
  EXPECT_EQ(over.code, 0) << over.out << over.err;
  const hft_test::Run kept = Python(
      "import pikepdf\np = pikepdf.open('updated.pdf')\nprint(int(p.Root.Extra.B), "
      "len(p.pages))\n");
  EXPECT_EQ(kept.out, "2 3\n") << kept.err;
}

TEST(HFTPDFDocumentTables, ObjectTableEntries) {
  HFT_PDFDocument doc = HFT_T(PDFDocument, New)();
  // A free number leaves the document without a catalog.
  EXPECT_EQ(HFT_T(PDFDocument, SetRootObjNum)(doc, 500), nullptr);
  EXPECT_EQ(HFT_T(PDFDocument, GetRoot)(doc), nullptr);
  EXPECT_EQ(HFT_T(PDFDocument, GetRootObjNum)(doc), 0u);
  HFT_PDFDictionary catalog = HFT_T(PDFDocument, SetRootObjNum)(doc, 1);
  EXPECT_NE(catalog, nullptr);
  EXPECT_EQ(HFT_T(PDFDocument, GetRoot)(doc), catalog);

  const char text[] = "40 0 obj << /K (v) >> endobj";
  HFT_PDFObject imported = HFT_T(PDFDocument, ImportIndirectObject)(doc, text, sizeof text - 1);
  ASSERT_NE(imported, nullptr);
  EXPECT_EQ(HFT_T(PDFObject, GetObjNum)(imported), 40u);
  EXPECT_EQ(HFT_T(PDFDocument, GetIndirectType)(doc, 40), 6);
  EXPECT_EQ(HFT_T(PDFDocument, ImportIndirectObject)(doc, "junk", 4), nullptr);
  HFT_T(PDFDocument, InsertIndirectObject)(doc, 60, HFT_T(PDFNumber, NewInteger)(6));
  EXPECT_EQ(HFT_T(PDFDocument, GetLastObjNum)(doc), 60u);
  HFT_T(PDFDocument, DeleteIndirectObject)(doc, 60);
  EXPECT_EQ(HFT_T(PDFDocument, GetIndirectObject)(doc, 60), nullptr);

  // Import into another document with the shared number map.
  HFT_PDFDocument other = HFT_T(PDFDocument, New)();
  HFT_PtrMap map = HFT_T(PtrMap, New)(10);
  HFT_PDFObject copy = HFT_T(PDFDocument, ImportExternalObject)(other, imported, map);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(HFT_T(PDFObject, GetObjNum)(copy), 0u);
  EXPECT_EQ(HFT_T(PDFObject, IsEqual)(copy, imported), 1);
  EXPECT_EQ(HFT_T(PtrMap, GetCount)(map), 1);
  HFT_T(PtrMap, Release)(map);

  HFT_PtrArray list = HFT_T(PtrArray, New)();
  HFT_T(PDFDocument, BuildResourceList)(other, "Font", list);
  EXPECT_EQ(HFT_T(PtrArray, GetSize)(list), 0);
  HFT_T(PtrArray, Release)(list);
  EXPECT_EQ(HFT_T(PDFDocument, GatherPageContent)(other, 0, nullptr, nullptr), 0);
  EXPECT_EQ(HFT_T(PDFDocument, ReloadPages)(other), 0);
  HFT_T(PDFDocument, Destroy)(other);
  HFT_T(PDFDocument, Destroy)(doc);
}

// A page asked for where the page tree has no place for it is no page: the
// entry answers null and leaves no stray page object behind to be saved.
TEST(HFTPDFDocumentTables, NewPageOnlyWhereThePageTreeTakesIt) {
  HFT_PDFDocument doc = HFT_T(PDFDocument, New)();
  ASSERT_NE(doc, nullptr);
  ASSERT_NE(HFT_T(PDFDocument, CreateNewPage)(doc, 0), nullptr);
  const uint32_t last = HFT_T(PDFDocument, GetLastObjNum)(doc);
  for (const int32_t index : {-1, 2, 50, INT32_MAX, INT32_MIN}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(HFT_T(PDFDocument, CreateNewPage)(doc, index), nullptr);
    EXPECT_EQ(HFT_T(PDFDocument, GetPageCount)(doc), 1);
    EXPECT_EQ(HFT_T(PDFDocument, GetIndirectObject)(doc, last + 1), nullptr);
  }
  // The page count appends; the new page is the one the tree holds there.
  HFT_PDFDictionary appended = HFT_T(PDFDocument, CreateNewPage)(doc, 1);
  ASSERT_NE(appended, nullptr);
  EXPECT_EQ(HFT_T(PDFDocument, GetPage)(doc, 1), appended);
  EXPECT_EQ(HFT_T(PDFDocument, GetPageCount)(doc), 2);
  HFT_T(PDFDocument, Destroy)(doc);
}

TEST(HFTFDFDocuments, BuildWriteAndReadBack) {
  HFT_FDFDocument fdf = HFT_T(FDFDocument, New)();
  ASSERT_NE(fdf, nullptr);
  HFT_PDFDictionary root = HFT_T(FDFDocument, GetRoot)(fdf);
  HFT_PDFDictionary body = HFT_T(PDFDictionary, GetDict)(root, "FDF");
  ASSERT_NE(body, nullptr);
  HFT_PDFArray fields = HFT_T(PDFArray, New)();
  HFT_PDFDictionary field = HFT_T(PDFDictionary, New)();
  Bytes name("Name"), value("Ada");
  HFT_T(PDFDictionary, SetString)(field, "T", name.h);
  HFT_T(PDFDictionary, SetString)(field, "V", value.h);
  HFT_T(PDFArray, Add)(fields, O(field));
  HFT_T(PDFDictionary, SetAt)(body, "Fields", reinterpret_cast<HFT_PDFObject>(fields));
  Bytes text;
  ASSERT_EQ(HFT_T(FDFDocument, WriteToString)(fdf, text.h), 1);
  const std::string written = text.str();
  EXPECT_EQ(written.rfind("%FDF-1.2", 0), 0u) << written;
  std::string tail = written;
  while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r')) tail.pop_back();
  EXPECT_EQ(tail.substr(tail.size() - 5), "%%EOF");

  // The same through the table handle an FDF document also is.
  HFT_PDFObjectTable table = reinterpret_cast<HFT_PDFObjectTable>(fdf);
  HFT_PDFObject ref = HFT_T(PDFReference, NewInTable)(table, 1);
  EXPECT_EQ(HFT_T(PDFObject, GetDirect)(ref), O(root));
  HFT_T(PDFObject, Release)(ref);
  EXPECT_EQ(reinterpret_cast<intptr_t>(HFT_T(FDFDocument, GetStartPosition)(fdf)), -1);

  HFT_FDFDocument back =
      HFT_T(FDFDocument, OpenMemory)(written.data(), static_cast<uint32_t>(written.size()));
  ASSERT_NE(back, nullptr);
  HFT_PDFArray read = HFT_T(PDFDictionary, GetArray)(
      HFT_T(PDFDictionary, GetDict)(HFT_T(FDFDocument, GetRoot)(back), "FDF"), "Fields");
  ASSERT_NE(read, nullptr);
  HFT_T(PDFDictionary, GetString)(HFT_T(PDFArray, GetDict)(read, 0), "V", &text.h);
  EXPECT_EQ(text.str(), "Ada");
  HFT_T(FDFDocument, Destroy)(back);
  EXPECT_EQ(HFT_T(FDFDocument, OpenMemory)("nothing", 7), nullptr);
  EXPECT_EQ(HFT_T(FDFDocument, OpenFile)("/nonexistent/x.fdf"), nullptr);
  HFT_T(FDFDocument, Destroy)(fdf);
  HFT_T(FDFDocument, Destroy)(nullptr);
}

}  // namespace hft_pdfdocuments_test
