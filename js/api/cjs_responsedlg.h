// The modal dialog of app.response: a question, an optional label and a
// one-line answer box (made when the dialog opens, beside the label),
// made from template 25601 of the module's pack. OK and Enter take the
// answer; Cancel, Escape and the close box give none.
#ifndef JS_API_CJS_RESPONSEDLG_H_
#define JS_API_CJS_RESPONSEDLG_H_

#include <cstdint>

#include "base/ckl_widestring.h"
#include "js/api/cjs_scriptdialog.h"

class CReader_PageView;
class IJS_ScriptHost;

// Control ids of template 25601 and of the answer box.
enum JSApi_ResponseDialogId : uint32_t {
  kJSResponseDialog = 25601,
  kJSResponseQuestion = 25608,
  kJSResponseOK = 25609,
  kJSResponseCancel = 25610,
  kJSResponseLabel = 25611,
  kJSResponseAnswer = 25612,
};

class CJS_ResponseDlg : public CJS_ScriptDialog {
 public:
  static const FwCmdMap kCommandMap;
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }

  // The room the answer is read with: at most one character less.
  static constexpr int kAnswerRoom = 250;

  // Both borrowed for the dialog's life; the page view may be null.
  CJS_ResponseDlg(IJS_ScriptHost* host, CReader_PageView* page_view);
  ~CJS_ResponseDlg() override;

  void SetQuestion(const CKL_WideString& question) { question_ = question; }
  void SetDefault(const CKL_WideString& answer) { default_ = answer; }
  void SetLabel(const CKL_WideString& label) { label_ = label; }
  void SetPassword(bool password) { password_ = password; }
  // The answer taken by OK (at most 249 characters).
  const CKL_WideString& GetAnswer() const { return answer_; }

  // Runs the dialog over `owner`: IDOK when it ended with OK, IDCANCEL
  // when it ended otherwise, -1 when the template is missing or the window
  // could not be made.
  INT_PTR Run(HWND owner);

  // The buttons' commands.
  void OnButtonOK();
  void OnButtonCancel();

 protected:
  BOOL OnInitDialog() override;
  // Enter, when the dialog manager names IDOK rather than the default
  // button, takes the answer too.
  void OnOK() override { OnButtonOK(); }
  HBRUSH OnCtlColor(HDC dc, FwWnd* control, UINT ctl_type) override;

 private:
  void MakeAnswerBox();

  CKL_WideString question_;
  CKL_WideString default_;
  CKL_WideString label_;
  CKL_WideString answer_;
  bool password_ = false;
  HWND answer_box_ = nullptr;
};

#endif  // JS_API_CJS_RESPONSEDLG_H_
