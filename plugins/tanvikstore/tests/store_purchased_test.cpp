// The purchased list page by page and the download manager's queues,
// against the fake store: the page sequences and cursors, replies of the
// wrong shape, entry files, books five at a time, pausing, cancelling,
// batch completion, connection failures, covers and the threads' end.
#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <set>

#include "plugins/tanvikstore/entry/store_threads.h"
#include "plugins/tanvikstore/net/cdownloadmanager.h"
#include "plugins/tanvikstore/net/store_cover.h"
#include "plugins/tanvikstore/net/store_purchased.h"
#include "plugins/tanvikstore/tests/store_net_support.h"

namespace store_purchased_test {
namespace {

using store_test::fs::path;

// A page of the service: count entries from first on, of total.
std::string Page(int total, int first, int count, const std::string& extra = "") {
  std::string entries;
  for (int i = 0; i < count; ++i) {
    const std::string id = std::to_string(first + i);
    entries += (i ? "," : "") + std::string(R"({"productId": ")") + id + R"(", "bookName": "书)" +
               id + R"(", "author": "A", "cover": "http://c/)" + id +
               R"(.jpg", "fullEpubSize": 10, "publisher": "P"})";
  }
  return R"({"statusCode": 0, "ebookNum": )" + std::to_string(count) + R"(, "ebookTotalNum": )" +
         std::to_string(total) + extra + R"(, "ebookList": [)" + entries + "]}";
}

// The grid as the list thread sees it: it takes every record it is told
// of, as the grid's 0x406 handler does.
class FakePage : public IStore_PurchasedPage {
 public:
  explicit FakePage(store_test::Listener& listener) : listener_(listener) {
    listener_.on_list = [this](int code, int value) {
      if (code != 2 && code != 0) return;
      total_ = value;
      for (CBuyBookInfo& book : Store_PurchasedList()) taken.push_back(std::move(book));
      Store_PurchasedList().clear();
    };
  }
  ~FakePage() { listener_.on_list = nullptr; }
  HWND PageWindow() override { return listener_.m_hWnd; }
  int GetPageCursor() override { return cursor; }
  void SetNextPageCursor(int page) override { next = page; }
  int PageTotal() override { return total_; }
  int ItemCount() override { return static_cast<int>(taken.size()); }

  int cursor = 1;
  int next = 99;
  std::vector<CBuyBookInfo> taken;

 private:
  store_test::Listener& listener_;
  std::atomic<int> total_{0};
};

class StorePurchased : public store_test::StoreNetTest {
 protected:
  void Lists(const std::string& pages) { Catalogue(R"({"lists": {)" + pages + "}}"); }
  void Load(FakePage& page) {
    OnWorker([&page] { Store_PurchasedListThread(&page); });
  }
  std::vector<std::pair<int, int>> Sequence(std::initializer_list<std::pair<int, int>> items) {
    return items;
  }
  path Entry(const std::string& id) { return data_.Ebook() / "purchased" / (id + ".json"); }
};

TEST_F(StorePurchased, PagesArriveInTheOrderTheTotalGives) {
  struct Row {
    int total;
    std::vector<int> counts;  // entries of pages 1, 2, ...
    std::vector<std::pair<int, int>> expected;
    int next;
  };
  const Row rows[] = {
      {250, {100, 100, 50}, {{2, 250}, {0, 250}, {0, 250}, {1, 250}}, -1},
      {200, {100, 100, 0}, {{2, 200}, {0, 200}, {0, 200}, {1, 200}}, -1},
      // Past 600 items the next grid page starts at the following page.
      {1000,
       {100, 100, 100, 100, 100, 100, 100},
       {{2, 1000}, {0, 1000}, {0, 1000}, {0, 1000}, {0, 1000}, {0, 1000}, {1, 1000}},
       7},
      // A hostile total is not walked past the first empty page.
      {2000000000, {100, 0}, {{2, 2000000000}, {0, 2000000000}, {1, 2000000000}}, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.total);
    std::string pages;
    int first = 1;
    for (size_t i = 0; i < row.counts.size(); ++i) {
      pages += (i ? "," : "") + std::string("\"") + std::to_string(i + 1) +
               "\": " + Page(row.total, first, row.counts[i]);
      first += row.counts[i];
    }
    Lists(pages);
    listener_.lists.clear();
    const size_t before = Requests().size();
    FakePage page(listener_);
    Load(page);
    EXPECT_EQ(listener_.lists, row.expected);
    EXPECT_EQ(page.next, row.next);
    const auto requests = Requests();
    EXPECT_EQ(requests.size() - before, row.expected.size() - 1);
    EXPECT_NE(requests.back().path.find("action=getBuyBookList&returnType=json&token=TOKEN"
                                        "&pageSize=100&pageNum="),
              std::string::npos);
  }
}

TEST_F(StorePurchased, RecordsAndEntryFilesComeFromTheEntries) {
  Lists(R"("1": {"statusCode": "0", "ebookNum": 2147483647, "ebookTotalNum": "3", "ebookList": [
      {"productId": "7", "bookName": "书名", "author": "甲", "cover": "http://c/7.jpg",
       "fullEpubSize": "42", "extend": {"k": [1, 2]}},
      {"productId": 8, "bookName": "B"},
      {"bookName": "no product"},
      {"productId": "../escape", "bookName": "C"},
      {"productId": "99999999999", "bookName": "D"}]})");
  FakePage page(listener_);
  Load(page);
  EXPECT_EQ(listener_.lists, Sequence({{2, 3}, {1, 3}}));
  ASSERT_EQ(page.taken.size(), 4u);
  const CBuyBookInfo& first = page.taken[0];
  EXPECT_EQ(first.product, 7);
  EXPECT_EQ(first.book_name, u"书名");
  EXPECT_EQ(first.author, u"甲");
  EXPECT_EQ(first.cover_url, u"http://c/7.jpg");
  EXPECT_EQ(first.full_size, 42);
  const std::u16string folder = Store_Utf8ToWide((data_.Ebook() / "purchased").string()) + u"/";
  EXPECT_EQ(first.base_path, folder + u"7");
  EXPECT_EQ(first.cover_path, folder + u"7.jpg");
  EXPECT_EQ(first.cut_cover_path, folder + u"7_cut.jpg");
  EXPECT_EQ(page.taken[1].product, 8);
  EXPECT_EQ(page.taken[1].author, u"") << "a missing member leaves the text empty";
  EXPECT_EQ(page.taken[2].product, 0) << "a product that is no number";
  EXPECT_EQ(page.taken[3].product, 0) << "a number past 32 bits is no other product";
  EXPECT_FALSE(store_test::fs::exists(Entry("99999999999")));
  EXPECT_EQ(
      store_test::ReadFile(Entry("7")),
      "{\"author\":\"甲\",\"bookName\":\"书名\",\"cover\":\"http://c/7.jpg\",\"extend\":{\"k\":"
      "[1,2]},\"fullEpubSize\":\"42\",\"productId\":\"7\"}\n");
  EXPECT_TRUE(store_test::fs::exists(Entry("8")));
  EXPECT_FALSE(store_test::fs::exists(data_.Ebook() / "escape.json"));
  EXPECT_FALSE(store_test::fs::exists(data_.Ebook() / "purchased" / "..escape.json"));
  size_t files = 0;
  for (const auto& entry : store_test::fs::directory_iterator(data_.Ebook() / "purchased")) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 2u) << "no temporary is left behind";

  // A second load leaves the entry files as they are.
  store_test::WriteFile(Entry("7"), "kept");
  listener_.lists.clear();
  FakePage again(listener_);
  Load(again);
  EXPECT_EQ(store_test::ReadFile(Entry("7")), "kept");
}

TEST_F(StorePurchased, RefusalsAndUnreadableReplies) {
  struct Row {
    const char* reply;
    std::pair<int, int> expected;
    bool logged;
  };
  const Row rows[] = {
      {R"({"statusCode": 1, "errorCode": 5})", {-1, 5}, true},
      {R"({"statusCode": 7})", {-3, 0}, false},
      {R"("not json)", {-3, 0}, false},
      {R"([1, 2])", {-3, 0}, false},
      {R"({"statusCode": [0]})", {-3, 0}, false},
      {R"({"statusCode": "0x"})", {-3, 0}, false},
      {R"({"statusCode": 0, "ebookTotalNum": {}})", {-3, 0}, false},
      {R"({"statusCode": 0, "ebookList": {"a": 1}})", {-3, 0}, false},
      {R"({"statusCode": 0, "ebookList": [{"productId": "1", "author": {}}]})", {-3, 0}, false},
      {R"({"statusCode": 0, "ebookList": [{"productId": true}]})", {-3, 0}, false},
      {R"({"statusCode": 0, "ebookList": [{"productId": "1", "fullEpubSize": 1e300}]})",
       {-3, 0},
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.reply);
    std::string quoted;
    for (char c : std::string(row.reply)) {
      if (c == '"' || c == '\\') quoted += '\\';
      quoted += c;
    }
    Lists(R"("*": ")" + quoted + "\"");
    listener_.lists.clear();
    const size_t logged = host_.Log().size();
    FakePage page(listener_);
    Load(page);
    ASSERT_EQ(listener_.lists.size(), 1u);
    EXPECT_EQ(listener_.lists[0], row.expected);
    ASSERT_EQ(host_.Log().size(), logged + (row.logged ? 1 : 0));
    if (row.logged) {
      EXPECT_EQ(host_.Log().back(),
                u"下载已购书籍列表失败，服务器返回信息：" + Store_Utf8ToWide(row.reply));
    }
  }
}

TEST_F(StorePurchased, ANegativeEntryCountStillLoadsThePage) {
  Lists(
      R"("1": )" +
      Page(2, 1, 2, "").replace(Page(2, 1, 2, "").find("\"ebookNum\": 2"), 13, "\"ebookNum\": -5"));
  FakePage page(listener_);
  Load(page);
  EXPECT_EQ(page.taken.size(), 2u);
}

// A whole page sent under a longer announced length: cut short, or too
// long to be kept in memory (refused before a byte of it is read, while the
// server still holds the connection), it is no page, however well it reads.
// The cut is seen while the page is read or, when the connection has closed
// by then, already with the answer's headers: either failure is shown.
TEST_F(StorePurchased, APageShorterThanItsAnnouncedLengthIsNotTaken) {
  const std::string reply = Page(1, 1, 1);
  const struct {
    const char* name;
    uint64_t announced;
    bool hold;
    const char16_t* box;
  } cases[] = {
      {"cut short", reply.size() + 100, false, nullptr},
      {"3 GB", 3000000000u, true, u"(HTTP错误( 12152)发生,网络异常，请检查网络状态。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Catalogue(R"({"lists": {"*": )" + reply + R"(}, "list_length": )" +
              std::to_string(c.announced) + (c.hold ? R"(, "list_hold": true})" : "}"));
    listener_.lists.clear();
    listener_.boxes.clear();
    FakePage page(listener_);
    Load(page);
    ASSERT_EQ(listener_.lists.size(), 1u);
    EXPECT_EQ(listener_.lists[0], std::make_pair(-3, 0));
    EXPECT_TRUE(page.taken.empty());
    ASSERT_EQ(listener_.boxes.size(), 1u);
    if (c.box) EXPECT_EQ(listener_.boxes[0], c.box);
    EXPECT_FALSE(store_test::fs::exists(Entry("1")));
  }
  Release();
}

// The manager's tests start with the dispatchers stopped, queue first and
// start them after, so that one wake-up sees the whole queue.
class StoreManager : public store_test::StoreNetTest {
 protected:
  void SetUp() override {
    StoreNetTest::SetUp();
    threads_before_ = Threads();
    std::string books;
    for (int product = 1; product <= 8; ++product) {
      store_test::WriteFile(served_ / (std::to_string(product) + ".bin"), source_);
      books += (product > 1 ? "," : "") + std::string("\"") + std::to_string(product) + "\": \"" +
               (served_ / (std::to_string(product) + ".bin")).string() + "\"";
    }
    books_ = "{\"books\": {" + books + "}";
    Catalogue(books_ + ", \"hold_after\": 4096}");
  }
  void TearDown() override {
    Release();
    manager_.Stop();
    Store_ThreadRegistry::JoinAll();
    // A joined thread leaves the task list a moment after it signalled.
    EXPECT_TRUE(ui_.RunUntil([&] { return Threads() == threads_before_; }, std::chrono::seconds(5)))
        << "every thread of the plug-in has ended: " << Threads() << " left of " << threads_before_;
    Store_Downloads().downloads_enabled = 0;
    Store_Downloads().batch = 0;
    StoreNetTest::TearDown();
  }
  static size_t Threads() {
    size_t count = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
      while (dirent* entry = readdir(tasks))
        if (entry->d_name[0] != '.') ++count;
      closedir(tasks);
    }
    return count;
  }
  bool Until(const std::function<bool()>& predicate) {
    return ui_.RunUntil(predicate, std::chrono::seconds(20));
  }
  size_t Ended() {
    const auto events = listener_.Locked(listener_.events);
    return static_cast<size_t>(std::count_if(events.begin(), events.end(),
                                             [](auto e) { return e.first > 0 && e.second == 1; }));
  }
  bool Saw(std::pair<int, int> event) {
    const auto events = listener_.Locked(listener_.events);
    return std::find(events.begin(), events.end(), event) != events.end();
  }
  std::set<int> RequestedProducts() {
    std::set<int> products;
    for (const auto& request : Requests()) {
      const size_t at = request.path.find("productId=");
      if (at != std::string::npos) products.insert(std::atoi(request.path.c_str() + at + 10));
    }
    return products;
  }

  CDownloadManager manager_;
  std::string books_;
  size_t threads_before_ = 0;
};

// A page that is only shown starts no thread; its first book starts the
// dispatchers, which then serve it as if they had waited all along.
TEST_F(StoreManager, TheDispatchersStartWithTheFirstWork) {
  manager_.Start(listener_.m_hWnd, true);
  EXPECT_EQ(Threads(), threads_before_);
  manager_.EnqueueBook(1);
  ASSERT_TRUE(Until([&] { return Requests().size() == 1; }));
  EXPECT_GT(Threads(), threads_before_);
  Release();
  ASSERT_TRUE(Until([&] { return Ended() == 1; }));
  EXPECT_EQ(store_test::ReadFile(data_.Ebook() / "purchased" / "1.tvf"), source_);
}

TEST_F(StoreManager, BooksRunFiveAtATimeAndTheSixthStartsWhenOneEnds) {
  for (int product = 1; product <= 7; ++product) manager_.EnqueueBook(product);
  manager_.Start(listener_.m_hWnd, true);
  ASSERT_TRUE(Until([&] { return Requests().size() == 5; }));
  EXPECT_EQ(RequestedProducts(), (std::set<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(manager_.GetQueuedBooks(), (std::deque<int32_t>{6, 7, 1, 2, 3, 4, 5}));
  manager_.EnqueueBook(3);  // running: no queue changes
  EXPECT_EQ(manager_.GetQueuedBooks().size(), 7u);

  store_test::WriteFile(served_ / "release_2", "");
  ASSERT_TRUE(Until([&] { return Requests().size() == 6; }));
  EXPECT_TRUE(RequestedProducts().count(6));
  EXPECT_TRUE(Saw({2, 1}));
  Release();
  ASSERT_TRUE(Until([&] { return Ended() == 7; }));
  EXPECT_TRUE(manager_.GetQueuedBooks().empty());
  for (int product = 1; product <= 7; ++product)
    EXPECT_EQ(
        store_test::ReadFile(data_.Ebook() / "purchased" / (std::to_string(product) + ".tvf")),
        source_);
}

TEST_F(StoreManager, CancellingAWaitingBookDropsItAndARunningOneStops) {
  for (int product = 1; product <= 6; ++product) manager_.EnqueueBook(product);
  manager_.CancelBook(6);
  EXPECT_EQ(manager_.GetQueuedBooks().size(), 5u);
  manager_.Start(listener_.m_hWnd, true);
  ASSERT_TRUE(Until([&] { return Requests().size() == 5; }));
  ASSERT_TRUE(Until([&] {
    const std::vector<int> progress = listener_.Locked(listener_.progress);
    return std::count(progress.begin(), progress.end(), 20) >= 5;
  }));
  manager_.CancelBook(4);
  store_test::WriteFile(served_ / "release_4", "");
  ASSERT_TRUE(Until([&] { return Saw({4, 1}); }));
  // It stops after the chunk it is reading when the cancel comes.
  const std::string progress =
      store_test::ReadFile(data_.Ebook() / "purchased" / "4.download_process");
  EXPECT_TRUE(progress == "20|u" || progress == "40|u") << progress;
  EXPECT_FALSE(store_test::fs::exists(data_.Ebook() / "purchased" / "4"));
  // Pausing everything stops the rest where they are.
  EXPECT_TRUE(manager_.SetDownloadsEnabled(false));
  Release();
  ASSERT_TRUE(Until([&] { return Ended() == 5; }));
  EXPECT_FALSE(store_test::fs::exists(data_.Ebook() / "purchased" / "1"));
  EXPECT_FALSE(RequestedProducts().count(6));
}

// A server that sends a byte every fifth of a second never reaches the
// receive limit, and would fill a 2048-byte read only after minutes: each
// road that stops a download ends the transfer at once, and leaves the
// book as a pause leaves it, without a message. The closing page and the
// unload also end the list thread's transfer, which they wait for.
TEST_F(StoreManager, ATricklingServerHoldsNoStop) {
  enum class Road { kPause, kCancel, kClosePage, kUnload };
  struct Row {
    const char* name;
    Road road;
  };
  const Row rows[] = {
      {"pause", Road::kPause},
      {"cancel", Road::kCancel},
      {"closing page", Road::kClosePage},
      {"unload", Road::kUnload},
  };
  Catalogue(books_ + R"(, "trickle_after": 4096, "list_trickle": true})");
  const path book = data_.Ebook() / "purchased" / "1";
  size_t ended = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (const char* suffix : {"", ".tvf", ".download_process"})
      store_test::fs::remove(book.string() + suffix);
    {
      std::lock_guard<std::mutex> lock(listener_.mutex);
      listener_.progress.clear();
    }
    const bool with_list = row.road == Road::kClosePage || row.road == Road::kUnload;
    FakePage page(listener_);
    const size_t requests = Requests().size();
    manager_.Start(listener_.m_hWnd, true);
    manager_.EnqueueBook(1);
    // Past the first 4096 bytes the third read waits on the trickle.
    ASSERT_TRUE(Until([&] { return !listener_.Progress().empty(); }));
    if (with_list) {
      ASSERT_EQ(manager_.StartPurchasedList(&page), 0);
      ASSERT_TRUE(Until([&] { return Requests().size() == requests + 2; }));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto start = std::chrono::steady_clock::now();
    switch (row.road) {
      case Road::kPause:
        manager_.SetDownloadsEnabled(false);
        break;
      case Road::kCancel:
        manager_.CancelBook(1);
        break;
      case Road::kClosePage:
        manager_.Stop();  // waits for the list thread
        break;
      case Road::kUnload:
        CDownloadManager::StopAll();
        Store_ThreadRegistry::JoinAll();
        break;
    }
    ASSERT_TRUE(Until([&] { return Ended() == ended + 1; }));
    ++ended;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    Store_ThreadRegistry::JoinAll();
    const std::string kept = store_test::ReadFile(book.string() + ".tvf");
    EXPECT_GE(kept.size(), 4096u);
    EXPECT_LT(kept.size(), source_.size());
    EXPECT_EQ(kept, source_.substr(0, kept.size()));
    const std::string progress = store_test::ReadFile(book.string() + ".download_process");
    EXPECT_TRUE(progress == "20|u" || progress == "40|u") << progress;
    EXPECT_FALSE(store_test::fs::exists(book));
    EXPECT_TRUE(listener_.Locked(listener_.boxes).empty());
    manager_.Stop();
  }
}

TEST_F(StoreManager, DownloadAllWithEverythingCompleteReportsTheBatchDone) {
  std::vector<CBuyBookInfo> visible(2);
  for (int i = 0; i < 2; ++i) {
    visible[i].product = i + 1;
    visible[i].base_path =
        Store_Utf8ToWide((data_.Ebook() / "purchased" / std::to_string(i + 1)).string());
    visible[i].cover_path = visible[i].base_path + u".jpg";
    visible[i].cut_cover_path = visible[i].base_path + u"_cut.jpg";
    store_test::WriteFile(Store_FilePath(visible[i].base_path), "");
  }
  manager_.Start(listener_.m_hWnd, true);
  manager_.DownloadAll(visible);
  ASSERT_TRUE(Until([&] { return Saw({0, -1}); }));
  EXPECT_TRUE(Requests().empty());
  EXPECT_TRUE(manager_.GetQueuedCovers().empty()) << "complete books queue no cover";
}

TEST_F(StoreManager, AConnectionFailureEmptiesTheQueue) {
  SetEndpoint(u"http://127.0.0.1:1/mobile/api.do");
  for (int product = 1; product <= 8; ++product) manager_.EnqueueBook(product);
  manager_.Start(listener_.m_hWnd, true);
  ASSERT_TRUE(Until([&] { return Saw({0, 2}) && manager_.GetQueuedBooks().empty(); }));
  EXPECT_LT(Ended(), 8u) << "the waiting books were dropped";
  EXPECT_TRUE(listener_.Locked(listener_.boxes).size() >= 1);
}

TEST_F(StoreManager, ACoverAskedFirstGoesBeforeTheOthers) {
  for (int product = 1; product <= 3; ++product)
    manager_.EnqueueCover(product, u"http://c/x.jpg", u"/nowhere/x.jpg", 0, u"", true);
  manager_.EnqueueCover(9, u"http://c/y.jpg", u"/nowhere/y.jpg", 0, u"", false);
  manager_.EnqueueCover(2, u"http://c/x.jpg", u"/nowhere/x.jpg", 0, u"", false);  // queued already
  EXPECT_EQ(manager_.GetQueuedCovers(), (std::vector<int32_t>{9, 1, 2, 3}));
}

// Files of this process cannot grow past bytes while it lives: a write
// past them fails (EFBIG) instead of raising SIGXFSZ.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    saved_signal_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, saved_signal_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  sighandler_t saved_signal_ = SIG_DFL;
};

TEST_F(StoreManager, CoversComeWithoutTheirQueryAndHttpsOnlyOverTls) {
  const path picture = served_ / "cover.jpg";
  ASSERT_EQ(store_test::Run(PAGORY_PYTHON " -c \"from PIL import Image; Image.new('RGB', (150, "
                                          "200), (200, 10, 10)).save('" +
                            picture.string() + "')\""),
            0);
  Catalogue(R"({"covers": {"1001.jpg": ")" + picture.string() + R"("}})");
  const std::string port = std::to_string(store_.port());
  const path cover = data_.Ebook() / "purchased" / "1001.jpg";
  const path cut = data_.Ebook() / "purchased" / "1001_cut.jpg";
  store_test::WriteFile(cover, "old");
  manager_.Start(listener_.m_hWnd, true);
  manager_.EnqueueCover(1001, Store_Utf8ToWide("http://127.0.0.1:" + port + "/covers/1001.jpg?v=3"),
                        Store_Utf8ToWide(cover.string()), 1, Store_Utf8ToWide(cut.string()), true);
  manager_.SignalCoverQueue();
  ASSERT_TRUE(Until([&] { return Saw({1001, -2}); }));
  EXPECT_EQ(store_test::ReadFile(cover), store_test::ReadFile(picture));
  EXPECT_TRUE(store_test::fs::exists(cut));
  ASSERT_EQ(Requests().size(), 1u);
  EXPECT_EQ(Requests()[0].path, "/covers/1001.jpg");

  // An https address is asked over TLS: the plain server never sees a
  // request, and the old cover is gone all the same.
  Store_DownloadCover(Store_Utf8ToWide("https://127.0.0.1:" + port + "/covers/1001.jpg"),
                      Store_Utf8ToWide(cover.string()), 0, u"");
  EXPECT_EQ(Requests().size(), 1u);
  EXPECT_FALSE(store_test::fs::exists(cover));
  // An error page is kept as the cover, and gives no cut.
  store_test::fs::remove(cut);
  Store_DownloadCover(Store_Utf8ToWide("http://127.0.0.1:" + port + "/covers/none.jpg"),
                      Store_Utf8ToWide(cover.string()), 1, Store_Utf8ToWide(cut.string()));
  EXPECT_EQ(store_test::ReadFile(cover), "no cover\n");
  EXPECT_FALSE(store_test::fs::exists(cut));
  // A cover announced longer than any picture is not stored, nor read.
  Catalogue(R"({"covers": {"1001.jpg": ")" + picture.string() +
            R"("}, "cover_length": 3000000000})");
  Store_DownloadCover(Store_Utf8ToWide("http://127.0.0.1:" + port + "/covers/1001.jpg"),
                      Store_Utf8ToWide(cover.string()), 1, Store_Utf8ToWide(cut.string()));
  EXPECT_FALSE(store_test::fs::exists(cover));
  EXPECT_FALSE(store_test::fs::exists(cut));
  // A cover that announces no length and passes 16 MB as it arrives is
  // removed, and not cut.
  const path huge = served_ / "huge.jpg";
  store_test::WriteFile(huge, std::string(16u * 1024 * 1024 + 1, 'x'));
  Catalogue(R"({"covers": {"1001.jpg": ")" + huge.string() + R"("}, "no_length": true})");
  Store_DownloadCover(Store_Utf8ToWide("http://127.0.0.1:" + port + "/covers/1001.jpg"),
                      Store_Utf8ToWide(cover.string()), 1, Store_Utf8ToWide(cut.string()));
  EXPECT_FALSE(store_test::fs::exists(cover));
  EXPECT_FALSE(store_test::fs::exists(cut));
  // Stopping all downloads ends a cover after its first chunk, while its
  // server still holds the rest back, and leaves no part of it.
  Catalogue(R"({"covers": {"1001.jpg": ")" + picture.string() + R"("}, "cover_length": 100000})");
  Store_Downloads().stop_all = 1;
  Store_DownloadCover(Store_Utf8ToWide("http://127.0.0.1:" + port + "/covers/1001.jpg"),
                      Store_Utf8ToWide(cover.string()), 1, Store_Utf8ToWide(cut.string()));
  Store_Downloads().stop_all = 0;
  EXPECT_FALSE(store_test::fs::exists(cover));
  EXPECT_FALSE(store_test::fs::exists(cut));
  Release();
  // A cover whose connection ends before its announced length is removed,
  // and not cut.
  const auto picture_size = store_test::fs::file_size(picture);
  Catalogue(R"({"covers": {"1001.jpg": ")" + picture.string() + R"("}, "cover_length": )" +
            std::to_string(picture_size + 1000) + "}");
  Store_DownloadCover(Store_Utf8ToWide("http://127.0.0.1:" + port + "/covers/1001.jpg"),
                      Store_Utf8ToWide(cover.string()), 1, Store_Utf8ToWide(cut.string()));
  EXPECT_FALSE(store_test::fs::exists(cover));
  EXPECT_FALSE(store_test::fs::exists(cut));
  // So is a cover the disk refuses to take whole.
  Catalogue(R"({"covers": {"1001.jpg": ")" + picture.string() + R"("}})");
  {
    FileSizeLimit limit(picture_size / 2);
    Store_DownloadCover(Store_Utf8ToWide("http://127.0.0.1:" + port + "/covers/1001.jpg"),
                        Store_Utf8ToWide(cover.string()), 1, Store_Utf8ToWide(cut.string()));
  }
  EXPECT_FALSE(store_test::fs::exists(cover));
  EXPECT_FALSE(store_test::fs::exists(cut));
}

}  // namespace
}  // namespace store_purchased_test
