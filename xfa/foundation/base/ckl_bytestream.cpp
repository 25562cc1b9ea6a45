#include "xfa/foundation/base/ckl_bytestream.h"

#include <algorithm>

#include "xfa/foundation/base/ckl_streamsource.h"
#include "xfa/foundation/base/ckl_textstream.h"

CKL_ByteStream::CKL_ByteStream(CKL_StreamSource* source, KL_DWORD access)
    : source_(source), access_(access & ~KL_STREAM_TEXT) {
  if (source_) {
    length_ = source_->GetLength();
    position_ = source_->GetPosition();
  }
}

CKL_ByteStream::CKL_ByteStream(CKL_ByteStream* parent, KL_DWORD access, KL_INT32 start,
                               KL_INT32 capacity, KL_INT32 length)
    : source_(parent->source_),
      parent_(parent),
      access_(access & ~KL_STREAM_TEXT),
      capacity_(capacity),
      position_(start),
      start_(start),
      length_(length) {
  parent_->Retain();
}

CKL_ByteStream::~CKL_ByteStream() {
  if (parent_) {
    parent_->Release();
  } else if (source_) {
    source_->Release();
  }
}

KL_INT32 CKL_ByteStream::Release() {
  const KL_INT32 refs = --refs_;
  if (refs == 0) delete this;
  return refs;
}

CKL_Stream* CKL_ByteStream::Retain() {
  ++refs_;
  return this;
}

KL_INT64 CKL_ByteStream::End() {
  return static_cast<KL_INT64>(start_) + (IsRange() ? length_ : source_->GetLength());
}

KL_INT32 CKL_ByteStream::GetLength() {
  if (!source_) return -1;
  return IsRange() ? length_ : source_->GetLength();
}

KL_INT32 CKL_ByteStream::Seek(KL_INT32 origin, KL_INT32 offset) {
  if (!source_) return -1;
  if (!IsRange()) {
    KL_ScopedLock lock(source_);
    SyncSource();
    position_ = source_->Seek(origin, offset);
    return position_;
  }
  const KL_INT64 base = origin == KL_SEEK_CURRENT ? position_
                        : origin == KL_SEEK_END   ? static_cast<KL_INT64>(start_) + length_
                                                  : start_;
  position_ = static_cast<KL_INT32>(
      std::clamp<KL_INT64>(base + offset, start_, static_cast<KL_INT64>(start_) + length_));
  return position_ - start_;
}

KL_INT32 CKL_ByteStream::GetPosition() {
  if (!source_) return -1;
  return position_ - start_;
}

bool CKL_ByteStream::IsEOF() {
  if (!source_) return true;
  KL_ScopedLock lock(source_);
  return position_ >= End();
}

void CKL_ByteStream::SyncSource() {
  if (source_->GetPosition() != position_) source_->Seek(KL_SEEK_BEGIN, position_);
}

KL_INT32 CKL_ByteStream::ReadBytes(void* buffer, KL_INT32 size) {
  if (!source_) return -1;
  KL_ScopedLock lock(source_);
  const KL_INT32 count = static_cast<KL_INT32>(std::min<KL_INT64>(size, End() - position_));
  if (count <= 0 || !buffer) return 0;
  SyncSource();
  const KL_INT32 read = source_->ReadBytes(buffer, count);
  position_ = source_->GetPosition();
  return read;
}

KL_INT32 CKL_ByteStream::ReadText(char16_t* buffer, KL_INT32 count, bool* eof,
                                  KL_INT32 byte_budget) {
  if (!source_) return -1;
  KL_ScopedLock lock(source_);
  count = static_cast<KL_INT32>(std::min<KL_INT64>(count, (End() - position_) / 2));
  if (count <= 0 || !buffer) {
    if (eof) *eof = position_ >= End();
    return 0;
  }
  SyncSource();
  bool end = false;
  const KL_INT32 read = source_->ReadText(buffer, count, &end);
  position_ = source_->GetPosition();
  if (eof) *eof = end || (read > 0 && position_ >= End());
  return read;
}

void CKL_ByteStream::AfterWrite() {
  position_ = source_->GetPosition();
  if (IsRange() && position_ - start_ > length_) length_ = position_ - start_;
}

KL_INT32 CKL_ByteStream::WriteBytes(const void* data, KL_INT32 size) {
  if (!source_ || !(access_ & KL_STREAM_WRITE)) return -1;
  KL_ScopedLock lock(source_);
  if (IsRange()) {
    size = static_cast<KL_INT32>(
        std::min<KL_INT64>(size, static_cast<KL_INT64>(start_) + capacity_ - position_));
  } else if (static_cast<KL_INT64>(position_) + size > 0x7fffffff) {
    size = 0x7fffffff - position_;
  }
  if (size <= 0 || !data) return 0;
  SyncSource();
  const KL_INT32 written = source_->WriteBytes(data, size);
  AfterWrite();
  return written;
}

KL_INT32 CKL_ByteStream::WriteText(const char16_t* text, KL_INT32 count) {
  if (!source_ || !(access_ & KL_STREAM_WRITE)) return -1;
  KL_ScopedLock lock(source_);
  const KL_INT64 room = IsRange() ? static_cast<KL_INT64>(start_) + capacity_ - position_
                                  : 0x7fffffff - static_cast<KL_INT64>(position_);
  count = static_cast<KL_INT32>(std::min<KL_INT64>(count, room / 2));
  if (count <= 0 || !text) return 0;
  SyncSource();
  const KL_INT32 written = source_->WriteText(text, count);
  AfterWrite();
  return written;
}

void CKL_ByteStream::Flush() {
  if (!source_ || !(access_ & KL_STREAM_WRITE)) return;
  KL_ScopedLock lock(source_);
  source_->Flush();
}

bool CKL_ByteStream::SetLength(KL_INT32 length) {
  if (!source_ || !(access_ & KL_STREAM_WRITE)) return false;
  KL_ScopedLock lock(source_);
  return source_->SetLength(length);
}

CKL_Stream* CKL_ByteStream::CreateRangeStream(KL_DWORD access, KL_INT32 offset, KL_INT32 length) {
  if (!source_) return nullptr;
  if ((access & KL_STREAM_WRITE) && !(access_ & KL_STREAM_WRITE)) return nullptr;
  const KL_INT64 begin = static_cast<KL_INT64>(start_) + offset;
  const KL_INT64 end = End();
  if (length < 0 || begin < start_ || begin >= end || begin + length > end) return nullptr;
  const bool write = access & KL_STREAM_WRITE;
  auto* range =
      new CKL_ByteStream(this, access, static_cast<KL_INT32>(begin), length, write ? 0 : length);
  if (!range) return nullptr;
  if (!(access & KL_STREAM_TEXT)) return range;
  return KL_CreateTextStream(range, true);
}
