// A buffered byte archive over an FwFile: what a document's Serialize reads
// from or writes to. The file is borrowed and must outlive the archive.
#ifndef PLATFORM_FRAMEWORK_FW_ARCHIVE_H_
#define PLATFORM_FRAMEWORK_FW_ARCHIVE_H_

#include <vector>

#include "platform/system/win_types.h"

class FwDocument;
class FwFile;

class FwArchive {
 public:
  enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2 };

  // buffer_size below 1 is taken as 1.
  FwArchive(FwFile* file, UINT mode, int buffer_size = 4096);
  // A storing archive flushes its buffer unless bNoFlushOnDelete was given.
  ~FwArchive();
  FwArchive(const FwArchive&) = delete;
  FwArchive& operator=(const FwArchive&) = delete;

  BOOL IsLoading() const { return (mode_ & load) != 0; }
  BOOL IsStoring() const { return (mode_ & load) == 0; }
  // The bytes read, fewer than count at the end of the file. Loading only.
  UINT Read(void* buffer, UINT count);
  // FALSE when the file refused the bytes (then the archive has failed).
  // Storing only.
  BOOL Write(const void* buffer, UINT count);
  // Writes what is buffered; a loading archive gives back what it read
  // ahead by moving the file position back. FALSE when the file failed.
  BOOL Flush();
  // Flushes and detaches from the file (the file stays open).
  BOOL Close();
  // Whether a write or flush has failed.
  BOOL IsFailed() const { return failed_; }
  // Borrowed: the archive's file (null after Close).
  FwFile* GetFile() const { return file_; }
  int GetBufferSize() const { return static_cast<int>(buffer_.size()); }

  FwDocument* m_pDocument = nullptr;  // the document being serialised

 private:
  bool Fill();
  FwFile* file_;
  UINT mode_;
  std::vector<BYTE> buffer_;
  size_t begin_ = 0;  // loading: next byte to hand out
  size_t end_ = 0;    // loading: bytes in the buffer; storing: bytes waiting
  bool failed_ = false;
};

#endif  // PLATFORM_FRAMEWORK_FW_ARCHIVE_H_
