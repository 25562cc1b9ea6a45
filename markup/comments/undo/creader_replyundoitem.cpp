#include "markup/comments/undo/creader_replyundoitem.h"

#include <algorithm>
#include <deque>
#include <set>

#include "annot/modules/creader_propertybox.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "markup/base/comments/creader_popupwndcontroller.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/base/panels/creader_annotlistpanel.h"
#include "markup/base/reader_datetimetext.h"
#include "markup/comments/services/reader_commentservices.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "widgets/cpwl_color.h"
#include "widgets/cpwl_noteitem.h"

namespace replyundo_detail {

enum : uint32_t {
  kTextEditPopup = 22597,
  kTextCreateReply = 22598,
  kTextDeleteReply = 22599,
  kTextEditReply = 22600,
  kTextChangeReplyColor = 22601,
};

CPWL_Color ReplyWidgetColor(uint32_t color) {
  return CPWL_Color(PWL_COLORTYPE_RGB, static_cast<float>(color & 0xFF) / 255.0f,
                    static_cast<float>((color >> 8) & 0xFF) / 255.0f,
                    static_cast<float>((color >> 16) & 0xFF) / 255.0f);
}

SYSTEMTIME ReplyLocalDate(const CKL_DateTime& date) {
  SYSTEMTIME local{};
  if (!Reader_DateTimeToLocal(date, local)) date.ToSystemTime(local);
  return local;
}

CReader_PageView* ReplyCurrentPageView(CReader_Page* page) {
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  CReader_DocView* view = document ? document->GetCurrentView() : nullptr;
  return view ? page->GetPageViewOfDocView(view) : nullptr;
}

CReader_AnnotListPanel* ReplyPanel(CReader_Page* page) {
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  return Reader_GetMarkupPanel(document ? document->GetApp() : nullptr);
}

// The annotation's appearance, its cached picture and every view's copy.
void ReplyChanged(CReader_MarkupAnnot* annot) {
  annot->ResetAppearance();
  annot->ClearCachedAppearance();
  annot->NotifyChanged();
}

// The reply's own popup annotation: the one its "Popup" names whose
// "Parent" names the reply back or nothing. A popup another comment owns
// stays.
CPDF_Dictionary* OwnPopup(const CPDF_Dictionary* dict) {
  CPDF_Dictionary* popup = dict ? dict->GetDict("Popup") : nullptr;
  return Reader_IsOwnPopup(dict, popup) ? popup : nullptr;
}

// A reply put back on its page brings back what its deletion did to its
// popup: a popup taken off goes back to the page that listed it, one handed
// on to another comment names the reply again.
void PutBackPopup(CReader_Page* page, CReader_MarkupAnnot* reply, CReader_TakenPopups* taken,
                  CReader_AnnotUndoItem::Places* places) {
  CPDF_Dictionary* dict = reply->GetAnnotDict();
  if (auto it = taken->find(dict); it != taken->end()) {
    Reader_PutBackTakenPopup(page, dict, &it->second, places);
    taken->erase(it);
  }
  CPDF_Dictionary* popup = OwnPopup(dict);
  if (popup && !reply->GetPopupPart()) reply->CreatePopupPart(popup);
}

}  // namespace replyundo_detail

using namespace replyundo_detail;

CReader_MarkupAnnot* Reader_FindItemAnnot(CReader_Page* page, CPWL_NoteItemAccess* item) {
  void* bound = item ? item->GetPrivateData() : nullptr;
  if (!page || !bound) return nullptr;
  for (CReader_Annot* annot : page->GetAnnotObjects()) {
    auto* markup = dynamic_cast<CReader_MarkupAnnot*>(annot);
    if (markup && static_cast<void*>(markup) == bound) return markup;
  }
  return nullptr;
}

void Reader_DeleteReplyTree(CReader_Page* page, CReader_MarkupAnnot* reply,
                            const CPDF_Dictionary* keep, CReader_TakenPopups* taken_popups) {
  CPDF_Dictionary* top = reply ? reply->GetAnnotDict() : nullptr;
  if (!page || !top || top == keep) return;
  std::deque<CPDF_Dictionary*> queue{top};
  std::set<const CPDF_Dictionary*> queued{top};
  while (!queue.empty()) {
    CPDF_Dictionary* dict = queue.front();
    queue.pop_front();
    CReader_Annot* annot = page->FindAnnotByDict(dict);
    if (!annot) continue;
    if (CPDF_Annotation* core = annot->GetCoreAnnot()) {
      for (KL_INT32 n = 0; n < core->CountIRTNotes(); ++n) {
        CPDF_Annotation* child = core->GetIRTNote(n);
        CPDF_Dictionary* child_dict = child ? child->GetAnnotDict() : nullptr;
        if (!child_dict || child_dict == keep || queued.count(child_dict) ||
            !page->FindAnnotByDict(child_dict))
          continue;
        queued.insert(child_dict);
        queue.push_back(child_dict);
      }
    }
    // The reply's own popup goes with it, so that no popup is left naming
    // an annotation that is gone, unless another comment still shows it.
    if (auto* markup = dynamic_cast<CReader_MarkupAnnot*>(annot)) {
      CReader_AnnotUndoItem::TakenPopup taken =
          Reader_TakeOwnPopup(page, markup, dict->GetDict("Popup"));
      if (taken_popups && (taken.dict || taken.handed)) (*taken_popups)[dict] = taken;
    }
    page->DeleteAnnot(annot);
  }
}

CReader_MarkupAnnot* Reader_FindThreadRoot(CReader_Page* page, CPDF_Dictionary* dict) {
  if (!page || !dict) return nullptr;
  std::set<const CPDF_Dictionary*> seen{dict};
  for (int32_t step = 0; step < CReader_MarkupAnnot::kMaxRelationDepth; ++step) {
    CPDF_Dictionary* target = dict->GetDict("IRT");
    if (!target || dict->GetStringDefault("RT", "R") != "R" || dict->HasKey("State")) break;
    // A chain that comes back to itself ends before the repeat.
    if (!seen.insert(target).second) break;
    dict = target;
  }
  return CReader_MarkupAnnot::FromDict(page, dict);
}

CReader_ReplyUndoItem::CReader_ReplyUndoItem(CReader_MarkupAnnot* annot,
                                             CReader_PageView* page_view) {
  if (!annot) return;
  dict_ = annot->GetAnnotDict();
  page_ = annot->GetOwnerPage();
  KeepRootEntries(dict_);
  Snapshot(dict_, page_view);
  CPWL_NoteItemAccess* item = FindNoteItemAnywhere(dict_, page_view);
  CPWL_NoteItemAccess* parent = item ? item->GetParentItem() : nullptr;
  if (!parent) return;
  CPWL_NoteItemAccess* before = nullptr;
  for (KL_INT32 i = 0; i < parent->CountSubItems(); ++i) {
    CPWL_NoteItemAccess* sub = parent->GetSubItems(i);
    if (sub == item) break;
    before = sub;
  }
  if (CReader_MarkupAnnot* previous = Reader_FindItemAnnot(page_, before))
    previous_ = previous->GetAnnotDict();
}

IReader_App* CReader_ReplyUndoItem::App() const {
  CReader_Document* document = page_ ? page_->GetDocument() : nullptr;
  return document ? document->GetApp() : nullptr;
}

void CReader_ReplyUndoItem::KeepRootEntries(CPDF_Dictionary* dict) {
  if (!dict) return;
  kept_ = true;
  had_flags_ = dict->HasKey("F");
  flags_ = dict->GetInteger("F");
  had_rt_ = dict->HasKey("RT");
  rt_ = dict->GetString("RT");
  irt_ = dict->GetDict("IRT");
}

void CReader_ReplyUndoItem::RestoreRootEntries(CPDF_Dictionary* dict) const {
  if (!dict || !kept_) return;
  if (had_flags_)
    dict->PutInteger("F", flags_);
  else
    dict->Remove("F");
  if (had_rt_)
    dict->PutName("RT", rt_);
  else
    dict->Remove("RT");
}

void CReader_ReplyUndoItem::Undo() {
  Apply(true);
  RefreshPropertyBox();
}

void CReader_ReplyUndoItem::Redo() {
  Apply(false);
  RefreshPropertyBox();
}

void CReader_ReplyUndoItem::RefreshPropertyBox() {
  CReader_PropertyBox* box = Reader_GetPropertyBox(App());
  if (box && box->IsVisible() && box->GetCurrentKind() == 0) box->Update(0);
}

CKL_WideString CReader_ReplyUndoItem::GetCaption() {
  switch (kind_) {
    case kReplyUndoCreate:
      return Reader_LoadCommentString(App(), kTextCreateReply);
    case kReplyUndoDelete:
      return Reader_LoadCommentString(App(), kTextDeleteReply);
    case kReplyUndoText:
      return Reader_LoadCommentString(App(), root_.parent ? kTextEditReply : kTextEditPopup);
    case kReplyUndoColor:
      return Reader_LoadCommentString(App(), kTextChangeReplyColor);
    default:
      return {};
  }
}

void CReader_ReplyUndoItem::Release() {
  // Breadth first: a deep thread never recurses through its destructors.
  std::deque<std::unique_ptr<CReader_ReplyNode>> queue;
  for (auto& child : root_.children) queue.push_back(std::move(child));
  root_.children.clear();
  if (parent_node_) queue.push_back(std::move(parent_node_));
  while (!queue.empty()) {
    std::unique_ptr<CReader_ReplyNode> node = std::move(queue.front());
    queue.pop_front();
    for (auto& child : node->children) queue.push_back(std::move(child));
    node->children.clear();
  }
  delete this;
}

void CReader_ReplyUndoItem::SetCreate() {
  kind_ = kReplyUndoCreate;
  places_ = Reader_RecordPlaces(page_);
}

void CReader_ReplyUndoItem::SetDelete() {
  kind_ = kReplyUndoDelete;
  places_ = Reader_RecordPlaces(page_);
}

void CReader_ReplyUndoItem::SetColors(uint32_t old_color, uint32_t new_color) {
  kind_ = kReplyUndoColor;
  colors_.Set(old_color, new_color);
}

void CReader_ReplyUndoItem::SetTexts(const CKL_WideString& old_text,
                                     const CKL_WideString& new_text) {
  kind_ = kReplyUndoText;
  texts_.Set(old_text, new_text);
}

void CReader_ReplyUndoItem::SetDates(const CKL_DateTime& old_date, const CKL_DateTime& new_date) {
  dates_.Set(old_date, new_date);
  dates_recorded_ = 1;
}

CReader_MarkupAnnot* CReader_ReplyUndoItem::FindThreadRoot(CPDF_Dictionary* dict) {
  return Reader_FindThreadRoot(page_, dict);
}

CPWL_NoteItemAccess* CReader_ReplyUndoItem::FindNoteItem(CPDF_Dictionary* dict,
                                                         CReader_PageView* page_view) {
  if (!page_view) page_view = ReplyCurrentPageView(page_);
  if (!page_view || !dict) return nullptr;
  CReader_MarkupAnnot* root = FindThreadRoot(dict);
  CReader_MarkupPopup* popup = root ? root->GetPopup(true) : nullptr;
  if (!popup) return nullptr;
  // A window made now must show the replies to be searched: the popup
  // makes and fills its windows (all of them for a view not shown).
  if (!popup->GetWndRecord(page_view)) popup->UpdateWnd(page_view->IsShown() ? page_view : nullptr);
  CReader_PopupWndController* window = popup->GetWnd(page_view);
  CPWL_NoteItemAccess* top = window ? window->GetOwnItem() : nullptr;
  CReader_MarkupAnnot* target = CReader_MarkupAnnot::FromDict(page_, dict);
  if (!top || !target) return nullptr;
  std::deque<CPWL_NoteItemAccess*> queue{top};
  while (!queue.empty()) {
    CPWL_NoteItemAccess* item = queue.front();
    queue.pop_front();
    if (item->GetPrivateData() == static_cast<void*>(target)) return item;
    for (KL_INT32 i = 0; i < item->CountSubItems(); ++i)
      if (CPWL_NoteItemAccess* sub = item->GetSubItems(i)) queue.push_back(sub);
  }
  return nullptr;
}

CPWL_NoteItemAccess* CReader_ReplyUndoItem::FindNoteItemAnywhere(CPDF_Dictionary* dict,
                                                                 CReader_PageView* page_view) {
  if (CPWL_NoteItemAccess* item = FindNoteItem(dict, page_view)) return item;
  for (int32_t i = page_ ? page_->CountPageViews() - 1 : -1; i >= 0; --i) {
    CReader_PageView* view = page_->GetPageView(i);
    if (view == page_view) continue;
    if (CPWL_NoteItemAccess* item = FindNoteItem(dict, view)) return item;
  }
  return nullptr;
}

void CReader_ReplyUndoItem::Snapshot(CPDF_Dictionary* dict, CReader_PageView* page_view) {
  CPWL_NoteItemAccess* item = FindNoteItemAnywhere(dict, page_view);
  if (!item) {
    // No window shows it: the reply alone, put back by its "IRT".
    root_.dict = dict;
    return;
  }
  if (CPWL_NoteItemAccess* parent = item->GetParentItem()) {
    parent_node_ = std::make_unique<CReader_ReplyNode>();
    CReader_MarkupAnnot* parent_annot = Reader_FindItemAnnot(page_, parent);
    if (!parent_annot) parent_annot = FindThreadRoot(dict);
    parent_node_->dict = parent_annot ? parent_annot->GetAnnotDict() : nullptr;
    // The embedded root is the parent's one child; the item owns it, not
    // the parent node.
    root_.parent = parent_node_.get();
  }
  SnapshotChildren(&root_, item, 0);
}

void CReader_ReplyUndoItem::SnapshotChildren(CReader_ReplyNode* node, CPWL_NoteItemAccess* item,
                                             int32_t depth) {
  CReader_MarkupAnnot* annot = Reader_FindItemAnnot(page_, item);
  node->dict = annot ? annot->GetAnnotDict() : nullptr;
  if (depth + 1 >= CReader_MarkupAnnot::kMaxRelationDepth) return;
  for (KL_INT32 i = 0; i < item->CountSubItems(); ++i) {
    CPWL_NoteItemAccess* sub = item->GetSubItems(i);
    if (!sub) continue;
    auto child = std::make_unique<CReader_ReplyNode>();
    child->parent = node;
    SnapshotChildren(child.get(), sub, depth + 1);
    node->children.push_back(std::move(child));
  }
}

void CReader_ReplyUndoItem::DeleteReplies() {
  taken_popups_.clear();
  CPDF_Dictionary* target = root_.dict ? root_.dict : dict_;
  CReader_MarkupAnnot* root = FindThreadRoot(target);
  CPWL_NoteItemAccess* item = FindNoteItem(target, nullptr);
  CReader_AnnotListPanel* panel = ReplyPanel(page_);
  if (!item) {
    CReader_MarkupAnnot* reply = CReader_MarkupAnnot::FromDict(page_, target);
    if (!reply) return;
    KeepRootEntries(target);
    if (panel) panel->RemoveAnnot(reply, 1);
    if (root && root != reply) root->DetachReply(reply);
    Reader_DeleteReplyTree(page_, reply, root ? root->GetAnnotDict() : nullptr, &taken_popups_);
    return;
  }
  CPWL_NoteItemAccess* parent_item = item->GetParentItem();
  CReader_MarkupAnnot* parent = Reader_FindItemAnnot(page_, parent_item);
  if (!parent) parent = root;
  CReader_MarkupAnnot* reply = Reader_FindItemAnnot(page_, item);
  if (!reply) return;
  KeepRootEntries(reply->GetAnnotDict());
  if (panel) panel->RemoveAnnot(reply, 1);
  if (parent && parent != reply) parent->DetachReply(reply);
  CReader_MarkupPopup* popup = root ? root->GetPopup(true) : nullptr;
  // The item goes first, with the windows' notifications off: the windows
  // must not take its removal for a deletion the user asked for, and no
  // item may keep the deleted annotation.
  if (parent_item) {
    if (popup) popup->SetWndRedraw(false, nullptr);
    parent_item->DeleteSubItem(item);
    if (popup) popup->SetWndRedraw(true, nullptr);
  }
  Reader_DeleteReplyTree(page_, reply, root ? root->GetAnnotDict() : nullptr, &taken_popups_);
  if (CReader_MarkupPopup* parent_popup =
          parent && parent != root ? parent->GetPopupPart() : nullptr) {
    parent->RebuildRelations();
    parent_popup->RebuildWndItems(nullptr);
  }
  if (!root || !popup) return;
  root->RebuildRelations();
  popup->RebuildWndItems(nullptr);
  if (AnyPageViewVisible())
    popup->ShowWnd(Reader_IsCommentShown(root) && popup->GetOpen(), nullptr);
}

void CReader_ReplyUndoItem::RestoreReplies() {
  if (!page_ || !root_.dict || CReader_MarkupAnnot::FromDict(page_, root_.dict)) return;
  CPDF_Dictionary* parent_dict = root_.parent ? root_.parent->dict : nullptr;
  CPDF_Dictionary* after = previous_;
  if (!root_.parent) {
    // Recorded without its note item: the reply goes back under the
    // annotation its own "IRT" named, as its last reply.
    parent_dict = irt_;
    CReader_MarkupAnnot* named = CReader_MarkupAnnot::FromDict(page_, parent_dict);
    if (!named) return;
    CReader_MarkupAnnot* last = named->GetReply(named->CountReplies());
    after = last ? last->GetAnnotDict() : nullptr;
  }
  CReader_MarkupAnnot* parent = nullptr;
  if (CPWL_NoteItemAccess* item = FindNoteItemAnywhere(parent_dict, nullptr))
    parent = Reader_FindItemAnnot(page_, item);
  if (!parent) parent = CReader_MarkupAnnot::FromDict(page_, parent_dict);
  CReader_MarkupAnnot* root = FindThreadRoot(parent_dict);
  if (!parent) return;
  Reader_KeepPlacesTaken(page_, &places_);
  CReader_MarkupAnnot* reply =
      parent->InsertReply(root_.dict, after, Reader_PlaceOf(&places_, root_.dict));
  if (!reply) return;
  PutBackPopup(page_, reply, &taken_popups_, &places_);
  RestoreRootEntries(root_.dict);
  CReader_AnnotListPanel* panel = ReplyPanel(page_);
  if (panel) panel->AddAnnot(reply, 1, 1);
  RestoreNodes(reply, &root_);
  if (CReader_MarkupPopup* popup = root ? root->GetPopup(true) : nullptr) {
    root->RebuildRelations();
    popup->RebuildWndItems(nullptr);
    popup->ShowWnd(Reader_IsCommentShown(root) && popup->GetOpen(), nullptr);
  }
  // In a crafted cycle the walk can end away from the parent, whose own
  // windows show the reply too.
  if (CReader_MarkupPopup* popup = parent != root ? parent->GetPopupPart() : nullptr) {
    parent->RebuildRelations();
    popup->RebuildWndItems(nullptr);
  }
  if (dates_recorded_ && dates_.old_value != dates_.new_value)
    reply->SetModifiedDate(dates_.old_value);
}

void CReader_ReplyUndoItem::RestoreNodes(CReader_MarkupAnnot* annot, CReader_ReplyNode* node) {
  CReader_AnnotListPanel* panel = ReplyPanel(page_);
  for (const auto& child : node->children) {
    // A dictionary the page holds already is not added a second time.
    if (!child->dict || CReader_MarkupAnnot::FromDict(page_, child->dict)) continue;
    CReader_MarkupAnnot* reply =
        annot->AttachReply(child->dict, Reader_PlaceOf(&places_, child->dict));
    if (!reply) continue;
    PutBackPopup(page_, reply, &taken_popups_, &places_);
    if (panel) panel->AddAnnot(reply, 1, 1);
    RestoreNodes(reply, child.get());
  }
}

void CReader_ReplyUndoItem::Apply(bool undo) {
  switch (kind_) {
    case kReplyUndoCreate:
      if (undo)
        DeleteReplies();
      else
        RestoreReplies();
      SyncReplySubjects();
      break;
    case kReplyUndoDelete:
      if (undo)
        RestoreReplies();
      else
        DeleteReplies();
      SyncReplySubjects();
      break;
    case kReplyUndoText:
      ApplyText(undo);
      return;
    case kReplyUndoColor:
      ApplyColor(undo);
      break;
    default:
      return;
  }
  if (CReader_Document* document = page_ ? page_->GetDocument() : nullptr)
    document->SetChangeMark();
}

void CReader_ReplyUndoItem::ApplyText(bool undo) {
  CReader_Document* document = page_ ? page_->GetDocument() : nullptr;
  CPDF_Dictionary* dict = root_.dict ? root_.dict : dict_;
  CPWL_NoteItemAccess* item = FindNoteItem(dict, nullptr);
  const CKL_WideString& text = texts_.For(undo);
  const CKL_DateTime& date = dates_.For(undo);
  CReader_MarkupPopup* popup = nullptr;
  if (item) {
    if (CReader_MarkupAnnot* shown = Reader_FindItemAnnot(page_, item)) {
      shown->SetContents(text);
      ReplyChanged(shown);
    }
    CReader_MarkupAnnot* root = FindThreadRoot(dict);
    popup = root ? root->GetPopup(true) : nullptr;
  }
  if (popup) {
    const SYSTEMTIME local = ReplyLocalDate(date);
    popup->SetWndRedraw(false, nullptr);
    item->SetContents(text);
    item->SetDateTime(local, Reader_FormatSystemTime(App(), local));
    popup->SetWndRedraw(true, nullptr);
    CReader_PageView* page_view = ReplyCurrentPageView(page_);
    if (!page_view) return;
    popup->SyncWndsFrom(page_view);
    if (CReader_MarkupAnnot* annot = CReader_MarkupAnnot::FromDict(page_, dict)) {
      annot->SetContents(text);
      if (dates_recorded_) annot->SetModifiedDate(date);
      ReplyChanged(annot);
      if (CReader_AnnotListPanel* panel = ReplyPanel(page_)) panel->UpdateAnnot(annot, 1);
    }
  }
  if (document) document->SetChangeMark();
}

void CReader_ReplyUndoItem::ApplyColor(bool undo) {
  CPDF_Dictionary* dict = root_.dict ? root_.dict : dict_;
  CPWL_NoteItemAccess* item = FindNoteItem(dict, nullptr);
  if (!item) return;
  const uint32_t color = colors_.For(undo);
  const CKL_DateTime& date = dates_.For(undo);
  const SYSTEMTIME local = ReplyLocalDate(date);
  CReader_MarkupAnnot* root = FindThreadRoot(dict);
  CReader_MarkupPopup* popup = root ? root->GetPopupPart() : nullptr;
  if (popup) popup->SetWndRedraw(false, nullptr);
  item->SetBkColor(ReplyWidgetColor(color));
  item->SetDateTime(local, Reader_FormatSystemTime(App(), local));
  if (popup) popup->SetWndRedraw(true, nullptr);
  if (CReader_MarkupAnnot* annot = CReader_MarkupAnnot::FromDict(page_, dict)) {
    annot->SetColor(color, 0);
    if (dates_recorded_) annot->SetModifiedDate(date);
    ReplyChanged(annot);
    if (CReader_AnnotListPanel* panel = ReplyPanel(page_)) panel->UpdateAnnot(annot, 1);
  }
}

void CReader_ReplyUndoItem::SyncReplySubjects() {
  if (!page_) return;
  CReader_MarkupAnnot* root = FindThreadRoot(root_.dict ? root_.dict : dict_);
  if (!root && root_.parent) root = FindThreadRoot(root_.parent->dict);
  CReader_MarkupPopup* popup = root ? root->GetPopupPart() : nullptr;
  if (!popup) return;
  CReader_AnnotListPanel* panel = ReplyPanel(page_);
  for (int32_t i = 0; i < page_->CountPageViews(); ++i) {
    CReader_MarkupPopup::WindowRecord* record = popup->GetWndRecord(page_->GetPageView(i));
    CPWL_NoteItemAccess* top =
        record && record->controller ? record->controller->GetOwnItem() : nullptr;
    if (!top) continue;
    std::deque<CPWL_NoteItemAccess*> queue{top};
    while (!queue.empty()) {
      CPWL_NoteItemAccess* item = queue.front();
      queue.pop_front();
      for (KL_INT32 n = 0; n < item->CountSubItems(); ++n)
        if (CPWL_NoteItemAccess* sub = item->GetSubItems(n)) queue.push_back(sub);
      CReader_MarkupAnnot* reply =
          item->GetParentItem() ? Reader_FindItemAnnot(page_, item) : nullptr;
      if (!reply) continue;
      const CKL_WideString label = item->GetSubjectName();
      CKL_WideString subject;
      reply->GetSubject(subject);
      if (label == subject) continue;
      reply->SetSubject(label);
      if (panel) panel->UpdateAnnot(reply, 1);
    }
  }
}

bool CReader_ReplyUndoItem::AnyPageViewVisible() {
  for (int32_t i = page_ ? page_->CountPageViews() - 1 : -1; i >= 0; --i) {
    CReader_PageView* view = page_->GetPageView(i);
    if (view && view->IsShown()) return true;
  }
  return false;
}
