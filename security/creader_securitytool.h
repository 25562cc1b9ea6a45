// CReader_SecurityTool: the "PDF Security" tool, and the command flows of
// the security module: owner access, password encryption, the save
// reminder, removing security, the certificate command's seam and the
// enable rule of the five commands.
#ifndef SECURITY_CREADER_SECURITYTOOL_H_
#define SECURITY_CREADER_SECURITYTOOL_H_

#include <cstdint>

#include "app/objects/tools/creader_tool.h"
#include "base/ckl_widestring.h"

class CReader_App;
class CReader_SecuritySettings;
class IReader_Document;

class CReader_SecurityTool final : public CReader_Tool {
 public:
  // Borrowed: app outlives the tool.
  explicit CReader_SecurityTool(CReader_App* app) : app_(app) {}

  CKL_ByteString GetName() override { return CKL_ByteString("PDF Security"); }
  // The Password Encrypt flow on the active document once owner access is
  // proved, then the tool ends itself.
  void Activate(intptr_t arg) override;
  // A document is active and it is not a dynamic XFA form.
  int32_t IsAvailable();

  // 1 when the user may change the document's security: no record, a
  // record with owner access, or the permissions password typed into the
  // prompt (at most three tries); 0 otherwise.
  int32_t EnsureOwnerAccess(IReader_Document* document, HWND owner);
  void PasswordEncrypt(HWND owner, IReader_Document* document);
  // Drops the document's record and the writer's encryption; 1.
  int32_t RemoveSecurity(HWND owner, IReader_Document* document);
  void ShowSaveReminder(HWND owner);
  // The Certificate Encrypt flow: the dialog filled from the document's
  // certificate record, then a new record applied; the document's record
  // is replaced only once the apply succeeded (else 27787 and nothing
  // changes). 1 when applied, 0 otherwise.
  int32_t CertificateEncrypt(HWND owner, IReader_Document* document);
  // Names the record with the first free "Untitled Policy<n>" of the
  // policy file, stamps its date and appends a copy to the file.
  void SaveAsNewPolicy(CReader_SecuritySettings* record, HWND owner);
  bool IsCommandEnabled(int32_t command_id);

  int32_t OnLButtonDown(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnLButtonUp(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnLButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseMove(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonDown(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonUp(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseWheel(CReader_PageView*, uint32_t, int32_t, const POINT*) override { return 0; }
  int32_t OnDraw(CReader_DocView*, HDC, CKL_RenderDevice*, intptr_t) override { return 0; }

 private:
  CReader_App* app_;
};

// Message 27787 with the thread's error code; the number is left out when
// the code is 0.
void Security_ShowEncryptError(CReader_App* app, DWORD code);

// Whether the document's security must stay as it is because its
// attachments are encrypted under a crypt filter of their own, which the
// reader does not apply: any other encryption, or none, would write their
// stored bytes unreadable. When so, tells the user (message 27811) first.
bool Security_KeepsAttachmentSecurity(CReader_App* app, IReader_Document* document);

// The folder the policy file goes to: the application's data folder, or,
// only when that is empty, the folder the user picks (empty when cancelled).
CKL_WideString Security_ChoosePolicyFolder(CReader_App* app, HWND owner);

#endif  // SECURITY_CREADER_SECURITYTOOL_H_
