// Ending lines of the plain-text break engine: the break position, the split
// into the next line, the pieces in visual order and the alignment.
#include <algorithm>

#include "xfa/foundation/text/ckl_plaintextbreak.h"
#include "xfa/foundation/text/kl_bidi.h"
#include "xfa/foundation/text/kl_charprops.h"

namespace kl_plainbreak_lines_detail {

bool IsSpaceOrControl(const CKL_PlainBreakChar& ch) {
  const KL_UINT32 type = ch.CharType();
  return type == KL_CHARTYPE_SPACE || type == KL_CHARTYPE_CONTROL;
}

}  // namespace kl_plainbreak_lines_detail

using namespace kl_plainbreak_lines_detail;

const CKL_PlainBreakLine* CKL_PlainTextBreak::ReadyLine() const {
  return ready_line_ ? &lines_[ready_line_ - 1] : nullptr;
}

KL_INT32 CKL_PlainTextBreak::CountBreakChars() const {
  const CKL_PlainBreakLine* line = ReadyLine();
  return line ? static_cast<KL_INT32>(line->chars.size()) : 0;
}

KL_INT32 CKL_PlainTextBreak::CountBreakPieces() const {
  const CKL_PlainBreakLine* line = ReadyLine();
  return line ? static_cast<KL_INT32>(line->pieces.size()) : 0;
}

const CKL_PlainBreakPiece* CKL_PlainTextBreak::GetBreakPiece(KL_INT32 index) const {
  const CKL_PlainBreakLine* line = ReadyLine();
  if (!line || index < 0 || index >= static_cast<KL_INT32>(line->pieces.size())) return nullptr;
  return &line->pieces[index];
}

void CKL_PlainTextBreak::ClearBreakPieces() {
  if (ready_line_) lines_[ready_line_ - 1].Clear();
  ready_line_ = 0;
}

void CKL_PlainTextBreak::Reset() {
  last_char_type_ = 0;
  arabic_context_ = cur_arabic_context_ = 1;
  UpdateDerived();
  lines_[0].Clear();
  lines_[1].Clear();
  lines_[0].start = lines_[1].start = 0;
  cur_line_ = 0;
  ready_line_ = 0;
}

CKL_PlainBreakPiece CKL_PlainTextBreak::WholeLinePiece(KL_INT32 status) {
  CKL_PlainBreakLine& line = lines_[cur_line_];
  CKL_PlainBreakPiece piece;
  piece.status = status;
  piece.start = line.start;
  piece.width = line.end;
  piece.start_char = 0;
  piece.char_count = static_cast<KL_INT32>(line.chars.size());
  piece.bidi_level = 0;
  piece.bidi_order = 0;
  const CKL_PlainBreakChar& first = line.chars.front();
  piece.horizontal_scale = first.horizontal_scale;
  piece.vertical_scale = first.vertical_scale;
  piece.char_styles = first.char_styles;
  piece.chars = &line.chars;
  piece.user_data = user_data_;
  return piece;
}

KL_INT32 CKL_PlainTextBreak::EndBreak(KL_INT32 status) {
  CKL_PlainBreakLine* held = nullptr;
  if (!lines_[cur_line_].pieces.empty()) {
    held = &lines_[cur_line_];
  } else if (ready_line_) {
    held = &lines_[ready_line_ - 1];
  }
  if (held) {
    if (held->pieces.empty()) return KL_BREAK_STATUS_NONE;
    if (status < KL_BREAK_STATUS_LINE) return held->pieces.back().status;
    held->pieces.back().status = status;
    return status;
  }
  CKL_PlainBreakLine& line = lines_[cur_line_];
  if (line.chars.empty()) return KL_BREAK_STATUS_NONE;
  if (!pagination_) line.chars.back().status = status;
  if (status <= KL_BREAK_STATUS_PIECE) return status;

  ready_line_ = cur_line_ + 1;
  CKL_PlainBreakLine& next = lines_[1 - cur_line_];
  if (arabic_shapes_) FixArabicSeparators();
  const bool justify = align_style_ > KL_PLAINALIGN_RIGHT;
  bool split = false;
  const KL_UINT32 last_type = line.chars.back().CharType();
  if (!single_line_ && Overflows() && last_type != KL_CHARTYPE_TAB &&
      (last_type != KL_CHARTYPE_SPACE || (policies_ & KL_PLAINBREAK_SPACEBREAK)) &&
      last_type != KL_CHARTYPE_CONTROL) {
    SplitLine(line, next, !pagination_ && justify);
    split = true;
  }
  if (pagination_) {
    line.pieces.push_back(WholeLinePiece(status));
    last_char_type_ = 0;
  } else {
    if (justify && !split) {
      KL_INT32 position = line.end;
      GetBreakPos(line.chars, position, true, true);
    }
    std::vector<OrderEntry> order;
    BuildPieces(order, status);
    if (align_style_ != 0) AlignLine(order, justify, status);
  }
  cur_line_ = 1 - cur_line_;
  const CKL_PlainBreakLine& now = lines_[cur_line_];
  last_char_type_ = now.chars.empty() ? 0 : now.chars.back().CharType();
  if (status == KL_BREAK_STATUS_PARAGRAPH) {
    arabic_context_ = cur_arabic_context_ = 1;
    UpdateDerived();
  }
  return status;
}

KL_INT32 CKL_PlainTextBreak::GetBreakPos(std::vector<CKL_PlainBreakChar>& chars, KL_INT32& position,
                                         bool allocate, bool allocate_only) {
  const KL_INT32 count = static_cast<KL_INT32>(chars.size());
  if (count < 2) return count - 1;
  KL_INT32 choice[3] = {-1, -1, -1};
  KL_INT32 choice_pos[3] = {0, 0, 0};
  if (single_line_ || line_width_ >= position) {
    if (!allocate) return count - 1;
    choice[0] = count - 1;
    choice_pos[0] = position;
  }
  if (allocate) chars[count - 1].break_type = KL_BREAK_NONE;
  position -= std::max(chars[count - 1].char_width, 0);
  const bool space_break = policies_ & KL_PLAINBREAK_SPACEBREAK;
  for (KL_INT32 n = count - 2; n >= 0; --n) {
    const KL_UINT32 a = KL_GetLineBreakClass(chars[n].char_props);
    const KL_UINT32 b = KL_GetLineBreakClass(chars[n + 1].char_props);
    KL_UINT32 type;
    if (a == KL_LB_SP && b == KL_LB_SP) {
      type = space_break ? KL_BREAK_DIRECT : KL_BREAK_PROHIBITED;
    } else if (a == KL_LB_NU && b == KL_LB_NU && (policies_ & KL_PLAINBREAK_NUMBERBREAK)) {
      type = KL_BREAK_DIRECT;
    } else {
      type = KL_GetBreakType(a, b);
    }
    if (allocate) chars[n].break_type = static_cast<KL_UINT8>(type);
    if (!allocate_only) {
      const bool acceptable =
          single_line_ || line_width_ >= position || (a == KL_LB_SP && !space_break);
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
    position -= std::max(chars[n].char_width, 0);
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

void CKL_PlainTextBreak::SplitLine(CKL_PlainBreakLine& line, CKL_PlainBreakLine& next,
                                   bool allocate) {
  const KL_INT32 count = static_cast<KL_INT32>(line.chars.size());
  if (count < 2) return;
  KL_INT32 position = line.end;
  const KL_INT32 c = std::max(GetBreakPos(line.chars, position, allocate, false), 0);
  if (c == count - 1) {
    next.Clear();
    line.chars[c].break_type = KL_BREAK_NONE;
    return;
  }
  KL_INT32 moved_width = 0;
  for (KL_INT32 i = c + 1; i < count; ++i) {
    CKL_PlainBreakChar ch = line.chars[i];
    if (ch.CharType() >= KL_CHARTYPE_ARABIC_ALEF) {
      --line.arabic_count;
      ++next.arabic_count;
    }
    if (!pagination_) ch.status = KL_BREAK_STATUS_NONE;
    moved_width += std::max(ch.char_width, 0);
    next.chars.push_back(ch);
  }
  line.chars.resize(static_cast<size_t>(c + 1));
  line.end = position;
  line.chars[c].break_type = KL_BREAK_NONE;
  next.start = 0;
  next.end = moved_width;
}

void CKL_PlainTextBreak::BuildPieces(std::vector<OrderEntry>& order, KL_INT32 status) {
  CKL_PlainBreakLine& line = lines_[cur_line_];
  std::vector<CKL_PlainBreakChar>& chars = line.chars;
  const KL_INT32 count = static_cast<KL_INT32>(chars.size());
  const bool bidi = line.arabic_count > 0 || rtl_char_style_;
  if (bidi) {
    for (KL_INT32 i = 0; i < count; ++i) chars[i].bidi_pos = static_cast<KL_INT16>(i);
    KL_INT32 last = count - 1;
    while (last >= 0 && chars[last].CharType() == KL_CHARTYPE_CONTROL) --last;
    const KL_INT32 base = rtl_char_style_ ? 1 : 0;
    if (last >= 0) KL_BidiResolveLine(chars.data(), last + 1, base);
    // Trailing controls stay at the paragraph level in logical order.
    for (KL_INT32 i = last + 1; i < count; ++i) {
      chars[i].bidi_level = static_cast<KL_INT16>(base);
      chars[i].bidi_order = static_cast<KL_INT16>(i);
    }
  } else if (!(layout_styles_ & KL_PLAINLAYOUT_MULTIFORMATS)) {
    line.pieces.push_back(WholeLinePiece(status));
    order.push_back({0, 0});
    return;
  } else {
    for (KL_INT32 i = 0; i < count; ++i) {
      chars[i].bidi_level = 0;
      chars[i].bidi_order = static_cast<KL_INT16>(i);
    }
  }
  KL_INT32 start = line.start;
  KL_INT32 i = 0;
  while (i < count) {
    CKL_PlainBreakPiece piece;
    const CKL_PlainBreakChar& first = chars[i];
    piece.start = start;
    piece.start_char = i;
    piece.bidi_level = first.bidi_level;
    piece.bidi_order = first.bidi_order;
    piece.horizontal_scale = first.horizontal_scale;
    piece.vertical_scale = first.vertical_scale;
    piece.char_styles = first.char_styles;
    piece.user_data = first.user_data;
    piece.chars = &chars;
    piece.status = KL_BREAK_STATUS_PIECE;
    KL_INT32 width = 0;
    KL_INT32 j = i;
    for (; j < count && chars[j].bidi_level == first.bidi_level; ++j) {
      width += std::max(chars[j].char_width, 0);
      if (chars[j].status != KL_BREAK_STATUS_NONE) {
        piece.status = chars[j].status;
        ++j;
        break;
      }
    }
    piece.char_count = j - i;
    piece.width = width;
    start += width;
    order.push_back({static_cast<KL_INT32>(line.pieces.size()), piece.bidi_order});
    line.pieces.push_back(piece);
    i = j;
  }
  if (!line.pieces.empty()) line.pieces.back().status = status;
  if (line.pieces.size() > 1) {
    std::stable_sort(order.begin(), order.end(),
                     [](const OrderEntry& a, const OrderEntry& b) { return a.order < b.order; });
    KL_INT32 x = line.start;
    for (const OrderEntry& entry : order) {
      CKL_PlainBreakPiece& piece = line.pieces[entry.index];
      piece.start = x;
      x += piece.width;
    }
  }
}

void CKL_PlainTextBreak::AlignLine(std::vector<OrderEntry>& order, bool justify, KL_INT32 status) {
  CKL_PlainBreakLine& line = lines_[cur_line_];
  KL_INT32 content_end = 0;
  bool found = false;
  KL_INT32 direct_count = 0;
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const CKL_PlainBreakPiece& piece = line.pieces[it->index];
    if (!found) content_end = piece.GetEndPos();
    const bool odd = piece.bidi_level & 1;
    for (KL_INT32 k = 0; k < piece.char_count; ++k) {
      const CKL_PlainBreakChar& ch = *piece.GetChar(odd ? k : piece.char_count - 1 - k);
      if (!found) {
        if (IsSpaceOrControl(ch)) {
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
  KL_INT32 free_space = line_width_ - content_end;
  const KL_INT32 mode = align_style_ & 0xC;
  if (direct_count > 0 &&
      (mode == KL_PLAINALIGN_DISTRIBUTED ||
       (mode == KL_PLAINALIGN_JUSTIFIED && status != KL_BREAK_STATUS_PARAGRAPH))) {
    KL_INT32 x = 0;
    bool first_piece = true;
    for (const OrderEntry& entry : order) {
      CKL_PlainBreakPiece& piece = line.pieces[entry.index];
      if (first_piece) {
        x = piece.start;
        first_piece = false;
      } else {
        piece.start = x;
      }
      for (KL_INT32 k = 0; k < piece.char_count; ++k) {
        CKL_PlainBreakChar& ch = *piece.GetChar(k);
        if (ch.break_type != KL_BREAK_DIRECT || ch.char_width < 0 || direct_count <= 0) continue;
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
  switch (align_style_ & 3) {
    case KL_PLAINALIGN_CENTER:
      shift = free_space / 2;
      break;
    case KL_PLAINALIGN_RIGHT:
    case 3:
      shift = free_space;
      break;
    default:
      break;
  }
  if (shift > 0) {
    for (CKL_PlainBreakPiece& piece : line.pieces) piece.start += shift;
  }
}

void CKL_PlainTextBreak::FixArabicSeparators() {
  CKL_PlainBreakLine& line = lines_[cur_line_];
  std::vector<CKL_PlainBreakChar>& chars = line.chars;
  for (size_t i = 1; i + 1 < chars.size(); ++i) {
    CKL_PlainBreakChar& ch = chars[i];
    if (ch.char_code != u'.' || !(chars[i - 1].char_styles & KL_CHARSTYLE_ARABICINDIC) ||
        !(chars[i + 1].char_styles & KL_CHARSTYLE_ARABICINDIC)) {
      continue;
    }
    KL_INT32 rotation = ch.rotation + line_rotation_;
    if (vertical_chars_ && (ch.char_props & KL_CHARPROPS_ROTATE)) ++rotation;
    const KL_INT32 width = CharWidth(0x066B, rotation % 4);
    line.end += width - ch.char_width;
    ch.char_width = width;
  }
}
