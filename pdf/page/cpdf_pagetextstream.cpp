#include "pdf/page/cpdf_pagetextstream.h"

#include <algorithm>
#include <cmath>

#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "pdf/page/content/cpdf_contentloader.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/cpdf_pagechars.h"
#include "pdf/page/cpdf_pageobjectlist.h"
#include "pdf/page/cpdf_textobject.h"

namespace pdf_pagetextstream {

bool IsEmptyBox(const CKL_FloatRect& box) { return box.left >= box.right || box.bottom >= box.top; }

// The first glyph item (not kerning) from the start, or from the end.
KL_INT32 GlyphIndex(const CPDF_TextObject* object, bool from_end) {
  const KL_INT32 n = object->CountItems();
  for (KL_INT32 k = 0; k < n; ++k) {
    const KL_INT32 i = from_end ? n - 1 - k : k;
    if (object->GetCode(i) != CPDF_TextObject::kMarker) return i;
  }
  return -1;
}

CKL_WideString TextOfCode(CPDF_Font* font, KL_DWORD code) {
  return font ? font->GetUnicodeForCode(code) : CKL_WideString();
}

}  // namespace pdf_pagetextstream

CPDF_PageTextStream::CPDF_PageTextStream(CKL_WideTextBuf* output, bool line_breaks,
                                         PDF_TextStreamMap* map)
    : output_(output), line_breaks_(line_breaks), map_(map) {}

bool CPDF_PageTextStream::IsSameTextObject(CPDF_TextObject* a, CPDF_TextObject* b) {
  const CKL_FloatRect box_a = a->GetBBox();
  const CKL_FloatRect box_b = b->GetBBox();
  if (pdf_pagetextstream::IsEmptyBox(box_a) && pdf_pagetextstream::IsEmptyBox(box_b)) return true;
  CKL_FloatRect inter = box_a;
  inter.Intersect(box_b);
  if (pdf_pagetextstream::IsEmptyBox(inter)) return false;
  const KL_FLOAT width_a = box_a.right - box_a.left;
  if (std::fabs((inter.right - inter.left) - width_a) > width_a / 2) return false;
  if (PDF_FontSizeOf(a) != PDF_FontSizeOf(b)) return false;
  if (a->CountItems() != b->CountItems()) return false;
  for (KL_INT32 i = 0; i < a->CountItems(); ++i) {
    if (a->GetCode(i) != b->GetCode(i)) return false;
  }
  return true;
}

int CPDF_PageTextStream::Relation(CPDF_TextObject* previous, CPDF_TextObject* object) {
  if (IsSameTextObject(previous, object)) return -1;
  const KL_INT32 last_index = pdf_pagetextstream::GlyphIndex(previous, true);
  const KL_INT32 first_index = pdf_pagetextstream::GlyphIndex(object, false);
  if (last_index < 0 || first_index < 0) return 0;
  KL_DWORD last_code;
  KL_FLOAT last_x;
  KL_FLOAT last_y;
  previous->CharAt(last_index, last_code, last_x, last_y);
  const KL_DWORD first_code = object->GetCode(first_index);
  const KL_INT32 prev_width =
      CPDF_PageChars::CharWidth(static_cast<KL_INT32>(last_code), PDF_FontOf(previous));
  const KL_INT32 cur_width =
      CPDF_PageChars::CharWidth(static_cast<KL_INT32>(first_code), PDF_FontOf(object));
  const KL_FLOAT lw = std::fabs(PDF_FontSizeOf(previous) * prev_width / 1000.0f);
  const KL_FLOAT tw = std::fabs(PDF_FontSizeOf(object) * cur_width / 1000.0f);
  KL_FLOAT t = 0.25f * std::max(lw, tw);

  CKL_Matrix prev_matrix;
  previous->BuildTextMatrix(prev_matrix);
  CKL_Matrix reverse;
  reverse.SetReverse(prev_matrix);
  KL_FLOAT x = object->GetPosX();
  KL_FLOAT y = object->GetPosY();
  reverse.TransformPoint(x, y);
  if (lw < tw) t = reverse.TransformDistance(t);
  if (std::fabs(y) > 2 * t) return 2;

  const CKL_WideString prev_text = pdf_pagetextstream::TextOfCode(PDF_FontOf(previous), last_code);
  const CKL_WideString cur_text = pdf_pagetextstream::TextOfCode(PDF_FontOf(object), first_code);
  const KL_WCHAR pre_char = prev_text.IsEmpty() ? 0 : prev_text[0];
  const KL_WCHAR cur_char = cur_text.IsEmpty() ? 0 : cur_text[0];
  const KL_INT32 max_width = std::max(prev_width, cur_width);
  const KL_FLOAT f = max_width <= 400 ? 0.5f : max_width < 700 ? 0.25f : 0.2f;
  const KL_FLOAT size =
      std::fabs(prev_width > cur_width ? PDF_FontSizeOf(previous) : PDF_FontSizeOf(object));
  const KL_FLOAT t2 = f * max_width * size / 1000;
  if (std::fabs(last_x + lw - x) > t2 && cur_char != u' ' && pre_char != u' ') {
    if (x - last_x - lw > t2 || last_x - x - lw > t2 || x - last_x - lw > tw) return 1;
  }
  // A leading space of an object that starts inside the previous one's
  // last glyph would double the gap.
  if (x + tw < last_x + lw && cur_char == u' ') return 3;
  return 0;
}

void CPDF_PageTextStream::Write(char16_t c, CPDF_TextObject* object, KL_INT32 item) {
  output_->AppendChar(c);
  if (map_) map_->push_back({object, item});
}

bool CPDF_PageTextStream::OutputEndsWith(char16_t c) const {
  const int length = output_->GetLength();
  if (length == 0) return false;
  char16_t last;
  std::copy_n(output_->GetBuffer() + (length - 1) * 2, 2, reinterpret_cast<uint8_t*>(&last));
  return last == c;
}

void CPDF_PageTextStream::DropLast() {
  output_->Delete(output_->GetSize() - 2, 2);
  if (map_ && !map_->empty()) map_->pop_back();
}

bool CPDF_PageTextStream::AddTextObject(CPDF_TextObject* object, bool stop_at_new_line) {
  KL_INT32 first_item = 0;
  if (previous_) {
    switch (Relation(previous_, object)) {
      case -1:
        previous_ = object;
        return false;
      case 1:
        Write(u' ', nullptr, 0);
        break;
      case 2:
        if (line_breaks_ && OutputEndsWith(u'-')) {
          DropLast();
        } else if (stop_at_new_line) {
          return true;
        } else if (line_breaks_) {
          Write(u'\r', nullptr, 0);
          Write(u'\n', nullptr, 0);
        } else {
          Write(u' ', nullptr, 0);
        }
        break;
      case 3:
        first_item = 1;
        break;
      default:
        break;
    }
  }
  previous_ = object;

  const KL_INT32 count = object->CountItems();
  // The smallest kerning, when every other item is one, is the object's
  // letter spacing rather than a word gap.
  KL_FLOAT min_kerning = 0;
  bool all_kerning = false;
  for (KL_INT32 i = 1; i < count - 1; i += 2) {
    KL_DWORD code;
    KL_FLOAT k;
    KL_FLOAT ky;
    object->CharAt(i, code, k, ky);
    if (code != CPDF_TextObject::kMarker) {
      all_kerning = false;
      break;
    }
    min_kerning = all_kerning ? std::min(min_kerning, k) : k;
    all_kerning = true;
  }
  if (!all_kerning) min_kerning = 0;

  const CPDF_TextStateParams* state = object->text_state_.GetObject();
  CPDF_Font* font = PDF_FontOf(object);
  const KL_FLOAT h = state ? state->HorizontalFontSize() : std::fabs(PDF_FontSizeOf(object));
  CKL_Matrix matrix;
  object->BuildTextMatrix(matrix);
  KL_FLOAT acc = 0;
  for (KL_INT32 i = first_item; i < count; ++i) {
    KL_DWORD code;
    KL_FLOAT x;
    KL_FLOAT y;
    object->CharAt(i, code, x, y);
    if (code == CPDF_TextObject::kMarker) {
      if (output_->GetLength() > 0 && !OutputEndsWith(u' ')) acc = -h * (x - min_kerning) / 1000;
      continue;
    }
    KL_FLOAT cs = state ? state->char_space_ : 0;
    if (count > 3 && acc == 0) cs = 0;
    if ((acc != 0 || cs != 0) && i != first_item) {
      KL_FLOAT threshold = 0;
      const KL_FLOAT space_width = PDF_SpaceWidth(font, h);
      if (space_width != 0 && space_width <= h / 3) {
        threshold = space_width / 2;
      } else {
        KL_INT32 w = std::abs(CPDF_PageChars::CharWidth(static_cast<KL_INT32>(code), font));
        const int d = w < 300 ? 2 : w < 500 ? 4 : w < 700 ? 5 : 6;
        threshold = static_cast<KL_FLOAT>(w) / d * h / 1000;
      }
      if (cs > 0.001f) {
        acc += matrix.TransformDistance(cs);
      } else if (cs < -0.001f) {
        acc -= matrix.TransformDistance(std::fabs(cs));
      }
      if (threshold != 0 && acc != 0 && acc >= threshold) Write(u' ', nullptr, 0);
    }
    const CKL_WideString text = pdf_pagetextstream::TextOfCode(font, code);
    if (text.IsEmpty()) {
      Write(static_cast<char16_t>(code), object, i);
    } else {
      for (int k = 0; k < text.GetLength(); ++k) Write(text[k], object, i);
    }
    acc = 0;
  }
  return false;
}

void PDF_BuildPageTextStream(CKL_WideTextBuf& output, CPDF_PageObjectList* objects,
                             bool line_breaks, PDF_TextStreamMap* map) {
  if (!objects) return;
  CPDF_PageTextStream stream(&output, line_breaks, map);
  KL_POSITION pos = objects->GetFirstObjectPosition();
  while (pos) {
    CPDF_PageObject* object = objects->GetNextObject(pos);
    if (object && object->GetType() == CPDF_PageObject::kText) {
      stream.AddTextObject(static_cast<CPDF_TextObject*>(object), false);
    }
  }
}

namespace pdf_pagetextstream {

void ParseTextOnly(CPDF_Page& page, CPDF_Document* document, CPDF_Dictionary* page_dict) {
  page.Bind(document, page_dict, true);
  CPDF_ContentParseFlags flags;
  flags.text_only = 1;
  page.ParseAll(&flags);
}

}  // namespace pdf_pagetextstream

void PDF_GetPageTextStream(CKL_WideTextBuf& output, CPDF_Document* document,
                           CPDF_Dictionary* page_dict) {
  if (!page_dict) return;
  output.EstimateSize(output.GetSize(), 10240);
  CPDF_Page page;
  pdf_pagetextstream::ParseTextOnly(page, document, page_dict);
  PDF_BuildPageTextStream(output, &page, true, nullptr);
}

void PDF_GetFirstTextLine(CKL_WideString& text, CPDF_Document* document,
                          CPDF_Dictionary* page_dict) {
  text.Empty();
  if (!page_dict) return;
  CKL_WideTextBuf output;
  output.EstimateSize(0, 1024);
  CPDF_Page page;
  pdf_pagetextstream::ParseTextOnly(page, document, page_dict);
  CPDF_PageTextStream stream(&output, false, nullptr);
  KL_POSITION pos = page.GetFirstObjectPosition();
  while (pos) {
    CPDF_PageObject* object = page.GetNextObject(pos);
    if (!object || object->GetType() != CPDF_PageObject::kText) continue;
    if (stream.AddTextObject(static_cast<CPDF_TextObject*>(object), true)) break;
  }
  text = output.GetWideString();
}
