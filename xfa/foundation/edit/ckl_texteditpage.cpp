#include "xfa/foundation/edit/ckl_texteditpage.h"

#include <algorithm>
#include <cstdint>

#include "pdf/graphics/ckl_textcharpos.h"
#include "xfa/foundation/edit/ckl_texteditbuffer.h"
#include "xfa/foundation/edit/ckl_texteditengine.h"
#include "xfa/foundation/edit/ckl_worditerator.h"

namespace {

// Points of break units.
KL_FLOAT ToPoints(KL_INT32 units) { return static_cast<KL_FLOAT>(units) / 20000.0f; }

CKL_RectF UnionOf(const CKL_RectF& a, const CKL_RectF& b) {
  const KL_FLOAT left = std::min(a.left, b.left);
  const KL_FLOAT top = std::min(a.top, b.top);
  const KL_FLOAT right = std::max(a.left + a.width, b.left + b.width);
  const KL_FLOAT bottom = std::max(a.top + a.height, b.top + b.height);
  return CKL_RectF{left, top, right - left, bottom - top};
}

bool Holds(const CKL_RectF& r, const CKL_PointF& p) {
  return p.x >= r.left && p.x <= r.left + r.width && p.y >= r.top && p.y <= r.top + r.height;
}

bool Meets(const CKL_RectF& a, const CKL_RectF& b) {
  return a.left <= b.left + b.width && b.left <= a.left + a.width && a.top <= b.top + b.height &&
         b.top <= a.top + a.height;
}

// Keeps a point inside a box, a coordinate at or past the far edges just
// inside it.
CKL_PointF ClampInto(const CKL_RectF& box, CKL_PointF p) {
  if (p.x < box.left) p.x = box.left;
  if (p.x >= box.left + box.width) p.x = box.left + box.width - 0.1f;
  if (p.y < box.top) p.y = box.top;
  if (p.y >= box.top + box.height) p.y = box.top + box.height - 0.1f;
  return p;
}

}  // namespace

// CKL_TextEditTextProvider

CKL_PlainBreakRun CKL_TextEditTextProvider::MakeRun(const CKL_TextEditPiece* piece) {
  const CKL_TextEditEngine* engine = page_->engine_;
  const KL_TextEditParams& params = engine->GetParams();
  CKL_PlainBreakRun run;
  run.accessor = this;
  run.identity = const_cast<CKL_TextEditPiece*>(piece);
  run.count = piece->char_count;
  run.font = params.font;
  run.font_size = params.font_size;
  run.layout_styles = engine->GetBreakEngine() ? engine->GetBreakEngine()->GetLayoutStyles() : 0;
  run.horizontal_scale = params.horizontal_scale;
  run.char_rotation = params.char_rotation;
  run.char_styles = piece->char_styles;
  run.box = &piece->box;
  run.paragraph_char = engine->GetParagraphMark();
  return run;
}

char16_t CKL_TextEditTextProvider::GetChar(void* identity, KL_INT32 index) {
  const auto* piece = static_cast<const CKL_TextEditPiece*>(identity);
  return page_->GetCharAt(piece->first_char + index);
}

KL_INT32 CKL_TextEditTextProvider::GetWidth(void* identity, KL_INT32 index) {
  const auto* piece = static_cast<const CKL_TextEditPiece*>(identity);
  return page_->GetCharWidth(piece->first_char + index);
}

void CKL_TextEditTextProvider::GetRect(void* piece, CKL_RectF& rect) {
  rect = static_cast<const CKL_TextEditPiece*>(piece)->box;
}

CKL_TextFont* CKL_TextEditTextProvider::GetFont(void* piece) {
  (void)piece;
  return page_->engine_->GetParams().font;
}

KL_FLOAT CKL_TextEditTextProvider::GetFontSize(void* piece) {
  (void)piece;
  return page_->engine_->GetParams().font_size;
}

KL_UINT32 CKL_TextEditTextProvider::GetTextColor(void* piece) {
  (void)piece;
  return page_->engine_->GetParams().text_color;
}

KL_INT32 CKL_TextEditTextProvider::GetGlyphRecords(void* piece, CKL_TextCharPos* records,
                                                   KL_INT32 start, KL_INT32 count) {
  const auto* p = static_cast<const CKL_TextEditPiece*>(piece);
  const KL_INT32 total = GetPieceGlyphPositions(p, nullptr);
  if (start < 0 || start >= total) return 0;
  if (!records) return total - start;
  std::vector<CKL_TextCharPos> all(static_cast<size_t>(total));
  const KL_INT32 made = GetPieceGlyphPositions(p, all.data());
  const KL_INT32 n = std::clamp(count < 0 ? made - start : count, 0, made - start);
  std::copy(all.begin() + start, all.begin() + start + n, records);
  return n;
}

void CKL_TextEditTextProvider::GetPieceText(const CKL_TextEditPiece* piece, CKL_WideString& text) {
  text.Empty();
  for (KL_INT32 i = 0; i < piece->char_count; ++i) text += page_->GetCharAt(piece->first_char + i);
}

KL_INT32 CKL_TextEditTextProvider::GetPieceGlyphPositions(const CKL_TextEditPiece* piece,
                                                          CKL_TextCharPos* positions) {
  const CKL_PlainTextBreak* engine = page_->engine_->GetBreakEngine();
  if (!engine || !piece) return 0;
  const CKL_PlainBreakRun run = MakeRun(piece);
  return engine->GetDisplayPos(&run, positions);
}

KL_INT32 CKL_TextEditTextProvider::GetPieceCharBoxes(const CKL_TextEditPiece* piece,
                                                     std::vector<CKL_RectF>& boxes,
                                                     bool glyph_boxes) {
  boxes.clear();
  const CKL_PlainTextBreak* engine = page_->engine_->GetBreakEngine();
  if (!engine || !piece) return 0;
  const CKL_PlainBreakRun run = MakeRun(piece);
  return engine->GetCharRects(&run, boxes, glyph_boxes);
}

// CKL_TextEditPage

CKL_TextEditPage::CKL_TextEditPage(CKL_TextEditEngine* engine, KL_INT32 index)
    : engine_(engine), index_(index) {}

CKL_TextEditPage::~CKL_TextEditPage() {
  if (load_count_ > 0) {
    load_count_ = 1;
    Unload();
  }
}

const CKL_TextEditPiece* CKL_TextEditPage::GetPiece(KL_INT32 index) const {
  if (index < 0 || index >= CountPieces()) return nullptr;
  return &pieces_[static_cast<size_t>(index)];
}

const CKL_TextEditPiece* CKL_TextEditPage::GetNextPiece(KL_INT32& position,
                                                        CKL_TextEditTextProvider*& provider) const {
  provider = provider_.get();
  const CKL_TextEditPiece* piece = GetPiece(position - 1);
  if (!piece) {
    position = 0;
    return nullptr;
  }
  position = position < CountPieces() ? position + 1 : 0;
  return piece;
}

void* CKL_TextEditPage::GetFirstPosition(void* parent) {
  (void)parent;
  return pieces_.empty() ? nullptr : reinterpret_cast<void*>(static_cast<uintptr_t>(1));
}

void* CKL_TextEditPage::GetNextPiece(void* parent, void*& position, IKL_VisualSet*& set) {
  (void)parent;
  KL_INT32 pos = static_cast<KL_INT32>(reinterpret_cast<uintptr_t>(position));
  CKL_TextEditTextProvider* provider = nullptr;
  const CKL_TextEditPiece* piece = GetNextPiece(pos, provider);
  position = reinterpret_cast<void*>(static_cast<uintptr_t>(pos));
  set = piece ? provider : nullptr;
  return const_cast<CKL_TextEditPiece*>(piece);
}

KL_INT32 CKL_TextEditPage::GetCharWidth(KL_INT32 index) const {
  if (index < 0 || index >= static_cast<KL_INT32>(widths_.size())) return 0;
  return widths_[static_cast<size_t>(index)];
}

char16_t CKL_TextEditPage::GetCharAt(KL_INT32 index) const {
  if (!iterator_) return 0;
  iterator_->SetAt(first_char_ + index);
  return iterator_->GetChar();
}

bool CKL_TextEditPage::Load() {
  if (load_count_ > 0) {
    ++load_count_;
    return true;
  }
  CKL_TextEditEngine& engine = *engine_;
  CKL_PlainTextBreak* breaker = engine.GetBreakEngine();
  const KL_INT32 per_page = engine.GetLinesPerPage();
  const KL_INT32 first_line = per_page * index_;
  const KL_INT32 total = engine.GetTotalLines();
  if (first_line >= total) return false;
  const KL_INT32 last_line = std::min(first_line + per_page, total) - 1;
  KL_INT32 first_in = 0, last_in = 0;
  const KL_INT32 first_index = engine.ParagraphOfLine(first_line, first_in);
  const KL_INT32 last_index = engine.ParagraphOfLine(last_line, last_in);
  first_paragraph_ = engine.GetParagraph(first_index);
  last_paragraph_ = engine.GetParagraph(last_index);
  if (!first_paragraph_ || !last_paragraph_) return false;
  engine.LoadParagraph(first_paragraph_);
  engine.LoadParagraph(last_paragraph_);
  load_count_ = 1;
  KL_INT32 first = 0, count = 0, last_first = 0, last_count = 0;
  if (!first_paragraph_->GetLineInfo(first_in, first, count) ||
      !last_paragraph_->GetLineInfo(last_in, last_first, last_count)) {
    first = first_paragraph_->GetFirstChar();
    last_first = last_paragraph_->GetFirstChar();
    last_count = last_paragraph_->GetLength();
  }
  const KL_INT32 stored = engine.GetBuffer()->GetTextLength();
  first_char_ = std::clamp(first, 0, std::max(stored - 1, 0));
  char_count_ = std::clamp(last_first + last_count - first_char_, 0, stored - first_char_);
  const bool password = engine.GetParams().edit_styles & KL_TEXTEDIT_STYLE_PASSWORD;
  iterator_.reset(
      new CKL_TextEditBufferIterator(engine.GetBuffer(), password ? engine.GetMaskChar() : 0));
  provider_.reset(new CKL_TextEditTextProvider(this));
  if (!iterator_ || !provider_) {
    Unload();
    return false;
  }
  widths_.assign(static_cast<size_t>(char_count_), 0);
  pieces_.clear();
  content_box_ = CKL_RectF();
  if (!breaker || char_count_ == 0) return true;

  const KL_TextEditParams& params = engine.GetParams();
  const bool vertical = params.layout_styles & KL_TEXTEDIT_LAYOUT_VERTICAL;
  const bool reverse = vertical && (params.layout_styles & KL_TEXTEDIT_LAYOUT_REVERSELINE);
  breaker->EndBreak(KL_BREAK_STATUS_PARAGRAPH);
  breaker->ClearBreakPieces();
  breaker->Reset();
  KL_FLOAT line_pos = reverse ? params.plate_width - params.line_spacing : 0;
  const KL_FLOAT advance = reverse ? -params.line_spacing : params.line_spacing;
  KL_INT32 line_offset = 0;
  const char16_t mark = engine.GetParagraphMark();
  const KL_INT32 text_end = engine.GetBuffer()->GetTextLength() - 1;
  iterator_->SetAt(first_char_);
  // The stored characters tell where paragraphs end, also under a mask.
  CKL_TextEditBufferIterator stored_chars(engine.GetBuffer());
  stored_chars.SetAt(first_char_);
  for (KL_INT32 i = 0; i < char_count_; ++i) {
    if (i > 0) {
      iterator_->Next(false);
      stored_chars.Next(false);
    }
    const KL_INT32 at = first_char_ + i;
    const char16_t stored = stored_chars.GetChar();
    KL_INT32 status = breaker->AppendChar(iterator_->GetChar());
    if (stored == mark || at == text_end) {
      if (status == KL_BREAK_STATUS_LINE) {
        TakeLine(line_offset, line_pos, advance);
        status = breaker->EndBreak(KL_BREAK_STATUS_PARAGRAPH);
      } else if (status < KL_BREAK_STATUS_LINE) {
        status = breaker->EndBreak(KL_BREAK_STATUS_PARAGRAPH);
      }
    }
    if (status > KL_BREAK_STATUS_PIECE) TakeLine(line_offset, line_pos, advance);
  }
  // A page that ends inside a paragraph ends with a whole line.
  if (breaker->EndBreak(KL_BREAK_STATUS_LINE) > KL_BREAK_STATUS_PIECE)
    TakeLine(line_offset, line_pos, advance);
  breaker->ClearBreakPieces();
  breaker->Reset();
  AlignPage();
  return true;
}

void CKL_TextEditPage::TakeLine(KL_INT32& line_offset, KL_FLOAT& line_pos, KL_FLOAT advance) {
  CKL_PlainTextBreak* breaker = engine_->GetBreakEngine();
  const bool vertical = engine_->GetParams().layout_styles & KL_TEXTEDIT_LAYOUT_VERTICAL;
  const KL_FLOAT spacing = engine_->GetParams().line_spacing;
  const KL_INT32 count = breaker->CountBreakPieces();
  KL_INT32 taken = 0;
  for (KL_INT32 p = 0; p < count; ++p) {
    const CKL_PlainBreakPiece* piece = breaker->GetBreakPiece(p);
    CKL_TextEditPiece record;
    record.first_char = line_offset + piece->start_char;
    record.char_count = piece->char_count;
    record.bidi_level = piece->bidi_level;
    record.char_styles = piece->char_styles;
    if (piece->bidi_level & 1) record.char_styles |= KL_CHARSTYLE_ODDBIDILEVEL;
    const KL_FLOAT start = ToPoints(piece->start);
    const KL_FLOAT width = ToPoints(piece->width);
    record.box = vertical ? CKL_RectF{line_pos, start, spacing, width}
                          : CKL_RectF{start, line_pos, width, spacing};
    // A piece must not reach past the page's characters.
    record.char_count = std::clamp(record.char_count, 0, char_count_ - record.first_char);
    if (record.first_char < 0 || record.char_count <= 0) continue;
    for (KL_INT32 i = 0; i < record.char_count; ++i)
      widths_[static_cast<size_t>(record.first_char + i)] = piece->GetCharWidth(i);
    content_box_ = pieces_.empty() ? record.box : UnionOf(content_box_, record.box);
    pieces_.push_back(record);
    taken += piece->char_count;
  }
  breaker->ClearBreakPieces();
  line_offset += taken;
  line_pos += advance;
}

void CKL_TextEditPage::AlignPage() {
  const KL_TextEditParams& params = engine_->GetParams();
  const KL_FLOAT plate = params.plate_width;
  if (content_box_.left == 0 || !(content_box_.width < plate)) return;
  KL_FLOAT free_space = 0;
  if (params.alignment & KL_TEXTEDIT_ALIGN_CENTER) {
    const KL_INT32 chars = engine_->GetTextLength();
    const KL_INT32 limit = engine_->GetTextLimit();
    if ((params.layout_styles & KL_TEXTEDIT_LAYOUT_COMB) && chars > 1) {
      free_space = static_cast<KL_FLOAT>((limit - chars + 1) / 2) * content_box_.width /
                   static_cast<KL_FLOAT>(chars - 1);
    } else {
      free_space = (plate - content_box_.width) / 2;
    }
  } else if (params.alignment & KL_TEXTEDIT_ALIGN_RIGHT) {
    free_space = plate - content_box_.width;
  }
  const KL_FLOAT shift = free_space - content_box_.left;
  for (CKL_TextEditPiece& piece : pieces_) piece.box.left += shift;
  content_box_.left += shift;
}

void CKL_TextEditPage::Clear() {
  pieces_.clear();
  pieces_.shrink_to_fit();
  widths_.clear();
  widths_.shrink_to_fit();
  provider_.reset();
  iterator_.reset();
  content_box_ = CKL_RectF();
}

void CKL_TextEditPage::Unload() {
  if (load_count_ <= 0) return;
  if (--load_count_ > 0) return;
  Clear();
  engine_->UnloadParagraph(first_paragraph_);
  engine_->UnloadParagraph(last_paragraph_);
  first_paragraph_ = last_paragraph_ = nullptr;
}

KL_INT32 CKL_TextEditPage::PieceOf(KL_INT32 index) const {
  for (KL_INT32 i = 0; i < CountPieces(); ++i) {
    const CKL_TextEditPiece& piece = pieces_[static_cast<size_t>(i)];
    if (index >= piece.first_char && index < piece.first_char + piece.char_count) return i;
  }
  return -1;
}

KL_INT32 CKL_TextEditPage::GetCharBox(KL_INT32 index, CKL_RectF& box, bool glyph_box) const {
  box = CKL_RectF();
  if (!IsLoaded()) return 0;
  const KL_INT32 p = PieceOf(index);
  if (p < 0) return 0;
  const CKL_TextEditPiece& piece = pieces_[static_cast<size_t>(p)];
  std::vector<CKL_RectF> boxes;
  provider_->GetPieceCharBoxes(&piece, boxes, glyph_box);
  const size_t at = static_cast<size_t>(index - piece.first_char);
  if (at < boxes.size()) box = boxes[at];
  return piece.bidi_level;
}

KL_INT32 CKL_TextEditPage::HitTest(const CKL_PointF& point, bool& before) const {
  before = true;
  const KL_INT32 text_length = engine_->GetTextLength();
  if (pieces_.empty()) return std::min(first_char_, text_length);
  const bool vertical = engine_->GetParams().layout_styles & KL_TEXTEDIT_LAYOUT_VERTICAL;
  CKL_PointF p = ClampInto(content_box_, point);
  // The line: the pieces whose band holds the point.
  auto in_band = [vertical](const CKL_RectF& box, const CKL_PointF& q) {
    return vertical ? q.x >= box.left && q.x <= box.left + box.width
                    : q.y >= box.top && q.y <= box.top + box.height;
  };
  size_t first = 0;
  while (first < pieces_.size() && !in_band(pieces_[first].box, p)) ++first;
  size_t end = first;
  if (first == pieces_.size()) {
    first = pieces_.size() - 1;
    end = pieces_.size();
  } else {
    while (end < pieces_.size() && in_band(pieces_[end].box, p)) ++end;
  }
  CKL_RectF line = pieces_[first].box;
  for (size_t i = first + 1; i < end; ++i) line = UnionOf(line, pieces_[i].box);
  p = ClampInto(line, p);
  const CKL_TextEditPiece* last_looked = &pieces_[first];
  std::vector<CKL_RectF> boxes;
  for (size_t i = first; i < end; ++i) {
    const CKL_TextEditPiece& piece = pieces_[i];
    last_looked = &piece;
    if (!Holds(piece.box, p)) continue;
    provider_->GetPieceCharBoxes(&piece, boxes, false);
    for (size_t c = 0; c < boxes.size(); ++c) {
      if (!Holds(boxes[c], p)) continue;
      const KL_INT32 index = first_char_ + piece.first_char + static_cast<KL_INT32>(c);
      if (index >= text_length) return text_length;
      const char16_t ch = engine_->GetBuffer()->GetCharAt(index);
      if (ch == 0x000A) {
        if (index > 0 && engine_->GetBuffer()->GetCharAt(index - 1) == 0x000D) return index - 1;
        return index;
      }
      if (ch == 0x000D) return index;
      const bool rtl = piece.bidi_level & 1;
      const KL_FLOAT centre =
          vertical ? boxes[c].top + boxes[c].height / 2 : boxes[c].left + boxes[c].width / 2;
      const bool at_or_before = (vertical ? p.y : p.x) <= centre;
      before = at_or_before != rtl;
      return index;
    }
  }
  return first_char_ + last_looked->first_char;
}

void CKL_TextEditPage::GetRangeBoxes(KL_INT32 start, KL_INT32 count,
                                     std::vector<CKL_RectF>& boxes) const {
  if (!IsLoaded() || count <= 0) return;
  const KL_INT32 end = start + count - 1;
  std::vector<CKL_RectF> chars;
  for (const CKL_TextEditPiece& piece : pieces_) {
    const KL_INT32 piece_last = piece.first_char + piece.char_count - 1;
    if (piece_last < start || piece.first_char > end) continue;
    const KL_INT32 from = std::max(start, piece.first_char) - piece.first_char;
    const KL_INT32 to = std::min(end, piece_last) - piece.first_char;
    if (from == 0 && to == piece.char_count - 1) {
      boxes.push_back(piece.box);
      continue;
    }
    provider_->GetPieceCharBoxes(&piece, chars, false);
    if (static_cast<KL_INT32>(chars.size()) <= to) continue;
    boxes.push_back(UnionOf(chars[static_cast<size_t>(from)], chars[static_cast<size_t>(to)]));
  }
}

KL_INT32 CKL_TextEditPage::SelectWord(const CKL_PointF& point, KL_INT32& count) const {
  count = 0;
  const KL_INT32 text_length = engine_->GetTextLength();
  if (!IsLoaded() || text_length <= 0) return -1;
  bool before = true;
  KL_INT32 index = HitTest(point, before);
  if (index >= text_length) index = text_length - 1;
  std::unique_ptr<CKL_WordIterator, KL_WordIteratorDeleter> words(KL_CreateWordIterator());
  CKL_TextEditBufferIterator chars(engine_->GetBuffer());
  if (!words || !words->SetCharIterator(&chars)) return -1;
  words->SetAt(index);
  const KL_INT32 start = words->GetWordStart();
  // The final paragraph mark is not text: a word never takes it in.
  count = std::min(words->GetWordLength(), text_length - start);
  return start;
}

KL_INT32 CKL_TextEditPage::GetGlyphPositions(const CKL_RectF& rect,
                                             std::vector<CKL_TextCharPos>& positions) {
  positions.clear();
  if (!IsLoaded()) return 0;
  positions.resize(static_cast<size_t>(char_count_));
  KL_INT32 count = 0;
  for (const CKL_TextEditPiece& piece : pieces_) {
    if (!Meets(piece.box, rect)) continue;
    const KL_INT32 n = provider_->GetPieceGlyphPositions(&piece, nullptr);
    if (n <= 0) continue;
    if (static_cast<size_t>(count + n) > positions.size())
      positions.resize(static_cast<size_t>(count + n));
    count += provider_->GetPieceGlyphPositions(&piece, positions.data() + count);
  }
  positions.resize(static_cast<size_t>(count));
  // A block much larger than its content is given back.
  if (count * 5 < char_count_ * 4) positions.shrink_to_fit();
  return count;
}
