#include "widgets/pwl_fieldmarks.h"

#include <cmath>

#include "base/ckl_binarybuf.h"
#include "widgets/cpwl_editengine.h"
#include "widgets/cpwl_imagewnd.h"
#include "widgets/pwl_appstream.h"

namespace fieldmarks_detail {

// The check mark, as fractions of the box: eight curves of four points
// each, the last ending at the first point again.
constexpr KL_FLOAT kCheck[24][2] = {
    {0.28f, 0.52f}, {0.27f, 0.48f}, {0.29f, 0.40f}, {0.30f, 0.33f}, {0.31f, 0.29f}, {0.31f, 0.28f},
    {0.39f, 0.28f}, {0.49f, 0.29f}, {0.77f, 0.67f}, {0.76f, 0.68f}, {0.78f, 0.69f}, {0.76f, 0.75f},
    {0.76f, 0.75f}, {0.73f, 0.80f}, {0.68f, 0.75f}, {0.68f, 0.74f}, {0.68f, 0.74f}, {0.44f, 0.47f},
    {0.43f, 0.47f}, {0.40f, 0.47f}, {0.41f, 0.58f}, {0.40f, 0.60f}, {0.28f, 0.66f}, {0.30f, 0.56f}};

constexpr KL_FLOAT kScaleMark = 0.6666667f;

CKL_ByteTextBuf& Num(CKL_ByteTextBuf& buf, KL_FLOAT value) {
  return buf << static_cast<double>(value);
}

void Point(CKL_ByteTextBuf& buf, KL_FLOAT x, KL_FLOAT y, const char* op) {
  Num(buf, x) << " ";
  Num(buf, y) << op;
}

CKL_ByteString Painted(const CKL_ByteString& path, const CPWL_Color& color, const char* opening) {
  CKL_ByteTextBuf buf;
  buf << opening << PWL_GetColorAppStream(color, true) << path << "f\nQ\n";
  return buf.GetByteString();
}

}  // namespace fieldmarks_detail

using fieldmarks_detail::Num;
using fieldmarks_detail::Point;

CKL_ByteString PWL_GetCheckPath(const CKL_FloatRect& rect) {
  using fieldmarks_detail::kCheck;
  const KL_FLOAT w = rect.right - rect.left, h = rect.top - rect.bottom;
  auto x = [&](int i) { return rect.left + w * kCheck[i % 24][0]; };
  auto y = [&](int i) { return rect.bottom + h * kCheck[i % 24][1]; };
  CKL_ByteTextBuf buf;
  Point(buf, x(0), y(0), " m\n");
  for (int a = 0; a < 24; a += 3) {
    const int b = a + 1, c = a + 2, d = a + 3;
    Num(buf, x(a) + (x(b) - x(a)) * PWL_BEZIER) << " ";
    Num(buf, y(a) + (y(b) - y(a)) * PWL_BEZIER) << " ";
    Num(buf, x(d) + (x(c) - x(d)) * PWL_BEZIER) << " ";
    Num(buf, y(d) + (y(c) - y(d)) * PWL_BEZIER) << " ";
    Num(buf, x(d)) << " ";
    Num(buf, y(d)) << " c\n";
  }
  return buf.GetByteString();
}

CKL_ByteString PWL_GetCrossPath(const CKL_FloatRect& rect) {
  CKL_ByteTextBuf buf;
  Point(buf, rect.left, rect.top, " m\n");
  Point(buf, rect.right, rect.bottom, " l\n");
  Point(buf, rect.left, rect.bottom, " m\n");
  Point(buf, rect.right, rect.top, " l\n");
  return buf.GetByteString();
}

CKL_ByteString PWL_GetDiamondPath(const CKL_FloatRect& rect) {
  const KL_FLOAT cx = (rect.left + rect.right) / 2, cy = (rect.bottom + rect.top) / 2;
  CKL_ByteTextBuf buf;
  Point(buf, rect.left, cy, " m\n");
  Point(buf, cx, rect.top, " l\n");
  Point(buf, rect.right, cy, " l\n");
  Point(buf, cx, rect.bottom, " l\n");
  Point(buf, rect.left, cy, " l\n");
  return buf.GetByteString();
}

CKL_ByteString PWL_GetSquarePath(const CKL_FloatRect& rect) {
  CKL_ByteTextBuf buf;
  Point(buf, rect.left, rect.top, " m\n");
  Point(buf, rect.right, rect.top, " l\n");
  Point(buf, rect.right, rect.bottom, " l\n");
  Point(buf, rect.left, rect.bottom, " l\n");
  Point(buf, rect.left, rect.top, " l\n");
  return buf.GetByteString();
}

CKL_ByteString PWL_GetStarPath(const CKL_FloatRect& rect) {
  const KL_FLOAT cx = (rect.left + rect.right) / 2, cy = (rect.bottom + rect.top) / 2;
  // The radius comes from the height for both axes.
  const KL_FLOAT radius = (rect.top - rect.bottom) / (1 + std::cos(0.62831855f));
  KL_FLOAT px[5], py[5];
  for (int i = 0; i < 5; ++i) {
    const KL_FLOAT angle = 0.31415927f + i * 1.2566371f;
    px[i] = cx + radius * std::cos(angle);
    py[i] = cy + radius * std::sin(angle);
  }
  CKL_ByteTextBuf buf;
  Point(buf, px[0], py[0], " m\n");
  for (int i : {2, 4, 1, 3, 0}) Point(buf, px[i], py[i], " l\n");
  return buf.GetByteString();
}

CKL_ByteString PWL_GetCheckAppStream(const CKL_FloatRect& rect, const CPWL_Color& color) {
  return fieldmarks_detail::Painted(PWL_GetCheckPath(rect), color, "q\n");
}

CKL_ByteString PWL_GetCircleAppStream(const CKL_FloatRect& rect, const CPWL_Color& color) {
  return fieldmarks_detail::Painted(PWL_GetEllipsePath(rect), color, "q\n");
}

CKL_ByteString PWL_GetSquareAppStream(const CKL_FloatRect& rect, const CPWL_Color& color) {
  return fieldmarks_detail::Painted(PWL_GetSquarePath(rect), color, "q\n");
}

CKL_ByteString PWL_GetStarAppStream(const CKL_FloatRect& rect, const CPWL_Color& color) {
  return fieldmarks_detail::Painted(PWL_GetStarPath(rect), color, "q\n");
}

CKL_ByteString PWL_GetDiamondAppStream(const CKL_FloatRect& rect, const CPWL_Color& color) {
  return fieldmarks_detail::Painted(PWL_GetDiamondPath(rect), color, "q\n1 w\n");
}

CKL_ByteString PWL_GetCrossAppStream(const CKL_FloatRect& rect, const CPWL_Color& color) {
  CKL_ByteTextBuf buf;
  buf << "q\n" << PWL_GetColorAppStream(color, false) << PWL_GetCrossPath(rect) << "S\nQ\n";
  return buf.GetByteString();
}

namespace fieldmarks_detail {

CKL_ByteString Mark(const CKL_FloatRect& rect, KL_INT32 style, const CPWL_Color& color,
                    KL_FLOAT circle_scale) {
  const CKL_FloatRect square = PWL_CenteredSquare(rect);
  switch (style) {
    case PWL_CHECKSTYLE_CIRCLE:
      return PWL_GetCircleAppStream(PWL_ScaleRect(square, circle_scale), color);
    case PWL_CHECKSTYLE_CROSS:
      return PWL_GetCrossAppStream(square, color);
    case PWL_CHECKSTYLE_DIAMOND:
      return PWL_GetDiamondAppStream(PWL_ScaleRect(square, kScaleMark), color);
    case PWL_CHECKSTYLE_SQUARE:
      return PWL_GetSquareAppStream(PWL_ScaleRect(square, kScaleMark), color);
    case PWL_CHECKSTYLE_STAR:
      return PWL_GetStarAppStream(PWL_ScaleRect(square, kScaleMark), color);
    default:
      return PWL_GetCheckAppStream(square, color);
  }
}

}  // namespace fieldmarks_detail

CKL_ByteString PWL_GetCheckBoxAppStream(const CKL_FloatRect& rect, KL_INT32 style,
                                        const CPWL_Color& color) {
  return fieldmarks_detail::Mark(rect, style, color, fieldmarks_detail::kScaleMark);
}

CKL_ByteString PWL_GetRadioButtonAppStream(const CKL_FloatRect& rect, KL_INT32 style,
                                           const CPWL_Color& color) {
  return fieldmarks_detail::Mark(rect, style, color, 0.5f);
}

CKL_ByteString PWL_GetDropButtonAppStream(const CKL_FloatRect& rect) {
  if (PWL_IsEmptyRect(rect)) return CKL_ByteString();
  const KL_FLOAT l = rect.left, b = rect.bottom, w = rect.right - rect.left,
                 h = rect.top - rect.bottom;
  const KL_FLOAT cx = (rect.left + rect.right) / 2, cy = (rect.bottom + rect.top) / 2;
  CKL_ByteTextBuf buf;
  buf << "q\n"
      << PWL_GetColorAppStream(
             CPWL_Color(PWL_COLORTYPE_RGB, 220.0f / 255, 220.0f / 255, 220.0f / 255), true);
  Num(buf, l) << " ";
  Num(buf, b) << " ";
  Num(buf, w) << " ";
  Num(buf, h) << " re f\nQ\n";
  buf << "q\n"
      << PWL_GetBorderAppStream(
             rect, 2, CPWL_Color(PWL_COLORTYPE_GRAY, 0), CPWL_Color(PWL_COLORTYPE_GRAY, 1),
             CPWL_Color(PWL_COLORTYPE_GRAY, 0.5f), PWL_BORDER_BEVELED, CPWL_Dash(3, 0, 0))
      << "Q\n";
  if (w - 6 >= 0.0001f && h - 6 >= 0.0001f) {
    buf << "q\n 0 g\n";
    Point(buf, cx - 3, cy + 1.5f, " m\n");
    Point(buf, cx + 3, cy + 1.5f, " l\n");
    Point(buf, cx, cy - 1.5f, " l\n");
    Point(buf, cx - 3, cy + 1.5f, " l f\n");
    buf << "Q\n";
  }
  return buf.GetByteString();
}

CKL_ByteString PWL_GetIconCaptionAppStream(const CKL_FloatRect& rect, CPWL_FontProvider* fonts,
                                           CPDF_Stream* icon, CPDF_Dictionary* icon_fit,
                                           const CKL_WideString& caption,
                                           const CPWL_Color& text_color, KL_FLOAT font_size,
                                           KL_INT32 position) {
  CPWL_EditEngine* engine = PWL_NewEditEngine();
  if (!engine) return CKL_ByteString();
  engine->SetFontProvider(fonts);
  engine->SetAlignment(1, false);
  engine->SetVerticalAlignment(1, false);
  engine->SetMultiLine(false, false);
  engine->SetAutoWrap(false, false);
  // A size that cannot be set (negative, infinite or not a number) is
  // sized as 0 is: written as given it would leave the caption without a font.
  const bool automatic = !(font_size >= 0.0001f && std::isfinite(font_size));
  if (automatic)
    engine->SetAutoFontSize(true, false);
  else
    engine->SetFontSize(font_size, false);
  engine->Initialize();
  engine->SetText(caption, 1, nullptr, nullptr);
  const CKL_FloatRect content = engine->GetContentRect();
  const KL_FLOAT tw = content.right - content.left, th = content.top - content.bottom;

  CPWL_IconWnd icon_wnd;
  CPWL_CreateParam param;
  param.style = PWL_STYLE_VISIBLE;
  icon_wnd.Create(param);
  icon_wnd.SetIconFit(icon_fit);
  icon_wnd.SetXObject(icon);

  const KL_FLOAT l = rect.left, r = rect.right, b = rect.bottom, t = rect.top;
  const KL_FLOAT w = r - l, h = t - b;
  CKL_FloatRect caption_rect, icon_rect;
  switch (position) {
    case PWL_CAPTION_TEXT_ONLY:
      caption_rect = rect;
      break;
    case PWL_CAPTION_ICON_ONLY:
      icon_rect = rect;
      break;
    case PWL_CAPTION_OVER_ICON:
      caption_rect = icon_rect = rect;
      break;
    case PWL_CAPTION_BELOW_ICON:
    case PWL_CAPTION_ABOVE_ICON:
    case PWL_CAPTION_RIGHT_OF_ICON:
    case PWL_CAPTION_LEFT_OF_ICON: {
      if (!icon) {
        caption_rect = rect;
        break;
      }
      const bool below = position == PWL_CAPTION_BELOW_ICON;
      const bool above = position == PWL_CAPTION_ABOVE_ICON;
      const bool right_side = position == PWL_CAPTION_RIGHT_OF_ICON;
      if (below || above) {
        const KL_FLOAT ch = automatic ? h * 0.33333334f : th;
        if (!automatic && b + th > t) {
          caption_rect = rect;
        } else if (below) {
          caption_rect = CKL_FloatRect(l, r, b, b + ch);
          icon_rect = CKL_FloatRect(l, r, b + ch, t);
        } else {
          caption_rect = CKL_FloatRect(l, r, t - ch, t);
          icon_rect = CKL_FloatRect(l, r, b, t - ch);
        }
      } else {
        KL_FLOAT cw = tw;
        bool whole = false;
        if (automatic) {
          cw = w * 0.33333334f;
          if (tw >= cw) {
            cw = tw;
            whole = tw >= w;
          }
        } else {
          whole = l + tw > r;
        }
        if (whole) {
          caption_rect = rect;
        } else if (right_side) {
          caption_rect = CKL_FloatRect(r - cw, r, b, t);
          icon_rect = CKL_FloatRect(l, r - cw, b, t);
        } else {
          caption_rect = CKL_FloatRect(l, l + cw, b, t);
          icon_rect = CKL_FloatRect(l + cw, r, b, t);
        }
      }
      break;
    }
    default:
      break;
  }

  CKL_ByteTextBuf body;
  if (!PWL_IsEmptyRect(icon_rect)) {
    icon_wnd.Move(icon_rect, true, false);
    body << icon_wnd.GetImageStreamText();
  }
  icon_wnd.Destroy();
  if (!PWL_IsEmptyRect(caption_rect)) {
    engine->SetLayoutRect(caption_rect, true);
    const CKL_ByteString text = PWL_GetEditAppStream(engine, CKL_PointF(), nullptr, true, 0);
    if (!text.IsEmpty())
      body << "BT\n" << PWL_GetColorAppStream(text_color, true) << text << "ET\n";
  }
  PWL_DeleteEditEngine(engine);
  if (body.GetSize() == 0) return CKL_ByteString();
  CKL_ByteTextBuf buf;
  buf << "q\n";
  Num(buf, l) << " ";
  Num(buf, b) << " ";
  Num(buf, w) << " ";
  Num(buf, h) << " re W n\n";
  buf << body << "Q\n";
  return buf.GetByteString();
}
