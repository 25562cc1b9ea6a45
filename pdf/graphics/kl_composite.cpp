#include "pdf/graphics/kl_composite.h"

#include <algorithm>

#include "pdf/graphics/ckl_glyphbitmap.h"
#include "pdf/graphics/ckl_glyphpos.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/graphics/ikl_icctranslator.h"
#include "pdf/graphics/kl_cmyk.h"

void KL_ColorToArgb(KL_UINT32& argb, KL_UINT32 color, KL_INT32 alpha_flag,
                    CKL_IccTransform* icc_transform) {
  const bool cmyk = (alpha_flag >> 8) & 0xFF;
  if (!cmyk && !icc_transform) {
    argb = color;
    return;
  }
  const KL_UINT32 alpha =
      !cmyk ? color >> 24
            : static_cast<KL_UINT32>((alpha_flag >> 24) & 1 ? alpha_flag & 0xFF
                                                            : (alpha_flag >> 16) & 0xFF);
  CKL_GraphicsModule* module = KL_GetGraphicsModule();
  IKL_IccTranslator* icc = module && icc_transform ? module->GetIccTranslator() : nullptr;
  KL_BYTE r, g, b;
  if (icc) {
    // C, M, Y, K bytes for a CMYK colour; B, G, R, A for an ARGB one.
    KL_BYTE in[4];
    for (int i = 0; i < 4; ++i)
      in[i] = static_cast<KL_BYTE>(cmyk ? color >> (24 - 8 * i) : color >> (8 * i));
    KL_BYTE out[3] = {0, 0, 0};
    icc->TranslateScanline(icc_transform, out, in, 1);
    b = out[0];
    g = out[1];
    r = out[2];
  } else if (cmyk) {
    KL_CmykToRgbBytes(static_cast<KL_BYTE>(color >> 24), static_cast<KL_BYTE>(color >> 16),
                      static_cast<KL_BYTE>(color >> 8), static_cast<KL_BYTE>(color), r, g, b);
  } else {
    argb = color;
    return;
  }
  argb = alpha << 24 | r << 16 | g << 8 | b;
}

KL_RECT KL_GetGlyphsBBox(const CKL_GlyphPos* glyphs, KL_INT32 count, KL_INT32 mode) {
  KL_RECT rect;
  bool first = true;
  for (KL_INT32 i = 0; i < count; ++i) {
    const CKL_GlyphBitmap* glyph = glyphs[i].glyph;
    if (!glyph) continue;
    const KL_INT32 width = glyph->bitmap_.GetWidth();
    const KL_INT32 x0 = glyphs[i].origin_x + glyph->left_;
    const KL_INT32 y0 = glyphs[i].origin_y - glyph->top_;
    const KL_INT32 x1 = x0 + (mode == 3 ? width / 3 : width);
    const KL_INT32 y1 = y0 + glyph->bitmap_.GetHeight();
    if (first) {
      rect = {x0, y0, x1, y1};
      first = false;
    } else {
      rect.left = std::min(rect.left, x0);
      rect.top = std::min(rect.top, y0);
      rect.right = std::max(rect.right, x1);
      rect.bottom = std::max(rect.bottom, y1);
    }
  }
  return rect;
}
