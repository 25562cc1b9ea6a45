#include "epub/view/epub_pagematrix.h"

CKL_Matrix EPUB_PageMatrix(const KL_RECT& rect, const YS_FloatRect& box, int32_t rotation) {
  const float bw = box.x1 - box.x0;
  const float bh = box.y1 - box.y0;
  if (bw == 0 || bh == 0) return {};
  const float l = static_cast<float>(rect.left);
  const float t = static_cast<float>(rect.top);
  const float w = static_cast<float>(rect.right - rect.left);
  const float h = static_cast<float>(rect.bottom - rect.top);
  CKL_Matrix matrix(1, 0, 0, 1, -box.x0, -box.y0);
  switch (rotation & 3) {
    case 0:
      matrix.Concat(w / bw, 0, 0, -h / bh, l, t + h);
      break;
    case 1:
      matrix.Concat(0, h / bw, w / bh, 0, l, t);
      break;
    case 2:
      matrix.Concat(-w / bw, 0, 0, h / bh, l + w, t);
      break;
    default:
      matrix.Concat(0, -h / bw, -w / bh, 0, l + w, t + h);
      break;
  }
  return matrix;
}
