// A read-only UTF-16 text stream over a private copy of a wide string: how
// the document parser reads XML text and node source content it already
// holds in memory.
#ifndef XFA_MODEL_DOM_CXFA_WIDESTRINGREADSTREAM_H_
#define XFA_MODEL_DOM_CXFA_WIDESTRINGREADSTREAM_H_

#include "base/ckl_stringview.h"
#include "base/ckl_widestring.h"
#include "base/kl_types.h"
#include "xfa/foundation/base/ckl_stream.h"

class CXFA_WideStringReadStream final : public CKL_Stream {
 public:
  explicit CXFA_WideStringReadStream(CKL_WideStringView text) : text_(text) {}

  KL_INT32 Release() override;
  CKL_Stream* Retain() override;
  KL_DWORD GetAccessFlags() override { return KL_STREAM_TEXT | KL_STREAM_READ; }
  // Lengths and positions are in bytes, two per character.
  KL_INT32 GetLength() override { return text_.GetLength() * 2; }
  // The offset counts characters; the result is clamped to the text.
  KL_INT32 Seek(KL_INT32 origin, KL_INT32 offset) override;
  KL_INT32 GetPosition() override { return position_ * 2; }
  bool IsEOF() override { return position_ >= text_.GetLength(); }
  KL_INT32 ReadBytes(void*, KL_INT32) override { return 0; }
  KL_INT32 ReadText(char16_t* buffer, KL_INT32 count, bool* eof, KL_INT32 byte_budget) override;
  KL_INT32 WriteBytes(const void*, KL_INT32) override { return 0; }
  KL_INT32 WriteText(const char16_t*, KL_INT32) override { return 0; }
  void Flush() override {}
  bool SetLength(KL_INT32) override { return false; }
  KL_INT32 GetByteOrderMark(KL_BYTE*) override { return 0; }
  KL_UINT16 GetCodePage() override { return 1200; }
  KL_UINT16 SetCodePage(KL_UINT16) override { return 1200; }
  void Lock() override {}
  void Unlock() override {}
  CKL_Stream* CreateRangeStream(KL_DWORD, KL_INT32, KL_INT32) override { return nullptr; }

 private:
  ~CXFA_WideStringReadStream() = default;

  KL_INT32 references_ = 1;
  CKL_WideString text_;
  KL_INT32 position_ = 0;  // in characters
};

// A new stream (one reference for the caller) over a copy of text.
CKL_Stream* XFA_CreateWideStringReadStream(CKL_WideStringView text);

#endif  // XFA_MODEL_DOM_CXFA_WIDESTRINGREADSTREAM_H_
