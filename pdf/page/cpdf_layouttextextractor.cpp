#include "pdf/page/cpdf_layouttextextractor.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/ckl_bytestring.h"
#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "base/kl_encoding.h"
#include "pdf/page/content/cpdf_contentloader.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/cpdf_formobject.h"
#include "pdf/page/cpdf_formxobject.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/cpdf_pagechars.h"
#include "pdf/page/cpdf_textobject.h"
#include "pdf/page/fonttables/pdf_unicodetoascii.h"

namespace pdf_layouttext {

struct Column {
  KL_FLOAT x = 0;
  KL_INT32 members = 0;
  KL_INT32 unused = -1;
};

struct Segment {
  std::u16string text;
  KL_FLOAT left = 0;
  KL_FLOAT right = 0;
  KL_FLOAT char_width = 0;
  KL_FLOAT top = 0;
  KL_FLOAT bottom = 0;
  KL_FLOAT vert_size = 0;
  Column* column = nullptr;
};

struct Line {
  KL_FLOAT key = 0;
  KL_FLOAT top = -100000;
  KL_FLOAT bottom = 100000;
  KL_FLOAT height = 0;
  std::vector<Segment> segments;  // by left x
};

// Whether two rectangles meet, edges included (a degenerate box, as of a
// text object of spaces, still meets the box it lies in).
bool Touches(const CKL_FloatRect& a, const CKL_FloatRect& b) {
  CKL_FloatRect p = a;
  CKL_FloatRect q = b;
  p.Normalize();
  q.Normalize();
  return q.left <= p.right && q.right >= p.left && q.bottom <= p.top && q.top >= p.bottom;
}

class Extractor {
 public:
  explicit Extractor(KL_DWORD flags) : align_((flags & 2) != 0), numeric_((flags & 4) != 0) {}

  // Characters wholly outside the box are left out; without a box all are
  // taken. Borrowed: valid until Finish.
  void SetPageBox(const CKL_FloatRect* box) { page_box_ = box; }

  void AddTextObject(CPDF_TextObject* object);
  void Finish(KL_INT32 grid_width, CKL_WideStringArray& out);

 private:
  void AddVerticalText(CPDF_TextObject* object, CPDF_Font* font, KL_FLOAT space_width);
  void AddSegment(CPDF_Font* font, const CKL_ByteString& codes, Segment seg, KL_FLOAT key);
  void SortSegments();
  void JoinSegments();
  void JoinLines();
  KL_INT32 WidenGrid(KL_INT32 grid_width) const;
  // The character cell where a segment's text starts.
  size_t Cell(const Segment& seg, KL_FLOAT span, KL_INT32 grid_width) const;
  void FindColumns();

  bool align_;
  bool numeric_;
  const CKL_FloatRect* page_box_ = nullptr;
  // Text of vertical fonts, laid out on its own with the page turned a
  // quarter clockwise: columns become lines, right to left, each read down.
  std::unique_ptr<Extractor> vertical_;
  std::list<Line> lines_;  // by key, largest first
  // The lines by key while segments arrive (keys that are numbers).
  std::map<KL_FLOAT, std::list<Line>::iterator, std::greater<>> line_index_;
  std::vector<std::unique_ptr<Column>> columns_;
  KL_FLOAT min_x_ = 1000000;
  KL_FLOAT max_x_ = 0;
};

void Extractor::AddSegment(CPDF_Font* font, const CKL_ByteString& codes, Segment seg,
                           KL_FLOAT key) {
  const CKL_ByteStringView bytes = codes;
  KL_INT32 pos = 0;
  while (pos < bytes.GetLength()) {
    const KL_INT32 before = pos;
    const KL_DWORD code = font->NextCode(bytes, pos);
    if (pos <= before) break;
    const CKL_WideString text = font->GetUnicodeForCode(code);
    // A code mapped to U+0000 has no text; kept, it would end the line's
    // string early for every reader of it.
    for (int i = 0; i < text.GetLength(); ++i) {
      if (text[i]) seg.text.push_back(text[i]);
    }
  }
  std::list<Line>::iterator it;
  if (std::isnan(key)) {
    // Equal to no other key: a line of its own.
    it = lines_.insert(lines_.begin(), Line{});
    it->key = key;
  } else {
    auto at = line_index_.lower_bound(key);  // the first key not above it
    if (at != line_index_.end() && at->first == key) {
      it = at->second;
    } else {
      it = lines_.insert(at == line_index_.end() ? lines_.end() : at->second, Line{});
      it->key = key;
      line_index_.emplace_hint(at, key, it);
    }
  }
  Line& line = *it;
  line.top = std::max(line.top, seg.top);
  line.bottom = std::min(line.bottom, seg.bottom);
  line.height = std::max(line.height, seg.vert_size);
  // Put in order by left x once all have arrived (SortSegments).
  line.segments.push_back(std::move(seg));
}

// Orders by left x; segments of equal left x keep their arrival order. A
// left x that is not a number sorts last.
bool LeftBefore(const Segment& a, const Segment& b) {
  const KL_FLOAT inf = std::numeric_limits<KL_FLOAT>::infinity();
  return (std::isnan(a.left) ? inf : a.left) < (std::isnan(b.left) ? inf : b.left);
}

void Extractor::SortSegments() {
  line_index_.clear();
  for (Line& line : lines_)
    std::stable_sort(line.segments.begin(), line.segments.end(), LeftBefore);
}

// The mean advance, in thousandths of the font size, of the glyphs the
// object shows: the estimate of the space of a font without one.
KL_FLOAT MeanAdvance(CPDF_TextObject* object, CPDF_Font* font) {
  KL_FLOAT sum = 0;
  KL_INT32 count = 0;
  for (KL_INT32 i = 0; i < object->CountItems(); ++i) {
    const KL_DWORD code = object->GetCode(i);
    if (code == CPDF_TextObject::kMarker) continue;
    sum += static_cast<KL_FLOAT>(font->CodeAdvance(code, 0));
    ++count;
  }
  return count ? sum / static_cast<KL_FLOAT>(count) : 0;
}

void Extractor::AddTextObject(CPDF_TextObject* object) {
  const CPDF_TextStateParams* state = object->text_state_.GetObject();
  CPDF_Font* font = state ? state->font_ : nullptr;
  if (!font || object->CountItems() == 0) return;
  const KL_FLOAT size = state->font_size_;
  const KL_FLOAT h = state->HorizontalFontSize();
  const KL_FLOAT v = state->VerticalFontSize();
  KL_FLOAT space_width = PDF_SpaceWidth(font, h);
  // A gap inside one object wider than half a space starts a new segment;
  // the segments then join with or without a space by the gap rules.
  // Without a space of its own a font's space is estimated from its glyphs,
  // about half the size in most fonts; half of that let a tightly justified
  // line's word gaps through unseen (TeX's fonts have no space and TeX sets
  // word gaps of a fifth of the size), so the break is measured against a
  // quarter of the size at most.
  KL_FLOAT break_width = space_width;
  if (space_width == 0) {
    space_width = MeanAdvance(object, font) * h / 1000;
    if (space_width == 0) space_width = h / 4;
    break_width = std::min(space_width, h / 4);
  }

  if (font->GetFontType() == CPDF_Font::kCIDFont && font->IsVertical()) {
    AddVerticalText(object, font, space_width);
    return;
  }
  if (state->BaselineAngle() != 0) {
    CKL_Matrix text_matrix;
    object->BuildTextMatrix(text_matrix);
    for (KL_INT32 i = 0; i < object->CountItems(); ++i) {
      KL_DWORD code;
      KL_FLOAT x;
      KL_FLOAT y;
      object->CharAt(i, code, x, y);
      if (code == CPDF_TextObject::kMarker) continue;
      PDF_FontRect box;
      font->CodeBox(code, box, 0);
      KL_FLOAT left = x + box.left * size / 1000;
      KL_FLOAT right = x + box.right * size / 1000;
      KL_FLOAT top = y + box.top * size / 1000;
      KL_FLOAT bottom = y + box.bottom * size / 1000;
      text_matrix.TransformRect(left, right, top, bottom);
      if (page_box_ && !Touches(*page_box_, CKL_FloatRect(left, right, bottom, top))) continue;
      KL_FLOAT ox = x;
      KL_FLOAT oy = y;
      text_matrix.TransformPoint(ox, oy);
      Segment seg;
      seg.left = left;
      seg.right = right;
      seg.top = top;
      seg.bottom = bottom;
      seg.char_width = space_width;
      seg.vert_size = v;
      CKL_ByteString codes;
      font->AppendCodeBytes(codes, code);
      AddSegment(font, codes, std::move(seg), oy);
    }
    return;
  }

  const KL_INT32 char_count = object->CharCount();
  std::vector<KL_FLOAT> extents(static_cast<size_t>(char_count) * 2 + 2, 0);
  object->GetCharExtents(extents.data());
  const KL_FLOAT scale = size != 0 ? h / size : 1;
  CKL_ByteString codes;
  int pending_spaces = 0;
  KL_FLOAT seg_start = 0;
  KL_FLOAT seg_end = 0;
  KL_FLOAT prev_start = 0;
  KL_FLOAT prev_end = 0;
  bool have_prev = false;
  auto close = [&]() {
    if (codes.GetLength() == 0) return;
    Segment seg;
    seg.left = seg_start;
    seg.right = seg_end;
    seg.char_width = space_width;
    seg.top = object->top_;
    seg.bottom = object->bottom_;
    seg.vert_size = v;
    AddSegment(font, codes, std::move(seg), object->GetPosY());
    codes = CKL_ByteString();
  };
  KL_INT32 k = 0;
  for (KL_INT32 i = 0; i < object->CountItems(); ++i) {
    const KL_DWORD code = object->GetCode(i);
    if (code == CPDF_TextObject::kMarker) continue;
    const KL_FLOAT start = extents[2 * static_cast<size_t>(k)] * scale + object->left_;
    const KL_FLOAT end = extents[2 * static_cast<size_t>(k) + 1] * scale + object->left_;
    ++k;
    if (page_box_ && !Touches(*page_box_, CKL_FloatRect(std::min(start, end), std::max(start, end),
                                                        object->bottom_, object->top_))) {
      continue;
    }
    if (have_prev && (start < prev_start || start - prev_end > break_width / 2)) {
      close();
      pending_spaces = 0;
    }
    have_prev = true;
    prev_start = start;
    prev_end = end;
    if (code == 32) {
      ++pending_spaces;
      continue;
    }
    if (pending_spaces >= 2) {
      close();
    } else if (pending_spaces == 1 && codes.GetLength() > 0) {
      font->AppendCodeBytes(codes, 32);
    }
    if (codes.GetLength() == 0) seg_start = start;
    font->AppendCodeBytes(codes, code);
    seg_end = end;
    pending_spaces = 0;
  }
  close();
}

void Extractor::AddVerticalText(CPDF_TextObject* object, CPDF_Font* font, KL_FLOAT space_width) {
  const CPDF_TextStateParams* state = object->text_state_.GetObject();
  const KL_FLOAT size = state->font_size_;
  if (!vertical_) vertical_ = std::make_unique<Extractor>((align_ ? 2 : 0) | (numeric_ ? 4 : 0));
  CKL_Matrix text_matrix;
  object->BuildTextMatrix(text_matrix);
  // The column's line: the x where the text starts, as every glyph of the
  // object hangs centred below it.
  KL_FLOAT key = 0;
  KL_FLOAT key_y = 0;
  text_matrix.TransformPoint(key, key_y);
  // Down the column a glyph takes its whole advance, as a horizontal glyph
  // does along its line: the gaps between the ink of narrow glyphs would
  // read as spaces.
  std::vector<KL_FLOAT> extents(static_cast<size_t>(object->CharCount()) * 2 + 2, 0);
  object->GetCharExtents(extents.data());
  size_t k = 0;
  for (KL_INT32 i = 0; i < object->CountItems(); ++i) {
    KL_DWORD code;
    KL_FLOAT x;
    KL_FLOAT y;
    object->CharAt(i, code, x, y);
    if (code == CPDF_TextObject::kMarker) continue;
    if (2 * k + 1 >= extents.size()) break;
    PDF_FontRect box;
    font->CodeBox(code, box, 0);
    KL_FLOAT left = x + box.left * size / 1000;
    KL_FLOAT right = x + box.right * size / 1000;
    KL_FLOAT top = extents[2 * k];
    KL_FLOAT bottom = extents[2 * k + 1];
    ++k;
    text_matrix.TransformRect(left, right, top, bottom);
    if (page_box_ && !Touches(*page_box_, CKL_FloatRect(left, right, bottom, top))) continue;
    // Turned: down the page is along the line, leftwards down the lines.
    Segment seg;
    seg.left = -std::max(top, bottom);
    seg.right = -std::min(top, bottom);
    seg.top = std::max(left, right);
    seg.bottom = std::min(left, right);
    seg.char_width = space_width;
    seg.vert_size = state->HorizontalFontSize();
    CKL_ByteString codes;
    font->AppendCodeBytes(codes, code);
    vertical_->AddSegment(font, codes, std::move(seg), key);
  }
}

void Extractor::JoinSegments() {
  for (Line& line : lines_) {
    std::vector<Segment>& segs = line.segments;
    if (segs.empty()) continue;
    // Each segment joins the one kept before it or is kept after it.
    size_t kept = 0;
    for (size_t i = 1; i < segs.size(); ++i) {
      Segment& left = segs[kept];
      Segment& right = segs[i];
      const KL_FLOAT width = left.char_width != 0 ? left.char_width : right.char_width;
      const KL_FLOAT gap = right.left - left.right;
      if (!(gap < 2 * width)) {
        if (++kept != i) segs[kept] = std::move(right);
        continue;
      }
      if (gap > 1.5f * width) {
        left.text += u"  ";
      } else if (gap > width / 3) {
        left.text += u" ";
      }
      left.text += right.text;
      left.right = right.right;
      if (right.char_width != 0) left.char_width = right.char_width;
      left.top = std::max(left.top, right.top);
      left.bottom = std::min(left.bottom, right.bottom);
    }
    segs.resize(kept + 1);
  }
}

// Whether a segment of one line overlaps one of the other horizontally by
// half the character width of either.
bool SegmentsOverlap(const std::vector<Segment>& a, const std::vector<Segment>& b) {
  auto overlap = [](const Segment& s, const Segment& t) {
    const KL_FLOAT h_overlap = std::min(s.right, t.right) - std::max(s.left, t.left);
    return h_overlap >= s.char_width / 2 || h_overlap >= t.char_width / 2;
  };
  // Segments in order, apart from one another and of positive width and
  // character width (as joining leaves them on ordinary pages): only
  // neighbours in a sweep can overlap.
  auto ordered = [](const std::vector<Segment>& segs) {
    for (size_t i = 0; i < segs.size(); ++i) {
      if (!(segs[i].left <= segs[i].right) || !(segs[i].char_width > 0)) return false;
      if (i + 1 < segs.size() && !(segs[i].right < segs[i + 1].left)) return false;
    }
    return true;
  };
  if (ordered(a) && ordered(b)) {
    for (size_t i = 0, j = 0; i < a.size() && j < b.size();) {
      if (overlap(a[i], b[j])) return true;
      if (a[i].right < b[j].right) {
        ++i;
      } else {
        ++j;
      }
    }
    return false;
  }
  for (const Segment& s : a) {
    for (const Segment& t : b) {
      if (overlap(s, t)) return true;
    }
  }
  return false;
}

void Extractor::JoinLines() {
  if (lines_.empty()) return;
  auto prev = lines_.begin();
  for (auto it = std::next(prev); it != lines_.end();) {
    const KL_FLOAT overlap = std::min(prev->top, it->top) - std::max(prev->bottom, it->bottom);
    const KL_FLOAT range_prev = prev->top - prev->bottom;
    const KL_FLOAT range_cur = it->top - it->bottom;
    const bool join = (overlap >= range_prev / 2 || overlap >= range_cur / 2) &&
                      !SegmentsOverlap(prev->segments, it->segments);
    if (!join) {
      prev = it++;
      continue;
    }
    // Each moved segment goes after the kept ones of the same left x.
    std::vector<Segment> merged;
    merged.reserve(prev->segments.size() + it->segments.size());
    std::merge(std::make_move_iterator(prev->segments.begin()),
               std::make_move_iterator(prev->segments.end()),
               std::make_move_iterator(it->segments.begin()),
               std::make_move_iterator(it->segments.end()), std::back_inserter(merged), LeftBefore);
    prev->segments.swap(merged);
    prev->top = std::max(prev->top, it->top);
    prev->bottom = std::min(prev->bottom, it->bottom);
    prev->height = std::max(prev->height, it->height);
    it = lines_.erase(it);
  }
}

KL_INT32 Extractor::WidenGrid(KL_INT32 grid_width) const {
  std::vector<KL_INT32> capacities;
  for (const Line& line : lines_) {
    KL_FLOAT w = 0;
    KL_INT32 c = 0;
    KL_INT32 s = 0;
    for (const Segment& seg : line.segments) {
      if (seg.right - seg.left > 0.002f) {
        w += seg.right - seg.left;
        c += static_cast<KL_INT32>(seg.text.size());
        ++s;
      }
    }
    if (c == 0 || w <= 0) continue;
    double capacity = (static_cast<double>(max_x_) - min_x_) / (w / c);
    if (!(capacity <= 1000)) capacity = 1000;  // also when not a number
    capacity = std::max(capacity, static_cast<double>(c + s));
    capacities.push_back(static_cast<KL_INT32>(capacity));
  }
  KL_INT64 sum = 0;
  KL_INT32 count = 0;
  KL_INT32 largest = 0;
  for (KL_INT32 cap : capacities) {
    if (cap == 0) continue;
    sum += cap;
    ++count;
    largest = std::max(largest, cap);
  }
  if (count == 0) return grid_width;
  const auto mean = static_cast<KL_INT32>(static_cast<double>(sum) / count + 0.5);
  return std::max(grid_width, std::min(largest, mean * 6 / 5));
}

void Extractor::FindColumns() {
  // The columns by x, to find the first one (in order of creation) within 1
  // of a right edge without a scan of them all.
  std::multimap<KL_FLOAT, size_t> by_x;
  auto index = [&by_x](const Column& column, size_t number) {
    if (!std::isnan(column.x)) by_x.emplace(column.x, number);
  };
  auto join = [&](KL_FLOAT x) -> size_t {
    size_t found = columns_.size();
    if (std::isnan(x)) return found;
    for (auto it = by_x.lower_bound(x - 1); it != by_x.end() && it->first <= x + 1; ++it) {
      if (std::fabs(it->first - x) <= 1) found = std::min(found, it->second);
    }
    return found;
  };
  auto unindex = [&by_x](const Column& column, size_t number) {
    if (std::isnan(column.x)) return;
    auto [first, last] = by_x.equal_range(column.x);
    for (auto it = first; it != last; ++it) {
      if (it->second == number) {
        by_x.erase(it);
        return;
      }
    }
  };
  for (const Line& line : lines_) {
    for (const Segment& seg : line.segments) {
      const size_t number = join(seg.right);
      if (number < columns_.size()) {
        Column& column = *columns_[number];
        unindex(column, number);
        column.x = (column.x * column.members + seg.right) / (column.members + 1);
        ++column.members;
        index(column, number);
      } else {
        auto fresh = std::make_unique<Column>();
        fresh->x = seg.right;
        fresh->members = 1;
        index(*fresh, columns_.size());
        columns_.push_back(std::move(fresh));
      }
    }
  }
  const KL_INT32 min_members = static_cast<KL_INT32>(lines_.size()) / 4;
  columns_.erase(std::remove_if(columns_.begin(), columns_.end(),
                                [&](const auto& column) { return column->members < min_members; }),
                 columns_.end());
  by_x.clear();
  for (size_t i = 0; i < columns_.size(); ++i) index(*columns_[i], i);
  for (Line& line : lines_) {
    for (Segment& seg : line.segments) {
      const bool numeric =
          !seg.text.empty() && std::all_of(seg.text.begin(), seg.text.end(), [](char16_t c) {
            return (c >= u'0' && c <= u'9') || c == u' ' || c == u'+' || c == u'-' || c == u'.';
          });
      const size_t number = numeric ? join(seg.right) : columns_.size();
      if (number < columns_.size()) seg.column = columns_[number].get();
    }
  }
}

size_t Extractor::Cell(const Segment& seg, KL_FLOAT span, KL_INT32 grid_width) const {
  if (!(span > 0)) return 0;
  // In double and clamped: a segment outside the text's span (a column's
  // mean, a glyph drawn backwards) would otherwise ask for any number of
  // cells, or overflow the conversion.
  const auto length = static_cast<double>(seg.text.size());
  const double x = seg.column ? seg.column->x : seg.left;
  double cell = std::floor((x - min_x_) * grid_width / span + 0.5);
  cell = std::min(cell, std::max(0.0, static_cast<double>(grid_width)) + length);
  if (seg.column) cell -= length;
  return cell > 0 ? static_cast<size_t>(cell) : 0;
}

void Extractor::Finish(KL_INT32 grid_width, CKL_WideStringArray& out) {
  SortSegments();
  for (const Line& line : lines_) {
    for (const Segment& seg : line.segments) {
      if (!seg.text.empty()) {
        min_x_ = std::min(min_x_, seg.left);
        break;
      }
    }
    for (auto it = line.segments.rbegin(); it != line.segments.rend(); ++it) {
      if (!it->text.empty()) {
        max_x_ = std::max(max_x_, it->right);
        break;
      }
    }
  }
  JoinSegments();
  JoinLines();
  if (align_) grid_width = WidenGrid(grid_width);
  JoinSegments();
  if (numeric_) FindColumns();

  const KL_FLOAT span = max_x_ - min_x_;
  const Line* previous = nullptr;
  for (const Line& line : lines_) {
    if (previous) {
      const KL_FLOAT distance = previous->key - line.key;
      if (distance >= 1.5f * line.height || distance >= 1.5f * previous->height) {
        out.Add(CKL_WideString());
      }
    }
    previous = &line;
    std::u16string text;
    for (const Segment& seg : line.segments) {
      // A segment without text (glyphs without Unicode) has no cell: it
      // could lie anywhere, outside the span the grid covers.
      if (seg.text.empty()) {
        if (text.empty() || text.back() != u' ') text += u' ';
        continue;
      }
      text.resize(std::max(text.size(), Cell(seg, span, grid_width)), u' ');
      text += seg.text;
      text += u' ';
    }
    out.Add(CKL_WideString(text.data(), static_cast<int>(text.size())));
  }
  // Vertical text follows the page's horizontal text.
  if (vertical_) vertical_->Finish(grid_width, out);
}

// Forms nested deeper are left out.
constexpr int kMaxFormDepth = 32;

// Maps the objects of every form (nested ones too) into the space of the
// list that holds it, leaving the forms' matrices at identity (the page is a
// private copy). A form's text then has its direction on the page.
void FlattenForms(CPDF_PageObjectList* list, int depth) {
  KL_POSITION pos = list->GetFirstObjectPosition();
  while (pos) {
    CPDF_PageObject* object = list->GetNextObject(pos);
    if (!object || object->GetType() != CPDF_PageObject::kForm) continue;
    auto* form = static_cast<CPDF_FormObject*>(object);
    if (!form->form_ || depth >= kMaxFormDepth) continue;
    form->form_->TransformAll(form->form_matrix_);
    form->form_matrix_ = CKL_Matrix();
    FlattenForms(form->form_.get(), depth + 1);
  }
}

// Takes the text objects of a list and of its forms, which FlattenForms has
// mapped into the page, under the matrix the page turn left on them.
void Collect(Extractor& extractor, CPDF_PageObjectList* list, const CKL_FloatRect& page_box,
             bool take_all, int depth) {
  KL_POSITION pos = list->GetFirstObjectPosition();
  while (pos) {
    CPDF_PageObject* object = list->GetNextObject(pos);
    if (!object) continue;
    if (object->GetType() == CPDF_PageObject::kForm) {
      auto* form = static_cast<CPDF_FormObject*>(object);
      if (!form->form_ || depth >= kMaxFormDepth) continue;
      form->form_->TransformAll(form->form_matrix_);
      form->form_matrix_ = CKL_Matrix();
      Collect(extractor, form->form_.get(), page_box, take_all, depth + 1);
      continue;
    }
    if (object->GetType() != CPDF_PageObject::kText) continue;
    // An object partly on the page gives the characters that are on it.
    if (!take_all && !Touches(page_box, object->GetBBox())) continue;
    extractor.AddTextObject(static_cast<CPDF_TextObject*>(object));
  }
}

// Counts the text objects of a list and its forms: in total, and those
// whose baseline runs at 90, 180 and 270 degrees.
void CountTurns(CPDF_PageObjectList* list, int depth, KL_INT32& total, KL_INT32 (&counts)[3]) {
  KL_POSITION pos = list->GetFirstObjectPosition();
  while (pos) {
    CPDF_PageObject* object = list->GetNextObject(pos);
    if (!object) continue;
    if (object->GetType() == CPDF_PageObject::kForm) {
      auto* form = static_cast<CPDF_FormObject*>(object);
      if (form->form_ && depth < kMaxFormDepth)
        CountTurns(form->form_.get(), depth + 1, total, counts);
      continue;
    }
    if (object->GetType() != CPDF_PageObject::kText) continue;
    ++total;
    const CPDF_TextStateParams* state = object->text_state_.GetObject();
    if (!state) continue;
    const KL_FLOAT angle = state->BaselineAngle();
    if (angle == 0) continue;
    auto degrees = static_cast<KL_INT32>(std::lround(angle * 180 / 3.14159265358979));
    degrees = ((degrees % 360) + 360) % 360;
    if (degrees == 90) ++counts[0];
    if (degrees == 180) ++counts[1];
    if (degrees == 270) ++counts[2];
  }
}

void TurnPage(CPDF_Page& page, CKL_FloatRect& page_box) {
  KL_INT32 total = 0;
  KL_INT32 counts[3] = {0, 0, 0};
  CountTurns(&page, 0, total, counts);
  const KL_INT32 t = total * 2 / 3;
  const KL_FLOAT w = page.GetPageWidth();
  const KL_FLOAT h = page.GetPageHeight();
  CKL_Matrix matrix;
  if (counts[0] > t) {
    matrix = CKL_Matrix(0, -1, 1, 0, 0, h);
  } else if (counts[1] > t) {
    matrix = CKL_Matrix(-1, 0, 0, -1, w, h);
  } else if (counts[2] > t) {
    matrix = CKL_Matrix(0, 1, -1, 0, w, 0);
  } else {
    return;
  }
  page.TransformAll(matrix);
  page_box.Transform(matrix);
}

}  // namespace pdf_layouttext

void PDF_ExtractPageText(CKL_WideStringArray& lines, CPDF_Document* document,
                         CPDF_Dictionary* page_dict, KL_INT32 grid_width, KL_DWORD flags) {
  lines.RemoveAll();
  if (!page_dict) return;
  CPDF_Page page;
  page.Bind(document, page_dict, true);
  CPDF_ContentParseFlags parse_flags;
  parse_flags.text_only = 1;
  parse_flags.decode_inline_images = 0;
  page.ParseAll(&parse_flags);
  CKL_FloatRect page_box = page.GetPageBox();
  pdf_layouttext::FlattenForms(&page, 0);
  if (flags & 1) pdf_layouttext::TurnPage(page, page_box);
  pdf_layouttext::Extractor extractor(flags);
  if (!(flags & 16)) extractor.SetPageBox(&page_box);
  pdf_layouttext::Collect(extractor, &page, page_box, (flags & 16) != 0, 0);
  extractor.Finish(grid_width, lines);
}

void PDF_WideCharToCodePage(CKL_ByteString& out, KL_WCHAR c, KL_INT32 code_page,
                            const char* default_text) {
  if (code_page != 0) {
    // At most 10 bytes: no code page needs more for one UTF-16 unit.
    char bytes[10];
    KL_BOOL replaced = false;
    const char16_t unit = c;
    const int n = KL_WideToMultiByte(code_page, CKL_WideStringView(&unit, 1), bytes,
                                     static_cast<int>(sizeof(bytes)), &replaced);
    if (n > 0 && !replaced) {
      out += CKL_ByteStringView(bytes, n);
      return;
    }
  } else if (c < 0x80) {
    out += static_cast<char>(c);
    return;
  }
  const char* replacement = PDF_UnicodeToASCII(c);
  if (!replacement) replacement = default_text;
  if (replacement) out += replacement;
}

void PDF_ExtractPageTextBytes(CKL_ByteStringArray& lines, CPDF_Document* document,
                              CPDF_Dictionary* page_dict, KL_INT32 grid_width, KL_DWORD flags) {
  lines.RemoveAll();
  CKL_WideStringArray wide;
  PDF_ExtractPageText(wide, document, page_dict, grid_width, flags);
  const KL_INT32 code_page = KL_GetSystemCodePage();
  for (KL_INT32 i = 0; i < wide.GetSize(); ++i) {
    const CKL_WideString& line = wide[i];
    CKL_ByteString bytes;
    for (int k = 0; k < line.GetLength(); ++k)
      PDF_WideCharToCodePage(bytes, line[k], code_page, "?");
    lines.Add(bytes);
  }
}
