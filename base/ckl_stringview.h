// Non-owning views over byte and UTF-16 text: the argument type of most
// string operations. An empty view has length 0 (its pointer may be null or
// point at an empty text); both forms are equal everywhere.
#ifndef BASE_CKL_STRINGVIEW_H_
#define BASE_CKL_STRINGVIEW_H_

#include <cstring>
#include <string_view>
#include <type_traits>

#include "base/kl_types.h"

template <typename CharT>
class CKL_StringViewTemplate {
 public:
  using UnsignedT = std::conditional_t<sizeof(CharT) == 1, uint8_t, uint16_t>;

  constexpr CKL_StringViewTemplate() = default;
  // A zero-terminated text, measured up to its terminator; null is empty.
  constexpr CKL_StringViewTemplate(const CharT* text)  // NOLINT: implicit by design
      : ptr_(text), len_(text ? Measure(text) : 0) {}
  // A negative length measures up to the terminating zero.
  constexpr CKL_StringViewTemplate(const CharT* text, int length)
      : ptr_(text), len_(length < 0 ? (text ? Measure(text) : 0) : length) {}
  CKL_StringViewTemplate(const UnsignedT* data, int length)
      : ptr_(reinterpret_cast<const CharT*>(data)), len_(length < 0 ? 0 : length) {}
  constexpr CKL_StringViewTemplate(std::basic_string_view<CharT> sv)  // NOLINT
      : ptr_(sv.data()), len_(static_cast<int>(sv.size())) {}

  constexpr const CharT* GetPtr() const { return ptr_; }
  const UnsignedT* GetRawPtr() const { return reinterpret_cast<const UnsignedT*>(ptr_); }
  constexpr int GetLength() const { return len_; }
  constexpr bool IsEmpty() const { return len_ == 0; }
  // No bounds check.
  constexpr UnsignedT GetAt(int index) const { return static_cast<UnsignedT>(ptr_[index]); }
  constexpr UnsignedT operator[](int index) const { return GetAt(index); }
  constexpr std::basic_string_view<CharT> AsStdView() const {
    return len_ ? std::basic_string_view<CharT>(ptr_, static_cast<size_t>(len_))
                : std::basic_string_view<CharT>();
  }

  // The 4 units from start as a big-endian value of their low bytes; when
  // fewer than 4 remain they fill the high-order bytes and the rest are 0. An
  // empty view or start at or past the end gives 0. start must not be
  // negative.
  constexpr KL_UINT32 GetID(int start = 0) const {
    if (start < 0 || start >= len_) return 0;
    int n = len_ - start < 4 ? len_ - start : 4;
    KL_UINT32 id = 0;
    for (int i = 0; i < n; ++i) id |= KL_UINT32(GetAt(start + i) & 0xff) << (24 - 8 * i);
    return id;
  }

  // Equal lengths and equal units; all empty views are equal.
  friend bool operator==(const CKL_StringViewTemplate& a, const CKL_StringViewTemplate& b) {
    return a.AsStdView() == b.AsStdView();
  }

 private:
  static constexpr int Measure(const CharT* text) {
    int n = 0;
    while (text[n]) ++n;
    return n;
  }

  const CharT* ptr_ = nullptr;
  int len_ = 0;
};

using CKL_ByteStringView = CKL_StringViewTemplate<char>;
using CKL_WideStringView = CKL_StringViewTemplate<char16_t>;

#endif  // BASE_CKL_STRINGVIEW_H_
