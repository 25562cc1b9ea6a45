// Image bytes of XFA images (Base64 or plain content, named images, files
// beside the document, addresses the host fetches) and the small rectangle
// helpers of widget margins.
#ifndef XFA_MODEL_PAGEWIDGETS_XFA_IMAGEDATA_H_
#define XFA_MODEL_PAGEWIDGETS_XFA_IMAGEDATA_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/ckl_stringview.h"
#include "base/kl_types.h"

class CKL_Bitmap;
class CKL_DIBSource;
class CKL_Graphics;
class CKL_Matrix;
class CKL_WideString;
class CXFA_FormDocument;
class CXFA_ImageData;
class CXFA_MarginData;
class CXFA_StrokeData;
struct CKL_RectF;

// The decoder's image kind of a MIME type (case-insensitive): bmp 1, jpg 2,
// png 3, gif 4, tif 5; 0 (the decoder detects the format) otherwise.
KL_INT32 XFA_GetImageTypeFromMime(CKL_WideStringView content_type);

// Returns an owned zero-terminated Base64 text of the bytes; release with
// KL_Free. Null when the size overflows or memory runs out.
char* XFA_Base64Encode(const uint8_t* bytes, size_t length);
// Decodes a zero-terminated Base64 text into out, which must hold at least
// strlen(text) bytes; characters outside the alphabet are skipped and a
// last incomplete group is dropped. Returns the number of bytes written.
size_t XFA_Base64Decode(const char* text, uint8_t* out);

// Resolves a relative href against the document's path in place: "\" and
// "/" both separate, each "..\" climbs one folder. Absolute hrefs (a scheme
// or a drive letter) are kept. The result uses "\".
void XFA_ResolveRelativePath(CKL_WideStringView document_path, CKL_WideString& path);

// Returns the image's bitmap, or null when it has no data or the data does
// not load. With shared set the bitmap is the form document's named image
// (borrowed, valid until the document closes); otherwise it is owned by the
// caller (delete). Files are taken only when the path names a regular file.
CKL_Bitmap* XFA_LoadImageData(CXFA_FormDocument* document, const CXFA_ImageData& image,
                              CKL_WideStringView document_path, bool& shared);

// Draws bitmap (borrowed) into box under matrix: turned by rotate (a
// multiple of 90, counter-clockwise), sized by aspect (fit, height, width,
// none or actual; anything else keeps its own size in points) and placed by
// the alignments, clipped to the box. A bitmap with alpha is drawn as 24-bit
// RGB on a device without alpha output. Nothing for an empty box or a
// bitmap without pixels.
void XFA_DrawImageInBox(CKL_Graphics* graphics, const CKL_RectF& box, const CKL_Matrix* matrix,
                        const CKL_DIBSource* bitmap, KL_UINT32 aspect, KL_UINT32 h_align,
                        KL_UINT32 v_align, KL_INT32 rotate);

// Shrinks rect by the margin's insets (absent ones are 0); nothing for an
// empty wrapper.
void XFA_DeflateRectByMargin(CKL_RectF& rect, const CXFA_MarginData& margin);
// The inset the k-th edge of a stroke list leaves for the ui content.
KL_FLOAT XFA_GetEdgeInset(const std::vector<CXFA_StrokeData>& strokes, bool visible_3d, int k);

#endif  // XFA_MODEL_PAGEWIDGETS_XFA_IMAGEDATA_H_
