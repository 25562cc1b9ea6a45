// Requests to the store's service against the local recorder: the common
// parameters, the failure table with its log lines and messages, and the
// proxy.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/core/config/creader_settingsstore.h"
#include "app/core/config/reader_version.h"
#include "base/ckl_bytestring.h"
#include "bookstore/creader_servicereply.h"
#include "bookstore/creader_storesettings.h"
#include "bookstore/reader_servicerequest.h"
#include "bookstore/tests/bookstore_test_env.h"
#include "bookstore/tests/bookstore_ui.h"
#include "platform/framework/fw_app.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/settings/settings_store.h"
#include "platform/testing/local_http_server.h"
#include "platform/testing/script_server.h"
#include "platform/testing/waited_limit.h"
#include "platform/win/win_paint.h"

namespace servicerequest_test {
namespace {

using plat::test::ReadRecorderLog;
using plat::test::ScriptServer;

std::string U8(const CKL_WideString& text) { return std::string(text.UTF8Encode()); }
CKL_WideString W(const std::string& text) { return CKL_WideString::FromUTF8(text.c_str()); }

class SignedInFrame : public app_test::FakeFrameHost {
 public:
  using FakeFrameHost::FakeFrameHost;
  int32_t IsSignedIn() override { return signed_in ? 1 : 0; }
  void GetAccountNames(CKL_WideString& first, CKL_WideString& second) override {
    first = u"signed@example.com";
    second = u"Signed";
  }
  bool signed_in = false;
};

class StoreRequest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(recorder_.Start());
    bookstore_test::NewLogText();
    Reader_ResetChannelIdCache();
  }
  void TearDown() override {
    recorder_.Stop();
    Reader_ResetChannelIdCache();
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(recorder_.port()) + path;
  }

  bookstore_test::StoreFolder folder_;
  bookstore_test::BookstoreUi ui_;
  std::string log_ = folder_.data() + "-recorder.log";
  ScriptServer recorder_{"http_recorder.py",
                         {"--log", log_, "--replies", std::string(PAGORY_TEST_DATA) + "/replies"}};
};

std::string Tail(const std::string& action, const std::string& id) {
  std::string version = U8(Reader_GetVersionString());
  version = version.substr(0, version.rfind('.'));
  HDC screen = GetDC(nullptr);
  const std::string resolution = std::to_string(GetDeviceCaps(screen, HORZRES)) + "*" +
                                 std::to_string(GetDeviceCaps(screen, VERTRES));
  ReleaseDC(nullptr, screen);
  return "&clientVersionNo=" + version + "&serverVersionNo=1.1.0&activityId=0&permanentId=" + id +
         "&resolution=" + resolution + "&clientOs=Microsoft Windows 7" +
         (action == "userFeedback" ? "&osVersionNo=Microsoft Windows 7" : "");
}

TEST_F(StoreRequest, TheCommonParametersInTheirOrder) {
  // Before the login record exists there is no permanent id.
  const std::string update = U8(Reader_BuildCommonParameters(u"update", u"json", u"ann"));
  EXPECT_EQ(update,
            "action=update&returnType=json&deviceType=pagory&channelId=50000"
            "&channelCode=50000" +
                Tail("update", ""));
  const std::string feedback = U8(Reader_BuildCommonParameters(u"userFeedback", u"json", u""));
  EXPECT_EQ(feedback, "action=userFeedback&returnType=json&deviceType=pagory&channelId=50000" +
                          Tail("userFeedback", ""));

  // Of the given name, else of the signed-in account, else nothing.
  CReader_LoginSettings* login = Reader_GetLoginSettingsRecord();
  const std::string ann = U8(login->GetPermanentId(u"ann"));
  EXPECT_EQ(U8(Reader_BuildCommonParameters(u"login", u"json", u"ann")),
            "action=login&returnType=json&deviceType=pagory&channelId=50000" + Tail("login", ann));
  EXPECT_NE(U8(Reader_BuildCommonParameters(u"login", u"json", u"")).find("&permanentId=&"),
            std::string::npos);
  SignedInFrame frame(&ui_.fixture.app);
  frame.signed_in = true;
  ui_.fixture.app.SetFrameHost(&frame);
  const std::string signed_id = U8(login->GetPermanentId(u"signed@example.com"));
  EXPECT_NE(U8(Reader_BuildCommonParameters(u"logout", u"json", u""))
                .find("&permanentId=" + signed_id + "&"),
            std::string::npos);
  ui_.fixture.app.SetFrameHost(&ui_.fixture.frame);

  // The channel is read from the settings once per run.
  FwApp program;
  program.m_pszRegistryKey = u"BookstoreTest";
  program.m_pszProfileName = u"Reader";
  Reader_ResetChannelIdCache();
  ASSERT_TRUE(ui_.fixture.app.GetSettingsStore()->WriteString(u"", u"TVChannelId", u"777"));
  EXPECT_NE(U8(Reader_BuildCommonParameters(u"update", u"json", u""))
                .find("&channelId=777&channelCode=777&"),
            std::string::npos);
  ui_.fixture.app.GetSettingsStore()->WriteString(u"", u"TVChannelId", nullptr);
  EXPECT_NE(U8(Reader_BuildCommonParameters(u"update", u"json", u"")).find("&channelId=777&"),
            std::string::npos);
}

TEST_F(StoreRequest, PostsTheBodyAndReadsTheReply) {
  const CKL_WideString body =
      Reader_BuildCommonParameters(kStoreActionUpdate, kStoreReturnType, u"") + u"&type=1";
  const CKL_WideString reply = Reader_PostRequest(W(Url("/reply/update.json")), body, true);
  CReader_ServiceReply parsed(reply);
  EXPECT_TRUE(parsed.IsSuccess());
  ASSERT_NE(parsed.GetObject(u"version"), nullptr);
  EXPECT_EQ(std::u16string(parsed.GetObject(u"version")->GetString(u"name")),
            u"Reader 2.1, spring");
  const auto requests = ReadRecorderLog(log_);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].body, U8(body));
  EXPECT_EQ(requests[0].Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(requests[0].Header("Accept"), "*/*");
  EXPECT_EQ(std::u16string(PostContent(W(Url("/reply/utf8.json")), u"a=1", u"", u"", u"", true)),
            u"{\"statusCode\":\"0\",\"name\":\"中文\"}");
  EXPECT_TRUE(ui_.boxes.empty());
  EXPECT_EQ(bookstore_test::NewLogText(), "");
}

TEST_F(StoreRequest, EveryFailureIsLoggedAndShownWhenAsked) {
  const std::string dead =
      "http://127.0.0.1:" + std::to_string(plat::test::LocalHttpServer::UnusedPort()) + "/x";
  const struct {
    std::string url;
    const char16_t* proxy;
    const char* log;
    const char16_t* shown;  // null: nothing shown even when asked
  } cases[] = {
      {"", u"", "(PostContent)AfxParseURL函数调用失败,URL为:", nullptr},
      {"ftp://127.0.0.1/x", u"", "(PostContent)AfxParseURL函数调用失败,URL为:ftp://127.0.0.1/x",
       u"服务器地址解析失败，请检查你的网络。"},
      {Url("/reply/update.json"), u"127.0.0.1:1\n",
       "(PostContent)设置网络代理失败,错误码(87),代理地址为:", u"设置网络代理失败,错误码(87)"},
      {Url("/status/404"), u"",
       "(PostContent)CHttpFile::QueryInfoStatusCode返回状态码为:404,URL为:",
       u"网络连接失败，请检查您的网络: 所请求的URL未找到"},
      {Url("/status/400"), u"", "返回状态码为:400",
       u"网络连接失败，请检查您的网络: 不可理解的请求"},
      {Url("/status/405"), u"", "返回状态码为:405",
       u"网络连接失败，请检查您的网络: 服务器不支持所请求的方法"},
      {Url("/status/500"), u"", "返回状态码为:500",
       u"网络连接失败，请检查您的网络: 未知的服务器错误"},
      {Url("/status/503"), u"", "返回状态码为:503",
       u"网络连接失败，请检查您的网络: 已达到服务器容量"},
      {Url("/loop"), u"", "返回状态码为:302", u"网络连接失败，请检查您的网络"},
      {Url("/nolength"), u"", "(PostContent)CHttpFile::QueryInfo调用失败,错误代码为:12150,URL为:",
       u"获取服务器返回信息失败，错误代码为：12150。"},
      {Url("/chunked"), u"", "(PostContent)CHttpFile::QueryInfo调用失败", nullptr},
      {Url("/empty"), u"", "(PostContent)服务器返回空数据,URL为:", u"服务器返回空数据。"},
      {Url("/short"), u"", "(PostContent)服务器返回空数据,URL为:", u"服务器返回空数据。"},
      {Url("/huge"), u"", "(PostContent)服务器返回空数据,URL为:", u"服务器返回空数据。"},
      {dead, u"", "(PostContent)CInternetException异常,错误(", u"无网络连接，请检查后再试!"},
      {"http://192.0.2.1/mobile/api.do", u"",
       "(PostContent)不通过未加密的连接发送密码,URL为:http://192.0.2.1/mobile/api.do",
       u"与服务器建立连接失败，请检查你的网络。"},
  };
  const CKL_WideString body = u"action=login&userName=ann&passWord=s3cret&token=t0k";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    for (bool show : {false, true}) {
      const size_t boxes = ui_.boxes.size();
      EXPECT_TRUE(PostContent(W(c.url), body, c.proxy, u"", u"", show).IsEmpty());
      const std::string log = bookstore_test::NewLogText();
      EXPECT_NE(log.find(c.log), std::string::npos) << log;
      EXPECT_EQ(log.find("s3cret"), std::string::npos) << log;
      EXPECT_EQ(log.find("t0k"), std::string::npos) << log;
      ui_.ui.RunUntilIdle();
      if (show && c.shown) {
        ASSERT_EQ(ui_.boxes.size(), boxes + 1);
        EXPECT_EQ(ui_.boxes.back(), c.shown);
      } else if (show && c.url.find("/chunked") == std::string::npos) {
        EXPECT_EQ(ui_.boxes.size(), boxes);
      } else if (!show) {
        EXPECT_EQ(ui_.boxes.size(), boxes);
      }
    }
  }
  // The status rows log the URL and the masked body.
  PostContent(W(Url("/status/404")), body, u"", u"", u"", false);
  EXPECT_NE(bookstore_test::NewLogText().find(
                Url("/status/404") + "?action=login&userName=ann&passWord=******&token=******"),
            std::string::npos);
  // Nothing reached the unencrypted host or the refused proxy.
  for (const auto& request : ReadRecorderLog(log_))
    EXPECT_EQ(request.path.find("192.0.2.1"), std::string::npos);
}

// The dialogs wait for the reply on the interface thread: a server that
// holds its answer back or trickles its body fails the request at the
// whole-transfer limit, as the network's failure.
TEST_F(StoreRequest, AReplyThatNeverFinishesFailsAtTheWaitedLimit) {
  const std::string slow_log = folder_.data() + "-slow.log";
  ScriptServer slow{"http_recorder.py",
                    {"--log", slow_log, "--replies", std::string(PAGORY_TEST_DATA) + "/replies",
                     "--release", folder_.data() + "-never"}};
  ASSERT_TRUE(slow.Start());
  const plat::test::WaitedLimit limit(1000);
  for (const char* path : {"/held/reply/update.json", "/trickle"}) {
    SCOPED_TRACE(path);
    const size_t boxes = ui_.boxes.size();
    const auto start = std::chrono::steady_clock::now();
    const std::string url = "http://127.0.0.1:" + std::to_string(slow.port()) + path;
    EXPECT_TRUE(PostContent(W(url), u"a=1", u"", u"", u"", true).IsEmpty());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    const std::string log = bookstore_test::NewLogText();
    EXPECT_NE(log.find("(PostContent)CInternetException异常,错误(12002)"), std::string::npos)
        << log;
    ui_.ui.RunUntilIdle();
    EXPECT_EQ(ui_.boxes.size(), boxes + 1);
    if (ui_.boxes.size() > boxes) EXPECT_EQ(ui_.boxes.back(), u"无网络连接，请检查后再试!");
  }
}

TEST_F(StoreRequest, ThroughTheProxyWithItsLogin) {
  const std::string proxy = "127.0.0.1:" + std::to_string(recorder_.port());
  const CKL_WideString reply = PostContent(u"http://store.example/reply/login.json",
                                           u"action=login", W(proxy), u"CORP\\ann", u"pw", true);
  EXPECT_EQ(std::u16string(CReader_ServiceReply(reply).GetString(u"token")), u"tok-1");
  auto requests = ReadRecorderLog(log_);
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.back().path, "http://store.example/reply/login.json");
  EXPECT_EQ(requests.back().Header("Proxy-Authorization"),
            "Basic " + bookstore_test::Base64("CORP\\ann:pw"));

  // The proxy settings reach Reader_PostRequest.
  CReader_ProxySettings* settings = Reader_GetProxySettingsRecord();
  settings->Set(u"127.0.0.1", W(std::to_string(recorder_.port())), u"bob", u"pw2", u"", true);
  ASSERT_TRUE(settings->Save());
  Reader_DeleteStoreRecords();
  EXPECT_FALSE(
      Reader_PostRequest(u"http://store.example/reply/feedback.json", u"a=1", false).IsEmpty());
  requests = ReadRecorderLog(log_);
  EXPECT_EQ(requests.back().path, "http://store.example/reply/feedback.json");
  EXPECT_EQ(requests.back().Header("Proxy-Authorization"),
            "Basic " + bookstore_test::Base64("bob:pw2"));

  // The proxy test.
  bookstore_test::NewLogText();
  EXPECT_TRUE(TestContent(u"http://store.example/status/200", W(proxy), u"", u""));
  EXPECT_FALSE(TestContent(u"http://store.example/status/407", W(proxy), u"", u""));
  EXPECT_NE(bookstore_test::NewLogText().find(
                "(TestContent)CHttpFile::QueryInfoStatusCode返回状态码为:407"),
            std::string::npos);
  const size_t before = ReadRecorderLog(log_).size();
  EXPECT_FALSE(TestContent(u"http://store.example/status/200", u"", u"", u""));
  EXPECT_FALSE(TestContent(u"not a url", W(proxy), u"", u""));
  EXPECT_EQ(bookstore_test::NewLogText(), "");
  EXPECT_EQ(ReadRecorderLog(log_).size(), before);
  EXPECT_TRUE(ui_.boxes.empty());
}

TEST(StoreAddress, EmptyByDefaultAndReadFromTheInstallationSettings) {
  bookstore_test::BookstoreUi ui;
  EXPECT_TRUE(Reader_GetStoreAddress(StoreAddress::Api).IsEmpty());
  ASSERT_TRUE(ui.ui.Settings().Load(plat::SettingsRoot::kCurrentUser,
                                    "[Software\\Policies\\Kelst\\Reader\\Installation]\n"
                                    "\"BookstoreApiURL\"=sz:\"http://127.0.0.1:1/mobile/api.do\"\n"
                                    "\"BookstoreHelpPage\"=sz:\"http://127.0.0.1:1/help.htm\"\n"));
  EXPECT_EQ(std::u16string(Reader_GetStoreAddress(StoreAddress::Api)),
            u"http://127.0.0.1:1/mobile/api.do");
  EXPECT_EQ(std::u16string(Reader_GetStoreAddress(StoreAddress::HelpPage)),
            u"http://127.0.0.1:1/help.htm");
  EXPECT_TRUE(Reader_GetStoreAddress(StoreAddress::SignUpPage).IsEmpty());
}

TEST(MaskSecrets, OnlyThePasswordAndTokenValues) {
  const struct {
    const char16_t *body, *masked;
  } cases[] = {
      {u"a=1&passWord=x&token=yy&b=2", u"a=1&passWord=******&token=******&b=2"},
      {u"passWord=&token=", u"passWord=&token="},
      {u"password=x&mytoken=y", u"password=x&mytoken=y"},
      {u"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(std::u16string(Reader_MaskSecrets(c.body)), c.masked);
}

}  // namespace
}  // namespace servicerequest_test
