#include "platform/testing/local_http_server.h"

#include <algorithm>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace plat::test {

namespace local_http_server {

constexpr int kReadTimeoutMs = 5000;
constexpr size_t kMaxRequestBytes = 64 * 1024;

bool SendAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Reads up to the end of the request's headers; the request line, or
// empty when the client sent nothing usable in time.
std::string ReadRequestLine(int fd) {
  std::string data;
  char chunk[4096];
  while (data.find("\r\n\r\n") == std::string::npos && data.size() < kMaxRequestBytes) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, kReadTimeoutMs) <= 0) break;
    const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    data.append(chunk, static_cast<size_t>(n));
  }
  const size_t end = data.find("\r\n");
  return end == std::string::npos ? std::string() : data.substr(0, end);
}

const char* Reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 204:
      return "No Content";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 400:
      return "Bad Request";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    default:
      return "Status";
  }
}

std::string Header(int status, bool omit_length, size_t length) {
  std::string header = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) + "\r\n";
  if (!omit_length) header += "Content-Length: " + std::to_string(length) + "\r\n";
  header += "Connection: close\r\n\r\n";
  return header;
}

}  // namespace local_http_server

LocalHttpServer::LocalHttpServer(std::string root) : LocalHttpServer(std::move(root), Limits{}) {}

LocalHttpServer::LocalHttpServer(std::string root, Limits limits)
    : root_(std::move(root)), limits_(limits) {}

LocalHttpServer::~LocalHttpServer() { Stop(); }

bool LocalHttpServer::Start() {
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener_, 16) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    close(listener_);
    listener_ = -1;
    return false;
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { Serve(); });
  return true;
}

void LocalHttpServer::Stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (listener_ >= 0) close(listener_);
  listener_ = -1;
}

void LocalHttpServer::SetStatus(int status) { status_ = status; }

void LocalHttpServer::SetOmitLength(bool omit) { omit_length_ = omit; }

void LocalHttpServer::SetStallAfter(long long bytes) { stall_after_ = bytes; }

std::string LocalHttpServer::Url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

std::u16string LocalHttpServer::WideUrl(std::string_view path) const {
  const std::string url = Url(path);
  return std::u16string(url.begin(), url.end());
}

std::vector<std::string> LocalHttpServer::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

size_t LocalHttpServer::RequestCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_.size();
}

uint16_t LocalHttpServer::UnusedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  uint16_t port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
    port = ntohs(address.sin_port);
  close(fd);
  return port;
}

void LocalHttpServer::Serve() {
  const auto deadline = std::chrono::steady_clock::now() + limits_.lifetime;
  int served = 0;
  while (!stop_ && served < limits_.max_requests && std::chrono::steady_clock::now() < deadline) {
    pollfd p{listener_, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    Answer(connection);
    close(connection);
    ++served;
  }
}

void LocalHttpServer::Answer(int connection) {
  using namespace local_http_server;
  const std::string line = ReadRequestLine(connection);
  if (line.empty()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back(line);
  }
  const size_t first = line.find(' ');
  const size_t second = line.find(' ', first + 1);
  const std::string method = line.substr(0, first);
  std::string path =
      first == std::string::npos ? std::string() : line.substr(first + 1, second - first - 1);
  path = path.substr(0, path.find_first_of("?#"));
  const bool head = method == "HEAD";
  const bool omit = omit_length_;

  if (const int status = status_; status != 0) {
    const std::string body = "status " + std::to_string(status) + "\n";
    const std::string header = Header(status, omit, body.size());
    SendAll(connection, header.data(), header.size());
    if (!head) SendAll(connection, body.data(), body.size());
    return;
  }
  const bool unsafe = path.empty() || path[0] != '/' || path.find("/../") != std::string::npos ||
                      (path.size() >= 3 && path.compare(path.size() - 3, 3, "/..") == 0);
  const int file = unsafe || (method != "GET" && !head)
                       ? -1
                       : open((root_ + path).c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info {};
  if (file < 0 || fstat(file, &info) != 0 || !S_ISREG(info.st_mode)) {
    if (file >= 0) close(file);
    const std::string body = "not found\n";
    const std::string header = Header(404, omit, body.size());
    SendAll(connection, header.data(), header.size());
    if (!head) SendAll(connection, body.data(), body.size());
    return;
  }
  const std::string header = Header(200, omit, static_cast<size_t>(info.st_size));
  bool sending = SendAll(connection, header.data(), header.size()) && !head;
  char chunk[64 * 1024];
  const long long stall = stall_after_;
  long long left = stall < 0 ? -1 : stall;
  while (sending && left != 0) {
    const size_t want = left < 0 ? sizeof chunk : std::min<size_t>(sizeof chunk, left);
    const ssize_t n = read(file, chunk, want);
    if (n <= 0) break;
    sending = SendAll(connection, chunk, static_cast<size_t>(n));
    if (left > 0) left -= n;
  }
  close(file);
  if (stall >= 0)
    while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

}  // namespace plat::test
