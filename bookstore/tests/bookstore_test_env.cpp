#include "bookstore/tests/bookstore_test_env.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/core/log/reader_log.h"
#include "base/ckl_bytestring.h"
#include "bookstore/creader_storesettings.h"

namespace bookstore_test {
namespace {

std::string TempRoot() {
  const char* tmp = getenv("TEST_TMPDIR");
  return std::string(tmp && *tmp ? tmp : "/tmp/") + "/bookstore/";
}

std::string g_log_seen;

class Sandbox : public ::testing::Environment {
 public:
  void SetUp() override {
    const std::string root = TempRoot();
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root + "config");
    std::filesystem::create_directories(root + "state");
    std::filesystem::permissions(root + "config", std::filesystem::perms::owner_all);
    setenv("XDG_CONFIG_HOME", (root + "config").c_str(), 1);
    setenv("XDG_STATE_HOME", (root + "state").c_str(), 1);
    setenv("XDG_DATA_HOME", (root + "data").c_str(), 1);
    // Requests go straight to the local servers.
    for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy",
                             "ALL_PROXY", "no_proxy", "NO_PROXY"})
      unsetenv(name);
    Reader_OpenLog();
  }
  void TearDown() override { Reader_CloseLog(); }
};

const auto* const g_sandbox = ::testing::AddGlobalTestEnvironment(new Sandbox);

}  // namespace

StoreFolder::StoreFolder() {
  static int counter = 0;
  data_ = TempRoot() + "data" + std::to_string(++counter);
  std::filesystem::remove_all(data_);
  setenv("XDG_DATA_HOME", data_.c_str(), 1);
  Reader_DeleteStoreRecords();
}

StoreFolder::~StoreFolder() { Reader_DeleteStoreRecords(); }

std::string StoreFolder::Root() const { return data_ + "/kelstreader/ebook/"; }

std::string StoreFolder::ReadFile(const char* name) const {
  std::ifstream in(Root() + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void StoreFolder::WriteFile(const char* name, const std::string& content) const {
  std::filesystem::create_directories(Root());
  std::ofstream(Root() + name, std::ios::binary) << content;
}

bool StoreFolder::Exists(const char* name) const { return std::filesystem::exists(Root() + name); }

std::string NewLogText() {
  const CKL_ByteString path = Reader_GetLogPath().UTF8Encode();
  std::ifstream in(static_cast<const char*>(path), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::string all = text.str();
  std::string fresh = all.size() >= g_log_seen.size() ? all.substr(g_log_seen.size()) : all;
  g_log_seen = all;
  return fresh;
}

std::string Base64(const std::string& bytes) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                       (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out += kAlphabet[(v >> s) & 63];
  }
  if (i + 1 == bytes.size()) {
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += "==";
  } else if (i + 2 == bytes.size()) {
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                       (static_cast<unsigned char>(bytes[i + 1]) << 8);
    for (int s = 18; s >= 6; s -= 6) out += kAlphabet[(v >> s) & 63];
    out += '=';
  }
  return out;
}

}  // namespace bookstore_test
