// Test windows for the input and painting tests: one class whose procedure
// logs the messages a test watches as "<window name>:<message>" and can be
// told to answer some messages itself, and a fixture that makes them.
#ifndef PLATFORM_WIN_TESTS_WIN_TEST_WINDOWS_H_
#define PLATFORM_WIN_TESTS_WIN_TEST_WINDOWS_H_

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"
#include "platform/gdi/gdi_text.h"
#include "platform/system/win_time.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace wintest {

struct Logged {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// The watched messages, the log and per-window answers.
struct World {
  std::set<UINT> watched;
  std::vector<Logged> log;
  std::map<HWND, std::string> names;
  // An answer for (window, message) replaces the default procedure.
  std::map<std::pair<HWND, UINT>, std::function<LRESULT(WPARAM, LPARAM)>> answers;
  // A colour each window fills its client area with on WM_PAINT.
  std::map<HWND, COLORREF> fill;
  std::vector<std::string> Names() const;
  std::vector<std::string> NamesFor(HWND hwnd) const;
};
World& TheWorld();

LRESULT TestProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

class WindowTest : public ::testing::Test {
 protected:
  WindowTest();
  ~WindowTest() override;
  // A window of the test class (CS_DBLCLKS when asked) named for the log.
  HWND Make(const std::string& name, DWORD style, RECT rect, HWND parent = nullptr,
            DWORD ex_style = 0, bool dblclks = false, HWND owner = nullptr);
  void Watch(std::initializer_list<UINT> messages);
  void ClearLog() { TheWorld().log.clear(); }
  // Paints the window's client area in a colour from now on.
  void Fill(HWND hwnd, COLORREF color) {
    TheWorld().fill[hwnd] = color;
    InvalidateRect(hwnd, nullptr, TRUE);
  }

  plat::test::UiSession ui;
};

}  // namespace wintest

#endif  // PLATFORM_WIN_TESTS_WIN_TEST_WINDOWS_H_
