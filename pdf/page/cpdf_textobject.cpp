#include "pdf/page/cpdf_textobject.h"

#include <algorithm>
#include <new>

#include "pdf/page/cpdf_cidfont.h"
#include "pdf/page/cpdf_font.h"

namespace textobject_detail {

// The font as a CID font that writes vertically, or null.
const CPDF_CIDFont* VerticalFont(const CPDF_Font* font) {
  if (!font || font->GetFontType() != CPDF_Font::kCIDFont || !font->IsVertical()) return nullptr;
  return static_cast<const CPDF_CIDFont*>(font);
}

}  // namespace textobject_detail

CPDF_TextObject::~CPDF_TextObject() = default;

bool CPDF_TextObject::Allocate(KL_INT32 count) {
  codes_.reset();
  positions_.reset();
  count_ = 0;
  if (count <= 0) return true;
  if (count > 1) {
    codes_.reset(new (std::nothrow) KL_DWORD[count]);
    positions_.reset(new (std::nothrow) KL_FLOAT[count - 1]());
    if (!codes_ || !positions_) {
      codes_.reset();
      positions_.reset();
      return false;
    }
  }
  count_ = count;
  return true;
}

void CPDF_TextObject::Transform(const CKL_Matrix& matrix) {
  CKL_Matrix text_matrix;
  BuildTextMatrix(text_matrix);
  text_matrix.Concat(matrix);
  if (CPDF_TextStateParams* state = text_state_.GetModify()) {
    state->matrix_[0] = text_matrix.a;
    state->matrix_[1] = text_matrix.c;
    state->matrix_[2] = text_matrix.b;
    state->matrix_[3] = text_matrix.d;
  }
  pos_x_ = text_matrix.e;
  pos_y_ = text_matrix.f;
  Recalc();
}

void CPDF_TextObject::CopyTypeData(const CPDF_PageObject& src) {
  const auto& text = static_cast<const CPDF_TextObject&>(src);
  if (!Allocate(text.count_)) return;
  if (count_ == 1) {
    single_code_ = text.single_code_;
  } else if (count_ > 1) {
    std::copy(text.codes_.get(), text.codes_.get() + count_, codes_.get());
    std::copy(text.positions_.get(), text.positions_.get() + count_ - 1, positions_.get());
  }
  pos_x_ = text.pos_x_;
  pos_y_ = text.pos_y_;
}

void CPDF_TextObject::SetCodes(const CKL_ByteString& bytes) { SetSegmentText(&bytes, nullptr, 1); }

void CPDF_TextObject::SetSegmentText(const CKL_ByteString* strings, const KL_FLOAT* kernings,
                                     KL_INT32 count) {
  SetSegmentCodes(strings, kernings, count);
  Recalc();
}

void CPDF_TextObject::SetSegmentCodes(const CKL_ByteString* strings, const KL_FLOAT* kernings,
                                      KL_INT32 count) {
  CPDF_Font* font = text_state_.GetFont();
  // The codes go straight into arrays of their exact size: a page of text
  // makes hundreds of these objects, and staging each one's codes in scratch
  // vectors cost two more allocations apiece. The font counts a string's
  // codes without decoding them one by one; a kerning marker stands between
  // each two strings that show something.
  KL_INT32 total = 0;
  KL_INT32 shown = 0;
  for (KL_INT32 i = 0; i < count; ++i) {
    const CKL_ByteStringView bytes = strings[i];
    if (bytes.IsEmpty()) continue;
    total += font ? font->CountChars(bytes) : bytes.GetLength();
    ++shown;
  }
  if (shown > 1) total += shown - 1;
  if (!Allocate(total)) return;
  KL_INT32 index = 0;
  KL_FLOAT pending = 0;
  bool have_codes = false;
  for (KL_INT32 i = 0; i < count && index < total; ++i) {
    const CKL_ByteStringView bytes = strings[i];
    if (bytes.IsEmpty()) {
      // An empty string shows nothing; its kerning joins the kerning after
      // the string before it, as TJ does.
      if (have_codes && i < count - 1) pending += kernings[i];
      continue;
    }
    if (have_codes) {
      // A marker never comes first, so it always has a position slot.
      CodeAt(index) = kMarker;
      positions_[index - 1] = pending;
      ++index;
    }
    KL_INT32 position = 0;
    while (position < bytes.GetLength() && index < total) {
      const KL_INT32 before = position;
      CodeAt(index++) = font ? font->NextCode(bytes, position) : bytes[position++];
      if (position <= before) position = before + 1;
    }
    have_codes = true;
    pending = i < count - 1 ? kernings[i] : 0;
  }
  // The count and the walk decode alike; should a font ever disagree, no
  // slot is left unset.
  while (index < total) CodeAt(index++) = 0;
}

void CPDF_TextObject::SetCodesWithKerning(KL_INT32 count, const KL_DWORD* codes,
                                          const KL_FLOAT* kernings) {
  KL_INT32 total = count;
  for (KL_INT32 i = 0; i < count - 1; ++i) {
    if (kernings[i] != 0) ++total;
  }
  if (!Allocate(total)) return;
  KL_INT32 index = 0;
  for (KL_INT32 i = 0; i < count; ++i) {
    CodeAt(index++) = codes[i];
    if (i < count - 1 && kernings[i] != 0) {
      CodeAt(index) = kMarker;
      positions_[index - 1] = kernings[i];
      ++index;
    }
  }
  Recalc();
}

void CPDF_TextObject::SetData(KL_INT32 count, const KL_DWORD* codes, const KL_FLOAT* positions,
                              KL_FLOAT x, KL_FLOAT y) {
  if (!Allocate(count)) return;
  for (KL_INT32 i = 0; i < count_; ++i) CodeAt(i) = codes[i];
  if (count_ > 1 && positions) std::copy(positions, positions + count_ - 1, positions_.get());
  pos_x_ = x;
  pos_y_ = y;
  Recalc();
}

void CPDF_TextObject::SetEmpty() {
  Allocate(0);
  left_ = right_ = pos_x_;
  top_ = bottom_ = pos_y_;
}

void CPDF_TextObject::MoveTo(KL_FLOAT x, KL_FLOAT y) {
  const KL_FLOAT dx = x - pos_x_, dy = y - pos_y_;
  pos_x_ = x;
  pos_y_ = y;
  left_ += dx;
  right_ += dx;
  top_ += dy;
  bottom_ += dy;
}

void CPDF_TextObject::SetTextParams(const CPDF_TextState& state) {
  text_state_ = state;
  Recalc();
}

KL_INT32 CPDF_TextObject::CharCount() const {
  if (count_ == 1) return 1;
  KL_INT32 chars = 0;
  for (KL_INT32 i = 0; i < count_; ++i) {
    if (codes_[i] != kMarker) ++chars;
  }
  return chars;
}

void CPDF_TextObject::NthCharCode(KL_INT32 k, KL_DWORD& code, KL_FLOAT& kerning) const {
  code = kMarker;
  kerning = 0;
  KL_INT32 seen = 0;
  for (KL_INT32 i = 0; i < count_; ++i) {
    const KL_DWORD entry = GetCode(i);
    if (entry == kMarker && count_ > 1) continue;
    if (seen++ < k) continue;
    code = entry;
    if (i + 1 < count_ && GetCode(i + 1) == kMarker) kerning = positions_[i];
    return;
  }
}

void CPDF_TextObject::CharAt(KL_INT32 index, KL_DWORD& code, KL_FLOAT& x, KL_FLOAT& y) const {
  code = kMarker;
  x = y = 0;
  if (index < 0 || index >= count_) return;
  code = GetCode(index);
  if (index > 0) x = positions_[index - 1];
  const CPDF_CIDFont* vertical = textobject_detail::VerticalFont(text_state_.GetFont());
  if (!vertical) return;
  y = x;
  x = 0;
  if (code == kMarker && count_ > 1) return;
  KL_INT16 vx = 0, vy = 0;
  vertical->GetVertOrigin(vertical->CIDFromCode(code), vx, vy);
  const KL_FLOAT size = text_state_.GetFontSize();
  x -= size * vx / 1000;
  y -= size * vy / 1000;
}

KL_INT32 CPDF_TextObject::GetCharExtents(KL_FLOAT* pairs) const {
  CPDF_Font* font = text_state_.GetFont();
  const KL_FLOAT size = text_state_.GetFontSize();
  KL_INT32 written = 0;
  for (KL_INT32 i = 0; i < count_; ++i) {
    const KL_DWORD code = GetCode(i);
    if (code == kMarker && count_ > 1) continue;
    const KL_FLOAT start = i > 0 ? positions_[i - 1] : 0;
    KL_FLOAT advance = font ? font->CodeAdvance(code, 0) * size / 1000 : 0;
    if (const CPDF_CIDFont* vertical = textobject_detail::VerticalFont(font)) {
      advance = vertical->GetVertWidth(vertical->CIDFromCode(code)) * size / 1000;
    }
    pairs[2 * written] = start;
    pairs[2 * written + 1] = start + advance;
    ++written;
  }
  return written;
}

void CPDF_TextObject::BuildTextMatrix(CKL_Matrix& matrix) const {
  const CPDF_TextStateParams* state = text_state_.GetObject();
  if (state) {
    matrix.Set(state->matrix_[0], state->matrix_[2], state->matrix_[1], state->matrix_[3], pos_x_,
               pos_y_);
  } else {
    matrix.Set(1, 0, 0, 1, pos_x_, pos_y_);
  }
}

void CPDF_TextObject::CalcPositions(KL_FLOAT* advance_x, KL_FLOAT* advance_y,
                                    KL_FLOAT horizontal_scale, KL_INT32 level) {
  const CPDF_TextStateParams* state = text_state_.GetObject();
  CPDF_Font* font = state ? state->font_ : nullptr;
  const KL_FLOAT size = state ? state->font_size_ : 1;
  const KL_FLOAT char_space = state ? state->char_space_ : 0;
  const KL_FLOAT word_space = state ? state->word_space_ : 0;
  // A CID font whose code 32 takes more than one byte has no word space.
  const bool word_space_on_32 =
      !font || font->GetFontType() != CPDF_Font::kCIDFont || font->CodeLength(32) == 1;
  const CPDF_CIDFont* vertical = textobject_detail::VerticalFont(font);
  KL_FLOAT pos = 0;
  KL_FLOAT min_x = 10000, max_x = -10000, min_y = 10000, max_y = -10000;
  for (KL_INT32 i = 0; i < count_; ++i) {
    const KL_DWORD code = GetCode(i);
    if (code == kMarker && count_ > 1) {
      if (i > 0) pos -= positions_[i - 1] * size / 1000;
      continue;
    }
    if (i > 0) positions_[i - 1] = pos;
    PDF_FontRect box;
    KL_FLOAT advance = 0;
    if (font) font->CodeBox(code, box, level);
    if (vertical) {
      // Boxes hang from the vertical origin of their CID.
      const KL_UINT16 cid = vertical->CIDFromCode(code);
      KL_INT16 vx = 0, vy = 0;
      vertical->GetVertOrigin(cid, vx, vy);
      box.left -= vx;
      box.right -= vx;
      box.top -= vy;
      box.bottom -= vy;
      min_x = std::min(min_x, static_cast<KL_FLOAT>(std::min(box.left, box.right)));
      max_x = std::max(max_x, static_cast<KL_FLOAT>(std::max(box.left, box.right)));
      const KL_FLOAT char_top = pos + box.top * size / 1000;
      const KL_FLOAT char_bottom = pos + box.bottom * size / 1000;
      min_y = std::min({min_y, char_top, char_bottom});
      max_y = std::max({max_y, char_top, char_bottom});
      advance = vertical->GetVertWidth(cid) * size / 1000;
    } else {
      if (font) advance = font->CodeAdvance(code, level) * size / 1000;
      min_y = std::min(min_y, static_cast<KL_FLOAT>(std::min(box.top, box.bottom)));
      max_y = std::max(max_y, static_cast<KL_FLOAT>(std::max(box.top, box.bottom)));
      const KL_FLOAT char_left = pos + box.left * size / 1000;
      const KL_FLOAT char_right = pos + box.right * size / 1000;
      min_x = std::min({min_x, char_left, char_right});
      max_x = std::max({max_x, char_left, char_right});
    }
    pos += advance;
    if (code == 32 && word_space_on_32) pos += word_space;
    pos += char_space;
  }
  if (advance_x) *advance_x = vertical ? 0 : pos * horizontal_scale;
  if (advance_y) *advance_y = vertical ? pos : 0;
  if (count_ == 0) {
    left_ = right_ = pos_x_;
    top_ = bottom_ = pos_y_;
    return;
  }
  if (vertical) {
    min_x = min_x * size / 1000;
    max_x = max_x * size / 1000;
  } else {
    min_y = min_y * size / 1000;
    max_y = max_y * size / 1000;
  }
  CKL_Matrix matrix;
  BuildTextMatrix(matrix);
  CKL_FloatRect box(min_x, max_x, min_y, max_y);
  box.Transform(matrix);
  const KL_INT32 mode = state ? state->render_mode_ : 0;
  if (mode == 1 || mode == 2 || mode == 5 || mode == 6) {
    const CPDF_GraphStateParams* graph = graph_state_.GetObject();
    const KL_FLOAT half = (graph ? graph->line_width_ : 1.0f) / 2;
    box.left -= half;
    box.right += half;
    box.bottom -= half;
    box.top += half;
  }
  SetBox(box);
}
