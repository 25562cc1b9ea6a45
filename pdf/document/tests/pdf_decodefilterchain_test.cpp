#include "pdf/document/pdf_decodefilterchain.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ckl_bytestring.h"
#include "base/kl_memory.h"
#include "base/kl_stream.h"
#include "pdf/codecs/ckl_basicmodule.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/codecs/ckl_faxmodule.h"
#include "pdf/codecs/ckl_scanlinereader.h"
#include "pdf/codecs/tests/flate_test_streams.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_objectparser.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/document/tests/pdf_test_util.h"

namespace pdf_decodefilterchain_test {

namespace {

using flate_test::Bytes;

Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Returns an owned object parsed from PDF syntax (references have no table).
CPDF_ObjectPtr<CPDF_Object> Parse(const std::string& text) {
  Bytes bytes = B(text);
  IKL_MemoryStream* reader = KL_CreateMemoryStream(bytes.data(), bytes.size(), false);
  CPDF_ObjectParser parser;
  parser.Attach(reader, 0);
  CPDF_ObjectPtr<CPDF_Object> object(parser.ReadObject(nullptr, 0, 0, 0, nullptr));
  parser.Attach(nullptr, 0);
  reader->Release();
  return object;
}

CPDF_ObjectPtr<CPDF_Dictionary> ParseDict(const std::string& text) {
  CPDF_ObjectPtr<CPDF_Object> object = Parse(text);
  EXPECT_TRUE(object && object->IsDictionary()) << text;
  if (!object || !object->IsDictionary()) return nullptr;
  return CPDF_ObjectPtr<CPDF_Dictionary>(object.release()->AsDictionary());
}

using pdf_test::A85;
using pdf_test::RL;
Bytes AHx(const Bytes& data) {
  static const char kDigits[] = "0123456789abcdef";
  Bytes out;
  for (size_t i = 0; i < data.size(); ++i) {
    out.push_back(kDigits[data[i] >> 4]);
    out.push_back(kDigits[data[i] & 15]);
    if (i % 32 == 31) out.push_back('\n');
  }
  out.push_back('>');
  return out;
}

struct ChainResult {
  bool ok = false;
  Bytes out;
  bool in_place = false;
  std::string image_filter;
  const CPDF_Dictionary* image_params = nullptr;
};

ChainResult Chain(const Bytes& data, const CPDF_Dictionary* dict, bool keep_last_flate = false) {
  KL_BYTE* decoded = reinterpret_cast<KL_BYTE*>(&keep_last_flate);  // must be overwritten
  KL_UINT32 size = 77;
  CKL_ByteString image_filter("stale");
  const CPDF_Dictionary* image_params = dict;
  ChainResult r;
  r.ok = PDF_DecodeFilterChain(data.data(), static_cast<KL_UINT32>(data.size()), dict, &decoded,
                               &size, &image_filter, &image_params, 0, keep_last_flate);
  r.image_filter = std::string(image_filter, image_filter.GetLength());
  r.image_params = image_params;
  if (!r.ok) {
    EXPECT_EQ(decoded, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_TRUE(r.image_filter.empty());
    EXPECT_EQ(image_params, nullptr);
    return r;
  }
  r.in_place = decoded == data.data();
  r.out.assign(decoded, decoded + size);
  if (!r.in_place) KL_Free(decoded);
  return r;
}

// The process-wide registry with a codec module set, for the whole suite.
class DecodeFilterChainTest : public pdf_test::CodecRegistrySuite<DecodeFilterChainTest> {};

const Bytes& Text() {
  static const Bytes text =
      B("BT /F1 12 Tf 72 712 Td (Filters decode in the order they are listed.) Tj ET\n"
        "q 0.5 g 72 600 200 50 re f Q\n");
  return text;
}

TEST_F(DecodeFilterChainTest, AppliesTheFiltersInOrder) {
  const Bytes& text = Text();
  const Bytes image = flate_test::Pattern(5 * 3 * 8, 1);  // 8 rows of 5 RGB pixels
  const Bytes png = flate_test::PngFilter(image, 15, 3, {0, 1, 2, 3, 4});
  const struct {
    const char* name;
    Bytes data;
    const char* dict;
    Bytes expected;
  } cases[] = {
      {"ASCII85 then Flate", A85(flate_test::Zlib(text)),
       "<< /Filter [/ASCII85Decode /FlateDecode] >>", text},
      {"every filter by abbreviation", AHx(A85(RL(flate_test::Lzw(flate_test::Zlib(text))))),
       "<< /Filter [/AHx /A85 /RL /LZW /Fl] >>", text},
      {"every filter by full name", RL(AHx(flate_test::Zlib(A85(flate_test::Lzw(text))))),
       "<< /Filter [/RunLengthDecode /ASCIIHexDecode /FlateDecode /ASCII85Decode /LZWDecode] >>",
       text},
      {"single name with its parameters", flate_test::Zlib(png),
       "<< /Filter /FlateDecode /DecodeParms << /Predictor 12 /Colors 3 /Columns 5 >> >>", image},
      {"parameters by position", A85(flate_test::Lzw(png)),
       "<< /Filter [/A85 /LZW] /DecodeParms [null << /Predictor 15 /Colors 3 /Columns 5 >>] >>",
       image},
      {"LZW without early change", flate_test::Lzw(text, {false, true, true, 0}),
       "<< /Filter /LZWDecode /DecodeParms << /EarlyChange 0 >> >>", text},
      {"a single dictionary beside a Filter array is ignored", flate_test::Zlib(png),
       "<< /Filter [/FlateDecode] /DecodeParms << /Predictor 12 /Colors 3 /Columns 5 >> >>", png},
      {"an array beside a single name is ignored", flate_test::Zlib(png),
       "<< /Filter /FlateDecode /DecodeParms [<< /Predictor 12 /Colors 3 /Columns 5 >>] >>", png},
  };
  for (const auto& c : cases) {
    CPDF_ObjectPtr<CPDF_Dictionary> dict = ParseDict(c.dict);
    const ChainResult r = Chain(c.data, dict.get());
    EXPECT_TRUE(r.ok) << c.name;
    EXPECT_EQ(r.out, c.expected) << c.name;
    EXPECT_TRUE(r.image_filter.empty()) << c.name;
    EXPECT_EQ(r.image_params, nullptr) << c.name;
  }
}

TEST_F(DecodeFilterChainTest, HandsBackImageFilters) {
  const Bytes& text = Text();
  const Bytes jpeg_like = {0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3};
  const struct {
    const char* name;
    Bytes data;
    const char* dict;
    bool keep_last_flate;
    Bytes expected;
    bool in_place;
    const char* image_filter;
    const char* image_param;  // a key the handed-back parameters hold
  } cases[] = {
      {"DCT untouched", jpeg_like, "<< /Filter /DCT /DecodeParms << /ColorTransform 0 >> >>", false,
       jpeg_like, true, "DCTDecode", "ColorTransform"},
      {"inflated, then DCT", flate_test::Zlib(jpeg_like),
       "<< /Filter [/FlateDecode /DCTDecode] /DecodeParms [null << /ColorTransform 1 >>] >>", false,
       jpeg_like, false, "DCTDecode", "ColorTransform"},
      {"CCF", jpeg_like, "<< /Filter /CCF /DecodeParms << /K -1 >> >>", false, jpeg_like, true,
       "CCITTFaxDecode", "K"},
      {"Crypt", text, "<< /Filter /Crypt >>", false, text, true, "Crypt", nullptr},
      {"names after an image filter stay undone", A85(text), "<< /Filter [/JPXDecode /A85] >>",
       false, A85(text), true, "JPXDecode", nullptr},
      {"last Flate kept", A85(flate_test::Zlib(text)),
       "<< /Filter [/A85 /Fl] /DecodeParms [null << /Predictor 12 >>] >>", true,
       flate_test::Zlib(text), false, "FlateDecode", "Predictor"},
      {"only the last Flate is kept", flate_test::Zlib(A85(flate_test::Zlib(text))),
       "<< /Filter [/FlateDecode /ASCII85Decode /FlateDecode] >>", true, flate_test::Zlib(text),
       false, "FlateDecode", nullptr},
      {"LZW is never kept", flate_test::Lzw(text), "<< /Filter /LZWDecode >>", true, text, false,
       "", nullptr},
  };
  for (const auto& c : cases) {
    CPDF_ObjectPtr<CPDF_Dictionary> dict = ParseDict(c.dict);
    const ChainResult r = Chain(c.data, dict.get(), c.keep_last_flate);
    EXPECT_TRUE(r.ok) << c.name;
    EXPECT_EQ(r.out, c.expected) << c.name;
    EXPECT_EQ(r.in_place, c.in_place) << c.name;
    EXPECT_EQ(r.image_filter, c.image_filter) << c.name;
    if (c.image_param) {
      ASSERT_TRUE(r.image_params) << c.name;
      EXPECT_TRUE(r.image_params->HasKey(c.image_param)) << c.name;
    } else {
      EXPECT_EQ(r.image_params, nullptr) << c.name;
    }
  }
}

TEST_F(DecodeFilterChainTest, FailsWithoutFilterOrWhenAStepFails) {
  const Bytes& text = Text();
  const struct {
    const char* name;
    Bytes data;
    const char* dict;
  } cases[] = {
      {"no Filter", text, "<< /Length 5 >>"},
      {"Filter neither name nor array", text, "<< /Filter 5 >>"},
      {"bad LZW data", {0x81, 0x00, 0x00}, "<< /Filter /LZWDecode >>"},
      {"a later step fails", A85({0x81, 0x00, 0x00}), "<< /Filter [/A85 /LZW] >>"},
      {"ASCII85 with no data", B("~>"), "<< /Filter /ASCII85Decode >>"},
      {"refused predictor row", flate_test::Zlib(text),
       "<< /Filter /FlateDecode /DecodeParms "
       "<< /Predictor 15 /Colors 3 /BitsPerComponent 16 /Columns 100000000 >> >>"},
      {"negative Columns, even without a predictor", flate_test::Zlib(text),
       "<< /Filter /FlateDecode /DecodeParms << /Columns -1 >> >>"},
  };
  for (const auto& c : cases) {
    CPDF_ObjectPtr<CPDF_Dictionary> dict = ParseDict(c.dict);
    EXPECT_FALSE(Chain(c.data, dict.get()).ok) << c.name;
  }
  EXPECT_FALSE(Chain(text, nullptr).ok);

  CPDF_ObjectPtr<CPDF_Dictionary> empty = ParseDict("<< /Filter [] >>");
  const ChainResult none = Chain(text, empty.get());
  EXPECT_TRUE(none.ok);
  EXPECT_TRUE(none.in_place);
  EXPECT_EQ(none.out, text);
}

TEST_F(DecodeFilterChainTest, FlateReaderTakesTheParameters) {
  const Bytes image = flate_test::Pattern(4 * 3 * 6, 2);  // 6 rows of 4 RGB pixels
  const Bytes coded = flate_test::Zlib(flate_test::PngFilter(image, 12, 3, {4, 2}));
  CPDF_ObjectPtr<CPDF_Dictionary> params =
      ParseDict("<< /Predictor 12 /Colors 3 /Columns 4 /EarlyChange 0 >>");
  std::unique_ptr<CKL_ScanlineReader> reader = PDF_NewFlateReader(
      coded.data(), static_cast<KL_UINT32>(coded.size()), 4, 6, 3, 8, params.get());
  ASSERT_TRUE(reader);
  Bytes rows;
  for (int r = 0; r < 6; ++r) {
    const KL_BYTE* row = reader->Line(r);
    ASSERT_TRUE(row);
    rows.insert(rows.end(), row, row + reader->Pitch());
  }
  EXPECT_EQ(rows, image);

  CPDF_ObjectPtr<CPDF_Dictionary> huge =
      ParseDict("<< /Predictor 15 /Colors 3 /BitsPerComponent 16 /Columns 100000000 >>");
  EXPECT_FALSE(PDF_NewFlateReader(coded.data(), static_cast<KL_UINT32>(coded.size()), 4, 6, 3, 8,
                                  huge.get()));
  // Without parameters there is no predictor.
  const Bytes plain = flate_test::Zlib(image);
  std::unique_ptr<CKL_ScanlineReader> unpredicted =
      PDF_NewFlateReader(plain.data(), static_cast<KL_UINT32>(plain.size()), 4, 6, 3, 8, nullptr);
  ASSERT_TRUE(unpredicted);
  ASSERT_TRUE(unpredicted->Line(5));
  EXPECT_EQ(Bytes(unpredicted->Line(5), unpredicted->Line(5) + 12),
            Bytes(image.end() - 12, image.end()));
}

TEST_F(DecodeFilterChainTest, FaxReaderChecksColumnsAndRows) {
  // A 40 x 10 picture with a black bar, coded as Group 4 (1 = white).
  Bytes rows(5 * 10, 0xFF);
  for (int r = 3; r < 6; ++r) rows[r * 5 + 1] = rows[r * 5 + 2] = 0x00;
  CKL_FaxModule fax;
  KL_BYTE* coded = nullptr;
  KL_UINT32 coded_size = 0;
  ASSERT_TRUE(fax.Encode(rows.data(), 40, 10, 5, &coded, &coded_size));
  const Bytes g4(coded, coded + coded_size);
  KL_Free(coded);

  const struct {
    const char* params;
    bool made;
  } cases[] = {
      {"<< /K -1 /Columns 70000 >>", false}, {"<< /K -1 /Rows -1 >>", false},
      {"<< /K -1 /Columns 0 >>", false},     {"<< /K -1 /Rows 65536 >>", false},
      {"<< /K -1 /Columns 65535 >>", true},  {"<< /K -1 /Rows 65535 >>", true},
  };
  for (const auto& c : cases) {
    CPDF_ObjectPtr<CPDF_Dictionary> params = ParseDict(c.params);
    EXPECT_EQ(!!PDF_NewFaxReader(g4.data(), coded_size, 40, 10, params.get()), c.made) << c.params;
  }
  std::unique_ptr<CKL_ScanlineReader> defaults =
      PDF_NewFaxReader(g4.data(), coded_size, 40, 10, nullptr);
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->Width(), 1728);

  // The image's height wins over a Rows that disagrees with it; Rows
  // counts only when the height is not given.
  const struct {
    const char* rows;
    int height, lines;
  } heights[] = {{"5", 10, 10}, {"65535", 10, 10}, {"5", 0, 5}, {"0", 10, 10}};
  for (const auto& h : heights) {
    CPDF_ObjectPtr<CPDF_Dictionary> params =
        ParseDict(std::string("<< /K -1 /Columns 40 /Rows ") + h.rows + " >>");
    std::unique_ptr<CKL_ScanlineReader> reader =
        PDF_NewFaxReader(g4.data(), coded_size, 40, h.height, params.get());
    ASSERT_TRUE(reader) << h.rows;
    EXPECT_EQ(reader->Height(), h.lines) << "Rows " << h.rows << ", height " << h.height;
    // Line 5 is the bar's last, past what Rows 5 would have decoded.
    if (h.lines == 10) {
      ASSERT_TRUE(reader->Line(5)) << h.rows;
      EXPECT_EQ(reader->Line(5)[1], 0x00) << h.rows;
      EXPECT_EQ(reader->Line(7)[1], 0xFF) << h.rows;
    }
  }

  for (bool black_is_1 : {false, true}) {
    CPDF_ObjectPtr<CPDF_Dictionary> params =
        ParseDict(std::string("<< /K -1 /Columns 40 /Rows 10 /BlackIs1 ") +
                  (black_is_1 ? "true" : "false") + " >>");
    std::unique_ptr<CKL_ScanlineReader> reader =
        PDF_NewFaxReader(g4.data(), coded_size, 0, 0, params.get());
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->Height(), 10);
    for (int r = 0; r < 10; ++r) {
      const KL_BYTE* row = reader->Line(r);
      ASSERT_TRUE(row);
      for (int b = 0; b < 5; ++b) {
        const KL_BYTE expected =
            black_is_1 ? static_cast<KL_BYTE>(~rows[r * 5 + b]) : rows[r * 5 + b];
        EXPECT_EQ(row[b], expected) << r << " " << b;
      }
    }
  }

  // The picture, an EOFB, and the picture again, in an image of 20 rows:
  // EndOfBlock, true unless given, stops at the EOFB.
  Bytes twice = g4;
  twice.insert(twice.end(), {0x00, 0x10, 0x01});
  twice.insert(twice.end(), g4.begin(), g4.end());
  const struct {
    const char* params;
    bool goes_on;
  } blocks[] = {{"<< /K -1 /Columns 40 >>", false},
                {"<< /K -1 /Columns 40 /EndOfBlock true >>", false},
                {"<< /K -1 /Columns 40 /EndOfBlock false >>", true}};
  for (const auto& b : blocks) {
    CPDF_ObjectPtr<CPDF_Dictionary> params = ParseDict(b.params);
    std::unique_ptr<CKL_ScanlineReader> reader =
        PDF_NewFaxReader(twice.data(), static_cast<KL_UINT32>(twice.size()), 40, 20, params.get());
    ASSERT_TRUE(reader) << b.params;
    ASSERT_TRUE(reader->Line(9)) << b.params;
    EXPECT_EQ(reader->Line(5)[1], 0x00) << b.params;
    EXPECT_EQ(!!reader->Line(10), b.goes_on) << b.params;
  }
  // Like the other parameters, EndOfBlock may be an indirect object.
  CPDF_IndirectObjectTable objects(nullptr);
  for (bool end_of_block : {true, false}) {
    CPDF_ObjectPtr<CPDF_Dictionary> params = ParseDict("<< /K -1 /Columns 40 >>");
    params->PutReference("EndOfBlock", &objects,
                         objects.AddObject(CPDF_Boolean::Create(end_of_block)));
    std::unique_ptr<CKL_ScanlineReader> reader =
        PDF_NewFaxReader(twice.data(), static_cast<KL_UINT32>(twice.size()), 40, 20, params.get());
    ASSERT_TRUE(reader);
    EXPECT_EQ(!!reader->Line(10), !end_of_block) << "EndOfBlock " << end_of_block;
  }
}

TEST_F(DecodeFilterChainTest, InflateAndDeflateNeedTheCodecModules) {
  const Bytes& text = Text();
  KL_BYTE* encoded = nullptr;
  KL_UINT32 encoded_size = 0;
  ASSERT_TRUE(
      PDF_Deflate(text.data(), static_cast<KL_UINT32>(text.size()), &encoded, &encoded_size));
  KL_BYTE* decoded = nullptr;
  KL_UINT32 decoded_size = 0;
  EXPECT_EQ(PDF_Inflate(encoded, encoded_size, &decoded, &decoded_size),
            static_cast<KL_INT32>(encoded_size));
  EXPECT_EQ(Bytes(decoded, decoded + decoded_size), text);
  KL_Free(decoded);

  CPDF_ModuleRegistry::Instance()->SetCodecModules(nullptr);
  EXPECT_EQ(PDF_Inflate(encoded, encoded_size, &decoded, &decoded_size), 0);
  EXPECT_EQ(decoded, nullptr);
  KL_BYTE* none = nullptr;
  EXPECT_FALSE(PDF_Deflate(text.data(), static_cast<KL_UINT32>(text.size()), &none, &encoded_size));
  EXPECT_EQ(none, nullptr);
  CPDF_ObjectPtr<CPDF_Dictionary> dict = ParseDict("<< /Filter /FlateDecode >>");
  EXPECT_FALSE(Chain(Bytes(encoded, encoded + encoded_size), dict.get()).ok);
  EXPECT_EQ(PDF_InflateOrUnLZW(false, encoded, encoded_size, nullptr, 0, &decoded, &decoded_size),
            0);
  EXPECT_EQ(decoded, nullptr);
  CPDF_ModuleRegistry::Instance()->SetCodecModules(modules_);
  KL_Free(encoded);
}

// --- Streams through CPDF_StreamAccessor --------------------------------------

// Returns an owned memory stream over a copy of data.
CPDF_ObjectPtr<CPDF_Stream> MemoryStream(const Bytes& data, const std::string& dict) {
  auto* body = static_cast<KL_BYTE*>(KL_Alloc(data.size() + 1));
  std::memcpy(body, data.data(), data.size());
  CPDF_ObjectPtr<CPDF_Dictionary> d = ParseDict(dict);
  return CPDF_ObjectPtr<CPDF_Stream>(
      CPDF_Stream::Create(body, static_cast<KL_UINT32>(data.size()), d.release()));
}

TEST_F(DecodeFilterChainTest, StreamAccessorDecodesThroughTheChain) {
  const Bytes& text = Text();
  CPDF_ObjectPtr<CPDF_Stream> stream =
      MemoryStream(A85(flate_test::Zlib(text)), "<< /Filter [/A85 /Fl] >>");
  ASSERT_TRUE(stream);
  CPDF_StreamAccessor accessor;
  ASSERT_TRUE(accessor.Load(stream.get()));
  EXPECT_EQ(Bytes(accessor.GetData(), accessor.GetData() + accessor.GetSize()), text);
  EXPECT_TRUE(accessor.IsOwned());
  EXPECT_TRUE(accessor.GetImageDecoder().IsEmpty());

  ASSERT_TRUE(accessor.Load(stream.get(), false, 0, true));
  EXPECT_EQ(Bytes(accessor.GetData(), accessor.GetData() + accessor.GetSize()),
            flate_test::Zlib(text));
  EXPECT_TRUE(accessor.GetImageDecoder() == "FlateDecode");

  // A failing chain leaves the undecoded bytes.
  const Bytes bad = {0x81, 0x00, 0x00};
  CPDF_ObjectPtr<CPDF_Stream> broken = MemoryStream(bad, "<< /Filter /LZWDecode >>");
  ASSERT_TRUE(accessor.Load(broken.get()));
  EXPECT_EQ(Bytes(accessor.GetData(), accessor.GetData() + accessor.GetSize()), bad);
  EXPECT_TRUE(accessor.GetImageDecoder().IsEmpty());
}

// --- Whole streams against qpdf ------------------------------------------------

bool HaveTool(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a shell command; its standard output, or false when it fails. qpdf
// exits with 3 for "succeeded with warnings".
bool Capture(const std::string& command, std::string& out) {
  out.clear();
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return false;
  char buffer[65536];
  size_t n;
  while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) out.append(buffer, n);
  const int status = pclose(pipe);
  return WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 3);
}

std::string TempDir() {
  std::string dir = (std::filesystem::temp_directory_path() / "pagory_chain_XXXXXX").string();
  return mkdtemp(dir.data()) ? dir : std::string();
}

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// A PDF with one stream per filter combination, each encoded by the test;
// its cross-reference table is left for qpdf to rebuild.
Bytes HandWrittenPdf() {
  const Bytes& text = Text();
  const Bytes image = flate_test::Pattern(7 * 3 * 9, 3);  // 9 rows of 7 RGB pixels
  const struct {
    const char* dict;
    Bytes data;
  } streams[] = {
      {"/Filter /ASCIIHexDecode", AHx(text)},
      {"/Filter /ASCII85Decode", A85(text)},
      {"/Filter /RunLengthDecode", RL(text)},
      {"/Filter /LZWDecode", flate_test::Lzw(text)},
      {"/Filter /LZWDecode /DecodeParms << /EarlyChange 0 >>",
       flate_test::Lzw(flate_test::Pattern(30000, 4), {false, true, true, 0})},
      {"/Filter /FlateDecode", flate_test::Zlib(flate_test::Pattern(50000, 5))},
      {"/Filter [/ASCII85Decode /FlateDecode]", A85(flate_test::Zlib(text))},
      {"/Filter [/AHx /RL /LZW]", AHx(RL(flate_test::Lzw(text)))},
      {"/Filter /FlateDecode /DecodeParms << /Predictor 12 /Colors 3 /Columns 7 >>",
       flate_test::Zlib(flate_test::PngFilter(image, 21, 3, {2}))},
      {"/Filter /FlateDecode /DecodeParms << /Predictor 15 /Colors 3 /Columns 7 >>",
       flate_test::Zlib(flate_test::PngFilter(image, 21, 3, {0, 1, 2, 3, 4}))},
      {"/Filter /LZWDecode /DecodeParms << /Predictor 2 /Colors 3 /Columns 7 >>",
       flate_test::Lzw(flate_test::TiffDifference(image, 21, 3, 8))},
  };
  // Writers keep only the objects reachable from the catalog.
  std::string all_streams;
  for (size_t i = 0; i < std::size(streams); ++i) all_streams += std::to_string(4 + i) + " 0 R ";
  std::string head =
      "%PDF-1.5\n"
      "1 0 obj << /Type /Catalog /Pages 2 0 R /TestStreams [" +
      all_streams +
      "] >> endobj\n"
      "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
      "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >> endobj\n";
  Bytes pdf = B(head);
  int number = 4;
  for (const auto& s : streams) {
    const std::string open = std::to_string(number++) + " 0 obj << " + s.dict + " /Length " +
                             std::to_string(s.data.size()) + " >>\nstream\n";
    pdf.insert(pdf.end(), open.begin(), open.end());
    pdf.insert(pdf.end(), s.data.begin(), s.data.end());
    const std::string close = "\nendstream\nendobj\n";
    pdf.insert(pdf.end(), close.begin(), close.end());
  }
  const std::string tail =
      "trailer << /Root 1 0 R /Size " + std::to_string(number) + " >>\n%%EOF\n";
  pdf.insert(pdf.end(), tail.begin(), tail.end());
  return pdf;
}

// What qpdf shows of one stream object.
struct QpdfStream {
  std::string number;
  std::string dict;      // the dictionary in PDF syntax
  std::string raw;       // the stored bytes
  std::string filtered;  // qpdf's decoding
  bool filterable = false;
};

// Every stream object stored outside object streams, as qpdf shows it. One
// qpdf run per question; the objects are asked about in parallel.
std::vector<QpdfStream> QpdfStreams(const std::string& path) {
  std::string xref;
  if (!Capture("qpdf --show-xref '" + path + "'", xref)) return {};
  std::vector<std::future<std::optional<QpdfStream>>> pending;
  size_t line_start = 0;
  while (line_start < xref.size()) {
    size_t line_end = xref.find('\n', line_start);
    if (line_end == std::string::npos) line_end = xref.size();
    const std::string line = xref.substr(line_start, line_end - line_start);
    line_start = line_end + 1;
    if (line.find("uncompressed") == std::string::npos) continue;
    const std::string number = line.substr(0, line.find('/'));
    pending.push_back(std::async(std::launch::async, [path, number]() -> std::optional<QpdfStream> {
      static const std::string kStreamPrefix = "Object is stream.  Dictionary:\n";
      const std::string object = "qpdf --show-object=" + number + " '" + path + "'";
      std::string shown;
      if (!Capture(object, shown) || shown.compare(0, kStreamPrefix.size(), kStreamPrefix) != 0)
        return std::nullopt;
      QpdfStream stream;
      stream.number = number;
      stream.dict = shown.substr(kStreamPrefix.size());
      if (!Capture(object + " --raw-stream-data", stream.raw)) return std::nullopt;
      stream.filterable = Capture(object + " --filtered-stream-data", stream.filtered);
      return stream;
    }));
  }
  std::vector<QpdfStream> streams;
  for (auto& p : pending) {
    if (std::optional<QpdfStream> stream = p.get()) streams.push_back(std::move(*stream));
  }
  return streams;
}

// Checks every stream of a file whose filters are all decoded here against
// qpdf's decoding, through the chain and through a stream accessor. Counts
// the streams checked per filter name.
void CompareWithQpdf(const std::string& path, std::map<std::string, int>& checked) {
  const std::vector<QpdfStream> streams = QpdfStreams(path);
  EXPECT_FALSE(streams.empty()) << path;
  for (const QpdfStream& s : streams) {
    const std::string where = path + " object " + s.number + ": " + s.dict;
    CPDF_ObjectPtr<CPDF_Dictionary> dict = ParseDict(s.dict);
    ASSERT_TRUE(dict) << where;
    if (!dict->HasKey("Filter") || !s.filterable) continue;
    const Bytes raw = B(s.raw);
    const ChainResult r = Chain(raw, dict.get());
    if (!r.image_filter.empty()) continue;
    EXPECT_TRUE(r.ok) << where;
    EXPECT_EQ(r.out, B(s.filtered)) << where;

    auto* body = static_cast<KL_BYTE*>(KL_Alloc(raw.size() + 1));
    std::memcpy(body, raw.data(), raw.size());
    CPDF_ObjectPtr<CPDF_Stream> stream(
        CPDF_Stream::Create(body, static_cast<KL_UINT32>(raw.size()), ParseDict(s.dict).release()));
    CPDF_StreamAccessor accessor;
    ASSERT_TRUE(accessor.Load(stream.get())) << where;
    EXPECT_EQ(Bytes(accessor.GetData(), accessor.GetData() + accessor.GetSize()), B(s.filtered))
        << where;

    const CPDF_Object* filter = dict->GetValue("Filter");
    const CPDF_Array* names = filter->AsArray();
    for (KL_INT32 i = 0; i < (names ? names->GetCount() : 1); ++i) {
      const CKL_ByteString name = names ? names->GetString(i) : filter->GetString();
      ++checked[std::string(name, name.GetLength())];
    }
  }
}

TEST_F(DecodeFilterChainTest, WholeStreamsMatchQpdf) {
  if (!HaveTool("qpdf")) GTEST_SKIP() << "qpdf not installed";
  const std::string dir = TempDir();
  ASSERT_FALSE(dir.empty());
  std::vector<std::string> files;
  WriteFile(dir + "/hand.pdf", HandWrittenPdf());
  std::string ignored;
  // The streams stay as written; the lengths and cross-references are fixed,
  // and qpdf adds an object stream and a cross-reference stream with the PNG
  // Up predictor.
  ASSERT_TRUE(Capture("qpdf --stream-data=preserve --object-streams=generate '" + dir +
                          "/hand.pdf' '" + dir + "/fixed.pdf'",
                      ignored));
  files.push_back(dir + "/fixed.pdf");
  if (HaveTool("gs")) {
    // Another writer's flate data: a page with text, a fill and an image.
    const std::string ps = dir + "/page.ps";
    std::ofstream(ps) << "%!PS\n/Helvetica findfont 24 scalefont setfont\n"
                         "72 700 moveto (Pagory filter chain) show\n"
                         "0.2 0.5 0.8 setrgbcolor 72 600 200 50 rectfill\n"
                         "gsave 72 300 translate 128 128 scale\n"
                         "64 64 8 [64 0 0 -64 0 64] {currentfile 12288 string readhexstring pop}"
                         " false 3 colorimage\n"
                      << std::string(24576, 'a') << "\ngrestore\nshowpage\n";
    if (Capture("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pdfwrite -dAutoFilterColorImages=false"
                " -dColorImageFilter=/FlateEncode -o '" +
                    dir + "/gs.pdf' '" + ps + "'",
                ignored) &&
        Capture("qpdf --object-streams=generate '" + dir + "/gs.pdf' '" + dir + "/gsgen.pdf'",
                ignored)) {
      files.push_back(dir + "/gsgen.pdf");
    }
  }
  std::map<std::string, int> checked;
  for (const std::string& file : files) CompareWithQpdf(file, checked);
  std::filesystem::remove_all(dir);

  // Every filter was met, in full and abbreviated names.
  for (const char* name : {"ASCIIHexDecode", "ASCII85Decode", "RunLengthDecode", "LZWDecode",
                           "FlateDecode", "AHx", "RL", "LZW"}) {
    EXPECT_GT(checked[name], 0) << name;
  }
  EXPECT_GE(checked["FlateDecode"], 6);
}

}  // namespace

}  // namespace pdf_decodefilterchain_test
