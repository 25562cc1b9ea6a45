// Image files as the Form XObjects that image Screen annotations show, and
// such a form's picture drawn into a device context.
#ifndef MEDIA_CORE_MEDIA_IMAGEFORM_H_
#define MEDIA_CORE_MEDIA_IMAGEFORM_H_

#include "base/ckl_widestring.h"
#include "platform/system/win_fwd.h"

class CPDF_Document;
class CPDF_Stream;

// Decodes the image file and stores it in the document as an image XObject
// inside a Form XObject (Name /IMG, BBox [0 0 w h], Matrix centring the box
// on the origin, content "q\nw 0 0 h 0 0 cm\n/Img Do\nQ"). GIF, PNG, WMF,
// TGA and ICO files, and bitmaps below 8 bits or 8-bit non-masks, are kept
// without loss; others are stored JPEG-compressed (quality 75) through the
// codec registry's JPEG module, and get no data without one.
// Borrowed: the form, an indirect object of the document. Null for an
// empty path, a file that does not decode or an image without data.
CPDF_Stream* Media_CreateImageForm(CPDF_Document* document, const CKL_WideString& path);

// Draws the picture of such a form (its first XObject; a stream that is no
// Form, or a Form without Resources or XObject, is taken as the image
// itself) into the device rectangle. Without stretch the picture is
// centred and never taller than its own height, keeping its proportions;
// with stretch it fills the rectangle. A picture with a mask is blended
// by it. Nothing for a null stream, an empty XObject dictionary or a
// picture that does not decode.
void Media_DrawFormImage(CPDF_Document* document, CPDF_Stream* stream, HDC dc, int left, int top,
                         int right, int bottom, bool stretch);

#endif  // MEDIA_CORE_MEDIA_IMAGEFORM_H_
