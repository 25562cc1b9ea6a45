// Device boxes of annotations: what handlers invalidate, hit and draw
// around. A page rectangle far out of reach (1e30, a huge or singular page
// matrix) lands at the integer limits in device space; every box made here
// is clamped to +-kReaderDeviceBoxLimit first, so that a margin added to
// it, its width and its height never overflow.
#ifndef ANNOT_ANNOTS_READER_DEVICEBOX_H_
#define ANNOT_ANNOTS_READER_DEVICEBOX_H_

#include <cstdint>

#include "base/ckl_rect.h"
#include "platform/system/win_types.h"

class CReader_PageView;

// Far beyond any surface, and small enough that two of it still fit an
// int32_t: the page view's own device limit.
inline constexpr int32_t kReaderDeviceBoxLimit = 1 << 29;

// The box with left <= right and top <= bottom, clamped. Never fails.
KL_RECT Reader_ClampDeviceBox(const KL_RECT& box);
// The clamped box grown by margin on every side (shrunk for a negative
// one, never past empty); margins beyond +-(1 << 20) count as that much.
KL_RECT Reader_GrowDeviceBox(const KL_RECT& box, int32_t margin);
// The page rectangle in the page view's device space, clamped and grown by
// margin; an empty box without a page view or page matrix.
KL_RECT Reader_PageRectToDeviceBox(CReader_PageView* page_view, const CKL_FloatRect& rect,
                                   int32_t margin = 0);

// The page point in the page view's device space, clamped like a box, so
// that grips and handles drawn around it fit; (0, 0) without a page view
// or page matrix.
POINT Reader_PageToDevicePoint(CReader_PageView* page_view, float x, float y);

#endif  // ANNOT_ANNOTS_READER_DEVICEBOX_H_
