#include "media/links/creader_linkgeometryundoitem.h"

#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "media/links/creader_linkannot.h"
#include "media/links/creader_linkannothandler.h"

namespace link_geometry_undo {

// Page units added around a changed link when its area is repainted.
constexpr float kRepaintMargin = 5.0f;

CKL_FloatRect Grown(CKL_FloatRect rect) {
  rect.Normalize();
  const float m = kRepaintMargin;
  return CKL_FloatRect(rect.left - m, rect.right + m, rect.bottom - m, rect.top + m);
}

}  // namespace link_geometry_undo

void Link_WriteGeometry(CReader_LinkAnnot* link, int32_t kind,
                        const CReader_LinkGeometry& geometry) {
  if (!link) return;
  if (kind == kLinkGeometryQuad && geometry.quad.size() >= 4)
    link->SetQuadPoints(geometry.quad);
  else
    link->SetRect(geometry.rect);
  link->ResetAppearance();
}

CReader_LinkGeometry Link_ReadGeometry(CReader_LinkAnnot* link) {
  CReader_LinkGeometry geometry;
  if (!link) return geometry;
  geometry.rect = link->GetRect();
  geometry.rect.Normalize();
  if (link->IsQuadLink()) link->GetQuadPoints(geometry.quad);
  return geometry;
}

void CReader_LinkGeometryUndoItem::Apply(const CReader_LinkGeometry& geometry,
                                         CReader_LinkGeometry* other) {
  if (!page_ || !dict_) return;
  CReader_LinkAnnot* link = Link_AsLinkAnnot(page_->FindAnnotByDict(dict_));
  if (!link) return;
  CKL_FloatRect old_rect = link->GetRect();
  if (kind_ == kLinkGeometryRect) other->rect = Link_ReadGeometry(link).rect;
  Link_WriteGeometry(link, kind_, geometry);
  if (CReader_Document* document = page_->GetDocument()) document->SetChangeMark();
  CKL_FloatRect area = link->GetRect();
  area.Union(old_rect);
  page_->InvalidateAnnot(nullptr, link);
  page_->InvalidateRects(nullptr, {link_geometry_undo::Grown(area)});
}

void CReader_LinkPageMoveUndoItem::Move(CReader_Page* from, CReader_Page* to,
                                        const CReader_LinkGeometry& geometry) {
  if (!from || !to || !dict_) return;
  CReader_LinkAnnot* link = Link_AsLinkAnnot(from->FindAnnotByDict(dict_));
  if (!link || !from->MoveAnnotToPage(to, link)) return;
  const CKL_FloatRect old_rect = link->GetRect();
  Link_WriteGeometry(link, kind_, geometry);
  to->InvalidateAnnot(nullptr, link);
  from->InvalidateRects(nullptr, {link_geometry_undo::Grown(old_rect)});
  to->InvalidateRects(nullptr, {link_geometry_undo::Grown(old_rect)});
  if (CReader_Document* document = to->GetDocument()) document->SetChangeMark();
}
