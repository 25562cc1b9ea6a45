// "JavaScript Edition" (template 30003 of the dialog service's pack): the
// script in a line-numbered edit with OK and Cancel. The "GlobalWnd"
// module's dialog service answers EditJavaScript with it.
#ifndef DIALOGS_CREADER_JAVASCRIPTEDITDLG_H_
#define DIALOGS_CREADER_JAVASCRIPTEDITDLG_H_

#include <cstdint>

#include "base/ckl_widestring.h"
#include "dialogs/creader_linenumberedit.h"
#include "dialogs/reader_globalwndpack.h"

class CReader_JavaScriptEditDlg : public CReader_GlobalWndDialog {
 public:
  static constexpr UINT kTemplateId = 30003;
  static constexpr int kScriptEdit = 30010;

  CReader_JavaScriptEditDlg(const CKL_WideString& script, FwWnd* parent);

  // The edited text once the dialog ended with OK.
  const CKL_WideString& GetScript() const { return script_; }

  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CKL_WideString script_;
  CReader_LineNumberEdit edit_;
};

// Runs the editor over the parent on *script: 1 with the edited text in
// *script when the user pressed OK, 0 (script untouched) otherwise.
int32_t Reader_EditJavaScript(HWND parent, CKL_WideString* script);

#endif  // DIALOGS_CREADER_JAVASCRIPTEDITDLG_H_
