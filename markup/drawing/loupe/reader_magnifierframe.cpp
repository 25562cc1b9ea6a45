#include "markup/drawing/loupe/reader_magnifierframe.h"

#include "base/ckl_rect.h"

int32_t Reader_MagnifierFrameSize(int32_t level) {
  static constexpr int32_t kSizes[4] = {245, 367, 490, 612};
  if (level < 1) level = 1;
  if (level > 4) level = 4;
  return kSizes[level - 1];
}

int32_t Reader_MagnifierNextLevel(int32_t level, bool shift) {
  if (level < 1) level = 1;
  if (level > 4) level = 4;
  if (shift) return level == 1 ? 4 : level - 1;
  return level == 4 ? 1 : level + 1;
}

void Reader_MagnifierLensInFrame(const CKL_Matrix& display, int32_t* centre_x, int32_t* centre_y,
                                 int32_t* radius) {
  KL_FLOAT cx = kReader_MagnifierLensCentreX, cy = kReader_MagnifierLensCentreY;
  KL_FLOAT rx = kReader_MagnifierLensRimX, ry = kReader_MagnifierLensCentreY;
  display.TransformPoint(cx, cy);
  display.TransformPoint(rx, ry);
  *centre_x = KL_Round(cx);
  *centre_y = KL_Round(cy);
  *radius = KL_Round(rx) - *centre_x;
}
