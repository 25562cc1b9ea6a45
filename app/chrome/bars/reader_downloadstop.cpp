#include "app/chrome/bars/reader_downloadstop.h"

#include <utility>

#include "platform/net/fw_internet.h"

CReader_DownloadStop::CReader_DownloadStop() = default;

CReader_DownloadStop::~CReader_DownloadStop() { Finish(); }

void CReader_DownloadStop::Stop() {
  std::lock_guard<std::mutex> hold(lock_);
  stopped_ = true;
  // The file stays: the worker may be inside one of its calls, which the
  // abort ends. The handles are numbers the layer refuses once closed, so
  // closing them under a call in progress is safe.
  if (file_) file_->Abort();
  for (auto it = handles_.rbegin(); it != handles_.rend(); ++it) InternetCloseHandle(*it);
  handles_.clear();
}

bool CReader_DownloadStop::IsStopped() const {
  std::lock_guard<std::mutex> hold(lock_);
  return stopped_;
}

HINTERNET CReader_DownloadStop::Hold(HINTERNET handle) {
  if (!handle) return nullptr;
  std::lock_guard<std::mutex> hold(lock_);
  if (stopped_) {
    InternetCloseHandle(handle);
    return nullptr;
  }
  handles_.push_back(handle);
  return handle;
}

FwHttpFile* CReader_DownloadStop::Hold(std::unique_ptr<FwHttpFile> file) {
  if (!file) return nullptr;
  std::lock_guard<std::mutex> hold(lock_);
  if (stopped_) return nullptr;
  file_ = std::move(file);
  return file_.get();
}

void CReader_DownloadStop::Finish() {
  std::unique_ptr<FwHttpFile> file;
  {
    std::lock_guard<std::mutex> hold(lock_);
    for (auto it = handles_.rbegin(); it != handles_.rend(); ++it) InternetCloseHandle(*it);
    handles_.clear();
    file = std::move(file_);
  }
}
