#include "base/ckl_widestring.h"

#include "base/kl_number.h"
#include "base/kl_widechar.h"

namespace widestring_detail {

constexpr char16_t kWhiteSpace[] = u"\t\n\v\f\r ";

CKL_WideStringView ViewOf(const char16_t* text) {
  return CKL_WideStringView(text, text ? KL_WideStrLen(text) : 0);
}

}  // namespace widestring_detail

CKL_WideString::CKL_WideString(const char16_t* text, int length) {
  if (length < 0) length = KL_WideStrLen(text);
  data_ = Core::CreateCopy(text, length);
}

CKL_WideString::CKL_WideString(char16_t ch) : data_(Core::CreateCopy(&ch, 1)) {}

CKL_WideString::CKL_WideString(const CKL_WideString& other) : data_(Core::Share(other.data_)) {}

CKL_WideString::CKL_WideString(const CKL_WideStringView& view)
    : data_(Core::CreateCopy(view.GetPtr(), view.GetLength())) {}

CKL_WideString::CKL_WideString(const CKL_WideStringView& a, const CKL_WideStringView& b)
    : data_(Core::CreateConcat(a, b)) {}

CKL_WideString::~CKL_WideString() { Core::Release(data_); }

CKL_WideString& CKL_WideString::operator=(const char16_t* text) {
  Core::AssignCopy(data_, KL_WideStrLen(text), text);
  return *this;
}

CKL_WideString& CKL_WideString::operator=(const CKL_WideStringView& view) {
  Core::AssignCopy(data_, view.GetLength(), view.GetPtr());
  return *this;
}

CKL_WideString& CKL_WideString::operator=(const CKL_WideString& other) {
  Core::Assign(data_, other.data_);
  return *this;
}

CKL_WideString& CKL_WideString::operator=(CKL_WideString&& other) noexcept {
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

void CKL_WideString::Empty() { Core::Empty(data_); }

char16_t* CKL_WideString::GetBuffer(int min_length) { return Core::GetBuffer(data_, min_length); }

int CKL_WideString::ReleaseBuffer(int new_length) { return Core::ReleaseBuffer(data_, new_length); }

char16_t* CKL_WideString::LockBuffer() { return Core::LockBuffer(data_); }

void CKL_WideString::Reserve(int length) { Core::Reserve(data_, length); }

void CKL_WideString::CopyBeforeWrite() { Core::CopyBeforeWrite(data_); }

void CKL_WideString::AllocBeforeWrite(int length) { Core::AllocBeforeWrite(data_, length); }

void CKL_WideString::AssignCopy(int length, const char16_t* data) {
  Core::AssignCopy(data_, length, data);
}

void CKL_WideString::ConcatInPlace(int length, const char16_t* data) {
  Core::ConcatInPlace(data_, length, data);
}

void CKL_WideString::ConcatCopy(int length1, const char16_t* data1, int length2,
                                const char16_t* data2) {
  Core::ConcatCopy(data_, length1, data1, length2, data2);
}

void CKL_WideString::AllocCopy(CKL_WideString& dest, int copy_length, int copy_index,
                               int extra_length) const {
  CKL_StringData* fresh = Core::AllocCopy(data_, copy_length, copy_index, extra_length);
  Core::Release(dest.data_);
  dest.data_ = fresh;
}

CKL_WideString& CKL_WideString::operator+=(char16_t ch) {
  Core::ConcatInPlace(data_, 1, &ch);
  return *this;
}

CKL_WideString& CKL_WideString::operator+=(const char16_t* text) {
  if (text) Core::ConcatInPlace(data_, KL_WideStrLen(text), text);
  return *this;
}

CKL_WideString& CKL_WideString::operator+=(const CKL_WideString& other) {
  if (!data_ && other.data_) {
    Core::Assign(data_, other.data_);
    return *this;
  }
  if (other.data_) Core::ConcatInPlace(data_, other.data_->length, other.data_->Units());
  return *this;
}

CKL_WideString& CKL_WideString::operator+=(const CKL_WideStringView& view) {
  Core::ConcatInPlace(data_, view.GetLength(), view.GetPtr());
  return *this;
}

CKL_WideString CKL_WideString::Mid(int first, int count) const {
  return CKL_WideString(Core::Mid(data_, first, count));
}

CKL_WideString CKL_WideString::Mid(int first) const {
  return CKL_WideString(Core::Mid(data_, first, GetLength()));
}

CKL_WideString CKL_WideString::Left(int count) const {
  return CKL_WideString(Core::Mid(data_, 0, count));
}

CKL_WideString CKL_WideString::Right(int count) const {
  const int length = GetLength();
  if (count < 0) count = 0;
  if (count > length) count = length;
  return CKL_WideString(Core::Mid(data_, length - count, count));
}

int CKL_WideString::Find(char16_t ch, int start) const {
  if (start < 0 || start >= GetLength()) return -1;
  const char16_t* chars = data_->Units();
  const char16_t* hit = KL_WideStrChr(chars + start, ch);
  return hit ? static_cast<int>(hit - chars) : -1;
}

int CKL_WideString::Find(const char16_t* text, int start) const {
  const int length = GetLength();
  if (length == 0 || start < 0 || start > length) return -1;
  const char16_t* chars = data_->Units();
  const char16_t* hit = KL_WideStrStr(chars + start, text ? text : u"");
  return hit ? static_cast<int>(hit - chars) : -1;
}

bool CKL_WideString::Equal(const CKL_WideStringView& view) const {
  return CKL_WideStringView(*this) == view;
}

bool CKL_WideString::operator==(const CKL_WideString& other) const {
  return data_ == other.data_ || Equal(other);
}

int CKL_WideString::Compare(const CKL_WideString& other) const {
  return Core::Compare(*this, other);
}

int CKL_WideString::Compare(const char16_t* text) const {
  if (!text) text = u"";
  if (IsEmpty()) return *text ? -1 : 0;
  const int result = KL_WideStrCmp(data_->Units(), text);
  return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

int CKL_WideString::CompareNoCase(const char16_t* text) const {
  if (!text) text = u"";
  if (IsEmpty()) return *text ? -1 : 0;
  const int result = KL_WideStrICmp(data_->Units(), text);
  return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

int CKL_WideString::Insert(int index, char16_t ch) { return Core::Insert(data_, index, ch); }

int CKL_WideString::Delete(int index, int count) { return Core::Delete(data_, index, count); }

int CKL_WideString::Remove(char16_t ch) { return Core::Remove(data_, ch); }

int CKL_WideString::Replace(const char16_t* from, const char16_t* to) {
  return Core::Replace(data_, widestring_detail::ViewOf(from), widestring_detail::ViewOf(to), true);
}

void CKL_WideString::SetAt(int index, char16_t ch) {
  if (!Core::CopyBeforeWrite(data_) || !data_) return;
  data_->Units()[index] = ch;
}

void CKL_WideString::MakeLower() {
  if (IsEmpty() || !Core::CopyBeforeWrite(data_)) return;
  char16_t* chars = data_->Units();
  for (int i = 0; i < data_->length; ++i) chars[i] = KL_WideCharLower(chars[i]);
}

void CKL_WideString::MakeUpper() {
  if (IsEmpty() || !Core::CopyBeforeWrite(data_)) return;
  char16_t* chars = data_->Units();
  for (int i = 0; i < data_->length; ++i) chars[i] = KL_WideCharUpper(chars[i]);
}

void CKL_WideString::TrimRight(const char16_t* set) {
  Core::TrimRight(data_, widestring_detail::ViewOf(set));
}

void CKL_WideString::TrimRight(char16_t ch) { Core::TrimRight(data_, CKL_WideStringView(&ch, 1)); }

void CKL_WideString::TrimRight() { TrimRight(widestring_detail::kWhiteSpace); }

void CKL_WideString::TrimLeft(const char16_t* set) {
  Core::TrimLeft(data_, widestring_detail::ViewOf(set));
}

void CKL_WideString::TrimLeft(char16_t ch) { Core::TrimLeft(data_, CKL_WideStringView(&ch, 1)); }

void CKL_WideString::TrimLeft() { TrimLeft(widestring_detail::kWhiteSpace); }

int CKL_WideString::GetInteger() const { return data_ ? KL_wtoi(data_->Units()) : 0; }

KL_FLOAT CKL_WideString::GetFloat() const {
  return data_ ? KL_wtof(data_->Units(), data_->length) : 0.0f;
}

CKL_WideString operator+(const CKL_WideString& a, const CKL_WideString& b) {
  return CKL_WideString(CKL_WideStringView(a), CKL_WideStringView(b));
}
CKL_WideString operator+(const CKL_WideString& a, const char16_t* b) {
  return CKL_WideString(CKL_WideStringView(a), widestring_detail::ViewOf(b));
}
CKL_WideString operator+(const char16_t* a, const CKL_WideString& b) {
  return CKL_WideString(widestring_detail::ViewOf(a), CKL_WideStringView(b));
}
CKL_WideString operator+(const CKL_WideString& a, const CKL_WideStringView& b) {
  return CKL_WideString(CKL_WideStringView(a), b);
}
CKL_WideString operator+(const CKL_WideStringView& a, const CKL_WideString& b) {
  return CKL_WideString(a, CKL_WideStringView(b));
}
CKL_WideString operator+(const CKL_WideStringView& a, const CKL_WideStringView& b) {
  return CKL_WideString(a, b);
}
CKL_WideString operator+(const CKL_WideStringView& a, const char16_t* b) {
  return CKL_WideString(a, widestring_detail::ViewOf(b));
}
CKL_WideString operator+(const char16_t* a, const CKL_WideStringView& b) {
  return CKL_WideString(widestring_detail::ViewOf(a), b);
}
CKL_WideString operator+(const CKL_WideString& a, char16_t b) {
  return CKL_WideString(CKL_WideStringView(a), CKL_WideStringView(&b, 1));
}
CKL_WideString operator+(char16_t a, const CKL_WideString& b) {
  return CKL_WideString(CKL_WideStringView(&a, 1), CKL_WideStringView(b));
}

KL_FLOAT KL_wtof(const char16_t* text, int length) {
  if (!text || length <= 0) return 0.0f;
  int i = 0;
  bool negative = false;
  if (text[0] == u'+' || text[0] == u'-') {
    negative = text[0] == u'-';
    ++i;
  }
  // Unsigned arithmetic: the integer part wraps like the 32-bit value it is,
  // without the undefined behaviour of signed overflow.
  uint32_t integer = 0;
  for (; i < length && text[i] != u'.'; ++i) {
    integer = integer * 10 + static_cast<uint32_t>(static_cast<int>(text[i]) - '0');
  }
  float fraction = 0.0f;
  if (i < length && text[i] == u'.') {
    float weight = 0.1f;
    for (++i; i < length; ++i) {
      fraction += static_cast<float>(static_cast<int>(text[i]) - '0') * weight;
      weight *= 0.1f;
    }
  }
  float value = static_cast<float>(static_cast<int32_t>(integer)) + fraction;
  return negative ? -value : value;
}
