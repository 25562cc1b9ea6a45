#include "platform/framework/fw_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "base/kl_file.h"
#include "platform/framework/internal/fw_path.h"

const FwRuntimeClass FwFileException::kClass =
    FwRuntimeClassOf<FwFileException, FwException>("FwFileException");
const FwRuntimeClass FwFile::kClass = FwRuntimeClassOf<FwFile, FwObject>("FwFile");
const FwRuntimeClass FwMemFile::kClass = FwRuntimeClassOf<FwMemFile, FwFile>("FwMemFile");

namespace {

const char16_t* CauseText(int cause) {
  switch (cause) {
    case FwFileException::fileNotFound:
      return u"%1 was not found.";
    case FwFileException::badPath:
      return u"%1 contains an invalid path.";
    case FwFileException::tooManyOpenFiles:
      return u"%1 could not be opened because there are too many open files.";
    case FwFileException::accessDenied:
      return u"Access to %1 was denied.";
    case FwFileException::diskFull:
      return u"There is not enough space on the disk to write %1.";
    case FwFileException::endOfFile:
      return u"An attempt was made to access %1 past its end.";
    case FwFileException::badSeek:
      return u"An error occurred while positioning in %1.";
    case FwFileException::sharingViolation:
      return u"%1 is in use by another program.";
    default:
      return u"An unexpected file error occurred while accessing %1.";
  }
}

}  // namespace

int FwFileException::CauseOfErrno(int error) {
  switch (error) {
    case 0:
      return none;
    case ENOENT:
      return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
    case ELOOP:
      return badPath;
    case EMFILE:
    case ENFILE:
      return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return accessDenied;
    case ENOSPC:
    case EDQUOT:
      return diskFull;
    case ETXTBSY:
    case EBUSY:
      return sharingViolation;
    default:
      return genericException;
  }
}

BOOL FwFileException::GetErrorMessage(LPWSTR buffer, UINT size, UINT* help_context) const {
  if (help_context) *help_context = 0;
  if (!buffer || size == 0) return FALSE;
  CKL_WideString text = CauseText(m_cause);
  text.Replace(u"%1", m_strFileName.IsEmpty() ? u"an unnamed file" : m_strFileName);
  const int n = std::min<int>(text.GetLength(), static_cast<int>(size) - 1);
  std::memcpy(buffer, static_cast<const char16_t*>(text), n * sizeof(char16_t));
  buffer[n] = 0;
  return TRUE;
}

// ---------------------------------------------------------------------------

FwFile::~FwFile() { FwFile::Close(); }

BOOL FwFile::Open(LPCWSTR path, UINT flags, FwFileException* error) {
  Close();
  auto fail = [&](int os_error) {
    last_cause_ = FwFileException::CauseOfErrno(os_error);
    if (error) {
      error->m_cause = last_cause_;
      error->m_lOsError = os_error;
      error->m_strFileName = path ? path : u"";
    }
    return FALSE;
  };
  if (!path || !*path) return fail(ENOENT);
  const CKL_WideString full = FwFullPath(path);
  int access = O_RDONLY;
  if ((flags & 3) == modeWrite) access = O_WRONLY;
  if ((flags & 3) == modeReadWrite) access = O_RDWR;
  int oflags = access | O_CLOEXEC;
  if (flags & modeCreate) oflags |= O_CREAT | ((flags & modeNoTruncate) ? 0 : O_TRUNC);
  CKL_ByteString name;
  if (!KL_SystemFileName(full, &name) || name.IsEmpty()) return fail(ENOENT);
  const int fd = KL_OpenWithoutWaiting(static_cast<const char*>(name), oflags, 0666);
  if (fd < 0) return fail(errno);
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return fail(EISDIR);
  }
  fd_ = fd;
  path_ = full;
  last_cause_ = FwFileException::none;
  return TRUE;
}

UINT FwFile::Read(void* buffer, UINT count) {
  if (fd_ < 0 || (!buffer && count)) {
    last_cause_ = FwFileException::invalidFile;
    return 0;
  }
  UINT done = 0;
  while (done < count) {
    const ssize_t n = ::read(fd_, static_cast<char*>(buffer) + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      last_cause_ = FwFileException::CauseOfErrno(errno);
      break;
    }
    if (n == 0) break;
    done += static_cast<UINT>(n);
  }
  return done;
}

BOOL FwFile::Write(const void* buffer, UINT count) {
  if (fd_ < 0 || (!buffer && count)) {
    last_cause_ = FwFileException::invalidFile;
    return FALSE;
  }
  UINT done = 0;
  while (done < count) {
    const ssize_t n = ::write(fd_, static_cast<const char*>(buffer) + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      last_cause_ = n < 0 ? FwFileException::CauseOfErrno(errno) : FwFileException::diskFull;
      return FALSE;
    }
    done += static_cast<UINT>(n);
  }
  return TRUE;
}

LONGLONG FwFile::Seek(LONGLONG offset, UINT from) {
  const int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END;
  if (fd_ < 0 || from > end) {
    last_cause_ = FwFileException::badSeek;
    return -1;
  }
  const off_t at = ::lseek(fd_, static_cast<off_t>(offset), whence);
  if (at < 0) {
    last_cause_ = FwFileException::badSeek;
    return -1;
  }
  return at;
}

ULONGLONG FwFile::GetLength() const {
  struct stat st {};
  if (fd_ < 0 || fstat(fd_, &st) != 0) return 0;
  return static_cast<ULONGLONG>(st.st_size);
}

ULONGLONG FwFile::GetPosition() const {
  if (fd_ < 0) return 0;
  const off_t at = ::lseek(fd_, 0, SEEK_CUR);
  return at < 0 ? 0 : static_cast<ULONGLONG>(at);
}

BOOL FwFile::SetLength(ULONGLONG length) {
  if (fd_ < 0 || length > static_cast<ULONGLONG>(std::numeric_limits<off_t>::max())) return FALSE;
  return ::ftruncate(fd_, static_cast<off_t>(length)) == 0;
}

BOOL FwFile::Flush() { return fd_ >= 0 && ::fsync(fd_) == 0; }

void FwFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

CKL_WideString FwFile::GetFileName() const { return FwFileNameOf(path_); }

// ---------------------------------------------------------------------------

FwMemFile::FwMemFile(UINT grow_bytes) : grow_bytes_(grow_bytes) {}

FwMemFile::FwMemFile(BYTE* buffer, UINT size, UINT grow_bytes) : grow_bytes_(grow_bytes) {
  Attach(buffer, size, grow_bytes);
}

FwMemFile::~FwMemFile() { FwMemFile::Close(); }

void FwMemFile::Attach(BYTE* buffer, UINT size, UINT grow_bytes) {
  Close();
  data_ = buffer;
  size_ = capacity_ = buffer ? size : 0;
  position_ = 0;
  grow_bytes_ = grow_bytes;
  owned_ = false;
}

BOOL FwMemFile::Open(LPCWSTR, UINT, FwFileException* error) {
  if (error) error->m_cause = FwFileException::genericException;
  return FALSE;
}

bool FwMemFile::Grow(size_t needed) {
  if (needed <= capacity_) return true;
  if (grow_bytes_ == 0) return false;
  const size_t step = grow_bytes_;
  if (needed > std::numeric_limits<size_t>::max() - step) return false;
  const size_t capacity = (needed + step - 1) / step * step;
  BYTE* block;
  if (owned_) {
    block = static_cast<BYTE*>(std::realloc(data_, capacity));
  } else {
    // A caller's block is never reallocated under it: the data moves to a
    // block of our own.
    block = static_cast<BYTE*>(std::malloc(capacity));
    if (block && size_) std::memcpy(block, data_, size_);
  }
  if (!block) return false;
  data_ = block;
  capacity_ = capacity;
  owned_ = true;
  return true;
}

UINT FwMemFile::Read(void* buffer, UINT count) {
  if (position_ >= size_ || count == 0 || !buffer) return 0;
  const size_t n = std::min<size_t>(count, size_ - position_);
  std::memcpy(buffer, data_ + position_, n);
  position_ += n;
  return static_cast<UINT>(n);
}

BOOL FwMemFile::Write(const void* buffer, UINT count) {
  if (count == 0) return TRUE;
  if (!buffer || position_ > std::numeric_limits<size_t>::max() - count) return FALSE;
  const size_t end_at = position_ + count;
  if (!Grow(end_at)) {
    last_cause_ = FwFileException::diskFull;
    return FALSE;
  }
  if (position_ > size_) std::memset(data_ + size_, 0, position_ - size_);
  std::memcpy(data_ + position_, buffer, count);
  position_ = end_at;
  size_ = std::max(size_, end_at);
  return TRUE;
}

LONGLONG FwMemFile::Seek(LONGLONG offset, UINT from) {
  const LONGLONG base = from == begin     ? 0
                        : from == current ? static_cast<LONGLONG>(position_)
                                          : static_cast<LONGLONG>(size_);
  if (from > end || (offset < 0 && base + offset < 0)) {
    last_cause_ = FwFileException::badSeek;
    return -1;
  }
  position_ = static_cast<size_t>(base + offset);
  return static_cast<LONGLONG>(position_);
}

BOOL FwMemFile::SetLength(ULONGLONG length) {
  if (length > std::numeric_limits<size_t>::max() || !Grow(static_cast<size_t>(length))) {
    return FALSE;
  }
  if (length > size_) std::memset(data_ + size_, 0, static_cast<size_t>(length) - size_);
  size_ = static_cast<size_t>(length);
  position_ = std::min(position_, size_);
  return TRUE;
}

void FwMemFile::Close() {
  if (owned_) std::free(data_);
  data_ = nullptr;
  size_ = capacity_ = position_ = 0;
  owned_ = true;
}

BYTE* FwMemFile::Detach() {
  BYTE* out = data_;
  data_ = nullptr;
  size_ = capacity_ = position_ = 0;
  owned_ = true;
  return out;
}
