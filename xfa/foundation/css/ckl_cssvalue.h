// Typed CSS values and the parsers that read them from value texts. Values
// live in the allocator of the sheet (or inline arena) that made them and
// are never freed one by one, so they have no destructors of their own.
#ifndef XFA_FOUNDATION_CSS_CKL_CSSVALUE_H_
#define XFA_FOUNDATION_CSS_CKL_CSSVALUE_H_

#include "base/kl_types.h"
#include "xfa/foundation/css/kl_csstables.h"

constexpr KL_INT32 KL_CSSVALUE_PRIMITIVE = 1;
constexpr KL_INT32 KL_CSSVALUE_LIST = 2;

class IKL_CSSValue {
 public:
  // KL_CSSVALUE_PRIMITIVE or KL_CSSVALUE_LIST.
  virtual KL_INT32 GetValueKind() const = 0;

 protected:
  ~IKL_CSSValue() = default;
};

// One number, colour, keyword, string or URI.
class CKL_CSSValue final : public IKL_CSSValue {
 public:
  constexpr CKL_CSSValue(KL_CSSPrimitiveType type, KL_FLOAT number)
      : type_(type), number_(number) {}
  constexpr CKL_CSSValue(KL_CSSPrimitiveType type, KL_UINT32 color_or_enum)
      : type_(type), word_(color_or_enum) {}
  // text must stay valid as long as the value (it lives in the same arena).
  constexpr CKL_CSSValue(KL_CSSPrimitiveType type, const char16_t* text)
      : type_(type), text_(text) {}

  // The one immutable number 0 shared by every small unitless number.
  static const CKL_CSSValue* Zero();

  KL_INT32 GetValueKind() const override { return KL_CSSVALUE_PRIMITIVE; }
  virtual KL_CSSPrimitiveType GetPrimitiveType() const { return type_; }
  // Meaningful for KL_CSSTYPE_RGB only.
  virtual KL_UINT32 GetRGBColor() const { return type_ == KL_CSSTYPE_RGB ? word_ : 0; }
  // Meaningful for the number types 1-10 only.
  virtual KL_FLOAT GetFloat() const {
    return type_ >= KL_CSSTYPE_NUMBER && type_ <= KL_CSSTYPE_PC ? number_ : 0.0f;
  }
  // The zero-terminated text of a string or URI, else null. Borrowed: valid
  // as long as the value.
  virtual const char16_t* GetString(KL_INT32* length) const;
  // The keyword id (KL_CSSKeywordId) of a keyword, else -1.
  virtual KL_INT32 GetEnum() const {
    return type_ == KL_CSSTYPE_KEYWORD ? static_cast<KL_INT32>(word_) : -1;
  }

 private:
  KL_CSSPrimitiveType type_;
  union {
    KL_FLOAT number_;
    KL_UINT32 word_;
    const char16_t* text_;
  };
};

class CKL_CSSValueList final : public IKL_CSSValue {
 public:
  // values must hold count pointers and stay valid as long as the list.
  CKL_CSSValueList(KL_INT32 count, const CKL_CSSValue* const* values)
      : count_(count), values_(values) {}

  KL_INT32 GetValueKind() const override { return KL_CSSVALUE_LIST; }
  virtual KL_INT32 CountValues() const { return count_; }
  // Null for an index outside the list.
  virtual const CKL_CSSValue* GetValue(KL_INT32 index) const {
    return index >= 0 && index < count_ ? values_[index] : nullptr;
  }

 private:
  KL_INT32 count_;
  const CKL_CSSValue* const* values_;
};

// The primitive value behind a value pointer, or null for a list or null.
inline const CKL_CSSValue* KL_AsCSSPrimitive(const IKL_CSSValue* value) {
  return value && value->GetValueKind() == KL_CSSVALUE_PRIMITIVE
             ? static_cast<const CKL_CSSValue*>(value)
             : nullptr;
}
inline const CKL_CSSValueList* KL_AsCSSList(const IKL_CSSValue* value) {
  return value && value->GetValueKind() == KL_CSSVALUE_LIST
             ? static_cast<const CKL_CSSValueList*>(value)
             : nullptr;
}

// A number with an optional unit: "%" gives a percentage, a known two-letter
// unit its type, anything else after the number is ignored (type number).
// False when no digit could be read.
bool KL_ParseCSSNumber(const char16_t* text, KL_INT32 length, KL_FLOAT* value,
                       KL_CSSPrimitiveType* type);
// "#rgb", "#rrggbb", a colour name or "rgb(r, g, b)" with numbers or
// percentages (each clamped to 0-255). Alpha is always 0xFF.
bool KL_ParseCSSColor(const char16_t* text, KL_INT32 length, KL_UINT32* color);
// "url(...)" with the inside unquoted; offset and length locate it in text.
bool KL_ParseCSSUrl(const char16_t* text, KL_INT32 length, KL_INT32* offset, KL_INT32* out_length);
// Drops a pair of matching quotes around text; otherwise the whole text.
void KL_UnquoteCSSString(const char16_t* text, KL_INT32 length, KL_INT32* offset,
                         KL_INT32* out_length);

// Cuts one value text into tokens: numbers, colours, strings or identifiers,
// URIs. Kinds are the primitive types (0 for a "#" token of a wrong length).
class CKL_CSSValueTokenizer {
 public:
  CKL_CSSValueTokenizer(const char16_t* text, KL_INT32 length, char16_t separator = u' ')
      : text_(text), end_(length < 0 ? 0 : length), separator_(separator) {}

  void SetSeparator(char16_t separator) { separator_ = separator; }
  // False at the end of the text or at a token that cannot be read; start is
  // an offset into the text. quoted tells a quoted string from an identifier.
  bool NextToken(KL_INT32* kind, KL_INT32* start, KL_INT32* length, bool* quoted = nullptr);

 private:
  const char16_t* text_;
  KL_INT32 end_;
  KL_INT32 pos_ = 0;
  char16_t separator_;
};

#endif  // XFA_FOUNDATION_CSS_CKL_CSSVALUE_H_
