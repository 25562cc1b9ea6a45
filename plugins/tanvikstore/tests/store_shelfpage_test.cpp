// The shelf page with its toolbar, and the search box, in a test window:
// the requests of every toolbar button, edit mode and select-all, the sort
// and display form read from the shelf file, the column headings and the
// list band, and the search texts the box sends.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_thread.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_input.h"
#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/shelf/store_shelf.h"
#include "plugins/tanvikstore/tests/store_test_support.h"
#include "plugins/tanvikstore/ui/cmybookshelf_view.h"
#include "plugins/tanvikstore/ui/csearchwnd.h"

namespace store_shelfpage_test {
namespace {

using Toolbar = CMyBookShelfViewToolBarCwnd;

// The shelf page, recording what reaches it as 5010.
class RecordingPage : public CMyBookShelf_View {
 public:
  std::vector<std::pair<WPARAM, LPARAM>> requests;

 protected:
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (message == 5010) requests.push_back({wParam, lParam});
    return CMyBookShelf_View::OnMessage(message, wParam, lParam, result);
  }
};

// The search box's target, recording each search text.
class Target : public CStoreWnd {
 public:
  std::vector<std::u16string> searches;

 protected:
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (message != 5007 || wParam != 4007) return FALSE;
    const auto& text = *reinterpret_cast<const CKL_WideString*>(lParam);
    searches.push_back(Store_Text(text));
    *result = 0;
    return TRUE;
  }
};

class StoreShelfPage : public ::testing::Test {
 protected:
  void SetUp() override {
    store_test::RegisterStoreResources();
    parent_.CreateEx(0, nullptr, u"parent", WS_POPUP | WS_VISIBLE, RECT{0, 0, 700, 500}, nullptr,
                     0);
  }
  void TearDown() override {
    page_.DestroyWindow();
    parent_.DestroyWindow();
    Toolbar::ResetEditState();
    CLocalBookShelf::ReleaseInstance();
    Store_ReleaseCaches();
  }
  void Open(int width = 600) {
    ASSERT_TRUE(page_.CreateChild(parent_.m_hWnd, 5010, RECT{0, 0, width, 400}));
    ui_.RunUntilIdle();
    page_.requests.clear();
  }
  void Press(UINT id) {
    ui_.Advance(1000);  // no double-click with the press before
    ui_.Click(GetDlgItem(page_.Toolbar().m_hWnd, static_cast<int>(id)), POINT{3, 3});
    ui_.RunUntilIdle();
  }

  store_test::DataHome home_;
  plat::test::UiSession ui_;
  FwThread thread_;
  CStoreWnd parent_;
  RecordingPage page_;
};

TEST_F(StoreShelfPage, EveryButtonAsksTheOwnerWithItsCode) {
  Open();
  const struct {
    UINT id;
    WPARAM code;
    LPARAM value;
  } rows[] = {
      {4014, 4014, 0}, {4015, 4017, 0}, {4017, 4015, 0}, {4016, 4016, 0}, {4013, 4013, 0},
      {4012, 4012, 0}, {4008, 4008, 1}, {4010, 4010, 1}, {4010, 4010, 0}, {4011, 4008, 0},
  };
  for (const auto& row : rows) {
    page_.requests.clear();
    Press(row.id);
    EXPECT_EQ(page_.requests.size(), 1u) << row.id;
    if (page_.requests.size() != 1) continue;
    EXPECT_EQ(page_.requests[0], (std::pair<WPARAM, LPARAM>{row.code, row.value})) << row.id;
  }
}

TEST_F(StoreShelfPage, LeavingEditModeClearsSelectAllAndADeleteOfNothingKeepsIt) {
  Open();
  Press(4008);
  EXPECT_TRUE(Toolbar::IsEditing());
  EXPECT_EQ(Toolbar::EditModeToolbar(), &page_.Toolbar());
  Press(4010);
  EXPECT_TRUE(page_.Toolbar().IsSelectAll());
  Press(4009);  // nothing is deleted
  EXPECT_TRUE(page_.Toolbar().IsSelectAll());
  Press(4011);
  EXPECT_FALSE(Toolbar::IsEditing());
  EXPECT_FALSE(page_.Toolbar().IsSelectAll());
  Press(4008);
  EXPECT_FALSE(page_.Toolbar().IsSelected(Toolbar::kSlotSelectAll));
  // The content view's own end of the edit keeps the select-all flag.
  Press(4010);
  SendMessageW(page_.m_hWnd, 5010, 4083, 0);
  EXPECT_FALSE(Toolbar::IsEditing());
  EXPECT_TRUE(page_.Toolbar().IsSelectAll());
}

TEST_F(StoreShelfPage, TheSavedSortAndDisplayFormAreShownAfterARestart) {
  store_test::WriteFile(home_.ShelfFile(),
                        "<?xml version=\"1.0\" ?>\n<bookshelf><classifies><classify "
                        "name=\"未分类\"/></classifies><sequence><sort name=\"最近阅读\"/>"
                        "</sequence><viewmodel><localshelf type=\"1\"/></viewmodel><books/>"
                        "</bookshelf>\n");
  Open();
  EXPECT_TRUE(page_.Toolbar().IsSelected(Toolbar::kSlotRecent));
  EXPECT_FALSE(page_.Toolbar().IsSelected(Toolbar::kSlotDefault));
  EXPECT_TRUE(page_.Toolbar().IsSelected(Toolbar::kSlotList));
  EXPECT_FALSE(page_.Toolbar().IsSelected(Toolbar::kSlotIcon));
}

TEST_F(StoreShelfPage, ListModeMovesTheContentDownAndDrawsTheHeadings) {
  Open(600);
  RECT content{};
  GetWindowRect(page_.Content().m_hWnd, &content);
  MapWindowPoints(nullptr, page_.m_hWnd, reinterpret_cast<POINT*>(&content), 2);
  EXPECT_EQ(content.top, 40);
  Press(4013);
  GetWindowRect(page_.Content().m_hWnd, &content);
  MapWindowPoints(nullptr, page_.m_hWnd, reinterpret_cast<POINT*>(&content), 2);
  EXPECT_EQ(content.top, 82);
  EXPECT_EQ(page_.ScrollPosition(), 0);
  ui_.RunUntilIdle();
  const COLORREF band = RGB(155, 194, 233);
  EXPECT_EQ(ui_.Pixel(page_.m_hWnd, POINT{2, 41}), band);
  // Each heading starts where the band's colour first gives way in its
  // column.
  const auto first_ink = [&](int from) {
    for (int x = from; x < from + 40; ++x)
      for (int y = 45; y < 78; ++y)
        if (ui_.Pixel(page_.m_hWnd, POINT{x, y}) != band) return x;
    return -1;
  };
  for (int x : {45, 120, 235, 305, 390, 490}) {
    const int ink = first_ink(x - 6);
    EXPECT_GE(ink, x) << x;
    EXPECT_LE(ink, x + 3) << x;
  }
}

class StoreSearch : public StoreShelfPage {
 protected:
  void SetUp() override {
    StoreShelfPage::SetUp();
    target_.CreateEx(0, nullptr, u"target", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0);
    bar_.CreateChild(parent_.m_hWnd, 5007, RECT{0, 0, 600, 43});
    box_.CreateEx(0, nullptr, u"search", WS_CHILD | WS_VISIBLE, RECT{0, 0, 250, 34}, bar_.m_hWnd,
                  4007);
    box_.MoveWindow(330, 5, 250, 30);
    box_.SetTarget(target_.m_hWnd);
    ui_.RunUntilIdle();
  }
  void TearDown() override {
    box_.DestroyWindow();
    target_.DestroyWindow();
    StoreShelfPage::TearDown();
  }
  void Enter() {
    MSG msg{};
    msg.hwnd = box_.Edit().m_hWnd;
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_RETURN;
    if (!box_.Edit().PreTranslateMessage(&msg)) DispatchMessageW(&msg);
    ui_.RunUntilIdle();
  }
  std::u16string Field() { return box_.Edit().Text(); }

  Target target_;
  CStoreWnd bar_;
  CLeftSearchWnd box_;
};

TEST_F(StoreSearch, EnterOnThePlaceholderSendsAnEmptyTextAndSpacesGoAsTheyAre) {
  Enter();
  ASSERT_EQ(target_.searches, (std::vector<std::u16string>{u""}));
  box_.Edit().SetWindowTextW(u"  ");
  Enter();
  EXPECT_EQ(target_.searches.back(), u"  ");
  ui_.Click(box_.SearchButton().m_hWnd, POINT{5, 5});
  EXPECT_EQ(target_.searches.size(), 3u);
}

TEST_F(StoreSearch, LeavingAnEmptiedFieldBringsTheGreyPlaceholderBack) {
  ui_.Click(box_.Edit().m_hWnd, POINT{5, 5});
  EXPECT_EQ(Field(), u"");
  EXPECT_EQ(box_.Edit().TextColor(), CSearchEdit::kTextColour);
  SetFocus(parent_.m_hWnd);
  ui_.RunUntilIdle();
  EXPECT_EQ(Field(), u"按名称/作者 搜索");
  EXPECT_EQ(box_.Edit().TextColor(), CSearchEdit::kPlaceholderColour);
}

TEST_F(StoreSearch, APlaceholderChangeLeavesARealSearchTextAlone) {
  box_.SetPlaceholder(u"按名称 搜索");
  EXPECT_EQ(Field(), u"按名称 搜索");
  box_.Edit().SetWindowTextW(u"alice");
  Enter();
  box_.SetPlaceholder(u"按名称/作者 搜索");
  EXPECT_EQ(Field(), u"alice");
}

}  // namespace
}  // namespace store_shelfpage_test
