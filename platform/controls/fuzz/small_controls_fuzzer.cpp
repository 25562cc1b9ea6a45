// An interpreter of random scripts against a tab control, a trackbar, an
// up-down with an edit buddy and a progress bar: their messages with
// hostile numbers (indexes, ranges upside down, huge steps, styles turned
// on and off), presses, drags and releases through the input path, keys
// and the passing of time. After every step each control's position must
// lie inside its range and the tab selection must name a tab or none. It
// is the libFuzzer target plat_small_controls_fuzzer and, through
// PlatSmallControlsScript, the property test and the seed replay of the
// test suite.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/controls/controls_api.h"
#include "platform/system/clock.h"
#include "platform/system/win_time.h"
#include "platform/win/fuzz/fuzz_script.h"
#include "platform/win/win.h"

namespace plat_small_controls_script {

constexpr char16_t kParentClass[] = u"SmallControlsScriptParent";

struct Script : plat_fuzz::ScriptBytes {
  using ScriptBytes::ScriptBytes;
  int Int() {
    // Small numbers mostly, the extremes sometimes.
    const uint8_t b = Byte();
    switch (b % 8) {
      case 0:
        return INT32_MIN;
      case 1:
        return INT32_MAX;
      case 2:
        return -static_cast<int>(Byte());
      default:
        return static_cast<int>(Byte()) * (b % 3 + 1);
    }
  }
};

// Answers UDN_DELTAPOS and TCN_SELCHANGING as the script says.
bool g_forbid = false;
LRESULT ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (hdr->code == UDN_DELTAPOS || hdr->code == TCN_SELCHANGING) return g_forbid;
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

void Advance(plat::VirtualClock& clock, int ms) {
  for (int t = 0; t < ms; t += 10) {
    clock.Advance(10);
    plat_fuzz::PumpMessages();
  }
}

void Pointer(POINT pt, bool down) {
  plat::LayerInputSink().Pointer(pt, down ? MK_LBUTTON : 0, 0, false, GetTickCount());
  plat_fuzz::PumpMessages();
}

void Key(UINT vk) {
  plat::LayerInputSink().Key(vk, 0, false, true, false, u"", GetTickCount());
  plat_fuzz::PumpMessages();
  plat::LayerInputSink().Key(vk, 0, false, false, false, u"", GetTickCount());
  plat_fuzz::PumpMessages();
}

POINT At(HWND hwnd, uint8_t fx, uint8_t fy) {
  RECT r;
  GetWindowRect(hwnd, &r);
  return {r.left + (r.right - r.left) * fx / 255, r.top + (r.bottom - r.top) * fy / 255};
}

std::string Check(HWND tabs, HWND track, HWND spin, HWND bar) {
  const LRESULT count = SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0);
  const LRESULT sel = SendMessageW(tabs, TCM_GETCURSEL, 0, 0);
  if (sel < -1 || sel >= count)
    return "tab selection " + std::to_string(sel) + " of " + std::to_string(count);
  const LRESULT focus = SendMessageW(tabs, TCM_GETCURFOCUS, 0, 0);
  if (focus < -1 || focus >= count) return "tab focus " + std::to_string(focus);
  const int tmin = static_cast<int>(SendMessageW(track, TBM_GETRANGEMIN, 0, 0));
  const int tmax = static_cast<int>(SendMessageW(track, TBM_GETRANGEMAX, 0, 0));
  const int tpos = static_cast<int>(SendMessageW(track, TBM_GETPOS, 0, 0));
  if (tmin <= tmax ? (tpos < tmin || tpos > tmax) : tpos != tmin)
    return "trackbar position " + std::to_string(tpos);
  int lower = 0, upper = 0;
  SendMessageW(spin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower),
               reinterpret_cast<LPARAM>(&upper));
  const int spos = static_cast<int>(SendMessageW(spin, UDM_GETPOS32, 0, 0));
  if (spos < std::min(lower, upper) || spos > std::max(lower, upper))
    return "up-down position " + std::to_string(spos);
  PBRANGE range{};
  SendMessageW(bar, PBM_GETRANGE, 0, reinterpret_cast<LPARAM>(&range));
  const int ppos = static_cast<int>(SendMessageW(bar, PBM_GETPOS, 0, 0));
  if (range.iLow <= range.iHigh ? (ppos < range.iLow || ppos > range.iHigh) : ppos != range.iLow)
    return "progress position " + std::to_string(ppos);
  return "";
}

}  // namespace plat_small_controls_script

using namespace plat_small_controls_script;

std::string PlatSmallControlsScript(const uint8_t* data, size_t size) {
  plat_fuzz::ScriptSession session(kParentClass, ParentProc);
  plat::RegisterSystemControls();
  g_forbid = false;
  HWND parent = CreateWindowExW(0, kParentClass, u"Script", WS_POPUP | WS_VISIBLE, 0, 0, 420, 320,
                                nullptr, nullptr, nullptr, nullptr);
  auto child = [&](const char16_t* cls, DWORD style, RECT r, int id) {
    return CreateWindowExW(0, cls, u"", WS_CHILD | WS_VISIBLE | style, r.left, r.top,
                           r.right - r.left, r.bottom - r.top, parent,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
  };
  HWND tabs = child(u"SysTabControl32", TCS_TOOLTIPS, {10, 10, 210, 110}, 1);
  HWND track =
      child(u"msctls_trackbar32", TBS_AUTOTICKS | TBS_ENABLESELRANGE, {10, 120, 210, 150}, 2);
  HWND edit = child(u"Edit", WS_BORDER, {230, 10, 300, 30}, 3);
  HWND spin =
      child(u"msctls_updown32", UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS,
            {0, 0, 16, 20}, 4);
  HWND bar = child(u"msctls_progress32", 0, {10, 160, 210, 180}, 5);
  HWND controls[] = {tabs, track, spin, bar};
  plat_fuzz::PumpMessages();
  std::string result;
  Script s{data, size};
  bool held = false;
  POINT pointer{0, 0};
  for (int step = 0; s.More() && step < 150 && result.empty(); ++step) {
    const uint8_t op = s.Byte() % 16;
    switch (op) {
      case 0: {  // insert a tab at any index
        std::u16string text(s.Byte() % 12, u'W');
        TCITEMW item{};
        item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM;
        item.pszText = text.data();
        item.iImage = s.Int();
        SendMessageW(tabs, TCM_INSERTITEMW, static_cast<WPARAM>(s.Int()),
                     reinterpret_cast<LPARAM>(&item));
        break;
      }
      case 1:
        SendMessageW(tabs, TCM_DELETEITEM, static_cast<WPARAM>(s.Int()), 0);
        break;
      case 2: {
        const UINT messages[] = {TCM_SETCURSEL,   TCM_SETCURFOCUS, TCM_SETMINTABWIDTH,
                                 TCM_SETITEMSIZE, TCM_SETPADDING,  TCM_DELETEALLITEMS,
                                 TCM_GETROWCOUNT, TCM_GETCURFOCUS};
        const UINT m = messages[s.Byte() % 8];
        const int v = s.Int();
        SendMessageW(tabs, m, static_cast<WPARAM>(v), m == TCM_SETCURSEL ? 0 : v);
        break;
      }
      case 3: {  // rectangles and hit tests at any index or point
        RECT rc{s.Int(), s.Int(), s.Int(), s.Int()};
        SendMessageW(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(s.Int()),
                     reinterpret_cast<LPARAM>(&rc));
        SendMessageW(tabs, TCM_ADJUSTRECT, s.Byte() & 1, reinterpret_cast<LPARAM>(&rc));
        TCHITTESTINFO hit{{s.Int(), s.Int()}, 0};
        SendMessageW(tabs, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        WCHAR text[4];
        TCITEMW item{};
        item.mask = TCIF_TEXT | TCIF_STATE;
        item.pszText = text;
        item.cchTextMax = s.Byte() % 5;
        SendMessageW(tabs, TCM_GETITEMW, static_cast<WPARAM>(s.Int()),
                     reinterpret_cast<LPARAM>(&item));
        break;
      }
      case 4: {
        const UINT messages[] = {
            TBM_SETPOS,         TBM_SETRANGEMIN, TBM_SETRANGEMAX,  TBM_SETTIC,
            TBM_SETTICFREQ,     TBM_SETPAGESIZE, TBM_SETLINESIZE,  TBM_SETSEL,
            TBM_SETRANGE,       TBM_CLEARTICS,   TBM_SETPOSNOTIFY, TBM_GETTICPOS,
            TBM_SETTHUMBLENGTH, TBM_GETNUMTICS,  TBM_SETSELEND,    TBM_GETTIC};
        const UINT m = messages[s.Byte() % 16];
        const int w = s.Int(), l = s.Int();
        SendMessageW(track, m, static_cast<WPARAM>(w), l);
        break;
      }
      case 5: {
        const UINT messages[] = {UDM_SETRANGE, UDM_SETRANGE32, UDM_SETPOS,
                                 UDM_SETPOS32, UDM_SETBASE,    UDM_GETPOS};
        const UINT m = messages[s.Byte() % 6];
        const int w = s.Int(), l = s.Int();
        SendMessageW(spin, m, static_cast<WPARAM>(w), l);
        break;
      }
      case 6: {
        const UINT messages[] = {PBM_SETRANGE, PBM_SETRANGE32, PBM_SETPOS,     PBM_DELTAPOS,
                                 PBM_SETSTEP,  PBM_STEPIT,     PBM_SETMARQUEE, PBM_SETBARCOLOR};
        const UINT m = messages[s.Byte() % 8];
        const int w = s.Int(), l = s.Int() % 200;
        SendMessageW(bar, m, static_cast<WPARAM>(w), l);
        break;
      }
      case 7:  // press somewhere on a control
        if (held) break;
        pointer = At(controls[s.Byte() % 4], s.Byte(), s.Byte());
        Pointer(pointer, false);
        Pointer(pointer, true);
        held = true;
        break;
      case 8:  // move while held
        if (!held) break;
        pointer = At(controls[s.Byte() % 4], s.Byte(), s.Byte());
        Pointer(pointer, true);
        break;
      case 9:
        if (!held) break;
        Pointer(pointer, false);
        held = false;
        break;
      case 10: {
        const UINT keys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_HOME, VK_END, VK_PRIOR, VK_NEXT};
        const uint8_t which = s.Byte();
        SetFocus(which & 4 ? edit : controls[which % 4]);
        Key(keys[s.Byte() % 8]);
        break;
      }
      case 11: {  // a style bit of a control turned over
        HWND target = controls[s.Byte() % 4];
        const LONG style = GetWindowLongW(target, GWL_STYLE);
        SetWindowLongW(target, GWL_STYLE, style ^ (1 << (s.Byte() % 16)));
        InvalidateRect(target, nullptr, TRUE);
        break;
      }
      case 12:
        Advance(session.clock(), (s.Byte() % 40) * 50);
        break;
      case 13:
        g_forbid = !g_forbid;
        break;
      case 14:
        SetWindowTextW(edit, s.Byte() & 1 ? u"12,3x" : u"0x7F");
        break;
      case 15: {  // resize a control, even to nothing
        HWND target = controls[s.Byte() % 4];
        SetWindowPos(target, nullptr, 0, 0, s.Byte(), s.Byte() % 120, SWP_NOMOVE | SWP_NOZORDER);
        break;
      }
    }
    // Painting runs every drawing path after each step.
    UpdateWindow(parent);
    plat_fuzz::PumpMessages();
    result = Check(tabs, track, spin, bar);
    if (!result.empty()) result = "step " + std::to_string(step) + ": " + result;
  }
  if (held) Pointer(pointer, false);
  DestroyWindow(parent);
  plat_fuzz::PumpMessages();
  return result;
}

int PlatSmallControlsFuzzOne(const uint8_t* data, size_t size) {
  return plat_fuzz::TrapOnViolation(PlatSmallControlsScript(data, size));
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PlatSmallControlsFuzzOne(data, size);
}
#endif
