#include "annot/annots/reader_devicebox.h"

#include <algorithm>

#include "app/objects/document/creader_pageview.h"

namespace devicebox_detail {

constexpr int32_t kMaxMargin = 1 << 20;

int32_t Clamped(int32_t value) {
  return std::clamp(value, -kReaderDeviceBoxLimit, kReaderDeviceBoxLimit);
}

}  // namespace devicebox_detail

KL_RECT Reader_ClampDeviceBox(const KL_RECT& box) {
  using devicebox_detail::Clamped;
  KL_RECT out{Clamped(box.left), Clamped(box.top), Clamped(box.right), Clamped(box.bottom)};
  out.Normalize();
  return out;
}

KL_RECT Reader_GrowDeviceBox(const KL_RECT& box, int32_t margin) {
  using devicebox_detail::kMaxMargin;
  const int32_t by = std::clamp(margin, -kMaxMargin, kMaxMargin);
  KL_RECT out = Reader_ClampDeviceBox(box);
  out.left -= by;
  out.top -= by;
  out.right += by;
  out.bottom += by;
  if (out.left > out.right) out.left = out.right = out.left + (out.right - out.left) / 2;
  if (out.top > out.bottom) out.top = out.bottom = out.top + (out.bottom - out.top) / 2;
  return out;
}

KL_RECT Reader_PageRectToDeviceBox(CReader_PageView* page_view, const CKL_FloatRect& rect,
                                   int32_t margin) {
  KL_RECT box{0, 0, 0, 0};
  if (!page_view) return box;
  page_view->PageRectToDevice(rect, &box);
  return Reader_GrowDeviceBox(box, margin);
}

POINT Reader_PageToDevicePoint(CReader_PageView* page_view, float x, float y) {
  int32_t device_x = 0, device_y = 0;
  if (page_view) page_view->PageToDevice(x, y, &device_x, &device_y);
  return POINT{devicebox_detail::Clamped(device_x), devicebox_detail::Clamped(device_y)};
}
