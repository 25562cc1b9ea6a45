// What the dialog manager's files share: the per-dialog state.
#ifndef PLATFORM_CONTROLS_INTERNAL_DIALOG_INTERNAL_H_
#define PLATFORM_CONTROLS_INTERNAL_DIALOG_INTERNAL_H_

#include <cstddef>
#include <functional>

#include "platform/controls/win_dialog.h"
#include "platform/resources/resource_templates.h"

namespace plat {
namespace dialog_detail {

struct DialogState {
  HFONT font = nullptr;  // the template font; null: the system font
  bool own_font = false;
  int base_x = kSystemDialogBaseX;
  int base_y = kSystemDialogBaseY;
  HWND saved_focus = nullptr;
  UINT default_id = IDOK;
  bool modal = false;
  DialogTemplateSource source;
};

void RegisterDialogClass();
// The DM_GETDEFID id, IDOK when the dialog names none.
UINT DefaultIdOf(HWND dialog);
bool IsModal(HWND dialog);
// The dialogs whose state the manager keeps (for tests).
size_t DialogStateCount();
// Called by a control of a dialog that gained the focus (by the mouse as
// well): the default-button look follows it.
void FollowFocus(HWND control);
// Creates a dialog of a parsed template (null with the last error set).
HWND CreateFromParsed(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC proc,
                      LPARAM param, bool modal);
// Runs a modal dialog to its end and destroys it; extra sees each message
// before the dialog keyboard interface does.
INT_PTR RunModalDialog(HWND dialog, HWND owner, std::function<bool(MSG*)> extra = {},
                       bool disable_owner = true);

}  // namespace dialog_detail
}  // namespace plat

#endif  // PLATFORM_CONTROLS_INTERNAL_DIALOG_INTERNAL_H_
