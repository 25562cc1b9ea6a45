// A bought book's cover: fetched from the address its list entry gives
// into P N ".jpg", exactly as it came, and cut to the shelf's 110 x 150
// picture in P N "_cut.jpg" when asked.
#ifndef PLUGINS_TANVIKSTORE_NET_STORE_COVER_H_
#define PLUGINS_TANVIKSTORE_NET_STORE_COVER_H_

#include <cstdint>
#include <functional>
#include <string>

#include "platform/system/win_types.h"

// Deletes the old cover, then fetches url (its query and fragment are not
// sent; https addresses over TLS) into cover_path and, with crop, saves
// the cut. The HTTP status is not examined: whatever body arrives is kept.
// Failures leave the files missing or partial and record the last network
// error when the request could not be made.
void Store_DownloadCover(const std::u16string& url, const std::u16string& cover_path, int crop,
                         const std::u16string& cut_cover_path);

struct Store_CoverTask {
  int32_t product = 0;
  std::u16string url;
  std::u16string cover_path;
  std::u16string cut_cover_path;
  HWND owner = nullptr;
  int crop = 0;
  // The manager's end steps, run on the thread after the download.
  std::function<void(const Store_CoverTask&)> on_end;
};
// The thread procedure: takes over the task (a new'ed Store_CoverTask).
DWORD Store_CoverDownloadThread(LPVOID task);

#endif  // PLUGINS_TANVIKSTORE_NET_STORE_COVER_H_
