// Glyph positions and character boxes of laid-out rich-text runs.
#include <algorithm>
#include <cmath>

#include "pdf/graphics/ckl_textcharpos.h"
#include "xfa/foundation/fonts/ckl_textfont.h"
#include "xfa/foundation/text/ckl_arabicshaper.h"
#include "xfa/foundation/text/ckl_textbreak.h"
#include "xfa/foundation/text/kl_charprops.h"

namespace kl_textbreak_glyphs_detail {

constexpr KL_INT32 kRunStyleRotations[8] = {0, 3, 1, 0, 2, 1, 3, 2};

// The render device's 2 x 2 matrix of each rotation; its convention draws a
// glyph upright with {-1, 0, 0, 1}.
constexpr KL_FLOAT kRichMatrices[4][4] = {
    {-1, 0, 0, 1},
    {0, -1, -1, 0},
    {1, 0, 0, -1},
    {0, 1, 1, 0},
};

}  // namespace kl_textbreak_glyphs_detail

using namespace kl_textbreak_glyphs_detail;

KL_INT32 CKL_TextBreak::GetGlyphPositions(const CKL_BreakRun* run, CKL_TextCharPos* positions,
                                          bool codes_are_glyphs, CKL_WideString* drawn) const {
  if (!run || run->count < 1 || !run->text || !run->widths) return 0;
  CKL_TextFont* font = run->font;
  const KL_FLOAT size = run->font_size;
  const KL_INT32 ascent = font ? font->GetAscent() : 0;
  const KL_INT32 descent = font ? font->GetDescent() : 0;
  const KL_INT32 em = std::max(ascent - descent, 1000);
  const KL_FLOAT line_size = std::max(em * size / 1000.0f, size);
  const KL_FLOAT a_pts = line_size * ascent / em;
  const KL_FLOAT d_pts = line_size * descent / em;
  const KL_UINT32 styles = run->layout_styles;
  const bool raw = styles & KL_TEXTLAYOUT_RAWCODES;
  const bool top_to_bottom = styles & KL_TEXTLAYOUT_TOPTOBOTTOM;
  const bool vertical_chars = styles & KL_TEXTLAYOUT_VERTICALCHARS;
  const bool arabic_digits = styles & KL_TEXTLAYOUT_ARABICDIGITS;
  const KL_INT32 base_rotation = kRunStyleRotations[(styles >> 1) & 7] + run->char_rotation;
  // Raw codes have no bidi: they always run left to right, else the pen
  // would never move.
  const bool rtl = (run->bidi_level & 1) && !raw;
  const CKL_RectF box = run->box ? *run->box : CKL_RectF{};
  const bool scaled = run->horizontal_scale != 100 || run->vertical_scale != 100;
  const KL_FLOAT vscale = run->vertical_scale / 100.0f;

  KL_FLOAT x, y;
  if (!top_to_bottom) {
    x = rtl ? box.left + box.width : box.left;
    y = box.top + a_pts;
  } else {
    x = box.left + (box.width - size) / 2;
    y = rtl ? box.top + box.height : box.top;
  }
  const KL_FLOAT size20 = std::max(size * 20.0f, 1e-6f);

  char16_t previous = 0xFEFF;
  KL_INT32 glyphs = 0;
  for (KL_INT32 i = 0; i < run->count; ++i) {
    const char16_t code = run->text[i];
    const KL_INT32 w = run->widths[i];
    const KL_UINT32 props = raw ? 0 : KL_GetCharProps(code);
    const KL_UINT32 type = props & KL_CHARTYPE_MASK;
    if (w == 0) {
      // An alef of width 0 is drawn inside the lam-alef before it.
      if (type == KL_CHARTYPE_ARABIC_ALEF) previous = 0xFEFF;
      continue;
    }
    const bool is_drawn = raw || (type != KL_CHARTYPE_TAB && type != KL_CHARTYPE_SPACE &&
                                  type != KL_CHARTYPE_CONTROL);
    const bool mark = !raw && type == KL_CHARTYPE_COMBINATION;
    const KL_INT32 char_width =
        static_cast<KL_INT32>(std::min(std::fabs(static_cast<double>(w)) / size20, 1e9));
    char16_t shown = code;
    if (raw) {
      shown = code;
    } else if (type >= KL_CHARTYPE_ARABIC_ALEF) {
      char16_t next = 0xFEFF;
      if (i + 1 < run->count) {
        next = run->text[i + 1];
        if (run->widths[i + 1] < 0) next = i + 2 < run->count ? run->text[i + 2] : 0xFEFF;
      }
      shown = shaper_->GetShapedCharCode(code, previous, next);
    } else if (type == KL_CHARTYPE_NUMERIC && arabic_digits) {
      // Drawn as measured, whatever the direction.
      shown = static_cast<char16_t>(code + 0x630);
    } else if (rtl || vertical_chars) {
      shown = KL_MapCharForLayout(code, props, rtl, vertical_chars);
    }
    const KL_UINT32 shown_props = raw ? 0 : KL_GetCharProps(shown);
    KL_INT32 rotation = base_rotation;
    if (vertical_chars && (shown_props & KL_CHARPROPS_ROTATE)) ++rotation;
    rotation = ((rotation % 4) + 4) % 4;
    const KL_FLOAT advance = char_width * size / 1000.0f;
    KL_FLOAT& pen = top_to_bottom ? y : x;
    if (rtl && !mark) pen -= advance;
    if (is_drawn && positions) {
      KL_FLOAT ox = x, oy = y;
      CKL_Rect glyph_box;
      if (vertical_chars && (shown_props & KL_CHARPROPS_VERTICAL_OFFSET) && font &&
          font->GetCharBBox(shown, glyph_box)) {
        ox += (950 - glyph_box.width - glyph_box.left) * size / 1000.0f;
        oy -= (1000 - glyph_box.height) * size / 1200.0f;
      }
      const KL_FLOAT e = top_to_bottom ? size : advance;
      if (!top_to_bottom) {
        switch (rotation) {
          case 0:
            oy += vscale * a_pts - a_pts;
            break;
          case 1:
            ox -= d_pts;
            oy -= d_pts + a_pts;
            break;
          case 2:
            ox += e;
            oy -= a_pts;
            break;
          default:
            ox += vscale * a_pts;
            break;
        }
      } else {
        switch (rotation) {
          case 0:
            oy += vscale * a_pts;
            break;
          case 1:
            ox -= vscale * a_pts + d_pts - a_pts;
            break;
          case 2:
            ox += e;
            oy += a_pts;
            break;
          default:
            ox += a_pts;
            oy += e;
            break;
        }
      }
      CKL_TextCharPos& out = positions[glyphs];
      if (codes_are_glyphs) {
        out.glyph_index = code;
      } else {
        KL_INT32 index = font ? font->GetGlyphIndex(shown) : KL_TEXTFONT_NOGLYPH;
        if (index == KL_TEXTFONT_NOGLYPH && font) index = font->GetGlyphIndex(code);
        out.glyph_index = static_cast<KL_UINT32>(index);
      }
      out.ext_glyph_index = out.glyph_index;
      out.origin_x = ox;
      out.origin_y = oy;
      out.font_char_width = char_width;
      out.glyph_adjust = 1;
      for (int m = 0; m < 4; ++m) out.adjust_matrix[m] = kRichMatrices[rotation][m];
      if (scaled) {
        out.adjust_matrix[0] *= run->horizontal_scale / 100.0f;
        out.adjust_matrix[1] *= run->horizontal_scale / 100.0f;
        out.adjust_matrix[2] *= vscale;
        out.adjust_matrix[3] *= vscale;
      }
    }
    if (is_drawn) {
      if (drawn) *drawn += shown;
      ++glyphs;
    }
    if (!rtl && !mark) pen += advance;
    if (w > 0) previous = code;
  }
  return glyphs;
}

KL_INT32 CKL_TextBreak::GetCharRects(const CKL_BreakRun* run, std::vector<CKL_RectF>& rects,
                                     bool glyph_boxes) const {
  rects.clear();
  if (!run || run->count < 1 || !run->text || !run->widths) return 0;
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
  const bool rtl = run->bidi_level & 1;
  const bool top_to_bottom = styles & KL_TEXTLAYOUT_TOPTOBOTTOM;
  const bool single_line = styles & KL_TEXTLAYOUT_SINGLELINE;
  const bool centre = styles & KL_TEXTLAYOUT_CENTERGLYPHS;
  const CKL_RectF box = run->box ? *run->box : CKL_RectF{};
  KL_FLOAT pen = top_to_bottom ? box.top : box.left;
  if (rtl) pen += top_to_bottom ? box.height : box.width;
  rects.resize(static_cast<size_t>(run->count));
  for (KL_INT32 i = 0; i < run->count; ++i) {
    const char16_t ch = run->text[i];
    KL_FLOAT cell = run->widths[i] / 20000.0f;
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
      KL_FLOAT glyph_width = 0;
      if (font->GetCharWidth(ch, width) && width > 0) glyph_width = width * scale;
      const KL_FLOAT cell_size = top_to_bottom ? rect.height : rect.width;
      const KL_FLOAT offset = centre ? (cell_size - glyph_width) / 2 : left_bearing;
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
