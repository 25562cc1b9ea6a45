#include "scripting/docprocess/creader_docprocessmodule.h"

#include "app/core/config/creader_profstore.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/controls/controls_api.h"
#include "platform/framework/fw_wnd.h"
#include "platform/win/win.h"
#include "scripting/docprocess/cjs_docactionsdlg.h"
#include "scripting/docprocess/cjs_docjavascriptdlg.h"
#include "scripting/docprocess/creader_docdescriptionpage.h"
#include "scripting/docprocess/creader_docinitialviewpage.h"
#include "scripting/docprocess/docprocess_resources.h"

namespace docprocess_module_detail {

CReader_DocProcessModule* g_module = nullptr;

constexpr uint32_t kPermissionModify = 8;
constexpr uint32_t kPermissionCopy = 16;
constexpr uint32_t kPermissionAccessibility = 512;

CReader_Menu* TopMenu(CReader_UIManager* ui, const char* name) {
  CReader_MenuBar* bar = ui ? ui->GetMenuBar() : nullptr;
  CReader_MenuItem* item = bar ? bar->FindItem(name, false) : nullptr;
  return item ? item->GetSubMenu() : nullptr;
}

void Retitle(CReader_App* app, CReader_Menu* menu, const char* item_name, uint32_t title,
             uint32_t tooltip) {
  CReader_MenuItem* item = menu ? menu->FindItemByName(item_name) : nullptr;
  if (!item) return;
  item->SetTitle(Reader_LoadDocProcessString(app, title));
  item->SetTooltip(Reader_LoadDocProcessString(app, tooltip));
}

void RetitleButton(CReader_App* app, CReader_Toolbar* toolbar, const char* button_name,
                   uint32_t caption, uint32_t tooltip) {
  CReader_ToolButton* button = toolbar ? toolbar->FindButtonByName(button_name) : nullptr;
  if (!button) return;
  button->SetLabel(Reader_LoadDocProcessString(app, caption));
  button->SetTooltip(Reader_LoadDocProcessString(app, tooltip));
}

// The deployment's "DisableJavaScript" option: when found and set, the
// commands stay disabled.
bool IsJavaScriptPolicyDisabled(CReader_App* app) {
  CReader_ProfStore* store = app ? app->GetDeploymentStore() : nullptr;
  bool disabled = false;
  return store &&
         store->GetBool(u"Menus\\Forms", u"DisableJavaScript", u"Menus\\Forms", u"JavaScript",
                        "Disable", &disabled) &&
         disabled;
}

// A page window placed in the tab control's display area.
void PlaceInTabArea(HWND tab_control, HWND page) {
  if (!tab_control || !page) return;
  RECT area{};
  ::GetClientRect(tab_control, &area);
  ::SendMessageW(tab_control, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
  ::SetWindowPos(page, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void AddTab(HWND tab_control, const CKL_WideString& title) {
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  CKL_WideString text = title;
  item.pszText = const_cast<char16_t*>(static_cast<const char16_t*>(text));
  const LRESULT count = ::SendMessageW(tab_control, TCM_GETITEMCOUNT, 0, 0);
  ::SendMessageW(tab_control, TCM_INSERTITEMW, static_cast<WPARAM>(count),
                 reinterpret_cast<LPARAM>(&item));
}

// A page handed to the dialog's tab sheet, which makes its tab, orders,
// places and shows it; a plain tab control without a sheet gets the tab
// here, at its end.
void AddPage(CReader_App* app, HWND tab_control, HWND page, const CKL_WideString& title) {
  constexpr int32_t kPageOrder = 100;
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  if (ui && ui->AddPreferencePage(FwWnd::FromHandle(tab_control), title, FwWnd::FromHandle(page),
                                  kPageOrder))
    return;
  const bool first = ::SendMessageW(tab_control, TCM_GETITEMCOUNT, 0, 0) == 0;
  AddTab(tab_control, title);
  PlaceInTabArea(tab_control, page);
  if (first) ::ShowWindow(page, SW_SHOW);
}

}  // namespace docprocess_module_detail

using namespace docprocess_module_detail;

void CReader_DocProcessAppEvents::OnUILanguageChanged() {
  CReader_Module* module = app_ ? app_->GetModuleByName(CReader_DocProcessModule::kName) : nullptr;
  if (auto* docprocess = dynamic_cast<CReader_DocProcessModule*>(module))
    docprocess->ApplyLanguage();
}

void CReader_DocProcessPropertiesListener::OnOpened(HWND tab_control) {
  if (!module_ || !tab_control) return;
  if (CReader_DocDescriptionPage* page = module_->GetDescriptionPage()) {
    if (HWND window = page->Create(tab_control))
      AddPage(app_, tab_control, window,
              Reader_LoadDocProcessString(app_, kDocTextDescriptionTitle));
  }
  if (CReader_DocInitialViewPage* page = module_->GetInitialViewPage()) {
    if (HWND window = page->Create(tab_control))
      AddPage(app_, tab_control, window,
              Reader_LoadDocProcessString(app_, kDocTextInitialViewTitle));
  }
}

void CReader_DocProcessPropertiesListener::OnDestroyed() {
  IReader_Document* document = app_ ? app_->GetActiveDocument() : nullptr;
  if (!module_ || !document) return;
  if (CReader_DocInitialViewPage* page = module_->GetInitialViewPage()) {
    if (document->GetXFAKind() != 1 && page->m_hWnd) page->DestroyWindow();
  }
  if (CReader_DocDescriptionPage* page = module_->GetDescriptionPage()) {
    if (page->m_hWnd) page->DestroyWindow();
  }
}

void CReader_DocProcessPropertiesListener::OnOK() {
  if (!module_) return;
  if (CReader_DocDescriptionPage* page = module_->GetDescriptionPage())
    if (page->m_hWnd) page->Apply();
  if (CReader_DocInitialViewPage* page = module_->GetInitialViewPage())
    if (page->m_hWnd) page->Apply();
}

CReader_DocProcessModule::CReader_DocProcessModule(HINSTANCE instance, CReader_App* app)
    : instance_(instance), app_(app) {
  if (!app_) return;
  app_events_ = std::make_unique<CReader_DocProcessAppEvents>(app_);
  app_->RegisterAppEventHandler(app_events_.get());
  properties_listener_ = std::make_unique<CReader_DocProcessPropertiesListener>(app_, this);
  app_->RegisterPropertiesListener(properties_listener_.get());
  BuildMenus();
}

CKL_Bitmap* CReader_DocProcessModule::GetImage(int index) const {
  static constexpr uint32_t kImageIds[3] = {kDocImageLarge, kDocImageMedium, kDocImageSmall};
  if (index < 0 || index >= 3 || !app_) return nullptr;
  if (!images_[index]) images_[index] = Reader_LoadDocProcessImage(app_, kImageIds[index]);
  return images_[index];
}

void CReader_DocProcessModule::BuildMenus() {
  CReader_UIManager* ui = app_->GetUIManager();
  CReader_MenuBar* bar = ui ? ui->GetMenuBar() : nullptr;
  if (!bar) return;
  CReader_MenuItem* forms = bar->FindItem(kFormsName, false);
  if (!forms) {
    CReader_CommandDesc desc;
    desc.name = kFormsName;
    desc.caption = Reader_LoadDocProcessString(app_, kDocTextForms);
    CReader_MenuItem* made = ui->NewMenuItem(desc, new CReader_Menu, 1);
    if (made && !bar->AddItem(made, kFormsPosition, 1)) delete made;
    forms = bar->FindItem(kFormsName, false);
  }
  CReader_Menu* menu = forms ? forms->GetSubMenu() : nullptr;
  struct Item {
    const char* name;
    uint32_t title;
    uint32_t tooltip;
    Reader_MenuItemProc execute;
    Reader_MenuItemProc enabled;
  };
  const Item items[] = {
      {kJavaScriptItem, kDocTextJavaScriptTitle, kDocTextJavaScriptTip, ExecuteDocJavaScript,
       IsDocJavaScriptEnabled},
      {kActionsItem, kDocTextActionsTitle, kDocTextActionsTip, ExecuteDocActions,
       IsDocActionsEnabled},
  };
  if (menu) {
    for (const Item& entry : items) {
      CReader_CommandDesc desc;
      desc.name = entry.name;
      desc.caption = Reader_LoadDocProcessString(app_, entry.title);
      desc.tooltip = Reader_LoadDocProcessString(app_, entry.tooltip);
      CReader_MenuItem* item = ui->NewMenuItem(desc, nullptr, 1);
      if (!item) continue;
      item->SetClientData(app_, nullptr);
      item->SetExecuteProc(entry.execute);
      item->SetComputeEnabledProc(entry.enabled);
      if (!menu->AddItem(item, -1, 1)) delete item;
    }
  }
  if (app_->IsTabbedToolbarMode()) {
    HWND frame = app_->GetFrameWindowHandle();
    ui->FindToolbar(kFormsName, frame ? FwWnd::FromHandle(frame) : nullptr);
  }
  initial_view_ = std::make_unique<CReader_DocInitialViewPage>(app_);
  description_ = std::make_unique<CReader_DocDescriptionPage>(app_);
}

CReader_DocProcessModule::~CReader_DocProcessModule() {
  if (app_) {
    if (app_events_) app_->UnregisterAppEventHandler(app_events_.get());
    if (properties_listener_) app_->UnregisterPropertiesListener(properties_listener_.get());
  }
  app_events_.reset();
  if (initial_view_ && initial_view_->m_hWnd) initial_view_->DestroyWindow();
  initial_view_.reset();
  if (description_ && description_->m_hWnd) description_->DestroyWindow();
  description_.reset();
  properties_listener_.reset();
  for (CKL_Bitmap*& image : images_) {
    delete image;
    image = nullptr;
  }
  if (g_module == this) g_module = nullptr;
}

void CReader_DocProcessModule::Release() { delete this; }

CReader_DocProcessModule* CReader_DocProcessModule::Get() { return g_module; }

void CReader_DocProcessModule::ApplyLanguage() {
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (!ui) return;
  CReader_Menu* forms = TopMenu(ui, kFormsName);
  Retitle(app_, forms, kJavaScriptItem, kDocTextJavaScriptTitle, kDocTextJavaScriptTip);
  Retitle(app_, forms, kActionsItem, kDocTextActionsTitle, kDocTextActionsTip);
  Retitle(app_, TopMenu(ui, "Edit"), "Transition", kDocTextTransitionTitle, kDocTextTransitionTip);
  Retitle(app_, TopMenu(ui, "File"), "Compare PDF Files", kDocTextCompareTitle, kDocTextCompareTip);
  if (CReader_Toolbar* toolbar = ui->FindToolbar(kFormsName, nullptr)) {
    toolbar->SetTitle(Reader_LoadDocProcessString(app_, kDocTextForms));
    RetitleButton(app_, toolbar, "JavaScript", kDocTextJavaScriptTitle, kDocTextJavaScriptTip);
  }
  RetitleButton(app_, ui->FindToolbar("Edit", nullptr), "Transition", kDocTextTransitionButton,
                kDocTextTransitionTip);
}

bool CReader_DocProcessModule::IsCommandEnabled(CReader_App* app) {
  IReader_Document* document = app ? app->GetActiveDocument() : nullptr;
  if (!document) return false;
  for (uint32_t bit : {kPermissionModify, kPermissionCopy, kPermissionAccessibility})
    if (!document->CheckPermission(bit)) return false;
  if (document->GetXFAKind() == 1) return false;
  return !IsJavaScriptPolicyDisabled(app);
}

int CReader_DocProcessModule::ExecuteDocJavaScript(void* client) {
  auto* app = static_cast<CReader_App*>(client);
  auto* document = dynamic_cast<CReader_Document*>(app ? app->GetActiveDocument() : nullptr);
  if (!document) return 0;
  CReader_DocView* view = document->GetCurrentView();
  if (!view) return 0;
  CJS_DocJavaScriptDlg dialog(app, document, view->GetPageWindowHandle());
  dialog.DoModal();
  return 0;
}

int CReader_DocProcessModule::IsDocJavaScriptEnabled(void* client) {
  return IsCommandEnabled(static_cast<CReader_App*>(client)) ? 1 : 0;
}

int CReader_DocProcessModule::ExecuteDocActions(void* client) {
  auto* app = static_cast<CReader_App*>(client);
  auto* document = dynamic_cast<CReader_Document*>(app ? app->GetActiveDocument() : nullptr);
  if (!document) return 0;
  CJS_DocActionsDlg dialog(app, document);
  dialog.DoModal();
  return 0;
}

int CReader_DocProcessModule::IsDocActionsEnabled(void* client) {
  return IsCommandEnabled(static_cast<CReader_App*>(client)) ? 1 : 0;
}

CReader_DocProcessModule* DocProcessModule_Get(CReader_App* app, HINSTANCE instance) {
  if (!g_module) g_module = new CReader_DocProcessModule(instance, app);
  return g_module;
}

CReader_Module* DocProcessModule_Create(HINSTANCE instance, CReader_App* app) {
  return DocProcessModule_Get(app, instance);
}
