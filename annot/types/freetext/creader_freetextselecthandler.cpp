#include "annot/types/freetext/creader_freetextselecthandler.h"

#include "annot/markup/creader_markupannot.h"
#include "annot/markup/creader_markuppopup.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "base/ckl_matrix.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/page/cpdf_page.h"

bool Reader_IsFreeTextSelectName(const CKL_ByteString& name) {
  return name == kFreeTextSelectTypewriter || name == kFreeTextSelectTextbox ||
         name == kFreeTextSelectCallout;
}

void Reader_FollowPopupAfterMove(CReader_Annot* annot, CReader_PageView* page_view) {
  auto* markup = dynamic_cast<CReader_MarkupAnnot*>(annot);
  CReader_MarkupPopup* popup = markup ? markup->GetPopup(false) : nullptr;
  if (!popup) return;
  popup->SetWndAnchor(markup->GetAnchorPoint(), nullptr);
  CReader_Page* page = markup->GetOwnerPage();
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  const bool focus = document && document->GetFocusAnnot() == annot;
  if (focus && page_view && popup->GetWndValue(nullptr)) {
    popup->ShowWndConnector(true, page_view);
  } else {
    popup->ShowWndConnector(false, nullptr);
  }
}

CReader_FreeTextSelectHandler::CReader_FreeTextSelectHandler(CReader_App* app,
                                                             CReader_FreeTextModule* module)
    : app_(app), module_(module) {}

CReader_FreeTextSelectHandler::~CReader_FreeTextSelectHandler() = default;

bool CReader_FreeTextSelectHandler::IsEditing(CReader_Annot* /*annot*/) { return false; }

bool CReader_FreeTextSelectHandler::IsBusy() { return false; }

void CReader_FreeTextSelectHandler::BeginEdit(CReader_PageView* /*page_view*/,
                                              CReader_Annot* /*annot*/, int32_t /*select*/,
                                              int32_t /*focus*/) {}

KL_RECT CReader_FreeTextSelectHandler::GetDeviceRect(CReader_PageView* page_view,
                                                     CReader_Annot* annot) {
  KL_RECT box{0, 0, 0, 0};
  CPDF_Annotation* core = annot ? annot->GetCoreAnnot() : nullptr;
  if (!page_view || !core) return box;
  page_view->PageRectToDevice(core->GetRect(), &box);
  box.Normalize();
  return box;
}

int32_t CReader_FreeTextSelectHandler::HitTest(CReader_PageView* page_view, CReader_Annot* annot,
                                               const POINT& point) {
  const KL_RECT box = GetDeviceRect(page_view, annot);
  return point.x >= box.left && point.x < box.right && point.y >= box.top && point.y < box.bottom
             ? 1
             : 0;
}

void CReader_FreeTextSelectHandler::Draw(CReader_PageView* /*page_view*/, CReader_Annot* annot,
                                         CKL_RenderDevice* device, const CKL_Matrix& matrix) {
  CPDF_Annotation* core = annot ? annot->GetCoreAnnot() : nullptr;
  CReader_Page* page = annot ? annot->GetOwnerPage() : nullptr;
  CPDF_Page* core_page = page ? page->GetCorePage() : nullptr;
  if (!core || !core_page || !device) return;
  core->DrawAppearance(core_page, device, matrix, 0, nullptr);
}

int32_t CReader_FreeTextSelectHandler::HandleAt(CReader_PageView* page_view, CReader_Annot* annot,
                                                const POINT& point) {
  return HitTest(page_view, annot, point);
}
