#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/net/tests/net_test_support.h"
#include "platform/net/urlmon_api.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_file.h"
#include "platform/testing/script_server.h"
#include "platform/testing/shell_session.h"
#include "platform/testing/waited_limit.h"

namespace {

std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class UrlCache : public net_test::ServedFolder {
 protected:
  HRESULT Download(const std::string& url, std::u16string* path, DWORD chars = MAX_PATH) {
    char16_t buffer[MAX_PATH] = {};
    const std::u16string wide(url.begin(), url.end());
    const HRESULT result =
        URLDownloadToCacheFileW(nullptr, wide.c_str(), buffer, chars, 0, nullptr);
    *path = buffer;
    return result;
  }
  std::filesystem::path CacheFolder() const {
    return std::filesystem::path(home_.Path(".cache")) / "kelstreader" / "urlcache";
  }
  size_t CachedFiles() const {
    if (!std::filesystem::exists(CacheFolder())) return 0;
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(CacheFolder()))
      ++n;
    return n;
  }

  plat::test::PrivateHome home_;
};

TEST_F(UrlCache, DownloadsIntoNewFilesNamedAfterTheUrl) {
  std::u16string first, second, third;
  ASSERT_EQ(Download(server_.Url("/doc.pdf"), &first), S_OK);
  ASSERT_EQ(Download(server_.Url("/doc.pdf?v=2#page=3"), &second), S_OK);
  ASSERT_EQ(Download(server_.Url("/a.xml"), &third), S_OK);
  EXPECT_EQ(plat::Utf16ToUtf8(first), (CacheFolder() / "doc.pdf").string());
  EXPECT_EQ(plat::Utf16ToUtf8(second), (CacheFolder() / "doc[1].pdf").string());
  EXPECT_EQ(plat::Utf16ToUtf8(third), (CacheFolder() / "a.xml").string());
  EXPECT_EQ(Slurp(plat::Utf16ToUtf8(second)), "%PDF-1.4\n%%EOF\n");
  EXPECT_EQ(Slurp(plat::Utf16ToUtf8(third)), net_test::Pattern(10 * 1024));
}

TEST_F(UrlCache, FailuresLeaveNoFile) {
  struct Case {
    std::string url;
    DWORD chars;
    HRESULT result;
  };
  const Case cases[] = {
      {server_.Url("/missing.pdf"), MAX_PATH, INET_E_RESOURCE_NOT_FOUND},
      {"ftp://127.0.0.1/doc.pdf", MAX_PATH, INET_E_UNKNOWN_PROTOCOL},
      {"http://127.0.0.1:" + std::to_string(plat::test::LocalHttpServer::UnusedPort()) + "/d.pdf",
       MAX_PATH, INET_E_DOWNLOAD_FAILURE},
      {server_.Url("/doc.pdf"), 5, HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER)},
      {server_.Url("/doc.pdf"), 0, E_INVALIDARG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    std::u16string path;
    EXPECT_EQ(Download(c.url, &path, c.chars), c.result);
    EXPECT_EQ(CachedFiles(), 0u);
  }
}

// The caller's window waits for the download: a server that never finishes
// (answer held back, body fallen silent, body trickling a byte at a time so
// the receive limit never runs out) fails it at the whole-transfer limit. A
// download done within the limit is untouched by it.
TEST_F(UrlCache, AServerThatNeverFinishesFailsAtTheWaitedLimitLeavingNoFile) {
  // The release file is never made: the recorder holds each answer 10-20 s.
  plat::test::ScriptServer recorder(
      "http_recorder.py",
      {"--log", (folder_ / "requests.log").string(), "--release", (folder_ / "never").string()});
  ASSERT_TRUE(recorder.Start());
  const std::string slow = "http://127.0.0.1:" + std::to_string(recorder.port());
  const plat::test::WaitedLimit limit(1000);
  struct Case {
    std::string url;
    HRESULT result;
  };
  const Case cases[] = {
      {slow + "/held/fdf", INET_E_DOWNLOAD_FAILURE},
      {slow + "/stalled", INET_E_DOWNLOAD_FAILURE},
      {slow + "/trickle", INET_E_DOWNLOAD_FAILURE},
      {server_.Url("/big.bin"), S_OK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const auto start = std::chrono::steady_clock::now();
    std::u16string path;
    EXPECT_EQ(Download(c.url, &path), c.result);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    if (c.result == S_OK) {
      EXPECT_EQ(Slurp(plat::Utf16ToUtf8(path)), net_test::Pattern(1024 * 1024 + 3));
      std::filesystem::remove(plat::Utf16ToUtf8(path));
    }
    EXPECT_EQ(CachedFiles(), 0u);
  }
}

TEST_F(UrlCache, UnsafeNamesBecomePlainFileNames) {
  // The server answers 404 for a path leaving its folder; use the status
  // answer so the name alone is under test.
  server_.SetStatus(200);
  std::u16string dots, slashless, odd;
  ASSERT_EQ(Download(server_.Url("/a/..%2F..%2Fetc%2Fpasswd"), &dots), S_OK);
  ASSERT_EQ(Download(server_.Url(""), &slashless), S_OK);
  ASSERT_EQ(Download(server_.Url("/..."), &odd), S_OK);
  EXPECT_EQ(plat::Utf16ToUtf8(dots), (CacheFolder() / "_2F.._2Fetc_2Fpasswd").string());
  EXPECT_EQ(plat::Utf16ToUtf8(slashless), (CacheFolder() / "download").string());
  EXPECT_EQ(plat::Utf16ToUtf8(odd), (CacheFolder() / "download[1]").string());
}

// A cache folder named in bytes that are not UTF-8 (Latin-1 "\xe9") takes
// the download, and the file's name comes back carrying those bytes.
TEST_F(UrlCache, ACacheFolderNamedInBytesThatAreNotUtf8TakesTheDownload) {
  const std::string cache = home_.Path("c\xe9");
  setenv("XDG_CACHE_HOME", cache.c_str(), 1);  // the private home restores it
  std::u16string path;
  ASSERT_EQ(Download(server_.Url("/doc.pdf"), &path), S_OK);
  const std::string file = cache + "/kelstreader/urlcache/doc.pdf";
  EXPECT_EQ(plat::PosixPath(path.c_str()), file);
  EXPECT_EQ(Slurp(file), "%PDF-1.4\n%%EOF\n");
}

TEST(Hyperlinks, NoContainerNavigates) {
  EXPECT_EQ(HlinkSimpleNavigateToString(u"http://127.0.0.1/", nullptr, nullptr, nullptr, nullptr,
                                        nullptr, 0, 0),
            E_NOTIMPL);
}

}  // namespace
