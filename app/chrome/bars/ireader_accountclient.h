// The bookstore account as the caption bar sees it: the saved login, the
// sign-in request and the account dialogs. The bookstore client installs
// the one process-wide client; without one nothing is saved, no sign-in
// succeeds and every dialog answers "cancelled" without showing.
//
// Secrets: a password travels only in memory, from the saved record or the
// login dialog to the sign-in request and the main frame's account fields;
// nothing here logs it, writes it or puts it in a window text.
#ifndef APP_CHROME_BARS_IREADER_ACCOUNTCLIENT_H_
#define APP_CHROME_BARS_IREADER_ACCOUNTCLIENT_H_

#include "base/ckl_widestring.h"
#include "platform/gdi/gdi_types.h"

// Dialog templates of the account client.
inline constexpr UINT kReaderLoginDialogId = 1174;
inline constexpr UINT kReaderAccountSettingsDialogId = 1186;
inline constexpr UINT kReaderLogoutDialogId = 1196;
inline constexpr UINT kReaderStoreMessageBoxId = 1202;
// The size the settings popup takes.
inline constexpr int kReaderAccountSettingsWidth = 118;
inline constexpr int kReaderAccountSettingsHeight = 183;
// The logout dialog's result code for "sign out".
inline constexpr int kReaderLogoutSignOut = 1;

class IReader_AccountClient {
 public:
  virtual ~IReader_AccountClient() = default;
  // The saved login: true when there is one, with its user name, password
  // and automatic-login text ("1": sign in at start).
  virtual bool LoadLogin(CKL_WideString& user, CKL_WideString& password,
                         CKL_WideString& auto_login) = 0;
  // Asks the bookstore service; true with the token when it accepted.
  virtual bool SignIn(const CKL_WideString& user, const CKL_WideString& password,
                      CKL_WideString& token) = 0;
  // The login dialog over owner: IDOK with the signed-in user, password
  // and token, else IDCANCEL.
  virtual INT_PTR RunLoginDialog(HWND owner, CKL_WideString& user, CKL_WideString& password,
                                 CKL_WideString& token) = 0;
  // The logout dialog: IDOK with its result code, else IDCANCEL.
  virtual INT_PTR RunLogoutDialog(HWND owner, int& result_code) = 0;
  // The settings popup with its top-left corner at a screen point.
  virtual INT_PTR RunSettingsPopup(HWND owner, POINT screen) = 0;
};

// Borrowed: the client must outlive its installation; null uninstalls.
void Reader_SetAccountClient(IReader_AccountClient* client);
IReader_AccountClient* Reader_GetAccountClient();

// The saved login record, one per process, made on first use.
class CReader_LoginRecord {
 public:
  // Borrowed: lives until the process ends.
  static CReader_LoginRecord* Get();
  // Non-zero when the client had a saved login and it was read.
  int Load();
  bool IsLoaded() const { return loaded_; }
  // Loaded and its automatic-login text is "1".
  bool IsAutoLogin() const;
  const CKL_WideString& GetUserName() const { return user_; }
  const CKL_WideString& GetPassword() const { return password_; }
  // Forgets what was read (the password with it).
  void Clear();

 private:
  CKL_WideString user_;
  CKL_WideString password_;
  CKL_WideString auto_login_;
  bool loaded_ = false;
};

// Non-zero when the service accepted the sign-in; token is filled then and
// emptied otherwise.
int Reader_AccountLogin(const CKL_WideString& user, const CKL_WideString& password,
                        CKL_WideString& token);

// The modal sign-in dialog; after IDOK it holds the signed-in account.
class CReader_LoginDlg {
 public:
  explicit CReader_LoginDlg(HWND owner) : owner_(owner) {}
  INT_PTR DoModal();
  CKL_WideString m_strUserName;
  CKL_WideString m_strPassword;
  CKL_WideString m_strToken;

 private:
  HWND owner_;
};

// The modal sign-out dialog; after IDOK m_nResult is its result code.
class CReader_LogoutDlg {
 public:
  explicit CReader_LogoutDlg(HWND owner) : owner_(owner) {}
  INT_PTR DoModal();
  int m_nResult = 0;

 private:
  HWND owner_;
};

// The account settings popup, shown modally with its top-left corner at a
// screen point, 118 x 183 pixels.
class CReader_AccountSettingsPopup {
 public:
  CReader_AccountSettingsPopup(HWND owner, POINT screen) : owner_(owner), at_(screen) {}
  INT_PTR DoModal();
  POINT GetPosition() const { return at_; }

 private:
  HWND owner_;
  POINT at_;
};

#endif  // APP_CHROME_BARS_IREADER_ACCOUNTCLIENT_H_
