#include "media/links/creader_rectlinktool.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "annot/annots/creader_annothandlermgr.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/ireader_framehost.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_pagewindow.h"
#include "media/links/creader_createlinkdlg.h"
#include "media/links/creader_linkannot.h"
#include "media/links/creader_linkundoitem.h"
#include "media/links/link_geometry.h"
#include "media/links/link_strings.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_action.h"
#include "pdf/page/cpdf_page.h"
#include "platform/framework/fw_wnd.h"
#include "platform/system/win_constants.h"
#include "platform/win/win_input.h"
#include "platform/win/win_window.h"

namespace rect_link_tool {

// Permission to modify the contents.
constexpr uint32_t kPermissionModify = 8;
// A dynamic XFA form, whose pages take no links.
constexpr int32_t kDynamicXFAMode = 1;
// The handler manager's cross.
constexpr int32_t kCrossCursor = 2;
// Pixels added around a changed drag rectangle when it is repainted.
constexpr int32_t kRepaintMargin = 5;
// The box a double click makes, in pixels.
constexpr int32_t kClickWidth = 100;
constexpr int32_t kClickHeight = 30;
constexpr uint32_t kRed = 0x0000FF;  // 0x00BBGGRR
constexpr int32_t kPrintFlag = 4;
constexpr int32_t kBorderWidth = 2;

bool IsEmpty(const KL_RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

KL_RECT Grown(const KL_RECT& r, int32_t by) {
  return KL_RECT{r.left - by, r.top - by, r.right + by, r.bottom + by};
}

KL_RECT Union(const KL_RECT& a, const KL_RECT& b) {
  if (IsEmpty(a)) return b;
  if (IsEmpty(b)) return a;
  return KL_RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom)};
}

void Invalidate(CReader_PageView* page_view, const KL_RECT& rect, bool erase) {
  if (IReader_PageWindow* window = page_view ? page_view->GetPageWindow() : nullptr)
    window->InvalidateRect(rect, erase ? 1 : 0);
}

void SetClipChildren(CReader_PageView* page_view, bool on) {
  HWND window = page_view ? page_view->GetWindowHandle() : nullptr;
  if (!window) return;
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  SetWindowLongPtrW(
      window, GWL_STYLE,
      on ? (style | WS_CLIPCHILDREN) : (style & ~static_cast<LONG_PTR>(WS_CLIPCHILDREN)));
}

bool Inside(const KL_RECT& r, const POINT& p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// The pointer-side extent shortened to m, its sign kept.
int32_t Towards(int32_t delta, int32_t m) { return delta > 0 ? m : (delta < 0 ? -m : 0); }

HWND MainFrame(CReader_App* app) {
  IReader_FrameHost* frame = app ? app->GetFrameHost() : nullptr;
  return frame ? frame->GetMainFrameWindow() : nullptr;
}

void AddCreatedUndo(CReader_App* app, CReader_LinkAnnot* link) {
  CReader_Page* page = link ? link->GetOwnerPage() : nullptr;
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  CReader_UndoManager* undo = Reader_GetUndoManager(app);
  if (!document || !undo) return;
  auto* item =
      new (std::nothrow) CReader_LinkUndoItem(page, link->GetAnnotDict(), kLinkUndoCreated);
  if (!item) return;  // the link stays without an undo step
  item->SetCaption(Link_FormatUndoCaption(app, kLinkStringCreate, kLinkStringName));
  undo->AddItem(document, item, 0);
}

// The pending link when it is still on its page, else null.
CReader_LinkAnnot* FindPendingLink(CReader_LinkToolPending* pending) {
  if (!pending || !pending->document || !pending->link_dict) return nullptr;
  if (pending->page_index < 0 || pending->page_index >= pending->document->GetPageCount())
    return nullptr;
  CReader_Page* page = pending->document->GetPage(pending->page_index);
  return page ? dynamic_cast<CReader_LinkAnnot*>(page->FindAnnotByDict(pending->link_dict))
              : nullptr;
}

}  // namespace rect_link_tool

namespace rlt = rect_link_tool;

void Reader_ReleaseLinkToolPending(void* pending) {
  delete static_cast<CReader_LinkToolPending*>(pending);
}

CPDF_Array* Link_MakeViewDest(int32_t page_index, const CReader_GoToViewState& view) {
  CPDF_Array* dest = CPDF_Array::Create();
  if (!dest) return nullptr;
  dest->AppendInteger(page_index);
  const char* name = "Fit";
  int32_t wanted = 0;
  switch (view.zoom_mode) {
    case 1:
      name = "XYZ", wanted = 3;
      break;
    case 3:
      name = "FitH", wanted = 1;
      break;
    case 4:
      name = "FitV", wanted = 1;
      break;
    case 5:
      name = "FitR", wanted = 4;
      break;
    case 7:
      name = "FitBH", wanted = 1;
      break;
    default:
      break;
  }
  dest->AppendName(name);
  const int32_t given = std::clamp(view.count, 0, 4);
  for (int32_t i = 0; i < std::min(wanted, given); ++i) dest->AppendNumber(view.params[i]);
  return dest;
}

void Reader_RunCreateLinkFlow(CReader_App* app, CReader_LinkDestTarget* target,
                              CReader_Document* document, CReader_PageView* page_view,
                              CReader_LinkAnnot* link) {
  if (!app || !document || !link) return;
  int32_t result = kCreateLinkCancelled;
  {
    HWND parent = rlt::MainFrame(app);
    CReader_CreateLinkDlg dialog(app, link, parent ? FwWnd::FromHandle(parent) : nullptr);
    result = static_cast<int32_t>(dialog.DoModal());
  }
  if (result > 0) {
    rlt::AddCreatedUndo(app, link);
    return;
  }
  if (result != kCreateLinkPickView) return;
  CReader_DialogService* dialogs = CReader_GlobalWnd::FromApp(app);
  if (!dialogs || !target) return;
  CReader_Page* page = link->GetOwnerPage();
  auto* pending = new (std::nothrow) CReader_LinkToolPending{
      app, document, page_view, page ? page->GetIndex() : -1, link->GetAnnotDict()};
  if (!pending) return;
  HWND window = page_view ? page_view->GetWindowHandle() : nullptr;
  dialogs->PickGoToView(window, page_view, pending, &Reader_ReleaseLinkToolPending, target);
}

int32_t CReader_LinkDestTarget::OnGoToViewPicked(int32_t confirmed, void* context,
                                                 IReader_Document* document,
                                                 CReader_PageView* page_view,
                                                 const CReader_GoToViewState& state) {
  OnViewPicked(confirmed, static_cast<CReader_LinkToolPending*>(context), document, page_view,
               state);
  return 1;
}

void CReader_LinkDestTarget::OnViewPicked(int32_t confirmed, CReader_LinkToolPending* pending,
                                          IReader_Document* target_document,
                                          CReader_PageView* target_page_view,
                                          const CReader_GoToViewState& view) {
  CReader_LinkAnnot* link = rlt::FindPendingLink(pending);
  if (!link) return;
  // The page view may have gone with a closed view; the flow needs it only
  // to place the picker.
  CReader_PageView* page_view =
      pending->document->IsValidPageView(pending->page_view) ? pending->page_view : nullptr;
  if (!confirmed) {
    Reader_RunCreateLinkFlow(pending->app, this, pending->document, page_view, link);
    return;
  }
  CPDF_Document* core = pending->document->GetPDFDocument();
  if (!core) return;
  const bool same =
      target_document == static_cast<IReader_Document*>(pending->document) || !target_document;
  CPDF_Dictionary* action_dict = CPDF_Action::Create(core, same ? "GoTo" : "GoToR");
  if (!action_dict) return;
  CPDF_Action action(action_dict);
  if (!same) {
    CKL_WideString path;
    target_document->GetFilePath(path, 0);
    action.SetFilePath(path, false);
  }
  CReader_Page* target_page = target_page_view ? target_page_view->GetPage() : nullptr;
  const int32_t index = target_page ? target_page->GetIndex() : 0;
  if (CPDF_Array* dest = Link_MakeViewDest(index, view)) action_dict->Put("D", dest);
  link->SetAction(action_dict);
  pending->document->SetChangeMark();
  rlt::AddCreatedUndo(pending->app, link);
}

void Reader_ResetLinkToolDocuments(CReader_App* app, bool repaint_current_page) {
  if (!app) return;
  for (int32_t i = 0; i < app->GetDocumentCount(); ++i) {
    auto* document = dynamic_cast<CReader_Document*>(app->GetDocument(i));
    if (!document) continue;
    document->ClearAnnotSelection();
    document->SetFocusAnnot(nullptr);
    document->RepaintAnnotsOfType("Link");
    if (!repaint_current_page) continue;
    CReader_DocView* view = document->GetCurrentView();
    CReader_PageView* page_view = view ? view->GetCurrentPageView() : nullptr;
    if (!page_view) continue;
    KL_RECT area{0, 0, 0, 0};
    page_view->GetPageRect(&area);
    rlt::Invalidate(page_view, area, false);
  }
}

int32_t Reader_LinkToolAvailable(CReader_App* app) {
  IReader_Document* document = app ? app->GetActiveDocument() : nullptr;
  if (!document) return 1;
  if (document->GetXFAKind() == rlt::kDynamicXFAMode) return 0;
  return document->CheckPermission(rlt::kPermissionModify) ? 1 : 0;
}

void Reader_SetLinkDragStyle(CReader_PageView* page_view, bool on) {
  rlt::SetClipChildren(page_view, on);
}

void Reader_FinishNewLink(CReader_App* app, CReader_LinkDestTarget* target,
                          CReader_PageView* page_view, CReader_LinkAnnot* link) {
  CReader_Page* page = link ? link->GetOwnerPage() : nullptr;
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  if (!document) return;
  link->ResetAppearance();
  page->InvalidateAnnot(nullptr, link);
  document->SetChangeMark();
  document->ClearAnnotSelection();
  document->AddToSelection(link);
  document->SetFocusAnnot(link);
  Reader_RunCreateLinkFlow(app, target, document, page_view, link);
}

void CReader_RectLinkTool::Activate(intptr_t /*arg*/) {
  Reader_ResetLinkToolDocuments(app_, false);
}

void CReader_RectLinkTool::Deactivate() { Reader_ResetLinkToolDocuments(app_, true); }

int32_t CReader_RectLinkTool::KeepOnDocumentSwitch() { return Reader_LinkToolAvailable(app_); }

CReader_SelectionHandler* CReader_RectLinkTool::GetSelectionHandler() {
  return app_ ? app_->FindSelectionHandler("Annotation") : nullptr;
}

CReader_InputHandler* CReader_RectLinkTool::GetInputHandler() {
  return app_ ? app_->FindInputHandler("Annotation") : nullptr;
}

int32_t CReader_RectLinkTool::OnLButtonDown(CReader_PageView* page_view, uint32_t /*flags*/,
                                            const POINT* point) {
  if (!page_view || !point) return 0;
  KL_RECT area{0, 0, 0, 0};
  page_view->GetPageRect(&area);
  if (!rlt::Inside(area, *point)) return 0;
  CReader_Page* page = page_view->GetPage();
  if (CReader_Document* document = page ? page->GetDocument() : nullptr) {
    document->KillFocusAnnot(1);
    document->ClearAnnotSelection();
  }
  active_ = dragging_ = true;
  start_ = *point;
  page_view_ = page_view;
  rect_ = KL_RECT{0, 0, 0, 0};
  Reader_SetLinkDragStyle(page_view, true);
  return 1;
}

int32_t CReader_RectLinkTool::OnMouseMove(CReader_PageView* /*page_view*/, uint32_t flags,
                                          const POINT* point) {
  CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(app_);
  HCURSOR cross = manager ? manager->GetCursor(rlt::kCrossCursor) : nullptr;
  if (cross && GetCursor() != cross) SetCursor(cross);
  if (!dragging_ || !page_view_ || !point) return 1;
  KL_RECT rect{start_.x, start_.y, point->x, point->y};
  if (flags & MK_SHIFT) {
    const int32_t dx = rect.right - rect.left, dy = rect.bottom - rect.top;
    const int32_t m = std::min(std::abs(dx), std::abs(dy));
    rect.right = rect.left + rlt::Towards(dx, m);
    rect.bottom = rect.top + rlt::Towards(dy, m);
  }
  rect.Normalize();
  rect = Link_ClampRectToView(page_view_, rect);
  if (rect.left == rect_.left && rect.top == rect_.top && rect.right == rect_.right &&
      rect.bottom == rect_.bottom)
    return 1;
  const KL_RECT old = rect_;
  rect_ = rect;
  if (manager) {
    manager->ClearDragOutline();
    manager->SetDragRect(page_view_, rect_);
  }
  rlt::Invalidate(page_view_, rlt::Grown(rlt::Union(old, rect_), rlt::kRepaintMargin), true);
  return 1;
}

int32_t CReader_RectLinkTool::OnLButtonUp(CReader_PageView* /*page_view*/, uint32_t /*flags*/,
                                          const POINT* /*point*/) {
  CReader_PageView* page_view = page_view_;
  const KL_RECT rect = rect_;
  const bool was_dragging = dragging_;
  // Idle before the Create Link dialog, which runs modal loops.
  active_ = dragging_ = false;
  page_view_ = nullptr;
  rect_ = KL_RECT{0, 0, 0, 0};
  if (was_dragging && page_view) {
    Reader_SetLinkDragStyle(page_view, false);
    if (!rlt::IsEmpty(rect)) {
      if (CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(app_))
        manager->ClearDragOutline();
      rlt::Invalidate(page_view, rlt::Grown(rect, rlt::kRepaintMargin), true);
      CreateLink(page_view, rect);
    }
  }
  return 1;
}

int32_t CReader_RectLinkTool::OnLButtonDblClk(CReader_PageView* page_view, uint32_t /*flags*/,
                                              const POINT* point) {
  if (!page_view || !point) return 1;
  KL_RECT box{0, 0, 0, 0};
  page_view->GetPageRect(&box);
  if (!rlt::Inside(box, *point)) return 1;
  KL_RECT rect{point->x, point->y, point->x + rlt::kClickWidth, point->y + rlt::kClickHeight};
  if (rect.left < box.left) rect.left = box.left, rect.right = box.left + rlt::kClickWidth;
  if (rect.right > box.right) rect.right = box.right, rect.left = box.right - rlt::kClickWidth;
  if (rect.top < box.top) rect.top = box.top, rect.bottom = box.top + rlt::kClickHeight;
  if (rect.bottom > box.bottom) rect.bottom = box.bottom, rect.top = box.bottom - rlt::kClickHeight;
  CreateLink(page_view, rect);
  return 1;
}

CReader_LinkAnnot* CReader_RectLinkTool::CreateLink(CReader_PageView* page_view,
                                                    const KL_RECT& rect) {
  if (!page_view || rlt::IsEmpty(rect)) return nullptr;
  CReader_Page* page = page_view->GetPage();
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  if (!document) return nullptr;
  CKL_FloatRect page_rect(0, 0, 0, 0);
  page_view->DeviceRectToPage(rect.left, rect.top, rect.right, rect.bottom, &page_rect);
  page_rect.Normalize();
  auto* link = dynamic_cast<CReader_LinkAnnot*>(page->CreateAnnot("Link", page_rect));
  if (!link) return nullptr;
  link->SetFlags(rlt::kPrintFlag);
  int32_t rotate = 0;
  if (CPDF_Object* value = PDF_LookupInherited(page->GetPageDict(), "Rotate"))
    rotate = value->GetInteger();
  // The view the link was drawn in is the document's active one.
  CReader_DocView* view = page_view->GetDocView();
  if (!view) view = document->GetCurrentView();
  // Stored unreduced: 270 on a view turned twice gives 450.
  link->SetRotation(rotate + 90 * (view ? view->GetRotation() : 0));
  link->SetBorderWidth(rlt::kBorderWidth);
  link->SetColor(rlt::kRed);
  link->SetHighlightMode(kLinkHighlightInvert);
  Reader_FinishNewLink(app_, this, page_view, link);
  return link;
}
