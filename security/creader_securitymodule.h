// CReader_SecurityModule: the "Security Module". It publishes the document
// security commands on the "Secure" menu and the "Protect" toolbar,
// registers the "PDF Security" tool, is the application's security service
// with the password and certificate methods, and owns the one crypto
// binding, the security engine and the per-document settings map.
#ifndef SECURITY_CREADER_SECURITYMODULE_H_
#define SECURITY_CREADER_SECURITYMODULE_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "app/objects/application/creader_module.h"
#include "app/objects/application/creader_securityservice.h"
#include "security/creader_cryptolibrary.h"
#include "security/creader_securityengine.h"

class CKL_DIBSource;
class CReader_MenuItem;
class CReader_PasswordMethod;
class CReader_CertificateMethod;
class CReader_SecurityAppListener;
class CReader_SecurityDocListener;
class CReader_SecurityPageProvider;
class CReader_SecuritySettingsMap;
class CReader_SecurityTool;

// The five commands (ids of the menu template).
inline constexpr int32_t kSecCommandPasswordEncrypt = 27702;
inline constexpr int32_t kSecCommandCertificateEncrypt = 27705;
inline constexpr int32_t kSecCommandManagePolicies = 27708;
inline constexpr int32_t kSecCommandShowProperties = 27711;
inline constexpr int32_t kSecCommandRemoveSecurity = 27717;

// The client data of every command item and button; freed with the item by
// Security_FreeClientData.
struct CReader_SecurityCommand {
  CReader_App* app;
  int32_t command_id;
};

class CReader_SecurityModule final : public CReader_Module, public CReader_SecurityService {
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

  // The security service.
  int32_t RegisterMethod(CReader_SecurityMethod* method) override;
  CReader_SecurityMethod* FindMethod(IReader_Document* document) override;
  int32_t EnsureOwnerAccess(IReader_Document* document) override;
  int32_t ConfirmChange(IReader_Document* document) override;
  int32_t IsSecured(IReader_Document* document) override;
  int32_t HasPermissionPassword(IReader_Document* document) override;

  // Borrowed: the first registered method whose title is exactly text, or
  // null.
  CReader_SecurityMethod* FindMethodByTitle(const CKL_WideString& text);
  int32_t GetMethodCount() const { return static_cast<int32_t>(methods_.size()); }
  // Borrowed; null outside the list.
  CReader_SecurityMethod* GetMethodAt(int32_t index) const;
  // The menu items' titles and help texts, and the Protect buttons'
  // tooltips and labels, again from the pack (after a language change).
  void RefreshCommandTexts();

  // Borrowed: valid while the module lives. The tool, the methods and the
  // settings map are null when construction ended early (no "Secure" item
  // could be made).
  CReader_CryptoLibrary* GetCryptoLibrary() { return &crypto_; }
  CReader_SecurityEngine* GetEngine() { return &engine_; }
  CReader_SecuritySettingsMap* GetSettingsMap() const { return settings_.get(); }
  CReader_SecurityTool* GetTool() const { return tool_.get(); }
  CReader_PasswordMethod* GetPasswordMethod() const { return password_method_; }
  CReader_CertificateMethod* GetCertificateMethod() const { return certificate_method_; }
  const CKL_WideString& GetPageTitle() const { return page_title_; }
  CReader_App* GetApp() const { return app_; }
  HINSTANCE GetInstance() const { return instance_; }

 private:
  void BuildToolbar();
  void BuildSecureMenu();
  bool FillSecureMenu(CReader_MenuItem* secure);

  HINSTANCE instance_;
  CReader_App* app_;
  CReader_CryptoLibrary crypto_;
  CReader_SecurityEngine engine_{&crypto_};
  std::vector<std::unique_ptr<CReader_SecurityMethod>> methods_;
  std::unique_ptr<CReader_SecurityPageProvider> page_provider_;
  std::unique_ptr<CReader_SecurityAppListener> app_listener_;
  std::unique_ptr<CReader_SecurityDocListener> doc_listener_;
  std::unique_ptr<CReader_SecurityTool> tool_;
  std::unique_ptr<CReader_SecuritySettingsMap> settings_;
  std::vector<std::unique_ptr<CKL_DIBSource>> icons_;
  // The items made on the "Secure" menu, in menu order (owned by the menu).
  std::vector<CReader_MenuItem*> menu_items_;
  CReader_PasswordMethod* password_method_ = nullptr;
  CReader_CertificateMethod* certificate_method_ = nullptr;
  CKL_WideString page_title_;
  bool service_set_ = false;
};

// Borrowed: the binding and the engine of the app's security module, or
// null when the module is missing.
CReader_CryptoLibrary* Security_GetCryptoLibrary(CReader_App* app);
CReader_SecurityEngine* Security_GetEngine(CReader_App* app);

// Shows one of the module's texts through the UI manager's message box with
// the given flags and the module's title, or the layer's message box when
// the application has no UI manager. Returns the answer.
int32_t Security_ShowMessage(CReader_App* app, uint32_t string_id, uint32_t flags);
// The same with a text already made.
int32_t Security_ShowText(CReader_App* app, const CKL_WideString& text, uint32_t flags,
                          const CKL_WideString& caption);

// The command callbacks of the menu items and toolbar buttons; data is a
// CReader_SecurityCommand.
int Security_ExecuteCommand(void* data);
int Security_IsCommandEnabled(void* data);
int Security_IsButtonEnabled(void* data);
int Security_IsButtonMarked(void* data);
int Security_OnButton(void* data);
void Security_FreeClientData(void* data);
// False exactly when the catalog's AcroForm has SigFlags 3 and the document
// lacks the modify-contents permission.
bool Security_SignaturesAllowChange(IReader_Document* document);

#endif  // SECURITY_CREADER_SECURITYMODULE_H_
