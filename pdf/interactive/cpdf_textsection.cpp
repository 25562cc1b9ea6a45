#include "pdf/interactive/cpdf_textsection.h"

#include <algorithm>
#include <utility>

#include "pdf/interactive/cpdf_variabletext.h"
#include "pdf/interactive/pdf_textbreak.h"

CPDF_TextPlace CPDF_TextSection::BeginPlace() const {
  return CountLines() > 0 ? CPDF_TextPlace(place.section, 0, -1) : place;
}

CPDF_TextPlace CPDF_TextSection::EndPlace() const {
  const KL_INT32 count = CountLines();
  if (count == 0) return place;
  return CPDF_TextPlace(place.section, count - 1, lines[count - 1]->last);
}

void CPDF_TextSection::SetIndex(KL_INT32 s) {
  place = CPDF_TextPlace(s, -1, -1);
  for (KL_INT32 l = 0; l < CountLines(); ++l) lines[l]->place = CPDF_TextPlace(s, l, -1);
}

KL_INT32 CPDF_TextSection::FindLineOfChar(KL_INT32 c) const {
  KL_INT32 low = 0;
  KL_INT32 high = CountLines() - 1;
  while (low <= high) {
    const KL_INT32 probe = (low + high) / 2;
    const CPDF_TextLine& line = *lines[probe];
    if (c < line.first)
      high = probe - 1;
    else if (c > line.last)
      low = probe + 1;
    else
      return probe;
  }
  return -1;
}

KL_INT32 CPDF_TextSection::FindCharInLine(const CPDF_TextLine& line, KL_FLOAT x) const {
  // A line object may be stale after an edit; only characters that exist
  // are probed.
  const KL_INT32 first = line.first;
  const KL_INT32 last = std::min(line.last, CountChars() - 1);
  if (first < 0 || last < first) return -1;
  auto beyond_middle = [&](KL_INT32 index) {
    const CPDF_TextCharInfo& info = *chars[index];
    return x > info.x + owner_->CharWidth(info) / 2;
  };
  KL_INT32 left = first;
  KL_INT32 right = last + 1;
  KL_INT32 probe;
  while (true) {
    probe = (left + right) / 2;
    if (probe == left) break;
    if (probe == right) --probe;
    if (beyond_middle(probe))
      left = probe;
    else
      right = probe;
  }
  return beyond_middle(probe) ? probe : -1;
}

bool CPDF_TextSection::AddEmptyLine(KL_FLOAT ascent, KL_FLOAT descent) {
  std::unique_ptr<CPDF_TextLine> line(new CPDF_TextLine);
  if (!line) return false;
  line->place = CPDF_TextPlace(place.section, CountLines(), -1);
  line->ascent = ascent;
  line->descent = descent;
  return lines.Add(std::move(line));
}

bool CPDF_TextSection::InsertChar(KL_INT32 index, std::unique_ptr<CPDF_TextCharInfo> item) {
  return chars.InsertAt(index, std::move(item));
}

void CPDF_TextSection::DeleteChars(KL_INT32 first, KL_INT32 last) {
  first = std::max(first, 0);
  last = std::min(last, CountChars() - 1);
  if (last >= first) chars.RemoveAt(first, last - first + 1);
}

void CPDF_TextSection::MoveCharsTo(KL_INT32 from, CPDF_TextSection& other) {
  from = std::max(from, 0);
  const KL_INT32 count = CountChars();
  for (KL_INT32 i = from; i < count; ++i) (void)other.chars.Add(chars.Take(i));
  if (from < count) chars.RemoveAt(from, count - from);
}

void CPDF_TextSection::EmitLine(bool measuring, const SplitLine& split) {
  if (measuring) return;
  CPDF_TextLine* line = lines.GetAt(lines_in_use);
  if (!line) {
    std::unique_ptr<CPDF_TextLine> added(new CPDF_TextLine);
    line = added.get();
    if (!lines.Add(std::move(added))) return;
  }
  line->place = CPDF_TextPlace(place.section, lines_in_use, -1);
  line->char_count = split.count;
  line->first = split.count > 0 ? split.first : -1;
  line->last = split.count > 0 ? split.first + split.count - 1 : -1;
  line->width = split.width;
  line->ascent = split.ascent;
  line->descent = split.descent;
  ++lines_in_use;
}

CKL_FloatRect CPDF_TextSection::Split(bool measuring, KL_FLOAT size,
                                      const CPDF_TextCharMeasure* measures) {
  const CPDF_VariableText& vt = *owner_;
  KL_FLOAT available = vt.LayoutWidth() - vt.SectionIndent(*this);
  if (!(available > 0)) available = 0;
  const KL_FLOAT spacing = vt.SectionLineSpacing(*this);
  const KL_INT32 count = CountChars();
  if (count == 0) {
    KL_FLOAT ascent;
    KL_FLOAT descent;
    if (measuring) {
      ascent = vt.FontAscent(vt.DefaultFontIndex(), size);
      descent = vt.FontDescent(vt.DefaultFontIndex(), size);
    } else {
      vt.EmptyLineMetrics(*this, ascent, descent);
    }
    EmitLine(measuring, SplitLine{-1, 0, 0, ascent, descent});
    return CKL_FloatRect(0, 0, spacing + ascent - descent, 0);
  }

  const bool wrap = vt.IsWordWrap() && available > 0;
  KL_FLOAT height = 0;
  KL_FLOAT widest = 0;
  auto finish_line = [&](KL_INT32 first, KL_INT32 n, KL_FLOAT width, KL_FLOAT ascent,
                         KL_FLOAT descent) {
    EmitLine(measuring, SplitLine{first, n, width, ascent, descent});
    height += spacing + ascent - descent;
    widest = std::max(widest, width);
  };

  auto classes_at = [&](KL_INT32 index) {
    return measuring ? measures[index].classes : PDF_GetTextCharClasses(chars[index]->character);
  };

  KL_INT32 start = 0;
  KL_FLOAT w = 0, a = 0, d = 0;
  KL_INT32 n = 0, candidates = 0;
  KL_INT32 b = 0;
  KL_FLOAT bw = 0, ba = 0, bd = 0;
  bool after_open = false;
  KL_INT32 metrics_font = -1;
  KL_FLOAT metrics_size = -1;
  KL_FLOAT metrics_ascent = vt.FontAscent(metrics_font, metrics_size);
  KL_FLOAT metrics_descent = vt.FontDescent(metrics_font, metrics_size);
  // Classes of character i - 1; a walk that goes back to b reclassifies.
  KL_UINT32 prev_classes = 0;
  KL_INT32 i = 0;
  while (i < count) {
    const CPDF_TextCharInfo& info = *chars[i];
    const KL_FLOAT width =
        measuring ? vt.MeasuredWidth(measures[i].advance, info, size) : vt.CharWidth(info);
    const KL_INT32 font = vt.CharFontIndex(info);
    const KL_FLOAT font_size = measuring ? size : vt.CharFontSize(info, true);
    // Runs of one font at one size are the rule: ask the provider once.
    if (font != metrics_font || font_size != metrics_size) {
      metrics_font = font;
      metrics_size = font_size;
      metrics_ascent = vt.FontAscent(font, font_size);
      metrics_descent = vt.FontDescent(font, font_size);
    }
    const KL_FLOAT ascent = metrics_ascent;
    const KL_FLOAT descent = metrics_descent;
    a = std::max(a, ascent);
    d = std::min(d, descent);

    const KL_UINT32 classes = classes_at(i);
    const KL_UINT32 before = prev_classes;
    prev_classes = classes;
    bool candidate = false;
    if (after_open) {
      if (!(classes & (PDFVT_CLASS_SPACE | PDFVT_CLASS_OPEN_BRACKET))) after_open = false;
    } else if (classes & PDFVT_CLASS_OPEN_BRACKET) {
      after_open = true;
      candidate = true;
    } else {
      candidate = i > 0 && PDF_IsTextBreakAllowedByClasses(before, classes);
    }
    if (candidate) {
      if (n > 0) ++candidates;
      b = i;
      bw = w;
      ba = a;
      bd = d;
    }

    ++n;
    if (wrap && w + width > available) {
      if (candidates > 0) {
        i = b;
        prev_classes = classes_at(i - 1);
        w = bw;
        a = ba;
        d = bd;
      } else if (n == 1) {
        ++i;
        w = width;
      } else {
        prev_classes = classes_at(i - 1);
      }
      finish_line(start, i - start, w, a, d);
      w = a = d = 0;
      n = candidates = 0;
      after_open = false;
      start = i;
      continue;
    }
    w += width;
    ++i;
  }
  if (start < count) finish_line(start, count - start, w, a, d);
  return CKL_FloatRect(0, widest, height, 0);
}

CKL_FloatRect CPDF_TextSection::PositionLines(const CKL_FloatRect& split) {
  const CPDF_VariableText& vt = *owner_;
  const KL_FLOAT indent = vt.SectionIndent(*this);
  const KL_FLOAT spacing = vt.SectionLineSpacing(*this);
  const KL_INT32 alignment = vt.SectionAlignment(*this);
  const KL_FLOAT available = std::max<KL_FLOAT>(0, vt.LayoutWidth() - indent);
  auto offset = [&](KL_FLOAT width) -> KL_FLOAT {
    if (alignment == PDFVT_ALIGN_CENTER) return (available - width) / 2;
    if (alignment == PDFVT_ALIGN_RIGHT) return available - width;
    return 0;
  };
  const KL_FLOAT section_width = split.right - split.left;
  const KL_FLOAT x0 = offset(section_width);
  KL_FLOAT y = 0;
  for (KL_INT32 l = 0; l < lines_in_use; ++l) {
    CPDF_TextLine& line = *lines[l];
    const KL_FLOAT baseline = y + spacing + line.ascent;
    line.x = indent + offset(line.width) - x0;
    line.y = baseline;
    KL_FLOAT x = line.x;
    for (KL_INT32 c = std::max(line.first, 0); c <= line.last && c < CountChars(); ++c) {
      CPDF_TextCharInfo& info = *chars[c];
      info.x = x;
      x += vt.CharWidth(info);
      info.y = baseline;
      if (vt.IsRichText() && info.props) {
        if (info.props->script == PDFVT_SCRIPT_SUPER)
          info.y = baseline - vt.CharAscent(info, false);
        else if (info.props->script == PDFVT_SCRIPT_SUB)
          info.y = baseline - vt.CharDescent(info, false);
      }
    }
    y = baseline - line.descent;
  }
  line_count = lines_in_use;
  return CKL_FloatRect(x0, x0 + section_width, split.bottom, 0);
}

CKL_FloatRect CPDF_TextSection::Typeset() {
  // Comb layout leaves tails on the characters; ordinary lines have none.
  for (KL_INT32 c = 0; c < CountChars(); ++c) chars[c]->tail = 0;
  lines_in_use = 0;
  const CKL_FloatRect split = Split(false, 0, nullptr);
  lines.RemoveAt(lines_in_use, CountLines() - lines_in_use);
  return PositionLines(split);
}

CKL_FloatRect CPDF_TextSection::Measure(KL_FLOAT size,
                                        std::vector<CPDF_TextCharMeasure>& measures) {
  // The search for an automatic size measures the same characters at each
  // candidate size: what does not scale is asked of the font once.
  const KL_INT32 count = CountChars();
  if (measures.empty() && count > 0) {
    measures.reserve(static_cast<size_t>(count));
    for (KL_INT32 i = 0; i < count; ++i) {
      const CPDF_TextCharInfo& info = *chars[i];
      measures.push_back({owner_->MeasureAdvance(info), PDF_GetTextCharClasses(info.character)});
    }
  }
  return Split(true, size, measures.data());
}

CKL_FloatRect CPDF_TextSection::LayoutComb() {
  // Comb cells hold every character on one line: a section made since the
  // last layout has none yet, one laid out as ordinary text may have more.
  if (CountLines() == 0 && !AddEmptyLine(0, 0)) return CKL_FloatRect();
  if (CountLines() > 1) lines.RemoveAt(1, CountLines() - 1);
  CPDF_TextLine* line = lines.GetAt(0);
  line->place = CPDF_TextPlace(place.section, 0, -1);
  const CPDF_VariableText& vt = *owner_;
  const KL_INT32 cells = vt.GetCombCells() > 0 ? vt.GetCombCells() : 1;
  const KL_FLOAT cell_width = vt.LayoutWidth() / cells;
  KL_FLOAT ascent = vt.FontAscent(vt.DefaultFontIndex(), vt.GetFontSize());
  KL_FLOAT descent = vt.FontDescent(vt.DefaultFontIndex(), vt.GetFontSize());
  const KL_FLOAT line_y = vt.SectionLineSpacing(*this) + ascent;
  const KL_INT32 count = CountChars();
  KL_INT32 start = 0;
  const KL_INT32 alignment = vt.SectionAlignment(*this);
  if (alignment == PDFVT_ALIGN_CENTER)
    start = (cells - count) / 2;
  else if (alignment == PDFVT_ALIGN_RIGHT)
    start = cells - count;
  const KL_INT32 shown = std::min(count, cells);
  KL_FLOAT right_edge = 0;
  for (KL_INT32 i = 0; i < shown; ++i) {
    CPDF_TextCharInfo& info = *chars[i];
    info.tail = 0;
    const KL_FLOAT width = vt.CharWidth(info);
    info.x = (start + i + 0.5f) * cell_width - width / 2;
    info.y = line_y;
    if (i + 1 < shown) {
      CPDF_TextCharInfo& next = *chars[i + 1];
      next.tail = 0;
      info.tail = std::max<KL_FLOAT>(0, cell_width - (width + vt.CharWidth(next)) / 2);
    }
    ascent = std::max(ascent, vt.CharAscent(info, true));
    descent = std::min(descent, vt.CharDescent(info, true));
    right_edge = info.x + width;
  }
  line->char_count = count;
  line->first = 0;
  line->last = count - 1;
  line->x = shown > 0 ? chars[0]->x : 0;
  line->y = line_y;
  line->width = right_edge - line->x;
  line->ascent = ascent;
  line->descent = descent;
  line_count = 1;
  return CKL_FloatRect(0, right_edge, line_y - descent, 0);
}
