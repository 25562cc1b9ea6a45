// Ending lines of the rich-text break engine: the break position, the split
// into the next line, the pieces in visual order and the alignment.
#include <algorithm>
#include <cstring>

#include "xfa/foundation/text/ckl_textbreak.h"
#include "xfa/foundation/text/kl_bidi.h"
#include "xfa/foundation/text/kl_charprops.h"

namespace kl_textbreak_lines_detail {

bool IsRichSpaceOrControl(const CKL_BreakChar& ch) {
  const KL_UINT32 type = ch.CharType();
  return type == KL_CHARTYPE_SPACE || type == KL_CHARTYPE_CONTROL;
}

KL_INT32 RichPositiveWidth(const CKL_BreakChar& ch) { return std::max(ch.char_width, 0); }

}  // namespace kl_textbreak_lines_detail

using namespace kl_textbreak_lines_detail;

const CKL_BreakLine* CKL_TextBreak::ReadyLine() const {
  return ready_line_ ? &lines_[ready_line_ - 1] : nullptr;
}

KL_INT32 CKL_TextBreak::CountPieces() const {
  const CKL_BreakLine* line = ReadyLine();
  return line ? line->CountPieces() : 0;
}

const CKL_BreakPiece* CKL_TextBreak::GetPiece(KL_INT32 index) const {
  const CKL_BreakLine* line = ReadyLine();
  if (!line || index < 0 || index >= line->CountPieces()) return nullptr;
  return line->GetPiece(index);
}

void CKL_TextBreak::GetLineRect(CKL_RectF& rect) const {
  const CKL_BreakLine* line = ReadyLine();
  if (!line) {
    rect = CKL_RectF{line_start_ / 20000.0f, 0, 0, 0};
    return;
  }
  KL_INT32 height = 0;
  for (KL_INT32 i = 0; i < line->CountPieces(); ++i) {
    const CKL_BreakPiece* piece = line->GetPiece(i);
    const KL_INT32 scaled = KL_Round(piece->vertical_scale * piece->line_height * 0.01f);
    height = std::max(height, std::max(scaled, piece->font_size));
  }
  rect = CKL_RectF{line->start / 20000.0f, 0, line->width / 20000.0f, height / 20.0f};
}

void CKL_TextBreak::ClearPieces() {
  if (ready_line_) lines_[ready_line_ - 1].Clear();
  ready_line_ = 0;
}

void CKL_TextBreak::Reset() {
  last_char_type_ = 0;
  lines_[0].Clear();
  lines_[1].Clear();
  ready_line_ = 0;
}

KL_INT32 CKL_TextBreak::MarkBreak(KL_INT32 status) {
  ++identity_;
  const CKL_BreakLine* held = nullptr;
  if (CurLine().CountPieces() > 0) {
    held = &CurLine();
  } else if (ready_line_) {
    held = &lines_[ready_line_ - 1];
  }
  if (held) {
    CKL_BreakPiece* last =
        held->CountPieces() > 0 ? held->GetPiece(held->CountPieces() - 1) : nullptr;
    if (status < KL_BREAK_STATUS_LINE) return last ? last->status : KL_BREAK_STATUS_NONE;
    if (last) last->status = status;
    return status;
  }
  CKL_BreakLine& line = CurLine();
  if (line.CountChars() == 0) return KL_BREAK_STATUS_NONE;
  line.LastChar()->status = status;
  if (status < KL_BREAK_STATUS_LINE) return status;

  ready_line_ = cur_line_ + 1;
  CKL_BreakLine& next = lines_[1 - cur_line_];
  bool split = false;
  if (!single_line_ && !tab_stops_beyond_end_ && Overflows(line)) {
    const KL_UINT32 type = line.LastChar()->CharType();
    if (type == KL_CHARTYPE_TAB) {
      split = policies_ & KL_TEXTBREAK_TABBREAK;
    } else if (type == KL_CHARTYPE_SPACE) {
      split = policies_ & KL_TEXTBREAK_SPACEBREAK;
    } else {
      split = type != KL_CHARTYPE_CONTROL;
    }
    if (split) SplitLine(line, next, !simple_pieces_ && alignment_ > KL_TEXTALIGN_RIGHT);
  }
  // Characters carried to the next line under the settings still in force
  // continue with the identity the new characters get, or every wrapped
  // line would be cut in two pieces there (and an Arabic word parted).
  for (KL_INT32 i = 0; i < next.CountChars(); ++i) {
    CKL_BreakChar* ch = next.GetChar(i);
    if (ch->identity == identity_ - 1) ch->identity = identity_;
  }
  if (simple_pieces_ || line.raw_count > 0) {
    BuildSimplePieces(line, status);
  } else {
    if (alignment_ > KL_TEXTALIGN_RIGHT && !split) {
      KL_INT32 position = line.start + line.width;
      FindBreakPos(line, position, true, true);
    }
    // Pieces are built even when raw codes were switched on after the
    // line's characters came in, so that none of them is lost.
    std::vector<OrderEntry> order;
    BuildBidiPieces(line, order, status);
    if (alignment_ != 0) AlignLine(line, order, alignment_ > KL_TEXTALIGN_RIGHT, status);
  }
  next.start = line_start_;
  cur_line_ = 1 - cur_line_;
  last_char_type_ = 0;
  for (KL_INT32 i = next.CountChars() - 1; i >= 0; --i) {
    const CKL_BreakChar* ch = next.GetChar(i);
    if (ch->CharType() == KL_CHARTYPE_COMBINATION && ch->char_width < 0) continue;
    last_char_type_ = ch->CharType();
    break;
  }
  return status;
}

KL_INT32 CKL_TextBreak::FindBreakPos(CKL_BreakLine& line, KL_INT32& position, bool allocate,
                                     bool allocate_only) {
  const KL_INT32 count = line.CountChars();
  if (count < 2) return count - 1;
  KL_INT32 choice[3] = {-1, -1, -1};
  KL_INT32 choice_pos[3] = {0, 0, 0};
  if (single_line_ || tab_stops_beyond_end_ || line_end_ >= position) {
    if (!allocate || raw_codes_) return count - 1;
    choice[0] = count - 1;
    choice_pos[0] = position;
  }
  if (raw_codes_) {
    for (KL_INT32 i = count - 1; i > 0; --i) {
      if (line_end_ >= position) return i;
      position -= RichPositiveWidth(*line.GetChar(i));
    }
    return 0;
  }
  if (allocate) line.GetChar(count - 1)->break_type = KL_BREAK_NONE;
  position -= RichPositiveWidth(*line.GetChar(count - 1));
  const bool space_break = policies_ & KL_TEXTBREAK_SPACEBREAK;
  const bool tab_break = policies_ & KL_TEXTBREAK_TABBREAK;
  for (KL_INT32 n = count - 2; n >= 0; --n) {
    CKL_BreakChar& ch = *line.GetChar(n);
    const KL_UINT32 a = KL_GetLineBreakClass(ch.char_props);
    const KL_UINT32 b = KL_GetLineBreakClass(line.GetChar(n + 1)->char_props);
    KL_UINT32 type;
    if (a == KL_LB_SP && b == KL_LB_SP) {
      type = space_break ? KL_BREAK_DIRECT : KL_BREAK_PROHIBITED;
    } else if (a == KL_LB_TB && b == KL_LB_TB) {
      type = tab_break ? KL_BREAK_DIRECT : KL_BREAK_PROHIBITED;
    } else if (((policies_ & KL_TEXTBREAK_NUMBERBREAK) && a == KL_LB_NU && b == KL_LB_NU) ||
               ((policies_ & KL_TEXTBREAK_INFIXBREAK) && a == KL_LB_IS && b == KL_LB_IS)) {
      type = KL_BREAK_DIRECT;
    } else {
      type = KL_GetBreakType(a, b);
    }
    if (allocate) ch.break_type = static_cast<KL_UINT8>(type);
    if (!allocate_only) {
      bool acceptable = single_line_ || tab_stops_beyond_end_ || (a == KL_LB_SP && !space_break) ||
                        (a == KL_LB_TB && !tab_break);
      if (!acceptable) {
        if (a == KL_LB_TB) {
          acceptable = ch.char_width > 0 && static_cast<KL_INT64>(line_end_) >=
                                                static_cast<KL_INT64>(position) - ch.char_width;
        } else {
          acceptable = line_end_ >= position;
        }
      }
      if (acceptable) {
        if (type == KL_BREAK_DIRECT && choice[0] < 0) {
          choice[0] = n;
          choice_pos[0] = position;
          if (!allocate) return n;
        }
        if (type == KL_BREAK_INDIRECT && choice[1] < 0) {
          choice[1] = n;
          choice_pos[1] = position;
        }
        if (choice[2] < 0) {
          choice[2] = n;
          choice_pos[2] = position;
        }
      }
    }
    if (n > 0) position -= RichPositiveWidth(ch);
  }
  if (allocate_only) return 0;
  for (int i = 0; i < 3; ++i) {
    if (choice[i] >= 0) {
      position = choice_pos[i];
      return choice[i];
    }
  }
  return 0;
}

void CKL_TextBreak::SplitLine(CKL_BreakLine& line, CKL_BreakLine& next, bool allocate) {
  const KL_INT32 count = line.CountChars();
  if (count < 2) return;
  KL_INT32 position = line.start + line.width;
  const KL_INT32 c = std::max(FindBreakPos(line, position, allocate, false), 0);
  next.Clear();
  if (c >= count - 1) {
    line.GetChar(count - 1)->break_type = KL_BREAK_NONE;
    return;
  }
  const KL_INT32 moved = count - c - 1;
  if (!next.chars.EnsureItem(moved - 1)) {
    // Without room for the moved characters the line stays whole.
    next.chars.RemoveAll(false);
    return;
  }
  for (KL_INT32 i = 0; i < moved; ++i) {
    CKL_BreakChar* ch = next.GetChar(i);
    std::memcpy(static_cast<void*>(ch), line.GetChar(c + 1 + i), sizeof(CKL_BreakChar));
    ch->status = KL_BREAK_STATUS_NONE;
    if (ch->CharType() >= KL_CHARTYPE_ARABIC_ALEF) {
      --line.arabic_count;
      ++next.arabic_count;
    }
    if (ch->layout_styles & KL_TEXTLAYOUT_RAWCODES) {
      --line.raw_count;
      ++next.raw_count;
    }
  }
  // The references of the moved characters went with them.
  line.chars.RemoveLast(moved);
  next.start = line.start;
  next.width = line.start + line.width - position;
  line.width = position - line.start;
  line.GetChar(c)->break_type = KL_BREAK_NONE;
}

CKL_BreakPiece* CKL_TextBreak::AddPiece(CKL_BreakLine& line, const CKL_BreakChar& first,
                                        KL_INT32 start_char) {
  auto* piece = static_cast<CKL_BreakPiece*>(line.pieces.EnsureItem(line.pieces.GetSize()));
  if (!piece) return nullptr;
  std::memset(static_cast<void*>(piece), 0, sizeof(*piece));
  piece->status = first.status;
  piece->start_char = start_char;
  piece->bidi_level = first.bidi_level;
  piece->bidi_order = first.bidi_order;
  piece->font_size = first.font_size;
  piece->line_height = first.line_height;
  piece->horizontal_scale = first.horizontal_scale;
  piece->vertical_scale = first.vertical_scale;
  piece->identity = first.identity;
  piece->chars = &line.chars;
  piece->user_data = first.user_data;
  if (piece->user_data) piece->user_data->Retain();
  return piece;
}

void CKL_TextBreak::BuildSimplePieces(CKL_BreakLine& line, KL_INT32 status) {
  const KL_INT32 count = line.CountChars();
  KL_INT32 start = line.start;
  KL_INT32 i = 0;
  while (i < count) {
    CKL_BreakChar& first = *line.GetChar(i);
    first.bidi_order = static_cast<KL_INT16>(i);
    CKL_BreakPiece* piece = AddPiece(line, first, i);
    if (!piece) return;
    piece->start = start;
    KL_INT32 j = i;
    while (j < count) {
      const CKL_BreakChar& ch = *line.GetChar(j);
      if (ch.identity != piece->identity) break;
      piece->width += ch.char_width;
      piece->status = ch.status;
      ++j;
      if (ch.status != KL_BREAK_STATUS_NONE) break;
    }
    piece->char_count = j - i;
    start += piece->width;
    i = j;
  }
  // The characters after the break moved on: the last piece still reports
  // how the line ended.
  if (line.CountPieces() > 0) {
    CKL_BreakPiece* last = line.GetPiece(line.CountPieces() - 1);
    last->status = std::max(last->status, status);
  }
}

void CKL_TextBreak::BuildBidiPieces(CKL_BreakLine& line, std::vector<OrderEntry>& order,
                                    KL_INT32 status) {
  const KL_INT32 count = line.CountChars();
  if (count == 0) return;
  CKL_BreakChar* chars = line.GetChar(0);
  const bool bidi =
      !simple_pieces_ && !raw_codes_ && (line.arabic_count > 0 || right_to_left_ != 0);
  for (KL_INT32 i = 0; i < count; ++i) {
    chars[i].bidi_class = 0;
    chars[i].bidi_level = 0;
    chars[i].bidi_pos = static_cast<KL_INT16>(bidi ? i : 0);
    chars[i].bidi_order = static_cast<KL_INT16>(i);
  }
  if (bidi) {
    KL_INT32 last = count - 1;
    while (last >= 0 && chars[last].CharType() == KL_CHARTYPE_CONTROL) --last;
    const KL_INT32 base = right_to_left_ ? 1 : 0;
    if (last >= 0) KL_BidiResolveLine(chars, last + 1, base);
    for (KL_INT32 i = last + 1; i < count; ++i) chars[i].bidi_level = static_cast<KL_INT16>(base);
  }
  KL_INT32 i = 0;
  while (i < count) {
    const CKL_BreakChar& first = chars[i];
    CKL_BreakPiece* piece = AddPiece(line, first, i);
    if (!piece) break;
    piece->status = KL_BREAK_STATUS_PIECE;
    KL_INT32 j = i;
    for (; j < count && chars[j].bidi_level == first.bidi_level &&
           chars[j].identity == first.identity;
         ++j) {
      piece->width += std::max(chars[j].char_width, 0);
    }
    piece->char_count = j - i;
    order.push_back({line.CountPieces() - 1, piece->bidi_order});
    i = j;
  }
  if (line.CountPieces() > 0) line.GetPiece(line.CountPieces() - 1)->status = status;
  // Raw codes keep their logical order.
  if (bidi) {
    std::stable_sort(order.begin(), order.end(),
                     [](const OrderEntry& a, const OrderEntry& b) { return a.order < b.order; });
  }
  KL_INT32 x = line.start;
  for (const OrderEntry& entry : order) {
    CKL_BreakPiece* piece = line.GetPiece(entry.index);
    piece->start = x;
    x += piece->width;
  }
}

void CKL_TextBreak::AlignLine(CKL_BreakLine& line, std::vector<OrderEntry>& order, bool justify,
                              KL_INT32 status) {
  KL_INT32 content_end = 0;
  bool found = false;
  bool first_walked = true;
  KL_INT32 direct_count = 0;
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const CKL_BreakPiece& piece = *line.GetPiece(it->index);
    if (first_walked) {
      content_end = piece.GetEndPos();
      first_walked = false;
    }
    const bool odd = piece.bidi_level & 1;
    for (KL_INT32 k = 0; k < piece.char_count; ++k) {
      const CKL_BreakChar& ch = *piece.GetChar(odd ? k : piece.char_count - 1 - k);
      if (!found) {
        // Trailing blanks get no share of the justification.
        if (IsRichSpaceOrControl(ch)) {
          if (justify && ch.char_width > 0) content_end -= ch.char_width;
          continue;
        }
        found = true;
        if (!justify) break;
      }
      if (ch.break_type == KL_BREAK_DIRECT) ++direct_count;
    }
    if (found && !justify) break;
  }
  KL_INT32 free_space = line_end_ - content_end;
  const KL_INT32 mode = alignment_ & 0xC;
  if (direct_count > 0 &&
      (mode == KL_TEXTALIGN_DISTRIBUTED ||
       (mode == KL_TEXTALIGN_JUSTIFIED && status != KL_BREAK_STATUS_PARAGRAPH))) {
    KL_INT32 x = 0;
    bool first_piece = true;
    for (const OrderEntry& entry : order) {
      CKL_BreakPiece& piece = *line.GetPiece(entry.index);
      if (first_piece) {
        first_piece = false;
      } else {
        piece.start = x;
      }
      for (KL_INT32 k = 0; k < piece.char_count && direct_count > 0; ++k) {
        CKL_BreakChar& ch = *piece.GetChar(k);
        if (ch.break_type != KL_BREAK_DIRECT || ch.char_width < 0) continue;
        const KL_INT32 extra = free_space / direct_count;
        ch.char_width += extra;
        piece.width += extra;
        free_space -= extra;
        --direct_count;
      }
      x = piece.start + piece.width;
    }
    return;
  }
  KL_INT32 shift = 0;
  switch (alignment_ & 3) {
    case KL_TEXTALIGN_CENTER:
      shift = free_space / 2;
      break;
    case KL_TEXTALIGN_RIGHT:
    case 3:
      shift = free_space;
      break;
    default:
      break;
  }
  if (shift > 0) {
    for (const OrderEntry& entry : order) line.GetPiece(entry.index)->start += shift;
  }
}
