#include "xfa/script/methods/xfa_somcoloraccessors.h"

#include <algorithm>
#include <cmath>

#include "xfa/foundation/base/kl_textutil.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/document/cxfa_formdocview.h"
#include "xfa/model/dom/cxfa_measurement.h"
#include "xfa/model/script/cxfa_scriptservices.h"
#include "xfa/model/widgetdata/cxfa_contentdata.h"
#include "xfa/model/widgetdata/cxfa_formatdata.h"
#include "xfa/model/widgetdata/cxfa_nodedata.h"
#include "xfa/script/methods/cxfa_scriptarg.h"
#include "xfa/script/methods/xfa_somlayoutnative.h"

namespace xfa_somcoloraccessors {

constexpr KL_DWORD kBorderAlpha = 0x64000000;
constexpr KL_DWORD kOpaque = 0xFF000000;

// The node's widget data in the running script's view; null without one.
CXFA_WidgetData* WidgetDataOf(CXFA_ScriptRunner* runner, const CXFA_ScriptNodeRef& node) {
  CXFA_ScriptContext* context = runner ? runner->GetContext() : nullptr;
  CXFA_DocView* view = context ? context->GetDocView() : nullptr;
  auto* form_view = dynamic_cast<CXFA_FormDocView*>(view);
  CXFA_WidgetData* data =
      form_view && !node.IsNull() ? form_view->GetWidgetDataOfScriptNode(node.Get()) : nullptr;
  return data && data->GetDocView() == view ? data : nullptr;
}

bool NoWidgetData(CKL_WideString& error) {
  error.Empty();
  return false;
}

// Red, green and blue of the ARGB value (bits 16-23, 8-15, 0-7); the
// alpha is not part of the text.
CKL_WideString ColorText(KL_DWORD argb) {
  CKL_WideString text;
  text.Format(u"%d,%d,%d", static_cast<int>(argb >> 16 & 0xFF), static_cast<int>(argb >> 8 & 0xFF),
              static_cast<int>(argb & 0xFF));
  return text;
}

KL_DWORD ReadColor(const CXFA_ScriptPropertyArg& value, KL_DWORD alpha) {
  CKL_WideString text;
  value.GetString(text);
  int32_t r = 0, g = 0, b = 0;
  XFA_ParseScriptColorTriplet(CKL_WideStringView(text), r, g, b);
  return alpha | (static_cast<KL_DWORD>(r) << 16) | (static_cast<KL_DWORD>(g) << 8) |
         static_cast<KL_DWORD>(b);
}

// A typed length ("1in", "=2mm") in points, 0 for an unknown unit. The
// number goes to points as typed: through a parsed measurement's scaled
// thousandths "1in" would come out 71.928pt.
KL_FLOAT LengthInPoints(const CKL_WideString& text) {
  const char16_t* p = static_cast<const char16_t*>(text);
  KL_INT32 length = text.GetLength();
  if (length > 0 && p[0] == u'=') {
    ++p;
    --length;
  }
  if (length <= 0) return 0;
  KL_INT32 used = 0;
  const KL_FLOAT number = KL_WideStringToFloat(p, length, &used);
  if (used < 0 || used > length) used = length;
  const XFA_Unit unit = XFA_GetUnitFromString(CKL_WideStringView(p + used, length - used));
  // Only 28 bits of thousandths fit a measurement.
  const double thousandths =
      std::clamp(static_cast<double>(number) * 1000.0, -134217727.0, 134217727.0);
  KL_FLOAT points = 0;
  if (!std::isfinite(thousandths) ||
      !CXFA_Measurement(static_cast<KL_INT32>(std::lround(thousandths)), unit)
           .ToUnit(XFA_UNIT_Pt, points))
    return 0;
  return points;
}

}  // namespace xfa_somcoloraccessors

namespace xsca = xfa_somcoloraccessors;

void XFA_ParseScriptColorTriplet(CKL_WideStringView text, int32_t& r, int32_t& g, int32_t& b) {
  int32_t parts[3] = {0, 0, 0};
  int32_t at = 0;
  const char16_t* p = text.GetPtr();
  for (KL_INT32 i = 0; p && i < text.GetLength(); ++i) {
    const char16_t c = p[i];
    if (c == u',') {
      if (++at == 3) break;
    } else if (c >= u'0' && c <= u'9') {
      // Saturating here keeps a long or large component from running into
      // the neighbouring bytes of the colour word.
      const int32_t next = parts[at] * 10 + (c - u'0');
      parts[at] = next > 255 ? 255 : next;
    }
  }
  r = parts[0];
  g = parts[1];
  b = parts[2];
}

bool XFA_AccessUIBorderColor(CXFA_ScriptRunner* runner, CXFA_ScriptPropertyArg& value,
                             CKL_WideString& error, const CXFA_ScriptNodeRef& node) {
  CXFA_WidgetData* data = xsca::WidgetDataOf(runner, node);
  if (!data) return xsca::NoWidgetData(error);
  CXFA_BorderData border(data->GetBorder());
  if (value.IsSetting()) {
    const KL_DWORD argb = xsca::ReadColor(value, xsca::kBorderAlpha);
    const KL_INT32 edges = border.CountEdges();
    for (KL_INT32 i = 0; i < edges; ++i) border.GetEdge(i).SetColor(argb);
    return true;
  }
  value.SetString(xsca::ColorText(border.GetEdge(0).GetColor()));
  return true;
}

bool XFA_AccessUIBorderWidth(CXFA_ScriptRunner* runner, CXFA_ScriptPropertyArg& value,
                             CKL_WideString& error, const CXFA_ScriptNodeRef& node) {
  CXFA_WidgetData* data = xsca::WidgetDataOf(runner, node);
  if (!data) return xsca::NoWidgetData(error);
  CXFA_BorderData border(data->GetBorder());
  if (value.IsSetting()) {
    CKL_WideString text;
    value.GetString(text);
    const KL_FLOAT points = xsca::LengthInPoints(text);
    const KL_INT32 edges = border.CountEdges();
    for (KL_INT32 i = 0; i < edges; ++i) border.GetEdge(i).SetThickness(points);
    return true;
  }
  float scaled = border.GetEdge(0).GetThickness() * kXFA_LayoutThousandScale;
  if (!std::isfinite(scaled)) scaled = 0;
  // Only 28 bits of thousandths fit a measurement.
  if (scaled > 134217727.0f) scaled = 134217727.0f;
  if (scaled < -134217727.0f) scaled = -134217727.0f;
  CKL_WideString text;
  CXFA_Measurement(static_cast<KL_INT32>(scaled), XFA_UNIT_Pt).ToString(text);
  value.SetString(text);
  return true;
}

bool XFA_AccessUIFillColor(CXFA_ScriptRunner* runner, CXFA_ScriptPropertyArg& value,
                           CKL_WideString& error, const CXFA_ScriptNodeRef& node) {
  CXFA_WidgetData* data = xsca::WidgetDataOf(runner, node);
  if (!data) return xsca::NoWidgetData(error);
  CXFA_FillData fill = CXFA_BorderData(data->GetBorder()).GetFill();
  if (!fill.GetNode()) return true;
  if (value.IsSetting()) {
    fill.SetColor(xsca::ReadColor(value, xsca::kOpaque));
    return true;
  }
  value.SetString(xsca::ColorText(fill.GetColor(false)));
  return true;
}

bool XFA_AccessUIFontColor(CXFA_ScriptRunner* runner, CXFA_ScriptPropertyArg& value,
                           CKL_WideString& error, const CXFA_ScriptNodeRef& node) {
  CXFA_WidgetData* data = xsca::WidgetDataOf(runner, node);
  if (!data) return xsca::NoWidgetData(error);
  CXFA_FontData font(data->GetFont());
  if (!font.GetNode()) return true;
  if (value.IsSetting()) {
    font.SetColor(xsca::ReadColor(value, xsca::kOpaque));
    return true;
  }
  value.SetString(xsca::ColorText(font.GetColor()));
  return true;
}
