#include "xfa/foundation/css/ckl_cssdeclaration.h"

#include <cstring>
#include <new>
#include <vector>

#include "base/ckl_mapptrtoptr.h"
#include "base/ckl_widestring.h"
#include "xfa/foundation/base/ikl_blockallocator.h"
#include "xfa/foundation/base/kl_textutil.h"

namespace css_declaration_detail {

using Context = KL_CSSDeclarationContext;

bool IsBlank(char16_t c) { return c <= 0x20; }

template <typename T, typename... Args>
T* Make(Context& context, Args&&... args) {
  void* memory = context.Alloc(sizeof(T));
  return memory ? new (memory) T(static_cast<Args&&>(args)...) : nullptr;
}

const CKL_CSSValue* MakeNumber(Context& context, KL_FLOAT number, KL_CSSPrimitiveType type) {
  if (type == KL_CSSTYPE_NUMBER && number > -0.001f && number < 0.001f) return CKL_CSSValue::Zero();
  return Make<CKL_CSSValue>(context, type, number);
}

const CKL_CSSValue* MakeKeyword(Context& context, KL_INT32 keyword) {
  return Make<CKL_CSSValue>(context, KL_CSSTYPE_KEYWORD, static_cast<KL_UINT32>(keyword));
}

const CKL_CSSValue* MakeColor(Context& context, KL_UINT32 color) {
  return Make<CKL_CSSValue>(context, KL_CSSTYPE_RGB, color);
}

const CKL_CSSValue* MakeText(Context& context, KL_CSSPrimitiveType type, const char16_t* text,
                             KL_INT32 length) {
  const char16_t* copy = context.InternString(text, length);
  return copy ? Make<CKL_CSSValue>(context, type, copy) : nullptr;
}

const CKL_CSSValueList* MakeList(Context& context, const std::vector<const CKL_CSSValue*>& values) {
  if (values.empty()) return nullptr;
  auto** array = static_cast<const CKL_CSSValue**>(context.Alloc(values.size() * sizeof(void*)));
  if (!array) return nullptr;
  for (size_t i = 0; i < values.size(); ++i) array[i] = values[i];
  return Make<CKL_CSSValueList>(context, static_cast<KL_INT32>(values.size()), array);
}

// The keyword id of a token, or -1.
KL_INT32 KeywordOf(const char16_t* text, KL_INT32 length) {
  const KL_CSSKeywordEntry* entry = KL_GetCSSKeywordByName(text, length);
  return entry ? entry->id : -1;
}

bool OneOf(KL_INT32 keyword, std::initializer_list<KL_CSSKeywordId> set) {
  for (KL_CSSKeywordId k : set)
    if (k == keyword) return true;
  return false;
}

const CKL_CSSValue* ParseSingle(Context& context, KL_UINT32 accepts, const char16_t* text,
                                KL_INT32 length) {
  if (accepts & KL_CSSACCEPT_NUMBER) {
    KL_FLOAT number;
    KL_CSSPrimitiveType type;
    if (KL_ParseCSSNumber(text, length, &number, &type)) return MakeNumber(context, number, type);
  }
  if (accepts & KL_CSSACCEPT_KEYWORD) {
    const KL_INT32 keyword = KeywordOf(text, length);
    if (keyword >= 0) return MakeKeyword(context, keyword);
  }
  if (accepts & KL_CSSACCEPT_COLOR) {
    KL_UINT32 color;
    if (KL_ParseCSSColor(text, length, &color)) return MakeColor(context, color);
  }
  if (accepts & KL_CSSACCEPT_URI) {
    KL_INT32 offset, n;
    if (KL_ParseCSSUrl(text, length, &offset, &n))
      return MakeText(context, KL_CSSTYPE_URI, text + offset, n);
  }
  if (accepts & KL_CSSACCEPT_STRING) {
    KL_INT32 offset, n;
    KL_UnquoteCSSString(text, length, &offset, &n);
    return MakeText(context, KL_CSSTYPE_STRING, text + offset, n);
  }
  return nullptr;
}

// Four-sided lists: property ids in the order left, top, right, bottom.
struct SideIds {
  KL_CSSPropertyId list;
  KL_CSSPropertyId sides[4];
};
constexpr SideIds kFourSided[] = {
    {KL_CSSPROP_MARGIN,
     {KL_CSSPROP_MARGIN_LEFT, KL_CSSPROP_MARGIN_TOP, KL_CSSPROP_MARGIN_RIGHT,
      KL_CSSPROP_MARGIN_BOTTOM}},
    {KL_CSSPROP_PADDING,
     {KL_CSSPROP_PADDING_LEFT, KL_CSSPROP_PADDING_TOP, KL_CSSPROP_PADDING_RIGHT,
      KL_CSSPROP_PADDING_BOTTOM}},
    {KL_CSSPROP_BORDER_WIDTH,
     {KL_CSSPROP_BORDER_LEFT_WIDTH, KL_CSSPROP_BORDER_TOP_WIDTH, KL_CSSPROP_BORDER_RIGHT_WIDTH,
      KL_CSSPROP_BORDER_BOTTOM_WIDTH}},
    {KL_CSSPROP_BORDER_STYLE,
     {KL_CSSPROP_BORDER_LEFT_STYLE, KL_CSSPROP_BORDER_TOP_STYLE, KL_CSSPROP_BORDER_RIGHT_STYLE,
      KL_CSSPROP_BORDER_BOTTOM_STYLE}},
    {KL_CSSPROP_BORDER_COLOR,
     {KL_CSSPROP_BORDER_LEFT_COLOR, KL_CSSPROP_BORDER_TOP_COLOR, KL_CSSPROP_BORDER_RIGHT_COLOR,
      KL_CSSPROP_BORDER_BOTTOM_COLOR}},
};

// Border sides: style, width, colour ids of left, top, right, bottom.
struct BorderSide {
  KL_CSSPropertyId style, width, color;
};
constexpr BorderSide kBorderSides[4] = {
    {KL_CSSPROP_BORDER_LEFT_STYLE, KL_CSSPROP_BORDER_LEFT_WIDTH, KL_CSSPROP_BORDER_LEFT_COLOR},
    {KL_CSSPROP_BORDER_TOP_STYLE, KL_CSSPROP_BORDER_TOP_WIDTH, KL_CSSPROP_BORDER_TOP_COLOR},
    {KL_CSSPROP_BORDER_RIGHT_STYLE, KL_CSSPROP_BORDER_RIGHT_WIDTH, KL_CSSPROP_BORDER_RIGHT_COLOR},
    {KL_CSSPROP_BORDER_BOTTOM_STYLE, KL_CSSPROP_BORDER_BOTTOM_WIDTH,
     KL_CSSPROP_BORDER_BOTTOM_COLOR},
};

const CKL_CSSValue* TokenNumber(Context& context, const char16_t* text, KL_INT32 length) {
  KL_FLOAT number;
  KL_CSSPrimitiveType type;
  return KL_ParseCSSNumber(text, length, &number, &type) ? MakeNumber(context, number, type)
                                                         : nullptr;
}

const CKL_CSSValue* TokenColor(Context& context, const char16_t* text, KL_INT32 length) {
  KL_UINT32 color;
  return KL_ParseCSSColor(text, length, &color) ? MakeColor(context, color) : nullptr;
}

}  // namespace css_declaration_detail

void* KL_CSSDeclarationContext::Alloc(size_t size) {
  using namespace css_declaration_detail;
  return allocator ? allocator->Alloc(size) : nullptr;
}

const char16_t* KL_CSSDeclarationContext::InternString(const char16_t* text, KL_INT32 length) {
  using namespace css_declaration_detail;
  if (length < 0) length = 0;
  void* key = nullptr;
  if (strings) {
    key = reinterpret_cast<void*>(static_cast<KL_UINTPTR>(KL_WideStringHash(text, length, true)));
    void* stored = nullptr;
    // Texts are compared too, so two strings that share a hash stay apart
    // (the later one simply gets its own copy).
    if (strings->Lookup(key, stored)) {
      const auto* s = static_cast<const char16_t*>(stored);
      if (std::char_traits<char16_t>::length(s) == static_cast<size_t>(length) &&
          (length == 0 || std::memcmp(s, text, length * sizeof(char16_t)) == 0))
        return s;
      key = nullptr;
    }
  }
  auto* copy = static_cast<char16_t*>(Alloc((static_cast<size_t>(length) + 1) * sizeof(char16_t)));
  if (!copy) return nullptr;
  if (length) std::memcpy(copy, text, length * sizeof(char16_t));
  copy[length] = 0;
  if (key) (void)strings->SetAt(key, copy);
  return copy;
}

const IKL_CSSValue* CKL_CSSDeclaration::GetProperty(KL_INT32 id, bool* important) const {
  using namespace css_declaration_detail;
  for (const PropertyEntry* e = property_head_; e; e = e->next) {
    if (e->id == id) {
      if (important) *important = e->important != 0;
      return e->value;
    }
  }
  return nullptr;
}

void CKL_CSSDeclaration::GetNextProperty(KL_POSITION& position, KL_INT32* id,
                                         const IKL_CSSValue** value, bool* important) const {
  using namespace css_declaration_detail;
  const auto* e = static_cast<const PropertyEntry*>(position);
  if (!e) return;
  if (id) *id = e->id;
  if (value) *value = e->value;
  if (important) *important = e->important != 0;
  position = e->next;
}

void CKL_CSSDeclaration::GetNextCustom(KL_POSITION& position, CKL_WideString* name,
                                       CKL_WideString* value) const {
  using namespace css_declaration_detail;
  const auto* e = static_cast<const CustomEntry*>(position);
  if (!e) return;
  if (name) *name = e->name;
  if (value) *value = e->value;
  position = e->next;
}

bool CKL_CSSDeclaration::Append(KL_CSSDeclarationContext& context, KL_INT32 id,
                                const IKL_CSSValue* value, bool important) {
  using namespace css_declaration_detail;
  if (!value) return false;
  auto* entry = static_cast<PropertyEntry*>(context.Alloc(sizeof(PropertyEntry)));
  if (!entry) return false;
  *entry =
      PropertyEntry{static_cast<KL_UINT16>(id), static_cast<KL_UINT16>(important), value, nullptr};
  if (property_tail_)
    property_tail_->next = entry;
  else
    property_head_ = entry;
  property_tail_ = entry;
  return true;
}

void CKL_CSSDeclaration::AddCustomProperty(KL_CSSDeclarationContext& context, const char16_t* name,
                                           KL_INT32 name_length, const char16_t* value,
                                           KL_INT32 value_length) {
  using namespace css_declaration_detail;
  const char16_t* n = context.InternString(name, name_length);
  const char16_t* v = context.InternString(value, value_length);
  auto* entry = static_cast<CustomEntry*>(context.Alloc(sizeof(CustomEntry)));
  if (!n || !v || !entry) return;
  *entry = CustomEntry{n, v, nullptr};
  if (custom_tail_)
    custom_tail_->next = entry;
  else
    custom_head_ = entry;
  custom_tail_ = entry;
}

bool CKL_CSSDeclaration::AddProperty(KL_CSSDeclarationContext& context,
                                     const KL_CSSPropertyEntry* property, const char16_t* value,
                                     KL_INT32 length) {
  using namespace css_declaration_detail;
  if (!property || !value || length <= 0) return false;
  bool important = false;
  if (length >= 10 && value[length - 10] == u'!' &&
      KL_CompareWideNoCase(value + length - 9, u"important", 9) == 0) {
    if (length == 10) return false;
    length -= 10;
    important = true;
  }
  // The marker may follow the value after blanks ("red !important").
  while (length > 0 && IsBlank(value[length - 1])) --length;
  while (length > 0 && IsBlank(value[0])) ++value, --length;
  if (length <= 0) return false;

  const KL_UINT32 accepts = property->flags & ~KL_CSSFORM_MASK;
  switch (property->flags & KL_CSSFORM_MASK) {
    case KL_CSSFORM_SINGLE:
      return Append(context, property->id, ParseSingle(context, accepts, value, length), important);
    case KL_CSSFORM_LIST: {
      const bool family = property->id == KL_CSSPROP_FONT_FAMILY;
      CKL_CSSValueTokenizer tokens(value, length, family ? u',' : u' ');
      std::vector<const CKL_CSSValue*> values;
      KL_INT32 kind, start, n;
      while (tokens.NextToken(&kind, &start, &n)) {
        const char16_t* token = value + start;
        const CKL_CSSValue* v = nullptr;
        if (kind == KL_CSSTYPE_NUMBER) {
          if (accepts & KL_CSSACCEPT_NUMBER) v = TokenNumber(context, token, n);
        } else if (kind == KL_CSSTYPE_STRING) {
          if (accepts & KL_CSSACCEPT_COLOR) v = TokenColor(context, token, n);
          if (!v && (accepts & KL_CSSACCEPT_KEYWORD)) {
            const KL_INT32 keyword = KeywordOf(token, n);
            if (keyword >= 0) v = MakeKeyword(context, keyword);
          }
          if (!v && (accepts & KL_CSSACCEPT_STRING))
            v = MakeText(context, KL_CSSTYPE_STRING, token, n);
        } else if (kind == KL_CSSTYPE_RGB) {
          if (accepts & KL_CSSACCEPT_COLOR) v = TokenColor(context, token, n);
        }
        if (v) values.push_back(v);
      }
      if (values.empty()) return false;
      for (const SideIds& sides : kFourSided) {
        if (sides.list != property->id) continue;
        const CKL_CSSValue* top;
        const CKL_CSSValue* right;
        const CKL_CSSValue* bottom;
        const CKL_CSSValue* left;
        switch (values.size()) {
          case 1:
            top = right = bottom = left = values[0];
            break;
          case 2:
            top = bottom = values[0], right = left = values[1];
            break;
          case 3:
            top = values[0], right = left = values[1], bottom = values[2];
            break;
          case 4:
            top = values[0], right = values[1], bottom = values[2], left = values[3];
            break;
          default:
            return false;
        }
        Append(context, sides.sides[0], left, important);
        Append(context, sides.sides[1], top, important);
        Append(context, sides.sides[2], right, important);
        Append(context, sides.sides[3], bottom, important);
        return true;
      }
      return Append(context, property->id, MakeList(context, values), important);
    }
    case KL_CSSFORM_SHORTHAND:
      break;
    default:
      return false;
  }

  CKL_CSSValueTokenizer tokens(value, length);
  KL_INT32 kind, start, n;
  switch (property->id) {
    case KL_CSSPROP_BORDER_LEFT:
    case KL_CSSPROP_BORDER_TOP:
    case KL_CSSPROP_BORDER_RIGHT:
    case KL_CSSPROP_BORDER_BOTTOM:
    case KL_CSSPROP_BORDER: {
      const CKL_CSSValue* color = nullptr;
      const CKL_CSSValue* style = nullptr;
      const CKL_CSSValue* width = nullptr;
      while (tokens.NextToken(&kind, &start, &n)) {
        const char16_t* token = value + start;
        if (kind == KL_CSSTYPE_NUMBER) {
          if (!width) width = TokenNumber(context, token, n);
        } else if (kind == KL_CSSTYPE_RGB) {
          if (!color) color = TokenColor(context, token, n);
        } else if (kind == KL_CSSTYPE_STRING) {
          if (const KL_CSSColorEntry* named = KL_GetCSSColorByName(token, n)) {
            if (!color) color = MakeColor(context, named->value);
            continue;
          }
          const KL_INT32 keyword = KeywordOf(token, n);
          if (keyword == KL_CSSKW_TRANSPARENT) {
            if (!color) color = MakeColor(context, 0);
          } else if (OneOf(keyword,
                           {KL_CSSKW_NONE, KL_CSSKW_HIDDEN, KL_CSSKW_DOTTED, KL_CSSKW_DASHED,
                            KL_CSSKW_SOLID, KL_CSSKW_DOUBLE, KL_CSSKW_GROOVE, KL_CSSKW_RIDGE,
                            KL_CSSKW_INSET, KL_CSSKW_OUTSET})) {
            if (!style) style = MakeKeyword(context, keyword);
          } else if (OneOf(keyword, {KL_CSSKW_THIN, KL_CSSKW_MEDIUM, KL_CSSKW_THICK})) {
            if (!width) width = MakeKeyword(context, keyword);
          }
        }
      }
      if (!color) color = MakeColor(context, 0);
      if (!style) style = MakeKeyword(context, KL_CSSKW_NONE);
      if (!width) width = CKL_CSSValue::Zero();
      KL_INT32 first = 0, last = 3;
      if (property->id == KL_CSSPROP_BORDER_LEFT) first = last = 0;
      if (property->id == KL_CSSPROP_BORDER_TOP) first = last = 1;
      if (property->id == KL_CSSPROP_BORDER_RIGHT) first = last = 2;
      if (property->id == KL_CSSPROP_BORDER_BOTTOM) first = last = 3;
      for (KL_INT32 side = first; side <= last; ++side) {
        Append(context, kBorderSides[side].style, style, important);
        Append(context, kBorderSides[side].width, width, important);
        Append(context, kBorderSides[side].color, color, important);
      }
      return true;
    }
    case KL_CSSPROP_LIST_STYLE: {
      const CKL_CSSValue* type = nullptr;
      const CKL_CSSValue* image = nullptr;
      const CKL_CSSValue* position = nullptr;
      while (tokens.NextToken(&kind, &start, &n)) {
        const char16_t* token = value + start;
        if (kind == KL_CSSTYPE_URI) {
          if (!image) image = MakeText(context, KL_CSSTYPE_URI, token, n);
          continue;
        }
        if (kind != KL_CSSTYPE_STRING) continue;
        const KL_INT32 keyword = KeywordOf(token, n);
        if (OneOf(keyword, {KL_CSSKW_DISC, KL_CSSKW_CIRCLE, KL_CSSKW_SQUARE, KL_CSSKW_DECIMAL,
                            KL_CSSKW_DECIMAL_LEADING_ZERO, KL_CSSKW_LOWER_ROMAN,
                            KL_CSSKW_UPPER_ROMAN, KL_CSSKW_LOWER_GREEK, KL_CSSKW_LOWER_LATIN,
                            KL_CSSKW_UPPER_LATIN, KL_CSSKW_LOWER_ALPHA, KL_CSSKW_UPPER_ALPHA,
                            KL_CSSKW_ARMENIAN, KL_CSSKW_GEORGIAN})) {
          if (!type) type = MakeKeyword(context, keyword);
        } else if (keyword == KL_CSSKW_NONE) {
          if (!(image && type)) image = MakeKeyword(context, keyword);
        } else if (keyword == KL_CSSKW_INSIDE || keyword == KL_CSSKW_OUTSIDE) {
          if (!position) position = MakeKeyword(context, keyword);
        }
      }
      if (!position) position = MakeKeyword(context, KL_CSSKW_OUTSIDE);
      if (!image) image = MakeKeyword(context, KL_CSSKW_NONE);
      if (!type) type = MakeKeyword(context, KL_CSSKW_NONE);
      Append(context, KL_CSSPROP_LIST_STYLE_POSITION, position, important);
      Append(context, KL_CSSPROP_LIST_STYLE_IMAGE, image, important);
      Append(context, KL_CSSPROP_LIST_STYLE_TYPE, type, important);
      return true;
    }
    case KL_CSSPROP_BACKGROUND: {
      const CKL_CSSValue* color = nullptr;
      const CKL_CSSValue* image = nullptr;
      const CKL_CSSValue* repeat = nullptr;
      const CKL_CSSValue* attachment = nullptr;
      const CKL_CSSValue* x = nullptr;
      const CKL_CSSValue* y = nullptr;
      while (tokens.NextToken(&kind, &start, &n)) {
        const char16_t* token = value + start;
        if (kind == KL_CSSTYPE_NUMBER) {
          const CKL_CSSValue* number = TokenNumber(context, token, n);
          if (!x)
            x = number;
          else if (!y)
            y = number;
        } else if (kind == KL_CSSTYPE_RGB) {
          color = TokenColor(context, token, n);
        } else if (kind == KL_CSSTYPE_URI) {
          image = MakeText(context, KL_CSSTYPE_URI, token, n);
        } else if (kind == KL_CSSTYPE_STRING) {
          const KL_INT32 keyword = KeywordOf(token, n);
          if (keyword == KL_CSSKW_LEFT || keyword == KL_CSSKW_RIGHT) {
            if (!x) x = MakeKeyword(context, keyword);
          } else if (keyword == KL_CSSKW_CENTER) {
            if (!x)
              x = MakeKeyword(context, keyword);
            else if (!y)
              y = MakeKeyword(context, keyword);
          } else if (keyword == KL_CSSKW_TOP || keyword == KL_CSSKW_BOTTOM) {
            y = MakeKeyword(context, keyword);
          } else if (OneOf(keyword, {KL_CSSKW_NO_REPEAT, KL_CSSKW_REPEAT, KL_CSSKW_REPEAT_X,
                                     KL_CSSKW_REPEAT_Y})) {
            repeat = MakeKeyword(context, keyword);
          } else if (keyword == KL_CSSKW_FIXED || keyword == KL_CSSKW_SCROLL) {
            attachment = MakeKeyword(context, keyword);
          } else if (keyword == KL_CSSKW_TRANSPARENT) {
            color = MakeColor(context, 0);
          } else if (keyword == KL_CSSKW_NONE) {
            image = MakeKeyword(context, keyword);
          }
        }
      }
      if (!color) color = MakeColor(context, 0);
      if (!image) image = MakeKeyword(context, KL_CSSKW_NONE);
      if (!repeat) repeat = MakeKeyword(context, KL_CSSKW_REPEAT);
      if (!attachment) attachment = MakeKeyword(context, KL_CSSKW_SCROLL);
      if (!x) x = y = nullptr;
      if (!x) x = CKL_CSSValue::Zero();
      if (!y) y = CKL_CSSValue::Zero();
      Append(context, KL_CSSPROP_BACKGROUND_COLOR, color, important);
      Append(context, KL_CSSPROP_BACKGROUND_IMAGE, image, important);
      Append(context, KL_CSSPROP_BACKGROUND_REPEAT, repeat, important);
      Append(context, KL_CSSPROP_BACKGROUND_POSITION, MakeList(context, {x, y}), important);
      Append(context, KL_CSSPROP_BACKGROUND_ATTACHMENT, attachment, important);
      return true;
    }
    case KL_CSSPROP_FONT: {
      const CKL_CSSValue* style = nullptr;
      const CKL_CSSValue* variant = nullptr;
      const CKL_CSSValue* weight = nullptr;
      const CKL_CSSValue* size = nullptr;
      const CKL_CSSValue* line_height = nullptr;
      std::vector<const CKL_CSSValue*> families;
      tokens.SetSeparator(u'/');
      bool quoted = false;
      while (tokens.NextToken(&kind, &start, &n, &quoted)) {
        const char16_t* token = value + start;
        if (kind == KL_CSSTYPE_NUMBER) {
          KL_FLOAT number;
          KL_CSSPrimitiveType type;
          if (!KL_ParseCSSNumber(token, n, &number, &type)) continue;
          const KL_INT32 whole = number > 0 && number < 1000 ? static_cast<KL_INT32>(number) : 0;
          if (type == KL_CSSTYPE_NUMBER && number == static_cast<KL_FLOAT>(whole) && whole >= 100 &&
              whole <= 900 && whole % 100 == 0) {
            if (!weight) weight = MakeNumber(context, number, type);
          } else if (!size) {
            size = MakeNumber(context, number, type);
          } else if (!line_height) {
            line_height = MakeNumber(context, number, type);
          }
          continue;
        }
        if (kind != KL_CSSTYPE_STRING) continue;
        // While "/" still separates, the comma after the first family name
        // ends up in its token; it is not part of the name.
        if (!quoted && token[n - 1] == u',' && --n == 0) {
          tokens.SetSeparator(u',');
          continue;
        }
        const KL_INT32 keyword = quoted ? -1 : KeywordOf(token, n);
        if (OneOf(keyword, {KL_CSSKW_BOLD, KL_CSSKW_BOLDER, KL_CSSKW_LIGHTER})) {
          if (!weight) weight = MakeKeyword(context, keyword);
        } else if (keyword == KL_CSSKW_ITALIC || keyword == KL_CSSKW_OBLIQUE) {
          if (!style) style = MakeKeyword(context, keyword);
        } else if (keyword == KL_CSSKW_SMALL_CAPS) {
          if (!variant) variant = MakeKeyword(context, keyword);
        } else if (OneOf(keyword, {KL_CSSKW_XX_SMALL, KL_CSSKW_X_SMALL, KL_CSSKW_SMALL,
                                   KL_CSSKW_MEDIUM, KL_CSSKW_LARGE, KL_CSSKW_X_LARGE,
                                   KL_CSSKW_XX_LARGE, KL_CSSKW_SMALLER, KL_CSSKW_LARGER})) {
          if (!size) size = MakeKeyword(context, keyword);
        } else if (keyword == KL_CSSKW_NORMAL) {
          const CKL_CSSValue* normal = MakeKeyword(context, keyword);
          if (!style)
            style = normal;
          else if (!variant)
            variant = normal;
          else if (!weight)
            weight = normal;
          else if (size) {
            if (!line_height) line_height = normal;
          } else {
            size = normal;
          }
        } else {
          tokens.SetSeparator(u',');
          if (size) families.push_back(MakeText(context, KL_CSSTYPE_STRING, token, n));
        }
      }
      const CKL_CSSValue* normal = MakeKeyword(context, KL_CSSKW_NORMAL);
      Append(context, KL_CSSPROP_FONT_STYLE, style ? style : normal, important);
      Append(context, KL_CSSPROP_FONT_VARIANT, variant ? variant : normal, important);
      Append(context, KL_CSSPROP_FONT_WEIGHT, weight ? weight : normal, important);
      Append(context, KL_CSSPROP_FONT_SIZE, size ? size : MakeKeyword(context, KL_CSSKW_MEDIUM),
             important);
      Append(context, KL_CSSPROP_LINE_HEIGHT, line_height ? line_height : normal, important);
      std::erase(families, nullptr);
      if (!families.empty())
        Append(context, KL_CSSPROP_FONT_FAMILY, MakeList(context, families), important);
      return true;
    }
    default:
      return false;
  }
}
