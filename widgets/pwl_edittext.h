// Putting an edit engine's laid-out text on a render device, and the font
// size that fits one character into each cell of a comb field.
#ifndef WIDGETS_PWL_EDITTEXT_H_
#define WIDGETS_PWL_EDITTEXT_H_

#include "base/ckl_bytestring.h"
#include "base/ckl_rect.h"
#include "base/kl_types.h"
#include "widgets/cpwl_editengine.h"

class CKL_Matrix;
class CKL_RenderDevice;
class CPDF_Font;

// Selected text is white over this colour.
constexpr KL_UINT32 PWL_SELECTION_ARGB = 0xFF003371;
constexpr KL_UINT32 PWL_SELECTED_TEXT_ARGB = 0xFFFFFFFF;

// Draws the engine's text of the range (null: all) moved by the offset
// (null: none), clipped to the user-space clip unless it is empty. Runs of
// one line, font and colour are drawn together unless the engine has comb
// cells or a character spacing above 0, which place each character alone.
// A stroke colour of 0 draws no outline.
void PWL_DrawEditText(CKL_RenderDevice* device, const CKL_Matrix* matrix, CPWL_EditEngine* engine,
                      KL_UINT32 fill_argb, KL_UINT32 stroke_argb, const CKL_FloatRect* clip,
                      const CKL_PointF* offset, const CPWL_TextRange* range);
// Draws the codes of text in the font from the user-space origin; the
// horizontal scale is in percent.
void PWL_DrawTextRun(CKL_RenderDevice* device, const CKL_PointF& origin, CPDF_Font* font,
                     KL_FLOAT font_size, const CKL_Matrix* matrix, const CKL_ByteString& text,
                     KL_UINT32 fill_argb, KL_UINT32 stroke_argb, KL_INT32 horz_scale);
// The largest size at which one glyph box of the font fits a cell of rect
// divided into count cells; 0 (keep the automatic size) for no font, an
// unembedded standard font, no cells, or a bounding box without extent.
KL_FLOAT PWL_FitCombFontSize(CPDF_Font* font, const CKL_FloatRect& rect, KL_INT32 count);

#endif  // WIDGETS_PWL_EDITTEXT_H_
