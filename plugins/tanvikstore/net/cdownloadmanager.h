// The downloads of the bought-not-downloaded page: a queue of books and a
// queue of covers, each served by a dispatcher thread that starts one
// worker per item, at most five at a time, and the purchased-list thread.
// The page drives it from the UI thread and hears of progress through the
// messages of store_download.h sent or posted to its window:
//   0x405 (N, 1)   posted: book N's thread has ended, whatever the outcome
//   0x405 (0, 2)   posted: the service could not be reached; queue emptied
//   0x405 (0, -1)  sent: batch mode, nothing waiting and nothing running
//   0x405 (N, -2)  posted: book N's cover thread has ended
//   0x405 (0, 0)   posted: nobody is signed in; the list was not requested
//
// The queues, their locks (book before cover, never the other way) and
// events are one set per loaded plug-in, shared by every manager.
#ifndef PLUGINS_TANVIKSTORE_NET_CDOWNLOADMANAGER_H_
#define PLUGINS_TANVIKSTORE_NET_CDOWNLOADMANAGER_H_

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/system/win_types.h"
#include "plugins/tanvikstore/net/store_purchased.h"

class CDownloadManager {
 public:
  static constexpr int kMaxRunning = 5;

  CDownloadManager() = default;
  ~CDownloadManager();
  CDownloadManager(const CDownloadManager&) = delete;
  CDownloadManager& operator=(const CDownloadManager&) = delete;

  // Stores the owner; with start_threads lets both dispatchers run. They
  // start with the first work (at once when some is queued already), so a
  // page that is only shown makes no threads.
  void Start(HWND owner, bool start_threads);
  // Wakes both dispatchers to end, stops running transfers at once (their
  // files stay as a pause leaves them) and waits for
  // the dispatchers and for the list threads this manager started, which
  // call their page back, delivering what they send meanwhile.
  void Stop();

  void EnqueueBook(int32_t product);
  // 0 pauses everything (the queue is emptied, running transfers end at
  // once); answers !enabled.
  bool SetDownloadsEnabled(bool enabled);
  // Drops the book from the queue and ends its running transfer at once.
  void CancelBook(int32_t product);
  // The waiting books, then the running ones.
  std::deque<int32_t> GetQueuedBooks();
  // Queues every one of the books (the page's visible items, in order)
  // that is neither queued, running nor complete, and its cover when it
  // has neither cover file; reports 0x405 (0, -1) once all are done.
  void DownloadAll(const std::vector<CBuyBookInfo>& visible);
  // Queues a cover at the end (append) or before all others.
  void EnqueueCover(int32_t product, const std::u16string& url, const std::u16string& cover_path,
                    int crop, const std::u16string& cut_cover_path, bool append);
  void SignalCoverQueue();
  // For tests: the products of the waiting covers, in order.
  std::vector<int32_t> GetQueuedCovers();
  // Prepares the folders and starts the list thread for page; -1 (with
  // 0x405 (0, 0) posted) when nobody is signed in, -1 also when no thread
  // could be started. Borrowed: page must live until Stop (or the
  // manager's end) has returned.
  int StartPurchasedList(IStore_PurchasedPage* page);
  std::vector<CBuyBookInfo>& GetPurchasedList() { return Store_PurchasedList(); }

  // Stops every running transfer and every started manager as Stop does
  // (the plug-in's unload, before it waits for the remaining workers). UI
  // thread.
  static void StopAll();

 private:
  // Starts both dispatchers when they may run and have not started yet.
  void StartDispatchers();
  // Waits for every list thread started here to be done with its page.
  void WaitForLists();

  HWND owner_ = nullptr;
  bool dispatching_ = false;  // Start with start_threads, until Stop
  HANDLE book_dispatcher_ = nullptr;
  HANDLE cover_dispatcher_ = nullptr;
  // One manual-reset event per list thread started here, set when the
  // thread is done with its page (the thread registry owns the threads).
  std::vector<HANDLE> list_ends_;
};

#endif  // PLUGINS_TANVIKSTORE_NET_CDOWNLOADMANAGER_H_
