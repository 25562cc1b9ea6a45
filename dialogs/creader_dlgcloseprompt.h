// Dialog 1211: asked while books are open in tabs, whether to close the
// whole program ("关闭客户端") or only the book being read ("关闭当前阅读"),
// in the store dialogs' skinned look. Its check box "总是关闭客户端" stops
// the question from then on (bPromptClose, which the caller saves) and,
// while ticked, disables closing only the book. IDCANCEL stops the
// program's closing.
#ifndef DIALOGS_CREADER_DLGCLOSEPROMPT_H_
#define DIALOGS_CREADER_DLGCLOSEPROMPT_H_

#include "app/chrome/controls/creader_storedialog.h"
#include "app/chrome/controls/creader_storeedits.h"

class CReader_Preferences;

class CReader_DlgClosePrompt : public bookstore::CReader_StoreDialog {
 public:
  static constexpr UINT kTemplateId = 1211;
  static constexpr int kCloseClient = 1421;
  static constexpr int kCloseBook = 1513;
  static constexpr int kCloseBox = 1601;
  static constexpr int kAlways = 1604;
  static constexpr int kQuestion = 1597;
  static constexpr int kAlwaysLabel = 1605;
  static constexpr COLORREF kTextColor = 0x707070;

  // preferences: borrowed for the dialog's life (null: nothing written).
  explicit CReader_DlgClosePrompt(FwWnd* parent = nullptr,
                                  CReader_Preferences* preferences = nullptr);

  BOOL OnInitDialog() override;
  bool IsTicked() const { return ticked_ != 0; }

 protected:
  const char16_t* BackgroundImage() const override { return u"LoginDlg\\tv_msgbox_bg.png"; }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnLButtonDown(UINT flags, POINT point) override;
  void OnLButtonUp(UINT flags, POINT point) override;

 private:
  void CloseActiveBook();

  CReader_Preferences* preferences_;
  int ticked_ = 0;
  HFONT font_ = nullptr;
  bookstore::CReader_ImageButton close_client_;
  bookstore::CReader_ImageButton close_book_;
  bookstore::CReader_ImageButton close_box_;
  CReader_TextEdit question_;
  CReader_TextEdit label_;
};

#endif  // DIALOGS_CREADER_DLGCLOSEPROMPT_H_
