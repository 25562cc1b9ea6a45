// Decoding the image bytes of XFA images into bitmaps.
#ifndef XFA_MODEL_DOCUMENT_XFA_DECODEIMAGE_H_
#define XFA_MODEL_DOCUMENT_XFA_DECODEIMAGE_H_

#include "base/kl_types.h"

class CKL_Bitmap;
class IKL_FileRead;

// Image kinds of XFA_DecodeImage: 0 detects the format from the data.
constexpr KL_INT32 XFA_IMAGE_Unknown = 0;
constexpr KL_INT32 XFA_IMAGE_Bmp = 1;
constexpr KL_INT32 XFA_IMAGE_Jpg = 2;
constexpr KL_INT32 XFA_IMAGE_Png = 3;
constexpr KL_INT32 XFA_IMAGE_Gif = 4;
constexpr KL_INT32 XFA_IMAGE_Tif = 5;

// Returns an owned 0x220 bitmap (delete) of frame 0 of the stream
// (borrowed; the caller releases it) decoded over white; null when the
// image cannot be read or decoded.
CKL_Bitmap* XFA_DecodeImage(IKL_FileRead* stream, KL_INT32 kind);

#endif  // XFA_MODEL_DOCUMENT_XFA_DECODEIMAGE_H_
