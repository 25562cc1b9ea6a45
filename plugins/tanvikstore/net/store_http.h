// The plug-in's one client of the bookstore's service: a GET of the
// service endpoint followed by a query, over WinHTTP on a worker thread,
// that either collects the reply or streams it into a book file, resuming
// a partial file with a byte range, posting progress to a window and
// leaving a progress file behind when it stops early. Failures are shown
// in the plug-in's message box over the window, logged, and recorded as
// the last network error; nothing is returned but the collected reply.
#ifndef PLUGINS_TANVIKSTORE_NET_STORE_HTTP_H_
#define PLUGINS_TANVIKSTORE_NET_STORE_HTTP_H_

#include <cstdint>
#include <string>

#include "platform/system/win_types.h"

// A URL split for a request.
struct Store_UrlParts {
  std::u16string scheme;  // "http", or "https" for any other scheme
  std::u16string host;    // at most 259 characters
  WORD port = 0;          // the URL's own, 80 or 443 by default
  std::u16string path;    // the path with its query, at most 1299 characters
  // False when the URL cannot be split; the fields are then left empty.
  bool Split(const std::u16string& url);
};

// Streams into base_path ".tvf" (or ".epub" when that exists) with to_file,
// collects the reply with collect_reply. product is 0 for requests that
// are not book downloads. Runs on a worker thread; notify receives 0x403
// (posted) and 0x401 (sent), and parents the message boxes.
std::string Http_Download_File(HWND notify, const std::u16string& query, bool collect_reply,
                               bool to_file, const std::u16string& base_path, int32_t product);

// The first of Negotiate, NTLM, Passport, Digest that the set holds; 0
// when none (Basic alone gives 0).
DWORD Store_ChooseAuthScheme(DWORD supported);

// The query as logged: the value of its "token" parameter left out.
std::u16string Store_QueryForLog(const std::u16string& query);

#endif  // PLUGINS_TANVIKSTORE_NET_STORE_HTTP_H_
