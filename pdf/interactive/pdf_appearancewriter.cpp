#include "pdf/interactive/pdf_appearancewriter.h"

#include "base/ckl_binarybuf.h"
#include "pdf/document/pdf_textstring.h"
#include "pdf/interactive/cpdf_variabletextiterator.h"
#include "pdf/page/cpdf_font.h"

namespace appearance_writer_detail {

// A number as the buffer writes it (the text of CKL_ByteString::FormatFloat),
// formatted in place: appearance streams are written one number at a time.
double Num(KL_FLOAT value) { return value; }

void WritePoint(CKL_ByteTextBuf& buf, KL_FLOAT x, KL_FLOAT y, const char* op) {
  buf << Num(x) << " " << Num(y) << op;
}

void WriteRect(CKL_ByteTextBuf& buf, KL_FLOAT left, KL_FLOAT bottom, KL_FLOAT width,
               KL_FLOAT height, const char* op) {
  buf << Num(left) << " " << Num(bottom) << " " << Num(width) << " " << Num(height) << op;
}

// The "x y Td\n" move from the previous point, which then becomes the point.
void WriteMove(CKL_ByteTextBuf& buf, const CKL_PointF& point, CKL_PointF& previous) {
  buf << Num(point.x - previous.x) << " " << Num(point.y - previous.y) << " Td\n";
  previous = point;
}

bool SamePoint(const CKL_PointF& a, const CKL_PointF& b) { return a.x == b.x && a.y == b.y; }

bool SameLine(const CPDF_TextPlace& a, const CPDF_TextPlace& b) {
  return a.section == b.section && a.line == b.line;
}

}  // namespace appearance_writer_detail

CKL_ByteString PDF_WriteColorOperator(const CPDF_AppearanceColor& color, bool fill) {
  using appearance_writer_detail::Num;
  CKL_ByteTextBuf buf;
  switch (color.type) {
    case CPDF_AppearanceColor::kGray:
      buf << Num(color.components[0]) << " " << (fill ? "g" : "G") << "\n";
      break;
    case CPDF_AppearanceColor::kRGB:
      buf << Num(color.components[0]) << " " << Num(color.components[1]) << " "
          << Num(color.components[2]) << " " << (fill ? "rg" : "RG") << "\n";
      break;
    case CPDF_AppearanceColor::kCMYK:
      buf << Num(color.components[0]) << " " << Num(color.components[1]) << " "
          << Num(color.components[2]) << " " << Num(color.components[3]) << " "
          << (fill ? "k" : "K") << "\n";
      break;
    default:
      break;
  }
  return buf.GetByteString();
}

CKL_ByteString PDF_WriteBorderStream(const CKL_FloatRect& rect, KL_FLOAT width,
                                     const CPDF_AppearanceColor& color,
                                     const CPDF_AppearanceColor& top_left,
                                     const CPDF_AppearanceColor& bottom_right, KL_INT32 style,
                                     const CPDF_AppearanceDash& dash) {
  using namespace appearance_writer_detail;
  CKL_ByteTextBuf buf;
  if (width <= 0) return CKL_ByteString();
  const KL_FLOAT l = rect.left;
  const KL_FLOAT r = rect.right;
  const KL_FLOAT b = rect.bottom;
  const KL_FLOAT t = rect.top;
  const KL_FLOAT w = r - l;
  const KL_FLOAT ht = t - b;
  const KL_FLOAT h = width / 2;
  switch (style) {
    case PDF_BORDER_DASHED: {
      const CKL_ByteString op = PDF_WriteColorOperator(color, false);
      if (op.IsEmpty()) break;
      buf << op << Num(width) << " w [" << dash.dash << " " << dash.gap << "] " << dash.phase
          << " d\n";
      WritePoint(buf, l + h, b + h, " m\n");
      WritePoint(buf, l + h, t - h, " l\n");
      WritePoint(buf, r - h, t - h, " l\n");
      WritePoint(buf, r - h, b + h, " l\n");
      WritePoint(buf, l + h, b + h, " l S\n");
      break;
    }
    case PDF_BORDER_BEVELED:
    case PDF_BORDER_INSET: {
      CKL_ByteString op = PDF_WriteColorOperator(top_left, true);
      if (!op.IsEmpty()) {
        buf << op;
        WritePoint(buf, l + h, b + h, " m\n");
        WritePoint(buf, l + h, t - h, " l\n");
        WritePoint(buf, r - h, t - h, " l\n");
        WritePoint(buf, r - 2 * h, t - 2 * h, " l\n");
        WritePoint(buf, l + 2 * h, t - 2 * h, " l\n");
        WritePoint(buf, l + 2 * h, b + 2 * h, " l f\n");
      }
      op = PDF_WriteColorOperator(bottom_right, true);
      if (!op.IsEmpty()) {
        buf << op;
        WritePoint(buf, r - h, t - h, " m\n");
        WritePoint(buf, r - h, b + h, " l\n");
        WritePoint(buf, l + h, b + h, " l\n");
        WritePoint(buf, l + 2 * h, b + 2 * h, " l\n");
        WritePoint(buf, r - 2 * h, b + 2 * h, " l\n");
        WritePoint(buf, r - 2 * h, t - 2 * h, " l f\n");
      }
      op = PDF_WriteColorOperator(color, true);
      if (!op.IsEmpty()) {
        buf << op;
        WriteRect(buf, l, b, w, ht, " re\n");
        WriteRect(buf, l + h, b + h, w - 2 * h, ht - 2 * h, " re f*\n");
      }
      break;
    }
    case PDF_BORDER_UNDERLINE: {
      const CKL_ByteString op = PDF_WriteColorOperator(color, false);
      if (op.IsEmpty()) break;
      buf << op << Num(width) << " w\n";
      WritePoint(buf, l, b + h, " m\n");
      WritePoint(buf, r, b + h, " l S\n");
      break;
    }
    default: {
      const CKL_ByteString op = PDF_WriteColorOperator(color, true);
      if (op.IsEmpty()) break;
      buf << op;
      WriteRect(buf, l, b, w, ht, " re\n");
      WriteRect(buf, l + width, b + width, w - 2 * width, ht - 2 * width, " re\n");
      buf << "f*\n";
      break;
    }
  }
  return buf.GetByteString();
}

CKL_ByteString PDF_WriteShowText(const CKL_ByteString& bytes) {
  if (bytes.IsEmpty()) return CKL_ByteString();
  CKL_ByteString out;
  PDF_QuoteString(out, bytes, false);
  out += " Tj\n";
  return out;
}

CKL_ByteString PDF_WriteFontSelect(IPDF_AppearanceFontMap* font_map, KL_INT32 font_index,
                                   KL_FLOAT font_size) {
  if (!font_map) return CKL_ByteString();
  const CKL_ByteString alias = font_map->GetFontAlias(font_index);
  if (alias.IsEmpty() || font_size <= 0) return CKL_ByteString();
  CKL_ByteTextBuf buf;
  buf << "/" << alias << " " << appearance_writer_detail::Num(font_size) << " Tf\n";
  return buf.GetByteString();
}

CKL_ByteString PDF_EncodeCharForFont(IPDF_AppearanceFontMap* font_map, KL_INT32 font_index,
                                     KL_WORD character, KL_WORD mask_char) {
  CKL_ByteString bytes;
  if (mask_char) {
    bytes += static_cast<char>(mask_char & 0xFF);
    return bytes;
  }
  CPDF_Font* font = font_map ? font_map->GetFont(font_index) : nullptr;
  if (!font) return bytes;
  const CKL_ByteString& base = font->GetBaseFont();
  if (base == "Symbol" || base == "ZapfDingbats") {
    bytes += static_cast<char>(character & 0xFF);
    return bytes;
  }
  const KL_INT32 code = font->GetCodeForUnicode(character);
  if (code >= 0) font->AppendCodeBytes(bytes, static_cast<KL_DWORD>(code));
  return bytes;
}

CKL_ByteString PDF_WriteVariableTextStream(IPDF_AppearanceFontMap* font_map,
                                           CPDF_VariableTextIterator* iterator,
                                           const CKL_PointF& offset, bool continuous,
                                           KL_WORD mask_char, const CPDF_TextRange* range) {
  using namespace appearance_writer_detail;
  if (!iterator) return CKL_ByteString();
  if (range)
    iterator->SetAt(range->begin);
  else
    iterator->SetAtIndex(0);
  CKL_PointF previous_point;
  KL_INT32 current_font = -1;
  CPDF_TextPlace previous_place;
  CKL_ByteTextBuf result;
  CKL_ByteTextBuf line_text;
  bool line_shows_text = false;
  CKL_ByteString pending;
  while (iterator->NextChar()) {
    const CPDF_TextPlace place = iterator->GetAt();
    if (range && range->end < place) break;
    CPDF_TextChar ch;
    const bool has_char = iterator->GetChar(ch);
    if (continuous) {
      if (!SameLine(place, previous_place)) {
        if (!pending.IsEmpty()) {
          line_text << PDF_WriteShowText(pending);
          result << line_text;
          line_text.Clear();
          line_shows_text = false;
          pending.Empty();
        }
        CKL_PointF start;
        if (has_char) {
          start = ch.position;
        } else {
          CPDF_TextLineRecord line;
          if (iterator->GetLine(line)) start = line.position;
        }
        start.x += offset.x;
        start.y += offset.y;
        if (!SamePoint(start, previous_point)) WriteMove(line_text, start, previous_point);
      }
      if (has_char) {
        if (ch.font_index != current_font) {
          if (!pending.IsEmpty()) {
            line_text << PDF_WriteShowText(pending);
            line_shows_text = true;
            pending.Empty();
          }
          line_text << PDF_WriteFontSelect(font_map, ch.font_index, ch.font_size);
          current_font = ch.font_index;
        }
        pending += PDF_EncodeCharForFont(font_map, current_font, ch.character, mask_char);
      }
      previous_place = place;
    } else if (has_char) {
      const CKL_PointF point{ch.position.x + offset.x, ch.position.y + offset.y};
      if (!SamePoint(point, previous_point)) WriteMove(result, point, previous_point);
      if (ch.font_index != current_font) {
        result << PDF_WriteFontSelect(font_map, ch.font_index, ch.font_size);
        current_font = ch.font_index;
      }
      result << PDF_WriteShowText(
          PDF_EncodeCharForFont(font_map, current_font, ch.character, mask_char));
    }
  }
  // The last run may be empty when the line ends in characters no font
  // encodes; the runs written before it still stand.
  if (!pending.IsEmpty()) {
    line_text << PDF_WriteShowText(pending);
    line_shows_text = true;
  }
  if (line_shows_text) result << line_text;
  return result.GetByteString();
}
