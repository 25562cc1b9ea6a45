// Dialog 1049 "Command Line Help": the command-line switches and what they
// do, shown when a usage request meets a running main window.
#ifndef DIALOGS_CREADER_DLGCOMMANDLINEHELP_H_
#define DIALOGS_CREADER_DLGCOMMANDLINEHELP_H_

#include "platform/framework/fw_dialog.h"

class CReader_DlgCommandLineHelp : public FwDialog {
 public:
  static constexpr UINT kTemplateId = 1049;

  explicit CReader_DlgCommandLineHelp(FwWnd* parent = nullptr);

  BOOL OnInitDialog() override;
};

#endif  // DIALOGS_CREADER_DLGCOMMANDLINEHELP_H_
