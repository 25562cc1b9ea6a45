// Dialog 1185: feedback to the bookstore. The user picks a type (fault,
// improvement, other), writes the feedback and may leave a phone number
// and an e-mail address; send checks them in order and posts the
// "userFeedback" request. A successful send closes the dialog, then says
// so; a refusal keeps it open with its message. UI thread only.
#ifndef BOOKSTORE_CREADER_DLGFEEDBACK_H_
#define BOOKSTORE_CREADER_DLGFEEDBACK_H_

#include "app/chrome/controls/creader_storedialog.h"
#include "app/chrome/controls/creader_storeedits.h"
#include "dialogs/creader_skinradiobutton.h"

class CReader_DlgFeedback : public bookstore::CReader_StoreDialog {
 public:
  static constexpr UINT kTemplateId = 1185;
  static constexpr int kFault = 1421;
  static constexpr int kImprovement = 1574;
  static constexpr int kOther = 1575;
  static constexpr int kContent = 1571;
  static constexpr int kEmail = 1572;
  static constexpr int kPhone = 1573;
  static constexpr int kSend = 14221;
  static constexpr int kCancel = 14251;
  static constexpr COLORREF kContentBack = 0xF8F8F8;
  static constexpr COLORREF kTextColor = 0x707070;

  explicit CReader_DlgFeedback(FwWnd* parent = nullptr);
  ~CReader_DlgFeedback() override;

  BOOL OnInitDialog() override;
  const CKL_WideString& GetType() const { return type_; }

  // The first refusal of the typed values (empty when they may be sent):
  // the type, then the content, the e-mail and the phone number.
  static CKL_WideString CheckInput(const CKL_WideString& type, const CKL_WideString& content,
                                   const CKL_WideString& phone, const CKL_WideString& email);

 protected:
  void DrawImages(HDC dc, CReaderStyle& style, const RECT& client) override;
  const char16_t* BackgroundImage() const override { return u"LoginDlg\\tv_feedback_bg.png"; }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  HBRUSH OnCtlColor(HDC dc, FwWnd* control, UINT ctl_type) override;

 private:
  void ChooseType(int id);
  void OnSend();
  CKL_WideString TextOf(const CReader_TextEdit& edit) const;

  CKL_WideString type_;
  HFONT font_ = nullptr;
  HBRUSH content_brush_ = nullptr;
  CReader_SkinRadioButton types_[3];
  CReader_TextEdit content_;
  CReader_TextEdit phone_;
  CReader_TextEdit email_;
  bookstore::CReader_ImageButton send_;
  bookstore::CReader_ImageButton cancel_;
  bookstore::CReader_ImageButton close_;
};

#endif  // BOOKSTORE_CREADER_DLGFEEDBACK_H_
