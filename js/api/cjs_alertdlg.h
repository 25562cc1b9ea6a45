// The modal dialog of app.alert: a message with a stock icon and one of four
// button sets, sized to its message, made from template 25600 of the
// module's pack. Only its four buttons end it: Enter, Escape and the close
// box do nothing, so a script always learns which button was meant.
//
// The dialog takes the mouse capture while it is up so that the release of
// the click that started the script is not lost: released over the dialog,
// it is handed back to the page window once the dialog has ended.
#ifndef JS_API_CJS_ALERTDLG_H_
#define JS_API_CJS_ALERTDLG_H_

#include <cstdint>

#include "base/ckl_widestring.h"
#include "js/api/cjs_scriptdialog.h"

class CReader_PageView;
class IJS_ScriptHost;

// Control ids of template 25600.
enum JSApi_AlertDialogId : uint32_t {
  kJSAlertDialog = 25600,
  kJSAlertMessage = 25602,
  kJSAlertOK = 25603,
  kJSAlertCancel = 25604,
  kJSAlertIcon = 25605,
  kJSAlertYes = 25606,
  kJSAlertNo = 25607,
};

// Button codes the dialog answers.
enum JSApi_AlertAnswer : int32_t {
  kJSAlertAnswerOK = 1,
  kJSAlertAnswerCancel = 2,
  kJSAlertAnswerNo = 3,
  kJSAlertAnswerYes = 4,
};

class CJS_AlertDlg : public CJS_ScriptDialog {
 public:
  static const FwCmdMap kCommandMap;
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }

  // Both borrowed for the dialog's life; the page view may be null.
  CJS_AlertDlg(IJS_ScriptHost* host, CReader_PageView* page_view);
  ~CJS_AlertDlg() override;

  // Stores the message with every line break ("\r\n", "\n\r", "\n", "\r")
  // made one "\r\n".
  void SetMessage(const CKL_WideString& message);
  static CKL_WideString NormaliseLineBreaks(const CKL_WideString& message);
  // 0 OK, 1 OK Cancel, 2 Yes No, 3 Yes No Cancel; any other value OK.
  void SetButtonSet(int32_t button_set) { button_set_ = button_set; }
  // 0 error, 1 warning, 2 question, 3 information; any other value error.
  void SetIcon(int32_t icon) { icon_ = icon; }

  // Runs the dialog over `owner` and answers the button code, 0 when the
  // template is missing or the window could not be made. A mouse release
  // recorded for the page window is posted to it after the dialog ended.
  int32_t Run(HWND owner);

  // The size of the message (lines "\r\n"-separated) on `dc` at most
  // `width_limit` pixels wide: lines wider than the limit count once per
  // piece that fits. The width is at least 300 pixels.
  static SIZE MeasureText(const CKL_WideString& message, HDC dc, int32_t width_limit);

  // The four buttons' commands.
  void OnButtonOK() { EndWith(kJSAlertAnswerOK); }
  void OnButtonCancel() { EndWith(kJSAlertAnswerCancel); }
  void OnButtonYes() { EndWith(kJSAlertAnswerYes); }
  void OnButtonNo() { EndWith(kJSAlertAnswerNo); }

 protected:
  BOOL OnInitDialog() override;
  // Only the four buttons end the dialog.
  void OnOK() override {}
  void OnCancel() override {}
  void OnLButtonDown(UINT flags, POINT point) override;
  void OnLButtonUp(UINT flags, POINT point) override;
  void OnMouseMove(UINT flags, POINT point) override;
  HBRUSH OnCtlColor(HDC dc, FwWnd* control, UINT ctl_type) override;

 private:
  void FitToMessage(int32_t* grown);
  void PlaceButtons(int32_t grown);
  void GiveCaptureBack();
  void EndWith(int32_t code);

  CKL_WideString message_;
  int32_t button_set_ = 0;
  int32_t icon_ = 0;
  int32_t result_ = 0;
  HWND previous_capture_ = nullptr;
  // The mouse release recorded for the page window (no target: none).
  HWND release_target_ = nullptr;
  WPARAM release_flags_ = 0;
  LPARAM release_point_ = 0;
};

#endif  // JS_API_CJS_ALERTDLG_H_
