// The main frame's texts in the interface language: the menu bar and the
// tabbed toolbar's start menu, seen by the translation as menu models, and
// the status bar's zoom menu and decimal separators.
#include "shell/frame/cmainframe.h"

#include <memory>
#include <vector>

#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/cpdf_readermenubar.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "platform/framework/fw_app.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/framework/fw_module_state.h"
#include "platform/kit/kit_toolbar_menu_button.h"
#include "platform/system/win_module.h"
#include "shell/document/cpdfchildframe.h"

namespace cmainframe_language {

constexpr KL_UINT16 kFrench = 49014;
constexpr KL_UINT16 kGerman = 49016;

// An item of the object model's menus as the translation sees it. The
// title is the item's own text, so that translating again (after a
// language change) finds the same keys; the translation goes only into the
// shown text, the kit button.
class ModelItem : public IReader_MenuModelItem {
 public:
  explicit ModelItem(CReader_MenuItem* item) : item_(item) {
    if (CReader_Menu* sub = item->GetSubMenu())
      for (int32_t i = 0; i < sub->GetItemCount(); ++i)
        if (CReader_MenuItem* child = sub->GetItem(i))
          children_.push_back(std::make_unique<ModelItem>(child));
  }
  bool IsSeparator() const override { return item_->IsSeparator(); }
  UINT GetCommandId() const override { return static_cast<UINT>(item_->GetCommandId()); }
  CKL_WideString GetTitle() const override { return item_->GetTitleField(); }
  int CountSubItems() const override { return static_cast<int>(children_.size()); }
  IReader_MenuModelItem* GetSubItem(int index) const override {
    return index >= 0 && index < CountSubItems() ? children_[index].get() : nullptr;
  }
  void SetButtonText(const CKL_WideString& text) override {
    if (KitToolbarMenuButton* button = item_->GetKitButton())
      button->m_strText = static_cast<const char16_t*>(text);
  }

 private:
  CReader_MenuItem* item_;
  std::vector<std::unique_ptr<ModelItem>> children_;
};

// The top-level items of a menu bar or a menu, captured when made.
class Model : public IReader_MenuModel {
 public:
  template <class Items>
  explicit Model(Items* items) {
    for (int32_t i = 0; items && i < items->GetItemCount(); ++i)
      if (CReader_MenuItem* item = items->GetItem(i))
        items_.push_back(std::make_unique<ModelItem>(item));
  }
  int CountItems() const override { return static_cast<int>(items_.size()); }
  IReader_MenuModelItem* GetItem(int index) const override {
    return index >= 0 && index < CountItems() ? items_[index].get() : nullptr;
  }

 private:
  std::vector<std::unique_ptr<ModelItem>> items_;
};

CMainFrame* MainFrame() {
  FwApp* app = FwGetApp();
  return app ? FwDynamicDowncast<CMainFrame>(app->m_pMainWnd) : nullptr;
}

// The translation asks for a model and uses it at once; the last one made
// is kept until the next request.
std::unique_ptr<Model>& Current() {
  static std::unique_ptr<Model> model;
  return model;
}

IReader_MenuModel* MenuBarModel() {
  CMainFrame* frame = MainFrame();
  Current() = frame ? std::make_unique<Model>(frame->GetMenuBar()) : nullptr;
  return Current().get();
}

IReader_MenuModel* StartMenuModel() {
  CMainFrame* frame = MainFrame();
  Current() = frame ? std::make_unique<Model>(frame->GetStartMenu()) : nullptr;
  return Current().get();
}

}  // namespace cmainframe_language

void CMainFrame::TranslateMenus() {
  using namespace cmainframe_language;
  Reader_SetMenuModelHooks(&MenuBarModel, &StartMenuModel);
  if (Reader_UILanguageId() == kReaderBuiltinLanguage) return;
  Reader_TranslateMenuBar(kMainMenuId);
  if (menu_bar_ && menu_bar_->m_hWnd) menu_bar_->AdjustLayout();
  if (tabbed_mode_) Reader_TranslateAppMenu(kStartMenuId);
  Current().reset();
}

void CMainFrame::TranslateStatusBarTexts() {
  using namespace cmainframe_language;
  if (zoom_menu_)
    Reader_TranslateMenu(GetModuleHandleW(nullptr), zoom_menu_, MAKEINTRESOURCEW(166));
  const KL_UINT16 language = Reader_UILanguageId();
  status_bar_.SetSwapDecimalSeparators(language == kFrench || language == kGerman);
}

void CMainFrame::OnLanguage(UINT id) {
  const auto language = static_cast<KL_UINT16>(id);
  if (language == Reader_UILanguageId()) return;
  Reader_SelectLanguage(language);
  // A language whose file is missing (and could not be had) leaves every
  // text as it was.
  if (Reader_UILanguageId() != language) return;
  if (app_) app_->FireUILanguageChanged();
  for (CPDFChildFrame* frame : CPDFChildFrame::GetFrames()) frame->RetitlePanels();
  Reader_SetMenuModelHooks(&cmainframe_language::MenuBarModel,
                           &cmainframe_language::StartMenuModel);
  Reader_TranslateMenuBar(kMainMenuId);
  if (tabbed_mode_) Reader_TranslateAppMenu(kStartMenuId);
  cmainframe_language::Current().reset();
  frame_language_ = language;
  RetranslateFrameTexts();
}

void CMainFrame::OnUpdateLanguage(FwCmdUI* state) { state->Enable(TRUE); }

void CMainFrame::RetranslateFrameTexts() {
  // The toolbars take their new titles first: the menus list them by
  // title.
  if (toolbar_manager_) {
    toolbar_manager_->RetitleToolbars();
    toolbar_manager_->SetDefaultButtonLabels();
    toolbar_manager_->BuildToolbarsMenu(this, kToolbarsMenuAnchor, FALSE);
    toolbar_manager_->BuildToolbarsMenu(this, kToolbarsMenuAnchor, TRUE);
    toolbar_manager_->BuildPanelsMenu(this, TRUE);
  }
  if (menu_bar_ && menu_bar_->m_hWnd) menu_bar_->AdjustLayout();
  RetranslateModuleButtons();
  if (task_pane_.m_hWnd) task_pane_.RefreshPageTexts();
  AddTaskPaneMenuItems(1);
  TranslateStatusBarTexts();
  status_bar_.TranslateLabels();
  if (status_bar_.m_hWnd) {
    status_bar_.RecalcLayout();
    status_bar_.Invalidate();
  }
  if (caption_bar_.m_hWnd) caption_bar_.Retranslate();
  RecalcLayout();
}

void CMainFrame::RetranslateModuleButtons() {
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (!ui) return;
  // The modules gave their buttons new texts when told of the language;
  // the kit buttons that show them take those texts now.
  for (int32_t t = 0; t < ui->GetToolbarCount(); ++t) {
    CReader_Toolbar* toolbar = ui->GetToolbar(t);
    for (int32_t i = 0; toolbar && i < toolbar->GetButtonCount(); ++i) {
      CReader_ToolButton* button = toolbar->GetButton(i);
      if (!button || button->IsSeparator() || button->IsBuiltIn()) continue;
      button->SetLabel(button->GetLabel());
      button->Invalidate();
    }
  }
}
