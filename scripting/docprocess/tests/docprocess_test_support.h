// The document-processing tests' application: the program's UI manager over
// a frame with a menu bar, the Undo module, a "GlobalWnd" test module whose
// JavaScript editor answers what the test says, a recording action runner,
// and documents parsed from PDF text the tests write, saved with the core's
// writer.
#ifndef SCRIPTING_DOCPROCESS_TESTS_DOCPROCESS_TEST_SUPPORT_H_
#define SCRIPTING_DOCPROCESS_TESTS_DOCPROCESS_TEST_SUPPORT_H_

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "annot/actions/creader_dialogservice.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/core/config/reader_language.h"
#include "app/core/resources/reader_resources.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/ireader_actionhandler.h"
#include "app/objects/application/ireader_apphost.h"
#include "app/objects/application/ireader_framehost.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/ireader_docowner.h"
#include "app/objects/tests/ui_test_support.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_uimanager.h"
#include "app/objects/ui/reader_commandids.h"
#include "base/tests/kl_read_file.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_filewriter.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/tests/cpdf_parser_test_util.h"
#include "pdf/interactive/cpdf_action.h"
#include "platform/controls/controls_api.h"
#include "platform/framework/fw_app.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/ui_session.h"
#include "scripting/docprocess/creader_docprocessmodule.h"

namespace docprocess_test {

inline constexpr int kUndoPosition = 2;
inline constexpr int kDialogsPosition = 15;
inline constexpr int kDocProcessPosition = 31;

class FrameHost : public IReader_FrameHost {
 public:
  HWND GetMainFrameWindow() override { return main_window; }
  int32_t IsTabbedToolbar() override { return 0; }
  CReader_MenuBar* GetMenuBar() override { return menu_bar.get(); }
  HWND main_window = nullptr;
  std::unique_ptr<CReader_MenuBar> menu_bar;
};

class AppHost : public IReader_AppHost {
 public:
  int32_t IsScriptingEnabled() override { return 1; }
};

class Owner : public IReader_DocOwner {
 public:
  int32_t GetXFAKind() override { return xfa_kind; }
  void SetXFAKind(int32_t kind) override { xfa_kind = kind; }
  CKL_WideString GetPath(int32_t) override { return path; }
  uint32_t GetPermissions() override { return permissions; }
  void SetPermissions(uint32_t bits) override { permissions = bits; }
  uint32_t CheckPermission(uint32_t mask) override { return permissions & mask; }
  void SetChangeFlag(ChangeFlag) override { ++changes; }
  void ClearChangeFlags() override {}
  CPDF_Parser* GetParser() override { return parser; }
  int32_t xfa_kind = 0;
  uint32_t permissions = 0xFFFFFFFF;
  CKL_WideString path;
  CPDF_Parser* parser = nullptr;
  int changes = 0;
};

// The dialog service of the tests: the editor records what it was offered
// and answers through `edit` (cancelled without one).
class TestDialogs : public CReader_Module, public CReader_DialogService {
 public:
  void Release() override {}
  CKL_ByteString GetName() override { return "GlobalWnd"; }
  int32_t EditJavaScript(HWND, CKL_WideString* script) override {
    offered.push_back(script->UTF8Encode().operator const char*());
    if (!edit) return 0;
    std::u16string text;
    if (!edit(offered.back(), text)) return 0;
    *script = CKL_WideString(text.c_str());
    return 1;
  }
  std::vector<std::string> offered;
  std::function<bool(const std::string& offered, std::u16string& out)> edit;
};

inline TestDialogs*& CurrentDialogs() {
  static TestDialogs* dialogs = nullptr;
  return dialogs;
}

inline CReader_Module* MakeTestDialogs(HINSTANCE, CReader_App*) { return CurrentDialogs(); }

class RecordingRunner : public IReader_ActionHandler {
 public:
  void Release() override {}
  int32_t DoAction(const CPDF_Action& action, CReader_Document* document, CReader_DocView* view,
                   int32_t skip) override {
    runs.push_back(action.GetJavaScript().UTF8Encode().operator const char*());
    last_document = document;
    last_view = view;
    last_flags = skip;
    return 1;
  }
  int32_t RunDocJavaScript(const CPDF_Action&, CKL_WideString, CReader_Document*,
                           intptr_t) override {
    return 0;
  }
  int32_t DoBookmarkAction(const CPDF_Bookmark*, const CPDF_Action&, int32_t, CReader_Document*,
                           CReader_DocView*) override {
    return 0;
  }
  int32_t DoDocumentAction(const CPDF_Action&, int32_t, CReader_Document*,
                           CReader_DocView*) override {
    return 0;
  }
  int32_t DoScreenAction(const CPDF_Action&, int32_t, CReader_Document*, CReader_DocView*,
                         CReader_Annot*) override {
    return 0;
  }
  int32_t DoLinkAction(const CPDF_Action&, CReader_Document*, CReader_DocView*) override {
    return 0;
  }
  int32_t DoFieldAction(const CPDF_Action&, int32_t, CReader_Document*, CReader_DocView*,
                        CPDF_Field*, CReader_FieldEventData*) override {
    return 0;
  }
  int32_t RunFieldJavaScript(const CPDF_Action&, int32_t, CReader_Document*, CPDF_Field*,
                             CReader_FieldEventData*) override {
    return 0;
  }
  std::vector<std::string> runs;
  CReader_Document* last_document = nullptr;
  CReader_DocView* last_view = nullptr;
  int32_t last_flags = -1;
};

// A parsed document with its application object and a view.
struct OpenedDocument {
  std::unique_ptr<CPDF_Parser> parser;
  Owner owner;
  std::unique_ptr<CReader_Document> document;
  std::unique_ptr<CReader_DocView> view;
  std::string path;
};

using kl_test::ReadFile;

// The command's output; empty when it could not run.
inline std::string RunTool(const std::string& command) {
  std::FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return std::string();
  std::string out;
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  pclose(pipe);
  return out;
}

inline bool HaveTool(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// A one- or more-page document: catalog extras and page count given; pages
// are US Letter. Info is object 2 unless without_info.
inline std::string MakePdf(const std::string& catalog_extra = "", int pages = 1,
                           bool without_info = false, const std::string& info = "",
                           const std::vector<std::pair<int, std::string>>& objects = {}) {
  parser_test::PdfFile file;
  std::string kids;
  for (int i = 0; i < pages; ++i) kids += std::to_string(10 + i) + " 0 R ";
  file.Obj(1, "<< /Type /Catalog /Pages 3 0 R " + catalog_extra + " >>");
  file.Obj(2, "<< /Title (Old title) /Producer (test) " + info + " >>");
  file.Obj(3, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
  for (int i = 0; i < pages; ++i)
    file.Obj(10 + i, "<< /Type /Page /Parent 3 0 R /MediaBox [0 0 612 792] >>");
  for (const auto& [number, body] : objects) file.Obj(static_cast<KL_UINT32>(number), body);
  file.XrefTable(without_info ? "/Root 1 0 R" : "/Root 1 0 R /Info 2 0 R");
  return file.str();
}

// A language file of the id made active for the object's life; strings
// holds its <S id="..." text="..."/> entries.
class ActiveLanguage {
 public:
  ActiveLanguage(uint16_t id, const std::string& strings) {
    dir_ = std::filesystem::temp_directory_path() /
           ("docprocess_lang_" + std::to_string(::getpid()) + "_" + std::to_string(id));
    std::filesystem::create_directories(dir_ / "lang");
    Reader_SetProgramFolder(CKL_WideString::FromUTF8((dir_.string() + "/").c_str()));
    Reader_SetLanguageFileRequestHook(nullptr);
    const CKL_WideString name = Reader_GetLanguageFileName(id);
    std::ofstream(dir_ / "lang" / static_cast<const char*>(name.UTF8Encode()))
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Language>\n  <Strings>\n"
        << strings << "\n  </Strings>\n</Language>\n";
    std::ofstream(dir_ / "LocalConfig.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config>\n  <LangId value=\"" << id
        << "\"/>\n  <KeyLang value=\"k\"/>\n</Config>\n";
    Reader_InitLanguage();
  }
  ~ActiveLanguage() {
    Reader_SelectLanguage(kReaderBuiltinLanguage);
    Reader_SetProgramFolder({});
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  ActiveLanguage(const ActiveLanguage&) = delete;
  ActiveLanguage& operator=(const ActiveLanguage&) = delete;

 private:
  std::filesystem::path dir_;
};

class Fixture {
 public:
  explicit Fixture(bool forms_menu = true) {
    Reader_RegisterProgramResources();
    plat::RegisterSystemControls();
    dir = (std::filesystem::temp_directory_path() / "pagory_docprocess_XXXXXX").string();
    if (!mkdtemp(dir.data())) dir.clear();
    program.SetRegistryKey(u"Tanvik");
    frame.main_window = ui.CreateTopLevel(u"Pagory", DefWindowProcW, RECT{100, 100, 900, 700});
    frame.menu_bar = std::make_unique<CReader_MenuBar>();
    for (const char* name : {"File", "Edit"}) AddMenu(name);
    if (forms_menu) AddMenu("Forms");
    app.SetFrameHost(&frame);
    app.SetAppHost(&host);
    app.SetActionHandler(&runner);
    Reader_SetApp(&app);
    CurrentDialogs() = &dialogs;
  }
  ~Fixture() {
    app.SetActiveDocument(nullptr);
    for (auto& opened : documents) app.RemoveDocument(opened->document.get());
    if (started) app.ReleaseModulesAndPlugins();
    documents.clear();
    CurrentDialogs() = nullptr;
    app.SetActionHandler(nullptr);
    Reader_SetApp(nullptr);
    if (frame.main_window) DestroyWindow(frame.main_window);
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }
  Fixture(const Fixture&) = delete;
  Fixture& operator=(const Fixture&) = delete;

  void AddMenu(const char* name) {
    CReader_CommandDesc desc;
    desc.name = name;
    desc.caption = CKL_WideString::FromUTF8(name);
    CReader_MenuItem* item = app.GetUIManager()->NewMenuItem(desc, new CReader_Menu, 1);
    frame.menu_bar->AddItem(item, -1, 1);
  }

  CReader_DocProcessModule* Start() {
    CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
    table[kUndoPosition] = Reader_CreateUndoModule;
    table[kDialogsPosition] = MakeTestDialogs;
    table[kDocProcessPosition] = DocProcessModule_Create;
    app.SetModuleFactoryTable(table);
    app.InitModules();
    started = true;
    ui.Settle();
    return CReader_DocProcessModule::Get();
  }

  std::string Path(const std::string& name) const { return dir + "/" + name; }

  // Writes the text to a file, parses it and makes it the active document.
  OpenedDocument* Open(const std::string& pdf, const std::string& name = "doc.pdf") {
    auto opened = std::make_unique<OpenedDocument>();
    opened->path = Path(name);
    if (std::FILE* file = std::fopen(opened->path.c_str(), "wb")) {
      std::fwrite(pdf.data(), 1, pdf.size(), file);
      std::fclose(file);
    }
    opened->parser = std::make_unique<CPDF_Parser>();
    if (opened->parser->OpenFile(CKL_ByteStringView(opened->path.c_str()), false) !=
        CPDF_Parser::kSuccess)
      return nullptr;
    opened->owner.parser = opened->parser.get();
    opened->owner.path = CKL_WideString::FromUTF8(opened->path.c_str());
    opened->document = std::make_unique<CReader_Document>(&opened->owner);
    opened->document->Initialize(opened->parser->GetDocument());
    opened->view = std::make_unique<CReader_DocView>();
    opened->document->SetCurrentView(opened->view.get());
    app.AddDocument(opened->document.get());
    app.SetActiveDocument(opened->document.get());
    documents.push_back(std::move(opened));
    return documents.back().get();
  }

  // Saves the document's core document in full to the path.
  bool Save(OpenedDocument* opened, const std::string& path) {
    CPDF_FileWriter writer(opened->parser->GetDocument());
    return writer.BeginFileA(CKL_ByteStringView(path.c_str()), 0);
  }

  CReader_Menu* FormsMenu() {
    CReader_MenuItem* forms = frame.menu_bar->FindItem("Forms", false);
    return forms ? forms->GetSubMenu() : nullptr;
  }
  CReader_UndoManager* Undo() { return Reader_GetUndoManager(&app); }

  plat::test::UiSession ui;
  FwApp program{u"Pagory"};
  app_test::UiManagerInstalled installed;
  CReader_App app;
  FrameHost frame;
  AppHost host;
  TestDialogs dialogs;
  RecordingRunner runner;
  std::vector<std::unique_ptr<OpenedDocument>> documents;
  std::string dir;
  bool started = false;
};

}  // namespace docprocess_test

#endif  // SCRIPTING_DOCPROCESS_TESTS_DOCPROCESS_TEST_SUPPORT_H_
