// Where a drop-down list of an XFA field opens: below or above its anchor,
// on the side with more room inside the visible part of the page, for each
// quarter-turn rotation of the field.
#ifndef SHELL_XFA_READER_XFAPOPUPPOS_H_
#define SHELL_XFA_READER_XFAPOPUPPOS_H_

#include <cstdint>

#include "base/ckl_rect.h"

// The visible part of the page in page space, y downwards.
struct Reader_XFAVisibleArea {
  float left = 0;
  float right = 0;
  float top = 0;
  float bottom = 0;
};

// anchor is the field's rectangle in the same space; rotation is in
// degrees (0, 90, 180 or 270). popup.left is moved to keep the list
// inside the visible area across the field's width; popup.top (relative
// to the anchor) and popup.height are written when a side has room. 1 when
// a side was chosen, 0 when neither has room or the rotation is another.
int32_t Reader_PlaceXFAPopup(const Reader_XFAVisibleArea& visible, const CKL_RectF& anchor,
                             int32_t rotation, float min_height, float max_height,
                             CKL_RectF& popup);

#endif  // SHELL_XFA_READER_XFAPOPUPPOS_H_
