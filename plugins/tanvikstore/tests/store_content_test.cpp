// The shelf's content view in a test window over a shelf made in the test:
// where tiles and rows go, the height of the content, the sort commands,
// the categories and the search.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/ckl_objectarray.h"
#include "base/ckl_widestring.h"
#include "platform/framework/fw_thread.h"
#include "platform/testing/ui_session.h"
#include "plugins/tanvikstore/entry/store_host.h"
#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/shelf/store_shelf.h"
#include "plugins/tanvikstore/tests/fake_host.h"
#include "plugins/tanvikstore/tests/store_test_support.h"
#include "plugins/tanvikstore/ui/cmessageboxdlg.h"
#include "plugins/tanvikstore/ui/cmybookshelfshow_view.h"

namespace store_content_test {
namespace {

namespace fs = std::filesystem;

struct Spec {
  std::u16string id, name, author, category;
};

class StoreContent : public ::testing::Test {
 protected:
  // Something below the shelf keeps one picture from the first shelf shown
  // in the program; it is made here, before a test counts what is left.
  static void SetUpTestSuite() {
    store_test::RegisterStoreResources();
    store_test::DataHome home;
    FwThread thread;
    FwWnd parent;
    parent.CreateEx(0, nullptr, u"warm", WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200}, nullptr, 0);
    WriteShelf(home);
    CLocalBookShelf* shelf = CLocalBookShelf::Instance();
    auto record = std::make_unique<CLocalBookInfo>(u"1", u"n", u"n", u"", u"", u"", u"", u"", u"0",
                                                   u"未分类", u"/b.pdf", u"/s", u"", u"");
    shelf->AddBook(record);
    {
      CMyBookShelfShow_View view;
      view.CreateChild(parent.m_hWnd, 4027, RECT{0, 0, 200, 200});
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }
    parent.DestroyWindow();
    CLocalBookShelf::ReleaseInstance();
    Store_ReleaseCaches();
  }
  static void WriteShelf(const store_test::DataHome& home) {
    store_test::WriteFile(home.ShelfFile(),
                          "<?xml version=\"1.0\" ?>\n<bookshelf><classifies><classify "
                          "name=\"未分类\"/></classifies><sequence><sort name=\"默认排序\"/>"
                          "</sequence><viewmodel><localshelf type=\"0\"/></viewmodel><books/>"
                          "</bookshelf>\n");
  }
  void SetUp() override {
    store_test::RegisterStoreResources();
    parent_.CreateEx(0, nullptr, u"parent", WS_POPUP | WS_VISIBLE, RECT{0, 0, 900, 700}, nullptr,
                     0);
  }
  void TearDown() override {
    view_.DestroyWindow();
    parent_.DestroyWindow();
    CLocalBookShelf::ReleaseInstance();
    Store_ReleaseCaches();
  }
  // The shelf gets the books, then the view is made over them.
  void Open(const std::vector<Spec>& books, int width = 700) {
    WriteShelf(home_);
    CLocalBookShelf* shelf = CLocalBookShelf::Instance();
    ASSERT_TRUE(shelf->IsLoaded());
    for (const Spec& spec : books) {
      if (spec.category != u"未分类") shelf->AddCategory(spec.category);
      auto record = std::make_unique<CLocalBookInfo>(
          spec.id, spec.name, spec.name, spec.author, u"", u"", u"2024-01-01 10:00:00", u"", u"0",
          spec.category, u"/books/" + spec.id + u".pdf", u"/src/" + spec.id, u"", u"");
      ASSERT_EQ(shelf->AddBook(record), 1);
    }
    ASSERT_TRUE(view_.CreateChild(parent_.m_hWnd, 4027, RECT{0, 0, width, 600}));
    Send(4019, u"本地电子书");
  }
  void Send(WPARAM command, const std::u16string& text) {
    CKL_WideString argument(text.c_str());
    SendMessageW(view_.m_hWnd, 4027, command, reinterpret_cast<LPARAM>(&argument));
    ui_.RunUntilIdle();
  }
  void Send(WPARAM command) {
    SendMessageW(view_.m_hWnd, 4027, command, 0);
    ui_.RunUntilIdle();
  }
  static std::vector<Spec> Numbered(int count) {
    std::vector<Spec> books;
    for (int i = 0; i < count; ++i) {
      const std::u16string n(1, static_cast<char16_t>(u'a' + i));
      books.push_back({n, u"book " + n, u"", u"未分类"});
    }
    return books;
  }
  // The places of the visible windows of the current mode, in list order.
  std::vector<POINT> Places() {
    view_.LayoutItems();
    std::vector<POINT> out;
    auto add = [&](FwWnd& window) {
      if (!window.IsWindowVisible()) return;
      RECT rect{};
      window.GetWindowRect(&rect);
      POINT point{rect.left, rect.top};
      ScreenToClient(view_.m_hWnd, &point);
      out.push_back(point);
    };
    if (view_.GetDisplayMode() == 1)
      for (const auto& thumb : view_.Thumbnails()) add(*thumb);
    else
      for (const auto& row : view_.Rows()) add(*row);
    return out;
  }
  // The display names of the visible windows of the current mode.
  std::vector<std::u16string> Shown() {
    std::vector<std::u16string> out;
    auto add = [&](CStoreBookItemWnd& window) {
      if (window.IsWindowVisible() && window.GetBook())
        out.push_back(window.GetBook()->GetDisplayName());
    };
    if (view_.GetDisplayMode() == 1)
      for (const auto& thumb : view_.Thumbnails()) add(*thumb);
    else
      for (const auto& row : view_.Rows()) add(*row);
    return out;
  }

  store_test::DataHome home_;
  plat::test::UiSession ui_;
  FwThread thread_;
  FwWnd parent_;
  CMyBookShelfShow_View view_;
};

// The same with the fake host behind the host calls and the boxes answered.
class StoreBookItem : public StoreContent {
 protected:
  void SetUp() override {
    StoreContent::SetUp();
    Store_HostBind(host_.Server(), nullptr);
  }
  void TearDown() override {
    StoreContent::TearDown();
    Store_HostBind(nullptr, nullptr);
  }
  // The next box is answered with that button; boxes_ counts the boxes.
  void Answer(UINT button) {
    ui_.OnModal(plat::test::FromTemplate(CMessageBoxDlg::kTemplate),
                [this, button](plat::test::UiSession& ui, HWND dialog) {
                  ++boxes_;
                  plat::test::PressButton(button)(ui, dialog);
                });
  }
  int CountOpens() const {
    int opens = 0;
    for (const std::string& entry : host_.Trace()) opens += entry == "26/0";
    return opens;
  }

  store_test::FakeHost host_{ui_};
  int boxes_ = 0;
};

TEST_F(StoreContent, SevenTilesWrapOntoThreeBoards) {
  Open(Numbered(7));
  ASSERT_EQ(view_.Thumbnails().size(), 7u);
  ASSERT_EQ(view_.Rows().size(), 7u);
  const std::vector<POINT> places = Places();
  ASSERT_EQ(places.size(), 7u);
  const int xs[] = {100, 250, 400, 100, 250, 400, 100};
  const int ys[] = {20, 20, 20, 240, 240, 240, 460};
  for (size_t i = 0; i < places.size(); ++i) {
    EXPECT_EQ(places[i].x, xs[i]) << i;
    EXPECT_EQ(places[i].y, ys[i]) << i;
  }
  EXPECT_EQ(view_.ComputeContentHeight(), 710);
  // The scroll offset moves every tile up.
  view_.SetScrollOffset(30);
  EXPECT_EQ(Places()[3].y, 210);
}

TEST_F(StoreContent, ListRowsFollowEvery132PixelsAndEmptyShelvesHaveTheirHeights) {
  Open(Numbered(3));
  Send(4013);
  EXPECT_EQ(view_.GetDisplayMode(), 0);
  const std::vector<POINT> places = Places();
  ASSERT_EQ(places.size(), 3u);
  for (size_t i = 0; i < places.size(); ++i) {
    EXPECT_EQ(places[i].x, 0);
    EXPECT_EQ(places[i].y, static_cast<int>(132 * i));
  }
  RECT row{};
  view_.Rows()[0]->GetClientRect(&row);
  EXPECT_EQ(row.right, 700);
  EXPECT_EQ(row.bottom, 130);
  EXPECT_EQ(view_.ComputeContentHeight(), 3 * 132 + 50);
  // The lines between rows start at x 20, below the rows' bottom edge.
  ShowWindow(view_.Rows()[0]->m_hWnd, SW_HIDE);
  view_.Invalidate(FALSE);
  ui_.RunUntilIdle();
  EXPECT_EQ(ui_.Pixel(view_.m_hWnd, POINT{30, 131}), RGB(218, 217, 222));
  EXPECT_NE(ui_.Pixel(view_.m_hWnd, POINT{10, 131}), RGB(218, 217, 222));
  EXPECT_NE(ui_.Pixel(view_.m_hWnd, POINT{30, 129}), RGB(218, 217, 222));
  ShowWindow(view_.Rows()[0]->m_hWnd, SW_SHOW);
  // A category without books.
  Send(4028, u"空");
  CLocalBookShelf::Instance()->AddCategory(u"空");
  Send(4028, u"空");
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(view_.ComputeContentHeight(), 50);
  Send(4012);
  EXPECT_EQ(view_.ComputeContentHeight(), 270);
}

TEST_F(StoreContent, ARowFillsItsProgressTrackByTheWholePercent) {
  Open(Numbered(2));
  Send(4013);
  CListCtrlBookCWnd& row = *view_.Rows()[0];
  row.GetBook()->SetReadingProgress(u"37.9");
  CListCtrlBookCWnd& other = *view_.Rows()[1];
  row.Invalidate(FALSE);
  other.Invalidate(FALSE);
  ui_.RunUntilIdle();
  // The track runs from x 143 over 700 - 178 pixels at the bottom; 37 per
  // cent of it, 193 pixels, is filled.
  const COLORREF fill = RGB(0x3b, 0x8b, 0xd6);
  const COLORREF track = RGB(0xdf, 0xe3, 0xe8);
  EXPECT_EQ(ui_.Pixel(row.m_hWnd, POINT{143, 128}), fill);
  EXPECT_EQ(ui_.Pixel(row.m_hWnd, POINT{143 + 192, 128}), fill);
  EXPECT_EQ(ui_.Pixel(row.m_hWnd, POINT{143 + 194, 128}), track);
  EXPECT_EQ(ui_.Pixel(other.m_hWnd, POINT{150, 128}), track) << "a progress of 0 fills nothing";
  // The title column is the tooltip's area.
  EXPECT_EQ(row.NameRect().left, 120);
  EXPECT_EQ(row.NameRect().top, 50);
}

TEST_F(StoreContent, InTheEditStateUnselectedTilesAreVeiledAndSelectedOnesChecked) {
  Open(Numbered(2));
  CThumbBookCWnd& first = *view_.Thumbnails()[0];
  CThumbBookCWnd& second = *view_.Thumbnails()[1];
  ui_.RunUntilIdle();
  const COLORREF plain = ui_.Pixel(first.m_hWnd, POINT{50, 100});
  ASSERT_EQ(ui_.Pixel(second.m_hWnd, POINT{50, 100}), plain);
  SendMessageW(view_.m_hWnd, 4027, 4008, 1);
  SendMessageW(first.m_hWnd, WM_LBUTTONDOWN, 0, MAKELPARAM(50, 100));
  second.Invalidate(FALSE);
  ui_.RunUntilIdle();
  EXPECT_TRUE(first.IsSelected());
  EXPECT_EQ(ui_.Pixel(first.m_hWnd, POINT{50, 100}), plain);
  EXPECT_EQ(ui_.Pixel(first.m_hWnd, POINT{60, 60}), RGB(0x3b, 0x8b, 0xd6)) << "the check";
  const COLORREF veiled = ui_.Pixel(second.m_hWnd, POINT{50, 100});
  EXPECT_NE(veiled, plain);
  EXPECT_GT(GetRValue(veiled) + GetGValue(veiled) + GetBValue(veiled),
            GetRValue(plain) + GetGValue(plain) + GetBValue(plain));
  // Leaving the edit state takes both away.
  SendMessageW(view_.m_hWnd, 4027, 4008, 0);
  ui_.RunUntilIdle();
  EXPECT_FALSE(first.IsSelected());
  EXPECT_EQ(ui_.Pixel(second.m_hWnd, POINT{50, 100}), plain);
  EXPECT_NE(ui_.Pixel(first.m_hWnd, POINT{60, 60}), RGB(0x3b, 0x8b, 0xd6));
}

TEST_F(StoreContent, SortCommandsSetTheirModes) {
  Open(Numbered(2));
  const struct {
    WPARAM command;
    int mode;
  } table[] = {{4017, 1}, {4015, 3}, {4016, 5}, {4014, 6}};
  for (const auto& row : table) {
    Send(row.command);
    EXPECT_EQ(view_.GetSortMode(), row.mode) << row.command;
    EXPECT_EQ(CLocalBookShelf::Instance()->GetSortMode(), row.mode) << row.command;
  }
}

TEST_F(StoreContent, CategoriesShowTheirOwnBooks) {
  Open({{u"1", u"Alpha", u"", u"未分类"},
        {u"2", u"Beta", u"", u"诗"},
        {u"3", u"Gamma", u"", u"诗"}});
  EXPECT_EQ(Shown().size(), 3u);
  Send(4028, u"诗");
  EXPECT_EQ(view_.CurrentCategory(), u"诗");
  EXPECT_EQ(Shown(), (std::vector<std::u16string>{u"Beta", u"Gamma"}));
  // The spare windows hold no book.
  EXPECT_EQ(view_.Thumbnails()[2]->GetBook(), nullptr);
  // An unknown category shows nothing.
  Send(4028, u"nothing");
  EXPECT_TRUE(Shown().empty());
  Send(4019, u"本地电子书");
  EXPECT_EQ(Shown().size(), 3u);
}

TEST_F(StoreContent, SearchIsCaseSensitiveAndSurvivesADisplaySwitch) {
  Open({{u"1", u"Alpha", u"Smith", u"未分类"},
        {u"2", u"alphabet", u"", u"未分类"},
        {u"3", u"Other", u"Alpers", u"未分类"}});
  Send(4007, u"Alp");
  std::vector<std::u16string> shown = Shown();
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (std::vector<std::u16string>{u"Alpha", u"Other"}));
  // The author counts too; the list shows the same result.
  Send(4013);
  shown = Shown();
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (std::vector<std::u16string>{u"Alpha", u"Other"}));
  EXPECT_EQ(view_.ComputeContentHeight(), 2 * 132 + 50);
  Send(4007, u"");
  EXPECT_EQ(Shown().size(), 3u);
  // A category ends the search.
  Send(4007, u"zzz");
  EXPECT_TRUE(Shown().empty());
  Send(4019, u"本地电子书");
  EXPECT_EQ(Shown().size(), 3u);
}

TEST_F(StoreContent, MovingABookHidesItFromTheShownCategory) {
  Open({{u"1", u"Alpha", u"", u"未分类"}, {u"2", u"Beta", u"", u"未分类"}});
  CLocalBookShelf::Instance()->AddCategory(u"A&B");
  Send(4028, u"未分类");
  CKL_WideStringArray move;
  move.Add(CKL_WideString(u"1"));
  move.Add(CKL_WideString(u"A&B"));
  SendMessageW(view_.m_hWnd, 4027, 5032, reinterpret_cast<LPARAM>(&move));
  ui_.RunUntilIdle();
  EXPECT_EQ(Shown(), (std::vector<std::u16string>{u"Beta"}));
  EXPECT_EQ(CLocalBookShelf::Instance()->FindBook(u"1")->GetCategory(), u"A&B");
  Send(4028, u"A&B");
  EXPECT_EQ(Shown(), (std::vector<std::u16string>{u"Alpha"}));
}

TEST_F(StoreContent, AClickedRowBecomesTheOnlyCurrentRow) {
  Open(Numbered(2));
  Send(4013);
  view_.LayoutItems();
  SendMessageW(view_.Rows()[0]->m_hWnd, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
  SendMessageW(view_.Rows()[1]->m_hWnd, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
  EXPECT_FALSE(view_.Rows()[0]->IsCurrent());
  EXPECT_TRUE(view_.Rows()[1]->IsCurrent());
  EXPECT_TRUE(view_.Rows()[0]->IsSelected());
  Send(4010);  // select none
  EXPECT_FALSE(view_.Rows()[1]->IsSelected());
}

TEST_F(StoreBookItem, ADoubleClickOpensTheFileOrOffersToDropAMissingOne) {
  Open(Numbered(2));
  const fs::path file = home_.Root() / "a.pdf";
  store_test::WriteFile(file, "%PDF-1.4\n");
  CLocalBookInfo* book = view_.Thumbnails()[0]->GetBook();
  ASSERT_NE(book, nullptr);
  book->SetFilePath(Store_Utf8ToWide(file.string()));
  SendMessageW(view_.Thumbnails()[0]->m_hWnd, WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(CountOpens(), 1);
  ASSERT_FALSE(host_.documents.empty());
  EXPECT_EQ(host_.documents.back().path, book->GetFilePath());
  EXPECT_EQ(boxes_, 0);

  // A file gone: No keeps the entry, Yes asks the view to delete it.
  Send(4013);
  CListCtrlBookCWnd& row = *view_.Rows()[1];
  ASSERT_NE(row.GetBook(), nullptr);
  Answer(5001);
  SendMessageW(row.m_hWnd, WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
  ui_.RunUntilIdle();
  EXPECT_EQ(boxes_, 1);
  EXPECT_NE(view_.LastCommand(), 4036u);
  Answer(5000);
  SendMessageW(row.m_hWnd, WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
  ui_.RunUntilIdle();
  EXPECT_EQ(boxes_, 2);
  EXPECT_EQ(view_.LastCommand(), 4036u);
  EXPECT_EQ(CountOpens(), 1);

  // A spare window does nothing.
  CThumbBookCWnd spare;
  spare.CreateChild(view_.m_hWnd, 4023, RECT{0, 0, 150, 150});
  spare.SetOwner(view_.m_hWnd);
  SendMessageW(spare.m_hWnd, WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
  spare.RequestDelete();
  EXPECT_EQ(boxes_, 2);
}

TEST_F(StoreBookItem, ABookTheReaderShowsIsNotDeleted) {
  Open(Numbered(1));
  CListCtrlBookCWnd& row = *view_.Rows()[0];
  host_.documents = {{row.GetBook()->GetFilePath()}};
  Send(4084);
  Answer(5000);
  row.RequestDelete();
  ui_.RunUntilIdle();
  EXPECT_EQ(boxes_, 1);
  EXPECT_NE(view_.LastCommand(), 4036u);
  // Closed: asked, Cancel keeps it, OK deletes it.
  host_.documents.clear();
  Answer(5001);
  row.RequestDelete();
  EXPECT_EQ(boxes_, 2);
  EXPECT_NE(view_.LastCommand(), 4036u);
  Answer(5000);
  row.RequestDelete();
  EXPECT_EQ(boxes_, 3);
  EXPECT_EQ(view_.LastCommand(), 4036u);
}

TEST_F(StoreContent, ARenameKeepsAnEmptyNameAndStoresAnyOtherUntrimmed) {
  Open(Numbered(1));
  Send(4013);
  view_.LayoutItems();
  CListCtrlBookCWnd& row = *view_.Rows()[0];
  // The edit lies over the title column of a 700 pixel row: c = 116.
  RECT edit{};
  row.RenameEdit().GetWindowRect(&edit);
  POINT corner{edit.left, edit.top};
  ScreenToClient(row.m_hWnd, &corner);
  EXPECT_EQ(corner.x, 120);
  EXPECT_EQ(corner.y, 50);
  EXPECT_EQ(edit.right - edit.left, 121);
  EXPECT_EQ(edit.bottom - edit.top, 30);

  SendMessageW(row.m_hWnd, WM_COMMAND, 4035, 0);
  EXPECT_TRUE(row.IsRenaming());
  EXPECT_TRUE(row.RenameEdit().IsWindowVisible());
  row.RenameEdit().SetWindowText(u"");
  EXPECT_EQ(row.EndRename(), 0);
  EXPECT_FALSE(row.IsRenaming());
  EXPECT_FALSE(row.RenameEdit().IsWindowVisible());
  EXPECT_EQ(row.GetBook()->GetDisplayName(), u"book a");

  SendMessageW(row.m_hWnd, WM_COMMAND, 4035, 0);
  row.RenameEdit().SetWindowText(u"  x ");
  EXPECT_EQ(row.EndRename(), 1);
  EXPECT_EQ(row.GetBook()->GetDisplayName(), u"  x ");
  EXPECT_NE(store_test::ReadFile(home_.ShelfFile()).find("booknamedisplay=\"  x \""),
            std::string::npos)
      << store_test::ReadFile(home_.ShelfFile());
}

TEST_F(StoreBookItem, TheMenuMovesToACategoryWithAnAmpersandAndIsAbsentInTheEditState) {
  Open(Numbered(1));
  CLocalBookShelf::Instance()->AddCategory(u"A&B");
  Send(4013);
  CListCtrlBookCWnd& row = *view_.Rows()[0];
  const size_t menus = ui_.Menus().size();
  ui_.AnswerMenu(5033);
  SendMessageW(row.m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(row.m_hWnd),
               MAKELPARAM(20, 20));
  ui_.RunUntilIdle();
  ASSERT_EQ(ui_.Menus().size(), menus + 1);
  const std::string shown = plat::test::UiSession::MenuText(ui_.Menus().back());
  EXPECT_NE(shown.find("A&&B"), std::string::npos) << shown;
  EXPECT_NE(shown.find("[4035]"), std::string::npos) << shown;
  EXPECT_EQ(view_.LastCommand(), 5032u);
  EXPECT_EQ(CLocalBookShelf::Instance()->FindBook(u"a")->GetCategory(), u"A&B");

  // The tile offers no rename; in the edit state there is no menu.
  Send(4012);
  Send(4028, u"A&B");
  CThumbBookCWnd& tile = *view_.Thumbnails()[0];
  ASSERT_NE(tile.GetBook(), nullptr);
  ui_.AnswerMenuCancel();
  SendMessageW(tile.m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(tile.m_hWnd),
               MAKELPARAM(20, 20));
  ui_.RunUntilIdle();
  ASSERT_EQ(ui_.Menus().size(), menus + 2);
  EXPECT_EQ(plat::test::UiSession::MenuText(ui_.Menus().back()).find("[4035]"), std::string::npos);
  SendMessageW(view_.m_hWnd, 4027, 4008, 1);
  SendMessageW(tile.m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(tile.m_hWnd),
               MAKELPARAM(20, 20));
  ui_.RunUntilIdle();
  EXPECT_EQ(ui_.Menus().size(), menus + 2);
}

}  // namespace
}  // namespace store_content_test
