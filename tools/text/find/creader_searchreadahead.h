// Files of a folder search read ahead on threads of their own, while the
// worker shows and delivers the results of the file before them: their
// results wait, page by page, until the worker takes them in the folder's
// order. Each thread holds one page of one file at a time.
#ifndef TOOLS_TEXT_FIND_CREADER_SEARCHREADAHEAD_H_
#define TOOLS_TEXT_FIND_CREADER_SEARCHREADAHEAD_H_

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "tools/text/find/creader_searchfile.h"

class CReader_SearchReadAhead {
 public:
  // One file queued: its batches as they are read, and how it ended.
  class File {
   public:
    // Waits for the next batch (true) or the end of the file (false, with
    // the reader's answer in *rc).
    bool Next(CReader_SearchResults& results, int32_t& page_index, int32_t* rc);

   private:
    friend class CReader_SearchReadAhead;
    CKL_WideString path_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<std::pair<CReader_SearchResults, int32_t>> batches_;
    bool done_ = false;
    int32_t rc_ = kReaderFileSearched;
    std::atomic<bool> dropped_{false};
  };

  // How many files are read at once on this machine.
  static int32_t ThreadCount();

  // The reader's stop is asked too; its emit and form answer are the
  // read-ahead's own.
  CReader_SearchReadAhead(const CReader_SearchFileReader& reader, int32_t threads);
  // Drops the files not taken and ends the threads.
  ~CReader_SearchReadAhead();
  CReader_SearchReadAhead(const CReader_SearchReadAhead&) = delete;
  CReader_SearchReadAhead& operator=(const CReader_SearchReadAhead&) = delete;

  std::shared_ptr<File> Queue(const CKL_WideString& path);
  // Not wanted any more: a file not begun is never read, one being read
  // ends at its next page.
  static void Drop(File& file);

 private:
  void Run();

  CReader_SearchFileReader reader_;
  std::mutex lock_;
  std::condition_variable queued_;
  std::deque<std::shared_ptr<File>> todo_;
  bool ending_ = false;
  std::atomic<bool> ending_flag_{false};
  std::vector<std::thread> threads_;
};

#endif  // TOOLS_TEXT_FIND_CREADER_SEARCHREADAHEAD_H_
