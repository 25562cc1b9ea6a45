// Small device-space and comparison helpers of the media parts.
#ifndef MEDIA_CORE_MEDIA_GEOMETRY_H_
#define MEDIA_CORE_MEDIA_GEOMETRY_H_

#include <vector>

#include "base/ckl_objectarray.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"

// Appends the 8 grip squares (centre -3 .. centre +3) of the corners and
// edge middles: top-left, top-middle, top-right, right-middle,
// bottom-right, bottom-middle, bottom-left, left-middle (middles truncated).
void Media_MakeGrips(const KL_RECT& rect, std::vector<KL_RECT>& grips);
// 1 when both arrays have the same length and equal strings (with case).
int Media_EqualStringArrays(const CKL_WideStringArray& first, const CKL_WideStringArray& second);
// 1 when b lies in [a - 0.5, a + 0.5].
int Media_FloatsNear(float a, float b);

#endif  // MEDIA_CORE_MEDIA_GEOMETRY_H_
