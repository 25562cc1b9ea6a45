#include "tools/text/find/creader_searchreadahead.h"

#include <algorithm>

bool CReader_SearchReadAhead::File::Next(CReader_SearchResults& results, int32_t& page_index,
                                         int32_t* rc) {
  std::unique_lock guard(lock_);
  changed_.wait(guard, [this] { return !batches_.empty() || done_; });
  if (batches_.empty()) {
    *rc = rc_;
    return false;
  }
  results = std::move(batches_.front().first);
  page_index = batches_.front().second;
  batches_.pop_front();
  return true;
}

int32_t CReader_SearchReadAhead::ThreadCount() {
  // The worker and the interface thread keep a core between them; beyond
  // four readers the delivery to the tree is the slower side.
  const int32_t cores = static_cast<int32_t>(std::thread::hardware_concurrency());
  return std::clamp(cores - 1, 1, 4);
}

CReader_SearchReadAhead::CReader_SearchReadAhead(const CReader_SearchFileReader& reader,
                                                 int32_t threads)
    : reader_(reader) {
  reader_.spec.pattern = Reader_OwnSearchText(reader.spec.pattern);
  for (int32_t i = 0; i < threads; ++i) threads_.emplace_back([this] { Run(); });
}

CReader_SearchReadAhead::~CReader_SearchReadAhead() {
  {
    std::lock_guard guard(lock_);
    ending_ = true;
    ending_flag_.store(true);
    for (const std::shared_ptr<File>& file : todo_) Drop(*file);
    todo_.clear();
  }
  queued_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

std::shared_ptr<CReader_SearchReadAhead::File> CReader_SearchReadAhead::Queue(
    const CKL_WideString& path) {
  auto file = std::make_shared<File>();
  file->path_ = Reader_OwnSearchText(path);
  {
    std::lock_guard guard(lock_);
    todo_.push_back(file);
  }
  queued_.notify_one();
  return file;
}

void CReader_SearchReadAhead::Drop(File& file) {
  file.dropped_.store(true);
  std::lock_guard guard(file.lock_);
  file.batches_.clear();
}

void CReader_SearchReadAhead::Run() {
  // The pattern's buffer is this thread's own: find states share it.
  CReader_SearchFileReader reader;
  reader.spec.pattern = Reader_OwnSearchText(reader_.spec.pattern);
  reader.spec.x = reader_.spec.x;
  reader.spec.y = reader_.spec.y;
  reader.spec.flags = reader_.spec.flags;
  reader.bookmarks = reader_.bookmarks;
  reader.comments = reader_.comments;
  for (;;) {
    std::shared_ptr<File> file;
    {
      std::unique_lock guard(lock_);
      queued_.wait(guard, [this] { return ending_ || !todo_.empty(); });
      if (ending_) return;
      file = std::move(todo_.front());
      todo_.pop_front();
    }
    int32_t rc = kReaderFileStopped;
    if (!file->dropped_.load()) {
      File* target = file.get();
      reader.stop = [this, target] {
        return target->dropped_.load() || ending_flag_.load() || (reader_.stop && reader_.stop());
      };
      reader.emit = [target](CReader_SearchResults& results, int32_t page_index) {
        std::lock_guard guard(target->lock_);
        if (target->dropped_.load()) return;
        target->batches_.emplace_back(std::move(results), page_index);
        target->changed_.notify_all();
      };
      rc = reader.Read(file->path_, std::string());
    }
    {
      std::lock_guard guard(file->lock_);
      file->done_ = true;
      file->rc_ = rc;
    }
    file->changed_.notify_all();
  }
}
