// A stream of the bytes of its own source, or of a range of another byte
// stream's source.
#ifndef XFA_FOUNDATION_BASE_CKL_BYTESTREAM_H_
#define XFA_FOUNDATION_BASE_CKL_BYTESTREAM_H_

#include "base/kl_memory.h"
#include "xfa/foundation/base/ckl_stream.h"

class CKL_StreamSource;

class CKL_ByteStream final : public CKL_Stream, public CKL_Object {
 public:
  // Takes over source (kind 1). The text bit of access is not kept: text is
  // the wrapping text stream's business.
  CKL_ByteStream(CKL_StreamSource* source, KL_DWORD access);

  KL_INT32 Release() override;
  CKL_Stream* Retain() override;
  KL_DWORD GetAccessFlags() override { return access_; }
  KL_INT32 GetLength() override;
  KL_INT32 Seek(KL_INT32 origin, KL_INT32 offset) override;
  KL_INT32 GetPosition() override;
  bool IsEOF() override;
  KL_INT32 ReadBytes(void* buffer, KL_INT32 size) override;
  KL_INT32 ReadText(char16_t* buffer, KL_INT32 count, bool* eof, KL_INT32 byte_budget) override;
  KL_INT32 WriteBytes(const void* data, KL_INT32 size) override;
  KL_INT32 WriteText(const char16_t* text, KL_INT32 count) override;
  void Flush() override;
  bool SetLength(KL_INT32 length) override;
  KL_INT32 GetByteOrderMark(KL_BYTE* mark) override { return source_ ? 0 : -1; }
  KL_UINT16 GetCodePage() override { return 1200; }
  KL_UINT16 SetCodePage(KL_UINT16 code_page) override { return 1200; }
  void Lock() override { lock_.Enter(); }
  void Unlock() override { lock_.Leave(); }
  CKL_Stream* CreateRangeStream(KL_DWORD access, KL_INT32 offset, KL_INT32 length) override;

 private:
  // A range of parent's source (kind 3); keeps parent alive.
  CKL_ByteStream(CKL_ByteStream* parent, KL_DWORD access, KL_INT32 start, KL_INT32 capacity,
                 KL_INT32 length);
  ~CKL_ByteStream();

  bool IsRange() const { return parent_ != nullptr; }
  KL_INT64 End();
  // Under the source's lock: moves the source to our position.
  void SyncSource();
  // After a write: the new position and, for ranges, the written length.
  void AfterWrite();

  KL_INT32 refs_ = 1;
  CKL_CriticalSection lock_;
  CKL_StreamSource* source_;
  CKL_ByteStream* parent_ = nullptr;
  KL_DWORD access_;
  KL_INT32 capacity_ = 0;
  KL_INT32 position_ = 0;
  KL_INT32 start_ = 0;
  KL_INT32 length_ = 0;
};

#endif  // XFA_FOUNDATION_BASE_CKL_BYTESTREAM_H_
