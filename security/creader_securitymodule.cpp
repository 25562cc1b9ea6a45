#include "security/creader_securitymodule.h"

#include <new>

#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_uimanager.h"
#include "platform/controls/win_dialog.h"
#include "security/security_strings.h"

CReader_Module* CReader_SecurityModule::Create(HINSTANCE instance, CReader_App* app) {
  return new (std::nothrow) CReader_SecurityModule(instance, app);
}

CReader_SecurityModule* CReader_SecurityModule::FromApp(CReader_App* app) {
  if (!app) return nullptr;
  return dynamic_cast<CReader_SecurityModule*>(app->GetModuleByName("Security Module"));
}

CReader_SecurityModule::CReader_SecurityModule(HINSTANCE instance, CReader_App* app)
    : instance_(instance), app_(app) {}

CReader_SecurityModule::~CReader_SecurityModule() = default;

CReader_CryptoLibrary* Security_GetCryptoLibrary(CReader_App* app) {
  CReader_SecurityModule* module = CReader_SecurityModule::FromApp(app);
  return module ? module->GetCryptoLibrary() : nullptr;
}

CReader_SecurityEngine* Security_GetEngine(CReader_App* app) {
  CReader_SecurityModule* module = CReader_SecurityModule::FromApp(app);
  return module ? module->GetEngine() : nullptr;
}

void Security_ShowMessage(CReader_App* app, uint32_t string_id, uint32_t flags) {
  const char16_t* text = Security_StringText(string_id);
  if (CReader_UIManager* ui = app ? app->GetUIManager() : nullptr) {
    ui->MessageBox(CKL_WideString(text), flags, CKL_WideString(), nullptr, 0, nullptr);
    return;
  }
  MessageBoxW(nullptr, text, u"", flags);
}
