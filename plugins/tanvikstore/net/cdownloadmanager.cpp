#include "plugins/tanvikstore/net/cdownloadmanager.h"

#include <algorithm>
#include <mutex>

#include "platform/net/winhttp_api.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win_message.h"
#include "plugins/tanvikstore/entry/store_threads.h"
#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/net/store_cover.h"
#include "plugins/tanvikstore/net/store_download.h"
#include "plugins/tanvikstore/net/store_transfer.h"

namespace store_manager {

// The queue state of the loaded plug-in.
struct Queues {
  std::mutex book_lock;
  std::deque<int32_t> books;
  std::deque<int32_t> running_books;
  int running_book_count = 0;
  HANDLE book_event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HANDLE book_exit = CreateEventW(nullptr, FALSE, FALSE, nullptr);

  std::mutex cover_lock;
  std::vector<Store_CoverTask> covers;
  std::deque<int32_t> running_covers;
  int running_cover_count = 0;
  HANDLE cover_event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HANDLE cover_exit = CreateEventW(nullptr, FALSE, FALSE, nullptr);

  Queues() = default;
  Queues(const Queues&) = delete;
  Queues& operator=(const Queues&) = delete;
  // At the module's unload, when every thread has been joined.
  ~Queues() {
    for (HANDLE event : {book_event, book_exit, cover_event, cover_exit})
      if (event) CloseHandle(event);
  }
};

// The managers whose dispatchers run (UI thread only).
std::vector<CDownloadManager*>& Started() {
  static std::vector<CDownloadManager*> managers;
  return managers;
}

Queues& Q() {
  static Queues queues;  // lives as long as the module
  return queues;
}

template <typename Container>
void RemoveFirst(Container& items, int32_t product) {
  auto it = std::find(items.begin(), items.end(), product);
  if (it != items.end()) items.erase(it);
}

template <typename Container>
bool Holds(const Container& items, int32_t product) {
  return std::find(items.begin(), items.end(), product) != items.end();
}

bool StartThread(LPTHREAD_START_ROUTINE routine, LPVOID parameter) {
  HANDLE thread = CreateThread(nullptr, 0, routine, parameter, 0, nullptr);
  Store_ThreadRegistry::Add(thread);
  return thread != nullptr;
}

// The end steps of a book thread.
void BookEnded(int32_t product, HWND owner) {
  Queues& q = Q();
  Store_DownloadShared& shared = Store_Downloads();
  {
    std::lock_guard<std::mutex> lock(q.book_lock);
    --q.running_book_count;
    RemoveFirst(q.running_books, product);
  }
  PostMessageW(owner, kStoreDownloadEvent, static_cast<WPARAM>(product), 1);
  const DWORD error = shared.last_network_error.load();
  if (error == ERROR_WINHTTP_CONNECTION_ERROR || error == ERROR_WINHTTP_CANNOT_CONNECT) {
    {
      std::lock_guard<std::mutex> lock(q.book_lock);
      q.books.clear();
    }
    PostMessageW(owner, kStoreDownloadEvent, 0, 2);
  }
  if (!shared.stop_all.load() && shared.downloads_enabled.load()) SetEvent(q.book_event);
}

void CoverEnded(const Store_CoverTask& task) {
  Queues& q = Q();
  {
    std::lock_guard<std::mutex> lock(q.cover_lock);
    --q.running_cover_count;
    RemoveFirst(q.running_covers, task.product);
  }
  PostMessageW(task.owner, kStoreDownloadEvent, static_cast<WPARAM>(task.product),
               static_cast<LPARAM>(-2));
  SetEvent(q.cover_event);
}

DWORD BookDispatchThread(LPVOID parameter) {
  HWND owner = static_cast<HWND>(parameter);
  Queues& q = Q();
  Store_DownloadShared& shared = Store_Downloads();
  for (;;) {
    if (WaitForSingleObject(q.book_event, INFINITE) != WAIT_OBJECT_0) continue;
    if (WaitForSingleObject(q.book_exit, 0) == WAIT_OBJECT_0) return 0;
    size_t waiting;
    {
      std::lock_guard<std::mutex> lock(q.book_lock);
      waiting = q.books.size();
    }
    shared.last_network_error = 0;
    for (;;) {
      int32_t product;
      {
        std::lock_guard<std::mutex> lock(q.book_lock);
        if (q.books.empty() || q.running_book_count >= CDownloadManager::kMaxRunning) {
          waiting = q.books.size();
          break;
        }
        product = q.books.front();
        q.books.pop_front();
        q.running_books.push_back(product);
        ++q.running_book_count;
      }
      StartThread(&Store_BookDownloadThread, new Store_BookTask{product, owner, &BookEnded});
    }
    bool idle;
    {
      std::lock_guard<std::mutex> lock(q.book_lock);
      idle = q.running_books.empty() && waiting == 0;
    }
    if (shared.batch.load() && idle)
      SendMessageW(owner, kStoreDownloadEvent, 0, static_cast<LPARAM>(-1));
  }
}

// A list thread and the event it sets once it no longer calls its page.
struct ListTask {
  IStore_PurchasedPage* page;
  HANDLE done;
};

DWORD ListThread(LPVOID parameter) {
  const ListTask task = *static_cast<ListTask*>(parameter);
  delete static_cast<ListTask*>(parameter);
  Store_PurchasedListThread(task.page);
  SetEvent(task.done);
  return 0;
}

DWORD CoverDispatchThread(LPVOID) {
  Queues& q = Q();
  for (;;) {
    if (WaitForSingleObject(q.cover_event, INFINITE) != WAIT_OBJECT_0) continue;
    if (WaitForSingleObject(q.cover_exit, 0) == WAIT_OBJECT_0) return 0;
    Store_Downloads().last_network_error = 0;
    for (;;) {
      Store_CoverTask* task;
      {
        std::lock_guard<std::mutex> lock(q.cover_lock);
        if (q.covers.empty() || q.running_cover_count > CDownloadManager::kMaxRunning - 1) break;
        task = new Store_CoverTask(q.covers.front());
        q.covers.erase(q.covers.begin());
        ++q.running_cover_count;
        q.running_covers.push_back(task->product);
      }
      task->on_end = &CoverEnded;
      StartThread(&Store_CoverDownloadThread, task);
    }
  }
}

}  // namespace store_manager

CDownloadManager::~CDownloadManager() {
  Stop();
  std::erase(store_manager::Started(), this);
}

void CDownloadManager::WaitForLists() {
  if (list_ends_.empty()) return;
  for (HANDLE done : list_ends_) {
    plat::WaitDeliveringSends(1, &done, FALSE, INFINITE);
    CloseHandle(done);
  }
  list_ends_.clear();
}

void CDownloadManager::StopAll() {
  // Whoever started them, no transfer may outlast the plug-in.
  Store_Downloads().stop_all = 1;
  Store_StopTransfers(-1);
  const std::vector<CDownloadManager*> managers = store_manager::Started();
  for (CDownloadManager* manager : managers) manager->Stop();
}

void CDownloadManager::Start(HWND owner, bool start_threads) {
  using namespace store_manager;
  owner_ = owner;
  if (!start_threads || dispatching_) return;
  dispatching_ = true;
  if (std::find(Started().begin(), Started().end(), this) == Started().end())
    Started().push_back(this);
  bool waiting;
  {
    std::lock_guard<std::mutex> books(Q().book_lock);
    std::lock_guard<std::mutex> covers(Q().cover_lock);
    waiting = !Q().books.empty() || !Q().covers.empty();
  }
  if (waiting) StartDispatchers();
}

void CDownloadManager::StartDispatchers() {
  using namespace store_manager;
  if (!dispatching_ || book_dispatcher_ || cover_dispatcher_) return;
  book_dispatcher_ = CreateThread(nullptr, 0, &BookDispatchThread, owner_, 0, nullptr);
  cover_dispatcher_ = CreateThread(nullptr, 0, &CoverDispatchThread, nullptr, 0, nullptr);
}

void CDownloadManager::Stop() {
  using namespace store_manager;
  Queues& q = Q();
  if (!dispatching_) {
    WaitForLists();
    return;
  }
  dispatching_ = false;
  // Also ends a list thread's transfer, even one waiting on the server.
  Store_Downloads().stop_all = 1;
  Store_StopTransfers(-1);
  HANDLE waits[2];
  DWORD count = 0;
  if (book_dispatcher_) {
    SetEvent(q.book_exit);
    SetEvent(q.book_event);
    waits[count++] = book_dispatcher_;
  }
  if (cover_dispatcher_) {
    SetEvent(q.cover_exit);
    SetEvent(q.cover_event);
    waits[count++] = cover_dispatcher_;
  }
  if (count) plat::WaitDeliveringSends(count, waits, TRUE, INFINITE);
  for (DWORD i = 0; i < count; ++i) CloseHandle(waits[i]);
  book_dispatcher_ = cover_dispatcher_ = nullptr;
  // The exit events are auto-reset and were consumed, unless a dispatcher
  // ended before it saw them: clear them for the next manager.
  WaitForSingleObject(q.book_exit, 0);
  WaitForSingleObject(q.cover_exit, 0);
  WaitForLists();
}

void CDownloadManager::EnqueueBook(int32_t product) {
  using namespace store_manager;
  Queues& q = Q();
  Store_DownloadShared& shared = Store_Downloads();
  shared.batch = 0;
  shared.downloads_enabled = 1;
  shared.stop_all = 0;
  shared.cancelled_product = -1;
  {
    std::lock_guard<std::mutex> lock(q.book_lock);
    if (!Holds(q.books, product) && !Holds(q.running_books, product)) q.books.push_back(product);
  }
  StartDispatchers();
  SetEvent(q.book_event);
}

bool CDownloadManager::SetDownloadsEnabled(bool enabled) {
  using namespace store_manager;
  Store_DownloadShared& shared = Store_Downloads();
  shared.downloads_enabled = enabled ? 1 : 0;
  if (!enabled) {
    shared.batch = 0;
    std::lock_guard<std::mutex> lock(Q().book_lock);
    Q().books.clear();
  }
  shared.stop_all = enabled ? 0 : 1;
  if (!enabled) Store_StopTransfers(-1);
  return !enabled;
}

void CDownloadManager::CancelBook(int32_t product) {
  using namespace store_manager;
  {
    std::lock_guard<std::mutex> lock(Q().book_lock);
    RemoveFirst(Q().books, product);
    Store_Downloads().cancelled_product = product;
  }
  Store_StopTransfers(product);
}

std::deque<int32_t> CDownloadManager::GetQueuedBooks() {
  using namespace store_manager;
  std::lock_guard<std::mutex> lock(Q().book_lock);
  std::deque<int32_t> all = Q().books;
  all.insert(all.end(), Q().running_books.begin(), Q().running_books.end());
  return all;
}

void CDownloadManager::DownloadAll(const std::vector<CBuyBookInfo>& visible) {
  using namespace store_manager;
  Queues& q = Q();
  Store_DownloadShared& shared = Store_Downloads();
  shared.batch = 1;
  bool cover_queued = false;
  {
    std::lock_guard<std::mutex> lock(q.book_lock);
    q.books.clear();
    for (const CBuyBookInfo& book : visible) {
      if (Holds(q.books, book.product) || Holds(q.running_books, book.product) ||
          Store_PathExists(book.base_path))
        continue;
      q.books.push_back(book.product);
      if (!Store_PathExists(book.cover_path) && !Store_PathExists(book.cut_cover_path)) {
        EnqueueCover(book.product, book.cover_url, book.cover_path, 1, book.cut_cover_path, true);
        cover_queued = true;
      }
    }
  }
  shared.downloads_enabled = 1;
  shared.stop_all = 0;
  shared.cancelled_product = -1;
  StartDispatchers();
  SetEvent(q.book_event);
  if (cover_queued) SetEvent(q.cover_event);
}

void CDownloadManager::EnqueueCover(int32_t product, const std::u16string& url,
                                    const std::u16string& cover_path, int crop,
                                    const std::u16string& cut_cover_path, bool append) {
  using namespace store_manager;
  Queues& q = Q();
  Store_CoverTask task;
  task.product = product;
  task.url = url;
  task.cover_path = cover_path;
  task.cut_cover_path = cut_cover_path;
  task.owner = owner_;
  task.crop = crop;
  std::lock_guard<std::mutex> lock(q.cover_lock);
  if (Holds(q.running_covers, product)) return;
  for (const Store_CoverTask& waiting : q.covers)
    if (waiting.product == product) return;
  if (append)
    q.covers.push_back(std::move(task));
  else
    q.covers.insert(q.covers.begin(), std::move(task));
}

void CDownloadManager::SignalCoverQueue() {
  StartDispatchers();
  SetEvent(store_manager::Q().cover_event);
}

std::vector<int32_t> CDownloadManager::GetQueuedCovers() {
  using namespace store_manager;
  std::lock_guard<std::mutex> lock(Q().cover_lock);
  std::vector<int32_t> products;
  for (const Store_CoverTask& task : Q().covers) products.push_back(task.product);
  return products;
}

int CDownloadManager::StartPurchasedList(IStore_PurchasedPage* page) {
  using namespace store_manager;
  if (!Store_InitDownloadFolders()) {
    PostMessageW(owner_, kStoreDownloadEvent, 0, 0);
    Store_Downloads().downloads_enabled = 0;
    return -1;
  }
  Store_Downloads().stop_all = 0;
  // Those that ended meanwhile are forgotten here.
  std::erase_if(list_ends_, [](HANDLE done) {
    if (WaitForSingleObject(done, 0) != WAIT_OBJECT_0) return false;
    CloseHandle(done);
    return true;
  });
  HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!done) return -1;
  auto* task = new ListTask{page, done};
  if (!StartThread(&ListThread, task)) {
    delete task;
    CloseHandle(done);
    return -1;
  }
  list_ends_.push_back(done);
  return 0;
}
