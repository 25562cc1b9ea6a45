#include "xfa/foundation/css/kl_csstables.h"

#include <array>
#include <cstddef>

#include "xfa/foundation/base/kl_textutil.h"

namespace css_tables_detail {

// The name hash of the foundation, evaluated at compile time so that the
// tables are written once, by name.
constexpr KL_UINT32 FoldedHash(const char16_t* text) {
  KL_UINT32 h = 0;
  for (; *text; ++text) {
    char16_t c = *text;
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    h = h * 1313 + c;
  }
  return h;
}

struct PropertySource {
  KL_CSSPropertyId id;
  const char16_t* name;
  KL_UINT32 flags;
};

struct KeywordSource {
  KL_CSSKeywordId id;
  const char16_t* name;
};

// Ids are the positions in hash order: stored values carry them.
constexpr PropertySource kProperties[] = {
    {KL_CSSPROP_BORDER_LEFT, u"border-left", KL_CSSFORM_SHORTHAND},
    {KL_CSSPROP_HEIGHT, u"height", KL_CSSFORM_SINGLE | KL_CSSACCEPT_NUMBER | KL_CSSACCEPT_KEYWORD},
    {KL_CSSPROP_BACKGROUND_COLOR, u"background-color",
     KL_CSSFORM_SINGLE | KL_CSSACCEPT_KEYWORD | KL_CSSACCEPT_COLOR},
    {KL_CSSPROP_WIDTH, u"width", KL_CSSFORM_SINGLE | KL_CSSACCEPT_NUMBER | KL_CSSACCEPT_KEYWORD},
    {KL_CSSPROP_SRC, u"src", KL_CSSFORM_SINGLE | KL_CSSACCEPT_URI},
    {KL_CSSPROP_TOP, u"top", KL_CSSFORM_SINGLE | KL_CSSACCEPT_NUMBER | KL_CSSACCEPT_KEYWORD},
    {KL_CSSPROP_MARGIN, u"margin", KL_CSSFORM_LIST | KL_CSSACCEPT_NUMBER | KL_CSSACCEPT_KEYWORD},
    {KL_CSSPROP_BORDER_COLOR, u"border-color",
     KL_CSSFORM_LIST | KL_CSSACCEPT_KEYWORD | KL_CSSACCEPT_COLOR},
    {KL_CSSPROP_BORDER_BOTTOM_COLOR, u"border-bottom-color",
     KL_CSSFORM_SINGLE | KL_CSSACCEPT_KEYWORD | KL_CSSACCEPT_COLOR},
    {KL_CSSPROP_TEXT_INDENT, u"text-indent", KL_CSSFORM_SINGLE | KL_CSSACCEPT_NUMBER},
    {KL_CSSPROP_RIGHT, u"right", KL_CSSFORM_SINGLE | KL_CSSACCEPT_NUMBER | KL_CSSACCEPT_KEYWORD},
    {KL_CSSPROP_PADDING_LEFT, u"padding-left", KL_CSSFORM_SINGLE | KL_CSSACCEPT_NUMBER},
    {KL_CSSPROP_MARGIN_LEFT, u"margin-left",
     KL_CSSFORM_SINGLE | KL_CSSACCEPT_NUMBER | KL_CSSACCEPT_KEYWORD},
    {KL_CSSPROP_BORDER, u"border", KL_CSSFORM_SHORTHAND},
    {KL_CSSPROP_BORDER_TOP, u"border-top", KL_CSSFORM_SHORTHAND},
    {KL_CSSPROP_MAX_HEIGHT, u"max-height", KL_CSSFORM_SINGLE | KL_CSSACCEPT_NUMBER},
    {KL_CSSPROP_MIN_WIDTH, u"min-width", KL_CSSFORM_SINGLE | KL_CSSACCEPT_NUMBER},
    {KL_CSSPROP_BORDER_LEFT_COLOR, u"border-left-color",
     KL_CSSFORM_SINGLE | KL_CSSACCEPT_KEYWORD | KL_CSSACCEPT_COLOR},
    {KL_CSSPROP_BOTTOM, u"bottom", KL_CSSFORM_SINGLE | KL_CSSACCEPT_NUMBER | KL_CSSACCEPT_KEYWORD},
    {KL_CSSPROP_MAX_WIDTH, u"max-width", KL_CSSFORM_SINGLE | KL_CSSACCEPT_NUMBER},
    {KL_CSSPROP_PADDING_RIGHT, u"padding-right", KL_CSSFORM_SINGLE | KL_CSSACCEPT_NUMBER},
    {KL_CSSPROP_LIST_STYLE_IMAGE, u"list-style-image",
     KL_CSSFORM_SINGLE | KL_CSSACCEPT_KEYWORD | KL_CSSACCEPT_URI},
    {KL_CSSPROP_WHITE_SPACE, u"white-space", KL_CSSFORM_SINGLE | KL_CSSACCEPT_KEYWORD},
    {KL_CSSPROP_BORDER_BOTTOM, u"border-bottom", KL_CSSFORM_SHORTHAND},
    {KL_CSSPROP_LIST_STYLE_TYPE, u"list-style-type", KL_CSSFORM_SINGLE | KL_CSSACCEPT_KEYWORD},
    {KL_CSSPROP_BORDER_TOP_COLOR, u"border-top-color",
     KL_CSSFORM_SINGLE | KL_CSSACCEPT_KEYWORD | KL_CSSACCEPT_COLOR},
    {KL_CSSPROP_FONT_FAMILY, u"font-family", KL_CSSFORM_LIST | KL_CSSACCEPT_STRING},
    {KL_CSSPROP_FONT_WEIGHT, u"font-weight",
     KL_CSSFORM_SINGLE | KL_CSSACCEPT_NUMBER | KL_CSSACCEPT_KEYWORD},
    {KL_CSSPROP_BORDER_RIGHT_STYLE, u"border-right-style",
     KL_CSSFORM_SINGLE | KL_CSSACCEPT_KEYWORD},
    {KL_CSSPROP_MIN_HEIGHT, u"min-height", KL_CSSFORM_SINGLE | KL_CSSACCEPT_NUMBER},
    {KL_CSSPROP_COLOR, u"color", KL_CSSFORM_SINGLE | KL_CSSACCEPT_KEYWORD | KL_CSSACCEPT_COLOR},
    {KL_CSSPROP_LETTER_SPACING, u"letter-spacing",
     KL_CSSFORM_SINGLE | KL_CSSACCEPT_NUMBER | KL_CSSACCEPT_KEYWORD},
    {KL_CSSPROP_EMPTY_CELLS, u"empty-cells", KL_CSSFORM_SINGLE | KL_CSSACCEPT_KEYWORD},
    {KL_CSSPROP_TEXT_ALIGN, u"text-align", KL_CSSFORM_SINGLE | KL_CSSACCEPT_KEYWORD},
    {KL_CSSPROP_POSITION, u"position", KL_CSSFORM_SINGLE | KL_CSSACCEPT_KEYWORD},
    {KL_CSSPROP_BORDER_STYLE, u"border-style", KL_CSSFORM_LIST | KL_CSSACCEPT_KEYWORD},
    {KL_CSSPROP_BORDER_BOTTOM_STYLE, u"border-bottom-style",
     KL_CSSFORM_SINGLE | KL_CSSACCEPT_KEYWORD},
    {KL_CSSPROP_BORDER_COLLAPSE, u"border-collapse", KL_CSSFORM_SINGLE | KL_CSSACCEPT_KEYWORD},
    {KL_CSSPROP_BORDER_RIGHT_WIDTH, u"border-right-width",
     KL_CSSFORM_SINGLE | KL_CSSACCEPT_NUMBER | KL_CSSACCEPT_KEYWORD},
    {KL_CSSPROP_UNICODE_BIDI, u"unicode-bidi", KL_CSSFORM_SINGLE | KL_CSSACCEPT_KEYWORD},
    {KL_CSSPROP_VERTICAL_ALIGN, u"vertical-align",
     KL_CSSFORM_SINGLE | KL_CSSACCEPT_NUMBER | KL_CSSACCEPT_KEYWORD},
    {KL_CSSPROP_PADDING_TOP, u"padding-top", KL_CSSFORM_SINGLE | KL_CSSACCEPT_NUMBER},
    {KL_CSSPROP_TABLE_LAYOUT, u"table-layout", KL_CSSFORM_SINGLE | KL_CSSACCEPT_KEYWORD},
    {KL_CSSPROP_FONT_VARIANT, u"font-variant", KL_CSSFORM_SINGLE | KL_CSSACCEPT_KEYWORD},
    {KL_CSSPROP_LIST_STYLE, u"list-style", KL_CSSFORM_SHORTHAND},
    {KL_CSSPROP_BACKGROUND_POSITION, u"background-position",
     KL_CSSFORM_LIST | KL_CSSACCEPT_NUMBER | KL_CSSACCEPT_KEYWORD},
    {KL_CSSPROP_BORDER_WIDTH, u"border-width",
     KL_CSSFORM_LIST | KL_CSSACCEPT_NUMBER | KL_CSSACCEPT_KEYWORD},
    {KL_CSSPROP_BORDER_LEFT_STYLE, u"border-left-style", KL_CSSFORM_SINGLE | KL_CSSACCEPT_KEYWORD},
    {KL_CSSPROP_BORDER_BOTTOM_WIDTH, u"border-bottom-width",
     KL_CSSFORM_SINGLE | KL_CSSACCEPT_NUMBER | KL_CSSACCEPT_KEYWORD},
    {KL_CSSPROP_BORDER_RIGHT, u"border-right", KL_CSSFORM_SHORTHAND},
    {KL_CSSPROP_FONT_SIZE, u"font-size",
     KL_CSSFORM_SINGLE | KL_CSSACCEPT_NUMBER | KL_CSSACCEPT_KEYWORD},
    {KL_CSSPROP_CAPTION_SIDE, u"caption-side", KL_CSSFORM_SINGLE | KL_CSSACCEPT_KEYWORD},
    {KL_CSSPROP_BACKGROUND_REPEAT, u"background-repeat", KL_CSSFORM_SINGLE | KL_CSSACCEPT_KEYWORD},
    {KL_CSSPROP_BORDER_TOP_STYLE, u"border-top-style", KL_CSSFORM_SINGLE | KL_CSSACCEPT_KEYWORD},
    {KL_CSSPROP_BORDER_SPACING, u"border-spacing", KL_CSSFORM_LIST | KL_CSSACCEPT_NUMBER},
    {KL_CSSPROP_TEXT_TRANSFORM, u"text-transform", KL_CSSFORM_SINGLE | KL_CSSACCEPT_KEYWORD},
    {KL_CSSPROP_FONT_STYLE, u"font-style", KL_CSSFORM_SINGLE | KL_CSSACCEPT_KEYWORD},
    {KL_CSSPROP_FONT, u"font", KL_CSSFORM_SHORTHAND},
    {KL_CSSPROP_LINE_HEIGHT, u"line-height",
     KL_CSSFORM_SINGLE | KL_CSSACCEPT_NUMBER | KL_CSSACCEPT_KEYWORD},
    {KL_CSSPROP_MARGIN_RIGHT, u"margin-right",
     KL_CSSFORM_SINGLE | KL_CSSACCEPT_NUMBER | KL_CSSACCEPT_KEYWORD},
    {KL_CSSPROP_FLOAT, u"float", KL_CSSFORM_SINGLE | KL_CSSACCEPT_KEYWORD},
    {KL_CSSPROP_BORDER_LEFT_WIDTH, u"border-left-width",
     KL_CSSFORM_SINGLE | KL_CSSACCEPT_NUMBER | KL_CSSACCEPT_KEYWORD},
    {KL_CSSPROP_DISPLAY, u"display", KL_CSSFORM_SINGLE | KL_CSSACCEPT_KEYWORD},
    {KL_CSSPROP_CLEAR, u"clear", KL_CSSFORM_SINGLE | KL_CSSACCEPT_KEYWORD},
    {KL_CSSPROP_LIST_STYLE_POSITION, u"list-style-position",
     KL_CSSFORM_SINGLE | KL_CSSACCEPT_KEYWORD},
    {KL_CSSPROP_VISIBILITY, u"visibility", KL_CSSFORM_SINGLE | KL_CSSACCEPT_KEYWORD},
    {KL_CSSPROP_PADDING_BOTTOM, u"padding-bottom", KL_CSSFORM_SINGLE | KL_CSSACCEPT_NUMBER},
    {KL_CSSPROP_BACKGROUND_ATTACHMENT, u"background-attachment",
     KL_CSSFORM_SINGLE | KL_CSSACCEPT_KEYWORD},
    {KL_CSSPROP_BACKGROUND_IMAGE, u"background-image",
     KL_CSSFORM_SINGLE | KL_CSSACCEPT_KEYWORD | KL_CSSACCEPT_URI},
    {KL_CSSPROP_BACKGROUND, u"background", KL_CSSFORM_SHORTHAND},
    {KL_CSSPROP_BORDER_TOP_WIDTH, u"border-top-width",
     KL_CSSFORM_SINGLE | KL_CSSACCEPT_NUMBER | KL_CSSACCEPT_KEYWORD},
    {KL_CSSPROP_WORD_SPACING, u"word-spacing",
     KL_CSSFORM_SINGLE | KL_CSSACCEPT_NUMBER | KL_CSSACCEPT_KEYWORD},
    {KL_CSSPROP_BORDER_RIGHT_COLOR, u"border-right-color",
     KL_CSSFORM_SINGLE | KL_CSSACCEPT_KEYWORD | KL_CSSACCEPT_COLOR},
    {KL_CSSPROP_LEFT, u"left", KL_CSSFORM_SINGLE | KL_CSSACCEPT_NUMBER | KL_CSSACCEPT_KEYWORD},
    {KL_CSSPROP_TEXT_DECORATION, u"text-decoration", KL_CSSFORM_LIST | KL_CSSACCEPT_KEYWORD},
    {KL_CSSPROP_PADDING, u"padding", KL_CSSFORM_LIST | KL_CSSACCEPT_NUMBER},
    {KL_CSSPROP_MARGIN_BOTTOM, u"margin-bottom",
     KL_CSSFORM_SINGLE | KL_CSSACCEPT_NUMBER | KL_CSSACCEPT_KEYWORD},
    {KL_CSSPROP_MARGIN_TOP, u"margin-top",
     KL_CSSFORM_SINGLE | KL_CSSACCEPT_NUMBER | KL_CSSACCEPT_KEYWORD},
    {KL_CSSPROP_DIRECTION, u"direction", KL_CSSFORM_SINGLE | KL_CSSACCEPT_KEYWORD},
};

constexpr KeywordSource kKeywords[] = {
    {KL_CSSKW_BOLDER, u"bolder"},
    {KL_CSSKW_LOWER_LATIN, u"lower-latin"},
    {KL_CSSKW_LOWERCASE, u"lowercase"},
    {KL_CSSKW_LOWER_GREEK, u"lower-greek"},
    {KL_CSSKW_NONE, u"none"},
    {KL_CSSKW_LTR, u"ltr"},
    {KL_CSSKW_PRE, u"pre"},
    {KL_CSSKW_RTL, u"rtl"},
    {KL_CSSKW_SUB, u"sub"},
    {KL_CSSKW_TOP, u"top"},
    {KL_CSSKW_VISIBLE, u"visible"},
    {KL_CSSKW_NO_REPEAT, u"no-repeat"},
    {KL_CSSKW_TRANSPARENT, u"transparent"},
    {KL_CSSKW_RIDGE, u"ridge"},
    {KL_CSSKW_RIGHT, u"right"},
    {KL_CSSKW_COLLAPSE, u"collapse"},
    {KL_CSSKW_NORMAL, u"normal"},
    {KL_CSSKW_UPPER_ROMAN, u"upper-roman"},
    {KL_CSSKW_AUTO, u"auto"},
    {KL_CSSKW_X_SMALL, u"x-small"},
    {KL_CSSKW_THIN, u"thin"},
    {KL_CSSKW_REPEAT, u"repeat"},
    {KL_CSSKW_SMALL, u"small"},
    {KL_CSSKW_OUTSIDE, u"outside"},
    {KL_CSSKW_TABLE_ROW, u"table-row"},
    {KL_CSSKW_BOTTOM, u"bottom"},
    {KL_CSSKW_UNDERLINE, u"underline"},
    {KL_CSSKW_FIXED, u"fixed"},
    {KL_CSSKW_DOUBLE, u"double"},
    {KL_CSSKW_SOLID, u"solid"},
    {KL_CSSKW_LIGHTER, u"lighter"},
    {KL_CSSKW_LOWER_ROMAN, u"lower-roman"},
    {KL_CSSKW_TABLE_CAPTION, u"table-caption"},
    {KL_CSSKW_OBLIQUE, u"oblique"},
    {KL_CSSKW_DECIMAL, u"decimal"},
    {KL_CSSKW_HIDDEN, u"hidden"},
    {KL_CSSKW_DASHED, u"dashed"},
    {KL_CSSKW_EMBED, u"embed"},
    {KL_CSSKW_TABLE_ROW_GROUP, u"table-row-group"},
    {KL_CSSKW_TABLE_COLUMN, u"table-column"},
    {KL_CSSKW_STATIC, u"static"},
    {KL_CSSKW_OUTSET, u"outset"},
    {KL_CSSKW_DECIMAL_LEADING_ZERO, u"decimal-leading-zero"},
    {KL_CSSKW_SUPER, u"super"},
    {KL_CSSKW_CENTER, u"center"},
    {KL_CSSKW_TABLE_HEADER_GROUP, u"table-header-group"},
    {KL_CSSKW_INSIDE, u"inside"},
    {KL_CSSKW_XX_LARGE, u"xx-large"},
    {KL_CSSKW_CIRCLE, u"circle"},
    {KL_CSSKW_REPEAT_X, u"repeat-x"},
    {KL_CSSKW_REPEAT_Y, u"repeat-y"},
    {KL_CSSKW_SCROLL, u"scroll"},
    {KL_CSSKW_SMALLER, u"smaller"},
    {KL_CSSKW_TABLE_FOOTER_GROUP, u"table-footer-group"},
    {KL_CSSKW_BASELINE, u"baseline"},
    {KL_CSSKW_SEPARATE, u"separate"},
    {KL_CSSKW_ARMENIAN, u"armenian"},
    {KL_CSSKW_RELATIVE, u"relative"},
    {KL_CSSKW_THICK, u"thick"},
    {KL_CSSKW_JUSTIFY, u"justify"},
    {KL_CSSKW_MIDDLE, u"middle"},
    {KL_CSSKW_PRE_WRAP, u"pre-wrap"},
    {KL_CSSKW_MEDIUM, u"medium"},
    {KL_CSSKW_LIST_ITEM, u"list-item"},
    {KL_CSSKW_SHOW, u"show"},
    {KL_CSSKW_XX_SMALL, u"xx-small"},
    {KL_CSSKW_BOLD, u"bold"},
    {KL_CSSKW_BOTH, u"both"},
    {KL_CSSKW_SMALL_CAPS, u"small-caps"},
    {KL_CSSKW_DOTTED, u"dotted"},
    {KL_CSSKW_DISC, u"disc"},
    {KL_CSSKW_GEORGIAN, u"georgian"},
    {KL_CSSKW_INLINE, u"inline"},
    {KL_CSSKW_OVERLINE, u"overline"},
    {KL_CSSKW_UPPER_ALPHA, u"upper-alpha"},
    {KL_CSSKW_CAPITALIZE, u"capitalize"},
    {KL_CSSKW_NOWRAP, u"nowrap"},
    {KL_CSSKW_TEXT_BOTTOM, u"text-bottom"},
    {KL_CSSKW_GROOVE, u"groove"},
    {KL_CSSKW_LARGER, u"larger"},
    {KL_CSSKW_TABLE_CELL, u"table-cell"},
    {KL_CSSKW_PRE_LINE, u"pre-line"},
    {KL_CSSKW_ABSOLUTE, u"absolute"},
    {KL_CSSKW_INLINE_TABLE, u"inline-table"},
    {KL_CSSKW_BIDI_OVERRIDE, u"bidi-override"},
    {KL_CSSKW_INLINE_BLOCK, u"inline-block"},
    {KL_CSSKW_INSET, u"inset"},
    {KL_CSSKW_UPPER_LATIN, u"upper-latin"},
    {KL_CSSKW_HIDE, u"hide"},
    {KL_CSSKW_UPPERCASE, u"uppercase"},
    {KL_CSSKW_TABLE, u"table"},
    {KL_CSSKW_BLINK, u"blink"},
    {KL_CSSKW_BLOCK, u"block"},
    {KL_CSSKW_TABLE_COLUMN_GROUP, u"table-column-group"},
    {KL_CSSKW_ITALIC, u"italic"},
    {KL_CSSKW_LINE_THROUGH, u"line-through"},
    {KL_CSSKW_LOWER_ALPHA, u"lower-alpha"},
    {KL_CSSKW_RUN_IN, u"run-in"},
    {KL_CSSKW_SQUARE, u"square"},
    {KL_CSSKW_X_LARGE, u"x-large"},
    {KL_CSSKW_LARGE, u"large"},
    {KL_CSSKW_LEFT, u"left"},
    {KL_CSSKW_TEXT_TOP, u"text-top"},
};

template <typename T, size_t N>
constexpr std::array<T, N> SortedByHash(std::array<T, N> items) {
  for (size_t i = 1; i < N; ++i)
    for (size_t j = i; j > 0 && items[j].hash < items[j - 1].hash; --j) {
      T t = items[j];
      items[j] = items[j - 1];
      items[j - 1] = t;
    }
  return items;
}

// A name longer than the entry holds stops the compilation here.
template <size_t N>
constexpr void CopyName(char16_t (&to)[N], const char16_t* from) {
  size_t i = 0;
  for (; from[i]; ++i) to[i] = from[i];
  to[i] = 0;
}

constexpr std::array<KL_CSSPropertyEntry, KL_CSS_PROPERTY_COUNT> MakeProperties() {
  std::array<KL_CSSPropertyEntry, KL_CSS_PROPERTY_COUNT> out{};
  for (size_t i = 0; i < out.size(); ++i) {
    out[i].id = kProperties[i].id;
    CopyName(out[i].name, kProperties[i].name);
    out[i].hash = FoldedHash(kProperties[i].name);
    out[i].flags = kProperties[i].flags;
  }
  return out;
}

constexpr std::array<KL_CSSKeywordEntry, KL_CSS_KEYWORD_COUNT> MakeKeywords() {
  std::array<KL_CSSKeywordEntry, KL_CSS_KEYWORD_COUNT> out{};
  for (size_t i = 0; i < out.size(); ++i) {
    out[i].id = kKeywords[i].id;
    CopyName(out[i].name, kKeywords[i].name);
    out[i].hash = FoldedHash(kKeywords[i].name);
  }
  return out;
}

constexpr KL_UINT16 Low16(const char16_t* name) {
  return static_cast<KL_UINT16>(FoldedHash(name) & 0xFFFF);
}

constexpr auto kPropertyTable = MakeProperties();
constexpr auto kKeywordTable = MakeKeywords();

constexpr auto kUnitTable = SortedByHash(std::array<KL_CSSUnitEntry, 8>{{
    {u"em", Low16(u"em"), KL_CSSTYPE_EM},
    {u"ex", Low16(u"ex"), KL_CSSTYPE_EX},
    {u"px", Low16(u"px"), KL_CSSTYPE_PX},
    {u"cm", Low16(u"cm"), KL_CSSTYPE_CM},
    {u"mm", Low16(u"mm"), KL_CSSTYPE_MM},
    {u"in", Low16(u"in"), KL_CSSTYPE_IN},
    {u"pt", Low16(u"pt"), KL_CSSTYPE_PT},
    {u"pc", Low16(u"pc"), KL_CSSTYPE_PC},
}});

constexpr auto kColorTable = SortedByHash(std::array<KL_CSSColorEntry, 17>{{
    {u"black", FoldedHash(u"black"), 0xFF000000},
    {u"navy", FoldedHash(u"navy"), 0xFF000080},
    {u"red", FoldedHash(u"red"), 0xFFFF0000},
    {u"maroon", FoldedHash(u"maroon"), 0xFF800000},
    {u"aqua", FoldedHash(u"aqua"), 0xFF00FFFF},
    {u"teal", FoldedHash(u"teal"), 0xFF008080},
    {u"silver", FoldedHash(u"silver"), 0xFFC0C0C0},
    {u"gray", FoldedHash(u"gray"), 0xFF808080},
    {u"orange", FoldedHash(u"orange"), 0xFFFFA500},
    {u"white", FoldedHash(u"white"), 0xFFFFFFFF},
    {u"purple", FoldedHash(u"purple"), 0xFF800080},
    {u"fuchsia", FoldedHash(u"fuchsia"), 0xFFFF00FF},
    {u"blue", FoldedHash(u"blue"), 0xFF0000FF},
    {u"olive", FoldedHash(u"olive"), 0xFF808000},
    {u"yellow", FoldedHash(u"yellow"), 0xFFFFFF00},
    {u"lime", FoldedHash(u"lime"), 0xFF00FF00},
    {u"green", FoldedHash(u"green"), 0xFF008000},
}});

constexpr auto kMediaTable = SortedByHash(std::array<KL_CSSMediaEntry, 9>{{
    {u"braille", Low16(u"braille"), 0x01},
    {u"emboss", Low16(u"emboss"), 0x02},
    {u"handheld", Low16(u"handheld"), 0x04},
    {u"print", Low16(u"print"), 0x08},
    {u"projection", Low16(u"projection"), 0x10},
    {u"screen", Low16(u"screen"), 0x20},
    {u"tty", Low16(u"tty"), 0x40},
    {u"tv", Low16(u"tv"), 0x80},
    {u"all", Low16(u"all"), 0xFF},
}});

template <typename T, size_t N>
constexpr bool StrictlyAscending(const std::array<T, N>& items) {
  for (size_t i = 1; i < N; ++i)
    if (!(items[i - 1].hash < items[i].hash)) return false;
  return true;
}

template <typename T, size_t N>
constexpr bool IdsArePositions(const std::array<T, N>& items) {
  for (size_t i = 0; i < N; ++i)
    if (static_cast<size_t>(items[i].id) != i) return false;
  return true;
}

// Binary search needs the order, and hash-only matching needs distinct
// hashes within each table.
static_assert(StrictlyAscending(kPropertyTable) && IdsArePositions(kPropertyTable));
static_assert(StrictlyAscending(kKeywordTable) && IdsArePositions(kKeywordTable));
static_assert(StrictlyAscending(kUnitTable) && StrictlyAscending(kColorTable) &&
              StrictlyAscending(kMediaTable));

template <typename T, size_t N, typename H>
const T* FindByHash(const std::array<T, N>& items, H hash) {
  size_t lo = 0, hi = N;
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    if (items[mid].hash == hash) return &items[mid];
    if (items[mid].hash < hash)
      lo = mid + 1;
    else
      hi = mid;
  }
  return nullptr;
}

KL_UINT32 NameHash(const char16_t* name, KL_INT32 length) {
  return KL_WideStringHash(name, length, true);
}

}  // namespace css_tables_detail

const KL_CSSPropertyEntry* KL_GetCSSPropertyByName(const char16_t* name, KL_INT32 length) {
  using namespace css_tables_detail;
  if (!name || length == 0) return nullptr;
  return FindByHash(kPropertyTable, NameHash(name, length));
}

const KL_CSSPropertyEntry* KL_GetCSSPropertyByIndex(KL_INT32 id) {
  using namespace css_tables_detail;
  return id >= 0 && id < KL_CSS_PROPERTY_COUNT ? &kPropertyTable[id] : nullptr;
}

const KL_CSSKeywordEntry* KL_GetCSSKeywordByName(const char16_t* name, KL_INT32 length) {
  using namespace css_tables_detail;
  if (!name || length == 0) return nullptr;
  return FindByHash(kKeywordTable, NameHash(name, length));
}

const KL_CSSKeywordEntry* KL_GetCSSKeywordByIndex(KL_INT32 id) {
  using namespace css_tables_detail;
  return id >= 0 && id < KL_CSS_KEYWORD_COUNT ? &kKeywordTable[id] : nullptr;
}

const KL_CSSUnitEntry* KL_GetCSSLengthUnitByName(const char16_t* name, KL_INT32 length) {
  using namespace css_tables_detail;
  if (!name || length == 0) return nullptr;
  return FindByHash(kUnitTable, static_cast<KL_UINT16>(NameHash(name, length) & 0xFFFF));
}

const KL_CSSColorEntry* KL_GetCSSColorByName(const char16_t* name, KL_INT32 length) {
  using namespace css_tables_detail;
  if (!name || length == 0) return nullptr;
  return FindByHash(kColorTable, NameHash(name, length));
}

const KL_CSSMediaEntry* KL_GetCSSMediaTypeByName(const char16_t* name, KL_INT32 length) {
  using namespace css_tables_detail;
  if (!name || length == 0) return nullptr;
  return FindByHash(kMediaTable, static_cast<KL_UINT16>(NameHash(name, length) & 0xFFFF));
}

const KL_CSSUnitEntry* KL_GetCSSLengthUnits(KL_INT32* count) {
  using namespace css_tables_detail;
  *count = static_cast<KL_INT32>(kUnitTable.size());
  return kUnitTable.data();
}

const KL_CSSColorEntry* KL_GetCSSColors(KL_INT32* count) {
  using namespace css_tables_detail;
  *count = static_cast<KL_INT32>(kColorTable.size());
  return kColorTable.data();
}

const KL_CSSMediaEntry* KL_GetCSSMediaTypes(KL_INT32* count) {
  using namespace css_tables_detail;
  *count = static_cast<KL_INT32>(kMediaTable.size());
  return kMediaTable.data();
}
