#include "scripting/module/cjs_module.h"

#include <new>

#include "app/core/config/creader_profstore.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "js/api/cjs_app.h"
#include "js/api/cjs_globalstore.h"
#include "js/api/cjs_scriptruntime.h"
#include "js/api/database/cjs_databaseclasses.h"
#include "js/api/jsmodule_resources.h"
#include "markup/base/creader_markupannot.h"
#include "platform/framework/fw_wnd.h"
#include "platform/win/win.h"
#include "scripting/annotation/cjs_annotation.h"
#include "scripting/annotation/jsannot_writers.h"
#include "scripting/document/cjs_readerdocument.h"
#include "scripting/fields/cjs_field.h"
#include "scripting/module/cjs_consoledlg.h"
#include "scripting/module/cjs_runtimefactory.h"

namespace js_module_detail {

constexpr int kConsoleWidth = 600;
constexpr int kConsoleHeight = 500;

// The deployment may switch the console's menu command off; the console
// still opens from a script's console.show().
bool IsConsoleCommandDisabled(CReader_App* app) {
  CReader_ProfStore* store = app ? app->GetDeploymentStore() : nullptr;
  bool disabled = false;
  return store &&
         store->GetBool(u"Menus\\Forms", u"DisableJavaScript Console", u"Menus\\Forms",
                        u"JavaScript Console", "Disable", &disabled) &&
         disabled;
}

CReader_Menu* FormsMenu(CReader_UIManager* ui) {
  CReader_MenuBar* bar = ui ? ui->GetMenuBar() : nullptr;
  CReader_MenuItem* forms = bar ? bar->FindItem(CJS_Module::kFormsName, false) : nullptr;
  return forms ? forms->GetSubMenu() : nullptr;
}

// Centres the window on its owner, else on the work area.
void CenterOnOwner(HWND window) {
  RECT area{};
  HWND owner = ::GetWindow(window, GW_OWNER);
  if (!owner || !::GetWindowRect(owner, &area) || ::IsIconic(owner))
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  RECT rect{};
  ::GetWindowRect(window, &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  ::SetWindowPos(window, nullptr, area.left + (area.right - area.left - width) / 2,
                 area.top + (area.bottom - area.top - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace js_module_detail

using namespace js_module_detail;

CJS_Module::CJS_Module(HINSTANCE instance, CReader_App* app)
    : instance_(instance), app_(app), host_(app, this) {
  if (!app_) return;
  app_->SetScriptRuntimeProvider(new CJS_RuntimeFactory());
  CReader_UIManager* ui = app_->GetUIManager();
  if (ui && app_->IsTabbedToolbarMode()) {
    HWND frame = app_->GetFrameWindowHandle();
    ui->FindToolbar(kFormsName, frame ? FwWnd::FromHandle(frame) : nullptr);
  }
  AddConsoleMenuItem();
  app_->RegisterAppEventHandler(this);
  // Every runtime made from here on has the Field and XFAField classes and
  // the Document members that make them.
  JSApi_InstallFieldClasses();
  // ... and then the Document class with all its members.
  JSApi_InstallDocumentClasses();
  // ... the Annotation class and the applier of its delayed changes.
  JSApi_InstallAnnotationClasses();
  // ... whose "popupOpen" opens the popup windows the markup annotations own.
  JSAnnot_SetPopupOpener(Reader_OpenMarkupPopup);
  // The database classes, for runtimes made without the database-off flag.
  JSApi_InstallDatabaseClasses();
  app_->RegisterDocEventHandler(&field_bindings_);
}

void CJS_Module::FieldBindings::OnDocumentWillClose(IReader_Document* document) {
  JSApi_DropDocumentBindings(dynamic_cast<CReader_Document*>(document));
}

CJS_Module::~CJS_Module() {
  store_.reset();
  if (console_) {
    if (console_->m_hWnd) console_->DestroyWindow();
    console_.reset();
  }
  if (app_) app_->UnregisterAppEventHandler(this);
  if (app_) app_->UnregisterDocEventHandler(&field_bindings_);
}

void CJS_Module::AddConsoleMenuItem() {
  CReader_UIManager* ui = app_->GetUIManager();
  CReader_Menu* forms = FormsMenu(ui);
  if (!forms) return;
  CReader_CommandDesc desc;
  desc.name = kConsoleItemName;
  desc.caption = host_.LoadModuleString(kJSMsgConsoleMenu);
  desc.tooltip = host_.LoadModuleString(kJSMsgConsoleTip);
  CReader_MenuItem* item = ui->NewMenuItem(desc, nullptr, 1);
  if (!item) return;
  item->SetClientData(app_, nullptr);
  item->SetExecuteProc(ExecuteConsoleCommand);
  item->SetComputeEnabledProc(IsConsoleCommandEnabled);
  if (!forms->AddItem(item, -1, 1)) delete item;
}

CJS_Module* CJS_Module::FromApp(IReader_App* app) {
  CReader_Module* module = app ? app->GetModuleByName(kName) : nullptr;
  return dynamic_cast<CJS_Module*>(module);
}

CJS_ScriptRuntime* CJS_Module::CreateRuntime(bool database_off, void* reserved) {
  return new (std::nothrow) CJS_ScriptRuntime(&host_, database_off, reserved);
}

CJS_GlobalStore* CJS_Module::AddRefGlobalStore() {
  if (!store_) {
    store_ =
        std::make_unique<CJS_GlobalStore>(host_.GetUserDataFolder(), host_.GetGlobalStoreKey());
    store_count_ = 1;
  } else {
    ++store_count_;
  }
  return store_.get();
}

void CJS_Module::ReleaseGlobalStore() {
  if (!store_) return;
  if (--store_count_ < 0) store_.reset();
}

bool CJS_Module::EnsureConsole() {
  if (!console_) {
    HWND frame = app_ ? app_->GetFrameWindowHandle() : nullptr;
    console_ = std::make_unique<CJS_ConsoleDlg>(app_, frame);
  }
  if (!console_->m_hWnd) {
    // The console is made hidden (a script's first line of output): its
    // edit must not keep the keyboard focus, or the keys would go to a
    // window nobody sees.
    HWND focus = ::GetFocus();
    console_->CreateModeless();
    HWND made = console_->m_hWnd;
    HWND now = ::GetFocus();
    if (made && !::IsWindowVisible(made) && now != focus && (now == made || ::IsChild(made, now)))
      ::SetFocus(focus && ::IsWindow(focus) ? focus : nullptr);
  }
  return console_->m_hWnd != nullptr;
}

void CJS_Module::ShowConsole() {
  if (!EnsureConsole()) return;
  HWND window = console_->m_hWnd;
  if (::IsIconic(window)) {
    ::ShowWindowAsync(window, SW_RESTORE);
  } else if (!::IsWindowVisible(window)) {
    ::SetWindowPos(window, nullptr, 0, 0, kConsoleWidth, kConsoleHeight,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterOnOwner(window);
    ::ShowWindow(window, SW_SHOW);
  }
}

void CJS_Module::HideConsole() {
  if (console_ && console_->m_hWnd) ::ShowWindow(console_->m_hWnd, SW_HIDE);
}

void CJS_Module::ClearConsole() {
  if (console_ && console_->m_hWnd) console_->SetOutputText(CKL_WideString());
}

void CJS_Module::ConsolePrintln(const CKL_WideString& text) {
  if (EnsureConsole()) console_->AppendOutput(text);
}

void CJS_Module::OnMenusBuilt() {
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (ui) {
    if (CReader_Toolbar* toolbar = ui->FindToolbar(kFormsName, nullptr)) {
      if (CReader_ToolButton* button = toolbar->FindButtonByName(kConsoleItemName)) {
        button->SetLabel(host_.LoadModuleString(kJSMsgConsoleTitle));
        button->SetTooltip(host_.LoadModuleString(kJSMsgConsoleTip));
      }
    }
    if (CReader_Menu* forms = FormsMenu(ui)) {
      if (CReader_MenuItem* item = forms->FindItemByName(kConsoleItemName)) {
        item->SetTitle(host_.LoadModuleString(kJSMsgConsoleMenu));
        item->SetTooltip(host_.LoadModuleString(kJSMsgConsoleTip));
      }
    }
  }
  if (console_ && console_->m_hWnd) console_->ApplyLanguage();
}

int CJS_Module::ExecuteConsoleCommand(void* app) {
  if (CJS_Module* module = FromApp(static_cast<CReader_App*>(app))) module->ShowConsole();
  return 0;
}

int CJS_Module::IsConsoleCommandEnabled(void* app) {
  return IsConsoleCommandDisabled(static_cast<CReader_App*>(app)) ? 0 : 1;
}

CReader_Module* JSModule_Create(HINSTANCE instance, CReader_App* app) {
  return new CJS_Module(instance, app);
}

void CJS_Module::OnExitFullScreen() { CJS_FullScreenImpl::OnFullScreenModeEnded(); }
