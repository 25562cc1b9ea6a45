// Message boxes: a modal "#32770" dialog with the message, an optional
// icon and a centred row of buttons labelled from the layer's own pack.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/controls/internal/dialog_internal.h"
#include "platform/controls/win_dialog.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/resources/resource_api.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_module.h"
#include "platform/win/win.h"
#include "platform/win/win_clipboard.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_message.h"

namespace plat {
namespace {

std::mutex& ObserverMutex() {
  static std::mutex m;
  return m;
}
std::function<void(const MessageBoxRecord&)>& Observer() {
  static auto* observer = new std::function<void(const MessageBoxRecord&)>;
  return *observer;
}

void Notify(const MessageBoxRecord& record) {
  std::function<void(const MessageBoxRecord&)> observer;
  {
    std::lock_guard<std::mutex> lock(ObserverMutex());
    observer = Observer();
  }
  if (observer) observer(record);
}

std::vector<int> ButtonsOf(UINT style) {
  std::vector<int> ids;
  switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
      ids = {IDOK, IDCANCEL};
      break;
    case MB_ABORTRETRYIGNORE:
      ids = {IDABORT, IDRETRY, IDIGNORE};
      break;
    case MB_YESNOCANCEL:
      ids = {IDYES, IDNO, IDCANCEL};
      break;
    case MB_YESNO:
      ids = {IDYES, IDNO};
      break;
    case MB_RETRYCANCEL:
      ids = {IDRETRY, IDCANCEL};
      break;
    case MB_CANCELTRYCONTINUE:
      ids = {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
      break;
    default:
      ids = {IDOK};
      break;
  }
  if (style & MB_HELP) ids.push_back(IDHELP);
  return ids;
}

// Labels are strings 799 + id of the "user32.dll" pack (800 "OK" ...).
std::u16string LabelOf(int id) {
  static const char16_t* const kFallback[] = {u"OK",      u"Cancel",     u"&Abort",   u"&Retry",
                                              u"&Ignore", u"&Yes",       u"&No",      u"&Close",
                                              u"Help",    u"&Try Again", u"&Continue"};
  char16_t buffer[64] = {};
  HMODULE user32 = GetModuleHandleW(u"user32.dll");
  if (user32 && LoadStringW(user32, static_cast<UINT>(799 + id), buffer, 64) > 0) return buffer;
  return id >= 1 && id <= 11 ? kFallback[id - 1] : std::u16string();
}

LPCWSTR SystemIconOf(UINT style) {
  switch (style & MB_ICONMASK) {
    case MB_ICONHAND:
      return IDI_HAND;
    case MB_ICONQUESTION:
      return IDI_QUESTION;
    case MB_ICONEXCLAMATION:
      return IDI_EXCLAMATION;
    case MB_ICONASTERISK:
      return IDI_ASTERISK;
    default:
      return nullptr;
  }
}

UINT SoundOf(UINT style) {
  switch (style & MB_ICONMASK) {
    case MB_ICONHAND:
    case MB_ICONQUESTION:
    case MB_ICONEXCLAMATION:
    case MB_ICONASTERISK:
      return style & MB_ICONMASK;
    default:
      return MB_OK;
  }
}

struct Box {
  MSGBOXPARAMSW params{};
  std::u16string caption;
  std::u16string text;
  std::vector<int> ids;
  int default_id = IDOK;
  HFONT font = nullptr;
  HICON icon = nullptr;
};

Box* BoxOf(HWND dialog) { return reinterpret_cast<Box*>(GetWindowLongPtrW(dialog, DWLP_USER)); }

bool HasButton(const Box& box, int id) {
  return std::find(box.ids.begin(), box.ids.end(), id) != box.ids.end();
}

// Esc and the Close box answer Cancel where there is one, OK on an OK-only
// box, and otherwise nothing.
int EscapeAnswer(const Box& box) {
  if (HasButton(box, IDCANCEL)) return IDCANCEL;
  if ((box.params.dwStyle & MB_TYPEMASK) == MB_OK) return IDOK;
  return 0;
}

MessageBoxRecord RecordOf(HWND dialog, const Box& box, int answer) {
  MessageBoxRecord r;
  r.hwnd = dialog;
  r.caption = box.caption;
  r.text = box.text;
  r.style = box.params.dwStyle;
  r.buttons = box.ids;
  for (int id : box.ids) r.labels.push_back(LabelOf(id));
  r.answer = answer;
  return r;
}

void SendHelp(HWND dialog, const Box& box) {
  HELPINFO info{};
  info.cbSize = sizeof info;
  info.iContextType = HELPINFO_WINDOW;
  info.iCtrlId = IDHELP;
  info.hItemHandle = GetDlgItem(dialog, IDHELP);
  info.dwContextId = box.params.dwContextHelpId;
  GetCursorPos(&info.MousePos);
  if (box.params.lpfnMsgBoxCallback) {
    box.params.lpfnMsgBoxCallback(&info);
  } else if (box.params.hwndOwner) {
    SendMessageW(box.params.hwndOwner, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
  }
}

void CopyBox(HWND dialog, const Box& box) {
  const std::u16string text = MessageBoxCopyText(RecordOf(dialog, box, 0));
  if (!OpenClipboard(dialog)) return;
  EmptyClipboard();
  const SIZE_T bytes = (text.size() + 1) * sizeof(char16_t);
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (mem) {
    void* p = GlobalLock(mem);
    if (p) {
      std::memcpy(p, text.c_str(), bytes);
      GlobalUnlock(mem);
      if (!SetClipboardData(CF_UNICODETEXT, mem)) GlobalFree(mem);
    } else {
      GlobalFree(mem);
    }
  }
  CloseClipboard();
}

void Layout(HWND dialog, Box& box) {
  NONCLIENTMETRICSW ncm{};
  ncm.cbSize = sizeof ncm;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
  box.font = CreateFontIndirectW(&ncm.lfMessageFont);
  MONITORINFO mi{};
  mi.cbSize = sizeof mi;
  RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  HWND anchor = box.params.hwndOwner;
  if (GetMonitorInfoW(MonitorFromWindow(anchor, MONITOR_DEFAULTTOPRIMARY), &mi)) work = mi.rcWork;
  const int max_text = (work.right - work.left) / 2 + kMsgBoxExtraTextWidth;

  HDC dc = GetDC(dialog);
  HGDIOBJ old = SelectObject(dc, box.font);
  RECT tr{0, 0, max_text, 0};
  constexpr UINT kTextFormat = DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_EDITCONTROL;
  DrawTextW(dc, box.text.c_str(), -1, &tr, kTextFormat | DT_CALCRECT);
  SelectObject(dc, old);
  ReleaseDC(dialog, dc);
  const int text_w = tr.right - tr.left;
  const int text_h = tr.bottom - tr.top;

  const int icon_w = box.icon ? kMsgBoxIconSize + kMsgBoxIconGap : 0;
  const int content_h = std::max(text_h, box.icon ? kMsgBoxIconSize : 0);
  const int text_x = kMsgBoxMargin + icon_w;
  const int text_y = kMsgBoxMargin + (content_h - text_h) / 2;
  const int n = static_cast<int>(box.ids.size());
  const int row_w = n * kMsgBoxButtonWidth + (n - 1) * kMsgBoxButtonGap;
  const int client_w = std::max(text_x + text_w + kMsgBoxMargin, row_w + 2 * kMsgBoxMargin);
  const int row_y = kMsgBoxMargin + content_h + kMsgBoxTextToButtons;
  const int client_h = row_y + kMsgBoxButtonHeight + kMsgBoxMargin;

  auto make = [&](LPCWSTR cls, LPCWSTR text, DWORD style, int id, int x, int y, int w, int h) {
    HWND c = CreateWindowExW(WS_EX_NOPARENTNOTIFY, cls, text, style | WS_CHILD | WS_VISIBLE, x, y,
                             w, h, dialog, reinterpret_cast<HMENU>(static_cast<intptr_t>(id)),
                             nullptr, nullptr);
    if (c) SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(box.font), FALSE);
    return c;
  };
  if (box.icon) {
    HWND s = make(u"Static", u"", SS_ICON, 0xFFFE, kMsgBoxMargin, kMsgBoxMargin, kMsgBoxIconSize,
                  kMsgBoxIconSize);
    if (s) SendMessageW(s, STM_SETICON, reinterpret_cast<WPARAM>(box.icon), 0);
  }
  make(u"Static", box.text.c_str(), SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL, kMsgBoxTextId, text_x,
       text_y, text_w, text_h);
  int x = (client_w - row_w) / 2;
  for (int i = 0; i < n; ++i) {
    const int id = box.ids[static_cast<size_t>(i)];
    const std::u16string label = LabelOf(id);
    DWORD style = WS_TABSTOP | (id == box.default_id ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    if (i == 0) style |= WS_GROUP;
    make(u"Button", label.c_str(), style, id, x, row_y, kMsgBoxButtonWidth, kMsgBoxButtonHeight);
    x += kMsgBoxButtonWidth + kMsgBoxButtonGap;
  }
  SendMessageW(dialog, DM_SETDEFID, static_cast<WPARAM>(box.default_id), 0);

  RECT frame{0, 0, client_w, client_h};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(dialog, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongW(dialog, GWL_EXSTYLE)));
  const int w = frame.right - frame.left;
  const int h = frame.bottom - frame.top;
  SetWindowPos(dialog, nullptr, work.left + (work.right - work.left - w) / 2,
               work.top + (work.bottom - work.top - h) / 2, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
  if (EscapeAnswer(box) == 0) {
    EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  }
}

INT_PTR BoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      Box* box = reinterpret_cast<Box*>(lParam);
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      Layout(dialog, *box);
      SetFocus(GetDlgItem(dialog, box->default_id));
      return FALSE;
    }
    case WM_COMMAND: {
      Box* box = BoxOf(dialog);
      if (!box) return FALSE;
      int id = LOWORD(wParam);
      if (id == IDHELP && HasButton(*box, IDHELP)) {
        SendHelp(dialog, *box);
        return TRUE;
      }
      if (id == IDCANCEL && !HasButton(*box, IDCANCEL)) id = EscapeAnswer(*box);
      if (id != 0 && HasButton(*box, id)) EndDialog(dialog, id);
      return TRUE;
    }
    case WM_HELP: {
      Box* box = BoxOf(dialog);
      if (box) SendHelp(dialog, *box);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

struct DisabledWindows {
  HWND except;
  std::vector<HWND> windows;
};

BOOL DisableOne(HWND hwnd, LPARAM param) {
  auto* d = reinterpret_cast<DisabledWindows*>(param);
  if (hwnd != d->except && IsWindowEnabled(hwnd) && !(GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD)) {
    EnableWindow(hwnd, FALSE);
    d->windows.push_back(hwnd);
  }
  return TRUE;
}

int RunBox(const MSGBOXPARAMSW& params) {
  HWND owner = params.hwndOwner;
  if (owner && !IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // A thread that never had a window gets its queue here.
  MSG peek;
  PeekMessageW(&peek, nullptr, 0, 0, PM_NOREMOVE);

  Box box;
  box.params = params;
  box.caption = params.lpszCaption ? params.lpszCaption : u"Error";
  box.text = params.lpszText ? params.lpszText : u"";
  box.ids = ButtonsOf(params.dwStyle);
  const size_t default_index = (params.dwStyle & MB_DEFMASK) >> 8;
  box.default_id = default_index < box.ids.size() ? box.ids[default_index] : box.ids[0];
  if (NoUser()) {
    // Nobody can answer: the box tells standard error and takes its
    // default button.
    std::fprintf(stderr, "%s: %s\n", Utf16ToUtf8(box.caption).c_str(),
                 Utf16ToUtf8(box.text).c_str());
    return box.default_id;
  }
  if (params.dwStyle & MB_USERICON) {
    box.icon = LoadIconW(params.hInstance, params.lpszIcon);
  } else if (LPCWSTR name = SystemIconOf(params.dwStyle)) {
    box.icon = LoadIconW(nullptr, name);
  }

  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  t.title = box.caption;
  if (params.dwStyle & (MB_SYSTEMMODAL | MB_TOPMOST)) t.ex_style |= WS_EX_TOPMOST;
  if (params.dwStyle & MB_RTLREADING) t.ex_style |= WS_EX_RTLREADING;
  HWND top_owner = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
  HWND was_active = GetActiveWindow();
  HWND dialog = dialog_detail::CreateFromParsed(nullptr, t, top_owner, BoxProc,
                                                reinterpret_cast<LPARAM>(&box), true);
  if (!dialog) {
    if (box.font) DeleteObject(box.font);
    return 0;
  }
  // Task-modal boxes and boxes without an owner disable every top-level
  // window of the thread, and give back exactly those.
  DisabledWindows disabled{dialog, {}};
  if (!owner || (params.dwStyle & MB_TASKMODAL)) {
    EnumThreadWindows(GetCurrentThreadId(), DisableOne, reinterpret_cast<LPARAM>(&disabled));
  }
  if (params.dwStyle & MB_SETFOREGROUND) SetForegroundWindow(dialog);
  MessageBeep(SoundOf(params.dwStyle));
  Notify(RecordOf(dialog, box, 0));
  const INT_PTR answer = dialog_detail::RunModalDialog(
      dialog, top_owner,
      [dialog, &box](MSG* msg) {
        if (msg->message != WM_KEYDOWN) return false;
        if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return false;
        const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
        if (ctrl && (msg->wParam == 'C' || msg->wParam == VK_INSERT)) {
          CopyBox(dialog, box);
          return true;
        }
        return false;
      },
      disabled.windows.empty());
  for (HWND w : disabled.windows) {
    if (IsWindow(w)) EnableWindow(w, TRUE);
  }
  // Those windows were still disabled when the box went, so its activation
  // found no window to go back to; the window that was active before gets
  // it again, as an owner would, and with it the keyboard.
  if (!GetActiveWindow() && was_active && IsWindow(was_active) && IsWindowVisible(was_active) &&
      IsWindowEnabled(was_active))
    SetActiveWindow(was_active);
  Notify(RecordOf(dialog, box, static_cast<int>(answer)));
  if (box.font) DeleteObject(box.font);
  return static_cast<int>(answer);
}

}  // namespace

void SetMessageBoxObserver(std::function<void(const MessageBoxRecord&)> observer) {
  std::lock_guard<std::mutex> lock(ObserverMutex());
  Observer() = std::move(observer);
}

namespace {

struct OwnBox {
  MessageBoxRecord record;
  std::vector<int> controls;
};
struct OwnBoxes {
  std::mutex mutex;
  std::vector<OwnBox> boxes;
};
OwnBoxes& Own() {
  static auto* own = new OwnBoxes;
  return *own;
}

}  // namespace

void ShowOwnMessageBox(const MessageBoxRecord& shown, const std::vector<int>& controls) {
  MessageBoxRecord record = shown;
  record.answer = 0;
  {
    OwnBoxes& own = Own();
    std::lock_guard<std::mutex> lock(own.mutex);
    std::erase_if(own.boxes, [&](const OwnBox& b) { return b.record.hwnd == record.hwnd; });
    own.boxes.push_back({record, controls});
  }
  Notify(record);
}

void EndOwnMessageBox(HWND box, int answer) {
  MessageBoxRecord record;
  {
    OwnBoxes& own = Own();
    std::lock_guard<std::mutex> lock(own.mutex);
    auto it = std::find_if(own.boxes.begin(), own.boxes.end(),
                           [box](const OwnBox& b) { return b.record.hwnd == box; });
    if (it == own.boxes.end()) return;
    record = it->record;
    own.boxes.erase(it);
  }
  record.answer = answer;
  Notify(record);
}

bool GetOwnMessageBox(HWND box, MessageBoxRecord* record) {
  OwnBoxes& own = Own();
  std::lock_guard<std::mutex> lock(own.mutex);
  for (const OwnBox& b : own.boxes) {
    if (b.record.hwnd != box) continue;
    if (record) *record = b.record;
    return true;
  }
  return false;
}

int OwnMessageBoxControl(HWND box, int answer) {
  OwnBoxes& own = Own();
  std::lock_guard<std::mutex> lock(own.mutex);
  for (const OwnBox& b : own.boxes) {
    if (b.record.hwnd != box) continue;
    for (size_t i = 0; i < b.record.buttons.size() && i < b.controls.size(); ++i)
      if (b.record.buttons[i] == answer) return b.controls[i];
  }
  return 0;
}

std::u16string MessageBoxCopyText(const MessageBoxRecord& box) {
  const std::u16string line = u"---------------------------\r\n";
  std::u16string out = line + box.caption + u"\r\n" + line + box.text + u"\r\n" + line;
  for (const std::u16string& label : box.labels) {
    for (size_t i = 0; i < label.size(); ++i) {
      if (label[i] == u'&') {
        if (i + 1 < label.size() && label[i + 1] == u'&') {
          out += u'&';
          ++i;
        }
        continue;
      }
      out += label[i];
    }
    out += u' ';
  }
  out += u"\r\n" + line;
  return out;
}

}  // namespace plat

extern "C" {

int MessageBoxIndirectW(const MSGBOXPARAMSW* params) {
  if (!params) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return plat::RunBox(*params);
}

int MessageBoxExW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type, WORD /*language*/) {
  MSGBOXPARAMSW p{};
  p.cbSize = sizeof p;
  p.hwndOwner = owner;
  p.lpszText = text;
  p.lpszCaption = caption;
  p.dwStyle = type;
  return plat::RunBox(p);
}

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  return MessageBoxExW(owner, text, caption, type, 0);
}

}  // extern "C"
