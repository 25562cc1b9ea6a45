#include "tools/text/creader_pagetext.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <new>

#include "base/kl_widechar.h"
#include "pdf/page/cpdf_formobject.h"
#include "pdf/page/cpdf_formxobject.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/cpdf_textobject.h"
#include "tools/text/model/creader_pagetextrun.h"

namespace pagetext {

// Rectangles meet when their overlap has an area.
bool Meets(const CKL_FloatRect& a, const CKL_FloatRect& b) {
  CKL_FloatRect overlap = a;
  overlap.Intersect(b);
  return overlap.left < overlap.right && overlap.bottom < overlap.top;
}

CKL_FloatRect Overlap(const CKL_FloatRect& a, const CKL_FloatRect& b) {
  CKL_FloatRect overlap = a;
  overlap.Intersect(b);
  return overlap;
}

bool EndsWithHyphen(const CKL_WideString& text) {
  return !text.IsEmpty() && text[text.GetLength() - 1] == u'-';
}

uint32_t Milliseconds() {
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

// Stamps only grow across the process, so two rebuilds within one
// millisecond still differ.
std::atomic<uint32_t> g_last_stamp{0};

uint32_t NextStamp() {
  const uint32_t tick = Milliseconds();
  uint32_t last = g_last_stamp.load();
  uint32_t next = 0;
  do {
    next = tick > last ? tick : last + 1;
    if (next == 0) next = 1;
  } while (!g_last_stamp.compare_exchange_weak(last, next));
  return next;
}

// One list being walked: the page's or a form's, with the matrix that maps
// its objects to page space.
struct WalkFrame {
  const CPDF_PageObjectList* list;
  KL_POSITION position;
  CKL_Matrix matrix;
  bool in_form;
};

// Visits the text objects of the list in order, forms expanded in place;
// the walk keeps its own stack, so deep nesting costs no call depth.
template <typename Visit>
void WalkTextObjects(const CPDF_PageObjectList* list, const CKL_Matrix& matrix, bool in_form,
                     Visit visit) {
  if (!list) return;
  std::vector<WalkFrame> stack;
  stack.push_back({list, list->GetFirstObjectPosition(), matrix, in_form});
  while (!stack.empty()) {
    WalkFrame& frame = stack.back();
    if (!frame.position) {
      stack.pop_back();
      continue;
    }
    CPDF_PageObject* object = frame.list->GetNextObject(frame.position);
    if (!object) continue;
    if (object->GetType() == CPDF_PageObject::kText) {
      visit(static_cast<CPDF_TextObject*>(object), frame.matrix, frame.in_form);
    } else if (object->GetType() == CPDF_PageObject::kForm) {
      auto* form = static_cast<CPDF_FormObject*>(object);
      if (!form->form_) continue;
      CKL_Matrix form_matrix = form->form_matrix_;
      form_matrix.Concat(frame.matrix);
      const CPDF_PageObjectList* inner = form->form_.get();
      stack.push_back({inner, inner->GetFirstObjectPosition(), form_matrix, true});
    }
  }
}

}  // namespace pagetext

CReader_PageText::CReader_PageText(CPDF_Page* page) : page_(page) { BuildAll(); }

CReader_PageText::~CReader_PageText() = default;

void CReader_PageText::Clear() {
  entries_.clear();
  last_chars_.clear();
  line_starts_.clear();
  text_length_ = 0;
  line_count_ = 0;
}

void CReader_PageText::Stamp() { change_time_ = pagetext::NextStamp(); }

void CReader_PageText::BuildAll() {
  if (page_) {
    try {
      pagetext::WalkTextObjects(
          page_, CKL_Matrix(), false,
          [this](CPDF_TextObject* text, const CKL_Matrix& matrix, bool in_form) {
            AppendRun(std::make_unique<CReader_PageTextRun>(page_, text, matrix, in_form));
          });
    } catch (const std::bad_alloc&) {
      // Out of memory: the model keeps the runs built so far.
    }
  }
  FinishCounts();
}

void CReader_PageText::FinishCounts() {
  last_chars_.clear();
  line_starts_.clear();
  if (entries_.empty()) {
    text_length_ = 0;
    line_count_ = 0;
    return;
  }
  last_chars_.reserve(entries_.size());
  for (size_t k = 0; k < entries_.size(); ++k) {
    last_chars_.push_back(LastCharOf(entries_[k]));
    if (k == 0 || entries_[k].line != entries_[k - 1].line)
      line_starts_.push_back(static_cast<int32_t>(k));
  }
  line_starts_.push_back(static_cast<int32_t>(entries_.size()));
  const CReader_PageTextEntry& last = entries_.back();
  text_length_ = last.first_text + last.run->GetTextLength();
  line_count_ = last.line + 1;
}

bool CReader_PageText::IsDuplicate(const CReader_PageTextRun& last,
                                   const CReader_PageTextRun& run) const {
  if (last.IsVertical() != run.IsVertical()) return false;
  CKL_Matrix last_matrix, matrix;
  last.GetTextObject()->BuildTextMatrix(last_matrix);
  run.GetTextObject()->BuildTextMatrix(matrix);
  if (last_matrix.Is90Rotated() != matrix.Is90Rotated()) return false;
  if (KL_WideStrICmp(last.GetText(), run.GetText()) != 0) return false;
  const CKL_FloatRect last_rect = last.GetRect();
  const CKL_FloatRect rect = run.GetRect();
  const CKL_FloatRect overlap = pagetext::Overlap(last_rect, rect);
  const bool along_y = run.IsVertical() || matrix.Is90Rotated();
  const float extent = along_y ? rect.top - rect.bottom : rect.right - rect.left;
  const float shared = along_y ? overlap.top - overlap.bottom : overlap.right - overlap.left;
  // Glyph boxes are taller than tight line spacing, so the same word on the
  // next line touches the last one; a copy shares most of the height too.
  const float cross = along_y ? rect.right - rect.left : rect.top - rect.bottom;
  const float cross_shared = along_y ? overlap.right - overlap.left : overlap.top - overlap.bottom;
  if (cross_shared < 0.5f * cross) return false;
  return extent - shared < 0.2f * extent || overlap.Contains(rect);
}

void CReader_PageText::AppendRun(std::unique_ptr<CReader_PageTextRun> run) {
  if (!run || !run->Build()) return;
  const CKL_FloatRect rect = run->GetRect();
  if (!(rect.left < rect.right && rect.bottom < rect.top)) return;
  if (!entries_.empty() && IsDuplicate(*entries_.back().run, *run)) return;
  CReader_PageTextEntry entry;
  bool continuing = true;
  const bool had_entries = !entries_.empty();
  if (had_entries) {
    auto follow = [&entry](const CReader_PageTextEntry& last) {
      entry.first_char = last.first_char + last.run->CountChars();
      entry.first_text = last.first_text + last.run->GetTextLength();
      entry.line = last.line;
    };
    follow(entries_.back());
    const int32_t relation = entries_.back().run->Classify(*run);
    if (relation == 1) {
      ++entry.first_char;
      ++entry.first_text;
    } else if (relation == 2) {
      // A blank run never ends a line: the next line starts after the run
      // before it.
      if (entries_.back().run->IsBlank()) {
        entries_.pop_back();
        if (entries_.empty()) {
          entry = CReader_PageTextEntry();
        } else {
          follow(entries_.back());
        }
      }
      if (!entries_.empty()) {
        if (!pagetext::EndsWithHyphen(entries_.back().run->GetText())) entry.first_text += 2;
        ++entry.line;
      }
      continuing = false;
    }
  }
  if (!((continuing && had_entries) || !run->IsBlank())) return;
  entry.run = std::move(run);
  try {
    entries_.push_back(std::move(entry));
  } catch (const std::bad_alloc&) {
    // The run is dropped with the entry.
  }
}

void CReader_PageText::Renumber(size_t from) {
  if (from == 0 && !entries_.empty()) {
    entries_[0].first_char = 0;
    entries_[0].first_text = 0;
    entries_[0].line = 0;
    from = 1;
  }
  for (size_t k = from; k < entries_.size(); ++k) {
    const CReader_PageTextEntry& previous = entries_[k - 1];
    CReader_PageTextEntry& entry = entries_[k];
    entry.first_char = previous.first_char + previous.run->CountChars();
    entry.first_text = previous.first_text + previous.run->GetTextLength();
    entry.line = previous.line;
    const int32_t relation = previous.run->Classify(*entry.run);
    if (relation == 2) {
      if (!pagetext::EndsWithHyphen(previous.run->GetText())) entry.first_text += 2;
      ++entry.line;
    } else if (relation == 1) {
      ++entry.first_char;
      ++entry.first_text;
    }
  }
  FinishCounts();
}

bool CReader_PageText::Reload() {
  std::unique_lock guard(lock_);
  Clear();
  Stamp();
  BuildAll();
  return true;
}

int32_t CReader_PageText::FindEntryOfObject(const CPDF_PageObject* object) const {
  if (!object) return -1;
  for (size_t k = 0; k < entries_.size(); ++k)
    if (entries_[k].run->GetTextObject() == object) return static_cast<int32_t>(k);
  return -1;
}

bool CReader_PageText::AddTextObjectLocked(CPDF_TextObject* text, CPDF_PageObject* preceding,
                                           const CKL_Matrix& matrix, bool in_form) {
  if (!text || FindEntryOfObject(text) >= 0) return false;
  auto run = std::make_unique<CReader_PageTextRun>(page_, text, matrix, in_form);
  if (!run->Build()) return false;
  const int32_t after = FindEntryOfObject(preceding);
  CReader_PageTextEntry entry;
  entry.run = std::move(run);
  try {
    entries_.insert(after >= 0 ? entries_.begin() + after + 1 : entries_.end(), std::move(entry));
  } catch (const std::bad_alloc&) {
  }
  // The reload puts every run back in the page's object order.
  Stamp();
  Clear();
  BuildAll();
  return true;
}

bool CReader_PageText::AddTextObject(CPDF_TextObject* text, CPDF_PageObject* preceding) {
  std::unique_lock guard(lock_);
  return AddTextObjectLocked(text, preceding, CKL_Matrix(), false);
}

int32_t CReader_PageText::AddFormObject(CPDF_FormObject* form, CPDF_PageObject* preceding) {
  std::unique_lock guard(lock_);
  if (!form || !form->form_) return 0;
  std::vector<std::pair<CPDF_TextObject*, CKL_Matrix>> texts;
  pagetext::WalkTextObjects(form->form_.get(), form->form_matrix_, true,
                            [&texts](CPDF_TextObject* text, const CKL_Matrix& matrix, bool) {
                              texts.push_back({text, matrix});
                            });
  int32_t added = 0;
  CPDF_PageObject* previous = preceding;
  for (const auto& [text, matrix] : texts) {
    if (!AddTextObjectLocked(text, previous, matrix, true)) continue;
    previous = text;
    ++added;
  }
  return added;
}

bool CReader_PageText::RemoveTextObject(CPDF_TextObject* text) {
  std::unique_lock guard(lock_);
  const int32_t at = FindEntryOfObject(text);
  if (at < 0) return false;
  entries_.erase(entries_.begin() + at);
  Renumber(static_cast<size_t>(at));
  Stamp();
  return true;
}

uint32_t CReader_PageText::GetChangeTime() const {
  std::shared_lock guard(lock_);
  return change_time_;
}

int32_t CReader_PageText::CountCharsLocked() const {
  if (entries_.empty()) return 0;
  return entries_.back().first_char + entries_.back().run->CountChars();
}

int32_t CReader_PageText::CountChars() const {
  std::shared_lock guard(lock_);
  return CountCharsLocked();
}

int32_t CReader_PageText::GetTextLength() const {
  std::shared_lock guard(lock_);
  return text_length_;
}

int32_t CReader_PageText::CountLines() const {
  std::shared_lock guard(lock_);
  return line_count_;
}

int32_t CReader_PageText::LastCharOf(const CReader_PageTextEntry& entry) const {
  return entry.first_char + entry.run->CountChars() - 1;
}

int32_t CReader_PageText::EntryReaching(int32_t char_index) const {
  if (char_index < 0) return -1;
  // Entries are in ascending character order.
  const auto found = std::lower_bound(last_chars_.begin(), last_chars_.end(), char_index);
  if (found == last_chars_.end()) return -1;
  return static_cast<int32_t>(found - last_chars_.begin());
}

int32_t CReader_PageText::EntryOfChar(int32_t char_index) const {
  const int32_t k = EntryReaching(char_index);
  if (k < 0 || char_index < entries_[k].first_char) return -1;
  return k;
}

bool CReader_PageText::IsVirtualSpace(int32_t char_index) const {
  const int32_t k = EntryReaching(char_index);
  return k >= 0 && char_index < entries_[k].first_char;
}

bool CReader_PageText::IsCharInForm(int32_t char_index) const {
  std::shared_lock guard(lock_);
  const int32_t k = EntryOfChar(char_index);
  return k >= 0 && entries_[k].run->IsInForm();
}

// Visits the runs of a character range: sink(entry, local start, local
// count); returns the number of runs visited.
template <typename Sink>
int32_t CReader_PageText::WalkCharRange(int32_t start, int32_t count, Sink sink) const {
  const int32_t total = CountCharsLocked();
  if (entries_.empty() || start < 0 || start >= total) return 0;
  if (count < 0 || count > total - start) count = total - start;
  if (count <= 0) return 0;
  int32_t k = EntryReaching(start);
  if (k < 0) return 0;
  int32_t local = start - entries_[k].first_char;
  if (local < 0) {
    local = 0;
    --count;
  }
  int32_t visited = 0;
  while (count > 0 && k < static_cast<int32_t>(entries_.size())) {
    const CReader_PageTextEntry& entry = entries_[k];
    const int32_t chars = entry.run->CountChars();
    sink(entry, local, std::min(count, chars - local));
    ++visited;
    count -= chars - local;
    local = 0;
    if (count <= 0 || k + 1 >= static_cast<int32_t>(entries_.size())) break;
    const CReader_PageTextEntry& next = entries_[k + 1];
    if (next.line == entry.line && next.first_char != entry.first_char + chars) --count;
    ++k;
  }
  return visited;
}

CKL_WideString CReader_PageText::TextLocked(int32_t start, int32_t count) const {
  const int32_t total = CountCharsLocked();
  if (entries_.empty() || start < 0 || start >= total) return CKL_WideString();
  if (count < 0 || count > total - start) count = total - start;
  if (count <= 0) return CKL_WideString();
  int32_t k = EntryReaching(start);
  if (k < 0) return CKL_WideString();
  CKL_WideString text;
  int32_t local = start - entries_[k].first_char;
  if (local < 0) {
    // The range starts on the virtual space before the run.
    text += u' ';
    local = 0;
    --count;
  }
  while (count > 0) {
    const CReader_PageTextEntry& entry = entries_[k];
    const int32_t chars = entry.run->CountChars();
    text += entry.run->GetCharText(local, count);
    count -= chars - local;
    local = 0;
    if (count <= 0 || k + 1 >= static_cast<int32_t>(entries_.size())) break;
    const CReader_PageTextEntry& next = entries_[k + 1];
    if (next.line != entry.line) {
      // No break after a trailing hyphen: the halves join.
      if (next.first_text != entry.first_text + entry.run->GetTextLength()) text += u"\r\n";
    } else if (next.first_char != entry.first_char + chars) {
      text += u' ';
      --count;
    }
    ++k;
  }
  return text;
}

CKL_WideStringView CReader_PageText::CharTextLocked(int32_t char_index) const {
  const int32_t k = EntryReaching(char_index);
  if (k < 0) return CKL_WideStringView();
  const CReader_PageTextEntry& entry = entries_[k];
  if (char_index < entry.first_char) return CKL_WideStringView(u" ", 1);
  return entry.run->GetCharTextView(char_index - entry.first_char);
}

CKL_WideString CReader_PageText::GetText(int32_t start, int32_t count) const {
  std::shared_lock guard(lock_);
  return TextLocked(start, count);
}

CKL_WideString CReader_PageText::GetAllText() const {
  std::shared_lock guard(lock_);
  if (entries_.empty()) return CKL_WideString();
  return TextLocked(0, CountCharsLocked());
}

bool CReader_PageText::LineRunsLocked(int32_t line, int32_t& first, int32_t& last) const {
  // Entries are in ascending line order, each line after the last one's
  // entries: the line's runs are read from the index of line starts.
  if (line < 0 || line + 1 >= static_cast<int32_t>(line_starts_.size())) return false;
  first = line_starts_[line];
  last = line_starts_[line + 1] - 1;
  return first <= last;
}

bool CReader_PageText::GetLineRuns(int32_t line, int32_t& first, int32_t& last) const {
  std::shared_lock guard(lock_);
  return LineRunsLocked(line, first, last);
}

int32_t CReader_PageText::LineFirstChar(int32_t line) const {
  int32_t first = 0, last = 0;
  if (!LineRunsLocked(line, first, last)) return -1;
  return entries_[first].first_char;
}

int32_t CReader_PageText::LineLastChar(int32_t line) const {
  int32_t first = 0, last = 0;
  if (!LineRunsLocked(line, first, last)) return -1;
  return LastCharOf(entries_[last]);
}

CKL_WideString CReader_PageText::GetLineText(int32_t line) const {
  std::shared_lock guard(lock_);
  int32_t first = 0, last = 0;
  if (!LineRunsLocked(line, first, last)) return CKL_WideString();
  const int32_t start = entries_[first].first_char;
  return TextLocked(start, LastCharOf(entries_[last]) + 1 - start);
}

int32_t CReader_PageText::LineIndexLocked(int32_t char_index) const {
  const int32_t k = EntryReaching(char_index);
  return k < 0 ? -1 : entries_[k].line;
}

int32_t CReader_PageText::GetLineIndex(int32_t char_index) const {
  std::shared_lock guard(lock_);
  return LineIndexLocked(char_index);
}

int32_t CReader_PageText::GetCharRects(int32_t start, int32_t count, CKL_RectArray& rects) const {
  std::shared_lock guard(lock_);
  int32_t added = 0;
  WalkCharRange(start, count,
                [&](const CReader_PageTextEntry& entry, int32_t local, int32_t chars) {
                  if (rects.Add(entry.run->GetCharBox(local, chars))) ++added;
                });
  return added;
}

int32_t CReader_PageText::GetCharQuads(int32_t start, int32_t count,
                                       CReader_QuadArray& quads) const {
  std::shared_lock guard(lock_);
  int32_t added = 0;
  WalkCharRange(start, count,
                [&](const CReader_PageTextEntry& entry, int32_t local, int32_t chars) {
                  if (quads.Add(entry.run->GetCharQuad(local, chars))) ++added;
                });
  return added;
}

int32_t CReader_PageText::GetRunRects(CKL_RectArray& rects) const {
  std::shared_lock guard(lock_);
  for (const CReader_PageTextEntry& entry : entries_) (void)rects.Add(entry.run->GetRect());
  return static_cast<int32_t>(entries_.size());
}

int32_t CReader_PageText::GetRunQuads(CReader_QuadArray& quads) const {
  std::shared_lock guard(lock_);
  for (const CReader_PageTextEntry& entry : entries_) (void)quads.Add(entry.run->GetQuad());
  return static_cast<int32_t>(entries_.size());
}

bool CReader_PageText::RangesInRectLocked(const CKL_FloatRect& rect,
                                          CReader_CharRangeArray& ranges) const {
  const int32_t before = ranges.GetSize();
  auto first_meeting = [&rect](const CReader_PageTextRun& run, bool forward) {
    const int32_t chars = run.CountChars();
    for (int32_t n = 0; n < chars; ++n) {
      const int32_t i = forward ? n : chars - 1 - n;
      if (pagetext::Meets(run.GetCharBox(i, 1), rect)) return i;
    }
    return -1;
  };
  for (int32_t line = 0; line < line_count_; ++line) {
    int32_t first = 0, last = 0;
    if (!LineRunsLocked(line, first, last)) continue;
    int32_t from = -1;
    for (int32_t k = first; k <= last && from < 0; ++k) {
      if (!pagetext::Meets(entries_[k].run->GetRect(), rect)) continue;
      const int32_t i = first_meeting(*entries_[k].run, true);
      if (i >= 0) from = entries_[k].first_char + i;
    }
    if (from < 0) continue;
    int32_t to = from;
    for (int32_t k = last; k >= first; --k) {
      if (!pagetext::Meets(entries_[k].run->GetRect(), rect)) continue;
      const int32_t i = first_meeting(*entries_[k].run, false);
      if (i >= 0) {
        to = entries_[k].first_char + i;
        break;
      }
    }
    (void)ranges.Add({from, to});
  }
  return ranges.GetSize() > before;
}

bool CReader_PageText::GetRangesInRect(const CKL_FloatRect& rect,
                                       CReader_CharRangeArray& ranges) const {
  std::shared_lock guard(lock_);
  return RangesInRectLocked(rect, ranges);
}

CKL_WideString CReader_PageText::GetTextInRect(const CKL_FloatRect& rect) const {
  std::shared_lock guard(lock_);
  CReader_CharRangeArray ranges;
  if (!RangesInRectLocked(rect, ranges)) return CKL_WideString();
  CKL_WideString text;
  for (int32_t i = 0; i < ranges.GetSize(); ++i) {
    if (i > 0) text += u"\r\n";
    text += TextLocked(ranges[i].first, ranges[i].last - ranges[i].first + 1);
  }
  return text;
}

int32_t CReader_PageText::GetRectsInRect(const CKL_FloatRect& rect, CKL_RectArray& rects) const {
  rects.RemoveAll();
  CReader_CharRangeArray ranges;
  if (!GetRangesInRect(rect, ranges)) return 0;
  for (int32_t i = 0; i < ranges.GetSize(); ++i)
    GetCharRects(ranges[i].first, ranges[i].last - ranges[i].first + 1, rects);
  return rects.GetSize();
}

int32_t CReader_PageText::GetQuadsInRect(const CKL_FloatRect& rect,
                                         CReader_QuadArray& quads) const {
  quads.RemoveAll();
  CReader_CharRangeArray ranges;
  if (!GetRangesInRect(rect, ranges)) return 0;
  for (int32_t i = 0; i < ranges.GetSize(); ++i)
    GetCharQuads(ranges[i].first, ranges[i].last - ranges[i].first + 1, quads);
  return quads.GetSize();
}

int32_t CReader_PageText::CharIndexAtPointLocked(float x, float y) const {
  for (const CReader_PageTextEntry& entry : entries_) {
    if (!entry.run->GetRect().Contains(x, y)) continue;
    const int32_t chars = entry.run->CountChars();
    for (int32_t i = 0; i < chars; ++i)
      if (entry.run->GetCharBox(i, 1).Contains(x, y)) return entry.first_char + i;
    return -1;
  }
  return -1;
}

int32_t CReader_PageText::GetCharIndexAtPoint(float x, float y) const {
  std::shared_lock guard(lock_);
  return CharIndexAtPointLocked(x, y);
}

int32_t CReader_PageText::GetCharIndexInRect(const CKL_FloatRect& rect, CKL_PointF& point,
                                             CKL_FloatRect& box) const {
  std::shared_lock guard(lock_);
  for (const CReader_PageTextEntry& entry : entries_) {
    if (!pagetext::Meets(entry.run->GetRect(), rect)) continue;
    const int32_t chars = entry.run->CountChars();
    for (int32_t i = 0; i < chars; ++i) {
      const CKL_FloatRect char_box = entry.run->GetCharBox(i, 1);
      if (!pagetext::Meets(char_box, rect)) continue;
      const CKL_FloatRect inside = pagetext::Overlap(char_box, rect);
      if (point.x > inside.right) {
        point.x = inside.right;
      } else if (point.x < inside.left) {
        point.x = inside.left;
      }
      if (point.y > inside.top) point.y = inside.top - 1;
      box = char_box;
      return entry.first_char + i;
    }
    return -1;
  }
  return -1;
}

int32_t CReader_PageText::TextIndexToCharIndex(int32_t text_index) const {
  std::shared_lock guard(lock_);
  // Each entry's last text unit lies at or past the one before's, so the
  // first entry reaching the index is found by halving: a walk from the
  // front made every match of a page of many runs cost the whole page.
  const auto reaching = std::partition_point(
      entries_.begin(), entries_.end(), [text_index](const CReader_PageTextEntry& entry) {
        return entry.first_text + entry.run->GetTextLength() - 1 < text_index;
      });
  if (reaching != entries_.end()) {
    const size_t k = static_cast<size_t>(reaching - entries_.begin());
    const CReader_PageTextEntry& entry = *reaching;
    if (text_index < entry.first_text) {
      const bool starts_line = k == 0 || entries_[k - 1].line != entry.line;
      return starts_line ? entry.first_char : entry.first_char - 1;
    }
    return entry.run->TextOffsetToCharIndex(text_index - entry.first_text) + entry.first_char;
  }
  return 0;
}

int32_t CReader_PageText::CharIndexToTextIndex(int32_t char_index, bool start) const {
  std::shared_lock guard(lock_);
  const int32_t k = EntryReaching(char_index);
  if (k < 0) return 0;
  const CReader_PageTextEntry& entry = entries_[k];
  if (char_index < entry.first_char) return entry.first_text - 1;
  const int32_t local = char_index - entry.first_char;
  if (start) return entry.first_text + entry.run->TextOffsetOfChar(local);
  return entry.first_text + entry.run->TextOffsetOfChar(local + 1) - 1;
}

CReader_PageText* Reader_CreatePageText(CPDF_Page* page) {
  try {
    return new CReader_PageText(page);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void Reader_InstallPageText() {
  Reader_SetPageTextModelFactory(
      [](CPDF_Page* page) -> CReader_PageTextModel* { return Reader_CreatePageText(page); });
}
