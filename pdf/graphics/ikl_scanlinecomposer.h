// The receiver of stretched or transformed rows: told the size and format
// once, then given the rows one at a time.
#ifndef PDF_GRAPHICS_IKL_SCANLINECOMPOSER_H_
#define PDF_GRAPHICS_IKL_SCANLINECOMPOSER_H_

#include "base/kl_types.h"

class IKL_ScanlineComposer {
 public:
  // Row `line` (0 = the first row of the clip) in the announced format;
  // alpha_scanline is an 8-bit alpha row or null. Both are borrowed for the
  // call.
  virtual void ComposeScanline(KL_INT32 line, const KL_BYTE* scanline,
                               const KL_BYTE* alpha_scanline) = 0;
  // The clip's width and height, the rows' format and, for formats with a
  // palette, its 256 entries (borrowed for the call; may be null). False
  // refuses the rows.
  virtual bool SetInfo(KL_INT32 width, KL_INT32 height, KL_INT32 format,
                       const KL_UINT32* palette) = 0;

 protected:
  ~IKL_ScanlineComposer() = default;
};

#endif  // PDF_GRAPHICS_IKL_SCANLINECOMPOSER_H_
