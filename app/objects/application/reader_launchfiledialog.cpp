#include "app/objects/application/reader_launchfiledialog.h"

#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/reader_passworddialog.h"
#include "app/objects/ui/creader_uimanager.h"
#include "platform/controls/win_dialog.h"
#include "platform/system/win_module.h"
#include "platform/win/win.h"
#include "reader_objects_ids.h"

namespace reader_launch_dialog {

struct State {
  const CKL_WideString* file;
  const CKL_WideString* notice;
  Reader_LaunchAnswer answer;
};

INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(dialog, DWLP_USER, lparam);
    auto* state = reinterpret_cast<State*>(lparam);
    CReader_App* app = Reader_GetApp();
    CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
    if (CReader_DialogThemer* themer = ui ? ui->GetThemer() : nullptr) themer->Apply(dialog);
    Reader_TranslateDialog(dialog, MAKEINTRESOURCEW(IDD_LAUNCH_FILE));
    CKL_WideString warning;
    Reader_LoadString(warning, IDS_LAUNCH_WARNING);
    SetDlgItemTextW(dialog, IDC_LAUNCH_WARNING, static_cast<const char16_t*>(warning));
    SetDlgItemTextW(dialog, IDC_LAUNCH_PATH, static_cast<const char16_t*>(*state->file));
    SetDlgItemTextW(dialog, IDC_LAUNCH_PARAMETERS, static_cast<const char16_t*>(*state->notice));
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  const int id = LOWORD(wparam);
  if (id != IDOK && id != IDCANCEL) return FALSE;
  auto* state = reinterpret_cast<State*>(GetWindowLongPtrW(dialog, DWLP_USER));
  state->answer.open = id == IDOK;
  state->answer.dont_ask_again = IsDlgButtonChecked(dialog, IDC_LAUNCH_DONT_ASK) == BST_CHECKED;
  EndDialog(dialog, id);
  return TRUE;
}

}  // namespace reader_launch_dialog

Reader_LaunchAnswer Reader_AskLaunchFile(HWND parent, const CKL_WideString& file,
                                         const CKL_WideString& notice) {
  Reader_RegisterObjectResources();
  reader_launch_dialog::State state{&file, &notice, {}};
  DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_LAUNCH_FILE), parent,
                  reader_launch_dialog::DialogProc, reinterpret_cast<LPARAM>(&state));
  return state.answer;
}
