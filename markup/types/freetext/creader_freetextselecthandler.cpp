#include "markup/types/freetext/creader_freetextselecthandler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

#include "annot/annots/creader_annothandlermgr.h"
#include "annot/annots/creader_dragoutline.h"
#include "annot/annots/reader_devicebox.h"
#include "annot/modules/creader_propertybox.h"
#include "annot/undo/creader_editinputundoitem.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_pagewindow.h"
#include "base/ckl_datetime.h"
#include "base/ckl_matrix.h"
#include "markup/base/comments/creader_commentservices.h"
#include "markup/base/comments/ireader_markupannotmodule.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/base/panels/creader_annotlistpanel.h"
#include "markup/base/reader_shapepath.h"
#include "markup/base/toolbar/creader_toolbarmodule.h"
#include "markup/types/freetext/creader_freetextannot.h"
#include "markup/types/freetext/creader_freetextedithost.h"
#include "markup/types/freetext/creader_freetextformatsink.h"
#include "markup/types/freetext/creader_freetextmodule.h"
#include "markup/types/freetext/creader_freetextundo.h"
#include "markup/types/freetext/reader_freetextgeometry.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/graphics/ckl_graphstatedata.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "pdf/graphics/ikl_devicedriver.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/render/cpdf_renderlayerlist.h"
#include "platform/win/win_input.h"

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

namespace freetext_select {

// Arrow keys: left, up, right, down.
constexpr uint32_t kSelKeyLeft = 37;
constexpr uint32_t kSelKeyDown = 40;
constexpr uint32_t kSelCharEscape = 27;
constexpr uint32_t kSelCharLineFeed = 10;
// The frame drawn around a typewriter being edited (0x00BBGGRR).
constexpr uint32_t kTypewriterEditFrame = 0xB89D75;

bool CtrlKeyHeld() { return (GetKeyState(VK_CONTROL) & 0x8000) != 0; }

KL_RECT GrownBy(KL_RECT rect, int32_t by) { return Reader_GrowDeviceBox(rect, by); }

KL_RECT DeviceRectOf(CReader_PageView* page_view, const CKL_FloatRect& rect) {
  return Reader_PageRectToDeviceBox(page_view, rect);
}

CKL_FloatRect ClipRect(const CKL_FloatRect& a, const CKL_FloatRect& b) {
  CKL_FloatRect out(std::max(a.left, b.left), std::min(a.right, b.right),
                    std::max(a.bottom, b.bottom), std::min(a.top, b.top));
  if (out.right < out.left) out.right = out.left;
  if (out.top < out.bottom) out.top = out.bottom;
  return out;
}

CReader_FreeTextAnnot* FreeTextOf(CReader_Annot* annot) {
  return dynamic_cast<CReader_FreeTextAnnot*>(annot);
}

// 0x00BBGGRR as the render device's opaque 0xAARRGGBB.
uint32_t OpaqueArgb(uint32_t colorref) {
  return 0xFF000000u | ((colorref & 0xFF) << 16) | (colorref & 0xFF00) | ((colorref >> 16) & 0xFF);
}

CKL_FloatRect GrownBy(const CKL_FloatRect& rect, float by) {
  return CKL_FloatRect(rect.left - by, rect.right + by, rect.bottom - by, rect.top + by);
}

// The outline of a device rectangle as a one-pixel pen draws it: on the
// pixels from left/top to right/bottom - 1, crisp on every device.
void StrokeDeviceFrame(CKL_RenderDevice* device, const KL_RECT& rect, uint32_t argb) {
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  device->FillRect(KL_RECT{rect.left, rect.top, rect.right, rect.top + 1}, argb);
  device->FillRect(KL_RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, argb);
  device->FillRect(KL_RECT{rect.left, rect.top, rect.left + 1, rect.bottom}, argb);
  device->FillRect(KL_RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, argb);
}

// A handle square: filled with the frame colour, or white inside a frame
// of it.
void DrawHandleSquare(CKL_RenderDevice* device, const POINT& centre, uint32_t argb, bool filled) {
  const KL_RECT square{centre.x - 3, centre.y - 3, centre.x + 3, centre.y + 3};
  device->FillRect(square, filled ? argb : 0xFFFFFFFF);
  if (!filled) StrokeDeviceFrame(device, square, argb);
}

void AppendNumber(CKL_ByteString& out, float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value);
  out += text;
}

// "r g b op\n" of 0x00BBGGRR, each component byte / 255.
void AppendColor(CKL_ByteString& out, uint32_t color, const char* op) {
  AppendNumber(out, (color & 0xFF) / 255.0f);
  out += " ";
  AppendNumber(out, ((color >> 8) & 0xFF) / 255.0f);
  out += " ";
  AppendNumber(out, ((color >> 16) & 0xFF) / 255.0f);
  out += " ";
  out += op;
  out += "\n";
}

// Page content drawn in the annotation's page (its document and
// resources) onto the device.
void RenderPageContent(CReader_FreeTextAnnot* annot, CKL_RenderDevice* device,
                       const CKL_ByteString& content, const CKL_Matrix& matrix) {
  CReader_Page* page = annot->GetOwnerPage();
  CPDF_Page* core_page = page ? page->GetCorePage() : nullptr;
  if (!core_page || content.IsEmpty()) return;
  CPDF_RenderLayerList context;
  context.BindPage(core_page, 0);
  context.DrawContentString(device, content, content.GetLength(), &matrix);
}

// The page's device rectangle less, on each side, what outer sticks out of
// inner there: where inner may go so that outer stays on the page.
KL_RECT PageLimitsFor(CReader_PageView* page_view, const KL_RECT& inner, const KL_RECT& outer) {
  KL_RECT limits{0, 0, 0, 0};
  page_view->GetPageRect(&limits);
  limits.Normalize();
  limits.left += inner.left - outer.left;
  limits.top += inner.top - outer.top;
  limits.right -= outer.right - inner.right;
  limits.bottom -= outer.bottom - inner.bottom;
  return limits;
}

// The device rectangle in page space; a side that crossed its opposite
// meets it halfway first, so that clamping into it stays defined.
CKL_FloatRect PageLimits(CReader_PageView* page_view, KL_RECT limits) {
  if (limits.right < limits.left) limits.left = limits.right = (limits.left + limits.right) / 2;
  if (limits.bottom < limits.top) limits.top = limits.bottom = (limits.top + limits.bottom) / 2;
  CKL_FloatRect out;
  page_view->DeviceRectToPage(limits.left, limits.top, limits.right, limits.bottom, &out);
  out.Normalize();
  return out;
}

// After a handle drag: the popup windows show the contents and follow the
// anchor; the connector is shown in this page view for the focus
// annotation with its popup shown, unless it is a group member without
// members of its own, and hidden in all views otherwise.
void RefreshPopupAfterResize(CReader_FreeTextAnnot* annot, CReader_PageView* page_view) {
  CReader_MarkupPopup* popup = annot->GetPopup(false);
  if (!popup) return;
  popup->SetWndContents(annot->GetContents(), nullptr);
  popup->SetWndAnchor(annot->GetAnchorPoint(), nullptr);
  CReader_Page* page = annot->GetOwnerPage();
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  CPDF_Dictionary* dict = annot->GetAnnotDict();
  const bool member = dict && dict->GetStringDefault("RT", "R") == "Group";
  const bool focus = document && document->GetFocusAnnot() == annot;
  if (focus && page_view && popup->GetWndValue(nullptr) && (!member || annot->IsGroupHead()))
    popup->ShowWndConnector(true, page_view);
  else
    popup->ShowWndConnector(false, nullptr);
}

}  // namespace freetext_select

using namespace freetext_select;

CReader_FreeTextSelectHandler::CReader_FreeTextSelectHandler(CReader_App* app,
                                                             CReader_FreeTextModule* module)
    : app_(app), module_(module), manager_(Reader_GetAnnotHandlerMgr(app)) {}

CReader_FreeTextSelectHandler::~CReader_FreeTextSelectHandler() {
  if (editor_) editor_->SetObserver(nullptr);
  editor_.reset();
  if (format_sink_)
    if (CReader_TextFormatState* toolbar = Toolbar();
        toolbar && toolbar->GetSink() == format_sink_.get())
      toolbar->SetSink(nullptr);
  format_sink_.reset();
}

// -- Edit commands ----------------------------------------------------------

int32_t CReader_FreeTextSelectHandler::CanSelectAll(IReader_Document*, void*) {
  return editor_ && editor_->CanSelectAll() ? 1 : 0;
}
void CReader_FreeTextSelectHandler::SelectAll(IReader_Document*, void*) {
  if (editor_) editor_->SelectAll();
}
int32_t CReader_FreeTextSelectHandler::CanDelete(IReader_Document*, void*) {
  return editor_ && editor_->CanClear() ? 1 : 0;
}
void CReader_FreeTextSelectHandler::DeleteSelection(IReader_Document*, void*) {
  if (editor_) editor_->Clear();
}
int32_t CReader_FreeTextSelectHandler::CanCopy(IReader_Document*, void*) {
  return editor_ && editor_->CanCopy() ? 1 : 0;
}
void CReader_FreeTextSelectHandler::CopySelection(IReader_Document*, void*) {
  if (editor_) editor_->Copy();
}
int32_t CReader_FreeTextSelectHandler::CanCut(IReader_Document*, void*) {
  return editor_ && editor_->CanCut() ? 1 : 0;
}
void CReader_FreeTextSelectHandler::Cut(IReader_Document*, void*) {
  if (editor_) editor_->Cut();
}
int32_t CReader_FreeTextSelectHandler::CanPaste(IReader_Document*) {
  return editor_ && editor_->CanPaste() ? 1 : 0;
}
void CReader_FreeTextSelectHandler::Paste(IReader_Document*) {
  if (editor_) editor_->Paste();
}
void CReader_FreeTextSelectHandler::DeselectAll(IReader_Document*, void*) {
  if (editor_) editor_->SetSel(-1, -1);
}

int32_t CReader_FreeTextSelectHandler::EndPendingEdit(IReader_Document* doc, void*) {
  auto* document = dynamic_cast<CReader_Document*>(doc);
  if (!editor_ || !document) return 0;
  document->ClearSelection(1);
  return 1;
}

void CReader_FreeTextSelectHandler::OnDeselect(IReader_Document*, void*, int32_t notify) {
  if (!editor_) return;
  if (notify) {
    EndEdit(editor_->GetPageView(), editor_->GetAnnot(), 1);
    return;
  }
  // The main history moves while the text is edited in place. The box keeps
  // the size the editor gave it, as at any other end of the editing, so that
  // what an undo takes away is the box that was shown and its redo gives that
  // back. Text that still differs is dropped, as it was.
  CReader_FreeTextAnnot* annot = editor_->GetAnnot();
  if (annot && editor_->GetText() == annot->GetContents()) annot->RegenerateAppearance(1);
  CancelEdit();
}

int32_t CReader_FreeTextSelectHandler::KeyDown(IReader_Document*, void*, uint32_t key,
                                               uint32_t /*flags*/) {
  return editor_ && editor_->OnKeyDown(static_cast<uint16_t>(key)) ? 1 : 0;
}

int32_t CReader_FreeTextSelectHandler::Char(IReader_Document* doc, void*, uint32_t ch,
                                            uint32_t /*flags*/) {
  if (!editor_) return 0;
  if (ch == kSelCharEscape || (ch == kSelCharLineFeed && CtrlKeyHeld())) {
    CReader_Annot* annot = editor_->GetAnnot();
    CReader_Document* document = EditedDocument();
    if (document) document->ClearSelection(1);
    if (!manager_) manager_ = Reader_GetAnnotHandlerMgr(app_);
    if (document && annot) {
      if (manager_) manager_->SelectAnnot(document, annot);
      document->SetFocusAnnot(annot);
    }
    (void)doc;
    return 1;
  }
  return editor_->OnChar(static_cast<uint16_t>(ch)) ? 1 : 0;
}

int32_t CReader_TypewriterSelectHandler::KeyDown(IReader_Document* doc, void* data, uint32_t key,
                                                 uint32_t flags) {
  if (!editor_ || CtrlKeyHeld() || key < kSelKeyLeft || key > kSelKeyDown)
    return CReader_FreeTextSelectHandler::KeyDown(doc, data, key, flags);
  int32_t caret = editor_->GetCaret();
  int32_t sel_start = 0, sel_end = 0;
  editor_->GetSel(sel_start, sel_end);
  if (!editor_->OnKeyDown(static_cast<uint16_t>(key))) return 0;
  int32_t after_start = 0, after_end = 0;
  editor_->GetSel(after_start, after_end);
  if (editor_->GetCaret() != caret || after_start != sel_start || after_end != sel_end) return 1;

  // At the edge of the text: the arrow moves the annotation.
  CReader_PageView* page_view = editor_->GetPageView();
  CReader_FreeTextAnnot* annot = editor_->GetAnnot();
  CReader_Document* document = EditedDocument();
  CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app_);
  if (panel) panel->SetUpdatesEnabled(0);
  EndEdit(page_view, annot, 0);
  if (document) document->ClearSelection(1);
  if (!manager_) manager_ = Reader_GetAnnotHandlerMgr(app_);
  if (document && annot) {
    if (manager_) manager_->SelectAnnot(document, annot);
    document->SetFocusAnnot(annot);
  }
  if (app_ && document)
    if (CReader_SelectionHandler* mover = app_->FindSelectionHandler("Annotation")) {
      mover->KeyDown(document, document->GetSelectionData(), key, flags);
      mover->KeyUp(document, document->GetSelectionData(), key, flags);
    }
  BeginEdit(page_view, annot, 1, 0);
  if (editor_) {
    editor_->SetVisible(true);
    editor_->SetCaret(caret);
  }
  if (panel) panel->SetUpdatesEnabled(1);
  return 1;
}

// -- Mouse ------------------------------------------------------------------

bool CReader_FreeTextSelectHandler::InsideBox(CReader_PageView* page_view, const POINT& point,
                                              CKL_PointF& page_point) {
  if (!editor_ || !page_view) return false;
  page_view->DeviceToPage(point.x, point.y, &page_point.x, &page_point.y);
  const CKL_FloatRect box = editor_->GetContentRect();
  return box.left < page_point.x && page_point.x < box.right && box.bottom < page_point.y &&
         page_point.y < box.top;
}

int32_t CReader_FreeTextSelectHandler::RoutePress(CReader_PageView* page_view, CReader_Annot* annot,
                                                  const POINT& point, PointHandler handler) {
  CKL_PointF at;
  if (!EditorFor(page_view, annot) || !InsideBox(page_view, point, at)) return 0;
  return (editor_.get()->*handler)(at) ? 1 : 0;
}

int32_t CReader_FreeTextSelectHandler::RouteRelease(CReader_PageView* page_view,
                                                    CReader_Annot* annot, const POINT& point,
                                                    PointHandler handler) {
  if (!EditorFor(page_view, annot)) return 1;
  CKL_PointF at;
  InsideBox(page_view, point, at);
  return (editor_.get()->*handler)(at) ? 1 : 0;
}

int32_t CReader_FreeTextSelectHandler::OnLButtonDown(CReader_PageView* page_view,
                                                     CReader_Annot* annot, uint32_t,
                                                     const POINT& point) {
  return RoutePress(page_view, annot, point, &CReader_FreeTextEditHost::OnLButtonDown);
}

int32_t CReader_FreeTextSelectHandler::OnLButtonDblClk(CReader_PageView* page_view,
                                                       CReader_Annot* annot, uint32_t,
                                                       const POINT& point) {
  return RoutePress(page_view, annot, point, &CReader_FreeTextEditHost::OnLButtonDblClk);
}

int32_t CReader_FreeTextSelectHandler::OnRButtonDown(CReader_PageView* page_view,
                                                     CReader_Annot* annot, uint32_t,
                                                     const POINT& point) {
  return RoutePress(page_view, annot, point, &CReader_FreeTextEditHost::OnRButtonDown);
}

int32_t CReader_FreeTextSelectHandler::OnRButtonDblClk(CReader_PageView* page_view,
                                                       CReader_Annot* annot, uint32_t,
                                                       const POINT& point) {
  return RoutePress(page_view, annot, point, &CReader_FreeTextEditHost::OnRButtonDblClk);
}

int32_t CReader_FreeTextSelectHandler::OnMouseMove(CReader_PageView* page_view,
                                                   CReader_Annot* annot, uint32_t,
                                                   const POINT& point) {
  if (!EditorFor(page_view, annot)) return 0;
  CKL_PointF at;
  const bool inside = InsideBox(page_view, point, at);
  CPWL_Edit* edit = editor_->GetEdit();
  if (!inside && !(edit && edit->IsCaptureMouse())) return 0;
  return editor_->OnMouseMove(at) ? 1 : 0;
}

int32_t CReader_FreeTextSelectHandler::OnLButtonUp(CReader_PageView* page_view,
                                                   CReader_Annot* annot, uint32_t,
                                                   const POINT& point) {
  return RouteRelease(page_view, annot, point, &CReader_FreeTextEditHost::OnLButtonUp);
}

int32_t CReader_FreeTextSelectHandler::OnRButtonUp(CReader_PageView* page_view,
                                                   CReader_Annot* annot, uint32_t,
                                                   const POINT& point) {
  return RouteRelease(page_view, annot, point, &CReader_FreeTextEditHost::OnRButtonUp);
}

int32_t CReader_FreeTextSelectHandler::OnMouseWheel(CReader_PageView* page_view,
                                                    CReader_Annot* annot, uint32_t, int16_t delta,
                                                    const POINT& point) {
  if (!EditorFor(page_view, annot)) return 1;
  CKL_PointF at;
  InsideBox(page_view, point, at);
  return editor_->OnMouseWheel(delta, at) ? 1 : 0;
}

// -- Editing ----------------------------------------------------------------

bool CReader_FreeTextSelectHandler::IsEditing(CReader_Annot* annot) {
  return editor_ && annot && static_cast<CReader_Annot*>(editor_->GetAnnot()) == annot;
}

CReader_FreeTextEditHost* CReader_FreeTextSelectHandler::EditorFor(CReader_PageView* page_view,
                                                                   CReader_Annot* annot) {
  return IsEditing(annot) && editor_->GetPageView() == page_view ? editor_.get() : nullptr;
}

CReader_Document* CReader_FreeTextSelectHandler::EditedDocument() {
  CReader_FreeTextAnnot* annot = editor_ ? editor_->GetAnnot() : nullptr;
  CReader_Page* page = annot ? annot->GetOwnerPage() : nullptr;
  return page ? page->GetDocument() : nullptr;
}

void CReader_FreeTextSelectHandler::InvalidateGrown(CReader_PageView* page_view,
                                                    const KL_RECT& rect, int32_t by) {
  IReader_PageWindow* window = page_view ? page_view->GetPageWindow() : nullptr;
  if (window) window->InvalidateRect(GrownBy(rect, by), 1);
}

void CReader_FreeTextSelectHandler::BeginEdit(CReader_PageView* page_view, CReader_Annot* annot,
                                              int32_t bind_toolbar, int32_t show) {
  CReader_FreeTextAnnot* free_text = FreeTextOf(annot);
  CReader_Page* page = page_view ? page_view->GetPage() : nullptr;
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  if (!free_text || !document || editor_) return;
  auto editor = std::unique_ptr<CReader_FreeTextEditHost>(
      new (std::nothrow) CReader_FreeTextEditHost(page_view, free_text));
  // Without an edit the handler stays idle: no selection, tooltips on,
  // the toolbar left as it was.
  if (!editor || !editor->IsUsable()) return;
  // Without the comment property bar editing works unbound.
  if (CReader_TextFormatState* toolbar = bind_toolbar ? Toolbar() : nullptr) {
    if (!format_sink_)
      format_sink_.reset(new (std::nothrow) CReader_FreeTextFormatSink(this, toolbar));
    if (format_sink_) {
      format_sink_->SetToolbar(toolbar);
      toolbar->SetActive(1);
      toolbar->SetSink(nullptr);
      format_sink_->Fill(app_, free_text);
      toolbar->SetSink(format_sink_.get());
    }
  }
  editor_ = std::move(editor);
  modified_ = false;
  editor_->SetVisible(show != 0);
  editor_->SetObserver(this);
  editor_->SetFocus();
  if (editor_->GetCharCount() > 0) editor_->SelectAll();

  document->SetSelection(GetName(), nullptr);
  if (!editor_) return;
  if (!annot->IsSelected()) {
    document->ClearAnnotSelection();
    document->AddToSelection(annot);
  }

  InvalidateGrown(page_view, GetDeviceRect(page_view, annot), 0);
  last_box_ = free_text->GetFullRect(editor_->GetContentRect(), 0);
  if (CReader_CommentServices* comments = Reader_GetMarkupAnnotModule(app_))
    comments->EnableHoverTooltips(0);
}

void CReader_CalloutSelectHandler::BeginEdit(CReader_PageView* page_view, CReader_Annot* annot,
                                             int32_t bind_toolbar, int32_t show) {
  CReader_FreeTextSelectHandler::BeginEdit(page_view, annot, bind_toolbar, show);
  CReader_FreeTextAnnot* free_text = FreeTextOf(annot);
  if (!free_text) return;
  if (free_text->HasCalloutKnee()) {
    const CKL_PointF knee = free_text->GetCalloutKnee();
    const CKL_PointF end = free_text->GetCalloutEnd();
    knee_length_ = std::fabs(end.x - knee.x) + std::fabs(end.y - knee.y);
  } else {
    knee_length_ = free_text->GetCalloutMargin();
  }
}

void CReader_FreeTextSelectHandler::EndEdit(CReader_PageView* /*page_view*/,
                                            CReader_Annot* /*annot*/, int32_t bind_toolbar) {
  if (!editor_) return;
  CReader_FreeTextAnnot* annot = editor_->GetAnnot();
  CReader_PageView* page_view = editor_->GetPageView();
  CReader_Page* page = annot->GetOwnerPage();
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  if (bind_toolbar)
    if (CReader_TextFormatState* toolbar = Toolbar()) toolbar->SetActive(0);
  editor_->KillFocus();
  const CKL_WideString text = editor_->GetText();
  const CKL_WideString old_text = annot->GetContents();
  if (text != old_text) {
    const KL_RECT old_box = GetDeviceRect(page_view, annot);
    const CReader_FreeTextGeometry before = Reader_TakeFreeTextGeometry(annot);
    annot->SetContents(text);
    annot->SetModifiedDate(CKL_DateTime());
    annot->RegenerateAppearance(1);
    const CReader_FreeTextGeometry after = Reader_TakeFreeTextGeometry(annot);
    InvalidateGrown(page_view, old_box, 0);
    if (document) document->SetChangeMark();
    CReader_UndoManager* undo = Reader_GetUndoManager(app_);
    if (undo && document && page) {
      CReader_FreeTextPropertyValue old_value, new_value;
      old_value.contents = old_text;
      new_value.contents = text;
      if (auto* item = new (std::nothrow)
              CReader_FreeTextPropertyUndo(page, annot->GetAnnotDict(), before, after,
                                           CReader_FreeTextProperty::kTyping, old_value, new_value))
        undo->AddItem(document, item, 0);
    }
    if (bind_toolbar) {
      if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app_)) panel->UpdateAnnot(annot, 1);
      if (CReader_MarkupPopup* popup = annot->GetPopup(false)) popup->SetWndContents(text, nullptr);
      CReader_PropertyBox* box = Reader_GetPropertyBox(app_);
      if (box && box->IsVisible()) box->Update(box->GetCurrentKind());
    }
  } else {
    annot->RegenerateAppearance(1);
  }
  editor_->SetObserver(nullptr);
  editor_.reset();
  InvalidateGrown(page_view, GetDeviceRect(page_view, annot), 0);
  if (CReader_CommentServices* comments = Reader_GetMarkupAnnotModule(app_))
    comments->EnableHoverTooltips(1);
}

void CReader_FreeTextSelectHandler::CancelEdit() {
  if (!editor_) return;
  CReader_FreeTextAnnot* annot = editor_->GetAnnot();
  CReader_PageView* page_view = editor_->GetPageView();
  const KL_RECT box = GetDeviceRect(page_view, annot);
  editor_->KillFocus();
  editor_->SetObserver(nullptr);
  editor_.reset();
  if (CReader_TextFormatState* toolbar = Toolbar()) toolbar->SetActive(0);
  InvalidateGrown(page_view, box, 0);
  if (CReader_CommentServices* comments = Reader_GetMarkupAnnotModule(app_))
    comments->EnableHoverTooltips(1);
}

void CReader_FreeTextSelectHandler::ContentRectChanged(const CKL_FloatRect& /*content*/) {
  if (!editor_) return;
  CReader_PageView* page_view = editor_->GetPageView();
  CReader_FreeTextAnnot* annot = editor_->GetAnnot();
  const KL_RECT old_box = GrownBy(DeviceRectOf(page_view, last_box_), 4);
  const CKL_FloatRect next = annot->GetFullRect(editor_->GetContentRect(), 1);
  InvalidateGrown(page_view, old_box, 0);
  InvalidateGrown(page_view, GrownBy(DeviceRectOf(page_view, next), 4), 0);
  last_box_ = next;
}

void CReader_FreeTextSelectHandler::OnAddUndo(CPWL_Edit* edit) {
  if (!editor_ || !edit) return;
  modified_ = true;
  CReader_Document* document = EditedDocument();
  CReader_UndoManager* undo = Reader_GetUndoManager(app_);
  if (!document || !undo) return;
  if (auto* item = new (std::nothrow)
          CReader_EditInputUndoItem(edit, Reader_LoadFreeTextString(app_, kFtTextEditTyping)))
    undo->AddItem(document, item, 1);
  document->SetChangeMark();
}

// -- Geometry ---------------------------------------------------------------

KL_RECT CReader_FreeTextSelectHandler::EditingDeviceRect(bool with_frame) {
  if (!editor_) return KL_RECT{0, 0, 0, 0};
  const CKL_FloatRect box = ClipRect(editor_->GetContentRect(), editor_->GetWindowRect());
  return DeviceRectOf(editor_->GetPageView(),
                      with_frame ? editor_->GetAnnot()->GetFullRect(box, 0) : box);
}

KL_RECT CReader_FreeTextSelectHandler::GetDeviceRect(CReader_PageView* page_view,
                                                     CReader_Annot* annot) {
  KL_RECT box{0, 0, 0, 0};
  CPDF_Annotation* core = annot ? annot->GetCoreAnnot() : nullptr;
  if (!page_view || !core) return box;
  page_view->PageRectToDevice(core->GetRect(), &box);
  box.Normalize();
  return box;
}

KL_RECT CReader_TypewriterSelectHandler::GetDeviceRect(CReader_PageView* page_view,
                                                       CReader_Annot* annot) {
  if (EditorFor(page_view, annot)) return GrownBy(EditingDeviceRect(false), 4);
  return GrownBy(CReader_FreeTextSelectHandler::GetDeviceRect(page_view, annot), 4);
}

KL_RECT CReader_TextboxSelectHandler::GetDeviceRect(CReader_PageView* page_view,
                                                    CReader_Annot* annot) {
  if (EditorFor(page_view, annot)) return GrownBy(EditingDeviceRect(true), 4);
  return GrownBy(CReader_FreeTextSelectHandler::GetDeviceRect(page_view, annot), 4);
}

KL_RECT CReader_CalloutSelectHandler::GetDeviceRect(CReader_PageView* page_view,
                                                    CReader_Annot* annot) {
  if (EditorFor(page_view, annot)) return GrownBy(EditingDeviceRect(true), 3);
  return GrownBy(CReader_FreeTextSelectHandler::GetDeviceRect(page_view, annot), 3);
}

int32_t CReader_FreeTextSelectHandler::HitTest(CReader_PageView* page_view, CReader_Annot* annot,
                                               const POINT& point) {
  const KL_RECT box = GetDeviceRect(page_view, annot);
  return point.x >= box.left && point.x < box.right && point.y >= box.top && point.y < box.bottom
             ? 1
             : 0;
}

void CReader_FreeTextSelectHandler::Draw(CReader_PageView* page_view, CReader_Annot* annot,
                                         CKL_RenderDevice* device, const CKL_Matrix& matrix) {
  CPDF_Annotation* core = annot ? annot->GetCoreAnnot() : nullptr;
  CReader_Page* page = annot ? annot->GetOwnerPage() : nullptr;
  CPDF_Page* core_page = page ? page->GetCorePage() : nullptr;
  if (!core || !core_page || !device) return;
  CReader_FreeTextAnnot* free_text = FreeTextOf(annot);
  if (!free_text || !EditorFor(page_view, annot)) {
    core->DrawAppearance(core_page, device, matrix, 0, nullptr);
    if (free_text && page_view && annot->IsSelected()) DrawSelection(page_view, free_text, device);
    return;
  }
  // Being edited: the box under the edit, then the edit itself.
  const CKL_FloatRect box = ClipRect(editor_->GetContentRect(), editor_->GetWindowRect());
  if (free_text->GetIntentCode() == kFreeTextTypewriter) {
    editor_->Draw(device, matrix);
    StrokeDeviceFrame(device, GrownBy(DeviceRectOf(page_view, box), 1),
                      OpaqueArgb(kTypewriterEditFrame));
    return;
  }
  if (free_text->IsCloudy())
    RenderPageContent(free_text, device, CloudFrameContent(free_text, box), matrix);
  else
    DrawEditFrame(free_text, device, box, matrix);
  editor_->Draw(device, matrix);
}

CKL_ByteString CReader_FreeTextSelectHandler::CloudFrameContent(CReader_FreeTextAnnot* annot,
                                                                const CKL_FloatRect& box) {
  CKL_ByteString cloud;
  annot->GetCloudPath(box, cloud);
  CKL_ByteString out;
  if (cloud.IsEmpty()) return out;
  uint32_t fill = 0;
  if (annot->GetFillColor(fill)) {
    AppendColor(out, fill, "rg");
    out += cloud;
    out += "f\n";
  }
  AppendColor(out, annot->GetBorderColor(), "RG");
  AppendNumber(out, static_cast<float>(annot->GetFrameWidth()));
  out += " w\n";
  out += cloud;
  out += "S\n";
  return out;
}

void CReader_FreeTextSelectHandler::DrawEditFrame(CReader_FreeTextAnnot* annot,
                                                  CKL_RenderDevice* device,
                                                  const CKL_FloatRect& box,
                                                  const CKL_Matrix& matrix) {
  // Without a fill of its own the box is white while typed into.
  uint32_t fill = 0xFFFFFF;
  annot->GetFillColor(fill);
  CKL_FloatRect device_box = box;
  matrix.TransformRect(device_box.left, device_box.right, device_box.top, device_box.bottom);
  device_box.Normalize();
  device->FillRect(
      KL_RECT{static_cast<int32_t>(device_box.left), static_cast<int32_t>(device_box.bottom),
              static_cast<int32_t>(device_box.right + 0.5f),
              static_cast<int32_t>(device_box.top + 0.5f)},
      OpaqueArgb(fill));
  // The border lies outside the box, its middle w / 2 away.
  const float w = static_cast<float>(annot->GetFrameWidth());
  const CKL_FloatRect frame = GrownBy(box, w / 2);
  CKL_PathData path;
  if (!path.AppendRect(frame.left, frame.bottom, frame.right, frame.top)) return;
  CKL_GraphStateData state;
  state.line_width_ = w;
  const std::vector<int32_t> dashes = annot->GetFrameDashes();
  if (!dashes.empty() && state.SetDashCount(static_cast<KL_INT32>(dashes.size())))
    for (size_t i = 0; i < dashes.size(); ++i)
      state.dash_array_[i] = static_cast<KL_FLOAT>(dashes[i]);
  device->DrawPath(&path, &matrix, &state, 0, OpaqueArgb(annot->GetBorderColor()), KL_FILL_NONE);
}

// -- Handles ----------------------------------------------------------------

CKL_FloatRect CReader_FreeTextSelectHandler::GetBox(CReader_FreeTextAnnot* annot) {
  CKL_FloatRect rect = annot->GetRect();
  rect.Normalize();
  const int32_t intent = annot->GetIntentCode();
  if (intent == kFreeTextTypewriter || (intent == kFreeTextBox && !annot->IsCloudy())) return rect;
  const CReader_FreeTextMargins rd = annot->GetRD();
  CKL_FloatRect box(rect.left + rd.left, rect.right - rd.right, rect.bottom + rd.bottom,
                    rect.top - rd.top);
  if (box.right < box.left) box.left = box.right = (box.left + box.right) / 2;
  if (box.top < box.bottom) box.bottom = box.top = (box.bottom + box.top) / 2;
  return box;
}

void CReader_FreeTextSelectHandler::GetHandleCentres(CReader_PageView* page_view,
                                                     CReader_FreeTextAnnot* annot,
                                                     POINT centres[8]) {
  const KL_RECT box = DeviceRectOf(page_view, GetBox(annot));
  const int32_t cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
  const POINT points[8] = {{box.left, box.top},    {cx, box.top},           {box.right, box.top},
                           {box.right, cy},        {box.right, box.bottom}, {cx, box.bottom},
                           {box.left, box.bottom}, {box.left, cy}};
  for (int i = 0; i < 8; ++i) centres[i] = points[i];
}

int32_t CReader_FreeTextSelectHandler::HandleAt(CReader_PageView* page_view, CReader_Annot* annot,
                                                const POINT& point) {
  CReader_FreeTextAnnot* free_text = FreeTextOf(annot);
  if (!free_text || !page_view) return 0;
  POINT centres[8];
  GetHandleCentres(page_view, free_text, centres);
  for (int32_t i = 0; i < 8; ++i)
    if (point.x >= centres[i].x - 3 && point.x < centres[i].x + 3 && point.y >= centres[i].y - 3 &&
        point.y < centres[i].y + 3)
      return i + 2;
  return 1;
}

void CReader_FreeTextSelectHandler::UpdateCursor(CReader_PageView* page_view, CReader_Annot* annot,
                                                 const POINT& point) {
  static constexpr int32_t kCursors[8] = {7, 6, 5, 8, 7, 6, 5, 8};
  const int32_t code = HandleAt(page_view, annot, point);
  ShowCursorKind(code >= 2 && code <= 9 ? kCursors[code - 2] : 1);
}

void CReader_FreeTextSelectHandler::ShowCursorKind(int32_t kind) {
  if (!manager_) manager_ = Reader_GetAnnotHandlerMgr(app_);
  if (!manager_) return;
  if (HCURSOR cursor = manager_->GetCursor(kind); cursor && GetCursor() != cursor)
    SetCursor(cursor);
}

void CReader_CalloutSelectHandler::UpdateCursor(CReader_PageView* page_view, CReader_Annot* annot,
                                                const POINT& point) {
  const int32_t code = HandleAt(page_view, annot, point);
  int32_t kind = 1;
  if (code == 2 || code == 6) {
    kind = 7;
  } else if (code == 3 || code == 7) {
    kind = 6;
  } else if (code == 4 || code == 8) {
    kind = 5;
  } else if (code == 10 || code == 15) {
    kind = 4;
  } else if (code >= 11 && code <= 14) {
    // Turned by a quarter when a page step along x leaves the device x.
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    page_view->PageToDevice(0, 0, &x0, &y0);
    page_view->PageToDevice(1, 0, &x1, &y1);
    const bool turned = x0 == x1;
    const bool vertical = code == 11 || code == 12;
    kind = vertical == turned ? 8 : 6;
  } else if (code >= 2 && code <= 15) {
    kind = 8;
  }
  ShowCursorKind(kind);
}

void CReader_FreeTextSelectHandler::GetMinDeviceSize(CReader_PageView* page_view,
                                                     CReader_FreeTextAnnot* annot, int32_t& width,
                                                     int32_t& height) {
  const bool box_sizes = annot->GetIntentCode() == kFreeTextBox && annot->IsCloudy();
  const float w = box_sizes ? annot->GetMinBoxWidth() : annot->GetSizeBoundX();
  const float h = box_sizes ? annot->GetMinBoxHeight() : annot->GetSizeBoundY();
  const KL_RECT size = DeviceRectOf(page_view, CKL_FloatRect(0, w, 0, h));
  width = size.right - size.left + 1;
  height = size.bottom - size.top + 1;
}

void CReader_CalloutSelectHandler::GetMinDeviceSize(CReader_PageView* page_view,
                                                    CReader_FreeTextAnnot* annot, int32_t& width,
                                                    int32_t& height) {
  const KL_RECT size = DeviceRectOf(
      page_view, CKL_FloatRect(0, annot->GetMinBoxWidth(), 0, annot->GetMinBoxHeight()));
  width = size.right - size.left + 1;
  height = size.bottom - size.top + 1;
}

KL_RECT CReader_FreeTextSelectHandler::GetDragLimits(CReader_PageView* page_view,
                                                     CReader_FreeTextAnnot* annot) {
  const KL_RECT box = DeviceRectOf(page_view, GetBox(annot));
  if (annot->GetIntentCode() == kFreeTextTypewriter) return PageLimitsFor(page_view, box, box);
  CKL_FloatRect rect = annot->GetRect();
  rect.Normalize();
  return PageLimitsFor(page_view, box, DeviceRectOf(page_view, rect));
}

KL_RECT CReader_FreeTextSelectHandler::ResizedBox(CReader_PageView* page_view,
                                                  CReader_FreeTextAnnot* annot, int32_t code,
                                                  const POINT& point) {
  KL_RECT r = DeviceRectOf(page_view, GetBox(annot));
  int32_t w = 0, h = 0;
  GetMinDeviceSize(page_view, annot, w, h);
  const bool left = code == 2 || code == 8 || code == 9;
  const bool top = code == 2 || code == 3 || code == 4;
  const bool right = code == 4 || code == 5 || code == 6;
  const bool bottom = code == 6 || code == 7 || code == 8;
  if (left) r.left = std::min<int32_t>(point.x, r.right - w);
  if (top) r.top = std::min<int32_t>(point.y, r.bottom - h);
  if (right) r.right = std::max<int32_t>(point.x, r.left + w);
  if (bottom) r.bottom = std::max<int32_t>(point.y, r.top + h);
  return r;
}

namespace freetext_select {

KL_RECT Clipped(const KL_RECT& a, const KL_RECT& b) {
  KL_RECT out{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
  if (out.right < out.left || out.bottom < out.top) return KL_RECT{0, 0, 0, 0};
  return out;
}

}  // namespace freetext_select

void CReader_FreeTextSelectHandler::DragStep(CReader_PageView* page_view, CReader_Annot* annot,
                                             int32_t code, const POINT& /*press*/,
                                             const POINT& previous, const POINT& point,
                                             int32_t /*first*/) {
  CReader_FreeTextAnnot* free_text = FreeTextOf(annot);
  if (!free_text || !page_view || code < 2 || code > 9) return;
  const KL_RECT limits = GetDragLimits(page_view, free_text);
  const KL_RECT next = Clipped(ResizedBox(page_view, free_text, code, point), limits);
  const KL_RECT old = Clipped(ResizedBox(page_view, free_text, code, previous), limits);
  if (!manager_) manager_ = Reader_GetAnnotHandlerMgr(app_);
  if (manager_) manager_->SetDragRect(page_view, next);
  InvalidateGrown(page_view, next, DragRepaintGrow());
  InvalidateGrown(page_view, old, DragRepaintGrow());
}

void CReader_FreeTextSelectHandler::ApplyBox(CReader_FreeTextAnnot* annot,
                                             const CKL_FloatRect& box) {
  if (annot->GetIntentCode() == kFreeTextTypewriter || !annot->IsCloudy()) {
    annot->EnforceMinimumSize(box);
    return;
  }
  const CKL_FloatRect rect = annot->EnforceMinimumSize(annot->GetFullRect(box, 0));
  annot->SetRD(Reader_GetFreeTextMargins(rect, box));
}

void CReader_FreeTextSelectHandler::FinishGeometryChange(CReader_PageView* page_view,
                                                         CReader_FreeTextAnnot* free_text,
                                                         const CReader_FreeTextGeometry& before,
                                                         const KL_RECT& old_device, int32_t grow) {
  CReader_Page* page = free_text->GetOwnerPage();
  const CReader_FreeTextGeometry after = Reader_TakeFreeTextGeometry(free_text);
  InvalidateGrown(page_view, old_device, grow);
  InvalidateGrown(page_view, GetDeviceRect(page_view, free_text), grow);
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  if (!document) return;
  document->SetChangeMark();
  if (CReader_UndoManager* undo = Reader_GetUndoManager(app_))
    if (auto* item = new (std::nothrow)
            CReader_FreeTextGeometryUndo(page, free_text->GetAnnotDict(), before, after, page, 0))
      undo->AddItem(document, item, 0);
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app_)) panel->UpdateAnnot(free_text, 1);
  RefreshPopupAfterResize(free_text, page_view);
  CReader_PropertyBox* property_box = Reader_GetPropertyBox(app_);
  if (property_box && property_box->IsVisible())
    property_box->Update(property_box->GetCurrentKind());
}

void CReader_FreeTextSelectHandler::EndDrag(CReader_PageView* page_view, CReader_Annot* annot,
                                            int32_t code, const POINT& /*press*/,
                                            const POINT& release) {
  CReader_FreeTextAnnot* free_text = FreeTextOf(annot);
  CReader_Page* page = free_text ? free_text->GetOwnerPage() : nullptr;
  if (!page || !page_view || code < 2 || code > 9) return;
  if (!manager_) manager_ = Reader_GetAnnotHandlerMgr(app_);
  if (manager_) manager_->ClearDragOutline();
  KL_RECT next =
      Clipped(ResizedBox(page_view, free_text, code, release), GetDragLimits(page_view, free_text));
  next.Normalize();
  if (next.right <= next.left || next.bottom <= next.top) return;
  CKL_FloatRect box;
  page_view->DeviceRectToPage(next.left, next.top, next.right, next.bottom, &box);
  box.Normalize();

  const KL_RECT old_device = GetDeviceRect(page_view, annot);
  const CReader_FreeTextGeometry before = Reader_TakeFreeTextGeometry(free_text);
  free_text->SetModifiedDate(CKL_DateTime());
  ApplyBox(free_text, box);
  free_text->RegenerateAppearance(0);
  FinishGeometryChange(page_view, free_text, before, old_device, 0);
}

float Reader_DistanceToLeaderLine(float x, float y, float x1, float y1, float x2, float y2) {
  if (std::hypot(x1 - x2, y1 - y2) <= 0.0001f) return std::hypot(x - x1, y - y1);
  if (std::fabs(x1 - x2) <= 0.0001f) return std::fabs(x - x1);
  const float m = (y1 - y2) / (x1 - x2);
  return std::fabs((x1 * y2 - x2 * y1) / (x1 - x2) + m * x - y) / std::sqrt(m * m + 1);
}

int32_t CReader_CalloutSelectHandler::HitTest(CReader_PageView* page_view, CReader_Annot* annot,
                                              const POINT& point) {
  CReader_FreeTextAnnot* free_text = FreeTextOf(annot);
  if (!free_text || !page_view) return 0;
  const KL_RECT bounds = GetDeviceRect(page_view, annot);
  if (point.x < bounds.left || point.x >= bounds.right || point.y < bounds.top ||
      point.y >= bounds.bottom)
    return 0;
  if (EditorFor(page_view, annot)) {
    const KL_RECT window = DeviceRectOf(page_view, editor_->GetWindowRect());
    return point.x >= window.left && point.x < window.right && point.y >= window.top &&
                   point.y < window.bottom
               ? 1
               : 0;
  }
  const int32_t handle = CReader_FreeTextSelectHandler::HandleAt(page_view, annot, point);
  if (handle >= 2 && handle <= 9) return 1;
  float x = 0, y = 0;
  page_view->DeviceToPage(point.x, point.y, &x, &y);
  const float w = static_cast<float>(free_text->GetFrameWidth());
  CKL_FloatRect box = GetBox(free_text);
  if (free_text->IsCloudy()) {
    CKL_ByteString cloud;
    box = GrownBy(free_text->GetCloudPath(box, cloud), w / 2);
  }
  if (x >= box.left && x <= box.right && y >= box.bottom && y <= box.top) return 1;
  auto near = [&](const CKL_PointF& p) {
    int32_t px = 0, py = 0;
    page_view->PageToDevice(p.x, p.y, &px, &py);
    return std::abs(point.x - px) <= 3 && std::abs(point.y - py) <= 3;
  };
  auto on_segment = [&](const CKL_PointF& a, const CKL_PointF& b) {
    float left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    float bottom = std::min(a.y, b.y), top = std::max(a.y, b.y);
    if (right - left == 0) {
      left -= w + 1;
      right += w + 1;
    }
    if (top - bottom == 0) {
      bottom -= w + 1;
      top += w + 1;
    }
    return x >= left && x <= right && y >= bottom && y <= top &&
           Reader_DistanceToLeaderLine(x, y, a.x, a.y, b.x, b.y) <= w + 1;
  };
  const CKL_PointF start = free_text->GetCalloutStart();
  const CKL_PointF end = free_text->GetCalloutEnd();
  if (free_text->HasCalloutKnee()) {
    const CKL_PointF knee = free_text->GetCalloutKnee();
    if (near(start) || near(knee)) return 1;
    return on_segment(start, knee) || on_segment(knee, end) ? 1 : 0;
  }
  if (on_segment(start, end)) return 1;
  return near(start) ? 1 : 0;
}

CKL_ByteString CReader_CalloutSelectHandler::LeaderContent(CReader_FreeTextAnnot* annot,
                                                           const CKL_PointF& start,
                                                           const CKL_PointF* knee,
                                                           const CKL_PointF& end) {
  CKL_ByteString out;
  AppendColor(out, annot->GetBorderColor(), "RG");
  const int32_t width = annot->GetFrameWidth();
  AppendNumber(out, static_cast<float>(width));
  out += " w\n";
  if (annot->IsFrameDashed()) {
    const std::vector<int32_t> dashes = annot->GetFrameDashes();
    out += "[";
    for (size_t i = 0; i < dashes.size(); ++i) {
      if (i) out += " ";
      AppendNumber(out, static_cast<float>(dashes[i]));
    }
    out += "] 0 d\n";
  }
  const CKL_PointF toward = knee ? *knee : end;
  int32_t code = 0;
  annot->GetLineStart(code);
  CKL_ByteString ending;
  Reader_GetLineEndingPath(start, CKL_PointF{start.x - toward.x, start.y - toward.y}, code, width,
                           ending);
  if (!ending.IsEmpty()) {
    out += ending;
    out += "S\n";
  }
  AppendNumber(out, start.x);
  out += " ";
  AppendNumber(out, start.y);
  out += " m\n";
  if (knee) {
    AppendNumber(out, knee->x);
    out += " ";
    AppendNumber(out, knee->y);
    out += " l\n";
  }
  AppendNumber(out, end.x);
  out += " ";
  AppendNumber(out, end.y);
  out += " l S\n";
  return out;
}

void CReader_CalloutSelectHandler::Draw(CReader_PageView* page_view, CReader_Annot* annot,
                                        CKL_RenderDevice* device, const CKL_Matrix& matrix) {
  CReader_FreeTextAnnot* free_text = FreeTextOf(annot);
  if (!free_text || !device || !page_view) {
    CReader_FreeTextSelectHandler::Draw(page_view, annot, device, matrix);
    return;
  }
  if (EditorFor(page_view, annot)) {
    // The leader follows the knee layout of the growing box.
    const CKL_PointF start = free_text->GetCalloutStart();
    CKL_PointF knee, end = free_text->GetCalloutEnd();
    const bool has_knee = free_text->HasCalloutKnee();
    if (has_knee) {
      Reader_AttachCalloutLine(start, editor_->GetContentRect(),
                               knee_length_ > 0 ? knee_length_ : free_text->GetCalloutMargin(),
                               knee, end);
    }
    RenderPageContent(free_text, device,
                      LeaderContent(free_text, start, has_knee ? &knee : nullptr, end), matrix);
    CReader_FreeTextSelectHandler::Draw(page_view, annot, device, matrix);
    return;
  }
  CReader_FreeTextSelectHandler::Draw(page_view, annot, device, matrix);
  if (!annot->IsSelected()) return;
  const uint32_t color = OpaqueArgb(GetFrameColor(free_text) ^ 0xAAAAAA);
  std::vector<CKL_PointF> points{free_text->GetCalloutStart()};
  if (free_text->HasCalloutKnee()) points.push_back(free_text->GetCalloutKnee());
  points.push_back(free_text->GetCalloutEnd());
  std::vector<POINT> device_points;
  for (const CKL_PointF& p : points) {
    POINT d{0, 0};
    page_view->PageToDevice(p.x, p.y, &d.x, &d.y);
    device_points.push_back(d);
  }
  for (size_t i = 0; i + 1 < device_points.size(); ++i)
    device->DrawCosmeticLine(static_cast<float>(device_points[i].x),
                             static_cast<float>(device_points[i].y),
                             static_cast<float>(device_points[i + 1].x),
                             static_cast<float>(device_points[i + 1].y), color);
  CReader_Page* page = free_text->GetOwnerPage();
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  const bool focus = document && document->GetFocusAnnot() == annot;
  const size_t squares = free_text->HasCalloutKnee() ? 2 : 1;
  for (size_t i = 0; i < squares; ++i) DrawHandleSquare(device, device_points[i], color, focus);
}

KL_RECT CReader_CalloutSelectHandler::GetDragLimits(CReader_PageView* page_view,
                                                    CReader_FreeTextAnnot* annot) {
  const CKL_FloatRect box = GetBox(annot);
  const KL_RECT inner = DeviceRectOf(page_view, box);
  if (!annot->IsCloudy()) return PageLimitsFor(page_view, inner, inner);
  // The clouds stay on the page with the box.
  CKL_ByteString path;
  return PageLimitsFor(page_view, inner, DeviceRectOf(page_view, annot->GetCloudPath(box, path)));
}

KL_RECT CReader_CalloutSelectHandler::GetStartLimits(CReader_PageView* page_view,
                                                     CReader_FreeTextAnnot* annot,
                                                     const CKL_PointF& start) {
  // The line ending drawn at the start stays on the page.
  const CKL_PointF toward =
      annot->HasCalloutKnee() ? annot->GetCalloutKnee() : annot->GetCalloutEnd();
  int32_t code = 0;
  annot->GetLineStart(code);
  const int32_t width = annot->GetFrameWidth();
  CKL_ByteString path;
  const CKL_FloatRect ending = Reader_GetLineEndingPath(
      start, CKL_PointF{start.x - toward.x, start.y - toward.y}, code, width, path);
  POINT at{0, 0};
  page_view->PageToDevice(start.x, start.y, &at.x, &at.y);
  return PageLimitsFor(page_view, KL_RECT{at.x, at.y, at.x, at.y},
                       DeviceRectOf(page_view, GrownBy(ending, static_cast<float>(width))));
}

KL_RECT CReader_CalloutSelectHandler::GetKneeLimits(CReader_PageView* page_view,
                                                    CReader_FreeTextAnnot* annot) {
  KL_RECT limits{0, 0, 0, 0};
  page_view->GetPageRect(&limits);
  limits.Normalize();
  const float w = static_cast<float>(annot->GetFrameWidth());
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  page_view->PageToDevice(0, 0, &x0, &y0);
  page_view->PageToDevice(w, 0, &x1, &y1);
  const int32_t by = std::abs(x1 - x0) + std::abs(y1 - y0);
  return GrownBy(limits, -by);
}

int32_t CReader_CalloutSelectHandler::HandleAt(CReader_PageView* page_view, CReader_Annot* annot,
                                               const POINT& point) {
  CReader_FreeTextAnnot* free_text = FreeTextOf(annot);
  if (!free_text || !page_view) return 0;
  const int32_t code = CReader_FreeTextSelectHandler::HandleAt(page_view, annot, point);
  if (code != 1) return code;
  const CKL_FloatRect box = GetBox(free_text);
  const KL_RECT device = DeviceRectOf(page_view, box);
  if (point.x >= device.left && point.x < device.right && point.y >= device.top &&
      point.y < device.bottom)
    return 15;
  auto near = [&](const CKL_PointF& p) {
    int32_t x = 0, y = 0;
    page_view->PageToDevice(p.x, p.y, &x, &y);
    return point.x >= x - 3 && point.x < x + 3 && point.y >= y - 3 && point.y < y + 3;
  };
  if (near(free_text->GetCalloutStart())) return 10;
  if (free_text->HasCalloutKnee() && near(free_text->GetCalloutKnee())) {
    const CKL_PointF knee = free_text->GetCalloutKnee();
    if (knee.x < box.left) return 13;
    if (knee.x > box.right) return 14;
    if (knee.y < box.bottom) return 12;
    if (knee.y > box.top) return 11;
  }
  return 1;
}

bool CReader_CalloutSelectHandler::DraggedLeader(CReader_PageView* page_view,
                                                 CReader_FreeTextAnnot* annot, int32_t code,
                                                 const POINT& press, const POINT& point,
                                                 Leader& out) {
  const KL_RECT limits = GetDragLimits(page_view, annot);
  out.box = GetBox(annot);
  out.start = annot->GetCalloutStart();
  out.end = annot->GetCalloutEnd();
  out.knee = annot->HasCalloutKnee() ? annot->GetCalloutKnee() : out.end;
  CKL_PointF at{0, 0};
  page_view->DeviceToPage(point.x, point.y, &at.x, &at.y);
  if (code >= 2 && code <= 9) {
    KL_RECT next = Clipped(ResizedBox(page_view, annot, code, point), limits);
    next.Normalize();
    if (next.right <= next.left || next.bottom <= next.top) return false;
    page_view->DeviceRectToPage(next.left, next.top, next.right, next.bottom, &out.box);
  } else if (code == 15) {
    KL_RECT next = DeviceRectOf(page_view, out.box);
    int32_t dx = point.x - press.x, dy = point.y - press.y;
    // Slid back inside the limits, keeping the size.
    if (next.right + dx > limits.right) dx = limits.right - next.right;
    if (next.left + dx < limits.left) dx = limits.left - next.left;
    if (next.bottom + dy > limits.bottom) dy = limits.bottom - next.bottom;
    if (next.top + dy < limits.top) dy = limits.top - next.top;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    page_view->DeviceToPage(press.x, press.y, &x0, &y0);
    page_view->DeviceToPage(press.x + dx, press.y + dy, &x1, &y1);
    out.box = CKL_FloatRect(out.box.left + x1 - x0, out.box.right + x1 - x0,
                            out.box.bottom + y1 - y0, out.box.top + y1 - y0);
  } else if (code == 10) {
    out.start =
        Reader_ClampPointToRect(at, PageLimits(page_view, GetStartLimits(page_view, annot, at)));
  } else if (code >= 11 && code <= 14) {
    out.knee = at;
    if (code == 11) out.knee.y = std::max(out.knee.y, out.box.top);
    if (code == 12) out.knee.y = std::min(out.knee.y, out.box.bottom);
    if (code == 13) out.knee.x = std::min(out.knee.x, out.box.left);
    if (code == 14) out.knee.x = std::max(out.knee.x, out.box.right);
    out.knee =
        Reader_ClampPointToRect(out.knee, PageLimits(page_view, GetKneeLimits(page_view, annot)));
    return true;
  } else {
    return false;
  }
  out.box.Normalize();
  if (knee_length_ <= 0) knee_length_ = annot->GetCalloutMargin();
  Reader_AttachCalloutLine(out.start, out.box, knee_length_, out.knee, out.end);
  return true;
}

void CReader_CalloutSelectHandler::DragStep(CReader_PageView* page_view, CReader_Annot* annot,
                                            int32_t code, const POINT& press, const POINT& previous,
                                            const POINT& point, int32_t first) {
  CReader_FreeTextAnnot* free_text = FreeTextOf(annot);
  if (!free_text || !page_view) return;
  if (first) {
    knee_length_ = free_text->HasCalloutKnee()
                       ? std::fabs(free_text->GetCalloutEnd().x - free_text->GetCalloutKnee().x) +
                             std::fabs(free_text->GetCalloutEnd().y - free_text->GetCalloutKnee().y)
                       : free_text->GetCalloutMargin();
  }
  Leader next, old;
  if (!DraggedLeader(page_view, free_text, code, press, point, next)) return;
  const bool had_old = DraggedLeader(page_view, free_text, code, press, previous, old);
  if (!manager_) manager_ = Reader_GetAnnotHandlerMgr(app_);
  const KL_RECT box = DeviceRectOf(page_view, next.box);
  if (manager_) {
    manager_->ClearDragOutline();
    manager_->SetDragRect(page_view, box);
    const CKL_PointF points[3] = {next.start, next.knee, next.end};
    for (int32_t i = 0; i < 3; ++i) {
      POINT p{0, 0};
      page_view->PageToDevice(points[i].x, points[i].y, &p.x, &p.y);
      manager_->AddDragPoint(page_view, p, i == 0 ? KL_PT_MOVETO : KL_PT_LINETO,
                             kDragOutlineBorderPath);
    }
  }
  auto area = [&](const Leader& l) {
    CKL_FloatRect all = l.box;
    for (const CKL_PointF& p : {l.start, l.knee, l.end}) {
      all.left = std::min(all.left, p.x);
      all.right = std::max(all.right, p.x);
      all.bottom = std::min(all.bottom, p.y);
      all.top = std::max(all.top, p.y);
    }
    return DeviceRectOf(page_view, all);
  };
  InvalidateGrown(page_view, area(next), 3);
  if (had_old) InvalidateGrown(page_view, area(old), 3);
}

void CReader_CalloutSelectHandler::EndDrag(CReader_PageView* page_view, CReader_Annot* annot,
                                           int32_t code, const POINT& press, const POINT& release) {
  CReader_FreeTextAnnot* free_text = FreeTextOf(annot);
  CReader_Page* page = free_text ? free_text->GetOwnerPage() : nullptr;
  if (!page || !page_view) return;
  if (!manager_) manager_ = Reader_GetAnnotHandlerMgr(app_);
  if (manager_) manager_->ClearDragOutline();
  Leader next;
  if (!DraggedLeader(page_view, free_text, code, press, release, next)) return;
  const KL_RECT old_device = GetDeviceRect(page_view, annot);
  const CReader_FreeTextGeometry before = Reader_TakeFreeTextGeometry(free_text);
  free_text->SetCalloutLine(next.start, next.knee, next.end);
  free_text->SetModifiedDate(CKL_DateTime());
  // The box as it now stands, the leader as laid out above.
  CKL_FloatRect inner = next.box;
  if (!free_text->IsCloudy()) {
    const float w = static_cast<float>(free_text->GetFrameWidth());
    inner =
        CKL_FloatRect(next.box.left + w, next.box.right - w, next.box.bottom + w, next.box.top - w);
  }
  const CKL_FloatRect rect = free_text->EnforceMinimumSize(free_text->GetFullRect(inner, 0));
  free_text->SetRD(Reader_GetFreeTextMargins(rect, next.box));
  if (code != 11 && code != 12 && code != 13 && code != 14)
    knee_length_ = free_text->GetCalloutMargin();
  free_text->RegenerateAppearance(0);
  FinishGeometryChange(page_view, free_text, before, old_device, 1);
}

void CReader_FreeTextSelectHandler::ClickHandle(CReader_PageView* page_view,
                                                CReader_Annot* /*annot*/, int32_t /*code*/,
                                                const POINT& /*press*/, const POINT& /*release*/) {
  IReader_PageWindow* window = page_view ? page_view->GetPageWindow() : nullptr;
  if (!window) return;
  KL_RECT all{0, 0, 0, 0};
  page_view->GetPageRect(&all);
  window->InvalidateRect(all, 1);
}

// -- Drawing the selection -------------------------------------------------

uint32_t CReader_FreeTextSelectHandler::GetFrameColor(CReader_FreeTextAnnot* annot) {
  return annot->GetBorderColor();
}

uint32_t CReader_TypewriterSelectHandler::GetFrameColor(CReader_FreeTextAnnot* annot) {
  return annot->GetTextColor();
}

void CReader_FreeTextSelectHandler::DrawSelection(CReader_PageView* page_view,
                                                  CReader_FreeTextAnnot* annot,
                                                  CKL_RenderDevice* device) {
  const uint32_t color = OpaqueArgb(GetFrameColor(annot) ^ 0xAAAAAA);
  StrokeDeviceFrame(device, GrownBy(DeviceRectOf(page_view, GetBox(annot)), 1), color);
  CReader_Page* page = annot->GetOwnerPage();
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  const bool focus = document && document->GetFocusAnnot() == annot;
  POINT centres[8];
  GetHandleCentres(page_view, annot, centres);
  for (const POINT& c : centres) DrawHandleSquare(device, c, color, focus);
}
