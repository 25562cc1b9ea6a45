// A bought book's files in the purchased folder, the account values every
// store request carries, and the thread that downloads one book.
//
// Product N's files, with P the purchased folder and P N the base path:
// P N the completion marker (empty), P N ".tvf" the book (or P N ".epub"
// when that exists), P N ".download_process" the progress file "%d|%s"
// (percentage and user name) from before the first request until the
// book is complete, P N ".json" its list entry, P N ".jpg" and
// P N "_cut.jpg" its cover and the cover's cut.
#ifndef PLUGINS_TANVIKSTORE_NET_STORE_DOWNLOAD_H_
#define PLUGINS_TANVIKSTORE_NET_STORE_DOWNLOAD_H_

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/system/win_types.h"

// Messages to a download's window (WM_USER based).
inline constexpr UINT kStoreBookComplete = 0x401;   // sent: wParam product
inline constexpr UINT kStoreBookProgress = 0x403;   // posted: wParam product, lParam percent
inline constexpr UINT kStoreDownloadEvent = 0x405;  // posted or sent: see the manager
inline constexpr UINT kStoreListProgress = 0x406;   // sent: wParam code, lParam value

// The values the transfers of one loaded plug-in share. The flags are read
// between chunks by the workers and written by the UI thread; an old value
// is tolerated for one chunk or one wake-up. A stop sets its flag, then
// ends the running transfers through Store_StopTransfers.
struct Store_DownloadShared {
  std::atomic<int> downloads_enabled{0};
  std::atomic<int> stop_all{0};
  std::atomic<int> batch{0};
  std::atomic<int32_t> cancelled_product{-1};
  std::atomic<DWORD> last_network_error{0};
};
Store_DownloadShared& Store_Downloads();

// The account and folders of the last Store_InitDownloadFolders (copies:
// the UI thread may set them anew while workers read).
std::u16string Store_DownloadUserName();
std::u16string Store_DownloadToken();
// "<data folder>purchased/"; empty before the first successful call.
std::u16string Store_PurchasedFolder();
// For tests: sets the account values as a sign-in would.
void Store_SetDownloadAccount(const std::u16string& user_name, const std::u16string& token);

// Asks the reader who is signed in; false when nobody is (nothing else is
// done). Otherwise keeps the user name and token and the reader's common
// parameters of the book file and purchased list requests, names the
// purchased and movie folders under the data folder and creates both. UI
// thread: the workers' queries are made from what it keeps.
bool Store_InitDownloadFolders();
// The common parameters of the purchased list request kept by the last
// Store_InitDownloadFolders.
std::u16string Store_PurchasedCommonParameters();

// Creates base_path ".download_process" with "0|<user name>" when it does
// not exist (created exclusively: an existing file, even one that appears
// meanwhile, is left alone). A file that cannot be made is skipped.
void Store_EnsureProgressFile(const std::u16string& base_path);

// The text of the progress file "%d|%s".
std::string Store_ProgressText(int percent, const std::u16string& user_name);

// The token as a query value: its UTF-8 bytes percent-encoded except
// ASCII letters, digits and "-._~".
std::u16string Store_EncodeQueryValue(const std::u16string& value);

// One book to download; on_end runs on the thread after the transfer (the
// manager's end steps), then the task is freed.
struct Store_BookTask {
  int32_t product = 0;
  HWND notify = nullptr;
  std::function<void(int32_t product, HWND notify)> on_end;
};
// The thread procedure: takes over the task (a new'ed Store_BookTask).
DWORD Store_BookDownloadThread(LPVOID task);
// The query of "getBookFile" for a product, with the common parameters
// kept by the last Store_InitDownloadFolders.
std::u16string Store_BookFileQuery(int32_t product);

#endif  // PLUGINS_TANVIKSTORE_NET_STORE_DOWNLOAD_H_
