#include "xfa/foundation/css/ckl_csscomputedstyle.h"

#include <new>

#include "xfa/foundation/base/ikl_blockallocator.h"

namespace css_computed_detail {

struct KeywordValue {
  KL_CSSKeywordId keyword;
  KL_INT32 value;
};

// Keyword-to-enumeration tables; a keyword not listed gives 0 (or the given
// fallback).
constexpr KeywordValue kDisplay[] = {
    {KL_CSSKW_NONE, 0},
    {KL_CSSKW_LIST_ITEM, 1},
    {KL_CSSKW_RUN_IN, 2},
    {KL_CSSKW_BLOCK, 3},
    {KL_CSSKW_INLINE, 4},
    {KL_CSSKW_INLINE_BLOCK, 5},
    {KL_CSSKW_INLINE_TABLE, 6},
    {KL_CSSKW_TABLE, 7},
    {KL_CSSKW_TABLE_ROW, 8},
    {KL_CSSKW_TABLE_CELL, 9},
    {KL_CSSKW_TABLE_CAPTION, 10},
    {KL_CSSKW_TABLE_COLUMN, 11},
    {KL_CSSKW_TABLE_ROW_GROUP, 12},
    {KL_CSSKW_TABLE_COLUMN_GROUP, 13},
    {KL_CSSKW_TABLE_HEADER_GROUP, 14},
    {KL_CSSKW_TABLE_FOOTER_GROUP, 15},
};
constexpr KeywordValue kTextAlign[] = {
    {KL_CSSKW_RIGHT, 1}, {KL_CSSKW_CENTER, 2}, {KL_CSSKW_JUSTIFY, 3}};
constexpr KeywordValue kWhiteSpace[] = {
    {KL_CSSKW_PRE, 1}, {KL_CSSKW_NOWRAP, 2}, {KL_CSSKW_PRE_WRAP, 3}, {KL_CSSKW_PRE_LINE, 4}};
constexpr KeywordValue kTextTransform[] = {
    {KL_CSSKW_CAPITALIZE, 1}, {KL_CSSKW_UPPERCASE, 2}, {KL_CSSKW_LOWERCASE, 3}};
constexpr KeywordValue kVisibility[] = {{KL_CSSKW_HIDDEN, 1}, {KL_CSSKW_COLLAPSE, 2}};
constexpr KeywordValue kVerticalAlign[] = {
    {KL_CSSKW_SUB, 1},    {KL_CSSKW_SUPER, 2},  {KL_CSSKW_TOP, 3},        {KL_CSSKW_TEXT_TOP, 4},
    {KL_CSSKW_MIDDLE, 5}, {KL_CSSKW_BOTTOM, 6}, {KL_CSSKW_TEXT_BOTTOM, 7}};
constexpr KeywordValue kListStyleType[] = {
    {KL_CSSKW_CIRCLE, 1},       {KL_CSSKW_SQUARE, 2},
    {KL_CSSKW_DECIMAL, 3},      {KL_CSSKW_DECIMAL_LEADING_ZERO, 4},
    {KL_CSSKW_LOWER_ROMAN, 5},  {KL_CSSKW_UPPER_ROMAN, 6},
    {KL_CSSKW_LOWER_GREEK, 7},  {KL_CSSKW_LOWER_LATIN, 8},
    {KL_CSSKW_UPPER_LATIN, 9},  {KL_CSSKW_ARMENIAN, 10},
    {KL_CSSKW_GEORGIAN, 11},    {KL_CSSKW_LOWER_ALPHA, 12},
    {KL_CSSKW_UPPER_ALPHA, 13}, {KL_CSSKW_NONE, 14}};
constexpr KeywordValue kBorderStyle[] = {
    {KL_CSSKW_HIDDEN, 1}, {KL_CSSKW_DOTTED, 2}, {KL_CSSKW_DASHED, 3},
    {KL_CSSKW_SOLID, 4},  {KL_CSSKW_DOUBLE, 5}, {KL_CSSKW_GROOVE, 6},
    {KL_CSSKW_RIDGE, 7},  {KL_CSSKW_INSET, 8},  {KL_CSSKW_OUTSET, 9}};
constexpr KeywordValue kDecoration[] = {{KL_CSSKW_UNDERLINE, KL_CSSDECORATION_UNDERLINE},
                                        {KL_CSSKW_OVERLINE, KL_CSSDECORATION_OVERLINE},
                                        {KL_CSSKW_LINE_THROUGH, KL_CSSDECORATION_LINE_THROUGH},
                                        {KL_CSSKW_BLINK, KL_CSSDECORATION_BLINK},
                                        {KL_CSSKW_DOUBLE, KL_CSSDECORATION_DOUBLE}};

template <size_t N>
KL_INT32 Lookup(const KeywordValue (&table)[N], KL_INT32 keyword, KL_INT32 fallback = 0) {
  for (const KeywordValue& entry : table)
    if (entry.keyword == keyword) return entry.value;
  return fallback;
}

bool IsNumberType(KL_CSSPrimitiveType type) {
  return type >= KL_CSSTYPE_NUMBER && type <= KL_CSSTYPE_PC;
}

}  // namespace css_computed_detail

bool KL_CSSLengthGetValue(KL_CSSLength length, KL_FLOAT basis, KL_FLOAT* value) {
  const KL_FLOAT scaled = static_cast<KL_FLOAT>(length >> 3) / 1024.0f;
  switch (KL_CSSLengthGetUnit(length)) {
    case KL_CSSLENGTH_POINT:
      *value = scaled;
      return true;
    case KL_CSSLENGTH_PERCENT:
      *value = scaled * basis;
      return true;
    default:
      return false;
  }
}

KL_FLOAT KL_CSSLengthToPoints(KL_CSSPrimitiveType type, KL_FLOAT value, KL_FLOAT font_size) {
  switch (type) {
    case KL_CSSTYPE_PERCENT:
      return value * font_size * 0.01f;
    case KL_CSSTYPE_EM:
    case KL_CSSTYPE_EX:
      return value * font_size;
    case KL_CSSTYPE_CM:
      return value * 28.3464f;
    case KL_CSSTYPE_MM:
      return value * 2.8346f;
    case KL_CSSTYPE_IN:
      return value * 72.0f;
    case KL_CSSTYPE_PC:
      return value * 12.0f;
    case KL_CSSTYPE_PX:
    case KL_CSSTYPE_NUMBER:
      return value * 0.75f;
    default:
      return value;
  }
}

// Values beyond what 29 bits of 1/1024 point hold are clamped rather than
// wrapped, so an absurd length cannot turn negative.
static KL_CSSLength PackClamped(KL_CSSLengthUnit unit, KL_FLOAT value) {
  constexpr KL_FLOAT kLimit = 262143.0f;  // (2^28 - 1) / 1024
  if (!(value == value)) value = 0;
  if (value > kLimit) value = kLimit;
  if (value < -kLimit) value = -kLimit;
  return KL_CSSLengthMake(unit, value);
}

bool KL_CSSConvertLength(const CKL_CSSValue* value, KL_FLOAT font_size, KL_CSSLength* length,
                         bool* changed) {
  if (!value) return false;
  const KL_CSSPrimitiveType type = value->GetPrimitiveType();
  if (type == KL_CSSTYPE_PERCENT) {
    *length = PackClamped(KL_CSSLENGTH_PERCENT, value->GetFloat() / 100.0f);
  } else if (css_computed_detail::IsNumberType(type)) {
    *length =
        PackClamped(KL_CSSLENGTH_POINT, KL_CSSLengthToPoints(type, value->GetFloat(), font_size));
  } else if (type == KL_CSSTYPE_KEYWORD) {
    switch (value->GetEnum()) {
      case KL_CSSKW_NONE:
        *length = KL_CSSLengthMake(KL_CSSLENGTH_NONE, 0);
        break;
      case KL_CSSKW_AUTO:
        *length = KL_CSSLengthMake(KL_CSSLENGTH_AUTO, 0);
        break;
      case KL_CSSKW_THIN:
        *length = KL_CSSLengthMake(KL_CSSLENGTH_POINT, 2);
        break;
      case KL_CSSKW_MEDIUM:
        *length = KL_CSSLengthMake(KL_CSSLENGTH_POINT, 3);
        break;
      case KL_CSSKW_THICK:
        *length = KL_CSSLengthMake(KL_CSSLENGTH_POINT, 4);
        break;
      default:
        return false;
    }
    if (changed) *changed = true;
    return true;
  } else {
    return false;
  }
  if (changed) *changed = (*length >> 3) != 0;
  return true;
}

KL_FLOAT KL_CSSFontSizeKeyword(KL_INT32 keyword, KL_FLOAT current_size, KL_FLOAT default_size) {
  switch (keyword) {
    case KL_CSSKW_XX_SMALL:
      return default_size * 0.5787037f;
    case KL_CSSKW_X_SMALL:
      return default_size * 0.6944444f;
    case KL_CSSKW_SMALL:
      return default_size * 0.8333333f;
    case KL_CSSKW_MEDIUM:
      return default_size;
    case KL_CSSKW_LARGE:
      return default_size * 1.2f;
    case KL_CSSKW_X_LARGE:
      return default_size * 1.44f;
    case KL_CSSKW_XX_LARGE:
      return default_size * 1.728f;
    case KL_CSSKW_SMALLER:
      return current_size * 0.8333333f;
    case KL_CSSKW_LARGER:
      return current_size * 1.2f;
    default:
      return current_size;
  }
}

CKL_CSSComputedStyle* KL_CreateCSSComputedStyle(IKL_BlockAllocator* pool,
                                                const CKL_CSSComputedStyle* parent) {
  void* memory = pool ? pool->Alloc(sizeof(CKL_CSSComputedStyle)) : nullptr;
  return memory ? new (memory) CKL_CSSComputedStyle(pool, parent) : nullptr;
}

CKL_CSSComputedStyle::CKL_CSSComputedStyle(IKL_BlockAllocator* pool,
                                           const CKL_CSSComputedStyle* parent)
    : pool_(pool),
      inherited_(parent ? parent->inherited_ : DefaultInherited()),
      box_(DefaultBox()) {}

void CKL_CSSComputedStyle::Release() {
  if (--refs_ > 0) return;
  IKL_BlockAllocator* pool = pool_;
  this->~CKL_CSSComputedStyle();
  pool->Free(this);
}

CKL_CSSComputedStyle::Inherited CKL_CSSComputedStyle::DefaultInherited() {
  Inherited d{};
  d.letter_spacing = KL_CSSLengthMake(KL_CSSLENGTH_NORMAL, 0);
  d.word_spacing = KL_CSSLengthMake(KL_CSSLENGTH_NORMAL, 0);
  d.text_indent = KL_CSSLengthMake(KL_CSSLENGTH_POINT, 0);
  d.font_family = nullptr;
  d.font_size = 12.0f;
  d.line_height = 14.0f;
  d.color = 0xFF000000;
  d.font_weight = 400;
  d.flags = 0;
  return d;
}

CKL_CSSComputedStyle::Box CKL_CSSComputedStyle::DefaultBox() {
  Box d{};
  const KL_CSSLength zero = KL_CSSLengthMake(KL_CSSLENGTH_POINT, 0);
  d.margin = d.border_width = d.padding = KL_CSSRect{zero, zero, zero, zero};
  d.width = d.height = KL_CSSLengthMake(KL_CSSLENGTH_AUTO, 0);
  d.min_width = d.min_height = zero;
  d.max_width = d.max_height = KL_CSSLengthMake(KL_CSSLENGTH_NONE, 0);
  d.flags = 4u << 16;  // display inline
  return d;
}

void CKL_CSSComputedStyle::ResetToDefaults() {
  inherited_ = DefaultInherited();
  box_ = DefaultBox();
  custom_.RemoveAll();
}

void CKL_CSSComputedStyle::SetTextBits(int shift, int width, KL_INT32 value) {
  const KL_UINT16 mask = static_cast<KL_UINT16>(((1 << width) - 1) << shift);
  inherited_.flags = static_cast<KL_UINT16>((inherited_.flags & ~mask) | ((value << shift) & mask));
}

void CKL_CSSComputedStyle::SetBoxBits(int shift, int width, KL_INT32 value) {
  const KL_UINT32 mask = ((1u << width) - 1) << shift;
  box_.flags = (box_.flags & ~mask) | ((static_cast<KL_UINT32>(value) << shift) & mask);
}

bool CKL_CSSComputedStyle::GetCustomStyle(const CKL_WideString& name, CKL_WideString& value) const {
  for (KL_INT32 i = custom_.GetSize() - 2; i >= 0; i -= 2) {
    if (custom_[i].Compare(name) == 0) {
      value = custom_[i + 1];
      return true;
    }
  }
  return false;
}

void CKL_CSSComputedStyle::AddCustomStyle(const CKL_WideString& name, const CKL_WideString& value) {
  if (custom_.Add(name) && !custom_.Add(value)) custom_.RemoveAt(custom_.GetSize() - 1);
}

KL_INT32 CKL_CSSComputedStyle::CountFontFamilies() const {
  return inherited_.font_family ? static_cast<KL_INT32>(inherited_.font_family->size()) : 0;
}

const char16_t* CKL_CSSComputedStyle::GetFontFamily(KL_INT32 index) const {
  if (!inherited_.font_family || index < 0 ||
      index >= static_cast<KL_INT32>(inherited_.font_family->size()))
    return nullptr;
  const CKL_WideString& name = (*inherited_.font_family)[static_cast<size_t>(index)];
  return name.IsEmpty() ? nullptr : static_cast<const char16_t*>(name);
}

bool CKL_CSSComputedStyle::GetBorderWidth(KL_CSSRect* rect) const {
  if (!(box_.flags & kBorderWidthSet)) return false;
  *rect = box_.border_width;
  return true;
}

bool CKL_CSSComputedStyle::GetMarginWidth(KL_CSSRect* rect) const {
  if (!(box_.flags & kMarginSet)) return false;
  *rect = box_.margin;
  return true;
}

bool CKL_CSSComputedStyle::GetPaddingWidth(KL_CSSRect* rect) const {
  if (!(box_.flags & kPaddingSet)) return false;
  *rect = box_.padding;
  return true;
}

void CKL_CSSComputedStyle::SetBorderWidth(const KL_CSSRect& rect) {
  box_.border_width = rect;
  box_.flags |= kBorderWidthSet;
}

void CKL_CSSComputedStyle::SetMarginWidth(const KL_CSSRect& rect) {
  box_.margin = rect;
  box_.flags |= kMarginSet;
}

void CKL_CSSComputedStyle::SetPaddingWidth(const KL_CSSRect& rect) {
  box_.padding = rect;
  box_.flags |= kPaddingSet;
}

void CKL_CSSComputedStyle::GetBoxSize(KL_CSSLength* width, KL_CSSLength* height) const {
  *width = box_.width;
  *height = box_.height;
}

void CKL_CSSComputedStyle::GetMinBoxSize(KL_CSSLength* width, KL_CSSLength* height) const {
  *width = box_.min_width;
  *height = box_.min_height;
}

void CKL_CSSComputedStyle::GetMaxBoxSize(KL_CSSLength* width, KL_CSSLength* height) const {
  *width = box_.max_width;
  *height = box_.max_height;
}

void CKL_CSSComputedStyle::SetBoxSize(KL_CSSLength width, KL_CSSLength height) {
  box_.width = width;
  box_.height = height;
}

void CKL_CSSComputedStyle::SetMinBoxSize(KL_CSSLength width, KL_CSSLength height) {
  box_.min_width = width;
  box_.min_height = height;
}

void CKL_CSSComputedStyle::SetMaxBoxSize(KL_CSSLength width, KL_CSSLength height) {
  box_.max_width = width;
  box_.max_height = height;
}

void CKL_CSSComputedStyle::SetNumberVerticalAlign(KL_FLOAT points) {
  box_.vertical_align = points;
  SetVerticalAlign(8);
}

void CKL_CSSComputedStyle::GetBackgroundPosition(KL_INT32* x, KL_INT32* y) const {
  *x = box_.background_x;
  *y = box_.background_y;
}

void CKL_CSSComputedStyle::SetBackgroundPosition(KL_INT32 x, KL_INT32 y) {
  box_.background_x = x;
  box_.background_y = y;
}

void CKL_CSSComputedStyle::ApplyList(KL_INT32 id, const CKL_CSSValueList* list) {
  if (id == KL_CSSPROP_FONT_FAMILY) {
    auto names = std::make_shared<std::vector<CKL_WideString>>();
    for (KL_INT32 i = 0; i < list->CountValues(); ++i) {
      const char16_t* name = list->GetValue(i) ? list->GetValue(i)->GetString(nullptr) : nullptr;
      names->push_back(name ? CKL_WideString(name) : CKL_WideString());
    }
    inherited_.font_family = std::move(names);
  } else if (id == KL_CSSPROP_TEXT_DECORATION) {
    KL_UINT32 bits = 0;
    for (KL_INT32 i = 0; i < list->CountValues(); ++i)
      bits |= css_computed_detail::Lookup(css_computed_detail::kDecoration,
                                          list->GetValue(i)->GetEnum());
    box_.decoration |= bits;
  }
}

void CKL_CSSComputedStyle::ApplyLengthSide(KL_CSSLength* field, KL_UINT32 set_bit,
                                           const CKL_CSSValue* value) {
  bool changed = false;
  if (KL_CSSConvertLength(value, inherited_.font_size, field, &changed) && changed)
    box_.flags |= set_bit;
}

void CKL_CSSComputedStyle::ApplyProperty(KL_INT32 id, const IKL_CSSValue* any,
                                         KL_FLOAT default_font_size) {
  using namespace css_computed_detail;
  if (const CKL_CSSValueList* list = KL_AsCSSList(any)) {
    ApplyList(id, list);
    return;
  }
  const CKL_CSSValue* value = KL_AsCSSPrimitive(any);
  if (!value) return;
  const KL_CSSPrimitiveType type = value->GetPrimitiveType();
  const bool keyword = type == KL_CSSTYPE_KEYWORD;
  const KL_INT32 word = value->GetEnum();
  const KL_FLOAT number = value->GetFloat();
  const KL_FLOAT size = inherited_.font_size;
  switch (id) {
    case KL_CSSPROP_MARGIN_LEFT:
      ApplyLengthSide(&box_.margin.left, kMarginSet, value);
      break;
    case KL_CSSPROP_MARGIN_TOP:
      ApplyLengthSide(&box_.margin.top, kMarginSet, value);
      break;
    case KL_CSSPROP_MARGIN_RIGHT:
      ApplyLengthSide(&box_.margin.right, kMarginSet, value);
      break;
    case KL_CSSPROP_MARGIN_BOTTOM:
      ApplyLengthSide(&box_.margin.bottom, kMarginSet, value);
      break;
    case KL_CSSPROP_PADDING_LEFT:
      ApplyLengthSide(&box_.padding.left, kPaddingSet, value);
      break;
    case KL_CSSPROP_PADDING_TOP:
      ApplyLengthSide(&box_.padding.top, kPaddingSet, value);
      break;
    case KL_CSSPROP_PADDING_RIGHT:
      ApplyLengthSide(&box_.padding.right, kPaddingSet, value);
      break;
    case KL_CSSPROP_PADDING_BOTTOM:
      ApplyLengthSide(&box_.padding.bottom, kPaddingSet, value);
      break;
    case KL_CSSPROP_BORDER_LEFT_WIDTH:
      ApplyLengthSide(&box_.border_width.left, kBorderWidthSet, value);
      break;
    case KL_CSSPROP_BORDER_TOP_WIDTH:
      ApplyLengthSide(&box_.border_width.top, kBorderWidthSet, value);
      break;
    case KL_CSSPROP_BORDER_RIGHT_WIDTH:
      ApplyLengthSide(&box_.border_width.right, kBorderWidthSet, value);
      break;
    case KL_CSSPROP_BORDER_BOTTOM_WIDTH:
      ApplyLengthSide(&box_.border_width.bottom, kBorderWidthSet, value);
      break;
    case KL_CSSPROP_WIDTH:
      KL_CSSConvertLength(value, size, &box_.width, nullptr);
      break;
    case KL_CSSPROP_HEIGHT:
      KL_CSSConvertLength(value, size, &box_.height, nullptr);
      break;
    case KL_CSSPROP_MIN_WIDTH:
      KL_CSSConvertLength(value, size, &box_.min_width, nullptr);
      break;
    case KL_CSSPROP_MIN_HEIGHT:
      KL_CSSConvertLength(value, size, &box_.min_height, nullptr);
      break;
    case KL_CSSPROP_MAX_WIDTH:
      KL_CSSConvertLength(value, size, &box_.max_width, nullptr);
      break;
    case KL_CSSPROP_MAX_HEIGHT:
      KL_CSSConvertLength(value, size, &box_.max_height, nullptr);
      break;
    case KL_CSSPROP_TEXT_INDENT:
      KL_CSSConvertLength(value, size, &inherited_.text_indent, nullptr);
      break;
    case KL_CSSPROP_LETTER_SPACING:
    case KL_CSSPROP_WORD_SPACING: {
      KL_CSSLength* field =
          id == KL_CSSPROP_LETTER_SPACING ? &inherited_.letter_spacing : &inherited_.word_spacing;
      if (keyword)
        *field = KL_CSSLengthMake(KL_CSSLENGTH_NORMAL, 0);
      else if (IsNumberType(type) && type != KL_CSSTYPE_PERCENT)
        *field = PackClamped(KL_CSSLENGTH_POINT, KL_CSSLengthToPoints(type, number, size));
      break;
    }
    case KL_CSSPROP_FONT_SIZE:
      if (IsNumberType(type))
        inherited_.font_size = KL_CSSLengthToPoints(type, number, size);
      else if (keyword)
        inherited_.font_size = KL_CSSFontSizeKeyword(word, size, default_font_size);
      break;
    case KL_CSSPROP_LINE_HEIGHT:
      if (type == KL_CSSTYPE_NUMBER)
        inherited_.line_height = number * size;
      else if (IsNumberType(type))
        inherited_.line_height = KL_CSSLengthToPoints(type, number, size);
      break;
    case KL_CSSPROP_VERTICAL_ALIGN:
      if (IsNumberType(type))
        SetNumberVerticalAlign(KL_CSSLengthToPoints(type, number, size));
      else if (keyword)
        SetVerticalAlign(Lookup(kVerticalAlign, word));
      break;
    case KL_CSSPROP_FONT_WEIGHT:
      if (type == KL_CSSTYPE_NUMBER) {
        const KL_FLOAT hundreds_f = number / 100.0f;
        const KL_INT32 hundreds =
            hundreds_f >= 1.0f && hundreds_f < 10.0f ? static_cast<KL_INT32>(hundreds_f) : 0;
        if (hundreds >= 1 && hundreds <= 9)
          inherited_.font_weight = static_cast<KL_UINT16>(hundreds * 100);
      } else if (keyword) {
        inherited_.font_weight = word == KL_CSSKW_BOLD      ? 700
                                 : word == KL_CSSKW_BOLDER  ? 900
                                 : word == KL_CSSKW_LIGHTER ? 200
                                                            : 400;
      }
      break;
    case KL_CSSPROP_FONT_STYLE:
      if (keyword) SetFontStyle(word == KL_CSSKW_ITALIC || word == KL_CSSKW_OBLIQUE);
      break;
    case KL_CSSPROP_FONT_VARIANT:
      if (keyword) SetFontVariant(word == KL_CSSKW_SMALL_CAPS);
      break;
    case KL_CSSPROP_LIST_STYLE_POSITION:
      if (keyword) SetListStylePosition(word == KL_CSSKW_INSIDE);
      break;
    case KL_CSSPROP_DISPLAY:
      if (keyword) SetDisplay(Lookup(kDisplay, word, 4));
      break;
    case KL_CSSPROP_TEXT_ALIGN:
      if (keyword) SetTextAlign(Lookup(kTextAlign, word));
      break;
    case KL_CSSPROP_WHITE_SPACE:
      if (keyword) SetWhiteSpace(Lookup(kWhiteSpace, word));
      break;
    case KL_CSSPROP_TEXT_TRANSFORM:
      if (keyword) SetTextTransform(Lookup(kTextTransform, word));
      break;
    case KL_CSSPROP_VISIBILITY:
      if (keyword) SetVisibility(Lookup(kVisibility, word));
      break;
    case KL_CSSPROP_LIST_STYLE_TYPE:
      if (keyword) SetListStyleType(Lookup(kListStyleType, word));
      break;
    case KL_CSSPROP_BORDER_LEFT_STYLE:
      if (keyword) SetBorderLeftStyle(Lookup(kBorderStyle, word));
      break;
    case KL_CSSPROP_BORDER_TOP_STYLE:
      if (keyword) SetBorderTopStyle(Lookup(kBorderStyle, word));
      break;
    case KL_CSSPROP_BORDER_RIGHT_STYLE:
      if (keyword) SetBorderRightStyle(Lookup(kBorderStyle, word));
      break;
    case KL_CSSPROP_BORDER_BOTTOM_STYLE:
      if (keyword) SetBorderBottomStyle(Lookup(kBorderStyle, word));
      break;
    case KL_CSSPROP_COLOR:
      if (type == KL_CSSTYPE_RGB) inherited_.color = value->GetRGBColor();
      break;
    case KL_CSSPROP_BORDER_LEFT_COLOR:
      if (type == KL_CSSTYPE_RGB) box_.border_color[0] = value->GetRGBColor();
      break;
    case KL_CSSPROP_BORDER_TOP_COLOR:
      if (type == KL_CSSTYPE_RGB) box_.border_color[1] = value->GetRGBColor();
      break;
    case KL_CSSPROP_BORDER_RIGHT_COLOR:
      if (type == KL_CSSTYPE_RGB) box_.border_color[2] = value->GetRGBColor();
      break;
    case KL_CSSPROP_BORDER_BOTTOM_COLOR:
      if (type == KL_CSSTYPE_RGB) box_.border_color[3] = value->GetRGBColor();
      break;
    case KL_CSSPROP_BACKGROUND_COLOR:
      if (type == KL_CSSTYPE_RGB)
        box_.background_color = value->GetRGBColor();
      else if (keyword)
        box_.background_color = 0;
      break;
    case KL_CSSPROP_TEXT_DECORATION:
      // A single keyword arrives as a one-value list; nothing else decorates.
      break;
    default:
      // Positioning, floats, tables, bidi, images and backgrounds other
      // than the colour do not affect the computed style.
      break;
  }
}
