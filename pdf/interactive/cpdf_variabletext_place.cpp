// The caret model of CPDF_VariableText: place order and movement, hit
// testing and flat indices.
#include <algorithm>

#include "pdf/interactive/cpdf_textsection.h"
#include "pdf/interactive/cpdf_variabletext.h"

namespace cpdf_variabletext_place_detail {

constexpr KL_FLOAT kHitTolerance = 0.0001f;

// -1 when y lies above [top, bottom] (layout space, y downwards), 1 below,
// 0 inside, with the hit tolerance.
int CompareToSpan(KL_FLOAT y, KL_FLOAT top, KL_FLOAT bottom) {
  if (top - y > kHitTolerance) return -1;
  if (y - bottom > kHitTolerance) return 1;
  return 0;
}

}  // namespace cpdf_variabletext_place_detail

CPDF_TextPlace CPDF_VariableText::GetBeginPlace() const {
  return initialized_ ? CPDF_TextPlace(0, 0, -1) : CPDF_TextPlace();
}

CPDF_TextPlace CPDF_VariableText::GetEndPlace() const {
  const KL_INT32 count = sections_.GetSize();
  return count > 0 ? sections_[count - 1]->EndPlace() : CPDF_TextPlace();
}

CPDF_TextPlace CPDF_VariableText::GetPrevPlace(const CPDF_TextPlace& place) const {
  if (place.section < 0) return GetBeginPlace();
  if (place.section >= sections_.GetSize()) return GetEndPlace();
  const CPDF_TextSection& section = *sections_[place.section];
  if (place <= section.BeginPlace()) {
    return place.section > 0 ? sections_[place.section - 1]->EndPlace() : GetBeginPlace();
  }
  if (place.line < 0) return section.BeginPlace();
  if (place.line >= section.CountLines()) return section.EndPlace();
  const CPDF_TextLine& line = *section.lines[place.line];
  if (place.char_index == line.first) return CPDF_TextPlace(place.section, place.line, -1);
  if (place.char_index > line.first)
    return CPDF_TextPlace(place.section, place.line, std::min(line.last, place.char_index - 1));
  if (place.line == 0) return place;
  return CPDF_TextPlace(place.section, place.line - 1, section.lines[place.line - 1]->last);
}

CPDF_TextPlace CPDF_VariableText::GetNextPlace(const CPDF_TextPlace& place) const {
  if (place.section < 0) return GetBeginPlace();
  if (place.section >= sections_.GetSize()) return GetEndPlace();
  const CPDF_TextSection& section = *sections_[place.section];
  if (place >= section.EndPlace()) {
    return place.section + 1 < sections_.GetSize() ? sections_[place.section + 1]->BeginPlace()
                                                   : GetEndPlace();
  }
  if (place.line < 0) return section.BeginPlace();
  if (place.line >= section.CountLines()) return section.EndPlace();
  const CPDF_TextLine& line = *section.lines[place.line];
  if (place.char_index < line.last) {
    if (place.char_index < line.first) return CPDF_TextPlace(place.section, place.line, line.first);
    return CPDF_TextPlace(place.section, place.line, place.char_index + 1);
  }
  if (place.line + 1 < section.CountLines())
    return CPDF_TextPlace(place.section, place.line + 1, -1);
  return place;
}

CPDF_TextPlace CPDF_VariableText::AdjustLineStart(const CPDF_TextPlace& place,
                                                  KL_BOOL backwards) const {
  if (place.char_index < 0 && place.line > 0)
    return backwards ? GetPrevPlace(place) : GetNextPlace(place);
  return place;
}

void CPDF_VariableText::NormalizePlace(CPDF_TextPlace& place) const {
  if (place.section < 0)
    place = GetBeginPlace();
  else if (place.section >= sections_.GetSize())
    place = GetEndPlace();
  place = AdjustLineStart(place, true);
  const CPDF_TextSection* section = sections_.GetAt(place.section);
  if (!section) return;
  const KL_INT32 line = section->FindLineOfChar(place.char_index);
  if (line >= 0) place.line = line;
}

KL_INT32 CPDF_VariableText::PlaceToIndex(const CPDF_TextPlace& requested) const {
  CPDF_TextPlace place = requested;
  NormalizePlace(place);
  const KL_INT32 count = sections_.GetSize();
  KL_INT32 index = 0;
  for (KL_INT32 i = 0; i < count && i < place.section; ++i) {
    index += sections_[i]->CountChars();
    if (i + 1 < count) ++index;
  }
  if (place.section >= 0 && place.section < count) {
    // A character index beyond the section counts as its last character.
    const KL_INT32 chars = sections_[place.section]->CountChars();
    index += std::clamp(place.char_index, -1, chars - 1) + 1;
  }
  return index;
}

CPDF_TextPlace CPDF_VariableText::IndexToPlace(KL_INT32 index) const {
  if (index <= 0) return GetBeginPlace();
  const KL_INT32 count = sections_.GetSize();
  KL_INT32 base = 0;
  for (KL_INT32 i = 0; i < count; ++i) {
    const CPDF_TextSection& section = *sections_[i];
    const KL_INT32 end = base + section.CountChars();
    if (index == end) return section.EndPlace();
    if (index < end) {
      const KL_INT32 c = index - base - 1;
      const KL_INT32 line = section.FindLineOfChar(c);
      return CPDF_TextPlace(i, line >= 0 ? line : 0, c);
    }
    base = i + 1 < count ? end + 1 : end;
  }
  return GetEndPlace();
}

CPDF_TextPlace CPDF_VariableText::PlaceInLine(KL_INT32 s, KL_INT32 l, KL_FLOAT layout_x) const {
  const CPDF_TextSection& section = *sections_[s];
  const CPDF_TextLine& line = *section.lines[l];
  return CPDF_TextPlace(s, l, section.FindCharInLine(line, layout_x - section.rect.left));
}

CPDF_TextPlace CPDF_VariableText::PlaceFromPoint(const CKL_PointF& point) const {
  using cpdf_variabletext_place_detail::CompareToSpan;
  const KL_FLOAT x = point.x - layout_rect_.left;
  const KL_FLOAT y = layout_rect_.top - point.y;
  KL_INT32 low = 0;
  KL_INT32 high = sections_.GetSize() - 1;
  while (low <= high) {
    const KL_INT32 probe = (low + high) / 2;
    const CPDF_TextSection& section = *sections_[probe];
    const int where = CompareToSpan(y, section.rect.top, section.rect.bottom);
    if (where < 0) {
      high = probe - 1;
    } else if (where > 0) {
      low = probe + 1;
    } else {
      const KL_FLOAT line_y = y - section.rect.top;
      const KL_FLOAT spacing = SectionLineSpacing(section);
      KL_INT32 line_low = 0;
      KL_INT32 line_high = section.CountLines() - 1;
      while (line_low <= line_high) {
        const KL_INT32 line_probe = (line_low + line_high) / 2;
        const CPDF_TextLine& line = *section.lines[line_probe];
        const int in_line =
            CompareToSpan(line_y, line.y - line.ascent - spacing, line.y - line.descent);
        if (in_line < 0)
          line_high = line_probe - 1;
        else if (in_line > 0)
          line_low = line_probe + 1;
        else
          return PlaceInLine(probe, line_probe, x);
      }
      return line_high < 0 ? section.BeginPlace() : section.EndPlace();
    }
  }
  if (high < 0) return GetBeginPlace();
  if (low >= sections_.GetSize()) return GetEndPlace();
  // Between two sections (stored rectangles of an outdated layout).
  return sections_[high]->EndPlace();
}

CPDF_TextPlace CPDF_VariableText::PlaceAbove(const CPDF_TextPlace& place,
                                             const CKL_PointF& point) const {
  const CPDF_TextSection* section = sections_.GetAt(place.section);
  if (!section) return place;
  KL_INT32 s = place.section;
  if (place.line > section->CountLines()) return place;
  KL_INT32 l = place.line > 0 ? place.line - 1 : -1;
  if (l < 0) {
    if (s == 0) return place;
    --s;
    l = sections_[s]->CountLines() - 1;
    if (l < 0) return place;
  }
  return PlaceInLine(s, l, point.x - layout_rect_.left);
}

CPDF_TextPlace CPDF_VariableText::PlaceBelow(const CPDF_TextPlace& place,
                                             const CKL_PointF& point) const {
  const CPDF_TextSection* section = sections_.GetAt(place.section);
  if (!section) return place;
  KL_INT32 s = place.section;
  KL_INT32 l = place.line < section->CountLines() ? std::max(place.line, -1) + 1 : place.line;
  if (l >= section->CountLines()) {
    if (s + 1 >= sections_.GetSize()) return place;
    ++s;
    l = 0;
    if (sections_[s]->CountLines() == 0) return place;
  }
  return PlaceInLine(s, l, point.x - layout_rect_.left);
}

CPDF_TextPlace CPDF_VariableText::LineStart(const CPDF_TextPlace& place) const {
  return CPDF_TextPlace(place.section, place.line, -1);
}

CPDF_TextPlace CPDF_VariableText::LineEnd(const CPDF_TextPlace& place) const {
  const CPDF_TextSection* section = sections_.GetAt(place.section);
  const CPDF_TextLine* line = section ? section->GetLine(place.line) : nullptr;
  if (!line) return place;
  return CPDF_TextPlace(place.section, place.line, line->last);
}

CPDF_TextPlace CPDF_VariableText::SectionStart(const CPDF_TextPlace& place) const {
  return CPDF_TextPlace(place.section, 0, -1);
}

CPDF_TextPlace CPDF_VariableText::SectionEnd(const CPDF_TextPlace& place) const {
  const CPDF_TextSection* section = sections_.GetAt(place.section);
  return section ? section->EndPlace() : place;
}
