// Dialog 1211: asks whether the program may close while books are open in
// other tabs. IDCANCEL stops the closing.
#ifndef DIALOGS_CREADER_DLGCLOSEPROMPT_H_
#define DIALOGS_CREADER_DLGCLOSEPROMPT_H_

#include "platform/framework/fw_dialog.h"

class CReader_DlgClosePrompt : public FwDialog {
 public:
  static constexpr UINT kTemplateId = 1211;

  explicit CReader_DlgClosePrompt(FwWnd* parent = nullptr) : FwDialog(kTemplateId, parent) {}
};

#endif  // DIALOGS_CREADER_DLGCLOSEPROMPT_H_
