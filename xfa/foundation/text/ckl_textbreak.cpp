#include "xfa/foundation/text/ckl_textbreak.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "xfa/foundation/fonts/ckl_textfont.h"
#include "xfa/foundation/text/ckl_arabicshaper.h"
#include "xfa/foundation/text/kl_charprops.h"

namespace kl_textbreak_detail {

constexpr KL_INT32 kRichStyleRotations[8] = {0, 3, 1, 0, 2, 1, 3, 2};

KL_INT32 RichClamp32(KL_INT64 value) {
  return static_cast<KL_INT32>(std::clamp<KL_INT64>(value, -0x3FFFFFFF, 0x3FFFFFFF));
}

KL_INT32 RichBreakUnits(KL_FLOAT points) {
  const double units = static_cast<double>(points) * 20000.0;
  if (!(units > -1e9)) return -0x3FFFFFFF;  // NaN too
  if (units > 1e9) return 0x3FFFFFFF;
  return KL_Round(static_cast<KL_FLOAT>(units));
}

KL_INT32 RichFontSize(KL_FLOAT points) {
  const double size = static_cast<double>(points) * 20.0;
  if (!(size > 0)) return 0;
  return size > 1e8 ? 100000000 : KL_Round(static_cast<KL_FLOAT>(size));
}

// Types from the Arabic ones up count as one kind.
KL_UINT32 RichTypeKind(KL_UINT32 type) {
  return type >= KL_CHARTYPE_ARABIC_ALEF ? KL_CHARTYPE_ARABIC : type;
}

bool IsRichJoiningType(KL_UINT32 type) {
  return type >= KL_CHARTYPE_ARABIC_ALEF && type <= KL_CHARTYPE_ARABIC_DUAL;
}

void ReleaseCharUserData(CKL_FixedArray& chars, KL_INT32 from) {
  for (KL_INT32 i = from; i < chars.GetSize(); ++i) {
    auto* ch = static_cast<CKL_BreakChar*>(chars.GetAt(i));
    if (ch->user_data) ch->user_data->Release();
    ch->user_data = nullptr;
  }
}

}  // namespace kl_textbreak_detail

using namespace kl_textbreak_detail;

CKL_WideString CKL_BreakPiece::GetString() const {
  CKL_WideString text;
  for (KL_INT32 i = 0; i < char_count; ++i) text += GetCharCode(i);
  return text;
}

void CKL_BreakLine::ClearPieces() {
  for (KL_INT32 i = 0; i < pieces.GetSize(); ++i) {
    CKL_BreakPiece* piece = GetPiece(i);
    if (piece->user_data) piece->user_data->Release();
  }
  pieces.RemoveAll(true);
}

void CKL_BreakLine::Clear() {
  ClearPieces();
  ReleaseCharUserData(chars, 0);
  chars.RemoveAll(true);
  width = 0;
  arabic_count = 0;
  raw_count = 0;
}

CKL_TextBreak::CKL_TextBreak(KL_UINT32 policies)
    : policies_(policies), shaper_(KL_CreateArabicShaper()) {}

CKL_TextBreak::~CKL_TextBreak() {
  lines_[0].Clear();
  lines_[1].Clear();
  if (user_data_) user_data_->Release();
  if (shaper_) shaper_->Release();
}

CKL_TextBreak* KL_CreateTextBreak(KL_UINT32 policies) {
  auto* engine = new (std::nothrow) CKL_TextBreak(policies);
  if (engine && !engine->IsValid()) {
    delete engine;
    return nullptr;
  }
  return engine;
}

void CKL_TextBreak::ChangeIdentity() {
  ++identity_;
  CKL_BreakChar* last = CurLine().LastChar();
  if (last && last->status == KL_BREAK_STATUS_NONE) last->status = KL_BREAK_STATUS_PIECE;
}

void CKL_TextBreak::SetLineBounds(KL_FLOAT start, KL_FLOAT end) {
  line_start_ = RichBreakUnits(start);
  line_end_ = RichBreakUnits(end);
  CKL_BreakLine& line = CurLine();
  line.start = std::max(line.start, line_start_);
}

void CKL_TextBreak::SetLineStart(KL_FLOAT x) {
  CurLine().start = std::min(line_end_, RichBreakUnits(x));
}

void CKL_TextBreak::SetLayoutStyles(KL_UINT32 styles) {
  if (styles == layout_styles_) return;
  ChangeIdentity();
  layout_styles_ = styles;
  simple_pieces_ = styles & KL_TEXTLAYOUT_SIMPLEPIECES;
  vertical_chars_ = styles & KL_TEXTLAYOUT_VERTICALCHARS;
  expand_tab_ = styles & KL_TEXTLAYOUT_EXPANDTAB;
  arabic_digits_ = styles & KL_TEXTLAYOUT_ARABICDIGITS;
  single_line_ = styles & KL_TEXTLAYOUT_SINGLELINE;
  raw_codes_ = styles & KL_TEXTLAYOUT_RAWCODES;
  style_rotation_ = kRichStyleRotations[(styles >> 1) & 7];
  rotation_ = (style_rotation_ + char_rotation_) % 4;
}

KL_INT32 CKL_TextBreak::MeasureDefaultChar() const {
  if (default_char_ == 0xFEFF || !font_) return 0;
  KL_INT32 width = 0;
  if (!font_->GetCharWidth(default_char_, width) || width < 0) return 0;
  return width;
}

void CKL_TextBreak::UpdateLineHeight() {
  if (!font_) return;
  const KL_INT64 em = static_cast<KL_INT64>(font_->GetAscent()) - font_->GetDescent();
  line_height_ = RichClamp32(em * font_size_ / 1000);
  default_char_width_ = MeasureDefaultChar();
}

void CKL_TextBreak::SetFont(CKL_TextFont* font) {
  if (!font || font == font_) return;
  ChangeIdentity();
  font_ = font;
  UpdateLineHeight();
}

void CKL_TextBreak::SetFontSize(KL_FLOAT points) {
  const KL_INT32 size = RichFontSize(points);
  if (size == font_size_) return;
  ChangeIdentity();
  font_size_ = size;
  UpdateLineHeight();
}

void CKL_TextBreak::SetTabWidth(KL_FLOAT points) { tab_width_ = RichBreakUnits(points); }

KL_INT32 CKL_TextBreak::TabStopClamp() const {
  return RichClamp32(static_cast<KL_INT64>(line_end_) - static_cast<KL_INT64>(font_size_) * 10000);
}

void CKL_TextBreak::UpdateTabStopsBeyondEnd() {
  tab_stops_beyond_end_ = false;
  if (!(policies_ & KL_TEXTBREAK_TABSTOPEND)) return;
  const KL_INT32 last = tab_stops_.empty() ? line_start_ : tab_stops_.back();
  tab_stops_beyond_end_ = last >= TabStopClamp();
}

void CKL_TextBreak::AddTabStop(KL_FLOAT x) {
  const KL_INT32 stop =
      std::min(RichClamp32(static_cast<KL_INT64>(RichBreakUnits(x)) + line_start_), TabStopClamp());
  const auto at = std::lower_bound(tab_stops_.begin(), tab_stops_.end(), stop);
  if (at == tab_stops_.end() || *at != stop) tab_stops_.insert(at, stop);
  UpdateTabStopsBeyondEnd();
}

void CKL_TextBreak::SetTabStops(const std::vector<KL_FLOAT>& stops) {
  tab_stops_.clear();
  const KL_INT32 clamp = TabStopClamp();
  for (KL_FLOAT x : stops) {
    tab_stops_.push_back(
        std::min(RichClamp32(static_cast<KL_INT64>(RichBreakUnits(x)) + line_start_), clamp));
  }
  UpdateTabStopsBeyondEnd();
}

void CKL_TextBreak::ClearTabStops() {
  tab_stops_.clear();
  tab_stops_beyond_end_ = false;
}

void CKL_TextBreak::SetDefaultChar(char16_t code) {
  default_char_ = code;
  default_char_width_ = MeasureDefaultChar();
}

void CKL_TextBreak::SetParagraphChar(char16_t code) {
  if (code == 0x000D || code == 0x000A) paragraph_char_ = code;
}

void CKL_TextBreak::SetBreakTolerance(KL_FLOAT points) { tolerance_ = RichBreakUnits(points); }

void CKL_TextBreak::SetHorizontalScale(KL_INT32 percent) {
  percent = std::max(percent, 0);
  if (percent == horizontal_scale_) return;
  ChangeIdentity();
  horizontal_scale_ = percent;
}

void CKL_TextBreak::SetVerticalScale(KL_INT32 percent) {
  percent = std::max(percent, 0);
  if (percent == vertical_scale_) return;
  ChangeIdentity();
  vertical_scale_ = percent;
}

void CKL_TextBreak::SetCharRotation(KL_INT32 quarter_turns) {
  quarter_turns %= 4;
  if (quarter_turns < 0) quarter_turns += 4;
  if (quarter_turns == char_rotation_) return;
  ChangeIdentity();
  char_rotation_ = quarter_turns;
  rotation_ = (style_rotation_ + char_rotation_) % 4;
}

void CKL_TextBreak::SetCharSpacing(KL_FLOAT points) { char_spacing_ = RichBreakUnits(points); }

void CKL_TextBreak::SetWordSpacing(bool use_default, KL_FLOAT points) {
  word_spacing_on_ = !use_default;
  word_spacing_ = RichBreakUnits(points);
}

void CKL_TextBreak::SetRightToLeft(KL_UINT32 value) { right_to_left_ = value; }

void CKL_TextBreak::SetAlignment(KL_INT32 alignment) { alignment_ = alignment; }

void CKL_TextBreak::SetUserData(IKL_BreakUserData* user_data) {
  if (user_data == user_data_) return;
  ChangeIdentity();
  if (user_data) user_data->Retain();
  if (user_data_) user_data_->Release();
  user_data_ = user_data;
}

bool CKL_TextBreak::Overflows(const CKL_BreakLine& line) const {
  return static_cast<KL_INT64>(line_end_) + tolerance_ <
         static_cast<KL_INT64>(line.start) + line.width;
}

KL_INT32 CKL_TextBreak::FontWidth(char16_t code, KL_INT32 rotation, bool& measured) const {
  measured = true;
  if ((rotation & 1) != static_cast<KL_INT32>(vertical_chars_)) return 1000;
  KL_INT32 width = 0;
  measured = font_ && font_->GetCharWidth(code, width);
  return measured ? width : 0;
}

KL_INT32 CKL_TextBreak::Scaled(KL_INT32 font_width) const {
  return RichClamp32(static_cast<KL_INT64>(horizontal_scale_) * font_size_ * font_width / 100);
}

CKL_BreakChar* CKL_TextBreak::NewChar(char16_t code, KL_UINT32 props) {
  CKL_BreakLine& line = CurLine();
  auto* ch = static_cast<CKL_BreakChar*>(line.chars.EnsureItem(line.chars.GetSize()));
  if (!ch) return nullptr;
  std::memset(static_cast<void*>(ch), 0, sizeof(*ch));
  ch->char_code = code;
  ch->rotation = static_cast<KL_UINT8>(char_rotation_);
  ch->char_props = props;
  ch->horizontal_scale = horizontal_scale_;
  ch->vertical_scale = vertical_scale_;
  ch->font_size = font_size_;
  ch->line_height = line_height_;
  ch->identity = identity_;
  ch->user_data = user_data_;
  if (user_data_) user_data_->Retain();
  return ch;
}

KL_INT32 CKL_TextBreak::AppendChar(char16_t code) {
  if (raw_codes_) return AppendRaw(code);
  const KL_UINT32 props = KL_GetCharProps(code);
  if (!NewChar(code, props)) return KL_BREAK_STATUS_NONE;
  const KL_UINT32 type = props & KL_CHARTYPE_MASK;
  const KL_UINT32 last = last_char_type_;
  KL_INT32 first_status = KL_BREAK_STATUS_NONE;
  if (type != KL_CHARTYPE_COMBINATION && RichTypeKind(type) != RichTypeKind(last) &&
      !single_line_ && !tab_stops_beyond_end_ && last != 0 && Overflows(CurLine()) &&
      !(last == KL_CHARTYPE_SPACE && type == KL_CHARTYPE_CONTROL)) {
    first_status = MarkBreak(KL_BREAK_STATUS_LINE);
  }
  // A line that could not be split keeps the new character: it closes the
  // line now ready.
  CKL_BreakLine* line = &CurLine();
  if (line->CountChars() == 0) {
    if (!ready_line_) return first_status;
    line = &lines_[ready_line_ - 1];
  }
  CKL_BreakChar* ch = line->LastChar();
  KL_INT32 rotation = rotation_;
  if (vertical_chars_ && (props & KL_CHARPROPS_ROTATE)) rotation = (rotation + 1) % 4;
  Handler handler;
  switch (type) {
    case KL_CHARTYPE_TAB:
      handler = &CKL_TextBreak::AppendTab;
      break;
    case KL_CHARTYPE_CONTROL:
      handler = &CKL_TextBreak::AppendControl;
      break;
    case KL_CHARTYPE_COMBINATION:
      handler = &CKL_TextBreak::AppendCombination;
      break;
    default:
      handler = type >= KL_CHARTYPE_ARABIC_ALEF && type <= KL_CHARTYPE_ARABIC
                    ? &CKL_TextBreak::AppendArabic
                    : &CKL_TextBreak::AppendOrdinary;
      break;
  }
  const KL_INT32 second_status = (this->*handler)(*line, ch, rotation);
  last_char_type_ = type;
  return std::max(first_status, second_status);
}

KL_INT32 CKL_TextBreak::AppendRaw(char16_t code) {
  CKL_BreakChar* ch = NewChar(code, 0);
  if (!ch) return KL_BREAK_STATUS_NONE;
  CKL_BreakLine& line = CurLine();
  ch->layout_styles = layout_styles_;
  ++line.raw_count;
  KL_INT32 w = 1000;
  if ((rotation_ & 1) == static_cast<KL_INT32>(vertical_chars_)) {
    if (!font_ || !font_->GetCharWidth(code, w)) w = default_char_width_;
  }
  ch->char_width = RichClamp32(static_cast<KL_INT64>(char_spacing_) + Scaled(w));
  line.width = RichClamp32(static_cast<KL_INT64>(line.width) + ch->char_width);
  last_char_type_ = 0;
  if (!single_line_ && Overflows(line)) return MarkBreak(KL_BREAK_STATUS_LINE);
  return KL_BREAK_STATUS_NONE;
}

KL_INT32 CKL_TextBreak::AppendOrdinary(CKL_BreakLine& line, CKL_BreakChar* ch, KL_INT32 rotation) {
  const KL_UINT32 type = ch->CharType();
  char16_t drawn = ch->char_code;
  if (type == KL_CHARTYPE_NUMERIC && arabic_digits_) {
    drawn = static_cast<char16_t>(ch->char_code + 0x630);
  } else if (right_to_left_) {
    drawn = KL_MapCharForLayout(ch->char_code, ch->char_props, true, vertical_chars_);
  } else if (vertical_chars_) {
    drawn = KL_MapCharForLayout(ch->char_code, ch->char_props, false, true);
  }
  bool measured = false;
  KL_INT32 w = FontWidth(drawn, rotation, measured);
  if (!measured) w = default_char_width_;
  KL_INT64 width = static_cast<KL_INT64>(Scaled(w)) + char_spacing_;
  if (type == KL_CHARTYPE_SPACE && word_spacing_on_) width += word_spacing_;
  ch->char_width = RichClamp32(width);
  line.width = RichClamp32(static_cast<KL_INT64>(line.width) + ch->char_width);
  if (single_line_ || tab_stops_beyond_end_) return KL_BREAK_STATUS_NONE;
  if (type == KL_CHARTYPE_SPACE && !(policies_ & KL_TEXTBREAK_SPACEBREAK))
    return KL_BREAK_STATUS_NONE;
  return Overflows(line) ? MarkBreak(KL_BREAK_STATUS_LINE) : KL_BREAK_STATUS_NONE;
}

KL_INT32 CKL_TextBreak::AppendTab(CKL_BreakLine& line, CKL_BreakChar* ch, KL_INT32 rotation) {
  (void)rotation;
  if (!expand_tab_) return KL_BREAK_STATUS_NONE;
  const bool overflow = (policies_ & KL_TEXTBREAK_TABBREAK) && Overflows(line);
  const KL_INT64 pen = static_cast<KL_INT64>(line.start) + line.width;
  KL_INT64 end = pen;
  // Stops are kept in the order the caller gave them: the first greater
  // one in that order wins.
  const auto stop =
      std::find_if(tab_stops_.begin(), tab_stops_.end(), [pen](KL_INT32 x) { return x > pen; });
  if (stop != tab_stops_.end()) {
    end = *stop;
  } else if (tab_width_ > 0) {
    const KL_INT64 running = std::max<KL_INT64>(line.width, 0);
    end = line.start + (running / tab_width_ + 1) * tab_width_;
  }
  ch->char_width = RichClamp32(end - pen);
  line.width = RichClamp32(static_cast<KL_INT64>(line.width) + ch->char_width);
  if (overflow && !single_line_ && !tab_stops_beyond_end_) return MarkBreak(KL_BREAK_STATUS_LINE);
  return KL_BREAK_STATUS_NONE;
}

KL_INT32 CKL_TextBreak::AppendControl(CKL_BreakLine& line, CKL_BreakChar* ch, KL_INT32 rotation) {
  (void)line;
  (void)rotation;
  if (single_line_) return KL_BREAK_STATUS_NONE;
  switch (ch->char_code) {
    case 0x000B:
    case 0x2028:
      return MarkBreak(KL_BREAK_STATUS_LINE);
    case 0x000C:
      return MarkBreak(KL_BREAK_STATUS_PAGE);
    case 0x2029:
      return MarkBreak(KL_BREAK_STATUS_PARAGRAPH);
    default:
      if (ch->char_code == paragraph_char_) return MarkBreak(KL_BREAK_STATUS_PARAGRAPH);
      return KL_BREAK_STATUS_NONE;
  }
}

KL_INT32 CKL_TextBreak::AppendCombination(CKL_BreakLine& line, CKL_BreakChar* ch,
                                          KL_INT32 rotation) {
  bool measured = false;
  const KL_INT32 width = Scaled(FontWidth(ch->char_code, rotation, measured));
  const KL_INT32 index = static_cast<KL_INT32>(ch - line.GetChar(0));
  const CKL_BreakChar* base = nullptr;
  for (KL_INT32 i = index - 1; i >= 0; --i) {
    const CKL_BreakChar* before = line.GetChar(i);
    if (before->CharType() == KL_CHARTYPE_COMBINATION && before->char_width < 0) continue;
    base = before;
    break;
  }
  if (base && base->CharType() > KL_CHARTYPE_COMBINATION) {
    ch->char_width = -width;
  } else {
    ch->char_width = width;
    line.width = RichClamp32(static_cast<KL_INT64>(line.width) + width);
  }
  return KL_BREAK_STATUS_NONE;
}

KL_INT32 CKL_TextBreak::AppendArabic(CKL_BreakLine& line, CKL_BreakChar* ch, KL_INT32 rotation) {
  const KL_INT32 index = static_cast<KL_INT32>(ch - line.GetChar(0));
  // The character before from, skipping marks drawn over their base.
  auto before = [&line](KL_INT32 from) -> CKL_BreakChar* {
    for (KL_INT32 i = from - 1; i >= 0; --i) {
      CKL_BreakChar* c = line.GetChar(i);
      if (!(c->CharType() == KL_CHARTYPE_COMBINATION && c->char_width < 0)) return c;
    }
    return nullptr;
  };
  // The form U+FEFF (an alef inside the lam-alef before it) has no glyph of
  // its own and takes the default character's width, 0 without one.
  auto measure = [this](char16_t form, char16_t code, KL_INT32 turn) {
    if (form == 0xFEFF) return Scaled(default_char_width_);
    bool measured = false;
    KL_INT32 w = FontWidth(form, turn, measured);
    if (!measured) w = FontWidth(code, turn, measured);
    if (!measured) w = default_char_width_;
    return Scaled(w);
  };
  CKL_BreakChar* previous = nullptr;
  bool absorbed = false;
  if (IsRichJoiningType(last_char_type_)) {
    previous = before(index);
    if (previous) {
      CKL_BreakChar* earlier = before(static_cast<KL_INT32>(previous - line.GetChar(0)));
      line.width -= previous->char_width;
      const char16_t form = shaper_->GetShapedChar(previous, earlier, ch);
      absorbed = form == 0xFEFF && previous->CharType() == KL_CHARTYPE_ARABIC_ALEF;
      KL_INT32 turn = previous->rotation + style_rotation_;
      if (vertical_chars_ && (previous->char_props & KL_CHARPROPS_ROTATE)) ++turn;
      previous->char_width = measure(form, previous->char_code, turn % 4);
      line.width = RichClamp32(static_cast<KL_INT64>(line.width) + previous->char_width);
    }
  }
  const char16_t form = shaper_->GetShapedChar(ch, absorbed ? nullptr : previous,
                                               static_cast<const CKL_BreakChar*>(nullptr));
  ch->char_width = measure(form, ch->char_code, rotation);
  line.width = RichClamp32(static_cast<KL_INT64>(line.width) + ch->char_width);
  ++line.arabic_count;
  if (!single_line_ && !tab_stops_beyond_end_ && Overflows(line))
    return MarkBreak(KL_BREAK_STATUS_LINE);
  return KL_BREAK_STATUS_NONE;
}
