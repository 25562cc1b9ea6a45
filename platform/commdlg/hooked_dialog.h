// The frame the colour and font dialogs share: which template makes the
// dialog (ours under "user32.dll", the caller's by name, or the caller's in
// memory), the caller's hook seeing each message before the dialog's own
// handling, and the error each way of failing reports.
#ifndef PLATFORM_COMMDLG_HOOKED_DIALOG_H_
#define PLATFORM_COMMDLG_HOOKED_DIALOG_H_

#include "platform/controls/win_dialog.h"
#include "platform/system/win_types.h"

namespace plat::commdlg {

typedef UINT_PTR (*CommonHookProc)(HWND, UINT, WPARAM, LPARAM);

// Where the template comes from and who hooks it, as the caller's record
// says.
struct DialogSetup {
  int standard_id = 0;               // the layer's template
  bool use_template = false;         // *_ENABLETEMPLATE: instance + name
  bool use_template_handle = false;  // *_ENABLETEMPLATEHANDLE: memory
  HINSTANCE instance = nullptr;      // the module, or the memory handle
  LPCWSTR template_name = nullptr;
  bool use_hook = false;
  CommonHookProc hook = nullptr;
  LPARAM hook_param = 0;  // WM_INITDIALOG's lParam to the hook: the record
  HWND owner = nullptr;
};

class HookedDialog {
 public:
  virtual ~HookedDialog() = default;

  // Runs the dialog modally. Returns the value it ended with, or -1 with
  // the CDERR_* code in *error (CDERR_NOHOOK, CDERR_NOHINSTANCE,
  // CDERR_NOTEMPLATE, CDERR_FINDRESFAILURE, CDERR_DIALOGFAILURE).
  INT_PTR Run(const DialogSetup& setup, DWORD* error);

 protected:
  // The dialog's own handling, after the hook declined the message.
  virtual INT_PTR OnMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) = 0;
  HWND dialog() const { return dialog_; }

 private:
  static INT_PTR Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

  HWND dialog_ = nullptr;
  CommonHookProc hook_ = nullptr;
  LPARAM hook_param_ = 0;
};

// Rounds a * b / c to the nearest integer, halves away from zero; 0 for
// c == 0 (as the Windows helper of that job).
int MulDivRound(int a, int b, int c);

}  // namespace plat::commdlg

#endif  // PLATFORM_COMMDLG_HOOKED_DIALOG_H_
