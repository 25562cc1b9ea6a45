#include "xfa/model/script/cxfa_scriptnode.h"

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/io/cxfa_xmldocparser.h"
#include "xfa/model/schema/xfa_schema.h"
#include "xfa/model/script/cxfa_scriptservices.h"

namespace xfa_scriptnode {

// Parent walks follow script parents, which scripts can link into loops;
// no real tree is deeper than the parser's nesting limit.
constexpr int32_t kMaxParentSteps = XFA_MAX_XML_DEPTH + 16;

CKL_WideString NameOf(CXFA_ScriptNode* node) {
  CKL_WideString name;
  node->GetNamedValue(u"name", name);
  return name;
}

CKL_WideString ClassOf(CXFA_ScriptNode* node) {
  CKL_WideString name;
  node->GetClassName(name);
  return name;
}

// Elements and the record have the DOM's children, a tree; the model
// roots are singletons whose children scripts may choose freely, even
// other roots or themselves.
bool HasFreeChildren(CXFA_ScriptNode* node) {
  const int32_t kind = node->GetKind();
  return kind != XFA_SCRIPTKIND_Attribute && kind != XFA_SCRIPTKIND_Element &&
         kind != XFA_SCRIPTKIND_Record;
}

// One level of the collectors: ordinary children, then property children.
// descend_into decides, per child, whether the walk goes below it. A root
// is descended into once per walk, so roots linked into one another make
// neither a loop nor a walk that grows with every path through them.
// on_match sees every match in order and answers false to end the walk
// there; false when it did.
template <typename Match, typename Descend, typename OnMatch>
bool WalkLevel(CXFA_ScriptNode* node, const Match& match, const Descend& descend_into,
               const OnMatch& on_match, int32_t depth, std::vector<CXFA_ScriptNode*>& roots_seen) {
  if (!node || depth > XFA_MAX_XML_DEPTH) return true;
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<CXFA_ScriptNode*> children;
    if (pass == 0)
      node->GetChildren(children);
    else
      node->GetProperties(children);
    bool go_on = true;
    for (CXFA_ScriptNode* child : children) {
      const CKL_WideString name = NameOf(child);
      const CKL_WideString class_name = ClassOf(child);
      if (match(name, class_name) && !on_match(child)) {
        go_on = false;
        break;
      }
      if (!descend_into(name, class_name)) continue;
      if (HasFreeChildren(child)) {
        if (std::find(roots_seen.begin(), roots_seen.end(), child) != roots_seen.end()) continue;
        roots_seen.push_back(child);
      }
      if (!WalkLevel(child, match, descend_into, on_match, depth + 1, roots_seen)) {
        go_on = false;
        break;
      }
    }
    XFA_ReleaseScriptNodeArray(children);
    if (!go_on) return false;
  }
  return true;
}

// The walks of the two collectors below node, each match to on_match.
template <typename OnMatch>
void WalkChildrenByName(const CXFA_ScriptNodeRef& node, CKL_WideStringView name, int32_t descend,
                        const OnMatch& on_match) {
  if (node.IsNull()) return;
  const CKL_WideString wanted(name);
  auto match = [&wanted](const CKL_WideString& own, const CKL_WideString&) {
    return own == wanted;
  };
  auto descend_into = [descend](const CKL_WideString& own, const CKL_WideString& class_name) {
    if (descend < 0) return true;
    if (descend == 0) return false;
    return own.IsEmpty() || class_name == u"area" || class_name == u"variables";
  };
  std::vector<CXFA_ScriptNode*> roots_seen;
  if (HasFreeChildren(node.Get())) roots_seen.push_back(node.Get());
  WalkLevel(node.Get(), match, descend_into, on_match, 0, roots_seen);
}

template <typename OnMatch>
void WalkChildrenByClass(const CXFA_ScriptNodeRef& node, CKL_WideStringView class_name,
                         bool descend, const OnMatch& on_match) {
  if (node.IsNull()) return;
  const CKL_WideString wanted(class_name);
  auto match = [&wanted](const CKL_WideString&, const CKL_WideString& own_class) {
    return own_class == wanted;
  };
  auto descend_into = [descend](const CKL_WideString& own, const CKL_WideString&) {
    return descend && own.IsEmpty();
  };
  std::vector<CXFA_ScriptNode*> roots_seen;
  if (HasFreeChildren(node.Get())) roots_seen.push_back(node.Get());
  WalkLevel(node.Get(), match, descend_into, on_match, 0, roots_seen);
}

// Every match into array (retained, when there is one); the count.
struct Collector {
  std::vector<CXFA_ScriptNode*>* array;
  int32_t* count;
  bool operator()(CXFA_ScriptNode* child) const {
    if (array) {
      child->Retain();
      array->push_back(child);
    }
    ++*count;
    return true;
  }
};

// The place of self among the matches, the walk ending there; 0 when self
// is not among them.
struct PlaceOfSelf {
  CXFA_ScriptNode* self;
  int32_t* seen;
  int32_t* place;
  bool operator()(CXFA_ScriptNode* child) const {
    if (child == self || self->IsSame(child)) {
      *place = *seen;
      return false;
    }
    ++*seen;
    return true;
  }
};

// Every match's place, its XFA node's first one kept.
struct PlaceOfEach {
  std::unordered_map<CXFA_Node*, int32_t>* places;
  int32_t* seen;
  bool operator()(CXFA_ScriptNode* child) const {
    if (CXFA_Node* node =
            child->GetKind() == XFA_SCRIPTKIND_Element ? child->GetXFANode() : nullptr)
      places->emplace(node, *seen);
    ++*seen;
    return true;
  }
};

// The places among namesakes (or classmates) below an element, kept while
// its document's store stays at one revision. Listing the paths of many
// siblings asks for each one's place, and every ask walks all the
// siblings. Below an element the walk sees only the element's subtree,
// its names and class names, and each of their changes moves the revision.
// A walk is named by its kind: 0 and 1 for names (the descend code), 2 and
// 3 for class names (without and with the descent into unnamed nodes).
class NamesakePlaces {
 public:
  // Null when the table is not kept; the caller walks.
  const std::unordered_map<CXFA_Node*, int32_t>* Find(CXFA_Node* parent, CKL_WideStringView name,
                                                      int32_t kind) {
    if (!Current(parent)) {
      // Stale tables go at once: they may be a closed document's.
      tables_.clear();
      entries_ = 0;
      return nullptr;
    }
    auto it = tables_.find(KeyOf(parent, name, kind));
    return it == tables_.end() ? nullptr : &it->second;
  }
  void Keep(CXFA_Node* parent, CKL_WideStringView name, int32_t kind,
            std::unordered_map<CXFA_Node*, int32_t>&& places) {
    if (!Current(parent)) {
      tables_.clear();
      entries_ = 0;
      store_ = parent->GetDocument()->GetStore();
      revision_ = store_->GetRevision();
    }
    // A walk's length is not known here, so every table is kept; the
    // bound counts a table's own cost as a few entries.
    const size_t cost = places.size() + kTableCost;
    if (entries_ + cost > kMaxEntries) {
      tables_.clear();
      entries_ = 0;
    }
    entries_ += cost;
    tables_[KeyOf(parent, name, kind)] = std::move(places);
  }

 private:
  static constexpr size_t kTableCost = 8;
  // About 50 MiB at most.
  static constexpr size_t kMaxEntries = 1u << 20;
  using Key = std::tuple<CXFA_Node*, int32_t, std::u16string>;

  static Key KeyOf(CXFA_Node* parent, CKL_WideStringView name, int32_t kind) {
    return Key(parent, kind,
               std::u16string(name.GetPtr() ? name.GetPtr() : u"",
                              static_cast<size_t>(name.GetLength() > 0 ? name.GetLength() : 0)));
  }
  bool Current(CXFA_Node* parent) const {
    CXFA_Document* document = parent->GetDocument();
    return document && document->GetStore() == store_ && store_->GetRevision() == revision_;
  }

  const CXFA_NodeDataStore* store_ = nullptr;
  KL_UINT64 revision_ = 0;
  size_t entries_ = 0;
  std::map<Key, std::unordered_map<CXFA_Node*, int32_t>> tables_;
};

thread_local NamesakePlaces namesake_places;

// The place of self among the matches of the walk of that kind below its
// parent, from the kept table when there is one; 0 when self is not among
// them.
template <typename Walk>
int32_t PlaceBelow(CXFA_ScriptNode* self, const CXFA_ScriptNodeRef& parent, CKL_WideStringView text,
                   int32_t kind, const Walk& walk) {
  CXFA_Node* self_node = self->GetKind() == XFA_SCRIPTKIND_Element ? self->GetXFANode() : nullptr;
  CXFA_Node* parent_node = !parent.IsNull() && parent.Get()->GetKind() == XFA_SCRIPTKIND_Element
                               ? parent.GetXFANode()
                               : nullptr;
  if (!self_node || !parent_node || !parent_node->GetDocument()) {
    int32_t seen = 0;
    int32_t place = 0;
    walk(PlaceOfSelf{self, &seen, &place});
    return place;
  }
  if (const auto* places = namesake_places.Find(parent_node, text, kind)) {
    auto it = places->find(self_node);
    return it == places->end() ? 0 : it->second;
  }
  std::unordered_map<CXFA_Node*, int32_t> places;
  int32_t seen = 0;
  walk(PlaceOfEach{&places, &seen});
  auto it = places.find(self_node);
  const int32_t place = it == places.end() ? 0 : it->second;
  namesake_places.Keep(parent_node, text, kind, std::move(places));
  return place;
}

}  // namespace xfa_scriptnode

CXFA_ScriptNode* CXFA_ScriptNode::Destroy(int32_t flags) {
  if (flags & 1) {
    delete this;
    return nullptr;
  }
  return this;
}

CXFA_ScriptNodeRef& CXFA_ScriptNodeRef::operator=(const CXFA_ScriptNodeRef& other) {
  Assign(other);
  return *this;
}

CXFA_ScriptNodeRef CXFA_ScriptNodeRef::CreateForNode(CXFA_Node* node) {
  const XFA_ScriptServices* services = XFA_GetScriptServices();
  if (!node || !services || !services->create_script_node) return CXFA_ScriptNodeRef();
  return CXFA_ScriptNodeRef(services->create_script_node(node));
}

void CXFA_ScriptNodeRef::Assign(const CXFA_ScriptNodeRef& other) {
  if (this == &other || IsSameNode(other)) return;
  if (other.node_) other.node_->Retain();
  Attach(other.node_);
}

bool CXFA_ScriptNodeRef::IsSameNode(const CXFA_ScriptNodeRef& other) const {
  if (!node_) return false;
  return node_ == other.node_ || node_->IsSame(other.node_);
}

void CXFA_ScriptNodeRef::GetClassName(CKL_WideString& name) const {
  name.Empty();
  if (node_) node_->GetClassName(name);
}

void CXFA_ScriptNodeRef::GetParent(CXFA_ScriptNodeRef& out, bool skip_unnamed) const {
  if (!node_) {
    out.Release();
    return;
  }
  CXFA_ScriptNodeRef parent(node_->GetParent());
  for (int32_t steps = 0; skip_unnamed && !parent.IsNull(); ++steps) {
    if (!xfa_scriptnode::NameOf(parent.Get()).IsEmpty()) break;
    if (steps >= xfa_scriptnode::kMaxParentSteps) {
      parent.Release();
      break;
    }
    parent.Attach(parent.Get()->GetParent());
  }
  // Attached, not assigned: the walk's result replaces whatever out held.
  CXFA_ScriptNode* found = parent.Get();
  if (found) found->Retain();
  out.Attach(found);
}

int32_t CXFA_ScriptNodeRef::CollectNamesakes(std::vector<CXFA_ScriptNode*>* array,
                                             bool skip_unnamed) const {
  if (!node_) return 0;
  CXFA_ScriptNodeRef parent;
  GetParent(parent, skip_unnamed);
  if (parent.IsNull()) return 0;
  return XFA_CollectChildrenByName(parent, xfa_scriptnode::NameOf(node_), array,
                                   skip_unnamed ? 1 : 0);
}

int32_t CXFA_ScriptNodeRef::IndexAmongNamesakes(bool skip_unnamed) const {
  if (!node_) return 0;
  CXFA_ScriptNodeRef parent;
  GetParent(parent, skip_unnamed);
  const CKL_WideString name = xfa_scriptnode::NameOf(node_);
  const int32_t descend = skip_unnamed ? 1 : 0;
  return xfa_scriptnode::PlaceBelow(node_, parent, name, descend, [&](const auto& on_match) {
    xfa_scriptnode::WalkChildrenByName(parent, name, descend, on_match);
  });
}

int32_t CXFA_ScriptNodeRef::CollectClassmates(std::vector<CXFA_ScriptNode*>* array,
                                              bool skip_unnamed) const {
  if (!node_) return 0;
  CXFA_ScriptNodeRef parent;
  GetParent(parent, skip_unnamed);
  if (parent.IsNull()) return 0;
  return XFA_CollectChildrenByClass(parent, xfa_scriptnode::ClassOf(node_), array, skip_unnamed);
}

int32_t CXFA_ScriptNodeRef::IndexAmongClassmates(bool skip_unnamed) const {
  if (!node_) return 0;
  CXFA_ScriptNodeRef parent;
  GetParent(parent, skip_unnamed);
  const CKL_WideString class_name = xfa_scriptnode::ClassOf(node_);
  return xfa_scriptnode::PlaceBelow(
      node_, parent, class_name, skip_unnamed ? 3 : 2, [&](const auto& on_match) {
        xfa_scriptnode::WalkChildrenByClass(parent, class_name, skip_unnamed, on_match);
      });
}

void CXFA_ScriptNodeRef::GetSOMExpression(CKL_WideString& expression, int32_t mode,
                                          bool flag) const {
  expression.Empty();
  if (!node_) return;
  if (mode != 1 && mode != 2) {
    expression = xfa_scriptnode::NameOf(node_);
    return;
  }
  auto step = [flag](const CXFA_ScriptNodeRef& node) {
    CKL_WideString text;
    const CKL_WideString name = xfa_scriptnode::NameOf(node.Get());
    if (!name.IsEmpty()) {
      text.Format(u"%s[%d]", static_cast<const char16_t*>(name), node.IndexAmongNamesakes(true));
    } else {
      const CKL_WideString class_name = xfa_scriptnode::ClassOf(node.Get());
      text.Format(u"#%s[%d]", static_cast<const char16_t*>(class_name),
                  node.IndexAmongClassmates(flag));
    }
    return text;
  };
  expression = step(*this);
  if (mode == 1) return;
  CXFA_ScriptNodeRef ancestor(node_->GetParent());
  for (int32_t steps = 0; !ancestor.IsNull() && steps < xfa_scriptnode::kMaxParentSteps; ++steps) {
    CKL_WideString path = step(ancestor);
    path += u".";
    path += expression;
    expression = path;
    ancestor.Attach(ancestor.Get()->GetParent());
  }
}

int32_t CXFA_ScriptNodeRef::CountChildren(const KL_WCHAR* name, int32_t descend) const {
  if (!node_) return 0;
  if (!name && descend == 0) return node_->CountChildren();
  return XFA_CollectChildrenByName(*this, CKL_WideStringView(name ? name : u""), nullptr, descend);
}

void CXFA_ScriptNodeRef::FindChildByName(CXFA_ScriptNodeRef& out, int32_t index,
                                         const KL_WCHAR* name, int32_t descend) const {
  if (!node_ || index < 0) {
    out.Release();
    return;
  }
  if (!name && descend == 0) {
    out.Attach(node_->GetChild(index));
    return;
  }
  std::vector<CXFA_ScriptNode*> found;
  XFA_CollectChildrenByName(*this, CKL_WideStringView(name ? name : u""), &found, descend);
  CXFA_ScriptNode* child = nullptr;
  if (index < static_cast<int32_t>(found.size())) {
    child = found[static_cast<size_t>(index)];
    child->Retain();
  }
  XFA_ReleaseScriptNodeArray(found);
  out.Attach(child);
}

void CXFA_ScriptNodeRef::FindFirstChildByName(CXFA_ScriptNodeRef& out, const CKL_WideString& name,
                                              bool deep) const {
  // An empty name is still a name: it finds unnamed children.
  FindChildByName(out, 0, static_cast<const char16_t*>(name), deep ? -1 : 0);
}

void CXFA_ScriptNodeRef::InsertChild(int32_t index, const CXFA_ScriptNodeRef& child) const {
  if (node_ && child.node_) node_->InsertChild(index, child.node_);
}

void CXFA_ScriptNodeRef::RemoveChild(int32_t index) const {
  if (node_) node_->RemoveChild(index);
}

void CXFA_ScriptNodeRef::GetChildren(std::vector<CXFA_ScriptNode*>& children) const {
  if (node_) node_->GetChildren(children);
}

void CXFA_ScriptNodeRef::GetProperties(std::vector<CXFA_ScriptNode*>& children) const {
  if (node_) node_->GetProperties(children);
}

void CXFA_ScriptNodeRef::GetPropertyAt(int32_t index, CXFA_ScriptNodeRef& out) const {
  out.Attach(node_ ? node_->GetPropertyAt(index) : nullptr);
}

void CXFA_ScriptNodeRef::GetNamedProperty(CKL_WideStringView name, CXFA_ScriptNodeRef& out) const {
  out.Attach(node_ ? node_->GetNamedProperty(name) : nullptr);
}

void CXFA_ScriptNodeRef::GetChildOfClass(CXFA_ScriptNodeRef& out, int32_t index,
                                         CKL_WideStringView class_name, bool create) const {
  out.Attach(node_ ? node_->GetChildOfClass(index, class_name, create) : nullptr);
}

void CXFA_ScriptNodeRef::GetNamedValue(CKL_WideStringView name, CKL_WideString& text) const {
  text.Empty();
  if (node_) node_->GetNamedValue(name, text);
}

void CXFA_ScriptNodeRef::GetString(CKL_WideString& text) const {
  if (node_) {
    node_->GetString(text);
  } else {
    text.Empty();
  }
}

bool CXFA_ScriptNodeRef::MapNode(CXFA_NodeMapper* mapper, CXFA_ScriptNodeRef& out) const {
  if (!node_ || !mapper || node_->GetKind() != XFA_SCRIPTKIND_Element) return false;
  CXFA_Node* mapped = mapper->MapNode(node_->GetXFANode());
  if (!mapped) return false;
  out = CreateForNode(mapped);
  return true;
}

bool CXFA_ScriptNodeRef::FindUiWidgetChild(CXFA_NodeMapper* mapper, CKL_WideStringView name,
                                           CXFA_ScriptNodeRef& out) const {
  constexpr KL_UINT32 kUiElement = 1;
  if (!node_ || !mapper || node_->GetKind() != XFA_SCRIPTKIND_Element) return false;
  CXFA_Node* ui = node_->GetXFANode();
  if (!ui || ui->GetElement() != kUiElement) return false;
  KL_INT32 count = 0;
  const XFA_PropertyInfo* properties = XFA_GetElementProperties(kUiElement, count);
  const XFA_PropertyInfo* entry = nullptr;
  for (KL_INT32 i = count - 1; properties && i >= 0; --i) {
    const XFA_ElementInfo* info = XFA_GetElementById(properties[i].element);
    if (info && name == CKL_WideStringView(info->name)) {
      entry = &properties[i];
      break;
    }
  }
  if (!entry || !(entry->flags & XFA_PROPERTYFLAG_OneOf)) return false;
  CXFA_Node* mapped = mapper->MapNode(ui);
  if (!mapped) return false;
  if (mapped->GetClassNameString() == name) out = CreateForNode(mapped);
  return true;
}

void CXFA_ScriptChildCursor::Next(CXFA_ScriptNodeRef& child, void** position) const {
  if (!node_) {
    if (position) *position = nullptr;
    child.Release();
    return;
  }
  child.Attach(node_->NextChild(position));
}

int32_t XFA_CollectChildrenByName(const CXFA_ScriptNodeRef& node, CKL_WideStringView name,
                                  std::vector<CXFA_ScriptNode*>* array, int32_t descend) {
  int32_t count = 0;
  xfa_scriptnode::WalkChildrenByName(node, name, descend, xfa_scriptnode::Collector{array, &count});
  return count;
}

int32_t XFA_CollectChildrenByClass(const CXFA_ScriptNodeRef& node, CKL_WideStringView class_name,
                                   std::vector<CXFA_ScriptNode*>* array, bool descend) {
  int32_t count = 0;
  xfa_scriptnode::WalkChildrenByClass(node, class_name, descend,
                                      xfa_scriptnode::Collector{array, &count});
  return count;
}

void XFA_ReleaseScriptNodeArray(std::vector<CXFA_ScriptNode*>& array) {
  std::vector<CXFA_ScriptNode*> taken;
  taken.swap(array);
  for (CXFA_ScriptNode* node : taken) {
    if (node) node->Release();
  }
}
