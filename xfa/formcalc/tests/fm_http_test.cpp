// get, post and put against a small server on 127.0.0.1 that records each
// raw request and answers scripted replies. Nothing else is ever contacted.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "xfa/formcalc/cformcalc_httpclient.h"
#include "xfa/formcalc/fm_scriptrunner.h"
#include "xfa/formcalc/tests/fm_assembler.h"

namespace {

// Answers up to count connections, each within a few seconds, with the
// reply the script gives for (its port, the connection's index).
class LoopbackServer {
 public:
  using Script = std::function<std::string(int port, size_t index)>;
  LoopbackServer(size_t count, Script script) : count_(count), script_(std::move(script)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    listen(listener_, 8);
    thread_ = std::thread([this] { Serve(); });
  }
  ~LoopbackServer() {
    stop_ = true;
    thread_.join();
    close(listener_);
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int Port() const { return port_; }
  std::vector<std::string> Requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }

 private:
  void Serve() {
    for (size_t served = 0; served < count_ && !stop_;) {
      pollfd wait{listener_, POLLIN, 0};
      if (poll(&wait, 1, 50) <= 0) continue;
      int connection = accept(listener_, nullptr, nullptr);
      if (connection < 0) continue;
      std::string request = ReadRequest(connection);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(request);
      }
      std::string reply = script_(port_, served++);
      send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
      close(connection);
    }
  }

  static std::string ReadRequest(int connection) {
    std::string text;
    char buffer[4096];
    for (int rounds = 0; rounds < 100; ++rounds) {
      pollfd wait{connection, POLLIN, 0};
      if (poll(&wait, 1, 50) <= 0) {
        if (text.find("\r\n\r\n") != std::string::npos) break;
        continue;
      }
      ssize_t got = recv(connection, buffer, sizeof(buffer), 0);
      if (got <= 0) break;
      text.append(buffer, got);
      size_t end = text.find("\r\n\r\n");
      if (end == std::string::npos) continue;
      size_t length_at = text.find("Content-Length: ");
      size_t body = length_at == std::string::npos ? 0 : std::stoul(text.substr(length_at + 16));
      if (text.size() >= end + 4 + body) break;
    }
    return text;
  }

  int listener_ = -1;
  int port_ = 0;
  size_t count_;
  Script script_;
  std::vector<std::string> requests_;
  std::mutex mutex_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

std::string Reply(const std::string& status, const std::string& headers, const std::string& body) {
  return "HTTP/1.1 " + status + "\r\n" + headers +
         "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

LoopbackServer::Script Fixed(std::vector<std::string> replies) {
  return [replies](int, size_t index) { return replies[index]; };
}

int Allow(void*, const char16_t*, const char16_t*) { return 1; }

int Refuse(void* asked, const char16_t*, const char16_t*) {
  ++*static_cast<int*>(asked);
  return 0;
}

class FormcalcHttpTest : public testing::Test {
 protected:
  void SetUp() override { FM_SetURLConsent(Allow, nullptr); }
  void TearDown() override { FM_SetURLConsent(nullptr, nullptr); }

  std::string Run(const std::string& script) {
    FM_ScriptOutcome outcome = FM_RunStandalone(FM_Utf8ToUtf16(script), 0);
    return U8(outcome.status ? outcome.error : outcome.result);
  }
};

constexpr const char* kAgent =
    "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; CIBA)\r\n";

TEST_F(FormcalcHttpTest, GetSendsTheRequestLinesInOrder) {
  LoopbackServer server(1, Fixed({Reply("200 OK", "", "hello")}));
  std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/A?b=C";
  EXPECT_EQ(Run("get(\"" + url + "\")"), "hello");
  ASSERT_EQ(server.Requests().size(), 1u);
  // The transport writes Host right after the request line; the other
  // lines keep their order.
  EXPECT_EQ(server.Requests()[0],
            "GET /a?b=c HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.Port()) +
                "\r\nAccept: */*\r\n" + std::string(kAgent) + "Connection: Keep-Alive\r\n\r\n");
}

TEST_F(FormcalcHttpTest, PostAndPut) {
  LoopbackServer server(2, Fixed({Reply("200 OK", "", "posted"), Reply("200 OK", "", "ignored")}));
  EXPECT_EQ(Run("post(\"" + server.Url("/p") + "\", \"x=1\", \"text/plain\")"), "posted");
  EXPECT_EQ(Run("concat(put(\"" + server.Url("/q") + "\", \"a=1\"), \"|\")"), "|");
  std::vector<std::string> requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  std::string host = "Host: 127.0.0.1:" + std::to_string(server.Port()) + "\r\n";
  EXPECT_EQ(requests[0], "POST /p HTTP/1.1\r\n" + host + "Accept: text/plain\r\n" +
                             std::string(kAgent) +
                             "Content-Length: 3\r\nConnection: Keep-Alive\r\n\r\nx=1");
  EXPECT_EQ(requests[1], "PUT /q HTTP/1.1\r\n" + host +
                             "Accept: application/x-www-form-urlencoded\r\n" + std::string(kAgent) +
                             "Content-Length: 3\r\nConnection: Keep-Alive\r\n\r\na=1");
}

TEST_F(FormcalcHttpTest, Redirects) {
  LoopbackServer chain(2, [](int port, size_t index) {
    if (index == 0) {
      return Reply("302 Found", "Location: http://127.0.0.1:" + std::to_string(port) + "/NEXT\r\n",
                   "moved");
    }
    return Reply("200 OK", "", "done");
  });
  EXPECT_EQ(Run("get(\"" + chain.Url("/start") + "\")"), "done");
  std::vector<std::string> requests = chain.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].substr(0, 20), "GET /next HTTP/1.1\r\n");

  LoopbackServer bare(1, Fixed({Reply("302 Found", "", "no location")}));
  EXPECT_EQ(Run("get(\"" + bare.Url("/") + "\")"), "no location");
}

TEST_F(FormcalcHttpTest, EleventhRedirectStops) {
  LoopbackServer loop(12, [](int port, size_t index) {
    return Reply("302 Found",
                 "Location: http://127.0.0.1:" + std::to_string(port) + "/r" +
                     std::to_string(index) + "\r\n",
                 "hop " + std::to_string(index));
  });
  EXPECT_EQ(Run("get(\"" + loop.Url("/") + "\")"), "hop 10");
  EXPECT_EQ(loop.Requests().size(), 11u);
}

TEST_F(FormcalcHttpTest, InterimChunkedAndClosingReplies) {
  LoopbackServer chunked(1, Fixed({"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                                   "3\r\nabc\r\n2\r\nde\r\n0\r\n\r\n"}));
  EXPECT_EQ(Run("get(\"" + chunked.Url("/") + "\")"), "abcde");
  LoopbackServer interim(
      1, Fixed({"HTTP/1.1 100 Continue\r\n\r\n" + Reply("200 OK", "", "after the interim")}));
  EXPECT_EQ(Run("post(\"" + interim.Url("/") + "\", \"x\")"), "after the interim");
  LoopbackServer closing(1, Fixed({"HTTP/1.1 200 OK\r\n\r\nuntil the end"}));
  EXPECT_EQ(Run("get(\"" + closing.Url("/") + "\")"), "until the end");
}

TEST_F(FormcalcHttpTest, NothingIsContactedWithoutConsent) {
  LoopbackServer server(1, Fixed({Reply("200 OK", "", "secret")}));
  FM_SetURLConsent(nullptr, nullptr);
  EXPECT_EQ(Run("concat(get(\"" + server.Url("/") + "\"), \"|\")"), "|");
  int asked = 0;
  FM_SetURLConsent(Refuse, &asked);
  EXPECT_EQ(Run("concat(post(\"" + server.Url("/") + "\", \"d\"), \"|\")"), "|");
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(FormcalcHttpTest, FailuresGiveTheEmptyText) {
  int refused_port = 0;
  {
    LoopbackServer gone(0, Fixed({}));
    refused_port = gone.Port();
  }
  EXPECT_EQ(Run("concat(get(\"127.0.0.1:" + std::to_string(refused_port) + "/\"), \"|\")"), "|");
  EXPECT_EQ(Run("concat(get(\"http://nowhere.invalid/\"), \"|\")"), "|");
  EXPECT_EQ(Run("concat(get(\"hxxp://x\"), \"|\")"), "|");
}

TEST(FormcalcUrlTest, Parsing) {
  struct Case {
    const char16_t* url;
    bool ok;
    const char* host;
    const char* port;
    const char* path;
  };
  const Case cases[] = {
      {u"http://MyHost:8080/A?b=C", true, "myhost", "8080", "/a?b=c"},
      {u"http://MyHost", true, "myhost", "80", "/"},
      {u"myhost/x", true, "myhost", "80", "/x"},
      {u"myhost:81?q", true, "myhost", "81", "/?q"},
      {u"hxxp://x", false, "", "", ""},
      {u"https://x", false, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.url));
    FM_ParsedURL parsed;
    EXPECT_EQ(FM_ParseURL(c.url, &parsed), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(parsed.host, c.host);
    EXPECT_EQ(parsed.port, c.port);
    EXPECT_EQ(parsed.path, c.path);
  }
}

}  // namespace

namespace {

TEST(FormcalcHttpFcrunTest, AllowHttpFlag) {
  LoopbackServer server(1, Fixed({Reply("200 OK", "", "from the server")}));
  std::string dir = testing::TempDir();
  std::string script = dir + "fcrun_http.fc";
  {
    std::ofstream out(script, std::ios::binary);
    out << "get(\"" << server.Url("/") << "\")";
  }
  auto run = [&](const std::string& flags) {
    std::string command = std::string(PAGORY_BIN_DIR) + "/fcrun " + flags + " " + script + " > " +
                          dir + "fcrun_http.out";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(dir + "fcrun_http.out", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  EXPECT_EQ(run(""), "\n");  // without the flag nothing is contacted
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_EQ(run("--allow-http"), "from the server\n");
}

}  // namespace
