#include <sys/types.h>
#include <unistd.h>

#include <algorithm>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "xfa/foundation/base/ckl_stream.h"
#include "xfa/foundation/base/ckl_streamsource.h"

CKL_StdioStreamSource::~CKL_StdioStreamSource() {
  if (file_) std::fclose(file_);
}

bool CKL_StdioStreamSource::Open(const char16_t* path) {
  if (!path || !*path) return false;
  const CKL_ByteString utf8 = CKL_WideString(path).UTF8Encode();
  const char* name = utf8;
  const bool write = access_ & KL_STREAM_WRITE;
  const bool truncate = access_ & KL_STREAM_TRUNCATE;
  const char* mode = "rb";
  if (write) mode = (access_ & KL_STREAM_APPEND) ? "a+b" : truncate ? "w+b" : "r+b";
  file_ = std::fopen(name, mode);
  if (!file_) {
    if (!write) return false;
    if (access_ & KL_STREAM_CREATE) file_ = std::fopen(name, "w+b");
    if (!file_) {
      file_ = std::fopen(name, "r+b");
      if (!file_) return false;
      if (truncate && ftruncate(fileno(file_), 0) != 0) {
        std::fclose(file_);
        file_ = nullptr;
        return false;
      }
    }
  }
  RereadLength();
  // Positions are 32-bit: a larger file is not opened.
  if (length_ < 0) {
    std::fclose(file_);
    file_ = nullptr;
    return false;
  }
  if (write && truncate) length_ = 0;
  std::rewind(file_);
  return true;
}

void CKL_StdioStreamSource::RereadLength() {
  const off_t here = ftello(file_);
  std::fseek(file_, 0, SEEK_END);
  const off_t end = ftello(file_);
  length_ = end < 0 || end > 0x7fffffff ? -1 : static_cast<KL_INT32>(end);
  if (here >= 0) fseeko(file_, here, SEEK_SET);
  last_op_ = 0;
}

void CKL_StdioStreamSource::SwitchTo(bool writing) {
  const int op = writing ? 2 : 1;
  if (last_op_ && last_op_ != op) std::fseek(file_, 0, SEEK_CUR);
  last_op_ = op;
}

KL_INT32 CKL_StdioStreamSource::Seek(KL_INT32 origin, KL_INT32 offset) {
  const int whence = origin == KL_SEEK_CURRENT ? SEEK_CUR
                     : origin == KL_SEEK_END   ? SEEK_END
                                               : SEEK_SET;
  std::fseek(file_, offset, whence);
  last_op_ = 0;
  return GetPosition();
}

KL_INT32 CKL_StdioStreamSource::GetPosition() {
  const off_t position = ftello(file_);
  return position < 0 || position > 0x7fffffff ? -1 : static_cast<KL_INT32>(position);
}

KL_INT32 CKL_StdioStreamSource::ReadBytes(void* buffer, KL_INT32 size) {
  if (size <= 0) return 0;
  SwitchTo(false);
  return static_cast<KL_INT32>(std::fread(buffer, 1, static_cast<size_t>(size), file_));
}

KL_INT32 CKL_StdioStreamSource::ReadText(char16_t* buffer, KL_INT32 count, bool* eof) {
  const KL_INT32 position = GetPosition();
  count = std::min(count, (length_ - position) / 2);
  KL_INT32 counted = 0;
  if (count > 0) {
    SwitchTo(false);
    const auto read =
        static_cast<KL_INT32>(std::fread(buffer, 2, static_cast<size_t>(count), file_));
    while (counted < read && buffer[counted]) ++counted;
    Seek(KL_SEEK_BEGIN, position + counted * 2);
  }
  if (eof) *eof = GetPosition() >= length_;
  return counted;
}

KL_INT32 CKL_StdioStreamSource::WriteBytes(const void* data, KL_INT32 size) {
  if (size <= 0) return 0;
  SwitchTo(true);
  const auto written =
      static_cast<KL_INT32>(std::fwrite(data, 1, static_cast<size_t>(size), file_));
  if (written > 0) length_ = std::max(length_, GetPosition());
  return written;
}

KL_INT32 CKL_StdioStreamSource::WriteText(const char16_t* text, KL_INT32 count) {
  if (count <= 0) return 0;
  SwitchTo(true);
  const auto written =
      static_cast<KL_INT32>(std::fwrite(text, 2, static_cast<size_t>(count), file_));
  if (written > 0) length_ = std::max(length_, GetPosition());
  return written;
}

void CKL_StdioStreamSource::Flush() { std::fflush(file_); }

bool CKL_StdioStreamSource::SetLength(KL_INT32 length) {
  if (length < 0) return false;
  std::fflush(file_);
  const bool done = ftruncate(fileno(file_), length) == 0;
  RereadLength();
  return done;
}
