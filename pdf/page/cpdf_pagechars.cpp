#include "pdf/page/cpdf_pagechars.h"

#include <algorithm>
#include <cmath>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "pdf/page/cpdf_bidisegmenter.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/cpdf_formobject.h"
#include "pdf/page/cpdf_formxobject.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/cpdf_pageobjectlist.h"
#include "pdf/page/cpdf_textobject.h"

namespace pdf_pagechars {

constexpr KL_WCHAR kNoText = 0xFFFE;
constexpr int kDuplicateWindow = 5;

KL_INT32 ItemCode(const CPDF_TextObject* object, KL_INT32 index) {
  KL_DWORD code;
  KL_FLOAT x;
  KL_FLOAT y;
  object->CharAt(index, code, x, y);
  return code == CPDF_TextObject::kMarker ? -1 : static_cast<KL_INT32>(code);
}

// The first glyph (not kerning) item's code, or -1.
KL_INT32 FirstGlyphCode(const CPDF_TextObject* object) {
  for (KL_INT32 i = 0; i < object->CountItems(); ++i) {
    const KL_INT32 code = ItemCode(object, i);
    if (code != -1) return code;
  }
  return -1;
}

KL_INT32 LastGlyphIndex(const CPDF_TextObject* object) {
  for (KL_INT32 i = object->CountItems() - 1; i >= 0; --i) {
    if (ItemCode(object, i) != -1) return i;
  }
  return -1;
}

CKL_Matrix TextMatrixOf(const CPDF_TextObject* object) {
  CKL_Matrix matrix;
  object->BuildTextMatrix(matrix);
  return matrix;
}

// The text of a code: the font's Unicode, or the code itself when there is
// none (code 0 gives no text).
CKL_WideString TextOfCode(CPDF_Font* font, KL_INT32 code) {
  CKL_WideString text;
  if (font) text = font->GetUnicodeForCode(static_cast<KL_DWORD>(code));
  if ((text.IsEmpty() || text[0] == 0) && code != 0) {
    text = CKL_WideString();
    text += static_cast<char16_t>(code);
  }
  return text;
}

bool IsAsciiLetter(KL_WCHAR c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace pdf_pagechars

CPDF_Font* PDF_FontOf(const CPDF_TextObject* object) {
  const CPDF_TextStateParams* state = object->text_state_.GetObject();
  return state ? state->font_ : nullptr;
}

KL_FLOAT PDF_FontSizeOf(const CPDF_TextObject* object) {
  const CPDF_TextStateParams* state = object->text_state_.GetObject();
  return state ? state->font_size_ : 1;
}

KL_FLOAT PDF_SpaceWidth(CPDF_Font* font, KL_FLOAT h) {
  const KL_INT32 space_code = font ? font->GetCodeForUnicode(0x20) : -1;
  if (space_code == -1) return 0;
  // A CID font answers 0 when it has no code for the space; code 0 counts
  // only when it really shows a space.
  if (space_code == 0 && font->GetUnicodeForCode(0) != u" ") return 0;
  return font->CodeAdvance(static_cast<KL_DWORD>(space_code), 0) * h / 1000;
}

void PDF_AddToTextIndex(std::vector<KL_INT32>& text_index, KL_INT32 index, bool has_text) {
  const bool odd = text_index.size() % 2 == 1;
  if (has_text) {
    if (odd) {
      text_index.push_back(1);
    } else {
      ++text_index.back();
    }
  } else if (odd) {
    text_index.back() = index + 1;
  } else {
    text_index.push_back(index + 1);
  }
}

KL_INT32 PDF_TextIndexToCharIndex(const std::vector<KL_INT32>& text_index, KL_INT32 pos) {
  KL_INT32 sum = 0;
  for (size_t i = 0; i + 1 < text_index.size(); i += 2) {
    const KL_INT32 start = text_index[i];
    const KL_INT32 count = text_index[i + 1];
    sum += count;
    if (sum > pos) return start + pos - (sum - count);
  }
  return -1;
}

bool PDF_IsStandaloneChar(KL_WCHAR c) {
  if (c < 0x00FF) return false;
  if (c >= 0x0400 && c <= 0x052F) return false;
  if (c >= 0x0600 && c <= 0x06FF) return false;
  if (c >= 0x2DE0 && c <= 0x2DFF) return false;
  if (c >= 0xA640 && c <= 0xA69F) return false;
  if (c >= 0xFB50 && c <= 0xFDFF) return false;
  if (c >= 0xFE70 && c <= 0xFEFF) return false;
  return true;
}

CPDF_PageChars::CPDF_PageChars(CPDF_Page* page, KL_INT32 flags)
    : page_(page), source_(page), flags_(flags) {}

CPDF_PageChars::CPDF_PageChars(CPDF_PageObjectList* objects, KL_INT32 flags)
    : source_(objects), flags_(flags) {}

CPDF_PageChars::~CPDF_PageChars() = default;

KL_INT32 CPDF_PageChars::CharWidth(KL_INT32 code, CPDF_Font* font) {
  if (code == -1 || !font) return 0;
  const KL_DWORD dcode = static_cast<KL_DWORD>(code);
  KL_INT32 width = font->CodeAdvance(dcode, 0);
  if (width != 0) return width;
  CKL_ByteString bytes;
  font->AppendCodeBytes(bytes, dcode);
  if (bytes.GetLength() > 0) {
    width = font->MeasureString(CKL_ByteStringView(static_cast<const char*>(bytes), 1));
    if (width != 0) return width;
  }
  PDF_FontRect box;
  font->CodeBox(dcode, box, 0);
  return box.right - box.left;
}

void CPDF_PageChars::Reset() {
  text_index_.clear();
  chars_.clear();
  page_text_.clear();
  line_.clear();
  line_text_.clear();
  prev_object_ = nullptr;
  prev_matrix_ = CKL_Matrix();
  pending_.clear();
  parsed_ = false;
}

bool CPDF_PageChars::Parse() {
  Reset();
  if (!source_) return false;
  display_matrix_ = CKL_Matrix();
  if (page_) {
    page_->PageToDeviceMatrix(display_matrix_, 0, 0, static_cast<KL_INT32>(page_->GetPageWidth()),
                              static_cast<KL_INT32>(page_->GetPageHeight()), 0);
  } else {
    const CKL_FloatRect box = source_->CalcBoundingBox();
    display_matrix_.Set(1, 0, 0, -1, box.right, box.top);
  }
  WalkList(source_, CKL_Matrix());
  FlushPending();
  CloseLine();
  parsed_ = true;
  BuildIndex();
  return true;
}

void CPDF_PageChars::WalkList(CPDF_PageObjectList* list, const CKL_Matrix& matrix) {
  // The text objects met so far in this list, for the duplicate test.
  std::vector<CPDF_TextObject*> preceding;
  KL_POSITION pos = list->GetFirstObjectPosition();
  while (pos) {
    CPDF_PageObject* object = list->GetNextObject(pos);
    if (!object) continue;
    if (object->GetType() == CPDF_PageObject::kText) {
      auto* text = static_cast<CPDF_TextObject*>(object);
      AddTextObject(text, matrix, preceding);
      preceding.push_back(text);
    } else if (object->GetType() == CPDF_PageObject::kForm) {
      AddFormObject(static_cast<CPDF_FormObject*>(object), matrix);
    }
  }
}

void CPDF_PageChars::AddFormObject(CPDF_FormObject* form, const CKL_Matrix& matrix) {
  if (!form->form_) return;
  CKL_Matrix combined = form->form_matrix_;
  combined.Concat(matrix);
  WalkList(form->form_.get(), combined);
}

bool CPDF_PageChars::IsSameTextObject(CPDF_TextObject* a, CPDF_TextObject* b) const {
  const CKL_FloatRect box_a = a->GetBBox();
  const CKL_FloatRect box_b = b->GetBBox();
  const bool empty_a = box_a.left >= box_a.right || box_a.bottom >= box_a.top;
  const bool empty_b = box_b.left >= box_b.right || box_b.bottom >= box_b.top;
  if (empty_a && empty_b) {
    if (chars_.size() >= 2) {
      const CKL_FloatRect& prev = chars_[chars_.size() - 2].box;
      if (std::fabs(box_a.left - box_b.left) > prev.right - prev.left) return false;
    }
  } else {
    CKL_FloatRect inter = box_a;
    inter.Intersect(box_b);
    if (inter.left >= inter.right || inter.bottom >= inter.top) return false;
    const KL_FLOAT width_a = box_a.right - box_a.left;
    if (std::fabs((inter.right - inter.left) - width_a) > width_a / 2) return false;
    if (PDF_FontSizeOf(a) != PDF_FontSizeOf(b)) return false;
  }
  if (a->CountItems() != b->CountItems()) return false;
  for (KL_INT32 i = 0; i < a->CountItems(); ++i) {
    if (a->GetCode(i) != b->GetCode(i)) return false;
  }
  return true;
}

void CPDF_PageChars::AddTextObject(CPDF_TextObject* object, const CKL_Matrix& matrix,
                                   const std::vector<CPDF_TextObject*>& preceding) {
  if (object->right_ == object->left_ && object->top_ == object->bottom_) return;
  auto mapped = [this](const PendingObject& entry, KL_FLOAT& x, KL_FLOAT& y) {
    x = entry.object->GetPosX();
    y = entry.object->GetPosY();
    entry.matrix.TransformPoint(x, y);
    display_matrix_.TransformPoint(x, y);
  };
  // The key of an entry: its mapped x, and below every number when that is
  // not one, so that the order stays strict.
  auto key = [](KL_FLOAT x) { return std::isnan(x) ? -INFINITY : x; };
  const PendingObject entry{object, matrix};
  KL_FLOAT new_x;
  KL_FLOAT new_y;
  mapped(entry, new_x, new_y);
  if (pending_.empty()) {
    pending_.emplace(key(new_x), entry);
    return;
  }
  const size_t window = std::min<size_t>(preceding.size(), pdf_pagechars::kDuplicateWindow);
  for (size_t i = 0; i < window; ++i) {
    if (IsSameTextObject(preceding[preceding.size() - 1 - i], object)) return;
  }
  const PendingObject& last = std::prev(pending_.end())->second;
  const KL_INT32 last_index = pdf_pagechars::LastGlyphIndex(last.object);
  const KL_INT32 last_code = last_index < 0 ? -1 : pdf_pagechars::ItemCode(last.object, last_index);
  KL_FLOAT last_width =
      std::fabs(CharWidth(last_code, PDF_FontOf(last.object)) * PDF_FontSizeOf(last.object) / 1000);
  last_width = pdf_pagechars::TextMatrixOf(last.object).TransformDistance(last_width);
  KL_FLOAT first_width =
      std::fabs(CharWidth(pdf_pagechars::FirstGlyphCode(object), PDF_FontOf(object)) *
                PDF_FontSizeOf(object) / 1000);
  first_width = pdf_pagechars::TextMatrixOf(object).TransformDistance(first_width);
  const KL_FLOAT threshold = 0.25f * std::max(last_width, first_width);
  KL_FLOAT last_x;
  KL_FLOAT last_y;
  mapped(last, last_x, last_y);
  if (std::fabs(new_y - last_y) > 2 * threshold) {
    FlushPending();
    pending_.emplace(key(new_x), entry);
    return;
  }
  // After every entry of the same or a smaller x (so equal x keeps arrival
  // order): a search of the line, never a scan of it.
  pending_.emplace(key(new_x), entry);
}

void CPDF_PageChars::FlushPending() {
  // Moved out first: processing never adds pending entries, but the list is
  // emptied whatever happens.
  std::multimap<KL_FLOAT, PendingObject> entries;
  entries.swap(pending_);
  for (const auto& [x, entry] : entries) ProcessTextObject(entry.object, entry.matrix);
}

const std::u16string& CPDF_PageChars::CurrentText() const {
  return line_text_.empty() ? page_text_ : line_text_;
}

int CPDF_PageChars::RelationToPrevious(CPDF_TextObject* object,
                                       const CKL_Matrix& form_matrix) const {
  CPDF_TextObject* prev = prev_object_;
  const KL_INT32 last_index = pdf_pagechars::LastGlyphIndex(prev);
  if (last_index < 0) return 0;
  KL_DWORD last_code_d;
  KL_FLOAT last_x;
  KL_FLOAT last_y;
  prev->CharAt(last_index, last_code_d, last_x, last_y);
  const KL_INT32 last_code = static_cast<KL_INT32>(last_code_d);
  const KL_INT32 first_code = pdf_pagechars::FirstGlyphCode(object);
  if (first_code == -1) return 0;
  const KL_INT32 prev_width = CharWidth(last_code, PDF_FontOf(prev));
  const KL_INT32 cur_width = CharWidth(first_code, PDF_FontOf(object));
  KL_FLOAT lw = std::fabs(PDF_FontSizeOf(prev) * prev_width / 1000.0f);
  const KL_FLOAT box_rest = (prev->right_ - prev->left_) - last_x;
  if (box_rest < lw && box_rest > 2) lw = box_rest;
  const KL_FLOAT tw = std::fabs(PDF_FontSizeOf(object) * cur_width / 1000.0f);
  KL_FLOAT t = 0.25f * std::max(lw, tw);

  CKL_Matrix prev_full = pdf_pagechars::TextMatrixOf(prev);
  prev_full.Concat(prev_matrix_);
  CKL_Matrix reverse;
  reverse.SetReverse(prev_full);
  KL_FLOAT x = object->GetPosX();
  KL_FLOAT y = object->GetPosY();
  form_matrix.TransformPoint(x, y);
  reverse.TransformPoint(x, y);
  if (lw < tw) t = reverse.TransformDistance(t);

  const CKL_WideString cur_text = pdf_pagechars::TextOfCode(PDF_FontOf(object), first_code);
  const KL_WCHAR cur_char = cur_text.IsEmpty() ? 0 : cur_text[0];
  if (y > 2 * t || y < -3 * t) {
    const std::u16string& text = CurrentText();
    const size_t n = text.size();
    if (n >= 2 && text[n - 1] == u'-' && pdf_pagechars::IsAsciiLetter(text[n - 2]) &&
        pdf_pagechars::IsAsciiLetter(cur_char)) {
      return 3;
    }
    return 2;
  }
  const CKL_WideString prev_text = pdf_pagechars::TextOfCode(PDF_FontOf(prev), last_code);
  const KL_WCHAR pre_char = prev_text.IsEmpty() ? 0 : prev_text[prev_text.GetLength() - 1];
  if (PDF_IsStandaloneChar(pre_char) || PDF_IsStandaloneChar(cur_char)) return 0;

  const KL_INT32 max_width = std::max(prev_width, cur_width);
  KL_FLOAT f;
  if (max_width <= 400) {
    f = 0.5f;
  } else if (max_width < 700) {
    f = 0.25f;
  } else if (max_width <= 800) {
    f = 0.2f;
  } else {
    f = 1.0f / 6;
  }
  KL_FLOAT t2;
  if (prev_width > cur_width) {
    t2 = f * max_width * std::fabs(PDF_FontSizeOf(prev)) / 1000;
  } else {
    CKL_Matrix cur_full = pdf_pagechars::TextMatrixOf(object);
    cur_full.Concat(form_matrix);
    KL_FLOAT size = cur_full.TransformDistance(std::fabs(PDF_FontSizeOf(object)));
    size = reverse.TransformDistance(size);
    t2 = f * max_width * size / 1000;
  }
  if (std::fabs(last_x + lw - x) <= t2 || cur_char == u' ' || pre_char == u' ') return 0;
  if (x - last_x - lw > t2 || last_x - x - lw > t2 || x - last_x - lw > tw) return 1;
  return 0;
}

void CPDF_PageChars::AppendGeneratedBreak(KL_WCHAR c, const CKL_Matrix& form_matrix, bool to_page) {
  const PDF_CharRecord* ref = nullptr;
  if (!line_.empty()) {
    ref = &line_.back();
  } else if (!chars_.empty()) {
    ref = &chars_.back();
  }
  if (!ref) return;
  PDF_CharRecord rec;
  rec.char_code = -1;
  rec.unicode = c;
  rec.generated = 1;
  rec.matrix = form_matrix;
  rec.text_pos = static_cast<KL_INT32>(page_text_.size());
  rec.origin_y = ref->origin_y;
  KL_INT32 width = 0;
  KL_FLOAT size = 1;
  if (ref->char_code != -1 && ref->text_object) {
    width = CharWidth(ref->char_code, PDF_FontOf(ref->text_object));
    size = PDF_FontSizeOf(ref->text_object);
    if (size == 0) size = 1;
  }
  rec.origin_x = ref->origin_x + size * width / 1000;
  if (to_page) {
    chars_.push_back(rec);
    page_text_.push_back(c);
  } else {
    line_.push_back(rec);
    line_text_.push_back(c);
  }
}

void CPDF_PageChars::ProcessTextObject(CPDF_TextObject* object, const CKL_Matrix& form_matrix) {
  CKL_Matrix m = pdf_pagechars::TextMatrixOf(object);
  m.Concat(form_matrix);
  if (prev_object_) {
    switch (RelationToPrevious(object, form_matrix)) {
      case 1:
        AppendGeneratedBreak(u' ', form_matrix, false);
        break;
      case 2:
        CloseLine();
        if (!page_text_.empty()) {
          AppendGeneratedBreak(u'\r', form_matrix, true);
          AppendGeneratedBreak(u'\n', form_matrix, true);
        }
        break;
      case 3:
        if (!line_text_.empty()) line_text_.pop_back();
        if (!line_.empty()) line_.pop_back();
        break;
      default:
        break;
    }
  }
  prev_object_ = object;
  prev_matrix_ = form_matrix;

  const CPDF_TextStateParams* state = object->text_state_.GetObject();
  CPDF_Font* font = PDF_FontOf(object);
  const KL_FLOAT font_size = PDF_FontSizeOf(object);
  const KL_FLOAT char_space = state ? state->char_space_ : 0;
  const KL_FLOAT h = state ? state->HorizontalFontSize() : std::fabs(font_size);
  const KL_INT32 count = object->CountItems();

  KL_FLOAT min_spacing = 0;
  if (char_space != 0 && count > 3) {
    min_spacing = m.TransformDistance(char_space);
    for (KL_INT32 i = 0; i < count; ++i) {
      KL_DWORD code;
      KL_FLOAT kx;
      KL_FLOAT ky;
      object->CharAt(i, code, kx, ky);
      if (code == CPDF_TextObject::kMarker) min_spacing -= h * kx / 1000;
    }
    if (min_spacing < 0) min_spacing = 0;
  }

  KL_FLOAT gap = 0;
  for (KL_INT32 i = 0; i < count; ++i) {
    KL_DWORD dcode;
    KL_FLOAT x;
    KL_FLOAT y;
    object->CharAt(i, dcode, x, y);
    if (dcode == CPDF_TextObject::kMarker) {
      const std::u16string& text = CurrentText();
      if (!text.empty() && text.back() != u' ') gap = -h * x / 1000;
      continue;
    }
    const KL_INT32 code = static_cast<KL_INT32>(dcode);
    if (char_space > 0.001f) {
      gap += m.TransformDistance(char_space);
    } else if (char_space < -0.001f) {
      gap -= m.TransformDistance(std::fabs(char_space));
    }
    gap -= min_spacing;
    if (gap != 0 && i != 0) {
      KL_FLOAT threshold = 0;
      const KL_FLOAT space_width = PDF_SpaceWidth(font, h);
      if (space_width != 0 && space_width <= h / 3) {
        threshold = space_width / 2;
      } else {
        KL_INT32 w = std::abs(CharWidth(code, font));
        if (w <= 0) w = 0;
        const int d = w < 300 ? 2 : w < 500 ? 4 : w < 700 ? 5 : 6;
        threshold = static_cast<KL_FLOAT>(w) / d * h / 1000;
      }
      if (threshold != 0 && gap >= threshold) {
        PDF_CharRecord space;
        space.char_code = -1;
        space.unicode = u' ';
        space.generated = 1;
        space.text_object = object;
        space.origin_x = x;
        space.origin_y = y;
        m.TransformPoint(space.origin_x, space.origin_y);
        space.matrix = form_matrix;
        line_.push_back(space);
        line_text_.push_back(u' ');
      }
    }

    PDF_CharRecord rec;
    rec.char_code = code;
    rec.origin_x = x;
    rec.origin_y = y;
    m.TransformPoint(rec.origin_x, rec.origin_y);
    rec.generated = 0;
    rec.text_object = object;
    rec.matrix = form_matrix;
    PDF_FontRect glyph;
    if (font) font->CodeBox(dcode, glyph, 0);
    KL_FLOAT left = x + font_size * glyph.left / 1000;
    KL_FLOAT right = x + font_size * glyph.right / 1000;
    KL_FLOAT top = y + font_size * glyph.top / 1000;
    KL_FLOAT bottom = y + font_size * glyph.bottom / 1000;
    m.TransformRect(left, right, top, bottom);
    rec.box = CKL_FloatRect(left, right, bottom, top);

    const CKL_WideString text = pdf_pagechars::TextOfCode(font, code);
    // Every U+0000 unit counts as a glyph without text, so the line text
    // keeps one character per line record.
    bool any = false;
    for (int k = 0; k < text.GetLength(); ++k) {
      const KL_WCHAR c = text[k];
      rec.unicode = c;
      line_.push_back(rec);
      line_text_.push_back(c == 0 ? pdf_pagechars::kNoText : c);
      any = true;
    }
    if (!any) {
      rec.unicode = 0;
      line_.push_back(rec);
      line_text_.push_back(pdf_pagechars::kNoText);
    }
    gap = 0;
  }
}

void CPDF_PageChars::CloseLine() {
  if (line_.empty()) return;
  for (size_t i = 1; i < line_text_.size();) {
    if (line_text_[i] == u' ' && line_text_[i - 1] == u' ') {
      line_text_.erase(i, 1);
      line_.erase(line_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  const std::vector<KL_DWORD> chars(line_text_.begin(), line_text_.end());
  for (const PDF_BidiOrderedChar& oc : PDF_OrderBidiLine(chars, (flags_ & 1) != 0)) {
    PDF_CharRecord rec = line_[static_cast<size_t>(oc.index)];
    rec.text_pos = static_cast<KL_INT32>(page_text_.size());
    const KL_WCHAR c = static_cast<KL_WCHAR>(oc.c);
    if (c != chars[static_cast<size_t>(oc.index)]) rec.unicode = c;
    chars_.push_back(rec);
    if (c != pdf_pagechars::kNoText) page_text_.push_back(c);
  }
  line_.clear();
  line_text_.clear();
}

void CPDF_PageChars::BuildIndex() {
  text_index_.assign(1, 0);
  for (size_t i = 0; i < chars_.size(); ++i) {
    const PDF_CharRecord& rec = chars_[i];
    PDF_AddToTextIndex(text_index_, static_cast<KL_INT32>(i), rec.generated || rec.unicode != 0);
  }
}

KL_INT32 CPDF_PageChars::TextPosToCharIndex(KL_INT32 pos) const {
  return PDF_TextIndexToCharIndex(text_index_, pos);
}

KL_INT32 CPDF_PageChars::CharIndexToTextPos(KL_INT32 index) const {
  KL_INT32 sum = 0;
  for (size_t i = 0; i + 1 < text_index_.size(); i += 2) {
    const KL_INT32 start = text_index_[i];
    const KL_INT32 count = text_index_[i + 1];
    sum += count;
    if (start + count > index) {
      if (index < start) return -1;
      return sum - count + index - start;
    }
  }
  return -1;
}

void CPDF_PageChars::GetCharInfo(KL_INT32 index, PDF_CharInfo* info) const {
  if (!parsed_ || !info || index < 0 || index >= GetCharCount()) return;
  const PDF_CharRecord& rec = chars_[static_cast<size_t>(index)];
  info->unicode = rec.unicode;
  info->char_code = static_cast<KL_WORD>(rec.char_code & 0xFFFF);
  info->kind = rec.generated ? 1 : rec.unicode == 0 ? 2 : 0;
  if (rec.text_object && PDF_FontOf(rec.text_object))
    info->font_size = PDF_FontSizeOf(rec.text_object);
  info->origin_x = rec.origin_x;
  info->origin_y = rec.origin_y;
  info->box = rec.box;
  info->text_object = rec.text_object;
  info->matrix = rec.matrix;
}
