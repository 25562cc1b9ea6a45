#include "annot/annots/creader_annotcapture.h"

#include <memory>
#include <new>

#include "annot/annots/creader_annotgroupprovider.h"
#include "annot/annots/creader_annothandler.h"
#include "annot/annots/creader_baseannot.h"
#include "annot/annots/reader_annotedit.h"
#include "app/objects/application/ireader_app.h"
#include "app/objects/document/creader_annot.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/interactive/cpdf_occontext.h"

namespace annotcapture {

// Flags that keep an annotation from the screen: Invisible, Hidden, NoView.
constexpr int32_t kNotShownFlags = 0x01 | 0x02 | 0x20;

bool IsXFAWidget(CReader_Annot* annot) {
  return annot && !annot->GetCoreAnnot() && annot->GetFormObject();
}

}  // namespace annotcapture

CReader_AnnotCapture::CReader_AnnotCapture(IReader_App* app, CReader_Module* module)
    : app_(app), module_(module) {}

CReader_AnnotCapture::~CReader_AnnotCapture() = default;

CReader_AnnotCapture* CReader_AnnotCapture::FromApp(IReader_App* app) {
  void* slot = app ? app->GetAnnotEventRouter() : nullptr;
  if (!slot) return nullptr;
  return dynamic_cast<CReader_AnnotCapture*>(static_cast<IReader_AnnotCapture*>(slot));
}

// Registry.

void CReader_AnnotCapture::RegisterHandler(CReader_AnnotHandler* handler) {
  if (!handler) return;
  handlers_.push_back(handler);
  const CKL_ByteString type = handler->GetType();
  handler_map_.insert_or_assign(std::string(CKL_ByteStringView(type).AsStdView()), handler);
}

CReader_AnnotHandler* CReader_AnnotCapture::GetHandlerAt(int32_t index) const {
  if (index < 0 || index >= CountHandlers()) return nullptr;
  return handlers_[static_cast<size_t>(index)];
}

CReader_AnnotHandler* CReader_AnnotCapture::GetHandlerByType(const CKL_ByteString& type) const {
  const auto found = handler_map_.find(CKL_ByteStringView(type).AsStdView());
  return found != handler_map_.end() ? found->second : nullptr;
}

CReader_AnnotHandler* CReader_AnnotCapture::GetHandler(CReader_Annot* annot) {
  if (!annot) return nullptr;
  if (CPDF_Annotation* core = annot->GetCoreAnnot()) {
    if (void* cached = annot->GetCachedHandler()) return static_cast<CReader_AnnotHandler*>(cached);
    CReader_AnnotHandler* handler = GetHandlerByType(core->GetSubtype());
    annot->SetCachedHandler(handler);
    return handler;
  }
  if (annotcapture::IsXFAWidget(annot)) return GetHandlerByType(CKL_ByteString(kXFAWidgetType));
  return nullptr;
}

bool CReader_AnnotCapture::IsGrouped(CReader_Annot* annot) {
  return group_provider_ && annot && group_provider_->Contains(annot);
}

CReader_AnnotHandler* CReader_AnnotCapture::GetEventHandler(CReader_Annot* annot) {
  if (!annot) return nullptr;
  if (!IsGrouped(annot)) {
    CReader_AnnotHandler* handler = GetHandler(annot);
    return handler && handler->CanHandle(annot) ? handler : nullptr;
  }
  if (!group_provider_->IsActive(annot)) return nullptr;
  CReader_Annot* head = group_provider_->GetHead(annot);
  if (!head) return nullptr;
  // A group takes events only when every handler in it does, so a click
  // never reaches half a group.
  CReader_AnnotHandler* head_handler = GetHandler(head);
  if (!head_handler || !head_handler->CanHandle(head)) return nullptr;
  const int32_t count = group_provider_->GetMemberCount(head);
  for (int32_t i = 0; i < count; ++i) {
    CReader_Annot* member = group_provider_->GetMember(head, i);
    CReader_AnnotHandler* member_handler = member ? GetHandler(member) : nullptr;
    if (!member_handler || !member_handler->CanHandle(member)) return nullptr;
  }
  return GetHandler(annot);
}

// Creation and release.

CReader_Annot* CReader_AnnotCapture::NewXFAAnnot(CXFA_Widget* widget, CReader_Page* page) {
  CReader_AnnotHandler* handler = GetHandlerByType(CKL_ByteString(kXFAWidgetType));
  return handler ? handler->NewXFAAnnot(widget, page) : nullptr;
}

CReader_Annot* CReader_AnnotCapture::NewAnnot(CPDF_Dictionary* annot_dict, CReader_Page* page) {
  if (!annot_dict) return nullptr;
  if (CReader_AnnotHandler* handler = GetHandlerByType(CPDF_Annotation::GetSubtype(annot_dict))) {
    return handler->NewAnnot(annot_dict, page);
  }
  CPDF_Annotation* core = Reader_FindCoreAnnot(page, annot_dict);
  if (!core) return nullptr;
  return new (std::nothrow) CReader_BaseAnnot(core, page);
}

void CReader_AnnotCapture::ReleaseAnnot(CReader_Annot* annot) {
  if (!annot) return;
  if (CReader_AnnotHandler* handler = GetHandler(annot)) {
    handler->OnRelease(annot);
    handler->ReleaseAnnot(annot);
    return;
  }
  delete annot;
}

void CReader_AnnotCapture::OnAnnotCreated(CReader_Annot* annot) {
  if (!annot) return;
  if (auto* base = dynamic_cast<CReader_BaseAnnot*>(annot)) {
    base->EnsureModifiedDate();
    base->EnsureFlags();
    base->EnsureName();
  }
  if (CReader_AnnotHandler* handler = GetHandler(annot)) handler->OnCreated(annot);
}

void CReader_AnnotCapture::OnAnnotLoaded(CReader_Annot* annot) {
  if (CReader_AnnotHandler* handler = GetHandler(annot)) handler->OnLoaded(annot);
}

void CReader_AnnotCapture::OnAnnotSelected(CReader_Annot* annot) {
  if (CReader_AnnotHandler* handler = GetHandler(annot)) handler->OnSelected(annot);
}

void CReader_AnnotCapture::OnAnnotDeselected(CReader_Annot* annot) {
  if (CReader_AnnotHandler* handler = GetHandler(annot)) handler->OnDeselected(annot);
}

// Measuring and hit testing.

RECT CReader_AnnotCapture::GetViewBBox(CReader_PageView* page_view, CReader_Annot* annot) {
  if (!page_view || !annot) return RECT{0, 0, 0, 0};
  if (CReader_AnnotHandler* handler = GetHandler(annot)) {
    return annotedit::ToRECT(handler->GetViewBBox(page_view, annot));
  }
  KL_RECT box;
  if (CPDF_Annotation* core = annot->GetCoreAnnot()) {
    page_view->PageRectToDevice(core->GetRect(), &box);
    box.Normalize();
  }
  return annotedit::ToRECT(box);
}

void* CReader_AnnotCapture::GetAccessible(CReader_PageView* page_view, CReader_Annot* annot) {
  CReader_AnnotHandler* handler = GetHandler(annot);
  return handler ? handler->GetAccessible(page_view, annot) : nullptr;
}

void CReader_AnnotCapture::OnPageVisible(CReader_PageView* page_view, CReader_Annot* annot) {
  if (CReader_AnnotHandler* handler = GetHandler(annot)) handler->OnPageVisible(page_view, annot);
}

void CReader_AnnotCapture::OnPageHidden(CReader_PageView* page_view, CReader_Annot* annot) {
  if (CReader_AnnotHandler* handler = GetHandler(annot)) handler->OnPageHidden(page_view, annot);
}

int32_t CReader_AnnotCapture::HitTest(CReader_PageView* page_view, CReader_Annot* annot,
                                      const POINT& point) {
  CReader_AnnotHandler* handler = GetEventHandler(annot);
  return handler ? handler->HitTest(page_view, annot, point) : 0;
}

// Focus.

int32_t CReader_AnnotCapture::SetFocus(CReader_Annot* annot) {
  CReader_AnnotHandler* handler = GetHandler(annot);
  if (!handler) return 0;
  IReader_Document* document = annotedit::DocumentOf(annot);
  if (document && handler->IsSelectable(annot->GetToolName())) {
    document->SetSelection(CKL_ByteString(kAnnotSelectionName), nullptr);
  }
  if (!handler->OnSetFocus(annot)) return 0;
  if (document) document->SetStoredValue(reinterpret_cast<intptr_t>(annot));
  return 1;
}

int32_t CReader_AnnotCapture::KillFocus(CReader_Annot* annot) {
  CReader_AnnotHandler* handler = GetHandler(annot);
  if (!handler || !handler->OnKillFocus(annot)) return 0;
  if (IReader_Document* document = annotedit::DocumentOf(annot)) document->SetStoredValue(0);
  return 1;
}

int32_t CReader_AnnotCapture::CanChangeFocus(CReader_Annot* new_annot, CReader_Annot* old_annot) {
  if (!annotcapture::IsXFAWidget(new_annot) && !annotcapture::IsXFAWidget(old_annot)) return 1;
  CReader_AnnotHandler* handler = GetHandlerByType(CKL_ByteString(kXFAWidgetType));
  return handler ? handler->CanChangeFocus(old_annot, new_annot) : 1;
}

// Drawing.

bool CReader_AnnotCapture::PassesVisibility(CReader_PageView* page_view, CReader_Annot* annot) {
  if (CPDF_Annotation* core = annot->GetCoreAnnot()) {
    CPDF_Dictionary* dict = core->GetAnnotDict();
    const CPDF_Dictionary* oc = dict ? dict->GetDict("OC") : nullptr;
    if (oc) {
      CReader_DocView* view = page_view ? page_view->GetDocView() : nullptr;
      // The page window keeps its layer states in a CPDF_OCContext.
      auto* context = view ? static_cast<CPDF_OCContext*>(view->GetOCContext()) : nullptr;
      if (context) {
        if (!context->CheckOCGVisible(oc)) return false;
      } else {
        // A window without a context of its own shows the document's
        // default layer states.
        IReader_Document* document = annotedit::DocumentOf(annot);
        CPDF_Document* pdf = document ? document->GetPDFDocument() : nullptr;
        if (pdf) {
          CPDF_OCContext defaults(pdf, PDF_OCUsageView);
          if (!defaults.CheckOCGVisible(oc)) return false;
        }
      }
    }
  }
  if (IsGrouped(annot) && !group_provider_->IsActive(annot)) return false;
  return (annot->GetFlags() & annotcapture::kNotShownFlags) == 0;
}

CReader_AnnotCapture::DrawWay CReader_AnnotCapture::GetDrawWay(CReader_PageView* page_view,
                                                               CReader_Annot* annot,
                                                               CReader_AnnotHandler* handler) {
  CPDF_Annotation* core = annot->GetCoreAnnot();
  const bool xfa_widget = annotcapture::IsXFAWidget(annot);
  if (!handler) return core && PassesVisibility(page_view, annot) ? DrawWay::kCore : DrawWay::kNone;
  IReader_Document* document = annotedit::DocumentOf(annot);
  CReader_DocView* current = document ? document->GetCurrentView() : nullptr;
  if (page_view->GetDocView() != current) {
    return xfa_widget || (core && PassesVisibility(page_view, annot)) ? DrawWay::kInactive
                                                                      : DrawWay::kNone;
  }
  if (xfa_widget) return DrawWay::kHandler;
  if (!core) return DrawWay::kNone;
  // Selectable annotations stay visible in the current view even when
  // hidden, so that they can still be edited there.
  const bool editable = handler->IsSelectable(annot->GetToolName()) &&
                        (!IsGrouped(annot) || group_provider_->IsActive(annot));
  if (!editable && !PassesVisibility(page_view, annot)) return DrawWay::kNone;
  return DrawWay::kHandler;
}

int32_t CReader_AnnotCapture::Draw(CReader_PageView* page_view, HDC dc, CReader_Annot* annot,
                                   CKL_RenderDevice* device, const CKL_Matrix& matrix,
                                   const RECT& clip, uint32_t flags) {
  if (!page_view || !annot || !device) return 0;
  CReader_AnnotHandler* handler = GetHandler(annot);
  const KL_RECT clip_box = annotedit::ToKL(clip);
  switch (GetDrawWay(page_view, annot, handler)) {
    case DrawWay::kNone:
      return 0;
    case DrawWay::kCore: {
      CReader_Page* page = annot->GetOwnerPage();
      CPDF_Page* core_page = page ? page->GetCorePage() : nullptr;
      return core_page &&
                     annot->GetCoreAnnot()->DrawAppearance(core_page, device, matrix, 0, nullptr)
                 ? 1
                 : 0;
    }
    case DrawWay::kInactive:
      handler->OnDrawInactive(page_view, dc, annot, device, matrix, clip_box, flags);
      return 1;
    case DrawWay::kHandler:
      handler->OnDraw(page_view, dc, annot, device, matrix, clip_box, flags);
      return 1;
  }
  return 0;
}

int32_t CReader_AnnotCapture::GetOpaqueBox(CReader_PageView* page_view, CReader_Annot* annot,
                                           const CKL_Matrix& matrix, RECT& opaque) {
  if (!page_view || !annot) return 0;
  CReader_AnnotHandler* handler = GetHandler(annot);
  if (!handler || GetDrawWay(page_view, annot, handler) != DrawWay::kHandler) return 0;
  KL_RECT box{};
  if (!handler->GetOpaqueBox(page_view, annot, matrix, box)) return 0;
  opaque = annotedit::ToRECT(box);
  return 1;
}

int32_t CReader_AnnotCapture::DrawAnswered(CReader_PageView* page_view, HDC dc,
                                           CReader_Annot* annot, CKL_RenderDevice* device,
                                           const CKL_Matrix& matrix, const RECT& clip,
                                           uint32_t flags) {
  if (!page_view || !annot || !device) return 0;
  CReader_AnnotHandler* handler = GetHandler(annot);
  // Only a handler's drawing is ever answered for; anything else is
  // decided again.
  if (!handler) return Draw(page_view, dc, annot, device, matrix, clip, flags);
  handler->OnDraw(page_view, dc, annot, device, matrix, annotedit::ToKL(clip), flags);
  return 1;
}

// Mouse operations.

void CReader_AnnotCapture::OnMouseEnter(CReader_PageView* page_view, CReader_Annot* annot) {
  if (CReader_AnnotHandler* handler = GetEventHandler(annot))
    handler->OnMouseEnter(page_view, annot);
}

void CReader_AnnotCapture::OnMouseExit(CReader_PageView* page_view, CReader_Annot* annot) {
  if (CReader_AnnotHandler* handler = GetEventHandler(annot))
    handler->OnMouseExit(page_view, annot);
}

// Operation listeners.

void CReader_AnnotCapture::AddOperationListener(CReader_AnnotOperationListener* listener) {
  if (listener) operation_listeners_.push_back(listener);
}

void CReader_AnnotCapture::BeginOperation(IReader_Document* document, int32_t code) {
  if (operation_document_ && operation_document_ == document && operation_code_ == code) return;
  for (CReader_AnnotOperationListener* listener : operation_listeners_)
    listener->OnBeginOperation(document, code);
  operation_document_ = document;
  operation_code_ = code;
}

void CReader_AnnotCapture::EndOperation() {
  if (!operation_document_) return;
  IReader_Document* document = operation_document_;
  const int32_t code = operation_code_;
  operation_document_ = nullptr;
  operation_code_ = 0;
  for (CReader_AnnotOperationListener* listener : operation_listeners_)
    listener->OnEndOperation(document, code);
}

// Page lifecycle.

void CReader_AnnotCapture::OnPageViewOpened(CReader_PageView* page_view) {
  CReader_Page* page = page_view ? page_view->GetPage() : nullptr;
  if (!page) return;
  // A handler may add or drop annotations while it is told: walk a copy.
  const std::vector<CReader_Annot*> annots = page->GetAnnotObjects();
  for (CReader_Annot* annot : annots) {
    if (CReader_AnnotHandler* handler = GetHandler(annot))
      handler->OnPageViewOpened(page_view, annot);
  }
}

void CReader_AnnotCapture::OnPageViewClosing(CReader_PageView* page_view) {
  CReader_Page* page = page_view ? page_view->GetPage() : nullptr;
  if (!page) return;
  const std::vector<CReader_Annot*> annots = page->GetAnnotObjects();
  for (CReader_Annot* annot : annots) {
    if (CReader_AnnotHandler* handler = GetHandler(annot))
      handler->OnPageViewClosed(page_view, annot);
  }
  // The outline must not outlive its page view.
  if (outline_.GetPageView() == page_view) outline_.Clear();
  if (down_page_view_ == page_view) down_page_view_ = nullptr;
  if (key_page_view_ == page_view) key_page_view_ = nullptr;
}

void CReader_AnnotCapture::OnPageBecameVisible(CReader_PageView* page_view) {
  CReader_Page* page = page_view ? page_view->GetPage() : nullptr;
  if (!page) return;
  const std::vector<CReader_Annot*> annots = page->GetAnnotObjects();
  for (CReader_Annot* annot : annots) OnPageVisible(page_view, annot);
}

void CReader_AnnotCapture::OnPageBecameInvisible(CReader_PageView* page_view) {
  CReader_Page* page = page_view ? page_view->GetPage() : nullptr;
  if (!page) return;
  const std::vector<CReader_Annot*> annots = page->GetAnnotObjects();
  for (CReader_Annot* annot : annots) OnPageHidden(page_view, annot);
}
