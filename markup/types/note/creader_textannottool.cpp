#include "markup/types/note/creader_textannottool.h"

#include <algorithm>

#include "annot/annots/creader_annothandlermgr.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/reader_docstamps.h"
#include "base/ckl_datetime.h"
#include "markup/base/comments/creader_popupwndcontroller.h"
#include "markup/base/comments/ireader_commentshost.h"
#include "markup/base/comments/ireader_markupannotmodule.h"
#include "markup/base/creader_annotdefaults.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/base/panels/creader_annotlistpanel.h"
#include "markup/types/note/creader_textannot.h"
#include "markup/types/note/creader_textannothandler.h"
#include "markup/types/note/creader_textannotmodule.h"
#include "markup/types/note/creader_textannotundoitem.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/page/cpdf_page.h"
#include "platform/win/win_input.h"
#include "platform/win/win_window.h"

namespace textannot_tool {

constexpr float kNoteSize = 20.0f;
constexpr int32_t kNoteFlags = 28;  // print, no zoom, no rotate
constexpr int32_t kNoteToolCursor = 2;
constexpr uint32_t kNoteModifyPermission = 0x20;
constexpr int32_t kNoteToolDynamicXFA = 1;
constexpr char16_t kNoteSection[] = u"Annotation\\Text";
constexpr int32_t kDefaultIconType = 2;       // "Comment"
constexpr uint32_t kDefaultColor = 0x00FFFF;  // yellow
constexpr int32_t kDefaultOpacity = 100;

// The part of the page view's page that its window shows, in client
// pixels; empty when it shows none.
KL_RECT VisibleDeviceRect(CReader_PageView* page_view) {
  KL_RECT page{0, 0, 0, 0};
  page_view->GetPageRect(&page);
  page.Normalize();
  HWND window = page_view->GetWindowHandle();
  RECT client{0, 0, 0, 0};
  if (window) ::GetClientRect(window, &client);
  KL_RECT out{std::max(page.left, static_cast<int32_t>(client.left)),
              std::max(page.top, static_cast<int32_t>(client.top)),
              std::min(page.right, static_cast<int32_t>(client.right)),
              std::min(page.bottom, static_cast<int32_t>(client.bottom))};
  if (!window) out = page;
  if (out.right < out.left) out.right = out.left;
  if (out.bottom < out.top) out.bottom = out.top;
  return out;
}

bool Inside(const KL_RECT& rect, const POINT& point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
         point.y < rect.bottom;
}

KL_RECT ClipTo(KL_RECT rect, const KL_RECT& area) {
  rect.left = std::clamp(rect.left, area.left, area.right);
  rect.right = std::clamp(rect.right, area.left, area.right);
  rect.top = std::clamp(rect.top, area.top, area.bottom);
  rect.bottom = std::clamp(rect.bottom, area.top, area.bottom);
  return rect;
}

bool SameRect(const KL_RECT& a, const KL_RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool IsEmpty(const KL_RECT& rect) { return rect.right <= rect.left && rect.bottom <= rect.top; }

int32_t NoteToolPageRotate(CReader_Page* page) {
  CPDF_Dictionary* dict = page ? page->GetPageDict() : nullptr;
  CPDF_Object* value = dict ? PDF_LookupInherited(dict, "Rotate") : nullptr;
  return value ? value->GetInteger() : 0;
}

}  // namespace textannot_tool

using namespace textannot_tool;

CKL_FloatRect Reader_NoteRectAt(float x, float y, bool moved, CKL_FloatRect box) {
  box.Normalize();
  float left = moved ? x : x - kNoteSize / 2;
  float bottom = moved ? y - kNoteSize : y - kNoteSize / 2;
  if (left < box.left)
    left = box.left;
  else if (left + kNoteSize > box.right)
    left = box.right - kNoteSize;
  if (bottom + kNoteSize > box.top)
    bottom = box.top - kNoteSize;
  else if (bottom < box.bottom)
    bottom = box.bottom;
  return CKL_FloatRect(left, left + kNoteSize, bottom, bottom + kNoteSize);
}

int32_t Reader_NoteRotation(int32_t page_rotate, int32_t view_quarter_turns) {
  return page_rotate + 90 * view_quarter_turns;
}

CReader_TextAnnotTool::CReader_TextAnnotTool(CReader_App* app, CReader_TextAnnotHandler* handler)
    : app_(app), handler_(handler) {}

CReader_TextAnnotTool::~CReader_TextAnnotTool() = default;

IReader_Document* CReader_TextAnnotTool::ActiveDocument() {
  return app_ ? app_->GetActiveDocument() : nullptr;
}

void CReader_TextAnnotTool::ClearDocumentSelection() {
  IReader_Document* document = ActiveDocument();
  if (!document) return;
  document->ClearAnnotSelection();
  document->SetFocusAnnot(nullptr);
  document->RepaintViews(nullptr);
}

void CReader_TextAnnotTool::Activate(intptr_t /*arg*/) { ClearDocumentSelection(); }

void CReader_TextAnnotTool::Deactivate() {
  ClearDocumentSelection();
  DropTracking(true);
}

int32_t CReader_TextAnnotTool::KeepOnDocumentSwitch() {
  IReader_Document* document = ActiveDocument();
  if (!document) return 1;
  return document->GetXFAKind() != kNoteToolDynamicXFA &&
                 (document->CheckPermission(kNoteModifyPermission) & kNoteModifyPermission)
             ? 1
             : 0;
}

CReader_SelectionHandler* CReader_TextAnnotTool::GetSelectionHandler() {
  return app_ ? app_->FindSelectionHandler("Annotation") : nullptr;
}

CReader_InputHandler* CReader_TextAnnotTool::GetInputHandler() {
  return app_ ? app_->FindInputHandler("Annotation") : nullptr;
}

void CReader_TextAnnotTool::DropTracking(bool erase) {
  if (erase && tracking_ && page_view_ && handler_ && !IsEmpty(last_frame_))
    handler_->DrawTrackingRect(page_view_, nullptr, last_frame_);
  button_down_ = false;
  tracking_ = false;
  page_view_ = nullptr;
  last_frame_ = KL_RECT{0, 0, 0, 0};
}

void CReader_TextAnnotTool::OnPageViewClosing(CReader_PageView* page_view) {
  // The window that showed the frame is going: nothing is left to erase.
  if (page_view && page_view == page_view_) DropTracking(false);
}

int32_t CReader_TextAnnotTool::OnLButtonDown(CReader_PageView* page_view, uint32_t /*flags*/,
                                             const POINT* point) {
  if (!page_view || !point || !Inside(VisibleDeviceRect(page_view), *point)) return 0;
  button_down_ = true;
  tracking_ = true;
  down_point_ = *point;
  page_view_ = page_view;
  last_frame_ = KL_RECT{0, 0, 0, 0};
  return 1;
}

int32_t CReader_TextAnnotTool::OnMouseMove(CReader_PageView* /*page_view*/, uint32_t /*flags*/,
                                           const POINT* point) {
  CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(app_);
  if (HCURSOR cursor = manager ? manager->GetCursor(kNoteToolCursor) : nullptr)
    if (GetCursor() != cursor) SetCursor(cursor);
  if (!tracking_ || !page_view_ || !point) return 1;
  KL_RECT frame{down_point_.x, down_point_.y, point->x, point->y};
  if (SameRect(frame, last_frame_)) return 1;
  frame.Normalize();
  frame = ClipTo(frame, VisibleDeviceRect(page_view_));
  if (SameRect(frame, last_frame_)) return 1;
  if (handler_)
    handler_->DrawTrackingRect(page_view_, IsEmpty(last_frame_) ? nullptr : &last_frame_, frame);
  last_frame_ = frame;
  return 1;
}

int32_t CReader_TextAnnotTool::OnLButtonUp(CReader_PageView* /*page_view*/, uint32_t /*flags*/,
                                           const POINT* point) {
  if (tracking_ && page_view_) {
    CReader_PageView* page_view = page_view_;
    const POINT down = down_point_;
    const bool moved = point && (point->x != down.x || point->y != down.y);
    DropTracking(true);
    float x = 0, y = 0;
    page_view->DeviceToPage(down.x, down.y, &x, &y);
    CreateNote(page_view, x, y, moved);
  }
  DropTracking(false);
  return 1;
}

CReader_TextAnnot* CReader_TextAnnotTool::CreateNote(CReader_PageView* page_view, float x, float y,
                                                     bool moved) {
  CReader_Page* page = page_view ? page_view->GetPage() : nullptr;
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  CPDF_Page* core_page = page ? page->GetCorePage() : nullptr;
  if (!document || !core_page) return nullptr;
  const CKL_FloatRect rect = Reader_NoteRectAt(x, y, moved, core_page->GetPageBox());
  auto* note = dynamic_cast<CReader_TextAnnot*>(page->CreateAnnot("Text", rect));
  if (!note) return nullptr;

  CReader_SettingsStore* store = app_ ? app_->GetSettingsStore() : nullptr;
  const CKL_WideString section(kNoteSection);
  const CKL_WideString author =
      CReader_AnnotDefaults::GetAuthor(store, section, Reader_LoginName());
  CKL_WideString default_subject = Reader_LoadNoteString(app_, kNoteTextSubject);
  if (default_subject.IsEmpty()) default_subject = u"Note";
  const CKL_WideString subject = CReader_AnnotDefaults::GetSubject(store, section, default_subject);
  const int32_t icon = Reader_GetDefaultNoteIconType(store, section, kDefaultIconType);
  const uint32_t color = CReader_AnnotDefaults::GetColor(store, section, kDefaultColor);
  const int32_t opacity = CReader_AnnotDefaults::GetOpacity(store, section, kDefaultOpacity);
  CKL_DateTime now;

  CReader_DocView* view = page_view->GetDocView();
  note->SetRotate(Reader_NoteRotation(NoteToolPageRotate(page), view ? view->GetRotation() : 0));
  note->SetFlags(kNoteFlags);
  note->SetTitle(author);
  note->SetSubject(subject);
  note->SetIconIndex(icon);
  note->SetColor(color, 0);
  note->SetOpacity(opacity);
  note->SetCreationDate(now);
  note->ResetAppearance();

  document->SetChangeMark();
  document->ClearAnnotSelection();
  document->AddToSelection(note);
  document->SetFocusAnnot(note);
  page->InvalidateAnnot(nullptr, note);
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app_)) {
    panel->AddAnnot(note->GetAnnotDict(), page->GetIndex(), 1, 0, nullptr, 1);
    panel->SelectAnnot(note->GetAnnotDict(), nullptr);
  }
  if (app_)
    if (CReader_Tool* hand = app_->FindRegisteredTool("Hand")) app_->SetCurrentTool(hand, 0, 0);

  if (CReader_MarkupPopup* popup = note->GetPopup(true)) {
    popup->FillWnd(nullptr);
    popup->SetOpen(true);
    popup->SetWndIcon(icon, nullptr);
    popup->SetWndAnchor(note->GetAnchorPoint(), nullptr);
    popup->PlaceDefault();
    popup->PlaceWndDefault(nullptr);
    popup->ShowWnd(true, nullptr);
    if (CReader_PopupWndController* window = popup->GetWnd(page_view))
      popup->FocusWndItem(window->GetOwnItem(), page_view);
    CPDF_Dictionary* popup_dict = popup->GetPopupDict();
    if (popup_dict && !page->FindAnnotByDict(popup_dict)) page->AddAnnotFromDict(popup_dict, -1);
  }

  CKL_DateTime date = now;
  note->GetModifiedDate(date);
  if (CReader_UndoManager* undo = Reader_GetUndoManager(app_)) {
    auto* item = new CReader_TextAnnotUndoItem(app_, page, note, kNoteUndoCreate);
    item->SetCaption(Reader_FormatNoteCaption(app_, kNoteTextCreate));
    item->SetDates(date, date);
    undo->AddItem(document, item, 0);
  }
  if (IReader_CommentsHost* host = Reader_GetCommentsHost(app_)) host->RegisterNewAnnot(note);
  return note;
}
