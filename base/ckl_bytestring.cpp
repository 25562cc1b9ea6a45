#include "base/ckl_bytestring.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/ckl_rect.h"

namespace bytestring_detail {

constexpr char kWhiteSpace[] = "\t\n\v\f\r ";

CKL_ByteStringView ViewOf(const char* text) { return CKL_ByteStringView(text); }

}  // namespace bytestring_detail

CKL_ByteString::CKL_ByteString(const char* text, int length) {
  if (length < 0) length = text ? static_cast<int>(std::strlen(text)) : 0;
  data_ = Core::CreateCopy(text, length);
}

CKL_ByteString::CKL_ByteString(const uint8_t* data, int length)
    : data_(Core::CreateCopy(reinterpret_cast<const char*>(data), length)) {}

CKL_ByteString::CKL_ByteString(char ch) : data_(Core::CreateCopy(&ch, 1)) {}

CKL_ByteString::CKL_ByteString(const CKL_ByteString& other) : data_(Core::Share(other.data_)) {}

CKL_ByteString::CKL_ByteString(const CKL_ByteStringView& view)
    : data_(Core::CreateCopy(view.GetPtr(), view.GetLength())) {}

CKL_ByteString::CKL_ByteString(const CKL_ByteStringView& a, const CKL_ByteStringView& b)
    : data_(Core::CreateConcat(a, b)) {}

CKL_ByteString::~CKL_ByteString() { Core::Release(data_); }

CKL_ByteString& CKL_ByteString::operator=(const char* text) {
  Core::AssignCopy(data_, text ? static_cast<int>(std::strlen(text)) : 0, text);
  return *this;
}

CKL_ByteString& CKL_ByteString::operator=(const CKL_ByteStringView& view) {
  Core::AssignCopy(data_, view.GetLength(), view.GetPtr());
  return *this;
}

CKL_ByteString& CKL_ByteString::operator=(const CKL_ByteString& other) {
  Core::Assign(data_, other.data_);
  return *this;
}

CKL_ByteString& CKL_ByteString::operator=(CKL_ByteString&& other) noexcept {
  if (this != &other) {
    // A locked destination keeps its buffer and receives a copy.
    if (data_ && data_->IsLocked()) {
      Core::Assign(data_, other.data_);
    } else {
      Core::Release(data_);
      data_ = other.data_;
      other.data_ = nullptr;
    }
  }
  return *this;
}

void CKL_ByteString::Load(const uint8_t* data, int length) {
  Core::Empty(data_);
  data_ = Core::CreateCopy(reinterpret_cast<const char*>(data), length);
}

void CKL_ByteString::Empty() { Core::Empty(data_); }

char* CKL_ByteString::GetBuffer(int min_length) { return Core::GetBuffer(data_, min_length); }

void CKL_ByteString::ReleaseBuffer(int new_length) { Core::ReleaseBuffer(data_, new_length); }

char* CKL_ByteString::LockBuffer() { return Core::LockBuffer(data_); }

void CKL_ByteString::Reserve(int length) { Core::Reserve(data_, length); }

void CKL_ByteString::CopyBeforeWrite() { Core::CopyBeforeWrite(data_); }

void CKL_ByteString::AllocBeforeWrite(int length) { Core::AllocBeforeWrite(data_, length); }

void CKL_ByteString::AssignCopy(int length, const char* data) {
  Core::AssignCopy(data_, length, data);
}

void CKL_ByteString::ConcatInPlace(int length, const char* data) {
  Core::ConcatInPlace(data_, length, data);
}

void CKL_ByteString::ConcatCopy(int length1, const char* data1, int length2, const char* data2) {
  Core::ConcatCopy(data_, length1, data1, length2, data2);
}

void CKL_ByteString::AllocCopy(CKL_ByteString& dest, int copy_length, int copy_index,
                               int extra_length) const {
  CKL_StringData* fresh = Core::AllocCopy(data_, copy_length, copy_index, extra_length);
  Core::Release(dest.data_);
  dest.data_ = fresh;
}

CKL_ByteString& CKL_ByteString::operator+=(const char* text) {
  if (text) Core::ConcatInPlace(data_, static_cast<int>(std::strlen(text)), text);
  return *this;
}

CKL_ByteString& CKL_ByteString::operator+=(char ch) {
  Core::ConcatInPlace(data_, 1, &ch);
  return *this;
}

CKL_ByteString& CKL_ByteString::operator+=(const CKL_ByteString& other) {
  if (!data_ && other.data_) {
    Core::Assign(data_, other.data_);
    return *this;
  }
  if (other.data_) Core::ConcatInPlace(data_, other.data_->length, other.data_->Bytes());
  return *this;
}

CKL_ByteString& CKL_ByteString::operator+=(const CKL_ByteStringView& view) {
  Core::ConcatInPlace(data_, view.GetLength(), view.GetPtr());
  return *this;
}

CKL_ByteString CKL_ByteString::Mid(int first, int count) const {
  return CKL_ByteString(Core::Mid(data_, first, count));
}

CKL_ByteString CKL_ByteString::Mid(int first) const {
  return CKL_ByteString(Core::Mid(data_, first, GetLength()));
}

CKL_ByteString CKL_ByteString::Left(int count) const {
  return CKL_ByteString(Core::Mid(data_, 0, count));
}

CKL_ByteString CKL_ByteString::Right(int count) const {
  const int length = GetLength();
  if (count < 0) count = 0;
  if (count > length) count = length;
  return CKL_ByteString(Core::Mid(data_, length - count, count));
}

int CKL_ByteString::Find(char ch, int start) const {
  const int length = GetLength();
  if (start < 0 || start >= length) return -1;
  const char* chars = data_->Bytes();
  const char* hit = std::strchr(chars + start, ch);
  return hit ? static_cast<int>(hit - chars) : -1;
}

int CKL_ByteString::ReverseFind(char ch) const {
  for (int i = GetLength() - 1; i >= 0; --i) {
    if (data_->Bytes()[i] == ch) return i;
  }
  return -1;
}

int CKL_ByteString::Find(const CKL_ByteStringView& sub, int start) const {
  const int length = GetLength();
  if (start < 0 || start > length || sub.IsEmpty()) return -1;
  const auto* base = reinterpret_cast<const uint8_t*>(data_ ? data_->Bytes() : "");
  const uint8_t* hit = KL_FindBytes(base + start, length - start, sub.GetRawPtr(), sub.GetLength());
  return hit ? static_cast<int>(hit - base) : -1;
}

bool CKL_ByteString::operator==(const CKL_ByteString& other) const {
  if (data_ == other.data_) return true;
  return CKL_ByteStringView(*this) == CKL_ByteStringView(other);
}

bool CKL_ByteString::operator==(const CKL_ByteStringView& view) const {
  return CKL_ByteStringView(*this) == view;
}

bool CKL_ByteString::EqualNoCase(const CKL_ByteStringView& view) const {
  const int length = GetLength();
  if (length != view.GetLength()) return false;
  for (int i = 0; i < length; ++i) {
    uint8_t a = GetAt(i);
    uint8_t b = view.GetAt(i);
    if (a >= 'A' && a <= 'Z') a = static_cast<uint8_t>(a + 32);
    if (b >= 'A' && b <= 'Z') b = static_cast<uint8_t>(b + 32);
    if (a != b) return false;
  }
  return true;
}

int CKL_ByteString::Compare(const CKL_ByteStringView& view) const {
  return Core::Compare(*this, view);
}

int CKL_ByteString::Insert(int index, char ch) { return Core::Insert(data_, index, ch); }

int CKL_ByteString::Delete(int index, int count) { return Core::Delete(data_, index, count); }

int CKL_ByteString::Remove(char ch) { return Core::Remove(data_, ch); }

int CKL_ByteString::Replace(const CKL_ByteStringView& from, const CKL_ByteStringView& to) {
  return Core::Replace(data_, from, to, false);
}

void CKL_ByteString::SetAt(int index, char ch) {
  if (!Core::CopyBeforeWrite(data_) || !data_) return;
  data_->Bytes()[index] = ch;
}

void CKL_ByteString::MakeLower() {
  if (IsEmpty() || !Core::CopyBeforeWrite(data_)) return;
  for (char* p = data_->Bytes(); *p; ++p) *p = static_cast<char>(std::tolower(uint8_t(*p)));
}

void CKL_ByteString::MakeUpper() {
  if (IsEmpty() || !Core::CopyBeforeWrite(data_)) return;
  for (char* p = data_->Bytes(); *p; ++p) *p = static_cast<char>(std::toupper(uint8_t(*p)));
}

void CKL_ByteString::TrimRight(const CKL_ByteStringView& set) { Core::TrimRight(data_, set); }

void CKL_ByteString::TrimRight(char ch) { Core::TrimRight(data_, CKL_ByteStringView(&ch, 1)); }

void CKL_ByteString::TrimRight() {
  Core::TrimRight(data_, bytestring_detail::ViewOf(bytestring_detail::kWhiteSpace));
}

void CKL_ByteString::TrimLeft(const CKL_ByteStringView& set) { Core::TrimLeft(data_, set); }

void CKL_ByteString::TrimLeft(char ch) { Core::TrimLeft(data_, CKL_ByteStringView(&ch, 1)); }

void CKL_ByteString::TrimLeft() {
  Core::TrimLeft(data_, bytestring_detail::ViewOf(bytestring_detail::kWhiteSpace));
}

KL_DWORD CKL_ByteString::GetID(int start) const { return CKL_ByteStringView(*this).GetID(start); }

CKL_ByteString CKL_ByteString::FormatInteger(int value, KL_DWORD flags) {
  char buffer[16];
  return CKL_ByteString(buffer, KL_IntToText(buffer, value, flags));
}

CKL_ByteString CKL_ByteString::FormatFloat(KL_FLOAT value) {
  char buffer[kKL_FloatTextSize];
  return CKL_ByteString(buffer, KL_FloatToText(buffer, value));
}

CKL_ByteString operator+(const CKL_ByteString& a, const CKL_ByteString& b) {
  return CKL_ByteString(CKL_ByteStringView(a), CKL_ByteStringView(b));
}
CKL_ByteString operator+(const CKL_ByteString& a, const char* b) {
  return CKL_ByteString(CKL_ByteStringView(a), CKL_ByteStringView(b));
}
CKL_ByteString operator+(const char* a, const CKL_ByteString& b) {
  return CKL_ByteString(CKL_ByteStringView(a), CKL_ByteStringView(b));
}
CKL_ByteString operator+(const CKL_ByteString& a, const CKL_ByteStringView& b) {
  return CKL_ByteString(CKL_ByteStringView(a), b);
}
CKL_ByteString operator+(const CKL_ByteStringView& a, const CKL_ByteString& b) {
  return CKL_ByteString(a, CKL_ByteStringView(b));
}
CKL_ByteString operator+(const CKL_ByteStringView& a, const CKL_ByteStringView& b) {
  return CKL_ByteString(a, b);
}
CKL_ByteString operator+(const CKL_ByteStringView& a, const char* b) {
  return CKL_ByteString(a, CKL_ByteStringView(b));
}
CKL_ByteString operator+(const char* a, const CKL_ByteStringView& b) {
  return CKL_ByteString(CKL_ByteStringView(a), b);
}
CKL_ByteString operator+(const CKL_ByteString& a, char b) {
  return CKL_ByteString(CKL_ByteStringView(a), CKL_ByteStringView(&b, 1));
}
CKL_ByteString operator+(char a, const CKL_ByteString& b) {
  return CKL_ByteString(CKL_ByteStringView(&a, 1), CKL_ByteStringView(b));
}

const uint8_t* KL_FindBytes(const uint8_t* haystack, int haystack_length, const uint8_t* needle,
                            int needle_length) {
  if (needle_length <= 0 || needle_length > haystack_length || !haystack || !needle) {
    return nullptr;
  }
  const uint8_t first = needle[0];
  const uint8_t* last = haystack + (haystack_length - needle_length);
  for (const uint8_t* p = haystack; p <= last; ++p) {
    p = static_cast<const uint8_t*>(std::memchr(p, first, static_cast<size_t>(last - p) + 1));
    if (!p) return nullptr;
    if (std::memcmp(p, needle, static_cast<size_t>(needle_length)) == 0) return p;
  }
  return nullptr;
}

int KL_IntToText(char* buffer, int value, KL_DWORD flags) {
  static constexpr char kLower[] = "0123456789abcdef";
  static constexpr char kUpper[] = "0123456789ABCDEF";
  const bool hex = flags & 2;
  const char* digits = (hex && (flags & 4)) ? kUpper : kLower;
  const uint32_t base = hex ? 16 : 10;
  int length = 0;
  uint32_t magnitude = static_cast<uint32_t>(value);
  if ((flags & 1) && value < 0) {
    buffer[length++] = '-';
    magnitude = 0u - magnitude;
  }
  char reversed[12];
  int count = 0;
  do {
    reversed[count++] = digits[magnitude % base];
    magnitude /= base;
  } while (magnitude);
  while (count) buffer[length++] = reversed[--count];
  return length;
}

int KL_FloatToText(char* buffer, KL_FLOAT value) {
  if (value == 0 || std::isnan(value)) {
    buffer[0] = '0';
    return 1;
  }
  const bool negative = value < 0;
  float x = std::fabs(value);
  int length = 0;
  if (x >= 2147483648.0f) {
    // Beyond the 32-bit scaled path: the float's own integer value in full.
    // An infinity counts as the largest float so the text stays a number.
    if (std::isinf(x)) x = 3.40282347e38f;
    return std::snprintf(buffer, kKL_FloatTextSize, "%s%.0f", negative ? "-" : "", double{x});
  }
  int scale = 1;
  int n = KL_Round(x);
  while (n < 100000 && scale != 1000000) {
    scale *= 10;
    n = KL_Round(static_cast<float>(scale) * x);
  }
  if (n == 0) {
    buffer[0] = '0';
    return 1;
  }
  if (negative) buffer[length++] = '-';
  length += KL_IntToText(buffer + length, n / scale, 0);
  int fraction = n % scale;
  if (fraction) {
    buffer[length++] = '.';
    for (int digit = scale / 10; fraction && digit; digit /= 10) {
      buffer[length++] = static_cast<char>('0' + fraction / digit);
      fraction %= digit;
    }
  }
  return length;
}
