// The generated appearances of the icon annotations (notes and file
// attachments): the appearance box and matrix from "Rect" and "Rotate",
// the content text of one appearance, and the writing of the normal and
// down streams.
#ifndef MARKUP_TYPES_ICONS_CREADER_ICONAPPEARANCE_H_
#define MARKUP_TYPES_ICONS_CREADER_ICONAPPEARANCE_H_

#include <cstdint>

#include "base/ckl_bytestring.h"
#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "pdf/document/fwd.h"

class CReader_MarkupAnnot;

// What one appearance of an icon is drawn from; colours are 0x00BBGGRR.
struct CReader_IconAppearanceParams {
  CKL_FloatRect box;
  float line_width = 0.6f;
  uint32_t stroke_color = 0;
  uint32_t fill_color = 0;
  float opacity = 1.0f;
  CKL_ByteString gs_name;
  CKL_Matrix matrix;
  CKL_ByteString icon_name;
};

// [0 0 w h] of the normalised rect, [0 0 h w] when |rotate mod 360| is 90
// or 270.
CKL_FloatRect GetAppearanceBBox(const CKL_FloatRect& rect, int32_t rotate);
// The matrix mapping that box back onto the w by h area: for 90, 180, 270
// the quarter turns, the identity for any other rotation.
CKL_Matrix GetAppearanceMatrix(const CKL_FloatRect& rect, int32_t rotate);

// The fill and stroke colour lines, the line width, the graphics state
// when the opacity is not 1, then the icon (none for a note named
// "Unknown").
CKL_ByteString BuildAppearanceContent(const CReader_IconAppearanceParams& params, bool note);

// Writes new "N" and "D" streams into the annotation dictionary: fill and
// stroke from color (0x00BBGGRR; null for none), opacity 0..1. Nothing
// without a dictionary or document.
void Reader_WriteIconAppearanceStreams(CPDF_Dictionary* dict, CPDF_Document* document, bool note,
                                       const uint32_t* color, float opacity);

// Writes new "N" and "D" streams for annot (a note when note is set, else a
// file attachment) into the document and clears the core annotation's
// cached forms. Nothing without a dictionary or document.
void Reader_GenerateIconAppearance(CReader_MarkupAnnot* annot, CPDF_Document* document, bool note);

#endif  // MARKUP_TYPES_ICONS_CREADER_ICONAPPEARANCE_H_
