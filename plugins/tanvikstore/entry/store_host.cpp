#include "plugins/tanvikstore/entry/store_host.h"

namespace store_host {

const Reader_HFTServer* g_server = nullptr;
void* g_plugin_data = nullptr;

}  // namespace store_host

// The entry Op of Category as its generated type, fetched now; null when
// no server is bound or the host has none there.
#define STORE_ENTRY(Category, Op)                                                 \
  (store_host::g_server && store_host::g_server->GetEntry                         \
       ? HFT_ENTRY(store_host::g_server, store_host::g_plugin_data, Category, Op) \
       : nullptr)

void Store_HostBind(const Reader_HFTServer* server, void* plugin_data) {
  store_host::g_server = server;
  store_host::g_plugin_data = plugin_data;
}

bool Store_HostIsBound() { return store_host::g_server != nullptr; }

HFT_ByteString Store_HostByteStringNew() {
  auto proc = STORE_ENTRY(ByteString, New);
  return proc ? proc() : nullptr;
}

void Store_HostByteStringRelease(HFT_ByteString string) {
  if (!string) return;
  if (auto proc = STORE_ENTRY(ByteString, Release)) proc(string);
}

HFT_WideString Store_HostWideStringNew() {
  auto proc = STORE_ENTRY(WideString, New);
  return proc ? proc() : nullptr;
}

HFT_WideString Store_HostWideStringNewFromText(const char16_t* text, int32_t length) {
  auto proc = STORE_ENTRY(WideString, NewFromText);
  return proc ? proc(text, length) : nullptr;
}

void Store_HostWideStringRelease(HFT_WideString string) {
  if (!string) return;
  if (auto proc = STORE_ENTRY(WideString, Release)) proc(string);
}

int32_t Store_HostWideStringGetLength(HFT_WideString string) {
  if (!string) return 0;
  auto proc = STORE_ENTRY(WideString, GetLength);
  return proc ? proc(string) : 0;
}

std::u16string Store_HostWideStringGetText(HFT_WideString string) {
  if (!string) return {};
  auto proc = STORE_ENTRY(WideString, GetBuffer);
  const char16_t* text = proc ? proc(string) : nullptr;
  return text ? std::u16string(text) : std::u16string();
}

void Store_HostWideStringFromLocalString(HFT_ByteString bytes, HFT_WideString* out) {
  if (auto proc = STORE_ENTRY(WideString, FromLocalString)) proc(bytes, out);
}

int32_t Store_HostGetDocumentCount() {
  auto proc = STORE_ENTRY(App, GetDocumentCount);
  return proc ? proc() : 0;
}

HFT_ReaderDocument Store_HostGetDocument(int32_t index) {
  auto proc = STORE_ENTRY(App, GetDocument);
  return proc ? proc(index) : nullptr;
}

HWND Store_HostGetMainFrameWindow() {
  auto proc = STORE_ENTRY(App, GetMainFrameWnd);
  return proc ? static_cast<HWND>(proc()) : nullptr;
}

HWND Store_HostOpenPluginView(HFT_WideString title, int32_t show,
                              const Reader_PluginViewRecord* record) {
  auto proc = STORE_ENTRY(App, OpenPluginView);
  return proc ? static_cast<HWND>(proc(title, show, record)) : nullptr;
}

int32_t Store_HostAddMessageFilter(const Reader_PluginMessageFilterRecord* record) {
  auto proc = STORE_ENTRY(App, AddMessageFilter);
  return proc ? proc(record) : 0;
}

int32_t Store_HostGetAccount(HFT_WideString* user_name, HFT_WideString* token) {
  auto proc = STORE_ENTRY(App, GetAccount);
  return proc ? proc(user_name, token) : 0;
}

int32_t Store_HostSignIn(int32_t force) {
  auto proc = STORE_ENTRY(App, LogIn);
  return proc ? proc(force) : 0;
}

int32_t Store_HostSetPluginMainWindow(HWND window) {
  auto proc = STORE_ENTRY(App, SetPluginMainWnd);
  return proc ? proc(window) : 0;
}

int32_t Store_HostGetProxySettings(HFT_ByteString* server, HFT_ByteString* user,
                                   HFT_ByteString* password) {
  auto proc = STORE_ENTRY(App, GetProxySettings);
  return proc ? proc(server, user, password) : 0;
}

int32_t Store_HostSetTitleLookup(HFT_TitleLookup lookup) {
  auto proc = STORE_ENTRY(App, SetTitleLookup);
  return proc ? proc(lookup) : 0;
}

void Store_HostLog(const char16_t* message) {
  if (auto proc = STORE_ENTRY(App, Log)) proc(message);
}

int32_t Store_HostMakeBookCover(const char16_t* book_path, const char16_t* image_path) {
  auto proc = STORE_ENTRY(App, RenderBookCover);
  return proc ? proc(book_path, image_path) : 0;
}

void Store_HostBuildServiceQuery(HFT_WideString* out, const char16_t* action,
                                 const char16_t* return_type) {
  if (auto proc = STORE_ENTRY(App, BuildServiceQuery)) proc(out, action, return_type);
}

int32_t Store_HostIsEbookOpen(const char16_t* path) {
  auto proc = STORE_ENTRY(App, IsEbookOpen);
  return proc ? proc(path) : 0;
}

HFT_Localization Store_HostNewLanguage(void* module) {
  auto proc = STORE_ENTRY(Localization, New);
  return proc ? proc(module) : nullptr;
}

void Store_HostDestroyLanguage(HFT_Localization language) {
  if (auto proc = STORE_ENTRY(Localization, Destroy)) proc(language);
}

void Store_HostSetLanguage(HFT_Localization language, int32_t language_id) {
  if (auto proc = STORE_ENTRY(Localization, SetLanguage)) proc(language, language_id);
}

int32_t Store_HostGetLanguageId() {
  auto proc = STORE_ENTRY(Localization, GetLanguage);
  return proc ? proc() : 0;
}

uint32_t Store_HostGetLanguageString(HFT_Localization language, int32_t id, char16_t* buffer,
                                     uint32_t buffer_bytes) {
  auto proc = STORE_ENTRY(Localization, LoadString);
  return proc ? proc(language, id, buffer, buffer_bytes) : 0;
}

HFT_ReaderDocument Store_HostOpenDocument(const char16_t* path, const char* password) {
  auto proc = STORE_ENTRY(ReaderDocument, Open);
  return proc ? proc(path, password) : nullptr;
}

int32_t Store_HostCloseDocument(HFT_ReaderDocument document, int32_t flag) {
  auto proc = STORE_ENTRY(ReaderDocument, Close);
  return proc ? proc(document, flag) : 0;
}

void Store_HostGetDocumentPath(HFT_ReaderDocument document, HFT_WideString* out) {
  if (auto proc = STORE_ENTRY(ReaderDocument, GetPath)) proc(document, out);
}
