// plat::test::LocalHttpServer: a small HTTP/1.1 server on 127.0.0.1 for the
// tests of the net library and its callers. It serves the files of one
// folder (GET and HEAD, one request per connection), or answers every
// request with a chosen status, optionally without a Content-Length (the
// body then ends when the connection closes). It stops by itself after a
// number of requests or a lifetime, so a test that goes wrong cannot hang
// on it, and it logs every request line it received.
#ifndef PLATFORM_TESTING_LOCAL_HTTP_SERVER_H_
#define PLATFORM_TESTING_LOCAL_HTTP_SERVER_H_

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace plat::test {

class LocalHttpServer {
 public:
  struct Limits {
    int max_requests = 64;
    std::chrono::milliseconds lifetime{60000};
  };

  // Serves the files under root (a folder; request paths are taken below
  // it, and any path with a ".." segment answers 404).
  explicit LocalHttpServer(std::string root);
  LocalHttpServer(std::string root, Limits limits);
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  // Binds a free port of 127.0.0.1 and starts serving. False when no
  // socket could be bound.
  [[nodiscard]] bool Start();
  // Stops serving and waits for the server thread. Idempotent.
  void Stop();

  // From now on every answer has this status (0 returns to serving files);
  // its body is "status N\n".
  void SetStatus(int status);
  // From now on bodies carry no Content-Length and end with the connection.
  void SetOmitLength(bool omit);
  // From now on a file's body stops after this many bytes (-1: never) and
  // the connection then stays open, sending nothing, until Stop.
  void SetStallAfter(long long bytes);

  uint16_t port() const { return port_; }
  // "http://127.0.0.1:PORT" followed by path (which starts with '/').
  std::string Url(std::string_view path) const;
  std::u16string WideUrl(std::string_view path) const;

  // The request lines received, in order ("GET /a.xml HTTP/1.1").
  std::vector<std::string> Requests() const;
  size_t RequestCount() const;

  // A port of 127.0.0.1 that nothing listens on (bound, then released).
  static uint16_t UnusedPort();

 private:
  void Serve();
  void Answer(int connection);

  std::string root_;
  Limits limits_;
  int listener_ = -1;
  uint16_t port_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<int> status_{0};
  std::atomic<bool> omit_length_{false};
  std::atomic<long long> stall_after_{-1};
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
};

}  // namespace plat::test

#endif  // PLATFORM_TESTING_LOCAL_HTTP_SERVER_H_
