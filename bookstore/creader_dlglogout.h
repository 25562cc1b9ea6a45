// Dialog 1196: the bookstore's sign-out. Its button sends the "logout"
// request with the signed-in account's token; it ends with IDOK and result
// code 1 once the service signed the account out (or no longer knew the
// sign-in), and with 8 from its close button (result code -1). The caller
// then clears the account. UI thread only.
#ifndef BOOKSTORE_CREADER_DLGLOGOUT_H_
#define BOOKSTORE_CREADER_DLGLOGOUT_H_

#include "app/chrome/controls/creader_storedialog.h"

class CReader_DlgLogout : public bookstore::CReader_StoreDialog {
 public:
  static constexpr UINT kTemplateId = 1196;
  static constexpr int kSignOut = 1576;
  static constexpr int kClosed = 8;
  static constexpr RECT kTextArea{68, 100, 396, 200};

  explicit CReader_DlgLogout(FwWnd* parent = nullptr);

  BOOL OnInitDialog() override;

  int m_nResult = -1;

 protected:
  const char16_t* BackgroundImage() const override { return u"LoginDlg\\tv_Logout_bg.png"; }
  void DrawTexts(HDC dc, const RECT& client) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void OnSignOut();

  HFONT font_ = nullptr;
  bool busy_ = false;
  bool ended_ = false;
  bookstore::CReader_ImageButton sign_out_;
  bookstore::CReader_ImageButton close_;
};

#endif  // BOOKSTORE_CREADER_DLGLOGOUT_H_
