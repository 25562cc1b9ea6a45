// Dialog 1184: the bookstore client's about box: the program's version, the
// publisher's notice and a strip of scrolling acknowledgements. OK, the
// close button and Enter end it with IDOK, Escape with IDCANCEL.
#ifndef BOOKSTORE_CREADER_DLGABOUT_H_
#define BOOKSTORE_CREADER_DLGABOUT_H_

#include "app/chrome/controls/cklcreditstatic.h"
#include "app/chrome/controls/creader_storedialog.h"

class CReader_DlgAbout : public bookstore::CReader_StoreDialog {
 public:
  static constexpr UINT kTemplateId = 1184;
  static constexpr int kOk = 1566;
  static constexpr int kCredits = 1243;
  static constexpr UINT kCreditsString = 62017;

  explicit CReader_DlgAbout(FwWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  const CKL_WideString& GetVersion() const { return version_; }
  const CKLCreditStatic& GetCredits() const { return credits_; }
  // The version shown: the file version cut before its last ".".
  static CKL_WideString ShownVersion(const CKL_WideString& file_version);

 protected:
  const char16_t* BackgroundImage() const override { return u"LoginDlg\\tv_msgbox_bg.png"; }
  void DrawImages(HDC dc, CReaderStyle& style, const RECT& client) override;
  void DrawTexts(HDC dc, const RECT& client) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  CKL_WideString version_;
  HFONT version_font_ = nullptr;
  HFONT notice_font_ = nullptr;
  CKLCreditStatic credits_;
  bookstore::CReader_ImageButton ok_;
  bookstore::CReader_ImageButton close_;
};

#endif  // BOOKSTORE_CREADER_DLGABOUT_H_
