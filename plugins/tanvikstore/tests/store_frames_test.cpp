// The bookshelf's window tree in the fake host: which views the tab opens
// with, how the top bar's buttons switch pages and navigation, the
// question before leaving the shelf's edit mode, and the search bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/system/win_module.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_window.h"
#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/tests/fake_host.h"
#include "plugins/tanvikstore/tests/store_test_support.h"

namespace store_frames_test {
namespace {

using store_test::FakeHost;

class StoreFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    ui_ = std::make_unique<plat::test::UiSession>();
    host_ = std::make_unique<FakeHost>(*ui_);
    ASSERT_EQ(host_->Start(PAGORY_STORE_PLUGIN), 1);
    ASSERT_NE(host_->View(), nullptr);
    ui_->RunUntilIdle();
  }
  void TearDown() override {
    host_.reset();
    ui_->RunUntilIdle();
    ui_.reset();
  }
  // The first window with that id below the window, depth first.
  static HWND Find(HWND under, int id) {
    for (HWND child = GetWindow(under, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      if (GetDlgCtrlID(child) == id) return child;
      if (HWND found = Find(child, id)) return found;
    }
    return nullptr;
  }
  static HMODULE StoreModule() {
    return GetModuleHandleW(Store_Utf8ToWide(PAGORY_STORE_PLUGIN).c_str());
  }
  HWND Id(int id) const { return Find(host_->View(), id); }
  bool Shown(int id) const { return IsWindowVisible(Id(id)) != 0; }
  int Parent(int id) const { return GetDlgCtrlID(GetParent(Id(id))); }
  void Press(int id) {
    ui_->Click(Id(id), POINT{5, 5});
    ui_->RunUntilIdle();
  }
  std::u16string Text(int id) const {
    WCHAR text[128] = {};
    GetWindowTextW(Id(id), text, 128);
    return text;
  }

  store_test::DataHome home_;
  std::unique_ptr<plat::test::UiSession> ui_;
  std::unique_ptr<FakeHost> host_;
};

TEST_F(StoreFrames, TheTabOpensOnTheBookshelfWithItsNavigationAndSearchBar) {
  const struct {
    int id, parent;
  } nesting[] = {{5000, 0},    {5001, 0},    {4000, 5000}, {4002, 5000}, {5002, 5001},
                 {3999, 5001}, {5013, 5002}, {5014, 5002}, {5007, 3999}, {5008, 3999},
                 {4007, 5007}, {5009, 5008}, {5010, 5008}, {5012, 5008}};
  for (const auto& n : nesting) {
    ASSERT_NE(Id(n.id), nullptr) << n.id;
    if (n.parent)
      EXPECT_EQ(Parent(n.id), n.parent) << n.id;
    else
      EXPECT_EQ(GetParent(Id(n.id)), host_->View()) << n.id;
  }
  EXPECT_TRUE(Shown(5010));
  EXPECT_FALSE(Shown(5009));
  EXPECT_FALSE(Shown(5012));
  EXPECT_TRUE(Shown(5013));
  EXPECT_FALSE(Shown(5014));
  EXPECT_TRUE(Shown(5007));
  EXPECT_EQ(Text(9002), u"按名称/作者 搜索");
}

TEST_F(StoreFrames, TheStoreButtonGivesTheStoreTheWholeRightAreaAndTheShelfButtonTakesItBack) {
  Press(4002);
  EXPECT_FALSE(Shown(5007));
  EXPECT_TRUE(Shown(5012));
  EXPECT_TRUE(Shown(5014));
  EXPECT_FALSE(Shown(5013));
  RECT area{}, pages{};
  GetClientRect(Id(3999), &area);
  GetWindowRect(Id(5008), &pages);
  EXPECT_EQ(pages.bottom - pages.top, area.bottom);
  EXPECT_EQ(pages.right - pages.left, area.right);
  Press(4000);
  EXPECT_TRUE(Shown(5007));
  EXPECT_TRUE(Shown(5010));
  EXPECT_TRUE(Shown(5013));
  EXPECT_EQ(Text(9002), u"按名称/作者 搜索");
}

TEST_F(StoreFrames, TheShelfButtonReturnsToTheLastShelfPage) {
  SendMessageW(Id(5002), 5002, 4018, 0);
  EXPECT_TRUE(Shown(5009));
  Press(4002);
  Press(4000);
  EXPECT_TRUE(Shown(5009)) << "the purchased page was the last shelf page";
  SendMessageW(Id(5002), 5002, 4028, 0);
  EXPECT_TRUE(Shown(5010));
  Press(4002);
  Press(4000);
  EXPECT_TRUE(Shown(5010));
}

TEST_F(StoreFrames, LeavingTheShelfInEditModeAsksFirst) {
  Press(4008);
  ASSERT_TRUE(Shown(4009)) << "edit mode shows delete";
  std::u16string asked;
  const auto answer = [&](int button) {
    return [&asked, button](plat::test::UiSession& ui, HWND dialog) {
      asked = u"seen";
      plat::test::PressButton(button)(ui, dialog);
    };
  };
  ui_->OnModal(plat::test::FromTemplate(1113, StoreModule()), answer(5001));  // Cancel
  Press(4002);
  EXPECT_EQ(asked, u"seen");
  EXPECT_TRUE(Shown(5010));
  EXPECT_TRUE(Shown(4009)) << "still editing";
  asked.clear();
  ui_->OnModal(plat::test::FromTemplate(1113, StoreModule()), answer(5000));  // OK
  Press(4002);
  EXPECT_EQ(asked, u"seen");
  EXPECT_TRUE(Shown(5012));
  // The shelf page is hidden now: the buttons' own visibility tells.
  EXPECT_TRUE(GetWindowLongPtrW(Id(4008), GWL_STYLE) & WS_VISIBLE) << "edit mode left";
  EXPECT_FALSE(GetWindowLongPtrW(Id(4009), GWL_STYLE) & WS_VISIBLE);
}

TEST_F(StoreFrames, ASearchFieldNarrowerThan71PixelsKeepsOnlyTheSearchButton) {
  MoveWindow(Id(4007), 0, 0, 70, 30, TRUE);
  EXPECT_FALSE(Shown(9002));
  EXPECT_FALSE(Shown(9001));
  EXPECT_TRUE(Shown(9003));
  MoveWindow(Id(4007), 0, 0, 250, 30, TRUE);
  EXPECT_TRUE(Shown(9002));
}

TEST_F(StoreFrames, TheHostsViewShowsNoMenuAndStillSizesItself) {
  host_->ViewMessagesForTest().clear();
  SendMessageW(host_->View(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(host_->View()), 0);
  SendMessageW(host_->View(), WM_ERASEBKGND, 0, 0);
  RECT view{};
  GetClientRect(host_->View(), &view);
  SetWindowPos(host_->View(), nullptr, 0, 0, 900, 600, SWP_NOMOVE | SWP_NOZORDER);
  const auto& seen = host_->ViewMessages();
  EXPECT_EQ(std::count(seen.begin(), seen.end(), static_cast<UINT>(WM_CONTEXTMENU)), 0);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), static_cast<UINT>(WM_ERASEBKGND)), 0);
  EXPECT_GE(std::count(seen.begin(), seen.end(), static_cast<UINT>(WM_SIZE)), 1);
  RECT bar{}, frame{};
  GetWindowRect(Id(5000), &bar);
  GetWindowRect(Id(5001), &frame);
  EXPECT_EQ(bar.right - bar.left, 900);
  EXPECT_EQ(bar.bottom - bar.top, 63);
  EXPECT_EQ(frame.bottom - frame.top, 600 - 63);
}

TEST_F(StoreFrames, TheSearchFieldClearsItsPlaceholderWhenClicked) {
  ui_->Click(Id(9002), POINT{5, 5});
  ui_->RunUntilIdle();
  EXPECT_EQ(Text(9002), u"");
}

}  // namespace
}  // namespace store_frames_test
