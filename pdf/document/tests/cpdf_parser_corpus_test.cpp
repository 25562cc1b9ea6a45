// File parser over a corpus made in a temporary folder: hand-written files
// (classic tables, cross-reference and object streams, incremental
// updates, junk before the header, content in every filter we decode),
// qpdf's rewrites of them (object streams made and removed, linearized,
// QDF) and Ghostscript's output at three compatibility levels. Page counts
// are checked against `qpdf --show-npages` and every stream's data, through
// pdfprobe, against `qpdf --filtered-stream-data`. Damaged variants must
// open through repair or fail with the format error, never hang or crash.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/kl_memory.h"
#include "base/kl_stream.h"
#include "pdf/codecs/ckl_basicmodule.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/document/tests/cpdf_parser_test_util.h"

namespace {

using parser_test::PdfFile;

namespace fs = std::filesystem;

const std::string kProbe = PAGORY_BIN_DIR "/pdfprobe";

bool HaveTool(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& data) {
  std::ofstream(path, std::ios::binary) << data;
}

std::string Quote(const fs::path& path) { return "'" + path.string() + "'"; }

// How a command ended: its exit code, or -1 for a signal (a crash) and -2
// for the time limit (a hang).
struct Outcome {
  int code = 0;
  std::string out;
};

Outcome RunCommand(const std::string& command, const fs::path& out_file) {
  const int status = std::system(
      ("timeout -s KILL 60 " + command + " >" + Quote(out_file) + " 2>/dev/null").c_str());
  Outcome outcome;
  outcome.out = ReadFile(out_file);
  if (WIFSIGNALED(status)) {
    outcome.code = -1;
  } else {
    outcome.code = WEXITSTATUS(status);
    // timeout reports a killed child as 128 + 9.
    if (outcome.code == 137) outcome.code = -2;
    if (outcome.code >= 128 + 1 && outcome.code < 128 + 64) outcome.code = -1;
  }
  return outcome;
}

// "name: value" lines of pdfprobe info.
std::map<std::string, std::string> ParseInfo(const std::string& text) {
  std::map<std::string, std::string> fields;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    const size_t colon = line.find(": ");
    if (colon != std::string::npos) fields[line.substr(0, colon)] = line.substr(colon + 2);
    start = end + 1;
  }
  return fields;
}

std::string Deflate(const std::string& data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size,
            reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()), 9);
  out.resize(size);
  return out;
}

std::string Hex(const std::string& data) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char ch : data) {
    out += kDigits[ch >> 4];
    out += kDigits[ch & 15];
  }
  return out + ">";
}

std::string BasicEncode(bool ascii85, const std::string& data) {
  CKL_BasicModule module;
  KL_BYTE* out = nullptr;
  KL_UINT32 size = 0;
  const auto* in = reinterpret_cast<const KL_BYTE*>(data.data());
  const KL_UINT32 in_size = static_cast<KL_UINT32>(data.size());
  if (!(ascii85 ? module.A85Encode(in, in_size, &out, &size)
                : module.RunLengthEncode(in, in_size, &out, &size))) {
    return "";
  }
  std::string result(reinterpret_cast<char*>(out), size);
  KL_Free(out);
  return result;
}

// LZW (ISO 32000-1, 7.4.4) with 9-bit literal codes only: a clear code
// every 250 bytes keeps the decoder's table from reaching 10-bit codes.
std::string Lzw(const std::string& data) {
  std::vector<int> codes = {256};
  for (size_t i = 0; i < data.size(); ++i) {
    if (i > 0 && i % 250 == 0) codes.push_back(256);
    codes.push_back(static_cast<unsigned char>(data[i]));
  }
  codes.push_back(257);
  std::string out;
  unsigned int bits = 0;
  int count = 0;
  for (int code : codes) {
    bits = (bits << 9) | static_cast<unsigned int>(code);
    count += 9;
    while (count >= 8) {
      out += static_cast<char>((bits >> (count - 8)) & 0xFF);
      count -= 8;
    }
  }
  if (count > 0) out += static_cast<char>((bits << (8 - count)) & 0xFF);
  return out;
}

std::string PageText(int page) {
  std::string text = "BT /F1 24 Tf 72 720 Td (Page " + std::to_string(page) + ") Tj ET\n";
  for (int line = 0; line < 40; ++line)
    text += "BT /F1 10 Tf 72 " + std::to_string(700 - 12 * line) + " Td (line " +
            std::to_string(line) + " of page " + std::to_string(page) + ") Tj ET\n";
  return text;
}

const char kMetadata[] =
    "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?><x:xmpmeta "
    "xmlns:x='adobe:ns:meta/'></x:xmpmeta><?xpacket end='w'?>";

// Five pages whose contents use Flate, ASCIIHex then Flate, ASCII85,
// RunLength and LZW; a classic table.
PdfFile FilteredPages(const std::string& prefix = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n") {
  PdfFile file(prefix);
  file.Obj(1, "<< /Type /Catalog /Pages 2 0 R /Metadata 4 0 R >>")
      .Obj(2, "<< /Type /Pages /Kids [10 0 R 11 0 R 12 0 R 13 0 R 14 0 R] /Count 5 >>")
      .Obj(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
      .Stream(4, "/Type /Metadata /Subtype /XML", kMetadata);
  const std::pair<const char*, std::string> contents[] = {
      {"/Filter /FlateDecode", Deflate(PageText(1))},
      {"/Filter [/ASCIIHexDecode /FlateDecode]", Hex(Deflate(PageText(2)))},
      {"/Filter /ASCII85Decode", BasicEncode(true, PageText(3))},
      {"/Filter /RunLengthDecode", BasicEncode(false, PageText(4))},
      {"/Filter /LZWDecode", Lzw(PageText(5))},
  };
  for (KL_UINT32 i = 0; i < 5; ++i) {
    file.Obj(10 + i,
             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font "
             "<< /F1 3 0 R >> >> /Contents " +
                 std::to_string(20 + i) + " 0 R >>");
    file.Stream(20 + i, contents[i].first, contents[i].second);
  }
  file.XrefTable("/Root 1 0 R");
  return file;
}

// The same pages kept in an object stream, with a cross-reference stream.
PdfFile CompressedPages() {
  PdfFile file;
  std::vector<std::pair<KL_UINT32, std::string>> objects = {
      {1, "<< /Type /Catalog /Pages 2 0 R >>"},
      {2, "<< /Type /Pages /Kids [10 0 R 11 0 R 12 0 R] /Count 3 >>"},
      {3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}};
  for (KL_UINT32 i = 0; i < 3; ++i) {
    objects.push_back({10 + i,
                       "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 3 0 R >> "
                       ">> /Contents " +
                           std::to_string(20 + i) + " 0 R >>"});
  }
  file.ObjStm(5, objects);
  for (KL_UINT32 i = 0; i < 3; ++i)
    file.Stream(20 + i, "/Filter /FlateDecode", Deflate(PageText(static_cast<int>(i) + 1)));
  file.XrefStream(6, "/Root 1 0 R");
  return file;
}

// Three revisions: each update adds a page and rewrites the page list.
PdfFile IncrementalPages() {
  PdfFile file;
  file.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .Obj(2, "<< /Type /Pages /Kids [10 0 R] /Count 1 >>")
      .Obj(10, "<< /Type /Page /Parent 2 0 R >>")
      .XrefTable("/Root 1 0 R");
  file.Obj(11, "<< /Type /Page /Parent 2 0 R >>")
      .Obj(2, "<< /Type /Pages /Kids [10 0 R 11 0 R] /Count 2 >>")
      .XrefTable("/Root 1 0 R");
  file.Obj(12, "<< /Type /Page /Parent 2 0 R >>")
      .Obj(2, "<< /Type /Pages /Kids [10 0 R 11 0 R 12 0 R] /Count 3 >>")
      .XrefTable("/Root 1 0 R");
  return file;
}

const char kPostScript[] =
    "%!PS\n"
    "/Helvetica findfont 18 scalefont setfont\n"
    "1 1 4 {\n"
    "  /n exch def\n"
    "  72 720 moveto (Page ) show n 3 string cvs show\n"
    "  newpath 100 100 moveto 300 400 lineto 500 100 lineto closepath\n"
    "  n 0.2 mul 0.5 0.8 setrgbcolor fill\n"
    "  gsave 200 500 translate 64 64 scale\n"
    "  8 8 8 [8 0 0 -8 0 8] {<00ff00ff00ff00ff>} image grestore\n"
    "  showpage\n"
    "} for\n";

class ParserCorpusTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new fs::path(fs::temp_directory_path() /
                        ("pagory_parser_corpus_" + std::to_string(::getpid())));
    fs::create_directories(*dir_);
    files_ = new std::vector<fs::path>;
    Add("hand-classic.pdf", FilteredPages().str());
    Add("hand-xrefstream.pdf", CompressedPages().str());
    Add("hand-incremental.pdf", IncrementalPages().str());
    Add("hand-junk.pdf", std::string(300, '#') + FilteredPages("%PDF-1.4\n").str());
    if (HaveTool("qpdf")) {
      const fs::path source = *dir_ / "hand-classic.pdf";
      for (const auto& [name, options] : std::vector<std::pair<std::string, std::string>>{
               {"qpdf-objstm.pdf", "--object-streams=generate"},
               {"qpdf-noobjstm.pdf", "--object-streams=disable"},
               {"qpdf-linearized.pdf", "--linearize"},
               {"qpdf-qdf.pdf", "--qdf"}}) {
        QpdfRewrite(options, source, name);
      }
    }
    if (HaveTool("gs")) {
      WriteFile(*dir_ / "pages.ps", kPostScript);
      for (const char* level : {"1.4", "1.5", "1.7"}) {
        const fs::path out = *dir_ / ("gs-" + std::string(level) + ".pdf");
        const std::string command =
            "gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pdfwrite "
            "-dCompatibilityLevel=" +
            std::string(level) + " -sOutputFile=" + Quote(out) + " " + Quote(*dir_ / "pages.ps") +
            " >/dev/null 2>&1";
        if (std::system(command.c_str()) == 0 && fs::exists(out)) files_->push_back(out);
      }
      if (HaveTool("qpdf") && fs::exists(*dir_ / "gs-1.4.pdf")) {
        QpdfRewrite("--object-streams=generate", *dir_ / "gs-1.4.pdf", "gs-1.4-objstm.pdf");
        QpdfRewrite("--linearize", *dir_ / "gs-1.7.pdf", "gs-1.7-linearized.pdf");
      }
    }
  }
  static void TearDownTestSuite() {
    std::error_code ignored;
    fs::remove_all(*dir_, ignored);
    delete files_;
    delete dir_;
  }
  void SetUp() override {
    if (!fs::exists(kProbe)) GTEST_SKIP() << "pdfprobe not built";
    created_registry_ = !CPDF_ModuleRegistry::Instance();
    ASSERT_TRUE(CPDF_ModuleRegistry::CreateInstance());
    previous_modules_ = CPDF_ModuleRegistry::Instance()->GetCodecModules();
    modules_ = CKL_CodecModules::New();
    CPDF_ModuleRegistry::Instance()->SetCodecModules(modules_);
  }
  void TearDown() override {
    if (!modules_) return;
    CPDF_ModuleRegistry::Instance()->SetCodecModules(previous_modules_);
    CKL_CodecModules::Delete(modules_);
    if (created_registry_) CPDF_ModuleRegistry::DestroyInstance();
  }

  // Opens the bytes in this process and loads every object, decoding
  // every stream.
  static void WalkObjects(const std::string& bytes) {
    CPDF_Parser parser;
    ASSERT_EQ(parser.OpenMemory(reinterpret_cast<const KL_BYTE*>(bytes.data()),
                                static_cast<KL_UINT32>(bytes.size()), false),
              CPDF_Parser::kSuccess);
    CPDF_Document* doc = parser.GetDocument();
    for (KL_INT32 objnum = 1; objnum < parser.GetXrefSize(); ++objnum) {
      const CPDF_Object* object = doc->GetObjectTable()->GetObject(objnum);
      if (!object || !object->IsStream()) continue;
      CPDF_StreamAccessor accessor;
      (void)accessor.Load(object->AsStream());
    }
    for (KL_INT32 i = 0; i < doc->PageCount(); ++i) (void)doc->PageDictAt(i);
  }

  static void Add(const std::string& name, const std::string& data) {
    WriteFile(*dir_ / name, data);
    files_->push_back(*dir_ / name);
  }
  static void QpdfRewrite(const std::string& options, const fs::path& source,
                          const std::string& name) {
    const fs::path out = *dir_ / name;
    const std::string command =
        "qpdf " + options + " " + Quote(source) + " " + Quote(out) + " >/dev/null 2>&1";
    // 3: written with warnings.
    const int status = std::system(command.c_str());
    if (WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 3))
      files_->push_back(out);
  }
  // Compares every stream of the file, read through pdfprobe, with qpdf's
  // data for it; returns the number compared.
  static int CompareStreams(const fs::path& file, const std::string& password) {
    SCOPED_TRACE(file.filename().string());
    const fs::path streams = *dir_ / "streams";
    fs::remove_all(streams);
    fs::create_directories(streams);
    const std::string probe =
        kProbe + " stream " + (password.empty() ? "" : "--password '" + password + "' ");
    Outcome json =
        RunCommand("qpdf --password='" + password +
                       "' --json=2 --json-key=qpdf --json-stream-data=file "
                       "--json-stream-prefix=" +
                       Quote(streams / "s") + " --decode-level=generalized " + Quote(file),
                   *dir_ / "qpdf.json");
    EXPECT_EQ(json.code, 0);
    int compared = 0;
    for (const auto& entry : fs::directory_iterator(streams)) {
      const std::string name = entry.path().filename().string();
      const std::string number = name.substr(name.find('-') + 1);
      // The object's JSON runs to the next object. A Filter left in its
      // dictionary means qpdf wrote the data undecoded (except for
      // cross-reference streams, which it decodes all the same).
      const size_t at = json.out.find("\"obj:" + number + " 0 R\"");
      EXPECT_NE(at, std::string::npos) << name;
      if (at == std::string::npos) continue;
      const size_t next = json.out.find("\"obj:", at + 1);
      const bool maybe_raw =
          json.out.substr(at, next - at).find("\"/Filter\"") != std::string::npos;
      const std::string theirs = ReadFile(entry.path());
      Outcome ours = RunCommand(probe + Quote(file) + " " + number, *dir_ / "ours.bin");
      EXPECT_EQ(ours.code, 0) << "object " << number;
      if (maybe_raw && ours.out != theirs)
        ours = RunCommand(probe + "--raw " + Quote(file) + " " + number, *dir_ / "ours.bin");
      EXPECT_TRUE(ours.out == theirs)
          << "object " << number << ": " << ours.out.size() << " bytes, qpdf " << theirs.size();
      ++compared;
    }
    return compared;
  }
  static std::map<std::string, std::string> Info(const fs::path& file, int& code) {
    Outcome outcome = RunCommand(kProbe + " info " + Quote(file), *dir_ / "info.txt");
    code = outcome.code;
    return ParseInfo(outcome.out);
  }

  static inline fs::path* dir_ = nullptr;
  static inline std::vector<fs::path>* files_ = nullptr;
  bool created_registry_ = false;
  CKL_CodecModules* modules_ = nullptr;
  CKL_CodecModules* previous_modules_ = nullptr;
};

TEST_F(ParserCorpusTest, PageCountsMatchQpdf) {
  if (!HaveTool("qpdf")) GTEST_SKIP() << "qpdf not installed";
  ASSERT_GE(files_->size(), 4u);
  for (const fs::path& file : *files_) {
    SCOPED_TRACE(file.filename().string());
    int code = 0;
    std::map<std::string, std::string> info = Info(file, code);
    ASSERT_EQ(code, 0);
    Outcome qpdf = RunCommand("qpdf --show-npages " + Quote(file), *dir_ / "npages.txt");
    ASSERT_EQ(qpdf.code, 0);
    EXPECT_EQ(info["pages"] + "\n", qpdf.out);
    EXPECT_EQ(info["repaired"], "no");
    EXPECT_EQ(info["encrypted"], "no");
  }
}

TEST_F(ParserCorpusTest, InfoReportsTheFile) {
  int code = 0;
  std::map<std::string, std::string> info = Info(*dir_ / "hand-junk.pdf", code);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(info["pages"], "5");
  EXPECT_EQ(info["objects"], "25");
  EXPECT_EQ(info["version"], "1.4");

  WriteFile(*dir_ / "not-a-pdf.pdf", "hello");
  Outcome failed =
      RunCommand(kProbe + " info " + Quote(*dir_ / "not-a-pdf.pdf"), *dir_ / "out.txt");
  EXPECT_EQ(failed.code, CPDF_Parser::kFormatError);
  failed = RunCommand(kProbe + " info " + Quote(*dir_ / "missing.pdf"), *dir_ / "out.txt");
  EXPECT_EQ(failed.code, CPDF_Parser::kFileError);

  Outcome object =
      RunCommand(kProbe + " object " + Quote(*dir_ / "hand-classic.pdf") + " 2", *dir_ / "out.txt");
  EXPECT_EQ(object.code, 0);
  EXPECT_NE(object.out.find("/Count 5"), std::string::npos) << object.out;
  Outcome missing = RunCommand(kProbe + " object " + Quote(*dir_ / "hand-classic.pdf") + " 99",
                               *dir_ / "out.txt");
  EXPECT_EQ(missing.code, 6);
}

// Every stream decodes to the bytes qpdf gives for it. One qpdf run per
// file writes every stream's data (decoded where qpdf decodes the whole
// chain) to a file of its own; streams qpdf leaves encoded are compared
// raw.
TEST_F(ParserCorpusTest, StreamsMatchQpdf) {
  if (!HaveTool("qpdf")) GTEST_SKIP() << "qpdf not installed";
  int compared = 0;
  for (const fs::path& file : *files_) compared += CompareStreams(file, "");
  EXPECT_GT(compared, 50);
}

// Encrypted copies (RC4 40 and 128 bits, AES-128 and AES-256) open with the
// user or the owner password only, and read as qpdf reads them; metadata
// left in clear is read without decryption.
TEST_F(ParserCorpusTest, EncryptedFilesOpenWithTheirPasswords) {
  if (!HaveTool("qpdf")) GTEST_SKIP() << "qpdf not installed";
  const fs::path source = *dir_ / "hand-classic.pdf";
  const char* encryptions[] = {"40", "128 --use-aes=n", "128 --use-aes=y",
                               "128 --use-aes=y --cleartext-metadata", "256"};
  for (const char* encryption : encryptions) {
    SCOPED_TRACE(encryption);
    const fs::path file = *dir_ / "encrypted.pdf";
    const std::string command = "qpdf --allow-weak-crypto --encrypt user owner " +
                                std::string(encryption) + " -- " + Quote(source) + " " +
                                Quote(file) + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const struct {
      const char* password;
      int code;
    } cases[] = {{"", CPDF_Parser::kPasswordError},
                 {"user", CPDF_Parser::kSuccess},
                 {"owner", CPDF_Parser::kSuccess},
                 {"wrong", CPDF_Parser::kPasswordError}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.password);
      Outcome info = RunCommand(kProbe + " info --password '" + c.password + "' " + Quote(file),
                                *dir_ / "info.txt");
      EXPECT_EQ(info.code, c.code);
      if (c.code != CPDF_Parser::kSuccess) continue;
      EXPECT_EQ(ParseInfo(info.out)["pages"], "5");
      EXPECT_EQ(ParseInfo(info.out)["encrypted"], "yes");
    }
    EXPECT_GE(CompareStreams(file, "user"), 6);
    // qpdf renumbers the objects: the catalog's Metadata names the stream.
    Outcome root = RunCommand("qpdf --password=user --show-object=trailer " + Quote(file) +
                                  " | sed -n 's|.*/Root \\([0-9]*\\) 0 R.*|\\1|p'",
                              *dir_ / "root.txt");
    Outcome catalog = RunCommand(kProbe + " object --password user " + Quote(file) + " " +
                                     std::to_string(std::atoi(root.out.c_str())),
                                 *dir_ / "catalog.txt");
    const size_t key = catalog.out.find("/Metadata ");
    ASSERT_NE(key, std::string::npos) << catalog.out;
    Outcome metadata = RunCommand(kProbe + " stream --password user " + Quote(file) + " " +
                                      std::to_string(std::atoi(catalog.out.c_str() + key + 10)),
                                  *dir_ / "xmp.bin");
    EXPECT_EQ(metadata.out, kMetadata);
  }
}

TEST_F(ParserCorpusTest, RawStreamDataIsStillEncoded) {
  const fs::path file = *dir_ / "hand-classic.pdf";
  Outcome raw = RunCommand(kProbe + " stream --raw " + Quote(file) + " 20", *dir_ / "raw.bin");
  ASSERT_EQ(raw.code, 0);
  EXPECT_EQ(raw.out, Deflate(PageText(1)));
  Outcome decoded = RunCommand(kProbe + " stream " + Quote(file) + " 20", *dir_ / "decoded.bin");
  EXPECT_EQ(decoded.out, PageText(1));
}

// Damaged copies of the corpus open through the repair or fail with the
// format error; they never crash or hang.
TEST_F(ParserCorpusTest, DamagedFilesOpenOrFailCleanly) {
  int checked = 0;
  for (const fs::path& file : *files_) {
    const std::string name = file.filename().string();
    SCOPED_TRACE(name);
    const std::string data = ReadFile(file);
    int code = 0;
    const std::string pages = Info(file, code)["pages"];
    const size_t header = data.find("%PDF");
    struct Variant {
      std::string suffix;
      std::string bytes;
      // The damage leaves every object readable: the pages must all be
      // found again.
      bool recoverable;
    };
    std::vector<Variant> variants;
    for (size_t cut : {data.size() / 4, data.size() / 2, data.size() * 9 / 10, data.size() - 20})
      variants.push_back({"cut" + std::to_string(cut), data.substr(0, cut), false});
    // A comment after the header moves every object from its offset.
    std::string shifted = data;
    shifted.insert(data.find('\n', header) + 1, "%shifted by this comment\n");
    variants.push_back({"shifted", shifted, true});
    // Without any "startxref" (an earlier revision's would be found).
    std::string no_startxref = data;
    for (size_t at = no_startxref.find("startxref"); at != std::string::npos;
         at = no_startxref.find("startxref", at))
      no_startxref[at + 8] = 'X';
    variants.push_back({"no-startxref", no_startxref, true});
    // Compressed data overwritten in its middle.
    std::string garbled = data;
    for (size_t at = garbled.find("stream\n"); at != std::string::npos;
         at = garbled.find("stream\n", at + 1)) {
      const size_t end = garbled.find("endstream", at);
      if (end == std::string::npos || end - at < 40) continue;
      for (size_t i = at + (end - at) / 2; i < at + (end - at) / 2 + 8; ++i) garbled[i] = 'Z';
    }
    variants.push_back({"garbled-streams", garbled, false});
    for (const Variant& variant : variants) {
      SCOPED_TRACE(variant.suffix);
      const fs::path damaged = *dir_ / ("damaged-" + variant.suffix + "-" + name);
      WriteFile(damaged, variant.bytes);
      std::map<std::string, std::string> info = Info(damaged, code);
      EXPECT_TRUE(code == CPDF_Parser::kSuccess || code == CPDF_Parser::kFormatError)
          << "exit " << code;
      if (variant.recoverable) {
        EXPECT_EQ(code, CPDF_Parser::kSuccess);
        EXPECT_EQ(info["pages"], pages);
      }
      // Every object of what opened loads or is missing, and every
      // stream decodes or not; none crashes.
      if (code == CPDF_Parser::kSuccess) WalkObjects(variant.bytes);
      fs::remove(damaged);
      ++checked;
    }
  }
  EXPECT_GT(checked, 20);
}

// A classic Prev chain that leads back (newest -> older -> newest) ends in
// the repair, and so does a stream chain.
TEST_F(ParserCorpusTest, LoopingChainsEnd) {
  for (bool streams : {false, true}) {
    PdfFile file;
    file.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R >>");
    const std::string first = "/Root 1 0 R /Prev 0000000000";
    if (streams)
      file.XrefStream(4, first);
    else
      file.XrefTable(first);
    file.Obj(5, "(update)");
    const long long newest =
        streams ? file.XrefStream(6, "/Root 1 0 R") : file.XrefTable("/Root 1 0 R");
    std::string& bytes = file.str();
    char digits[16];
    std::snprintf(digits, sizeof(digits), "%010lld", newest);
    bytes.replace(bytes.find("/Prev 0000000000") + 6, 10, digits);
    const fs::path path = *dir_ / (streams ? "loop-streams.pdf" : "loop-tables.pdf");
    WriteFile(path, bytes);
    int code = 0;
    std::map<std::string, std::string> info = Info(path, code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(info["pages"], "1");
    EXPECT_EQ(info["repaired"], "yes");
  }
}

// The linearized open reads the first page's section only: the first page
// and the catalog load; objects listed only in the main cross-reference do
// not.
TEST_F(ParserCorpusTest, LinearizedOpenReadsTheFirstPageSection) {
  const fs::path path = *dir_ / "qpdf-linearized.pdf";
  if (!fs::exists(path)) GTEST_SKIP() << "qpdf not installed";
  {
    CPDF_Parser parser;
    ASSERT_EQ(parser.OpenLinearized(KL_CreateFileRead(path.string().c_str()), false),
              CPDF_Parser::kSuccess);
    CPDF_Document* doc = parser.GetDocument();
    ASSERT_NE(parser.GetLinearizationDict(), nullptr);
    EXPECT_TRUE(doc->IsLinearized());
    EXPECT_EQ(doc->PageCount(), 5);
    CPDF_Dictionary* first = doc->PageDictAt(doc->GetFirstPageIndex());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetObjNum(), doc->GetFirstPageObjNum());
    ASSERT_NE(doc->GetRoot(), nullptr);
    // The page tree's root lies in the main part of the file.
    EXPECT_EQ(doc->GetRoot()->GetDict("Pages"), nullptr);

    // The ordinary open of the same file reads everything.
    CPDF_Parser full;
    ASSERT_EQ(full.OpenFile(path.string().c_str(), false), CPDF_Parser::kSuccess);
    EXPECT_EQ(full.GetLinearizationDict(), nullptr);
    EXPECT_NE(full.GetDocument()->PageDictAt(4), nullptr);
  }
}

}  // namespace
