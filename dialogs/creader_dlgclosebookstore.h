// Dialog 879: asks before all tabs close while the bookstore tab is
// active, with a check box that stops the question from then on. Drawn in
// the bookstore's skin pictures while the skinned look is current; its
// two texts are built in and never translated.
#ifndef DIALOGS_CREADER_DLGCLOSEBOOKSTORE_H_
#define DIALOGS_CREADER_DLGCLOSEBOOKSTORE_H_

#include "dialogs/creader_imagebutton.h"
#include "platform/framework/fw_dialog.h"

class CReader_Preferences;

class CReader_DlgCloseBookstore : public FwDialog {
 public:
  static constexpr UINT kTemplateId = 879;
  static constexpr int kCloseBox = 1513;
  static constexpr int kWidth = 460;
  static constexpr int kHeight = 300;
  static constexpr RECT kCheckRect{110, 145, 455, 175};
  static constexpr COLORREF kTextColor = RGB(102, 102, 102);

  // preferences: borrowed for the dialog's life; OK writes
  // bPromptCloseTabs into it (the caller saves the record).
  CReader_DlgCloseBookstore(CReader_Preferences* preferences, FwWnd* parent = nullptr);
  ~CReader_DlgCloseBookstore() override;

  BOOL OnInitDialog() override;
  // IDOK ("Close Tabs") or IDCANCEL.
  void OnOK() override;
  bool IsChecked() const { return checked_; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnEraseBkgnd(HDC dc) override;
  void OnPaint() override;
  void OnLButtonDown(UINT flags, POINT point) override;
  void OnLButtonUp(UINT flags, POINT point) override;
  void OnLButtonDblClk(UINT flags, POINT point) override;

 private:
  void Toggle();

  CReader_Preferences* preferences_;
  dialogs::CReader_ImageButton ok_;
  dialogs::CReader_ImageButton cancel_;
  dialogs::CReader_ImageButton close_;
  HFONT font_ = nullptr;
  RECT check_{};
  bool checked_ = false;
  bool pressed_ = false;
};

#endif  // DIALOGS_CREADER_DLGCLOSEBOOKSTORE_H_
