// A picture that can be decoded piece by piece into a bitmap: what texture
// brushes tile and the device adapter draws. The XFA model implements it over
// its image data.
#ifndef XFA_FOUNDATION_GRAPHICS_IKL_IMAGESOURCE_H_
#define XFA_FOUNDATION_GRAPHICS_IKL_IMAGESOURCE_H_

#include "base/kl_types.h"

class CKL_Bitmap;
class IKL_PauseCheck;

class IKL_ImageSource {
 public:
  virtual void Release() = 0;
  virtual void Reserved1() {}
  virtual KL_INT32 GetWidth() = 0;
  virtual KL_INT32 GetHeight() = 0;
  virtual void Reserved4() {}
  virtual void Reserved5() {}
  virtual void Reserved6() {}
  // Starts decoding the source rectangle into the destination rectangle of
  // bitmap. False when decoding cannot start.
  virtual bool StartDecode(CKL_Bitmap* bitmap, KL_INT32 dest_x, KL_INT32 dest_y,
                           KL_INT32 dest_width, KL_INT32 dest_height, KL_INT32 src_x,
                           KL_INT32 src_y, KL_INT32 src_width, KL_INT32 src_height,
                           KL_INT32 flags) = 0;
  // Decodes on until done or pause asks to stop; the percentage done, 100
  // when finished.
  virtual KL_INT32 ContinueDecode(IKL_PauseCheck* pause) = 0;
  virtual void EndDecode() = 0;

 protected:
  virtual ~IKL_ImageSource() = default;
};

#endif  // XFA_FOUNDATION_GRAPHICS_IKL_IMAGESOURCE_H_
