// The document-security service and the security methods it knows. The
// security module hands the application its service; documents ask it which
// method protects them and whether the user may change that security, and
// other code asks whether a permissions password stands apart from the open
// password before page operations on encrypted documents.
#ifndef APP_OBJECTS_APPLICATION_CREADER_SECURITYSERVICE_H_
#define APP_OBJECTS_APPLICATION_CREADER_SECURITYSERVICE_H_

#include <cstdint>

#include "app/objects/application/fwd.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_fwd.h"

class IReader_Document;

// One way of securing a document ("Password Encryption", "Certificate
// Encryption" or a plug-in's). Deleted by the service that registered it.
class CReader_SecurityMethod {
 public:
  // The method's identity: a constant text compared by address, never by
  // its characters. Borrowed: valid for the method's life.
  virtual const char16_t* GetName() = 0;
  // The translated title the Security page lists.
  virtual CKL_WideString GetTitle() = 0;
  // Non-zero when the user may change the active document's security.
  virtual int32_t EnsureOwnerAccess() = 0;
  virtual int32_t AppliesTo(IReader_Document* document) = 0;
  virtual int32_t IsAvailable() = 0;
  // Runs the method's command on the active document.
  virtual int32_t Apply() = 0;
  virtual int32_t Remove() = 0;
  // A window of the method's own that the Security page places over its
  // restriction summary, or page itself for "nothing of my own".
  virtual HWND GetSummaryWindow(CReader_App* app, HWND page) = 0;
  virtual void ReleaseSummaryWindow(HWND window) = 0;
  virtual ~CReader_SecurityMethod() = default;
};

class CReader_SecurityService {
 public:
  // Takes ownership of method on success (1); 0 when a registered method
  // answers the same name pointer (method stays the caller's).
  virtual int32_t RegisterMethod(CReader_SecurityMethod* method) = 0;
  // Borrowed: the first registered method that applies, or null.
  virtual CReader_SecurityMethod* FindMethod(IReader_Document* document) = 0;
  virtual int32_t EnsureOwnerAccess(IReader_Document* document) = 0;
  // Asks whether to replace the document's security and removes it on OK:
  // 1 removed, 0 kept.
  virtual int32_t ConfirmChange(IReader_Document* document) = 0;
  virtual int32_t IsSecured(IReader_Document* document) = 0;
  // Whether the document's security keeps a permissions password apart
  // from its open password (true without any method).
  virtual int32_t HasPermissionPassword(IReader_Document* document) = 0;

 protected:
  ~CReader_SecurityService() = default;
};

#endif  // APP_OBJECTS_APPLICATION_CREADER_SECURITYSERVICE_H_
