// An interpreter of random input scripts of scroll-bar calls on windows of
// the headless session: SetScrollInfo, GetScrollInfo, SetScrollPos,
// SetScrollRange, ShowScrollBar and style changes, with any bar number,
// mask, record size and int values. After every step it checks what the
// callers of scroll information rely on: a bar that was set answers, its
// range is ordered, its position lies on the last page or before, the track position is the
// position (no drag runs), and GetScrollPos and GetScrollRange agree with GetScrollInfo. It is the
// libFuzzer target plat_win_scroll_fuzzer and, through PlatWinScrollScript,
// the property test of the test suite.
// Seeds: platform/win/tests/data/scroll_seeds.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/system/clock.h"
#include "platform/win/fuzz/fuzz_script.h"
#include "platform/win/win.h"

namespace plat_scroll_script {

constexpr char16_t kClass[] = u"ScrollScriptWindow";

struct Script : plat_fuzz::ScriptBytes {
  using ScriptBytes::ScriptBytes;
  int32_t Int() {
    // Mostly small values, sometimes the ends of the int range.
    const uint8_t kind = Byte();
    if (kind < 200) return static_cast<int32_t>(static_cast<int8_t>(Byte())) * (kind % 8 + 1);
    if (kind < 230) return kind % 2 ? INT_MAX - Byte() : INT_MIN + Byte();
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = value << 8 | Byte();
    return static_cast<int32_t>(value);
  }
  int Bar() {
    const uint8_t b = Byte() % 8;
    return b < 4 ? (b % 2 ? SB_VERT : SB_HORZ) : b - 4;  // SB_HORZ, SB_VERT, SB_CTL, SB_BOTH
  }
  UINT Size() {
    const uint8_t b = Byte() % 8;
    if (b < 6) return sizeof(SCROLLINFO);
    return b == 6 ? sizeof(SCROLLINFO) - sizeof(int) : Byte();
  }
};

std::string Check(HWND w, int bar, bool set) {
  SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
  if (!GetScrollInfo(w, bar, &si)) return set ? "a set bar does not answer; " : "";
  const int64_t last =
      std::max<int64_t>(si.nMin, si.nMax - std::max<int64_t>(int64_t{si.nPage} - 1, 0));
  std::string problems;
  if (si.nMin > si.nMax) problems += "min above max; ";
  if (si.nPos < si.nMin || si.nPos > last) problems += "position outside the range; ";
  if (si.nTrackPos != si.nPos) problems += "track position is not the position; ";
  if (GetScrollPos(w, bar) != si.nPos) problems += "GetScrollPos disagrees; ";
  int min = 0, max = 0;
  if (!GetScrollRange(w, bar, &min, &max) || min != si.nMin || max != si.nMax)
    problems += "GetScrollRange disagrees; ";
  return problems;
}

}  // namespace plat_scroll_script

using namespace plat_scroll_script;

std::string PlatWinScrollScript(const uint8_t* data, size_t size) {
  plat_fuzz::ScriptSession session(kClass, DefWindowProcW);
  std::string result;
  HWND windows[2] = {CreateWindowExW(0, kClass, u"a", WS_OVERLAPPEDWINDOW, 0, 0, 200, 150, nullptr,
                                     nullptr, nullptr, nullptr),
                     CreateWindowExW(0, kClass, u"b", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL,
                                     10, 10, 300, 200, nullptr, nullptr, nullptr, nullptr)};
  bool set[2][2] = {{false, false}, {false, false}};
  Script s{data, size};
  for (int step = 0; step < 400 && !s.Done() && result.empty(); ++step) {
    const int which = s.Byte() % 2;
    HWND w = windows[which];
    const int bar = s.Bar();
    const bool standard = bar == SB_HORZ || bar == SB_VERT;
    switch (s.Byte() % 7) {
      case 0: {
        SCROLLINFO si{s.Size(), static_cast<UINT>(s.Byte() & 0x1F), s.Int(),
                      s.Int(),  static_cast<UINT>(s.Int()),         s.Int(),
                      s.Int()};
        SetScrollInfo(w, bar, &si, s.Byte() & 1);
        if (standard &&
            (si.cbSize == sizeof(SCROLLINFO) || si.cbSize == sizeof(SCROLLINFO) - sizeof(int))) {
          set[which][bar] = true;
        }
        break;
      }
      case 1: {
        SCROLLINFO si{s.Size(), static_cast<UINT>(s.Byte() & 0x1F), 0, 0, 0, 0, 0};
        if (GetScrollInfo(w, bar, &si) &&
            !(si.fMask & (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS)))
          result += "an empty mask answered; ";
        break;
      }
      case 2:
        SetScrollPos(w, bar, s.Int(), s.Byte() & 1);
        break;
      case 3:
        SetScrollRange(w, bar, s.Int(), s.Int(), s.Byte() & 1);
        break;
      case 4:
        ShowScrollBar(w, bar, s.Byte() & 1);
        break;
      case 5:
        (void)GetScrollPos(w, bar);
        break;
      default: {
        const LONG_PTR style = GetWindowLongPtrW(w, GWL_STYLE);
        // None, WS_HSCROLL, WS_VSCROLL or both.
        const LONG_PTR bits = static_cast<LONG_PTR>(s.Byte() % 4) * WS_HSCROLL;
        SetWindowLongPtrW(w, GWL_STYLE, (style & ~LONG_PTR{WS_HSCROLL | WS_VSCROLL}) | bits);
        break;
      }
    }
    for (int i = 0; i < 2 && result.empty(); ++i) {
      for (int b : {SB_HORZ, SB_VERT}) result += Check(windows[i], b, set[i][b]);
    }
    if (!result.empty()) result = "step " + std::to_string(step) + ": " + result;
  }
  for (HWND w : windows) DestroyWindow(w);
  return result;
}

int PlatWinScrollFuzzOne(const uint8_t* data, size_t size) {
  return plat_fuzz::TrapOnViolation(PlatWinScrollScript(data, size));
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PlatWinScrollFuzzOne(data, size);
}
#endif
