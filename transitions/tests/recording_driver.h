// A display driver that draws nothing and records what an animation asks
// of it: each clip as the rectangles (bounding boxes of its figures) or the
// polygon it is made of, and each blit as the position of the bitmap's
// corner and which bitmap it was.
#ifndef TRANSITIONS_TESTS_RECORDING_DRIVER_H_
#define TRANSITIONS_TESTS_RECORDING_DRIVER_H_

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "pdf/graphics/ckl_dibsource.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/ikl_devicedriver.h"

namespace transitions_test {

class RecordingDriver final : public IKL_DeviceDriver {
 public:
  RecordingDriver(std::vector<std::string>* log, int width, int height, const CKL_DIBSource* image)
      : log_(log), width_(width), height_(height), image_(image) {}

  KL_INT32 GetDeviceCaps(KL_INT32 caps_id) override {
    switch (caps_id) {
      case KL_CAPS_DEVICE_CLASS:
        return KL_DEVICE_DISPLAY;
      case KL_CAPS_PIXEL_WIDTH:
        return width_;
      case KL_CAPS_PIXEL_HEIGHT:
        return height_;
      case KL_CAPS_BITS_PIXEL:
        return 24;
      case KL_CAPS_RENDER_CAPS:
        return KL_RENDER_GET_BITS | KL_RENDER_ALPHA_IMAGE;
      default:
        return 0;
    }
  }
  void SaveState() override {}
  void RestoreState(bool) override {}
  bool SetClipPathFill(const CKL_PathData* path, const CKL_Matrix*, KL_INT32 fill_mode) override {
    std::string line = fill_mode == KL_FILL_WINDING ? "clip" : "clip-evenodd";
    const int count = path->GetPointCount();
    int start = 0;
    while (start < count) {
      int end = start + 1;
      while (end < count && (path->GetFlag(end) & KL_PT_TYPE) != KL_PT_MOVETO) ++end;
      if (end - start == 5) {  // a rectangle
        float l = path->GetPointX(start), r = l, t = path->GetPointY(start), b = t;
        for (int i = start; i < end; ++i) {
          l = std::min(l, path->GetPointX(i)), r = std::max(r, path->GetPointX(i));
          t = std::min(t, path->GetPointY(i)), b = std::max(b, path->GetPointY(i));
        }
        line += " [" + N(l) + " " + N(t) + " " + N(r) + " " + N(b) + "]";
      } else {
        line += " <";
        for (int i = start; i < end; ++i)
          line += (i > start ? " " : "") + N(path->GetPointX(i)) + "," + N(path->GetPointY(i));
        line += ">";
      }
      start = end;
    }
    log_->push_back(line);
    return true;
  }
  bool DrawPath(const CKL_PathData*, const CKL_Matrix*, const CKL_GraphStateData*, KL_UINT32,
                KL_UINT32, KL_INT32, KL_INT32, CKL_IccTransform*) override {
    return true;
  }
  bool GetClipBox(KL_RECT* rect) override {
    *rect = {0, 0, width_, height_};
    return true;
  }
  bool GetDIBits(CKL_Bitmap*, KL_INT32, KL_INT32, CKL_IccTransform*) override { return true; }
  bool SetDIBits(const CKL_DIBSource* bitmap, KL_UINT32, const KL_RECT* src, KL_INT32 left,
                 KL_INT32 top, KL_INT32, KL_INT32, CKL_IccTransform*) override {
    const int x = left - (src ? src->left : 0), y = top - (src ? src->top : 0);
    std::string what = bitmap == image_ ? "image" : "other";
    if (bitmap->GetFormat() == KL_DIB_Argb && bitmap->GetBuffer())
      what += " alpha " + std::to_string(bitmap->GetBuffer()[3]);
    log_->push_back(what + " at " + std::to_string(x) + " " + std::to_string(y));
    return true;
  }
  bool StretchDIBits(const CKL_DIBSource*, KL_UINT32, KL_INT32, KL_INT32, KL_INT32, KL_INT32,
                     const KL_RECT*, KL_INT32, KL_INT32, CKL_IccTransform*) override {
    return true;
  }
  bool StartDIBits(const CKL_DIBSource*, KL_INT32, KL_UINT32, const CKL_Matrix*, KL_INT32, void**,
                   KL_INT32, CKL_IccTransform*) override {
    return true;
  }

 private:
  static std::string N(float v) { return std::to_string(static_cast<long long>(std::lround(v))); }

  std::vector<std::string>* log_;
  int width_;
  int height_;
  const CKL_DIBSource* image_;
};

}  // namespace transitions_test

#endif  // TRANSITIONS_TESTS_RECORDING_DRIVER_H_
