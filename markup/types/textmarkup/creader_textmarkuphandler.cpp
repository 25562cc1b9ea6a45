#include "markup/types/textmarkup/creader_textmarkuphandler.h"

#include <cmath>
#include <iterator>
#include <vector>

#include "annot/annots/creader_annothandlermgr.h"
#include "annot/annots/reader_annotgeometry.h"
#include "annot/annots/reader_devicebox.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/tools/creader_tool.h"
#include "base/ckl_basicarray.h"
#include "markup/types/textmarkup/creader_textmarkupannot.h"
#include "markup/types/textmarkup/creader_textmarkupmodule.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"
#include "platform/win/win_input.h"
#include "platform/win/win_paint.h"

namespace textmarkuphandler_detail {

constexpr int32_t kHiddenFlag = 2;
constexpr int32_t kTextMarkupViewMargin = 3;
constexpr uint32_t kTextMarkupSelectionXor = 0x5A5A5A;
constexpr uint32_t kTextMarkupFocusColor = 0x0000FF;

// The ring cut to the box, each side in turn (a polygon clip): a huge quad
// is then filled over the rows the device shows, not scanned over its whole
// extent on every paint. Edges the cut adds run along the box, which lies
// outside what is drawn.
std::vector<POINT> CutRing(const POINT (&ring)[4], const RECT& box) {
  struct Point {
    double x, y;
  };
  std::vector<Point> points;
  for (const POINT& p : ring) points.push_back(Point{double(p.x), double(p.y)});
  // Each side keeps the points with inside(p) >= 0.
  const auto cut = [&](auto inside) {
    std::vector<Point> kept;
    for (size_t i = 0; i < points.size(); ++i) {
      const Point a = points[i];
      const Point b = points[(i + 1) % points.size()];
      const double da = inside(a);
      const double db = inside(b);
      if (da >= 0) kept.push_back(a);
      if ((da >= 0) != (db >= 0)) {
        const double t = da / (da - db);
        kept.push_back(Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
      }
    }
    points = std::move(kept);
  };
  cut([&](Point p) { return p.x - box.left; });
  cut([&](Point p) { return box.right - p.x; });
  cut([&](Point p) { return p.y - box.top; });
  cut([&](Point p) { return box.bottom - p.y; });
  std::vector<POINT> out;
  for (const Point& p : points)
    out.push_back(POINT{static_cast<LONG>(std::lround(p.x)), static_cast<LONG>(std::lround(p.y))});
  return out;
}

bool IsTextMarkupSubtype(const CKL_ByteString& subtype) {
  for (const char* name : {"Underline", "Highlight", "Squiggly", "StrikeOut", "Caret", "Replace"})
    if (subtype == name) return true;
  return false;
}

CKL_ByteString HandlerName(const CKL_ByteString& subtype) {
  if (subtype == "StrikeOut") return "Strikeout tool";
  if (subtype == "Caret") return "Insert tool";
  return subtype + " tool";
}

}  // namespace textmarkuphandler_detail

using namespace textmarkuphandler_detail;

int32_t Reader_TextMarkupAnswers(const CKL_ByteString& handler_subtype,
                                 const CKL_ByteString& annot_subtype, int32_t flags, bool grouped,
                                 const CKL_ByteString* tool_name) {
  if (!IsTextMarkupSubtype(annot_subtype)) return 0;
  if (tool_name && *tool_name == "Hand" && !(flags & kHiddenFlag)) return 1;
  if (!tool_name) return 0;
  if (annot_subtype != handler_subtype && *tool_name != "Replace") return 0;
  if (*tool_name == "Annot") return 1;
  if (!grouped) return *tool_name == annot_subtype ? 1 : 0;
  return *tool_name == "Replace" && (annot_subtype == "StrikeOut" || annot_subtype == "Caret") ? 1
                                                                                               : 0;
}

bool Reader_TextMarkupHitQuads(CPDF_Array* quads, float x, float y) {
  if (!quads) return true;
  const KL_INT32 count = quads->GetCount() / 8;
  for (KL_INT32 i = 0; i < count; ++i) {
    CKL_ArrayTemplate<CKL_PointF> ring;
    // P1, P2, P4, P3: the stored corners walked round.
    for (int corner : {0, 1, 3, 2}) {
      ring.Add(CKL_PointF{quads->GetNumber(i * 8 + corner * 2),
                          quads->GetNumber(i * 8 + corner * 2 + 1)});
    }
    if (Reader_PointInPolygon(x, y, &ring)) return true;
  }
  return false;
}

CReader_TextMarkupHandler::CReader_TextMarkupHandler(CReader_App* app,
                                                     const CKL_ByteString& subtype)
    : CReader_MarkupHandler(app), subtype_(subtype), name_(HandlerName(subtype)) {}

CReader_TextMarkupHandler::~CReader_TextMarkupHandler() = default;

int32_t CReader_TextMarkupHandler::CanHandle(CReader_Annot* annot) {
  CPDF_Annotation* core = annot ? annot->GetCoreAnnot() : nullptr;
  CPDF_Dictionary* dict = core ? core->GetAnnotDict() : nullptr;
  if (!dict) return 0;
  auto* markup = dynamic_cast<CReader_MarkupAnnot*>(annot);
  const bool grouped = markup && markup->IsGroupMember();
  CReader_Tool* tool = GetApp() ? GetApp()->GetCurrentTool() : nullptr;
  CKL_ByteString tool_name;
  if (tool) tool_name = tool->GetName();
  return Reader_TextMarkupAnswers(subtype_, dict->GetString("Subtype"),
                                  dict->GetIntegerDefault("F", 0), grouped,
                                  tool ? &tool_name : nullptr);
}

CReader_Annot* CReader_TextMarkupHandler::NewAnnot(CPDF_Dictionary* annot_dict,
                                                   CReader_Page* page) {
  CPDF_Annotation* core = Reader_FindCoreAnnot(page, annot_dict);
  return core ? new CReader_TextMarkupAnnot(core, page) : nullptr;
}

void CReader_TextMarkupHandler::ReleaseAnnot(CReader_Annot* annot) { delete annot; }

KL_RECT CReader_TextMarkupHandler::GetViewBBox(CReader_PageView* page_view, CReader_Annot* annot) {
  KL_RECT box{};
  CPDF_Annotation* core = annot ? annot->GetCoreAnnot() : nullptr;
  if (!page_view || !core) return box;
  return Reader_PageRectToDeviceBox(page_view, core->GetRect(), kTextMarkupViewMargin);
}

int32_t CReader_TextMarkupHandler::HitTest(CReader_PageView* page_view, CReader_Annot* annot,
                                           const POINT& point) {
  CPDF_Annotation* core = annot ? annot->GetCoreAnnot() : nullptr;
  CPDF_Dictionary* dict = core ? core->GetAnnotDict() : nullptr;
  if (!page_view || !dict) return 0;
  float x = 0, y = 0;
  page_view->DeviceToPage(point.x, point.y, &x, &y);
  return Reader_TextMarkupHitQuads(dict->GetArray("QuadPoints"), x, y) ? 1 : 0;
}

int32_t CReader_TextMarkupHandler::SupportsMenuGroup(const CKL_ByteString& /*kind*/,
                                                     int32_t group) {
  return group == kAnnotMenuProperties || group == kAnnotMenuDelete ? 1 : 0;
}

CKL_WideString CReader_TextMarkupHandler::GetKindTitle(const CKL_ByteString& /*kind*/) {
  uint32_t type = 0;
  if (subtype_ == "Underline")
    type = kTmTextUnderline;
  else if (subtype_ == "Highlight")
    type = kTmTextHighlight;
  else if (subtype_ == "Squiggly")
    type = kTmTextSquiggly;
  else if (subtype_ == "StrikeOut")
    type = kTmTextStrikeout;
  else if (subtype_ == "Caret")
    type = kTmTextInsertText;
  else if (subtype_ == "Replace")
    type = kTmTextReplace;
  const CKL_WideString name = type ? Reader_LoadModuleString(GetApp(), type) : CKL_WideString();
  CKL_WideString title;
  title.Format(Reader_LoadModuleString(GetApp(), kTmTextProperties),
               static_cast<const char16_t*>(name));
  return title;
}

void CReader_TextMarkupHandler::DrawSelectionMark(CReader_PageView* page_view, HDC dc,
                                                  CPDF_Array* quads, const CKL_FloatRect& rect,
                                                  uint32_t color, bool focused) {
  if (!page_view || !dc) return;
  HBRUSH brush = CreateSolidBrush(color);
  if (!brush) return;
  if (!quads) {
    KL_RECT box{};
    page_view->PageRectToDevice(rect, &box);
    box.Normalize();
    const RECT area{box.left, box.top, box.right, box.bottom};
    FillRect(dc, &area, brush);
    DeleteObject(brush);
    if (focused) {
      HPEN pen = CreatePen(PS_SOLID, 1, kTextMarkupFocusColor);
      HGDIOBJ old_pen = SelectObject(dc, pen);
      HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
      Rectangle(dc, area.left, area.top, area.right, area.bottom);
      SelectObject(dc, old_brush);
      SelectObject(dc, old_pen);
      DeleteObject(pen);
    }
    return;
  }
  // What the paint may touch, with room for the outline's pen. A paint
  // whose clip is empty touches nothing: its rings are not made into
  // regions, which for quads moved far out span billions of rows.
  RECT box{};
  const int clip = GetClipBox(dc, &box);
  if (clip == NULLREGION) {
    DeleteObject(brush);
    return;
  }
  const bool bounded = clip > NULLREGION;
  if (bounded) InflateRect(&box, 4, 4);
  const KL_INT32 count = quads->GetCount() / 8;
  for (KL_INT32 i = 0; i < count; ++i) {
    POINT ring[4];
    int n = 0;
    for (int corner : {0, 1, 3, 2}) {
      int32_t x = 0, y = 0;
      page_view->PageToDevice(quads->GetNumber(i * 8 + corner * 2),
                              quads->GetNumber(i * 8 + corner * 2 + 1), &x, &y);
      ring[n++] = POINT{x, y};
    }
    const std::vector<POINT> shown =
        bounded ? CutRing(ring, box) : std::vector<POINT>(std::begin(ring), std::end(ring));
    if (shown.size() < 3) continue;
    const int corners = static_cast<int>(shown.size());
    const int old_mode = SetROP2(dc, R2_NOT);
    if (HRGN region = CreatePolygonRgn(shown.data(), corners, WINDING)) {
      FillRgn(dc, region, brush);
      DeleteObject(region);
    }
    SetROP2(dc, old_mode);
    if (focused) {
      HPEN pen = CreatePen(PS_SOLID, 1, kTextMarkupFocusColor);
      HGDIOBJ old_pen = SelectObject(dc, pen);
      HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
      Polygon(dc, shown.data(), corners);
      SelectObject(dc, old_brush);
      SelectObject(dc, old_pen);
      DeleteObject(pen);
    }
  }
  DeleteObject(brush);
}

void CReader_TextMarkupHandler::OnDraw(CReader_PageView* page_view, HDC dc, CReader_Annot* annot,
                                       CKL_RenderDevice* device, const CKL_Matrix& matrix,
                                       const KL_RECT& /*clip*/, uint32_t /*flags*/) {
  if (!dc || !annot) return;
  DrawAppearance(annot, device, matrix);
  if (!annot->IsSelected() || !page_view) return;
  CPDF_Annotation* core = annot->GetCoreAnnot();
  CPDF_Dictionary* dict = core ? core->GetAnnotDict() : nullptr;
  if (!dict) return;
  CReader_Page* page = annot->GetOwnerPage();
  IReader_Document* document = page ? page->GetDocument() : nullptr;
  const bool focused = document && document->GetFocusAnnot() == annot;
  uint32_t color = 0xFFFFFF;
  auto* markup = dynamic_cast<CReader_MarkupAnnot*>(annot);
  if (!markup || !markup->GetColor(color)) color = 0xFFFFFF;
  DrawSelectionMark(page_view, dc, dict->GetArray("QuadPoints"), core->GetRect(),
                    color ^ kTextMarkupSelectionXor, focused);
}

int32_t CReader_TextMarkupHandler::OnLButtonUp(CReader_PageView* page_view, CReader_Annot* annot,
                                               uint32_t flags, const POINT& point) {
  if (CReader_TextMarkupModule* module = Reader_FindTextMarkupModule(GetApp()))
    module->RefreshProperties();
  return CReader_MarkupHandler::OnLButtonUp(page_view, annot, flags, point);
}

int32_t CReader_TextMarkupHandler::OnMouseMove(CReader_PageView* page_view, CReader_Annot* annot,
                                               uint32_t flags, const POINT& point) {
  CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(GetApp());
  if (HCURSOR cursor = manager ? manager->GetCursor(1) : nullptr)
    if (GetCursor() != cursor) SetCursor(cursor);
  return CReader_MarkupHandler::OnMouseMove(page_view, annot, flags, point);
}

int32_t CReader_TextMarkupHandler::OnSetFocus(CReader_Annot* annot) {
  CReader_Page* page = annot ? annot->GetOwnerPage() : nullptr;
  IReader_App* app = GetApp();
  IReader_Document* document = app ? app->GetActiveDocument() : nullptr;
  CReader_DocView* view = document ? document->GetCurrentView() : nullptr;
  if (view && page) {
    if (CReader_PageView* page_view = view->GetPageView(page->GetIndex()))
      annot->ScrollIntoView(page_view);
  }
  if (CReader_TextMarkupModule* module = Reader_FindTextMarkupModule(app))
    module->RefreshProperties();
  return CReader_MarkupHandler::OnSetFocus(annot);
}

int32_t CReader_TextMarkupHandler::OnKillFocus(CReader_Annot* annot) {
  if (CReader_TextMarkupModule* module = Reader_FindTextMarkupModule(GetApp()))
    module->RefreshProperties();
  return CReader_MarkupHandler::OnKillFocus(annot);
}
