// The frame-paced driver of a page transition: an animation draws the frame
// of one step index, and Run paces the steps with a high-resolution timer
// over the transition's duration, then draws the new page whole.
#ifndef TRANSITIONS_CREADER_TRANSITIONANIMATION_H_
#define TRANSITIONS_CREADER_TRANSITIONANIMATION_H_

#include <cstdint>

#include "base/ckl_rect.h"

class CKL_Bitmap;
class CKL_PathData;
class CKL_RenderDevice;

// Paces the frames: seconds since Start, and sleeping the thread. Virtual so
// a test can drive the loop on a clock of its own.
class CReader_TransitionTimer {
 public:
  virtual ~CReader_TransitionTimer() = default;
  // Takes the current performance counter as the start.
  virtual void Start();
  // Seconds since Start.
  virtual double Elapsed();
  virtual void Sleep(int32_t milliseconds);

 private:
  int64_t start_ = 0;
};

class CReader_TransitionAnimation {
 public:
  // device and image are borrowed and outlive the animation; the target is
  // (0, 0, image width, image height).
  CReader_TransitionAnimation(CKL_RenderDevice* device, const CKL_Bitmap* image);
  virtual ~CReader_TransitionAnimation() = default;
  CReader_TransitionAnimation(const CReader_TransitionAnimation&) = delete;
  CReader_TransitionAnimation& operator=(const CReader_TransitionAnimation&) = delete;

  // Draws the frame of step index n (0 first; may exceed the step count).
  virtual void DrawStep(int32_t n) = 0;

  // Plays the animation from position from to position to over duration
  // seconds and ends with the image drawn whole. Nothing is drawn when from
  // is not below to or the duration lies outside 0.001 to 6 seconds (NaN
  // included); with no steps only the final frame is drawn.
  void Run(CReader_TransitionTimer& timer, float duration, float from, float to);

  int32_t GetStepCount() const { return step_count_; }
  const KL_RECT& GetTarget() const { return target_; }

 protected:
  // The image at the target's corner, clipped to clip.
  void DrawClipped(const KL_RECT& clip);
  // The image at the target's corner, clipped to path (non-zero winding).
  void DrawClipped(const CKL_PathData& path);
  int32_t Width() const { return target_.right - target_.left; }
  int32_t Height() const { return target_.bottom - target_.top; }

  int32_t step_count_ = 0;
  int32_t last_step_ = -1;
  CKL_RenderDevice* device_;
  const CKL_Bitmap* image_;
  KL_RECT target_;
};

#endif  // TRANSITIONS_CREADER_TRANSITIONANIMATION_H_
