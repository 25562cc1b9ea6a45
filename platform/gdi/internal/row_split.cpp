#include "platform/gdi/internal/row_split.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace plat::gdi {
namespace row_split_detail {

constexpr int kBandRows = 32;

struct Job {
  const std::function<void(int, int)>* band = nullptr;
  int last = 0;
  std::atomic<int> next{0};
  // The helper is inside the job (under Helper::mutex).
  bool helper_in = false;
};

// Runs bands of the job until none is left.
void TakeBands(Job& job) {
  for (;;) {
    const int first = job.next.fetch_add(kBandRows, std::memory_order_relaxed);
    if (first >= job.last) return;
    (*job.band)(first, std::min(first + kBandRows, job.last));
  }
}

// One thread for the life of the process, waiting for jobs. It is never
// destroyed: a thread still waiting at exit holds nothing.
class Helper {
 public:
  Helper() {
    std::thread([this] { Loop(); }).detach();
  }

  void Run(Job& job) {
    // One job at a time: a second caller waits for the helper.
    std::lock_guard<std::mutex> one_job(run_mutex_);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      job_ = &job;
      ++serial_;
    }
    wake_.notify_one();
    TakeBands(job);
    std::unique_lock<std::mutex> lock(mutex_);
    // No new start once the job is withdrawn; a band the helper began ends
    // before the caller's rows are given back.
    job_ = nullptr;
    done_.wait(lock, [&] { return !job.helper_in; });
  }

 private:
  void Loop() {
    unsigned seen = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return job_ && serial_ != seen; });
      seen = serial_;
      Job* job = job_;
      job->helper_in = true;
      lock.unlock();
      TakeBands(*job);
      lock.lock();
      job->helper_in = false;
      done_.notify_all();
    }
  }

  std::mutex run_mutex_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  Job* job_ = nullptr;
  unsigned serial_ = 0;
};

Helper& TheHelper() {
  static Helper* helper = new Helper;
  return *helper;
}

}  // namespace row_split_detail

void SplitRows(int first, int last, int min_rows, const std::function<void(int, int)>& band) {
  using namespace row_split_detail;
  if (last <= first) return;
  if (last - first < min_rows) {
    band(first, last);
    return;
  }
  Job job;
  job.band = &band;
  job.last = last;
  job.next.store(first, std::memory_order_relaxed);
  TheHelper().Run(job);
}

}  // namespace plat::gdi
