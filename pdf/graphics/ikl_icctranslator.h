// What the graphics engine asks of colour management: converting runs of
// pixels through an ICC transform. The engine sits below the codecs, so it
// only sees this interface; the codec module set's ICC module implements it
// and is installed with the set into the graphics module
// (KL_SetGraphicsCodecModules in pdf/codecs). No interface installed means
// no ICC module: no transform is applied.
#ifndef PDF_GRAPHICS_IKL_ICCTRANSLATOR_H_
#define PDF_GRAPHICS_IKL_ICCTRANSLATOR_H_

#include "base/kl_types.h"

// A transform made by the ICC module; opaque to the engine, which only hands
// it back to TranslateScanline.
struct CKL_IccTransform;

class IKL_IccTranslator {
 public:
  // Converts pixels from the transform's source space to its destination
  // space: gray as 1 byte, RGB as 3 bytes blue, green, red, CMYK as 4 bytes
  // cyan, magenta, yellow, black per pixel. dest and src may be the same
  // buffer. Nothing happens for a null transform.
  virtual void TranslateScanline(CKL_IccTransform* transform, KL_BYTE* dest, const KL_BYTE* src,
                                 KL_INT32 pixels) = 0;

 protected:
  ~IKL_IccTranslator() = default;
};

#endif  // PDF_GRAPHICS_IKL_ICCTRANSLATOR_H_
