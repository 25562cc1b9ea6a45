#include "security/creader_securitymodule.h"

#include <new>

#include "app/core/config/creader_settingsstore.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_dibsource.h"
#include "platform/controls/win_dialog.h"
#include "platform/framework/fw_wnd.h"
#include "platform/win/win.h"
#include "security/creader_policydialog.h"
#include "security/creader_securitymethods.h"
#include "security/creader_securitypage.h"
#include "security/creader_securitysettings.h"
#include "security/creader_securitytool.h"
#include "security/security_resources.h"

namespace security_module {

constexpr char ModulekSecureMenu[] = "Secure";
constexpr char ModulekProtectToolbar[] = "Protect";
constexpr int32_t ModulekSecureMenuPosition = 6;
constexpr char16_t ModulekSection[] = u"Security";
constexpr char16_t ModulekPolicyFilePath[] = u"PolicyFilePath";
constexpr uint32_t ModulekOkCancel = 1;
constexpr uint32_t ModulekModifyPermission = 8;

struct ModuleCommandRow {
  int32_t id;
  const char* name;
  uint32_t help;
  uint32_t label;  // 0: no button
  uint32_t tooltip;
  uint32_t icon16;
  uint32_t icon24;
  uint32_t icon32;
};

// In menu-template order.
constexpr ModuleCommandRow ModulekCommands[] = {
    {kSecCommandPasswordEncrypt, "Password encrypt", kSecTextPasswordEncrypt,
     kSecTextPasswordEncrypt, kSecTextPasswordEncrypt, kSecImagePassword16, kSecImagePassword24,
     kSecImagePassword32},
    {kSecCommandCertificateEncrypt, "Certificate encrypt", kSecTextCertificateEncrypt,
     kSecTextCertificateEncrypt, kSecTextCertificateEncrypt, kSecImageCertificate16,
     kSecImageCertificate24, kSecImageCertificate32},
    {kSecCommandManagePolicies, "Manage security policies", kSecTextManagePolicies,
     kSecTextPoliciesButton, kSecTextManagePolicies, kSecImagePolicies16, kSecImagePolicies24,
     kSecImagePolicies32},
    {kSecCommandShowProperties, "Show Security Properties", kSecTextShowProperties, 0, 0, 0, 0, 0},
    {kSecCommandRemoveSecurity, "Remove Security", kSecTextRemoveHelp, kSecTextRemoveButton,
     kSecTextRemoveHelp, kSecImageRemove16, kSecImageRemove24, kSecImageRemove32},
};

const ModuleCommandRow* ModuleRowOf(int32_t id) {
  for (const ModuleCommandRow& row : ModulekCommands)
    if (row.id == id) return &row;
  return nullptr;
}

// One item of the menu template's first popup: its label and id (0 for a
// separator).
struct ModuleTemplateItem {
  CKL_WideString label;
  int32_t id;
};

std::vector<ModuleTemplateItem> ModuleReadMenuTemplate() {
  std::vector<ModuleTemplateItem> items;
  const std::span<const uint8_t> bytes = Security_MenuTemplate(kSecMenuTemplate);
  if (bytes.empty()) return items;
  HMENU menu = ::LoadMenuIndirectW(bytes.data());
  if (!menu) return items;
  if (HMENU popup = ::GetSubMenu(menu, 0)) {
    const int count = ::GetMenuItemCount(popup);
    for (int i = 0; i < count; ++i) {
      char16_t label[257] = {};
      ::GetMenuStringW(popup, static_cast<UINT>(i), label, 257, MF_BYPOSITION);
      const UINT id = ::GetMenuItemID(popup, i);
      items.push_back(
          {CKL_WideString(label), id == static_cast<UINT>(-1) ? 0 : static_cast<int32_t>(id)});
    }
  }
  ::DestroyMenu(menu);
  return items;
}

CReader_SecurityCommand* ModuleNewCommand(CReader_App* app, int32_t id) {
  return new (std::nothrow) CReader_SecurityCommand{app, id};
}

}  // namespace security_module

using namespace security_module;

CReader_Module* CReader_SecurityModule::Create(HINSTANCE instance, CReader_App* app) {
  return new (std::nothrow) CReader_SecurityModule(instance, app);
}

CReader_SecurityModule* CReader_SecurityModule::FromApp(CReader_App* app) {
  if (!app) return nullptr;
  return dynamic_cast<CReader_SecurityModule*>(app->GetModuleByName("Security Module"));
}

CReader_SecurityModule::CReader_SecurityModule(HINSTANCE instance, CReader_App* app)
    : instance_(instance), app_(app) {
  if (!app_) return;
  page_provider_ = std::make_unique<CReader_SecurityPageProvider>(app_);
  app_->RegisterPropertiesListener(page_provider_.get());
  app_listener_ = std::make_unique<CReader_SecurityAppListener>(app_);
  app_->RegisterAppEventHandler(app_listener_.get());
  doc_listener_ = std::make_unique<CReader_SecurityDocListener>(app_);
  app_->RegisterDocEventHandler(doc_listener_.get());
  tool_ = std::make_unique<CReader_SecurityTool>(app_);
  app_->RegisterTool(tool_.get());
  BuildToolbar();
  CReader_UIManager* ui = app_->GetUIManager();
  if (CReader_MenuBar* bar = ui ? ui->GetMenuBar() : nullptr) {
    CReader_MenuItem* secure = bar->FindItem(ModulekSecureMenu, false);
    if (!secure) {
      CReader_Menu* menu = ui->NewMenu();
      CReader_CommandDesc desc;
      desc.name = ModulekSecureMenu;
      desc.caption = Security_LoadString(app_, kSecTextSecureMenu);
      secure = menu ? ui->NewMenuItem(desc, menu, 1) : nullptr;
      if (!secure) {
        if (menu) ui->DeleteMenu(menu);
        return;
      }
      if (!bar->AddItem(secure, ModulekSecureMenuPosition, 1)) {
        ui->DeleteMenuItem(secure);
        return;
      }
    }
    FillSecureMenu(secure);
  }
  app_->SetSecurityService(this);
  service_set_ = true;
  auto password = std::make_unique<CReader_PasswordMethod>(app_);
  auto certificate = std::make_unique<CReader_CertificateMethod>(app_);
  password_method_ = password.get();
  certificate_method_ = certificate.get();
  if (app_->RegisterSecurityMethod(password.get())) password.release();
  if (app_->RegisterSecurityMethod(certificate.get())) certificate.release();
  settings_ = std::make_unique<CReader_SecuritySettingsMap>();
  page_title_ = Security_LoadString(app_, kSecTextPageTitle);
}

// Menus, toolbar buttons and registrations stay with the application, which
// is shutting down when the module goes; only the service is taken back.
CReader_SecurityModule::~CReader_SecurityModule() {
  if (app_ && service_set_ && app_->GetSecurityService() == this) app_->SetSecurityService(nullptr);
  if (app_ && page_provider_) app_->UnregisterPropertiesListener(page_provider_.get());
}

void CReader_SecurityModule::BuildToolbar() {
  CReader_UIManager* ui = app_->GetUIManager();
  if (!ui) return;
  CReader_Toolbar* toolbar = ui->FindToolbar(ModulekProtectToolbar, nullptr);
  if (!toolbar) {
    HWND frame = app_->GetFrameWindowHandle();
    toolbar =
        frame ? ui->FindToolbar(ModulekProtectToolbar, FwWnd::FromHandlePermanent(frame))
              : ui->CreateToolbar(ModulekProtectToolbar, CKL_WideString(u"Protect"), nullptr, 1);
    if (toolbar) toolbar->SetTitle(CKL_WideString(u"Protect"));
  }
  if (!toolbar) return;
  const bool tabbed = app_->IsTabbedToolbarMode() != 0;
  for (const ModuleCommandRow& row : ModulekCommands) {
    if (!row.label) continue;
    CKL_DIBSource* small_icon = Security_LoadImage(app_, row.icon16);
    CKL_DIBSource* large_icon = Security_LoadImage(app_, tabbed ? row.icon32 : row.icon24);
    if (small_icon) icons_.emplace_back(small_icon);
    if (large_icon) icons_.emplace_back(large_icon);
    CReader_ToolButtonDesc desc;
    desc.name = row.name;
    desc.small_icon = small_icon;
    desc.normal_icon = large_icon;
    if (tabbed) desc.large_icon = large_icon;
    CReader_ToolButton* button = toolbar->AddButton(&desc, -1);
    if (!button) continue;
    button->SetTooltip(Security_LoadString(app_, row.tooltip));
    button->SetLabel(Security_LoadString(app_, row.label));
    button->SetClientData(ModuleNewCommand(app_, row.id), Security_FreeClientData);
    button->SetExecuteProc(Security_OnButton);
    button->SetComputeMarkedProc(Security_IsButtonMarked);
    button->SetComputeEnabledProc(Security_IsButtonEnabled);
  }
}

bool CReader_SecurityModule::FillSecureMenu(CReader_MenuItem* secure) {
  CReader_UIManager* ui = app_->GetUIManager();
  CReader_Menu* menu = secure ? secure->GetSubMenu() : nullptr;
  if (!ui || !menu) return false;
  for (const ModuleTemplateItem& entry : ModuleReadMenuTemplate()) {
    CReader_CommandDesc desc;
    const ModuleCommandRow* row = entry.id ? ModuleRowOf(entry.id) : nullptr;
    if (!entry.id) {
      desc.separator = 1;
    } else {
      if (row) desc.name = row->name;
      desc.caption = entry.label;
      if (row) desc.tooltip = Security_LoadString(app_, row->help);
      if (row && row->icon16) {
        if (CKL_DIBSource* icon = Security_LoadImage(app_, row->icon16)) {
          icons_.emplace_back(icon);
          desc.bitmap = icon;
        }
      }
    }
    CReader_MenuItem* item = ui->NewMenuItem(desc, nullptr, 1);
    if (!item) continue;
    if (entry.id) {
      item->SetClientData(ModuleNewCommand(app_, entry.id), Security_FreeClientData);
      item->SetComputeEnabledProc(Security_IsCommandEnabled);
      item->SetExecuteProc(Security_ExecuteCommand);
      if (row) item->SetTooltip(Security_LoadString(app_, row->help));
    }
    if (!menu->AddItem(item, -1, 1)) {
      ui->DeleteMenuItem(item);
      continue;
    }
    menu_items_.push_back(item);
  }
  return true;
}

void CReader_SecurityModule::RefreshCommandTexts() {
  size_t next = 0;
  for (const ModuleTemplateItem& entry : ModuleReadMenuTemplate()) {
    // The remembered items include the separators; the n-th command item
    // takes the n-th command label.
    while (next < menu_items_.size() && menu_items_[next]->IsSeparator()) ++next;
    if (!entry.id) continue;
    if (next >= menu_items_.size()) break;
    CReader_MenuItem* item = menu_items_[next++];
    item->SetTitle(entry.label);
    if (const ModuleCommandRow* row = ModuleRowOf(entry.id))
      item->SetTooltip(Security_LoadString(app_, row->help));
  }
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  CReader_Toolbar* toolbar = ui ? ui->FindToolbar(ModulekProtectToolbar, nullptr) : nullptr;
  if (!toolbar) return;
  for (const ModuleCommandRow& row : ModulekCommands) {
    if (!row.label) continue;
    CReader_ToolButton* button = toolbar->FindButtonByName(row.name);
    if (!button) continue;
    button->SetTooltip(Security_LoadString(app_, row.tooltip));
    button->SetLabel(Security_LoadString(app_, row.label));
  }
}

int32_t CReader_SecurityModule::RegisterMethod(CReader_SecurityMethod* method) {
  if (!method) return 0;
  for (const auto& registered : methods_)
    if (registered->GetName() == method->GetName()) return 0;
  methods_.emplace_back(method);
  return 1;
}

CReader_SecurityMethod* CReader_SecurityModule::FindMethod(IReader_Document* document) {
  for (const auto& method : methods_)
    if (method->AppliesTo(document)) return method.get();
  return nullptr;
}

CReader_SecurityMethod* CReader_SecurityModule::GetMethodAt(int32_t index) const {
  return index >= 0 && index < GetMethodCount() ? methods_[static_cast<size_t>(index)].get()
                                                : nullptr;
}

CReader_SecurityMethod* CReader_SecurityModule::FindMethodByTitle(const CKL_WideString& text) {
  for (const auto& method : methods_)
    if (method->GetTitle() == text) return method.get();
  return nullptr;
}

int32_t CReader_SecurityModule::EnsureOwnerAccess(IReader_Document* document) {
  CReader_SecurityMethod* method = FindMethod(document);
  return method ? method->EnsureOwnerAccess() : 0;
}

int32_t CReader_SecurityModule::ConfirmChange(IReader_Document* document) {
  const CKL_WideString question = Security_LoadString(app_, kSecTextAlreadySecured);
  const CKL_WideString title = Security_LoadString(app_, kSecTextTitle);
  CReader_SecurityMethod* method = FindMethod(document);
  if (!method || !method->EnsureOwnerAccess()) return 0;
  if (Security_ShowText(app_, question, ModulekOkCancel, title) != IDOK) return 0;
  method->Remove();
  return 1;
}

int32_t CReader_SecurityModule::IsSecured(IReader_Document* document) {
  return FindMethod(document) ? 1 : 0;
}

int32_t CReader_SecurityModule::HasPermissionPassword(IReader_Document* document) {
  CReader_SecurityMethod* method = FindMethod(document);
  if (!method) return 1;
  if (method != password_method_ && method != certificate_method_)
    return method->EnsureOwnerAccess();
  CReader_SecuritySettings* record = settings_ ? settings_->Lookup(document) : nullptr;
  return CReader_SecurityEngine::HasPermissionPassword(document, record) ? 1 : 0;
}

CReader_CryptoLibrary* Security_GetCryptoLibrary(CReader_App* app) {
  CReader_SecurityModule* module = CReader_SecurityModule::FromApp(app);
  return module ? module->GetCryptoLibrary() : nullptr;
}

CReader_SecurityEngine* Security_GetEngine(CReader_App* app) {
  CReader_SecurityModule* module = CReader_SecurityModule::FromApp(app);
  return module ? module->GetEngine() : nullptr;
}

int32_t Security_ShowText(CReader_App* app, const CKL_WideString& text, uint32_t flags,
                          const CKL_WideString& caption) {
  if (CReader_UIManager* ui = app ? app->GetUIManager() : nullptr)
    return ui->MessageBox(text, flags, caption, nullptr, 0, nullptr);
  return MessageBoxW(nullptr, text, caption, flags);
}

int32_t Security_ShowMessage(CReader_App* app, uint32_t string_id, uint32_t flags) {
  return Security_ShowText(app, Security_LoadString(app, string_id), flags, CKL_WideString());
}

bool Security_SignaturesAllowChange(IReader_Document* document) {
  CPDF_Document* core = document ? document->GetPDFDocument() : nullptr;
  CPDF_Dictionary* root = core ? core->GetRoot() : nullptr;
  CPDF_Dictionary* form = root ? root->GetDict("AcroForm") : nullptr;
  if (!form || form->GetIntegerDefault("SigFlags", 0) != 3) return true;
  return document->CheckPermission(ModulekModifyPermission) != 0;
}

int Security_ExecuteCommand(void* data) {
  auto* command = static_cast<CReader_SecurityCommand*>(data);
  CReader_App* app = command ? command->app : nullptr;
  CReader_SecurityModule* module = CReader_SecurityModule::FromApp(app);
  if (!module) return 0;
  HWND main_frame = app->GetFrameWindowHandle();
  IReader_Document* document = app->GetActiveDocument();
  const CKL_WideString title = Security_LoadString(app, kSecTextTitle);
  switch (command->command_id) {
    case kSecCommandPasswordEncrypt:
    case kSecCommandCertificateEncrypt: {
      if (!document) return 0;
      if (CReader_SecurityMethod* method = module->FindMethod(document)) {
        if (!method->EnsureOwnerAccess()) return 0;
        if (method != module->GetPasswordMethod() && method != module->GetCertificateMethod()) {
          if (Security_ShowText(app, Security_LoadString(app, kSecTextAlreadySecured),
                                ModulekOkCancel, title) != IDOK)
            return 0;
          method->Remove();
        }
      }
      CReader_SecurityMethod* chosen =
          command->command_id == kSecCommandPasswordEncrypt
              ? static_cast<CReader_SecurityMethod*>(module->GetPasswordMethod())
              : module->GetCertificateMethod();
      if (chosen) chosen->Apply();
      return 1;
    }
    case kSecCommandManagePolicies: {
      CReader_SettingsStore* store = app->GetSettingsStore();
      CKL_WideString path =
          store ? store->ReadString(ModulekSection, ModulekPolicyFilePath, u"") : CKL_WideString();
      if (path.IsEmpty()) {
        path = Security_ChoosePolicyFolder(app, main_frame);
        if (!path.IsEmpty() && store)
          store->WriteString(ModulekSection, ModulekPolicyFilePath, path);
      }
      if (!path.IsEmpty()) {
        CReader_PolicyDialog dialog(app, main_frame ? FwWnd::FromHandle(main_frame) : nullptr);
        dialog.DoModal();
      }
      return 1;
    }
    case kSecCommandShowProperties:
      if (CReader_UIManager* ui = app->GetUIManager())
        ui->ShowDocumentProperties(module->GetPageTitle());
      return 1;
    case kSecCommandRemoveSecurity: {
      CReader_SecurityMethod* method = document ? module->FindMethod(document) : nullptr;
      if (!method || !method->EnsureOwnerAccess()) return 0;
      if (Security_ShowText(app, Security_LoadString(app, kSecTextConfirmRemove), ModulekOkCancel,
                            title) == IDOK)
        method->Remove();
      return 1;
    }
    default:
      return 0;
  }
}

int Security_IsCommandEnabled(void* data) {
  auto* command = static_cast<CReader_SecurityCommand*>(data);
  CReader_SecurityModule* module =
      command ? CReader_SecurityModule::FromApp(command->app) : nullptr;
  CReader_SecurityTool* tool = module ? module->GetTool() : nullptr;
  return tool && tool->IsCommandEnabled(command->command_id) ? 1 : 0;
}

int Security_IsButtonEnabled(void* data) {
  auto* command = static_cast<CReader_SecurityCommand*>(data);
  if (!command || Security_IsInPlaceFrame(command->app)) return 0;
  return Security_IsCommandEnabled(data);
}

int Security_IsButtonMarked(void* data) {
  auto* command = static_cast<CReader_SecurityCommand*>(data);
  CReader_SecurityModule* module =
      command ? CReader_SecurityModule::FromApp(command->app) : nullptr;
  return module && module->GetTool() && command->app->GetCurrentTool() == module->GetTool() ? 1 : 0;
}

int Security_OnButton(void* data) {
  auto* command = static_cast<CReader_SecurityCommand*>(data);
  return command && command->app ? Security_ExecuteCommand(data) : 0;
}

void Security_FreeClientData(void* data) { delete static_cast<CReader_SecurityCommand*>(data); }
