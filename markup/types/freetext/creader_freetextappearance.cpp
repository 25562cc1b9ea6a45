// The normal appearance of free text annotations and the geometry that goes
// with it: the frame (straight or cloudy) and the callout's leader decide
// how large "Rect" must be around the text box, and both are kept on the
// page.
#include <cmath>
#include <memory>
#include <vector>

#include "base/ckl_binarybuf.h"
#include "markup/base/reader_shapepath.h"
#include "markup/types/freetext/creader_freetextannot.h"
#include "markup/types/freetext/creader_freetextedithost.h"
#include "markup/types/freetext/reader_freetextgeometry.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_object.h"
#include "widgets/cpwl_color.h"
#include "widgets/pwl_appstream.h"

namespace freetextappearance_detail {

// The graphics state that carries the opacity.
constexpr char kOpacityStateName[] = "OrvaneFreetext";
// Distance within which a point on an edge still counts as inside.
constexpr float kEdgeTolerance = 0.0001f;

bool UsableNumber(float value) {
  return std::isfinite(value) && std::fabs(value) <= kFreeTextMaxCoordinate;
}

bool UsableRect(const CKL_FloatRect& r) {
  return UsableNumber(r.left) && UsableNumber(r.right) && UsableNumber(r.bottom) &&
         UsableNumber(r.top);
}

CKL_FloatRect Grow(const CKL_FloatRect& r, float d) {
  return CKL_FloatRect(r.left - d, r.right + d, r.bottom - d, r.top + d);
}

CKL_FloatRect LessMargins(const CKL_FloatRect& r, const CReader_FreeTextMargins& m) {
  return CKL_FloatRect(r.left + m.left, r.right - m.right, r.bottom + m.bottom, r.top - m.top);
}

CReader_FreeTextMargins MarginsBetween(const CKL_FloatRect& outer, const CKL_FloatRect& inner) {
  return {inner.left - outer.left, inner.bottom - outer.bottom, outer.right - inner.right,
          outer.top - inner.top};
}

// Bounding box of the four corners mapped through the matrix.
CKL_FloatRect MapBounds(const CKL_Matrix& matrix, const CKL_FloatRect& rect) {
  CKL_FloatRect result = rect;
  matrix.TransformRect(result.left, result.right, result.top, result.bottom);
  return result;
}

CKL_PointF MapPoint(const CKL_Matrix& matrix, CKL_PointF point) {
  matrix.TransformPoint(point.x, point.y);
  return point;
}

bool IsEmptyBox(const CKL_FloatRect& r) { return !(r.left < r.right && r.bottom < r.top); }

bool PointWithin(const CKL_PointF& p, const CKL_FloatRect& box) {
  return p.x >= box.left - kEdgeTolerance && p.x <= box.right + kEdgeTolerance &&
         p.y >= box.bottom - kEdgeTolerance && p.y <= box.top + kEdgeTolerance;
}

bool RectWithin(const CKL_FloatRect& r, const CKL_FloatRect& box) {
  return r.left >= box.left - kEdgeTolerance && r.right <= box.right + kEdgeTolerance &&
         r.bottom >= box.bottom - kEdgeTolerance && r.top <= box.top + kEdgeTolerance;
}

bool StrictlyInside(const CKL_PointF& p, const CKL_FloatRect& r) {
  return p.x > r.left && p.x < r.right && p.y > r.bottom && p.y < r.top;
}

CKL_FloatRect SquareAround(const CKL_PointF& p, float half) {
  return CKL_FloatRect(p.x - half, p.x + half, p.y - half, p.y + half);
}

CPWL_Color RgbColor(uint32_t color) {
  return CPWL_Color(PWL_COLORTYPE_RGB, static_cast<float>(color & 0xFF) / 255.0f,
                    static_cast<float>((color >> 8) & 0xFF) / 255.0f,
                    static_cast<float>((color >> 16) & 0xFF) / 255.0f);
}

// Left, bottom, width and height separated by blanks.
void AppendBox(CKL_ByteTextBuf& buf, const CKL_FloatRect& r) {
  buf << static_cast<double>(r.left) << " " << static_cast<double>(r.bottom) << " "
      << static_cast<double>(r.right - r.left) << " " << static_cast<double>(r.top - r.bottom);
}

void AppendPoint(CKL_ByteTextBuf& buf, const CKL_PointF& p, const char* op) {
  buf << static_cast<double>(p.x) << " " << static_cast<double>(p.y) << op;
}

// The dash operator of the frame's dashes (none: solid).
void AppendDashLine(CKL_ByteTextBuf& buf, const std::vector<int32_t>& dashes) {
  buf << "[";
  for (size_t i = 0; i < dashes.size(); ++i) {
    if (i) buf << " ";
    buf << dashes[i];
  }
  buf << "] 0 d\n";
}

// The laid-out text clipped to the rectangle, in the marked content the
// form text uses.
void AppendTextBlock(CKL_ByteTextBuf& buf, const CKL_FloatRect& clip, const CPWL_Color& color,
                     const CKL_ByteString& text) {
  buf << "q\n/Tx BMC\n";
  AppendBox(buf, clip);
  buf << " re\nW\nn\nBT\n" << PWL_GetColorAppStream(color, true) << text << "ET\nEMC\nQ\n";
}

// The cloud around the rectangle with its bump count, and its bounds.
CKL_FloatRect CloudAround(const CKL_FloatRect& rect, int32_t intensity, CKL_ByteString& path) {
  return Reader_GetCloudRectPath(rect, Reader_GetCloudBumpCount(rect, intensity), 0, path);
}

bool UsableNumbersOf(CPDF_Array* array) {
  if (!array) return true;
  for (int32_t i = 0; i < array->GetCount(); ++i) {
    CPDF_Object* value = array->GetValue(i);
    if (value && value->IsNumber() && !UsableNumber(value->GetNumber())) return false;
  }
  return true;
}

}  // namespace freetextappearance_detail

using namespace freetextappearance_detail;

void CReader_FreeTextAnnot::ResetAppearance() { RegenerateAppearance(0); }

bool CReader_FreeTextAnnot::IsFrameDashed() {
  int32_t style = kMarkupBorderSolid;
  GetBorderStyle(style);
  return style == kMarkupBorderDashed;
}

std::vector<int32_t> CReader_FreeTextAnnot::GetFrameDashes() {
  if (!IsFrameDashed()) return {};
  CPDF_Dictionary* dict = GetAnnotDict();
  CPDF_Array* array = nullptr;
  if (dict) {
    if (CPDF_Dictionary* bs = dict->GetDict("BS"))
      array = bs->GetArray("D");
    else if (CPDF_Array* border = dict->GetArray("Border"))
      array = border->GetArray(3);
  }
  std::vector<int32_t> dashes;
  if (!array) {
    dashes = {3, 3};
  } else {
    bool all_zero = true;
    for (int32_t i = 0; i < array->GetCount(); ++i) {
      dashes.push_back(array->GetInteger(i));
      all_zero = all_zero && dashes.back() == 0;
    }
    if (all_zero) dashes.clear();
  }
  if (dashes.size() == 1) dashes.push_back(dashes[0]);
  return dashes;
}

CKL_FloatRect CReader_FreeTextAnnot::GetCloudPath(const CKL_FloatRect& text_box,
                                                  CKL_ByteString& path) {
  return CloudAround(text_box, GetCloudIntensity(), path);
}

bool CReader_FreeTextAnnot::HasUsableGeometry() {
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict) return false;
  if (!UsableRect(GetRect())) return false;
  if (!UsableNumbersOf(dict->GetArray("RD")) || !UsableNumbersOf(dict->GetArray("CL")))
    return false;
  return UsableRect(Reader_GetPageBBox(GetOwnerPage()));
}

CKL_FloatRect CReader_FreeTextAnnot::GetFullRect(const CKL_FloatRect& text_box, int32_t snap) {
  const int32_t intent = GetIntentCode();
  if (intent == kFreeTextTypewriter) return text_box;
  const float w = static_cast<float>(GetFrameWidth());
  CKL_FloatRect frame;
  if (IsCloudy()) {
    CKL_ByteString path;
    frame = Grow(CloudAround(text_box, GetCloudIntensity(), path), w / 2);
  } else {
    frame = Grow(text_box, w);
  }
  if (intent != kFreeTextCallout) return frame;
  const CKL_PointF start = GetCalloutStart();
  CKL_PointF end = GetCalloutEnd();
  CKL_PointF knee = HasCalloutKnee() ? GetCalloutKnee() : end;
  if (snap) Reader_AttachCalloutLine(start, text_box, GetCalloutMargin(), knee, end);
  int32_t code = 0;
  GetLineStart(code);
  CKL_ByteString path;
  const CKL_FloatRect ending =
      Grow(Reader_GetLineEndingPath(start, {start.x - knee.x, start.y - knee.y}, code,
                                    GetFrameWidth(), path),
           w);
  return Reader_UnionRect(Reader_UnionRect(frame, ending), SquareAround(knee, w));
}

int32_t CReader_FreeTextAnnot::ReattachCallout(const CKL_FloatRect& rect,
                                               const CReader_FreeTextMargins& margins) {
  const CKL_FloatRect page_box = Reader_GetPageBBox(GetOwnerPage());
  const float m = GetCalloutMargin();
  CKL_FloatRect box = LessMargins(rect, margins);
  CKL_PointF start = GetCalloutStart();
  const CKL_PointF knee = HasCalloutKnee() ? GetCalloutKnee() : GetCalloutEnd();
  if (PointWithin(start, page_box) && PointWithin(knee, page_box) && RectWithin(box, page_box) &&
      !StrictlyInside(start, box))
    return 0;

  start = Reader_ClampPointToRect(start, page_box);
  const float width = box.right - box.left;
  const float height = box.top - box.bottom;
  const bool left_fits = start.x - m - width > page_box.left;
  const bool right_fits = start.x + m + width < page_box.right;
  const bool below_fits = start.y - m - height > page_box.bottom;
  const bool above_fits = start.y + m + height < page_box.top;
  auto place_left = [&] {
    box.right = start.x - m;
    box.left = box.right - width;
  };
  auto place_above = [&] {
    box.bottom = start.y + m;
    box.top = box.bottom + height;
  };
  if (left_fits) {
    place_left();
    if (right_fits && below_fits && above_fits) place_above();
  } else if (right_fits) {
    box.left = start.x + m;
    box.right = box.left + width;
  } else if (above_fits) {
    place_above();
  } else if (below_fits) {
    box.top = start.y - m;
    box.bottom = box.top - height;
  }

  CKL_PointF new_knee;
  CKL_PointF new_end;
  Reader_AttachCalloutLine(start, box, m, new_knee, new_end);
  SetCalloutLine(start, new_knee, new_end);

  const CKL_FloatRect full = GetFullRect(box, 0);
  const CReader_FreeTextMargins new_margins = MarginsBetween(full, box);
  const CKL_FloatRect placed = Reader_FitRectInBox(full, page_box, 0);
  TransformCallout(CKL_Matrix(1, 0, 0, 1, placed.left - full.left, placed.bottom - full.bottom),
                   full, placed);
  SetRect(placed);
  SetRD(new_margins);
  return 1;
}

void CReader_FreeTextAnnot::UpdateCalloutGeometry(int32_t flag) {
  if (!flag) {
    UpdateCalloutGeometry(0, nullptr);
    return;
  }
  CReader_FreeTextEditHost host(this, 1);
  if (host.IsUsable()) UpdateCalloutGeometry(1, &host);
}

void CReader_FreeTextAnnot::UpdateCalloutGeometry(int32_t flag, CReader_FreeTextEditHost* host) {
  if (GetIntentCode() != kFreeTextCallout) return;
  if (flag && !host) return;
  if (!flag) ReattachCallout(GetRect(), GetRD());

  const float w = static_cast<float>(GetFrameWidth());
  const bool cloudy = IsCloudy();
  CKL_FloatRect text_box = GetTextBoxRect();
  CKL_FloatRect r = GetRect();
  if (cloudy) {
    if (flag) text_box = host->GetContentRect();
    CKL_ByteString path;
    r = Grow(CloudAround(text_box, GetCloudIntensity(), path), w / 2);
  } else if (flag) {
    text_box = host->GetContentRect();
    r = Grow(text_box, w);
  }

  const CKL_PointF start = GetCalloutStart();
  CKL_PointF end = GetCalloutEnd();
  CKL_PointF knee = HasCalloutKnee() ? GetCalloutKnee() : end;
  if (flag) {
    Reader_AttachCalloutLine(start, text_box, GetCalloutMargin(), knee, end);
    SetCalloutLine(start, knee, end);
  }

  int32_t code = 0;
  GetLineStart(code);
  CKL_ByteString path;
  const CKL_FloatRect ending =
      Grow(Reader_GetLineEndingPath(start, {start.x - knee.x, start.y - knee.y}, code,
                                    GetFrameWidth(), path),
           w);
  r = Reader_UnionRect(Reader_UnionRect(r, ending), SquareAround(knee, w));

  CReader_FreeTextMargins margins = MarginsBetween(r, text_box);
  if (!cloudy) {
    margins.left -= w;
    margins.bottom -= w;
    margins.right -= w;
    margins.top -= w;
  }
  const CKL_FloatRect page_box = Reader_GetPageBBox(GetOwnerPage());
  const CKL_FloatRect placed = Reader_FitRectInBox(r, page_box, 0);
  TransformCallout(CKL_Matrix(1, 0, 0, 1, placed.left - r.left, placed.bottom - r.bottom), r,
                   placed);
  if (flag && ReattachCallout(placed, margins)) return;
  SetRect(placed);
  SetRD(margins);
}

bool CReader_FreeTextAnnot::RegenerateAppearance(int32_t flag) {
  if (!HasUsableGeometry()) return false;
  // The text's fonts are listed in the resources of the normal stream; a
  // dictionary of states there would leave them out.
  if (CPDF_Dictionary* ap = GetAnnotDict()->GetDict("AP")) {
    CPDF_Object* normal = ap->GetValue("N");
    if (normal && !normal->IsStream()) ap->Remove("N");
  }
  CReader_FreeTextEditHost host(this, flag);
  if (!host.IsUsable()) return false;
  const int32_t intent = GetIntentCode();
  const float w = static_cast<float>(GetFrameWidth());
  const bool cloudy = IsCloudy();
  const int32_t intensity = GetCloudIntensity();
  const CKL_FloatRect page_box = Reader_GetPageBBox(GetOwnerPage());
  const CKL_FloatRect content_rect = flag ? host.GetContentRect() : CKL_FloatRect();
  if (flag && !UsableRect(content_rect)) return false;

  // The geometry: "Rect" (and "RD", "CL") for the frame around the text.
  switch (intent) {
    case kFreeTextTypewriter:
      if (flag) SetRect(Reader_FitRectInBox(content_rect, page_box, 0));
      break;
    case kFreeTextCallout:
      UpdateCalloutGeometry(flag, &host);
      break;
    default:
      if (cloudy) {
        const CKL_FloatRect text_box = flag ? content_rect : GetTextBoxRect();
        CKL_ByteString path;
        const CKL_FloatRect r = Grow(CloudAround(text_box, intensity, path), w / 2);
        SetRect(Reader_FitRectInBox(r, page_box, 0));
        SetRD(MarginsBetween(r, text_box));
      } else if (flag) {
        SetRect(Reader_FitRectInBox(Grow(content_rect, w), page_box, 0));
      }
  }

  // When the geometry moved the text box (a callout placed beside its
  // start, a box kept on the page), the text is laid out again from its
  // new place; otherwise it would hang from where the box was.
  CReader_FreeTextEditHost* layout = &host;
  std::unique_ptr<CReader_FreeTextEditHost> moved;
  const CKL_PointF origin = Reader_GetFreeTextOrigin(GetTextBoxRect(), GetRotate(), GetQuadding());
  const CKL_PointF old_origin = host.GetTextOrigin();
  if (std::fabs(origin.x - old_origin.x) > kEdgeTolerance ||
      std::fabs(origin.y - old_origin.y) > kEdgeTolerance) {
    moved = std::make_unique<CReader_FreeTextEditHost>(this, flag);
    if (moved->IsUsable()) layout = moved.get();
  }
  const CKL_Matrix text_matrix = layout->GetTextMatrix();
  CKL_Matrix inverse;
  inverse.SetReverse(text_matrix);
  const CKL_FloatRect a = MapBounds(inverse, GetRect());
  const CKL_Matrix matrix(text_matrix.a, text_matrix.b, text_matrix.c, text_matrix.d, 0, 0);

  const CKL_ByteString text = layout->GetTextContent();
  const CPWL_Color text_color = RgbColor(GetTextColor());
  const CPWL_Color border_color = RgbColor(GetBorderColor());
  uint32_t fill = 0;
  const bool has_fill = GetFillColor(fill);
  const CPWL_Color background = RgbColor(fill);
  int32_t opacity = 100;
  GetOpacity(opacity);
  const bool translucent = opacity >= 0 && opacity < 100;
  const bool dashed = IsFrameDashed();
  const std::vector<int32_t> dashes = GetFrameDashes();
  const CKL_ByteString stroke_op = PWL_GetColorAppStream(border_color, false);
  const CKL_ByteString border_fill_op = PWL_GetColorAppStream(border_color, true);
  const CKL_ByteString background_op = PWL_GetColorAppStream(background, true);
  const int32_t line_width = GetFrameWidth();

  CKL_ByteTextBuf buf;
  if (translucent) buf << "/" << kOpacityStateName << " gs\n";

  // The cloud around t, filled with the background when there is one, then
  // stroked.
  auto append_cloud = [&](const CKL_FloatRect& t) {
    CKL_ByteString cloud;
    CloudAround(t, intensity, cloud);
    if (has_fill) buf << "q\n" << background_op << cloud << "f\nQ\n";
    buf << "q\n" << stroke_op << line_width << " w\n" << cloud << "S\nQ\n";
  };

  if (intent == kFreeTextTypewriter) {
    AppendTextBlock(buf, a, text_color, text);
  } else if (intent == kFreeTextCallout) {
    const CKL_FloatRect t = MapBounds(inverse, GetTextBoxRect());
    const CKL_PointF s = MapPoint(inverse, GetCalloutStart());
    const CKL_PointF e = MapPoint(inverse, GetCalloutEnd());
    const CKL_PointF k = HasCalloutKnee() ? MapPoint(inverse, GetCalloutKnee()) : e;
    int32_t code = 0;
    GetLineStart(code);
    CKL_ByteString ending;
    Reader_GetLineEndingPath(s, {s.x - k.x, s.y - k.y}, code, line_width, ending);
    buf << "q\n" << stroke_op << line_width << " w\n";
    if (!cloudy && dashed) AppendDashLine(buf, dashes);
    buf << ending << "S\n";
    AppendPoint(buf, s, " m\n");
    AppendPoint(buf, k, " l\n");
    AppendPoint(buf, e, " l S\n");
    buf << "Q\n";
    if (cloudy) {
      append_cloud(t);
      AppendTextBlock(buf, t, text_color, text);
    } else {
      if (has_fill) buf << PWL_GetRectFillAppStream(t, background);
      CKL_FloatRect f = Grow(t, w / 2);
      if (f.right - f.left > 1.5f * w && f.top - f.bottom > 1.5f * w) {
        buf << "q\n" << stroke_op << line_width << " w\n";
        if (dashed) AppendDashLine(buf, dashes);
        AppendBox(buf, f);
        buf << " re S\nQ\n";
      } else {
        f = Grow(f, w / 2);
        buf << "q\n" << border_fill_op;
        AppendBox(buf, f);
        buf << " re f\nQ\n";
      }
      if (!IsEmptyBox(t)) AppendTextBlock(buf, t, text_color, text);
    }
  } else if (cloudy) {
    const CReader_FreeTextMargins m = GetRD();
    if (m.left + m.right < a.right - a.left && m.bottom + m.top < a.top - a.bottom) {
      const CKL_FloatRect t = LessMargins(a, m);
      append_cloud(t);
      AppendTextBlock(buf, t, text_color, text);
    }
  } else {
    const bool roomy = a.right - a.left > 2 * w && a.top - a.bottom > 2 * w;
    CKL_FloatRect t;
    if (roomy) {
      t = Grow(a, -w);
      if (has_fill) buf << PWL_GetRectFillAppStream(t, background);
      buf << "q\n" << stroke_op << line_width << " w\n";
      if (dashed) AppendDashLine(buf, dashes);
      AppendBox(buf, Grow(a, -w / 2));
      buf << " re S\n";
    } else {
      buf << "q\n" << border_fill_op;
      AppendBox(buf, a);
      buf << " re f\n";
    }
    buf << "Q\n";
    if (!IsEmptyBox(t)) AppendTextBlock(buf, t, text_color, text);
  }

  CPDF_Stream* stream =
      WriteAppearance(kAppearanceNormal, a, matrix, buf.GetByteString(), CKL_ByteString(), false);
  if (!stream) return false;
  if (translucent)
    SetAppearanceOpacity(stream, kOpacityStateName, static_cast<float>(opacity) * 0.01f);
  ClearCachedAppearance();
  return true;
}
