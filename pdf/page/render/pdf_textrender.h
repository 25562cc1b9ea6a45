// Text drawn from codes of a PDF font: glyph runs as bitmaps or outlines on
// a render device, and byte strings drawn at a point or fitted to a height.
#ifndef PDF_PAGE_RENDER_PDF_TEXTRENDER_H_
#define PDF_PAGE_RENDER_PDF_TEXTRENDER_H_

#include "base/ckl_bytestring.h"
#include "base/kl_types.h"

class CKL_GraphStateData;
class CKL_Matrix;
class CKL_PathData;
class CKL_RenderDevice;
class CPDF_Font;
class CPDF_RenderStatus;

// Text flags of the render device's text output, from render options.
KL_INT32 PDF_TextFlagsOf(KL_DWORD option_flags);

// Codes and positions are a text object's arrays: count codes and count - 1
// offsets along the line (null allowed for one code).
//
// Fills and/or strokes the glyph outlines (text_matrix, then user_matrix;
// null: identity) and appends them to clip_path when given. False when the
// device cannot draw them.
bool PDF_DrawTextPath(CKL_RenderDevice* device, KL_INT32 count, const KL_DWORD* codes,
                      const KL_FLOAT* positions, CPDF_Font* font, KL_FLOAT font_size,
                      const CKL_Matrix* text_matrix, const CKL_Matrix* user_matrix,
                      const CKL_GraphStateData* graph_state, KL_UINT32 fill_argb,
                      KL_UINT32 stroke_argb, CKL_PathData* clip_path, KL_INT32 fill_mode);
// Draws the glyphs through the device's text output; text flags from the
// status's options (null: sub-pixel text wanted). False when the device
// cannot draw the run.
bool PDF_DrawNormalText(CKL_RenderDevice* device, KL_INT32 count, const KL_DWORD* codes,
                        const KL_FLOAT* positions, CPDF_Font* font, KL_FLOAT font_size,
                        const CKL_Matrix* text_to_device, KL_UINT32 fill_argb,
                        const CPDF_RenderStatus* status);
// Draws the codes of the bytes in the font from (x, y) through matrix (null:
// identity; its translation is replaced). Outlines when stroke_argb is not
// 0. Type 3 fonts draw nothing.
void PDF_DrawTextString(CKL_RenderDevice* device, KL_FLOAT x, KL_FLOAT y, CPDF_Font* font,
                        KL_FLOAT font_size, const CKL_Matrix* matrix, const CKL_ByteString& text,
                        KL_UINT32 fill_argb, KL_UINT32 stroke_argb,
                        const CKL_GraphStateData* graph_state, const CPDF_RenderStatus* status);
// Draws the bytes so that the font's line (its FontBBox height, or ascent
// to descent when the box is empty) fills height device pixels below y, on
// a y-down device. Nothing when the font gives no positive line height.
void PDF_DrawTextStringFitted(CKL_RenderDevice* device, KL_INT32 x, KL_INT32 y, CPDF_Font* font,
                              KL_INT32 height, const CKL_ByteString& text, KL_UINT32 fill_argb);
// Draws the bytes at the size that makes the font's ascent minus descent
// height device pixels, with the ascent's top at (x, y) on a y-down device.
// Nothing when the font gives no positive ascent minus descent.
void PDF_DrawTextInBox(CKL_RenderDevice* device, KL_INT32 x, KL_INT32 y, CPDF_Font* font,
                       KL_INT32 height, const CKL_ByteString& text, KL_UINT32 fill_argb);

#endif  // PDF_PAGE_RENDER_PDF_TEXTRENDER_H_
