// The session's record of accessibility events.
#include <gtest/gtest.h>

#include <vector>

#include "platform/system/win_module.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace {

constexpr LONG kSelf = 0;  // the object itself rather than one of its children

// Shaped like a document window: once a client has asked for its object,
// every size change tells clients that the object moved.
LRESULT NotifyingProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_GETOBJECT:
      SetWindowLongPtrW(w, GWLP_USERDATA, 1);
      return 0;
    case WM_SIZE:
      if (GetWindowLongPtrW(w, GWLP_USERDATA)) {
        NotifyWinEvent(EVENT_OBJECT_LOCATIONCHANGE, w, OBJID_CLIENT, kSelf);
      }
      return 0;
  }
  return DefWindowProcW(w, msg, wp, lp);
}

}  // namespace

TEST(AccessibilityEvents, SizeChangesOfOneWindowRecordedInOrder) {
  plat::test::UiSession ui;
  EXPECT_TRUE(ui.AccessibilityEvents().empty());
  HWND w = ui.CreateTopLevel(u"Document", NotifyingProc, {10, 10, 210, 110});
  HWND other = ui.CreateTopLevel(u"Other", DefWindowProcW, {300, 10, 400, 110});
  EXPECT_TRUE(ui.AccessibilityEvents().empty());  // nobody asked yet
  SendMessageW(w, WM_GETOBJECT, 0, OBJID_CLIENT);
  for (int size : {120, 140, 160}) {
    SetWindowPos(w, nullptr, 0, 0, size, size, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(other, nullptr, 0, 0, size, size, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ui.RunUntilIdle();
  const plat::AccessibilityEvent moved{EVENT_OBJECT_LOCATIONCHANGE, w, OBJID_CLIENT, kSelf};
  EXPECT_EQ(ui.AccessibilityEvents(), (std::vector<plat::AccessibilityEvent>{moved, moved, moved}));
  // Failure messages name the event.
  EXPECT_NE(::testing::PrintToString(moved).find("EVENT_OBJECT_LOCATIONCHANGE"), std::string::npos);
  EXPECT_EQ(plat::AccessibilityEventName(EVENT_SYSTEM_FOREGROUND), "EVENT_SYSTEM_FOREGROUND");
  EXPECT_EQ(plat::AccessibilityEventName(0x1234), "0x1234");
  ui.ClearAccessibilityEvents();
  EXPECT_TRUE(ui.AccessibilityEvents().empty());
  DestroyWindow(other);
  DestroyWindow(w);
}

TEST(AccessibilityEvents, LogKeepsTheLastTenThousandAndUser32ExportsTheCall) {
  plat::test::UiSession ui;
  HMODULE user32 = LoadLibraryW(u"user32.dll");
  ASSERT_NE(user32, nullptr);
  auto notify =
      reinterpret_cast<void (*)(DWORD, HWND, LONG, LONG)>(GetProcAddress(user32, "NotifyWinEvent"));
  ASSERT_NE(notify, nullptr);
  for (LONG i = 0; i < 10'005; ++i) notify(EVENT_OBJECT_NAMECHANGE, nullptr, OBJID_WINDOW, i);
  const std::vector<plat::AccessibilityEvent> events = ui.AccessibilityEvents();
  ASSERT_EQ(events.size(), 10'000u);
  EXPECT_EQ(events.front().child_id, 5);
  EXPECT_EQ(events.back().child_id, 10'004);
  FreeLibrary(user32);
}
