// The reply menu of a popup window's note items and the commands it runs,
// and the annotation context menu of the window.
#include <memory>
#include <vector>

#include "annot/annots/creader_annothandlermgr.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/chrome/creader_builtinresdata.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "base/ckl_datetime.h"
#include "dialogs/creader_colorpickerpopup.h"
#include "markup/base/comments/creader_popupwndcontroller.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/base/panels/creader_annotlistpanel.h"
#include "markup/base/reader_datetimetext.h"
#include "markup/comments/popup/creader_popupnotify.h"
#include "markup/comments/services/reader_commentservices.h"
#include "markup/comments/undo/creader_annotundoitem.h"
#include "markup/comments/undo/creader_markuppropundoitem.h"
#include "markup/comments/undo/creader_replyundoitem.h"
#include "markup/comments/undo/creader_setstatusundoitem.h"
#include "markupannot_ids.h"
#include "platform/framework/fw_wnd.h"
#include "platform/win/win.h"
#include "widgets/cpwl_color.h"

namespace popupnotify_menu {

enum : uint32_t {
  kTextSetStatus = 22590,
  kPickerTemplate = 22558,
  kTextOtherColor = 22724,
  kTextNoColor = 22725,
};

struct StatusCommand {
  uint32_t command;
  const char* state;
};
constexpr StatusCommand kStatusCommands[] = {
    {kReplyCmdStatusNone, "None"},           {kReplyCmdStatusAccepted, "Accepted"},
    {kReplyCmdStatusRejected, "Rejected"},   {kReplyCmdStatusCancelled, "Cancelled"},
    {kReplyCmdStatusCompleted, "Completed"},
};
constexpr uint32_t kGatedCommands[] = {
    kReplyCmdReply,           kReplyCmdDelete,          kReplyCmdColor,
    kReplyCmdStatusNone,      kReplyCmdStatusAccepted,  kReplyCmdStatusRejected,
    kReplyCmdStatusCancelled, kReplyCmdStatusCompleted, kReplyCmdMark,
    kReplyCmdUnmark,
};

struct ReplyMenuPackRelease {
  void operator()(CReader_ResourcePack* pack) const { pack->Release(); }
};

CPWL_Color MenuWidgetColor(uint32_t color) {
  return CPWL_Color(PWL_COLORTYPE_RGB, static_cast<float>(color & 0xFF) / 255.0f,
                    static_cast<float>((color >> 8) & 0xFF) / 255.0f,
                    static_cast<float>((color >> 16) & 0xFF) / 255.0f);
}

// One note item made in another window of the comment for a reply made in
// this one: bound to the same reply and showing what the first shows.
void CopyNewItem(IReader_App* app, CPWL_NoteItemAccess* to, CPWL_NoteItemAccess* from,
                 void* reply) {
  to->SetPrivateData(reply);
  to->SetBkColor(from->GetBkColor());
  to->SetAuthorName(from->GetAuthorName());
  to->SetSubjectName(from->GetSubjectName());
  to->SetContents(from->GetContents());
  const SYSTEMTIME date = from->GetDateTime();
  to->SetDateTime(date, Reader_FormatSystemTime(app, date));
}

}  // namespace popupnotify_menu

using namespace popupnotify_menu;

void CReader_PopupNotify::SetOtherWndsNotify(bool enabled) {
  CReader_MarkupPopup* popup = annot_ ? annot_->GetPopupPart() : nullptr;
  CReader_Page* page = annot_ ? annot_->GetOwnerPage() : nullptr;
  if (!popup || !page) return;
  for (int32_t i = 0; i < page->CountPageViews(); ++i) {
    CReader_PageView* view = page->GetPageView(i);
    CReader_MarkupPopup::WindowRecord* record =
        view != page_view_ ? popup->GetWndRecord(view) : nullptr;
    if (record && record->controller) record->controller->SetNotifyEnabled(enabled ? 1 : 0);
  }
}

void CReader_PopupNotify::ShowItemMenu(CPWL_NoteItemAccess* item, KL_INT32 x, KL_INT32 y) {
  if (!item || !annot_ || !app_) return;
  CReader_CompiledResData data(markupannot_pack());
  std::unique_ptr<CReader_ResourcePack, ReplyMenuPackRelease> pack(
      CReader_ResourcePack::Create(&data));
  HMENU loaded = pack ? pack->LoadMenu(kReplyMenuId) : nullptr;
  if (!loaded) return;
  app_->TranslateMenu(pack.get(), loaded, kReplyMenuId);
  HMENU menu = GetSubMenu(loaded, 0);
  if (!menu) {
    DestroyMenu(loaded);
    return;
  }
  const UINT enable = CanModify() && !annot_->IsLocked() ? MF_ENABLED : MF_GRAYED | MF_DISABLED;
  for (uint32_t command : kGatedCommands) EnableMenuItem(menu, command, MF_BYCOMMAND | enable);
  CReader_MarkupAnnot* target = Reader_FindItemAnnot(annot_->GetOwnerPage(), item);
  if (!target) target = annot_;
  const CKL_ByteString review = target->GetCurrentState("Review");
  for (const StatusCommand& status : kStatusCommands)
    if (review == status.state) CheckMenuItem(menu, status.command, MF_BYCOMMAND | MF_CHECKED);
  const bool marked = target->GetCurrentState("Marked") == "Marked";
  DeleteMenu(menu, marked ? kReplyCmdMark : kReplyCmdUnmark, MF_BYCOMMAND);
  const uint32_t command =
      app_->TrackPopupMenu(menu, x, y, 1, page_view_ ? page_view_->GetWindowHandle() : nullptr, 0);
  DestroyMenu(loaded);
  if (command) RunReplyCommand(item, command, x, y);
}

void CReader_PopupNotify::RunReplyCommand(CPWL_NoteItemAccess* item, uint32_t command, KL_INT32 x,
                                          KL_INT32 y) {
  if (!item || !annot_) return;
  switch (command) {
    case kReplyCmdReply:
      ReplyToItem(item);
      return;
    case kReplyCmdDelete:
      DeleteItem(item);
      return;
    case kReplyCmdMark:
      SetCheckmark(item, "Marked");
      return;
    case kReplyCmdUnmark:
      SetCheckmark(item, "Unmarked");
      return;
    case kReplyCmdColor:
      ChangeColor(item, x, y);
      return;
    default:
      break;
  }
  for (const StatusCommand& status : kStatusCommands)
    if (command == status.command) SetStatus(item, status.state);
}

void CReader_PopupNotify::ReplyToItem(CPWL_NoteItemAccess* item) {
  CReader_Page* page = annot_->GetOwnerPage();
  CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app_);
  // The pending edit of the item is committed first, as its own step.
  if (CReader_MarkupAnnot* edited = Reader_FindItemAnnot(page, item)) {
    const CKL_WideString text = item->GetContents();
    const CKL_WideString old_text = edited->GetContents();
    const bool same =
        item->GetParentItem() ? old_text == text : Reader_NoteTextOfContents(old_text) == text;
    if (!same) {
      CKL_DateTime old_date;
      edited->GetModifiedDate(old_date);
      const CKL_DateTime now;
      if (RecordingUndo()) {
        auto* undo = new CReader_ReplyUndoItem(edited, page_view_);
        undo->SetTexts(old_text, text);
        undo->SetDates(old_date, now);
        Record(undo);
      }
      edited->SetModifiedDate(now);
      edited->SetContents(text);
      if (panel) panel->UpdateAnnot(edited, 1);
    }
  }
  CPWL_NoteItemAccess* sub = item->CreateSubItem();
  if (!sub) return;
  CReader_MarkupPopup* popup = annot_->GetPopupPart();
  if (popup) popup->SetWndRedraw(false, page_view_);
  SetOtherWndsNotify(false);
  uint32_t color = 0;
  annot_->GetColor(color);
  CKL_WideString author;
  annot_->GetTitle(author);
  sub->SetBkColor(MenuWidgetColor(color ^ 0xAAAAAA));
  sub->SetAuthorName(author);
  if (CReader_MarkupAnnot* reply = Reader_FindItemAnnot(page, sub)) {
    reply->SetColor(color ^ 0xAAAAAA, 0);
    reply->SetTitle(sub->GetAuthorName());
    reply->SetSubject(sub->GetSubjectName());
    reply->SetContents(sub->GetContents());
    const SYSTEMTIME date = Reader_CommentShownDate(reply);
    sub->SetDateTime(date, Reader_FormatSystemTime(app_, date));
    auto* undo = new CReader_ReplyUndoItem(reply, page_view_);
    undo->SetCreate();
    Record(undo);
    if (panel) panel->AddAnnot(reply, 1, 1);
    // The same reply in the comment's windows of the other page views.
    for (int32_t i = 0; popup && i < page->CountPageViews(); ++i) {
      CReader_PageView* view = page->GetPageView(i);
      CReader_MarkupPopup::WindowRecord* record =
          view != page_view_ ? popup->GetWndRecord(view) : nullptr;
      CPWL_NoteItemAccess* own =
          record && record->controller ? record->controller->GetOwnItem() : nullptr;
      CPWL_NoteItemAccess* same = own ? Reader_FindNoteItem(own, item->GetPrivateData()) : nullptr;
      if (CPWL_NoteItemAccess* copy = same ? same->CreateSubItem() : nullptr)
        CopyNewItem(app_, copy, sub, reply);
    }
  }
  if (popup) {
    popup->RepaintVisibleWnd(nullptr);
    popup->SetWndRedraw(true, page_view_);
  }
  SetOtherWndsNotify(true);
  // The user types the new reply next: its edit takes the keyboard.
  if (popup) popup->FocusWndItem(sub, page_view_);
}

void CReader_PopupNotify::DeleteItem(CPWL_NoteItemAccess* item) {
  CPWL_NoteItemAccess* parent = item->GetParentItem();
  if (!parent) return;
  CReader_Page* page = annot_->GetOwnerPage();
  CReader_MarkupPopup* popup = annot_->GetPopupPart();
  // The other windows' items of the reply, found while the reply is still
  // there to be matched.
  std::vector<CPWL_NoteItemAccess*> others;
  for (int32_t i = 0; popup && page && i < page->CountPageViews(); ++i) {
    CReader_PageView* view = page->GetPageView(i);
    CReader_MarkupPopup::WindowRecord* record =
        view != page_view_ ? popup->GetWndRecord(view) : nullptr;
    CPWL_NoteItemAccess* own =
        record && record->controller ? record->controller->GetOwnItem() : nullptr;
    CPWL_NoteItemAccess* same = own ? Reader_FindNoteItem(own, item->GetPrivateData()) : nullptr;
    if (same && same->GetParentItem()) others.push_back(same);
  }
  SetOtherWndsNotify(false);
  // This window's note reports the removal (OnItemDelete), which records
  // the step and deletes the annotations.
  parent->DeleteSubItem(item);
  for (CPWL_NoteItemAccess* same : others) same->GetParentItem()->DeleteSubItem(same);
  SetOtherWndsNotify(true);
  if (popup) popup->RepaintVisibleWnd(nullptr);
}

void CReader_PopupNotify::SetStatus(CPWL_NoteItemAccess* item, const CKL_ByteString& state) {
  CReader_MarkupAnnot* annot = Reader_FindItemAnnot(annot_->GetOwnerPage(), item);
  if (!annot) annot = annot_;
  CKL_DateTime old_date;
  annot->GetModifiedDate(old_date);
  if (annot->GetCurrentState("Review") == state) return;
  CReader_MarkupAnnot* reply = annot->SetReviewState("Review", state);
  CPDF_Dictionary* reply_dict = reply ? reply->GetAnnotDict() : nullptr;
  if (!reply_dict) return;
  if (CReader_MarkupPopup* popup = annot_->GetPopupPart()) popup->SetWndState(state, nullptr);
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app_))
    panel->SetReviewState(annot, reply_dict, 1);
  CReader_UndoManager* manager = RecordingUndo();
  CReader_Document* document = GetDocument();
  if (manager) manager->BeginGroup(document, Reader_LoadCommentString(app_, kTextSetStatus), 1);
  if (manager) Record(new CReader_SetStatusUndoItem(reply_dict, annot->GetOwnerPage()));
  const CKL_DateTime now;
  annot->SetModifiedDate(now);
  if (manager) {
    auto* dates = new CReader_MarkupPropUndoItem(annot);
    dates->SetDates(old_date, now);
    Record(dates);
    manager->EndGroup(document);
  }
  if (document) document->SetChangeMark();
}

void CReader_PopupNotify::SetCheckmark(CPWL_NoteItemAccess* item, const CKL_ByteString& state) {
  CReader_MarkupAnnot* annot = Reader_FindItemAnnot(annot_->GetOwnerPage(), item);
  if (!annot) annot = annot_;
  CReader_UndoManager* manager = RecordingUndo();
  CReader_Document* document = GetDocument();
  if (manager) manager->BeginGroup(document, Reader_LoadCommentString(app_, kTextSetStatus), 1);
  CKL_DateTime old_date;
  annot->GetModifiedDate(old_date);
  if (annot->GetCurrentState("Marked") != state) {
    CReader_MarkupAnnot* reply = annot->SetReviewState("Marked", state);
    if (reply && reply->GetAnnotDict()) {
      if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app_))
        panel->SetMarked(annot, state == "Marked" ? 1 : 0, 1);
      if (manager)
        Record(new CReader_AnnotUndoItem(reply->GetAnnotDict(), annot->GetOwnerPage(),
                                         kAnnotUndoCreated));
    }
  }
  const CKL_DateTime now;
  annot->SetModifiedDate(now);
  if (manager) {
    auto* dates = new CReader_MarkupPropUndoItem(annot);
    dates->SetDates(old_date, now);
    Record(dates);
    manager->EndGroup(document);
  }
  if (document) document->SetChangeMark();
}

void CReader_PopupNotify::ChangeColor(CPWL_NoteItemAccess* item, KL_INT32 x, KL_INT32 y) {
  auto* app = dynamic_cast<CReader_App*>(app_);
  if (!app) return;
  CReader_CompiledResData data(markupannot_pack());
  const RECT button{x, y, x, y};
  FwWnd* parent = page_view_ ? FwWnd::FromHandle(page_view_->GetWindowHandle()) : nullptr;
  CReader_ColorPickerPopup picker(app, button, parent, 0, &data, kPickerTemplate, kTextNoColor,
                                  kTextOtherColor);
  CPWL_Color current = item->GetBkColor();
  current.ConvertColorType(PWL_COLORTYPE_RGB);
  auto byte = [](float v) {
    return static_cast<uint32_t>(static_cast<int32_t>((v < 0 ? 0 : v > 1 ? 1 : v) * 255.0f));
  };
  picker.SetColor(byte(current.c1) | (byte(current.c2) << 8) | (byte(current.c3) << 16));
  picker.SetNone(0);
  if (picker.DoModal() != IDOK) return;
  // The item reports the new colour through OnSetBkColor.
  item->SetBkColor(MenuWidgetColor(picker.GetColor()));
}

void CReader_PopupNotify::ShowAnnotMenu(KL_INT32 x, KL_INT32 y) {
  if (!annot_ || !page_view_) return;
  if (CReader_MarkupPopup* popup = annot_->GetPopupPart()) popup->ShowWndConnector(false, nullptr);
  if (CReader_Document* document = GetDocument()) {
    document->ClearAnnotSelection();
    document->AddToSelection(annot_);
    if (annot_->IsGroupHead())
      for (int32_t i = 1; i <= annot_->CountGroupMembers(); ++i)
        if (CReader_MarkupAnnot* member = annot_->GetGroupMember(i))
          document->AddToSelection(member);
    document->SetFocusAnnot(annot_);
  }
  int32_t client_x = x;
  int32_t client_y = y;
  page_view_->ScreenToClient(x, y, &client_x, &client_y);
  if (CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(app_))
    manager->ShowContextMenu(page_view_, POINT{client_x, client_y});
}
