// CReader_PasswordSecurityDialog: "Password Encrypt", where the user sets
// the open and permissions passwords, the permissions, the algorithm and
// whether metadata stays clear. It applies nothing; its caller fills it,
// runs it and reads it.
#ifndef SECURITY_CREADER_PASSWORDSECURITYDIALOG_H_
#define SECURITY_CREADER_PASSWORDSECURITYDIALOG_H_

#include <cstdint>

#include "security/creader_securitydialog.h"

class CReader_PasswordSecurityDialog final : public CReader_SecurityDialog {
 public:
  enum : int {
    kRequireOpen = 27831,
    kOpenPassword = 27832,
    kOpenConfirm = 27833,
    kAddRestriction = 27834,
    kPermissionsPassword = 27835,
    kPermissionsConfirm = 27836,
    kPermissionButton = 27837,
    kAES128 = 27828,
    kAES256 = 27838,
    kRC4 = 27829,
    kDontEncryptMetadata = 27827,
    kSaveAsPolicy = 27830,
    kPrintingText = 27706,
    kAccessibleText = 27856,
    kCopyingText = 27851,
    kChangesText = 27849,
  };
  // The mask of the bits the permission dialog decides; the others are set.
  static constexpr int32_t kPermissionMask = 0xF3F;
  static constexpr int kPasswordLimit = 32;
  // The balloon's delays, in milliseconds.
  static constexpr int kBalloonShowMs = 30000;

  CReader_PasswordSecurityDialog(CReader_App* app, FwWnd* parent);
  ~CReader_PasswordSecurityDialog() override;

  // The value of both boxes of a section.
  void SetOpenPassword(const CKL_WideString& text);
  void SetPermissionsPassword(const CKL_WideString& text);
  // The value of the first box when its section is on, else empty; empty
  // too while the value is unknown.
  CKL_WideString GetOpenPassword();
  CKL_WideString GetPermissionsPassword();
  void SetShowSaveAsPolicy(int32_t flag) { show_save_as_policy_ = flag; }

  // The control a balloon last popped at (0 for none) and whether it shows.
  int GetBalloonControl() const { return balloon_control_; }
  bool IsBalloonShown() const { return balloon_shown_; }

  int32_t require_open_password = 0;
  int32_t add_restriction = 0;
  int32_t dont_encrypt_metadata = 0;
  int32_t save_as_new_policy = 0;
  int32_t cipher = 2;
  int32_t key_length = 16;
  int32_t open_password_changed = 0;
  int32_t permissions_password_changed = 0;
  int32_t permissions = -4;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  bool IsAES256() const { return cipher == 2 && key_length == 32; }
  void TakeControlValues();
  void EnableSections();
  void UpdateOkState();
  void ShowSummary();
  void OnRequireOpen();
  void OnAddRestriction();
  void OnAlgorithm(int radio);
  void OnPermissionButton();
  void CreateBalloon();
  void PopBalloon(int control_id);
  void HideBalloon();
  // Focuses the box with its whole text selected.
  void FocusAll(int control_id);

  CReader_SecurityPasswordBox open_;
  CReader_SecurityPasswordBox open_confirm_;
  CReader_SecurityPasswordBox permissions_box_;
  CReader_SecurityPasswordBox permissions_confirm_;
  int32_t show_save_as_policy_ = 1;
  bool initialising_ = false;
  HWND balloon_ = nullptr;
  int balloon_control_ = 0;
  bool balloon_shown_ = false;
};

#endif  // SECURITY_CREADER_PASSWORDSECURITYDIALOG_H_
