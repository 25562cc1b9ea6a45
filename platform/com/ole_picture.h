// Pictures loaded from streams through the program's image codecs
// (plat::ImageCodecs), held as 32-bit top-down DIB sections.
#ifndef PLATFORM_COM_OLE_PICTURE_H_
#define PLATFORM_COM_OLE_PICTURE_H_

#include "platform/com/com_base.h"

extern "C" {

// Reads `size` bytes of the stream, or with 0 everything to its end (at
// most 256 MiB), and decodes them with the installed codecs. Returns an
// owned IUnknown or IPicture through *out (release with Release); no codec
// set, bytes the codecs do not decode, a negative size or more than 256 MiB
// CTL_E_INVALIDPICTURE; another riid E_NOINTERFACE. *out is null after
// every failure.
//
// The picture answers PICTYPE_BITMAP, its bitmap as OLE_HANDLE, its size in
// HIMETRIC as ceil(pixels * 2540 / 96) (so MulDiv(h, 96, 2540) and
// h * 96 / 2540 both give the pixels back), PICTURE_TRANSPARENT when a pixel
// is not opaque. Render takes the source rectangle in HIMETRIC with y from
// the bottom: (0, height, width, -height) draws it upright. Fully
// transparent pixels leave the destination, partial alpha blends, opaque
// pixels copy, stretched with the DC's stretch mode. Render may be called
// from any thread.
HRESULT OleLoadPicture(LPSTREAM stream, LONG size, BOOL keep_original_format, REFIID riid,
                       LPVOID* out);

}  // extern "C"

#endif  // PLATFORM_COM_OLE_PICTURE_H_
