// Dialog 1049 "Command Line Help": the command-line switches and what they
// do, shown when a usage request meets a running main window.
#ifndef APP_DIALOGS_CREADER_DLGCOMMANDLINEHELP_H_
#define APP_DIALOGS_CREADER_DLGCOMMANDLINEHELP_H_

#include "platform/framework/fw_dialog.h"

class CReader_DlgCommandLineHelp : public FwDialog {
 public:
  static constexpr UINT kTemplateId = 1049;

  explicit CReader_DlgCommandLineHelp(FwWnd* parent = nullptr);

  BOOL OnInitDialog() override;
};

#endif  // APP_DIALOGS_CREADER_DLGCOMMANDLINEHELP_H_
