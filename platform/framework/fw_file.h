// Files of the framework: FwFile over the system's file calls with the
// framework's open-mode bits, and FwMemFile over a growing memory block.
// Failures are return values; Open fills an error record when given one.
#ifndef PLATFORM_FRAMEWORK_FW_FILE_H_
#define PLATFORM_FRAMEWORK_FW_FILE_H_

#include "base/ckl_widestring.h"
#include "platform/framework/fw_object.h"

// Why a file operation failed.
class FwFileException : public FwException {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  enum Cause {
    none = 0,
    genericException = 1,
    fileNotFound = 2,
    badPath = 3,
    tooManyOpenFiles = 4,
    accessDenied = 5,
    invalidFile = 6,
    removeCurrentDir = 7,
    directoryFull = 8,
    badSeek = 9,
    hardIO = 10,
    sharingViolation = 11,
    lockViolation = 12,
    diskFull = 13,
    endOfFile = 14,
  };
  int m_cause = none;
  LONG m_lOsError = 0;  // the system's errno
  CKL_WideString m_strFileName;
  // The cause as a sentence naming the file.
  BOOL GetErrorMessage(LPWSTR buffer, UINT size, UINT* help_context = nullptr) const override;
  // The cause of a system errno.
  static int CauseOfErrno(int error);
};

class FwFile : public FwObject {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = 0x8000,
  };
  enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

  FwFile() = default;
  // Closes an open file.
  ~FwFile() override;
  FwFile(const FwFile&) = delete;
  FwFile& operator=(const FwFile&) = delete;

  // The sharing bits are accepted and not enforced: the system has no
  // mandatory locks, and readers of a document being written see the old
  // file until a save renames the new one over it. FALSE with error filled
  // (when given) on failure; an open file is closed first.
  virtual BOOL Open(LPCWSTR path, UINT flags, FwFileException* error = nullptr);
  // The bytes read: fewer than count at the end, 0 on failure.
  virtual UINT Read(void* buffer, UINT count);
  // FALSE when not all bytes were written.
  virtual BOOL Write(const void* buffer, UINT count);
  // The new position, or -1 (a position before the start, a closed file).
  virtual LONGLONG Seek(LONGLONG offset, UINT from);
  virtual ULONGLONG GetLength() const;
  virtual ULONGLONG GetPosition() const;
  virtual BOOL SetLength(ULONGLONG length);
  virtual BOOL Flush();
  virtual void Close();
  // Closes without reporting (a file given up after an error).
  virtual void Abort() { Close(); }
  BOOL IsOpen() const { return fd_ >= 0; }
  // The absolute path the file was opened with; its last component.
  const CKL_WideString& GetFilePath() const { return path_; }
  CKL_WideString GetFileName() const;
  // The last failure of Read, Write or Seek (an FwFileException cause).
  int GetLastCause() const { return last_cause_; }

 protected:
  int last_cause_ = FwFileException::none;

 private:
  int fd_ = -1;
  CKL_WideString path_;
};

// A file in memory. The block grows in steps of the growth size (a size of
// 0 fixes it: writes past an attached buffer fail).
class FwMemFile : public FwFile {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  explicit FwMemFile(UINT grow_bytes = 1024);
  // Over a block the caller owns (it is not freed here; Detach hands it
  // back); grow_bytes > 0 lets it grow, after which it is reallocated and
  // owned like a grown block.
  FwMemFile(BYTE* buffer, UINT size, UINT grow_bytes = 0);
  ~FwMemFile() override;

  BOOL Open(LPCWSTR path, UINT flags, FwFileException* error = nullptr) override;
  UINT Read(void* buffer, UINT count) override;
  BOOL Write(const void* buffer, UINT count) override;
  LONGLONG Seek(LONGLONG offset, UINT from) override;
  ULONGLONG GetLength() const override { return size_; }
  ULONGLONG GetPosition() const override { return position_; }
  BOOL SetLength(ULONGLONG length) override;
  BOOL Flush() override { return TRUE; }
  void Close() override;
  // The block's capacity (a multiple of the growth size once it grew).
  size_t GetBufferSize() const { return capacity_; }
  // Returns the block with GetLength() bytes of data and empties the file.
  // Owned: release with free(); a caller's block that never grew is the
  // caller's own again. Null for an empty file that never grew.
  BYTE* Detach();
  // Hands the file a block of size bytes to read and write, as the
  // constructor does.
  void Attach(BYTE* buffer, UINT size, UINT grow_bytes = 0);

 private:
  bool Grow(size_t needed);
  BYTE* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
  size_t position_ = 0;
  UINT grow_bytes_;
  bool owned_ = true;
};

#endif  // PLATFORM_FRAMEWORK_FW_FILE_H_
