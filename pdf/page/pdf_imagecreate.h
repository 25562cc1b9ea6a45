// Image XObject creation helpers: the creation flags of
// CPDF_Image::SetFromBitmap and the encoders of image data.
#ifndef PDF_PAGE_PDF_IMAGECREATE_H_
#define PDF_PAGE_PDF_IMAGECREATE_H_

#include "base/kl_types.h"
#include "pdf/document/fwd.h"

class CKL_DIBSource;

// Creation flags. There is no JBIG2 encoder: PDF_IMAGE_JBIG2 is ignored and
// PDF_IMAGE_JBIG2_SMASK stores the soft mask as raw 8-bit alpha, as without
// it, unless an encoder is installed (PDF_SetJbig2Encoder).
constexpr KL_INT32 PDF_IMAGE_JPEG = 1;         // 8, 24 and 32 bits as JPEG
constexpr KL_INT32 PDF_IMAGE_JBIG2 = 2;        // the image as JBIG2
constexpr KL_INT32 PDF_IMAGE_JPEG_SMASK = 4;   // the soft mask as JPEG
constexpr KL_INT32 PDF_IMAGE_JBIG2_SMASK = 8;  // the soft mask as 1-bit JBIG2

// Encodes the bitmap (8, 24 or 32 bits, no palette) as JPEG of quality 75
// and sets "Filter" /DCTDecode. *data (release with KL_Free) and *size
// receive the data. False, with the dictionary unchanged and *data null,
// when the bitmap cannot be encoded.
bool PDF_SetJpegImageData(CPDF_Dictionary* dict, const CKL_DIBSource* bitmap, KL_BYTE** data,
                          KL_UINT32* size);

// A JBIG2 encoder of 1-bit images: *data and, optionally, *globals are
// KL_Alloc buffers the caller frees.
using PDF_Jbig2Encoder = bool (*)(const CKL_DIBSource* bitmap, KL_BYTE** data, KL_UINT32* size,
                                  KL_BYTE** globals, KL_UINT32* globals_size);
// Installs the process-wide encoder (null removes it); none by default.
void PDF_SetJbig2Encoder(PDF_Jbig2Encoder encoder);

// Encodes the 1-bit bitmap with the installed encoder and puts the entries
// of a JBIG2 image into the dictionary: "BitsPerComponent" 1, "Filter"
// /JBIG2Decode, "Interpolate" true, "Decode" [1 0], and with global data a
// stream of it added to the document and "DecodeParms" << /JBIG2Globals >>.
// False, with the dictionary unchanged, without an encoder or when it
// fails: a JBIG2Decode entry is never written without JBIG2 data.
bool PDF_SetJbig2ImageEntries(CPDF_Dictionary* dict, const CKL_DIBSource* bitmap,
                              CPDF_Document* document, KL_BYTE** data, KL_UINT32* size);

#endif  // PDF_PAGE_PDF_IMAGECREATE_H_
