#include "shell/xfa/reader_xfapopuppos.h"

int32_t Reader_PlaceXFAPopup(const Reader_XFAVisibleArea& visible, const CKL_RectF& anchor,
                             int32_t rotation, float min_height, float max_height,
                             CKL_RectF& popup) {
  const float left = anchor.left;
  const float right = anchor.left + anchor.width;
  const float top = anchor.top;
  const float bottom = anchor.top + anchor.height;
  // The rooms are measured in whole units; "below" and "above" are the
  // field's own sides, which turn with it.
  int32_t below = 0;
  int32_t above = 0;
  switch (rotation) {
    case 0:
      below = static_cast<int32_t>(visible.bottom - bottom);
      above = static_cast<int32_t>(top - visible.top);
      if (right > visible.right) popup.left -= right - visible.right;
      break;
    case 90:
      below = static_cast<int32_t>(visible.right - right);
      above = static_cast<int32_t>(left - visible.left);
      if (top < visible.top) popup.left += top - visible.top;
      break;
    case 180:
      below = static_cast<int32_t>(top - visible.top);
      above = static_cast<int32_t>(visible.bottom - bottom);
      if (left < visible.left) popup.left += left - visible.left;
      break;
    case 270:
      below = static_cast<int32_t>(left - visible.left);
      above = static_cast<int32_t>(visible.right - right);
      if (bottom > visible.bottom) popup.left -= bottom - visible.bottom;
      break;
    default:
      return 0;
  }
  bool use_below = false;
  if (below > 0 && below > above) {
    use_below = true;
  } else if (!(above > 0 && above >= below)) {
    return 0;
  }
  const float room = static_cast<float>(use_below ? below : above);
  const float height = room < min_height ? min_height : (room > max_height ? max_height : room);
  const float extent = (rotation == 0 || rotation == 180) ? anchor.height : anchor.width;
  popup.top = use_below ? extent : -height;
  popup.height = height;
  return 1;
}
