// What the script dialogs share: their templates come from the module's own
// pack, and their owner is a window of the application that the framework
// does not know as an object.
#ifndef JS_API_CJS_SCRIPTDIALOG_H_
#define JS_API_CJS_SCRIPTDIALOG_H_

#include <cstdint>

#include "platform/framework/fw_dialog.h"

// Names an owner window for one modal run without taking it over. Lives on
// the stack of the run; the window is neither attached nor destroyed.
class JSApi_ScriptDialogOwner : public FwWnd {
 public:
  explicit JSApi_ScriptDialogOwner(HWND owner) { m_hWnd = owner; }
  ~JSApi_ScriptDialogOwner() override { m_hWnd = nullptr; }
};

// Binds template `template_id` of the module's pack to the dialog for
// DoModal, tagged with that id as its source; the parent is borrowed for
// the run. False when the pack has no such template.
bool JSApi_BindScriptDialog(FwDialog& dialog, uint32_t template_id, FwWnd* parent);

#endif  // JS_API_CJS_SCRIPTDIALOG_H_
