// A text view of another stream: detects a byte-order mark at creation and
// converts between the stream's code page and UTF-16. The marks known are
// UTF-8's and UTF-16's; a UTF-32 file counts as one without a mark.
#ifndef XFA_FOUNDATION_BASE_CKL_TEXTSTREAM_H_
#define XFA_FOUNDATION_BASE_CKL_TEXTSTREAM_H_

#include "base/kl_memory.h"
#include "xfa/foundation/base/ckl_stream.h"

class CKL_TextStream final : public CKL_Stream, public CKL_Object {
 public:
  // Retains inner; with owns set also takes over the caller's reference.
  CKL_TextStream(CKL_Stream* inner, bool owns);

  KL_INT32 Release() override;
  CKL_Stream* Retain() override;
  KL_DWORD GetAccessFlags() override { return inner_->GetAccessFlags() | KL_STREAM_TEXT; }
  KL_INT32 GetLength() override { return inner_->GetLength(); }
  KL_INT32 Seek(KL_INT32 origin, KL_INT32 offset) override;
  KL_INT32 GetPosition() override { return inner_->GetPosition(); }
  bool IsEOF() override { return pending_ == 0 && inner_->IsEOF(); }
  KL_INT32 ReadBytes(void* buffer, KL_INT32 size) override;
  // Multi-byte code pages read at least one whole character's bytes, so a
  // request for one character always advances; a character beyond the BMP
  // asked for one unit at a time comes as its two halves.
  KL_INT32 ReadText(char16_t* buffer, KL_INT32 count, bool* eof, KL_INT32 byte_budget) override;
  KL_INT32 WriteBytes(const void* data, KL_INT32 size) override;
  KL_INT32 WriteText(const char16_t* text, KL_INT32 count) override;
  void Flush() override { inner_->Flush(); }
  bool SetLength(KL_INT32 length) override { return inner_->SetLength(length); }
  KL_INT32 GetByteOrderMark(KL_BYTE* mark) override;
  KL_UINT16 GetCodePage() override { return code_page_; }
  KL_UINT16 SetCodePage(KL_UINT16 code_page) override;
  void Lock() override { lock_.Enter(); }
  void Unlock() override { lock_.Leave(); }
  CKL_Stream* CreateRangeStream(KL_DWORD access, KL_INT32 offset, KL_INT32 length) override;

 private:
  ~CKL_TextStream();
  void DetectMark();
  bool GrowBuffer(KL_INT32 size);
  KL_INT32 ReadConverted(char16_t* buffer, KL_INT32 count, KL_INT32 byte_budget);

  KL_INT32 refs_ = 1;
  CKL_CriticalSection lock_;
  KL_UINT16 code_page_ = 0;
  KL_INT32 mark_length_ = 0;
  KL_BYTE mark_[3] = {};
  KL_BYTE* buffer_ = nullptr;
  KL_INT32 buffer_size_ = 0;
  bool owns_;
  CKL_Stream* inner_;
  // The low half of a surrogate pair whose high half was the last unit
  // handed out; 0 when none.
  char16_t pending_ = 0;
};

#endif  // XFA_FOUNDATION_BASE_CKL_TEXTSTREAM_H_
