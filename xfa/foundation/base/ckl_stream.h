// The XFA foundation's reference-counted stream: bytes of a file, of a
// base-library reader or writer, or of a range of another stream, and text
// streams that detect a byte-order mark and convert between a code page and
// UTF-16. Positions and lengths are signed 32-bit byte counts.
//
// Every factory result carries one reference for the caller, who ends with
// Release(). A stream belongs to one thread at a time (its count is not
// atomic); streams sharing one source may be used from several threads, each
// locking the source around its seek and transfer.
#ifndef XFA_FOUNDATION_BASE_CKL_STREAM_H_
#define XFA_FOUNDATION_BASE_CKL_STREAM_H_

#include "base/kl_stream.h"
#include "base/kl_types.h"

// Access flags.
constexpr KL_DWORD KL_STREAM_TEXT = 0x01;  // wrap in a text stream
constexpr KL_DWORD KL_STREAM_READ = 0x02;
constexpr KL_DWORD KL_STREAM_WRITE = 0x04;
constexpr KL_DWORD KL_STREAM_TRUNCATE = 0x10;  // empty an existing file opened for writing
constexpr KL_DWORD KL_STREAM_APPEND = 0x20;    // writes start at the end of the data
constexpr KL_DWORD KL_STREAM_CREATE = 0x80;    // create a file that cannot be opened for writing

// Seek origins.
constexpr KL_INT32 KL_SEEK_BEGIN = 0;
constexpr KL_INT32 KL_SEEK_CURRENT = 1;
constexpr KL_INT32 KL_SEEK_END = 2;

class CKL_Stream {
 public:
  // Drops a reference; the stream is destroyed at 0. Returns the new count.
  virtual KL_INT32 Release() = 0;
  // Adds a reference; returns this stream.
  virtual CKL_Stream* Retain() = 0;
  virtual KL_DWORD GetAccessFlags() = 0;
  // Length in bytes; -1 without a source.
  virtual KL_INT32 GetLength() = 0;
  // Returns the new position; -1 without a source.
  virtual KL_INT32 Seek(KL_INT32 origin, KL_INT32 offset) = 0;
  virtual KL_INT32 GetPosition() = 0;
  // True at or past the end, and without a source.
  virtual bool IsEOF() = 0;
  // Bytes read; -1 without a source.
  virtual KL_INT32 ReadBytes(void* buffer, KL_INT32 size) = 0;
  // Reads up to count UTF-16 units. byte_budget >= 0 bounds the bytes read
  // (-1: no bound). *eof (when not null) tells whether the end was reached.
  // Returns the units read; -1 without a source.
  virtual KL_INT32 ReadText(char16_t* buffer, KL_INT32 count, bool* eof, KL_INT32 byte_budget) = 0;
  // Bytes written; -1 without a source or write access.
  virtual KL_INT32 WriteBytes(const void* data, KL_INT32 size) = 0;
  // Units written; -1 without write access.
  virtual KL_INT32 WriteText(const char16_t* text, KL_INT32 count) = 0;
  virtual void Flush() = 0;
  // True on success; false without write access.
  virtual bool SetLength(KL_INT32 length) = 0;
  // Length of the byte-order mark (0, 2 or 3); when not 0 its bytes are
  // stored in mark, which holds 3 bytes. Byte streams give 0.
  virtual KL_INT32 GetByteOrderMark(KL_BYTE* mark) = 0;
  // Code page of the text; byte streams give 1200.
  virtual KL_UINT16 GetCodePage() = 0;
  // Changes the code page only when no mark was found; returns the previous.
  virtual KL_UINT16 SetCodePage(KL_UINT16 code_page) = 0;
  // The stream's own critical section.
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
  // Returns an owned stream over length bytes from offset of this one (the
  // text bit wraps it in a text stream), or null when the range or the
  // access is refused. The range keeps this stream alive.
  virtual CKL_Stream* CreateRangeStream(KL_DWORD access, KL_INT32 offset, KL_INT32 length) = 0;

 protected:
  ~CKL_Stream() = default;
};

// A file by UTF-16 path (converted to UTF-8 at the system boundary). Null
// when the file cannot be opened or memory fails.
CKL_Stream* KL_CreateStreamFromPath(const char16_t* path, KL_DWORD access);
// Over a reader the caller keeps alive until the stream is released. Null
// for write access.
CKL_Stream* KL_CreateStreamFromFileRead(IKL_FileRead* file, KL_DWORD access);
// Over a writer the caller keeps alive until the stream is released. Null
// for read access.
CKL_Stream* KL_CreateStreamFromFileWrite(IKL_FileWrite* file, KL_DWORD access);
// Retains stream; with owns set it also takes over the caller's reference.
// Null when stream is null or memory fails (owns then still drops the
// caller's reference).
CKL_Stream* KL_CreateTextStream(CKL_Stream* stream, bool owns);
// A reader over the stream; with owns set the stream is released with the
// adapter. Release with Release().
IKL_FileRead* KL_CreateFileReadFromStream(CKL_Stream* stream, bool owns);

#endif  // XFA_FOUNDATION_BASE_CKL_STREAM_H_
