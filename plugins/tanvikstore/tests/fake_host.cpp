#include "plugins/tanvikstore/tests/fake_host.h"

#include <algorithm>
#include <cstring>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_app.h"
#include "platform/framework/fw_thread.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_module.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

namespace store_test {

namespace {

FakeHost* g_host = nullptr;

struct FakeWide {
  std::u16string text;
};
struct FakeBytes {
  std::string bytes;
};
struct FakeLanguage {
  HINSTANCE module = nullptr;
  int32_t id = 0;
};

FakeWide* W(HFT_WideString s) { return reinterpret_cast<FakeWide*>(s); }
FakeBytes* B(HFT_ByteString s) { return reinterpret_cast<FakeBytes*>(s); }
HFT_WideString ToHandle(FakeWide* s) { return reinterpret_cast<HFT_WideString>(s); }

LRESULT FrameProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcW(w, m, wp, lp); }

LRESULT ViewProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (g_host) g_host->ViewMessagesForTest().push_back(m);
  return DefWindowProcW(w, m, wp, lp);
}

constexpr char16_t kViewClass[] = u"StoreFakeHostView";

}  // namespace

// The host's side of the framework: its filters run before the frame's
// pre-translation, as the reader's application object runs them.
class FakeHostApp : public FwApp {
 public:
  explicit FakeHostApp(FakeHost* host) : host_(host) {}
  BOOL PreTranslateMessage(MSG* msg) override {
    if (host_->RunFilters(msg)) return TRUE;
    return FwApp::PreTranslateMessage(msg);
  }

 private:
  FakeHost* host_;
};

struct FakeEntries {
  static FakeHost& H() { return *g_host; }
  static void R(int32_t c, int32_t i) { H().Record(c, i); }

  static HFT_ByteString ByteNew() {
    R(17, 0);
    return reinterpret_cast<HFT_ByteString>(new FakeBytes);
  }
  static void ByteRelease(HFT_ByteString s) {
    R(17, 6);
    delete B(s);
  }
  static HFT_WideString WideNew() {
    R(18, 0);
    return ToHandle(new FakeWide);
  }
  static HFT_WideString WideFromText(const char16_t* text, int32_t length) {
    R(18, 2);
    auto* s = new FakeWide;
    if (text && length < 0)
      s->text = text;
    else if (text && length > 0)
      s->text.assign(text, static_cast<size_t>(length));
    return ToHandle(s);
  }
  static void WideRelease(HFT_WideString s) {
    R(18, 3);
    delete W(s);
  }
  static int32_t WideLength(HFT_WideString s) {
    R(18, 4);
    return s ? static_cast<int32_t>(W(s)->text.size()) : 0;
  }
  static const char16_t* WideBuffer(HFT_WideString s) {
    R(18, 42);
    return s ? W(s)->text.c_str() : u"";
  }
  static void WideFromLocal(HFT_ByteString bytes, HFT_WideString* out) {
    R(18, 45);
    if (!out || !*out) return;
    const CKL_WideString text = CKL_WideString::FromUTF8(bytes ? B(bytes)->bytes.c_str() : "");
    W(*out)->text.assign(static_cast<const char16_t*>(text), static_cast<size_t>(text.GetLength()));
  }

  static int32_t DocumentCount() {
    R(20, 22);
    return static_cast<int32_t>(H().documents.size());
  }
  static HFT_ReaderDocument Document(int32_t index) {
    R(20, 23);
    return reinterpret_cast<HFT_ReaderDocument>(&H().documents.at(static_cast<size_t>(index)));
  }
  static void* MainFrame() {
    R(20, 36);
    return H().frame_;
  }
  static void* OpenView(HFT_WideString title, int32_t show, const Reader_PluginViewRecord* record) {
    R(20, 57);
    FakeHost& host = H();
    if (host.refuse_view) return nullptr;
    host.view_title_ = title ? W(title)->text : u"";
    host.view_show_ = show;
    host.view_record_ = Reader_PluginViewRecord{};
    if (record)
      std::memcpy(&host.view_record_, record,
                  std::min<size_t>(record->size, sizeof(Reader_PluginViewRecord)));
    RECT client{};
    GetClientRect(host.frame_, &client);
    host.view_ = CreateWindowExW(0, reinterpret_cast<LPCWSTR>(kViewClass), nullptr,
                                 WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, client.right,
                                 client.bottom, host.frame_, nullptr, host.ui_.Instance(), nullptr);
    return host.view_;
  }
  static KL_BOOL AddFilter(const Reader_PluginMessageFilterRecord* record) {
    R(20, 69);
    Reader_PluginMessageFilterRecord copy{};
    if (record) std::memcpy(&copy, record, std::min<size_t>(record->size, sizeof(copy)));
    H().filters_.push_back(copy);
    return 1;
  }
  static KL_BOOL GetAccount(HFT_WideString* user, HFT_WideString* token) {
    R(20, 78);
    FakeHost& host = H();
    if (user && *user) W(*user)->text = host.signed_in ? host.user_name : u"";
    if (token && *token) W(*token)->text = host.signed_in ? host.token : u"";
    return host.signed_in ? 1 : 0;
  }
  static KL_BOOL LogIn(KL_BOOL force) {
    R(20, 79);
    H().sign_in_calls.push_back(force);
    return H().sign_in_answer;
  }
  static KL_BOOL SetMainWindow(void* window) {
    R(20, 80);
    H().plugin_main_window_ = static_cast<HWND>(window);
    return 1;
  }
  static KL_BOOL Proxy(HFT_ByteString* server, HFT_ByteString* user, HFT_ByteString* password) {
    R(20, 83);
    FakeHost& host = H();
    if (!host.proxy_enabled) return 0;
    if (server && *server) B(*server)->bytes = host.proxy_server;
    if (user && *user) B(*user)->bytes = host.proxy_user;
    if (password && *password) B(*password)->bytes = host.proxy_password;
    return 1;
  }
  static KL_BOOL TitleLookup(HFT_TitleLookup lookup) {
    R(20, 84);
    H().title_lookup_ = lookup;
    return 1;
  }
  static void Log(const char16_t* message) {
    R(20, 87);
    std::lock_guard<std::mutex> lock(H().record_mutex_);
    H().log_.push_back(message ? message : u"");
  }
  static KL_BOOL Cover(const char16_t* book, const char16_t* image) {
    R(20, 88);
    H().cover_calls.emplace_back(book ? book : u"", image ? image : u"");
    return H().cover_answer;
  }
  static void Query(HFT_WideString* out, const char16_t* action, const char16_t* type) {
    R(20, 89);
    if (out && *out)
      W(*out)->text = u"action=" + std::u16string(action ? action : u"") + u"&returnType=" +
                      std::u16string(type ? type : u"");
  }
  static KL_BOOL EbookOpen(const char16_t* path) {
    R(20, 90);
    return path && H().open_ebooks.count(path) ? 1 : 0;
  }
  static HFT_Localization LanguageNew(void* module) {
    R(21, 0);
    auto* language = new FakeLanguage;
    language->module = static_cast<HINSTANCE>(module);
    return reinterpret_cast<HFT_Localization>(language);
  }
  static void LanguageDestroy(HFT_Localization language) {
    R(21, 1);
    delete reinterpret_cast<FakeLanguage*>(language);
  }
  static void LanguageSet(HFT_Localization language, int32_t id) {
    R(21, 2);
    if (language) reinterpret_cast<FakeLanguage*>(language)->id = id;
  }
  static int32_t LanguageId() {
    R(21, 3);
    return H().language_id;
  }
  static uint32_t LanguageString(HFT_Localization language, int32_t id, char16_t* buffer,
                                 uint32_t bytes) {
    R(21, 6);
    if (!language) return 0;
    std::u16string text;
    if (auto found = H().strings.find(id); found != H().strings.end()) {
      text = found->second;
    } else {
      char16_t own[512] = {};
      const int length = LoadStringW(reinterpret_cast<FakeLanguage*>(language)->module,
                                     static_cast<UINT>(id), reinterpret_cast<LPWSTR>(own), 512);
      text.assign(own, length > 0 ? static_cast<size_t>(length) : 0);
    }
    const uint32_t size = static_cast<uint32_t>(text.size() * sizeof(char16_t));
    if (buffer && bytes >= size) std::memcpy(buffer, text.data(), size);
    return size;
  }
  static HFT_ReaderDocument DocumentOpen(const char16_t* path, const char*) {
    R(26, 0);
    H().documents.push_back({path ? path : u"", false});
    return reinterpret_cast<HFT_ReaderDocument>(&H().documents.back());
  }
  static KL_BOOL DocumentClose(HFT_ReaderDocument document, int32_t) {
    R(26, 3);
    if (document) reinterpret_cast<FakeHost::Document*>(document)->closed = true;
    return 0;
  }
  static void DocumentPath(HFT_ReaderDocument document, HFT_WideString* out) {
    R(26, 27);
    if (document && out && *out)
      W(*out)->text = reinterpret_cast<FakeHost::Document*>(document)->path;
  }

  static void* Get(int32_t category, int32_t index, void*) {
    return g_host ? g_host->Entry(category, index) : nullptr;
  }
};

namespace {

struct EntryRow {
  int32_t category, index;
  void* function;
};

template <typename F>
void* P(F f) {
  return reinterpret_cast<void*>(f);
}

const std::vector<EntryRow>& Entries() {
  using E = FakeEntries;
  static const std::vector<EntryRow> rows = {
      {17, 0, P(&E::ByteNew)},        {17, 6, P(&E::ByteRelease)},
      {18, 0, P(&E::WideNew)},        {18, 2, P(&E::WideFromText)},
      {18, 3, P(&E::WideRelease)},    {18, 4, P(&E::WideLength)},
      {18, 42, P(&E::WideBuffer)},    {18, 45, P(&E::WideFromLocal)},
      {20, 22, P(&E::DocumentCount)}, {20, 23, P(&E::Document)},
      {20, 36, P(&E::MainFrame)},     {20, 57, P(&E::OpenView)},
      {20, 69, P(&E::AddFilter)},     {20, 78, P(&E::GetAccount)},
      {20, 79, P(&E::LogIn)},         {20, 80, P(&E::SetMainWindow)},
      {20, 83, P(&E::Proxy)},         {20, 84, P(&E::TitleLookup)},
      {20, 87, P(&E::Log)},           {20, 88, P(&E::Cover)},
      {20, 89, P(&E::Query)},         {20, 90, P(&E::EbookOpen)},
      {21, 0, P(&E::LanguageNew)},    {21, 1, P(&E::LanguageDestroy)},
      {21, 2, P(&E::LanguageSet)},    {21, 3, P(&E::LanguageId)},
      {21, 6, P(&E::LanguageString)}, {26, 0, P(&E::DocumentOpen)},
      {26, 3, P(&E::DocumentClose)},  {26, 27, P(&E::DocumentPath)},
  };
  return rows;
}

}  // namespace

FakeHost::FakeHost(plat::test::UiSession& ui) : ui_(ui) {
  g_host = this;
  if (!FwGetThread()) app_ = std::make_unique<FakeHostApp>(this);
  WNDCLASSEXW view_class{};
  view_class.cbSize = sizeof(view_class);
  view_class.lpfnWndProc = ViewProc;
  view_class.hInstance = ui_.Instance();
  view_class.lpszClassName = reinterpret_cast<LPCWSTR>(kViewClass);
  RegisterClassExW(&view_class);
  frame_ = ui_.CreateTopLevel(u"Reader", FrameProc, {0, 0, 900, 700});
  server_.size = sizeof(server_);
  server_.GetEntry = &FakeEntries::Get;
  host_table_.GetHostVersion = [] { return int32_t{READER_PLUGIN_HOST_VERSION}; };
  host_table_.SetHandshakeProc = [](Reader_PluginHostTable*, Reader_PluginHandshakeProc proc) {
    g_host->handshake_proc_ = proc;
  };
  host_table_.GetHFTServer = []() -> void* { return &g_host->server_; };
  host_table_.GetPluginData = [](Reader_PluginHostTable*) -> void* {
    return g_host->plugin_data_.data();
  };
  handshake_table_.GetHostVersion = [] { return int32_t{READER_PLUGIN_HOST_VERSION}; };
  handshake_table_.GetAppName = []() -> const uint16_t* {
    return reinterpret_cast<const uint16_t*>(u"Pagory");
  };
  handshake_table_.SetName = [](Reader_PluginHandshakeTable*, const char* name) -> int32_t {
    g_host->plugin_name_ = name ? name : "";
    return 1;
  };
  handshake_table_.SetStage1Proc = [](Reader_PluginHandshakeTable*, Reader_PluginStageProc p) {
    g_host->stages_[0] = p;
  };
  handshake_table_.SetStage2Proc = [](Reader_PluginHandshakeTable*, Reader_PluginStageProc p) {
    g_host->stages_[1] = p;
  };
  handshake_table_.SetStage3Proc = [](Reader_PluginHandshakeTable*, Reader_PluginStageProc p) {
    g_host->stages_[2] = p;
  };
  handshake_table_.SetUnloadProc = [](Reader_PluginHandshakeTable*, Reader_PluginUnloadProc p) {
    g_host->unload_proc_ = p;
  };
}

FakeHost::~FakeHost() {
  if (module_) Unload();
  if (IsWindow(frame_)) DestroyWindow(frame_);
  ui_.RunUntilIdle();
  app_.reset();
  g_host = nullptr;
}

std::vector<UINT>& FakeHost::ViewMessagesForTest() { return view_messages_; }

void FakeHost::Record(int32_t category, int32_t index) {
  std::lock_guard<std::mutex> lock(record_mutex_);
  trace_.push_back(std::to_string(category) + "/" + std::to_string(index));
}

void* FakeHost::Entry(int32_t category, int32_t index) {
  if (null_entries_.count({category, index})) return nullptr;
  for (const EntryRow& row : Entries())
    if (row.category == category && row.index == index) return row.function;
  return nullptr;
}

int32_t FakeHost::RunFilters(MSG* message) {
  for (const Reader_PluginMessageFilterRecord& record : filters_) {
    if (!record.filter) continue;
    const int32_t answer = record.filter(record.user_data, message);
    filter_calls_.emplace_back(message->message, answer);
    if (answer) return answer;
  }
  return 0;
}

std::vector<std::string> FakeHost::TraceWithout(const std::set<std::string>& kept) const {
  std::vector<std::string> out;
  for (const std::string& call : trace_) {
    const bool string_entry = call.rfind("17/", 0) == 0 || call.rfind("18/", 0) == 0;
    if (!string_entry || kept.count(call)) out.push_back(call);
  }
  return out;
}

bool FakeHost::Load(const std::string& path) {
  const CKL_WideString wide = CKL_WideString::FromUTF8(path.c_str());
  module_ = LoadLibraryW(reinterpret_cast<LPCWSTR>(static_cast<const char16_t*>(wide)));
  if (!module_) return false;
  auto entry = reinterpret_cast<Reader_PlugInMainFunc>(GetProcAddress(module_, "PlugInMain"));
  if (!entry) return false;
  int32_t version = READER_PLUGIN_HOST_VERSION;
  return entry(&version, &main_proc_, plugin_data_.data()) != 0 && main_proc_;
}

int32_t FakeHost::CallMainProc(int32_t version) {
  return main_proc_ ? main_proc_(version, &host_table_, sizeof(host_table_)) : 0;
}

int32_t FakeHost::CallHandshake(int32_t version) {
  return handshake_proc_ ? handshake_proc_(version, &handshake_table_) : 0;
}

int32_t FakeHost::Stage(int stage) {
  Reader_PluginStageProc proc = stage >= 1 && stage <= 3 ? stages_[stage - 1] : nullptr;
  return proc ? proc() : -1;
}

int32_t FakeHost::Start(const std::string& path) {
  if (!Load(path) || !CallMainProc() || !CallHandshake()) return 0;
  if (Stage(1) != 1 || Stage(2) != 1) return 0;
  const int32_t answer = Stage(3);
  ui_.RunUntilIdle();
  return answer;
}

void FakeHost::Unload(bool free_library) {
  if (unload_proc_) unload_proc_();
  unload_proc_ = nullptr;
  for (auto& stage : stages_) stage = nullptr;
  handshake_proc_ = nullptr;
  main_proc_ = nullptr;
  filters_.clear();
  title_lookup_ = nullptr;
  if (free_library && module_) FreeLibrary(module_);
  if (free_library) module_ = nullptr;
}

int32_t FakeHost::CloseView() {
  if (!view_ || !view_record_.on_close) return 1;
  const int32_t answer = view_record_.on_close(view_record_.user_data, view_);
  if (answer) {
    DestroyWindow(view_);
    view_ = nullptr;
    ui_.RunUntilIdle();
  }
  return answer;
}

LRESULT FakeHost::SendAccountChanged(const std::u16string* previous_user, LPARAM code) {
  if (!plugin_main_window_) return 0;
  if (!previous_user) return SendMessageW(plugin_main_window_, 10000, 0, code);
  const CKL_WideString name(previous_user->c_str());
  return SendMessageW(plugin_main_window_, 10000, reinterpret_cast<WPARAM>(&name), code);
}

LRESULT FakeHost::SendReadingProgress(const std::u16string& path, const std::u16string& progress) {
  if (!plugin_main_window_) return 0;
  const CKL_WideString path_text(path.c_str());
  const CKL_WideString progress_text(progress.c_str());
  return SendMessageW(plugin_main_window_, 10001, reinterpret_cast<WPARAM>(&path_text),
                      reinterpret_cast<LPARAM>(&progress_text));
}

}  // namespace store_test
