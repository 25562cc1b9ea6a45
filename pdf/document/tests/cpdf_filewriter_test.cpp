#include "pdf/document/cpdf_filewriter.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/ckl_binarybuf.h"
#include "base/ckl_widestring.h"
#include "base/ikl_pausecheck.h"
#include "base/kl_file.h"
#include "base/kl_memory.h"
#include "base/kl_random.h"
#include "base/kl_stream.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/document/cpdf_wrapperwriter.h"
#include "pdf/document/pdf_docinfo.h"
#include "pdf/document/tests/cpdf_parser_test_util.h"
#include "pdf/document/tests/pdf_test_util.h"

namespace {

bool HaveQpdf() { return system("qpdf --version >/dev/null 2>&1") == 0; }

// Runs a shell command; true when it exits with 0 (qpdf's warnings exit 3).
bool RunCommand(const std::string& command, bool allow_warnings = false) {
  int status = system((command + " >/dev/null 2>&1").c_str());
  if (status == -1 || !WIFEXITED(status)) return false;
  return WEXITSTATUS(status) == 0 || (allow_warnings && WEXITSTATUS(status) == 3);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// A source document with text strings, a content stream without filter, a
// flate stream, an indirect Length and Info.
std::string SourcePdf() {
  parser_test::PdfFile file;
  file.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
      .Obj(3,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
           "/Annots [7 0 R] >>")
      .Stream(4, "/Length 6 0 R", "BT /F1 12 Tf (Hello, world) Tj ET")
      .Obj(5, "<< /Title (Writer \\\\ test) /Producer <FEFF0041> >>")
      .Obj(6, "34")
      .Obj(7, "<< /Type /Annot /Subtype /Text /Rect [1 2 3 4] /Contents (a \\(note\\)) >>");
  file.XrefTable(
      "/Root 1 0 R /Info 5 0 R /ID [<00112233445566778899aabbccddeeff> "
      "<00112233445566778899aabbccddeeff>]");
  return file.str();
}

class Opened {
 public:
  bool Open(const std::string& path, const std::string& password = "") {
    parser_ = std::make_unique<CPDF_Parser>();
    parser_->SetPassword(CKL_ByteStringView(password.c_str()));
    result_ = parser_->OpenFile(CKL_ByteStringView(path.c_str()), false);
    return result_ == CPDF_Parser::kSuccess;
  }
  CPDF_Parser* parser() { return parser_.get(); }
  CPDF_Document* document() { return parser_->GetDocument(); }
  KL_INT32 result() const { return result_; }

 private:
  std::unique_ptr<CPDF_Parser> parser_;
  KL_INT32 result_ = -1;
};

std::string Decoded(const CPDF_Stream* stream) {
  CPDF_StreamAccessor accessor;
  if (!accessor.Load(stream)) return "<unreadable>";
  return std::string(reinterpret_cast<const char*>(accessor.GetData()), accessor.GetSize());
}

// Equality up to what a full save changes by design: stream encodings and
// Lengths (content compared decoded), references by number.
bool SameContent(const CPDF_Object* a, const CPDF_Object* b, std::string& why, int depth = 0) {
  if (depth > 64) return true;
  if (!a || !b) {
    if (a == b) return true;
    why = "missing object";
    return false;
  }
  if (a->GetType() != b->GetType()) {
    why = "type differs";
    return false;
  }
  switch (a->GetType()) {
    case CPDF_Object::kReference:
      if (a->AsReference()->GetRefObjNum() != b->AsReference()->GetRefObjNum()) {
        why = "reference differs";
        return false;
      }
      return true;
    case CPDF_Object::kArray: {
      const CPDF_Array* x = a->AsArray();
      const CPDF_Array* y = b->AsArray();
      if (x->GetCount() != y->GetCount()) {
        why = "array size differs";
        return false;
      }
      for (KL_INT32 i = 0; i < x->GetCount(); ++i) {
        if (!SameContent(x->GetRawValue(i), y->GetRawValue(i), why, depth + 1)) return false;
      }
      return true;
    }
    case CPDF_Object::kDictionary: {
      const CPDF_Dictionary* x = a->AsDictionary();
      const CPDF_Dictionary* y = b->AsDictionary();
      static const char* kIgnored[] = {"Length", "Filter", "DecodeParms"};
      auto ignored = [](const CKL_ByteString& key) {
        for (const char* k : kIgnored) {
          if (key == CKL_ByteStringView(k)) return true;
        }
        return false;
      };
      CKL_ByteString key;
      int count_x = 0;
      for (KL_POSITION p = x->FirstPosition(); p;) {
        const CPDF_Object* value = x->NextEntry(p, key);
        if (ignored(key)) continue;
        ++count_x;
        if (!SameContent(value, y->GetRawValue(key), why, depth + 1)) {
          why = "/" + std::string(static_cast<const char*>(key)) + ": " + why;
          return false;
        }
      }
      int count_y = 0;
      for (KL_POSITION p = y->FirstPosition(); p;) {
        y->NextEntry(p, key);
        if (!ignored(key)) ++count_y;
      }
      if (count_x != count_y) {
        why = "dictionary keys differ";
        return false;
      }
      return true;
    }
    case CPDF_Object::kStream:
      if (!SameContent(a->AsStream()->GetDict(), b->AsStream()->GetDict(), why, depth + 1)) {
        return false;
      }
      if (Decoded(a->AsStream()) != Decoded(b->AsStream())) {
        why = "stream data differs";
        return false;
      }
      return true;
    default:
      if (!a->Equals(b)) {
        why = "value differs";
        return false;
      }
      return true;
  }
}

// Every object of the source file reads the same from the saved file.
void ExpectSameObjects(Opened& source, Opened& saved) {
  CPDF_Parser* parser = source.parser();
  int checked = 0;
  for (KL_INT32 n = 1; n < parser->GetXrefSize(); ++n) {
    KL_BYTE type = parser->GetEntryType(n);
    if (type != CPDF_Parser::kInFile && type != CPDF_Parser::kCompressed) continue;
    const CPDF_Object* a = source.document()->GetObjectTable()->GetObject(n);
    if (!a) continue;
    if (a->IsStream()) {
      CKL_ByteString t = a->AsStream()->GetDict()->GetString("Type");
      // Object streams and cross-reference streams do not survive a full save.
      if (t == CKL_ByteStringView("ObjStm") || t == CKL_ByteStringView("XRef")) continue;
    }
    const CPDF_Object* b = saved.document()->GetObjectTable()->GetObject(n);
    std::string why;
    EXPECT_TRUE(SameContent(a, b, why)) << "object " << n << ": " << why;
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

class AlwaysPause : public IKL_PauseCheck {
 public:
  KL_BOOL ShouldPause() override {
    ++asked;
    return 1;
  }
  int asked = 0;
};

// A reproducible random source for AES vectors.
KL_UINT32 g_random_state = 1;
bool CountingSource(KL_UINT32* buffer, KL_INT32 count) {
  for (KL_INT32 i = 0; i < count; ++i)
    buffer[i] = g_random_state = g_random_state * 1664525u + 1013904223u;
  return true;
}

class FileWriterTest : public pdf_test::CodecRegistrySuite<FileWriterTest> {
 protected:
  void SetUp() override {
    std::string dir = (std::filesystem::temp_directory_path() / "pagory_writer_XXXXXX").string();
    ASSERT_TRUE(mkdtemp(dir.data()));
    dir_ = dir;
  }
  void TearDown() override {
    KL_Random_SetTestSource(nullptr);
    std::filesystem::remove_all(dir_);
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  std::string Write(const std::string& name, const std::string& data) const {
    std::ofstream(Path(name), std::ios::binary) << data;
    return Path(name);
  }
  // qpdf --check passes without warnings; its report goes into the
  // failure message otherwise.
  static testing::AssertionResult QpdfCheck(const std::string& path,
                                            const std::string& password = "") {
    std::string command =
        "qpdf --check " + (password.empty() ? "" : "--password=" + password + " ") + path + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return testing::AssertionFailure() << "cannot run qpdf";
    std::string report;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof(buffer), pipe)) report.append(buffer, n);
    int status = pclose(pipe);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << report;
  }

  std::string dir_;
};

TEST_F(FileWriterTest, NewDocumentFullSave) {
  std::unique_ptr<CPDF_Document> document = CPDF_Document::ConstructNew();
  ASSERT_TRUE(document && document->InitEmpty());
  CPDF_FileWriter writer(document.get());
  IKL_MemoryStream* memory = KL_CreateMemoryStream(1);
  ASSERT_TRUE(memory);
  ASSERT_TRUE(writer.Begin(memory, 0));
  std::string out(reinterpret_cast<const char*>(memory->GetBuffer()), memory->GetSize());
  memory->Release();
  EXPECT_EQ(out.substr(0, 17), "%PDF-1.7\r\n%\xA1\xB3\xC5\xD7\r\n");
  EXPECT_NE(out.find("xref\r\n0 1\r\n0000000000 65535 f\r\n1 3\r\n"), std::string::npos);
  EXPECT_NE(out.find("trailer\r\n<<\r\n/Root 1 0 R\r\n/Info 3 0 R\r\n/Size 4>>"),
            std::string::npos);
  EXPECT_EQ(out.find("/ID"), std::string::npos);
  EXPECT_EQ(writer.GetObjectOffset(1), out.find("1 0 obj"));
  EXPECT_GT(writer.GetObjectSize(3), 0u);
  EXPECT_EQ(writer.GetObjectOffset(99), 0u);
  EXPECT_EQ(writer.Step(nullptr), -1) << "a finished writer answers -1";
  if (!HaveQpdf()) GTEST_SKIP() << "qpdf not installed";
  Write("new.pdf", out);
  EXPECT_TRUE(QpdfCheck(Path("new.pdf")));
}

TEST_F(FileWriterTest, HeaderKeepsMajorAndMinorVersion) {
  std::string source = SourcePdf();
  source.replace(source.find("1.7"), 3, "2.0");
  Opened opened;
  ASSERT_TRUE(opened.Open(Write("v20.pdf", source)));
  CPDF_FileWriter writer(opened.document());
  ASSERT_TRUE(writer.BeginFileA(CKL_ByteStringView(Path("out.pdf").c_str()), 0));
  EXPECT_EQ(ReadFile(Path("out.pdf")).substr(0, 8), "%PDF-2.0");
}

TEST_F(FileWriterTest, UnfilteredStreamIsCompressedThroughACopy) {
  Opened opened;
  ASSERT_TRUE(opened.Open(Write("src.pdf", SourcePdf())));
  CPDF_Object* contents = opened.document()->GetObjectTable()->GetObject(4);
  ASSERT_TRUE(contents && contents->IsStream());
  CPDF_FileWriter writer(opened.document());
  ASSERT_TRUE(writer.BeginFileA(CKL_ByteStringView(Path("out.pdf").c_str()), 0));
  EXPECT_FALSE(contents->AsStream()->GetDict()->HasKey("Filter"));
  std::string out = ReadFile(Path("out.pdf"));
  EXPECT_NE(out.find("/Filter/FlateDecode"), std::string::npos);
  Opened saved;
  ASSERT_TRUE(saved.Open(Path("out.pdf")));
  ExpectSameObjects(opened, saved);
}

TEST_F(FileWriterTest, SavingOverTheSourceKeepsItReadable) {
  std::string path = Write("same.pdf", SourcePdf());
  Opened opened;
  ASSERT_TRUE(opened.Open(path));
  {
    CPDF_FileWriter writer(opened.document());
    ASSERT_TRUE(writer.BeginFileA(CKL_ByteStringView(path.c_str()), 0));
  }
  Opened saved;
  ASSERT_TRUE(saved.Open(path));
  ExpectSameObjects(opened, saved);
  // A save whose file cannot be put in place (the target is a folder)
  // fails, leaves the target alone and no stray file.
  std::filesystem::create_directory(Path("folder"));
  std::ofstream(Path("folder/keep"), std::ios::binary) << "x";
  CPDF_FileWriter writer(opened.document());
  EXPECT_FALSE(writer.BeginFileA(CKL_ByteStringView(Path("folder").c_str()), 0));
  EXPECT_EQ(ReadFile(Path("folder/keep")), "x");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"folder", "same.pdf"}));
  EXPECT_FALSE(writer.BeginFileA(CKL_ByteStringView(Path("missing/x.pdf").c_str()), 0));
}

// A wide name stands for file-name bytes: one that is not UTF-8 is saved
// to those bytes, not to the UTF-8 spelling of its wide form (another
// file), and a name no file can have is refused.
TEST_F(FileWriterTest, AWideNameThatIsNotUtf8IsSavedToItsBytes) {
  Opened opened;
  ASSERT_TRUE(opened.Open(Write("src.pdf", SourcePdf())));
  CPDF_FileWriter writer(opened.document());
  const CKL_WideString wide = KL_WideFileName(CKL_ByteStringView(Path("caf\xe9.pdf").c_str()));
  ASSERT_TRUE(writer.BeginFile(CKL_WideStringView(wide), 0));
  Opened saved;
  ASSERT_TRUE(saved.Open(Path("caf\xe9.pdf")));
  ExpectSameObjects(opened, saved);
  const std::u16string unpaired = u"x\xd800.pdf";
  EXPECT_FALSE(
      writer.BeginFile(CKL_WideStringView(unpaired.data(), static_cast<int>(unpaired.size())), 0));
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir_))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"caf\xe9.pdf", "src.pdf"}));
}

// An update that changed nothing still has a well-formed table: an empty
// "xref" section directly followed by the trailer is a damaged file.
TEST_F(FileWriterTest, IncrementalSaveWithoutChangesWritesAWellFormedTable) {
  std::string source = SourcePdf();
  Opened opened;
  ASSERT_TRUE(opened.Open(Write("src.pdf", source)));
  CPDF_FileWriter writer(opened.document());
  ASSERT_TRUE(
      writer.BeginFileA(CKL_ByteStringView(Path("same.pdf").c_str()), PDF_WRITE_INCREMENTAL));
  std::string update = ReadFile(Path("same.pdf")).substr(source.size());
  EXPECT_EQ(update.find("xref\r\n0 1\r\n0000000000 65535 f\r\ntrailer"), 0u) << update;
  if (!HaveQpdf()) GTEST_SKIP() << "qpdf not installed";
  EXPECT_TRUE(QpdfCheck(Path("same.pdf")));
}

TEST_F(FileWriterTest, IncrementalSaveAppendsExactlyTheModifiedObjects) {
  std::string source = SourcePdf();
  Opened opened;
  ASSERT_TRUE(opened.Open(Write("src.pdf", source)));
  CPDF_Dictionary* page = opened.document()->PageDictAt(0);
  ASSERT_TRUE(page);
  page->PutInteger("Rotate", 90);
  CPDF_FileWriter writer(opened.document());
  ASSERT_TRUE(
      writer.BeginFileA(CKL_ByteStringView(Path("inc.pdf").c_str()), PDF_WRITE_INCREMENTAL));
  std::string out = ReadFile(Path("inc.pdf"));
  ASSERT_GT(out.size(), source.size());
  EXPECT_EQ(out.substr(0, source.size()), source);
  std::string update = out.substr(source.size());
  EXPECT_EQ(update.find("3 0 obj\r\n"), 0u);
  EXPECT_EQ(update.find(" obj", 8), std::string::npos) << update;
  EXPECT_NE(update.find("xref\r\n0 1\r\n0000000000 65535 f\r\n3 1\r\n"), std::string::npos);
  EXPECT_NE(update.find("/Prev " + std::to_string(opened.parser()->GetStartxref())),
            std::string::npos);
  EXPECT_EQ(writer.GetObjectOffset(3), source.size());

  Opened saved;
  ASSERT_TRUE(saved.Open(Path("inc.pdf")));
  EXPECT_EQ(saved.document()->PageDictAt(0)->GetInteger("Rotate"), 90);
  if (!HaveQpdf()) GTEST_SKIP() << "qpdf not installed";
  EXPECT_TRUE(QpdfCheck(Path("inc.pdf")));
}

// A stream made in memory keeps the dictionary it was made with until data
// is set: saved before that, it had no Length at all, and one peer library
// crashed on the file. Every road of the writer (compressed or not, under
// either cipher, full or incremental, from a file with object streams)
// states the bytes it writes.
TEST_F(FileWriterTest, RegressionAStreamMadeWithoutDataIsWrittenWithItsLength) {
  if (!HaveQpdf()) GTEST_SKIP() << "qpdf not installed";
  const std::string source = Write("source.pdf", SourcePdf());
  ASSERT_TRUE(RunCommand("qpdf " + source + " --object-streams=generate " + Path("os.pdf")));
  ASSERT_TRUE(RunCommand("qpdf " + source +
                         " --allow-weak-crypto --encrypt user owner 128 --use-aes=n -- " +
                         Path("rc4.pdf")));
  ASSERT_TRUE(
      RunCommand("qpdf " + source + " --encrypt user owner 128 --use-aes=y -- " + Path("aes.pdf")));
  struct Case {
    const char* file;
    const char* password;
  };
  const Case kCases[] = {
      {"source.pdf", ""}, {"os.pdf", ""}, {"rc4.pdf", "user"}, {"aes.pdf", "user"}};
  for (const Case& c : kCases)
    for (bool compress : {false, true})
      for (KL_DWORD flags : {KL_DWORD(0), PDF_WRITE_INCREMENTAL}) {
        const std::string name =
            std::string(flags ? "inc_" : "full_") + (compress ? "z_" : "") + c.file;
        SCOPED_TRACE(name);
        Opened opened;
        ASSERT_TRUE(opened.Open(Path(c.file), c.password));
        CPDF_Document* document = opened.document();
        CPDF_IndirectObjectTable* table = document->GetObjectTable();
        // Streams without data: plain, with a filter named, with a Length
        // that leads nowhere; and one whose data came with a dictionary
        // without Length.
        CPDF_Dictionary* plain = CPDF_Dictionary::Create();
        plain->PutName("Type", "EmbeddedFile");
        CPDF_Dictionary* filtered = CPDF_Dictionary::Create();
        filtered->PutName("Filter", "FlateDecode");
        CPDF_Dictionary* dangling = CPDF_Dictionary::Create();
        dangling->PutReference("Length", table, 9999);
        KL_BYTE* data = static_cast<KL_BYTE*>(KL_Alloc(3));
        memcpy(data, "abc", 3);
        const std::pair<CPDF_Stream*, std::string> made[] = {
            {CPDF_Stream::Create(nullptr, 0, plain), ""},
            {CPDF_Stream::Create(nullptr, 0, filtered), ""},
            {CPDF_Stream::Create(nullptr, 0, dangling), ""},
            {CPDF_Stream::Create(data, 3, CPDF_Dictionary::Create()), "abc"}};
        std::string key = "Made0";
        for (const auto& [stream, bytes] : made) {
          ASSERT_TRUE(stream);
          ASSERT_NE(table->AddObject(stream), 0u);
          document->GetRoot()->PutReference(CKL_ByteStringView(key.c_str()), table,
                                            stream->GetObjNum());
          ++key.back();
        }
        // The page's contents are rewritten too (in the hand-written source
        // their Length is a reference).
        CPDF_Object* contents = document->PageDictAt(0)->GetValue("Contents");
        ASSERT_TRUE(contents && contents->IsStream());
        contents->AsStream()->GetDict()->PutName("Edited", "Yes");
        CPDF_FileWriter writer(document);
        writer.SetCompress(compress);
        ASSERT_TRUE(writer.BeginFileA(CKL_ByteStringView(Path(name).c_str()), flags));
        EXPECT_TRUE(QpdfCheck(Path(name), c.password));
        Opened saved;
        ASSERT_TRUE(saved.Open(Path(name), c.password));
        for (const auto& [stream, bytes] : made) {
          const CPDF_Object* read =
              saved.document()->GetObjectTable()->GetObject(stream->GetObjNum());
          ASSERT_TRUE(read && read->IsStream());
          if (!bytes.empty()) EXPECT_EQ(Decoded(read->AsStream()), bytes);
        }
        const CPDF_Object* page_contents = saved.document()->PageDictAt(0)->GetValue("Contents");
        ASSERT_TRUE(page_contents && page_contents->IsStream());
        EXPECT_EQ(Decoded(page_contents->AsStream()), Decoded(contents->AsStream()));
      }
}

// Objects a full save does not load are copied as stored, but a stored
// stream whose Length is wrong (missing, leading nowhere, not a number, too
// short or too long) would hand its damage on to the saved file: it goes out
// with the length of the body the parser read. A right Length, direct or
// indirect, keeps the stored bytes; an incremental save rewrites nothing.
TEST_F(FileWriterTest, RegressionAStoredStreamWithAWrongLengthIsSavedWithItsLength) {
  struct Row {
    const char* dict;
    const char* body;
    bool stated;  // the stored Length is right
  };
  const Row rows[] = {
      {"<< /Type /EmbeddedFile >>", "no length", false},
      {"<< /Length 99 0 R >>", "leads nowhere", false},
      {"<< /Length /Six >>", "a name", false},
      {"<< /Length 2 >>", "too short by far", false},
      {"<< /Length 60 >>", "too long", false},
      {"<< /Length 30 0 R >>", "indirect, wrong", false},
      {"<< /Length 31 0 R >>", "indirect, right", true},
      {"<< /Length 5 >>", "right", true},
  };
  parser_test::PdfFile file;
  std::string refs;
  for (size_t i = 0; i < std::size(rows); ++i)
    refs += " /S" + std::to_string(i) + " " + std::to_string(10 + i) + " 0 R";
  file.Obj(1, "<< /Type /Catalog /Pages 2 0 R" + refs + " >>")
      .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
      .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>");
  std::vector<std::string> stored;
  for (size_t i = 0; i < std::size(rows); ++i) {
    stored.push_back(std::to_string(10 + i) + " 0 obj\n" + rows[i].dict + "\nstream\n" +
                     rows[i].body + "\nendstream\nendobj\n");
    file.Obj(static_cast<KL_UINT32>(10 + i),
             std::string(rows[i].dict) + "\nstream\n" + rows[i].body + "\nendstream");
  }
  file.Obj(30, "3").Obj(31, "15");
  file.XrefTable("/Root 1 0 R");
  const std::string bytes = file.str();
  const std::string source = Write("source.pdf", bytes);
  for (KL_DWORD flags : {KL_DWORD(0), PDF_WRITE_INCREMENTAL}) {
    SCOPED_TRACE(flags ? "incremental" : "full");
    const std::string name = flags ? "inc.pdf" : "full.pdf";
    Opened opened;
    ASSERT_TRUE(opened.Open(source));
    std::vector<std::string> bodies;
    for (size_t i = 0; i < std::size(rows); ++i) {
      const CPDF_Object* read =
          opened.document()->GetObjectTable()->GetObject(static_cast<KL_UINT32>(10 + i));
      ASSERT_TRUE(read && read->IsStream()) << i;
      bodies.push_back(Decoded(read->AsStream()));
      // A full save copies what is not loaded; an incremental one leaves
      // even the loaded (and mended) streams alone.
      if (!flags) opened.document()->GetObjectTable()->FreeObject(static_cast<KL_UINT32>(10 + i));
    }
    opened.document()->PageDictAt(0)->PutInteger("Rotate", 90);
    CPDF_FileWriter writer(opened.document());
    ASSERT_TRUE(writer.BeginFileA(CKL_ByteStringView(Path(name).c_str()), flags));
    const std::string out = ReadFile(Path(name));
    if (flags) {
      ASSERT_GT(out.size(), bytes.size());
      EXPECT_EQ(out.substr(0, bytes.size()), bytes);
      const std::string update = out.substr(bytes.size());
      EXPECT_EQ(update.find("3 0 obj\r\n"), 0u);
      EXPECT_EQ(update.find(" obj", 8), std::string::npos) << update;
    } else {
      if (HaveQpdf()) EXPECT_TRUE(QpdfCheck(Path(name)));
      for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(out.find(stored[i]) != std::string::npos, rows[i].stated) << rows[i].body;
      }
    }
    Opened saved;
    ASSERT_TRUE(saved.Open(Path(name)));
    for (size_t i = 0; i < std::size(rows); ++i) {
      const CPDF_Object* read =
          saved.document()->GetObjectTable()->GetObject(static_cast<KL_UINT32>(10 + i));
      ASSERT_TRUE(read && read->IsStream()) << rows[i].body;
      EXPECT_EQ(Decoded(read->AsStream()), bodies[i]) << rows[i].body;
    }
  }
}

// Written objects and their references carry generation 0; an update
// appended to a file whose objects have another generation would leave
// the old objects' references naming objects the update replaced under
// another number pair (qpdf read no page). Such a file is written whole,
// also when its cross-reference was lost and rebuilt from the objects'
// headers, where every number is met with one generation only.
TEST_F(FileWriterTest, IncrementalSaveOfAFileWithOtherGenerationsWritesItWhole) {
  parser_test::PdfFile file;
  file.Obj(1, "<< /Type /Catalog /Pages 2 2 R >>")
      .Obj(2, "<< /Type /Pages /Kids [3 2 R] /Count 1 >>", 2)
      .Obj(3, "<< /Type /Page /Parent 2 2 R /MediaBox [0 0 10 10] >>", 2);
  file.XrefTable("/Root 1 0 R");
  const std::string listed = file.str();
  const std::string lost = listed.substr(0, listed.rfind("startxref")) + "startxref\n7\n%%EOF\n";
  const struct {
    const char* name;
    const std::string& bytes;
    bool rebuilt;
  } cases[] = {{"listed", listed, false}, {"rebuilt", lost, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Opened opened;
    ASSERT_TRUE(opened.Open(Write("gen.pdf", c.bytes)));
    ASSERT_EQ(opened.parser()->IsRebuilt(), c.rebuilt);
    opened.document()->PageDictAt(0)->PutInteger("Rotate", 90);
    CPDF_FileWriter writer(opened.document());
    ASSERT_TRUE(
        writer.BeginFileA(CKL_ByteStringView(Path("out.pdf").c_str()), PDF_WRITE_INCREMENTAL));
    const std::string out = ReadFile(Path("out.pdf"));
    EXPECT_EQ(out.find(" 2 obj"), std::string::npos);
    EXPECT_EQ(out.find(" 2 R"), std::string::npos);
    Opened saved;
    ASSERT_TRUE(saved.Open(Path("out.pdf")));
    EXPECT_FALSE(saved.parser()->IsRebuilt());
    EXPECT_EQ(saved.document()->PageDictAt(0)->GetInteger("Rotate"), 90);
    if (!HaveQpdf()) continue;
    EXPECT_TRUE(QpdfCheck(Path("out.pdf")));
    EXPECT_TRUE(RunCommand("qpdf --qdf " + Path("out.pdf") + " " + Path("qdf.pdf")));
    EXPECT_NE(ReadFile(Path("qdf.pdf")).find("/Rotate 90"), std::string::npos);
  }
  if (!HaveQpdf()) GTEST_SKIP() << "qpdf not installed";
}

TEST_F(FileWriterTest, IncrementalSaveOfXrefStreamFileWritesAStream) {
  parser_test::PdfFile file;
  file.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
      .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>");
  file.XrefStream(4, "/Root 1 0 R");
  Opened opened;
  ASSERT_TRUE(opened.Open(Write("xs.pdf", file.str())));
  ASSERT_TRUE(opened.parser()->IsXrefStream());
  opened.document()->PageDictAt(0)->PutInteger("Rotate", 180);
  opened.document()->GetRoot()->PutName("PageLayout", "SinglePage");
  CPDF_FileWriter writer(opened.document());
  ASSERT_TRUE(
      writer.BeginFileA(CKL_ByteStringView(Path("out.pdf").c_str()), PDF_WRITE_INCREMENTAL));
  std::string out = ReadFile(Path("out.pdf"));
  std::string last = std::to_string(opened.document()->GetObjectTable()->GetLastObjNum() + 1);
  EXPECT_NE(out.find(last + " 0 obj <</Type/XRef"), std::string::npos);
  EXPECT_NE(out.find("/W[0 4 1]"), std::string::npos);
  EXPECT_NE(out.find("/Length 15>>stream"), std::string::npos);
  Opened saved;
  ASSERT_TRUE(saved.Open(Path("out.pdf")));
  EXPECT_EQ(saved.document()->PageDictAt(0)->GetInteger("Rotate"), 180);
  if (!HaveQpdf()) GTEST_SKIP() << "qpdf not installed";
  EXPECT_TRUE(QpdfCheck(Path("out.pdf")));
}

TEST_F(FileWriterTest, NonZeroGenerationsBecomeZero) {
  parser_test::PdfFile file;
  file.Obj(1, "<< /Type /Catalog /Pages 2 2 R >>")
      .Obj(2, "<< /Type /Pages /Kids [] /Count 0 >>", 2);
  file.XrefTable("/Root 1 0 R");
  Opened opened;
  ASSERT_TRUE(opened.Open(Write("gen.pdf", file.str())));
  CPDF_FileWriter writer(opened.document());
  ASSERT_TRUE(writer.BeginFileA(CKL_ByteStringView(Path("out.pdf").c_str()), 0));
  std::string out = ReadFile(Path("out.pdf"));
  EXPECT_NE(out.find("2 0 obj"), std::string::npos);
  EXPECT_EQ(out.find(" 2 R"), std::string::npos);
  EXPECT_EQ(out.find("00002 n"), std::string::npos);
}

// A full save lists each object under the generation it is written with and
// leaves the original's cross-reference streams out: a copied "78 1 obj"
// listed as generation 0 made the saved file damaged.
TEST_F(FileWriterTest, FullSaveDropsOldXrefStreamsAndListsTheWrittenGenerations) {
  const std::string catalog = "<< /Type /Catalog /Pages 2 0 R >>";
  const std::string pages = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
  const std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>";
  const std::string old_xref =
      "<< /Type /XRef /Size 4 /W [1 1 1] /Length 3 >>\nstream\n\x01\x09\x01\nendstream";
  struct Case {
    const char* what;
    std::function<std::string()> make;
    KL_UINT32 gen_object;  // whose parsed generation is 1 (0: none)
  } cases[] = {
      {"unreferenced cross-reference stream of generation 1",
       [&] {
         parser_test::PdfFile file;
         file.Obj(1, catalog).Obj(2, pages).Obj(3, page).Obj(78, old_xref, 1);
         file.XrefStream(79, "/Root 1 0 R");
         return file.str();
       },
       78},
      {"page of generation 1 listed by a cross-reference stream",
       [&] {
         parser_test::PdfFile file;
         file.Obj(1, catalog).Obj(2, "<< /Type /Pages /Kids [3 1 R] /Count 1 >>").Obj(3, page, 1);
         file.XrefStream(4, "/Root 1 0 R");
         return file.str();
       },
       3},
      {"unreferenced cross-reference stream in a classic file",
       [&] {
         parser_test::PdfFile file;
         file.Obj(1, catalog).Obj(2, pages).Obj(3, page).Obj(9, old_xref);
         file.XrefTable("/Root 1 0 R");
         return file.str();
       },
       0},
      {"stored header naming another generation than its entry",
       [&] {
         parser_test::PdfFile file;
         file.Obj(1, catalog).Obj(2, pages).Obj(3, page).Obj(4, "<< /Producer (x) >>");
         file.XrefTable("/Root 1 0 R /Info 4 0 R");
         std::string text = file.str();
         text.replace(text.find("4 0 obj"), 7, "4 1 obj");
         return text;
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Opened opened;
    ASSERT_TRUE(opened.Open(Write("in.pdf", c.make())));
    if (c.gen_object) {
      EXPECT_EQ(opened.parser()->GetGeneration(c.gen_object), 1);
    }
    // The typed-into page is held by the table; the rest is copied.
    opened.document()->PageDictAt(0)->PutInteger("Rotate", 90);
    CPDF_FileWriter writer(opened.document());
    ASSERT_TRUE(writer.BeginFileA(CKL_ByteStringView(Path("out.pdf").c_str()), 0));
    const std::string out = ReadFile(Path("out.pdf"));
    // (The trailer keeps the keys of the stream's dictionary that are not
    // about the section.)
    const std::string body = out.substr(0, out.find("\r\ntrailer"));
    EXPECT_EQ(body.find("XRef"), std::string::npos);
    EXPECT_EQ(out.find(" 1 obj"), std::string::npos);
    Opened saved;
    ASSERT_TRUE(saved.Open(Path("out.pdf")));
    ASSERT_NE(saved.document()->PageDictAt(0), nullptr);
    EXPECT_EQ(saved.document()->PageDictAt(0)->GetInteger("Rotate"), 90);
    if (HaveQpdf()) {
      EXPECT_TRUE(QpdfCheck(Path("out.pdf")));
    }
  }
  if (!HaveQpdf()) GTEST_SKIP() << "qpdf not installed: saved files not checked";
}

TEST_F(FileWriterTest, EncryptedSaveEncryptsObjectsOfObjectStreams) {
  if (!HaveQpdf()) GTEST_SKIP() << "qpdf not installed";
  std::string source = Write("source.pdf", SourcePdf());
  ASSERT_TRUE(RunCommand("qpdf " + source +
                         " --object-streams=generate --encrypt user owner 128 --use-aes=y -- " +
                         Path("os.pdf")));
  Opened opened;
  ASSERT_TRUE(opened.Open(Path("os.pdf"), "user"));
  CPDF_Parser* parser = opened.parser();
  // The annotation lies inside an object stream and is not loaded before
  // the save.
  KL_UINT32 annot = 0;
  for (KL_INT32 n = 1; n < parser->GetXrefSize(); ++n) {
    if (parser->GetEntryType(n) != CPDF_Parser::kCompressed) continue;
    KL_UINT32 size = 0;
    KL_BYTE* bytes = parser->GetObjectBytes(n, size);
    if (bytes &&
        std::string(reinterpret_cast<char*>(bytes), size).find("note") != std::string::npos) {
      annot = n;
    }
    KL_Free(bytes);
  }
  ASSERT_NE(annot, 0u) << "the annotation is expected inside an object stream";
  CPDF_FileWriter writer(opened.document());
  ASSERT_TRUE(writer.BeginFileA(CKL_ByteStringView(Path("aes.pdf").c_str()), 0));
  EXPECT_TRUE(QpdfCheck(Path("aes.pdf"), "user"));
  std::string command =
      "qpdf --password=user --show-object=" + std::to_string(annot) + " " + Path("aes.pdf");
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_TRUE(pipe);
  std::string shown;
  char buffer[512];
  while (size_t n = fread(buffer, 1, sizeof(buffer), pipe)) shown.append(buffer, n);
  pclose(pipe);
  EXPECT_NE(shown.find("/Contents (a \\(note\\))"), std::string::npos) << shown;
}

TEST_F(FileWriterTest, WrapperTrailerQuotesItsTexts) {
  std::unique_ptr<CPDF_Document> document = CPDF_Document::ConstructNew();
  ASSERT_TRUE(document && document->InitEmpty());
  CPDF_WrapperWriter writer(document.get(), 1000);
  writer.SetWrapperInfo("", 2, "App (beta)", "", "a\\b");
  IKL_MemoryStream* memory = KL_CreateMemoryStream(1);
  ASSERT_TRUE(memory);
  ASSERT_EQ(writer.Write(memory), 0);
  std::string out(reinterpret_cast<const char*>(memory->GetBuffer()), memory->GetSize());
  memory->Release();
  EXPECT_NE(out.find("/Wrapper <</Type /KelstWrapper /Version 2 /Application (App \\(beta\\))"
                     " /Description (a\\\\b)>> /WrapperOffset 1000>>"),
            std::string::npos)
      << out;
  EXPECT_EQ(writer.GetObjectOffset(1), 1000 + out.find("1 0 obj"));
}

// One source file and its qpdf variants.
struct Variant {
  const char* name;
  const char* qpdf_args;  // null: the source itself
  const char* password;
};
const Variant kVariants[] = {
    {"hand-written", nullptr, ""},
    {"object streams", "--object-streams=generate", ""},
    {"qdf", "--qdf --object-streams=preserve", ""},
    {"linearized", "--linearize", ""},
    {"rc4-40", "--allow-weak-crypto --encrypt user owner 40 --", "user"},
    {"rc4-128", "--allow-weak-crypto --encrypt user owner 128 --use-aes=n --", "user"},
    {"aes-128", "--encrypt user owner 128 --use-aes=y --", "user"},
    {"aes-256", "--encrypt user owner 256 --", "user"},
    {"aes-256 object streams", "--object-streams=generate --encrypt user owner 256 --", "owner"},
};

TEST_F(FileWriterTest, CorpusSavesPassCheckAndReadTheSame) {
  if (!HaveQpdf()) GTEST_SKIP() << "qpdf not installed";
  std::string source = Write("source.pdf", SourcePdf());
  // An incremental-update variant made by the writer-independent helper.
  parser_test::PdfFile updated;
  updated.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
      .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>");
  updated.XrefTable("/Root 1 0 R");
  updated.Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 20 20] >>");
  updated.XrefTable("/Root 1 0 R");
  Write("updated.pdf", updated.str());

  std::vector<std::pair<std::string, std::string>> files = {{"updated.pdf", ""}};
  for (const Variant& v : kVariants) {
    std::string name = std::string(v.name) + ".pdf";
    for (char& c : name) c = c == ' ' ? '_' : c;
    if (v.qpdf_args) {
      ASSERT_TRUE(RunCommand("qpdf " + source + " " + v.qpdf_args + " " + Path(name), true))
          << v.name;
    } else {
      Write(name, SourcePdf());
    }
    files.push_back({name, v.password});
  }
  for (const auto& [name, password] : files) {
    SCOPED_TRACE(name);
    Opened opened;
    ASSERT_TRUE(opened.Open(Path(name), password)) << "open result " << opened.result();
    {
      CPDF_FileWriter writer(opened.document());
      ASSERT_TRUE(writer.BeginFileA(CKL_ByteStringView(Path("full_" + name).c_str()), 0));
    }
    EXPECT_TRUE(QpdfCheck(Path("full_" + name), password));
    Opened full;
    ASSERT_TRUE(full.Open(Path("full_" + name), password)) << "open result " << full.result();
    ExpectSameObjects(opened, full);

    std::string original = ReadFile(Path(name));
    CPDF_Dictionary* info = opened.document()->GetInfo();
    CPDF_Dictionary* page = opened.document()->PageDictAt(0);
    ASSERT_TRUE(page);
    page->PutString("Note", "(changed) \xE9");
    {
      CPDF_FileWriter writer(opened.document());
      ASSERT_TRUE(writer.BeginFileA(CKL_ByteStringView(Path("inc_" + name).c_str()),
                                    PDF_WRITE_INCREMENTAL));
      std::string out = ReadFile(Path("inc_" + name));
      ASSERT_GE(out.size(), original.size());
      EXPECT_EQ(out.substr(0, original.size()), original);
      EXPECT_GT(writer.GetObjectOffset(page->GetObjNum()), 0u);
    }
    (void)info;
    EXPECT_TRUE(QpdfCheck(Path("inc_" + name), password));
    Opened inc;
    ASSERT_TRUE(inc.Open(Path("inc_" + name), password)) << "open result " << inc.result();
    ExpectSameObjects(opened, inc);
    EXPECT_EQ(std::string(inc.document()->PageDictAt(0)->GetString("Note")), "(changed) \xE9");
  }
}

TEST_F(FileWriterTest, PausedSaveIsByteIdenticalToUnpaused) {
  if (!HaveQpdf()) GTEST_SKIP() << "qpdf not installed";
  std::string source = Write("source.pdf", SourcePdf());
  ASSERT_TRUE(RunCommand("qpdf " + source +
                         " --object-streams=generate --encrypt user owner 128 "
                         "--use-aes=y -- " +
                         Path("aes.pdf")));
  ASSERT_TRUE(RunCommand("qpdf " + source + " --object-streams=generate " + Path("plain.pdf")));
  for (const char* name : {"source.pdf", "plain.pdf", "aes.pdf"})
    for (KL_DWORD flags : {KL_DWORD(0), PDF_WRITE_INCREMENTAL}) {
      SCOPED_TRACE(std::string(name) + (flags ? " incremental" : " full"));
      Opened opened;
      ASSERT_TRUE(opened.Open(Path(name), "user")) << "open result " << opened.result();
      opened.document()->PageDictAt(0)->PutString("Note", "paused");
      // More new objects than the incremental table writes between pauses.
      for (int i = 0; i < 250; ++i) {
        CPDF_Dictionary* extra = CPDF_Dictionary::Create();
        ASSERT_TRUE(extra);
        extra->PutInteger("Index", i);
        ASSERT_NE(opened.document()->GetObjectTable()->AddObject(extra), 0u);
      }
      std::string outputs[2];
      for (int paused = 0; paused < 2; ++paused) {
        g_random_state = 7;
        KL_Random_SetTestSource(CountingSource);
        CPDF_FileWriter writer(opened.document());
        IKL_MemoryStream* memory = KL_CreateMemoryStream(1);
        ASSERT_TRUE(memory);
        ASSERT_TRUE(writer.Begin(memory, flags | PDF_WRITE_PROGRESSIVE));
        AlwaysPause pause;
        KL_INT32 result = 0;
        int steps = 0;
        while ((result = writer.Step(paused ? &pause : nullptr)) > 0) ++steps;
        EXPECT_EQ(result, 0);
        if (paused) {
          EXPECT_GT(steps, flags ? 0 : 3);
        }
        outputs[paused].assign(reinterpret_cast<const char*>(memory->GetBuffer()),
                               memory->GetSize());
        memory->Release();
      }
      EXPECT_EQ(outputs[0], outputs[1]);
      // The update's cross-reference stream lists every changed object once,
      // and itself.
      if (flags && !opened.parser()->IsXrefStream()) {
        std::string table = outputs[1].substr(outputs[1].rfind("\r\nxref\r\n"));
        size_t listed = 0;
        for (size_t at = table.find(" 1\r\n"); at != std::string::npos;
             at = table.find(" 1\r\n", at + 1)) {
          ++listed;
        }
        EXPECT_EQ(listed, 252u);  // with the head of the free list
      } else if (flags) {
        size_t index = outputs[1].rfind("/Index[");
        ASSERT_NE(index, std::string::npos);
        std::istringstream entries(
            outputs[1].substr(index + 7, outputs[1].find(']', index) - index - 7));
        std::set<KL_UINT32> numbers;
        size_t pairs = 0;
        for (KL_UINT32 objnum = 0, count = 0; entries >> objnum >> count; ++pairs) {
          EXPECT_EQ(count, 1u);
          numbers.insert(objnum);
        }
        EXPECT_EQ(pairs, 252u);
        EXPECT_EQ(numbers.size(), 252u);
      }
    }
}

// A document parsed without Info gets one that the save writes: the new
// dictionary is the document's Info and the copied trailer names it.
TEST_F(FileWriterTest, InfoMadeForADocumentWithoutOneIsSaved) {
  parser_test::PdfFile file;
  file.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
      .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
  file.XrefTable("/Root 1 0 R");
  Opened opened;
  ASSERT_TRUE(opened.Open(Write("noinfo.pdf", file.str())));
  ASSERT_EQ(opened.document()->GetInfo(), nullptr);
  CPDF_Dictionary* info =
      PDF_EnsureInfoDictionary(opened.document(), opened.parser()->GetTrailer());
  ASSERT_TRUE(info);
  EXPECT_EQ(opened.document()->GetInfo(), info);
  EXPECT_EQ(PDF_EnsureInfoDictionary(opened.document(), opened.parser()->GetTrailer()), info)
      << "a second call keeps the same dictionary";
  info->PutString("Title", "Made later");
  CPDF_FileWriter writer(opened.document());
  ASSERT_TRUE(writer.BeginFileA(CKL_ByteStringView(Path("out.pdf").c_str()), 0));
  Opened saved;
  ASSERT_TRUE(saved.Open(Path("out.pdf")));
  ASSERT_TRUE(saved.document()->GetInfo());
  EXPECT_EQ(saved.document()->GetInfo()->GetString("Title"), "Made later");
  if (!HaveQpdf()) GTEST_SKIP() << "qpdf not installed";
  EXPECT_TRUE(QpdfCheck(Path("out.pdf")));
}

}  // namespace
