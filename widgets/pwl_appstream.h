// Stateless writers of content-stream fragments for appearance streams
// (colours, filled rectangles and ellipses, borders, paths, an edit's
// text), with the rectangle and colour functions they share. Every writer
// returns new text, empty when there is nothing to draw; callers
// concatenate fragments.
#ifndef WIDGETS_PWL_APPSTREAM_H_
#define WIDGETS_PWL_APPSTREAM_H_

#include "base/ckl_bytestring.h"
#include "base/ckl_rect.h"
#include "base/kl_types.h"
#include "widgets/cpwl_color.h"
#include "widgets/cpwl_editengine.h"

// Point kinds of PWL_PathPoint.
constexpr KL_INT32 PWL_PATH_MOVETO = 0;
constexpr KL_INT32 PWL_PATH_LINETO = 1;
// Three curve points in a row: two control points and the end point.
constexpr KL_INT32 PWL_PATH_BEZIERTO = 2;

struct PWL_PathPoint {
  KL_FLOAT x;
  KL_FLOAT y;
  KL_INT32 kind;
};

// Border styles.
constexpr KL_INT32 PWL_BORDER_SOLID = 0;
constexpr KL_INT32 PWL_BORDER_DASH = 1;
constexpr KL_INT32 PWL_BORDER_BEVELED = 2;
constexpr KL_INT32 PWL_BORDER_INSET = 3;
constexpr KL_INT32 PWL_BORDER_UNDERLINE = 4;

// Quarter-ellipse factor of the cubic approximation.
constexpr KL_FLOAT PWL_BEZIER = 0.5522848f;

// The colour's fill (fill true) or stroke operator line; empty for a
// transparent colour or an unknown type.
CKL_ByteString PWL_GetColorAppStream(const CPWL_Color& color, bool fill);
CKL_ByteString PWL_GetRectFillAppStream(const CKL_FloatRect& rect, const CPWL_Color& color);
CKL_ByteString PWL_GetCircleFillAppStream(const CKL_FloatRect& rect, const CPWL_Color& color);
CKL_ByteString PWL_GetBorderAppStream(const CKL_FloatRect& rect, KL_FLOAT width,
                                      const CPWL_Color& color, const CPWL_Color& left_top,
                                      const CPWL_Color& right_bottom, KL_INT32 style,
                                      const CPWL_Dash& dash);
CKL_ByteString PWL_GetCircleBorderAppStream(const CKL_FloatRect& rect, KL_FLOAT width,
                                            const CPWL_Color& color, const CPWL_Color& left_top,
                                            const CPWL_Color& right_bottom, KL_INT32 style,
                                            const CPWL_Dash& dash);
// The inscribed ellipse as four curves, without painting operator.
CKL_ByteString PWL_GetEllipsePath(const CKL_FloatRect& rect);
// The upper half of the ellipse after its own rotation "cm" about the
// centre; callers wrap it in "q"/"Q".
CKL_ByteString PWL_GetHalfEllipsePath(const CKL_FloatRect& rect, KL_FLOAT angle);
// Points of an unknown kind are skipped; no closing or painting operator.
CKL_ByteString PWL_GetPathAppStream(const PWL_PathPoint* points, KL_INT32 count);
// PWL_GetEditTextStream's text.
CKL_ByteString PWL_GetEditAppStream(CPWL_EditEngine* engine, const CKL_PointF& offset,
                                    const CPWL_TextRange* range, bool continuous,
                                    KL_WORD password_char);

// An empty rectangle is returned unchanged; the result is normalised, so
// deflating past the middle swaps the edges.
CKL_FloatRect PWL_InflateRect(const CKL_FloatRect& rect, KL_FLOAT distance);
CKL_FloatRect PWL_DeflateRect(const CKL_FloatRect& rect, KL_FLOAT distance);
CKL_FloatRect PWL_ScaleRect(const CKL_FloatRect& rect, KL_FLOAT factor);
CKL_FloatRect PWL_CenteredSquare(const CKL_FloatRect& rect);
CKL_FloatRect PWL_OffsetRect(const CKL_FloatRect& rect, KL_FLOAT dx, KL_FLOAT dy);
bool PWL_ContainsRect(const CKL_FloatRect& outer, const CKL_FloatRect& inner);
bool PWL_IsEmptyRect(const CKL_FloatRect& rect);

// Shades of beveled borders and pressed buttons; a transparent colour
// counts as white RGB.
CPWL_Color PWL_SubtractColor(const CPWL_Color& color, KL_FLOAT value);
CPWL_Color PWL_DivideColor(const CPWL_Color& color, KL_FLOAT value);

#endif  // WIDGETS_PWL_APPSTREAM_H_
