// Book downloads against the fake store on the loopback address: the first
// download and its messages, pausing and resuming, the target and offset
// cases, the failure texts, a server that ignores the range, logins asked
// by the server and by a proxy, where a token may be sent, and the
// workers' queries made without the reader.
#include <algorithm>
#include <string>
#include <thread>

#include "plugins/tanvikstore/net/store_purchased.h"
#include "plugins/tanvikstore/tests/store_net_support.h"

namespace store_download_test {
namespace {

using StoreDownload = store_test::StoreNetTest;
using store_test::RecordedRequest;

TEST_F(StoreDownload, AFirstDownloadWritesTheBookItsMarkerAndReportsProgress) {
  DownloadBook();
  EXPECT_EQ(listener_.progress, (std::vector<int>{20, 40, 61, 81}));
  EXPECT_EQ(listener_.completed, std::vector<int>{1001});
  EXPECT_TRUE(listener_.boxes.empty());
  EXPECT_EQ(File(".tvf"), source_);
  EXPECT_TRUE(Exists(""));
  EXPECT_EQ(File(""), "");
  EXPECT_FALSE(Exists(".download_process"));
  const auto requests = Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(
      requests[0].path,
      "/mobile/api.do?action=getBookFile&returnType=json&token=TOKEN&productId=1001&version=0");
  EXPECT_EQ(requests[0].Header("Range"), "bytes=0-");
  EXPECT_EQ(requests[0].Header("Accept"), "* / *");
  EXPECT_EQ(requests[0].Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(requests[0].Header("User-Agent"), "WinHTTP Example/1.0");
}

TEST_F(StoreDownload, APausedDownloadKeepsItsProgressAndResumesFromItsLength) {
  Catalogue(BookCatalogue(R"(, "hold_after": 4096)"));
  OnWorker(
      [this] {
        Store_BookDownloadThread(new Store_BookTask{1001, listener_.m_hWnd, nullptr});
      },
      [this] { return !listener_.Progress().empty(); },
      [this] {
        Store_Downloads().stop_all = 1;
        Release();
      });
  EXPECT_EQ(listener_.progress, (std::vector<int>{20, 40}));
  EXPECT_TRUE(listener_.completed.empty());
  EXPECT_EQ(File(".download_process"), "40|u");
  EXPECT_EQ(File(".tvf"), source_.substr(0, 6144));
  EXPECT_FALSE(Exists(""));

  Store_Downloads().stop_all = 0;
  Catalogue(BookCatalogue(""));
  listener_.progress.clear();
  DownloadBook();
  const auto requests = Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].Header("Range"), "bytes=6144-");
  EXPECT_EQ(File(".tvf"), source_);
  EXPECT_EQ(listener_.completed, std::vector<int>{1001});
  EXPECT_EQ(listener_.progress, (std::vector<int>{61, 81}));
  EXPECT_FALSE(Exists(".download_process"));
}

// Regression: a completion marker that could not be made (a full disk may
// refuse even an empty file; a folder in its place stands for that here)
// still reported the book complete and dropped its progress file, so that
// the next start took the whole book for one never fetched, deleted it and
// fetched it again. It stays a paused download at its end, and the next
// start finishes it from the server's answer for the range past its end.
TEST_F(StoreDownload, ABookWhoseMarkerCannotBeMadeStaysPausedAndTheNextStartFinishesIt) {
  store_test::fs::create_directory(base_);
  DownloadBook();
  EXPECT_TRUE(listener_.completed.empty());
  EXPECT_TRUE(listener_.boxes.empty());
  EXPECT_EQ(File(".tvf"), source_);
  EXPECT_EQ(File(".download_process"), "100|u");

  store_test::fs::remove(base_);
  listener_.progress.clear();
  DownloadBook();
  const auto requests = Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].Header("Range"), "bytes=" + std::to_string(source_.size()) + "-");
  EXPECT_EQ(listener_.completed, std::vector<int>{1001});
  EXPECT_TRUE(listener_.boxes.empty());
  EXPECT_TRUE(listener_.progress.empty());
  EXPECT_EQ(File(".tvf"), source_);
  EXPECT_TRUE(Exists(""));
  EXPECT_FALSE(Exists(".download_process"));

  // A range past the end of a book that is not the one on the server
  // still fails.
  store_test::fs::remove(base_);
  store_test::WriteFile(base_.string() + ".tvf", source_ + "more");
  store_test::WriteFile(base_.string() + ".download_process", "99|u");
  listener_.completed.clear();
  Transfer();
  EXPECT_EQ(listener_.boxes, std::vector<std::u16string>{u"网络连接失败，请检查您的网络"});
  EXPECT_TRUE(listener_.completed.empty());
  EXPECT_FALSE(Exists(""));
}

TEST_F(StoreDownload, CancellingTheProductKeepsTheLastPercentage) {
  Catalogue(BookCatalogue(R"(, "hold_after": 4096)"));
  OnWorker(
      [this] {
        Store_BookDownloadThread(new Store_BookTask{1001, listener_.m_hWnd, nullptr});
      },
      [this] { return !listener_.Progress().empty(); },
      [this] {
        Store_Downloads().cancelled_product = 1001;
        Release();
      });
  EXPECT_EQ(File(".download_process"), "40|u");
  EXPECT_TRUE(listener_.boxes.empty());
}

// A stop that comes just before a transfer has its request finds nothing
// to close: the transfer closes it itself instead of reading a book that
// trickles in, and sends nothing.
TEST_F(StoreDownload, AStopThatCameBeforeTheRequestEndsItAtOnce) {
  Catalogue(BookCatalogue(R"(, "trickle_after": 0)"));
  for (const bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "book cancelled" : "stop-all");
    if (cancel)
      Store_Downloads().cancelled_product = 1001;
    else
      Store_Downloads().stop_all = 1;
    const auto start = std::chrono::steady_clock::now();
    Transfer();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    Store_Downloads().stop_all = 0;
    Store_Downloads().cancelled_product = -1;
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(listener_.boxes.empty());
    EXPECT_FALSE(Exists(""));
  }
}

TEST_F(StoreDownload, TheTargetAndOffsetFollowTheFilesThatAreThere) {
  struct Row {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // suffix, bytes
    const char* range;
    const char* target;     // the suffix that ends up holding the book
    const char* untouched;  // a file left as it was (suffix), or null
  };
  const std::string head = source_.substr(0, 4000);
  const Row rows[] = {
      {"resume", {{".tvf", head}, {".download_process", "40|u"}}, "bytes=4000-", ".tvf", nullptr},
      {"no progress file", {{".tvf", "stale bytes"}}, "bytes=0-", ".tvf", nullptr},
      {"epub first",
       {{".epub", head}, {".tvf", "other"}, {".download_process", "40|u"}},
       "bytes=4000-",
       ".epub",
       ".tvf"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (const char* suffix : {"", ".tvf", ".epub", ".download_process"})
      store_test::fs::remove(base_.string() + suffix);
    std::string kept;
    for (const auto& [suffix, bytes] : row.files) {
      store_test::WriteFile(base_.string() + suffix, bytes);
      if (row.untouched && suffix == row.untouched) kept = bytes;
    }
    const size_t before = Requests().size();
    Transfer();
    const auto requests = Requests();
    ASSERT_EQ(requests.size(), before + 1);
    EXPECT_EQ(requests.back().Header("Range"), row.range);
    EXPECT_EQ(File(row.target), source_);
    if (row.untouched) {
      EXPECT_EQ(File(row.untouched), kept);
    }
    EXPECT_TRUE(Exists(""));
  }
}

TEST_F(StoreDownload, FailuresShowTheirTexts) {
  struct Row {
    const char* name;
    std::string catalogue;
    std::u16string box;
  };
  const Row rows[] = {
      {"no length", BookCatalogue(R"(, "no_length": true)"),
       u"HTTP错误( 12150)发生,网络异常，请检查网络状态。"},
      {"404", BookCatalogue(R"(, "status": {"getBookFile": 404})"),
       u"网络连接失败，请检查您的网络: 文件或目录未找到"},
      {"416", BookCatalogue(R"(, "status": {"getBookFile": 416})"),
       u"网络连接失败，请检查您的网络"},
      {"500", BookCatalogue(R"(, "status": {"getBookFile": 500})"),
       u"网络连接失败，请检查您的网络: 未知的服务器错误"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    listener_.boxes.clear();
    Catalogue(row.catalogue);
    Transfer();
    ASSERT_EQ(listener_.boxes.size(), 1u);
    EXPECT_EQ(listener_.boxes[0], row.box);
    EXPECT_FALSE(Exists(""));
    EXPECT_TRUE(listener_.completed.empty());
    if (row.box.rfind(u"HTTP", 0) == 0) {
      EXPECT_EQ(Store_Downloads().last_network_error.load(), 12150u);
    }
  }
}

TEST_F(StoreDownload, ACollectedReplyHoldsExactlyItsBytesAndTouchesNoFile) {
  const std::string pad(5000, 'x');
  Catalogue(R"({"lists": {"*": {"statusCode": 0, "pad": ")" + pad + R"("}}})");
  std::string reply;
  OnWorker([&] {
    reply = Http_Download_File(listener_.m_hWnd, u"?action=getBuyBookList&pageNum=1", true, false,
                               u"", 0);
  });
  EXPECT_EQ(reply, R"({"statusCode": 0, "pad": ")" + pad + R"("})");
  EXPECT_TRUE(listener_.progress.empty());
  EXPECT_TRUE(listener_.completed.empty());
}

TEST_F(StoreDownload, AServerIgnoringTheRangeReplacesThePartialBytes) {
  Catalogue(BookCatalogue(R"(, "ignore_range": true)"));
  store_test::WriteFile(base_.string() + ".tvf", source_.substr(0, 4000));
  store_test::WriteFile(base_.string() + ".download_process", "40|u");
  Transfer();
  EXPECT_EQ(Requests().back().Header("Range"), "bytes=4000-");
  EXPECT_EQ(File(".tvf"), source_) << "the whole answer starts the file anew";
  EXPECT_TRUE(Exists(""));
  EXPECT_FALSE(Exists(".download_process"));
}

// A part that starts elsewhere than the request asked, does not say where
// it starts, stops before the book's end, or is shorter than the range it
// names, is not written, on a first download as on a resumed one.
TEST_F(StoreDownload, APartFromTheWrongPlaceIsNotWritten) {
  for (const char* answer : {R"(, "range_shift": 1000)", R"(, "no_content_range": true)",
                             R"(, "range_part": 1000)", R"(, "range_length": 1000)"})
    for (const size_t partial : {size_t{0}, size_t{4000}}) {
      SCOPED_TRACE(std::string(answer) + " " + std::to_string(partial));
      Catalogue(BookCatalogue(answer));
      listener_.boxes.clear();
      listener_.completed.clear();
      store_test::fs::remove(base_.string() + ".tvf");
      if (partial) {
        store_test::WriteFile(base_.string() + ".tvf", source_.substr(0, partial));
        store_test::WriteFile(base_.string() + ".download_process", "40|u");
      }
      Transfer();
      EXPECT_EQ(Requests().back().Header("Range"), "bytes=" + std::to_string(partial) + "-");
      EXPECT_EQ(listener_.boxes,
                std::vector<std::u16string>{u"(HTTP错误( 12152)发生,网络异常，请检查网络状态。"});
      EXPECT_TRUE(listener_.completed.empty());
      EXPECT_FALSE(Exists(""));
      EXPECT_EQ(File(".tvf"), source_.substr(0, partial));
    }
}

TEST_F(StoreDownload, AServerAskingForALoginGetsNoProxyPassword) {
  Catalogue(BookCatalogue(R"(, "challenge": true)"));
  host_.proxy_enabled = true;
  host_.proxy_server = "127.0.0.1:" + std::to_string(store_.port());
  host_.proxy_user = "pu";
  host_.proxy_password = "secret";
  Transfer();
  const auto requests = Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].Header("Authorization"), "");
  EXPECT_EQ(requests[0].Header("Proxy-Authorization"), "");
  ASSERT_EQ(listener_.boxes.size(), 1u);
  EXPECT_EQ(listener_.boxes[0], u"网络连接失败，请检查您的网络");
  EXPECT_FALSE(Exists(""));
}

TEST_F(StoreDownload, AProxyAskingForALoginGetsTheReadersProxyAccount) {
  Catalogue(BookCatalogue(R"(, "proxy_login": "pu:secret")"));
  host_.proxy_enabled = true;
  host_.proxy_server = "127.0.0.1:" + std::to_string(store_.port());
  host_.proxy_user = "pu";
  host_.proxy_password = "secret";
  Transfer();
  const auto requests = Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].path.rfind("http://127.0.0.1:", 0), 0u) << "sent in proxy form";
  EXPECT_EQ(requests[0].Header("Proxy-Authorization"), "");
  EXPECT_EQ(requests[1].Header("Proxy-Authorization"), "Basic cHU6c2VjcmV0");
  EXPECT_EQ(File(".tvf"), source_);
  EXPECT_TRUE(listener_.boxes.empty());
}

TEST_F(StoreDownload, ATokenTravelsOnlyOverTlsOrToThisMachine) {
  // Through the fake store as the reader's proxy, a plain request to
  // another host would reach it: none may be made.
  host_.proxy_enabled = true;
  host_.proxy_server = "127.0.0.1:" + std::to_string(store_.port());
  SetEndpoint(u"http://books.example/mobile/api.do");
  Transfer();
  EXPECT_TRUE(Requests().empty());
  EXPECT_TRUE(listener_.boxes.empty());
  ASSERT_FALSE(host_.Log().empty());
  EXPECT_EQ(host_.Log().back(),
            u"(Http_Download_File)服务地址不是https，未发送登录令牌: books.example");
  for (const std::u16string& line : host_.Log())
    EXPECT_EQ(line.find(u"TOKEN"), std::u16string::npos) << "the token is never logged";
  // Without a token the same endpoint is asked.
  OnWorker([this] { Http_Download_File(listener_.m_hWnd, u"?action=x", true, false, u"", 0); });
  EXPECT_EQ(Requests().size(), 1u);
}

TEST_F(StoreDownload, AnEmptyEndpointFailsAtOnceWithoutAMessage) {
  RegDeleteTreeW(HKEY_CURRENT_USER, store_test::kInstallationKey);
  Transfer();
  EXPECT_TRUE(Requests().empty());
  EXPECT_TRUE(listener_.boxes.empty());
  EXPECT_FALSE(Exists(".tvf"));
}

TEST(StoreDownloadTexts, ProgressFileQueriesAndSchemes) {
  store_test::DataHome data;
  plat::test::UiSession ui;
  store_test::FakeHost host(ui);
  Store_HostBind(host.Server(), nullptr);
  host.signed_in = true;
  host.user_name = u"读者";
  host.token = u"a b/ü";
  ASSERT_TRUE(Store_InitDownloadFolders());
  EXPECT_TRUE(store_test::fs::is_directory(data.Ebook() / "purchased"));
  EXPECT_TRUE(store_test::fs::is_directory(data.Ebook() / "movie"));
  EXPECT_EQ(Store_BookFileQuery(7),
            u"?action=getBookFile&returnType=json&token=a%20b%2F%C3%BC&productId=7&version=0");
  const store_test::fs::path base = data.Ebook() / "purchased" / "123";
  Store_EnsureProgressFile(Store_Utf8ToWide(base.string()));
  EXPECT_EQ(store_test::ReadFile(base.string() + ".download_process"), "0|读者");
  store_test::WriteFile(base.string() + ".download_process", "42|u");
  Store_EnsureProgressFile(Store_Utf8ToWide(base.string()));
  EXPECT_EQ(store_test::ReadFile(base.string() + ".download_process"), "42|u") << "left alone";

  EXPECT_EQ(Store_QueryForLog(u"?action=a&token=SECRET&productId=1"),
            u"?action=a&token=&productId=1");
  EXPECT_EQ(Store_QueryForLog(u"?token=SECRET"), u"?token=");
  EXPECT_EQ(Store_QueryForLog(u"?mytoken=x"), u"?mytoken=x");
  EXPECT_EQ(Store_EncodeQueryValue(u"Az09-._~"), u"Az09-._~");

  EXPECT_EQ(Store_ChooseAuthScheme(0x1f), 0x10u);
  EXPECT_EQ(Store_ChooseAuthScheme(0x0e), 0x02u);
  EXPECT_EQ(Store_ChooseAuthScheme(0x0c), 0x04u);
  EXPECT_EQ(Store_ChooseAuthScheme(0x08), 0x08u);
  EXPECT_EQ(Store_ChooseAuthScheme(0x01), 0u);

  Store_UrlParts parts;
  ASSERT_TRUE(parts.Split(u"http://h:8080/mobile/api.do?x=1"));
  EXPECT_EQ(parts.scheme, u"http");
  EXPECT_EQ(parts.host, u"h");
  EXPECT_EQ(parts.port, 8080);
  EXPECT_EQ(parts.path, u"/mobile/api.do?x=1");
  ASSERT_TRUE(parts.Split(u"https://h/p"));
  EXPECT_EQ(parts.scheme, u"https");
  EXPECT_EQ(parts.port, 443);
  EXPECT_FALSE(parts.Split(u"not a url"));
  EXPECT_TRUE(parts.host.empty());
  EXPECT_FALSE(parts.Split(u""));
  Store_HostBind(nullptr, nullptr);
}

// The reader builds the common parameters from strings its UI thread owns:
// the workers' queries must be made without asking it again.
TEST(StoreDownloadTexts, WorkersMakeTheirQueriesWithoutTheReader) {
  store_test::DataHome data;
  plat::test::UiSession ui;
  store_test::FakeHost host(ui);
  Store_HostBind(host.Server(), nullptr);
  host.signed_in = true;
  host.user_name = u"u";
  host.token = u"T";
  ASSERT_TRUE(Store_InitDownloadFolders());
  const auto asked = [&host] {
    return std::count(host.Trace().begin(), host.Trace().end(), std::string("20/89"));
  };
  const auto before = asked();
  std::u16string book, list;
  std::thread worker([&] {
    book = Store_BookFileQuery(5);
    list = Store_PurchasedQuery(2);
  });
  worker.join();
  EXPECT_EQ(asked(), before);
  EXPECT_EQ(book, u"?action=getBookFile&returnType=json&token=T&productId=5&version=0");
  EXPECT_EQ(list, u"?action=getBuyBookList&returnType=json&token=T&pageSize=100&pageNum=2");
  Store_HostBind(nullptr, nullptr);
}

}  // namespace
}  // namespace store_download_test
