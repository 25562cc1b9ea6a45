// CReader_FindModule: the built-in module "ModuleName_FindTool". It owns
// the find controller, adds the find commands to the "Tools" menu, builds
// the find toolbar with its edit box and options drop-down, offers the
// full-search pane as a task-pane page, and follows the application's and
// the documents' events.
#ifndef TOOLS_TEXT_FIND_CREADER_FINDMODULE_H_
#define TOOLS_TEXT_FIND_CREADER_FINDMODULE_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "app/chrome/creader_builtinresdata.h"
#include "app/chrome/docking/creader_taskpageprovider.h"
#include "app/objects/application/creader_appeventhandler.h"
#include "app/objects/application/creader_doceventhandler.h"
#include "app/objects/application/creader_module.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/ireader_uimanager.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CKL_DIBSource;
class CReader_App;
class CReader_FindController;
class CReader_ResourcePack;
class CReader_Toolbar;

// Re-texts the menu items and the toolbar when the interface language
// changes.
class CReader_FindAppListener : public CReader_AppEventHandler {
 public:
  explicit CReader_FindAppListener(class CReader_FindModule* module) : module_(module) {}
  void SetController(CReader_FindController* controller) { controller_ = controller; }
  void OnUILanguageChanged() override;

 private:
  CReader_FindModule* module_;
  CReader_FindController* controller_ = nullptr;
};

// Keeps the find pass consistent with the documents: loaded, closing (a
// running step is stopped and awaited), destroyed, saved, modified.
class CReader_FindDocListener : public CReader_DocEventHandler {
 public:
  explicit CReader_FindDocListener(CReader_App* app) : app_(app) {}
  void SetController(CReader_FindController* controller) { controller_ = controller; }
  void OnDocumentOpened(IReader_Document* document) override;
  void OnDocumentWillClose(IReader_Document* document) override;
  void OnDocumentClosed(IReader_Document* document) override;
  void OnDocumentWillSave(IReader_Document* document) override;
  void OnDocumentSaved(IReader_Document* document) override;
  void OnDocChanged(IReader_Document* document) override;

 private:
  CReader_App* app_;
  CReader_FindController* controller_ = nullptr;
};

// The full-search pane as a page of the task pane.
class CReader_FindPanePage : public CReader_TaskPageProvider {
 public:
  static constexpr const char* kName = "AdvSearchTaskPane";
  CReader_FindPanePage(CReader_App* app, CReader_FindModule* module) : app_(app), module_(module) {}
  // The module owns the page.
  void Release() override {}
  CKL_ByteString GetName() override { return kName; }
  // The pane's caption, the page menu's item and the tooltip.
  CKL_WideString GetCaption() override;
  CKL_WideString GetTitle() override;
  CKL_WideString GetTooltip() override;
  HWND CreatePageWindow(HWND parent) override {
    Prepare(parent);
    return GetWindow();
  }
  // The pane's window, null while there is no pane.
  HWND GetWindow();
  // The task pane is about to show the page.
  void Prepare(HWND parent);

 private:
  CReader_App* app_;
  CReader_FindModule* module_;
};

// Kept in the application's value slot E: hides the full-search pane when
// the program asks (1 when the find module answered).
class CReader_FindPaneHook {
 public:
  explicit CReader_FindPaneHook(CReader_App* app) : app_(app) {}
  virtual ~CReader_FindPaneHook() = default;
  virtual int32_t HidePaneIfShown();

 private:
  CReader_App* app_;
};

class CReader_FindModule : public CReader_Module {
 public:
  static constexpr const char* kName = "ModuleName_FindTool";
  static constexpr const char* kToolbarName = "ShowHideToolBarFind";
  static constexpr const char* kEditButton = "Find Edit";

  CReader_FindModule(HINSTANCE instance, CReader_App* app);
  // Saves the options, then ends the controller, the listeners, the page
  // and the hook.
  ~CReader_FindModule() override;
  CReader_FindModule(const CReader_FindModule&) = delete;
  CReader_FindModule& operator=(const CReader_FindModule&) = delete;

  void Release() override { delete this; }
  CKL_ByteString GetName() override { return kName; }

  // The factory's steps after construction.
  void Init();

  CReader_App* GetApp() const { return app_; }
  CReader_FindController* GetController() const { return controller_.get(); }
  CReader_ResourcePack* GetPack() const { return pack_; }
  // The toolbar the buttons went on: "Basic" in tabbed-toolbar mode, else
  // "ShowHideToolBarFind"; null when none was built.
  CReader_Toolbar* GetToolbar() const;
  CKL_WideString LoadText(uint32_t id) const;
  // The menu items and the buttons take their texts again.
  void ApplyTexts();
  // The options drop-down at a screen rectangle's bottom-left corner.
  void RunOptionsMenu(int32_t left, int32_t bottom);
  // Shows the pane when hidden, hides it when shown.
  void TogglePane();

 private:
  class DropDowns : public CReader_ToolbarHandler {
   public:
    CReader_Toolbar* toolbar = nullptr;
    void OnDropDown(int32_t button_id, int32_t same_id, int32_t left, int32_t top, int32_t right,
                    int32_t bottom) override;
  };

  void AddMenuItems();
  void BuildToolbar();
  CKL_DIBSource* Image(uint32_t id);

  static int OnFind(void* data);
  static int OnFindNext(void* data);
  static int OnFindPrevious(void* data);
  static int OnEditEnter(void* data);
  static int OnTogglePane(void* data);
  static int OnFilterDropDown(void* data, int32_t left, int32_t top, int32_t right, int32_t bottom);
  static int DocumentTest(void* data);
  static int FindStepTest(void* data);
  static int EditBoxTest(void* data);
  static int OptionsTest(void* data);
  static int PaneShownTest(void* data);
  static int IsToolbarActive(void* data);
  static int AlwaysOne(void*) { return 1; }
  static int AlwaysZero(void*) { return 0; }

  HINSTANCE instance_;
  CReader_App* app_;
  CReader_CompiledResData res_data_;
  CReader_ResourcePack* pack_ = nullptr;
  std::unique_ptr<CReader_FindAppListener> app_listener_;
  std::unique_ptr<CReader_FindDocListener> doc_listener_;
  std::unique_ptr<CReader_FindPaneHook> pane_hook_;
  std::unique_ptr<CReader_FindController> controller_;
  std::unique_ptr<CReader_FindPanePage> pane_page_;
  CReader_Toolbar* toolbar_ = nullptr;
  DropDowns drop_downs_;
  std::vector<std::unique_ptr<CKL_DIBSource>> images_;
};

// The module-table factory.
CReader_Module* Reader_CreateFindModule(HINSTANCE instance, CReader_App* app);

#endif  // TOOLS_TEXT_FIND_CREADER_FINDMODULE_H_
