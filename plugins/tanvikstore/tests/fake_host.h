// A reader in miniature for the plug-in's tests: it loads tanvikstore.ypi
// with LoadLibraryW, calls PlugInMain and the plug-in's procedures with host
// and handshake tables of its own, and serves a host function table server
// whose entries are recording implementations of the entries the plug-in
// calls. The tab the plug-in opens is a child window of a top-level frame of
// the test's UiSession; the message filters the plug-in registers run
// before that frame sees a message. One fake host at a time.
#ifndef PLUGINS_TANVIKSTORE_TESTS_FAKE_HOST_H_
#define PLUGINS_TANVIKSTORE_TESTS_FAKE_HOST_H_

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/hft/reader_plugin_abi.h"
#include "platform/system/win_types.h"
#include "platform/testing/ui_session.h"

namespace store_test {

class FakeHostApp;

class FakeHost {
 public:
  struct Document {
    std::u16string path;
    bool closed = false;
  };

  explicit FakeHost(plat::test::UiSession& ui);
  ~FakeHost();
  FakeHost(const FakeHost&) = delete;
  FakeHost& operator=(const FakeHost&) = delete;

  // Loads the library and calls PlugInMain; false when either fails.
  bool Load(const std::string& path);
  // The main procedure with a version and the host table; its answer.
  int32_t CallMainProc(int32_t version = READER_PLUGIN_HOST_VERSION);
  // The recorded handshake procedure; its answer (0 when none).
  int32_t CallHandshake(int32_t version = READER_PLUGIN_HOST_VERSION);
  // Stage 1, 2 or 3; its answer (-1 when the plug-in set none).
  int32_t Stage(int stage);
  // Load, main procedure, handshake and the three stages; stage 3's answer
  // (0 when an earlier step failed).
  int32_t Start(const std::string& path);
  // The unload procedure, then (with free_library) FreeLibrary.
  void Unload(bool free_library = true);
  bool Loaded() const { return module_ != nullptr; }
  // The server record, for code of the plug-in linked into the test.
  const Reader_HFTServer* Server() const { return &server_; }

  // The entries called, "category/index", in order.
  const std::vector<std::string>& Trace() const { return trace_; }
  void ClearTrace() { trace_.clear(); }
  // The trace without the string entries (17/x, 18/x) except those listed.
  std::vector<std::string> TraceWithout(const std::set<std::string>& kept) const;
  // GetEntry answers null for this entry from now on.
  void SetNullEntry(int32_t category, int32_t index) { null_entries_.insert({category, index}); }

  // What the plug-in registered.
  const std::string& PluginName() const { return plugin_name_; }
  HWND Frame() const { return frame_; }
  // The tab's view window (null until 20/57).
  HWND View() const { return view_; }
  const std::u16string& ViewTitle() const { return view_title_; }
  int32_t ViewShown() const { return view_show_; }
  HWND PluginMainWindow() const { return plugin_main_window_; }
  HFT_TitleLookup TitleLookup() const { return title_lookup_; }
  size_t FilterCount() const { return filters_.size(); }
  // Messages the view's own (the host's) procedure received.
  const std::vector<UINT>& ViewMessages() const { return view_messages_; }
  // Each message the filters were asked about, with their answer.
  const std::vector<std::pair<UINT, int32_t>>& FilterCalls() const { return filter_calls_; }
  const std::vector<std::u16string>& Log() const { return log_; }
  std::vector<UINT>& ViewMessagesForTest();

  // The tab's close request: the plug-in's callback first; a non-zero
  // answer destroys the view. Returns the callback's answer.
  int32_t CloseView();
  // 10000 and 10001 to the plug-in's main window, as the reader sends them.
  LRESULT SendAccountChanged(const std::u16string* previous_user, LPARAM code);
  LRESULT SendReadingProgress(const std::u16string& path, const std::u16string& progress);

  // What the entries answer.
  std::vector<Document> documents;  // 20/22, 20/23, 26/0, 26/3, 26/27
  bool signed_in = false;           // 20/78
  std::u16string user_name, token;
  int32_t sign_in_answer = 0;  // 20/79
  std::vector<int32_t> sign_in_calls;
  bool proxy_enabled = false;  // 20/83
  std::string proxy_server, proxy_user, proxy_password;
  int32_t cover_answer = 1;  // 20/88
  std::vector<std::pair<std::u16string, std::u16string>> cover_calls;
  std::set<std::u16string> open_ebooks;       // 20/90
  int32_t language_id = 49011;                // 21/3
  std::map<int32_t, std::u16string> strings;  // 21/6 before the module's table
  bool refuse_view = false;                   // 20/57 answers null

 private:
  friend class FakeHostApp;
  friend struct FakeEntries;
  void Record(int32_t category, int32_t index);
  void* Entry(int32_t category, int32_t index);
  int32_t RunFilters(MSG* message);

  plat::test::UiSession& ui_;
  std::unique_ptr<FakeHostApp> app_;
  HMODULE module_ = nullptr;
  Reader_PluginMainProc main_proc_ = nullptr;
  Reader_PluginHandshakeProc handshake_proc_ = nullptr;
  Reader_PluginStageProc stages_[3] = {nullptr, nullptr, nullptr};
  Reader_PluginUnloadProc unload_proc_ = nullptr;
  Reader_PluginHostTable host_table_{};
  Reader_PluginHandshakeTable handshake_table_{};
  Reader_HFTServer server_{};
  std::string plugin_data_ = "{fake-host-plugin}";
  std::string plugin_name_;
  // The entries of 17, 18, 20/83, 20/87 and 20/89 are called from the
  // plug-in's workers too.
  std::mutex record_mutex_;
  std::vector<std::string> trace_;
  std::set<std::pair<int32_t, int32_t>> null_entries_;
  HWND frame_ = nullptr;
  HWND view_ = nullptr;
  std::u16string view_title_;
  int32_t view_show_ = 0;
  Reader_PluginViewRecord view_record_{};
  HWND plugin_main_window_ = nullptr;
  HFT_TitleLookup title_lookup_ = nullptr;
  std::vector<Reader_PluginMessageFilterRecord> filters_;
  std::vector<UINT> view_messages_;
  std::vector<std::pair<UINT, int32_t>> filter_calls_;
  std::vector<std::u16string> log_;
};

}  // namespace store_test

#endif  // PLUGINS_TANVIKSTORE_TESTS_FAKE_HOST_H_
