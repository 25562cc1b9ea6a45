// A write-only UTF-16 text stream that appends everything written to a
// wide-text buffer: how markup is written into a string (source content,
// value XML). It stays UTF-16 whatever code page is asked for.
#ifndef XFA_MODEL_IO_CXFA_WIDETEXTWRITESTREAM_H_
#define XFA_MODEL_IO_CXFA_WIDETEXTWRITESTREAM_H_

#include "base/ckl_binarybuf.h"
#include "base/kl_types.h"
#include "xfa/foundation/base/ckl_stream.h"

class CXFA_WideTextWriteStream final : public CKL_Stream {
 public:
  // Borrows buffer; it must outlive the stream.
  explicit CXFA_WideTextWriteStream(CKL_WideTextBuf& buffer) : buffer_(buffer) {}

  KL_INT32 Release() override;
  CKL_Stream* Retain() override;
  KL_DWORD GetAccessFlags() override { return KL_STREAM_TEXT | KL_STREAM_WRITE; }
  KL_INT32 GetLength() override { return buffer_.GetSize(); }
  KL_INT32 Seek(KL_INT32, KL_INT32) override { return GetLength(); }
  KL_INT32 GetPosition() override { return GetLength(); }
  bool IsEOF() override { return true; }
  KL_INT32 ReadBytes(void*, KL_INT32) override { return 0; }
  KL_INT32 ReadText(char16_t*, KL_INT32, bool* eof, KL_INT32) override;
  KL_INT32 WriteBytes(const void*, KL_INT32) override { return 0; }
  KL_INT32 WriteText(const char16_t* text, KL_INT32 count) override;
  void Flush() override {}
  bool SetLength(KL_INT32) override { return false; }
  KL_INT32 GetByteOrderMark(KL_BYTE*) override { return 0; }
  KL_UINT16 GetCodePage() override { return 1200; }
  KL_UINT16 SetCodePage(KL_UINT16) override { return 1200; }
  void Lock() override {}
  void Unlock() override {}
  CKL_Stream* CreateRangeStream(KL_DWORD, KL_INT32, KL_INT32) override { return nullptr; }

 private:
  ~CXFA_WideTextWriteStream() = default;

  KL_INT32 references_ = 1;
  CKL_WideTextBuf& buffer_;
};

#endif  // XFA_MODEL_IO_CXFA_WIDETEXTWRITESTREAM_H_
