// The plug-in's network tests' common ground: the fake store on the
// loopback address with its catalogue and request log, the endpoint
// setting pointing at it, a signed-in fake host, and a page window that
// records what the workers tell it.
#ifndef PLUGINS_TANVIKSTORE_TESTS_STORE_NET_SUPPORT_H_
#define PLUGINS_TANVIKSTORE_TESTS_STORE_NET_SUPPORT_H_

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/net/tests/net_test_support.h"
#include "platform/settings/reg_api.h"
#include "platform/testing/script_server.h"
#include "platform/testing/ui_session.h"
#include "plugins/tanvikstore/entry/store_host.h"
#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/net/store_download.h"
#include "plugins/tanvikstore/net/store_http.h"
#include "plugins/tanvikstore/tests/fake_host.h"
#include "plugins/tanvikstore/tests/store_test_support.h"
#include "plugins/tanvikstore/ui/cmessageboxdlg.h"
#include "plugins/tanvikstore/ui/cstoreview.h"

namespace store_test {

using fs::path;
using plat::test::RecordedRequest;
using plat::test::ScriptServer;

inline constexpr char16_t kInstallationKey[] = u"Software\\Policies\\Kelst\\Reader\\Installation";

// What a page window hears from the workers; message boxes are answered
// here, their texts recorded, instead of being shown.
class Listener : public CStoreWnd {
 public:
  std::mutex mutex;
  std::vector<int> progress;
  std::vector<int> completed;
  std::vector<std::u16string> boxes;
  std::vector<std::pair<int, int>> events;  // 0x405
  std::vector<std::pair<int, int>> lists;   // 0x406
  // Runs as 0x406 is handled (the grid takes its records there).
  std::function<void(int code, int value)> on_list;

  template <typename T>
  T Locked(const T& field) {
    std::lock_guard<std::mutex> lock(mutex);
    return field;
  }

  std::vector<int> Progress() {
    std::lock_guard<std::mutex> lock(mutex);
    return progress;
  }

 protected:
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    std::lock_guard<std::mutex> lock(mutex);
    if (message == kStoreBookProgress) {
      progress.push_back(static_cast<int>(lParam));
    } else if (message == kStoreBookComplete) {
      completed.push_back(static_cast<int>(wParam));
    } else if (message == kStoreDownloadEvent) {
      events.emplace_back(static_cast<int>(wParam), static_cast<int>(lParam));
    } else if (message == kStoreListProgress) {
      lists.emplace_back(static_cast<int>(wParam), static_cast<int>(lParam));
      if (on_list) on_list(static_cast<int>(wParam), static_cast<int>(lParam));
    } else if (message == kStoreMessageBoxRequest) {
      auto* request = reinterpret_cast<CStoreMessageBoxRequest*>(lParam);
      boxes.emplace_back(request->text);
      request->result = 1;
    } else {
      return FALSE;
    }
    *result = 0;
    return TRUE;
  }
};

class StoreNetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Store_HostBind(host_.Server(), nullptr);
    host_.signed_in = true;
    host_.user_name = u"u";
    host_.token = u"TOKEN";
    fs::create_directories(served_);
    source_ = net_test::Pattern(10000);
    WriteFile(served_ / "1001.bin", source_);
    Catalogue(R"({"books": {"1001": ")" + (served_ / "1001.bin").string() + R"("}})");
    ASSERT_TRUE(store_.Start());
    SetEndpoint(u"http://127.0.0.1:" + Port() + u"/mobile/api.do");
    ASSERT_TRUE(Store_InitDownloadFolders());
    base_ = data_.Ebook() / "purchased" / "1001";
    ASSERT_TRUE(listener_.CreateEx(0, nullptr, u"page", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0));
    Store_Downloads().stop_all = 0;
    Store_Downloads().cancelled_product = -1;
  }
  void TearDown() override {
    listener_.DestroyWindow();
    store_.Stop();
    RegDeleteTreeW(HKEY_CURRENT_USER, kInstallationKey);
    Store_HostBind(nullptr, nullptr);
    Store_Downloads().stop_all = 0;
    Store_Downloads().cancelled_product = -1;
  }
  std::u16string Port() { return Store_Utf8ToWide(std::to_string(store_.port())); }
  void SetEndpoint(const std::u16string& value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kInstallationKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, u"BookstoreApiURL", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(char16_t)));
    RegCloseKey(key);
  }
  void Catalogue(const std::string& json) { WriteFile(served_ / "catalogue.json", json); }
  std::string BookCatalogue(const std::string& extra) {
    return R"({"books": {"1001": ")" + (served_ / "1001.bin").string() + "\"}" + extra + "}";
  }
  std::u16string Base() const { return Store_Utf8ToWide(base_.string()); }
  std::string File(const std::string& suffix) { return ReadFile(base_.string() + suffix); }
  bool Exists(const std::string& suffix) {
    return fs::exists(fs::symlink_status(base_.string() + suffix));
  }
  std::vector<RecordedRequest> Requests() { return plat::test::ReadRecorderLog(log_.string()); }

  // Runs work on a worker while this thread handles the listener's
  // messages; until_started, when given, runs once the predicate holds.
  void OnWorker(std::function<void()> work, std::function<bool()> wait_for = nullptr,
                std::function<void()> then = nullptr) {
    std::atomic<bool> done{false};
    std::thread worker([&] {
      work();
      done = true;
    });
    if (wait_for) {
      EXPECT_TRUE(ui_.RunUntil(wait_for, std::chrono::seconds(20)));
      then();
    }
    EXPECT_TRUE(ui_.RunUntil([&] { return done.load(); }, std::chrono::seconds(30)));
    worker.join();
    ui_.RunUntilIdle();
  }
  void DownloadBook() {
    OnWorker([this] {
      auto* task = new Store_BookTask{1001, listener_.m_hWnd, nullptr};
      Store_BookDownloadThread(task);
    });
  }
  void Transfer() {
    OnWorker([this] {
      Http_Download_File(listener_.m_hWnd, Store_BookFileQuery(1001), false, true, Base(), 1001);
    });
  }
  void Release() { WriteFile(served_ / "release", ""); }

  net_test::ProxyEnvironment proxies_;
  DataHome data_;
  plat::test::UiSession ui_;
  FakeHost host_{ui_};
  path served_ = data_.Root() / "served";
  path log_ = served_ / "requests.log";
  ScriptServer store_{
      std::string(PAGORY_STORE_TESTS_DIR) + "/fake_store.py",
      {"--log", log_.string(), "--catalogue", (served_ / "catalogue.json").string()}};
  Listener listener_;
  std::string source_;
  path base_;
};

}  // namespace store_test

#endif  // PLUGINS_TANVIKSTORE_TESTS_STORE_NET_SUPPORT_H_
