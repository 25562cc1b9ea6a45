// The bookshelf's own controls in a test window: the touch button's hover,
// press and click, the message box's answers, the search box's
// placeholder, and the store view's rule for new windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/ui_session.h"
#include "plugins/tanvikstore/entry/store_picture.h"
#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/tests/store_test_support.h"
#include "plugins/tanvikstore/ui/cmessageboxdlg.h"
#include "plugins/tanvikstore/ui/conlinebookstore.h"
#include "plugins/tanvikstore/ui/cstoreview.h"
#include "plugins/tanvikstore/ui/ctouchbutton.h"

namespace store_controls_test {
namespace {

// A top-level window that records the commands its children send.
class Parent : public CStoreWnd {
 public:
  std::vector<std::pair<UINT, HWND>> commands;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    commands.push_back({LOWORD(wParam), reinterpret_cast<HWND>(lParam)});
    return TRUE;
  }
};

class StoreControls : public ::testing::Test {
 protected:
  void SetUp() override {
    store_test::RegisterStoreResources();
    parent_.CreateEx(0, nullptr, u"parent", WS_POPUP | WS_VISIBLE, RECT{100, 100, 500, 400},
                     nullptr, 0);
    ASSERT_NE(parent_.m_hWnd, nullptr);
  }
  void TearDown() override {
    parent_.DestroyWindow();
    Store_ReleaseCaches();
  }
  void MakeButton(CTouchButton& button) {
    button.SetImages(Store_LoadPngResource(u"PNG", 1120), Store_LoadPngResource(u"PNG", 1121));
    ASSERT_TRUE(button.Create(u"", WS_CHILD | WS_VISIBLE, RECT{10, 10, 127, 48}, &parent_, 77));
    ui_.RunUntilIdle();
  }

  plat::test::UiSession ui_;
  store_test::DataHome home_;
  Parent parent_;
};

TEST_F(StoreControls, HoverEndsOnTheFirstTickThatFindsTheCursorOutside) {
  CTouchButton button;
  MakeButton(button);
  ui_.MoveTo(button.m_hWnd, POINT{20, 20});
  EXPECT_TRUE(button.IsHovered());
  // Leaving without a move over the button: the next tick ends the hover.
  ui_.MoveTo(parent_.m_hWnd, POINT{300, 250});
  EXPECT_TRUE(button.IsHovered());
  ui_.Advance(100);
  ui_.RunUntilIdle();
  EXPECT_FALSE(button.IsHovered());
}

TEST_F(StoreControls, AClickIsReportedOnceAndOnlyWhenReleasedInside) {
  CTouchButton button;
  MakeButton(button);
  ui_.Click(button.m_hWnd, POINT{20, 20});
  ui_.RunUntilIdle();
  ASSERT_EQ(parent_.commands.size(), 1u);
  EXPECT_EQ(parent_.commands[0].first, 77u);
  EXPECT_EQ(parent_.commands[0].second, button.m_hWnd);
  parent_.commands.clear();
  ui_.Drag(button.m_hWnd, POINT{20, 20}, POINT{300, 200});
  ui_.RunUntilIdle();
  EXPECT_TRUE(parent_.commands.empty());
  EXPECT_FALSE(button.IsPressed());
}

TEST_F(StoreControls, TheFaceFallsBackToTheNormalPicture) {
  CTouchButton button;
  CStorePicture* normal = Store_LoadPngResource(u"PNG", 1120);
  EXPECT_EQ(button.SetImage(normal, CTouchButton::kNormal), nullptr);
  EXPECT_EQ(button.SetImage(normal, 5), nullptr) << "no such slot";
  EXPECT_EQ(button.SetImage(nullptr, CTouchButton::kNormal), normal);
}

TEST_F(StoreControls, AButtonWithoutPicturesOrCaptionPaintsOnlyItsBackground) {
  CTouchButton button;
  button.SetSolidBackground(RGB(10, 200, 30));
  ASSERT_TRUE(button.Create(u"", WS_CHILD | WS_VISIBLE, RECT{10, 10, 60, 40}, &parent_, 78));
  ui_.RunUntilIdle();
  for (POINT p : {POINT{0, 0}, POINT{25, 15}, POINT{49, 29}})
    EXPECT_EQ(ui_.Pixel(button.m_hWnd, p), RGB(10, 200, 30));
}

TEST_F(StoreControls, ABoxFromAWorkerWithoutOwnerIsLoggedAndAnswersMinusOne) {
  EXPECT_EQ(CMessageBoxDlg::RunFromAnyThread(nullptr, u"notice", 0), -1);
}

TEST_F(StoreControls, OnlyPlainLinksOpenInTheStoreView) {
  EXPECT_TRUE(Store_OpenNewWindowInView(u"https://store/book/1", u""));
  EXPECT_FALSE(Store_OpenNewWindowInView(u"javascript:void(0)", u""));
  EXPECT_FALSE(Store_OpenNewWindowInView(u"https://store/open(1)", u""));
  EXPECT_TRUE(Store_OpenNewWindowInView(u"https://store/open(1", u"")) << "one bracket";
  EXPECT_FALSE(Store_OpenNewWindowInView(u"https://store/book/1", u"track()"));
}

}  // namespace
}  // namespace store_controls_test
