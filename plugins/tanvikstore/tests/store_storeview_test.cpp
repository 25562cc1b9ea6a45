// The main view over a stand-in of the host's window: the account and
// reading-progress messages reach the pages as their two texts, the
// bookshelf's windows are made when first needed, and the store's links
// open the configured sites in the desktop's browser.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_thread.h"
#include "platform/settings/reg_api.h"
#include "platform/system/win_constants.h"
#include "platform/testing/ui_session.h"
#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/shelf/store_shelf.h"
#include "plugins/tanvikstore/tests/store_test_support.h"
#include "plugins/tanvikstore/ui/cframeshow_view.h"
#include "plugins/tanvikstore/ui/cmain_view.h"
#include "plugins/tanvikstore/ui/cmybookshelfviewtoolbarcwnd.h"
#include "plugins/tanvikstore/ui/ctopmenu_view.h"

namespace store_storeview_test {
namespace {

constexpr char16_t kKey[] = u"Software\\Policies\\Kelst\\Reader\\Installation";

class StoreMainView : public ::testing::Test {
 protected:
  void SetUp() override {
    store_test::RegisterStoreResources();
    frame_.CreateEx(0, nullptr, u"frame", WS_POPUP | WS_VISIBLE, RECT{0, 0, 1000, 700}, nullptr, 0);
  }
  void TearDown() override {
    CMain_View::DetachFromHost();
    if (view_) DestroyWindow(view_);
    frame_.DestroyWindow();
    RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
    CMyBookShelfViewToolBarCwnd::ResetEditState();
    CLocalBookShelf::ReleaseInstance();
    Store_ReleaseCaches();
  }
  void SetSite(const char16_t* name, const std::u16string& value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(char16_t)));
    RegCloseKey(key);
  }
  // The stand-in of the host's plug-in view, and the bookshelf over it.
  CMain_View* Open() {
    CMain_View* main = Attach();
    ui_.RunUntilIdle();
    return main;
  }
  // The view attached, the loop not yet run.
  CMain_View* Attach() {
    view_ = CreateWindowExW(0, FwDefaultWindowClass(), u"", WS_CHILD | WS_VISIBLE, 0, 0, 1000, 700,
                            frame_.m_hWnd, nullptr, nullptr, nullptr);
    return CMain_View::AttachToHostView(view_);
  }
  CFrameShow_View& Frame() { return *CMain_View::Current()->Frame(); }
  CShow_View& Pages() { return Frame().Right().Pages(); }
  CLeftNavigate_onlineStoreView& Links() { return Frame().Left().StoreNavigation(); }
  void Press(HWND button) {
    ui_.Advance(1000);
    ui_.Click(button, POINT{5, 5});
    ui_.RunUntilIdle();
  }
  size_t Launches(const std::string& address) {
    const auto calls = ui_.ShellCalls();
    return static_cast<size_t>(std::count_if(calls.begin(), calls.end(), [&](const std::string& c) {
      return c.find(address) != std::string::npos;
    }));
  }

  store_test::DataHome home_;
  plat::test::UiSession ui_;
  FwThread thread_;
  CStoreWnd frame_;
  HWND view_ = nullptr;
};

TEST_F(StoreMainView, TheAccountChangeReachesThePagesAsItsTwoTexts) {
  ASSERT_NE(Open(), nullptr);
  const CKL_WideString previous(u"alice");
  SendMessageW(view_, 10000, reinterpret_cast<WPARAM>(&previous), -1);
  EXPECT_EQ(Pages().Shelf().Content().AccountTexts(),
            (std::vector<std::u16string>{u"alice", u"-1"}));
  PostMessageW(view_, 10000, 0, 1);
  ui_.RunUntilIdle();
  EXPECT_EQ(Pages().Shelf().Content().AccountTexts(), (std::vector<std::u16string>{u"", u"1"}));
  // A name without the sign-out code is not passed on.
  SendMessageW(view_, 10000, reinterpret_cast<WPARAM>(&previous), 2);
  EXPECT_EQ(Pages().Shelf().Content().AccountTexts(), (std::vector<std::u16string>{u"", u"2"}));
  const CKL_WideString path(u"/a.pdf");
  EXPECT_EQ(SendMessageW(view_, 10001, 0, reinterpret_cast<LPARAM>(&path)), -1);
  EXPECT_EQ(SendMessageW(view_, 10001, reinterpret_cast<WPARAM>(&path), 0), -1);
}

// The bookshelf's windows wait for the loop, so that a start that opens a
// document presents its page first; whatever needs them sooner makes them
// at once, and what it brings reaches them.
TEST_F(StoreMainView, TheBookshelfIsMadeWhenTheLoopRunsOrSoonerWhenSomethingNeedsIt) {
  enum Trigger { kLoop, kPaint, kAccount, kProgress };
  const CKL_WideString previous(u"alice");
  const CKL_WideString path(u"/shelf/a.pdf");
  const CKL_WideString progress(u"42.5");
  for (Trigger trigger : {kLoop, kPaint, kAccount, kProgress}) {
    SCOPED_TRACE(trigger);
    ASSERT_NE(Attach(), nullptr);
    EXPECT_EQ(GetWindow(view_, GW_CHILD), nullptr);
    switch (trigger) {
      case kLoop:
        // No paint pending, which would make them too: the loop's own turn
        // must.
        ValidateRect(view_, nullptr);
        ui_.RunUntilIdle();
        break;
      case kPaint:
        UpdateWindow(view_);
        break;
      case kAccount:
        SendMessageW(view_, 10000, reinterpret_cast<WPARAM>(&previous), -1);
        break;
      case kProgress:
        EXPECT_EQ(SendMessageW(view_, 10001, reinterpret_cast<WPARAM>(&path),
                               reinterpret_cast<LPARAM>(&progress)),
                  0);
        break;
    }
    const HWND top = GetDlgItem(view_, 5000);
    const HWND shelf = GetDlgItem(view_, 5001);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(shelf, nullptr);
    // The paint that made them painted them too.
    if (trigger == kPaint) {
      EXPECT_FALSE(GetUpdateRect(top, nullptr, FALSE));
      EXPECT_FALSE(GetUpdateRect(shelf, nullptr, FALSE));
    }
    if (trigger == kAccount)
      EXPECT_EQ(Pages().Shelf().Content().AccountTexts(),
                (std::vector<std::u16string>{u"alice", u"-1"}));
    // The loop's turn afterwards makes nothing twice.
    ui_.RunUntilIdle();
    EXPECT_EQ(GetDlgItem(view_, 5000), top);
    EXPECT_EQ(GetDlgItem(view_, 5001), shelf);
    CMain_View::DetachFromHost();
    DestroyWindow(view_);
    view_ = nullptr;
  }
}

TEST_F(StoreMainView, EachStoreLinkOpensItsSiteAndPathInTheBrowser) {
  SetSite(u"BookstoreHomePage", u"https://store.example/start");
  SetSite(u"BookstoreCustomerSite", u"https://customer.example:8443");
  SetSite(u"BookstoreOrderSite", u"http://orders.example/");
  SetSite(u"BookstoreAccountSite", u"https://account.example");
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(Pages().Store().Address(), u"https://store.example/start");
  EXPECT_TRUE(ui_.ShellCalls().empty()) << "the start only shows the home address";
  Press(GetDlgItem(CMain_View::Current()->TopMenu()->m_hWnd, 4002));
  const struct {
    int index;
    const char* address;
  } links[] = {
      {4, "https://store.example/start"},
      {0, "https://store.example/block_dushumobiledownload.htm"},
      {1, "https://customer.example:8443/wishlist/0_0_0.aspx?&category=98"},
      {2, "http://orders.example/myallorders"},
      {3, "https://account.example/payhistory/mycoupons.aspx?ref=order-2-L"},
  };
  for (const auto& link : links) {
    const size_t before = Launches(link.address);
    Press(Links().Link(link.index).m_hWnd);
    EXPECT_EQ(Store_WideToUtf8(Pages().Store().Address()), link.address);
    EXPECT_EQ(Launches(link.address), before + 1) << link.address;
    EXPECT_TRUE(Pages().Store().IsWindowVisible());
  }
  // The chosen link carries the highlight picture, the others the
  // column's colour.
  const COLORREF column = RGB(223, 230, 240);
  EXPECT_NE(ui_.Pixel(Links().Link(3).m_hWnd, POINT{3, 20}), column);
  EXPECT_EQ(ui_.Pixel(Links().Link(2).m_hWnd, POINT{3, 20}), column);
  EXPECT_EQ(ui_.Pixel(Links().Link(4).m_hWnd, POINT{3, 20}), column);
  // Only web addresses are opened.
  const size_t calls = ui_.ShellCalls().size();
  Pages().Store().Navigate2(u"file:///etc/passwd", true);
  EXPECT_EQ(ui_.ShellCalls().size(), calls);
}

TEST_F(StoreMainView, WithoutStoreSettingsTheStorePageShowsItsNoticeAndOpensNothing) {
  ASSERT_NE(Open(), nullptr);
  Press(GetDlgItem(CMain_View::Current()->TopMenu()->m_hWnd, 4002));
  Press(Links().Link(2).m_hWnd);
  EXPECT_EQ(Pages().Store().Address(), u"");
  Press(Pages().Store().m_hWnd);
  EXPECT_TRUE(ui_.ShellCalls().empty());
}

}  // namespace
}  // namespace store_storeview_test
