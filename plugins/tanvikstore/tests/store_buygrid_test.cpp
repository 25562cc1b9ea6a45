// The bought-not-downloaded page as a user meets it: an item's looks from
// the book's files, its button and pause control; the grid filled from the
// fake store at two widths, its search, download all and pause all, books
// leaving the grid as they complete; and the frame's scroll limits.
#include "base/ckl_objectarray.h"
#include "plugins/tanvikstore/entry/store_picture.h"
#include "plugins/tanvikstore/entry/store_threads.h"
#include "plugins/tanvikstore/net/cdownloadmanager.h"
#include "plugins/tanvikstore/tests/store_net_support.h"
#include "plugins/tanvikstore/ui/cbuynotdowncwnd.h"
#include "plugins/tanvikstore/ui/cbuynotdownloadview.h"
#include "plugins/tanvikstore/ui/store_messages.h"

namespace store_buygrid_test {
namespace {

using store_test::fs::path;

// The item's page: records the 5009 requests.
class Owner : public CStoreWnd {
 public:
  std::vector<std::pair<WPARAM, LPARAM>> requests;

 protected:
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (message != kStorePurchasedMessage) return FALSE;
    requests.emplace_back(wParam, lParam);
    *result = 0;
    return TRUE;
  }
};

std::vector<LONG> Edges(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

std::u16string Caption(HWND window) {
  WCHAR text[64] = {};
  GetWindowTextW(window, text, 64);
  return text;
}

class StoreBuyItem : public ::testing::Test {
 protected:
  void SetUp() override {
    store_test::RegisterStoreResources();
    store_test::fs::create_directories(folder_);
    ASSERT_TRUE(owner_.CreateEx(0, nullptr, u"page", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 300},
                                nullptr, 0));
    book_.product = 37;
    book_.book_name = u"Book";
    book_.base_path = Store_Utf8ToWide((folder_ / "37").string());
    book_.cover_path = book_.base_path + u".jpg";
    book_.cut_cover_path = book_.base_path + u"_cut.jpg";
  }
  void TearDown() override {
    item_.reset();
    owner_.DestroyWindow();
    Store_ReleaseCaches();
  }
  CBuyNotDownCWnd& Make() {
    item_ = std::make_unique<CBuyNotDownCWnd>();
    item_->CreateEx(0, nullptr, u"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 122, 200}, owner_.m_hWnd,
                    4039);
    item_->SetOwner(owner_.m_hWnd);
    item_->SetBook(book_);
    ui_.RunUntilIdle();
    return *item_;
  }
  void File(const char* suffix, const std::string& bytes) {
    store_test::WriteFile(folder_ / ("37" + std::string(suffix)), bytes);
  }
  bool Exists(const char* suffix) {
    return store_test::fs::exists(folder_ / ("37" + std::string(suffix)));
  }
  void Click(POINT down, POINT up) {
    SendMessageW(item_->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(down.x, down.y));
    SendMessageW(item_->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(up.x, up.y));
  }
  POINT OverlayCentre() {
    const RECT& r = item_->OverlayRect();
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }

  store_test::DataHome data_;
  plat::test::UiSession ui_;
  path folder_ = data_.Ebook() / "purchased";
  Owner owner_;
  CBuyBookInfo book_;
  std::unique_ptr<CBuyNotDownCWnd> item_;
};

TEST_F(StoreBuyItem, TheBooksFilesGiveItsLooks) {
  struct Row {
    const char* name;
    std::vector<std::pair<const char*, std::string>> files;
    bool progress;
    bool enabled;
    const char16_t* caption;
    int percent;
    std::vector<const char*> gone;
  };
  const Row rows[] = {
      {"paused at 37",
       {{".tvf", "part"}, {".download_process", "37|u"}},
       true,
       false,
       u"下载到书架",
       37,
       {}},
      {"complete", {{"", ""}, {".tvf", "book"}}, false, false, u"已下载", 0, {}},
      {"a book without progress or marker",
       {{".tvf", "stale"}},
       false,
       true,
       u"下载到书架",
       0,
       {".tvf"}},
      {"a marker without its book", {{"", ""}}, false, true, u"下载到书架", 0, {""}},
      {"a progress file without the bar",
       {{".download_process", "64"}},
       true,
       false,
       u"下载到书架",
       64,
       {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (const char* suffix : {"", ".tvf", ".download_process"})
      store_test::fs::remove(folder_ / ("37" + std::string(suffix)));
    for (const auto& [suffix, bytes] : row.files) File(suffix, bytes);
    CBuyNotDownCWnd& item = Make();
    EXPECT_EQ(item.ProgressShown(), row.progress);
    EXPECT_EQ(item.OverlayShown(), row.progress);
    EXPECT_EQ(IsWindowEnabled(item.Button().m_hWnd) != FALSE, row.enabled);
    EXPECT_EQ(Caption(item.Button().m_hWnd), row.caption);
    EXPECT_EQ(item.Percent(), row.percent);
    if (row.progress) {
      EXPECT_EQ(item.ProgressText(), u"暂停");
      EXPECT_EQ(item.Overlay(), Store_LoadPngResource(u"PNG", 1097)) << "the resume control";
    }
    for (const char* suffix : row.gone) EXPECT_FALSE(Exists(suffix)) << suffix;
  }
}

TEST_F(StoreBuyItem, TheButtonAsksOnceAndShowsTheDownloadAtOnce) {
  CBuyNotDownCWnd& item = Make();
  RECT button{};
  GetWindowRect(item.Button().m_hWnd, &button);
  RECT window{};
  GetWindowRect(item.m_hWnd, &window);
  EXPECT_EQ(button.top - window.top, 160);
  SendMessageW(item.m_hWnd, WM_COMMAND, MAKEWPARAM(5033, 0),
               reinterpret_cast<LPARAM>(item.Button().m_hWnd));
  EXPECT_EQ(item.ProgressText(), u"0%");
  EXPECT_TRUE(item.OverlayShown());
  EXPECT_EQ(item.Overlay(), Store_LoadPngResource(u"PNG", 1098)) << "the pause control";
  EXPECT_FALSE(IsWindowEnabled(item.Button().m_hWnd));
  ui_.RunUntilIdle();
  EXPECT_EQ(owner_.requests, (std::vector<std::pair<WPARAM, LPARAM>>{{5033, 37}}));
}

TEST_F(StoreBuyItem, ThePauseControlTogglesAndAPressReleasedOutsideDoesNothing) {
  CBuyNotDownCWnd& item = Make();
  item.SetRunning(true);
  item.SetProgress(42);
  UpdateWindow(item.m_hWnd);
  ui_.RunUntilIdle();
  ASSERT_GT(item.OverlayRect().right, 0) << "painted once";
  Click(OverlayCentre(), OverlayCentre());
  EXPECT_EQ(item.ProgressText(), u"暂停");
  EXPECT_FALSE(item.Running());
  Click(OverlayCentre(), OverlayCentre());
  EXPECT_EQ(item.ProgressText(), u"42%");
  EXPECT_TRUE(item.Running());
  EXPECT_EQ(owner_.requests, (std::vector<std::pair<WPARAM, LPARAM>>{{1029, 37}, {5033, 37}}));
  Click(OverlayCentre(), POINT{2, 195});
  EXPECT_TRUE(item.Running());
  EXPECT_EQ(owner_.requests.size(), 2u);
}

// The page over the fake store: three books, two of them by "Ann".
class StoreBuyGrid : public store_test::StoreNetTest {
 protected:
  void SetUp() override {
    store_test::RegisterStoreResources();
    StoreNetTest::SetUp();
    std::string books, entries;
    for (int product = 1001; product <= 1003; ++product) {
      const std::string id = std::to_string(product);
      store_test::WriteFile(served_ / (id + ".bin"), source_);
      books += (product > 1001 ? "," : "") +
               ("\"" + id + "\": \"" + (served_ / (id + ".bin")).string() + "\"");
      entries += (product > 1001 ? "," : "") + std::string(R"({"productId": ")") + id +
                 R"(", "bookName": "Title )" + id + R"(", "author": ")" +
                 (product == 1002 ? "Bo" : "Ann") + R"("})";
    }
    catalogue_ =
        R"({"books": {)" + books +
        R"(}, "lists": {"1": {"statusCode": 0, "ebookNum": 3, "ebookTotalNum": 3, "ebookList": [)" +
        entries + "]}}}";
    Catalogue(catalogue_);
  }
  void TearDown() override {
    frame_.reset();
    parent_.DestroyWindow();
    Store_ThreadRegistry::JoinAll();
    Store_Downloads().downloads_enabled = 0;
    Store_Downloads().batch = 0;
    StoreNetTest::TearDown();
    Store_ReleaseCaches();
  }
  CBuyNotDownLoadView& Open(int width, int height = 500) {
    parent_.CreateEx(0, nullptr, u"content", WS_POPUP | WS_VISIBLE, RECT{0, 0, width, height},
                     nullptr, 0);
    frame_ = std::make_unique<CBuyNotDownLoadView>();
    frame_->CreateChild(parent_.m_hWnd, 5009, RECT{0, 0, width, height});
    SendMessageW(frame_->m_hWnd, kStorePurchasedMessage, kCodePurchased, 0);
    EXPECT_TRUE(ui_.RunUntil([&] { return !Grid().Loading(); }, std::chrono::seconds(20)));
    ui_.RunUntilIdle();
    return *frame_;
  }
  CBuyNotDownLoadShowView& Grid() { return frame_->Grid(); }
  RECT ItemRect(size_t index) {
    RECT rect{};
    GetWindowRect(Grid().Items()[index]->m_hWnd, &rect);
    RECT grid{};
    GetWindowRect(Grid().m_hWnd, &grid);
    OffsetRect(&rect, -grid.left, -grid.top);
    return rect;
  }
  bool Shown(CBuyNotDownLoad_ViewToolbar::Button button) {
    return IsWindowVisible(frame_->Toolbar().ButtonAt(button).m_hWnd) != FALSE;
  }
  void SignIn() {
    CKL_WideStringArray texts;
    texts.Add(CKL_WideString(u"u"));
    texts.Add(CKL_WideString(u"2"));
    SendMessageW(frame_->m_hWnd, kStorePurchasedMessage, kCodeAccount,
                 reinterpret_cast<LPARAM>(&texts));
  }
  void Search(const char16_t* text) {
    const CKL_WideString search(text);
    SendMessageW(frame_->m_hWnd, kStorePurchasedMessage, kCodeSearch,
                 reinterpret_cast<LPARAM>(&search));
  }

  CStoreWnd parent_;
  std::unique_ptr<CBuyNotDownLoadView> frame_;
  std::string catalogue_;
};

TEST_F(StoreBuyGrid, ThePageLaysItsBooksOutInRowsAndCountsThem) {
  CBuyNotDownLoadView& frame = Open(700);
  ASSERT_EQ(Grid().Items().size(), 3u);
  EXPECT_EQ(Edges(ItemRect(0)), (std::vector<LONG>{15, 15, 137, 215}));
  EXPECT_EQ(Edges(ItemRect(1)), (std::vector<LONG>{147, 15, 269, 215}));
  EXPECT_EQ(Edges(ItemRect(2)), (std::vector<LONG>{279, 15, 401, 215}));
  EXPECT_EQ(Grid().Rows(), 1);
  EXPECT_TRUE(frame.Toolbar().CountsShown());
  EXPECT_EQ(frame.Toolbar().Total(), 3);
  EXPECT_EQ(frame.Toolbar().Downloaded(), 0);
  EXPECT_TRUE(Shown(CBuyNotDownLoad_ViewToolbar::kDownloadAll));
  EXPECT_TRUE(Shown(CBuyNotDownLoad_ViewToolbar::kRefresh));
  EXPECT_FALSE(Shown(CBuyNotDownLoad_ViewToolbar::kPrevious));
  EXPECT_FALSE(Shown(CBuyNotDownLoad_ViewToolbar::kNext));
  EXPECT_FALSE(Grid().Notice().IsWindowVisible());
  EXPECT_NE(Requests().front().path.find("token=TOKEN"), std::string::npos);
}

TEST_F(StoreBuyGrid, AGridNarrowerThanOneCellStartsEveryItemOnANewRow) {
  Open(151);
  ASSERT_EQ(Grid().Items().size(), 3u);
  EXPECT_EQ(ItemRect(0).top, 225) << "the first row stays empty";
  EXPECT_EQ(ItemRect(1).top, 435);
  EXPECT_EQ(Grid().Rows(), 4);
}

TEST_F(StoreBuyGrid, ASearchKeepsTheBooksWhoseTitleOrAuthorHoldsIt) {
  Open(700);
  SignIn();
  Search(u" Ann ");
  auto visible = [&] {
    std::vector<int> products;
    for (const auto& item : Grid().Items())
      if (item->IsWindowVisible()) products.push_back(item->GetBook().product);
    return products;
  };
  EXPECT_EQ(visible(), (std::vector<int>{1001, 1003}));
  Search(u"1002");
  EXPECT_EQ(visible(), (std::vector<int>{1002}));
  Search(u"ann");
  EXPECT_TRUE(visible().empty()) << "case counts";
  Search(u"");
  EXPECT_EQ(visible().size(), 3u);
}

TEST_F(StoreBuyGrid, DownloadAllTakesEveryBookOffTheGridAndPauseAllStops) {
  CBuyNotDownLoadView& frame = Open(700);
  HWND all = frame.Toolbar().ButtonAt(CBuyNotDownLoad_ViewToolbar::kDownloadAll).m_hWnd;
  EXPECT_EQ(Caption(all), u"全部下载");
  SendMessageW(frame.Toolbar().m_hWnd, WM_COMMAND, MAKEWPARAM(5034, 0),
               reinterpret_cast<LPARAM>(all));
  EXPECT_EQ(Caption(all), u"全部暂停");
  ASSERT_TRUE(ui_.RunUntil([&] { return Grid().Items().empty() && Grid().Idle(); },
                           std::chrono::seconds(20)));
  EXPECT_EQ(Caption(all), u"全部下载") << "the batch ended";
  EXPECT_EQ(frame.Toolbar().Downloaded(), 3);
  for (int product = 1001; product <= 1003; ++product) {
    EXPECT_EQ(
        store_test::ReadFile(data_.Ebook() / "purchased" / (std::to_string(product) + ".tvf")),
        source_);
    EXPECT_TRUE(store_test::fs::exists(data_.Ebook() / "purchased" / std::to_string(product)));
  }
  EXPECT_FALSE(Shown(CBuyNotDownLoad_ViewToolbar::kDownloadAll));

  // A second load: every book is on the disk, so the grid stays empty and
  // the counts line shows the total twice.
  SendMessageW(frame.m_hWnd, kStorePurchasedMessage, kCodePurchased, 0);
  ASSERT_TRUE(ui_.RunUntil([&] { return !Grid().Loading(); }, std::chrono::seconds(20)));
  EXPECT_TRUE(Grid().Items().empty());
  EXPECT_EQ(frame.Toolbar().Total(), 3);
  EXPECT_EQ(frame.Toolbar().Downloaded(), 3);
}

TEST_F(StoreBuyGrid, PauseAllTurnsTheButtonBackAndKeepsThePartialFiles) {
  Catalogue(store_test::ReadFile(served_ / "catalogue.json")
                .substr(0, store_test::ReadFile(served_ / "catalogue.json").size() - 1) +
            R"(, "hold_after": 4096})");
  CBuyNotDownLoadView& frame = Open(700);
  HWND all = frame.Toolbar().ButtonAt(CBuyNotDownLoad_ViewToolbar::kDownloadAll).m_hWnd;
  SendMessageW(frame.Toolbar().m_hWnd, WM_COMMAND, MAKEWPARAM(5034, 0),
               reinterpret_cast<LPARAM>(all));
  ASSERT_TRUE(ui_.RunUntil([&] { return Requests().size() == 4; }, std::chrono::seconds(20)));
  SendMessageW(frame.Toolbar().m_hWnd, WM_COMMAND, MAKEWPARAM(5034, 0),
               reinterpret_cast<LPARAM>(all));
  EXPECT_EQ(Caption(all), u"全部下载");
  Release();
  ASSERT_TRUE(ui_.RunUntil([&] { return Grid().Manager().GetQueuedBooks().empty(); },
                           std::chrono::seconds(20)));
  ui_.RunUntilIdle();
  EXPECT_EQ(Grid().Items().size(), 3u) << "nothing completed";
  for (const auto& item : Grid().Items()) {
    EXPECT_TRUE(item->ProgressShown());
    EXPECT_FALSE(item->Running());
  }
}

TEST_F(StoreBuyGrid, AnAccountWithoutBooksShowsTheNotice) {
  Catalogue(
      R"({"lists": {"1": {"statusCode": 0, "ebookNum": 0, "ebookTotalNum": 0, "ebookList": []}}})");
  CBuyNotDownLoadView& frame = Open(700);
  EXPECT_TRUE(Grid().Notice().IsWindowVisible());
  EXPECT_EQ(Grid().Notice().Text(), u"您账户中还没有任何电子书，去在线书城逛逛吧。");
  EXPECT_FALSE(Shown(CBuyNotDownLoad_ViewToolbar::kDownloadAll));
  EXPECT_FALSE(Shown(CBuyNotDownLoad_ViewToolbar::kRefresh));
  EXPECT_FALSE(frame.Toolbar().CountsShown());
}

TEST_F(StoreBuyGrid, TheFramesScrollStopsALinePastTheLastRow) {
  std::string books, entries;
  for (int product = 1; product <= 20; ++product) {
    entries += (product > 1 ? "," : "") + std::string(R"({"productId": ")") +
               std::to_string(product) + R"(", "bookName": "B"})";
  }
  Catalogue(
      R"({"lists": {"1": {"statusCode": 0, "ebookNum": 20, "ebookTotalNum": 20, "ebookList": [)" +
      entries + "]}}}");
  CBuyNotDownLoadView& frame = Open(700, 500);
  ASSERT_EQ(Grid().Items().size(), 20u);
  EXPECT_EQ(frame.ContentHeight(), 4 * 210 + 15 + 40);
  for (int i = 0; i < 30; ++i) SendMessageW(frame.m_hWnd, WM_VSCROLL, SB_LINEDOWN, 0);
  RECT client{};
  GetClientRect(frame.m_hWnd, &client);
  EXPECT_EQ(Grid().ScrollOffset(), frame.ContentHeight() - client.bottom + 40);
  for (int i = 0; i < 30; ++i) SendMessageW(frame.m_hWnd, WM_VSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(Grid().ScrollOffset(), 0);
  SendMessageW(frame.m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
  EXPECT_EQ(Grid().ScrollOffset(), 120);
  // Fewer rows than fit: the offset is pulled back and the bar goes.
  frame.MoveWindow(0, 0, 700, 2000);
  EXPECT_EQ(Grid().ScrollOffset(), 0);
}

TEST_F(StoreBuyGrid, AnExpiredSignInAsksTheHostOncePerLoad) {
  Catalogue(R"({"lists": {"*": {"statusCode": 1, "errorCode": 1}}})");
  auto sign_ins = [&] {
    int count = 0;
    for (const plat::test::TraceEntry& entry : ui_.Trace(host_.Frame()))
      if (entry.message == 1067 && entry.wParam == 1 && entry.lParam == 0 &&
          entry.kind == plat::DeliveryEvent::kPost)
        ++count;
    return count;
  };
  Open(700);
  EXPECT_EQ(sign_ins(), 1);
  EXPECT_FALSE(Grid().Loading());
  EXPECT_TRUE(Grid().Items().empty());
  SendMessageW(frame_->m_hWnd, kStorePurchasedMessage, kCodePurchased, 0);
  ASSERT_TRUE(ui_.RunUntil([&] { return !Grid().Loading(); }, std::chrono::seconds(20)));
  EXPECT_EQ(sign_ins(), 2);
}

TEST_F(StoreBuyGrid, PastSixHundredBooksTheNextPageTakesTheRest) {
  std::string pages;
  for (int page = 1; page <= 7; ++page) {
    std::string entries;
    for (int i = 0; i < 100; ++i) {
      const int product = page * 1000 + i;
      entries += (i ? "," : "") + std::string(R"({"productId": ")") + std::to_string(product) +
                 R"(", "bookName": "B"})";
    }
    pages += (page > 1 ? "," : "") + std::string("\"") + std::to_string(page) +
             R"(": {"statusCode": 0, "ebookNum": 100, "ebookTotalNum": 700, "ebookList": [)" +
             entries + "]}";
  }
  Catalogue(R"({"lists": {)" + pages + "}}");
  CBuyNotDownLoadView& frame = Open(700);
  EXPECT_EQ(Grid().Items().size(), 600u);
  EXPECT_TRUE(Grid().MorePages());
  EXPECT_TRUE(Shown(CBuyNotDownLoad_ViewToolbar::kNext));
  EXPECT_FALSE(Shown(CBuyNotDownLoad_ViewToolbar::kPrevious));
  EXPECT_EQ(Requests().size(), 6u);
  HWND next = frame.Toolbar().ButtonAt(CBuyNotDownLoad_ViewToolbar::kNext).m_hWnd;
  SendMessageW(frame.Toolbar().m_hWnd, WM_COMMAND, MAKEWPARAM(5005, 0),
               reinterpret_cast<LPARAM>(next));
  ASSERT_TRUE(ui_.RunUntil([&] { return !Grid().Loading(); }, std::chrono::seconds(20)));
  EXPECT_EQ(Grid().Page(), 2);
  ASSERT_EQ(Grid().Items().size(), 100u);
  EXPECT_EQ(Grid().Items()[0]->GetBook().product, 7000);
  // Page 7 is the rest; the total's page 8 comes back empty and ends it.
  const auto requests = Requests();
  ASSERT_EQ(requests.size(), 8u);
  EXPECT_NE(requests[6].path.find("pageNum=7"), std::string::npos);
  EXPECT_NE(requests[7].path.find("pageNum=8"), std::string::npos);
  EXPECT_FALSE(Grid().MorePages());
  EXPECT_TRUE(Shown(CBuyNotDownLoad_ViewToolbar::kPrevious));
}

TEST_F(StoreBuyGrid, AListThatArrivesAfterThePageWentCallsNothingOfIt) {
  // The list comes only once released: the page goes while it is on the way.
  Catalogue(catalogue_.substr(0, catalogue_.size() - 1) + R"(, "list_wait": true})");
  parent_.CreateEx(0, nullptr, u"content", WS_POPUP | WS_VISIBLE, RECT{0, 0, 700, 500}, nullptr, 0);
  frame_ = std::make_unique<CBuyNotDownLoadView>();
  frame_->CreateChild(parent_.m_hWnd, 5009, RECT{0, 0, 700, 500});
  SendMessageW(frame_->m_hWnd, kStorePurchasedMessage, kCodePurchased, 0);
  ASSERT_TRUE(ui_.RunUntil([&] { return Requests().size() == 1; }, std::chrono::seconds(20)));
  // A page that waits for its list must not wait for ever: the reply is let
  // go a little later from elsewhere.
  std::thread release([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Release();
  });
  frame_.reset();
  release.join();
  // The list thread has read its whole reply by now; a page it still held
  // would be called here, after its end (the sanitizer build reports it).
  Store_ThreadRegistry::JoinAll();
  EXPECT_EQ(Store_ThreadRegistry::Count(), 0);
}

}  // namespace
}  // namespace store_buygrid_test
