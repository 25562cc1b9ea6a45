#include "platform/net/curl_library.h"

#include <dlfcn.h>

#include "base/kl_librarysymbol.h"

namespace curl_library_detail {

CURLcode FailGlobalInit(long) { return CURLE_FAILED_INIT; }
void IgnoreFree(void*) {}
CURL* FailEasyInit() { return nullptr; }
void IgnoreEasy(CURL*) {}
CURLcode FailEasySetopt(CURL*, CURLoption, ...) { return CURLE_FAILED_INIT; }
CURLcode FailEasyGetinfo(CURL*, CURLINFO, ...) { return CURLE_FAILED_INIT; }
CURLcode FailEasyPerform(CURL*) { return CURLE_FAILED_INIT; }
CURLcode FailEasyPause(CURL*, int) { return CURLE_FAILED_INIT; }
CURLM* FailMultiInit() { return nullptr; }
CURLMcode FailMultiCleanup(CURLM*) { return CURLM_INTERNAL_ERROR; }
CURLMcode FailMultiHandle(CURLM*, CURL*) { return CURLM_INTERNAL_ERROR; }
CURLMcode FailMultiPerform(CURLM*, int* running) {
  if (running) *running = 0;
  return CURLM_INTERNAL_ERROR;
}
CURLMcode FailMultiPoll(CURLM*, curl_waitfd*, unsigned, int, int* count) {
  if (count) *count = 0;
  return CURLM_INTERNAL_ERROR;
}
CURLMsg* FailMultiInfoRead(CURLM*, int* left) {
  if (left) *left = 0;
  return nullptr;
}
curl_slist* FailSlistAppend(curl_slist*, const char*) { return nullptr; }
void IgnoreSlist(curl_slist*) {}
CURLU* FailUrl() { return nullptr; }
void IgnoreUrl(CURLU*) {}
CURLUcode FailUrlGet(CURLU*, CURLUPart, char** part, unsigned) {
  if (part) *part = nullptr;
  return CURLUE_BAD_HANDLE;
}
CURLUcode FailUrlSet(CURLU*, CURLUPart, const char*, unsigned) { return CURLUE_BAD_HANDLE; }

constexpr CurlLibrary kMissing{
    FailGlobalInit,    IgnoreFree,      FailEasyInit,    IgnoreEasy,       IgnoreEasy,
    FailEasySetopt,    FailEasyGetinfo, FailEasyPerform, FailEasyPause,    FailMultiInit,
    FailMultiCleanup,  FailMultiHandle, FailMultiHandle, FailMultiPerform, FailMultiPoll,
    FailMultiInfoRead, FailSlistAppend, IgnoreSlist,     FailUrl,          IgnoreUrl,
    FailUrlGet,        FailUrlSet};

CurlLibrary Load() {
  // Kept open for the process: handles made through it may live as long.
  void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  if (!library) return kMissing;
  CurlLibrary c{};
  const bool complete =
      KL_ResolveSymbol(library, "curl_global_init", &c.global_init) &&
      KL_ResolveSymbol(library, "curl_free", &c.free) &&
      KL_ResolveSymbol(library, "curl_easy_init", &c.easy_init) &&
      KL_ResolveSymbol(library, "curl_easy_cleanup", &c.easy_cleanup) &&
      KL_ResolveSymbol(library, "curl_easy_reset", &c.easy_reset) &&
      KL_ResolveSymbol(library, "curl_easy_setopt", &c.easy_setopt) &&
      KL_ResolveSymbol(library, "curl_easy_getinfo", &c.easy_getinfo) &&
      KL_ResolveSymbol(library, "curl_easy_perform", &c.easy_perform) &&
      KL_ResolveSymbol(library, "curl_easy_pause", &c.easy_pause) &&
      KL_ResolveSymbol(library, "curl_multi_init", &c.multi_init) &&
      KL_ResolveSymbol(library, "curl_multi_cleanup", &c.multi_cleanup) &&
      KL_ResolveSymbol(library, "curl_multi_add_handle", &c.multi_add_handle) &&
      KL_ResolveSymbol(library, "curl_multi_remove_handle", &c.multi_remove_handle) &&
      KL_ResolveSymbol(library, "curl_multi_perform", &c.multi_perform) &&
      KL_ResolveSymbol(library, "curl_multi_poll", &c.multi_poll) &&
      KL_ResolveSymbol(library, "curl_multi_info_read", &c.multi_info_read) &&
      KL_ResolveSymbol(library, "curl_slist_append", &c.slist_append) &&
      KL_ResolveSymbol(library, "curl_slist_free_all", &c.slist_free_all) &&
      KL_ResolveSymbol(library, "curl_url", &c.url) &&
      KL_ResolveSymbol(library, "curl_url_cleanup", &c.url_cleanup) &&
      KL_ResolveSymbol(library, "curl_url_get", &c.url_get) &&
      KL_ResolveSymbol(library, "curl_url_set", &c.url_set);
  return complete ? c : kMissing;
}

}  // namespace curl_library_detail

const CurlLibrary& Curl() {
  static const CurlLibrary library = curl_library_detail::Load();
  return library;
}
