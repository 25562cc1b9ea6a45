#include "pdf/page/cpdf_textstate.h"

#include <cmath>

KL_FLOAT CPDF_TextStateParams::HorizontalFontSize() const {
  const KL_FLOAT a = matrix_[0], b = matrix_[2];
  return std::fabs(font_size_ * std::sqrt(a * a + b * b));
}

KL_FLOAT CPDF_TextStateParams::VerticalFontSize() const {
  const KL_FLOAT c = matrix_[1], d = matrix_[3];
  return std::fabs(font_size_ * std::sqrt(c * c + d * d));
}

KL_FLOAT CPDF_TextStateParams::BaselineAngle() const { return std::atan2(matrix_[2], matrix_[0]); }

KL_FLOAT CPDF_TextStateParams::ShearAngle() const {
  return BaselineAngle() + std::atan2(matrix_[1], matrix_[3]);
}
