// Local books imported into the shelf: the picker over a generated tree,
// the worker's copies and counter, cancelling, the conflicts with books on
// the shelf and the names of the copies.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_thread.h"
#include "platform/shell/shell_api.h"
#include "platform/testing/commdlg_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_window.h"
#include "plugins/tanvikstore/entry/store_files.h"
#include "plugins/tanvikstore/entry/store_host.h"
#include "plugins/tanvikstore/entry/store_threads.h"
#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/shelf/store_shelf.h"
#include "plugins/tanvikstore/tests/fake_host.h"
#include "plugins/tanvikstore/tests/store_test_support.h"
#include "plugins/tanvikstore/ui/ccoverdialog.h"
#include "plugins/tanvikstore/ui/cmessageboxdlg.h"
#include "plugins/tanvikstore/ui/cmybookshelfshow_view.h"
#include "plugins/tanvikstore/ui/store_import.h"

namespace store_import_test {
namespace {

namespace fs = std::filesystem;

std::u16string Wide(const fs::path& path) { return Store_Utf8ToWide(path.string()); }

// The counter label's texts, and a cancel when it reads a given text.
struct CounterWatch {
  static CounterWatch*& Current() {
    static CounterWatch* watch = nullptr;
    return watch;
  }
  static WNDPROC& OldProc() {
    static WNDPROC proc = nullptr;
    return proc;
  }
  static LRESULT Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CounterWatch* watch = Current();
    if (message == WM_SETTEXT && watch && lParam) {
      const std::u16string text = reinterpret_cast<const char16_t*>(lParam);
      if (!text.empty()) watch->texts.push_back(text);
      // The dialog's "取消", pressed as the counter turns.
      if (!text.empty() && text == watch->cancel_at)
        SendMessageW(GetParent(window), WM_COMMAND, 5200, 0);
    }
    return CallWindowProcW(OldProc(), window, message, wParam, lParam);
  }
  std::vector<std::u16string> texts;
  std::u16string cancel_at;
};

class StoreImport : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The file dialog's system image lists live as long as the process;
    // made before any session counts image lists.
    SHFILEINFOW info{};
    SHGetFileInfoW(u"/", 0, &info, sizeof info,
                   SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES);
    SHGetFileInfoW(u"/", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES);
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
    sources_ = home_.Root() / "sources";
    fs::create_directories(sources_);
  }
  void TearDown() override {
    CounterWatch::Current() = nullptr;
    Store_ThreadRegistry::JoinAll();
    view_.DestroyWindow();
    parent_.DestroyWindow();
    CLocalBookShelf::ReleaseInstance();
    Store_ReleaseCaches();
    Store_HostBind(nullptr, nullptr);
  }
  fs::path Import() const { return home_.Ebook() / "LocalImport"; }
  void Open() {
    CLocalBookShelf::Instance();
    ASSERT_TRUE(view_.CreateChild(parent_.m_hWnd, 4027, RECT{0, 0, 700, 600}));
    ASSERT_NE(view_.ProgressDialog(), nullptr);
    HWND label = GetDlgItem(view_.ProgressDialog()->m_hWnd, 1014);
    ASSERT_NE(label, nullptr);
    CounterWatch::Current() = &watch_;
    CounterWatch::OldProc() = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(label, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CounterWatch::Proc)));
  }
  void WaitForImport() {
    ASSERT_TRUE(ui_.RunUntil([] { return !Store_IsImporting(); }));
    ui_.RunUntilIdle();
  }
  fs::path Source(const std::string& name, const std::string& bytes) {
    const fs::path path = sources_ / name;
    fs::create_directories(path.parent_path());
    store_test::WriteFile(path, bytes);
    return path;
  }
  static LocalImportItem Item(const fs::path& path) {
    const std::u16string name = Wide(path.filename());
    const size_t dot = name.rfind(u'.');
    return {name.substr(0, dot), Wide(path), name.substr(dot), name};
  }
  // Every entry of the shelf: its copy's file name and source path.
  std::vector<std::pair<std::string, std::string>> Entries() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const CLocalBookInfo* book : CLocalBookShelf::Instance()->GetAllBooks())
      out.push_back({fs::path(Store_WideToUtf8(book->GetFilePath())).filename().string(),
                     Store_WideToUtf8(book->GetSourcePath())});
    return out;
  }
  std::set<std::string> Copies() {
    std::set<std::string> names;
    if (fs::exists(Import()))
      for (const auto& entry : fs::directory_iterator(Import()))
        names.insert(entry.path().filename().string());
    return names;
  }
  // The next conflict question is answered with the button; shown_check
  // tells whether its box was visible, and tick ticks it first.
  void AnswerConflict(UINT button, bool tick = false) {
    ui_.OnModal(plat::test::FromTemplate(CCoverDialog::kTemplate),
                [this, button, tick](plat::test::UiSession& ui, HWND dialog) {
                  HWND check = GetDlgItem(dialog, 1012);
                  checks_.push_back(check && IsWindowVisible(check));
                  if (tick) SendMessageW(check, BM_SETCHECK, BST_CHECKED, 0);
                  plat::test::PressButton(button)(ui, dialog);
                });
  }

  store_test::DataHome home_;
  plat::test::UiSession ui_;
  store_test::FakeHost host_{ui_};
  FwThread thread_;
  FwWnd parent_;
  CMyBookShelfShow_View view_;
  CounterWatch watch_;
  fs::path sources_;
  std::vector<bool> checks_;
};

TEST_F(StoreImport, APickedFolderBringsEveryBookBelowItAndNothingElse) {
  const fs::path root = sources_ / "tree";
  Source("tree/a/b/c/deep.pdf", "%PDF-1.4 deep");
  Source("tree/x/story.epub", "PK epub");
  Source("tree/y/z/notes.TXT", "plain text");
  Source("tree/.hidden/secret.pdf", "%PDF hidden");
  Source("tree/a/report.doc", "doc");
  Source("tree/a/.dot.pdf", "%PDF dot");
  fs::create_directory_symlink(root, root / "a" / "b" / "up");
  Open();
  plat::test::AnswerFileDialog(ui_, {Wide(root)});
  SendMessageW(view_.m_hWnd, 4027, 4020, 0);
  WaitForImport();
  EXPECT_EQ(Copies(), (std::set<std::string>{"deep.pdf", "story.epub", "notes.TXT"}));
  for (const char* name : {"a/b/c/deep.pdf", "x/story.epub", "y/z/notes.TXT"}) {
    const fs::path copy = Import() / fs::path(name).filename();
    EXPECT_EQ(store_test::ReadFile(copy), store_test::ReadFile(root / name)) << name;
  }
  EXPECT_EQ(watch_.texts, (std::vector<std::u16string>{u"1/3", u"2/3", u"3/3"}));
  EXPECT_EQ(Entries().size(), 3u);
  // The host made covers for the PDF and the EPUB only.
  EXPECT_EQ(host_.cover_calls.size(), 2u);
  for (const auto& [book, cover] : host_.cover_calls) EXPECT_TRUE(cover.ends_with(u".jpg"));
  EXPECT_FALSE(view_.ProgressDialog()->IsWindowVisible());
}

TEST_F(StoreImport, CancellingKeepsTheCopiesMadeAndTouchesNoLaterFile) {
  Open();
  std::vector<LocalImportItem> items;
  for (const char* name : {"one.pdf", "two.pdf", "three.pdf"})
    items.push_back(Item(Source(name, std::string(200000, 'x'))));
  // The batch runs in reverse: three, then two (cancelled as it starts).
  watch_.cancel_at = u"2/3";
  view_.SetPendingImports(items);
  Store_SetImportTotal(3);
  EXPECT_EQ(view_.StartImport(), 0);
  WaitForImport();
  EXPECT_EQ(Copies(), std::set<std::string>{"three.pdf"});
  EXPECT_EQ(Entries().size(), 1u);
  EXPECT_EQ(watch_.texts, (std::vector<std::u16string>{u"1/3", u"2/3"}));
  EXPECT_FALSE(view_.ProgressDialog()->IsWindowVisible());
}

TEST_F(StoreImport, ConflictsAreAskedAboutAfterTheNewBooks) {
  const fs::path a = Source("a.pdf", "%PDF a"), b = Source("b.pdf", "%PDF b"),
                 c = Source("c.pdf", "%PDF c");
  Open();
  view_.SetPendingImports({Item(c)});
  Store_SetImportTotal(1);
  view_.StartImport();
  WaitForImport();
  ASSERT_EQ(Entries().size(), 1u);
  // c again with two new ones: a and b first (b then a), then the question
  // about c, alone, so without the box; closing it skips c.
  Source("c.pdf", "%PDF c changed");
  AnswerConflict(5102);
  view_.SetPendingImports({Item(a), Item(b), Item(c)});
  Store_SetImportTotal(3);
  EXPECT_EQ(view_.StartImport(), 1);
  WaitForImport();
  const auto entries = Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(checks_, std::vector<bool>{false});
  EXPECT_TRUE(view_.PendingConflicts().empty());
  std::vector<std::u16string> ids;
  for (const CLocalBookInfo* book : CLocalBookShelf::Instance()->GetAllBooks())
    if (book->GetSourcePath() != Wide(c))
      ids.push_back(book->GetSourcePath() + u"@" + book->GetBookId());
  std::sort(ids.begin(), ids.end());
  // b was copied before a, so it has the lower id.
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_LT(ids[1].substr(ids[1].find(u'@')), ids[0].substr(ids[0].find(u'@')));
  EXPECT_EQ(store_test::ReadFile(Import() / "c.pdf"), "%PDF c");
}

TEST_F(StoreImport, ReplacingPutsTheFreshCopyUnderTheOldEntry) {
  const fs::path a = Source("a.pdf", "%PDF old");
  Open();
  view_.SetPendingImports({Item(a)});
  view_.StartImport();
  WaitForImport();
  Source("a.pdf", "%PDF new");
  AnswerConflict(5100);
  view_.SetPendingImports({Item(a)});
  EXPECT_EQ(view_.StartImport(), 1);
  WaitForImport();
  EXPECT_EQ(Entries().size(), 1u);
  EXPECT_EQ(store_test::ReadFile(Import() / "a.pdf"), "%PDF new");
  EXPECT_EQ(checks_, std::vector<bool>{false});
}

TEST_F(StoreImport, ReplacingACopyTheReaderHasOpenLeavesIt) {
  const fs::path a = Source("a.pdf", "%PDF old");
  Open();
  view_.SetPendingImports({Item(a)});
  view_.StartImport();
  WaitForImport();
  Source("a.pdf", "%PDF new");
  host_.documents = {{Wide(Import() / "a.pdf")}};
  AnswerConflict(5100);
  int boxes = 0;
  ui_.OnModal(plat::test::FromTemplate(CMessageBoxDlg::kTemplate),
              [&boxes](plat::test::UiSession& ui, HWND dialog) {
                ++boxes;
                plat::test::PressButton(5000)(ui, dialog);
              });
  view_.SetPendingImports({Item(a)});
  view_.StartImport();
  WaitForImport();
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(store_test::ReadFile(Import() / "a.pdf"), "%PDF old");
}

TEST_F(StoreImport, NewCopiesForAllConflictsTakeTheStampAndACounter) {
  const fs::path a = Source("a.pdf", "%PDF a"), b = Source("b.epub", "PK b");
  Open();
  view_.SetPendingImports({Item(a), Item(b)});
  view_.StartImport();
  WaitForImport();
  // A file with a's stamped name is there already: a's copy takes "_1".
  std::u16string stamp;
  Store_FormatTimeStamp(stamp, true);
  store_test::WriteFile(Import() / ("a" + Store_WideToUtf8(stamp) + ".pdf"), "someone else");
  AnswerConflict(5101, true);
  view_.SetPendingImports({Item(a), Item(b)});
  EXPECT_EQ(view_.StartImport(), 2);
  WaitForImport();
  EXPECT_EQ(checks_, std::vector<bool>{true});
  EXPECT_EQ(Entries().size(), 4u);
  std::u16string after;
  Store_FormatTimeStamp(after, true);
  if (after != stamp) GTEST_SKIP() << "the clock passed a second during the import";
  const std::string s = Store_WideToUtf8(stamp);
  const std::set<std::string> copies = Copies();
  EXPECT_TRUE(copies.count("a" + s + "_1.pdf")) << "a" + s + "_1.pdf";
  EXPECT_TRUE(copies.count("b" + s + ".epub"));
  EXPECT_EQ(store_test::ReadFile(Import() / ("a" + s + "_1.pdf")), "%PDF a");
}

// Two books of one file name from two folders used to share one copy:
// the second import deleted the first's file and took its place.
TEST_F(StoreImport, TwoBooksOfOneFileNameKeepTwoCopies) {
  const fs::path first = Source("a/Book.pdf", "%PDF first");
  const fs::path second = Source("b/Book.pdf", "%PDF second");
  Open();
  view_.SetPendingImports({Item(first)});
  view_.StartImport();
  WaitForImport();
  view_.SetPendingImports({Item(second)});
  EXPECT_EQ(view_.StartImport(), 0);
  WaitForImport();
  // And the same twice in one batch.
  const fs::path third = Source("c/Book.pdf", "%PDF third");
  const fs::path fourth = Source("d/Book.pdf", "%PDF fourth");
  view_.SetPendingImports({Item(third), Item(fourth)});
  view_.StartImport();
  WaitForImport();
  const auto* shelf = CLocalBookShelf::Instance();
  ASSERT_EQ(shelf->CountBooks(), 4);
  std::set<std::u16string> files;
  for (const CLocalBookInfo* book : CLocalBookShelf::Instance()->GetAllBooks()) {
    files.insert(book->GetFilePath());
    EXPECT_EQ(store_test::ReadFile(Store_WideToUtf8(book->GetFilePath())),
              store_test::ReadFile(Store_WideToUtf8(book->GetSourcePath())));
  }
  EXPECT_EQ(files.size(), 4u);
}

TEST(StorePicked, OnlyBooksOfTheThreeKindsArePicked) {
  Store_PickedItems().clear();
  for (const char16_t* path : {u"/b/x.PDF", u"/b/y.epub", u"/b/z.txt", u"/b/w.doc", u"/b/noext",
                               u"/b/v.pdf.bak", u"/b/dir.d/u.Epub"})
    Store_AddPickedFile(path);
  std::vector<std::u16string> names;
  for (const LocalImportItem& item : Store_PickedItems())
    names.push_back(item.base_name + u"|" + item.extension + u"|" + item.file_name);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"x|.PDF|x.PDF", u"y|.epub|y.epub", u"z|.txt|z.txt",
                                                u"u|.Epub|u.Epub"}));
  Store_PickedItems().clear();
}

}  // namespace
}  // namespace store_import_test
