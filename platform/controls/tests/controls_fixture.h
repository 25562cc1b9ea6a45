// The controls tests' fixture: a session, the system classes and a parent
// window that records what its controls tell it and answers WM_CTLCOLOR*
// as a test asks.
#ifndef PLATFORM_CONTROLS_TESTS_CONTROLS_FIXTURE_H_
#define PLATFORM_CONTROLS_TESTS_CONTROLS_FIXTURE_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/controls_api.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"
#include "platform/win/win_owner_draw.h"
#include "platform/win/win_scrollbar.h"

namespace controls_test {

// How the parent answers WM_CTLCOLOR*.
enum class ColorAnswer { kDefault, kRedBrush, kNullBrush };

// What the parent heard, one line per message, e.g. "WM_COMMAND 7 BN_CLICKED",
// "WM_VSCROLL SB_LINEDOWN 0 ctl", "WM_CTLCOLORSTATIC 7",
// "WM_DRAWITEM 7 action=1 state=0x11".
struct ParentLog {
  std::vector<std::string> lines;
  ColorAnswer color = ColorAnswer::kDefault;
  HBRUSH red = nullptr;
  // Scrolls the receiver's bar as a receiver would (line 1, page = nPage).
  bool apply_scroll = false;
  // Records WM_CTLCOLOR* lines too (off by default: orders stay readable).
  bool log_colors = false;
};
ParentLog& Log();

// The parent's procedure: logs, answers colours, and with apply_scroll
// moves the scrolled bar (its own or the control's) as a receiver does.
LRESULT ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

std::string ScrollCodeName(int code);

class ControlsTest : public ::testing::Test {
 protected:
  ControlsTest();
  ~ControlsTest() override;

  // A parent at (100, 100), 300 x 200 client-ish, shown and active.
  HWND Parent();
  HWND Make(const char16_t* cls, const char16_t* text, DWORD style, int id, RECT r,
            HWND parent = nullptr);
  // Lines logged since the last Clear, optionally only those starting with
  // a prefix.
  std::vector<std::string> Lines(const std::string& prefix = "") const;
  void Clear() { Log().lines.clear(); }
  // Screen point of a client point.
  POINT Screen(HWND hwnd, POINT client) const;

  plat::test::UiSession ui;
  HWND parent_ = nullptr;
};

// A reference image path in the committed data folder.
std::string DataPath(const std::string& name);

}  // namespace controls_test

#endif  // PLATFORM_CONTROLS_TESTS_CONTROLS_FIXTURE_H_
