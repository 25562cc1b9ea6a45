#include "xfa/foundation/text/ckl_textout.h"

#include <algorithm>
#include <new>

#include "pdf/graphics/ckl_textcharpos.h"
#include "xfa/foundation/graphics/ckl_deviceadapter.h"
#include "xfa/foundation/graphics/ckl_graphicsbrush.h"
#include "xfa/foundation/graphics/ckl_graphicspath.h"
#include "xfa/foundation/graphics/ckl_graphicspen.h"
#include "xfa/foundation/text/ckl_plaintextbreak.h"

namespace kl_textout_detail {

KL_UINT32 BreakStyles(KL_UINT32 styles) {
  KL_UINT32 result = 0;
  if (styles & KL_TEXTOUT_SINGLELINE) result |= KL_PLAINLAYOUT_SINGLELINE;
  if (styles & KL_TEXTOUT_EXPANDTAB) result |= KL_PLAINLAYOUT_EXPANDTAB;
  if (styles & KL_TEXTOUT_ARABICSHAPES) result |= KL_PLAINLAYOUT_ARABICSHAPES;
  if (styles & KL_TEXTOUT_RTLREADING) result |= KL_PLAINLAYOUT_RTLREADING;
  if (styles & KL_TEXTOUT_ARABICCONTEXT) result |= KL_PLAINLAYOUT_ARABICCONTEXT;
  if (styles & KL_TEXTOUT_VERTICAL)
    result |= KL_PLAINLAYOUT_TOPTOBOTTOM | KL_PLAINLAYOUT_VERTICALCHARS;
  return result;
}

KL_INT32 BreakAlignment(KL_INT32 alignment) {
  switch (alignment) {
    case 1:
    case 5:
    case 9:
      return KL_PLAINALIGN_CENTER;
    case 2:
    case 6:
    case 10:
      return KL_PLAINALIGN_RIGHT;
    default:
      return KL_PLAINALIGN_LEFT;
  }
}

KL_INT32 Length(const char16_t* text, KL_INT32 length) {
  if (!text) return 0;
  if (length >= 0) return length;
  KL_INT32 n = 0;
  while (text[n]) ++n;
  return n;
}

CKL_RectF MapRect(const CKL_Matrix& matrix, const CKL_RectF& rect) {
  CKL_RectF mapped = rect;
  matrix.TransformRect(mapped);
  return mapped;
}

CKL_RectF UnmapRect(const CKL_Matrix& matrix, const CKL_RectF& rect) {
  CKL_Matrix inverse;
  inverse.SetReverse(matrix);
  return MapRect(inverse, rect);
}

}  // namespace kl_textout_detail

using namespace kl_textout_detail;

void CKL_TextOut::EngineDeleter::operator()(CKL_PlainTextBreak* engine) const { engine->Release(); }

void CKL_TextOut::AdapterDeleter::operator()(CKL_DeviceAdapter* adapter) const {
  adapter->Release();
}

CKL_TextOut::CKL_TextOut() : engine_(KL_CreatePlainTextBreak(0)) {}

CKL_TextOut::~CKL_TextOut() = default;

CKL_TextOut* KL_CreateTextOut() {
  auto* text_out = new (std::nothrow) CKL_TextOut;
  if (text_out && !text_out->GetBreakEngine()) {
    delete text_out;
    return nullptr;
  }
  return text_out;
}

void CKL_TextOut::SetFont(CKL_TextFont* font) {
  font_ = font;
  engine_->SetFont(font);
}

void CKL_TextOut::SetFontSize(KL_FLOAT points) {
  font_size_ = points;
  engine_->SetFontSize(points);
}

void CKL_TextOut::SetStyles(KL_UINT32 styles) {
  styles_ = styles;
  break_styles_ = BreakStyles(styles);
  engine_->SetLayoutStyles(break_styles_);
}

void CKL_TextOut::SetTabWidth(KL_FLOAT points) { engine_->SetTabWidth(points, true); }

void CKL_TextOut::SetEllipsisString(const CKL_WideString& ellipsis) {
  ellipsis_ = ellipsis;
  ellipsis_changed_ = true;
}

void CKL_TextOut::SetParagraphChar(char16_t code) {
  paragraph_char_ = code;
  engine_->SetParagraphBreakChar(code);
}

void CKL_TextOut::SetAlignment(KL_INT32 alignment) {
  alignment_ = alignment;
  engine_->SetAlignment(BreakAlignment(alignment));
}

bool CKL_TextOut::SetBitmap(CKL_Bitmap* bitmap) {
  adapter_.reset(KL_CreateBitmapDeviceAdapter(bitmap));
  return adapter_ != nullptr;
}

bool CKL_TextOut::SetRenderDevice(CKL_RenderDevice* device) {
  adapter_.reset(KL_CreateDeviceAdapter(device));
  return adapter_ != nullptr;
}

void CKL_TextOut::SetClipRect(const CKL_Rect& rect) {
  clip_rect_ = CKL_RectF{static_cast<KL_FLOAT>(rect.left), static_cast<KL_FLOAT>(rect.top),
                         static_cast<KL_FLOAT>(rect.width), static_cast<KL_FLOAT>(rect.height)};
}

void CKL_TextOut::SetBreakTolerance(KL_FLOAT points) {
  tolerance_ = points;
  engine_->SetLineBreakTolerance(points);
}

void CKL_TextOut::CalcTextSize(const char16_t* text, KL_INT32 length, CKL_RectF& rect) {
  if (Length(text, length) == 0) {
    rect.width = rect.height = 0;
    return;
  }
  CKL_RectF local = UnmapRect(matrix_, rect);
  CalcLocalSize(text, length, local);
  rect = MapRect(matrix_, local);
}

void CKL_TextOut::CalcTextSize(const char16_t* text, KL_INT32 length, CKL_Rect& rect) {
  CKL_RectF r{static_cast<KL_FLOAT>(rect.left), static_cast<KL_FLOAT>(rect.top),
              static_cast<KL_FLOAT>(rect.width), static_cast<KL_FLOAT>(rect.height)};
  CalcTextSize(text, length, r);
  rect = CKL_Rect{static_cast<KL_INT32>(r.left), static_cast<KL_INT32>(r.top),
                  static_cast<KL_INT32>(r.width), static_cast<KL_INT32>(r.height)};
}

void CKL_TextOut::CalcTextSize(const char16_t* text, KL_INT32 length, CKL_SizeF& size) {
  CKL_RectF r{0, 0, size.width, size.height};
  CalcTextSize(text, length, r);
  size = CKL_SizeF{r.width, r.height};
}

void CKL_TextOut::CalcTextSize(const char16_t* text, KL_INT32 length, CKL_Size& size) {
  CKL_SizeF s{static_cast<KL_FLOAT>(size.width), static_cast<KL_FLOAT>(size.height)};
  CalcTextSize(text, length, s);
  size = CKL_Size{static_cast<KL_INT32>(s.width), static_cast<KL_INT32>(s.height)};
}

void CKL_TextOut::CalcLocalSize(const char16_t* text, KL_INT32 length, CKL_SizeF& size) {
  CKL_RectF r{0, 0, size.width, size.height};
  CalcLocalSize(text, length, r);
  size = CKL_SizeF{r.width, r.height};
}

void CKL_TextOut::CloseMeasuredLine(KL_INT32 status, KL_FLOAT& max_width, KL_FLOAT& total_height,
                                    KL_FLOAT& min_start) {
  KL_FLOAT line_width = 0;
  const KL_INT32 count = engine_->CountBreakPieces();
  for (KL_INT32 i = 0; i < count; ++i) {
    const CKL_PlainBreakPiece* piece = engine_->GetBreakPiece(i);
    min_start = std::min(min_start, piece->start / 20000.0f);
    line_width += piece->width / 20000.0f;
  }
  engine_->ClearBreakPieces();
  if (status == KL_BREAK_STATUS_PARAGRAPH) engine_->Reset();
  if ((styles_ & KL_TEXTOUT_LINEWRAP) || status != KL_BREAK_STATUS_LINE) {
    max_width = std::max(max_width, line_width);
    total_height += LineHeight();
  } else {
    max_width += line_width;
  }
}

void CKL_TextOut::CalcLocalSize(const char16_t* text, KL_INT32 length, CKL_RectF& rect) {
  length = Length(text, length);
  if (length == 0) {
    rect.width = rect.height = 0;
    return;
  }
  const bool vertical = IsVertical();
  // A box without extent measures as if it were a thousand ems wide.
  KL_FLOAT& extent = vertical ? rect.height : rect.width;
  if (extent < 1) extent = font_size_ * 1000;
  if (!(styles_ & KL_TEXTOUT_SINGLELINE)) engine_->SetLineWidth(extent);
  KL_FLOAT max_width = 0, total_height = 0;
  KL_FLOAT min_start = vertical ? rect.top + rect.height : rect.left + rect.width;
  bool paragraph_set = false;
  bool skipped_ampersand = false;
  for (KL_INT32 i = 0; i < length; ++i) {
    const char16_t ch = text[i];
    if (!paragraph_set && (ch == 0x000A || ch == 0x000D)) {
      engine_->SetParagraphBreakChar(ch);
      paragraph_set = true;
    }
    if ((styles_ & KL_TEXTOUT_MNEMONICS) && ch == u'&' && !skipped_ampersand) {
      skipped_ampersand = true;
      continue;
    }
    skipped_ampersand = false;
    const KL_INT32 status = engine_->AppendChar(ch);
    if (status > KL_BREAK_STATUS_PIECE)
      CloseMeasuredLine(status, max_width, total_height, min_start);
  }
  // Ending an overflowing last line splits it and leaves its tail in the
  // engine: end again until nothing is left.
  for (KL_INT32 status;
       (status = engine_->EndBreak(KL_BREAK_STATUS_PARAGRAPH)) > KL_BREAK_STATUS_PIECE;)
    CloseMeasuredLine(status, max_width, total_height, min_start);
  engine_->ClearBreakPieces();
  engine_->Reset();

  const KL_FLOAT free_space = (vertical ? rect.width : rect.height) - total_height;
  KL_FLOAT offset = 0;
  if (alignment_ >= 8) {
    offset = free_space;
  } else if (alignment_ >= 4) {
    offset = free_space / 2;
  }
  if (!vertical) {
    rect.left += min_start;
    rect.top += offset;
    rect.width = std::min(rect.width, max_width);
    rect.height = total_height;
  } else {
    rect.top += min_start;
    rect.left += offset;
    rect.width = total_height;
    rect.height = std::min(rect.height, max_width);
  }
}

void CKL_TextOut::DrawText(const char16_t* text, KL_INT32 length, const CKL_RectF& rect) {
  DrawWithClip(text, length, UnmapRect(matrix_, rect), clip_rect_);
}

void CKL_TextOut::DrawText(const char16_t* text, KL_INT32 length, const CKL_Rect& rect) {
  DrawText(text, length,
           CKL_RectF{static_cast<KL_FLOAT>(rect.left), static_cast<KL_FLOAT>(rect.top),
                     static_cast<KL_FLOAT>(rect.width), static_cast<KL_FLOAT>(rect.height)});
}

void CKL_TextOut::DrawText(const char16_t* text, KL_INT32 length, KL_FLOAT x, KL_FLOAT y) {
  DrawText(text, length, CKL_RectF{x, y, font_size_ * 1000, font_size_ * 1000});
}

void CKL_TextOut::DrawText(const char16_t* text, KL_INT32 length, KL_INT32 x, KL_INT32 y) {
  DrawText(text, length, static_cast<KL_FLOAT>(x), static_cast<KL_FLOAT>(y));
}

void CKL_TextOut::DrawLocalText(const char16_t* text, KL_INT32 length, const CKL_RectF& rect) {
  DrawWithClip(text, length, rect, MapRect(matrix_, local_clip_rect_));
}

void CKL_TextOut::DrawLocalText(const char16_t* text, KL_INT32 length, KL_FLOAT x, KL_FLOAT y) {
  DrawLocalText(text, length, CKL_RectF{x, y, font_size_ * 1000, font_size_ * 1000});
}

bool CKL_TextOut::CollectPieces(KL_INT32 status, KL_INT32 start_index, KL_INT32& used_width,
                                bool relayout, const CKL_RectF& rect) {
  const bool vertical = IsVertical();
  const KL_INT64 limit = static_cast<KL_INT64>((vertical ? rect.height : rect.width) * 20000.0f);
  const bool may_cut =
      relayout || (styles_ & KL_TEXTOUT_SINGLELINE) || !(styles_ & KL_TEXTOUT_LINEWRAP);
  const KL_FLOAT height = vertical ? -LineHeight() : LineHeight();
  bool cut = line_cut_;
  const KL_INT32 count = engine_->CountBreakPieces();
  for (KL_INT32 i = 0; i < count && !cut; ++i) {
    const CKL_PlainBreakPiece* piece = engine_->GetBreakPiece(i);
    KL_INT32 taken = 0;
    KL_INT32 width = 0;
    for (; taken < piece->char_count; ++taken) {
      const KL_INT32 w = std::max(piece->GetCharWidth(taken), 0);
      if (may_cut && used_width + static_cast<KL_INT64>(w) > limit) {
        cut = true;
        break;
      }
      const KL_INT32 index = start_index + piece->start_char + taken;
      if (index >= 0 && index < static_cast<KL_INT32>(widths_.size())) widths_[index] = w;
      used_width += w;
      width += w;
    }
    if (static_cast<size_t>(cur_line_) >= lines_.size()) lines_.resize(cur_line_ + 1);
    CKL_TextOutLine& line = lines_[cur_line_];
    if (cut) line.truncated = true;
    if (taken == 0) continue;
    CKL_TextOutPiece out;
    out.start_char = start_index + piece->start_char;
    out.char_count = taken;
    out.char_styles = piece->char_styles;
    if (piece->bidi_level & 1) out.char_styles |= KL_CHARSTYLE_ODDBIDILEVEL;
    const KL_FLOAT along = piece->start / 20000.0f;
    const KL_FLOAT extent = width / 20000.0f;
    if (!vertical) {
      out.box = CKL_RectF{rect.left + along, line_pos_, extent, height};
    } else {
      out.box = CKL_RectF{line_pos_, rect.top + along, height, extent};
    }
    if (static_cast<size_t>(cur_piece_) < line.pieces.size()) {
      line.pieces[cur_piece_] = out;
    } else {
      line.pieces.push_back(out);
    }
    ++cur_piece_;
    if (relayout) line.pieces.resize(static_cast<size_t>(cur_piece_));
  }
  line_cut_ = cut && !(styles_ & KL_TEXTOUT_LINEWRAP);
  return (styles_ & (KL_TEXTOUT_SINGLELINE | KL_TEXTOUT_LINEWRAP)) ||
         status >= KL_BREAK_STATUS_PARAGRAPH || (cut && (styles_ & KL_TEXTOUT_LINEWRAP));
}

void CKL_TextOut::DrawWithClip(const char16_t* text, KL_INT32 length, const CKL_RectF& rect,
                               const CKL_RectF& clip) {
  length = Length(text, length);
  lines_.clear();
  text_.Empty();
  widths_.clear();
  if (length == 0 || rect.width < font_size_ || rect.height < font_size_) return;
  const bool vertical = IsVertical();
  engine_->SetLineWidth(vertical ? rect.height : rect.width);
  cur_line_ = cur_piece_ = 0;
  line_cut_ = false;
  const KL_FLOAT height = vertical ? -LineHeight() : LineHeight();
  line_pos_ = vertical ? rect.left + rect.width : rect.top;
  const KL_FLOAT limit = vertical ? rect.left : rect.top + rect.height;
  auto past_limit = [&]() {
    return vertical ? line_pos_ + height < limit : line_pos_ + height > limit;
  };
  mnemonics_.clear();
  const bool mnemonics = styles_ & KL_TEXTOUT_MNEMONICS;
  bool skipped_ampersand = false;
  bool stopped = false;
  KL_INT32 line_start = 0;  // text index of the engine's ready line
  KL_INT32 used_width = 0;
  auto collect = [&](KL_INT32 status) {
    const KL_INT32 chars = engine_->CountBreakChars();
    const bool new_line = CollectPieces(status, line_start, used_width, false, rect);
    line_start += chars;
    engine_->ClearBreakPieces();
    if (!new_line) return;
    ++cur_line_;
    cur_piece_ = 0;
    used_width = 0;
    line_cut_ = false;
    line_pos_ += height;
  };
  for (KL_INT32 i = 0; i < length && !stopped; ++i) {
    const char16_t ch = text[i];
    if (mnemonics && ch == u'&' && !skipped_ampersand) {
      skipped_ampersand = true;
      if (i + 1 < length) mnemonics_.push_back(text_.GetLength());
      continue;
    }
    skipped_ampersand = false;
    text_ += ch;
    widths_.push_back(0);
    const KL_INT32 status = engine_->AppendChar(ch);
    if (status <= KL_BREAK_STATUS_PIECE) continue;
    const KL_INT32 before = cur_line_;
    collect(status);
    if (cur_line_ != before && past_limit()) {
      if (!lines_.empty()) lines_.back().truncated = true;
      stopped = true;
    }
  }
  // Ending an overflowing last line splits it and leaves its tail in the
  // engine: end again until nothing is left or no room is.
  bool no_room = false;
  while (!stopped) {
    const KL_INT32 status = engine_->EndBreak(KL_BREAK_STATUS_PARAGRAPH);
    if (status <= KL_BREAK_STATUS_PIECE) break;
    if (no_room) {
      if (!lines_.empty()) lines_.back().truncated = true;
      break;
    }
    const KL_INT32 before = cur_line_;
    collect(status);
    no_room = cur_line_ != before && past_limit();
  }
  engine_->ClearBreakPieces();
  engine_->Reset();
  // Lines that received no piece are not drawn.
  while (!lines_.empty() && lines_.back().pieces.empty()) {
    const bool truncated = lines_.back().truncated;
    lines_.pop_back();
    if (truncated && !lines_.empty()) lines_.back().truncated = true;
  }

  if (styles_ & KL_TEXTOUT_ELLIPSIS) ApplyEllipsis(rect);
  AlignVertically(rect);
  Render(clip);
}

void CKL_TextOut::MeasureEllipsis() {
  ellipsis_changed_ = false;
  ellipsis_widths_.assign(static_cast<size_t>(ellipsis_.GetLength()), 0);
  ellipsis_width_ = 0;
  engine_->Reset();
  KL_INT32 start = 0;
  auto take = [&]() {
    for (KL_INT32 p = 0; p < engine_->CountBreakPieces(); ++p) {
      const CKL_PlainBreakPiece* piece = engine_->GetBreakPiece(p);
      for (KL_INT32 k = 0; k < piece->char_count; ++k) {
        const size_t index = static_cast<size_t>(start + piece->start_char + k);
        if (index < ellipsis_widths_.size())
          ellipsis_widths_[index] = std::max(piece->GetCharWidth(k), 0);
      }
    }
    start += engine_->CountBreakChars();
    engine_->ClearBreakPieces();
  };
  for (KL_INT32 i = 0; i < ellipsis_.GetLength(); ++i) {
    if (engine_->AppendChar(ellipsis_[i]) > KL_BREAK_STATUS_PIECE) take();
  }
  while (engine_->EndBreak(KL_BREAK_STATUS_PARAGRAPH) > KL_BREAK_STATUS_PIECE) take();
  engine_->Reset();
  for (KL_INT32 w : ellipsis_widths_) ellipsis_width_ += w;
}

void CKL_TextOut::ApplyEllipsis(const CKL_RectF& rect) {
  if (ellipsis_changed_) MeasureEllipsis();
  const KL_INT32 n = ellipsis_.GetLength();
  if (n == 0) return;
  char16_t* chars = text_.GetBuffer(text_.GetLength());
  if (!chars) return;
  for (CKL_TextOutLine& line : lines_) {
    if (!line.truncated || line.pieces.empty()) continue;
    std::vector<KL_INT32> indexes;
    for (const CKL_TextOutPiece& piece : line.pieces)
      for (KL_INT32 k = 0; k < piece.char_count; ++k) indexes.push_back(piece.start_char + k);
    // Never before the line's first character: a short line takes the
    // ellipsis' first characters only.
    const KL_INT32 m = static_cast<KL_INT32>(indexes.size());
    const KL_INT32 replace = std::min(n, m);
    for (KL_INT32 k = 0; k < replace; ++k) {
      const KL_INT32 at = indexes[static_cast<size_t>(m - replace + k)];
      chars[at] = ellipsis_[k];
      widths_[static_cast<size_t>(at)] = ellipsis_widths_[static_cast<size_t>(k)];
    }
  }
  text_.ReleaseBuffer(text_.GetLength());

  // Re-lay the truncated lines with their new endings, each as one line
  // cut at the width.
  const bool vertical = IsVertical();
  engine_->SetLayoutStyles(break_styles_ | KL_PLAINLAYOUT_SINGLELINE);
  for (size_t l = 0; l < lines_.size(); ++l) {
    CKL_TextOutLine& line = lines_[l];
    if (!line.truncated || line.pieces.empty()) continue;
    cur_line_ = static_cast<KL_INT32>(l);
    cur_piece_ = 0;
    line_cut_ = false;
    line_pos_ = vertical ? line.pieces.front().box.left : line.pieces.front().box.top;
    const KL_INT32 first = line.pieces.front().start_char;
    const CKL_TextOutPiece& last_piece = line.pieces.back();
    const KL_INT32 end = last_piece.start_char + last_piece.char_count;
    KL_INT32 line_start = first;
    KL_INT32 used_width = 0;
    engine_->Reset();
    auto collect = [&](KL_INT32 status) {
      const KL_INT32 chars_in_line = engine_->CountBreakChars();
      CollectPieces(status, line_start, used_width, true, rect);
      line_start += chars_in_line;
      engine_->ClearBreakPieces();
    };
    for (KL_INT32 i = first; i < end; ++i) {
      const KL_INT32 status = engine_->AppendChar(text_[i]);
      if (status > KL_BREAK_STATUS_PIECE) collect(status);
    }
    for (KL_INT32 status;
         (status = engine_->EndBreak(KL_BREAK_STATUS_PARAGRAPH)) > KL_BREAK_STATUS_PIECE;)
      collect(status);
    engine_->Reset();
    lines_[l].truncated = true;
  }
  engine_->SetLayoutStyles(break_styles_);
}

void CKL_TextOut::AlignVertically(const CKL_RectF& rect) {
  if (alignment_ < 4 || lines_.empty() || lines_.back().pieces.empty()) return;
  const CKL_RectF& last = lines_.back().pieces.front().box;
  KL_FLOAT free_space;
  if (!IsVertical()) {
    free_space = (rect.top + rect.height) - (last.top + last.height);
  } else {
    // Vertical lines run leftwards: the room is left of the last line.
    free_space = std::min(last.left, last.left + last.width) - rect.left;
  }
  if (alignment_ < 8) free_space /= 2;
  if (free_space < 1) return;
  for (CKL_TextOutLine& line : lines_) {
    for (CKL_TextOutPiece& piece : line.pieces) {
      if (!IsVertical()) {
        piece.box.top += free_space;
      } else {
        piece.box.left -= free_space;
      }
    }
  }
}

void CKL_TextOut::Render(const CKL_RectF& clip) {
  if (!adapter_ || lines_.empty()) return;
  auto* brush = static_cast<CKL_SolidBrush*>(KL_CreateGraphicsBrush(KL_BRUSH_SOLID));
  if (!brush) return;
  brush->SetColor(text_color_);
  CKL_GraphicsPen* pen = nullptr;
  adapter_->SaveState();
  if (clip.width > 0 && clip.height > 0) adapter_->SetClipRect(clip);
  for (const CKL_TextOutLine& line : lines_) {
    for (const CKL_TextOutPiece& piece : line.pieces) {
      CKL_PlainBreakRun run;
      run.text = static_cast<const char16_t*>(text_) + piece.start_char;
      run.widths = widths_.data() + piece.start_char;
      run.count = piece.char_count;
      run.font = font_;
      run.font_size = font_size_;
      run.layout_styles = break_styles_;
      run.char_styles = piece.char_styles;
      run.box = &piece.box;
      run.paragraph_char = paragraph_char_;
      const KL_INT32 count = engine_->GetDisplayPos(&run, nullptr);
      if (count > 0 && font_) {
        if (glyphs_.size() < static_cast<size_t>(count)) glyphs_.resize(static_cast<size_t>(count));
        engine_->GetDisplayPos(&run, glyphs_.data());
        adapter_->DrawGlyphRun(brush, font_, glyphs_.data(), count, font_size_, &matrix_);
      }
      DrawDecorations(piece, pen);
    }
  }
  adapter_->RestoreState();
  brush->Release();
  if (pen) pen->Release();
}

void CKL_TextOut::DrawDecorations(const CKL_TextOutPiece& piece, CKL_GraphicsPen*& pen) {
  if (!(styles_ & (KL_TEXTOUT_UNDERLINE | KL_TEXTOUT_STRIKEOUT | KL_TEXTOUT_MNEMONICS))) return;
  if (!pen) {
    pen = KL_CreateGraphicsPen();
    if (!pen) return;
    pen->SetColor(text_color_);
  }
  CKL_GraphicsPath* path = KL_CreateGraphicsPath();
  if (!path) return;
  const bool vertical = IsVertical();
  const CKL_RectF& b = piece.box;
  bool added = false;
  auto underline = [&](const CKL_RectF& r) {
    if (!vertical) {
      path->AddLine({r.left, r.top + r.height}, {r.left + r.width, r.top + r.height});
    } else {
      path->AddLine({r.left, r.top}, {r.left, r.top + r.height});
    }
    added = true;
  };
  if (styles_ & KL_TEXTOUT_UNDERLINE) underline(b);
  if (styles_ & KL_TEXTOUT_STRIKEOUT) {
    if (!vertical) {
      path->AddLine({b.left, b.top + 0.6f * b.height}, {b.left + b.width, b.top + 0.6f * b.height});
    } else {
      path->AddLine({b.left + 0.4f * b.width, b.top}, {b.left + 0.4f * b.width, b.top + b.height});
    }
    added = true;
  }
  if (styles_ & KL_TEXTOUT_MNEMONICS) {
    bool boxes = false;
    for (KL_INT32 position : mnemonics_) {
      if (position < piece.start_char || position >= piece.start_char + piece.char_count) continue;
      if (!boxes) {
        CKL_PlainBreakRun run;
        run.text = static_cast<const char16_t*>(text_) + piece.start_char;
        run.widths = widths_.data() + piece.start_char;
        run.count = piece.char_count;
        run.font = font_;
        run.font_size = font_size_;
        run.layout_styles = break_styles_;
        run.char_styles = piece.char_styles;
        run.box = &piece.box;
        run.paragraph_char = paragraph_char_;
        engine_->GetCharRects(&run, char_boxes_);
        boxes = true;
      }
      const size_t at = static_cast<size_t>(position - piece.start_char);
      if (at < char_boxes_.size()) underline(char_boxes_[at]);
    }
  }
  if (added) adapter_->DrawPath(pen, 1.0f, path, &matrix_);
  path->Release();
}
