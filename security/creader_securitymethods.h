// The two built-in security methods: "Password Encryption" and
// "Certificate Encryption". They act on the active document through the
// security tool's flows.
#ifndef SECURITY_CREADER_SECURITYMETHODS_H_
#define SECURITY_CREADER_SECURITYMETHODS_H_

#include "app/objects/application/creader_securityservice.h"

class CReader_App;

class CReader_PasswordMethod final : public CReader_SecurityMethod {
 public:
  // The method's identity, compared by address.
  static const char16_t kName[];

  // Borrowed: app outlives the method.
  explicit CReader_PasswordMethod(CReader_App* app) : app_(app) {}
  const char16_t* GetName() override { return kName; }
  CKL_WideString GetTitle() override;
  int32_t EnsureOwnerAccess() override;
  // The document's record is a password record.
  int32_t AppliesTo(IReader_Document* document) override;
  int32_t IsAvailable() override { return 1; }
  int32_t Apply() override;
  int32_t Remove() override;
  HWND GetSummaryWindow(CReader_App*, HWND page) override { return page; }
  void ReleaseSummaryWindow(HWND) override {}

 private:
  CReader_App* app_;
};

class CReader_CertificateMethod final : public CReader_SecurityMethod {
 public:
  static const char16_t kName[];

  explicit CReader_CertificateMethod(CReader_App* app) : app_(app) {}
  const char16_t* GetName() override { return kName; }
  CKL_WideString GetTitle() override;
  int32_t EnsureOwnerAccess() override;
  // The document's record is a certificate record.
  int32_t AppliesTo(IReader_Document* document) override;
  int32_t IsAvailable() override { return 1; }
  int32_t Apply() override;
  // Only after owner access is proved.
  int32_t Remove() override;
  HWND GetSummaryWindow(CReader_App*, HWND page) override { return page; }
  void ReleaseSummaryWindow(HWND) override {}

 private:
  CReader_App* app_;
};

#endif  // SECURITY_CREADER_SECURITYMETHODS_H_
