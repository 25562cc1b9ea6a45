#include "forms/creader_xfawidgethandler.h"

#include <map>
#include <new>

#include "annot/modules/creader_systemhandle.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/ireader_framehost.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_pagewindow.h"
#include "base/ckl_matrix.h"
#include "forms/creader_interform.h"
#include "forms/creader_xfawidget.h"
#include "forms/ireader_formsservice.h"
#include "platform/gdi/gdi_image.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"
#include "xfa/model/cxfa_app.h"
#include "xfa/model/cxfa_widget.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/cxfa_widgethandler.h"
#include "xfa/widgets/graphics/ckl_graphics.h"

namespace reader_xfawidgethandler {

// Hit-test answer of a widget's text area.
constexpr uint32_t kHitTextArea = 19;
// Framework key flags.
constexpr uint32_t kKeyLeft = 0x01;
constexpr uint32_t kKeyRight = 0x02;
constexpr uint32_t kKeyShift = 0x04;
constexpr uint32_t kKeyControl = 0x08;
constexpr uint32_t kKeyMiddle = 0x10;
// Engine flags.
constexpr uint32_t kXFAControl = 0x01;
constexpr uint32_t kXFAShift = 0x04;
constexpr uint32_t kXFALeft = 0x08;
constexpr uint32_t kXFARight = 0x10;
constexpr uint32_t kXFAMiddle = 0x20;

CReader_XFAWidget* AsXFAWidget(CReader_Annot* annot) {
  return dynamic_cast<CReader_XFAWidget*>(annot);
}

CReader_Document* DocumentOf(CReader_Annot* annot) {
  CReader_Page* page = annot ? annot->GetOwnerPage() : nullptr;
  return page ? page->GetDocument() : nullptr;
}

CXFA_WidgetHandler* EngineOf(CReader_XFAWidget* widget) {
  return widget && widget->GetXFAWidget() ? Reader_GetXFAEventHandler(widget->GetOwnerPage())
                                          : nullptr;
}

// The secondary undo history's callback carries 32 bits only: each document
// whose XFA widget has the focus gets a token the callback finds it by.
std::map<uint32_t, IReader_Document*>& ScopeDocuments() {
  static std::map<uint32_t, IReader_Document*> documents;
  return documents;
}

uint32_t ScopeToken(IReader_Document* document) {
  static uint32_t next = 0;
  auto& documents = ScopeDocuments();
  for (const auto& [token, known] : documents)
    if (known == document) return token;
  const uint32_t token = ++next;
  documents[token] = document;
  return token;
}

void ForgetScope(IReader_Document* document) {
  auto& documents = ScopeDocuments();
  for (auto it = documents.begin(); it != documents.end(); ++it) {
    if (it->second == document) {
      documents.erase(it);
      return;
    }
  }
}

// A step of the main history while an XFA widget types in place: the edit
// commands leave the widget first.
void EndScopeTarget(uint32_t token) {
  auto& documents = ScopeDocuments();
  auto it = documents.find(token);
  if (it != documents.end() && it->second) it->second->ClearSelection(0);
}

void OpenEditScope(CReader_App* app, IReader_Document* document) {
  CReader_UndoManager* undo = Reader_GetUndoManager(app);
  if (undo && document) undo->BeginSecondary(document, EndScopeTarget, ScopeToken(document));
}

void CloseEditScope(CReader_App* app, IReader_Document* document) {
  if (!document) return;
  if (CReader_UndoManager* undo = Reader_GetUndoManager(app)) undo->EndSecondary(document);
  ForgetScope(document);
}

// The cursor only changes when it differs from the one shown.
void SetCursorForPoint(CXFA_WidgetHandler* engine, CXFA_Widget* widget, float x, float y) {
  const uint32_t hit = engine->OnHitTest(widget, x, y);
  if (hit == 0) return;
  HCURSOR cursor = LoadCursorW(nullptr, hit == kHitTextArea ? IDC_IBEAM : IDC_ARROW);
  if (cursor && GetCursor() != cursor) SetCursor(cursor);
}

}  // namespace reader_xfawidgethandler

namespace rxwh = reader_xfawidgethandler;

uint32_t XFA_ConvertMouseFlags(uint32_t flags) {
  using namespace reader_xfawidgethandler;
  uint32_t out = 0;
  if (flags & kKeyControl) out |= kXFAControl;
  if (flags & kKeyShift) out |= kXFAShift;
  if (flags & kKeyLeft) out |= kXFALeft;
  if (flags & kKeyRight) out |= kXFARight;
  if (flags & kKeyMiddle) out |= kXFAMiddle;
  return out;
}

uint32_t XFA_CurrentKeyFlags() {
  uint32_t flags = 0;
  if (GetKeyState(VK_CONTROL) < 0) flags |= rxwh::kXFAControl;
  if (GetKeyState(VK_SHIFT) < 0) flags |= rxwh::kXFAShift;
  return flags;
}

CXFA_WidgetEditHandler* Reader_GetXFAEditOperations(CReader_App* app) {
  auto* engine = app ? static_cast<CXFA_App*>(app->GetXFAApp()) : nullptr;
  return engine ? engine->GetEditOperations() : nullptr;
}

// ---- CReader_XFASelectHandler ----------------------------------------------

CXFA_WidgetEditHandler* CReader_XFASelectHandler::Edit() const {
  return Reader_GetXFAEditOperations(app_);
}

bool CReader_XFASelectHandler::SetClipboard(const CKL_WideString& text) const {
  CPWL_SystemHandle* handle = owner_ ? owner_->GetSystemHandle() : nullptr;
  IReader_FrameHost* frame = app_ ? app_->GetFrameHost() : nullptr;
  HWND main = frame ? frame->GetMainFrameWindow() : nullptr;
  return handle && handle->SetClipboardText(main, text);
}

namespace reader_xfawidgethandler {

CXFA_Widget* WidgetOf(void* data) {
  CReader_XFAWidget* widget = AsXFAWidget(static_cast<CReader_Annot*>(data));
  return widget ? widget->GetXFAWidget() : nullptr;
}

// The focused annotation when it is an XFA widget.
CReader_XFAWidget* FocusedXFAWidget(IReader_Document* doc) {
  CReader_Annot* focus = doc ? doc->GetFocusAnnot() : nullptr;
  if (!focus || focus->GetSubtype() != kReaderXFAWidgetType) return nullptr;
  return AsXFAWidget(focus);
}

CKL_WideString ClipboardText(CReader_App* app, CPWL_SystemHandle* handle) {
  IReader_FrameHost* frame = app ? app->GetFrameHost() : nullptr;
  HWND main = frame ? frame->GetMainFrameWindow() : nullptr;
  return handle ? handle->GetClipboardText(main) : CKL_WideString();
}

using WidgetStep = int32_t (CXFA_WidgetEditHandler::*)(CXFA_Widget*);
using WidgetTextStep = int32_t (CXFA_WidgetEditHandler::*)(CXFA_Widget*, CKL_WideString&);

// The edit handler's step on the widget of the selection data: its answer,
// or 0 when either is missing.
int32_t OnWidget(CXFA_WidgetEditHandler* edit, void* data, WidgetStep step) {
  CXFA_Widget* widget = WidgetOf(data);
  return edit && widget ? (edit->*step)(widget) : 0;
}

// The same for a step that gives a text (a copy or a cut): false, and the
// text left alone, when the handler or the widget is missing.
bool OnWidgetText(CXFA_WidgetEditHandler* edit, void* data, WidgetTextStep step,
                  CKL_WideString& text) {
  CXFA_Widget* widget = WidgetOf(data);
  if (!edit || !widget) return false;
  (edit->*step)(widget, text);
  return true;
}

}  // namespace reader_xfawidgethandler

int32_t CReader_XFASelectHandler::CanSelectAll(IReader_Document*, void* data) {
  return rxwh::OnWidget(Edit(), data, &CXFA_WidgetEditHandler::CanSelectAll);
}

void CReader_XFASelectHandler::SelectAll(IReader_Document*, void* data) {
  rxwh::OnWidget(Edit(), data, &CXFA_WidgetEditHandler::SelectAll);
}

int32_t CReader_XFASelectHandler::CanDelete(IReader_Document*, void* data) {
  return rxwh::OnWidget(Edit(), data, &CXFA_WidgetEditHandler::CanDelete);
}

void CReader_XFASelectHandler::DeleteSelection(IReader_Document*, void* data) {
  rxwh::OnWidget(Edit(), data, &CXFA_WidgetEditHandler::Delete);
}

int32_t CReader_XFASelectHandler::CanCopy(IReader_Document*, void* data) {
  return rxwh::OnWidget(Edit(), data, &CXFA_WidgetEditHandler::CanCopy);
}

void CReader_XFASelectHandler::CopySelection(IReader_Document*, void* data) {
  CKL_WideString text;
  if (rxwh::OnWidgetText(Edit(), data, &CXFA_WidgetEditHandler::Copy, text)) SetClipboard(text);
}

int32_t CReader_XFASelectHandler::CanCut(IReader_Document*, void* data) {
  return rxwh::OnWidget(Edit(), data, &CXFA_WidgetEditHandler::CanCut);
}

void CReader_XFASelectHandler::Cut(IReader_Document*, void* data) {
  CKL_WideString text;
  if (rxwh::OnWidgetText(Edit(), data, &CXFA_WidgetEditHandler::Cut, text)) SetClipboard(text);
}

int32_t CReader_XFASelectHandler::CanPaste(IReader_Document* doc) {
  CPWL_SystemHandle* handle = owner_ ? owner_->GetSystemHandle() : nullptr;
  if (rxwh::ClipboardText(app_, handle).IsEmpty()) return 0;
  CReader_XFAWidget* focused = rxwh::FocusedXFAWidget(doc);
  CXFA_WidgetEditHandler* edit = Edit();
  if (!focused || !focused->GetXFAWidget() || !edit) return 0;
  return edit->CanPaste(focused->GetXFAWidget());
}

void CReader_XFASelectHandler::Paste(IReader_Document* doc) {
  CReader_XFAWidget* focused = rxwh::FocusedXFAWidget(doc);
  CXFA_WidgetEditHandler* edit = Edit();
  if (!focused || !focused->GetXFAWidget() || !edit) return;
  CPWL_SystemHandle* handle = owner_ ? owner_->GetSystemHandle() : nullptr;
  edit->Paste(focused->GetXFAWidget(), rxwh::ClipboardText(app_, handle));
}

void CReader_XFASelectHandler::OnDeselect(IReader_Document* doc, void*, int32_t) {
  if (!doc) return;
  doc->ClearAnnotSelection();
  if (auto* document = dynamic_cast<CReader_Document*>(doc)) document->KillFocusAnnot(0);
}

int32_t CReader_XFASelectHandler::KeyDown(IReader_Document*, void* data, uint32_t key, uint32_t) {
  return owner_ ? owner_->OnXFAKeyDown(static_cast<CReader_Annot*>(data), key) : 0;
}

int32_t CReader_XFASelectHandler::KeyUp(IReader_Document*, void* data, uint32_t key, uint32_t) {
  return owner_ ? owner_->OnXFAKeyUp(static_cast<CReader_Annot*>(data), key) : 0;
}

int32_t CReader_XFASelectHandler::Char(IReader_Document*, void* data, uint32_t ch, uint32_t) {
  return owner_ ? owner_->OnXFAChar(static_cast<CReader_Annot*>(data), ch) : 0;
}

void CReader_XFASelectHandler::DeselectAll(IReader_Document*, void* data) {
  rxwh::OnWidget(Edit(), data, &CXFA_WidgetEditHandler::DeSelect);
}

int32_t CReader_XFASelectHandler::CanDeselectAll(IReader_Document*, void* data) {
  return rxwh::OnWidget(Edit(), data, &CXFA_WidgetEditHandler::CanDeSelect);
}

// ---- CReader_XFAUndoItem ---------------------------------------------------

namespace reader_xfawidgethandler {

CXFA_WidgetEditHandler* EditOperationsOf(CReader_XFAWidget* annot) {
  CReader_Document* document = DocumentOf(annot);
  IReader_App* app = document ? document->GetApp() : nullptr;
  return Reader_GetXFAEditOperations(dynamic_cast<CReader_App*>(app));
}

}  // namespace reader_xfawidgethandler

CReader_XFAUndoItem::CReader_XFAUndoItem(CReader_XFAWidget* annot, const CKL_WideString& caption)
    : annot_(annot),
      caption_(caption),
      form_(annot ? annot->GetInterForm() : nullptr),
      widget_(annot ? annot->GetXFAWidget() : nullptr) {}

CReader_XFAWidget* CReader_XFAUndoItem::LiveAnnot() const {
  return form_ && widget_ && form_->GetXFAAnnot(widget_) == annot_ ? annot_ : nullptr;
}

void CReader_XFAUndoItem::Undo() {
  CReader_XFAWidget* annot = LiveAnnot();
  CXFA_WidgetEditHandler* edit = annot ? rxwh::EditOperationsOf(annot) : nullptr;
  if (edit) edit->Undo(widget_);
}

void CReader_XFAUndoItem::Redo() {
  CReader_XFAWidget* annot = LiveAnnot();
  CXFA_WidgetEditHandler* edit = annot ? rxwh::EditOperationsOf(annot) : nullptr;
  if (edit) edit->Redo(widget_);
}

// ---- CReader_XFAWidgetHandler ----------------------------------------------

CReader_XFAWidgetHandler::CReader_XFAWidgetHandler(CReader_App* app,
                                                   IReader_FormsService* highlight)
    : app_(app), highlight_(highlight) {
  select_ = std::make_unique<CReader_XFASelectHandler>(app, this);
  if (app_) app_->RegisterSelectionHandler(select_.get());
}

CReader_XFAWidgetHandler::~CReader_XFAWidgetHandler() {
  EndTimer();
  if (hovered_) hovered_->HideTooltip();
  hovered_ = nullptr;
  if (app_) app_->UnregisterSelectionHandler(select_.get());
}

int32_t CReader_XFAWidgetHandler::CanHandle(CReader_Annot* annot) {
  return annot && annot->GetFormObject() && !annot->GetCoreAnnot() ? 1 : 0;
}

CKL_ByteString CReader_XFAWidgetHandler::GetType() { return CKL_ByteString(kReaderXFAWidgetType); }

CReader_Annot* CReader_XFAWidgetHandler::NewXFAAnnot(CXFA_Widget* widget, CReader_Page* page) {
  if (!widget || !page) return nullptr;
  CReader_Document* document = page->GetDocument();
  CReader_InterForm* form = Reader_GetDocumentInterForm(document);
  // The engine answers for its widget: the object itself is opaque here.
  CXFA_WidgetHandler* engine = Reader_GetXFAEventHandler(page);
  CXFA_WidgetData* data = engine ? engine->GetWidgetData(widget) : nullptr;
  CXFA_Node* node = data ? data->GetNode() : nullptr;
  auto* annot = new (std::nothrow) CReader_XFAWidget(widget, page, form, node);
  if (!annot) return nullptr;
  if (form) {
    if (node) form->SetXFAWidget(node, widget);
    form->SetXFAAnnot(widget, annot);
  }
  return annot;
}

void CReader_XFAWidgetHandler::ReleaseAnnot(CReader_Annot* annot) {
  CReader_XFAWidget* widget = rxwh::AsXFAWidget(annot);
  if (!widget) return;
  if (widget == hovered_) {
    EndTimer();
    hovered_ = nullptr;
  }
  // The engine may have let go of its widget already: only the keys the
  // maps filed it under are used.
  if (CReader_InterForm* form = widget->GetInterForm()) {
    if (form->GetXFAAnnot(widget->GetXFAWidget()) == widget) {
      form->RemoveXFAAnnot(widget->GetXFAWidget());
      if (widget->GetNode() && form->GetXFAWidget(widget->GetNode()) == widget->GetXFAWidget())
        form->RemoveXFAWidget(widget->GetNode());
    }
  }
  delete widget;
}

KL_RECT CReader_XFAWidgetHandler::GetViewBBox(CReader_PageView* page_view, CReader_Annot* annot) {
  CReader_XFAWidget* widget = rxwh::AsXFAWidget(annot);
  if (!widget || !page_view) return KL_RECT{};
  CKL_FloatRect rect = widget->GetWidgetRect();
  rect.left -= 1.0f;
  rect.right += 1.0f;
  rect.bottom -= 1.0f;
  rect.top += 1.0f;
  return Reader_XFAPageRectToDevice(page_view, rect);
}

int32_t CReader_XFAWidgetHandler::HitTest(CReader_PageView* page_view, CReader_Annot* annot,
                                          const POINT& point) {
  CReader_XFAWidget* widget = rxwh::AsXFAWidget(annot);
  CXFA_WidgetHandler* engine = rxwh::EngineOf(widget);
  float x = 0;
  float y = 0;
  if (!engine || !Reader_XFADeviceToPage(page_view, point, x, y)) return 0;
  // The engine answers the part of the widget the point is in (its text
  // area, its caption, the rest of the field): every part is the widget's.
  return engine->OnHitTest(widget->GetXFAWidget(), x, y) != 0 ? 1 : 0;
}

void CReader_XFAWidgetHandler::Draw(CReader_PageView* page_view, CReader_Annot* annot,
                                    CKL_RenderDevice* device, const CKL_Matrix& matrix,
                                    bool focus_test) {
  CReader_XFAWidget* widget = rxwh::AsXFAWidget(annot);
  CXFA_WidgetHandler* engine = rxwh::EngineOf(widget);
  if (!engine || !device) return;
  CKL_Graphics graphics;
  graphics.Create(device, true);
  CReader_Document* document = rxwh::DocumentOf(annot);
  const bool focused = focus_test && document && document->GetFocusAnnot() == annot;
  uint32_t flags = kDrawNormal;
  if (!focused && highlight_ && highlight_->IsHighlightOn()) flags |= kDrawHighlight;
  CReader_DocView* view = page_view ? page_view->GetDocView() : nullptr;
  const int32_t rotation = view ? view->GetRotation() * 90 : 0;
  engine->RenderWidget(widget->GetXFAWidget(), &graphics, &matrix, flags, rotation);
}

void CReader_XFAWidgetHandler::OnDraw(CReader_PageView* page_view, HDC, CReader_Annot* annot,
                                      CKL_RenderDevice* device, const CKL_Matrix& matrix,
                                      const KL_RECT&, uint32_t) {
  Draw(page_view, annot, device, matrix, true);
}

void CReader_XFAWidgetHandler::OnDrawInactive(CReader_PageView* page_view, HDC,
                                              CReader_Annot* annot, CKL_RenderDevice* device,
                                              const CKL_Matrix& matrix, const KL_RECT&, uint32_t) {
  Draw(page_view, annot, device, matrix, false);
}

void CReader_XFAWidgetHandler::OnMouseEnter(CReader_PageView*, CReader_Annot* annot) {
  CReader_XFAWidget* widget = rxwh::AsXFAWidget(annot);
  if (CXFA_WidgetHandler* engine = rxwh::EngineOf(widget))
    engine->OnMouseEnter(widget->GetXFAWidget());
  hovered_ = widget;
}

void CReader_XFAWidgetHandler::StopTooltip() {
  EndTimer();
  if (hovered_) hovered_->HideTooltip();
}

void CReader_XFAWidgetHandler::OnMouseExit(CReader_PageView*, CReader_Annot* annot) {
  StopTooltip();
  hovered_ = nullptr;
  CReader_XFAWidget* widget = rxwh::AsXFAWidget(annot);
  if (CXFA_WidgetHandler* engine = rxwh::EngineOf(widget))
    engine->OnMouseExit(widget->GetXFAWidget());
}

bool CReader_XFAWidgetHandler::PreparePoint(CReader_PageView* page_view, CReader_XFAWidget* widget,
                                            const POINT& point, float& x, float& y) {
  CXFA_WidgetHandler* engine = rxwh::EngineOf(widget);
  if (!engine || !Reader_XFADeviceToPage(page_view, point, x, y)) return false;
  rxwh::SetCursorForPoint(engine, widget->GetXFAWidget(), x, y);
  return true;
}

bool CReader_XFAWidgetHandler::StillValid(CReader_Document* document, CReader_PageView* page_view,
                                          CReader_Annot* annot) {
  // Only pointers are compared: a script may have freed both objects.
  if (!document || !document->IsValidPageView(page_view)) return false;
  CReader_Page* page = page_view->GetPage();
  return page && page->ContainsAnnot(annot);
}

void CReader_XFAWidgetHandler::AbandonEvent(CReader_Document* document) {
  if (!document) return;
  document->ReleaseCapture();
  rxwh::CloseEditScope(app_, document);
}

int32_t CReader_XFAWidgetHandler::SendToEngine(CReader_PageView* page_view, CReader_Annot* annot,
                                               uint32_t flags, const POINT& point,
                                               EngineMouseEvent event) {
  CReader_XFAWidget* widget = rxwh::AsXFAWidget(annot);
  float x = 0;
  float y = 0;
  if (!PreparePoint(page_view, widget, point, x, y)) return 0;
  return (rxwh::EngineOf(widget)->*event)(widget->GetXFAWidget(), XFA_ConvertMouseFlags(flags), x,
                                          y);
}

int32_t CReader_XFAWidgetHandler::OnLButtonDown(CReader_PageView* page_view, CReader_Annot* annot,
                                                uint32_t flags, const POINT& point) {
  // The engine's scripts may change the document: what is needed after the
  // call is taken before it.
  CReader_Document* document = rxwh::DocumentOf(annot);
  if (!SendToEngine(page_view, annot, flags, point, &CXFA_WidgetHandler::OnLButtonDown)) return 0;
  // The focus is only given to an annotation that still exists.
  if (StillValid(document, page_view, annot)) document->SetFocusAnnot(annot);
  if (!StillValid(document, page_view, annot)) {
    AbandonEvent(document);
    return 0;
  }
  return 1;
}

int32_t CReader_XFAWidgetHandler::OnLButtonUp(CReader_PageView* page_view, CReader_Annot* annot,
                                              uint32_t flags, const POINT& point) {
  CReader_Document* document = rxwh::DocumentOf(annot);
  const int32_t handled =
      SendToEngine(page_view, annot, flags, point, &CXFA_WidgetHandler::OnLButtonUp);
  if (handled && !StillValid(document, page_view, annot)) AbandonEvent(document);
  return handled;
}

int32_t CReader_XFAWidgetHandler::OnLButtonDblClk(CReader_PageView* page_view, CReader_Annot* annot,
                                                  uint32_t flags, const POINT& point) {
  return SendToEngine(page_view, annot, flags, point, &CXFA_WidgetHandler::OnLButtonDblClk);
}

int32_t CReader_XFAWidgetHandler::OnMouseMove(CReader_PageView* page_view, CReader_Annot* annot,
                                              uint32_t flags, const POINT& point) {
  if (point.x != last_x_ || point.y != last_y_) {
    StopTooltip();
    BeginTimer(kTooltipDelay);
    last_x_ = point.x;
    last_y_ = point.y;
  }
  return SendToEngine(page_view, annot, flags, point, &CXFA_WidgetHandler::OnMouseMove);
}

int32_t CReader_XFAWidgetHandler::OnMouseWheel(CReader_PageView* page_view, CReader_Annot* annot,
                                               uint32_t flags, int32_t delta, const POINT& point) {
  StopTooltip();
  hovered_ = nullptr;
  CReader_XFAWidget* widget = rxwh::AsXFAWidget(annot);
  float x = 0;
  float y = 0;
  if (!PreparePoint(page_view, widget, point, x, y)) return 0;
  return rxwh::EngineOf(widget)->OnMouseWheel(widget->GetXFAWidget(), XFA_ConvertMouseFlags(flags),
                                              static_cast<int16_t>(delta), x, y);
}

int32_t CReader_XFAWidgetHandler::OnRButtonDown(CReader_PageView* page_view, CReader_Annot* annot,
                                                uint32_t flags, const POINT& point) {
  return SendToEngine(page_view, annot, flags, point, &CXFA_WidgetHandler::OnRButtonDown);
}

int32_t CReader_XFAWidgetHandler::OnRButtonUp(CReader_PageView* page_view, CReader_Annot* annot,
                                              uint32_t flags, const POINT& point) {
  return SendToEngine(page_view, annot, flags, point, &CXFA_WidgetHandler::OnRButtonUp);
}

int32_t CReader_XFAWidgetHandler::OnRButtonDblClk(CReader_PageView* page_view, CReader_Annot* annot,
                                                  uint32_t flags, const POINT& point) {
  return SendToEngine(page_view, annot, flags, point, &CXFA_WidgetHandler::OnRButtonDblClk);
}

int32_t CReader_XFAWidgetHandler::OnSetFocus(CReader_Annot* annot) {
  CReader_Document* document = rxwh::DocumentOf(annot);
  if (!document) return 1;
  document->SetSelection(CKL_ByteString(kReaderXFASelectHandlerName), annot);
  CReader_PageView* page_view = nullptr;
  if (CReader_Page* page = annot->GetOwnerPage()) {
    CReader_DocView* view = document->GetCurrentView();
    page_view = view ? view->GetPageView(page->GetIndex()) : nullptr;
  }
  if (page_view && page_view->GetPageWindow())
    page_view->GetPageWindow()->InvalidateRect(GetViewBBox(page_view, annot), 1);
  rxwh::OpenEditScope(app_, document);
  return 1;
}

int32_t CReader_XFAWidgetHandler::OnKillFocus(CReader_Annot* annot) {
  CReader_Document* document = rxwh::DocumentOf(annot);
  if (!document) return 1;
  document->ClearSelection(1);
  rxwh::CloseEditScope(app_, document);
  return 1;
}

int32_t CReader_XFAWidgetHandler::CanChangeFocus(CReader_Annot* old_focus,
                                                 CReader_Annot* new_focus) {
  CReader_XFAWidget* next = rxwh::AsXFAWidget(new_focus);
  CReader_XFAWidget* previous = rxwh::AsXFAWidget(old_focus);
  CXFA_WidgetHandler* engine =
      next ? Reader_GetXFAEventHandler(next->GetOwnerPage())
           : (previous ? Reader_GetXFAEventHandler(previous->GetOwnerPage()) : nullptr);
  if (!engine) return 1;
  CReader_Page* page = next ? next->GetOwnerPage() : nullptr;
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  const int32_t answer = engine->OnSetFocus(next ? next->GetXFAWidget() : nullptr,
                                            previous ? previous->GetXFAWidget() : nullptr);
  if (!next) return answer;
  if (!document || !document->IsValidPage(page) || !page->ContainsAnnot(new_focus)) {
    AbandonEvent(document);
    return 0;
  }
  return answer;
}

int32_t CReader_XFAWidgetHandler::OnXFAKeyDown(CReader_Annot* annot, uint32_t key) {
  CReader_XFAWidget* widget = rxwh::AsXFAWidget(annot);
  CXFA_WidgetHandler* engine = rxwh::EngineOf(widget);
  return engine ? engine->OnKeyDown(widget->GetXFAWidget(), key, XFA_CurrentKeyFlags()) : 0;
}

int32_t CReader_XFAWidgetHandler::OnXFAKeyUp(CReader_Annot* annot, uint32_t key) {
  CReader_XFAWidget* widget = rxwh::AsXFAWidget(annot);
  CXFA_WidgetHandler* engine = rxwh::EngineOf(widget);
  return engine ? engine->OnKeyUp(widget->GetXFAWidget(), key, XFA_CurrentKeyFlags()) : 0;
}

int32_t CReader_XFAWidgetHandler::OnXFAChar(CReader_Annot* annot, uint32_t character) {
  CReader_XFAWidget* widget = rxwh::AsXFAWidget(annot);
  CXFA_WidgetHandler* engine = rxwh::EngineOf(widget);
  return engine ? engine->OnChar(widget->GetXFAWidget(), character, XFA_CurrentKeyFlags()) : 0;
}

void CReader_XFAWidgetHandler::OnTimer() {
  EndTimer();
  if (!hovered_) return;
  const DWORD position = GetMessagePos();
  POINT point{static_cast<int16_t>(position & 0xFFFF),
              static_cast<int16_t>((position >> 16) & 0xFFFF)};
  HWND window = WindowFromPoint(point);
  if (!window) return;
  ScreenToClient(window, &point);
  hovered_->ShowTooltip(window, point);
}

CPWL_SystemHandle* CReader_XFAWidgetHandler::GetSystemHandle() const {
  if (system_handle_) return system_handle_;
  return Reader_GetSystemHandle(app_);
}
