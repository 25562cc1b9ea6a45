// Shared set-up of the net tests: a served folder with a few files, and the
// environment's proxy variables cleared for the test's duration.
#ifndef PLATFORM_NET_TESTS_NET_TEST_SUPPORT_H_
#define PLATFORM_NET_TESTS_NET_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/testing/local_http_server.h"

namespace net_test {

inline std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

// Saves and clears every proxy variable curl reads; restores them.
class ProxyEnvironment {
 public:
  ProxyEnvironment() {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
  }
  ~ProxyEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }

 private:
  static constexpr const char* kNames[] = {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY",
                                           "all_proxy",  "ALL_PROXY",  "no_proxy",    "NO_PROXY"};
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A folder served by a LocalHttpServer: "a.xml" (10 KiB), "big.bin"
// (1 MiB + 3 bytes), "empty.bin" (0 bytes), "doc.pdf" (a few bytes).
class ServedFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder_);
    Write("a.xml", Pattern(10 * 1024));
    Write("big.bin", Pattern(1024 * 1024 + 3));
    Write("empty.bin", "");
    Write("doc.pdf", "%PDF-1.4\n%%EOF\n");
    ASSERT_TRUE(server_.Start());
  }
  void TearDown() override {
    server_.Stop();
    std::filesystem::remove_all(folder_);
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }

  ProxyEnvironment proxies_;
  // Named once, before a derived fixture may move the temporary folder.
  std::filesystem::path folder_ = std::filesystem::temp_directory_path() /
                                  ("plat_net_" + std::to_string(getpid()) + "_" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  plat::test::LocalHttpServer server_{folder_.string()};
};

}  // namespace net_test

#endif  // PLATFORM_NET_TESTS_NET_TEST_SUPPORT_H_
