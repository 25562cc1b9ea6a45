// CReader_SecurityModule: the "Security Module" as far as the certificate
// and settings code needs it: it owns the one crypto binding and the
// security engine, and other code finds it by name. Its menu, toolbar and
// security service are added in place by the module's own issue, which
// also gives it its entry in the module table.
#ifndef SECURITY_CREADER_SECURITYMODULE_H_
#define SECURITY_CREADER_SECURITYMODULE_H_

#include <memory>

#include "app/objects/application/creader_module.h"
#include "security/creader_cryptolibrary.h"
#include "security/creader_securityengine.h"

class CReader_SecurityModule final : public CReader_Module {
 public:
  // The factory entry: returns an owned module (ended through Release), or
  // null when out of memory.
  static CReader_Module* Create(HINSTANCE instance, CReader_App* app);
  // Borrowed: the module registered as "Security Module", or null.
  static CReader_SecurityModule* FromApp(CReader_App* app);

  CReader_SecurityModule(HINSTANCE instance, CReader_App* app);
  ~CReader_SecurityModule() override;
  CReader_SecurityModule(const CReader_SecurityModule&) = delete;
  CReader_SecurityModule& operator=(const CReader_SecurityModule&) = delete;

  void Release() override { delete this; }
  CKL_ByteString GetName() override { return CKL_ByteString("Security Module"); }

  // Borrowed: valid while the module lives.
  CReader_CryptoLibrary* GetCryptoLibrary() { return &crypto_; }
  CReader_SecurityEngine* GetEngine() { return &engine_; }
  CReader_App* GetApp() const { return app_; }
  HINSTANCE GetInstance() const { return instance_; }

 private:
  HINSTANCE instance_;
  CReader_App* app_;
  CReader_CryptoLibrary crypto_;
  CReader_SecurityEngine engine_{&crypto_};
};

// Borrowed: the binding and the engine of the app's security module, or
// null when the module is missing.
CReader_CryptoLibrary* Security_GetCryptoLibrary(CReader_App* app);
CReader_SecurityEngine* Security_GetEngine(CReader_App* app);

// Shows one of the module's texts (security_strings.h) through the UI
// manager's message box with the given flags, or the layer's message box
// when the application has no UI manager.
void Security_ShowMessage(CReader_App* app, uint32_t string_id, uint32_t flags);

#endif  // SECURITY_CREADER_SECURITYMODULE_H_
