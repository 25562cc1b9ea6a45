// The dialog keyboard interface: Tab order, arrow keys within groups,
// mnemonics, Enter and Esc, each after asking the focus control which keys
// it keeps for itself.
#include <algorithm>
#include <vector>

#include "platform/controls/internal/dialog_internal.h"
#include "platform/controls/win_dialog.h"
#include "platform/win/win.h"

namespace plat {
namespace dialog_detail {
namespace {

// The control's own styles count, so that a dialog not yet shown has an
// order too.
bool Usable(HWND control) {
  const LONG style = GetWindowLongW(control, GWL_STYLE);
  return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// The dialog's controls in tab order; children of WS_EX_CONTROLPARENT
// controls take their parent's place. Only visible, enabled controls count.
void CollectControls(HWND parent, std::vector<HWND>* out, int depth) {
  if (depth > 16) return;  // a window tree that deep is no dialog's
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (!Usable(c)) continue;
    if (GetWindowLongW(c, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) {
      CollectControls(c, out, depth + 1);
    } else {
      out->push_back(c);
    }
  }
}

HWND StepInList(const std::vector<HWND>& list, HWND from, bool previous) {
  if (list.empty()) return nullptr;
  const int n = static_cast<int>(list.size());
  int at = -1;
  for (int i = 0; i < n; ++i) {
    if (list[i] == from) at = i;
  }
  if (at < 0) return previous ? list.back() : list.front();
  return list[(at + (previous ? n - 1 : 1)) % n];
}

// The mnemonic of a control's text: the letter after a single '&'.
char16_t MnemonicOf(HWND control) {
  char16_t text[256];
  const int len = GetWindowTextW(control, text, 256);
  for (int i = 0; i + 1 < len; ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] == u'&') {
      ++i;
      continue;
    }
    return text[i + 1];
  }
  return 0;
}

char16_t Fold(char16_t c) { return (c >= u'a' && c <= u'z') ? c - u'a' + u'A' : c; }

// A control whose mnemonic is the key, searched from after the focus.
HWND FindMnemonic(HWND dialog, HWND focus, char16_t key) {
  std::vector<HWND> list;
  CollectControls(dialog, &list, 0);
  // Statics without WS_TABSTOP take part too: they lead to the next stop.
  const int n = static_cast<int>(list.size());
  int start = 0;
  for (int i = 0; i < n; ++i) {
    if (list[i] == focus) start = i + 1;
  }
  for (int k = 0; k < n; ++k) {
    HWND c = list[(start + k) % n];
    const LRESULT code = SendMessageW(c, WM_GETDLGCODE, 0, 0);
    if (code & DLGC_STATIC) {
      if (GetWindowLongW(c, GWL_STYLE) & SS_NOPREFIX) continue;
    }
    const char16_t m = MnemonicOf(c);
    if (m && Fold(m) == Fold(key)) return c;
  }
  return nullptr;
}

void FocusControl(HWND dialog, HWND control) {
  SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
}

void SendCommand(HWND dialog, UINT id) {
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, static_cast<int>(id))));
}

// Acts on a mnemonic; false when no control has it.
bool DoMnemonic(HWND dialog, HWND focus, char16_t key) {
  HWND c = FindMnemonic(dialog, focus, key);
  if (!c) return false;
  const LRESULT code = SendMessageW(c, WM_GETDLGCODE, 0, 0);
  if (code & DLGC_STATIC) {
    // A label leads to the next tab stop after it.
    HWND next = GetNextDlgTabItem(dialog, c, FALSE);
    if (next) FocusControl(dialog, next);
    return true;
  }
  if (code & DLGC_BUTTON || code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON) ||
      code & DLGC_RADIOBUTTON) {
    if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) FocusControl(dialog, c);
    SendMessageW(c, BM_CLICK, 0, 0);
    return true;
  }
  FocusControl(dialog, c);
  return true;
}

}  // namespace
}  // namespace dialog_detail
}  // namespace plat

using namespace plat::dialog_detail;

extern "C" {

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  if (!IsWindow(dialog)) return nullptr;
  std::vector<HWND> all;
  CollectControls(dialog, &all, 0);
  std::vector<HWND> stops;
  for (HWND c : all) {
    if ((GetWindowLongW(c, GWL_STYLE) & WS_TABSTOP) || c == control) stops.push_back(c);
  }
  if (control && IsChild(dialog, control) &&
      std::find(stops.begin(), stops.end(), control) == stops.end()) {
    // A control that is not itself a stop (a hidden one, a label): the
    // order runs from its place among all controls.
    std::vector<HWND> merged;
    for (HWND c : all) {
      if ((GetWindowLongW(c, GWL_STYLE) & WS_TABSTOP)) merged.push_back(c);
    }
    return StepInList(merged, nullptr, previous != FALSE);
  }
  HWND next = StepInList(stops, control, previous != FALSE);
  if (next == control && !(GetWindowLongW(control, GWL_STYLE) & WS_TABSTOP)) return nullptr;
  return next;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  if (!IsWindow(dialog)) return nullptr;
  if (!control) return GetNextDlgTabItem(dialog, nullptr, previous);
  HWND parent = GetParent(control);
  // The group runs from the WS_GROUP control at or before this one to the
  // control before the next WS_GROUP.
  std::vector<HWND> siblings;
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    siblings.push_back(c);
  int at = -1;
  for (int i = 0; i < static_cast<int>(siblings.size()); ++i) {
    if (siblings[i] == control) at = i;
  }
  if (at < 0) return nullptr;
  int first = at;
  while (first > 0 && !(GetWindowLongW(siblings[first], GWL_STYLE) & WS_GROUP)) --first;
  int last = at + 1;
  while (last < static_cast<int>(siblings.size()) &&
         !(GetWindowLongW(siblings[last], GWL_STYLE) & WS_GROUP)) {
    ++last;
  }
  std::vector<HWND> group;
  for (int i = first; i < last; ++i) {
    if (siblings[i] == control || Usable(siblings[i])) group.push_back(siblings[i]);
  }
  return StepInList(group, control, previous != FALSE);
}

BOOL IsDialogMessageW(HWND dialog, MSG* msg) {
  if (!msg || !IsWindow(dialog)) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  const UINT m = msg->message;
  // The first use of the keyboard shows the cues: focus rectangles for
  // navigation keys, mnemonic underlines as well once Alt is pressed.
  if (m == WM_SYSKEYDOWN && msg->wParam == VK_MENU) {
    SendMessageW(dialog, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL | UISF_HIDEFOCUS),
                 0);
  } else if (m == WM_KEYDOWN &&
             (msg->wParam == VK_TAB || (msg->wParam >= VK_LEFT && msg->wParam <= VK_DOWN))) {
    SendMessageW(dialog, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
  }
  if (m == WM_KEYDOWN || m == WM_CHAR || m == WM_SYSCHAR) {
    HWND focus = GetFocus();
    const LRESULT code =
        focus ? SendMessageW(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg))
              : 0;
    const bool wants_message = (code & DLGC_WANTMESSAGE) != 0;
    if (m == WM_KEYDOWN && !wants_message) {
      switch (msg->wParam) {
        case VK_TAB:
          if (code & DLGC_WANTTAB) break;
          SendMessageW(dialog, WM_NEXTDLGCTL, (GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 0, FALSE);
          return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
          if (code & DLGC_WANTARROWS) break;
          const bool back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
          HWND next = GetNextDlgGroupItem(dialog, focus, back);
          if (next && next != focus) FocusControl(dialog, next);
          return TRUE;
        }
        case VK_RETURN: {
          UINT id = DefaultIdOf(dialog);
          if (focus && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
            id = static_cast<UINT>(GetDlgCtrlID(focus));
          HWND button = GetDlgItem(dialog, static_cast<int>(id));
          if (button && !IsWindowEnabled(button)) {
            MessageBeep(0);
            return TRUE;
          }
          SendCommand(dialog, id);
          return TRUE;
        }
        case VK_ESCAPE:
          SendCommand(dialog, IDCANCEL);
          return TRUE;
        default:
          break;
      }
    }
    if (m == WM_CHAR && !wants_message && !(code & DLGC_WANTCHARS)) {
      const char16_t key = static_cast<char16_t>(msg->wParam);
      if (key > u' ' && DoMnemonic(dialog, focus, key)) return TRUE;
    }
    if (m == WM_SYSCHAR) {
      const char16_t key = static_cast<char16_t>(msg->wParam);
      if (key > u' ' && DoMnemonic(dialog, focus, key)) return TRUE;
    }
  }
  TranslateMessage(msg);
  DispatchMessageW(msg);
  return TRUE;
}

}  // extern "C"
