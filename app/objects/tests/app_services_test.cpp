// The application's services: launching files behind the Launch File
// question, web addresses behind the Security Warning, mail of documents
// and files, and file types with their handlers.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/chrome/reader_filemessage.h"
#include "app/core/config/reader_language.h"
#include "app/core/testing/app_test_text.h"
#include "app/objects/application/creader_filetypehandler.h"
#include "app/objects/application/reader_app_texts.h"
#include "app/objects/application/reader_passworddialog.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/ireader_docowner.h"
#include "app/objects/tests/open_owner.h"
#include "app/objects/tests/pdf_test_util.h"
#include "app/objects/tests/ui_test_support.h"
#include "objtest_ids.h"
#include "pdf/document/fuzz/pdf_from_objects.h"
#include "platform/resources/resource_api.h"
#include "platform/settings/reg_api.h"
#include "platform/settings/settings_store.h"
#include "platform/system/win_module.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/ui_session.h"
#include "reader_objects_ids.h"

namespace app_services_test {

using plat::test::UiSession;

using app_test::Utf8;

using app_test::Wide;

void RegisterProgramTexts() {
  static const bool registered = [] {
    plat::RegisterModuleResources(GetModuleHandleW(nullptr), objtest_pack());
    return true;
  }();
  ASSERT_TRUE(registered);
}

class ServicesHost : public app_test::FakeAppHost {
 public:
  int32_t IsSafeReadingMode() override { return safe_reading; }
  void ShowSafeReadingNotice(const CKL_WideString& address) override {
    notices.push_back(Utf8(address));
  }
  int32_t IsFileTypeRegistered(const CKL_WideString& extension, const CKL_WideString&) override {
    return Utf8(extension) == already_registered ? 1 : 0;
  }
  int32_t RunElevated(const CKL_WideString& command_line) override {
    elevated.push_back(Utf8(command_line));
    return can_elevate;
  }
  void WriteFileTypeEntries(const CKL_WideString& extension, const CKL_WideString& prog_id,
                            const CKL_WideString&, const CKL_WideString&, int32_t) override {
    entries_written.push_back(Utf8(extension) + " " + Utf8(prog_id));
  }

  CKL_WideString GetSkinFile() override { return CKL_WideString(u"/opt/skins/blue/skin.xml"); }

  int32_t safe_reading = 0;
  int32_t can_elevate = 1;
  std::string already_registered;
  std::vector<std::string> notices;
  std::vector<std::string> elevated;
  std::vector<std::string> entries_written;
};

struct ServicesFixture : app_test::UiFixture {
  explicit ServicesFixture(UiSession& session) : ui_session(session) {
    RegisterProgramTexts();
    app.SetAppHost(&services);
  }
  // A file in the session's folder.
  std::string MakeFile(const std::string& name, const std::string& bytes = "x") {
    const std::string path = ui_session.SessionFolder() + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::vector<std::string> Launches() {
    std::vector<std::string> out;
    for (const std::string& call : ui_session.ShellCalls())
      if (call.rfind("shell ", 0) == 0 || call.rfind("mail", 0) == 0) out.push_back(call);
    return out;
  }

  UiSession& ui_session;
  ServicesHost services;
};

// ---- launching files ----

struct LaunchDialogSeen {
  int count = 0;
  std::u16string path;
  std::u16string notice;
};

// Answers the next Launch File question: the check box as given, then the
// button.
void AnswerLaunch(UiSession& ui, int button, bool dont_ask, LaunchDialogSeen* seen) {
  ui.OnModal(plat::test::FromTemplate(IDD_LAUNCH_FILE), [=](UiSession& s, HWND dialog) {
    char16_t text[512] = {};
    GetDlgItemTextW(dialog, IDC_LAUNCH_PATH, text, 512);
    seen->path = text;
    GetDlgItemTextW(dialog, IDC_LAUNCH_PARAMETERS, text, 512);
    seen->notice = text;
    ++seen->count;
    if (dont_ask) plat::test::CheckButton(IDC_LAUNCH_DONT_ASK)(s, dialog);
    plat::test::PressButton(button)(s, dialog);
  });
}

using ReaderAppServices = app_test::OnUiSession<ServicesFixture>;

TEST_F(ReaderAppServices, OpenWithTheBoxTickedLaunchesLaterFilesWithoutAsking) {
  const std::string file = f.MakeFile("report.txt");
  LaunchDialogSeen seen;
  AnswerLaunch(ui, IDOK, true, &seen);
  EXPECT_EQ(f.app.LaunchFile(Wide(file), CKL_WideString(), CKL_WideString(), 1), 1);
  EXPECT_EQ(seen.count, 1);
  EXPECT_EQ(seen.path, static_cast<const char16_t*>(Wide(file)));
  EXPECT_EQ(seen.notice, u"");
  // Asked no more: an unanswered question would fail the session.
  EXPECT_EQ(f.app.LaunchFile(Wide(file), CKL_WideString(), CKL_WideString(), 1), 1);
  EXPECT_EQ(seen.count, 1);
  const std::vector<std::string> launches = f.Launches();
  ASSERT_EQ(launches.size(), 2u);
  for (const std::string& line : launches) {
    EXPECT_EQ(line.rfind("shell open xdg-open ", 0), 0u) << line;
    EXPECT_NE(line.find(file), std::string::npos) << line;
  }
}

TEST_F(ReaderAppServices, DoNotOpenWithTheBoxTickedDeclinesLaterFilesSilently) {
  const std::string file = f.MakeFile("tool.sh");
  LaunchDialogSeen seen;
  AnswerLaunch(ui, IDCANCEL, true, &seen);
  EXPECT_EQ(f.app.LaunchFile(Wide(file), CKL_WideString(), CKL_WideString(), 1), 1);
  EXPECT_EQ(f.app.LaunchFile(Wide(file), CKL_WideString(), CKL_WideString(), 1), 1);
  EXPECT_EQ(seen.count, 1);
  EXPECT_TRUE(f.Launches().empty());
}

TEST_F(ReaderAppServices, EachAnswerWithoutTheBoxAsksAgainNextTime) {
  const std::string file = f.MakeFile("notes.txt");
  LaunchDialogSeen seen;
  AnswerLaunch(ui, IDCANCEL, false, &seen);
  EXPECT_EQ(f.app.LaunchFile(Wide(file), CKL_WideString(u"-x"), CKL_WideString(), 1), 1);
  EXPECT_TRUE(f.Launches().empty());
  // The parameters are announced.
  CKL_WideString notice;
  Reader_LoadString(notice, IDS_LAUNCH_PARAMETERS);
  EXPECT_EQ(seen.notice, static_cast<const char16_t*>(notice));
  EXPECT_EQ(seen.notice, u"The file and its viewer application contain parameters!");

  AnswerLaunch(ui, IDOK, false, &seen);
  EXPECT_EQ(f.app.LaunchFile(Wide(file), CKL_WideString(), CKL_WideString(), 1), 1);
  EXPECT_EQ(seen.count, 2);
  EXPECT_EQ(f.Launches().size(), 1u);
  // Printing has no association on this desktop: the shell fails.
  AnswerLaunch(ui, IDOK, false, &seen);
  EXPECT_EQ(f.app.LaunchFile(Wide(file), CKL_WideString(), CKL_WideString(), 0), 0);
  EXPECT_EQ(seen.count, 3);
  // A file that is not there fails too.
  AnswerLaunch(ui, IDOK, false, &seen);
  EXPECT_EQ(f.app.LaunchFile(Wide(file + ".gone"), CKL_WideString(), CKL_WideString(), 1), 0);
}

TEST_F(ReaderAppServices, SafeReadingRefusesLaunchesWithTheFileNotice) {
  f.services.safe_reading = 1;
  const std::string file = f.MakeFile("setup.sh");
  std::u16string field;
  ui.OnModal({.class_name = u"#32770"}, [&](UiSession& s, HWND box) {
    char16_t text[512] = {};
    GetDlgItemTextW(box, kReaderFileMessageField, text, 512);
    field = text;
    plat::test::PressButton(IDOK)(s, box);
  });
  EXPECT_EQ(f.app.LaunchFile(Wide(file), CKL_WideString(), CKL_WideString(), 1), 1);
  EXPECT_EQ(field, static_cast<const char16_t*>(Wide(file)));
  EXPECT_TRUE(f.Launches().empty());
}

TEST_F(ReaderAppServices, LaunchFileTemplateIsSound) {
  // The object model's pack, checked like every dialog of the program.
  RegisterProgramTexts();
  Reader_RegisterObjectResources();
  const std::string report = plat::test::CheckDialogTemplates(GetModuleHandleW(nullptr));
  EXPECT_EQ(report.find("917:"), std::string::npos) << report;
}

// ---- web addresses ----

// The document behind the address: its file path and its core document.
class PathDocument : public app_test::FakeDocument {
 public:
  CKL_WideString& GetFilePath(CKL_WideString& out, int32_t) override {
    out = path;
    return out;
  }
  CKL_WideString path;
};

struct Question {
  int count = 0;
  std::u16string caption;
  std::u16string text;
  UINT style = 0;
};

void AnswerQuestion(UiSession& ui, int answer, Question* seen) {
  ui.OnModal({.class_name = u"#32770"}, [=](UiSession& s, HWND box) {
    char16_t text[1024] = {};
    GetWindowTextW(box, text, 1024);
    seen->caption = text;
    GetDlgItemTextW(box, plat::kMsgBoxTextId, text, 1024);
    seen->text = text;
    ++seen->count;
    plat::test::PressButton(answer)(s, box);
  });
}

TEST_F(ReaderAppServices, WwwAddressesAreAskedAboutAndOpenedOverHttp) {
  Question seen;
  AnswerQuestion(ui, IDYES, &seen);
  EXPECT_EQ(f.app.OpenURL(CKL_WideString(u"www.example.org/a")), 1);
  EXPECT_EQ(seen.caption, u"Security Warning");
  EXPECT_EQ(seen.text,
            u"The document is trying to connect to the site:\n\nhttp://www.example.org/a\n\n"
            u"If you trust the site, click \"Yes\", otherwise click \"No\". \n");
  ASSERT_EQ(f.Launches().size(), 1u);
  EXPECT_EQ(f.Launches()[0].rfind("shell open xdg-open http://www.example.org/a", 0), 0u)
      << f.Launches()[0];

  // No: nothing opens. A full URL and "WWW." in capitals keep their form.
  AnswerQuestion(ui, IDNO, &seen);
  EXPECT_EQ(f.app.OpenURL(CKL_WideString(u"WWW.Example.org")), 0);
  EXPECT_NE(seen.text.find(u"http://WWW.Example.org\n"), std::u16string::npos);
  AnswerQuestion(ui, IDNO, &seen);
  EXPECT_EQ(f.app.OpenURL(CKL_WideString(u"https://www.example.org/%s")), 0);
  EXPECT_NE(seen.text.find(u"\n\nhttps://www.example.org/%s\n\n"), std::u16string::npos);
  EXPECT_EQ(seen.count, 3);
  EXPECT_EQ(f.Launches().size(), 1u);
}

TEST_F(ReaderAppServices, RelativeAddressesJoinTheDocumentsFolder) {
  const std::string folder = ui.SessionFolder() + "/docs dir";
  std::filesystem::create_directories(folder);
  PathDocument document;
  document.path = Wide(folder + "/a.pdf");
  f.app.StoreActiveDocument(&document);
  Question seen;
  AnswerQuestion(ui, IDYES, &seen);
  EXPECT_EQ(f.app.OpenURL(CKL_WideString(u"page.html")), 1);
  ASSERT_EQ(f.Launches().size(), 1u);
  // The folder as the system's path-to-URL conversion writes it.
  std::string encoded_folder;
  for (char c : folder) encoded_folder += c == ' ' ? std::string("%20") : std::string(1, c);
  EXPECT_EQ(f.Launches()[0].rfind("shell open xdg-open file://" + encoded_folder + "/page.html", 0),
            0u)
      << f.Launches()[0];

  // A document from the web leaves the address as it is.
  document.path = CKL_WideString(u"http://example.org/docs/a.pdf");
  AnswerQuestion(ui, IDNO, &seen);
  EXPECT_EQ(f.app.OpenURL(CKL_WideString(u"page.html")), 0);
  EXPECT_NE(seen.text.find(u"\n\npage.html\n\n"), std::u16string::npos);
  f.app.RemoveDocument(&document);
}

// A one-page file whose catalog carries a URI base.
std::string WriteBaseFile(const std::string& path, const std::string& base) {
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R /URI << /Base (" + base + ") >> >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>"};
  std::string out = pdf_fuzz::PdfFromObjects(objects, "%PDF-1.4\n");
  std::ofstream(path, std::ios::binary) << out;
  return path;
}

TEST_F(ReaderAppServices, RelativeAddressesJoinTheDocumentsBaseFolder) {
  struct Case {
    const char* base;
    const char* expected;
  } cases[] = {
      {"http://example.org/docs/index.html", "http://example.org/docs/page.html"},
      {"http://example.org/docs/", "http://example.org/docs/page.html"},
      {"http://example.org", "http://example.org/page.html"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CPDF_Parser> parser =
        pdftest::Open(WriteBaseFile(ui.SessionFolder() + "/base.pdf", c.base));
    ASSERT_TRUE(parser) << c.base;
    PathDocument document;
    document.core = parser->GetDocument();
    document.path = Wide(ui.SessionFolder() + "/base.pdf");
    f.app.StoreActiveDocument(&document);
    Question seen;
    AnswerQuestion(ui, IDNO, &seen);
    EXPECT_EQ(f.app.OpenURL(CKL_WideString(u"page.html")), 0);
    EXPECT_NE(seen.text.find(u"\n\n" + std::u16string(Wide(c.expected)) + u"\n\n"),
              std::u16string::npos)
        << c.base;
    f.app.RemoveDocument(&document);
  }
}

TEST_F(ReaderAppServices, SafeReadingBlocksAddressesAndSubmissionsWithTheNotice) {
  f.services.safe_reading = 1;
  EXPECT_EQ(f.app.OpenURL(CKL_WideString(u"www.example.org/a")), 0);
  const std::string file = f.MakeFile("data.fdf");
  CKL_ByteString reply("kept");
  EXPECT_EQ(f.app.SubmitToURL(Wide(file), CKL_WideString(u"http://127.0.0.1:9/x"), &reply), 0);
  EXPECT_EQ(f.services.notices,
            (std::vector<std::string>{"http://www.example.org/a", "http://127.0.0.1:9/x"}));
  EXPECT_TRUE(f.Launches().empty());
}

TEST_F(ReaderAppServices, SubmissionsAskTheSameQuestionFirst) {
  const std::string file = f.MakeFile("data.fdf");
  Question seen;
  AnswerQuestion(ui, IDNO, &seen);
  EXPECT_EQ(f.app.SubmitToURL(Wide(file), CKL_WideString(u"http://127.0.0.1:9/x"), nullptr), 0);
  EXPECT_EQ(seen.caption, u"Security Warning");
  EXPECT_NE(seen.text.find(u"\n\nhttp://127.0.0.1:9/x\n\n"), std::u16string::npos);
}

// ---- mail ----

class CopyingOwner : public app_test::OpenOwner {
 public:
  int32_t GetXFAKind() override { return 0; }
  void SetXFAKind(int32_t) override {}
  CKL_WideString GetPath(int32_t) override { return path; }
  int32_t SaveCopy(const CKL_WideString& copy) override {
    copies.push_back(Utf8(copy));
    std::ofstream(copies.back(), std::ios::binary) << "%PDF-1.4 copy";
    return 1;
  }
  CKL_WideString path;
  std::vector<std::string> copies;
};

TEST_F(ReaderAppServices, ModifiedDocumentsAreMailedAsATemporaryCopy) {
  const std::string file = f.MakeFile("a.pdf", "%PDF-1.4 original");
  CopyingOwner owner;
  owner.path = Wide(file);
  CReader_Document document(&owner);
  f.app.AddDocument(&document);
  f.app.StoreActiveDocument(&document);

  // Unmodified: the file itself.
  f.app.MailDocument(Wide(file), CKL_WideString(u"a@b.c"), CKL_WideString(), CKL_WideString(),
                     CKL_WideString(u"Sent"), CKL_WideString(), 0);
  EXPECT_TRUE(owner.copies.empty());

  document.SetChangeMark();
  ASSERT_TRUE(document.IsModified());
  f.app.MailDocument(Wide(file), CKL_WideString(u"a@b.c"), CKL_WideString(), CKL_WideString(),
                     CKL_WideString(u"Sent"), CKL_WideString(), 0);
  ASSERT_EQ(owner.copies.size(), 1u);
  const std::string expected_name = std::string("a-") + kReaderClientName + ".pdf";
  EXPECT_EQ(std::filesystem::path(owner.copies[0]).filename().string(), expected_name);
  EXPECT_FALSE(std::filesystem::exists(owner.copies[0]));

  const std::vector<std::string> mails = f.Launches();
  ASSERT_EQ(mails.size(), 2u);
  EXPECT_NE(mails[0].find("to a@b.c"), std::string::npos) << mails[0];
  EXPECT_NE(mails[0].find("/a.pdf"), std::string::npos) << mails[0];
  EXPECT_NE(mails[1].find("/" + expected_name), std::string::npos) << mails[1];
  f.app.RemoveDocument(&document);
}

// ---- file types and their handlers ----

// Entries as given; opens and saves what it is told to, logging each call.
class TextHandler : public CReader_FileTypeHandler {
 public:
  TextHandler(std::string name, std::vector<std::string> entries, bool opens = true)
      : opens(opens), name_(std::move(name)), entries_(std::move(entries)) {}
  int32_t GetEntryCount() override { return static_cast<int32_t>(entries_.size()); }
  CKL_ByteString GetEntry(int32_t index) override {
    return CKL_ByteString(entries_[static_cast<size_t>(index)].c_str());
  }
  CKL_WideString GetExtension(void* entry) override {
    const std::string text = Text(entry);
    return Wide(text.substr(text.rfind('*') + 1));
  }
  int32_t WantsShellRegistration(void* entry) override { return Text(entry).find("XYZ") == 0; }
  int32_t GetShellRegistration(void*, CKL_WideString& prog_id, CKL_WideString& description,
                               CKL_WideString& icon_path, int32_t& icon_index) override {
    prog_id = CKL_WideString(u"Pagory.xyz");
    description = CKL_WideString(u"XYZ file");
    icon_path = CKL_WideString(u"/opt/icons/xyz.png");
    icon_index = 2;
    return 1;
  }
  int32_t CanOpen(void* entry, const CKL_WideString&) override {
    log.push_back(name_ + " can-open " + Text(entry));
    return opens ? 1 : 0;
  }
  int32_t Open(void* entry, const CKL_WideString& path) override {
    log.push_back(name_ + " open " + Text(entry) + " " + Utf8(path));
    return 7;
  }
  int32_t CanSaveAs(void* entry, IReader_Document*) override { return Text(entry) != "no"; }
  int32_t SaveAs(void* entry, const CKL_WideString& path) override {
    log.push_back(name_ + " save " + Text(entry) + " " + Utf8(path));
    return 1;
  }

  static std::vector<std::string> log;
  bool opens;

 private:
  static std::string Text(void* entry) {
    return static_cast<const char*>(*static_cast<const CKL_ByteString*>(entry));
  }
  std::string name_;
  std::vector<std::string> entries_;
};
std::vector<std::string> TextHandler::log;

std::string Hive(UiSession& ui) {
  return ui.Settings().Dump(plat::SettingsRoot::kCurrentUser) +
         ui.Settings().Dump(plat::SettingsRoot::kLocalMachine);
}

TEST_F(ReaderAppServices, RegisterFileTypeAddsOneFilterPerExtension) {
  const std::string before = Hive(ui);
  EXPECT_EQ(f.app.RegisterFileType(CKL_WideString(u"txt"), CKL_WideString(u"Pagory.txt"),
                                   CKL_WideString(u"Text"), CKL_WideString(), 0, 5),
            1);
  EXPECT_EQ(f.app.RegisterFileType(CKL_WideString(u"TXT"), CKL_WideString(u"Pagory.txt"),
                                   CKL_WideString(u"Text"), CKL_WideString(), 0, 6),
            0);
  EXPECT_EQ(f.app.RegisterFileType(CKL_WideString(u"epub"), CKL_WideString(u"Pagory.epub"),
                                   CKL_WideString(u"Book"), CKL_WideString(), 0, 7),
            1);
  ASSERT_EQ(f.app.GetFileTypeFilters().size(), 2u);
  EXPECT_EQ(Utf8(f.app.GetFileTypeFilters()[0].filter), "TXT Files(*.txt)|*.TXT");
  EXPECT_EQ(f.app.GetFileTypeFilters()[0].index, 5);
  EXPECT_EQ(Utf8(f.app.GetFileTypeFilters()[1].filter), "EPUB Files(*.epub)|*.EPUB");
  // The reader's own formats touch neither the shell nor the registry.
  EXPECT_TRUE(f.services.elevated.empty());
  EXPECT_EQ(Hive(ui), before);
}

TEST_F(ReaderAppServices, TheSkinFolderIsTheSkinFilesUnlessEmbedded) {
  EXPECT_EQ(Utf8(f.app.GetSkinFolder()), "/opt/skins/blue");
  f.services.embedded = 1;
  EXPECT_EQ(Utf8(f.app.GetSkinFolder()), "");
}

TEST_F(ReaderAppServices, OtherFileTypesAreRegisteredWithTheShell) {
  // The browser shows the type through its content type, not the ProgID's
  // own flags.
  HKEY prog = nullptr;
  ASSERT_EQ(RegCreateKeyW(HKEY_CLASSES_ROOT, u"Pagory.xyz", &prog), ERROR_SUCCESS);
  const DWORD flags = 8;
  RegSetValueExW(prog, u"BrowserFlags", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&flags),
                 sizeof flags);
  RegCloseKey(prog);
  ASSERT_NE(Hive(ui).find("BrowserFlags"), std::string::npos);
  EXPECT_EQ(f.app.RegisterFileType(CKL_WideString(u"xyz"), CKL_WideString(u"Pagory.xyz"),
                                   CKL_WideString(u"XYZ file"),
                                   CKL_WideString(u"/opt/icons/xyz.png"), 3, 8),
            1);
  EXPECT_EQ(
      f.services.elevated,
      (std::vector<std::string>{"-addfiletype \"xyz|Pagory.xyz|XYZ file|/opt/icons/xyz.png|3\""}));
  EXPECT_EQ(f.services.entries_written, (std::vector<std::string>{"xyz Pagory.xyz"}));
  const std::string hive = Hive(ui);
  const std::string clsid = "{5D6F1D3A-8C2E-4B7F-9A41-3E0C6B2D9F17}";
  for (const std::string& line :
       {std::string("[Software\\Classes\\.xyz]\n\"Content Type\"=sz:\"application/vnd.xyz\"\n"),
        std::string("[Software\\Classes\\MIME\\Database\\Content Type\\application/vnd.xyz]\n"
                    "\"CLSID\"=sz:\"") +
            clsid + "\"\n\"Extension\"=sz:\".xyz\"\n",
        "[Software\\Classes\\CLSID\\" + clsid + "\\EnableFullPage\\.xyz]\n"})
    EXPECT_NE(hive.find(line), std::string::npos) << line << "\nin\n" << hive;
  EXPECT_EQ(hive.find("BrowserFlags"), std::string::npos) << hive;

  // Registered already, or no elevation: nothing more is written.
  f.services.already_registered = "abc";
  EXPECT_EQ(f.app.RegisterFileType(CKL_WideString(u"abc"), CKL_WideString(u"P.abc"),
                                   CKL_WideString(u"A"), CKL_WideString(), 0, 9),
            1);
  f.services.can_elevate = 0;
  EXPECT_EQ(f.app.RegisterFileType(CKL_WideString(u"def"), CKL_WideString(u"P.def"),
                                   CKL_WideString(u"D"), CKL_WideString(), 0, 10),
            1);
  // A field that would change the registering command line is not passed.
  f.services.can_elevate = 1;
  EXPECT_EQ(f.app.RegisterFileType(CKL_WideString(u"ghi"), CKL_WideString(u"P.ghi"),
                                   CKL_WideString(u"G\" -register \""), CKL_WideString(), 0, 11),
            1);
  EXPECT_EQ(f.services.elevated.size(), 2u);
  EXPECT_EQ(f.services.entries_written.size(), 1u);
  EXPECT_EQ(Hive(ui).find("vnd.abc"), std::string::npos);
  EXPECT_EQ(Hive(ui).find("vnd.def"), std::string::npos);
  EXPECT_EQ(f.app.GetFileTypeFilters().size(), 4u);
}

TEST_F(ReaderAppServices, HandlersKeepTheEntriesTheyRegisteredFirst) {
  TextHandler::log.clear();
  TextHandler first("first", {"TXT Files(*.txt)|*.txt", "XYZ Files(*.xyz)|*.xyz"});
  TextHandler second("second", {"txt files(*.TXT)|*.TXT", "LOG Files(*.log)|*.log"});
  EXPECT_EQ(f.app.RegisterFileTypeHandler(nullptr), 0);
  EXPECT_EQ(f.app.RegisterFileTypeHandler(&first), 1);
  EXPECT_EQ(f.app.RegisterFileTypeHandler(&second), 1);
  ASSERT_EQ(f.app.GetFileTypeHandlerCount(), 2);
  ASSERT_EQ(f.app.GetFileTypeEntries(1).size(), 1u);
  EXPECT_EQ(std::string(static_cast<const char*>(*f.app.GetFileTypeEntries(1)[0])),
            "LOG Files(*.log)|*.log");
  // The entry that wants the shell is registered like RegisterFileType's.
  EXPECT_EQ(
      f.services.elevated,
      (std::vector<std::string>{"-addfiletype \"xyz|Pagory.xyz|XYZ file|/opt/icons/xyz.png|2\""}));

  // The second handler does not get ".TXT" files: the first one opens them.
  EXPECT_EQ(f.app.OpenWithHandler(CKL_WideString(u"/d/Notes.TXT")), 7);
  EXPECT_EQ(TextHandler::log,
            (std::vector<std::string>{"first can-open TXT Files(*.txt)|*.txt",
                                      "first open TXT Files(*.txt)|*.txt /d/Notes.TXT"}));
  EXPECT_EQ(f.app.CanOpenWithHandler(CKL_WideString(u"/d/x.pdf")), 0);
  EXPECT_EQ(f.app.CanOpenWithHandler(CKL_WideString(u"/d.log/x")), 0);
  EXPECT_EQ(f.app.CanOpenWithHandler(CKL_WideString(u"/d/x.log")), 1);

  // A withdrawn handler takes its entries with it: nothing opens its files.
  EXPECT_EQ(f.app.UnregisterFileTypeHandler(&first), 1);
  EXPECT_EQ(f.app.UnregisterFileTypeHandler(&first), 0);
  ASSERT_EQ(f.app.GetFileTypeHandlerCount(), 1);
  EXPECT_EQ(f.app.GetFileTypeEntries(0).size(), 1u);
  EXPECT_EQ(f.app.CanOpenWithHandler(CKL_WideString(u"/d/x.xyz")), 0);
  EXPECT_EQ(f.app.CanOpenWithHandler(CKL_WideString(u"/d/x.log")), 1);
}

TEST_F(ReaderAppServices, OpenWithHandlerSkipsAHandlerThatRefuses) {
  TextHandler::log.clear();
  TextHandler refusing("refusing", {"LOG Files(*.log)|*.log"}, false);
  TextHandler willing("willing", {"Logs(*.log)|*.log"});
  f.app.RegisterFileTypeHandler(&refusing);
  f.app.RegisterFileTypeHandler(&willing);
  EXPECT_EQ(f.app.OpenWithHandler(CKL_WideString(u"/d/x.log")), 7);
  EXPECT_EQ(TextHandler::log,
            (std::vector<std::string>{"refusing can-open LOG Files(*.log)|*.log",
                                      "willing can-open Logs(*.log)|*.log",
                                      "willing open Logs(*.log)|*.log /d/x.log"}));
  TextHandler::log.clear();
  willing.opens = false;
  EXPECT_EQ(f.app.OpenWithHandler(CKL_WideString(u"/d/x.log")), 0);
  EXPECT_EQ(f.app.CanOpenWithHandler(CKL_WideString(u"/d/x.log")), 0);
}

TEST_F(ReaderAppServices, SaveWithHandlerCountsEntriesFromThree) {
  TextHandler::log.clear();
  TextHandler first("first", {"A(*.a)|*.a", "no"});
  TextHandler second("second", {"B(*.b)|*.b"});
  f.app.RegisterFileTypeHandler(&first);
  f.app.RegisterFileTypeHandler(&second);
  EXPECT_EQ(f.app.SaveWithHandler(2, CKL_WideString(u"/d/x")), 0);
  EXPECT_EQ(f.app.SaveWithHandler(4, CKL_WideString(u"/d/x")), 0);  // refuses
  EXPECT_EQ(f.app.SaveWithHandler(5, CKL_WideString(u"/d/x.b")), 1);
  EXPECT_EQ(f.app.SaveWithHandler(3, CKL_WideString(u"/d/x.a")), 1);
  EXPECT_EQ(f.app.SaveWithHandler(6, CKL_WideString(u"/d/x")), 0);
  EXPECT_EQ(TextHandler::log, (std::vector<std::string>{"second save B(*.b)|*.b /d/x.b",
                                                        "first save A(*.a)|*.a /d/x.a"}));
}

}  // namespace app_services_test
