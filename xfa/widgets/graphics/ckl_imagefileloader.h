// Decodes an image file (BMP, JPEG, PNG, GIF or TIFF, detected) into an
// ARGB bitmap over opaque white, step by step through the engine's
// progressive image decoder.
#ifndef XFA_WIDGETS_GRAPHICS_CKL_IMAGEFILELOADER_H_
#define XFA_WIDGETS_GRAPHICS_CKL_IMAGEFILELOADER_H_

#include <memory>

#include "base/ckl_stringview.h"
#include "base/kl_types.h"

class CKL_Bitmap;
class IKL_FileRead;

class CKL_ImageFileLoader {
 public:
  CKL_ImageFileLoader();
  ~CKL_ImageFileLoader();
  CKL_ImageFileLoader(const CKL_ImageFileLoader&) = delete;
  CKL_ImageFileLoader& operator=(const CKL_ImageFileLoader&) = delete;

  // Decode frame 0 of the file at path, or of stream (whose reference the
  // loader takes over and releases when decoding ends). KL_GRAPHICS_OK,
  // KL_GRAPHICS_WRONG_STATE when a bitmap was decoded already, else
  // KL_GRAPHICS_FAILED (also for a file that cannot be opened, a null
  // stream, or input that stops making progress).
  KL_INT32 LoadFromFile(CKL_WideStringView path);
  // kind: the codec's image type (1 BMP, 2 JPEG, 3 PNG, 4 GIF, 5 TIFF), 0
  // to detect it from the data.
  KL_INT32 LoadFromStream(IKL_FileRead* stream, KL_INT32 kind = 0);
  // Borrowed: the decoded 0x220 bitmap, valid while the loader lives; null
  // before a successful decoding.
  CKL_Bitmap* GetBitmap() const { return bitmap_.get(); }
  // The decoded bitmap, handed to the caller (null before a successful
  // decoding); the loader keeps none afterwards.
  std::unique_ptr<CKL_Bitmap> TakeBitmap() { return std::move(bitmap_); }
  // Why the last decoding failed, for debugging; never shown to users.
  const char* GetFailureText() const { return failure_; }

 private:
  KL_INT32 Decode(KL_INT32 kind);
  KL_INT32 Fail(const char* text);

  IKL_FileRead* stream_ = nullptr;
  std::unique_ptr<CKL_Bitmap> bitmap_;
  const char* failure_ = "";
};

#endif  // XFA_WIDGETS_GRAPHICS_CKL_IMAGEFILELOADER_H_
