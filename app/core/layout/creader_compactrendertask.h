// One dirty rectangle of a visible page being rendered into the view: its
// progressive renderer, what it draws, and the bitmap it draws into.
#ifndef APP_CORE_LAYOUT_CREADER_COMPACTRENDERTASK_H_
#define APP_CORE_LAYOUT_CREADER_COMPACTRENDERTASK_H_

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "base/ckl_rect.h"

class CKL_Bitmap;
class CKL_BitmapDevice;
class CKL_DIBSectionDevice;
class CPDF_AnnotList;
class CPDF_RenderLayerList;
class CPDF_StepRenderer;

class CReader_CompactRenderTask {
 public:
  explicit CReader_CompactRenderTask(const KL_RECT& rect);
  // The renderer goes first: ending it restores the device's state.
  ~CReader_CompactRenderTask();
  CReader_CompactRenderTask(const CReader_CompactRenderTask&) = delete;
  CReader_CompactRenderTask& operator=(const CReader_CompactRenderTask&) = delete;

  // 0 ready (not started), 1 to be continued, 2 done, 3 failed.
  int32_t State() const;
  const KL_RECT& Rect() const { return rect_; }
  int32_t Width() const { return rect_.right - rect_.left; }
  int32_t Height() const { return rect_.bottom - rect_.top; }
  // Borrowed: null until the task has started.
  CKL_Bitmap* Bitmap() const { return bitmap_.get(); }

 private:
  friend class CReader_CompactDocView;

  std::unique_ptr<CPDF_StepRenderer> renderer_;
  std::unique_ptr<CPDF_RenderLayerList> context_;
  // Over the back buffer's rows (inBackBuffer_) or a bitmap of its own.
  std::unique_ptr<CKL_Bitmap> bitmap_;
  bool inBackBuffer_ = false;
  std::unique_ptr<CKL_BitmapDevice> device_;
  KL_RECT rect_;
  std::unique_ptr<CKL_DIBSectionDevice> sectionDevice_;
  // The annotations drawn by this task: the context's layers point into
  // their appearances, so they live exactly as long as the task.
  std::unique_ptr<CPDF_AnnotList> annots_;
};

// A back buffer made ahead of the first frame, its memory faulted in on a
// thread of its own (a small one's at once); the first frame of the same
// size takes it over.
class CReader_SpareBuffer {
 public:
  // Null when the bitmap cannot be made. With a fill colour the pixels are
  // filled with it as they are faulted in.
  static std::unique_ptr<CReader_SpareBuffer> Make(int32_t width, int32_t height, int32_t format,
                                                   const uint32_t* fill_argb = nullptr);
  // Stops the thread after the rows it is at: the pixels must not go while
  // it faults them in.
  ~CReader_SpareBuffer();
  CReader_SpareBuffer(const CReader_SpareBuffer&) = delete;
  CReader_SpareBuffer& operator=(const CReader_SpareBuffer&) = delete;

  bool Fits(int32_t width, int32_t height, int32_t format) const;
  // Whether the pixels are (once taken) all argb.
  bool FilledWith(uint32_t argb) const { return filled_ && fill_argb_ == argb; }
  // The bitmap; the spare is empty after. Rows the thread has not reached
  // yet are filled here, beside it; unfilled ones are left to fault in as
  // they are drawn.
  std::unique_ptr<CKL_Bitmap> Take();

 private:
  CReader_SpareBuffer() = default;
  // Fills or faults in the next slice of rows nobody has claimed yet;
  // false when none is left.
  bool DoNextSlice();

  std::unique_ptr<CKL_Bitmap> bitmap_;
  std::thread prefault_;
  // Slices of the pixels, claimed in turn by the thread and by Take.
  std::atomic<int32_t> nextSlice_{0};
  int32_t slices_ = 0;
  int32_t rowsPerSlice_ = 0;
  bool filled_ = false;
  uint32_t fill_argb_ = 0;
};

#endif  // APP_CORE_LAYOUT_CREADER_COMPACTRENDERTASK_H_
