#include "xfa/foundation/text/ckl_plaintextbreak.h"

#include <algorithm>
#include <new>

#include "xfa/foundation/fonts/ckl_textfont.h"
#include "xfa/foundation/text/ckl_arabicshaper.h"
#include "xfa/foundation/text/kl_charprops.h"

namespace kl_plainbreak_detail {

constexpr KL_INT32 kLineRotations[8] = {0, 3, 1, 0, 2, 1, 3, 2};
constexpr KL_INT32 kMinTabWidth = 160000;  // 8 points

KL_INT32 ToBreakUnits(KL_FLOAT points) { return KL_Round(points * 20000.0f); }

// Types from the Arabic ones up count as one kind.
KL_UINT32 TypeKind(KL_UINT32 type) {
  return type >= KL_CHARTYPE_ARABIC_ALEF ? KL_CHARTYPE_ARABIC : type;
}

// h x size x w / 100 with room for large sizes, kept inside 32 bits.
KL_INT32 ScaledWidth(KL_INT32 horizontal_scale, KL_INT32 font_size, KL_INT32 font_width) {
  const KL_INT64 width = static_cast<KL_INT64>(horizontal_scale) * font_size * font_width / 100;
  return static_cast<KL_INT32>(std::clamp<KL_INT64>(width, -0x3FFFFFFF, 0x3FFFFFFF));
}

// The width a character may add to a line that ends at end: a line holds
// at most the largest 32-bit position, so the widths of its characters
// always sum to its end and every later sum over them stays in range. The
// characters past that point of a very long unbroken line get what is left.
KL_INT32 FitWidth(KL_INT32 end, KL_INT64 width) {
  constexpr KL_INT64 kLargest = 0x7FFFFFFF;
  return static_cast<KL_INT32>(std::clamp<KL_INT64>(width, -kLargest - 1 - end, kLargest - end));
}

void DestroyShaper(CKL_ArabicShaper* shaper) {
  if (shaper) shaper->Release();
}

}  // namespace kl_plainbreak_detail

using namespace kl_plainbreak_detail;

KL_UINT32 CKL_PlainBreakChar::CharType() const { return char_props & KL_CHARTYPE_MASK; }

CKL_WideString CKL_PlainBreakPiece::GetString() const {
  CKL_WideString text;
  for (KL_INT32 i = 0; i < char_count; ++i) text += GetCharCode(i);
  return text;
}

void CKL_PlainBreakLine::Clear() {
  chars.clear();
  pieces.clear();
  end = 0;
  arabic_count = 0;
}

KL_INT32 KL_PlainLineRotation(KL_UINT32 layout_styles) {
  return kLineRotations[(layout_styles >> 1) & 7];
}

CKL_PlainTextBreak::CKL_PlainTextBreak(KL_UINT32 policies)
    : policies_(policies),
      pagination_(policies & KL_PLAINBREAK_PAGINATION),
      shaper_(KL_CreateArabicShaper(), DestroyShaper) {
  UpdateDerived();
}

CKL_PlainTextBreak::~CKL_PlainTextBreak() = default;

CKL_PlainTextBreak* KL_CreatePlainTextBreak(KL_UINT32 policies) {
  auto* engine = new (std::nothrow) CKL_PlainTextBreak(policies);
  if (engine && !engine->IsValid()) {
    delete engine;
    return nullptr;
  }
  return engine;
}

void CKL_PlainTextBreak::MarkPieceBreak() {
  if (pagination_) return;
  std::vector<CKL_PlainBreakChar>& chars = lines_[cur_line_].chars;
  if (!chars.empty() && chars.back().status == KL_BREAK_STATUS_NONE)
    chars.back().status = KL_BREAK_STATUS_PIECE;
}

void CKL_PlainTextBreak::UpdateDerived() {
  if (arabic_context_on_) {
    rtl_char_style_ = cur_arabic_context_ > 1;
    align_style_ =
        (rtl_char_style_ ? KL_PLAINALIGN_RIGHT : KL_PLAINALIGN_LEFT) | (alignment_ & 0xC);
    arabic_number_ = arabic_context_ > 0 && arabic_shapes_;
  } else {
    rtl_char_style_ = pagination_ ? false : rtl_reading_;
    align_style_ = pagination_ ? 0 : alignment_;
    arabic_number_ = arabic_context_ >= (rtl_reading_ ? 1 : 2) && arabic_shapes_;
  }
  arabic_comma_ = arabic_number_;
  UpdateContextStyles();
}

void CKL_PlainTextBreak::UpdateContextStyles() {
  KL_UINT32 styles = static_cast<KL_UINT32>(arabic_context_on_ ? align_style_ : alignment_) & 0xF;
  if (arabic_number_) styles |= KL_CHARSTYLE_ARABICNUMBER;
  if (arabic_comma_) styles |= KL_CHARSTYLE_ARABICCOMMA;
  if (arabic_context_on_ ? rtl_char_style_ : rtl_reading_) styles |= KL_CHARSTYLE_RTLREADING;
  styles |= static_cast<KL_UINT32>(arabic_context_ & 3) << 8;
  context_styles_ = styles;
}

void CKL_PlainTextBreak::SetLineWidth(KL_FLOAT points) { line_width_ = ToBreakUnits(points); }

void CKL_PlainTextBreak::SetLinePos(KL_FLOAT points) {
  const KL_INT32 x = std::clamp(ToBreakUnits(points), 0, std::max(line_width_, 0));
  lines_[cur_line_].start = x;
  lines_[cur_line_].end += FitWidth(lines_[cur_line_].end, x);
}

void CKL_PlainTextBreak::SetLayoutStyles(KL_UINT32 styles) {
  layout_styles_ = styles;
  vertical_chars_ = styles & KL_PLAINLAYOUT_VERTICALCHARS;
  arabic_context_on_ = styles & KL_PLAINLAYOUT_ARABICCONTEXT;
  arabic_shapes_ = styles & KL_PLAINLAYOUT_ARABICSHAPES;
  rtl_reading_ = styles & KL_PLAINLAYOUT_RTLREADING;
  single_line_ = styles & KL_PLAINLAYOUT_SINGLELINE;
  comb_text_ = styles & KL_PLAINLAYOUT_COMBTEXT;
  UpdateDerived();
  line_rotation_ = KL_PlainLineRotation(styles);
  rotation_ = (line_rotation_ + char_rotation_) % 4;
}

KL_INT32 CKL_PlainTextBreak::DefaultCharWidth() const {
  if (default_char_ == 0xFEFF || !font_) return 0;
  KL_INT32 width = 0;
  if (!font_->GetCharWidth(default_char_, width) || width < 0) return 0;
  return width;
}

void CKL_PlainTextBreak::SetFont(CKL_TextFont* font) {
  if (!font || font == font_) return;
  MarkPieceBreak();
  font_ = font;
  default_char_width_ = DefaultCharWidth();
}

void CKL_PlainTextBreak::SetFontSize(KL_FLOAT points) {
  const KL_INT32 size = KL_Round(points * 20.0f);
  if (size == font_size_) return;
  MarkPieceBreak();
  font_size_ = size;
  default_char_width_ = DefaultCharWidth();
}

void CKL_PlainTextBreak::SetTabWidth(KL_FLOAT points, bool equidistant) {
  tab_width_ = std::max(ToBreakUnits(points), kMinTabWidth);
  equidistant_tabs_ = equidistant;
}

void CKL_PlainTextBreak::SetDefaultChar(char16_t code) {
  default_char_ = code;
  default_char_width_ = DefaultCharWidth();
}

void CKL_PlainTextBreak::SetParagraphBreakChar(char16_t code) {
  if (code == 0x000D || code == 0x000A) paragraph_char_ = code;
}

void CKL_PlainTextBreak::SetLineBreakTolerance(KL_FLOAT points) {
  tolerance_ = ToBreakUnits(points);
}

void CKL_PlainTextBreak::SetHorizontalScale(KL_INT32 percent) {
  percent = std::max(percent, 0);
  if (percent == horizontal_scale_) return;
  MarkPieceBreak();
  horizontal_scale_ = percent;
}

void CKL_PlainTextBreak::SetVerticalScale(KL_INT32 percent) {
  percent = std::max(percent, 0);
  if (percent == vertical_scale_) return;
  MarkPieceBreak();
  vertical_scale_ = percent;
}

void CKL_PlainTextBreak::SetCharRotation(KL_INT32 quarter_turns) {
  quarter_turns %= 4;
  if (quarter_turns < 0) quarter_turns += 4;
  if (quarter_turns == char_rotation_) return;
  MarkPieceBreak();
  char_rotation_ = quarter_turns;
  rotation_ = (line_rotation_ + char_rotation_) % 4;
}

void CKL_PlainTextBreak::SetCharSpace(KL_FLOAT points) { char_space_ = ToBreakUnits(points); }

void CKL_PlainTextBreak::SetAlignment(KL_INT32 alignment) {
  alignment_ = alignment;
  UpdateDerived();
}

void CKL_PlainTextBreak::SetContextCharStyles(KL_UINT32 styles) {
  align_style_ = static_cast<KL_INT32>(styles & 0xF);
  arabic_number_ = styles & KL_CHARSTYLE_ARABICNUMBER;
  rtl_char_style_ = styles & KL_CHARSTYLE_RTLREADING;
  arabic_comma_ = styles & KL_CHARSTYLE_ARABICCOMMA;
  arabic_context_ = cur_arabic_context_ = static_cast<KL_INT32>((styles >> 8) & 3);
  UpdateContextStyles();
}

void CKL_PlainTextBreak::SetCombWidth(KL_FLOAT points) { comb_width_ = ToBreakUnits(points); }

void CKL_PlainTextBreak::SetUserData(void* user_data) {
  if (user_data == user_data_) return;
  MarkPieceBreak();
  user_data_ = user_data;
}

KL_INT32 CKL_PlainTextBreak::FontWidth(char16_t code, bool& measured) const {
  KL_INT32 width = 0;
  measured = font_ && code != 0xFEFF && font_->GetCharWidth(code, width);
  return measured ? width : 0;
}

KL_INT32 CKL_PlainTextBreak::CharWidth(char16_t drawn, KL_INT32 rotation) const {
  if (comb_text_) return comb_width_;
  KL_INT32 w = 1000;
  if ((rotation & 1) == static_cast<KL_INT32>(vertical_chars_)) {
    bool measured = false;
    w = FontWidth(drawn, measured);
    if (!measured) w = default_char_width_;
  }
  return ScaledWidth(horizontal_scale_, font_size_, w);
}

KL_INT32 CKL_PlainTextBreak::FormWidth(char16_t form, KL_INT32 rotation) const {
  // An alef drawn inside the lam-alef before it takes the default width.
  if (form == 0xFEFF && !comb_text_)
    return ScaledWidth(horizontal_scale_, font_size_, default_char_width_);
  return CharWidth(form, rotation);
}

bool CKL_PlainTextBreak::Overflows() const {
  return static_cast<KL_INT64>(tolerance_) + line_width_ < lines_[cur_line_].end;
}

const CKL_PlainTextBreak::Handler* CKL_PlainTextBreak::Handlers() {
  // By character type: tab, control, combination, the Arabic ones, and the
  // ordinary handler for the rest.
  static const Handler table[16] = {
      &CKL_PlainTextBreak::AppendOrdinary,    &CKL_PlainTextBreak::AppendTab,
      &CKL_PlainTextBreak::AppendOrdinary,    &CKL_PlainTextBreak::AppendControl,
      &CKL_PlainTextBreak::AppendCombination, &CKL_PlainTextBreak::AppendOrdinary,
      &CKL_PlainTextBreak::AppendOrdinary,    &CKL_PlainTextBreak::AppendArabic,
      &CKL_PlainTextBreak::AppendArabic,      &CKL_PlainTextBreak::AppendArabic,
      &CKL_PlainTextBreak::AppendArabic,      &CKL_PlainTextBreak::AppendArabic,
      &CKL_PlainTextBreak::AppendArabic,      &CKL_PlainTextBreak::AppendOrdinary,
      &CKL_PlainTextBreak::AppendOrdinary,    &CKL_PlainTextBreak::AppendOrdinary,
  };
  return table;
}

KL_INT32 CKL_PlainTextBreak::AppendChar(char16_t code) {
  const KL_UINT32 props = KL_GetCharProps(code);
  {
    std::vector<CKL_PlainBreakChar>& chars = lines_[cur_line_].chars;
    CKL_PlainBreakChar record;
    record.char_code = code;
    record.rotation = static_cast<KL_UINT8>(char_rotation_);
    record.char_props = props;
    record.horizontal_scale = horizontal_scale_;
    record.vertical_scale = vertical_scale_;
    if (!pagination_) record.user_data = user_data_;
    chars.push_back(record);
    if (arabic_context_on_ || arabic_shapes_) {
      const KL_UINT32 bidi = KL_GetBidiClass(props);
      KL_INT32 direction = 1;
      if (bidi == KL_BIDI_L || bidi == KL_BIDI_S) {
        direction = 0;
      } else if (bidi == KL_BIDI_R || bidi == KL_BIDI_AL) {
        direction = 2;
      }
      if (direction != 1 && direction != arabic_context_) {
        arabic_context_ = direction;
        if (cur_arabic_context_ == 1) cur_arabic_context_ = direction;
        UpdateDerived();
        if (!pagination_ && chars.size() > 1 &&
            chars[chars.size() - 2].status == KL_BREAK_STATUS_NONE) {
          chars[chars.size() - 2].status = KL_BREAK_STATUS_PIECE;
        }
      }
    }
    chars.back().char_styles = context_styles_;
  }

  const KL_UINT32 type = props & KL_CHARTYPE_MASK;
  KL_INT32 first_status = KL_BREAK_STATUS_NONE;
  if (type != KL_CHARTYPE_COMBINATION && last_char_type_ != 0 &&
      TypeKind(last_char_type_) != TypeKind(type) && !single_line_ && Overflows() &&
      !(last_char_type_ == KL_CHARTYPE_SPACE && type == KL_CHARTYPE_CONTROL)) {
    first_status = EndBreak(KL_BREAK_STATUS_LINE);
  }
  // A break moves the new character to the current line, unless the line
  // could not be split (it ends in a blank): then the character closes the
  // line now ready.
  CKL_PlainBreakLine* line = &lines_[cur_line_];
  if (line->chars.empty()) {
    if (!ready_line_) return first_status;
    line = &lines_[ready_line_ - 1];
  }
  CKL_PlainBreakChar& ch = line->chars.back();
  KL_INT32 rotation = rotation_;
  if (vertical_chars_ && (props & KL_CHARPROPS_ROTATE)) rotation = (rotation + 1) % 4;
  const Handler handler = Handlers()[(type >> 11) & 0xF];
  const KL_INT32 second_status = (this->*handler)(*line, ch, rotation);
  return std::max(first_status, second_status);
}

KL_INT32 CKL_PlainTextBreak::AppendOrdinary(CKL_PlainBreakLine& line, CKL_PlainBreakChar& ch,
                                            KL_INT32 rotation) {
  const KL_UINT32 type = ch.CharType();
  last_char_type_ = type;
  char16_t drawn = ch.char_code;
  if (type == KL_CHARTYPE_NUMERIC && arabic_number_) {
    drawn = static_cast<char16_t>(ch.char_code + 0x630);
    ch.char_styles |= KL_CHARSTYLE_ARABICINDIC;
  } else if (ch.char_code == u',' && arabic_shapes_ && cur_arabic_context_ > 0) {
    drawn = 0x060C;
    ch.char_styles |= KL_CHARSTYLE_ARABICCOMMA;
  } else if (rtl_char_style_ || vertical_chars_) {
    drawn = KL_MapCharForLayout(ch.char_code, ch.char_props, rtl_char_style_, vertical_chars_);
  }
  ch.char_width =
      FitWidth(line.end, static_cast<KL_INT64>(CharWidth(drawn, rotation)) + char_space_);
  line.end += ch.char_width;
  if (!single_line_ && (type != KL_CHARTYPE_SPACE || (policies_ & KL_PLAINBREAK_SPACEBREAK)) &&
      Overflows()) {
    return EndBreak(KL_BREAK_STATUS_LINE);
  }
  return KL_BREAK_STATUS_NONE;
}

KL_INT32 CKL_PlainTextBreak::AppendTab(CKL_PlainBreakLine& line, CKL_PlainBreakChar& ch,
                                       KL_INT32 rotation) {
  (void)rotation;
  last_char_type_ = KL_CHARTYPE_TAB;
  if (!(layout_styles_ & KL_PLAINLAYOUT_EXPANDTAB)) return KL_BREAK_STATUS_NONE;
  KL_INT32 width;
  if (comb_text_) {
    width = comb_width_;
  } else if (equidistant_tabs_) {
    const KL_INT64 end = line.end;
    KL_INT64 next = (end / tab_width_ + 1) * tab_width_;
    if (end < 0) next = 0;
    width = static_cast<KL_INT32>(next - end);
    if (width < kMinTabWidth) width += tab_width_;
  } else {
    width = tab_width_;
  }
  ch.char_width = FitWidth(line.end, width);
  line.end += ch.char_width;
  if (!single_line_ && static_cast<KL_INT64>(tolerance_) + line_width_ <= line.end)
    return EndBreak(KL_BREAK_STATUS_LINE);
  return KL_BREAK_STATUS_NONE;
}

KL_INT32 CKL_PlainTextBreak::AppendControl(CKL_PlainBreakLine& line, CKL_PlainBreakChar& ch,
                                           KL_INT32 rotation) {
  (void)line;
  (void)rotation;
  last_char_type_ = KL_CHARTYPE_CONTROL;
  if (single_line_) return KL_BREAK_STATUS_NONE;
  switch (ch.char_code) {
    case 0x000B:
    case 0x2028:
      return EndBreak(KL_BREAK_STATUS_LINE);
    case 0x000C:
      return EndBreak(KL_BREAK_STATUS_PAGE);
    case 0x2029:
      return EndBreak(KL_BREAK_STATUS_PARAGRAPH);
    default:
      if (ch.char_code == paragraph_char_) return EndBreak(KL_BREAK_STATUS_PARAGRAPH);
      return KL_BREAK_STATUS_NONE;
  }
}

KL_INT32 CKL_PlainTextBreak::AppendCombination(CKL_PlainBreakLine& line, CKL_PlainBreakChar& ch,
                                               KL_INT32 rotation) {
  (void)line;
  if (comb_text_) {
    ch.char_width = -comb_width_;
    return KL_BREAK_STATUS_NONE;
  }
  KL_INT32 w = 1000;
  if ((rotation & 1) == static_cast<KL_INT32>(vertical_chars_)) {
    bool measured = false;
    w = FontWidth(ch.char_code, measured);
  }
  ch.char_width = -ScaledWidth(horizontal_scale_, font_size_, w);
  return KL_BREAK_STATUS_NONE;
}

KL_INT32 CKL_PlainTextBreak::AppendArabic(CKL_PlainBreakLine& line, CKL_PlainBreakChar& ch,
                                          KL_INT32 rotation) {
  std::vector<CKL_PlainBreakChar>& chars = line.chars;
  const KL_INT32 index = static_cast<KL_INT32>(&ch - chars.data());
  // The last non-combining characters before index.
  auto before = [&chars](KL_INT32 from) -> CKL_PlainBreakChar* {
    for (KL_INT32 i = from - 1; i >= 0; --i)
      if (chars[i].CharType() != KL_CHARTYPE_COMBINATION) return &chars[i];
    return nullptr;
  };
  CKL_PlainBreakChar* previous = nullptr;
  bool absorbed = false;
  if (!comb_text_ && last_char_type_ >= KL_CHARTYPE_ARABIC_ALEF &&
      last_char_type_ <= KL_CHARTYPE_ARABIC_DUAL) {
    previous = before(index);
    if (previous) {
      const KL_INT32 previous_index = static_cast<KL_INT32>(previous - chars.data());
      CKL_PlainBreakChar* earlier = before(previous_index);
      line.end -= previous->char_width;
      const char16_t form = shaper_->GetShapedChar(previous, earlier, &ch);
      absorbed = form == 0xFEFF && previous->CharType() == KL_CHARTYPE_ARABIC_ALEF;
      KL_INT32 previous_rotation = previous->rotation + line_rotation_;
      if (vertical_chars_ && (previous->char_props & KL_CHARPROPS_ROTATE)) ++previous_rotation;
      previous->char_width = FitWidth(line.end, FormWidth(form, previous_rotation % 4));
      line.end += previous->char_width;
    }
  }
  last_char_type_ = ch.CharType();
  const char16_t form = shaper_->GetShapedChar(&ch, absorbed ? nullptr : previous,
                                               static_cast<const CKL_PlainBreakChar*>(nullptr));
  ch.char_width = FitWidth(line.end, FormWidth(form, rotation));
  line.end += ch.char_width;
  ++line.arabic_count;
  if (!single_line_ && Overflows()) return EndBreak(KL_BREAK_STATUS_LINE);
  return KL_BREAK_STATUS_NONE;
}
