// Dialog 25601: asks the user for one line of text, with a question, a
// title, an optional label before the entry field, a default text and a
// password mode. The entry field is made at run time on the label's line.
#ifndef DIALOGS_CREADER_DLGINPUTTEXT_H_
#define DIALOGS_CREADER_DLGINPUTTEXT_H_

#include "base/ckl_widestring.h"
#include "platform/framework/fw_dialog.h"

class CReader_DlgInputText : public FwDialog {
 public:
  static constexpr UINT kTemplateId = 25601;
  static constexpr int kQuestionText = 25608;
  static constexpr int kOkButton = 25609;
  static constexpr int kCancelButton = 25610;
  static constexpr int kLabelText = 25611;
  static constexpr int kEntryField = 25612;
  // The longest answer OK takes; longer text is cut.
  static constexpr int kMaxAnswer = 249;

  explicit CReader_DlgInputText(FwWnd* parent = nullptr);
  ~CReader_DlgInputText() override;

  void SetTitle(const CKL_WideString& title) { title_ = title; }
  void SetQuestion(const CKL_WideString& question) { question_ = question; }
  void SetDefaultText(const CKL_WideString& text) { default_text_ = text; }
  void SetLabel(const CKL_WideString& label) { label_ = label; }
  void SetPassword(bool password) { password_ = password; }
  // The typed text after the dialog ended with OK; empty otherwise.
  const CKL_WideString& GetResult() const { return result_; }

  BOOL OnInitDialog() override;
  // Enter and the "&OK" button.
  void OnOK() override;
  // Esc, the close box and the "&Cancel" button.
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  HBRUSH OnCtlColor(HDC dc, FwWnd* control, UINT ctl_type) override;

 private:
  void PlaceEntryField();
  void DestroyEntryField();

  CKL_WideString title_;
  CKL_WideString question_;
  CKL_WideString default_text_;
  CKL_WideString label_;
  CKL_WideString result_;
  bool password_ = false;
  HWND entry_ = nullptr;
  HBRUSH label_brush_ = nullptr;
};

#endif  // DIALOGS_CREADER_DLGINPUTTEXT_H_
