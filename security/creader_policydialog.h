// CReader_PolicyDialog: "Manage Security Policies", where the user keeps
// named sets of security settings in the policy file (new, copy, delete,
// rename, describe, switch the method, edit the details in the encrypt
// dialogs) and applies one to the active document. The list is loaded when
// the dialog opens and saved when it closes after a change, however it is
// closed.
#ifndef SECURITY_CREADER_POLICYDIALOG_H_
#define SECURITY_CREADER_POLICYDIALOG_H_

#include <cstdint>
#include <memory>

#include "dialogs/creader_filterededit.h"
#include "platform/framework/fw_wnd.h"
#include "security/creader_securitydialog.h"
#include "security/creader_securitysettings.h"

class CReader_PolicyDialog;

// The policy list's keys go to the dialog's handler in place of the list
// view's own moves, so one key press moves the selection once.
class CReader_PolicyListKeys final : public FwWnd {
 public:
  CReader_PolicyDialog* dialog = nullptr;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CReader_PolicyDialog final : public CReader_SecurityDialog {
 public:
  static constexpr uint32_t kTemplateId = 27769;
  enum : int {
    kPolicyList = 27844,
    kMethod = 27846,
    kName = 27858,
    kDescription = 27859,
    kComponents = 27847,
    kDate = 27848,
    kPrinting = 27706,
    kAccessible = 27856,
    kCopying = 27851,
    kUserPassword = 27852,
    kOwnerPassword = 27855,
    kChanges = 27849,
    kPrintingLabel = 27861,
    kAccessibleLabel = 27862,
    kCopyingLabel = 27863,
    kUserPasswordLabel = 27864,
    kOwnerPasswordLabel = 27865,
    kChangesLabel = 27860,
    kEditDetails = 27825,
    kApply = 27857,
    kNew = 27845,
    kCopy = 27824,
    kDelete = 27826,
  };
  // The texts of the dialog's messages and details.
  enum : uint32_t {
    kTextName = 27758,
    kTextConfirmDelete = 27774,
    kTextConfirmMethod = 27775,
    kTextCopy = 27799,
    kTextWithoutMetadata = 27800,
    kTextAllContents = 27801,
    kTextRequired = 27802,
    kTextNotRequired = 27803,
    kTextDuplicateName = 27809,
  };
  static constexpr int kDescriptionLimit = 1000;

  // app is borrowed; parent may be null.
  CReader_PolicyDialog(CReader_App* app, FwWnd* parent);
  ~CReader_PolicyDialog() override;

  // Shows the selected policy and sets the button states.
  void RefreshDetails();
  // 1 when the name in the name edit is another policy's: the message
  // (once), the old name back in the edit, selected and focused.
  int32_t ValidateName(const CKL_WideString& old_name);
  // The list's keys from Space to Down Arrow; false for any other key.
  bool OnListKey(UINT key);

  // Borrowed: valid while the dialog lives.
  const CReader_PolicyList& GetPolicies() const { return policies_; }
  bool IsDirty() const { return dirty_; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnOK() override;
  void OnCancel() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  HWND Item(int id) const;
  int SelectedRow() const;
  // The policy of the edit index, else of the selected row; null for none.
  CReader_SecuritySettings* EditedPolicy() const;
  void SelectRow(int row, bool scroll);
  void InsertRow(int row, const CReader_SecuritySettings* record);
  void SetRowText(int row, const CKL_WideString& text);
  // Appends the record with a row, selected, and the focus in the name
  // edit.
  void AddPolicy(CReader_SecuritySettings* record, bool scroll);
  void SelectMethod(int32_t is_certificate);
  CKL_WideString EditText(int id) const;
  // Runs the focus-loss handling of the edit that has the focus.
  void CommitPendingEdit();
  void OnNew();
  void OnCopy();
  void OnDelete();
  void OnEditDetails();
  bool EditPasswordDetails(CReader_PasswordSettings* policy);
  bool EditCertificateDetails(CReader_CertificateSettings* policy);
  void OnMethodChange();
  void OnApply();
  void OnNameKillFocus();
  void OnDescriptionChange();
  void OnDescriptionKillFocus();
  // Commits a pending edit by taking the focus, saves a changed list and
  // ends the dialog.
  void Close(int result);
  void Changed(CReader_SecuritySettings* policy);

  CReader_PolicyList policies_;
  CReader_FilteredEdit name_edit_;
  CReader_FilteredEdit description_edit_;
  CReader_PolicyListKeys list_keys_;
  int edit_index_ = -1;
  bool dirty_ = false;
  bool message_guard_ = true;
  bool cutting_ = false;
};

#endif  // SECURITY_CREADER_POLICYDIALOG_H_
