// What a byte stream reads and writes: a file opened by path, a base-library
// reader or a base-library writer. Each source is its own lock: a byte
// stream holds it around every seek and transfer.
#ifndef XFA_FOUNDATION_BASE_CKL_STREAMSOURCE_H_
#define XFA_FOUNDATION_BASE_CKL_STREAMSOURCE_H_

#include <cstdio>

#include "base/kl_memory.h"
#include "base/kl_stream.h"
#include "base/kl_types.h"

class CKL_StreamSource : public CKL_CriticalSection, public CKL_Object {
 public:
  explicit CKL_StreamSource(KL_DWORD access) : access_(access) {}
  virtual ~CKL_StreamSource() = default;
  virtual void Release() { delete this; }
  KL_DWORD GetAccessFlags() const { return access_; }
  virtual KL_INT32 GetLength() = 0;
  virtual KL_INT32 Seek(KL_INT32 origin, KL_INT32 offset) = 0;
  virtual KL_INT32 GetPosition() = 0;
  virtual bool IsEOF() = 0;
  virtual KL_INT32 ReadBytes(void* buffer, KL_INT32 size) = 0;
  // Units before the first zero unit of what was read.
  virtual KL_INT32 ReadText(char16_t* buffer, KL_INT32 count, bool* eof) = 0;
  virtual KL_INT32 WriteBytes(const void* data, KL_INT32 size) = 0;
  virtual KL_INT32 WriteText(const char16_t* text, KL_INT32 count) = 0;
  virtual void Flush() = 0;
  virtual bool SetLength(KL_INT32 length) = 0;

 protected:
  KL_DWORD access_;
};

// A file stream of the C library. Open decides the mode from the access
// flags; false leaves nothing open.
class CKL_StdioStreamSource final : public CKL_StreamSource {
 public:
  explicit CKL_StdioStreamSource(KL_DWORD access) : CKL_StreamSource(access) {}
  ~CKL_StdioStreamSource() override;
  bool Open(const char16_t* path);

  KL_INT32 GetLength() override { return length_; }
  KL_INT32 Seek(KL_INT32 origin, KL_INT32 offset) override;
  KL_INT32 GetPosition() override;
  bool IsEOF() override { return GetPosition() >= length_; }
  KL_INT32 ReadBytes(void* buffer, KL_INT32 size) override;
  KL_INT32 ReadText(char16_t* buffer, KL_INT32 count, bool* eof) override;
  KL_INT32 WriteBytes(const void* data, KL_INT32 size) override;
  KL_INT32 WriteText(const char16_t* text, KL_INT32 count) override;
  void Flush() override;
  bool SetLength(KL_INT32 length) override;

 private:
  // The C library wants a seek between a read and a write on one stream.
  void SwitchTo(bool writing);
  void RereadLength();

  FILE* file_ = nullptr;
  KL_INT32 length_ = 0;
  int last_op_ = 0;  // 0 none, 1 read, 2 write
};

// Reads a base-library reader, which the caller keeps alive.
class CKL_FileReadStreamSource final : public CKL_StreamSource {
 public:
  CKL_FileReadStreamSource(IKL_FileRead* file, KL_DWORD access);

  KL_INT32 GetLength() override { return size_; }
  KL_INT32 Seek(KL_INT32 origin, KL_INT32 offset) override;
  KL_INT32 GetPosition() override { return position_; }
  bool IsEOF() override { return position_ >= size_; }
  KL_INT32 ReadBytes(void* buffer, KL_INT32 size) override;
  KL_INT32 ReadText(char16_t* buffer, KL_INT32 count, bool* eof) override;
  KL_INT32 WriteBytes(const void* data, KL_INT32 size) override { return 0; }
  KL_INT32 WriteText(const char16_t* text, KL_INT32 count) override { return 0; }
  void Flush() override {}
  bool SetLength(KL_INT32 length) override { return false; }

 private:
  IKL_FileRead* file_;
  KL_INT32 position_ = 0;
  KL_INT32 size_;
};

// Writes a base-library writer, which the caller keeps alive.
class CKL_FileWriteStreamSource final : public CKL_StreamSource {
 public:
  CKL_FileWriteStreamSource(IKL_FileWrite* file, KL_DWORD access);

  KL_INT32 GetLength() override { return file_->GetSize(); }
  KL_INT32 Seek(KL_INT32 origin, KL_INT32 offset) override;
  KL_INT32 GetPosition() override { return position_; }
  bool IsEOF() override { return position_ >= file_->GetSize(); }
  KL_INT32 ReadBytes(void* buffer, KL_INT32 size) override { return 0; }
  KL_INT32 ReadText(char16_t* buffer, KL_INT32 count, bool* eof) override { return 0; }
  KL_INT32 WriteBytes(const void* data, KL_INT32 size) override;
  KL_INT32 WriteText(const char16_t* text, KL_INT32 count) override;
  void Flush() override { (void)file_->Flush(); }
  bool SetLength(KL_INT32 length) override { return false; }

 private:
  IKL_FileWrite* file_;
  KL_INT32 position_ = 0;
};

// The position origin + offset from a base, clipped to 0..size.
KL_INT32 KL_ClipSeek(KL_INT32 origin, KL_INT32 offset, KL_INT32 position, KL_INT32 size);

#endif  // XFA_FOUNDATION_BASE_CKL_STREAMSOURCE_H_
