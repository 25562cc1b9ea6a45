// Dialog 1174: the bookstore's sign-in. It asks for the user name and the
// password, offers remember-me (a box the dialog draws: the credentials are
// kept in login.ini and the next start signs in by itself), a link to the
// sign-up page and the proxy settings. It ends with IDOK only after a
// sign-in; the caller then reads user name, password and token. The close
// button ends it with 8. UI thread only.
#ifndef BOOKSTORE_CREADER_DLGLOGIN_H_
#define BOOKSTORE_CREADER_DLGLOGIN_H_

#include <memory>
#include "app/chrome/controls/creader_storedialog.h"

#include "app/chrome/controls/creader_storeedits.h"

class CReader_DlgProxySettings;

class CReader_DlgLogin : public bookstore::CReader_StoreDialog {
 public:
  static constexpr UINT kTemplateId = 1174;
  static constexpr int kUserEdit = 1537;
  static constexpr int kPasswordEdit = 1560;
  static constexpr int kSignIn = 1579;
  static constexpr int kSignUp = 1421;
  static constexpr int kProxySettings = 1589;
  static constexpr int kUserFrame = 1565;
  static constexpr int kPasswordFrame = 1564;
  static constexpr int kClosed = 8;
  static constexpr RECT kRememberBox{111, 192, 231, 217};
  static constexpr COLORREF kEditColor = 0xE4E4E4;

  explicit CReader_DlgLogin(FwWnd* parent = nullptr);
  ~CReader_DlgLogin() override;

  BOOL OnInitDialog() override;
  // The modeless proxy dialog once its button was clicked, else null.
  CReader_DlgProxySettings* GetProxyDialog() const { return proxy_dialog_.get(); }

  bool IsRemembered() const { return remember_; }
  bool IsBusy() const { return busy_; }

  CKL_WideString m_strUserName;
  CKL_WideString m_strPassword;
  CKL_WideString m_strToken;

 protected:
  const char16_t* BackgroundImage() const override { return u"LoginDlg\\tv_Login_bg.png"; }
  void DrawImages(HDC dc, CReaderStyle& style, const RECT& client) override;
  void DrawTexts(HDC dc, const RECT& client) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnLButtonDown(UINT flags, POINT point) override;
  void OnMouseMove(UINT flags, POINT point) override;
  void OnLButtonUp(UINT flags, POINT point) override;
  void OnLButtonDblClk(UINT flags, POINT point) override;
  void OnDestroy() override;

 private:
  void FillFromSettings();
  void OpenProxySettings();
  void OnSignIn();
  void ToggleRemember();
  void MoveBy(POINT point);
  HBRUSH MakeEditBrush();

  HFONT font_ = nullptr;
  bool remember_ = false;
  bool box_pressed_ = false;
  bool dragging_ = false;
  POINT drag_start_{0, 0};
  bool busy_ = false;
  bool ended_ = false;
  CReader_ColorEdit user_;
  CReader_ColorEdit password_;
  bookstore::CReader_ImageButton sign_in_;
  bookstore::CReader_ImageButton sign_up_;
  bookstore::CReader_ImageButton close_;
  bookstore::CReader_ImageButton proxy_;
  // Made on the first click of its button, destroyed with this dialog.
  std::unique_ptr<CReader_DlgProxySettings> proxy_dialog_;
};

#endif  // BOOKSTORE_CREADER_DLGLOGIN_H_
