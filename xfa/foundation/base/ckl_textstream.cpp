#include "xfa/foundation/base/ckl_textstream.h"

#include <algorithm>

#include "base/kl_encoding.h"
#include "xfa/foundation/base/kl_codepage.h"

namespace text_stream_detail {

class InnerLock {
 public:
  explicit InnerLock(CKL_Stream* stream) : stream_(stream) { stream_->Lock(); }
  ~InnerLock() { stream_->Unlock(); }
  InnerLock(const InnerLock&) = delete;
  InnerLock& operator=(const InnerLock&) = delete;

 private:
  CKL_Stream* stream_;
};

// Bytes of the longest character of a code page (the UTF-8 decoder still
// reads the old five- and six-byte forms).
KL_INT32 LongestSequence(KL_UINT16 code_page) {
  if (code_page == KL_CODEPAGE_UTF_8) return 6;
  if (code_page == 932 || code_page == 936 || code_page == 949 || code_page == 950) return 2;
  return 1;
}

}  // namespace text_stream_detail

CKL_TextStream::CKL_TextStream(CKL_Stream* inner, bool owns) : owns_(owns), inner_(inner) {
  inner_->Retain();
  DetectMark();
}

CKL_TextStream::~CKL_TextStream() {
  inner_->Release();
  if (owns_) inner_->Release();
  KL_Free(buffer_);
}

KL_INT32 CKL_TextStream::Release() {
  const KL_INT32 refs = --refs_;
  if (refs == 0) delete this;
  return refs;
}

CKL_Stream* CKL_TextStream::Retain() {
  ++refs_;
  return this;
}

void CKL_TextStream::DetectMark() {
  const KL_INT32 position = inner_->GetPosition();
  inner_->Seek(KL_SEEK_BEGIN, 0);
  KL_BYTE head[4] = {};
  const KL_INT32 read = inner_->ReadBytes(head, 4);
  // FF FE 00 00 is UTF-32's little-endian mark, which no converter here
  // reads: such a file has no mark we know, as 00 00 FE FF has.
  const bool utf32_mark =
      read >= 4 && head[0] == 0xFF && head[1] == 0xFE && head[2] == 0 && head[3] == 0;
  if (read >= 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF) {
    mark_length_ = 3;
    code_page_ = KL_CODEPAGE_UTF_8;
  } else if (read >= 2 && head[0] == 0xFE && head[1] == 0xFF) {
    mark_length_ = 2;
    code_page_ = KL_CODEPAGE_UTF16BE;
  } else if (read >= 2 && head[0] == 0xFF && head[1] == 0xFE && !utf32_mark) {
    mark_length_ = 2;
    code_page_ = KL_CODEPAGE_UTF16LE;
  } else {
    code_page_ = static_cast<KL_UINT16>(KL_GetSystemCodePage());
  }
  std::copy(head, head + mark_length_, mark_);
  inner_->Seek(KL_SEEK_BEGIN, std::max(position, mark_length_));
}

KL_INT32 CKL_TextStream::Seek(KL_INT32 origin, KL_INT32 offset) {
  pending_ = 0;
  return inner_->Seek(origin, offset);
}

KL_INT32 CKL_TextStream::ReadBytes(void* buffer, KL_INT32 size) {
  pending_ = 0;
  return inner_->ReadBytes(buffer, size);
}

KL_INT32 CKL_TextStream::WriteBytes(const void* data, KL_INT32 size) {
  pending_ = 0;
  return inner_->WriteBytes(data, size);
}

bool CKL_TextStream::GrowBuffer(KL_INT32 size) {
  if (size <= buffer_size_) return true;
  auto* grown = static_cast<KL_BYTE*>(KL_ReallocArray(buffer_, static_cast<size_t>(size), 1));
  if (!grown) return false;
  buffer_ = grown;
  buffer_size_ = size;
  return true;
}

KL_INT32 CKL_TextStream::ReadText(char16_t* buffer, KL_INT32 count, bool* eof,
                                  KL_INT32 byte_budget) {
  KL_INT32 done = 0;
  if (count > 0 && buffer && pending_) {
    buffer[done++] = pending_;
    pending_ = 0;
  }
  if (count - done > 0 && buffer) done += ReadConverted(buffer + done, count - done, byte_budget);
  if (eof) *eof = IsEOF();
  return done;
}

KL_INT32 CKL_TextStream::ReadConverted(char16_t* buffer, KL_INT32 count, KL_INT32 byte_budget) {
  using text_stream_detail::InnerLock;
  if (code_page_ == KL_CODEPAGE_UTF16LE || code_page_ == KL_CODEPAGE_UTF16BE) {
    KL_INT64 bytes = static_cast<KL_INT64>(count) * 2;
    if (byte_budget >= 0 && byte_budget < bytes) bytes = byte_budget;
    KL_INT32 read;
    {
      InnerLock lock(inner_);
      read =
          inner_->ReadBytes(buffer, static_cast<KL_INT32>(std::min<KL_INT64>(bytes, 0x7fffffff)));
    }
    const KL_INT32 units = read > 0 ? read / 2 : 0;
    auto* raw = reinterpret_cast<KL_BYTE*>(buffer);
    const bool big_endian = code_page_ == KL_CODEPAGE_UTF16BE;
    for (KL_INT32 i = 0; i < units; ++i) {
      const KL_BYTE lo = raw[2 * i + (big_endian ? 1 : 0)];
      const KL_BYTE hi = raw[2 * i + (big_endian ? 0 : 1)];
      buffer[i] = static_cast<char16_t>(lo | (hi << 8));
    }
    return units;
  }
  InnerLock lock(inner_);
  KL_INT64 want = byte_budget >= 0 ? byte_budget : count;
  want = std::max<KL_INT64>(want, text_stream_detail::LongestSequence(code_page_));
  const KL_INT32 left = inner_->GetLength() - inner_->GetPosition();
  const auto bytes = static_cast<KL_INT32>(std::min<KL_INT64>(want, left));
  if (bytes <= 0 || !GrowBuffer(bytes)) return 0;
  const KL_INT32 read = inner_->ReadBytes(buffer_, bytes);
  if (read <= 0) return 0;
  KL_INT32 consumed = read;
  KL_INT32 produced = count;
  (void)KL_DecodeCodePage(code_page_, buffer_, &consumed, buffer, &produced, false);
  if (produced == 0 && count == 1 && code_page_ == KL_CODEPAGE_UTF_8) {
    // One unit asked and the next character is a surrogate pair: hand out
    // its high half now and keep the low half for the next read.
    char16_t pair[2];
    consumed = read;
    produced = 2;
    (void)KL_DecodeUTF8(buffer_, &consumed, pair, &produced);
    if (produced == 2) {
      buffer[0] = pair[0];
      pending_ = pair[1];
      produced = 1;
    } else {
      consumed = 0;
      produced = 0;
    }
  }
  // An unfinished character at the very end can never complete: drop it, so
  // that readers looping until the end stop.
  if (produced == 0 && read == left) consumed = read;
  if (consumed < read) inner_->Seek(KL_SEEK_CURRENT, consumed - read);
  return produced;
}

KL_INT32 CKL_TextStream::WriteText(const char16_t* text, KL_INT32 count) {
  using text_stream_detail::InnerLock;
  if (!(inner_->GetAccessFlags() & KL_STREAM_WRITE)) return -1;
  if (count <= 0 || !text) return 0;
  pending_ = 0;
  if (code_page_ == KL_CODEPAGE_UTF16LE || code_page_ == KL_CODEPAGE_UTF16BE) {
    if (count > 0x3fffffff || !GrowBuffer(count * 2)) return 0;
    const bool big_endian = code_page_ == KL_CODEPAGE_UTF16BE;
    for (KL_INT32 i = 0; i < count; ++i) {
      buffer_[2 * i + (big_endian ? 1 : 0)] = static_cast<KL_BYTE>(text[i]);
      buffer_[2 * i + (big_endian ? 0 : 1)] = static_cast<KL_BYTE>(text[i] >> 8);
    }
    InnerLock lock(inner_);
    return inner_->WriteBytes(buffer_, count * 2) / 2;
  }
  KL_INT32 chars = count;
  KL_INT32 bytes = 0;
  if (KL_EncodeCodePage(code_page_, text, &chars, nullptr, &bytes, false) < 0) return 0;
  if (bytes <= 0 || !GrowBuffer(bytes)) return 0;
  chars = count;
  (void)KL_EncodeCodePage(code_page_, text, &chars, buffer_, &bytes, false);
  InnerLock lock(inner_);
  const KL_INT32 written = inner_->WriteBytes(buffer_, bytes);
  return written == bytes ? chars : 0;
}

KL_INT32 CKL_TextStream::GetByteOrderMark(KL_BYTE* mark) {
  if (mark_length_ && mark) std::copy(mark_, mark_ + mark_length_, mark);
  return mark_length_;
}

KL_UINT16 CKL_TextStream::SetCodePage(KL_UINT16 code_page) {
  const KL_UINT16 old = code_page_;
  if (mark_length_ == 0) code_page_ = code_page;
  return old;
}

CKL_Stream* CKL_TextStream::CreateRangeStream(KL_DWORD access, KL_INT32 offset, KL_INT32 length) {
  CKL_Stream* range = inner_->CreateRangeStream(access & ~KL_STREAM_TEXT, offset, length);
  if (!range || !(access & KL_STREAM_TEXT)) return range;
  return KL_CreateTextStream(range, true);
}
