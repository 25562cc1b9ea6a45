#include "tools/text/model/creader_pagetextrun.h"

#include <algorithm>
#include <cmath>

#include "base/ckl_bytestring.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/cpdf_textobject.h"
#include "pdf/page/cpdf_tounicodemap.h"
#include "tools/text/model/reader_ligatures.h"

namespace pagetextrun {

constexpr uint32_t kMarker = CPDF_TextObject::kMarker;

bool IsWhiteSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// Rectangles that touch count as meeting: a character on the page box's
// edge is still on the page.
bool Meets(const CKL_FloatRect& a, const CKL_FloatRect& b) {
  return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
}

}  // namespace pagetextrun

CReader_PageTextRun::CReader_PageTextRun(CPDF_Page* page, CPDF_TextObject* text_object,
                                         const CKL_Matrix& matrix, bool in_form)
    : page_(page), text_object_(text_object), run_matrix_(matrix), in_form_(in_form) {}

CReader_PageTextRun::~CReader_PageTextRun() = default;

CKL_Matrix CReader_PageTextRun::FullMatrix() const {
  CKL_Matrix matrix;
  if (text_object_) text_object_->BuildTextMatrix(matrix);
  matrix.Concat(run_matrix_);
  return matrix;
}

void CReader_PageTextRun::PageToText(float& x, float& y) const {
  CKL_Matrix inverse;
  inverse.SetReverse(full_matrix_);
  inverse.TransformPoint(x, y);
}

void CReader_PageTextRun::OriginInTextSpace(const CReader_PageTextRun& other, float& x,
                                            float& y) const {
  x = other.text_object_ ? other.text_object_->GetPosX() : 0;
  y = other.text_object_ ? other.text_object_->GetPosY() : 0;
  // Through page space, so runs of different forms compare alike.
  other.run_matrix_.TransformPoint(x, y);
  PageToText(x, y);
}

uint32_t CReader_PageTextRun::ItemCode(int32_t item) const {
  if (item < 0 || item >= text_object_->CountItems()) return pagetextrun::kMarker;
  return text_object_->GetCode(item);
}

void CReader_PageTextRun::ItemOrigin(int32_t item, uint32_t& code, float& x, float& y) const {
  if (!vertical_positions_) {
    // Horizontal text: the origin is the stored position, as CharAt gives
    // it, without asking the font again for every item.
    code = ItemCode(item);
    x = item > 0 && item < text_object_->CountItems() ? text_object_->GetPosition(item) : 0;
    y = 0;
    return;
  }
  KL_DWORD item_code = 0;
  text_object_->CharAt(item, item_code, x, y);
  code = item_code;
}

float CReader_PageTextRun::CodeWidth(uint32_t code) const {
  if (code == pagetextrun::kMarker || !font_) return 0;
  KL_INT32 width = font_->CodeAdvance(code, 0);
  if (width == 0) {
    CKL_ByteString bytes;
    font_->AppendCodeBytes(bytes, code);
    width = font_->MeasureString(bytes);
  }
  if (width == 0) {
    PDF_FontRect box;
    font_->CodeBox(code, box, 0);
    width = box.right - box.left;
  }
  if (width == 0) width = font_->GlyphFileWidth(code);
  return static_cast<float>(width);
}

void CReader_PageTextRun::ComputeMetrics() {
  vertical_ = font_->IsVertical();
  if (font_->GetFontType() == CPDF_Font::kType1) {
    ascent_ = font_size_ * font_->GetFontBBox().top / 1000;
    descent_ = font_size_ * font_->GetFontBBox().bottom / 1000;
  } else {
    ascent_ = font_size_ * font_->GetAscent() / 1000;
    descent_ = font_size_ * font_->GetDescent() / 1000;
  }
  // Fonts whose descent dwarfs the ascent (or the reverse, mirrored) have
  // broken metrics; a quarter of the other side is a usable line.
  if (ascent_ != 0) {
    if (font_size_ >= 0 && std::fabs(ascent_) < std::fabs(descent_ * 0.1f)) {
      descent_ = -0.25f * ascent_;
    } else if (font_size_ < 0 && std::fabs(descent_) < std::fabs(ascent_ * 0.1f)) {
      ascent_ = -0.25f * descent_;
    }
  }
  if (vertical_ && text_object_->CountItems() > 0) {
    KL_DWORD code = 0;
    KL_FLOAT x = 0, y = 0;
    text_object_->CharAt(0, code, x, y);
    column_left_ = x;
    column_right_ = x + CodeWidth(code) * font_size_ / 1000;
  }
}

void CReader_PageTextRun::ComputeItemExtents() {
  const int32_t count = text_object_->CountItems();
  item_start_.assign(count, 0);
  item_end_.assign(count, 0);
  uint32_t previous_code = pagetextrun::kMarker;
  float px = 0;
  for (int32_t i = 0; i < count; ++i) {
    uint32_t code = 0;
    float x = 0, y = 0;
    ItemOrigin(i, code, x, y);
    if (code != pagetextrun::kMarker) {
      if (vertical_) {
        item_start_[i] = y + ascent_;
        item_end_[i] = item_start_[i] + (descent_ - ascent_);
      } else {
        item_start_[i] = x;
        item_end_[i] = x + CodeWidth(code) * font_size_ / 1000;
      }
    } else {
      // A kerning item starts where the item before it ended.
      const float kerning = vertical_ ? y : x;
      float start = 0;
      if (i > 0) {
        const bool previous_kerning = previous_code == pagetextrun::kMarker;
        if (vertical_) {
          start = previous_kerning ? item_start_[i - 1] : item_start_[i - 1] + (descent_ - ascent_);
        } else if (previous_kerning) {
          start = item_start_[i - 1] - px / 1000;
        } else {
          start = item_start_[i - 1] + CodeWidth(previous_code) * font_size_ / 1000;
        }
      }
      item_start_[i] = start;
      item_end_[i] = vertical_ ? start + kerning / 1000 : start - kerning / 1000;
    }
    previous_code = code;
    px = x;
  }
}

CKL_FloatRect CReader_PageTextRun::ToPage(const CKL_FloatRect& text_box) const {
  CKL_FloatRect box = text_box;
  full_matrix_.TransformRect(box.left, box.right, box.top, box.bottom);
  return box;
}

void CReader_PageTextRun::FindVisibleRange() {
  first_visible_ = last_visible_ = -1;
  const int32_t count = text_object_->CountItems();
  const CKL_FloatRect page_box = page_ ? page_->GetPageBox() : CKL_FloatRect();
  auto visible = [&](int32_t i) {
    if (ItemCode(i) == pagetextrun::kMarker) return false;
    const CKL_FloatRect box =
        vertical_ ? CKL_FloatRect(column_left_, column_right_, item_end_[i], item_start_[i])
                  : CKL_FloatRect(item_start_[i], item_end_[i], descent_, ascent_);
    CKL_FloatRect mapped = ToPage(box);
    mapped.Normalize();
    return pagetextrun::Meets(mapped, page_box);
  };
  for (int32_t i = 0; i < count; ++i) {
    if (visible(i)) {
      first_visible_ = i;
      break;
    }
  }
  if (first_visible_ < 0) return;
  for (int32_t i = count - 1; i >= first_visible_; --i) {
    if (visible(i)) {
      last_visible_ = i;
      break;
    }
  }
}

bool CReader_PageTextRun::IsKerningGap(int32_t item) const {
  if (item <= first_visible_ || item >= last_visible_) return false;
  uint32_t code = 0;
  float x = 0, y = 0;
  ItemOrigin(item, code, x, y);
  if (code != pagetextrun::kMarker) return false;
  const float kerning = vertical_ ? y : x;
  if (vertical_ ? kerning <= 0 : kerning >= 0) return false;
  const uint32_t next_code = ItemCode(item + 1);
  const uint32_t space = static_cast<uint32_t>(space_code_);
  if (next_code == pagetextrun::kMarker || (space_code_ >= 0 && next_code == space)) return false;
  int32_t previous = item - 1;
  while (previous >= 0 && ItemCode(previous) == pagetextrun::kMarker) --previous;
  if (previous < 0) return false;
  const uint32_t previous_code = ItemCode(previous);
  if (space_code_ >= 0 && previous_code == space) return false;
  const float gap = std::fabs(item_start_[item + 1] - item_end_[previous]);
  float w = space_code_ >= 0 ? std::fabs(CodeWidth(space)) : 0;
  if (w == 0) w = (std::fabs(CodeWidth(previous_code)) + std::fabs(CodeWidth(next_code))) / 2;
  const float threshold = std::fabs(font_size_) * (w > 700 ? 0.25f * w : 0.33333334f * w) * 0.001f;
  return gap > threshold;
}

void CReader_PageTextRun::AppendEntryText(const CharEntry& entry,
                                          const CPDF_ToUnicodeMap* to_unicode,
                                          std::u16string& out) const {
  const uint32_t code = ItemCode(entry.item);
  if (code == pagetextrun::kMarker) {
    if (IsKerningGap(entry.item)) out += u' ';
    return;
  }
  // The font's text for the code (GetUnicodeForCode), without making a
  // string of every character when the font's own table answers.
  if (to_unicode) {
    const CKL_WideString mapped = to_unicode->Lookup(code);
    if (!mapped.IsEmpty()) {
      if (mapped[0] == 0) {
        out += code == 0 ? u' ' : static_cast<char16_t>(code);
      } else if (const char16_t* letters = Reader_ExpandLigature(mapped[0])) {
        out += letters;
      } else {
        out.append(static_cast<const char16_t*>(mapped), mapped.GetLength());
      }
      return;
    }
  }
  const char16_t unicode = font_->CodeToUnicode(code);
  if (unicode != 0) {
    if (const char16_t* letters = Reader_ExpandLigature(unicode)) {
      out += letters;
    } else {
      out += unicode;
    }
    return;
  }
  if (const CKL_WideString* text = font_->GetCodeText(code)) {
    out.append(static_cast<const char16_t*>(*text), text->GetLength());
    return;
  }
  // A glyph without Unicode stands for its code.
  out += code == 0 ? u' ' : static_cast<char16_t>(code);
}

bool CReader_PageTextRun::Build() {
  built_ = false;
  chars_.clear();
  text_offsets_.clear();
  text_.Empty();
  text_length_ = 0;
  dropped_leading_space_ = false;
  if (!text_object_) return false;
  font_ = text_object_->text_state_.GetFont();
  if (!font_) return false;
  font_size_ = text_object_->text_state_.GetFontSize();
  full_matrix_ = FullMatrix();
  space_code_ = font_->GetCodeForUnicode(u' ');
  vertical_positions_ = font_->GetFontType() == CPDF_Font::kCIDFont && font_->IsVertical();
  ComputeMetrics();
  ComputeItemExtents();
  FindVisibleRange();
  if (first_visible_ >= 0) {
    const uint32_t space = static_cast<uint32_t>(space_code_);
    auto is_space_or_kerning = [&](int32_t item) {
      const uint32_t code = ItemCode(item);
      return code == pagetextrun::kMarker || (space_code_ >= 0 && code == space);
    };
    for (int32_t i = first_visible_; i <= last_visible_; ++i) {
      const uint32_t code = ItemCode(i);
      if (code == pagetextrun::kMarker) {
        if (!IsKerningGap(i)) continue;
        const float start = chars_.empty() ? item_start_[i] : chars_.back().end;
        chars_.push_back({start, item_end_[i], i});
        continue;
      }
      // Runs of spaces collapse to one entry.
      if (!chars_.empty() && space_code_ >= 0 && is_space_or_kerning(chars_.back().item) &&
          code == space)
        continue;
      if (!chars_.empty()) chars_.back().end = item_start_[i];
      chars_.push_back({item_start_[i], item_end_[i], i});
    }
    while (chars_.size() > 1 && space_code_ >= 0 && ItemCode(chars_.front().item) == space) {
      chars_.erase(chars_.begin());
      dropped_leading_space_ = true;
    }
  }
  if (chars_.empty()) {
    item_start_.clear();
    item_end_.clear();
    return false;
  }
  text_offsets_.reserve(chars_.size() + 1);
  text_offsets_.push_back(0);
  const CPDF_ToUnicodeMap* to_unicode = font_->GetToUnicodeMap();
  std::u16string units;
  units.reserve(chars_.size());
  for (const CharEntry& entry : chars_) {
    AppendEntryText(entry, to_unicode, units);
    text_offsets_.push_back(static_cast<int32_t>(units.size()));
  }
  if (!units.empty()) text_ = CKL_WideString(units.data(), static_cast<int>(units.size()));
  text_length_ = text_.GetLength();
  built_ = true;
  item_start_.clear();
  item_end_.clear();
  item_start_.shrink_to_fit();
  item_end_.shrink_to_fit();
  return true;
}

bool CReader_PageTextRun::IsBlank() const {
  if (text_.IsEmpty()) return false;
  for (int i = 0; i < text_.GetLength(); ++i)
    if (!pagetextrun::IsWhiteSpace(text_[i])) return false;
  return true;
}

bool CReader_PageTextRun::ClampRange(int32_t& start, int32_t& count) const {
  const int32_t n = CountChars();
  if (start < 0 || start >= n) return false;
  if (count < 0 || count > n - start) count = n - start;
  return count > 0;
}

int32_t CReader_PageTextRun::TextOffsetOfChar(int32_t char_index) const {
  if (text_offsets_.empty() || char_index <= 0) return 0;
  if (char_index >= CountChars()) return text_length_;
  return text_offsets_[char_index];
}

int32_t CReader_PageTextRun::TextOffsetToCharIndex(int32_t text_index) const {
  if (chars_.empty() || text_index < 0 || text_index >= text_length_) return 0;
  // The first character whose running text length reaches text_index + 1.
  const auto found =
      std::lower_bound(text_offsets_.begin() + 1, text_offsets_.end(), text_index + 1);
  if (found == text_offsets_.end()) return 0;
  return static_cast<int32_t>(found - (text_offsets_.begin() + 1));
}

bool CReader_PageTextRun::StartsBeyondSpace(const CReader_PageTextRun& other) const {
  if (chars_.empty() || other.chars_.empty()) return false;
  float px = 0, py = 0;
  OriginInTextSpace(other, px, py);
  const float f = vertical_ ? py : px;
  const float e = space_code_ >= 0 ? CodeWidth(static_cast<uint32_t>(space_code_)) * font_size_ : 0;
  const float factor = e >= 700 ? 0.2f : (e > 400 ? 0.25f : 0.33333334f);
  return f > 0 && f > e * factor * 0.001f;
}

int32_t CReader_PageTextRun::Classify(const CReader_PageTextRun& next) const {
  if (chars_.empty() || next.chars_.empty()) return 0;
  const float h = std::fabs(chars_.front().end - chars_.front().start);
  CKL_Matrix inverse;
  inverse.SetReverse(full_matrix_);
  const float g = inverse.TransformDistance(next.full_matrix_.TransformDistance(
      std::fabs(next.chars_.back().end - next.chars_.back().start)));
  float px = 0, py = 0;
  OriginInTextSpace(next, px, py);
  const float l = h > g ? h : g;
  float m = 0.25f * l;
  if (m < 1.0f) m *= 2;
  if (std::fabs(vertical_ ? px : py) > m) return 2;
  const float v = chars_.back().end;
  const float b = vertical_ ? py : px;
  const float size = std::fabs(h > g ? font_size_ : next.font_size_);
  // The tests read text space as points, which it is only while the text
  // matrix does not scale: writers that set the size with "1 Tf" and a
  // scaling Tm get the same page distances as everyone else.
  const float scale = full_matrix_.TransformDistance(1.0f);
  const float unit = scale > 0 ? scale : 1.0f;
  const float h_unit = font_size_ != 0 ? h / (std::fabs(font_size_) * unit) : 0;
  const float limit = l * size * unit * 0.001f;
  if (b - v - h_unit > limit || v - b - h_unit > limit) return 1;
  // The next run began with a space the content draws (writers that switch
  // fonts between words put it there): it starts a word wherever its glyphs
  // land, and the gap test above measures from the dropped space.
  // A space this run ends with already parts them.
  const bool ends_with_space =
      space_code_ >= 0 && ItemCode(chars_.back().item) == static_cast<uint32_t>(space_code_);
  return next.dropped_leading_space_ && !ends_with_space ? 1 : 0;
}

CKL_FloatRect CReader_PageTextRun::TextBox(int32_t first, int32_t last) const {
  if (vertical_) {
    return CKL_FloatRect(column_left_, column_right_, chars_[last].end, chars_[first].start);
  }
  return CKL_FloatRect(chars_[first].start, chars_[last].end, descent_, ascent_);
}

CKL_FloatRect CReader_PageTextRun::GetCharBox(int32_t start, int32_t count) const {
  if (!ClampRange(start, count)) return CKL_FloatRect();
  return ToPage(TextBox(start, start + count - 1));
}

CReader_TextQuad CReader_PageTextRun::GetCharQuad(int32_t start, int32_t count) const {
  CReader_TextQuad quad{};
  if (!ClampRange(start, count)) return quad;
  const CKL_FloatRect box = TextBox(start, start + count - 1);
  float corners[8] = {box.left,  box.bottom, box.right, box.bottom,
                      box.right, box.top,    box.left,  box.top};
  if (vertical_) {
    const float vertical[8] = {box.right, box.bottom, box.right, box.top,
                               box.left,  box.top,    box.left,  box.bottom};
    std::copy(vertical, vertical + 8, corners);
  }
  for (int i = 0; i < 8; i += 2) {
    float x = corners[i], y = corners[i + 1];
    full_matrix_.TransformPoint(x, y);
    quad.points[i] = x;
    quad.points[i + 1] = y;
  }
  return quad;
}

CKL_FloatRect CReader_PageTextRun::GetTextRangeBox(int32_t start, int32_t count) const {
  if (chars_.empty() || start < 0 || start >= text_length_) return CKL_FloatRect();
  if (count < 0 || count > text_length_ - start) count = text_length_ - start;
  if (count <= 0) return CKL_FloatRect();
  const int32_t first = TextOffsetToCharIndex(start);
  const int32_t last = TextOffsetToCharIndex(start + count - 1);
  return GetCharBox(first, last - first + 1);
}

CReader_TextQuad CReader_PageTextRun::GetTextRangeQuad(int32_t /*start*/, int32_t /*count*/) const {
  return CReader_TextQuad{};
}

CKL_WideString CReader_PageTextRun::Units(int32_t start, int32_t count) const {
  // A copy of its own: the text's buffer count is not atomic, and queries
  // may run on several threads at once.
  return CKL_WideString(static_cast<const char16_t*>(text_) + start, count);
}

CKL_WideStringView CReader_PageTextRun::GetCharTextView(int32_t char_index) const {
  if (!built_ || char_index < 0 || char_index >= CountChars()) return CKL_WideStringView();
  const int32_t from = text_offsets_[char_index];
  return CKL_WideStringView(static_cast<const char16_t*>(text_) + from,
                            text_offsets_[char_index + 1] - from);
}

CKL_WideString CReader_PageTextRun::GetCharText(int32_t start, int32_t count) const {
  if (!built_ || !ClampRange(start, count)) return CKL_WideString();
  const int32_t from = text_offsets_[start];
  return Units(from, text_offsets_[start + count] - from);
}

CKL_WideString CReader_PageTextRun::GetTextRange(int32_t start, int32_t count) const {
  const int32_t n = text_length_;
  if (n == 0) return CKL_WideString();
  if (built_ && start == 0 && count >= n) return Units(0, n);
  if (start < 0) start = 0;
  if (count < 0 || count > n - start) count = n - start;
  if (start > n - 1) start = n - 1;
  if (count <= 0) return CKL_WideString();
  return Units(start, count);
}

CKL_FloatRect CReader_PageTextRun::GetRectJoined(const CReader_PageTextRun* next) const {
  if (!next || chars_.empty() || Classify(*next) != 0 || !StartsBeyondSpace(*next))
    return GetRect();
  float px = 0, py = 0;
  OriginInTextSpace(*next, px, py);
  const CharEntry& last = chars_.back();
  const float m = last.start + std::fabs(last.end - last.start) - (vertical_ ? py : px);
  if (m <= 0) return GetRect();
  if (vertical_) {
    return ToPage(CKL_FloatRect(column_left_, column_right_, last.end + m, chars_.front().start));
  }
  return ToPage(CKL_FloatRect(chars_.front().start, last.end + m, descent_, ascent_));
}

bool CReader_PageTextRun::GetCaretAtChar(int32_t char_index, CReader_TextCaretPos& caret,
                                         bool leading) const {
  if (char_index < 0 || char_index >= CountChars()) return false;
  const CharEntry& entry = chars_[char_index];
  const float edge = leading ? entry.start : entry.end;
  const CKL_FloatRect box = vertical_ ? CKL_FloatRect(column_left_, column_right_, edge, edge)
                                      : CKL_FloatRect(edge, edge, descent_, ascent_);
  caret.box = ToPage(box);
  caret.char_index = char_index;
  caret.leading = leading ? 1 : 0;
  caret.text_object = text_object_;
  return true;
}

bool CReader_PageTextRun::GetCaretAtPoint(float x, float y, CReader_TextCaretPos& caret) const {
  caret.char_index = -1;
  caret.text_object = nullptr;
  if (chars_.empty()) return false;
  float px = x, py = y;
  PageToText(px, py);
  CKL_FloatRect all = TextBox(0, CountChars() - 1);
  all.Normalize();
  if (!all.Contains(px, py)) return false;
  for (int32_t i = 0; i < CountChars(); ++i) {
    CKL_FloatRect box = TextBox(i, i);
    box.Normalize();
    if (!box.Contains(px, py)) continue;
    const CharEntry& entry = chars_[i];
    // The midpoint belongs to the leading edge.
    const bool leading =
        vertical_ ? std::fabs(entry.end - entry.start) * 0.5f >= std::fabs(py - entry.start)
                  : std::fabs(entry.end - entry.start) * 0.5f >= std::fabs(px - entry.start);
    return GetCaretAtChar(i, caret, leading);
  }
  return false;
}
