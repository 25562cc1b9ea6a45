#include "base/ckl_binarybuf.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>

namespace binarybuf_detail {

constexpr KL_INT64 kMaxSize = 0x7fffffff;
constexpr int kAutoStepMin = 128;

// Whether p points into [block, block + size).
bool PointsInto(const void* p, const uint8_t* block, int size) {
  const auto* q = static_cast<const uint8_t*>(p);
  return block && q && std::less_equal<>()(block, q) && std::less<>()(q, block + size);
}

// Writes the text of a number, all ASCII in every code page the system uses,
// as UTF-16 units.
void AppendAsciiAsWide(CKL_WideTextBuf& buf, const CKL_ByteStringView& text) {
  // FormatFloat writes every digit of large values: up to 40 characters.
  char16_t units[64];
  const int length = std::min(text.GetLength(), 64);
  for (int i = 0; i < length; ++i) units[i] = static_cast<char16_t>(text.GetAt(i));
  buf << CKL_WideStringView(std::u16string_view(units, static_cast<size_t>(length)));
}

}  // namespace binarybuf_detail

CKL_BinaryBuf::CKL_BinaryBuf(int size) {
  if (size <= 0) return;
  data_ = static_cast<uint8_t*>(KL_Alloc(static_cast<size_t>(size)));
  if (data_) size_ = capacity_ = size;
}

CKL_BinaryBuf::~CKL_BinaryBuf() { KL_Free(data_); }

bool CKL_BinaryBuf::Reserve(KL_INT64 total) {
  using binarybuf_detail::kMaxSize;
  if (total <= capacity_) return true;
  if (total > kMaxSize) return false;
  const KL_INT64 step = grow_step_ > 0
                            ? grow_step_
                            : std::max<KL_INT64>(capacity_ / 4, binarybuf_detail::kAutoStepMin);
  KL_INT64 new_capacity = (total + step - 1) / step * step;
  // Near the size limit the rounding may overshoot it; the exact size still
  // fits.
  if (new_capacity > kMaxSize) new_capacity = total;
  void* block = KL_Realloc(data_, static_cast<size_t>(new_capacity));
  if (!block) return false;
  data_ = static_cast<uint8_t*>(block);
  capacity_ = static_cast<KL_INT32>(new_capacity);
  return true;
}

bool CKL_BinaryBuf::ExpandBuf(int add_size) {
  return Reserve(static_cast<KL_INT64>(size_) + add_size);
}

bool CKL_BinaryBuf::EstimateSize(int size, int step) {
  grow_step_ = step;
  return Reserve(size);
}

bool CKL_BinaryBuf::AppendRaw(const void* data, int size) {
  if (size < 0) return false;
  if (!ExpandBuf(size)) {
    lost_data_ = true;
    return false;
  }
  if (data && size > 0) memcpy(data_ + size_, data, static_cast<size_t>(size));
  size_ += size;
  return true;
}

int CKL_BinaryBuf::AppendBlock(const void* data, int size) {
  if (size < 0) return 0;
  if (binarybuf_detail::PointsInto(data, data_, size_)) {
    // Growing may move the block; keep the source as an offset.
    const auto offset = static_cast<const uint8_t*>(data) - data_;
    if (!ExpandBuf(size)) {
      lost_data_ = true;
      return 0;
    }
    memmove(data_ + size_, data_ + offset, static_cast<size_t>(size));
    size_ += size;
    return size_;
  }
  return AppendRaw(data, size) ? size_ : 0;
}

int CKL_BinaryBuf::InsertBlock(int position, const void* data, int size) {
  if (position < 0 || position > size_ || size < 0) return 0;
  // A source inside this buffer moves with the tail, or away with the block:
  // copy it out first.
  std::unique_ptr<uint8_t, KL_FreeDeleter> copy;
  if (size > 0 && binarybuf_detail::PointsInto(data, data_, size_)) {
    copy.reset(static_cast<uint8_t*>(KL_Alloc(static_cast<size_t>(size))));
    if (!copy) {
      lost_data_ = true;
      return 0;
    }
    memcpy(copy.get(), data, static_cast<size_t>(size));
    data = copy.get();
  }
  if (!ExpandBuf(size)) {
    lost_data_ = true;
    return 0;
  }
  if (!data_) return 0;
  memmove(data_ + position + size, data_ + position, static_cast<size_t>(size_ - position));
  if (data) memcpy(data_ + position, data, static_cast<size_t>(size));
  size_ += size;
  return size_;
}

int CKL_BinaryBuf::AppendFill(uint8_t byte, int count) {
  if (count < 0) return 0;
  if (!ExpandBuf(count)) {
    lost_data_ = true;
    return 0;
  }
  if (count > 0) memset(data_ + size_, byte, static_cast<size_t>(count));
  size_ += count;
  return size_;
}

bool CKL_BinaryBuf::CopyData(const void* data, int size) {
  if (size < 0 || !Reserve(size)) return false;
  // A source inside this buffer lies within the current capacity, so the
  // block did not move.
  if (data && size > 0) memmove(data_, data, static_cast<size_t>(size));
  size_ = size;
  return true;
}

void CKL_BinaryBuf::Delete(int start, int count) {
  if (!data_ || start < 0 || count < 0 || static_cast<KL_INT64>(start) + count > size_) return;
  memmove(data_ + start, data_ + start + count, static_cast<size_t>(size_ - start - count));
  size_ -= count;
}

void CKL_BinaryBuf::AttachData(void* data, int size) {
  if (data != data_) KL_Free(data_);
  data_ = static_cast<uint8_t*>(data);
  size_ = capacity_ = data_ ? std::max(size, 0) : 0;
}

void CKL_BinaryBuf::DetachBuffer() {
  data_ = nullptr;
  size_ = 0;
  capacity_ = 0;
}

void CKL_BinaryBuf::TakeOver(CKL_BinaryBuf& other) {
  if (&other == this) return;
  AttachData(other.data_, other.size_);
  other.DetachBuffer();
}

CKL_ByteString CKL_BinaryBuf::GetByteString() const { return CKL_ByteString(data_, size_); }

CKL_ByteString& CKL_ByteString::operator=(const CKL_BinaryBuf& buffer) {
  AssignCopy(buffer.GetSize(), reinterpret_cast<const char*>(buffer.GetBuffer()));
  return *this;
}

CKL_ByteTextBuf& CKL_ByteTextBuf::operator<<(const CKL_ByteStringView& text) {
  AppendBlock(text.GetPtr(), text.GetLength());
  return *this;
}

CKL_ByteTextBuf& CKL_ByteTextBuf::operator<<(int value) {
  char text[16];
  AppendRaw(text, KL_IntToText(text, value, 1));
  return *this;
}

CKL_ByteTextBuf& CKL_ByteTextBuf::operator<<(double value) {
  char text[kKL_FloatTextSize];
  AppendRaw(text, KL_FloatToText(text, static_cast<KL_FLOAT>(value)));
  return *this;
}

CKL_ByteTextBuf& CKL_ByteTextBuf::operator<<(const CKL_ByteTextBuf& other) {
  AppendBlock(other.GetBuffer(), other.GetSize());
  return *this;
}

CKL_ByteTextBuf& CKL_ByteTextBuf::operator=(const CKL_ByteStringView& text) {
  CopyData(text.GetPtr(), text.GetLength());
  return *this;
}

void CKL_WideTextBuf::AppendChar(char16_t ch) { AppendRaw(&ch, sizeof(ch)); }

CKL_WideTextBuf& CKL_WideTextBuf::operator<<(const CKL_WideStringView& text) {
  const KL_INT64 bytes = static_cast<KL_INT64>(text.GetLength()) * 2;
  if (bytes > binarybuf_detail::kMaxSize) {
    MarkLostData();
    return *this;
  }
  AppendBlock(text.GetPtr(), static_cast<int>(bytes));
  return *this;
}

CKL_WideTextBuf& CKL_WideTextBuf::operator<<(const CKL_WideString& text) {
  return *this << CKL_WideStringView(text);
}

CKL_WideTextBuf& CKL_WideTextBuf::operator<<(const char16_t* text) {
  return *this << CKL_WideStringView(text);
}

CKL_WideTextBuf& CKL_WideTextBuf::operator<<(int value) {
  char text[16];
  binarybuf_detail::AppendAsciiAsWide(*this,
                                      CKL_ByteStringView(text, KL_IntToText(text, value, 1)));
  return *this;
}

CKL_WideTextBuf& CKL_WideTextBuf::operator<<(double value) {
  char text[kKL_FloatTextSize];
  binarybuf_detail::AppendAsciiAsWide(
      *this, CKL_ByteStringView(text, KL_FloatToText(text, static_cast<KL_FLOAT>(value))));
  return *this;
}

CKL_WideTextBuf& CKL_WideTextBuf::operator<<(const CKL_WideTextBuf& other) {
  AppendBlock(other.GetBuffer(), other.GetSize());
  return *this;
}

CKL_WideTextBuf& CKL_WideTextBuf::operator=(const CKL_WideString& text) {
  const KL_INT64 bytes = static_cast<KL_INT64>(text.GetLength()) * 2;
  if (bytes <= binarybuf_detail::kMaxSize)
    CopyData(static_cast<const char16_t*>(text), static_cast<int>(bytes));
  return *this;
}

CKL_WideString CKL_WideTextBuf::GetWideString() const {
  return CKL_WideString(reinterpret_cast<const char16_t*>(GetBuffer()), GetLength());
}
