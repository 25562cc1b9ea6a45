// Every call the plug-in makes into the reader: one helper per host
// function table entry, so that no other file touches the server. Each
// helper fetches its entry anew from the server (nothing is cached) and,
// when the host has no function there, answers that entry's failure value
// (null, 0, an empty text) without calling anything.
//
// The server and the plug-in's data block are bound once by the main
// procedure, before any stage runs; the helpers of 20/83 and 20/87 may
// then be called from the plug-in's worker threads, the rest on the UI
// thread only (20/89 too: the reader builds its answer from the signed-in
// account's strings, which its UI thread owns).
#ifndef PLUGINS_TANVIKSTORE_ENTRY_STORE_HOST_H_
#define PLUGINS_TANVIKSTORE_ENTRY_STORE_HOST_H_

#include <cstdint>
#include <string>

#include "app/hft/reader_plugin_abi.h"
#include "platform/system/win_types.h"

// Binds the server record the host handed out (borrowed: the host keeps it
// for the plug-in's life) and the data block passed back on every fetch.
void Store_HostBind(const Reader_HFTServer* server, void* plugin_data);
// True once a server is bound.
bool Store_HostIsBound();

// Strings (categories 17 and 18). Host strings are made and destroyed only
// through these; Store_HostWide below owns one.
HFT_ByteString Store_HostByteStringNew();                                              // 17/0
void Store_HostByteStringRelease(HFT_ByteString string);                               // 17/6
HFT_WideString Store_HostWideStringNew();                                              // 18/0
HFT_WideString Store_HostWideStringNewFromText(const char16_t* text, int32_t length);  // 18/2
void Store_HostWideStringRelease(HFT_WideString string);                               // 18/3
int32_t Store_HostWideStringGetLength(HFT_WideString string);                          // 18/4
// The string's characters copied out (18/42); empty for a null string.
std::u16string Store_HostWideStringGetText(HFT_WideString string);
void Store_HostWideStringFromLocalString(HFT_ByteString bytes, HFT_WideString* out);  // 18/45

// The application (category 20).
int32_t Store_HostGetDocumentCount();                     // 20/22
HFT_ReaderDocument Store_HostGetDocument(int32_t index);  // 20/23
HWND Store_HostGetMainFrameWindow();                      // 20/36
// The tab's view window, or null when the host could not open it.
HWND Store_HostOpenPluginView(HFT_WideString title, int32_t show,
                              const Reader_PluginViewRecord* record);                // 20/57
int32_t Store_HostAddMessageFilter(const Reader_PluginMessageFilterRecord* record);  // 20/69
int32_t Store_HostGetAccount(HFT_WideString* user_name, HFT_WideString* token);      // 20/78
int32_t Store_HostSignIn(int32_t force);                                             // 20/79
int32_t Store_HostSetPluginMainWindow(HWND window);                                  // 20/80
int32_t Store_HostGetProxySettings(HFT_ByteString* server, HFT_ByteString* user,
                                   HFT_ByteString* password);  // 20/83
int32_t Store_HostSetTitleLookup(HFT_TitleLookup lookup);      // 20/84
// One log line, taken literally (format it first with Store_FormatWide).
void Store_HostLog(const char16_t* message);                                             // 20/87
int32_t Store_HostMakeBookCover(const char16_t* book_path, const char16_t* image_path);  // 20/88
void Store_HostBuildServiceQuery(HFT_WideString* out, const char16_t* action,
                                 const char16_t* return_type);  // 20/89
int32_t Store_HostIsEbookOpen(const char16_t* path);            // 20/90

// Languages (category 21).
HFT_Localization Store_HostNewLanguage(void* module);                        // 21/0
void Store_HostDestroyLanguage(HFT_Localization language);                   // 21/1
void Store_HostSetLanguage(HFT_Localization language, int32_t language_id);  // 21/2
int32_t Store_HostGetLanguageId();                                           // 21/3
// The text's size in bytes; copied into buffer when it is big enough.
uint32_t Store_HostGetLanguageString(HFT_Localization language, int32_t id, char16_t* buffer,
                                     uint32_t buffer_bytes);  // 21/6

// The reader's documents (category 26).
HFT_ReaderDocument Store_HostOpenDocument(const char16_t* path, const char* password);  // 26/0
int32_t Store_HostCloseDocument(HFT_ReaderDocument document, int32_t flag);             // 26/3
void Store_HostGetDocumentPath(HFT_ReaderDocument document, HFT_WideString* out);       // 26/27

// A host wide string for the length of a block: made empty (18/0) or from
// a text (18/2), destroyed (18/3) with the holder. Get() may be null when
// the host could not make one.
class Store_HostWide {
 public:
  Store_HostWide() : string_(Store_HostWideStringNew()) {}
  explicit Store_HostWide(const std::u16string& text)
      : string_(Store_HostWideStringNewFromText(text.c_str(), static_cast<int32_t>(text.size()))) {}
  ~Store_HostWide() { Store_HostWideStringRelease(string_); }
  Store_HostWide(const Store_HostWide&) = delete;
  Store_HostWide& operator=(const Store_HostWide&) = delete;

  HFT_WideString Get() const { return string_; }
  // For the entries that fill a string through its address.
  HFT_WideString* Address() { return &string_; }
  std::u16string Text() const { return Store_HostWideStringGetText(string_); }

 private:
  HFT_WideString string_;
};

#endif  // PLUGINS_TANVIKSTORE_ENTRY_STORE_HOST_H_
