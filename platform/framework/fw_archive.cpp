#include "platform/framework/fw_archive.h"

#include <algorithm>
#include <cstring>

#include "platform/framework/fw_file.h"

FwArchive::FwArchive(FwFile* file, UINT mode, int buffer_size)
    : file_(file), mode_(mode), buffer_(static_cast<size_t>(std::max(buffer_size, 1))) {}

FwArchive::~FwArchive() {
  if (file_ && IsStoring() && !(mode_ & bNoFlushOnDelete)) Flush();
}

bool FwArchive::Fill() {
  begin_ = 0;
  end_ = file_ ? file_->Read(buffer_.data(), static_cast<UINT>(buffer_.size())) : 0;
  return end_ > 0;
}

UINT FwArchive::Read(void* buffer, UINT count) {
  if (!IsLoading() || !file_ || (!buffer && count)) return 0;
  auto* out = static_cast<BYTE*>(buffer);
  UINT done = 0;
  while (done < count) {
    if (begin_ == end_) {
      // A large read goes straight to the file once the buffer is empty.
      if (count - done >= buffer_.size()) {
        const UINT n = file_->Read(out + done, count - done);
        done += n;
        break;
      }
      if (!Fill()) break;
    }
    const size_t n = std::min<size_t>(count - done, end_ - begin_);
    std::memcpy(out + done, buffer_.data() + begin_, n);
    begin_ += n;
    done += static_cast<UINT>(n);
  }
  return done;
}

BOOL FwArchive::Write(const void* buffer, UINT count) {
  if (!IsStoring() || !file_ || failed_ || (!buffer && count)) return FALSE;
  const auto* in = static_cast<const BYTE*>(buffer);
  UINT done = 0;
  while (done < count) {
    if (end_ == buffer_.size() && !Flush()) return FALSE;
    if (end_ == 0 && count - done >= buffer_.size()) {
      if (!file_->Write(in + done, count - done)) {
        failed_ = true;
        return FALSE;
      }
      return TRUE;
    }
    const size_t n = std::min<size_t>(count - done, buffer_.size() - end_);
    std::memcpy(buffer_.data() + end_, in + done, n);
    end_ += n;
    done += static_cast<UINT>(n);
  }
  return TRUE;
}

BOOL FwArchive::Flush() {
  if (!file_) return FALSE;
  if (IsStoring()) {
    if (end_ > 0 && !file_->Write(buffer_.data(), static_cast<UINT>(end_))) failed_ = true;
    end_ = 0;
    return !failed_;
  }
  if (end_ > begin_) {
    file_->Seek(-static_cast<LONGLONG>(end_ - begin_), 1);
  }
  begin_ = end_ = 0;
  return TRUE;
}

BOOL FwArchive::Close() {
  const BOOL ok = Flush();
  file_ = nullptr;
  return ok;
}
