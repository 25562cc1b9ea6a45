// The stream interfaces every file and memory read or write goes through, and
// their constructors.
//
// Streams are reference counted: the creator holds the first reference, every
// party that keeps a stream calls Retain and later Release. Objects belong to
// one thread at a time; counts are plain integers.
//
// Offsets, positions and sizes are signed 32-bit (KL_FILESIZE): a stream never
// holds more than 0x7fffffff bytes. A buffer length (size_t) that would carry
// a position past that limit is refused. None of these operations throws.
#ifndef BASE_KL_STREAM_H_
#define BASE_KL_STREAM_H_

#include <cstddef>

#include "base/ckl_stringview.h"
#include "base/kl_types.h"

// Largest size or position of a stream.
constexpr KL_FILESIZE KL_MAX_FILESIZE = 0x7fffffff;

// A sequential reader.
class IKL_StreamRead {
 public:
  // Drops one reference; the last one destroys the stream.
  virtual void Release() = 0;
  // Non-zero when the position is at or past the end.
  virtual KL_BOOL IsEOF() = 0;
  // The read position; -1 on failure.
  virtual KL_FILESIZE GetPosition() = 0;
  // Reads up to size bytes at the position and moves past them. Returns the
  // number of bytes read; 0 at the end or on failure.
  virtual size_t ReadBlock(void* buffer, size_t size) = 0;

 protected:
  ~IKL_StreamRead() = default;
};

// A random-access reader: GetSize and the positioned ReadBlock are the
// contract every reader of the system uses; the sequential operations have
// defaults (never at the end, position 0, nothing read).
class IKL_FileRead : public IKL_StreamRead {
 public:
  KL_BOOL IsEOF() override { return false; }
  KL_FILESIZE GetPosition() override { return 0; }
  size_t ReadBlock(void* buffer, size_t size) override { return 0; }

  // Bytes in the stream; 0 on failure.
  virtual KL_FILESIZE GetSize() = 0;
  // Reads exactly size bytes at offset. Non-zero only when all of them were
  // read; zero for a null buffer, a size of 0, a negative offset or a range
  // that runs past the end.
  virtual KL_BOOL ReadBlock(void* buffer, KL_FILESIZE offset, size_t size) = 0;

 protected:
  ~IKL_FileRead() = default;
};

// A sequential writer that hands each block on as it comes (the write
// streams plug-ins implement through the host function tables).
class IKL_StreamWrite {
 public:
  // Ends the stream.
  virtual void Release() = 0;
  // Writes size bytes after the ones written before. Non-zero on success.
  virtual KL_BOOL WriteBlock(const void* data, size_t size) = 0;

 protected:
  ~IKL_StreamWrite() = default;
};

// A writer.
class IKL_FileWrite {
 public:
  // Drops one reference; the last one destroys the stream.
  virtual void Release() = 0;
  // Appends: WriteBlock(data, GetSize(), size).
  virtual KL_BOOL WriteBlock(const void* data, size_t size) {
    return WriteBlock(data, GetSize(), size);
  }
  // Bytes in the stream; 0 on failure.
  virtual KL_FILESIZE GetSize() = 0;
  // Pushes buffered data to the storage. Non-zero on success.
  virtual KL_BOOL Flush() = 0;
  // Writes all size bytes at offset, extending the stream when needed.
  // Non-zero only when every byte was written; zero for null data, a size of
  // 0, a negative offset or an end past KL_MAX_FILESIZE.
  virtual KL_BOOL WriteBlock(const void* data, KL_FILESIZE offset, size_t size) = 0;

 protected:
  ~IKL_FileWrite() = default;
};

// A stream that reads and writes. GetSize and Release serve both bases.
class IKL_FileStream : public IKL_FileRead, public IKL_FileWrite {
 public:
  void Release() override = 0;
  KL_FILESIZE GetSize() override = 0;
  // Adds a reference. Returns this stream.
  virtual IKL_FileStream* Retain() = 0;

  using IKL_FileRead::ReadBlock;
  using IKL_FileWrite::WriteBlock;

 protected:
  ~IKL_FileStream() = default;
};

// A stream over memory. A consecutive stream keeps its data in one block that
// grows by reallocation; a block-wise stream keeps a list of blocks of the
// grow size.
class IKL_MemoryStream : public IKL_FileStream {
 public:
  // Non-zero for a consecutive stream.
  virtual KL_BOOL IsConsecutive() = 0;
  // Consecutive stream: when it has no block yet, allocates a first block of
  // max(initial_size, 4096) bytes. Both kinds take max(grow_size, 4096) as
  // their grow size, except a block-wise stream that already has blocks,
  // which keeps its block size.
  virtual void EstimateSize(size_t initial_size, size_t grow_size) = 0;
  // Borrowed: the first block (of a consecutive stream: all the data), valid
  // until the next write, attach, detach or the last Release. Null when the
  // stream has no block.
  virtual KL_BYTE* GetBuffer() = 0;
  // Consecutive streams only (ignored otherwise). The current block is
  // dropped without being freed: whoever obtained it through GetBuffer is
  // responsible for it. The stream then holds buffer (size bytes of data,
  // position 0), and frees it at the end when take_over is set; without
  // take_over the caller keeps ownership and the buffer must outlive the
  // stream. A size above KL_MAX_FILESIZE is refused and leaves the stream
  // unchanged.
  virtual void AttachBuffer(KL_BYTE* buffer, size_t size, KL_BOOL take_over) = 0;
  // Consecutive streams only (ignored otherwise). Drops the block without
  // freeing it (the caller that obtained it through GetBuffer owns it; an
  // owned block must then be released with KL_Free) and empties the stream,
  // which continues as a block-wise stream owning its blocks.
  virtual void DetachBuffer() = 0;

 protected:
  ~IKL_MemoryStream() = default;
};

// Open modes of files (IKL_FileAccess::Open, KL_CreateFileStream).
// Read only; the file must exist.
constexpr KL_DWORD KL_FILEMODE_READ = 1;
// Read and write; the file is created, or emptied when it exists.
constexpr KL_DWORD KL_FILEMODE_TRUNCATE = 2;
// Read and write; the file is opened, or created when missing.
constexpr KL_DWORD KL_FILEMODE_READWRITE = 0;

// Byte paths are handed to the system as they are; wide (UTF-16) paths are
// converted to UTF-8. A path holding a zero unit or, in the wide form, an
// unpaired surrogate is refused.
//
// Returns an owned file stream (count 1) over the path opened with mode; null
// when the file cannot be opened. Release with Release().
IKL_FileStream* KL_CreateFileStream(CKL_ByteStringView path, KL_DWORD mode);
IKL_FileStream* KL_CreateFileStream(CKL_WideStringView path, KL_DWORD mode);
// KL_CreateFileStream(path, KL_FILEMODE_READ) as a reader; null when the
// file cannot be opened. Release with Release().
IKL_FileRead* KL_CreateFileRead(CKL_ByteStringView path);
IKL_FileRead* KL_CreateFileRead(CKL_WideStringView path);
// KL_CreateFileStream(path, KL_FILEMODE_TRUNCATE) as a writer: the file is
// created or emptied. Null when it cannot be. Release with Release().
IKL_FileWrite* KL_CreateFileWrite(CKL_ByteStringView path);
IKL_FileWrite* KL_CreateFileWrite(CKL_WideStringView path);

// Returns an owned consecutive memory stream (count 1) over the caller's
// block: size bytes of data, position 0. With take_over the stream frees the
// block (which must come from KL_Alloc) at its last Release; without it the
// caller keeps the block, which must outlive the stream, and a write that
// needs more room moves the data to a new block of the stream's own. Null
// when size exceeds KL_MAX_FILESIZE or memory runs out (the block is then
// not taken over). Release with Release().
IKL_MemoryStream* KL_CreateMemoryStream(KL_BYTE* buffer, size_t size, KL_BOOL take_over);
// Returns an owned empty memory stream (count 1) that owns its blocks;
// consecutive or block-wise. Null when memory runs out. Release with
// Release().
IKL_MemoryStream* KL_CreateMemoryStream(KL_BOOL consecutive);

#endif  // BASE_KL_STREAM_H_
