#include "markup/base/panels/creader_annotlistmodel.h"

#include <algorithm>
#include <deque>
#include <set>
#include <unordered_map>

#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_annot.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/ireader_docview.h"
#include "markup/base/panels/creader_annotlistbutton.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_annotation.h"

namespace annotlist_model {

// Reply chains read from files may loop; walks along "IRT" stop here.
constexpr int kMaxChainDepth = 256;

bool IsHiddenAnnot(const CPDF_Dictionary* dict) {
  return dict && (dict->GetInteger("F") & (0x01 | 0x02 | 0x20)) != 0;
}

// A reply: "IRT" names a dictionary and "RT" is not "Group".
CPDF_Dictionary* ReplyTarget(const CPDF_Dictionary* dict) {
  if (!dict || dict->GetString("RT") == "Group") return nullptr;
  return dict->GetDict("IRT");
}

// Whether following the annotation's reply links leads back to it (a
// self-reply or a loop of replies): such annotations are listed as
// top-level items. A loop that does not pass through the annotation never
// reaches it, so the walk keeps no record of what it has seen: the cap
// ends it.
bool IsInReplyCycle(const CPDF_Dictionary* dict) {
  const CPDF_Dictionary* at = ReplyTarget(dict);
  for (int depth = 0; at && depth < kMaxChainDepth; ++depth) {
    if (at == dict) return true;
    at = ReplyTarget(at);
  }
  return false;
}

bool IsReviewState(const CPDF_Dictionary* dict) {
  return dict && dict->HasKey("IRT") && dict->HasKey("State") &&
         dict->GetString("StateModel") == "Review";
}

// The position of the dictionary in the page's "Annots", -1 when absent.
// Places are remembered between calls, each one checked against the array
// before it is answered; a wrong or unknown one makes the table again. So
// a thread of n replies is placed in time linear in n for each reply, not
// quadratic. The remembered pointers are only compared, never followed.
int32_t PlaceInAnnots(const CPDF_Array* annots, const CPDF_Dictionary* dict) {
  static const CPDF_Array* known_annots = nullptr;
  static std::unordered_map<const CPDF_Dictionary*, KL_INT32> known_places;
  if (!annots || !dict) return -1;
  auto known = [&]() -> KL_INT32 {
    if (known_annots != annots) return -1;
    auto it = known_places.find(dict);
    if (it == known_places.end() || it->second >= annots->GetCount()) return -1;
    return annots->GetDict(it->second) == dict ? it->second : -1;
  };
  if (const KL_INT32 place = known(); place >= 0) return place;
  known_annots = annots;
  known_places.clear();
  for (KL_INT32 i = 0; i < annots->GetCount(); ++i) {
    // The first place of a dictionary listed twice, as the scan found it.
    if (const CPDF_Dictionary* at = annots->GetDict(i)) known_places.emplace(at, i);
  }
  return known();
}

CPDF_Array* AnnotsOf(CPDF_Document* document, int32_t page_index) {
  CPDF_Dictionary* page = document ? document->PageDictAt(page_index) : nullptr;
  return page ? page->GetArray("Annots") : nullptr;
}

// Whether some page's "Annots" holds the dictionary.
bool IsOnAPage(CPDF_Document* document, const CPDF_Dictionary* dict) {
  const int32_t pages = document ? document->PageCount() : 0;
  for (int32_t p = 0; p < pages; ++p) {
    const CPDF_Array* annots = AnnotsOf(document, p);
    for (KL_INT32 a = 0; annots && a < annots->GetCount(); ++a)
      if (annots->GetDict(a) == dict) return true;
  }
  return false;
}

// The items directly under groups, in order.
std::vector<CReader_AnnotListNode*> ItemsOf(const CReader_AnnotListView* view) {
  std::vector<CReader_AnnotListNode*> items;
  for (int32_t g = 0; g < view->GetGroupCount(); ++g) {
    CReader_AnnotListNode* group = view->GetGroupAt(g);
    for (int32_t i = 0; i < group->GetChildCount(); ++i) items.push_back(group->GetChild(i));
  }
  return items;
}

bool GroupHasVisibleItem(const CReader_AnnotListNode* group) {
  for (int32_t i = 0; i < group->GetChildCount(); ++i) {
    if (group->GetChild(i)->visible) return true;
  }
  return false;
}

CReader_AnnotListNode* TopGroupOf(CReader_AnnotListNode* node) {
  while (node && node->GetParent()) node = node->GetParent();
  return node;
}

// The first child that is shown, if any.
CReader_AnnotListNode* FirstShownChild(const CReader_AnnotListNode* node) {
  for (int32_t i = 0; i < node->GetChildCount(); ++i) {
    if (node->GetChild(i)->visible) return node->GetChild(i);
  }
  return nullptr;
}

// The last node of the navigation order in the subtree of a node that is
// in it: down through the last shown child while expanded.
CReader_AnnotListNode* LastShownUnder(CReader_AnnotListNode* node) {
  for (;;) {
    CReader_AnnotListNode* last = nullptr;
    for (int32_t i = node->expanded ? node->GetChildCount() - 1 : -1; i >= 0 && !last; --i) {
      if (node->GetChild(i)->visible) last = node->GetChild(i);
    }
    if (!last) return node;
    node = last;
  }
}

// Whether the node is in the view's navigation order (NavigationOrder,
// without making it): its group is one of the view's and has a shown item,
// and every node below the group on its way is shown under an expanded
// parent.
bool IsInNavigationOrder(const CReader_AnnotListView* view, const CReader_AnnotListNode* node) {
  if (!view || !node) return false;
  const CReader_AnnotListNode* at = node;
  for (; at->GetParent(); at = at->GetParent()) {
    if (!at->visible || !at->GetParent()->expanded) return false;
  }
  return view->IndexOfGroup(at) >= 0 && GroupHasVisibleItem(at);
}

// The record of the node or of its nearest item ancestor.
CReader_AnnotListRecord* RecordOf(CReader_AnnotListNode* node) {
  for (; node; node = node->GetParent()) {
    if (node->GetRecord()) return node->GetRecord();
  }
  return nullptr;
}

}  // namespace annotlist_model

void CReader_AnnotListLoader::Build() {
  if (built_ || !model_) return;
  built_ = 1;
  model_->LoadPages(document_, 0, -1, 1);
  if (CReader_App* app = model_->GetApp()) {
    IReader_Document* active = app->GetActiveDocument();
    if (active && active->GetPDFDocument() == document_) {
      if (CReader_Annot* focus = active->GetFocusAnnot()) model_->SelectAnnot(focus);
    }
  }
  model_->Refresh(document_);
}

void CReader_AnnotListLoader::EnsureSelectionVisible() {
  if (!built_ || !model_) return;
  CReader_AnnotListView* view = model_->FindView(document_);
  if (view && view->GetSelected()) model_->ScrollIntoView(view->GetSelected());
}

CReader_AnnotListModel::CReader_AnnotListModel(CReader_App* app) : app_(app) {}

CReader_AnnotListModel::~CReader_AnnotListModel() {
  CReader_Document::BatchedTitleRefresh::CancelRefreshes(this);
  for (auto& [key, entry] : views_) entry.view->SetClosing();
  views_.clear();
  closed_.clear();
}

void CReader_AnnotListModel::AddView(std::unique_ptr<CReader_AnnotListView> view,
                                     std::unique_ptr<CReader_AnnotListLoader> loader) {
  FreeClosedViews();
  if (!view) return;
  CPDF_Document* key = view->GetDocumentKey();
  view->SetLoader(loader.get());
  RemoveView(key);
  Entry& entry = views_[key];
  entry.view = std::move(view);
  entry.loader = std::move(loader);
}

void CReader_AnnotListModel::RemoveView(CPDF_Document* document) {
  auto it = views_.find(document);
  if (it == views_.end()) return;
  Entry entry = std::move(it->second);
  views_.erase(it);
  settles_.erase(document);
  restored_.erase(document);
  entry.view->SetClosing();
  // A walk over the view's tree may still be on the stack below us: the
  // view is freed once it has ended.
  if (entry.view->IsInUse())
    closed_.push_back(std::move(entry));
  else
    FreeClosedViews();
}

void CReader_AnnotListModel::FreeClosedViews() {
  auto walking = [](const Entry& e) { return e.view->IsInUse(); };
  std::vector<Entry> keep;
  for (Entry& entry : closed_) {
    if (walking(entry)) keep.push_back(std::move(entry));
  }
  closed_ = std::move(keep);
}

CPDF_Document* CReader_AnnotListModel::ResolveKey(CPDF_Document* document) const {
  if (document) return document;
  IReader_Document* active = app_ ? app_->GetActiveDocument() : nullptr;
  return active ? active->GetPDFDocument() : nullptr;
}

CReader_AnnotListView* CReader_AnnotListModel::FindView(CPDF_Document* document) const {
  auto it = views_.find(ResolveKey(document));
  return it == views_.end() ? nullptr : it->second.view.get();
}

CReader_AnnotListLoader* CReader_AnnotListModel::FindLoader(CReader_AnnotListView* view) const {
  return view ? view->GetLoader() : nullptr;
}

std::vector<CReader_AnnotListView*> CReader_AnnotListModel::GetViews() const {
  std::vector<CReader_AnnotListView*> views;
  for (const auto& [key, entry] : views_) views.push_back(entry.view.get());
  return views;
}

CReader_AnnotListView* CReader_AnnotListModel::BuiltView(CPDF_Document* document) const {
  CReader_AnnotListView* view = FindView(document);
  CReader_AnnotListLoader* loader = FindLoader(view);
  return loader && loader->IsBuilt() ? view : nullptr;
}

// --- The service --------------------------------------------------------

int32_t CReader_AnnotListModel::AddAnnot(CPDF_Dictionary* dict, int32_t page_index,
                                         int32_t relayout, int32_t expanded,
                                         CPDF_Document* document, int32_t apply_hidden) {
  return AddOrRestore(dict, page_index, relayout, expanded, document, apply_hidden, false);
}

int32_t CReader_AnnotListModel::AddAnnot(CReader_Annot* annot, int32_t relayout,
                                         int32_t apply_hidden) {
  return AddOrRestore(annot, relayout, apply_hidden, false);
}

int32_t CReader_AnnotListModel::RestoreAnnot(CPDF_Dictionary* dict, int32_t page_index,
                                             int32_t relayout, int32_t expanded,
                                             CPDF_Document* document, int32_t apply_hidden) {
  return AddOrRestore(dict, page_index, relayout, expanded, document, apply_hidden, true);
}

int32_t CReader_AnnotListModel::RestoreAnnot(CReader_Annot* annot, int32_t relayout,
                                             int32_t apply_hidden) {
  return AddOrRestore(annot, relayout, apply_hidden, true);
}

int32_t CReader_AnnotListModel::AddOrRestore(CPDF_Dictionary* dict, int32_t page_index,
                                             int32_t relayout, int32_t expanded,
                                             CPDF_Document* document, int32_t apply_hidden,
                                             bool in_file_order) {
  CReader_AnnotListView* view = BuiltView(document);
  if (!view || !dict) return 0;
  if (view->IsWalking()) {
    view->Defer([=, this] {
      AddAnnotNow(view, dict, page_index, relayout, expanded, apply_hidden, in_file_order);
    });
    return 1;
  }
  return AddAnnotNow(view, dict, page_index, relayout, expanded, apply_hidden, in_file_order);
}

int32_t CReader_AnnotListModel::AddOrRestore(CReader_Annot* annot, int32_t relayout,
                                             int32_t apply_hidden, bool in_file_order) {
  CPDF_Annotation* core = annot ? annot->GetCoreAnnot() : nullptr;
  CReader_Page* page = annot ? annot->GetOwnerPage() : nullptr;
  if (!core || !page || !page->GetDocument()) return 0;
  return AddOrRestore(core->GetAnnotDict(), page->GetIndex(), relayout, 1,
                      page->GetDocument()->GetPDFDocument(), apply_hidden, in_file_order);
}

int32_t CReader_AnnotListModel::AddAnnotNow(CReader_AnnotListView* view, CPDF_Dictionary* dict,
                                            int32_t page_index, int32_t relayout, int32_t expanded,
                                            int32_t apply_hidden, bool in_file_order) {
  using namespace annotlist_model;
  const CKL_ByteString subtype = dict->GetString("Subtype");
  if (!FindTypeName(subtype)) return 0;
  if (dict->HasKey("State") || dict->HasKey("KelstTag")) return 0;
  if (subtype == "StrikeOut" && ((dict->HasKey("IRT") && dict->GetString("RT") == "Group") ||
                                 dict->GetString("IT") == "StrikeOutTextEdit")) {
    return 0;
  }
  CPDF_Document* document = view->GetDocumentKey();
  CReader_AnnotListNode* node = nullptr;
  CPDF_Dictionary* target = ReplyTarget(dict);
  CReader_AnnotListNode* parent = nullptr;
  if (target && !IsInReplyCycleToAdd(view, dict)) {
    parent = FindNodeToAdd(view, target);
    // A reply to a dictionary on no page (no comment of the document) is
    // listed as a comment of its own, as one without a target is.
    if (!parent) {
      const bool off_pages = add_index_ && add_index_->view == view
                                 ? add_index_->off_page_targets.count(target) != 0
                                 : !IsOnAPage(document, target);
      if (!off_pages) return 0;
    }
  }
  if (parent) {
    int32_t index = parent->GetChildCount();
    ChildPlaces* places = nullptr;
    int32_t place = -1;
    if (parent->GetRecord()->page_index == page_index) {
      // The page's array found once for all the siblings compared.
      const CPDF_Array* annots = AnnotsOf(document, page_index);
      AddIndex* kept = add_index_ && add_index_->view == view ? &*add_index_ : nullptr;
      // While a page is added its "Annots" does not change: the places are
      // read from it once, and a dictionary missing from it stays missing
      // rather than making the whole array be read again.
      auto place_of = [&](const CPDF_Dictionary* at) -> int32_t {
        if (!kept || !annots || !at) return PlaceInAnnots(annots, at);
        if (kept->places_of != annots) {
          kept->places_of = annots;
          kept->places.clear();
          // The first place of a dictionary listed twice, as PlaceInAnnots
          // finds it.
          for (KL_INT32 i = 0; i < annots->GetCount(); ++i) {
            if (const CPDF_Dictionary* listed = annots->GetDict(i)) kept->places.emplace(listed, i);
          }
        }
        const auto found = kept->places.find(at);
        return found == kept->places.end() ? -1 : found->second;
      };
      place = place_of(dict);
      if (kept) {
        // "Annots" stays as it is while a page is added, so each child's
        // place is read once.
        auto [found, made] = add_index_->child_places.try_emplace(parent);
        places = &found->second;
        std::vector<int32_t>& known = places->places;
        if (made) {
          for (int32_t i = 0; i < parent->GetChildCount(); ++i) {
            CReader_AnnotListRecord* child = parent->GetChild(i)->GetRecord();
            known.push_back(child ? place_of(child->dict) : -1);
          }
          places->ascending = std::is_sorted(known.begin(), known.end());
        }
        // The first sibling placed after the reply.
        const auto after = places->ascending
                               ? std::upper_bound(known.begin(), known.end(), place)
                               : std::find_if(known.begin(), known.end(),
                                              [place](int32_t at) { return at > place; });
        if (after != known.end()) index = static_cast<int32_t>(after - known.begin());
      } else {
        for (int32_t i = 0; i < parent->GetChildCount(); ++i) {
          CReader_AnnotListRecord* child = parent->GetChild(i)->GetRecord();
          if (child && PlaceInAnnots(annots, child->dict) > place) {
            index = i;
            break;
          }
        }
      }
    } else if (add_index_) {
      // Children of a parent on another page are not placed by "Annots".
      add_index_->child_places.erase(parent);
    }
    node = parent->InsertChildAt(index);
    // Placed before the first greater place, an ascending list stays so.
    if (places) places->places.insert(places->places.begin() + index, place);
    node->expanded = expanded;
    node->visible = 1;
  } else {
    const CKL_WideString caption = GroupText(dict, page_index, view->GetMode(), 1, 0);
    const CKL_WideString key = GroupText(dict, page_index, view->GetMode(), 0, 0);
    GroupIndex* kept = GroupIndexOf(view);
    const GroupPlace place =
        kept ? PlaceByIndex(*kept, caption, key) : PlaceByWalk(view, caption, key);
    CReader_AnnotListNode* group = nullptr;
    if (place.join) {
      group = view->GetGroupAt(place.at);
    } else if (place.at < view->GetGroupCount()) {
      group = view->InsertGroupAt(place.at);
      group->caption = caption;
    } else {
      group = view->AppendGroup();
      group->caption = caption;
      group->expanded = expanded;
    }
    // The new item is a new group's first: its record gives the same texts
    // (a fresh record has no review state).
    if (kept) NoteGroupAdded(*kept, place, group, caption, key);
    node = group->AppendChild();
    node->expanded = expanded;
    node->visible = apply_hidden ? !IsHiddenAnnot(dict) : 0;
  }
  FillRecord(node, dict, page_index, document);
  NoteAdded(view, node);
  CReader_Document* batch = relayout ? BatchOf(view) : nullptr;
  if (in_file_order && node->GetParent()->is_group) {
    // An undo of a Delete puts its comments back last first: placed as
    // each comes, each would look at every item of its group.
    if (batch)
      restored_[document].push_back(dict);
    else
      PlaceInFileOrder(view, {dict});
  }
  if (batch)
    SettleWhenDone(batch, view, nullptr);
  else if (relayout)
    view->Relayout();
  if (add_index_ && add_index_->view == view)
    add_index_->added = true;
  else if (!batch)
    UpdateButtons(view);
  return 1;
}

CReader_AnnotListModel::GroupPlace CReader_AnnotListModel::PlaceByWalk(
    CReader_AnnotListView* view, const CKL_WideString& caption, const CKL_WideString& key) const {
  const int32_t count = view->GetGroupCount();
  for (int32_t g = 0; g < count; ++g) {
    CReader_AnnotListNode* at = view->GetGroupAt(g);
    CReader_AnnotListRecord* first = at->GetChildCount() ? at->GetChild(0)->GetRecord() : nullptr;
    if (!first) break;
    if (GroupText(first->dict, first->page_index, view->GetMode(), 1, first->review_state) ==
        caption)
      return {g, true};
    if (key.Compare(
            GroupText(first->dict, first->page_index, view->GetMode(), 0, first->review_state)) < 0)
      return {g, false};
  }
  return {count, false};
}

namespace {

std::u16string CaptionKey(const CKL_WideString& caption) {
  return std::u16string(static_cast<const char16_t*>(caption),
                        static_cast<size_t>(caption.GetLength()));
}

}  // namespace

CReader_AnnotListModel::GroupIndex* CReader_AnnotListModel::GroupIndexOf(
    CReader_AnnotListView* view) {
  if (!group_index_live_) return nullptr;
  GroupIndex* index = group_index_ ? &*group_index_ : nullptr;
  // Built again for another view or mode, or if the groups changed behind
  // it.
  if (index && index->view == view && index->mode == view->GetMode() &&
      static_cast<int32_t>(index->groups.size()) == view->GetGroupCount())
    return index;
  // From a value: clang takes a nested struct with member initialisers as
  // not default-constructible where the optional member was declared.
  index = &group_index_.emplace(GroupIndex{});
  index->view = view;
  index->mode = view->GetMode();
  for (int32_t g = 0; g < view->GetGroupCount(); ++g) {
    GroupIndex::Group entry;
    entry.node = view->GetGroupAt(g);
    CReader_AnnotListRecord* first =
        entry.node->GetChildCount() ? entry.node->GetChild(0)->GetRecord() : nullptr;
    if (first) {
      entry.has_first = true;
      entry.caption =
          GroupText(first->dict, first->page_index, index->mode, 1, first->review_state);
      entry.key = GroupText(first->dict, first->page_index, index->mode, 0, first->review_state);
      ++index->captions[CaptionKey(entry.caption)];
    }
    if (!entry.has_first ||
        (!index->groups.empty() && index->groups.back().key.Compare(entry.key) >= 0))
      index->ascending = false;
    index->groups.push_back(std::move(entry));
  }
  return index;
}

CReader_AnnotListModel::GroupPlace CReader_AnnotListModel::PlaceByIndex(
    const GroupIndex& index, const CKL_WideString& caption, const CKL_WideString& key) {
  const std::vector<GroupIndex::Group>& groups = index.groups;
  const int32_t count = static_cast<int32_t>(groups.size());
  if (index.ascending) {
    // The walk passes every group whose key is not greater, unless one of
    // them has the caption: with no such group it stops at the first
    // greater key, and with the caption on the last group not greater (and
    // nowhere else) it joins that one.
    const auto after = std::upper_bound(
        groups.begin(), groups.end(), key,
        [](const CKL_WideString& k, const GroupIndex::Group& g) { return k.Compare(g.key) < 0; });
    const int32_t at = static_cast<int32_t>(after - groups.begin());
    const auto named = index.captions.find(CaptionKey(caption));
    const int32_t with_caption = named == index.captions.end() ? 0 : named->second;
    if (with_caption == 0) return {at, false};
    if (with_caption == 1 && at > 0 && groups[at - 1].caption == caption) return {at - 1, true};
  }
  // The walk itself, over the kept texts.
  for (int32_t g = 0; g < count; ++g) {
    if (!groups[g].has_first) break;
    if (groups[g].caption == caption) return {g, true};
    if (key.Compare(groups[g].key) < 0) return {g, false};
  }
  return {count, false};
}

void CReader_AnnotListModel::NoteGroupAdded(GroupIndex& index, const GroupPlace& place,
                                            CReader_AnnotListNode* group,
                                            const CKL_WideString& caption,
                                            const CKL_WideString& key) {
  if (place.join) return;
  GroupIndex::Group entry;
  entry.node = group;
  entry.has_first = true;
  entry.caption = caption;
  entry.key = key;
  const auto at = index.groups.insert(index.groups.begin() + place.at, std::move(entry));
  ++index.captions[CaptionKey(caption)];
  if (at != index.groups.begin() && std::prev(at)->key.Compare(key) >= 0) index.ascending = false;
  if (std::next(at) != index.groups.end() && key.Compare(std::next(at)->key) >= 0)
    index.ascending = false;
}

bool CReader_AnnotListModel::IsInReplyCycleToAdd(CReader_AnnotListView* view,
                                                 const CPDF_Dictionary* dict) {
  using namespace annotlist_model;
  if (!add_index_ || add_index_->view != view) return IsInReplyCycle(dict);
  // As IsInReplyCycle, but a walk that meets a dictionary whose links are
  // known to end stops there: a reply to a reply of a thread already added
  // costs one step, not the thread's depth.
  std::unordered_set<const CPDF_Dictionary*>& ends = add_index_->chain_ends;
  std::vector<const CPDF_Dictionary*> walked{dict};
  const CPDF_Dictionary* at = ReplyTarget(dict);
  for (int depth = 0; depth < kMaxChainDepth; ++depth) {
    if (!at || ends.count(at)) {
      ends.insert(walked.begin(), walked.end());
      return false;
    }
    if (at == dict) return true;
    walked.push_back(at);
    at = ReplyTarget(at);
  }
  return false;
}

CReader_AnnotListNode* CReader_AnnotListModel::FindNodeToAdd(CReader_AnnotListView* view,
                                                             const CPDF_Dictionary* dict) {
  if (!add_index_ || add_index_->view != view || !dict) return FindNode(view, dict);
  AddIndex& index = *add_index_;
  if (!index.built) {
    const std::vector<CReader_AnnotListNode*> items = annotlist_model::ItemsOf(view);
    std::vector<CReader_AnnotListNode*> stack(items.begin(), items.end());
    while (!stack.empty()) {
      CReader_AnnotListNode* node = stack.back();
      stack.pop_back();
      if (node->GetRecord() && node->GetRecord()->dict &&
          !index.nodes.emplace(node->GetRecord()->dict, node).second)
        index.shared.insert(node->GetRecord()->dict);
      for (int32_t i = 0; i < node->GetChildCount(); ++i) stack.push_back(node->GetChild(i));
    }
    index.built = true;
  }
  // Which of two items FindNode meets first is the walk's to say.
  if (index.shared.count(dict)) return FindNode(view, dict);
  const auto found = index.nodes.find(dict);
  return found == index.nodes.end() ? nullptr : found->second;
}

void CReader_AnnotListModel::NoteAdded(CReader_AnnotListView* view, CReader_AnnotListNode* node) {
  if (!add_index_ || add_index_->view != view || !add_index_->built) return;
  const CReader_AnnotListRecord* record = node->GetRecord();
  if (!record || !record->dict) return;
  if (!add_index_->nodes.emplace(record->dict, node).second)
    add_index_->shared.insert(record->dict);
}

int32_t CReader_AnnotListModel::RemoveAnnot(CPDF_Dictionary* dict, int32_t relayout,
                                            CPDF_Document* document) {
  CReader_AnnotListView* view = BuiltView(document);
  if (!view || !dict) return 0;
  if (view->IsWalking()) {
    view->Defer([=, this] { RemoveAnnotNow(view, dict, relayout); });
    return 1;
  }
  return RemoveAnnotNow(view, dict, relayout);
}

int32_t CReader_AnnotListModel::RemoveAnnot(CReader_Annot* annot, int32_t relayout) {
  CPDF_Annotation* core = annot ? annot->GetCoreAnnot() : nullptr;
  CReader_Page* page = annot ? annot->GetOwnerPage() : nullptr;
  if (!core || !page || !page->GetDocument()) return 0;
  return RemoveAnnot(core->GetAnnotDict(), relayout, page->GetDocument()->GetPDFDocument());
}

int32_t CReader_AnnotListModel::RemoveAnnotNow(CReader_AnnotListView* view, CPDF_Dictionary* dict,
                                               int32_t relayout) {
  CReader_AnnotListNode* node = FindNode(view, dict);
  const bool settle = relayout && updates_enabled_;
  CReader_Document* batch = settle ? BatchOf(view) : nullptr;
  if (!node) {
    if (batch)
      SettleWhenDone(batch, view, nullptr);
    else if (settle)
      view->Relayout();
    return 0;
  }
  const CPDF_Dictionary* scroll_to = nullptr;
  RemoveNode(view, node, batch ? &scroll_to : nullptr);
  if (batch) {
    // The buttons too are brought up to date once, when the list is laid
    // out.
    SettleWhenDone(batch, view, scroll_to);
    return 1;
  }
  if (settle) {
    view->Relayout();
    if (view->GetListHeight() >= view->GetTotalHeight() && view->GetScrollPos() != 0) {
      view->SetScrollPos(0);
      view->Relayout();
    }
  }
  UpdateButtons(view);
  return 1;
}

void CReader_AnnotListModel::RemoveNode(CReader_AnnotListView* view, CReader_AnnotListNode* node,
                                        const CPDF_Dictionary** scroll_to) {
  using namespace annotlist_model;
  // The last node of the navigation order, found without making the order:
  // made for each of a thousand removals, it was a square of their count.
  CReader_AnnotListNode* last = nullptr;
  for (int32_t g = view->GetGroupCount() - 1; g >= 0 && !last; --g) {
    if (GroupHasVisibleItem(view->GetGroupAt(g))) last = LastShownUnder(view->GetGroupAt(g));
  }
  const bool on_last_path = last && node->Contains(last);
  CReader_AnnotListNode* previous = PreviousItem(node);
  if (view->GetSelected() && node->Contains(view->GetSelected())) view->SetSelected(nullptr);
  CReader_AnnotListNode* parent = node->GetParent();
  if (!parent) return;
  parent->RemoveChildAt(parent->IndexOfChild(node));
  if (parent->is_group && parent->GetChildCount() == 0)
    view->RemoveGroupAt(view->IndexOfGroup(parent));
  if (!on_last_path || !previous) return;
  if (scroll_to)
    *scroll_to = RecordOf(previous) ? RecordOf(previous)->dict : nullptr;
  else
    ScrollIntoView(previous);
}

void CReader_AnnotListModel::PlaceInFileOrder(CReader_AnnotListView* view,
                                              const std::vector<const CPDF_Dictionary*>& dicts) {
  using namespace annotlist_model;
  const std::unordered_set<const CPDF_Dictionary*> wanted(dicts.begin(), dicts.end());
  CPDF_Document* document = view->GetDocumentKey();
  // Each page's places, read once: the first place of a dictionary listed
  // twice, -1 for one the page does not list.
  std::unordered_map<int32_t, std::unordered_map<const CPDF_Dictionary*, int32_t>> places;
  auto place_of = [&](const CReader_AnnotListRecord* record) -> int32_t {
    auto [at, made] = places.try_emplace(record->page_index);
    if (made) {
      if (const CPDF_Array* annots = AnnotsOf(document, record->page_index)) {
        for (KL_INT32 i = 0; i < annots->GetCount(); ++i) {
          if (const CPDF_Dictionary* listed = annots->GetDict(i)) at->second.emplace(listed, i);
        }
      }
    }
    const auto found = at->second.find(record->dict);
    return found == at->second.end() ? -1 : found->second;
  };
  struct Item {
    std::unique_ptr<CReader_AnnotListNode> node;
    std::pair<int32_t, int32_t> order;  // page, place
  };
  for (int32_t g = 0; g < view->GetGroupCount(); ++g) {
    CReader_AnnotListNode* group = view->GetGroupAt(g);
    bool holds = false;
    for (int32_t i = 0; i < group->GetChildCount() && !holds; ++i) {
      const CReader_AnnotListRecord* record = group->GetChild(i)->GetRecord();
      holds = record && wanted.count(record->dict);
    }
    if (!holds) continue;
    std::vector<Item> kept, moved;
    for (std::unique_ptr<CReader_AnnotListNode>& child : group->DetachChildren()) {
      const CReader_AnnotListRecord* record = child->GetRecord();
      const std::pair<int32_t, int32_t> order =
          record ? std::make_pair(record->page_index, place_of(record)) : std::make_pair(-1, -1);
      (record && wanted.count(record->dict) ? moved : kept).push_back({std::move(child), order});
    }
    std::stable_sort(moved.begin(), moved.end(),
                     [](const Item& a, const Item& b) { return a.order < b.order; });
    // The first kept item later than a moved one is the first whose running
    // greatest is later: a search over an ascending list, even where the
    // kept items themselves are not in file order.
    std::vector<std::pair<int32_t, int32_t>> greatest;
    greatest.reserve(kept.size());
    for (const Item& item : kept)
      greatest.push_back(greatest.empty() ? item.order : std::max(greatest.back(), item.order));
    size_t next_kept = 0;
    for (Item& item : moved) {
      const size_t before = static_cast<size_t>(
          std::upper_bound(greatest.begin(), greatest.end(), item.order) - greatest.begin());
      for (; next_kept < before; ++next_kept) group->AddChild(std::move(kept[next_kept].node));
      group->AddChild(std::move(item.node));
    }
    for (; next_kept < kept.size(); ++next_kept) group->AddChild(std::move(kept[next_kept].node));
  }
}

CReader_Document* CReader_AnnotListModel::BatchOf(CReader_AnnotListView* view) const {
  if (!app_ || !CReader_Document::BatchedTitleRefresh::Live()) return nullptr;
  return dynamic_cast<CReader_Document*>(app_->FindDocumentByCoreDocument(view->GetDocumentKey()));
}

void CReader_AnnotListModel::SettleWhenDone(CReader_Document* batch, CReader_AnnotListView* view,
                                            const CPDF_Dictionary* scroll_to) {
  const auto [at, made] = settles_.try_emplace(view->GetDocumentKey(), nullptr);
  // The latest removal at the end of the list says where the view goes.
  if (scroll_to) at->second = scroll_to;
  CReader_Document::BatchedTitleRefresh::RefreshWhenDone(batch, &SettleOf, this);
}

void CReader_AnnotListModel::SettleOf(void* model, CReader_Document* document) {
  static_cast<CReader_AnnotListModel*>(model)->Settle(document->GetPDFDocument());
}

void CReader_AnnotListModel::Settle(CPDF_Document* key) {
  const auto at = settles_.find(key);
  if (at == settles_.end()) return;
  const CPDF_Dictionary* scroll_to = at->second;
  settles_.erase(at);
  CReader_AnnotListView* view = BuiltView(key);
  if (!view) return;
  if (const auto restored = restored_.find(key); restored != restored_.end()) {
    const std::vector<const CPDF_Dictionary*> dicts = std::move(restored->second);
    restored_.erase(restored);
    PlaceInFileOrder(view, dicts);
  }
  // The item is scrolled to from where the items now stand, as each
  // removal at the end scrolls from a layout made after those before it.
  if (CReader_AnnotListNode* node = scroll_to ? FindNode(view, scroll_to) : nullptr) {
    view->Relayout();
    ScrollIntoView(node);
  }
  view->Relayout();
  if (view->GetListHeight() >= view->GetTotalHeight() && view->GetScrollPos() != 0) {
    view->SetScrollPos(0);
    view->Relayout();
  } else if (view->GetScrollPos() + view->GetListHeight() > view->GetTotalHeight()) {
    // Scrolled past the end of what is left: a layout brings the end of the
    // list to the bottom of the window, as one does after each removal.
    view->Relayout();
  }
  UpdateButtons(view);
}

int32_t CReader_AnnotListModel::UpdateAnnot(CPDF_Dictionary* dict, int32_t page_index,
                                            int32_t relayout, CPDF_Document* document) {
  CReader_AnnotListView* view = BuiltView(document);
  if (!view || !dict) return 0;
  if (view->IsWalking()) {
    view->Defer([=, this] { UpdateAnnotNow(view, dict, page_index, relayout); });
    return 1;
  }
  return UpdateAnnotNow(view, dict, page_index, relayout);
}

int32_t CReader_AnnotListModel::UpdateAnnot(CReader_Annot* annot, int32_t relayout) {
  CPDF_Annotation* core = annot ? annot->GetCoreAnnot() : nullptr;
  CReader_Page* page = annot ? annot->GetOwnerPage() : nullptr;
  if (!core || !page || !page->GetDocument()) return 0;
  return UpdateAnnot(core->GetAnnotDict(), page->GetIndex(), relayout,
                     page->GetDocument()->GetPDFDocument());
}

int32_t CReader_AnnotListModel::UpdateAnnotNow(CReader_AnnotListView* view, CPDF_Dictionary* dict,
                                               int32_t page_index, int32_t relayout) {
  using namespace annotlist_model;
  CReader_AnnotListNode* node = FindNode(view, dict);
  if (!node) {
    if (relayout) view->Relayout();
    return 0;
  }
  CPDF_Document* document = view->GetDocumentKey();
  CReader_AnnotListRecord* old = node->GetRecord();
  const int32_t state = old->review_state;
  const CKL_WideString state_text = old->state_text;
  const CKL_WideString state_date = old->state_date;
  const bool selected = view->GetSelected() == node;
  const int32_t visible = node->visible;
  CReader_AnnotListNode* old_group = TopGroupOf(node);
  const CKL_WideString caption = GroupText(dict, page_index, view->GetMode(), 1, state);
  if (caption == old_group->caption || !node->GetParent()->is_group) {
    FillRecord(node, dict, page_index, document);
  } else {
    CReader_AnnotListNode* group = nullptr;
    for (int32_t g = 0; g < view->GetGroupCount() && !group; ++g) {
      if (view->GetGroupAt(g)->caption == caption) group = view->GetGroupAt(g);
    }
    if (!group) {
      int32_t at = view->GetGroupCount();
      for (int32_t g = 0; g < view->GetGroupCount(); ++g) {
        if (view->GetGroupAt(g)->caption.Compare(caption) > 0) {
          at = g;
          break;
        }
      }
      group = view->InsertGroupAt(at);
      group->caption = caption;
      group->expanded = old_group->expanded;
    }
    CReader_AnnotListNode* moved = group->AppendChild();
    FillRecord(moved, dict, page_index, document);
    for (std::unique_ptr<CReader_AnnotListNode>& child : node->DetachChildren())
      moved->AddChild(std::move(child));
    if (selected) view->SetSelected(nullptr);
    old_group->RemoveChildAt(old_group->IndexOfChild(node));
    if (old_group->GetChildCount() == 0) view->RemoveGroupAt(view->IndexOfGroup(old_group));
    CReader_AnnotListRecord* record = moved->GetRecord();
    record->review_state = state;
    record->state_text = state_text;
    record->state_date = state_date;
    moved->visible = visible;
    if (selected) {
      if (moved->visible)
        SelectNode(moved);
      else
        ClearSelection(document);
    }
  }
  if (relayout && updates_enabled_) view->Relayout();
  return 1;
}

int32_t CReader_AnnotListModel::SelectAnnot(CPDF_Dictionary* dict, CPDF_Document* document) {
  if (!updates_enabled_) return 0;
  CReader_AnnotListView* view = BuiltView(document);
  if (!view) return 0;
  if (view->IsWalking()) {
    CPDF_Document* key = view->GetDocumentKey();
    view->Defer([=, this] { SelectAnnot(dict, key); });
    return 1;
  }
  if (dict) return SelectNode(FindNode(view, dict));
  ClearSelection(view->GetDocumentKey());
  return 1;
}

int32_t CReader_AnnotListModel::SelectAnnot(CReader_Annot* annot) {
  CPDF_Annotation* core = annot ? annot->GetCoreAnnot() : nullptr;
  if (!core) return 0;
  CReader_Page* page = annot->GetOwnerPage();
  CPDF_Document* key =
      page && page->GetDocument() ? page->GetDocument()->GetPDFDocument() : nullptr;
  return SelectAnnot(core->GetAnnotDict(), key);
}

int32_t CReader_AnnotListModel::SetAnnotVisible(CPDF_Dictionary* dict, int32_t visible,
                                                int32_t relayout, CPDF_Document* document) {
  using namespace annotlist_model;
  CReader_AnnotListView* view = FindView(document);
  CReader_AnnotListLoader* loader = FindLoader(view);
  if (!view || !loader) return 0;
  if (view->IsWalking()) {
    CPDF_Document* key = view->GetDocumentKey();
    view->Defer([=, this] { SetAnnotVisible(dict, visible, relayout, key); });
    return 1;
  }
  if (!loader->IsBuilt()) {
    loader->Build();
    // Building may have let messages through that closed the panel.
    view = FindView(document);
    if (!view) return 0;
  }
  if (dict) {
    CReader_AnnotListNode* node = FindNode(view, dict);
    if (!node) return 0;
    node->visible = visible && !IsHiddenAnnot(dict);
    if (!node->visible && view->GetSelected() == node) view->SetSelected(nullptr);
  } else {
    view->SetSelected(nullptr);
    for (CReader_AnnotListNode* item : ItemsOf(view))
      item->visible = visible && !IsHiddenAnnot(item->GetRecord()->dict);
  }
  if (relayout) view->Relayout();
  UpdateButtons(view);
  return 1;
}

int32_t CReader_AnnotListModel::SetAnnotVisible(CReader_Annot* annot, int32_t visible,
                                                int32_t relayout) {
  if (!annot)
    return SetAnnotVisible(static_cast<CPDF_Dictionary*>(nullptr), visible, relayout, nullptr);
  CPDF_Annotation* core = annot->GetCoreAnnot();
  CReader_Page* page = annot->GetOwnerPage();
  if (!core || !page || !page->GetDocument()) return 0;
  return SetAnnotVisible(core->GetAnnotDict(), visible, relayout,
                         page->GetDocument()->GetPDFDocument());
}

int32_t CReader_AnnotListModel::SetReviewState(CPDF_Dictionary* dict, CPDF_Dictionary* state_dict,
                                               int32_t relayout, CPDF_Document* document) {
  CReader_AnnotListView* view = BuiltView(document);
  if (!view) return 0;
  if (view->IsWalking()) {
    CPDF_Document* key = view->GetDocumentKey();
    view->Defer([=, this] { SetReviewState(dict, state_dict, relayout, key); });
    return 1;
  }
  return SetReviewStateNow(view, dict, state_dict, relayout);
}

int32_t CReader_AnnotListModel::SetReviewStateNow(CReader_AnnotListView* view,
                                                  CPDF_Dictionary* dict,
                                                  CPDF_Dictionary* state_dict, int32_t relayout) {
  CReader_AnnotListNode* node = FindNodeToAdd(view, dict);
  if (!node) return 0;
  CReader_AnnotListRecord* record = node->GetRecord();
  // Sorted by status, a group's texts follow its first item's state.
  if (group_index_ && group_index_->view == view &&
      Reader_AnnotGroupModeId(view->GetMode()) == kAnnotGroupStatus)
    group_index_.reset();
  if (state_dict) {
    record->review_state = Reader_AnnotReviewStateCode(state_dict->GetString("State"));
    record->state_text = state_dict->GetWideText("Contents");
    record->state_date = DateText(state_dict, false);
  } else {
    record->review_state = kAnnotReviewNone;
    record->state_text.Empty();
    record->state_date.Empty();
  }
  if (!relayout) return 1;
  // The undo of a Delete gives each comment put back its state again.
  if (CReader_Document* batch = BatchOf(view))
    SettleWhenDone(batch, view, nullptr);
  else
    Refresh(view->GetDocumentKey());
  return 1;
}

int32_t CReader_AnnotListModel::SetReviewState(CReader_Annot* annot, CPDF_Dictionary* state_dict,
                                               int32_t relayout) {
  CPDF_Annotation* core = annot ? annot->GetCoreAnnot() : nullptr;
  CReader_Page* page = annot ? annot->GetOwnerPage() : nullptr;
  if (!core || !page || !page->GetDocument()) return 0;
  return SetReviewState(core->GetAnnotDict(), state_dict, relayout,
                        page->GetDocument()->GetPDFDocument());
}

int32_t CReader_AnnotListModel::SetMarked(CPDF_Dictionary* dict, int32_t marked, int32_t relayout,
                                          CPDF_Document* document) {
  CReader_AnnotListView* view = BuiltView(document);
  if (!view) return 0;
  if (view->IsWalking()) {
    CPDF_Document* key = view->GetDocumentKey();
    view->Defer([=, this] { SetMarked(dict, marked, relayout, key); });
    return 1;
  }
  return SetMarkedNow(view, dict, marked, relayout);
}

int32_t CReader_AnnotListModel::SetMarkedNow(CReader_AnnotListView* view, CPDF_Dictionary* dict,
                                             int32_t marked, int32_t relayout) {
  CReader_AnnotListNode* node = FindNodeToAdd(view, dict);
  if (!node) return 0;
  node->GetRecord()->marked = marked;
  if (!relayout) return 1;
  if (CReader_Document* batch = BatchOf(view))
    SettleWhenDone(batch, view, nullptr);
  else
    Refresh(view->GetDocumentKey());
  return 1;
}

int32_t CReader_AnnotListModel::SetMarked(CReader_Annot* annot, int32_t marked, int32_t relayout) {
  CPDF_Annotation* core = annot ? annot->GetCoreAnnot() : nullptr;
  CReader_Page* page = annot ? annot->GetOwnerPage() : nullptr;
  if (!core || !page || !page->GetDocument()) return 0;
  return SetMarked(core->GetAnnotDict(), marked, relayout, page->GetDocument()->GetPDFDocument());
}

int32_t CReader_AnnotListModel::Rebuild(IReader_Document* document) {
  CPDF_Document* key = document ? document->GetPDFDocument() : ResolveKey(nullptr);
  CReader_AnnotListView* view = FindView(key);
  if (!view) return 0;
  if (view->IsWalking()) {
    view->Defer([=, this] { Rebuild(document); });
    return 1;
  }
  view->SetSelected(nullptr);
  view->RemoveAllGroups();
  LoadPages(key, 0, -1, 1);
  return 1;
}

int32_t CReader_AnnotListModel::Refresh(CPDF_Document* document) {
  if (CReader_AnnotListView* view = FindView(document)) view->Relayout();
  return 0;
}

int32_t CReader_AnnotListModel::Regroup(CPDF_Document* document, int32_t mode) {
  CReader_AnnotListView* view = BuiltView(document);
  const int32_t mode_id = Reader_AnnotGroupModeId(mode);
  if (!view || !mode_id) return 0;
  if (view->IsWalking()) {
    CPDF_Document* key = view->GetDocumentKey();
    view->Defer([=, this] { Regroup(key, mode); });
    return 1;
  }
  struct Sorted {
    std::unique_ptr<CReader_AnnotListNode> node;
    CKL_WideString key;
  };
  std::vector<Sorted> items;
  // Groups and their items are taken all at once: taking them one at a
  // time from the front would move all those behind each, a square of
  // their count.
  for (std::unique_ptr<CReader_AnnotListNode>& group : view->DetachGroups()) {
    for (std::unique_ptr<CReader_AnnotListNode>& item : group->DetachChildren()) {
      CReader_AnnotListRecord* r = item->GetRecord();
      CKL_WideString key = GroupText(r->dict, r->page_index, mode_id, 0, r->review_state);
      items.push_back({std::move(item), std::move(key)});
    }
  }
  // An exchange sort: equal keys do not keep their order, as users of the
  // list have always seen it. It runs on the keys' ranks, compared as
  // numbers, and a pass ends once its item holds the least rank left, after
  // which it would swap nothing more.
  const size_t n = items.size();
  std::vector<size_t> by_key(n);
  for (size_t i = 0; i < n; ++i) by_key[i] = i;
  std::sort(by_key.begin(), by_key.end(),
            [&](size_t a, size_t b) { return items[a].key.Compare(items[b].key) < 0; });
  std::vector<int32_t> rank(n);
  std::vector<size_t> left_of_rank;  // items of each rank not yet placed
  for (size_t k = 0; k < n; ++k) {
    if (k == 0 || items[by_key[k - 1]].key.Compare(items[by_key[k]].key) != 0)
      left_of_rank.push_back(0);
    rank[by_key[k]] = static_cast<int32_t>(left_of_rank.size() - 1);
    ++left_of_rank.back();
  }
  std::vector<size_t> order(n);
  for (size_t i = 0; i < n; ++i) order[i] = i;
  int32_t least = 0;
  for (size_t i = 0; i + 1 < n; ++i) {
    while (left_of_rank[least] == 0) ++least;
    for (size_t j = i + 1; j < n && rank[i] != least; ++j) {
      if (rank[i] > rank[j]) {
        std::swap(rank[i], rank[j]);
        std::swap(order[i], order[j]);
      }
    }
    --left_of_rank[rank[i]];
  }
  std::vector<Sorted> sorted;
  sorted.reserve(n);
  for (size_t i = 0; i < n; ++i) sorted.push_back(std::move(items[order[i]]));
  items = std::move(sorted);
  CReader_AnnotListNode* group = nullptr;
  for (Sorted& item : items) {
    CReader_AnnotListRecord* r = item.node->GetRecord();
    const CKL_WideString caption = GroupText(r->dict, r->page_index, mode_id, 1, r->review_state);
    if (!group || group->caption != caption) {
      group = view->AppendGroup();
      group->caption = caption;
      group->expanded = 0;
    }
    group->AddChild(std::move(item.node));
  }
  UpdateButtons(view);
  return 1;
}

// --- Tree walks ---------------------------------------------------------

CReader_AnnotListNode* CReader_AnnotListModel::FindNode(CReader_AnnotListView* view,
                                                        const CPDF_Dictionary* dict) const {
  if (!view || !dict) return nullptr;
  // The items first, as the walk meets them, without a copy of them all:
  // most dictionaries looked for are items, and a Delete of a thousand
  // looks for each.
  for (int32_t g = 0; g < view->GetGroupCount(); ++g) {
    const CReader_AnnotListNode* group = view->GetGroupAt(g);
    for (int32_t i = 0; i < group->GetChildCount(); ++i) {
      CReader_AnnotListNode* item = group->GetChild(i);
      if (item->GetRecord() && item->GetRecord()->dict == dict) return item;
    }
  }
  std::deque<CReader_AnnotListNode*> level;
  for (int32_t g = 0; g < view->GetGroupCount(); ++g) {
    const CReader_AnnotListNode* group = view->GetGroupAt(g);
    for (int32_t i = 0; i < group->GetChildCount(); ++i) {
      const CReader_AnnotListNode* item = group->GetChild(i);
      for (int32_t j = 0; j < item->GetChildCount(); ++j) level.push_back(item->GetChild(j));
    }
  }
  while (!level.empty()) {
    CReader_AnnotListNode* node = level.front();
    level.pop_front();
    if (node->GetRecord() && node->GetRecord()->dict == dict) return node;
    for (int32_t i = 0; i < node->GetChildCount(); ++i) level.push_back(node->GetChild(i));
  }
  return nullptr;
}

std::vector<CReader_AnnotListNode*> CReader_AnnotListModel::NavigationOrder(
    CReader_AnnotListView* view) const {
  std::vector<CReader_AnnotListNode*> order;
  if (!view) return order;
  std::vector<CReader_AnnotListNode*> stack;
  for (int32_t g = view->GetGroupCount() - 1; g >= 0; --g) {
    if (annotlist_model::GroupHasVisibleItem(view->GetGroupAt(g)))
      stack.push_back(view->GetGroupAt(g));
  }
  while (!stack.empty()) {
    CReader_AnnotListNode* node = stack.back();
    stack.pop_back();
    order.push_back(node);
    if (!node->expanded) continue;
    for (int32_t i = node->GetChildCount() - 1; i >= 0; --i) {
      if (node->GetChild(i)->visible) stack.push_back(node->GetChild(i));
    }
  }
  return order;
}

CReader_AnnotListNode* CReader_AnnotListModel::NextItem(CReader_AnnotListNode* node) const {
  using namespace annotlist_model;
  CReader_AnnotListRecord* record = RecordOf(node);
  CReader_AnnotListView* view = record ? FindView(record->document) : nullptr;
  if (!IsInNavigationOrder(view, node)) return nullptr;
  // The next node of the order that is not a group: the first shown child
  // of an expanded node, or else the next shown sibling of the node or of
  // its nearest ancestor that has one; past a group, its first shown item.
  if (CReader_AnnotListNode* child = node->expanded ? FirstShownChild(node) : nullptr) return child;
  for (CReader_AnnotListNode* at = node; at->GetParent(); at = at->GetParent()) {
    CReader_AnnotListNode* parent = at->GetParent();
    for (int32_t i = parent->IndexOfChild(at) + 1; i < parent->GetChildCount(); ++i) {
      if (parent->GetChild(i)->visible) return parent->GetChild(i);
    }
    if (!parent->GetParent()) {
      for (int32_t g = view->IndexOfGroup(parent) + 1; g < view->GetGroupCount(); ++g) {
        CReader_AnnotListNode* group = view->GetGroupAt(g);
        if (group->expanded && GroupHasVisibleItem(group)) return FirstShownChild(group);
      }
    }
  }
  return nullptr;
}

CReader_AnnotListNode* CReader_AnnotListModel::PreviousItem(CReader_AnnotListNode* node) const {
  using namespace annotlist_model;
  CReader_AnnotListRecord* record = RecordOf(node);
  CReader_AnnotListView* view = record ? FindView(record->document) : nullptr;
  if (!IsInNavigationOrder(view, node)) return nullptr;
  // The node before it in the order that is not a group: the last shown
  // node under the previous shown sibling, or else the parent; before a
  // group, the last shown node of an earlier expanded group.
  for (CReader_AnnotListNode* at = node; at->GetParent(); at = at->GetParent()) {
    CReader_AnnotListNode* parent = at->GetParent();
    for (int32_t i = parent->IndexOfChild(at) - 1; i >= 0; --i) {
      if (parent->GetChild(i)->visible) return LastShownUnder(parent->GetChild(i));
    }
    if (!parent->is_group) return parent;
    if (!parent->GetParent()) {
      for (int32_t g = view->IndexOfGroup(parent) - 1; g >= 0; --g) {
        CReader_AnnotListNode* group = view->GetGroupAt(g);
        if (group->expanded && GroupHasVisibleItem(group)) return LastShownUnder(group);
      }
    }
  }
  return nullptr;
}

int32_t CReader_AnnotListModel::SelectNode(CReader_AnnotListNode* node) {
  CReader_AnnotListRecord* record = annotlist_model::RecordOf(node);
  CReader_AnnotListView* view = record ? FindView(record->document) : nullptr;
  if (!node || !view || view->GetSelected() == node) return 0;
  for (CReader_AnnotListNode* at = node; at; at = at->GetParent()) at->expanded = 1;
  view->Relayout();
  ScrollIntoView(node);
  view->SetSelected(node);
  view->Relayout();
  UpdateButtons(view);
  return 1;
}

void CReader_AnnotListModel::ClearSelection(CPDF_Document* document) {
  CReader_AnnotListView* view = FindView(document);
  if (!view) return;
  view->SetSelected(nullptr);
  view->Relayout();
  UpdateButtons(view);
}

void CReader_AnnotListModel::ScrollIntoView(CReader_AnnotListNode* node) {
  CReader_AnnotListRecord* record = annotlist_model::RecordOf(node);
  CReader_AnnotListView* view = record ? FindView(record->document) : nullptr;
  if (!view) return;
  if (node->rect.top < 0)
    view->SetScrollPos(view->GetScrollPos() + node->rect.top);
  else if (node->rect.bottom > view->GetListHeight())
    view->SetScrollPos(node->rect.bottom + view->GetScrollPos() - view->GetListHeight());
}

void CReader_AnnotListModel::GoToAnnot(IReader_DocView* doc_view, CReader_AnnotListRecord* record) {
  using namespace annotlist_model;
  if (!doc_view || !record || !app_) return;
  IReader_Document* document = app_->FindDocumentByCoreDocument(record->document);
  CReader_Page* page = document ? document->GetPage(record->page_index) : nullptr;
  if (!page) return;
  page->GetCorePage();
  page->LoadAnnots();
  CPDF_Dictionary* top = record->dict;
  std::set<const CPDF_Dictionary*> seen{top};
  for (int depth = 0; depth < kMaxChainDepth; ++depth) {
    CPDF_Dictionary* up = ReplyTarget(top);
    if (!up || !seen.insert(up).second) break;
    top = up;
  }
  CReader_Annot* annot = page->FindAnnotByDict(top);
  if (!annot) return;
  document->ClearAnnotSelection();
  document->AddToSelection(annot);
  for (CReader_Annot* other : page->GetAnnotObjects()) {
    CPDF_Annotation* core = other ? other->GetCoreAnnot() : nullptr;
    CPDF_Dictionary* dict = core ? core->GetAnnotDict() : nullptr;
    if (other != annot && dict && dict->GetString("RT") == "Group" && dict->GetDict("IRT") == top)
      document->AddToSelection(other);
  }
  document->SetFocusAnnot(annot);
  doc_view->ScrollAnnotIntoView(annot);
}

void CReader_AnnotListModel::UpdateButtons(CReader_AnnotListView* view) {
  if (!view) return;
  const int32_t groups = view->GetGroupCount();
  const bool listed = groups > 0 && !view->AllItemsHidden();
  CReader_AnnotListNode* selected = view->GetSelected();
  view->EnableButton(kAnnotListExpandAll, listed);
  view->EnableButton(kAnnotListCollapseAll, listed);
  view->EnableButton(kAnnotListSortBy, listed);
  view->EnableButton(kAnnotListPrevious, listed && selected && PreviousItem(selected));
  view->EnableButton(kAnnotListNext, listed && selected && NextItem(selected));
  view->EnableButton(kAnnotListShowHide, groups > 0);
}

// --- View animations ----------------------------------------------------

namespace annotlist_model {
// The key of the animation counter in each document's private data.
char kAnimationKey;
void FreeCounter(void* data) { delete static_cast<int32_t*>(data); }
}  // namespace annotlist_model

void CReader_AnnotListModel::BeginViewAnimation(IReader_Document* document) {
  using namespace annotlist_model;
  if (!document) return;
  SelectAnnot(static_cast<CPDF_Dictionary*>(nullptr), document->GetPDFDocument());
  auto* counter = static_cast<int32_t*>(document->GetPrivateData(&kAnimationKey));
  if (!counter) {
    counter = new int32_t(0);
    document->SetPrivateData(&kAnimationKey, counter, FreeCounter);
  }
  ++*counter;
}

void CReader_AnnotListModel::EndViewAnimation(IReader_Document* document) {
  using namespace annotlist_model;
  auto* counter =
      document ? static_cast<int32_t*>(document->GetPrivateData(&kAnimationKey)) : nullptr;
  if (counter && *counter > 0) --*counter;
}

bool CReader_AnnotListModel::IsViewBusy(CPDF_Document* document) const {
  IReader_Document* reader = app_ ? app_->FindDocumentByCoreDocument(document) : nullptr;
  auto* counter =
      reader ? static_cast<int32_t*>(reader->GetPrivateData(&annotlist_model::kAnimationKey))
             : nullptr;
  return counter && *counter != 0;
}

// --- Page structure -----------------------------------------------------

void CReader_AnnotListModel::RemovePages(CReader_AnnotListView* view, int32_t first, int32_t last) {
  if (!view) return;
  for (CReader_AnnotListNode* item : annotlist_model::ItemsOf(view)) {
    const int32_t page = item->GetRecord()->page_index;
    if (page >= first && page <= last) RemoveNode(view, item);
  }
  UpdateButtons(view);
}

void CReader_AnnotListModel::ShiftPages(CReader_AnnotListView* view, int32_t delta, int32_t first,
                                        int32_t last) {
  if (!view) return;
  std::vector<CReader_AnnotListNode*> nodes = annotlist_model::ItemsOf(view);
  for (size_t i = 0; i < nodes.size(); ++i) {
    CReader_AnnotListNode* node = nodes[i];
    CReader_AnnotListRecord* record = node->GetRecord();
    if (record->page_index >= first && (last < 0 || record->page_index <= last))
      record->page_index += delta;
    for (int32_t c = 0; c < node->GetChildCount(); ++c) nodes.push_back(node->GetChild(c));
  }
  // An open range stays open, so every shifted group gets its new caption.
  RecaptionPages(view, first + delta, last < 0 ? -1 : last + delta);
}

void CReader_AnnotListModel::RecaptionPages(CReader_AnnotListView* view, int32_t first,
                                            int32_t last) {
  if (!view) return;
  for (int32_t g = 0; g < view->GetGroupCount(); ++g) {
    CReader_AnnotListNode* group = view->GetGroupAt(g);
    CReader_AnnotListRecord* r = group->GetChildCount() ? group->GetChild(0)->GetRecord() : nullptr;
    if (!r || r->page_index < first || (last >= 0 && r->page_index > last)) continue;
    group->caption = GroupText(r->dict, r->page_index, view->GetMode(), 1, r->review_state);
  }
}

void CReader_AnnotListModel::OnPagesInserted(CPDF_Document* document, int32_t index, int32_t count,
                                             bool after) {
  CReader_AnnotListView* view = BuiltView(document);
  if (!view) return;
  if (view->IsWalking()) {
    view->Defer([=, this] { OnPagesInserted(document, index, count, after); });
    return;
  }
  if (!after) {
    ShiftPages(view, count, index, -1);
    return;
  }
  LoadPages(document, index, index + count - 1, 0);
  Refresh(document);
}

void CReader_AnnotListModel::OnPagesDeleted(CPDF_Document* document, int32_t index, int32_t count,
                                            bool after) {
  CReader_AnnotListView* view = BuiltView(document);
  if (!view) return;
  if (view->IsWalking()) {
    view->Defer([=, this] { OnPagesDeleted(document, index, count, after); });
    return;
  }
  if (after) {
    Refresh(document);
    return;
  }
  RemovePages(view, index, index + count - 1);
  ShiftPages(view, -count, index + count, -1);
}

void CReader_AnnotListModel::OnPagesChanged(CPDF_Document* document, int32_t index, int32_t count,
                                            bool after) {
  CReader_AnnotListView* view = BuiltView(document);
  if (!view) return;
  if (view->IsWalking()) {
    view->Defer([=, this] { OnPagesChanged(document, index, count, after); });
    return;
  }
  if (!after) {
    RemovePages(view, index, index + count - 1);
    return;
  }
  LoadPages(document, index, index + count - 1, 0);
  Refresh(document);
}

void CReader_AnnotListModel::OnPagesExchanged(CPDF_Document* document, int32_t a, int32_t b,
                                              bool after) {
  CReader_AnnotListView* view = BuiltView(document);
  if (!view) return;
  if (view->IsWalking()) {
    view->Defer([=, this] { OnPagesExchanged(document, a, b, after); });
    return;
  }
  if (!after) {
    RemovePages(view, a, a);
    RemovePages(view, b, b);
    return;
  }
  LoadPages(document, a, a, 0);
  LoadPages(document, b, b, 0);
  Refresh(document);
}
