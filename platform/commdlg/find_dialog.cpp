// The find and replace dialogs: modeless, reporting every request to their
// owner through the registered "commdlg_FindReplace" message with the
// caller's own record, whose Flags and buffers are updated first.
#include <algorithm>
#include <memory>
#include <string>

#include "commdlg_ids.h"
#include "platform/commdlg/commdlg_api.h"
#include "platform/commdlg/commdlg_init.h"
#include "platform/controls/win_dialog.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_module.h"
#include "platform/win/win.h"

namespace plat::commdlg {
namespace find_detail {

constexpr char16_t kStateProp[] = u"plat.commdlg.find";

struct FindState {
  FINDREPLACEW* record;
  bool replace;
  LPFRHOOKPROC hook;  // null without FR_ENABLEHOOK
  UINT find_message;
  UINT help_message;
  // Set once the dialog exists: from then on its WM_DESTROY frees the state.
  bool window_owns = false;
};

FindState* StateOf(HWND dialog) { return static_cast<FindState*>(GetPropW(dialog, kStateProp)); }

std::u16string ItemText(HWND dialog, int id) {
  HWND item = GetDlgItem(dialog, id);
  if (!item) return {};
  std::u16string text(static_cast<size_t>(GetWindowTextLengthW(item)) + 1, u'\0');
  const int n = GetWindowTextW(item, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<size_t>(std::max(n, 0)));
  return text;
}

// The caller's text, read no further than its buffer's declared length
// even when it lacks a terminator.
std::u16string BufferText(LPCWSTR buffer, WORD capacity) {
  if (!buffer) return {};
  size_t n = 0;
  while (n < capacity && buffer[n]) ++n;
  return std::u16string(buffer, n);
}

// Copies into a caller's buffer of `capacity` characters, cut to fit.
void CopyOut(const std::u16string& text, LPWSTR buffer, WORD capacity) {
  if (!buffer || capacity == 0) return;
  const size_t n = std::min<size_t>(text.size(), capacity - 1u);
  std::copy_n(text.data(), n, buffer);
  buffer[n] = 0;
}

// Hides (or disables) a control when the caller's flag asks for it.
void Restrict(HWND dialog, int id, bool hide, bool disable) {
  HWND item = GetDlgItem(dialog, id);
  if (!item) return;
  if (hide) ShowWindow(item, SW_HIDE);
  if (disable) EnableWindow(item, FALSE);
}

void UpdateButtons(HWND dialog) {
  HWND box = GetDlgItem(dialog, IDC_FR_FIND_WHAT);
  if (!box) return;  // a caller's template without the box: its buttons stay as made
  const BOOL any = GetWindowTextLengthW(box) > 0;
  for (int id : {IDOK, IDC_FR_REPLACE, IDC_FR_REPLACE_ALL})
    if (HWND button = GetDlgItem(dialog, id)) EnableWindow(button, any);
}

void InitControls(HWND dialog, const FindState& s) {
  const FINDREPLACEW& r = *s.record;
  const DWORD f = r.Flags;
  SendDlgItemMessageW(dialog, IDC_FR_FIND_WHAT, EM_LIMITTEXT, std::max(1, r.wFindWhatLen - 1), 0);
  SetDlgItemTextW(dialog, IDC_FR_FIND_WHAT, BufferText(r.lpstrFindWhat, r.wFindWhatLen).c_str());
  SendDlgItemMessageW(dialog, IDC_FR_FIND_WHAT, EM_SETSEL, 0, -1);
  if (s.replace) {
    SendDlgItemMessageW(dialog, IDC_FR_REPLACE_WITH, EM_LIMITTEXT,
                        std::max(1, r.wReplaceWithLen - 1), 0);
    SetDlgItemTextW(dialog, IDC_FR_REPLACE_WITH,
                    BufferText(r.lpstrReplaceWith, r.wReplaceWithLen).c_str());
  }
  CheckDlgButton(dialog, IDC_FR_WHOLE_WORD, (f & FR_WHOLEWORD) ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dialog, IDC_FR_MATCH_CASE, (f & FR_MATCHCASE) ? BST_CHECKED : BST_UNCHECKED);
  if (GetDlgItem(dialog, IDC_FR_UP) && GetDlgItem(dialog, IDC_FR_DOWN))
    CheckRadioButton(dialog, IDC_FR_UP, IDC_FR_DOWN, (f & FR_DOWN) ? IDC_FR_DOWN : IDC_FR_UP);
  Restrict(dialog, IDC_FR_WHOLE_WORD, f & FR_HIDEWHOLEWORD, f & FR_NOWHOLEWORD);
  Restrict(dialog, IDC_FR_MATCH_CASE, f & FR_HIDEMATCHCASE, f & FR_NOMATCHCASE);
  for (int id : {IDC_FR_DIRECTION, IDC_FR_UP, IDC_FR_DOWN})
    Restrict(dialog, id, f & FR_HIDEUPDOWN, f & FR_NOUPDOWN);
  Restrict(dialog, IDC_FR_HELP, !(f & FR_SHOWHELP), false);
  UpdateButtons(dialog);
}

// Updates the caller's record from the controls and sends the registered
// message with it. The owner may destroy the dialog meanwhile, so nothing
// of the dialog's state is used after the send.
void Report(HWND dialog, FindState& s, DWORD action) {
  FINDREPLACEW& r = *s.record;
  // A text or flag follows its control; a caller's template without the
  // control, and the replace dialog without a direction, keep the caller's.
  if (GetDlgItem(dialog, IDC_FR_FIND_WHAT))
    CopyOut(ItemText(dialog, IDC_FR_FIND_WHAT), r.lpstrFindWhat, r.wFindWhatLen);
  if (s.replace && GetDlgItem(dialog, IDC_FR_REPLACE_WITH))
    CopyOut(ItemText(dialog, IDC_FR_REPLACE_WITH), r.lpstrReplaceWith, r.wReplaceWithLen);
  DWORD flags = r.Flags & ~(FR_FINDNEXT | FR_REPLACE | FR_REPLACEALL | FR_DIALOGTERM);
  auto follow = [&](int id, DWORD flag) {
    if (!GetDlgItem(dialog, id)) return;
    flags &= ~flag;
    if (IsDlgButtonChecked(dialog, id) == BST_CHECKED) flags |= flag;
  };
  follow(IDC_FR_MATCH_CASE, FR_MATCHCASE);
  follow(IDC_FR_WHOLE_WORD, FR_WHOLEWORD);
  follow(IDC_FR_DOWN, FR_DOWN);
  r.Flags = flags | action;
  SendMessageW(r.hwndOwner, s.find_message, 0, reinterpret_cast<LPARAM>(&r));
}

void Close(HWND dialog, FindState& s) {
  Report(dialog, s, FR_DIALOGTERM);
  // The owner may already have destroyed it while handling the message.
  if (IsWindow(dialog)) DestroyWindow(dialog);
}

BOOL OnCommand(HWND dialog, FindState& s, WPARAM wParam) {
  const int id = LOWORD(wParam);
  HWND box = GetDlgItem(dialog, IDC_FR_FIND_WHAT);
  const bool any_text = box ? GetWindowTextLengthW(box) > 0 : s.record->lpstrFindWhat[0] != 0;
  switch (id) {
    case IDC_FR_FIND_WHAT:
      if (HIWORD(wParam) == EN_CHANGE) UpdateButtons(dialog);
      return TRUE;
    case IDOK:
      if (any_text) Report(dialog, s, FR_FINDNEXT);
      return TRUE;
    case IDC_FR_REPLACE:
    case IDC_FR_REPLACE_ALL:
      if (s.replace && any_text)
        Report(dialog, s, id == IDC_FR_REPLACE ? FR_REPLACE : FR_REPLACEALL);
      return TRUE;
    case IDC_FR_HELP:
      SendMessageW(s.record->hwndOwner, s.help_message, reinterpret_cast<WPARAM>(dialog),
                   reinterpret_cast<LPARAM>(s.record));
      return TRUE;
    case IDCANCEL:
      Close(dialog, s);
      return TRUE;
  }
  return FALSE;
}

INT_PTR FindDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* s = reinterpret_cast<FindState*>(lParam);
    SetPropW(dialog, kStateProp, s);
    InitControls(dialog, *s);
    // The hook sees the dialog filled and decides the focus, as with any
    // dialog procedure.
    if (s->hook)
      return static_cast<INT_PTR>(
          s->hook(dialog, message, wParam, reinterpret_cast<LPARAM>(s->record)));
    return TRUE;
  }
  FindState* s = StateOf(dialog);
  if (!s) return FALSE;
  if (message == WM_DESTROY) {
    if (s->hook) s->hook(dialog, message, wParam, lParam);
    RemovePropW(dialog, kStateProp);
    if (s->window_owns) delete s;
    return FALSE;
  }
  if (s->hook && s->hook(dialog, message, wParam, lParam)) return TRUE;
  if (message == WM_COMMAND) return OnCommand(dialog, *s, wParam);
  return FALSE;
}

// Checks the record; returns 0 or the CommDlgExtendedError code.
DWORD CheckRecord(const FINDREPLACEW* r, bool replace) {
  if (!r) return CDERR_INITIALIZATION;
  if (r->lStructSize != sizeof(FINDREPLACEW)) return CDERR_STRUCTSIZE;
  if (!IsWindow(r->hwndOwner)) return CDERR_DIALOGFAILURE;
  if (!r->lpstrFindWhat || r->wFindWhatLen == 0) return FRERR_BUFFERLENGTHZERO;
  if (replace && (!r->lpstrReplaceWith || r->wReplaceWithLen == 0)) return FRERR_BUFFERLENGTHZERO;
  if ((r->Flags & FR_ENABLEHOOK) && !r->lpfnHook) return CDERR_NOHOOK;
  if (r->Flags & FR_ENABLETEMPLATEHANDLE) {
    if (!r->hInstance) return CDERR_NOHINSTANCE;
  } else if (r->Flags & FR_ENABLETEMPLATE) {
    if (!r->hInstance) return CDERR_NOHINSTANCE;
    if (!r->lpTemplateName) return CDERR_NOTEMPLATE;
    if (!FindResourceW(r->hInstance, r->lpTemplateName, RT_DIALOG)) return CDERR_FINDRESFAILURE;
  }
  return 0;
}

HWND CreateFindDialog(FINDREPLACEW* r, bool replace) {
  InitCommonDialogs();
  if (const DWORD error = CheckRecord(r, replace)) {
    SetCommDlgExtendedError(error);
    return nullptr;
  }
  const UINT find_message = RegisterWindowMessageW(FINDMSGSTRINGW);
  const UINT help_message = RegisterWindowMessageW(HELPMSGSTRINGW);
  if (!find_message || !help_message) {
    SetCommDlgExtendedError(CDERR_REGISTERMSGFAIL);
    return nullptr;
  }
  auto state = std::make_unique<FindState>(FindState{
      r, replace, (r->Flags & FR_ENABLEHOOK) ? r->lpfnHook : nullptr, find_message, help_message});
  const LPARAM param = reinterpret_cast<LPARAM>(state.get());
  HWND dialog;
  if (r->Flags & FR_ENABLETEMPLATEHANDLE) {
    dialog = CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(r->hInstance),
                                        r->hwndOwner, FindDialogProc, param);
  } else if (r->Flags & FR_ENABLETEMPLATE) {
    dialog =
        CreateDialogParamW(r->hInstance, r->lpTemplateName, r->hwndOwner, FindDialogProc, param);
  } else {
    dialog = CreateDialogParamW(GetModuleHandleW(u"user32.dll"),
                                MAKEINTRESOURCEW(replace ? IDD_REPLACE_TEXT : IDD_FIND_TEXT),
                                r->hwndOwner, FindDialogProc, param);
  }
  if (!dialog) {
    SetCommDlgExtendedError(CDERR_DIALOGFAILURE);
    return nullptr;
  }
  state.release()->window_owns = true;
  ShowWindow(dialog, SW_SHOWNORMAL);
  SetCommDlgExtendedError(0);
  return dialog;
}

}  // namespace find_detail
}  // namespace plat::commdlg

extern "C" {

HWND FindTextW(FINDREPLACEW* record) {
  return plat::commdlg::find_detail::CreateFindDialog(record, false);
}

HWND ReplaceTextW(FINDREPLACEW* record) {
  return plat::commdlg::find_detail::CreateFindDialog(record, true);
}

}  // extern "C"
