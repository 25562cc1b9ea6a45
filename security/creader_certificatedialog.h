// CReader_CertificateDialog: "Certificate Encrypt", where the user picks
// the recipient certificates of certificate security, sets each one's
// permissions and chooses the algorithm. It works on a recipient set of its
// own and applies nothing: its caller fills it, runs it (DoModal) and reads
// it before it is destroyed.
#ifndef SECURITY_CREADER_CERTIFICATEDIALOG_H_
#define SECURITY_CREADER_CERTIFICATEDIALOG_H_

#include <cstdint>
#include <memory>

#include "platform/crypt/crypt_api.h"
#include "security/creader_securitydialog.h"

class CReader_CertificateDialog;
class CReader_RecipientSet;

// The recipient list, whose keys 32 to 40 are its dialog's.
class CReader_CertificateList final : public FwWnd {
 public:
  CReader_CertificateDialog* dialog = nullptr;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CReader_CertificateDialog final : public CReader_SecurityDialog {
 public:
  enum : int {
    kList = 27839,
    kImport = 27843,
    kBrowse = 27840,
    kRemove = 27841,
    kDetails = 27842,
    kPermissionButton = 27837,
    kPrintingText = 27706,
    kAccessibleText = 27856,
    kCopyingText = 27851,
    kChangesText = 27849,
    kAES128 = 27828,
    kAES256 = 27838,
    kRC4 = 27829,
    kDontEncryptMetadata = 27827,
    kSaveAsPolicy = 27830,
  };
  // The bits the permission dialog decides; the others are set.
  static constexpr int32_t kPermissionMask = 0xF3F;

  // app is borrowed (may be null: no translation, no theme, no set).
  CReader_CertificateDialog(CReader_App* app, FwWnd* parent);
  ~CReader_CertificateDialog() override;

  // Copies the recipients and their permissions into the dialog's own set;
  // call before running. Null does nothing.
  void SetRecipients(const CReader_RecipientSet* recipients);
  // The dialog's set. Borrowed: valid while the dialog lives; read it after
  // OK and copy what is needed before the dialog goes.
  CReader_RecipientSet* GetRecipients() const { return recipients_.get(); }
  // 0 hides "&Save the setting as a new policy" (a policy being edited).
  void SetShowSaveAsPolicy(int32_t flag) { show_save_as_policy_ = flag; }

  // Set before running, read after OK. cipher 2 AES / 1 RC4 with 16 key
  // bytes; any other pair opens as 128-bit AES.
  int32_t dont_encrypt_metadata = 0;
  int32_t save_as_new_policy = 0;
  int32_t cipher = 2;
  int32_t key_length = 16;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void OnOK() override;

  friend class CReader_CertificateList;

 private:
  HWND List() const;
  int RowCount() const;
  int FirstSelectedRow() const;
  int SelectedCount() const;
  PCCERT_CONTEXT RowCertificate(int row) const;
  void FillList();
  void AppendRow(PCCERT_CONTEXT certificate);
  void UpdateSelectionState();
  void UpdateButtons();
  void ShowSummary(int32_t permissions, bool enabled);
  void FocusList();
  void SelectOnly(int row);
  // True when the key was one of the list keys the dialog handles.
  bool OnListKey(int key);

  void OnImport();
  void OnBrowse();
  void OnRemove();
  void OnDetails();
  void OnPermission();
  void OnAlgorithm(int radio);

  std::unique_ptr<CReader_RecipientSet> recipients_;
  CReader_CertificateList list_;
  int32_t show_save_as_policy_ = 1;
};

#endif  // SECURITY_CREADER_CERTIFICATEDIALOG_H_
