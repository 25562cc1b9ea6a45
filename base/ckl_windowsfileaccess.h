// CKL_WindowsFileAccess: the file access object of the system, over a POSIX
// file descriptor.
#ifndef BASE_CKL_WINDOWSFILEACCESS_H_
#define BASE_CKL_WINDOWSFILEACCESS_H_

#include <cstddef>
#include <cstdint>

#include "base/ikl_fileaccess.h"
#include "base/kl_memory.h"

// Created closed by KL_CreateFileAccess; destroyed by Release. The position
// is kept here and every transfer is a pread or pwrite at it, so the
// descriptor's own offset is never used.
class CKL_WindowsFileAccess final : public IKL_FileAccess, public CKL_Object {
 public:
  CKL_WindowsFileAccess() = default;
  CKL_WindowsFileAccess(const CKL_WindowsFileAccess&) = delete;
  CKL_WindowsFileAccess& operator=(const CKL_WindowsFileAccess&) = delete;

  void Release() override;
  KL_BOOL Open(CKL_WideStringView path, KL_DWORD mode) override;
  KL_BOOL Open(CKL_ByteStringView path, KL_DWORD mode) override;
  void Close() override;
  KL_FILESIZE GetSize() override;
  KL_FILESIZE GetPosition() override;
  KL_FILESIZE SetPosition(KL_FILESIZE position) override;
  size_t Read(void* buffer, size_t size) override;
  size_t Write(const void* buffer, size_t size) override;
  size_t ReadPos(void* buffer, size_t size, KL_FILESIZE position) override;
  size_t WritePos(const void* buffer, size_t size, KL_FILESIZE position) override;
  KL_BOOL Flush() override;
  KL_BOOL Truncate(KL_FILESIZE position) override;

 private:
  ~CKL_WindowsFileAccess();

  // Opens a zero-terminated system path.
  KL_BOOL OpenSystemPath(const char* path, KL_DWORD mode);

  int fd_ = -1;  // -1 while closed
  KL_FILESIZE position_ = 0;
};

#endif  // BASE_CKL_WINDOWSFILEACCESS_H_
