#include "widgets/pwl_appstream.h"

#include <algorithm>
#include <cmath>

#include "base/ckl_binarybuf.h"
#include "widgets/pwl_edittextstream.h"

namespace appstream_detail {

// Numbers go through the text buffer's float output.
CKL_ByteTextBuf& Num(CKL_ByteTextBuf& buf, KL_FLOAT value) {
  return buf << static_cast<double>(value);
}

void Point(CKL_ByteTextBuf& buf, KL_FLOAT x, KL_FLOAT y, const char* op) {
  Num(buf, x) << " ";
  Num(buf, y) << op;
}

void Curve(CKL_ByteTextBuf& buf, KL_FLOAT x1, KL_FLOAT y1, KL_FLOAT x2, KL_FLOAT y2, KL_FLOAT x3,
           KL_FLOAT y3) {
  Num(buf, x1) << " ";
  Num(buf, y1) << " ";
  Num(buf, x2) << " ";
  Num(buf, y2) << " ";
  Num(buf, x3) << " ";
  Num(buf, y3) << " c\n";
}

void Rect(CKL_ByteTextBuf& buf, KL_FLOAT l, KL_FLOAT b, KL_FLOAT w, KL_FLOAT h, const char* op) {
  Num(buf, l) << " ";
  Num(buf, b) << " ";
  Num(buf, w) << " ";
  Num(buf, h) << op;
}

}  // namespace appstream_detail

using appstream_detail::Curve;
using appstream_detail::Num;
using appstream_detail::Point;
using appstream_detail::Rect;

CKL_ByteString PWL_GetColorAppStream(const CPWL_Color& color, bool fill) {
  CKL_ByteTextBuf buf;
  switch (color.type) {
    case PWL_COLORTYPE_GRAY:
      Num(buf, color.c1) << (fill ? " g\n" : " G\n");
      break;
    case PWL_COLORTYPE_RGB:
      Num(buf, color.c1) << " ";
      Num(buf, color.c2) << " ";
      Num(buf, color.c3) << (fill ? " rg\n" : " RG\n");
      break;
    case PWL_COLORTYPE_CMYK:
      Num(buf, color.c1) << " ";
      Num(buf, color.c2) << " ";
      Num(buf, color.c3) << " ";
      Num(buf, color.c4) << (fill ? " k\n" : " K\n");
      break;
    default:
      return CKL_ByteString();
  }
  return buf.GetByteString();
}

CKL_ByteString PWL_GetRectFillAppStream(const CKL_FloatRect& rect, const CPWL_Color& color) {
  const CKL_ByteString fill = PWL_GetColorAppStream(color, true);
  if (fill.IsEmpty()) return CKL_ByteString();
  CKL_ByteTextBuf buf;
  buf << "q\n" << fill;
  Rect(buf, rect.left, rect.bottom, rect.right - rect.left, rect.top - rect.bottom, " re f\nQ\n");
  return buf.GetByteString();
}

CKL_ByteString PWL_GetEllipsePath(const CKL_FloatRect& rect) {
  const KL_FLOAT l = rect.left, r = rect.right, b = rect.bottom, t = rect.top;
  const KL_FLOAT cx = (l + r) / 2, cy = (b + t) / 2;
  const KL_FLOAT rx = (r - l) / 2 * PWL_BEZIER, ry = (t - b) / 2 * PWL_BEZIER;
  CKL_ByteTextBuf buf;
  Point(buf, l, cy, " m\n");
  Curve(buf, l, cy + ry, cx - rx, t, cx, t);
  Curve(buf, cx + rx, t, r, cy + ry, r, cy);
  Curve(buf, r, cy - ry, cx + rx, b, cx, b);
  Curve(buf, cx - rx, b, l, cy - ry, l, cy);
  return buf.GetByteString();
}

CKL_ByteString PWL_GetCircleFillAppStream(const CKL_FloatRect& rect, const CPWL_Color& color) {
  const CKL_ByteString fill = PWL_GetColorAppStream(color, true);
  if (fill.IsEmpty()) return CKL_ByteString();
  CKL_ByteTextBuf buf;
  buf << "q\n" << fill << PWL_GetEllipsePath(rect) << "f\nQ\n";
  return buf.GetByteString();
}

CKL_ByteString PWL_GetHalfEllipsePath(const CKL_FloatRect& rect, KL_FLOAT angle) {
  const KL_FLOAT rx = (rect.right - rect.left) / 2, ry = (rect.top - rect.bottom) / 2;
  const KL_FLOAT cx = (rect.left + rect.right) / 2, cy = (rect.bottom + rect.top) / 2;
  const KL_FLOAT k = PWL_BEZIER;
  CKL_ByteTextBuf buf;
  Num(buf, std::cos(angle)) << " ";
  Num(buf, std::sin(angle)) << " ";
  Num(buf, -std::sin(angle)) << " ";
  Num(buf, std::cos(angle)) << " ";
  Num(buf, cx) << " ";
  Num(buf, cy) << " cm\n";
  Point(buf, -rx, 0, " m\n");
  Curve(buf, -rx, ry * k, -rx * k, ry, 0, ry);
  Curve(buf, rx * k, ry, rx, ry * k, rx, 0);
  return buf.GetByteString();
}

CKL_ByteString PWL_GetPathAppStream(const PWL_PathPoint* points, KL_INT32 count) {
  CKL_ByteTextBuf buf;
  for (KL_INT32 i = 0; points && i < count; ++i) {
    const PWL_PathPoint& p = points[i];
    switch (p.kind) {
      case PWL_PATH_MOVETO:
        Point(buf, p.x, p.y, " m\n");
        break;
      case PWL_PATH_LINETO:
        Point(buf, p.x, p.y, " l\n");
        break;
      case PWL_PATH_BEZIERTO:
        // A curve needs its two following points.
        if (i + 2 >= count) return buf.GetByteString();
        Curve(buf, p.x, p.y, points[i + 1].x, points[i + 1].y, points[i + 2].x, points[i + 2].y);
        i += 2;
        break;
      default:
        break;
    }
  }
  return buf.GetByteString();
}

CKL_ByteString PWL_GetBorderAppStream(const CKL_FloatRect& rect, KL_FLOAT width,
                                      const CPWL_Color& color, const CPWL_Color& left_top,
                                      const CPWL_Color& right_bottom, KL_INT32 style,
                                      const CPWL_Dash& dash) {
  if (!(width > 0)) return CKL_ByteString();
  const KL_FLOAT l = rect.left, r = rect.right, b = rect.bottom, t = rect.top;
  const KL_FLOAT w = r - l, h = t - b, hw = width / 2;
  CKL_ByteTextBuf buf;
  buf << "q\n";
  switch (style) {
    case PWL_BORDER_DASH: {
      const CKL_ByteString stroke = PWL_GetColorAppStream(color, false);
      if (stroke.IsEmpty()) break;
      buf << stroke;
      Num(buf, width) << " w [" << dash.dash << " " << dash.gap << "] " << dash.phase << " d\n";
      Point(buf, l + hw, b + hw, " m\n");
      Point(buf, l + hw, t - hw, " l\n");
      Point(buf, r - hw, t - hw, " l\n");
      Point(buf, r - hw, b + hw, " l\n");
      Point(buf, l + hw, b + hw, " l S\n");
      break;
    }
    case PWL_BORDER_UNDERLINE: {
      const CKL_ByteString stroke = PWL_GetColorAppStream(color, false);
      if (stroke.IsEmpty()) break;
      buf << stroke;
      Num(buf, width) << " w\n";
      Point(buf, l, b + hw, " m\n");
      Point(buf, r, b + hw, " l S\n");
      break;
    }
    case PWL_BORDER_BEVELED:
    case PWL_BORDER_INSET: {
      const CKL_ByteString top_fill = PWL_GetColorAppStream(left_top, true);
      if (!top_fill.IsEmpty()) {
        buf << top_fill;
        Point(buf, l + hw, b + hw, " m\n");
        Point(buf, l + hw, t - hw, " l\n");
        Point(buf, r - hw, t - hw, " l\n");
        Point(buf, r - width, t - width, " l\n");
        Point(buf, l + width, t - width, " l\n");
        Point(buf, l + width, b + width, " l f\n");
      }
      const CKL_ByteString bottom_fill = PWL_GetColorAppStream(right_bottom, true);
      if (!bottom_fill.IsEmpty()) {
        buf << bottom_fill;
        Point(buf, r - hw, t - hw, " m\n");
        Point(buf, r - hw, b + hw, " l\n");
        Point(buf, l + hw, b + hw, " l\n");
        Point(buf, l + width, b + width, " l\n");
        Point(buf, r - width, b + width, " l\n");
        Point(buf, r - width, t - width, " l f\n");
      }
      const CKL_ByteString fill = PWL_GetColorAppStream(color, true);
      if (!fill.IsEmpty()) {
        buf << fill;
        Rect(buf, l, b, w, h, " re\n");
        Rect(buf, l + hw, b + hw, w - width, h - width, " re f*\n");
      }
      break;
    }
    default: {
      const CKL_ByteString fill = PWL_GetColorAppStream(color, true);
      if (fill.IsEmpty()) break;
      buf << fill;
      Rect(buf, l, b, w, h, " re\n");
      Rect(buf, l + width, b + width, w - 2 * width, h - 2 * width, " re\n");
      buf << "f*\n";
      break;
    }
  }
  buf << "Q\n";
  return buf.GetByteString();
}

CKL_ByteString PWL_GetCircleBorderAppStream(const CKL_FloatRect& rect, KL_FLOAT width,
                                            const CPWL_Color& color, const CPWL_Color& left_top,
                                            const CPWL_Color& right_bottom, KL_INT32 style,
                                            const CPWL_Dash& dash) {
  if (!(width > 0)) return CKL_ByteString();
  const KL_FLOAT hw = width / 2;
  CKL_ByteTextBuf buf;
  buf << "q\n";
  switch (style) {
    case PWL_BORDER_DASH: {
      const CKL_ByteString stroke = PWL_GetColorAppStream(color, false);
      if (stroke.IsEmpty()) break;
      buf << "q\n";
      Num(buf, width) << " w\n";
      buf << "[" << dash.dash << " " << dash.gap << "] " << dash.phase << " d\n";
      buf << stroke << PWL_GetEllipsePath(PWL_DeflateRect(rect, hw)) << " S\nQ\n";
      break;
    }
    case PWL_BORDER_BEVELED:
    case PWL_BORDER_INSET: {
      const CKL_ByteString ring = PWL_GetColorAppStream(color, false);
      if (!ring.IsEmpty()) {
        buf << "q\n";
        Num(buf, hw) << " w\n";
        buf << ring << PWL_GetEllipsePath(rect) << " S\nQ\n";
      }
      const CKL_FloatRect inner = PWL_DeflateRect(rect, hw * 0.75f);
      const CKL_ByteString top = PWL_GetColorAppStream(left_top, false);
      if (!top.IsEmpty()) {
        buf << "q\n";
        Num(buf, hw) << " w\n";
        buf << top << PWL_GetHalfEllipsePath(inner, 0.7853982f) << " S\nQ\n";
      }
      const CKL_ByteString bottom = PWL_GetColorAppStream(right_bottom, false);
      if (!bottom.IsEmpty()) {
        buf << "q\n";
        Num(buf, hw) << " w\n";
        buf << bottom << PWL_GetHalfEllipsePath(inner, 3.926991f) << " S\nQ\n";
      }
      break;
    }
    default: {
      const CKL_ByteString stroke = PWL_GetColorAppStream(color, false);
      if (stroke.IsEmpty()) break;
      buf << "q\n";
      Num(buf, width) << " w\n";
      buf << stroke << PWL_GetEllipsePath(PWL_DeflateRect(rect, hw)) << " S\nQ\n";
      break;
    }
  }
  buf << "Q\n";
  return buf.GetByteString();
}

CKL_ByteString PWL_GetEditAppStream(CPWL_EditEngine* engine, const CKL_PointF& offset,
                                    const CPWL_TextRange* range, bool continuous,
                                    KL_WORD password_char) {
  return PWL_GetEditTextStream(engine, offset, range, continuous, password_char);
}

bool PWL_IsEmptyRect(const CKL_FloatRect& rect) {
  return rect.left >= rect.right || rect.bottom >= rect.top;
}

namespace appstream_detail {

CKL_FloatRect Normalized(KL_FLOAT l, KL_FLOAT r, KL_FLOAT b, KL_FLOAT t) {
  return CKL_FloatRect(std::min(l, r), std::max(l, r), std::min(b, t), std::max(b, t));
}

}  // namespace appstream_detail

CKL_FloatRect PWL_InflateRect(const CKL_FloatRect& rect, KL_FLOAT d) {
  if (PWL_IsEmptyRect(rect)) return rect;
  return appstream_detail::Normalized(rect.left - d, rect.right + d, rect.bottom - d, rect.top + d);
}

CKL_FloatRect PWL_DeflateRect(const CKL_FloatRect& rect, KL_FLOAT d) {
  if (PWL_IsEmptyRect(rect)) return rect;
  return appstream_detail::Normalized(rect.left + d, rect.right - d, rect.bottom + d, rect.top - d);
}

CKL_FloatRect PWL_ScaleRect(const CKL_FloatRect& rect, KL_FLOAT factor) {
  const KL_FLOAT cx = (rect.left + rect.right) / 2, cy = (rect.bottom + rect.top) / 2;
  const KL_FLOAT hx = (rect.right - rect.left) / 2 * factor;
  const KL_FLOAT hy = (rect.top - rect.bottom) / 2 * factor;
  return CKL_FloatRect(cx - hx, cx + hx, cy - hy, cy + hy);
}

CKL_FloatRect PWL_CenteredSquare(const CKL_FloatRect& rect) {
  const KL_FLOAT cx = (rect.left + rect.right) / 2, cy = (rect.bottom + rect.top) / 2;
  const KL_FLOAT half = std::min(rect.right - rect.left, rect.top - rect.bottom) / 2;
  return CKL_FloatRect(cx - half, cx + half, cy - half, cy + half);
}

CKL_FloatRect PWL_OffsetRect(const CKL_FloatRect& rect, KL_FLOAT dx, KL_FLOAT dy) {
  return CKL_FloatRect(rect.left + dx, rect.right + dx, rect.bottom + dy, rect.top + dy);
}

bool PWL_ContainsRect(const CKL_FloatRect& outer, const CKL_FloatRect& inner) {
  return inner.left >= outer.left && inner.bottom >= outer.bottom && inner.right <= outer.right &&
         inner.top <= outer.top;
}

CPWL_Color PWL_SubtractColor(const CPWL_Color& color, KL_FLOAT value) {
  switch (color.type) {
    case PWL_COLORTYPE_TRANSPARENT: {
      const KL_FLOAT v = std::max(1 - value, 0.0f);
      return CPWL_Color(PWL_COLORTYPE_RGB, v, v, v, 0);
    }
    case PWL_COLORTYPE_GRAY:
    case PWL_COLORTYPE_RGB:
    case PWL_COLORTYPE_CMYK:
      return CPWL_Color(color.type, std::max(color.c1 - value, 0.0f),
                        std::max(color.c2 - value, 0.0f), std::max(color.c3 - value, 0.0f),
                        std::max(color.c4 - value, 0.0f));
    default:
      return CPWL_Color(color.type);
  }
}

CPWL_Color PWL_DivideColor(const CPWL_Color& color, KL_FLOAT value) {
  switch (color.type) {
    case PWL_COLORTYPE_TRANSPARENT:
      return CPWL_Color(PWL_COLORTYPE_RGB, 1 / value, 1 / value, 1 / value, 0);
    case PWL_COLORTYPE_GRAY:
    case PWL_COLORTYPE_RGB:
    case PWL_COLORTYPE_CMYK:
      return CPWL_Color(color.type, color.c1 / value, color.c2 / value, color.c3 / value,
                        color.c4 / value);
    default:
      return CPWL_Color(color.type);
  }
}
