#include "markup/comments/popup/creader_popupnotify.h"

#include <algorithm>

#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "base/ckl_datetime.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/base/panels/creader_annotlistpanel.h"
#include "markup/base/reader_datetimetext.h"
#include "markup/comments/services/reader_commentservices.h"
#include "markup/comments/undo/creader_replyundoitem.h"
#include "widgets/cpwl_color.h"

namespace popupnotify_detail {

// Pixels become points whatever the zoom.
constexpr float kPointScale = 1.0f / 72.0f;

uint32_t NotifyColorOfWidget(CPWL_Color color) {
  color.ConvertColorType(PWL_COLORTYPE_RGB);
  auto byte = [](float v) {
    return static_cast<uint32_t>(static_cast<int32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  return byte(color.c1) | (byte(color.c2) << 8) | (byte(color.c3) << 16);
}

SYSTEMTIME NotifyLocalDate(const CKL_DateTime& date) {
  SYSTEMTIME local{};
  if (!Reader_DateTimeToLocal(date, local)) date.ToSystemTime(local);
  return local;
}

}  // namespace popupnotify_detail

using namespace popupnotify_detail;

CKL_WideString Reader_NoteTextOfContents(const CKL_WideString& contents) {
  CKL_WideString out;
  for (int i = 0; i < contents.GetLength(); ++i) {
    const char16_t ch = contents[i];
    if (ch == u'\n' && (i == 0 || contents[i - 1] != u'\r')) out += u'\r';
    out += ch;
  }
  return out;
}

CReader_PopupNotify::CReader_PopupNotify(CReader_MarkupAnnot* annot, CReader_PageView* page_view)
    : annot_(annot), page_view_(page_view), app_(nullptr) {
  CReader_Page* page = annot ? annot->GetOwnerPage() : nullptr;
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  app_ = document ? document->GetApp() : nullptr;
}

CReader_Document* CReader_PopupNotify::GetDocument() const {
  CReader_Page* page = annot_ ? annot_->GetOwnerPage() : nullptr;
  return page ? page->GetDocument() : nullptr;
}

bool CReader_PopupNotify::CanModify() const {
  CReader_Document* document = GetDocument();
  return document && (document->CheckPermission(0x20) & 0x20) != 0;
}

CReader_UndoManager* CReader_PopupNotify::RecordingUndo() const {
  CReader_UndoManager* manager = Reader_GetUndoManager(app_);
  CReader_Document* document = GetDocument();
  if (!manager || !document || manager->IsReplaying(document)) return nullptr;
  return manager;
}

void CReader_PopupNotify::Record(CReader_UndoItem* item) {
  if (!item) return;
  CReader_UndoManager* manager = Reader_GetUndoManager(app_);
  CReader_Document* document = GetDocument();
  if (manager && document)
    manager->AddItem(document, item, 0);
  else
    item->Release();
}

void CReader_PopupNotify::OnMoved(const KL_RECT& rect) {
  CReader_MarkupPopup* popup = annot_ ? annot_->GetPopupPart() : nullptr;
  if (!popup || !page_view_ || !CanModify()) return;
  CKL_FloatRect moved;
  Reader_WindowRectToPopup(page_view_, rect.left, rect.top, rect.right, rect.bottom, &moved,
                           kPointScale);
  popup->SetRect(moved);
  CReader_Page* page = annot_->GetOwnerPage();
  for (int32_t i = 0; page && i < page->CountPageViews(); ++i) {
    CReader_PageView* view = page->GetPageView(i);
    // This window is where the user put it; moving it again would only
    // round it.
    if (view != page_view_ && popup->GetWndRecord(view)) popup->SetWndRect(moved, view);
  }
  if (CReader_Document* document = GetDocument()) document->SetChangeMark();
}

void CReader_PopupNotify::OnShown(KL_INT32 shown) {
  CReader_MarkupPopup* popup = annot_ ? annot_->GetPopupPart() : nullptr;
  if (!popup) return;
  popup->SetOpen(shown != 0);
  if (!shown) popup->ShowWnd(false, nullptr);
}

void CReader_PopupNotify::OnItemCreate(CPWL_NoteItemAccess* item) {
  if (!item || !annot_) return;
  CReader_Page* page = annot_->GetOwnerPage();
  CReader_MarkupAnnot* parent = Reader_FindItemAnnot(page, item->GetParentItem());
  if (!parent) parent = annot_;
  CReader_MarkupAnnot* reply = parent->CreateReply();
  if (!reply) return;
  item->SetPrivateData(reply);
  if (CReader_Document* document = GetDocument()) document->SetChangeMark();
}

void CReader_PopupNotify::OnItemDelete(CPWL_NoteItemAccess* item) {
  if (!item || !annot_) return;
  CReader_Page* page = annot_->GetOwnerPage();
  CReader_MarkupAnnot* reply = Reader_FindItemAnnot(page, item);
  // The comment itself is never deleted through its own window.
  if (reply && reply != annot_) {
    auto* undo = new CReader_ReplyUndoItem(reply, page_view_);
    undo->SetDelete();
    if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app_)) panel->RemoveAnnot(reply, 1);
    CReader_MarkupAnnot* parent = Reader_FindItemAnnot(page, item->GetParentItem());
    if (!parent) parent = annot_;
    if (parent != reply) parent->DetachReply(reply);
    Reader_DeleteReplyTree(page, reply, annot_->GetAnnotDict(), undo->GetTakenPopups());
    // Recorded once the deletion is made: a history that is replaying
    // releases the item it is handed.
    Record(undo);
  }
  item->SetPrivateData(nullptr);
  if (CReader_Document* document = GetDocument()) document->SetChangeMark();
}

void CReader_PopupNotify::OnSetAuthorName(CPWL_NoteItemAccess* item) {
  CReader_MarkupAnnot* annot =
      Reader_FindItemAnnot(annot_ ? annot_->GetOwnerPage() : nullptr, item);
  if (annot) annot->SetTitle(item->GetAuthorName());
}

void CReader_PopupNotify::OnSetSubjectName(CPWL_NoteItemAccess* item) {
  CReader_MarkupAnnot* annot =
      Reader_FindItemAnnot(annot_ ? annot_->GetOwnerPage() : nullptr, item);
  if (!annot) return;
  annot->SetSubject(item->GetSubjectName());
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app_)) panel->UpdateAnnot(annot, 1);
}

void CReader_PopupNotify::OnSetBkColor(CPWL_NoteItemAccess* item) {
  CReader_MarkupAnnot* annot =
      Reader_FindItemAnnot(annot_ ? annot_->GetOwnerPage() : nullptr, item);
  if (!annot) return;
  CKL_DateTime old_date;
  annot->GetModifiedDate(old_date);
  uint32_t old_color = 0;
  annot->GetColor(old_color);
  const uint32_t color = NotifyColorOfWidget(item->GetBkColor());
  annot->SetColor(color, 0);
  const CKL_DateTime now;
  annot->SetModifiedDate(now);
  if (RecordingUndo()) {
    auto* undo = new CReader_ReplyUndoItem(annot, page_view_);
    undo->SetColors(old_color, color);
    undo->SetDates(old_date, now);
    Record(undo);
  }
  if (CReader_MarkupPopup* popup = annot_->GetPopupPart()) popup->RepaintVisibleWnd(page_view_);
}

void CReader_PopupNotify::OnSetContents(CPWL_NoteItemAccess* item) {
  if (!item || !annot_) return;
  const CKL_WideString text = item->GetContents();
  CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app_);
  if (item->GetParentItem()) {
    CReader_MarkupAnnot* reply = Reader_FindItemAnnot(annot_->GetOwnerPage(), item);
    const CKL_WideString old_text = reply ? reply->GetContents() : CKL_WideString();
    // Nothing changed: nothing is written, recorded or marked.
    if (!reply || old_text == text) return;
    CKL_DateTime old_date;
    reply->GetModifiedDate(old_date);
    reply->SetContents(text);
    const CKL_DateTime now;
    reply->SetModifiedDate(now);
    const SYSTEMTIME local = NotifyLocalDate(now);
    item->SetDateTime(local, Reader_FormatSystemTime(app_, local));
    if (RecordingUndo()) {
      auto* undo = new CReader_ReplyUndoItem(reply, page_view_);
      undo->SetTexts(old_text, text);
      undo->SetDates(old_date, now);
      Record(undo);
    }
    if (panel) panel->UpdateAnnot(reply, 1);
  } else {
    const CKL_WideString old_text = annot_->GetContents();
    // The note's edit breaks lines with CR LF; a file's bare LF is the
    // same text.
    if (Reader_NoteTextOfContents(old_text) == text) return;
    CKL_DateTime old_date;
    annot_->GetModifiedDate(old_date);
    annot_->SetContents(text);
    const CKL_DateTime now;
    annot_->SetModifiedDate(now);
    annot_->ResetAppearance();
    annot_->ClearCachedAppearance();
    annot_->NotifyChanged();
    if (panel) panel->UpdateAnnot(annot_, 1);
    if (RecordingUndo()) {
      auto* undo = new CReader_ReplyUndoItem(annot_, page_view_);
      undo->SetTexts(old_text, text);
      undo->SetDates(old_date, now);
      Record(undo);
    }
  }
  if (CReader_MarkupPopup* popup = annot_->GetPopupPart()) {
    popup->RefreshWndDate(page_view_);
    popup->RepaintVisibleWnd(page_view_);
  }
  if (CReader_Document* document = GetDocument()) document->SetChangeMark();
}

void CReader_PopupNotify::OnPopupMenu(CPWL_NoteItemAccess* item, KL_INT32 x, KL_INT32 y) {
  ShowItemMenu(item, x, y);
}

void CReader_PopupNotify::OnPopupMenu(KL_INT32 x, KL_INT32 y) { ShowAnnotMenu(x, y); }
