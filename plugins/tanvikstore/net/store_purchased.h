// The books the signed-in account has bought, fetched from the service in
// pages of 100 ("getBuyBookList") by a worker thread. Each page empties
// the module-wide purchased list and fills it with that page's entries;
// each entry is also kept as P N ".json" in the purchased folder for the
// bookshelf. The page window hears of every page through 0x406, sent, and
// takes records out of the list while it handles it.
#ifndef PLUGINS_TANVIKSTORE_NET_STORE_PURCHASED_H_
#define PLUGINS_TANVIKSTORE_NET_STORE_PURCHASED_H_

#include <cstdint>
#include <string>
#include <vector>

#include "platform/system/win_types.h"

// One bought book.
class CBuyBookInfo {
 public:
  std::u16string author;
  int32_t product = 0;
  int32_t full_size = 0;
  std::u16string cover_path;      // P N ".jpg"
  std::u16string cut_cover_path;  // P N "_cut.jpg"
  std::u16string cover_url;
  std::u16string book_name;
  std::u16string base_path;  // P N: the marker and the stem of the book's files
};

// The module-wide list. Written by the list thread only between its sent
// 0x406 messages; read by the page inside their handling.
std::vector<CBuyBookInfo>& Store_PurchasedList();

// What the list thread asks of the page (callable from the thread).
class IStore_PurchasedPage {
 public:
  virtual HWND PageWindow() = 0;
  // The service page at which the current grid page starts (1 first).
  virtual int GetPageCursor() = 0;
  // The service page of the next grid page, or -1 for none.
  virtual void SetNextPageCursor(int page) = 0;
  // The last total the page received, and how many items it holds.
  virtual int PageTotal() = 0;
  virtual int ItemCount() = 0;

 protected:
  ~IStore_PurchasedPage() = default;
};

// Reads one reply into the purchased list and the entry files of folder:
// "ebookTotalNum" (0 when absent) with status 0; -1 with status -1 and
// error_code set when "statusCode" is 1 (the reply is logged), -1 with
// status -3 when the reply is unreadable, its "statusCode" is another
// value, or a member has a type it cannot have. Never throws.
int Store_ReadPurchasedReply(const std::string& reply, const std::u16string& folder, int& status,
                             int& error_code);

// Fetches one page with the query through the transfer and reads it.
int Store_FetchPurchasedPage(int& status, int& error_code, HWND page, const std::u16string& query);

// The list thread's query for page k.
std::u16string Store_PurchasedQuery(int page);

// The list thread: parameter is the IStore_PurchasedPage.
DWORD Store_PurchasedListThread(LPVOID page);

#endif  // PLUGINS_TANVIKSTORE_NET_STORE_PURCHASED_H_
