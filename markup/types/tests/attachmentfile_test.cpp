// Attaching, opening and saving attached files through the application
// with the program's UI manager, under the headless session: its recorded
// launches, file-dialog and message-box answers. Saved files are read back
// by qpdf, pdfdetach and pikepdf.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/core/config/creader_settingsstore.h"
#include "app/objects/tests/pdf_test_util.h"
#include "app/objects/tests/ui_test_support.h"
#include "base/kl_file.h"
#include "markup/types/attachment/creader_attachmentfile.h"
#include "markup/types/attachment/creader_attachmentprompts.h"
#include "markup/types/attachment/creader_embeddedfile.h"
#include "markup/types/attachment/creader_nametree.h"
#include "markup/types/tests/attachment_test_util.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "platform/framework/fw_app.h"
#include "platform/shell/shell_api.h"
#include "platform/testing/commdlg_session.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/ui_session.h"

namespace attachmentfile_test {
namespace {

namespace fs = std::filesystem;
using plat::test::UiSession;

std::string Utf8(const CKL_WideString& text) { return std::string(text.UTF8Encode()); }
CKL_WideString Wide(const std::string& text) {
  return CKL_WideString::FromUTF8(text.data(), static_cast<int>(text.size()));
}
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const char kOpenDenied[] =
    "File attachment of this type can not be opened due to your security settings.";
const char kIllegalName[] = "File name contains illegal characters.";
const char kAttachDenied[] =
    "Attempting to attach the file of this type is denied due to your security settings.";
const char kTooLarge[] =
    "The file is too large to be attached.\nThe maximum length of the file is 64MB.";

// The application with its UI manager, recording hosts and a document to
// attach to.
struct Attachments : app_test::UiFixture {
  class Host : public app_test::FakeAppHost {
   public:
    int32_t IsSafeReadingMode() override { return safe_reading; }
    void ShowSafeReadingNotice(const CKL_WideString& text) override {
      notices.push_back(Utf8(text));
    }
    int32_t safe_reading = 0;
    std::vector<std::string> notices;
  };

  explicit Attachments(UiSession& session) : ui(session) {
    program.SetRegistryKey(u"Tanvik");
    app.SetAppHost(&services);
    document = CPDF_Document::ConstructNew();
    EXPECT_TRUE(document->InitEmpty());
    frame.open_document = &opened;
  }

  // A file specification named name holding data, in the document's tree.
  CPDF_Dictionary* Spec(const std::string& name, const std::string& data = "hello") {
    CReader_EmbeddedFileSpec spec;
    EXPECT_NE(spec.Create(document.get()), 0u);
    spec.SetUnicodeFileName(Wide(name));
    auto* bytes = reinterpret_cast<KL_BYTE*>(KL_Alloc(data.size() + 1));
    std::copy(data.begin(), data.end(), bytes);
    spec.GetStream()->ReplaceData(bytes, static_cast<KL_UINT32>(data.size()), false, true);
    CReader_EmbeddedFiles(document.get()).Add(spec.GetDict());
    return spec.GetDict();
  }
  std::string MakeFile(const std::string& name, const std::string& data) {
    std::string path = ui.SessionFolder() + "/" + name;
    std::ofstream(path, std::ios::binary) << data;
    return path;
  }
  std::vector<std::string> Messages() {
    std::vector<std::string> out;
    for (const auto& box : plat::test::MessageBoxes(ui)) out.push_back(Utf8(box.text.c_str()));
    return out;
  }
  std::vector<std::string> Launches() {
    std::vector<std::string> out;
    for (const std::string& call : ui.ShellCalls())
      if (call.rfind("shell ", 0) == 0) out.push_back(call);
    return out;
  }
  // Every file below the private temporary folder and the session folder.
  std::set<std::string> Files() {
    std::set<std::string> out;
    std::vector<char16_t> temp(300);
    GetTempPathW(300, temp.data());
    for (const std::string& root : {Utf8(CKL_WideString(temp.data())), ui.SessionFolder()}) {
      std::error_code error;
      for (auto it = fs::recursive_directory_iterator(root, error);
           !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        // Other test programs share the private temporary folder, so only
        // the attachments' folder and files named as a copy could be are
        // the test's; the session's own state is not a copy either.
        const std::string path = it->path().string();
        const std::string name = it->path().filename().string();
        const bool copy_like = path.find("/$yrd_") != std::string::npos || name == "x.txt" ||
                               name == "b.txt" || name == "x.desktop" || name == "x.sh" ||
                               name == "notice.pdf";
        if (copy_like && path.rfind(ui.SessionFolder() + "/kelstreader", 0) != 0) out.insert(path);
      }
    }
    return out;
  }

  UiSession& ui;
  FwApp program{u"Pagory"};
  Host services;
  std::unique_ptr<CPDF_Document> document;
  app_test::FakeDocument opened;
};

void AnswerBoxes(UiSession& ui, int count) {
  for (int i = 0; i < count; ++i) plat::test::AnswerMessageBox(ui, {}, IDOK);
}

// The save dialog the reader shows for a copy.
plat::test::WindowMatch FileDialog() {
  plat::test::WindowMatch match;
  match.class_name = u"#32770";
  match.predicate = plat::test::IsFileDialog;
  return match;
}

// The process works in `to` while this lives: a relative stored name then
// has a folder to climb from.
class WorkingFolder {
 public:
  explicit WorkingFolder(const fs::path& to) : was_(fs::current_path()) { fs::current_path(to); }
  ~WorkingFolder() {
    std::error_code ignored;
    fs::current_path(was_, ignored);
  }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

 private:
  fs::path was_;
};

TEST(AttachmentPolicies, BlockedTypesAreNeverStoredOrListed) {
  struct Case {
    const char16_t* extension;
    bool blocked;
  } cases[] = {{u"", true},         {u"exe", true},   {u"EXE", true}, {u"h1s", true},
               {u"vsmacros", true}, {u"a*b", true},   {u"a:b", true}, {u"txt", false},
               {u"pdf", false},     {u"exe2", false}, {u"sh", false}};
  for (const Case& c : cases) {
    CKL_WideString text(c.extension);
    EXPECT_EQ(Reader_IsBlockedAttachmentType(text), c.blocked) << Utf8(text);
  }
  UiSession ui;
  Attachments f(ui);
  CReader_AttachmentFile file(&f.app, nullptr);
  EXPECT_FALSE(file.SetPolicy(u"exe", 1));
  EXPECT_FALSE(file.SetPolicy(u"", 1));
  EXPECT_EQ(file.GetOpenPolicy(u"exe"), 2);
  EXPECT_EQ(file.GetOpenPolicy(u"txt"), 0);
  EXPECT_TRUE(file.SetPolicy(u"TXT", 1));
  EXPECT_EQ(file.GetOpenPolicy(u"txt"), 1);
  EXPECT_TRUE(file.SetPolicy(u"png", 2));
  // A value written by hand for a blocked type is skipped.
  f.app.GetSettingsStore()->WriteInt(kReaderAttachmentPolicySection, u"bat", 1);
  CKL_WideStringArray names;
  CKL_ArrayTemplate<int> values;
  file.ListPolicies(&names, &values);
  std::set<std::string> listed;
  for (KL_INT32 i = 0; i < names.GetSize(); ++i)
    listed.insert(Utf8(names[i]) + "=" + std::to_string(values[i]));
  EXPECT_EQ(listed, (std::set<std::string>{"txt=1", "png=2"}));
  EXPECT_TRUE(file.DeletePolicy(u"png"));
  EXPECT_EQ(file.GetOpenPolicy(u"png"), 0);
  EXPECT_FALSE(file.DeletePolicy(u""));
}

TEST(AttachmentNames, ExtensionsMimeTypesAndCopyNames) {
  EXPECT_EQ(Utf8(CReader_AttachmentFile::GetExtension(u"/a.b/c")), "");
  EXPECT_EQ(Utf8(CReader_AttachmentFile::GetExtension(u"d\\r.PDF")), "PDF");
  EXPECT_EQ(Utf8(Reader_GetDottedExtensionW(u"x/r.Tar.GZ")), ".gz");
  EXPECT_EQ(std::string(CReader_AttachmentFile::GetDottedExtension("R.TVF")), ".tvf");
  EXPECT_EQ(std::string(CReader_AttachmentFile::GetMimeType(u"doc")), "application/msword");
  EXPECT_EQ(std::string(CReader_AttachmentFile::GetMimeType(u"DOC")), "text/plain");
  EXPECT_EQ(std::string(CReader_AttachmentFile::GetMimeType(u"jpeg")), "image/jpeg");
  // The save dialog's name keeps what only the copies' names keep out.
  struct Case {
    const char16_t* stored;
    const char* copy;
    const char* save;
  } cases[] = {{u"../../x.txt", "x.txt", "x.txt"},
               {u"/tmp/x.txt", "x.txt", "x.txt"},
               {u"a\\b.txt", "b.txt", "b.txt"},
               {u"", "", ""},
               {u"..", "", ""},
               {u"dir/", "", ""},
               {u"a\"b.txt", "", "a\"b.txt"},
               {u"a\tb.txt", "", ""},
               {u"a|b", "", "a|b"},
               {u"minutes: draft?.txt", "", "minutes: draft?.txt"},
               {u"r\u00e9sum\u00e9.pdf", "r\xC3\xA9sum\xC3\xA9.pdf", "r\xC3\xA9sum\xC3\xA9.pdf"}};
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8(Reader_AttachmentCopyName(c.stored)), c.copy) << Utf8(c.stored);
    EXPECT_EQ(Utf8(Reader_AttachmentSaveName(c.stored)), c.save) << Utf8(c.stored);
  }
}

// A copy's name is one file name: at most 253 bytes, so that the two digits
// of a retry still fit, with a lone surrogate (no file name's character)
// made U+FFFD. The extension is kept, and characters are never split.
TEST(AttachmentNames, RegressionCopyNamesAreCutToAFileNameAndCleanedOfLoneSurrogates) {
  const std::u16string face = u"\U0001F600";  // four bytes, a pair
  struct Case {
    const char* what;
    std::u16string stored;
    std::u16string copy;
  } cases[] = {
      {"fits", std::u16string(249, u'a') + u".txt", std::u16string(249, u'a') + u".txt"},
      {"one over", std::u16string(250, u'a') + u".txt", std::u16string(249, u'a') + u".txt"},
      {"no extension", std::u16string(400, u'a'), std::u16string(253, u'a')},
      {"two-byte letters", std::u16string(200, u'\u00e9') + u".pdf",
       std::u16string(124, u'\u00e9') + u".pdf"},
      {"pairs kept whole",
       u"a" +
           [&] {
             std::u16string t;
             for (int i = 0; i < 100; ++i) t += face;
             return t;
           }() +
           u".pdf",
       u"a" +
           [&] {
             std::u16string t;
             for (int i = 0; i < 62; ++i) t += face;
             return t;
           }() +
           u".pdf"},
      {"extension alone too long", u"a." + std::u16string(253, u'x'), u""},
      {"lone high",
       std::u16string(u"a\xD800"
                      u"b.txt"),
       u"a\uFFFDb.txt"},
      {"lone low",
       std::u16string(u"a\xDFFF"
                      u"b.txt"),
       u"a\uFFFDb.txt"},
      {"reversed pair", std::u16string(u"\xDE00\xD83D.txt"), u"\uFFFD\uFFFD.txt"},
      {"carried byte", std::u16string(u"a\xDC80.txt"), std::u16string(u"a\xDC80.txt")},
      {"surrogate in the extension", std::u16string(u"a.t\xD800"), u"a.t\uFFFD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CKL_WideString stored(c.stored.data(), static_cast<int>(c.stored.size()));
    const CKL_WideString copy = Reader_AttachmentCopyName(stored);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(copy), copy.GetLength()), c.copy);
    CKL_ByteString bytes;
    if (!c.copy.empty()) {
      EXPECT_TRUE(KL_SystemFileName(copy, &bytes));
      EXPECT_LE(bytes.GetLength(), 253);
    }
  }
}

// The save dialog's offer is one file name too (255 bytes: the user's
// choice gets no retry number), cut like a copy's name; what it holds
// besides is kept.
TEST(AttachmentNames, RegressionSaveNamesAreCutToAFileName) {
  struct Case {
    const char* what;
    std::u16string stored;
    std::u16string save;
  } cases[] = {
      {"fits", std::u16string(251, u'a') + u".txt", std::u16string(251, u'a') + u".txt"},
      {"one over", std::u16string(252, u'a') + u".txt", std::u16string(251, u'a') + u".txt"},
      {"two-byte letters", std::u16string(200, u'\u00e9') + u".pdf",
       std::u16string(125, u'\u00e9') + u".pdf"},
      {"pairs kept whole",
       u"ab" +
           [] {
             std::u16string t;
             for (int i = 0; i < 100; ++i) t += u"\U0001F600";
             return t;
           }() +
           u".pdf",
       u"ab" +
           [] {
             std::u16string t;
             for (int i = 0; i < 62; ++i) t += u"\U0001F600";
             return t;
           }() +
           u".pdf"},
      {"extension alone too long", u"a." + std::u16string(300, u'x'),
       u"a." + std::u16string(253, u'x')},
      {"characters a copy may not hold", u"q?" + std::u16string(300, u'b') + u".txt",
       u"q?" + std::u16string(249, u'b') + u".txt"},
      {"trailing space", u"x.desktop ", u"x.desktop "},
      {"trailing dot", u"report.", u"report."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CKL_WideString stored(c.stored.data(), static_cast<int>(c.stored.size()));
    const CKL_WideString save = Reader_AttachmentSaveName(stored);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(save), save.GetLength()), c.save);
    CKL_ByteString bytes;
    EXPECT_TRUE(KL_SystemFileName(save, &bytes));
    EXPECT_LE(bytes.GetLength(), NAME_MAX);
  }
}

class AttachPeers : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!attachtest::HavePeers()) GTEST_SKIP() << "qpdf, pdfdetach or pikepdf missing";
  }
};

TEST_F(AttachPeers, AttachedFilesReadBackWithTheirParams) {
  UiSession ui;
  Attachments f(ui);
  struct Case {
    std::string name;
    std::string data;
    const char* subtype;
  } cases[] = {{"empty.dat", "", "text/plain"},
               {"thousand.dat", std::string(1000, 'k'), "text/plain"},
               {"notes.doc", "word", "application/msword"},
               {"notes.DOC", "WORD", "text/plain"}};
  for (const Case& c : cases) {
    std::string path = f.MakeFile(c.name, c.data);
    CReader_EmbeddedFileSpec spec;
    ASSERT_NE(spec.Create(f.document.get()), 0u);
    CReader_AttachmentFile file(&f.app, &spec);
    ASSERT_TRUE(file.AttachFile(Wide(path))) << c.name;
    ASSERT_TRUE(CReader_EmbeddedFiles(f.document.get()).Add(spec.GetDict()));
  }
  EXPECT_TRUE(f.Messages().empty());
  pdftest::TempDir dir;
  std::string out = dir.Path("attached.pdf");
  ASSERT_TRUE(pdftest::Save(f.document.get(), out));
  EXPECT_TRUE(pdftest::QpdfCheck(out));
  // Every file, as pikepdf reads it: name, "F" present, subtype, size,
  // checksum and the modification date's seconds.
  std::string listing = pdftest::Shell(
      PAGORY_PYTHON
      " -c '\n"
      "import hashlib, pikepdf, sys\n"
      "pdf = pikepdf.open(sys.argv[1])\n"
      "for name, spec in pdf.attachments.items():\n"
      "    d = spec.obj\n"
      "    s = d.EF.F\n"
      "    p = s.Params\n"
      "    data = s.read_bytes()\n"
      "    print(str(d.UF), \"/F\" in d, str(s.Subtype), int(p.Size), len(data),\n"
      "          bytes(p.CheckSum) == hashlib.md5(data).digest(), str(p.ModDate)[:2])\n"
      "' " +
      pdftest::Quote(out));
  EXPECT_EQ(listing,
            "empty.dat False /text/plain 0 0 True D:\n"
            "thousand.dat False /text/plain 1000 1000 True D:\n"
            "notes.doc False /application/msword 4 4 True D:\n"
            "notes.DOC False /text/plain 4 4 True D:\n");
  // Poppler names each file and gives the same bytes back.
  std::string saved = dir.Path("saved");
  fs::create_directory(saved);
  int status = -1;
  pdftest::Shell("cd " + pdftest::Quote(saved) + " && pdfdetach -saveall " + pdftest::Quote(out),
                 &status);
  EXPECT_EQ(status, 0);
  for (const Case& c : cases) {
    EXPECT_EQ(ReadFile(saved + "/" + c.name), c.data) << c.name;
  }
  EXPECT_NE(pdftest::Shell("pdfdetach -list " + pdftest::Quote(out)).find("thousand.dat"),
            std::string::npos);
}

TEST(AttachmentAttach, TheLimitBlockedTypesAndUnreadableFiles) {
  UiSession ui;
  Attachments f(ui);
  std::string exact = f.MakeFile("exact.dat", "");
  fs::resize_file(exact, kReaderMaxAttachmentSize);
  std::string over = f.MakeFile("over.dat", "");
  fs::resize_file(over, kReaderMaxAttachmentSize + 1);
  struct Case {
    std::string path;
    bool attached;
    std::string message;
  } cases[] = {
      {exact, true, ""},
      {over, false, kTooLarge},
      {f.MakeFile("x.exe", "MZ"), false, kAttachDenied},
      {f.MakeFile("x.BAT", "@echo"), false, kAttachDenied},
      {f.MakeFile("noextension", "data"), false, kAttachDenied},
      {ui.SessionFolder() + "/missing.txt", false, "An error occurred while attaching the file."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    CReader_EmbeddedFileSpec spec;
    ASSERT_NE(spec.Create(f.document.get()), 0u);
    CReader_AttachmentFile file(&f.app, &spec);
    size_t before = f.Messages().size();
    if (!c.message.empty()) AnswerBoxes(ui, 1);
    EXPECT_EQ(file.AttachFile(Wide(c.path)), c.attached);
    std::vector<std::string> messages = f.Messages();
    if (c.message.empty()) {
      EXPECT_EQ(messages.size(), before);
    } else {
      ASSERT_EQ(messages.size(), before + 1);
      EXPECT_EQ(messages.back(), c.message);
      EXPECT_EQ(spec.GetStream()->GetRawSize(), 0u);
      EXPECT_FALSE(spec.GetDict()->HasKey("UF"));
    }
  }
}

TEST(AttachmentUpdate, ReplacesTheDataAndDropsTheFilters) {
  UiSession ui;
  Attachments f(ui);
  CReader_EmbeddedFileSpec spec(f.Spec("kept.txt", "old"));
  spec.GetStream()->GetDict()->PutName("Filter", "FlateDecode");
  CReader_AttachmentFile file(&f.app, &spec);
  ASSERT_TRUE(file.UpdateFromFile(Wide(f.MakeFile("fresh.csv", "new data")), f.document.get()));
  EXPECT_FALSE(spec.GetStream()->GetDict()->HasKey("Filter"));
  EXPECT_EQ(Utf8(spec.GetFileName()), "kept.txt");
  EXPECT_EQ(std::string(spec.GetSubtype()->GetString()), "text/plain");
  CReader_EmbeddedFileParams params;
  spec.GetParams(params);
  EXPECT_EQ(params.size, 8);
  CPDF_StreamAccessor data;
  ASSERT_TRUE(data.Load(spec.GetStream()));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.GetData()), data.GetSize()), "new data");
}

TEST(AttachmentOpen, DocumentsOpenInTheViewerAndOthersThroughTheDesktop) {
  UiSession ui;
  Attachments f(ui);
  CReader_AttachmentFile policy(&f.app, nullptr);
  ASSERT_TRUE(policy.SetPolicy(u"txt", 1));
  for (const char* name : {"report.pdf", "book.TVF"}) {
    CReader_EmbeddedFileSpec spec(f.Spec(name));
    CReader_AttachmentFile file(&f.app, &spec);
    ASSERT_TRUE(policy.SetPolicy(CReader_AttachmentFile::GetExtension(Wide(name)), 1));
    ASSERT_TRUE(file.Open()) << name;
    EXPECT_EQ(file.GetOpenedDocument(), &f.opened);
    EXPECT_EQ(Utf8(CKL_WideString(f.frame.opened.back().c_str())), Utf8(file.GetOpenedPath()));
  }
  // Two opens of one attachment: two folders; the copy is read-only and
  // goes to the desktop.
  CReader_EmbeddedFileSpec spec(f.Spec("x.txt", "text body"));
  std::vector<std::string> paths;
  for (int i = 0; i < 2; ++i) {
    CReader_AttachmentFile file(&f.app, &spec);
    ASSERT_TRUE(file.Open());
    paths.push_back(Utf8(file.GetOpenedPath()));
  }
  ASSERT_EQ(paths.size(), 2u);
  // The temporary folder lives for the user, so numbering goes on from
  // earlier runs.
  std::string first = fs::path(paths[0]).parent_path().filename().string();
  std::string second = fs::path(paths[1]).parent_path().filename().string();
  ASSERT_EQ(first.size(), 5u);
  EXPECT_EQ(std::stoi(second), std::stoi(first) + 1) << second;
  EXPECT_EQ(fs::path(paths[0]).parent_path().parent_path().filename(), "$yrd_");
  EXPECT_EQ(ReadFile(paths[0]), "text body");
  struct stat st {};
  ASSERT_EQ(stat(paths[0].c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0333, 0u);
  std::vector<std::string> launches = f.Launches();
  ASSERT_EQ(launches.size(), 2u);
  EXPECT_NE(launches[0].find(paths[0]), std::string::npos) << launches[0];
  EXPECT_NE(launches[0].find("xdg-open"), std::string::npos) << launches[0];

  // Without a program for the type the open fails (the chooser the
  // program then asks for is a Windows program, which never runs here).
  ui.SetShellResult(plat::LaunchKind::kShellExecute, SE_ERR_NOASSOC);
  CReader_AttachmentFile file(&f.app, &spec);
  EXPECT_FALSE(file.Open());
  EXPECT_TRUE(file.GetOpenedPath().IsEmpty());
  EXPECT_EQ(f.Launches().size(), 3u);
}

TEST(AttachmentOpen, ThePromptStoresTheChoice) {
  UiSession ui;
  Attachments f(ui);
  CReader_EmbeddedFileSpec spec(f.Spec("x.log"));
  ui.OnModal(plat::test::FromTemplate(CReader_OpenAttachmentDlg::kTemplateId),
             plat::test::Steps({plat::test::PressButton(23605),
                                plat::test::PressButton(CReader_OpenAttachmentDlg::kOkId)}));
  CReader_AttachmentFile file(&f.app, &spec);
  EXPECT_FALSE(file.Open());
  EXPECT_EQ(file.GetOpenPolicy(u"log"), 2);
  // The next open says no without asking.
  AnswerBoxes(ui, 1);
  EXPECT_FALSE(file.Open());
  EXPECT_EQ(f.Messages(), std::vector<std::string>{kOpenDenied});
  EXPECT_TRUE(f.Launches().empty());

  // Cancel answers no whatever is chosen; the first choice opens once.
  CReader_EmbeddedFileSpec other(f.Spec("y.md"));
  CReader_AttachmentFile second(&f.app, &other);
  ui.OnModal(plat::test::FromTemplate(CReader_OpenAttachmentDlg::kTemplateId),
             plat::test::Steps({plat::test::PressButton(23604),
                                plat::test::PressButton(CReader_OpenAttachmentDlg::kCancelId)}));
  EXPECT_FALSE(second.Open());
  EXPECT_EQ(second.GetOpenPolicy(u"md"), 0);
  ui.OnModal(plat::test::FromTemplate(CReader_OpenAttachmentDlg::kTemplateId),
             plat::test::PressButton(CReader_OpenAttachmentDlg::kOkId));
  EXPECT_TRUE(second.Open());
  EXPECT_EQ(second.GetOpenPolicy(u"md"), 0);
}

// Names chosen by whoever made the file never lead out of the copy's
// folder; names the desktop would run, and safe reading, write nothing.
TEST(AttachmentOpen, HostileNamesAndRunnableTypesWriteNothingOutside) {
  UiSession ui;
  Attachments f(ui);
  CReader_AttachmentFile policy(&f.app, nullptr);
  for (const char16_t* extension : {u"txt", u"desktop", u"sh", u"pdf"})
    policy.SetPolicy(extension, 1);
  struct Case {
    std::string name;
    bool opened;
    std::string message;
    std::string copy;  // the copy's file name when opened
  } cases[] = {
      {"../../x.txt", true, "", "x.txt"},    {"/tmp/x.txt", true, "", "x.txt"},
      {"a\\b.txt", true, "", "b.txt"},       {"", false, kOpenDenied, ""},
      {"..", false, kOpenDenied, ""},        {"a\"b.txt", false, kIllegalName, ""},
      {"a\tb.txt", false, kIllegalName, ""}, {"x.desktop", false, kOpenDenied, ""},
      {"x.sh", false, kOpenDenied, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CReader_EmbeddedFileSpec spec(f.Spec(c.name));
    std::set<std::string> before = f.Files();
    size_t messages = f.Messages().size();
    if (!c.message.empty()) AnswerBoxes(ui, 1);
    CReader_AttachmentFile file(&f.app, &spec);
    EXPECT_EQ(file.Open(), c.opened);
    std::set<std::string> after = f.Files();
    std::vector<std::string> added;
    for (const std::string& path : after)
      if (!before.count(path)) added.push_back(path);
    if (c.opened) {
      // The subfolder and the copy inside it.
      ASSERT_EQ(added.size(), 2u);
      EXPECT_EQ(fs::path(added[1]).filename(), c.copy);
      EXPECT_EQ(fs::path(added[1]).parent_path(), fs::path(added[0]));
      EXPECT_EQ(Utf8(file.GetOpenedPath()), added[1]);
    } else {
      EXPECT_TRUE(added.empty()) << added.front();
      ASSERT_EQ(f.Messages().size(), messages + 1);
      EXPECT_EQ(f.Messages().back(), c.message);
    }
  }
  f.services.safe_reading = 1;
  CReader_EmbeddedFileSpec spec(f.Spec("notice.pdf"));
  std::set<std::string> before = f.Files();
  CReader_AttachmentFile file(&f.app, &spec);
  EXPECT_FALSE(file.Open());
  EXPECT_EQ(f.services.notices, std::vector<std::string>{"notice.pdf"});
  EXPECT_EQ(f.Files(), before);
}

// Names no file can take: a copy under a shortened or cleaned name opens;
// a name that cannot be helped says so and leaves nothing behind.
TEST(AttachmentOpen, RegressionLongNamesAndLoneSurrogatesOpenUnderAUsableName) {
  UiSession ui;
  Attachments f(ui);
  CReader_AttachmentFile policy(&f.app, nullptr);
  const std::u16string long_extension(260, u'x');
  for (const std::u16string& extension : {std::u16string(u"txt"), long_extension})
    policy.SetPolicy(CKL_WideString(extension.data(), static_cast<int>(extension.size())), 1);
  struct Case {
    const char* what;
    std::u16string name;
    std::u16string copy;  // empty: refused with the illegal-name message
  } cases[] = {
      {"long", std::u16string(300, u'a') + u".txt", std::u16string(249, u'a') + u".txt"},
      {"lone surrogate",
       std::u16string(u"a\xD800"
                      u"b.txt"),
       u"a\uFFFDb.txt"},
      {"extension too long", u"a." + long_extension, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CReader_EmbeddedFileSpec spec(f.Spec("placeholder.txt"));
    spec.SetUnicodeFileName(CKL_WideString(c.name.data(), static_cast<int>(c.name.size())));
    const std::set<std::string> before = f.Files();
    const size_t messages = f.Messages().size();
    if (c.copy.empty()) AnswerBoxes(ui, 1);
    CReader_AttachmentFile file(&f.app, &spec);
    EXPECT_EQ(file.Open(), !c.copy.empty());
    std::vector<std::string> added;
    for (const std::string& path : f.Files())
      if (!before.count(path)) added.push_back(path);
    if (c.copy.empty()) {
      EXPECT_TRUE(added.empty());
      ASSERT_EQ(f.Messages().size(), messages + 1);
      EXPECT_EQ(f.Messages().back(), kIllegalName);
      continue;
    }
    EXPECT_EQ(f.Messages().size(), messages);
    ASSERT_EQ(added.size(), 2u);
    const CKL_WideString opened = file.GetOpenedPath();
    EXPECT_EQ(Utf8(opened), added[1]);
    const std::u16string path(static_cast<const char16_t*>(opened), opened.GetLength());
    EXPECT_EQ(path.substr(path.rfind(u'/') + 1), c.copy);
    EXPECT_EQ(ReadFile(added[1]), "hello");
  }
}

// The file dialog's system image lists live for the process; made before
// a session they are not counted as its leak.
void MakeSystemImageLists() {
  SHFILEINFOW info{};
  for (UINT size : {SHGFI_SMALLICON, SHGFI_LARGEICON})
    SHGetFileInfoW(u"x.csv", 0, &info, sizeof(info),
                   SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES | size);
}

TEST(AttachmentSave, WritesTheDecodedDataOrRefuses) {
  MakeSystemImageLists();
  UiSession ui;
  Attachments f(ui);
  CReader_EmbeddedFileSpec spec(f.Spec("table.csv", "a,b\n1,2\n"));
  CReader_AttachmentFile file(&f.app, &spec);
  std::string target = ui.SessionFolder() + "/out.csv";
  plat::test::AnswerFileDialog(ui, {Wide(target).operator const char16_t*()});
  ASSERT_TRUE(file.Save());
  EXPECT_EQ(ReadFile(target), "a,b\n1,2\n");
  // Cancelled: silent.
  plat::test::AnswerFileDialog(ui, {});
  EXPECT_FALSE(file.Save());
  ASSERT_TRUE(file.SetPolicy(u"csv", 2));
  AnswerBoxes(ui, 1);
  EXPECT_FALSE(file.Save());
  EXPECT_EQ(f.Messages(),
            std::vector<std::string>{"File attachment of this type can not be saved due to your "
                                     "security settings."});
}

// Regression: the save dialog took the folder part of the stored name as
// the folder to start in, so a file could choose where its copy was saved.
TEST(AttachmentSave, StoredFoldersNeverChooseWhereTheCopyGoes) {
  MakeSystemImageLists();
  UiSession ui;
  Attachments f(ui);
  const fs::path session = ui.SessionFolder();
  const fs::path start = session / "a" / "b" / "c";
  fs::create_directories(start);
  fs::create_directories(session / "abs");
  const WorkingFolder cwd(start);
  struct Case {
    std::string stored;
    std::string offered;
    fs::path outside;
  } cases[] = {
      {"../../up.txt", "up.txt", session / "a" / "up.txt"},
      {(session / "abs" / "abs.txt").string(), "abs.txt", session / "abs" / "abs.txt"},
      {"..\\..\\back.txt", "back.txt", session / "a" / "back.txt"},
      {"../notes: draft.txt", "notes: draft.txt", session / "a" / "b" / "notes: draft.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    CReader_EmbeddedFileSpec spec(f.Spec(c.stored, "kept " + c.offered));
    CReader_AttachmentFile file(&f.app, &spec);
    // The user takes the name offered, in the folder the dialog shows.
    std::string offered;
    ui.OnModal(FileDialog(), [&offered](UiSession& s, HWND dialog) {
      WCHAR text[520] = {};
      GetWindowTextW(GetDlgItem(dialog, cmb13), text, 520);
      offered = Utf8(CKL_WideString(text));
      plat::test::PressButton(IDOK)(s, dialog);
    });
    ASSERT_TRUE(file.Save());
    EXPECT_EQ(offered, c.offered);
    EXPECT_EQ(ReadFile((start / c.offered).string()), "kept " + c.offered);
    EXPECT_FALSE(fs::exists(c.outside));
  }
}

// Regression: a stored name longer than a file name was offered whole (the
// first 519 characters, the extension lost), and taking the offer failed
// without a word. The offer now fits and keeps the extension; the dialog
// itself drops the blanks around a typed name.
TEST(AttachmentSave, TheOfferedNameIsOneTheFolderCanHold) {
  MakeSystemImageLists();
  UiSession ui;
  Attachments f(ui);
  const fs::path session = ui.SessionFolder();
  const WorkingFolder cwd(session);
  struct Case {
    std::string stored;
    std::string saved;
  } cases[] = {
      {std::string(300, 'n') + ".txt", std::string(251, 'n') + ".txt"},
      {"minutes " + std::string(600, 'm') + ".csv", "minutes " + std::string(243, 'm') + ".csv"},
      {"x.desktop ", "x.desktop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    CReader_EmbeddedFileSpec spec(f.Spec(c.stored, "kept"));
    CReader_AttachmentFile file(&f.app, &spec);
    ui.OnModal(FileDialog(), plat::test::PressButton(IDOK));
    ASSERT_TRUE(file.Save());
    EXPECT_EQ(ReadFile((session / c.saved).string()), "kept");
  }
  // A name ending in a dot has no extension, which the save policy refuses.
  CReader_EmbeddedFileSpec dotted(f.Spec("report.", "kept"));
  CReader_AttachmentFile file(&f.app, &dotted);
  AnswerBoxes(ui, 1);
  EXPECT_FALSE(file.Save());
  EXPECT_EQ(f.Messages().back(),
            "File attachment of this type can not be saved due to your security settings.");
}

TEST(AttachmentPrompts, TheExtensionInputRefusesUnusableText) {
  UiSession ui;
  Attachments f(ui);
  using Dlg = CReader_ExtensionInputDlg;
  struct Case {
    std::u16string typed;
    std::string message;  // empty: the dialog closes
    std::string text;
  } cases[] = {{u"txt ", "", "txt"},
               {u"DocX..", "", "DocX"},
               {u". . ", "Enter an extension please.", ""},
               {u"exe", "The extension you entered is invalid.", ""},
               {u"a*b", "The extension you entered is invalid.", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(CKL_WideString(c.typed.c_str())));
    size_t messages = f.Messages().size();
    bool emptied = false;
    bool focused = false;
    if (!c.message.empty()) AnswerBoxes(ui, 1);
    std::vector<UiSession::ModalAction> steps = {plat::test::SetItemText(Dlg::kEditId, c.typed),
                                                 plat::test::PressButton(Dlg::kOkId)};
    if (!c.message.empty()) {
      steps.push_back([&](UiSession&, HWND dialog) {
        char16_t text[64] = {};
        GetDlgItemTextW(dialog, Dlg::kEditId, text, 64);
        emptied = text[0] == 0;
        focused = GetFocus() == GetDlgItem(dialog, Dlg::kEditId);
      });
      steps.push_back(plat::test::PressButton(Dlg::kCancelId));
    }
    ui.OnModal(plat::test::FromTemplate(Dlg::kTemplateId), plat::test::Steps(steps));
    Dlg dialog(&f.app, nullptr);
    EXPECT_EQ(dialog.DoModal(), c.message.empty() ? IDOK : IDCANCEL);
    if (c.message.empty()) {
      EXPECT_EQ(Utf8(dialog.GetText()), c.text);
      EXPECT_EQ(f.Messages().size(), messages);
    } else {
      ASSERT_EQ(f.Messages().size(), messages + 1);
      EXPECT_EQ(f.Messages().back(), c.message);
      EXPECT_TRUE(emptied);
      EXPECT_TRUE(focused);
    }
  }
}

}  // namespace
}  // namespace attachmentfile_test
