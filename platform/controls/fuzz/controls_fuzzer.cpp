// An interpreter of random scripts against a model of the controls' state:
// clicks, presses, drags and releases through the input path, Space on a
// focused button, style changes, BM_SETCHECK, SetScrollInfo, clicks on a
// scroll bar's arrows and track, thumb drags and the passing of time. After
// every step the buttons' check and pushed states and the bar's range,
// page, position and (during a drag) track position must equal the
// model's. It is the libFuzzer target plat_controls_basic_fuzzer and,
// through PlatControlsScript, the property test and the seed replay of the
// test suite.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/controls/controls_api.h"
#include "platform/system/clock.h"
#include "platform/system/win_time.h"
#include "platform/win/fuzz/fuzz_script.h"
#include "platform/win/win.h"
#include "platform/win/win_scrollbar.h"

namespace plat_controls_script {

constexpr char16_t kParentClass[] = u"ControlsScriptParent";
constexpr int kButtons = 7;  // push, check, three-state, a group of three radios, a lone radio
constexpr int kBar = kButtons;

// The receiver's part: line 1, page nPage (at least 1), thumb positions as
// sent. The bar never moves itself.
LRESULT ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_VSCROLL && lParam) {
    HWND bar = reinterpret_cast<HWND>(lParam);
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(bar, SB_CTL, &si);
    int pos = si.nPos;
    const int page = std::max<int>(1, static_cast<int>(si.nPage));
    switch (LOWORD(wParam)) {
      case SB_LINEUP:
        --pos;
        break;
      case SB_LINEDOWN:
        ++pos;
        break;
      case SB_PAGEUP:
        pos -= page;
        break;
      case SB_PAGEDOWN:
        pos += page;
        break;
      case SB_THUMBPOSITION:
        pos = si.nTrackPos;
        break;
      default:
        return 0;
    }
    SCROLLINFO set{sizeof set, SIF_POS, 0, 0, 0, pos, 0};
    SetScrollInfo(bar, SB_CTL, &set, TRUE);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

struct Model {
  UINT check[kButtons] = {};
  bool pushed[kButtons] = {};
  bool automatic[kButtons] = {false, true, true, true, true, true, true};
  int min = 0, max = 0, pos = 0;
  UINT page = 0;

  int Top() const { return std::max(min, max - std::max(static_cast<int>(page) - 1, 0)); }
  void Clamp() { pos = std::clamp(pos, min, Top()); }
  // A completed click on button k.
  void Click(int k) {
    if (!automatic[k]) return;
    switch (k) {
      case 1:
        check[1] = check[1] ? 0 : 1;
        break;
      case 2:
        check[2] = (check[2] + 1) % 3;
        break;
      case 3:
      case 4:
      case 5:
        for (int r = 3; r <= 5; ++r) check[r] = r == k ? 1 : 0;
        break;
      case 6:
        check[6] = 1;
        break;
    }
  }
};

using Script = plat_fuzz::ScriptBytes;

void Advance(plat::VirtualClock& clock, int ms) {
  for (int t = 0; t < ms; t += 10) {
    clock.Advance(10);
    plat_fuzz::PumpMessages();
  }
}

POINT Centre(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void Pointer(POINT pt, bool down) {
  plat::LayerInputSink().Pointer(pt, down ? MK_LBUTTON : 0, 0, false, GetTickCount());
  plat_fuzz::PumpMessages();
}

std::string Check(const Model& m, HWND const* controls, bool held) {
  std::string v;
  char line[160];
  for (int k = 0; k < kButtons; ++k) {
    const LRESULT check = SendMessageW(controls[k], BM_GETCHECK, 0, 0);
    const bool pushed = SendMessageW(controls[k], BM_GETSTATE, 0, 0) & BST_PUSHED;
    if (check != static_cast<LRESULT>(m.check[k]) || pushed != m.pushed[k]) {
      std::snprintf(line, sizeof line, "button %d: check %ld pushed %d, model %u %d; ", k,
                    static_cast<long>(check), pushed, m.check[k], m.pushed[k]);
      v += line;
    }
  }
  SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(controls[kBar], SB_CTL, &si);
  if (si.nMin != m.min || si.nMax != m.max || si.nPage != m.page || si.nPos != m.pos) {
    std::snprintf(line, sizeof line, "bar: %d-%d page %u pos %d, model %d-%d page %u pos %d; ",
                  si.nMin, si.nMax, si.nPage, si.nPos, m.min, m.max, m.page, m.pos);
    v += line;
  }
  if (!held && GetCapture()) v += "capture left behind; ";
  return v;
}

}  // namespace plat_controls_script

using namespace plat_controls_script;

std::string PlatControlsScript(const uint8_t* data, size_t size) {
  plat_fuzz::ScriptSession session(kParentClass, ParentProc);
  plat::RegisterSystemControls();
  std::string result;
  HWND parent = CreateWindowExW(0, kParentClass, u"Script", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300,
                                nullptr, nullptr, nullptr, nullptr);
  HWND controls[kButtons + 1];
  const DWORD styles[kButtons] = {BS_PUSHBUTTON,
                                  BS_AUTOCHECKBOX,
                                  BS_AUTO3STATE,
                                  BS_AUTORADIOBUTTON | WS_GROUP,
                                  BS_AUTORADIOBUTTON,
                                  BS_AUTORADIOBUTTON,
                                  BS_AUTORADIOBUTTON | WS_GROUP};
  for (int k = 0; k < kButtons; ++k) {
    controls[k] = CreateWindowExW(
        0, u"Button", u"B", WS_CHILD | WS_VISIBLE | styles[k], 10, 10 + 30 * k, 120, 24, parent,
        reinterpret_cast<HMENU>(static_cast<intptr_t>(k + 1)), nullptr, nullptr);
  }
  controls[kBar] =
      CreateWindowExW(0, u"ScrollBar", u"", WS_CHILD | WS_VISIBLE | SBS_VERT, 200, 10, 16, 200,
                      parent, reinterpret_cast<HMENU>(static_cast<intptr_t>(20)), nullptr, nullptr);
  plat_fuzz::PumpMessages();
  Model m;
  Script s{data, size};
  int held = -1;  // the button or bar part pressed with the pointer
  bool inside = false;
  POINT pointer{0, 0};
  const POINT away{320, 280};  // on the parent, off every control
  for (int step = 0; s.More() && step < 120 && result.empty(); ++step) {
    const uint8_t op = s.Byte() % 11;
    const uint8_t arg = s.Byte();
    const int k = arg % kButtons;
    switch (op) {
      case 0:  // a whole click
        if (held >= 0) break;
        pointer = Centre(controls[k]);
        Pointer(pointer, false);
        Pointer(pointer, true);
        Pointer(pointer, false);
        m.Click(k);
        break;
      case 1:  // press and hold
        if (held >= 0) break;
        pointer = Centre(controls[k]);
        Pointer(pointer, false);
        Pointer(pointer, true);
        held = k;
        inside = true;
        m.pushed[k] = true;
        break;
      case 2:  // move while held
        if (held < 0) break;
        inside = arg & 1;
        pointer = inside ? Centre(controls[held]) : away;
        Pointer(pointer, true);
        m.pushed[held] = inside;
        break;
      case 3:  // release
        if (held < 0) break;
        Pointer(pointer, false);
        m.pushed[held] = false;
        if (inside) m.Click(held);
        held = -1;
        break;
      case 4:  // Space on a focused button
        if (held >= 0) break;
        SetFocus(controls[k]);
        plat::LayerInputSink().Key(VK_SPACE, 0x39, false, true, false, u" ", GetTickCount());
        plat_fuzz::PumpMessages();
        plat::LayerInputSink().Key(VK_SPACE, 0x39, false, false, false, u"", GetTickCount());
        plat_fuzz::PumpMessages();
        m.Click(k);
        break;
      case 5: {  // the check box or the three-state box loses or regains its automatic kind
        const int which = 1 + (arg & 1);
        const DWORD kind = which == 1 ? (m.automatic[1] ? BS_CHECKBOX : BS_AUTOCHECKBOX)
                                      : (m.automatic[2] ? BS_3STATE : BS_AUTO3STATE);
        const LONG style = GetWindowLongW(controls[which], GWL_STYLE);
        SetWindowLongW(controls[which], GWL_STYLE,
                       static_cast<LONG>((static_cast<DWORD>(style) & ~BS_TYPEMASK) | kind));
        m.automatic[which] = !m.automatic[which];
        break;
      }
      case 6: {
        const UINT value = (arg >> 3) % 3;
        SendMessageW(controls[k], BM_SETCHECK, value, 0);
        if (k > 0) m.check[k] = value == 2 && k != 2 ? 1 : value;
        break;
      }
      case 7: {
        if (held >= 0) break;
        const uint8_t a = s.Byte(), b = s.Byte(), c = s.Byte();
        SCROLLINFO si{sizeof si,
                      static_cast<UINT>(arg & (SIF_RANGE | SIF_PAGE | SIF_POS)),
                      a % 20 - 5,
                      a % 20 - 5 + b % 60,
                      static_cast<UINT>(c % 15),
                      c % 80 - 10,
                      0};
        SetScrollInfo(controls[kBar], SB_CTL, &si, TRUE);
        if (si.fMask & SIF_RANGE) {
          m.min = si.nMin;
          m.max = std::max(si.nMax, si.nMin);
        }
        if (si.fMask & SIF_PAGE) {
          m.page = std::min<UINT>(si.nPage, static_cast<UINT>(m.max - m.min + 1));
        }
        if (si.fMask & SIF_POS) m.pos = si.nPos;
        m.Clamp();
        break;
      }
      case 8: {  // a click on an arrow or on the track beside the thumb
        if (held >= 0) break;
        SCROLLBARINFO info{};
        info.cbSize = sizeof info;
        GetScrollBarInfo(controls[kBar], OBJID_CLIENT, &info);
        const int part = arg % 4;  // line up, page up, page down, line down
        const int x = (info.rcScrollBar.left + info.rcScrollBar.right) / 2;
        const int top = info.rcScrollBar.top, length = info.rcScrollBar.bottom - top;
        const bool thumb = !(info.rgstate[3] & STATE_SYSTEM_INVISIBLE);
        const bool scrollable = m.Top() > m.min;
        int y = -1, delta = 0;
        if (part == 0) {
          y = top + 2;
          delta = scrollable ? -1 : 0;
        } else if (part == 3) {
          y = top + length - 3;
          delta = scrollable ? 1 : 0;
        } else if (part == 1 && thumb && info.xyThumbTop > info.dxyLineButton) {
          y = top + info.xyThumbTop - 1;
          delta = -std::max<int>(1, static_cast<int>(m.page));
        } else if (part == 2 && thumb && info.xyThumbBottom < length - info.dxyLineButton) {
          y = top + info.xyThumbBottom;
          delta = std::max<int>(1, static_cast<int>(m.page));
        }
        if (y < 0) break;
        pointer = POINT{x, y};
        Pointer(pointer, false);
        Pointer(pointer, true);
        Pointer(pointer, false);
        m.pos += delta;
        m.Clamp();
        break;
      }
      case 9: {  // drag the thumb and release
        if (held >= 0) break;
        SCROLLBARINFO info{};
        info.cbSize = sizeof info;
        GetScrollBarInfo(controls[kBar], OBJID_CLIENT, &info);
        if (info.rgstate[3] & STATE_SYSTEM_INVISIBLE) break;
        const int x = (info.rcScrollBar.left + info.rcScrollBar.right) / 2;
        const int top = info.rcScrollBar.top, length = info.rcScrollBar.bottom - top;
        const int grab = (info.xyThumbBottom - info.xyThumbTop) / 2;
        const int from = top + info.xyThumbTop + grab;
        const int to = std::clamp(from + (arg % 200) - 100, top, top + length - 1);
        Pointer(POINT{x, from}, false);
        Pointer(POINT{x, from}, true);
        Pointer(POINT{x, to}, true);
        // The thumb's leading edge follows the pointer over the free track.
        const int arrow = info.dxyLineButton;
        const int free = length - 2 * arrow - (info.xyThumbBottom - info.xyThumbTop);
        const int t = std::clamp(to - top - grab - arrow, 0, free);
        const int64_t span = m.Top() - m.min;
        // Where the press began the thumb stands for the position it had.
        int expected = m.pos;
        if (to != from) {
          expected =
              free > 0 ? static_cast<int>(m.min + (span * t * 2 + free) / (2 * free)) : m.min;
        }
        SCROLLINFO si{sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, 0};
        GetScrollInfo(controls[kBar], SB_CTL, &si);
        if (si.nTrackPos != expected) {
          result += "track position " + std::to_string(si.nTrackPos) + ", expected " +
                    std::to_string(expected) + "; ";
        }
        Pointer(POINT{x, to}, false);
        m.pos = expected;
        m.Clamp();
        break;
      }
      case 10:
        Advance(session.clock(), (arg % 40) * 10);
        break;
    }
    result += Check(m, controls, held >= 0);
    if (!result.empty()) result = "step " + std::to_string(step) + ": " + result;
  }
  if (held >= 0) Pointer(pointer, false);
  DestroyWindow(parent);
  plat_fuzz::PumpMessages();
  return result;
}

int PlatControlsFuzzOne(const uint8_t* data, size_t size) {
  return plat_fuzz::TrapOnViolation(PlatControlsScript(data, size));
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PlatControlsFuzzOne(data, size);
}
#endif
