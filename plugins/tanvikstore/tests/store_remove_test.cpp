// Books leaving the shelf with their files and reading bookmarks, and
// purchases taken onto and off the shelf, in a content view over a shelf
// and folders made in the test.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/ckl_objectarray.h"
#include "base/ckl_widestring.h"
#include "platform/framework/fw_thread.h"
#include "platform/testing/ui_session.h"
#include "plugins/tanvikstore/entry/store_files.h"
#include "plugins/tanvikstore/entry/store_host.h"
#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/shelf/store_shelf.h"
#include "plugins/tanvikstore/tests/fake_host.h"
#include "plugins/tanvikstore/tests/store_test_support.h"
#include "plugins/tanvikstore/ui/cmessageboxdlg.h"
#include "plugins/tanvikstore/ui/cmybookshelfshow_view.h"

namespace store_remove_test {
namespace {

namespace fs = std::filesystem;

std::u16string Wide(const fs::path& path) { return Store_Utf8ToWide(path.string()); }

class StoreRemoval : public ::testing::Test {
 protected:
  // Something below the shelf keeps one picture from the first shelf shown
  // in the program; it is made here, before a test counts what is left.
  static void SetUpTestSuite() {
    store_test::RegisterStoreResources();
    store_test::DataHome home;
    FwThread thread;
    FwWnd parent;
    parent.CreateEx(0, nullptr, u"warm", WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200}, nullptr, 0);
    auto record = std::make_unique<CLocalBookInfo>(u"1", u"n", u"n", u"", u"", u"", u"", u"", u"0",
                                                   u"未分类", u"/b.pdf", u"/s", u"", u"");
    CLocalBookShelf::Instance()->AddBook(record);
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
  void SetUp() override {
    store_test::RegisterStoreResources();
    Store_HostBind(host_.Server(), nullptr);
    parent_.CreateEx(0, nullptr, u"parent", WS_POPUP | WS_VISIBLE, RECT{0, 0, 900, 700}, nullptr,
                     0);
    store_test::WriteFile(home_.ShelfFile(),
                          "<?xml version=\"1.0\" ?>\n<bookshelf><classifies><classify "
                          "name=\"未分类\"/></classifies><sequence><sort name=\"默认排序\"/>"
                          "</sequence><viewmodel><localshelf type=\"0\"/></viewmodel><books/>"
                          "</bookshelf>\n");
    fs::create_directories(Import());
    fs::create_directories(Purchased());
  }
  void TearDown() override {
    Store_SetDeleteHook(nullptr);
    Store_SetWriteHook(nullptr);
    view_.DestroyWindow();
    parent_.DestroyWindow();
    CLocalBookShelf::ReleaseInstance();
    Store_ReleaseCaches();
    Store_HostBind(nullptr, nullptr);
  }
  fs::path Import() const { return home_.Ebook() / "LocalImport"; }
  fs::path Purchased() const { return home_.Ebook() / "purchased"; }

  // A book on the shelf: local without a product id, else purchased.
  void AddBook(const std::u16string& id, const fs::path& file, const std::u16string& product = u"",
               const std::u16string& user = u"", const fs::path& cover = {}) {
    CLocalBookShelf* shelf = CLocalBookShelf::Instance();
    ASSERT_TRUE(shelf->IsLoaded());
    auto record = std::make_unique<CLocalBookInfo>(id, u"n" + id, u"n" + id, u"", u"", Wide(cover),
                                                   u"2024/01/01 10:00:00.000", u"", u"0", u"未分类",
                                                   Wide(file), u"/src/" + id, product, user);
    ASSERT_EQ(shelf->AddBook(record), 1);
  }
  void Open() {
    CLocalBookShelf::Instance();
    ASSERT_TRUE(view_.CreateChild(parent_.m_hWnd, 4027, RECT{0, 0, 700, 600}));
    Send(4019, u"本地电子书");
  }
  void Send(WPARAM command, const std::u16string& text) {
    CKL_WideString argument(text.c_str());
    SendMessageW(view_.m_hWnd, 4027, command, reinterpret_cast<LPARAM>(&argument));
    ui_.RunUntilIdle();
  }
  void SendAccount(const std::u16string& user, const std::u16string& number) {
    CKL_WideStringArray texts;
    texts.Add(CKL_WideString(user.c_str()));
    texts.Add(CKL_WideString(number.c_str()));
    SendMessageW(view_.m_hWnd, 4027, 10000, reinterpret_cast<LPARAM>(&texts));
    ui_.RunUntilIdle();
  }
  // Every box is answered with the button and its text remembered.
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
  std::vector<std::u16string> ShelfIds() {
    std::vector<std::u16string> ids;
    for (const CLocalBookInfo* book : CLocalBookShelf::Instance()->GetAllBooks())
      ids.push_back(book->GetBookId());
    return ids;
  }
  void Touch(const std::vector<std::string>& names, const fs::path& folder) {
    for (const std::string& name : names) store_test::WriteFile(folder / name, name);
  }
  std::vector<std::string> Left(const std::vector<std::string>& names, const fs::path& folder) {
    std::vector<std::string> out;
    for (const std::string& name : names)
      if (fs::exists(folder / name)) out.push_back(name);
    return out;
  }

  store_test::DataHome home_;
  plat::test::UiSession ui_;
  store_test::FakeHost host_{ui_};
  FwThread thread_;
  FwWnd parent_;
  CMyBookShelfShow_View view_;
  std::vector<std::u16string> boxes_;
};

const std::vector<std::string> kCompanions = {
    "123",     "123_cut.jpg", "123.tvf", "123.xml", "123.download_process",
    "123.fdf", "123.jpg",     "123.json"};

TEST_F(StoreRemoval, APurchasedBookTakesExactlyItsCompanionFiles) {
  Touch(kCompanions, Purchased());
  Touch({"1234.tvf", "12.tvf"}, Purchased());
  AddBook(u"1001", Purchased() / "123.tvf", u"123", u"alice");
  AddBook(u"1002", Import() / "other.pdf");
  Open();
  Send(4036, u"1001");
  EXPECT_EQ(ShelfIds(), std::vector<std::u16string>{u"1002"});
  EXPECT_EQ(Left(kCompanions, Purchased()), (std::vector<std::string>{"123.jpg", "123.json"}));
  EXPECT_EQ(Left({"1234.tvf", "12.tvf"}, Purchased()).size(), 2u);
  EXPECT_EQ(view_.Thumbnails().size(), 1u);
  EXPECT_EQ(view_.Rows().size(), 1u);
  EXPECT_EQ(view_.Thumbnails()[0]->GetBook()->GetBookId(), u"1002");
  // An id the shelf does not hold leaves the last book its windows.
  Send(4036, u"999");
  EXPECT_EQ(view_.Thumbnails().size(), 1u);
  EXPECT_EQ(view_.Rows().size(), 1u);
}

TEST_F(StoreRemoval, ALockedBookFileIsTriedOnceMoreAfter50Milliseconds) {
  Touch(kCompanions, Purchased());
  AddBook(u"1001", Purchased() / "123.tvf", u"123", u"alice");
  Open();
  int refusals = 0;
  // The ".tvf" and its ".fdf" are locked for the first deletion; the
  // ".tvf" stays locked after the retry in the second round.
  Store_SetDeleteHook([&refusals](const std::string& path) {
    if (!path.ends_with(".tvf") && !path.ends_with(".fdf")) return false;
    return ++refusals <= 2;
  });
  Send(4036, u"1001");
  EXPECT_EQ(Left(kCompanions, Purchased()),
            (std::vector<std::string>{"123.tvf", "123.fdf", "123.jpg", "123.json"}));
  ASSERT_EQ(view_.PendingDeletions().size(), 1u);
  ui_.Advance(40);
  EXPECT_TRUE(fs::exists(Purchased() / "123.tvf"));
  ui_.Advance(20);
  EXPECT_EQ(Left(kCompanions, Purchased()), (std::vector<std::string>{"123.jpg", "123.json"}));
  EXPECT_TRUE(view_.PendingDeletions().empty());

  // Still locked at the retry: it stays, and nobody tries again.
  Touch({"123.tvf"}, Purchased());
  AddBook(u"1002", Purchased() / "123.tvf", u"123", u"alice");
  Send(4028, u"本地电子书");
  refusals = -100;
  Send(4036, u"1002");
  ui_.Advance(60);
  EXPECT_TRUE(view_.PendingDeletions().empty());
  const int after_retry = refusals;
  ui_.Advance(500);
  EXPECT_EQ(refusals, after_retry);
  EXPECT_TRUE(fs::exists(Purchased() / "123.tvf"));
}

TEST_F(StoreRemoval, RecordsThatNameFilesOutsideTheShelfFoldersDeleteNothingThere) {
  const fs::path outside = home_.Root() / "mine";
  fs::create_directories(outside);
  Touch({"Thesis.pdf", "Thesis.jpg", "x.tvf", "x.xml", "x"}, outside);
  fs::create_directory_symlink(outside, Purchased() / "linked");
  AddBook(u"1001", outside / "Thesis.pdf", u"", u"", outside / "Thesis.jpg");
  AddBook(u"1002", Purchased() / ".." / ".." / ".." / "mine" / "x.tvf", u"7", u"alice");
  AddBook(u"1003", Purchased() / "linked" / "x.tvf", u"8", u"alice");
  Open();
  for (const char16_t* id : {u"1001", u"1002", u"1003"}) Send(4036, id);
  EXPECT_TRUE(ShelfIds().empty());
  EXPECT_EQ(Left({"Thesis.pdf", "Thesis.jpg", "x.tvf", "x.xml", "x"}, outside).size(), 5u);
}

TEST_F(StoreRemoval, ALocalBookTakesItsCopyAndCover) {
  Touch({"Book.pdf", "Book.jpg", "Book.epub"}, Import());
  AddBook(u"1001", Import() / "Book.pdf", u"", u"", Import() / "Book.jpg");
  Open();
  Send(4036, u"1001");
  EXPECT_EQ(Left({"Book.pdf", "Book.jpg", "Book.epub"}, Import()),
            std::vector<std::string>{"Book.epub"});
}

class StoreBookmarks : public StoreRemoval {
 protected:
  fs::path BookmarkFile() const { return home_.Ebook() / "Alice" / "bookmark.xml"; }
  void SetUp() override {
    StoreRemoval::SetUp();
    host_.signed_in = true;
    host_.user_name = u"Alice";
    fs::create_directories(BookmarkFile().parent_path());
    fs::copy_file(fs::path(PAGORY_TEST_DATA) / "bookmarks" / "bookmark.xml", BookmarkFile());
    original_ = store_test::ReadFile(BookmarkFile());
  }
  std::string original_;
};

TEST_F(StoreBookmarks, TheFirstEntryOfTheBookGoesWhateverItsLetterCase) {
  Touch({"MyBook.pdf"}, Import());
  AddBook(u"1001", Import() / "MyBook.pdf");
  Open();
  Send(4036, u"1001");
  const std::string after = store_test::ReadFile(BookmarkFile());
  EXPECT_EQ(after.find("productId=\"MYBOOK\""), std::string::npos);
  EXPECT_NE(after.find("productId=\"mybook\""), std::string::npos);
  EXPECT_NE(after.find("productId=\"Other\""), std::string::npos);
  EXPECT_EQ(after.find("第七页"), std::string::npos);
  EXPECT_NE(after.find("CONTENT=\"第一章 &amp; more\""), std::string::npos)
      << "the other books keep their texts";
  EXPECT_NE(after.find("CONTENT=\"kept\""), std::string::npos);
  if (store_test::HasTool("xmllint"))
    EXPECT_EQ(store_test::Run("xmllint --noout '" + BookmarkFile().string() + "'"), 0);
}

// A book named in bytes that are not UTF-8 (Latin-1 "\xE9") leaves with its
// file, and its bookmarks go whether the reader keyed them by the shown name
// (U+FFFD, as it does now) or, as earlier readers did, by the encoded byte.
TEST_F(StoreBookmarks, ABookNamedInBytesThatAreNotUtf8TakesItsFileAndBookmarks) {
  for (const char* key : {"caf\xEF\xBF\xBD", "caf\xED\xB3\xA9"}) {
    SCOPED_TRACE(key);
    store_test::WriteFile(BookmarkFile(), std::string("<Books><Book productId=\"Other\"/><Book "
                                                      "productId=\"") +
                                              key + "\"><Bookmark LOCATION=\"1\"/></Book></Books>");
    Touch({"caf\xE9.pdf"}, Import());
    const std::string file = (Import() / "caf\xE9.pdf").string();
    CLocalBookShelf* shelf = CLocalBookShelf::Instance();
    auto record = std::make_unique<CLocalBookInfo>(
        u"1001", u"n", u"n", u"", u"", u"", u"2024/01/01 10:00:00.000", u"", u"0", u"未分类",
        Store_WideFileName(file), u"/src/1001", u"", u"");
    ASSERT_EQ(shelf->AddBook(record), 1);
    Open();
    Send(4036, u"1001");
    EXPECT_TRUE(ShelfIds().empty());
    EXPECT_FALSE(fs::exists(file));
    const std::string after = store_test::ReadFile(BookmarkFile());
    EXPECT_EQ(after.find("caf"), std::string::npos) << after;
    EXPECT_NE(after.find("productId=\"Other\""), std::string::npos);
    view_.DestroyWindow();
  }
}

TEST_F(StoreBookmarks, EpubAndTxtBooksLeaveTheFileAlone) {
  Touch({"MyBook.epub", "MyBook.txt"}, Import());
  AddBook(u"1001", Import() / "MyBook.epub");
  AddBook(u"1002", Import() / "MyBook.txt");
  Open();
  Send(4036, u"1001");
  Send(4036, u"1002");
  EXPECT_TRUE(ShelfIds().empty());
  EXPECT_EQ(store_test::ReadFile(BookmarkFile()), original_);
}

// The reader saves another book's bookmark while the book leaves the shelf:
// the removal waits for the save and takes its book out of the file the
// save wrote, so the new bookmark stays.
TEST_F(StoreBookmarks, ARemovalWaitsForAReaderSavingTheFile) {
  Touch({"MyBook.pdf"}, Import());
  AddBook(u"1001", Import() / "MyBook.pdf");
  Open();
  const int folder = ::open(BookmarkFile().parent_path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(folder, 0);
  ASSERT_EQ(::flock(folder, LOCK_EX), 0);
  std::string saved = original_;
  saved.insert(saved.rfind("</Books>"),
               "  <Book productId=\"Late\"><Bookmark LOCATION=\"4\" CONTENT=\"late\"/></Book>\n");
  std::thread reader([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    store_test::WriteFile(BookmarkFile(), saved);
    ::flock(folder, LOCK_UN);
  });
  Send(4036, u"1001");
  reader.join();
  ::close(folder);
  const std::string after = store_test::ReadFile(BookmarkFile());
  EXPECT_NE(after.find("CONTENT=\"late\""), std::string::npos) << after;
  EXPECT_EQ(after.find("productId=\"MYBOOK\""), std::string::npos) << after;
  EXPECT_NE(after.find("productId=\"Other\""), std::string::npos);
}

TEST_F(StoreBookmarks, ASaveThatFailsHalfwayLeavesTheFileAsItWas) {
  Touch({"12345.tvf"}, Purchased());
  AddBook(u"1001", Purchased() / "12345.tvf", u"12345", u"Alice");
  Open();
  Store_SetWriteHook([](const std::string& path, size_t size) {
    return path.ends_with("bookmark.xml") ? size / 2 : size;
  });
  Send(4036, u"1001");
  EXPECT_TRUE(ShelfIds().empty());
  EXPECT_EQ(store_test::ReadFile(BookmarkFile()), original_);
  EXPECT_EQ(host_.Log().back(), u"删除书签失败：productId为12345,用户为：Alice");
}

TEST_F(StoreRemoval, DeletingTheSelectionAsksAndRefusesOpenBooks) {
  Open();
  AnswerBoxes(5000);
  EXPECT_EQ(view_.DeleteSelectedBooks(), 0);
  EXPECT_TRUE(boxes_.empty()) << "an empty shelf says nothing";
  view_.DestroyWindow();

  Touch({"a.pdf", "b.pdf", "c.pdf"}, Import());
  AddBook(u"1001", Import() / "a.pdf");
  AddBook(u"1002", Import() / "b.pdf");
  AddBook(u"1003", Import() / "c.pdf");
  Open();
  EXPECT_EQ(view_.DeleteSelectedBooks(), 0);
  EXPECT_EQ(boxes_, std::vector<std::u16string>{u"请选择要删除的书籍。"});
  for (const auto& thumb : view_.Thumbnails())
    if (thumb->GetBook()->GetBookId() != u"1002") thumb->SetSelected(true);
  host_.documents = {{Wide(Import() / "a.pdf")}};
  boxes_.clear();
  EXPECT_EQ(view_.DeleteSelectedBooks(), 1);
  EXPECT_EQ(boxes_, (std::vector<std::u16string>{u"是否确定要删除选中电子书?",
                                                 u"阅读中的图书不允许删除，请先关闭阅读。"}));
  EXPECT_EQ(ShelfIds().size(), 2u);
  EXPECT_EQ(Left({"a.pdf", "b.pdf", "c.pdf"}, Import()),
            (std::vector<std::string>{"a.pdf", "b.pdf"}));
  EXPECT_EQ(view_.Thumbnails().size(), 2u);
  EXPECT_EQ(view_.Rows().size(), 2u);
  for (const auto& row : view_.Rows()) EXPECT_NE(row->GetBook()->GetBookId(), u"1003");
}

TEST_F(StoreRemoval, CancellingTheSelectionDeletesNothing) {
  Touch({"a.pdf"}, Import());
  AddBook(u"1001", Import() / "a.pdf");
  Open();
  view_.Thumbnails()[0]->SetSelected(true);
  AnswerBoxes(5001);
  EXPECT_EQ(view_.DeleteSelectedBooks(), 0);
  EXPECT_EQ(ShelfIds().size(), 1u);
  EXPECT_TRUE(fs::exists(Import() / "a.pdf"));
}

class StorePurchases : public StoreRemoval {
 protected:
  void SetUp() override {
    StoreRemoval::SetUp();
    host_.signed_in = true;
    host_.user_name = u"Alice";
  }
  void Download(int64_t product) {
    SendMessageW(view_.m_hWnd, 4027, 4081, static_cast<LPARAM>(product));
    ui_.RunUntilIdle();
  }
  const CLocalBookInfo* Only() {
    const auto& books = CLocalBookShelf::Instance()->GetAllBooks();
    return books.size() == 1 ? books[0] : nullptr;
  }
};

TEST_F(StorePurchases, AFinishedDownloadBecomesAShelfEntry) {
  Touch({"555", "555.tvf", "555_cut.jpg"}, Purchased());
  store_test::WriteFile(Purchased() / "555.json",
                        R"({"bookName":"红楼梦","author":"曹雪芹","productId":"555",)"
                        R"("extend":".epub"})");
  Open();
  Download(555);
  const CLocalBookInfo* book = Only();
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->GetDisplayName(), u"红楼梦");
  EXPECT_EQ(book->GetInitialName(), u"红楼梦");
  EXPECT_EQ(book->GetAuthor(), u"曹雪芹");
  EXPECT_EQ(book->GetPublisher(), u"不详");
  EXPECT_EQ(book->GetProductId(), u"555");
  EXPECT_EQ(book->GetDownloadUser(), u"Alice");
  EXPECT_EQ(book->GetCategory(), u"未分类");
  EXPECT_EQ(book->GetFilePath(), Wide(Purchased() / "555.epub"));
  EXPECT_EQ(book->GetCoverPath(), Wide(Purchased() / "555_cut.jpg"));
  EXPECT_EQ(view_.Thumbnails().size(), 1u);
  EXPECT_TRUE(view_.Thumbnails()[0]->IsWindowVisible());
  std::vector<std::u16string> ids;
  CLocalBookShelf::Instance()->ReadPurchasedIds(
      ids, CLocalBookShelf::Instance()->GetShelfFile().PurchasedFilePath(u"Alice"));
  EXPECT_EQ(ids, std::vector<std::u16string>{u"555"});
}

TEST_F(StorePurchases, OnlyAPlainExtensionFromTheDescriptionIsTaken) {
  const struct {
    const char* extend;
    const char16_t* file;
  } cases[] = {
      {R"("/../../LocalAccount/defaultUsrShelf")", u"9.tvf"},
      {R"(".tvf.exe")", u"9.tvf"},
      {R"("")", u"9.tvf"},
      {R"(".toolongext")", u"9.tvf"},
      {R"(".")", u"9.tvf"},
      {R"(".ep\\ub")", u"9.tvf"},
      {R"(7)", u"9.tvf"},
      {R"(".PDF")", u"9.PDF"},
      {R"(".abcdefgh")", u"9.abcdefgh"},
  };
  Open();
  for (const auto& c : cases) {
    store_test::WriteFile(Purchased() / "9.json",
                          std::string(R"({"bookName":"b","extend":)") + c.extend + "}");
    auto record = CMyBookShelfShow_View::LoadPurchasedBookInfo(Wide(Purchased()) + u"/9");
    EXPECT_EQ(record->GetFilePath(), Wide(Purchased()) + u"/" + c.file) << c.extend;
  }
}

TEST_F(StorePurchases, AMissingDescriptionStillGivesAnEntryNamedByTheProduct) {
  Touch({"77", "77.tvf"}, Purchased());
  store_test::WriteFile(Purchased() / "78.json", "{not json");
  Open();
  Download(77);
  Download(78);
  const auto& books = CLocalBookShelf::Instance()->GetAllBooks();
  ASSERT_EQ(books.size(), 2u);
  for (const CLocalBookInfo* book : books) {
    const std::u16string id = book->GetProductId();
    EXPECT_TRUE(id == u"77" || id == u"78");
    EXPECT_EQ(book->GetDisplayName(), id);
    EXPECT_EQ(book->GetCategory(), u"未分类");
    EXPECT_EQ(book->GetFilePath(), Wide(Purchased()) + u"/" + id + u".tvf");
  }
  ASSERT_GE(host_.Log().size(), 2u);
  EXPECT_EQ(host_.Log().back(),
            u"LoadPurchasedBookInfo failed: " + Wide(Purchased()) + u"/78.json");
}

TEST_F(StorePurchases, ASignOutThatAsksClearsOnlyThatUsersData) {
  for (const char* id : {"1", "2", "3"}) {
    const std::string key(id);
    Touch({key, key + ".tvf", key + ".xml"}, Purchased());
    store_test::WriteFile(Purchased() / (key + ".json"), R"({"bookName":"b)" + key + R"("})");
  }
  Open();
  Download(1);
  Download(2);
  host_.user_name = u"Bob";
  Download(3);
  // Unfinished downloads: one of Alice's (other letter case), one of Bob's,
  // one without an owner.
  Touch({"8.tvf", "8.xml", "9.tvf", "10.tvf"}, Purchased());
  store_test::WriteFile(Purchased() / "8.download_process", "37|alice");
  store_test::WriteFile(Purchased() / "9.download_process", "5|Bob\r\n");
  store_test::WriteFile(Purchased() / "10.download_process", "40");
  for (const char* user : {"Alice", "Bob"}) {
    fs::create_directories(home_.Ebook() / user);
    store_test::WriteFile(home_.Ebook() / user / "bookmark.xml", "<Books/>");
  }

  SendAccount(u"Alice", u"0");
  SendAccount(u"Alice", u"1");
  EXPECT_EQ(CLocalBookShelf::Instance()->GetAllBooks().size(), 3u);

  SendAccount(u"Alice", u"-1");
  const auto& books = CLocalBookShelf::Instance()->GetAllBooks();
  ASSERT_EQ(books.size(), 1u);
  EXPECT_EQ(books[0]->GetProductId(), u"3");
  EXPECT_EQ(
      Left({"1", "1.tvf", "1.xml", "2", "2.tvf", "2.xml", "3", "3.tvf", "3.xml"}, Purchased()),
      (std::vector<std::string>{"3", "3.tvf", "3.xml"}));
  EXPECT_EQ(Left({"1.json", "2.json", "3.json"}, Purchased()).size(), 3u);
  EXPECT_EQ(
      Left({"8.tvf", "8.xml", "8.download_process", "9.tvf", "9.download_process", "10.tvf",
            "10.download_process"},
           Purchased()),
      (std::vector<std::string>{"9.tvf", "9.download_process", "10.tvf", "10.download_process"}));
  EXPECT_FALSE(fs::exists(home_.Ebook() / "Alice" / "bookmark.xml"));
  EXPECT_FALSE(fs::exists(home_.Ebook() / "Alice" / "Alice.xml"));
  EXPECT_TRUE(fs::exists(home_.Ebook() / "Bob" / "bookmark.xml"));
  EXPECT_TRUE(fs::exists(home_.Ebook() / "Bob" / "Bob.xml"));
  EXPECT_EQ(view_.Thumbnails().size(), 1u);
  EXPECT_EQ(view_.Rows().size(), 1u);
}

}  // namespace
}  // namespace store_remove_test
