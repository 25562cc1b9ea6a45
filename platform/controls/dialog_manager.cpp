// The dialog manager: creation from templates, the default dialog
// procedure, modal runs and the item helpers.
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/controls/controls_api.h"
#include "platform/controls/internal/dialog_internal.h"
#include "platform/controls/win_dialog.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/resources/resource_api.h"
#include "platform/resources/resource_templates.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win.h"
#include "platform/win/win_desktop.h"

namespace plat {
namespace dialog_detail {
namespace {

std::mutex& StateMutex() {
  static std::mutex m;
  return m;
}
std::unordered_map<HWND, DialogState>& States() {
  static auto* states = new std::unordered_map<HWND, DialogState>;
  return *states;
}

// Forgets a dialog's state and deletes the template font it made: the
// window layer's destroyed hook, which runs after WM_NCDESTROY and also for
// a dialog whose thread ended with it open (it gets no messages then).
void ReleaseState(HWND hwnd) {
  HFONT owned = nullptr;
  {
    std::lock_guard<std::mutex> lock(StateMutex());
    auto it = States().find(hwnd);
    if (it == States().end()) return;
    if (it->second.own_font) owned = it->second.font;
    States().erase(it);
  }
  if (owned) DeleteObject(owned);
}

// The procedure and parameters of the dialog this thread is creating, taken
// at WM_NCCREATE so that the dialog procedure sees every message after it.
thread_local DLGPROC t_pending_proc = nullptr;
thread_local DialogTemplateSource t_next_source;
thread_local bool t_has_next_source = false;

// Indirect templates carry no length; the parser stops at the end of the
// last item, so this bound only stops a runaway read of a corrupt one.
constexpr size_t kIndirectTemplateBound = 1 << 20;

int MulDivRound(int value, int numerator, int denominator) {
  const int64_t product = static_cast<int64_t>(value) * numerator;
  const int64_t half = denominator / 2;
  return static_cast<int>(product >= 0 ? (product + half) / denominator
                                       : (product - half) / denominator);
}

LPCWSTR ClassForOrdinal(uint16_t ordinal) {
  switch (ordinal) {
    case 0x80:
      return u"Button";
    case 0x81:
      return u"Edit";
    case 0x82:
      return u"Static";
    case 0x83:
      return u"ListBox";
    case 0x84:
      return u"ScrollBar";
    case 0x85:
      return u"ComboBox";
    default:
      return nullptr;
  }
}

// Base units of a template font: the average width of the Latin letters by
// the documented rounding, and the font's height.
void BaseUnitsOf(HFONT font, int* cx, int* cy) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  static const char16_t kLetters[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  GetTextExtentPoint32W(dc, kLetters, 52, &size);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  SelectObject(dc, old);
  DeleteDC(dc);
  *cx = (size.cx / 26 + 1) / 2;
  *cy = tm.tmHeight;
  if (*cx <= 0) *cx = kSystemDialogBaseX;
  if (*cy <= 0) *cy = kSystemDialogBaseY;
}

RECT ToPixels(const DialogState& s, int x, int y, int cx, int cy) {
  return RECT{MulDivRound(x, s.base_x, 4), MulDivRound(y, s.base_y, 8),
              MulDivRound(x + cx, s.base_x, 4), MulDivRound(y + cy, s.base_y, 8)};
}

INT_PTR CallDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrW(hwnd, DWLP_DLGPROC));
  return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

// Messages whose dialog-procedure answer is the result itself rather than
// DWLP_MSGRESULT.
bool AnswerIsResult(UINT message) {
  switch (message) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_INITDIALOG:
      return true;
    default:
      return false;
  }
}

HWND FirstTabStop(HWND dialog) {
  HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  if (first) return first;
  return GetWindow(dialog, GW_CHILD);
}

void SaveFocus(HWND dialog) {
  HWND focus = GetFocus();
  if (!focus || !IsChild(dialog, focus)) return;
  std::lock_guard<std::mutex> lock(StateMutex());
  auto it = States().find(dialog);
  if (it != States().end()) it->second.saved_focus = focus;
}

void RestoreFocus(HWND dialog) {
  HWND saved = nullptr;
  {
    std::lock_guard<std::mutex> lock(StateMutex());
    auto it = States().find(dialog);
    if (it != States().end()) saved = it->second.saved_focus;
  }
  if (saved && IsWindow(saved) && IsChild(dialog, saved) && IsWindowEnabled(saved) &&
      IsWindowVisible(saved)) {
    SetFocus(saved);
    return;
  }
  if (HWND first = FirstTabStop(dialog)) SetFocus(first);
}

// The default look follows the focus: a focused push button shows as the
// default, and the DM_GETDEFID button does again once the focus leaves
// the push buttons.
void UpdateDefaultLook(HWND dialog, HWND focus, LRESULT focus_code) {
  const bool on_button = (focus_code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
  HWND wanted = on_button ? focus : GetDlgItem(dialog, static_cast<int>(DefaultIdOf(dialog)));
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    const LRESULT code = SendMessageW(c, WM_GETDLGCODE, 0, 0);
    if ((code & DLGC_DEFPUSHBUTTON) && c != wanted) {
      SendMessageW(c, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    } else if ((code & DLGC_UNDEFPUSHBUTTON) && c == wanted) {
      SendMessageW(c, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    }
  }
}

// Moves the focus as WM_NEXTDLGCTL asks, selecting an edit's whole text.
void MoveFocusTo(HWND dialog, HWND control) {
  if (!control || !IsChild(dialog, control)) return;
  const LRESULT code = SendMessageW(control, WM_GETDLGCODE, 0, 0);
  SetFocus(control);
  if (code & DLGC_HASSETSEL) SendMessageW(control, EM_SETSEL, 0, -1);
  UpdateDefaultLook(dialog, control, code);
  SaveFocus(dialog);
}

LRESULT DefaultProcessing(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      if (t_pending_proc) {
        SetWindowLongPtrW(hwnd, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(t_pending_proc));
        t_pending_proc = nullptr;
      }
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case DM_GETDEFID: {
      std::lock_guard<std::mutex> lock(StateMutex());
      auto it = States().find(hwnd);
      const UINT id = it != States().end() ? it->second.default_id : IDOK;
      return MAKELONG(id, DC_HASDEFID);
    }
    case DM_SETDEFID: {
      UINT old_id = IDOK;
      {
        std::lock_guard<std::mutex> lock(StateMutex());
        auto it = States().find(hwnd);
        if (it == States().end()) return FALSE;
        old_id = it->second.default_id;
        it->second.default_id = static_cast<UINT>(wParam);
      }
      HWND old_button = GetDlgItem(hwnd, static_cast<int>(old_id));
      if (old_button && old_id != wParam &&
          (SendMessageW(old_button, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)) {
        SendMessageW(old_button, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
      }
      HWND new_button = GetDlgItem(hwnd, static_cast<int>(wParam));
      if (new_button && (SendMessageW(new_button, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON)) {
        SendMessageW(new_button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
      }
      return TRUE;
    }
    case DM_REPOSITION: {
      RECT r{};
      GetWindowRect(hwnd, &r);
      MONITORINFO mi{};
      mi.cbSize = sizeof mi;
      if (!GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &mi)) return 0;
      const RECT& work = mi.rcWork;
      int x = r.left, y = r.top;
      if (r.right > work.right) x -= r.right - work.right;
      if (r.bottom > work.bottom) y -= r.bottom - work.bottom;
      if (x < work.left) x = work.left;
      if (y < work.top) y = work.top;
      if (x != r.left || y != r.top) {
        SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        SaveFocus(hwnd);
      } else {
        RestoreFocus(hwnd);
      }
      return 0;
    case WM_SHOWWINDOW:
      if (!wParam) SaveFocus(hwnd);
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_MINIMIZE) SaveFocus(hwnd);
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_SETFOCUS:
      RestoreFocus(hwnd);
      return 0;
    case WM_CLOSE: {
      HWND cancel = GetDlgItem(hwnd, IDCANCEL);
      if (cancel && !IsWindowEnabled(cancel)) {
        MessageBeep(0);
        return 0;
      }
      PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(cancel));
      return 0;
    }
    case WM_NEXTDLGCTL: {
      HWND target;
      if (LOWORD(lParam)) {
        target = reinterpret_cast<HWND>(wParam);
      } else {
        target = GetNextDlgTabItem(hwnd, GetFocus(), wParam != 0);
      }
      MoveFocusTo(hwnd, target);
      return 0;
    }
    case WM_GETFONT: {
      std::lock_guard<std::mutex> lock(StateMutex());
      auto it = States().find(hwnd);
      return it != States().end() ? reinterpret_cast<LRESULT>(it->second.font) : 0;
    }
    case WM_ERASEBKGND: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      auto brush = reinterpret_cast<HBRUSH>(
          SendMessageW(hwnd, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(hwnd)));
      if (!brush) brush = GetSysColorBrush(COLOR_BTNFACE);
      RECT r{};
      GetClientRect(hwnd, &r);
      FillRect(dc, &r, brush);
      return 1;
    }
    case WM_CTLCOLORDLG:
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
      // A click in the dialog closes a dropped combo box of it.
      for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char16_t cls[16] = {};
        GetClassNameW(c, cls, 16);
        if (std::u16string_view(cls) == u"ComboBox" && SendMessageW(c, CB_GETDROPPEDSTATE, 0, 0)) {
          SendMessageW(c, CB_SHOWDROPDOWN, FALSE, 0);
        }
      }
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_CHARTOITEM:
    case WM_VKEYTOITEM:
    case WM_COMPAREITEM:
    case WM_INITDIALOG:
      return 0;
    // The editing commands are the edit controls' own; a dialog that hears
    // one (private uses of these numbers reach dialogs too) does nothing.
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

// An item's text; a picture static named by number gets "#id", the form
// its creation reads, so icons and bitmaps of the dialog's module show.
std::u16string ItemText(const DialogItem& item, LPCWSTR item_class) {
  const NameOrOrdinal& title = item.title;
  if (!title.is_ordinal) return title.text;
  const UINT kind = item.style & SS_TYPEMASK;
  if (item_class && std::u16string_view(item_class) == u"Static" &&
      (kind == SS_ICON || kind == SS_BITMAP)) {
    std::u16string text = u"#";
    for (char c : std::to_string(title.ordinal)) text += static_cast<char16_t>(c);
    return text;
  }
  return std::u16string();
}

// Fills the controls from the DLGINIT resource of the dialog's template,
// if its module has one: the framework's list and combo box strings
// (stored with their 16-bit message numbers, text in UTF-8).
void ApplyDialogInit(HWND dialog, const DialogTemplateSource& source) {
  if (!source.id) return;
  HRSRC found =
      FindResourceW(source.module, MAKEINTRESOURCEW(static_cast<WORD>(source.id)), RT_DLGINIT);
  if (!found) return;
  HGLOBAL loaded = LoadResource(source.module, found);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  std::vector<DialogInitEntry> entries;
  if (!bytes || !ParseDialogInit(ResourceBytes(static_cast<const uint8_t*>(bytes),
                                               SizeofResource(source.module, found)),
                                 &entries)) {
    return;
  }
  constexpr uint16_t kListAddString16 = 0x0401, kComboAddString16 = 0x0403;
  for (const DialogInitEntry& e : entries) {
    UINT message;
    if (e.message == kListAddString16 || e.message == LB_ADDSTRING) {
      message = LB_ADDSTRING;
    } else if (e.message == kComboAddString16 || e.message == CB_ADDSTRING) {
      message = CB_ADDSTRING;
    } else {
      continue;  // no other kind of entry is written by our compiler
    }
    HWND control = GetDlgItem(dialog, e.control);
    if (!control) continue;
    size_t length = 0;
    while (length < e.data.size() && e.data[length]) ++length;
    std::u16string text(length, u'\0');
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, reinterpret_cast<LPCSTR>(e.data.data()),
                            static_cast<int>(length), text.data(), static_cast<int>(text.size()));
    text.resize(n > 0 ? static_cast<size_t>(n) : 0);
    SendMessageW(control, message, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
}

// Creates the dialog of a parsed template; null with the last error set on
// failure.
HWND CreateFromTemplate(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC proc,
                        LPARAM param, bool modal, DialogTemplateSource source) {
  RegisterSystemControls();
  DialogState state;
  state.modal = modal;
  state.source = source;
  if (t.has_font) {
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    state.font = CreateFontW(-MulDivRound(t.point_size, dpi > 0 ? dpi : 96, 72), 0, 0, 0,
                             t.weight ? t.weight : FW_NORMAL, t.italic, FALSE, FALSE, t.charset,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, t.typeface.c_str());
    if (state.font) {
      state.own_font = true;
      BaseUnitsOf(state.font, &state.base_x, &state.base_y);
    }
  }
  DWORD style = t.style;
  DWORD ex_style = t.ex_style;
  if (style & DS_MODALFRAME) ex_style |= WS_EX_DLGMODALFRAME;
  if (style & DS_CONTROL) {
    ex_style |= WS_EX_CONTROLPARENT;
    style &= ~(WS_CAPTION | WS_SYSMENU);
  }
  if (style & DS_SYSMODAL) ex_style |= WS_EX_TOPMOST;
  const bool visible = (style & WS_VISIBLE) != 0;
  style &= ~WS_VISIBLE;

  HMENU menu = nullptr;
  if (!t.menu.empty() && !(style & WS_CHILD)) {
    menu = LoadMenuW(instance, t.menu.is_ordinal
                                   ? static_cast<LPCWSTR>(MAKEINTRESOURCEW(t.menu.ordinal))
                                   : t.menu.text.c_str());
  }
  RECT r = ToPixels(state, t.x, t.y, t.cx, t.cy);
  RECT frame{0, 0, r.right - r.left, r.bottom - r.top};
  AdjustWindowRectEx(&frame, style, menu != nullptr, ex_style);
  int width = frame.right - frame.left;
  int height = frame.bottom - frame.top;
  int x = r.left + frame.left;
  int y = r.top + frame.top;
  if (style & (DS_CENTER | DS_CENTERMOUSE)) {
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    HMONITOR monitor = owner ? MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY)
                             : MonitorFromWindow(nullptr, MONITOR_DEFAULTTOPRIMARY);
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (GetMonitorInfoW(monitor, &mi)) work = mi.rcWork;
    if (style & DS_CENTERMOUSE) {
      POINT p{};
      GetCursorPos(&p);
      x = p.x - width / 2;
      y = p.y - height / 2;
    } else {
      x = work.left + (work.right - work.left - width) / 2;
      y = work.top + (work.bottom - work.top - height) / 2;
    }
  } else if (owner && !(style & (WS_CHILD | DS_ABSALIGN))) {
    // Top-level dialogs are placed from their owner's client origin.
    POINT origin{0, 0};
    ClientToScreen(owner, &origin);
    x += origin.x;
    y += origin.y;
  }

  LPCWSTR cls = u"#32770";
  if (!t.window_class.empty()) {
    cls = t.window_class.is_ordinal ? static_cast<LPCWSTR>(MAKEINTATOM(t.window_class.ordinal))
                                    : t.window_class.text.c_str();
  }
  t_pending_proc = proc;
  HWND dialog = CreateWindowExW(ex_style, cls, t.title.c_str(), style, x, y, width, height, owner,
                                menu, instance, nullptr);
  t_pending_proc = nullptr;
  if (!dialog) {
    if (menu) DestroyMenu(menu);
    if (state.own_font) DeleteObject(state.font);
    return nullptr;
  }
  // A window of a template's own class installs the procedure itself.
  if (!GetWindowLongPtrW(dialog, DWLP_DLGPROC) && proc) {
    SetWindowLongPtrW(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
  }
  static const bool hooked = (AddWindowDestroyedHook(ReleaseState), true);
  (void)hooked;
  {
    std::lock_guard<std::mutex> lock(StateMutex());
    States()[dialog] = state;
  }
  for (const DialogItem& item : t.items) {
    LPCWSTR item_class = nullptr;
    if (item.window_class.is_ordinal) {
      item_class = ClassForOrdinal(item.window_class.ordinal);
    } else {
      item_class = item.window_class.text.c_str();
    }
    HWND control = nullptr;
    if (item_class) {
      const RECT ir = ToPixels(state, item.x, item.y, item.cx, item.cy);
      const std::u16string text = ItemText(item, item_class);
      void* data =
          item.creation_data.empty() ? nullptr : const_cast<uint8_t*>(item.creation_data.data());
      control = CreateWindowExW(
          item.ex_style | WS_EX_NOPARENTNOTIFY, item_class, text.c_str(), item.style | WS_CHILD,
          ir.left, ir.top, ir.right - ir.left, ir.bottom - ir.top, dialog,
          reinterpret_cast<HMENU>(static_cast<uintptr_t>(item.id)), instance, data);
    }
    if (!control) {
      if (t.style & DS_NOFAILCREATE) continue;
      DestroyWindow(dialog);
      SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
      return nullptr;
    }
    if (state.font) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
  }
  // The default push button of the template becomes the dialog's default.
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (SendMessageW(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) {
      std::lock_guard<std::mutex> lock(StateMutex());
      States()[dialog].default_id = static_cast<UINT>(GetDlgCtrlID(c));
      break;
    }
  }
  if (source.apply_init) ApplyDialogInit(dialog, source);
  // Mnemonic underlines and focus rectangles stay hidden until the
  // keyboard is used.
  SendMessageW(dialog, WM_CHANGEUISTATE, MAKEWPARAM(UIS_INITIALIZE, 0), 0);
  HWND first = FirstTabStop(dialog);
  if (SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) &&
      IsWindow(dialog)) {
    if (first && IsWindow(first)) MoveFocusTo(dialog, first);
  }
  // The focus the procedure chose survives the activation that showing
  // brings.
  if (IsWindow(dialog)) SaveFocus(dialog);
  if (!IsWindow(dialog)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (visible) {
    ShowWindow(dialog, SW_SHOWNORMAL);
    UpdateWindow(dialog);
  }
  if (t.style & DS_SETFOREGROUND) SetForegroundWindow(dialog);
  return dialog;
}

bool ParseIndirect(LPCDLGTEMPLATEW dialog_template, DialogTemplate* out) {
  if (!dialog_template) return false;
  return ParseDialogTemplate(
      ResourceBytes(reinterpret_cast<const uint8_t*>(dialog_template), kIndirectTemplateBound),
      out);
}

bool LoadTemplate(HINSTANCE instance, LPCWSTR name, DialogTemplate* out) {
  HRSRC found = FindResourceW(instance, name, RT_DIALOG);
  if (!found) return false;
  HGLOBAL loaded = LoadResource(instance, found);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  const DWORD size = SizeofResource(instance, found);
  if (!bytes) return false;
  return ParseDialogTemplate(ResourceBytes(static_cast<const uint8_t*>(bytes), size), out);
}

DialogTemplateSource TakeNextSource() {
  DialogTemplateSource s;
  if (t_has_next_source) s = t_next_source;
  t_has_next_source = false;
  t_next_source = {};
  return s;
}

}  // namespace

INT_PTR RunModalDialog(HWND dialog, HWND owner, std::function<bool(MSG*)> extra,
                       bool disable_owner) {
  if (!IsWindowVisible(dialog)) {
    ShowWindow(dialog, SW_SHOWNORMAL);
    UpdateWindow(dialog);
  }
  NestedLoopParams p;
  p.window = dialog;
  p.owner = owner;
  p.filter_code = MSGF_DIALOGBOX;
  p.disable_owner = owner != nullptr && disable_owner;
  p.pre_dispatch = [dialog, extra](MSG* msg) {
    if (extra && extra(msg)) return true;
    return IsDialogMessageW(dialog, msg) != FALSE;
  };
  const NestedLoopResult r = RunNestedLoop(p);
  INT_PTR result = 0;
  if (r.how == NestedLoopEnd::kEnded) result = r.result;
  // The owner is enabled again (by the loop) before the dialog goes, so the
  // activation returns to it.
  if (IsWindow(dialog)) DestroyWindow(dialog);
  return result;
}

HWND CreateFromParsed(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC proc,
                      LPARAM param, bool modal) {
  return CreateFromTemplate(instance, t, owner, proc, param, modal, TakeNextSource());
}

void RegisterDialogClass() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS | CS_SAVEBITS | CS_GLOBALCLASS;
  wc.lpfnWndProc = DefDlgProcW;
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = u"#32770";
  RegisterClassExW(&wc);
}

UINT DefaultIdOf(HWND dialog) {
  const LRESULT r = SendMessageW(dialog, DM_GETDEFID, 0, 0);
  return HIWORD(r) == DC_HASDEFID ? LOWORD(r) : IDOK;
}

bool IsModal(HWND dialog) {
  std::lock_guard<std::mutex> lock(StateMutex());
  auto it = States().find(dialog);
  return it != States().end() && it->second.modal;
}

bool IsDialog(HWND dialog) {
  std::lock_guard<std::mutex> lock(StateMutex());
  return States().count(dialog) != 0;
}

size_t DialogStateCount() {
  std::lock_guard<std::mutex> lock(StateMutex());
  return States().size();
}

void FollowFocus(HWND control) {
  HWND dialog = GetParent(control);
  if (!dialog || !IsDialog(dialog)) return;
  UpdateDefaultLook(dialog, control, SendMessageW(control, WM_GETDLGCODE, 0, 0));
}

}  // namespace dialog_detail

void SetDialogTemplateSource(HMODULE module, uint32_t id) {
  SetDialogTemplateSource(module, id, true);
}

void SetDialogTemplateSource(HMODULE module, uint32_t id, bool apply_init) {
  dialog_detail::t_next_source = {module, id, apply_init};
  dialog_detail::t_has_next_source = true;
}

BOOL SetDialogModal(HWND dialog, bool modal) {
  std::lock_guard<std::mutex> lock(dialog_detail::StateMutex());
  auto it = dialog_detail::States().find(dialog);
  if (it == dialog_detail::States().end()) return FALSE;
  it->second.modal = modal;
  return TRUE;
}

DialogTemplateSource GetDialogTemplateSource(HWND dialog) {
  std::lock_guard<std::mutex> lock(dialog_detail::StateMutex());
  auto it = dialog_detail::States().find(dialog);
  return it != dialog_detail::States().end() ? it->second.source : DialogTemplateSource{};
}

}  // namespace plat

using namespace plat;
using namespace plat::dialog_detail;

extern "C" {

LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_NCCREATE) SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 0);
  const INT_PTR answer = CallDialogProc(dialog, message, wParam, lParam);
  if (answer && IsWindow(dialog)) {
    if (AnswerIsResult(message)) return answer;
    return GetWindowLongPtrW(dialog, DWLP_MSGRESULT);
  }
  if (answer) return 0;
  return DefaultProcessing(dialog, message, wParam, lParam);
}

HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialog_template, HWND owner,
                                DLGPROC proc, LPARAM param) {
  const DialogTemplateSource source = TakeNextSource();
  if (owner && !IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  DialogTemplate t;
  if (!ParseIndirect(dialog_template, &t)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return CreateFromTemplate(instance, t, owner, proc, param, false, source);
}

HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR template_name, HWND owner, DLGPROC proc,
                        LPARAM param) {
  TakeNextSource();
  if (owner && !IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  DialogTemplate t;
  if (!LoadTemplate(instance, template_name, &t)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  DialogTemplateSource source{
      instance, IS_INTRESOURCE(template_name)
                    ? static_cast<uint32_t>(reinterpret_cast<uintptr_t>(template_name))
                    : 0};
  return CreateFromTemplate(instance, t, owner, proc, param, false, source);
}

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialog_template, HWND owner,
                                DLGPROC proc, LPARAM param) {
  const DialogTemplateSource source = TakeNextSource();
  if (owner && !IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  DialogTemplate t;
  if (!ParseIndirect(dialog_template, &t)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  HWND dialog = CreateFromTemplate(instance, t, owner, proc, param, true, source);
  if (!dialog) return -1;
  return RunModalDialog(dialog, owner);
}

INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR template_name, HWND owner, DLGPROC proc,
                        LPARAM param) {
  TakeNextSource();
  if (owner && !IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  DialogTemplate t;
  if (!LoadTemplate(instance, template_name, &t)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return -1;
  }
  DialogTemplateSource source{
      instance, IS_INTRESOURCE(template_name)
                    ? static_cast<uint32_t>(reinterpret_cast<uintptr_t>(template_name))
                    : 0};
  HWND dialog = CreateFromTemplate(instance, t, owner, proc, param, true, source);
  if (!dialog) return -1;
  return RunModalDialog(dialog, owner);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  if (!IsWindow(dialog)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (IsModal(dialog)) return EndNestedLoop(dialog, result) ? TRUE : FALSE;
  // A modeless dialog is only hidden; its owner destroys it.
  if (GetWindowThreadProcessId(dialog, nullptr) == GetCurrentThreadId()) {
    ShowWindow(dialog, SW_HIDE);
  } else {
    ShowWindowAsync(dialog, SW_HIDE);
  }
  return TRUE;
}

LONG GetDialogBaseUnits() { return MAKELONG(kSystemDialogBaseX, kSystemDialogBaseY); }

BOOL MapDialogRect(HWND dialog, RECT* rect) {
  if (!rect) return FALSE;
  DialogState s;
  {
    std::lock_guard<std::mutex> lock(StateMutex());
    auto it = States().find(dialog);
    if (it == States().end()) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    s = it->second;
  }
  rect->left = MulDivRound(rect->left, s.base_x, 4);
  rect->right = MulDivRound(rect->right, s.base_x, 4);
  rect->top = MulDivRound(rect->top, s.base_y, 8);
  rect->bottom = MulDivRound(rect->bottom, s.base_y, 8);
  return TRUE;
}

}  // extern "C"
