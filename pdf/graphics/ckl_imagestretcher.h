// Scales a bitmap source to a destination size (negative: mirrored) and
// hands the rows of a destination clip, one at a time, to a receiver:
// either through the two-pass weighted filter (CKL_StretchEngine) or by
// letting the source down-sample its own rows (the quick method). Sources
// of a million pixels and more are stretched progressively.
#ifndef PDF_GRAPHICS_CKL_IMAGESTRETCHER_H_
#define PDF_GRAPHICS_CKL_IMAGESTRETCHER_H_

#include <memory>

#include "base/ckl_rect.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"
#include "pdf/graphics/ckl_stretchengine.h"
#include "pdf/graphics/ckl_weighttable.h"

class CKL_DIBSource;
class IKL_PauseCheck;
class IKL_ScanlineComposer;

// The format of the stretched rows of src: 1-bit becomes 8-bit (masks
// 0x108, CMYK 0x408), 8-bit with a palette becomes 24- or 32-bit colour
// (0x018, 0x218, 0x420, 0x620); everything else stays.
KL_INT32 KL_GetStretchedFormat(const CKL_DIBSource* src);

class CKL_ImageStretcher {
 public:
  CKL_ImageStretcher();
  ~CKL_ImageStretcher();
  CKL_ImageStretcher(const CKL_ImageStretcher&) = delete;
  CKL_ImageStretcher& operator=(const CKL_ImageStretcher&) = delete;

  // receiver and src are borrowed and must outlive the stretcher. flags:
  // KL_STRETCH_QUICK, KL_STRETCH_LINEAR, KL_STRETCH_CUBIC. True when work
  // remains for Continue; false when the stretch is done or could not start
  // (the receiver's SetInfo refused, nothing to stretch, memory).
  bool Start(IKL_ScanlineComposer* receiver, const CKL_DIBSource* src, KL_INT32 dest_width,
             KL_INT32 dest_height, const KL_RECT& clip, KL_INT32 flags);
  // Goes on with the stretch; pause (may be null: never pause) is asked
  // every ten source rows. True when paused (call again), false when done.
  bool Continue(IKL_PauseCheck* pause);

 private:
  bool StartQuickStretch();
  bool ContinueQuickStretch(IKL_PauseCheck* pause);

  using Buffer = std::unique_ptr<KL_BYTE, KL_FreeDeleter>;

  IKL_ScanlineComposer* receiver_ = nullptr;
  const CKL_DIBSource* source_ = nullptr;
  std::unique_ptr<CKL_StretchEngine> stretch_engine_;
  KL_INT32 flags_ = 0;
  bool flip_x_ = false;
  bool flip_y_ = false;
  KL_INT32 dest_width_ = 0;
  KL_INT32 dest_height_ = 0;
  KL_RECT clip_rect_;
  KL_INT32 line_index_ = 0;
  KL_INT32 dest_bpp_ = 0;
  Buffer scanline_;
  Buffer mask_scanline_;
  KL_INT32 dest_format_ = 0;
};

#endif  // PDF_GRAPHICS_CKL_IMAGESTRETCHER_H_
