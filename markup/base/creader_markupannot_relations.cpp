// Groups, replies and review states of the markup annotation. Relations come
// from "IRT" and "RT" of the page's annotation dictionaries; the three lists
// are caches of them. A crafted file may make "IRT" links run in a circle
// (an annotation replying to itself, two naming each other), so every walk
// keeps the dictionaries it has seen and stops at a repeated one and at
// kMaxRelationDepth.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "app/objects/application/ireader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/reader_docstamps.h"
#include "markup/base/comments/creader_popupwndcontroller.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/base/panels/creader_annotlistpanel.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/interactive/cpdf_annotlist.h"
#include "widgets/cpwl_noteitem.h"

namespace markuprelations_detail {

// Application strings of the state replies' "Contents".
constexpr uint32_t kStateTextFormat = 22731;
struct StateLabel {
  const char* state;
  uint32_t id;
  const char16_t* fallback;
};
constexpr StateLabel kStateLabels[] = {
    {"Accepted", 22726, u"Accepted"},
    {"Rejected", 22727, u"Rejected"},
    {"Cancelled", 22728, u"Cancelled"},
    {"Completed", 22729, u"Completed"},
};
constexpr uint32_t kOtherStateLabel = 22730;
constexpr const char16_t kOtherStateFallback[] = u"None";
constexpr const char16_t kStateTextFallback[] = u"%s set by %s";

// Whether the reply type ("RT", "R" when absent) is the one given. Asked of
// every comment a page loads, selects or deletes: the absent type's default
// is compared, not made, and a name is read in place.
bool IsReplyType(const CPDF_Dictionary* dict, const CKL_ByteStringView& type) {
  const CPDF_Object* value = dict->GetRawValue("RT");
  if (!value) return type == CKL_ByteStringView("R");
  if (const CPDF_Name* name = value->AsName()) return CKL_ByteStringView(name->GetName()) == type;
  return CKL_ByteStringView(value->GetString()) == type;
}

CKL_WideString LoadText(IReader_App* app, uint32_t id, const char16_t* fallback) {
  CKL_WideString text = app ? app->LoadStringFrom(nullptr, id) : CKL_WideString();
  return text.IsEmpty() ? CKL_WideString(fallback) : text;
}

// The format's first two "%s" become the texts, in order; nothing else of it
// is interpreted, so a translated format cannot ask for more arguments.
CKL_WideString FillFormat(const CKL_WideString& format, const CKL_WideString& first,
                          const CKL_WideString& second) {
  CKL_WideString out;
  int used = 0;
  const int length = format.GetLength();
  for (int i = 0; i < length; ++i) {
    if (format[i] == u'%' && i + 1 < length && format[i + 1] == u's' && used < 2) {
      out += used++ == 0 ? first : second;
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

// The page's annotation dictionaries grouped by the dictionary their "IRT"
// names, each group in "Annots" order.
using ChildIndex = std::map<const CPDF_Dictionary*, std::vector<CPDF_Dictionary*>>;
// The other way: each of the page's annotation dictionaries that names one
// by the one it names.
using ParentIndex = std::unordered_map<const CPDF_Dictionary*, const CPDF_Dictionary*>;

ChildIndex BuildChildIndex(CReader_Page* page, ParentIndex& parents) {
  ChildIndex index;
  CPDF_AnnotList* list = page ? page->GetAnnotList() : nullptr;
  if (!list) return index;
  for (KL_INT32 i = 0; i < list->Count(); ++i) {
    CPDF_Annotation* core = list->GetAt(i);
    CPDF_Dictionary* dict = core ? core->GetAnnotDict() : nullptr;
    if (!dict) continue;
    if (const CPDF_Dictionary* parent = dict->GetDict("IRT")) {
      index[parent].push_back(dict);
      parents.emplace(dict, parent);
    }
  }
  return index;
}

void PutIRT(CPDF_Dictionary* dict, CPDF_Dictionary* target, CPDF_IndirectObjectTable* table) {
  // A direct dictionary belongs to its one parent; it cannot be stored a
  // second time, so only indirect targets are named.
  if (!dict || !target || !table || !target->GetObjNum()) return;
  dict->PutReference("IRT", table, target->GetObjNum());
}

}  // namespace markuprelations_detail

using namespace markuprelations_detail;

bool CReader_MarkupAnnot::IsGroupHead() {
  CPDF_Dictionary* own = GetAnnotDict();
  CReader_Page* page = GetOwnerPage();
  CPDF_AnnotList* list = page ? page->GetAnnotList() : nullptr;
  if (!own || !list) return false;
  const KL_INT32 count = list->CountIRTNotesOf(own);
  for (KL_INT32 i = 0; i < count; ++i) {
    CPDF_Annotation* note = list->GetIRTNoteOf(own, i);
    CPDF_Dictionary* dict = note ? note->GetAnnotDict() : nullptr;
    if (dict && IsReplyType(dict, "Group")) return true;
  }
  return false;
}

bool CReader_MarkupAnnot::IsGroupMember() {
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict) return false;
  return IsReplyType(dict, "Group") || IsGroupHead();
}

CReader_MarkupAnnot* CReader_MarkupAnnot::GetGroupHead() {
  if (!IsGroupMember()) return nullptr;
  if (IsGroupHead()) return this;
  return FromDict(GetOwnerPage(), GetAnnotDict()->GetDict("IRT"));
}

void CReader_MarkupAnnot::JoinGroup(CReader_MarkupAnnot* head) {
  CPDF_Dictionary* dict = GetAnnotDict();
  CPDF_Dictionary* head_dict = head ? head->GetAnnotDict() : nullptr;
  CPDF_IndirectObjectTable* table = GetObjectTable();
  if (!dict || !head_dict || !table || !dict->GetObjNum() || !head_dict->GetObjNum()) return;
  dict->PutName("RT", "Group");
  dict->PutReference("IRT", table, head_dict->GetObjNum());
}

bool CReader_MarkupAnnot::LeaveGroup() {
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict || !IsGroupMember() || IsGroupHead()) return false;
  dict->Remove("RT");
  dict->Remove("IRT");
  return true;
}

CReader_MarkupAnnot* CReader_MarkupAnnot::GetGroupMember(int32_t position) {
  return position >= 1 ? members_.GetAt(position - 1) : nullptr;
}

bool CReader_MarkupAnnot::IsReply() {
  CPDF_Dictionary* dict = GetAnnotDict();
  return dict && dict->HasKey("IRT") && !dict->HasKey("State") && IsReplyType(dict, "R");
}

CReader_MarkupAnnot* CReader_MarkupAnnot::GetReplyParent() {
  return IsReply() ? FromDict(GetOwnerPage(), GetAnnotDict()->GetDict("IRT")) : nullptr;
}

CReader_MarkupAnnot* CReader_MarkupAnnot::GetReplyTarget() {
  CPDF_Dictionary* dict = GetAnnotDict();
  return dict ? FromDict(GetOwnerPage(), dict->GetDict("IRT")) : nullptr;
}

void CReader_MarkupAnnot::SetReplyTarget(CReader_MarkupAnnot* target) {
  PutIRT(GetAnnotDict(), target ? target->GetAnnotDict() : nullptr, GetObjectTable());
}

CReader_MarkupAnnot* CReader_MarkupAnnot::CreateReply() {
  CReader_Page* page = GetOwnerPage();
  if (!page || !GetAnnotDict()) return nullptr;
  auto* reply = dynamic_cast<CReader_MarkupAnnot*>(page->CreateAnnot("Text", CKL_FloatRect()));
  CPDF_Dictionary* dict = reply ? reply->GetAnnotDict() : nullptr;
  if (!dict) return nullptr;
  dict->PutName("RT", "R");
  PutIRT(dict, GetAnnotDict(), GetObjectTable());
  reply->SetName(reply->GenerateName());
  replies_.Append(reply);
  return reply;
}

CReader_MarkupAnnot* CReader_MarkupAnnot::AttachReply(CPDF_Dictionary* dict, int32_t index) {
  CReader_Page* page = GetOwnerPage();
  if (!page || !dict) return nullptr;
  auto* reply = dynamic_cast<CReader_MarkupAnnot*>(page->AddAnnotFromDict(dict, index));
  if (reply) replies_.Append(reply);
  return reply;
}

int32_t CReader_MarkupAnnot::FindAnnotIndex(CPDF_Dictionary* dict) {
  CReader_Page* page = GetOwnerPage();
  CPDF_Dictionary* page_dict = page ? page->GetPageDict() : nullptr;
  CPDF_Array* annots = page_dict ? page_dict->GetArray("Annots") : nullptr;
  if (!annots || !dict) return -1;
  for (KL_INT32 i = 0; i < annots->GetCount(); ++i)
    if (annots->GetDict(i) == dict) return i;
  return -1;
}

CReader_MarkupAnnot* CReader_MarkupAnnot::InsertReply(CPDF_Dictionary* dict, CPDF_Dictionary* after,
                                                      int32_t index) {
  CReader_Page* page = GetOwnerPage();
  if (!page || !dict) return nullptr;
  if (index < 0) index = (after ? FindAnnotIndex(after) : -1) + 1;
  auto* reply = dynamic_cast<CReader_MarkupAnnot*>(page->AddAnnotFromDict(dict, index));
  if (!reply) return nullptr;
  dict->PutName("RT", "R");
  PutIRT(dict, GetAnnotDict(), GetObjectTable());
  if (!dict->HasKey("NM")) reply->SetName(reply->GenerateName());
  if (!after) {
    replies_.Insert(nullptr, kRelationBefore, reply);
  } else if (CReader_RelationList::Node* node = replies_.FindFromTail(FromDict(page, after))) {
    replies_.Insert(node, kRelationAfter, reply);
  }
  return reply;
}

void CReader_MarkupAnnot::DetachReply(CReader_MarkupAnnot* reply) {
  CPDF_Dictionary* dict = reply ? reply->GetAnnotDict() : nullptr;
  if (!dict) return;
  dict->Remove("IRT");
  dict->Remove("RT");
  reply->SetFlags(3);
  replies_.Remove(reply);
}

CReader_MarkupAnnot* CReader_MarkupAnnot::GetReply(int32_t position) {
  return position >= 1 ? replies_.GetAt(position - 1) : nullptr;
}

CReader_MarkupAnnot* CReader_MarkupAnnot::GetStateReply(int32_t position) const {
  return position >= 1 ? state_replies_.GetAt(position - 1) : nullptr;
}

int32_t CReader_MarkupAnnot::GetStateModelClass(const CKL_ByteString& model) {
  if (model == "Review" || model == "MigrationStatus") return kStateModelHistory;
  if (model == "Marked") return kStateModelSingle;
  return kStateModelOther;
}

CReader_MarkupAnnot* CReader_MarkupAnnot::FindLatestState(const CKL_ByteString& model,
                                                          const CKL_ByteString& state) {
  const int32_t model_class = GetStateModelClass(model);
  for (CReader_RelationList::Node* node = state_replies_.GetTail(); node; node = node->prev) {
    CKL_ByteString reply_model;
    node->annot->GetStateModel(reply_model);
    if (GetStateModelClass(reply_model) != model_class) continue;
    if (state.IsEmpty()) return node->annot;
    CKL_ByteString reply_state;
    node->annot->GetState(reply_state);
    return reply_state == state ? node->annot : nullptr;
  }
  return nullptr;
}

int32_t CReader_MarkupAnnot::CountStateChain(const CKL_ByteString& model) {
  int32_t count = 0;
  std::set<const CPDF_Dictionary*> visited{GetAnnotDict()};
  CReader_MarkupAnnot* step = FindLatestState(model, CKL_ByteString());
  for (int32_t depth = 0; step && depth < kMaxRelationDepth; ++depth) {
    if (!visited.insert(step->GetAnnotDict()).second) break;
    CKL_ByteString step_model;
    if (step->GetStateModel(step_model) && step_model == model) ++count;
    step = step->FindLatestState(model, CKL_ByteString());
  }
  return count;
}

CReader_MarkupAnnot* CReader_MarkupAnnot::GetStateAt(const CKL_ByteString& model, int32_t n) {
  if (n < 1) return nullptr;
  int32_t count = 0;
  std::set<const CPDF_Dictionary*> visited{GetAnnotDict()};
  CReader_MarkupAnnot* step = FindLatestState(model, CKL_ByteString());
  for (int32_t depth = 0; step && depth < kMaxRelationDepth; ++depth) {
    if (!visited.insert(step->GetAnnotDict()).second) break;
    CKL_ByteString step_model;
    if (step->GetStateModel(step_model) && step_model == model && ++count == n) return step;
    step = step->FindLatestState(model, CKL_ByteString());
  }
  return nullptr;
}

CKL_ByteString CReader_MarkupAnnot::GetCurrentState(const CKL_ByteString& model) {
  const int32_t n = CountStateChain(model);
  CReader_MarkupAnnot* step = n > 0 ? GetStateAt(model, n) : nullptr;
  CKL_ByteString state;
  if (step) step->GetState(state);
  return state;
}

CReader_MarkupAnnot* CReader_MarkupAnnot::SetReviewState(const CKL_ByteString& model,
                                                         const CKL_ByteString& state) {
  CReader_Page* page = GetOwnerPage();
  if (!page || !GetAnnotDict()) return nullptr;
  const int32_t n = CountStateChain(model);
  const int32_t model_class = GetStateModelClass(model);
  if (model_class == kStateModelSingle && n > 0) {
    CReader_MarkupAnnot* latest = FindLatestState(model, CKL_ByteString());
    if (latest) latest->SetState(state);
    return latest;
  }
  auto* reply = dynamic_cast<CReader_MarkupAnnot*>(page->CreateAnnot("Text", CKL_FloatRect()));
  if (!reply || !reply->GetAnnotDict()) return nullptr;
  reply->SetFlags(6);
  reply->SetStateModel(model);
  reply->SetState(state);
  reply->SetColor(0, 0);
  const CKL_WideString user = Reader_LoginName();
  reply->SetTitle(user);
  IReader_App* app = page->GetDocument() ? page->GetDocument()->GetApp() : nullptr;
  CKL_WideString label;
  for (const StateLabel& entry : kStateLabels)
    if (state == entry.state) label = LoadText(app, entry.id, entry.fallback);
  if (label.IsEmpty()) label = LoadText(app, kOtherStateLabel, kOtherStateFallback);
  reply->SetContents(FillFormat(LoadText(app, kStateTextFormat, kStateTextFallback), label, user));
  reply->SetFlags(30);
  reply->ResetAppearance();
  if (CReader_MarkupPopup* popup = reply->GetPopup(true)) {
    popup->SetRect(CKL_FloatRect());
    popup->SetOpen(false);
  }
  if (model_class == kStateModelSingle) {
    AppendStateReply(reply);
    reply->SetReplyTarget(this);
  } else if (model_class == kStateModelHistory) {
    CReader_MarkupAnnot* target = this;
    std::set<const CPDF_Dictionary*> visited{GetAnnotDict(), reply->GetAnnotDict()};
    for (int32_t depth = 0; depth < kMaxRelationDepth; ++depth) {
      CReader_MarkupAnnot* next = target->FindLatestState(model, CKL_ByteString());
      if (!next || !visited.insert(next->GetAnnotDict()).second) break;
      target = next;
    }
    target->AppendStateReply(reply);
    reply->SetReplyTarget(target);
  }
  return reply;
}

void CReader_MarkupAnnot::UpdateReviewDisplay() {
  CReader_Page* page = GetOwnerPage();
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!page || !dict) return;
  std::set<const CPDF_Dictionary*> visited{dict};
  for (int32_t depth = 0; depth < kMaxRelationDepth && dict->GetString("StateModel") == "Review";
       ++depth) {
    CPDF_Dictionary* target = dict->GetDict("IRT");
    if (!target || !visited.insert(target).second) break;
    dict = target;
  }
  CReader_MarkupAnnot* reviewed = FromDict(page, dict);
  if (!reviewed) return;
  const int32_t index = Reader_GetReviewStateIndex(reviewed->GetCurrentState("Review"));
  if (reviewed->IsReply()) {
    CPDF_Dictionary* top = dict;
    visited = {top};
    for (int32_t depth = 0; depth < kMaxRelationDepth; ++depth) {
      CPDF_Dictionary* target = top->GetDict("IRT");
      if (!target || !IsReplyType(top, "R") || !visited.insert(target).second) break;
      top = target;
    }
    CReader_MarkupAnnot* thread_top = FromDict(page, top);
    CReader_MarkupPopup* popup = thread_top ? thread_top->GetPopupPart() : nullptr;
    for (int32_t i = page->CountPageViews() - 1; popup && i >= 0; --i) {
      CReader_MarkupPopup::WindowRecord* record = popup->GetWndRecord(page->GetPageView(i));
      CPWL_NoteItemAccess* own =
          record && record->controller ? record->controller->GetOwnItem() : nullptr;
      // Breadth first; the tree was filled with each annotation once, the
      // cap only guards a window whose items were made elsewhere.
      std::deque<CPWL_NoteItemAccess*> queue;
      if (own) queue.push_back(own);
      for (int32_t seen = 0; !queue.empty() && seen < 100000; ++seen) {
        CPWL_NoteItemAccess* item = queue.front();
        queue.pop_front();
        if (item->GetPrivateData() == reviewed) {
          item->SetStateMark(index);
          break;
        }
        for (KL_INT32 k = 0; k < item->CountSubItems(); ++k)
          if (CPWL_NoteItemAccess* sub = item->GetSubItems(k)) queue.push_back(sub);
      }
    }
  } else if (CReader_MarkupPopup* popup = reviewed->GetPopupPart()) {
    popup->SetWndState(reviewed->GetCurrentState("Review"), nullptr);
  }
  IReader_App* app = page->GetDocument() ? page->GetDocument()->GetApp() : nullptr;
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app)) {
    const int32_t n = reviewed->CountStateChain("Review");
    CReader_MarkupAnnot* latest = n > 0 ? reviewed->GetStateAt("Review", n) : nullptr;
    panel->SetReviewState(reviewed, latest ? latest->GetAnnotDict() : nullptr, 1);
  }
}

// The page's relations and markup objects by dictionary, made once per
// rebuild so that a deep thread costs one pass over the page.
struct CReader_MarkupAnnot::RelationIndex {
  ChildIndex children;
  ParentIndex parent_of;
  std::unordered_map<const CPDF_Dictionary*, CReader_MarkupAnnot*> objects;

  // Kept for a load pass, in which every annotation of a thread rebuilds
  // the thread below it: an annotation on no loop of "IRT" links has a
  // plain tree below it, whose lists come out the same at every rebuild,
  // so a rebuild that reaches it no deeper than an earlier one of the pass
  // leaves that tree as the earlier one made it. A thread of n replies then
  // costs n list refills, not n times the depth cap.
  bool remembers = false;
  // The least depth at which each markup object was refilled in the pass
  // (a dictionary listed twice has two objects, each with its own lists).
  mutable std::unordered_map<const CReader_MarkupAnnot*, int32_t> refilled_at;
  // Whether each annotation lies on a loop of "IRT" links between the
  // page's annotations (the children lists are read along such links).
  mutable std::unordered_map<const CPDF_Dictionary*, bool> on_loop;

  // Whether a rebuild at depth may leave the annotation's tree as it is;
  // otherwise notes the depth of the refill about to be made.
  bool RefilledBefore(const CReader_MarkupAnnot* annot, const CPDF_Dictionary* dict,
                      int32_t depth) const;
  bool IsOnLoop(const CPDF_Dictionary* dict) const;
};

bool CReader_MarkupAnnot::RelationIndex::IsOnLoop(const CPDF_Dictionary* dict) const {
  // Up the parents (the page's "IRT" links) to an end, a known annotation
  // or a repeat; a repeat closes a loop of the annotations from its first
  // place on, and the ones before lead into it without lying on it.
  std::vector<const CPDF_Dictionary*> path;
  std::unordered_map<const CPDF_Dictionary*, size_t> place;
  const CPDF_Dictionary* at = dict;
  size_t loop_from = SIZE_MAX;
  for (;;) {
    if (on_loop.count(at)) break;
    auto [seen, fresh] = place.emplace(at, path.size());
    if (!fresh) {
      loop_from = seen->second;
      break;
    }
    path.push_back(at);
    auto parent = parent_of.find(at);
    if (parent == parent_of.end()) break;
    at = parent->second;
  }
  for (size_t i = 0; i < path.size(); ++i) on_loop[path[i]] = i >= loop_from;
  return on_loop[dict];
}

bool CReader_MarkupAnnot::RelationIndex::RefilledBefore(const CReader_MarkupAnnot* annot,
                                                        const CPDF_Dictionary* dict,
                                                        int32_t depth) const {
  if (!remembers || IsOnLoop(dict)) return false;
  auto [at, fresh] = refilled_at.try_emplace(annot, depth);
  if (fresh) return false;
  if (at->second <= depth) return true;
  at->second = depth;
  return false;
}

const CReader_MarkupAnnot::RelationIndex& CReader_MarkupAnnot::LoadPassIndexOf(CReader_Page* page) {
  // Made for the first annotation of a load pass and used by the others:
  // loading a page of n comments costs one index, not n passes over it.
  // Load passes are never stamped twice, so an old entry cannot match.
  struct Cached {
    const CReader_Page* page = nullptr;
    uint64_t pass = 0;
    std::unique_ptr<RelationIndex> index;
  };
  static Cached current;
  if (!current.index || current.page != page || current.pass != page->GetLoadPass()) {
    current.index = std::make_unique<RelationIndex>(MakeRelationIndex(page));
    current.index->remembers = true;
    current.page = page;
    current.pass = page->GetLoadPass();
  }
  return *current.index;
}

CReader_MarkupAnnot::RelationIndex CReader_MarkupAnnot::MakeRelationIndex(CReader_Page* page) {
  RelationIndex index;
  index.children = BuildChildIndex(page, index.parent_of);
  if (page) {
    for (CReader_Annot* annot : page->GetAnnotObjects()) {
      CPDF_Annotation* core = annot->GetCoreAnnot();
      auto* markup = dynamic_cast<CReader_MarkupAnnot*>(annot);
      if (core && markup) index.objects.emplace(core->GetAnnotDict(), markup);
    }
  }
  return index;
}

void CReader_MarkupAnnot::RebuildRelations() {
  // The walk's set is made only for an annotation with relations: a page of
  // unrelated notes makes none.
  CReader_Page* page = GetOwnerPage();
  CPDF_Dictionary* own = GetAnnotDict();
  if (page && page->GetLoadPass()) {
    const RelationIndex& index = LoadPassIndexOf(page);
    if (own && index.children.count(own)) {
      std::set<const CPDF_Dictionary*> visited;
      CollectRelationsAt(visited, index, 0);
      return;
    }
  } else if (CPDF_AnnotList* list = page ? page->GetAnnotList() : nullptr;
             list && own && list->CountIRTNotesOf(own) != 0) {
    // Most annotations have no relations: the list's index of "IRT" says so
    // before the page's relation index is made.
    std::set<const CPDF_Dictionary*> visited;
    CollectRelationsAt(visited, MakeRelationIndex(page), 0);
    return;
  }
  members_.Clear();
  replies_.Clear();
  state_replies_.Clear();
}

void CReader_MarkupAnnot::CollectRelationsAt(std::set<const CPDF_Dictionary*>& visited,
                                             const RelationIndex& index, int32_t depth) {
  CPDF_Dictionary* dict = GetAnnotDict();
  CReader_Page* page = GetOwnerPage();
  if (!dict || !page || depth >= kMaxRelationDepth || !visited.insert(dict).second) return;
  if (index.RefilledBefore(this, dict, depth)) return;
  members_.Clear();
  replies_.Clear();
  state_replies_.Clear();
  auto found = index.children.find(dict);
  if (found == index.children.end()) return;
  // Children are classified first, then each rebuilt with the same visited
  // set; one already on the path is neither listed nor rebuilt again.
  std::vector<CReader_MarkupAnnot*> children;
  for (CPDF_Dictionary* child_dict : found->second) {
    if (visited.count(child_dict)) continue;
    auto object = index.objects.find(child_dict);
    if (object == index.objects.end()) continue;
    CReader_MarkupAnnot* child = object->second;
    const bool is_text = child->GetSubtype() == "Text";
    if (IsReplyType(child_dict, "Group")) {
      members_.Append(child);
    } else if (IsReplyType(child_dict, "R") && is_text && !child_dict->HasKey("State")) {
      replies_.Append(child);
    } else if (is_text && child_dict->HasKey("State") && child_dict->HasKey("StateModel")) {
      state_replies_.Append(child);
    }
    children.push_back(child);
  }
  for (CReader_MarkupAnnot* child : children) child->CollectRelationsAt(visited, index, depth + 1);
}
