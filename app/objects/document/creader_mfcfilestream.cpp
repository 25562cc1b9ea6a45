#include "app/objects/document/creader_mfcfilestream.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/ckl_bytestring.h"
#include "base/kl_file.h"

CReader_MFCFileStream::~CReader_MFCFileStream() { Close(); }

bool CReader_MFCFileStream::Open(const CKL_WideString& path, uint32_t mode) {
  if (IsOpen()) return false;
  path_ = path;
  mode_ = mode;
  int flags = O_RDONLY;
  if (mode & kModeReadWrite)
    flags = O_RDWR;
  else if (mode & kModeWrite)
    flags = O_WRONLY;
  if (mode & kModeCreate) flags |= O_CREAT | O_TRUNC;
  return OpenWithFlags(flags);
}

bool CReader_MFCFileStream::Reopen() {
  if (IsOpen() || path_.IsEmpty()) return false;
  int flags = O_RDONLY;
  if (mode_ & kModeReadWrite)
    flags = O_RDWR;
  else if (mode_ & kModeWrite)
    flags = O_WRONLY;
  return OpenWithFlags(flags);
}

bool CReader_MFCFileStream::OpenWithFlags(int flags) {
  CKL_ByteString path;
  if (!KL_SystemFileName(path_, &path) || path.IsEmpty()) return false;
  const int fd = open(static_cast<const char*>(path), flags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > KL_MAX_FILESIZE) {
    close(fd);
    return false;
  }
  const int status = fcntl(fd, F_GETFL);
  if (status < 0 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
    close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

void CReader_MFCFileStream::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

KL_FILESIZE CReader_MFCFileStream::GetSize() {
  if (!IsOpen()) return 0;
  struct stat info;
  if (fstat(fd_, &info) != 0 || info.st_size > KL_MAX_FILESIZE) return 0;
  return static_cast<KL_FILESIZE>(info.st_size);
}

KL_BOOL CReader_MFCFileStream::ReadBlock(void* buffer, KL_FILESIZE offset, size_t size) {
  if (!IsOpen() || !buffer || size == 0 || offset < 0) return 0;
  auto* out = static_cast<char*>(buffer);
  off_t position = offset;
  while (size > 0) {
    const ssize_t got = pread(fd_, out, size, position);
    if (got < 0 && errno == EINTR) continue;
    // A short file ends the read early: the caller must not see bytes that
    // were never read.
    if (got <= 0) return 0;
    out += got;
    position += got;
    size -= static_cast<size_t>(got);
  }
  return 1;
}

KL_BOOL CReader_MFCFileStream::Flush() {
  if (!IsOpen()) return 0;
  return fsync(fd_) == 0 ? 1 : 0;
}

KL_BOOL CReader_MFCFileStream::WriteBlock(const void* data, KL_FILESIZE offset, size_t size) {
  if (!IsOpen() || !data || size == 0 || offset < 0) return 0;
  if (size > static_cast<size_t>(KL_MAX_FILESIZE - offset)) return 0;
  const auto* in = static_cast<const char*>(data);
  off_t position = offset;
  while (size > 0) {
    const ssize_t put = pwrite(fd_, in, size, position);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return 0;
    in += put;
    position += put;
    size -= static_cast<size_t>(put);
  }
  return 1;
}
