// Glyph positions and character boxes of laid-out plain-text runs.
#include <algorithm>
#include <cmath>

#include "pdf/graphics/ckl_textcharpos.h"
#include "xfa/foundation/fonts/ckl_textfont.h"
#include "xfa/foundation/text/ckl_arabicshaper.h"
#include "xfa/foundation/text/ckl_plaintextbreak.h"
#include "xfa/foundation/text/kl_charprops.h"

namespace kl_plainbreak_glyphs_detail {

// Reads a run's characters and widths with or without its accessor.
struct RunReader {
  const CKL_PlainBreakRun& run;
  char16_t Char(KL_INT32 i) const {
    if (i < 0 || i >= run.count) return 0xFEFF;
    return run.accessor ? run.accessor->GetChar(run.identity, i) : run.text[i];
  }
  KL_INT32 Width(KL_INT32 i) const {
    return run.accessor ? run.accessor->GetWidth(run.identity, i) : run.widths[i];
  }
};

KL_UINT32 TypeOf(char16_t c) { return KL_GetCharProps(c) & KL_CHARTYPE_MASK; }

// The render device's 2 x 2 matrix of each line direction and rotation; its
// convention draws a glyph upright with {-1, 0, 0, 1} at a negative font
// size.
constexpr KL_FLOAT kMatrices[4][4] = {
    {-1, 0, 0, 1},
    {0, -1, -1, 0},
    {1, 0, 0, -1},
    {0, 1, 1, 0},
};

}  // namespace kl_plainbreak_glyphs_detail

using namespace kl_plainbreak_glyphs_detail;

KL_INT32 CKL_PlainTextBreak::GetDisplayPos(const CKL_PlainBreakRun* run, CKL_TextCharPos* positions,
                                           bool codes_are_glyphs, CKL_WideString* drawn) const {
  if (!run || run->count < 1) return 0;
  if (!run->accessor && (!run->text || !run->widths)) return 0;
  const RunReader reader{*run};
  CKL_TextFont* font = run->font;
  const KL_FLOAT size = run->font_size;
  const KL_INT32 ascent = font ? font->GetAscent() : 0;
  const KL_INT32 descent = font ? font->GetDescent() : 0;
  const KL_INT32 em = std::max(ascent - descent, 1000);
  const KL_FLOAT line_size = std::max(em * size / 1000.0f, size);
  const KL_FLOAT a_pts = line_size * ascent / em;
  const KL_FLOAT d_pts = line_size * descent / em;
  const KL_UINT32 styles = run->layout_styles;
  const KL_INT32 base_rotation = KL_PlainLineRotation(styles) + run->char_rotation;
  const bool rtl = run->char_styles & KL_CHARSTYLE_ODDBIDILEVEL;
  const bool top_to_bottom = styles & KL_PLAINLAYOUT_TOPTOBOTTOM;
  const bool vertical_chars = styles & KL_PLAINLAYOUT_VERTICALCHARS;
  const bool arabic_number = run->char_styles & KL_CHARSTYLE_ARABICNUMBER;
  const bool arabic_comma = run->char_styles & KL_CHARSTYLE_ARABICCOMMA;
  const bool comb = styles & KL_PLAINLAYOUT_COMBTEXT;
  const CKL_RectF box = run->box ? *run->box : CKL_RectF{};
  const bool scaled = run->horizontal_scale != 100 || run->vertical_scale != 100;

  KL_FLOAT x, y, line_top;
  if (!top_to_bottom) {
    x = rtl ? box.left + box.width : box.left;
    line_top = box.top + (box.height - size) / 2;
    y = line_top + a_pts;
  } else {
    x = box.left + (box.width - size) / 2;
    y = rtl ? box.top + box.height : box.top;
    line_top = y;
  }

  auto font_width = [font](char16_t code) {
    KL_INT32 width = 0;
    if (!font || !font->GetCharWidth(code, width)) return 0;
    return width;
  };

  char16_t previous = 0xFEFF, last = 0xFEFF;
  bool shadda_consumed = false;
  KL_INT32 glyphs = 0;
  for (KL_INT32 i = 0; i < run->count; ++i) {
    const char16_t e = reader.Char(i);
    const KL_INT32 w = reader.Width(i);
    const KL_UINT32 props = KL_GetCharProps(e);
    const KL_UINT32 type = props & KL_CHARTYPE_MASK;
    if (type == KL_CHARTYPE_ARABIC_ALEF && w == 0) {
      previous = 0xFEFF;
      last = e;
      continue;
    }
    char16_t code = e;
    bool lam_lam_heh = false;
    if (type >= KL_CHARTYPE_ARABIC_ALEF) {
      char16_t next = 0xFEFF;
      for (KL_INT32 k = i + 1; k < run->count; ++k) {
        const char16_t c = reader.Char(k);
        if (TypeOf(c) != KL_CHARTYPE_COMBINATION) {
          next = c;
          break;
        }
      }
      code = shaper_->GetShapedCharCode(e, previous, next);
      lam_lam_heh = previous == 0x0644 && e == 0x0644 && next == 0x0647;
    } else if (type == KL_CHARTYPE_COMBINATION) {
      if (e >= 0x064C && e <= 0x0651) {
        if (shadda_consumed) {
          code = 0xFEFF;
          shadda_consumed = false;
        } else {
          const char16_t next = reader.Char(i + 1);
          if (e == 0x0651 && next >= 0x064C && next <= 0x0650) {
            code = KL_GetShaddaLigature(next);
            shadda_consumed = true;
          } else if (e <= 0x0650 && next == 0x0651) {
            code = KL_GetShaddaLigature(e);
            shadda_consumed = true;
          }
        }
      }
    } else if (type == KL_CHARTYPE_NUMERIC) {
      if (arabic_number) code = static_cast<char16_t>(e + 0x630);
    } else {
      const char16_t next = reader.Char(i + 1);
      if (e == u'.' && arabic_number && next >= u'0' && next <= u'9') {
        code = 0x066B;
      } else if (e == u',' && arabic_comma) {
        code = 0x060C;
      } else if (rtl || vertical_chars) {
        code = KL_MapCharForLayout(e, props, rtl, vertical_chars);
      }
    }
    KL_INT32 rotation = base_rotation;
    if (vertical_chars && (KL_GetCharProps(code) & KL_CHARPROPS_ROTATE)) ++rotation;
    rotation = ((rotation % 4) + 4) % 4;
    const bool is_drawn = type != KL_CHARTYPE_TAB && type != KL_CHARTYPE_SPACE &&
                          type != KL_CHARTYPE_CONTROL && code != 0xFEFF;
    const KL_INT32 count = is_drawn ? (lam_lam_heh ? 3 : 1) : 0;
    if (positions || !is_drawn) {
      const KL_INT32 passes = std::max(count, 1);
      for (KL_INT32 j = 0; j < passes; ++j) {
        const char16_t glyph_code = j == 0 ? code : (j == 1 ? 0x0651 : 0x0670);
        const KL_INT32 char_width =
            j == 0 ? static_cast<KL_INT32>(std::abs(w) / (size * 20.0f)) : font_width(glyph_code);
        const bool mark = j > 0 || type == KL_CHARTYPE_COMBINATION;
        const KL_FLOAT advance = char_width * size / 1000.0f;
        KL_FLOAT& pen = top_to_bottom ? y : x;
        if (rtl && !mark) pen -= advance;
        if (!is_drawn || !positions) {
          if (!rtl && !mark) pen += advance;
          continue;
        }
        KL_FLOAT ox = x, oy = y;
        KL_FLOAT& along = top_to_bottom ? oy : ox;
        if (comb) along += (char_width - font_width(glyph_code)) * size / 2000.0f;
        CKL_Rect glyph_box;
        if (mark && font && font->GetCharBBox(glyph_code, glyph_box)) {
          oy = line_top + size - size * glyph_box.height / em;
          CKL_Rect last_box;
          if (j == 0 && TypeOf(last) == KL_CHARTYPE_COMBINATION &&
              font->GetCharBBox(last, last_box))
            oy -= last_box.height * size / em;
        }
        if (vertical_chars && (KL_GetCharProps(glyph_code) & KL_CHARPROPS_VERTICAL_OFFSET) &&
            font && font->GetCharBBox(glyph_code, glyph_box)) {
          ox += (850 - glyph_box.width - glyph_box.left) * size / em;
          oy -= (ascent - glyph_box.top - 150) * size / em;
        }
        if (!rtl && !mark) pen += advance;
        switch (rotation) {
          case 0:
            if (top_to_bottom) oy += a_pts;
            break;
          case 1:
            ox -= d_pts;
            if (!top_to_bottom) oy -= d_pts + a_pts;
            break;
          case 2:
            ox += advance;
            oy += top_to_bottom ? a_pts : -a_pts;
            break;
          default:
            ox += a_pts;
            break;
        }
        CKL_TextCharPos& out = positions[glyphs + j];
        out.glyph_index = codes_are_glyphs
                              ? e
                              : static_cast<KL_UINT32>(font ? font->GetGlyphIndex(glyph_code)
                                                            : KL_TEXTFONT_NOGLYPH);
        out.ext_glyph_index = out.glyph_index;
        out.origin_x = ox;
        out.origin_y = oy;
        out.font_char_width = char_width;
        out.glyph_adjust = 1;
        for (int m = 0; m < 4; ++m) out.adjust_matrix[m] = kMatrices[rotation][m];
        if (scaled) {
          out.adjust_matrix[0] *= run->horizontal_scale / 100.0f;
          out.adjust_matrix[1] *= run->horizontal_scale / 100.0f;
          out.adjust_matrix[2] *= run->vertical_scale / 100.0f;
          out.adjust_matrix[3] *= run->vertical_scale / 100.0f;
        }
        if (drawn) *drawn += glyph_code;
      }
    }
    glyphs += count;
    if (w > 0) previous = e;
    last = e;
  }
  return glyphs;
}

KL_INT32 CKL_PlainTextBreak::GetCharRects(const CKL_PlainBreakRun* run,
                                          std::vector<CKL_RectF>& rects, bool glyph_boxes) const {
  rects.clear();
  if (!run || run->count < 1) return 0;
  if (!run->accessor && (!run->text || !run->widths)) return 0;
  const RunReader reader{*run};
  CKL_TextFont* font = run->font;
  const KL_FLOAT size = run->font_size;
  const KL_FLOAT scale = size / 1000.0f;
  glyph_boxes = glyph_boxes && font;
  KL_FLOAT left_bearing = 0, glyph_height = 0;
  if (glyph_boxes) {
    CKL_Rect bbox;
    if (font->GetBBox(bbox)) {
      left_bearing = std::max(bbox.left * scale, 0.0f);
      glyph_height = std::fabs(bbox.height * scale);
    }
  }
  const KL_UINT32 styles = run->layout_styles;
  const bool rtl = run->char_styles & KL_CHARSTYLE_ODDBIDILEVEL;
  const bool top_to_bottom = styles & KL_PLAINLAYOUT_TOPTOBOTTOM;
  const bool single_line = styles & KL_PLAINLAYOUT_SINGLELINE;
  const bool comb = styles & KL_PLAINLAYOUT_COMBTEXT;
  const CKL_RectF box = run->box ? *run->box : CKL_RectF{};
  KL_FLOAT pen = top_to_bottom ? box.top : box.left;
  if (rtl) pen += top_to_bottom ? box.height : box.width;
  rects.resize(static_cast<size_t>(run->count));
  for (KL_INT32 i = 0; i < run->count; ++i) {
    const char16_t ch = reader.Char(i);
    KL_FLOAT cell = reader.Width(i) / 20000.0f;
    bool half_em = false;
    if ((ch == 0x000B || ch == 0x000C || ch == 0x2028 || ch == 0x2029 ||
         ch == run->paragraph_char) &&
        !single_line && KL_IsTabOrControl(ch)) {
      cell = size / 2;
      half_em = true;
    }
    if (rtl) pen -= cell;
    CKL_RectF rect = box;
    if (top_to_bottom) {
      rect.top = pen;
      rect.height = cell;
    } else {
      rect.left = pen;
      rect.width = cell;
    }
    if (!rtl) pen += cell;
    if (glyph_boxes && !half_em) {
      KL_INT32 width = 0;
      KL_FLOAT glyph_width = 0, offset = 0;
      if (font->GetCharWidth(ch, width) && width >= 1) {
        glyph_width = width * scale;
        offset =
            comb ? ((top_to_bottom ? rect.height : rect.width) - glyph_width) / 2 : left_bearing;
      }
      if (top_to_bottom) {
        rect = CKL_RectF{std::max(0.0f, (rect.width - glyph_height) / 2 + rect.left),
                         rect.top + offset, glyph_height, glyph_width};
      } else {
        rect = CKL_RectF{rect.left + offset,
                         std::max(0.0f, (rect.height - glyph_height) / 2 + rect.top), glyph_width,
                         glyph_height};
      }
    }
    rects[static_cast<size_t>(i)] = rect;
  }
  return run->count;
}
