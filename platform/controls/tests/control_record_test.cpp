// The record every control keeps in its window: released when the window
// goes, whether its WM_NCDESTROY came (DestroyWindow) or not (the thread
// that made it ended with it still open, as a program exiting when its
// display is lost does).
#include <thread>

#include "platform/controls/internal/control_common.h"
#include "platform/controls/tests/controls_fixture.h"

namespace controls_test {
namespace control_record_test {
namespace {

using plat::controls_detail::AttachedRecordCount;

// Every class that keeps a record; the combo box makes its list (and, with
// CBS_DROPDOWN, its edit) as children of its own.
constexpr const char16_t* kClasses[] = {
    u"Button",
    u"Edit",
    u"Static",
    u"ListBox",
    u"ComboBox",
    u"SysListView32",
    u"SysTreeView32",
    u"SysHeader32",
    u"SysTabControl32",
    u"tooltips_class32",
    u"msctls_progress32",
    u"msctls_trackbar32",
    u"msctls_updown32",
};

std::string Narrow(const char16_t* s) {
  return std::string(s, s + std::char_traits<char16_t>::length(s));
}

HWND MakeControl(const char16_t* cls, HWND parent) {
  const DWORD style =
      WS_CHILD | WS_VISIBLE | (std::u16string_view(cls) == u"ComboBox" ? CBS_DROPDOWN : 0);
  return CreateWindowExW(0, cls, u"x", style, 0, 0, 80, 60, parent, nullptr, nullptr, nullptr);
}

class ControlRecordTest : public ControlsTest {};

TEST_F(ControlRecordTest, AControlsRecordGoesWithItsWindow) {
  for (const char16_t* cls : kClasses) {
    SCOPED_TRACE(Narrow(cls));
    const size_t before = AttachedRecordCount();
    HWND control = MakeControl(cls, Parent());
    ASSERT_NE(control, nullptr);
    EXPECT_GT(AttachedRecordCount(), before);
    DestroyWindow(control);
    EXPECT_EQ(AttachedRecordCount(), before);
  }
}

TEST_F(ControlRecordTest, AThreadEndingWithItsControlsOpenReleasesTheirRecords) {
  for (const char16_t* cls : kClasses) {
    SCOPED_TRACE(Narrow(cls));
    const size_t before = AttachedRecordCount();
    size_t open = 0;
    bool made = false;
    std::thread([&] {
      HWND top = CreateWindowExW(0, u"Static", u"top", WS_POPUP | WS_VISIBLE, 10, 10, 200, 150,
                                 nullptr, nullptr, nullptr, nullptr);
      made = top && MakeControl(cls, top);
      open = AttachedRecordCount();
    }).join();
    ASSERT_TRUE(made);
    EXPECT_GT(open, before + 1);  // the control's and the popup's (a static)
    EXPECT_EQ(AttachedRecordCount(), before);
  }
}

}  // namespace
}  // namespace control_record_test
}  // namespace controls_test
