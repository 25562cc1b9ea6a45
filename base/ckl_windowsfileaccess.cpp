#include "base/ckl_windowsfileaccess.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/kl_file.h"
#include "base/kl_file_imp.h"

namespace fileaccess_detail {

int OpenFlags(KL_DWORD mode) {
  if (mode & KL_FILEMODE_READ) return O_RDONLY;
  if (mode & KL_FILEMODE_TRUNCATE) return O_RDWR | O_CREAT | O_TRUNC;
  return O_RDWR | O_CREAT;
}

}  // namespace fileaccess_detail

CKL_WindowsFileAccess::~CKL_WindowsFileAccess() { Close(); }

void CKL_WindowsFileAccess::Release() { delete this; }

KL_BOOL CKL_WindowsFileAccess::Open(CKL_WideStringView path, KL_DWORD mode) {
  CKL_SystemPath system_path(path);
  return OpenSystemPath(system_path.Get(), mode);
}

KL_BOOL CKL_WindowsFileAccess::Open(CKL_ByteStringView path, KL_DWORD mode) {
  CKL_SystemPath system_path(path);
  return OpenSystemPath(system_path.Get(), mode);
}

KL_BOOL CKL_WindowsFileAccess::OpenSystemPath(const char* path, KL_DWORD mode) {
  if (fd_ >= 0 || !path) return false;
  // The modes also name sharing rules (a reader lets others read, a writer
  // shares nothing). POSIX has no mandatory sharing, so they are not
  // enforced: another process may open the same file at the same time.
  int fd = KL_OpenWithoutWaiting(path, fileaccess_detail::OpenFlags(mode) | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  // Only a regular file can be served: a folder opens for reading here, a
  // FIFO or socket cannot be read at an offset, a terminal's read waits for
  // somebody to type, and a file past the 32-bit limit would show a wrong
  // size.
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > KL_MAX_FILESIZE) {
    close(fd);
    return false;
  }
  fd_ = fd;
  position_ = 0;
  return true;
}

void CKL_WindowsFileAccess::Close() {
  if (fd_ < 0) return;
  close(fd_);
  fd_ = -1;
  position_ = 0;
}

KL_FILESIZE CKL_WindowsFileAccess::GetSize() {
  if (fd_ < 0) return 0;
  struct stat info;
  if (fstat(fd_, &info) != 0 || info.st_size > KL_MAX_FILESIZE) return 0;
  return static_cast<KL_FILESIZE>(info.st_size);
}

KL_FILESIZE CKL_WindowsFileAccess::GetPosition() { return fd_ < 0 ? -1 : position_; }

KL_FILESIZE CKL_WindowsFileAccess::SetPosition(KL_FILESIZE position) {
  if (fd_ < 0 || position < 0) return -1;
  position_ = position;
  return position_;
}

size_t CKL_WindowsFileAccess::Read(void* buffer, size_t size) {
  if (fd_ < 0 || !buffer) return 0;
  // Nothing lies past the size limit, so a longer request is cut there.
  size_t room = static_cast<size_t>(KL_MAX_FILESIZE - position_);
  if (size > room) size = room;
  auto* out = static_cast<char*>(buffer);
  size_t done = 0;
  while (done < size) {
    ssize_t n = pread(fd_, out + done, size - done, static_cast<off_t>(position_) + done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  position_ += static_cast<KL_FILESIZE>(done);
  return done;
}

size_t CKL_WindowsFileAccess::Write(const void* buffer, size_t size) {
  if (fd_ < 0 || !buffer) return 0;
  if (size > static_cast<size_t>(KL_MAX_FILESIZE - position_)) return 0;
  const auto* in = static_cast<const char*>(buffer);
  size_t done = 0;
  while (done < size) {
    ssize_t n = pwrite(fd_, in + done, size - done, static_cast<off_t>(position_) + done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  position_ += static_cast<KL_FILESIZE>(done);
  return done;
}

size_t CKL_WindowsFileAccess::ReadPos(void* buffer, size_t size, KL_FILESIZE position) {
  if (fd_ < 0 || position < 0) return 0;
  // A read that gets bytes started inside the file, so the size is asked
  // (one fstat) only when nothing came back: a read at or past the end
  // must leave the position where it was. Parsers read in small pieces,
  // and this keeps them at one system call per read.
  const KL_FILESIZE before = position_;
  position_ = position;
  const size_t done = Read(buffer, size);
  if (done == 0 && position >= GetSize()) position_ = before;
  return done;
}

size_t CKL_WindowsFileAccess::WritePos(const void* buffer, size_t size, KL_FILESIZE position) {
  if (SetPosition(position) < 0) return 0;
  return Write(buffer, size);
}

KL_BOOL CKL_WindowsFileAccess::Flush() { return fd_ >= 0 && fsync(fd_) == 0; }

KL_BOOL CKL_WindowsFileAccess::Truncate(KL_FILESIZE position) {
  if (SetPosition(position) < 0) return false;
  return ftruncate(fd_, position) == 0;
}

IKL_FileAccess* KL_CreateFileAccess() { return new CKL_WindowsFileAccess; }

namespace fileaccess_detail {

template <typename View>
IKL_FileAccess* OpenFileAccess(View path, KL_DWORD mode) {
  IKL_FileAccess* file = KL_CreateFileAccess();
  if (file && !file->Open(path, mode)) {
    file->Release();
    return nullptr;
  }
  return file;
}

}  // namespace fileaccess_detail

IKL_FileAccess* KL_OpenFileAccess(CKL_ByteStringView path, KL_DWORD mode) {
  return fileaccess_detail::OpenFileAccess(path, mode);
}

IKL_FileAccess* KL_OpenFileAccess(CKL_WideStringView path, KL_DWORD mode) {
  return fileaccess_detail::OpenFileAccess(path, mode);
}

KL_FILESIZE KL_File_GetSize(IKL_FileAccess* file) { return file ? file->GetSize() : 0; }

KL_FILESIZE KL_File_GetPosition(IKL_FileAccess* file) { return file ? file->GetPosition() : -1; }

KL_FILESIZE KL_File_SetPosition(IKL_FileAccess* file, KL_FILESIZE position) {
  return file ? file->SetPosition(position) : -1;
}

size_t KL_File_Read(IKL_FileAccess* file, void* buffer, size_t size) {
  return file ? file->Read(buffer, size) : 0;
}

size_t KL_File_Write(IKL_FileAccess* file, const void* buffer, size_t size) {
  return file ? file->Write(buffer, size) : 0;
}

size_t KL_File_ReadPos(IKL_FileAccess* file, void* buffer, size_t size, KL_FILESIZE position) {
  return file ? file->ReadPos(buffer, size, position) : 0;
}

size_t KL_File_WritePos(IKL_FileAccess* file, const void* buffer, size_t size,
                        KL_FILESIZE position) {
  return file ? file->WritePos(buffer, size, position) : 0;
}

KL_BOOL KL_File_Flush(IKL_FileAccess* file) { return file && file->Flush(); }

KL_BOOL KL_File_Truncate(IKL_FileAccess* file, KL_FILESIZE position) {
  return file && file->Truncate(position);
}

void KL_File_Close(IKL_FileAccess* file) {
  if (file) file->Release();
}
