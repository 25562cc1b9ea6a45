#include "media/richmedia/creader_richmediaannothandler.h"

#include <memory>

#include "annot/annots/creader_annotserializer.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/tools/creader_tool.h"
#include "base/ckl_xmlelement.h"
#include "media/richmedia/creader_richmediaannot.h"
#include "media/richmedia/creader_richmediaedithandler.h"
#include "media/richmedia/creader_richmediatool.h"
#include "media/richmedia/creader_richmediaviewhandler.h"
#include "pdf/interactive/cpdf_annotation.h"

namespace {

constexpr uint32_t kPermissionModify = 8;
constexpr uint32_t kPermissionAnnotate = 32;

}  // namespace

CReader_RichMediaAnnot* RichMedia_AsAnnot(CReader_Annot* annot) {
  return dynamic_cast<CReader_RichMediaAnnot*>(annot);
}

CReader_RichMediaAnnotHandler::CReader_RichMediaAnnotHandler(CReader_App* app)
    : app_(app),
      view_(std::make_unique<CReader_RichMediaViewHandler>(app)),
      edit_(std::make_unique<CReader_RichMediaEditHandler>()) {}

CReader_RichMediaAnnotHandler::~CReader_RichMediaAnnotHandler() = default;

bool CReader_RichMediaAnnotHandler::IsEditMode() const {
  CReader_Tool* tool = app_ ? app_->GetCurrentTool() : nullptr;
  return tool && tool->GetName() == kRichMediaToolName;
}

int32_t CReader_RichMediaAnnotHandler::CanHandle(CReader_Annot* /*annot*/) {
  if (app_ && app_->IsHandToolCurrent()) return 1;
  return IsEditMode() ? 1 : 0;
}

int32_t CReader_RichMediaAnnotHandler::IsSelectable(const CKL_ByteString& /*kind*/) {
  return IsEditMode() ? 1 : 0;
}

CReader_Annot* CReader_RichMediaAnnotHandler::NewAnnot(CPDF_Dictionary* annot_dict,
                                                       CReader_Page* page) {
  CPDF_Annotation* core = Reader_FindCoreAnnot(page, annot_dict);
  return core ? new CReader_RichMediaAnnot(core, page) : nullptr;
}

void CReader_RichMediaAnnotHandler::ReleaseAnnot(CReader_Annot* annot) {
  OnRelease(annot);
  delete annot;
}

void CReader_RichMediaAnnotHandler::OnRelease(CReader_Annot* annot) {
  // Pages replaced or reloaded free their annotation objects without a
  // page event: the players go here, before anything can read the object.
  view_->OnRelease(RichMedia_AsAnnot(annot));
}

void CReader_RichMediaAnnotHandler::OnMouseEnter(CReader_PageView* page_view,
                                                 CReader_Annot* annot) {
  if (!IsEditMode()) view_->OnMouseEnter(page_view, RichMedia_AsAnnot(annot));
}

void CReader_RichMediaAnnotHandler::OnMouseExit(CReader_PageView* /*page_view*/,
                                                CReader_Annot* /*annot*/) {
  if (!IsEditMode()) view_->OnMouseExit();
}

void CReader_RichMediaAnnotHandler::OnPageVisible(CReader_PageView* page_view,
                                                  CReader_Annot* annot) {
  view_->OnPageVisible(page_view, RichMedia_AsAnnot(annot));
}

void CReader_RichMediaAnnotHandler::OnPageHidden(CReader_PageView* /*page_view*/,
                                                 CReader_Annot* annot) {
  view_->OnPageHidden(RichMedia_AsAnnot(annot));
}

void CReader_RichMediaAnnotHandler::OnPageViewOpened(CReader_PageView* page_view,
                                                     CReader_Annot* annot) {
  view_->OnPageViewOpened(page_view, RichMedia_AsAnnot(annot));
}

void CReader_RichMediaAnnotHandler::OnPageViewClosed(CReader_PageView* /*page_view*/,
                                                     CReader_Annot* annot) {
  view_->OnPageViewClosed(RichMedia_AsAnnot(annot));
}

KL_RECT CReader_RichMediaAnnotHandler::GetViewBBox(CReader_PageView* page_view,
                                                   CReader_Annot* annot) {
  if (IsEditMode()) return edit_->GetViewBBox(page_view, RichMedia_AsAnnot(annot));
  return view_->GetViewBBox(page_view, RichMedia_AsAnnot(annot));
}

int32_t CReader_RichMediaAnnotHandler::HitTest(CReader_PageView* page_view, CReader_Annot* annot,
                                               const POINT& point) {
  CReader_RichMediaAnnot* rich = RichMedia_AsAnnot(annot);
  if (!page_view || !rich) return 0;
  float x = 0;
  float y = 0;
  page_view->DeviceToPage(point.x, point.y, &x, &y);
  CKL_FloatRect rect = rich->GetRect();
  rect.Normalize();
  return rect.Contains(x, y) ? 1 : 0;
}

void CReader_RichMediaAnnotHandler::OnDraw(CReader_PageView* /*page_view*/, HDC /*dc*/,
                                           CReader_Annot* annot, CKL_RenderDevice* device,
                                           const CKL_Matrix& matrix, const KL_RECT& /*clip*/,
                                           uint32_t /*flags*/) {
  // Both modes show the file's own appearance; edit mode adds only the
  // router's selection box.
  view_->OnDraw(RichMedia_AsAnnot(annot), device, matrix);
}

int32_t CReader_RichMediaAnnotHandler::OnLButtonDown(CReader_PageView* /*page_view*/,
                                                     CReader_Annot* /*annot*/, uint32_t /*flags*/,
                                                     const POINT& /*point*/) {
  if (IsEditMode()) return 1;
  return view_->OnLButtonDown();
}

int32_t CReader_RichMediaAnnotHandler::OnLButtonUp(CReader_PageView* page_view,
                                                   CReader_Annot* annot, uint32_t /*flags*/,
                                                   const POINT& /*point*/) {
  if (IsEditMode()) return 1;
  return view_->OnLButtonUp(page_view, RichMedia_AsAnnot(annot));
}

int32_t CReader_RichMediaAnnotHandler::OnLButtonDblClk(CReader_PageView* /*page_view*/,
                                                       CReader_Annot* /*annot*/, uint32_t /*flags*/,
                                                       const POINT& /*point*/) {
  return IsEditMode() ? 1 : 0;
}

int32_t CReader_RichMediaAnnotHandler::OnMouseMove(CReader_PageView* page_view,
                                                   CReader_Annot* annot, uint32_t /*flags*/,
                                                   const POINT& point) {
  if (IsEditMode()) return 1;
  return view_->OnMouseMove(page_view, RichMedia_AsAnnot(annot), point);
}

int32_t CReader_RichMediaAnnotHandler::OnMouseWheel(CReader_PageView* /*page_view*/,
                                                    CReader_Annot* /*annot*/, uint32_t /*flags*/,
                                                    int32_t /*delta*/, const POINT& /*point*/) {
  return IsEditMode() ? 1 : 0;
}

int32_t CReader_RichMediaAnnotHandler::OnRButtonDown(CReader_PageView* /*page_view*/,
                                                     CReader_Annot* annot, uint32_t /*flags*/,
                                                     const POINT& /*point*/) {
  if (IsEditMode()) return 1;
  return view_->OnRButtonDown(RichMedia_AsAnnot(annot));
}

int32_t CReader_RichMediaAnnotHandler::OnRButtonUp(CReader_PageView* page_view,
                                                   CReader_Annot* annot, uint32_t /*flags*/,
                                                   const POINT& point) {
  if (IsEditMode()) return 1;
  return view_->OnRButtonUp(page_view, RichMedia_AsAnnot(annot), point);
}

int32_t CReader_RichMediaAnnotHandler::OnRButtonDblClk(CReader_PageView* /*page_view*/,
                                                       CReader_Annot* /*annot*/, uint32_t /*flags*/,
                                                       const POINT& /*point*/) {
  return IsEditMode() ? 1 : 0;
}

void CReader_RichMediaAnnotHandler::OnSelected(CReader_Annot* annot) {
  if (IsEditMode()) edit_->OnSelectionChanged(RichMedia_AsAnnot(annot));
}

void CReader_RichMediaAnnotHandler::OnDeselected(CReader_Annot* annot) {
  if (IsEditMode()) edit_->OnSelectionChanged(RichMedia_AsAnnot(annot));
}

int32_t CReader_RichMediaAnnotHandler::OnSetFocus(CReader_Annot* annot) {
  if (IsEditMode()) edit_->OnSelectionChanged(RichMedia_AsAnnot(annot));
  return 1;
}

int32_t CReader_RichMediaAnnotHandler::OnKillFocus(CReader_Annot* annot) {
  if (IsEditMode()) edit_->OnSelectionChanged(RichMedia_AsAnnot(annot));
  return 1;
}

CKL_XMLElement* CReader_RichMediaAnnotHandler::CopyToClipboard(CReader_Annot* annot) {
  CReader_RichMediaAnnot* rich = RichMedia_AsAnnot(annot);
  CReader_Page* page = rich ? rich->GetOwnerPage() : nullptr;
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  if (!document) return nullptr;
  CReader_AnnotSerializer serializer(document->GetPDFDocument());
  auto element = std::make_unique<CKL_XMLElement>();
  if (!CReader_AnnotSerializer::ExportAnnot(annot, &serializer, element.get())) return nullptr;
  return element.release();
}

int32_t CReader_RichMediaAnnotHandler::CanEdit(IReader_Document* document,
                                               const CKL_ByteString& /*kind*/) {
  if (!document) return 0;
  return document->CheckPermission(kPermissionAnnotate) ||
                 document->CheckPermission(kPermissionModify)
             ? 1
             : 0;
}
