// The first frame of an image file (BMP, JPEG, PNG, GIF or TIFF) decoded
// into a new bitmap; the about box uses it for its replacement pictures.
#ifndef SHELL_STARTUP_READER_DECODEIMAGEFILE_H_
#define SHELL_STARTUP_READER_DECODEIMAGEFILE_H_

#include <memory>

class CKL_Bitmap;

// A 32-bit bitmap with alpha (format 0x220) of the image's size, filled
// with 0xFF505050 before the image is drawn into it; null when the file
// cannot be read or decoded. Nothing is shown.
std::unique_ptr<CKL_Bitmap> Reader_DecodeImageFile(const char16_t* path);

#endif  // SHELL_STARTUP_READER_DECODEIMAGEFILE_H_
