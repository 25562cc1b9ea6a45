#include "platform/controls/tests/controls_fixture.h"

#include <algorithm>
#include <cstdio>

namespace controls_test {

ParentLog& Log() {
  static ParentLog log;
  return log;
}

std::string ScrollCodeName(int code) {
  static const char* const kNames[] = {"SB_LINEUP",   "SB_LINEDOWN",      "SB_PAGEUP",
                                       "SB_PAGEDOWN", "SB_THUMBPOSITION", "SB_THUMBTRACK",
                                       "SB_TOP",      "SB_BOTTOM",        "SB_ENDSCROLL"};
  return code >= 0 && code <= 8 ? kNames[code] : "SB_" + std::to_string(code);
}

namespace {

std::u16string ClassOf(HWND hwnd) {
  char16_t name[32] = {};
  if (hwnd) GetClassNameW(hwnd, name, 32);
  return name;
}

std::string NotifyName(UINT code, bool is_static, const std::u16string& cls = u"") {
  if (cls == u"Edit") {
    switch (code) {
      case EN_SETFOCUS:
        return "EN_SETFOCUS";
      case EN_KILLFOCUS:
        return "EN_KILLFOCUS";
      case EN_CHANGE:
        return "EN_CHANGE";
      case EN_UPDATE:
        return "EN_UPDATE";
      case EN_MAXTEXT:
        return "EN_MAXTEXT";
      case EN_HSCROLL:
        return "EN_HSCROLL";
      case EN_VSCROLL:
        return "EN_VSCROLL";
      default:
        return std::to_string(code);
    }
  }
  if (cls == u"ListBox") {
    static const char* const kList[] = {
        "0", "LBN_SELCHANGE", "LBN_DBLCLK", "LBN_SELCANCEL", "LBN_SETFOCUS", "LBN_KILLFOCUS"};
    return code < 6 ? kList[code] : code == LBN_ERRSPACE ? "LBN_ERRSPACE" : std::to_string(code);
  }
  if (cls == u"ComboBox") {
    static const char* const kCombo[] = {"0",
                                         "CBN_SELCHANGE",
                                         "CBN_DBLCLK",
                                         "CBN_SETFOCUS",
                                         "CBN_KILLFOCUS",
                                         "CBN_EDITCHANGE",
                                         "CBN_EDITUPDATE",
                                         "CBN_DROPDOWN",
                                         "CBN_CLOSEUP",
                                         "CBN_SELENDOK",
                                         "CBN_SELENDCANCEL"};
    return code < 11 ? kCombo[code] : std::to_string(code);
  }
  if (is_static) {
    static const char* const kStatic[] = {"STN_CLICKED", "STN_DBLCLK", "STN_ENABLE", "STN_DISABLE"};
    return code < 4 ? kStatic[code] : std::to_string(code);
  }
  static const char* const kButton[] = {"BN_CLICKED",  "BN_PAINT",    "BN_HILITE",
                                        "BN_UNHILITE", "BN_DISABLE",  "BN_DOUBLECLICKED",
                                        "BN_SETFOCUS", "BN_KILLFOCUS"};
  return code < 8 ? kButton[code] : std::to_string(code);
}

bool IsStatic(HWND hwnd) {
  char16_t name[16] = {};
  GetClassNameW(hwnd, name, 16);
  return std::u16string(name) == u"Static";
}

// A receiver's answer to a scroll message: line 1, page nPage, thumb
// positions as given.
void ApplyScroll(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND target = lParam ? reinterpret_cast<HWND>(lParam) : hwnd;
  const int bar = lParam ? SB_CTL : message == WM_VSCROLL ? SB_VERT : SB_HORZ;
  SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(target, bar, &si);
  int pos = si.nPos;
  switch (LOWORD(wParam)) {
    case SB_LINEUP:
      --pos;
      break;
    case SB_LINEDOWN:
      ++pos;
      break;
    case SB_PAGEUP:
      pos -= std::max<int>(1, static_cast<int>(si.nPage));
      break;
    case SB_PAGEDOWN:
      pos += std::max<int>(1, static_cast<int>(si.nPage));
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      pos = si.nTrackPos;
      break;
    case SB_TOP:
      pos = si.nMin;
      break;
    case SB_BOTTOM:
      pos = si.nMax;
      break;
    default:
      return;
  }
  SCROLLINFO set{sizeof set, SIF_POS, 0, 0, 0, pos, 0};
  SetScrollInfo(target, bar, &set, TRUE);
}

}  // namespace

LRESULT ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ParentLog& log = Log();
  char line[160];
  switch (message) {
    case WM_COMMAND: {
      HWND from = reinterpret_cast<HWND>(lParam);
      std::snprintf(line, sizeof line, "WM_COMMAND %d %s", LOWORD(wParam),
                    NotifyName(HIWORD(wParam), from && IsStatic(from), ClassOf(from)).c_str());
      log.lines.push_back(line);
      return 0;
    }
    case WM_HSCROLL:
    case WM_VSCROLL: {
      std::snprintf(line, sizeof line, "%s %s %d %s",
                    message == WM_VSCROLL ? "WM_VSCROLL" : "WM_HSCROLL",
                    ScrollCodeName(LOWORD(wParam)).c_str(), static_cast<short>(HIWORD(wParam)),
                    lParam ? "ctl" : "window");
      log.lines.push_back(line);
      if (log.apply_scroll) ApplyScroll(hwnd, message, wParam, lParam);
      return 0;
    }
    case WM_DRAWITEM: {
      const auto* di = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      std::snprintf(line, sizeof line, "WM_DRAWITEM %u type=%u action=%u state=0x%x", di->CtlID,
                    di->CtlType, di->itemAction, di->itemState);
      log.lines.push_back(line);
      // A mark of its own so the tests see who drew.
      FillRect(di->hDC, &di->rcItem,
               GetSysColorBrush((di->itemState & ODS_SELECTED) ? COLOR_HIGHLIGHT : COLOR_3DSHADOW));
      return TRUE;
    }
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORSCROLLBAR: {
      if (log.log_colors) {
        std::snprintf(line, sizeof line, "%s %d", plat::MessageName(message),
                      GetDlgCtrlID(reinterpret_cast<HWND>(lParam)));
        log.lines.push_back(line);
      }
      HDC dc = reinterpret_cast<HDC>(wParam);
      switch (log.color) {
        case ColorAnswer::kDefault:
          break;
        case ColorAnswer::kRedBrush:
          SetTextColor(dc, RGB(0, 0, 255));
          SetBkMode(dc, TRANSPARENT);
          return reinterpret_cast<LRESULT>(log.red);
        case ColorAnswer::kNullBrush:
          SetBkMode(dc, TRANSPARENT);
          return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
      }
      break;
    }
    case WM_PAINT: {
      // A grey ground, so that a control that fills shows apart from one
      // that leaves the parent's pixels.
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT client;
      GetClientRect(hwnd, &client);
      HBRUSH ground = CreateSolidBrush(RGB(0, 128, 0));
      FillRect(dc, &client, ground);
      DeleteObject(ground);
      EndPaint(hwnd, &ps);
      return 0;
    }
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

ControlsTest::ControlsTest() {
  plat::RegisterSystemControls();
  Log() = ParentLog{};
  Log().red = CreateSolidBrush(RGB(255, 0, 0));
}

ControlsTest::~ControlsTest() {
  if (parent_ && IsWindow(parent_)) DestroyWindow(parent_);
  DeleteObject(Log().red);
  Log().red = nullptr;
}

HWND ControlsTest::Parent() {
  if (!parent_) parent_ = ui.CreateTopLevel(u"Parent", ParentProc, RECT{100, 100, 420, 340});
  return parent_;
}

HWND ControlsTest::Make(const char16_t* cls, const char16_t* text, DWORD style, int id, RECT r,
                        HWND parent) {
  HWND p = parent ? parent : Parent();
  HWND hwnd =
      CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                      r.bottom - r.top, p, reinterpret_cast<HMENU>(static_cast<intptr_t>(id)),
                      ui.Instance(), nullptr);
  ui.RunUntilIdle();
  return hwnd;
}

std::vector<std::string> ControlsTest::Lines(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const std::string& l : Log().lines) {
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  }
  return out;
}

POINT ControlsTest::Screen(HWND hwnd, POINT client) const {
  ClientToScreen(hwnd, &client);
  return client;
}

std::string DataPath(const std::string& name) { return std::string(PAGORY_TEST_DATA) + "/" + name; }

}  // namespace controls_test
