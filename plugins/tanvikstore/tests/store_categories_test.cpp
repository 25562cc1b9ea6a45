// The shelf's navigation column over a shelf made in the test: the
// category rows, their naming rules, deletion, counts and the relay of
// choices to the left frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_thread.h"
#include "platform/testing/ui_session.h"
#include "plugins/tanvikstore/entry/store_host.h"
#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/shelf/store_shelf.h"
#include "plugins/tanvikstore/tests/fake_host.h"
#include "plugins/tanvikstore/tests/store_test_support.h"
#include "plugins/tanvikstore/ui/cleftnavigate_mybookshelfview.h"
#include "plugins/tanvikstore/ui/cmessageboxdlg.h"
#include "plugins/tanvikstore/ui/cmybookshelfshow_view.h"
#include "plugins/tanvikstore/ui/store_messages.h"

namespace store_categories_test {
namespace {

// The left frame's part: records what the column sends on (5002).
class Frame : public CStoreWnd {
 public:
  std::vector<std::pair<WPARAM, std::u16string>> received;

 protected:
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (message != kStoreLeftFrameMessage)
      return CStoreWnd::OnMessage(message, wParam, lParam, result);
    received.push_back(
        {wParam, wParam != kCodeShowPurchasedNav && wParam != kCodeShelfNav4020 && lParam
                     ? Store_Text(*reinterpret_cast<const CKL_WideString*>(lParam))
                     : u""});
    *result = 0;
    return TRUE;
  }
};

class StoreCategories : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    store_test::RegisterStoreResources();
    store_test::DataHome home;
    FwThread thread;
    FwWnd parent;
    parent.CreateEx(0, nullptr, u"warm", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 600}, nullptr, 0);
    auto record = std::make_unique<CLocalBookInfo>(u"1", u"n", u"n", u"", u"", u"", u"", u"", u"0",
                                                   u"未分类", u"/b.pdf", u"/s", u"", u"");
    CLocalBookShelf::Instance()->AddBook(record);
    {
      CLeftNavigate_myBookShelfView view;
      view.CreateChild(parent.m_hWnd, 5013, RECT{0, 0, 230, 600});
      CMyBookShelfShow_View content;
      content.CreateChild(parent.m_hWnd, 4027, RECT{0, 0, 200, 200});
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }
    parent.DestroyWindow();
    CLocalBookShelf::ReleaseInstance();
    Store_ReleaseCaches();
  }
  void SetUp() override {
    store_test::RegisterStoreResources();
    Store_HostBind(host_.Server(), nullptr);
    parent_.CreateEx(0, nullptr, u"parent", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 600}, nullptr,
                     0);
    frame_.CreateChild(parent_.m_hWnd, 5002, RECT{0, 0, 1, 1}, false);
    store_test::WriteFile(home_.ShelfFile(),
                          "<?xml version=\"1.0\" ?>\n<bookshelf><classifies><classify "
                          "name=\"未分类\"/></classifies><sequence><sort name=\"默认排序\"/>"
                          "</sequence><viewmodel><localshelf type=\"0\"/></viewmodel><books/>"
                          "</bookshelf>\n");
  }
  void TearDown() override {
    nav_.DestroyWindow();
    frame_.DestroyWindow();
    parent_.DestroyWindow();
    CLocalBookShelf::ReleaseInstance();
    Store_ReleaseCaches();
    Store_HostBind(nullptr, nullptr);
  }
  void Open(const std::vector<std::u16string>& categories,
            const std::vector<std::u16string>& books = {}) {
    CLocalBookShelf* shelf = CLocalBookShelf::Instance();
    for (const std::u16string& name : categories) shelf->AddCategory(name);
    int id = 1001;
    for (const std::u16string& category : books) {
      const std::u16string key = std::u16string(u"b") + static_cast<char16_t>(u'0' + id % 10);
      auto record = std::make_unique<CLocalBookInfo>(
          std::u16string(1, static_cast<char16_t>(u'0' + id % 10)) + u"x", key, key, u"", u"", u"",
          u"", u"", u"0", category, u"/books/" + key + u".pdf", u"/src/" + key, u"", u"");
      ASSERT_EQ(shelf->AddBook(record), 1);
      ++id;
    }
    nav_.SetFrame(frame_.m_hWnd);
    ASSERT_TRUE(nav_.CreateChild(parent_.m_hWnd, 5013, RECT{0, 0, 230, 600}));
    ui_.RunUntilIdle();
  }
  CLeftNavigate_myBookShelf_ClassifyView& List() { return nav_.Categories(); }
  // Adds a row and types the name into its edit; the answer of FinishEdit.
  int AddNamed(const std::u16string& name) {
    List().AddCategoryRow();
    CLocalBookMarkCWnd& row = *List().Rows().back();
    row.RenameEdit().SetWindowText(name.c_str());
    return row.EndRename();
  }
  void AnswerBoxes(UINT button) {
    ui_.OnModal(
        plat::test::FromTemplate(CMessageBoxDlg::kTemplate),
        [this, button](plat::test::UiSession& ui, HWND dialog) {
          if (auto* box = dynamic_cast<CMessageBoxDlg*>(FwWnd::FromHandlePermanent(dialog)))
            boxes_.push_back(box->Text());
          plat::test::PressButton(button)(ui, dialog);
        },
        false);
  }
  std::vector<std::u16string> Names() {
    std::vector<std::u16string> names;
    for (const auto& row : List().Rows()) names.push_back(row->GetName());
    return names;
  }

  store_test::DataHome home_;
  plat::test::UiSession ui_;
  store_test::FakeHost host_{ui_};
  FwThread thread_;
  FwWnd parent_;
  Frame frame_;
  CLeftNavigate_myBookShelfView nav_;
  std::vector<std::u16string> boxes_;
};

TEST_F(StoreCategories, NamesAreCheckedByLengthEmptinessAndExactMatch) {
  Open({u"Novels"});
  AnswerBoxes(5000);
  const std::u16string forty(40, u'书');
  EXPECT_EQ(AddNamed(forty), 1);
  EXPECT_EQ(AddNamed(forty + u"x"), 0);
  EXPECT_EQ(boxes_.back(), u"分类名称长度不能超过40个字符，请重新输入。");
  List().Rows().back()->RenameEdit().SetWindowText(u"未分类");
  EXPECT_EQ(List().Rows().back()->EndRename(), 0);
  EXPECT_EQ(boxes_.back(), u"相同名称的分类已存在，请重新输入。");
  List().Rows().back()->RenameEdit().SetWindowText(u"Novels");
  EXPECT_EQ(List().Rows().back()->EndRename(), 0);
  EXPECT_EQ(boxes_.back(), u"相同名称的分类已存在，请重新输入。");
  List().Rows().back()->RenameEdit().SetWindowText(u"  novels ");
  EXPECT_EQ(List().Rows().back()->EndRename(), 1) << "another letter case is another name";
  EXPECT_EQ(boxes_.size(), 3u);
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Novels", forty, u"novels"}));
  EXPECT_EQ(List().Rows().back()->Label().Text(), u"novels");
  const auto& categories = CLocalBookShelf::Instance()->GetCategories();
  EXPECT_NE(categories.find(forty), categories.end());
  EXPECT_NE(categories.find(u"novels"), categories.end());
  EXPECT_FALSE(List().IsAdding());

  // An empty new row goes silently; an empty rename of a row is refused.
  EXPECT_EQ(AddNamed(u"   "), 0);
  EXPECT_EQ(boxes_.size(), 3u);
  ui_.RunUntilIdle();
  EXPECT_EQ(List().Rows().size(), 3u);
  CLocalBookMarkCWnd& novels = *List().Rows()[0];
  SendMessageW(novels.m_hWnd, WM_COMMAND, CLocalBookMarkCWnd::kCommandRename, 0);
  novels.RenameEdit().SetWindowText(u"");
  EXPECT_EQ(novels.EndRename(), 0);
  EXPECT_EQ(boxes_.back(), u"分类名称不能为空，请重新输入。");
  // Renamed to itself: accepted, nothing changes.
  novels.RenameEdit().SetWindowText(u"Novels");
  frame_.received.clear();
  EXPECT_EQ(novels.EndRename(), 1);
  EXPECT_TRUE(frame_.received.empty());
  // A real rename reaches the pages as 4031.
  SendMessageW(novels.m_hWnd, WM_COMMAND, CLocalBookMarkCWnd::kCommandRename, 0);
  novels.RenameEdit().SetWindowText(u"Poems");
  EXPECT_EQ(novels.EndRename(), 1);
  EXPECT_EQ(frame_.received,
            (std::vector<std::pair<WPARAM, std::u16string>>{{kCodeShelfNav4031, u"Poems"}}));
}

TEST_F(StoreCategories, TheUnfiledRowHasNoMenuAndNoRename) {
  Open({u"A"});
  CLocalBookMarkCWnd& fixed = List().FixedRow();
  EXPECT_EQ(fixed.GetName(), u"未分类");
  const size_t menus = ui_.Menus().size();
  SendMessageW(fixed.m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(fixed.m_hWnd),
               MAKELPARAM(10, 10));
  ui_.RunUntilIdle();
  EXPECT_EQ(ui_.Menus().size(), menus);
  SendMessageW(fixed.m_hWnd, WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
  EXPECT_FALSE(fixed.IsRenaming());
  CLocalBookMarkCWnd& row = *List().Rows()[0];
  ui_.AnswerMenuCancel();
  SendMessageW(row.m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(row.m_hWnd),
               MAKELPARAM(10, 10));
  ui_.RunUntilIdle();
  ASSERT_EQ(ui_.Menus().size(), menus + 1);
  const std::string shown = plat::test::UiSession::MenuText(ui_.Menus().back());
  EXPECT_NE(shown.find("[4037]"), std::string::npos);
  EXPECT_NE(shown.find("[4038]"), std::string::npos);
}

TEST_F(StoreCategories, TenCategoriesGiveTheirContentHeight) {
  std::vector<std::u16string> names;
  for (int i = 0; i < 10; ++i)
    names.push_back(u"c" + std::u16string(1, static_cast<char16_t>(u'0' + i)));
  Open(names);
  EXPECT_EQ(List().Rows().size(), 10u);
  EXPECT_EQ(List().ContentHeight(), 523);
  EXPECT_EQ(Names(), names);
}

TEST_F(StoreCategories, DeletingAsksAboutACategoryWithBooksOnly) {
  Open({u"Full", u"Empty"}, {u"Full"});
  AnswerBoxes(5001);
  CLocalBookMarkCWnd& full = *List().Rows()[0];
  SendMessageW(full.m_hWnd, WM_COMMAND, CLocalBookMarkCWnd::kCommandDelete, 0);
  EXPECT_EQ(boxes_,
            std::vector<std::u16string>{u"是否删除分类Full（分类内图书将移到“未分类”下）？"});
  EXPECT_TRUE(frame_.received.empty()) << "cancelled";
  CLocalBookMarkCWnd& empty = *List().Rows()[1];
  SendMessageW(empty.m_hWnd, WM_COMMAND, CLocalBookMarkCWnd::kCommandDelete, 0);
  EXPECT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(frame_.received,
            (std::vector<std::pair<WPARAM, std::u16string>>{{kCodeShelfNav4037, u"Empty"}}));
  // The model's deletion notice takes the row away.
  CLocalBookShelf::Instance()->DeleteCategory(u"Empty");
  ui_.RunUntilIdle();
  EXPECT_EQ(Names(), std::vector<std::u16string>{u"Full"});
}

TEST_F(StoreCategories, CountsFollowTheShelf) {
  Open({u"A", u"B"}, {u"A", u"A", u"未分类"});
  EXPECT_EQ(nav_.AllBooks().BookCount(), 3);
  EXPECT_EQ(List().FixedRow().BookCount(), 1);
  EXPECT_EQ(List().Rows()[0]->BookCount(), 2);
  CLocalBookShelf* shelf = CLocalBookShelf::Instance();
  const std::u16string moved = shelf->GetCategories().at(u"A").front()->GetBookId();
  shelf->MoveBook(moved, u"B");
  ui_.RunUntilIdle();
  EXPECT_EQ(List().Rows()[0]->BookCount(), 1);
  EXPECT_EQ(List().Rows()[1]->BookCount(), 1);
  auto record = std::make_unique<CLocalBookInfo>(u"77", u"n", u"n", u"", u"", u"", u"", u"", u"0",
                                                 u"B", u"/books/n.pdf", u"/src/n", u"", u"");
  shelf->AddBook(record);
  ui_.RunUntilIdle();
  EXPECT_EQ(List().Rows()[1]->BookCount(), 2);
  EXPECT_EQ(nav_.AllBooks().BookCount(), 4);
}

TEST_F(StoreCategories, ChoicesGoToTheFrameAndHighlightTheirRow) {
  Open({u"A", u"B"});
  CLocalBookMarkCWnd& b = *List().Rows()[1];
  SendMessageW(b.m_hWnd, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
  EXPECT_TRUE(b.IsSelected());
  EXPECT_TRUE(nav_.AllBooks().IsSelected());
  SendMessageW(nav_.AllBooks().m_hWnd, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
  EXPECT_FALSE(b.IsSelected());
  SendMessageW(nav_.AllBooks().m_hWnd, WM_COMMAND, CLocalWholeEbookCWnd::kImportButton, 0);
  // Not editing: the purchased page at once.
  SendMessageW(nav_.m_hWnd, WM_COMMAND, CLeftNavigate_myBookShelfView::kPurchasedButton, 0);
  EXPECT_EQ(nav_.Selection(), 0);
  EXPECT_FALSE(nav_.AllBooks().IsSelected());
  EXPECT_EQ(frame_.received,
            (std::vector<std::pair<WPARAM, std::u16string>>{{kCodeShelfAll, u"B"},
                                                            {kCodeShelfCategory, u"本地电子书"},
                                                            {kCodeShelfNav4020, u""},
                                                            {kCodeShowPurchasedNav, u""}}));
}

}  // namespace
}  // namespace store_categories_test
