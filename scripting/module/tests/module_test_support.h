// The application of the JavaScript module's tests: the program's UI
// manager over a frame host with a main window and a menu bar (with or
// without "Forms"), an application host that switches scripting on and
// names a data folder, and the module made by the application's module
// table at its place.
#ifndef SCRIPTING_MODULE_TESTS_MODULE_TEST_SUPPORT_H_
#define SCRIPTING_MODULE_TESTS_MODULE_TEST_SUPPORT_H_

#include <filesystem>
#include <memory>
#include <string>

#include "app/objects/application/creader_app.h"
#include "app/objects/application/ireader_apphost.h"
#include "app/objects/application/ireader_framehost.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/tests/ui_test_support.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_uimanager.h"
#include "app/objects/ui/reader_commandids.h"
#include "platform/framework/fw_app.h"
#include "platform/testing/ui_session.h"
#include "scripting/module/cjs_module.h"

namespace js_module_test {

inline constexpr int kJavaScriptPosition = 30;

class FrameHost : public IReader_FrameHost {
 public:
  HWND GetMainFrameWindow() override { return main_window; }
  int32_t IsTabbedToolbar() override { return tabbed; }
  CReader_MenuBar* GetMenuBar() override { return menu_bar.get(); }

  HWND main_window = nullptr;
  int32_t tabbed = 0;
  std::unique_ptr<CReader_MenuBar> menu_bar;
};

class AppHost : public IReader_AppHost {
 public:
  int32_t IsScriptingEnabled() override { return scripting; }
  int32_t IsSafeReadingMode() override { return safe_reading; }
  CKL_WideString GetAppDataFolder() override {
    return CKL_WideString::FromUTF8(data_folder.c_str());
  }

  int32_t scripting = 1;
  int32_t safe_reading = 0;
  std::string data_folder;
};

using app_test::UiManagerInstalled;

inline CReader_Module* MakeJavaScriptModule(HINSTANCE instance, CReader_App* app) {
  return JSModule_Create(instance, app);
}

// Everything but the start of the modules, so a test can change the frame
// (menus, tabbed mode) first.
class ModuleFixture {
 public:
  explicit ModuleFixture(bool forms_menu = true) {
    program.SetRegistryKey(u"Tanvik");
    frame.main_window = ui.CreateTopLevel(u"Pagory", DefWindowProcW, RECT{100, 100, 900, 700});
    frame.menu_bar = std::make_unique<CReader_MenuBar>();
    if (forms_menu) {
      CReader_CommandDesc desc;
      desc.name = "Forms";
      desc.caption = u"F&orms";
      CReader_MenuItem* forms = app.GetUIManager()->NewMenuItem(desc, new CReader_Menu, 1);
      frame.menu_bar->AddItem(forms, -1, 1);
    }
    app.SetFrameHost(&frame);
    app.SetAppHost(&host);
    Reader_SetApp(&app);
  }
  ~ModuleFixture() {
    app.SetActiveDocument(nullptr);
    for (auto& document : documents) app.RemoveDocument(document.get());
    documents.clear();
    if (started) app.ReleaseModulesAndPlugins();
    Reader_SetApp(nullptr);
    if (frame.main_window) DestroyWindow(frame.main_window);
  }
  ModuleFixture(const ModuleFixture&) = delete;
  ModuleFixture& operator=(const ModuleFixture&) = delete;

  // Runs the module table with the module at its place.
  CJS_Module* Start() {
    CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
    table[kJavaScriptPosition] = MakeJavaScriptModule;
    app.SetModuleFactoryTable(table);
    app.InitModules();
    started = true;
    ui.Settle();
    return CJS_Module::FromApp(&app);
  }
  // An open document, made the active one.
  CReader_Document* OpenDocument() {
    documents.push_back(std::make_unique<CReader_Document>(nullptr));
    CReader_Document* document = documents.back().get();
    app.AddDocument(document);
    app.SetActiveDocument(document);
    return document;
  }
  CReader_Menu* FormsMenu() {
    CReader_MenuItem* forms = frame.menu_bar->FindItem("Forms", false);
    return forms ? forms->GetSubMenu() : nullptr;
  }

  plat::test::UiSession ui;
  FwApp program{u"Pagory"};
  UiManagerInstalled installed;
  CReader_App app;
  FrameHost frame;
  AppHost host;
  std::vector<std::unique_ptr<CReader_Document>> documents;
  bool started = false;
};

}  // namespace js_module_test

#endif  // SCRIPTING_MODULE_TESTS_MODULE_TEST_SUPPORT_H_
