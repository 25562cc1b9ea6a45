// The shelf model: the start over a shelf file, the sort modes, adding,
// removing, moving and renaming with their messages, the reading progress
// and the start-up rewrite's single write.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/testing/ui_session.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"
#include "plugins/tanvikstore/entry/store_picture.h"
#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/shelf/store_shelf.h"
#include "plugins/tanvikstore/tests/store_test_support.h"

namespace store_shelf_test {
namespace {

namespace fs = std::filesystem;

struct Heard {
  WPARAM code;
  std::u16string text;
};
std::vector<Heard> g_heard;

LRESULT NotifyProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == kStoreShelfChangedMessage)
    g_heard.push_back({wp, lp ? *reinterpret_cast<const std::u16string*>(lp) : u""});
  return DefWindowProcW(w, m, wp, lp);
}

std::unique_ptr<CLocalBookInfo> Book(const std::u16string& id, const std::u16string& category,
                                     const std::u16string& added = u"",
                                     const std::u16string& read = u"",
                                     const std::u16string& progress = u"0") {
  return std::make_unique<CLocalBookInfo>(id, u"n", u"n" + id, u"", u"", u"", added, read, progress,
                                          category, u"/books/" + id + u".pdf", u"/src/" + id, u"",
                                          u"");
}

std::string Element(const std::u16string& id, const std::string& category, const std::string& added,
                    const std::string& read) {
  return "<book booknamedisplay=\"" + Store_WideToUtf8(id) + "\" classify=\"" + category +
         "\" addtime=\"" + added + "\" readtime=\"" + read + "\" filepath=\"/books/" +
         Store_WideToUtf8(id) + ".pdf\">" + Store_WideToUtf8(id) + "</book>\n";
}

std::vector<std::u16string> Names(const std::vector<CLocalBookInfo*>& books) {
  std::vector<std::u16string> out;
  for (const CLocalBookInfo* book : books) out.push_back(book->GetDisplayName());
  return out;
}

class Shelf : public ::testing::Test {
 protected:
  void SetUp() override {
    store_test::RegisterStoreResources();
    g_heard.clear();
  }
  void TearDown() override {
    CLocalBookShelf::ReleaseInstance();
    CLocalBookInfo::ReleaseDefaults();
    Store_ReleaseCaches();
    Store_SetWriteHook(nullptr);
    if (listener_) DestroyWindow(listener_);
  }
  void WriteShelf(const std::string& sort, const std::string& books,
                  const std::string& categories = "<classify name=\"x\"/>") {
    store_test::WriteFile(home_.ShelfFile(),
                          "<?xml version=\"1.0\" ?>\n<bookshelf><classifies><classify "
                          "name=\"未分类\"/>" +
                              categories + "</classifies><sequence><sort name=\"" + sort +
                              "\"/></sequence><books>\n" + books + "</books></bookshelf>\n");
  }
  HWND Listen(CLocalBookShelf* shelf) {
    listener_ = ui_.CreateTopLevel(u"navigation", NotifyProc, {0, 0, 100, 100});
    shelf->SetNotifyWindow(listener_);
    return listener_;
  }
  std::string File() const { return store_test::ReadFile(home_.ShelfFile()); }

  plat::test::UiSession ui_;
  store_test::DataHome home_;
  HWND listener_ = nullptr;
};

// A book's cover is read when a view first asks for it, from the path it
// was made with, and each view's picture is what an immediate load gives:
// the cover itself, or its 88 x 110 thumbnail; a cover that cannot be read
// gives the shared defaults; LoadCover reads the path it has now.
TEST_F(Shelf, ABooksCoverIsReadWhenFirstAskedForAsItWouldHaveBeenAtOnce) {
  std::unique_ptr<CStorePicture> source = CStorePicture::Create(150, 200);
  ASSERT_TRUE(source);
  for (int i = 0; i < 150 * 200; ++i) source->Pixels()[i] = 0xFF000000u | (i * 7919u & 0xFFFFFFu);
  const std::string png = source->EncodePng();
  const fs::path first = home_.Root() / "first.png", second = home_.Root() / "second.png";
  store_test::WriteFile(first, png);
  const auto cover_book = [](const fs::path& cover) {
    return std::make_unique<CLocalBookInfo>(u"1", u"n", u"n", u"", u"",
                                            Store_Utf8ToWide(cover.string()), u"", u"", u"0", u"",
                                            u"/books/1.pdf", u"", u"", u"");
  };
  const auto same = [](const CStorePicture* a, const CStorePicture* b) {
    return a && b && a->Width() == b->Width() && a->Height() == b->Height() &&
           std::equal(a->Pixels(), a->Pixels() + a->Width() * a->Height(), b->Pixels());
  };
  std::unique_ptr<CStorePicture> loaded = Store_LoadImageFile(Store_Utf8ToWide(first.string()));
  ASSERT_TRUE(loaded);
  std::unique_ptr<CStorePicture> small = loaded->Thumbnail(88, 110);
  for (const bool large_first : {true, false}) {
    std::unique_ptr<CLocalBookInfo> book = cover_book(first);
    // A path set before the first ask waits for LoadCover, as before.
    book->SetCoverPath(Store_Utf8ToWide(second.string()));
    CStorePicture* one = book->GetCoverImage(large_first);
    CStorePicture* other = book->GetCoverImage(!large_first);
    EXPECT_TRUE(same(large_first ? one : other, loaded.get()));
    EXPECT_TRUE(same(large_first ? other : one, small.get()));
    EXPECT_EQ(book->GetCoverImage(true), large_first ? one : other) << "made once";
    book->LoadCover();  // second.png does not exist
    EXPECT_EQ(book->GetCoverImage(true), CLocalBookInfo::DefaultCover());
    EXPECT_EQ(book->GetCoverImage(false), CLocalBookInfo::DefaultThumbnail());
  }
  std::unique_ptr<CLocalBookInfo> missing = cover_book(second);
  EXPECT_EQ(missing->GetCoverImage(false), CLocalBookInfo::DefaultThumbnail());
  EXPECT_EQ(missing->GetCoverImage(true), CLocalBookInfo::DefaultCover());
  ASSERT_NE(CLocalBookInfo::DefaultThumbnail(), nullptr);
  EXPECT_EQ(CLocalBookInfo::DefaultThumbnail()->Width(), 88);
}

TEST_F(Shelf, TheSortModesOrderStablyByTheirKeys) {
  std::vector<std::unique_ptr<CLocalBookInfo>> owned;
  owned.push_back(Book(u"a", u"x", u"2013/01/02 00:00:00.000", u"", u"50"));
  owned.push_back(Book(u"b", u"x", u"2013/01/01 00:00:00.000", u"2013/03/01 00:00:00.000", u"7.9"));
  owned.push_back(
      Book(u"c", u"x", u"2013/01/03 00:00:00.000", u"2013/02/01 00:00:00.000", u"50.5"));
  owned.push_back(Book(u"d", u"x", u"2013/01/02 00:00:00.000", u"", u"abc"));
  struct Case {
    int mode;
    std::vector<std::u16string> order;
  };
  const Case cases[] = {
      {0, {u"nd", u"nb", u"na", u"nc"}},  // 50 and 50.5 are both 50: kept in order
      {1, {u"na", u"nc", u"nb", u"nd"}},
      {2, {u"na", u"nd", u"nc", u"nb"}},  // never read first
      {3, {u"nb", u"nc", u"na", u"nd"}},
      {4, {u"nb", u"na", u"nd", u"nc"}},
      {5, {u"nc", u"na", u"nd", u"nb"}},
      {6, {u"nb", u"nc", u"na", u"nd"}},  // read time, else added time, newest first
      {9, {u"nb", u"nc", u"na", u"nd"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    std::vector<CLocalBookInfo*> books;
    for (const auto& book : owned) books.push_back(book.get());
    CLocalBookShelf::Sort(books, c.mode);
    EXPECT_EQ(Names(books), c.order);
  }
}

TEST_F(Shelf, StartsInTheFilesOrderAndRenumbersTheBooksWithOneWrite) {
  WriteShelf("最近阅读", Element(u"old", "x", "", "2013/01/01 00:00:00.000") +
                             Element(u"new", "x", "", "2013/02/01 00:00:00.000") +
                             Element(u"lost", "gone", "", ""));
  std::vector<std::string> writes;
  Store_SetWriteHook([&writes](const std::string& path, size_t size) {
    writes.push_back(path);
    return size;
  });
  CLocalBookShelf* shelf = CLocalBookShelf::Instance();
  EXPECT_TRUE(shelf->IsLoaded());
  EXPECT_EQ(shelf->GetSortMode(), 3);
  EXPECT_EQ(shelf->GetSortName(), u"最近阅读");
  const Store_BookList& x = shelf->GetCategories().at(u"x");
  ASSERT_EQ(x.size(), 2u);
  EXPECT_EQ(x[0]->GetDisplayName(), u"new");
  EXPECT_EQ(x[0]->GetBookId(), u"1002");
  EXPECT_EQ(shelf->CountBooks(), 2);
  EXPECT_EQ(writes.size(), 1u);
  const std::string text = File();
  EXPECT_NE(text.find(">1002</book>"), std::string::npos);
  EXPECT_EQ(text.find("lost"), std::string::npos);
  EXPECT_TRUE(fs::is_directory(home_.Ebook() / "LocalImport"));
}

TEST_F(Shelf, TheStartUpRewriteOfAThousandBooksWritesTheFileOnce) {
  std::string books;
  for (int i = 0; i < 1000; ++i)
    books +=
        Element(u"b" + Store_Utf8ToWide(std::to_string(i)), "x", "2013/01/01 00:00:00.000", "");
  WriteShelf("默认排序", books);
  int writes = 0;
  Store_SetWriteHook([&writes](const std::string&, size_t size) {
    ++writes;
    return size;
  });
  EXPECT_EQ(CLocalBookShelf::Instance()->CountBooks(), 1000);
  EXPECT_EQ(writes, 1);
}

TEST_F(Shelf, AddingAndRemovingBooksTellTheNavigation) {
  CLocalBookShelf* shelf = CLocalBookShelf::Instance();
  EXPECT_FALSE(shelf->IsLoaded());
  EXPECT_FALSE(fs::exists(home_.ShelfFile())) << "nothing is written before the first change";
  Listen(shelf);
  std::unique_ptr<CLocalBookInfo> stray = Book(u"1001", u"x");
  EXPECT_EQ(shelf->AddBook(stray), 0);
  EXPECT_NE(stray, nullptr) << "the caller keeps a book the shelf refused";
  EXPECT_TRUE(g_heard.empty());
  EXPECT_FALSE(fs::exists(home_.ShelfFile()));

  std::unique_ptr<CLocalBookInfo> first = Book(u"a1005", u"未分类");
  std::unique_ptr<CLocalBookInfo> twin = Book(u"A1005", u"未分类");
  std::unique_ptr<CLocalBookInfo> other = Book(u"1006", u"未分类");
  CLocalBookInfo* target = first.get();
  EXPECT_EQ(shelf->AddBook(first), 1);
  EXPECT_EQ(shelf->AddBook(twin), 1);
  EXPECT_EQ(shelf->AddBook(other), 1);
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(shelf->GetBookIdCounter(), 1004);
  EXPECT_EQ(g_heard.size(), 3u);
  EXPECT_EQ(shelf->RemoveBook(target), 1);
  EXPECT_EQ(target, nullptr);
  EXPECT_EQ(shelf->CountBooks(), 1) << "both records of the id leave";
  EXPECT_EQ(g_heard.back().code, kStoreBooksChanged);
  EXPECT_NE(File().find(">1006<"), std::string::npos);
}

TEST_F(Shelf, CategoriesAreDeletedIntoUnfiledAndRenamedEvenWhenEmpty) {
  CLocalBookShelf* shelf = CLocalBookShelf::Instance();
  Listen(shelf);
  EXPECT_EQ(shelf->AddCategory(u"x"), 1);
  EXPECT_EQ(shelf->AddCategory(u"e"), 1);
  std::unique_ptr<CLocalBookInfo> unfiled = Book(u"1", u"未分类");
  std::unique_ptr<CLocalBookInfo> one = Book(u"2", u"x");
  std::unique_ptr<CLocalBookInfo> two = Book(u"3", u"x");
  shelf->AddBook(unfiled);
  shelf->AddBook(one);
  shelf->AddBook(two);
  g_heard.clear();
  EXPECT_EQ(shelf->DeleteCategory(u"未分类"), 0);
  EXPECT_EQ(shelf->DeleteCategory(u"missing"), 0);
  EXPECT_EQ(shelf->DeleteCategory(u"x"), 1);
  const Store_BookList& books = shelf->GetCategories().at(u"未分类");
  ASSERT_EQ(books.size(), 3u);
  EXPECT_EQ(books[1]->GetBookId(), u"2");
  EXPECT_EQ(books[2]->GetBookId(), u"3");
  EXPECT_EQ(books[2]->GetCategory(), u"未分类");
  EXPECT_EQ(shelf->GetCategoryNames(), (std::vector<std::u16string>{u"未分类", u"e"}));
  ASSERT_EQ(g_heard.size(), 1u);
  EXPECT_EQ(g_heard[0].code, kStoreCategoryDeleted);
  EXPECT_EQ(g_heard[0].text, u"x");
  EXPECT_EQ(File().find("<classify name=\"x\""), std::string::npos);

  EXPECT_EQ(shelf->RenameCategory(u"f", u"e"), 1);
  EXPECT_EQ(shelf->GetCategoryNames(), (std::vector<std::u16string>{u"未分类", u"f"}));
  EXPECT_NE(File().find("<classify name=\"f\" />"), std::string::npos);
  EXPECT_EQ(shelf->GetCategories().count(u"e"), 0u);
}

TEST_F(Shelf, MovingAndSortingGiveTheItemWindowsTheirBooks) {
  struct Item : IStore_BookItem {
    void SetBook(CLocalBookInfo* b) override { book = b; }
    CLocalBookInfo* book = nullptr;
  };
  CLocalBookShelf* shelf = CLocalBookShelf::Instance();
  shelf->AddCategory(u"x");
  for (const char16_t* id : {u"1", u"2", u"3"}) {
    std::unique_ptr<CLocalBookInfo> book =
        Book(id, u"x", u"2013/01/0" + std::u16string(id) + u" 00:00:00.000");
    shelf->AddBook(book);
  }
  Item t1, t2, r1, r2;
  shelf->SortCategory({&t1, &t2}, {&r1, &r2}, u"x", 5);
  EXPECT_EQ(shelf->GetSortMode(), 5);
  ASSERT_TRUE(t1.book && t2.book);
  EXPECT_EQ(t1.book->GetBookId(), u"3");
  EXPECT_EQ(r2.book->GetBookId(), u"2");
  EXPECT_EQ(shelf->GetCategories().at(u"x")[2]->GetBookId(), u"1") << "all three are sorted";
  EXPECT_EQ(Names(shelf->GetAllBooks()), (std::vector<std::u16string>{u"n3", u"n2", u"n1"}));

  shelf->MoveBook(u"3", u"未分类");
  EXPECT_EQ(shelf->FindBook(u"3")->GetCategory(), u"未分类");
  shelf->MoveBook(u"2", u"nowhere");
  EXPECT_EQ(shelf->FindBook(u"2")->GetCategory(), u"x");
  EXPECT_EQ(shelf->FindBook(u"9"), nullptr);
  EXPECT_EQ(shelf->HasSourcePath(u"/src/1"), 1);
  EXPECT_EQ(shelf->HasSourcePath(u"/SRC/1"), 0);
}

TEST_F(Shelf, TheReadingProgressStampsTheReadTimeAndMovesTheBookToTheEnd) {
  CLocalBookShelf* shelf = CLocalBookShelf::Instance();
  for (const char16_t* id : {u"1", u"2"}) {
    std::unique_ptr<CLocalBookInfo> book = Book(id, u"未分类");
    shelf->AddBook(book);
  }
  ui_.Advance(1234);
  shelf->SetReadingProgress(u"/books/1.pdf", u"66.7");
  const CLocalBookInfo* book = shelf->FindBook(u"1");
  EXPECT_EQ(book->GetReadingProgress(), u"66.7");
  EXPECT_EQ(book->GetReadTime(), u"2025/01/15 10:00:01.234");
  const std::string text = File();
  EXPECT_LT(text.find(">2<"), text.find(">1<"));
  shelf->SetViewType(1);
  shelf->SaveViewSettings();
  EXPECT_NE(File().find("<localshelf type=\"1\" />"), std::string::npos);
}

}  // namespace
}  // namespace store_shelf_test
