#include "media/links/creader_linkannothandler.h"

#include <utility>
#include <vector>

#include "annot/annots/creader_annothandlermgr.h"
#include "annot/annots/creader_annotserializer.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/tools/creader_tool.h"
#include "base/ckl_xmlelement.h"
#include "media/links/creader_linkannot.h"
#include "media/links/creader_linkeditmodehandler.h"
#include "media/links/creader_linkundoitem.h"
#include "media/links/creader_linkviewmodehandler.h"
#include "media/links/link_geometry.h"
#include "media/links/link_strings.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "platform/win/win_input.h"

namespace link_handler {

// The tools under which links are edited rather than followed.
constexpr const char* kEditTools[] = {"Annot", "Rectangle Link Tool", "Quadrilateral Link Tool"};
// The hit-test margin around a rectangular link, in device pixels.
constexpr int32_t kHitMargin = 5;
// Page units added around a deleted link when its area is repainted.
constexpr float kRepaintMargin = 5.0f;
// The cursor table's arrow.
constexpr int32_t kArrowCursor = 1;
// Permission bits: modify the contents (8), annotate (32).
constexpr uint32_t kPermissionModify = 8;
constexpr uint32_t kPermissionAnnotate = 32;

void AddUndo(CReader_App* app, CReader_Page* page, CReader_UndoItem* item) {
  CReader_UndoManager* undo = Reader_GetUndoManager(app);
  if (!undo || !page || !page->GetDocument()) {
    item->Release();
    return;
  }
  undo->AddItem(page->GetDocument(), item, 0);
}

// Whether segments ab and cd cross at a point inside both.
bool SegmentsCross(const CKL_PointF& a, const CKL_PointF& b, const CKL_PointF& c,
                   const CKL_PointF& d) {
  auto side = [](const CKL_PointF& p, const CKL_PointF& q, const CKL_PointF& r) {
    const double cross =
        static_cast<double>(q.x - p.x) * (r.y - p.y) - static_cast<double>(q.y - p.y) * (r.x - p.x);
    return cross > 0 ? 1 : cross < 0 ? -1 : 0;
  };
  return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
}

// Whether the outline through four points in their order crosses itself.
bool OutlineCrossesItself(const std::vector<CKL_PointF>& quad) {
  return quad.size() == 4 && (SegmentsCross(quad[0], quad[1], quad[2], quad[3]) ||
                              SegmentsCross(quad[1], quad[2], quad[3], quad[0]));
}

}  // namespace link_handler

CReader_LinkAnnot* Link_AsLinkAnnot(CReader_Annot* annot) {
  return dynamic_cast<CReader_LinkAnnot*>(annot);
}

CReader_LinkAnnotHandler::CReader_LinkAnnotHandler(CReader_App* app)
    : app_(app),
      view_(std::make_unique<CReader_LinkViewModeHandler>(app)),
      edit_(std::make_unique<CReader_LinkEditModeHandler>(app)) {}

CReader_LinkAnnotHandler::~CReader_LinkAnnotHandler() = default;

bool CReader_LinkAnnotHandler::AcceptsTool() const {
  CReader_Tool* tool = app_ ? app_->GetCurrentTool() : nullptr;
  if (!tool) return false;
  const CKL_ByteString name = tool->GetName();
  for (const char* edit : link_handler::kEditTools)
    if (name == edit) return true;
  return false;
}

int32_t CReader_LinkAnnotHandler::CanHandle(CReader_Annot* /*annot*/) {
  if (app_ && app_->IsHandToolCurrent()) return 1;
  return AcceptsTool() ? 1 : 0;
}

int32_t CReader_LinkAnnotHandler::IsSelectable(const CKL_ByteString& /*kind*/) {
  return AcceptsTool() ? 1 : 0;
}
int32_t CReader_LinkAnnotHandler::CanResize(const CKL_ByteString& /*kind*/) {
  return AcceptsTool() ? 1 : 0;
}
int32_t CReader_LinkAnnotHandler::CanMove(const CKL_ByteString& /*kind*/) {
  return AcceptsTool() ? 1 : 0;
}

CReader_Annot* CReader_LinkAnnotHandler::NewAnnot(CPDF_Dictionary* annot_dict, CReader_Page* page) {
  CPDF_Annotation* core = Reader_FindCoreAnnot(page, annot_dict);
  return core ? new CReader_LinkAnnot(core, page) : nullptr;
}

void CReader_LinkAnnotHandler::ReleaseAnnot(CReader_Annot* annot) {
  view_->ForgetLink(Link_AsLinkAnnot(annot));
  delete annot;
}

void CReader_LinkAnnotHandler::OnWillDelete(CReader_Annot* annot) {
  view_->ForgetLink(Link_AsLinkAnnot(annot));
}

void CReader_LinkAnnotHandler::DeleteAnnot(CReader_Annot* annot) {
  CReader_LinkAnnot* link = Link_AsLinkAnnot(annot);
  CReader_Page* page = link ? link->GetOwnerPage() : nullptr;
  if (!page) return;
  CKL_FloatRect rect = link->GetRect();
  rect.Normalize();
  auto* item = new CReader_LinkUndoItem(page, link->GetAnnotDict(), kLinkUndoDeleted);
  item->SetCaption(Link_FormatUndoCaption(app_, kLinkStringDelete, kLinkStringName));
  link_handler::AddUndo(app_, page, item);
  const float m = link_handler::kRepaintMargin;
  page->RemoveAnnot(annot);
  page->InvalidateRects(
      nullptr, {CKL_FloatRect(rect.left - m, rect.right + m, rect.bottom - m, rect.top + m)});
  if (IReader_Document* document = app_ ? app_->GetActiveDocument() : nullptr)
    document->SetChangeMark();
  else if (page->GetDocument())
    page->GetDocument()->SetChangeMark();
}

KL_RECT CReader_LinkAnnotHandler::GetViewBBox(CReader_PageView* page_view, CReader_Annot* annot) {
  if (AcceptsTool()) return edit_->GetViewBBox(page_view, Link_AsLinkAnnot(annot));
  return view_->GetViewBBox(page_view, Link_AsLinkAnnot(annot));
}

int32_t CReader_LinkAnnotHandler::HitTest(CReader_PageView* page_view, CReader_Annot* annot,
                                          const POINT& point) {
  CReader_LinkAnnot* link = Link_AsLinkAnnot(annot);
  if (!page_view || !link) return 0;
  CKL_PointF page_point;
  page_view->DeviceToPage(point.x, point.y, &page_point.x, &page_point.y);
  bool hit = false;
  if (link->IsQuadLink()) {
    std::vector<CKL_PointF> quad;
    link->GetQuadPoints(quad);
    hit = Link_PointInPolygon(page_point, quad);
    // Most producers write a word's box upper-left, upper-right, lower-left,
    // lower-right: in that order the outline crosses itself and its middle
    // reads as outside, so the box is tested as the ring it stands for.
    if (!hit && link_handler::OutlineCrossesItself(quad)) {
      std::swap(quad[2], quad[3]);
      hit = Link_PointInPolygon(page_point, quad);
    }
  } else {
    CKL_FloatRect rect = link->GetRect();
    rect.Normalize();
    KL_RECT device{};
    page_view->PageRectToDevice(rect, &device);
    device.Normalize();
    const int32_t m = link_handler::kHitMargin;
    CKL_FloatRect grown;
    page_view->DeviceRectToPage(device.left - m, device.top - m, device.right + m,
                                device.bottom + m, &grown);
    grown.Normalize();
    hit = Link_PointInRect(page_point, grown);
  }
  if (!hit) return 0;
  if (AcceptsTool()) {
    CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(app_);
    if (HCURSOR arrow = manager ? manager->GetCursor(link_handler::kArrowCursor) : nullptr)
      SetCursor(arrow);
  }
  return 1;
}

void CReader_LinkAnnotHandler::OnDraw(CReader_PageView* page_view, HDC dc, CReader_Annot* annot,
                                      CKL_RenderDevice* device, const CKL_Matrix& matrix,
                                      const KL_RECT& clip, uint32_t flags) {
  (void)clip;
  (void)flags;
  if (AcceptsTool()) {
    edit_->OnDraw(page_view, dc, Link_AsLinkAnnot(annot), device, matrix);
    return;
  }
  view_->OnDraw(page_view, dc, Link_AsLinkAnnot(annot), device, matrix);
}

int32_t CReader_LinkAnnotHandler::OnLButtonDown(CReader_PageView* page_view, CReader_Annot* annot,
                                                uint32_t flags, const POINT& point) {
  if (AcceptsTool()) return edit_->OnLButtonDown(page_view, Link_AsLinkAnnot(annot), point);
  return view_->OnLButtonDown(page_view, Link_AsLinkAnnot(annot), flags, point);
}

int32_t CReader_LinkAnnotHandler::OnLButtonUp(CReader_PageView* page_view, CReader_Annot* annot,
                                              uint32_t flags, const POINT& point) {
  if (AcceptsTool()) return 1;
  return view_->OnLButtonUp(page_view, Link_AsLinkAnnot(annot), flags, point);
}

int32_t CReader_LinkAnnotHandler::OnLButtonDblClk(CReader_PageView* /*page_view*/,
                                                  CReader_Annot* /*annot*/, uint32_t /*flags*/,
                                                  const POINT& /*point*/) {
  return AcceptsTool() ? edit_->OnLButtonDblClk() : 1;
}

void CReader_LinkAnnotHandler::OnSelected(CReader_Annot* annot) {
  if (AcceptsTool()) edit_->OnSelectionChanged(Link_AsLinkAnnot(annot));
}

void CReader_LinkAnnotHandler::OnDeselected(CReader_Annot* annot) {
  if (AcceptsTool()) edit_->OnSelectionChanged(Link_AsLinkAnnot(annot));
}

int32_t CReader_LinkAnnotHandler::OnMouseMove(CReader_PageView* page_view, CReader_Annot* annot,
                                              uint32_t flags, const POINT& point) {
  if (AcceptsTool()) return edit_->OnMouseMove(page_view, Link_AsLinkAnnot(annot), point);
  return view_->OnMouseMove(page_view, Link_AsLinkAnnot(annot), flags, point);
}

int32_t CReader_LinkAnnotHandler::OnMouseWheel(CReader_PageView* /*page_view*/,
                                               CReader_Annot* /*annot*/, uint32_t /*flags*/,
                                               int32_t /*delta*/, const POINT& /*point*/) {
  return 0;
}

int32_t CReader_LinkAnnotHandler::OnRButtonDown(CReader_PageView* /*page_view*/,
                                                CReader_Annot* /*annot*/, uint32_t /*flags*/,
                                                const POINT& /*point*/) {
  return AcceptsTool() ? 1 : 0;
}

int32_t CReader_LinkAnnotHandler::OnRButtonUp(CReader_PageView* /*page_view*/,
                                              CReader_Annot* /*annot*/, uint32_t /*flags*/,
                                              const POINT& /*point*/) {
  return AcceptsTool() ? 1 : 0;
}

int32_t CReader_LinkAnnotHandler::OnRButtonDblClk(CReader_PageView* /*page_view*/,
                                                  CReader_Annot* /*annot*/, uint32_t /*flags*/,
                                                  const POINT& /*point*/) {
  return AcceptsTool() ? 1 : 0;
}

int32_t CReader_LinkAnnotHandler::OnSetFocus(CReader_Annot* /*annot*/) { return 1; }
int32_t CReader_LinkAnnotHandler::OnKillFocus(CReader_Annot* /*annot*/) { return 1; }

int32_t CReader_LinkAnnotHandler::HitTestHandle(CReader_PageView* page_view, CReader_Annot* annot,
                                                const POINT& point) {
  return AcceptsTool() ? edit_->GetGripAt(page_view, Link_AsLinkAnnot(annot), point) : 0;
}

int32_t CReader_LinkAnnotHandler::OnMoving(CReader_PageView* page_view, CReader_Annot* annot,
                                           const KL_RECT& previous, const KL_RECT& next,
                                           int32_t first) {
  return edit_->OnMoving(page_view, Link_AsLinkAnnot(annot), previous, next, first);
}

void CReader_LinkAnnotHandler::OnResizing(CReader_PageView* page_view, CReader_Annot* annot,
                                          int32_t mode, const POINT& /*down*/,
                                          const POINT& previous, const POINT& point,
                                          int32_t first) {
  edit_->OnResizing(page_view, Link_AsLinkAnnot(annot), mode, previous, point, first != 0);
}

void CReader_LinkAnnotHandler::OnMoved(CReader_PageView* page_view, CReader_Annot* annot,
                                       const KL_RECT& old_rect, const KL_RECT& new_rect) {
  edit_->OnMoveEnd(page_view, Link_AsLinkAnnot(annot), old_rect, new_rect);
}

void CReader_LinkAnnotHandler::OnResized(CReader_PageView* page_view, CReader_Annot* annot,
                                         int32_t mode, const POINT& /*down*/,
                                         const POINT& /*point*/) {
  edit_->OnResizeEnd(page_view, Link_AsLinkAnnot(annot), mode);
}

int32_t CReader_LinkAnnotHandler::OnKeyResizing(CReader_PageView* /*page_view*/,
                                                CReader_Annot* annot, const KL_RECT& /*previous*/,
                                                const KL_RECT& /*next*/, intptr_t /*reserved*/) {
  CReader_LinkAnnot* link = Link_AsLinkAnnot(annot);
  return link && link->IsQuadLink() ? 1 : 0;
}

void CReader_LinkAnnotHandler::OnMovedToPage(CReader_PageView* page_view, CReader_PageView* target,
                                             CReader_Annot* annot, const KL_RECT& old_rect,
                                             const KL_RECT& new_rect) {
  edit_->OnMovedToPage(page_view, target, Link_AsLinkAnnot(annot), old_rect, new_rect);
}

void CReader_LinkAnnotHandler::SetAnnotRect(CReader_PageView* page_view, CReader_Annot* annot,
                                            const CKL_FloatRect& rect, int32_t /*code*/) {
  edit_->SetPosition(page_view, Link_AsLinkAnnot(annot), rect);
}

int32_t CReader_LinkAnnotHandler::SupportsMenuGroup(const CKL_ByteString& /*kind*/, int32_t group) {
  return edit_->AllowsCommand(group);
}

CKL_XMLElement* CReader_LinkAnnotHandler::CopyToClipboard(CReader_Annot* annot) {
  CReader_LinkAnnot* link = Link_AsLinkAnnot(annot);
  CReader_Page* page = link ? link->GetOwnerPage() : nullptr;
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  if (!document) return nullptr;
  CReader_AnnotSerializer serializer(document->GetPDFDocument());
  auto element = std::make_unique<CKL_XMLElement>();
  if (!CReader_AnnotSerializer::ExportAnnot(annot, &serializer, element.get())) return nullptr;
  return element.release();
}

CReader_Annot* CReader_LinkAnnotHandler::PasteFromClipboard(CKL_XMLElement* item,
                                                            CReader_Page* page,
                                                            const CKL_FloatRect& rect) {
  if (!item || !page || !page->GetDocument()) return nullptr;
  CReader_Document* document = page->GetDocument();
  CReader_Annot* annot = CReader_AnnotSerializer::AddPastedAnnot(item, page);
  if (!annot) return nullptr;
  CReader_AnnotSerializer serializer(document->GetPDFDocument());
  if (!CReader_AnnotSerializer::ImportAnnot(item, &serializer, annot)) return annot;
  CReader_LinkAnnot* link = Link_AsLinkAnnot(annot);
  if (!link) return annot;
  CPDF_Dictionary* annot_dict = link->GetAnnotDict();
  if (link->IsQuadLink()) {
    CReader_DocView* view = document->GetCurrentView();
    CReader_PageView* page_view = view ? view->GetPageView(page->GetIndex()) : nullptr;
    if (page_view) {
      KL_RECT from{}, to{};
      CKL_FloatRect old_rect = CReader_AnnotSerializer::GetRect(item);
      old_rect.Normalize();
      CKL_FloatRect new_rect = rect;
      new_rect.Normalize();
      page_view->PageRectToDevice(old_rect, &from);
      page_view->PageRectToDevice(new_rect, &to);
      const int32_t dx = (to.left + to.right) / 2 - (from.left + from.right) / 2;
      const int32_t dy = (to.top + to.bottom) / 2 - (from.top + from.bottom) / 2;
      CKL_PointF origin, moved;
      page_view->DeviceToPage(0, 0, &origin.x, &origin.y);
      page_view->DeviceToPage(dx, dy, &moved.x, &moved.y);
      std::vector<CKL_PointF> quad;
      link->GetQuadPoints(quad);
      for (CKL_PointF& p : quad) {
        p.x += moved.x - origin.x;
        p.y += moved.y - origin.y;
      }
      link->SetQuadPoints(quad);
      link->ResetAppearance();
    }
  }
  link->SetRect(rect);
  link->ResetAppearance();
  page->InvalidateAnnot(nullptr, annot);
  document->SetChangeMark();
  link_handler::AddUndo(app_, page, new CReader_LinkUndoItem(page, annot_dict, kLinkUndoCreated));
  return annot;
}

int32_t CReader_LinkAnnotHandler::CanEdit(IReader_Document* document,
                                          const CKL_ByteString& /*kind*/) {
  if (!document) return 0;
  return document->CheckPermission(link_handler::kPermissionAnnotate) ||
                 document->CheckPermission(link_handler::kPermissionModify)
             ? 1
             : 0;
}

CKL_WideString CReader_LinkAnnotHandler::GetKindTitle(const CKL_ByteString& /*kind*/) {
  CKL_WideString title = Link_LoadString(app_, kLinkStringName);
  title += u" ";
  title += Link_LoadString(app_, kLinkStringProperties);
  return title;
}
