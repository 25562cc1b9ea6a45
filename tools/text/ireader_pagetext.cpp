#include "tools/text/ireader_pagetext.h"

int32_t IReader_PageText::GetTextRectAtPoint(float x, float y, CKL_FloatRect* out) {
  const int32_t index = GetCharIndexAtPoint(x, y);
  if (index < 0) return 0;
  CKL_RectArray rects;
  if (GetCharRects(index, 1, rects) < 1) return 0;
  if (out) *out = rects[0];
  return 1;
}
