#include "xfa/script/xfa_somresolver.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/io/cxfa_xmldocparser.h"
#include "xfa/script/cxfa_elementscriptnode.h"

namespace xfa_somresolver {

// A name search stops above this level (step index plus recursion depth).
constexpr int32_t kMaxSearchLevel = 32;

CKL_WideStringView View(const std::u16string& text) {
  return CKL_WideStringView(std::u16string_view(text));
}

// A "name" value or class name read for comparing with a step's name: a
// view of the DOM's own text where the node is an element, else the copy
// the script node composed.
class NodeText {
 public:
  std::u16string_view Get() const { return view_.AsStdView(); }
  bool IsEmpty() const { return view_.IsEmpty(); }
  void SetView(CKL_WideStringView view) { view_ = view; }
  void SetCopy(CKL_WideString text) { view_ = copy_.emplace(std::move(text)); }

 private:
  CKL_WideStringView view_;
  // Made only when the script node composes the text.
  std::optional<CKL_WideString> copy_;
};

// The texts of a script node: dom is its element's DOM node, or null;
// script_node answers the script node itself, made when the DOM cannot
// answer alone.
template <typename ScriptNode>
void ReadName(CXFA_Node* dom, NodeText& out, ScriptNode&& script_node) {
  CKL_WideStringView view;
  if (dom && XFA_GetScriptNameView(dom, view)) {
    out.SetView(view);
    return;
  }
  CKL_WideString text;
  if (CXFA_ScriptNode* node = script_node()) node->GetNamedValue(u"name", text);
  out.SetCopy(std::move(text));
}

template <typename ScriptNode>
void ReadClass(CXFA_Node* dom, NodeText& out, ScriptNode&& script_node) {
  if (dom) {
    CKL_WideStringView view;
    dom->GetClassName(view);
    out.SetView(view);
    return;
  }
  CKL_WideString text;
  if (CXFA_ScriptNode* node = script_node()) node->GetClassName(text);
  out.SetCopy(std::move(text));
}

// One node met by the search, with its texts read once.
class SearchNode {
 public:
  explicit SearchNode(XFA_SOMNode node) : node_(std::move(node)) {}

  XFA_SOMNode& Found() { return node_; }
  const CXFA_ScriptNodeRef& Ref() { return node_.Ref(); }
  std::u16string_view Name() {
    if (!has_name_) {
      ReadName(node_.Element(), name_, [this] { return Ref().Get(); });
      has_name_ = true;
    }
    return name_.Get();
  }
  std::u16string_view Class() {
    if (!has_class_) {
      ReadClass(node_.Element(), class_, [this] { return Ref().Get(); });
      has_class_ = true;
    }
    return class_.Get();
  }

 private:
  XFA_SOMNode node_;
  NodeText name_;
  NodeText class_;
  bool has_name_ = false;
  bool has_class_ = false;
};

// IsSameNode of a's script node with b's, without making either where
// both stand for DOM elements.
bool IsSame(XFA_SOMNode& a, XFA_SOMNode& b) {
  if (a.Element() && b.Element()) return a.Element() == b.Element();
  return a.Ref().IsSameNode(b.Ref());
}

// Visits the children of node that pass filter (XFA_SCRIPTFILTER_*) in the
// order its FirstChild and NextChild hand them out, while go_on answers
// true. An element's children are walked in its DOM directly.
template <typename GoOn, typename Visit>
void ForEachChild(XFA_SOMNode& node, int32_t filter, GoOn&& go_on, Visit&& visit) {
  if (CXFA_Node* dom = node.Element()) {
    CXFA_NodeIterator children(dom, static_cast<KL_UINT32>(filter));
    for (CXFA_Node* child = children.First(); child && go_on(); child = children.Next()) {
      SearchNode met{XFA_SOMNode(child)};
      visit(met);
    }
    return;
  }
  CXFA_ScriptChildCursor cursor;
  cursor.Init(node.Ref(), filter);
  CXFA_ScriptNodeRef child;
  for (void* position = cursor.First(); position && go_on();) {
    cursor.Next(child, &position);
    if (child.IsNull()) continue;
    SearchNode met{XFA_SOMNode(child)};
    visit(met);
  }
}

template <typename Visit>
void ForEachChild(XFA_SOMNode& node, int32_t filter, Visit&& visit) {
  ForEachChild(
      node, filter, [] { return true; }, visit);
}

// A null node appends a null entry (callers skip them).
void Append(std::vector<XFA_SOMNode>& list, const XFA_SOMNode& node) { list.push_back(node); }

// Each element once, where it was first reached: the reaches of start
// nodes overlap where they nest (unnamed subforms are seen through), and
// every later step would run again from each repeat, multiplying the work
// by the depth at every step.
void KeepFirstOfEach(std::vector<XFA_SOMNode>& nodes) {
  if (nodes.size() < 2) return;
  // Sorting (element, position) pairs finds the repeats with one
  // allocation; a hash set allocated a node per entry, which cost more than
  // the search itself on a long repeating subform.
  std::vector<std::pair<const CXFA_Node*, size_t>> order;
  order.reserve(nodes.size());
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (const CXFA_Node* element = nodes[i].Element()) order.emplace_back(element, i);
  }
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return std::less<const CXFA_Node*>()(a.first, b.first);
    return a.second < b.second;
  });
  std::vector<bool> repeat(nodes.size(), false);
  bool any = false;
  for (size_t i = 1; i < order.size(); ++i) {
    if (order[i].first != order[i - 1].first) continue;
    repeat[order[i].second] = true;
    any = true;
  }
  if (!any) return;
  size_t kept = 0;
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (repeat[i]) continue;
    if (kept != i) nodes[kept] = std::move(nodes[i]);
    ++kept;
  }
  nodes.resize(kept);
}

void MoveAll(std::vector<XFA_SOMNode>& from, std::vector<XFA_SOMNode>& to) {
  if (to.empty()) {
    to.swap(from);
    return;
  }
  for (XFA_SOMNode& node : from) to.push_back(std::move(node));
  from.clear();
}

bool IsSpace(char16_t c) {
  return c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r' || c == u' ';
}

void SplitStep(std::u16string_view step, std::u16string& name, std::u16string& suffix) {
  const size_t cut = step.find_first_of(u"[(");
  if (cut == std::u16string_view::npos) {
    name.assign(step);
    suffix.clear();
    return;
  }
  name.assign(step.substr(0, cut));
  suffix.assign(step.substr(cut));
}

bool IsTransparentContainer(XFA_SOMNode& node) {
  constexpr KL_UINT32 kArea = 46;
  constexpr KL_UINT32 kSubform = 80;
  CXFA_Node* dom = node.Element();
  // Known elements answer by their id; a free-XML element by its tag.
  if (dom && dom->GetElement() != XFA_ELEMENT_Unknown) {
    if (dom->GetElement() == kArea) return true;
    if (dom->GetElement() != kSubform) return false;
  } else if (node.IsNull() || node.Ref().GetKind() != XFA_SCRIPTKIND_Element) {
    return false;
  }
  SearchNode met(node);
  if (met.Class() == u"area") return true;
  return met.Class() == u"subform" && met.Name().empty();
}

bool IsDescendedPropertyClass(std::u16string_view cls) {
  return cls == u"variables" || cls == u"area" || cls == u"pageSet" || cls == u"pageArea" ||
         cls == u"subform";
}

// A local record for a recursive search from node.
void InitChild(XFA_SOMStepRecord& child, const XFA_SOMStepRecord& parent, const XFA_SOMNode& node,
               std::u16string_view suffix, uint32_t flags) {
  child.node = node;
  child.step = parent.step;
  child.name = parent.name;
  child.suffix.assign(suffix);
  child.level = parent.level + 1;
  child.flags = flags;
}

int32_t NameSearch(XFA_SOMStepRecord& record);

// Steps a to d of a child search: one ordinary child of the searched node.
void SearchChild(XFA_SOMStepRecord& record, SearchNode& child, uint32_t child_flags,
                 std::u16string_view child_suffix) {
  if ((record.flags & XFA_RESOLVEFLAG_ClassName) && child.Class() == record.name)
    Append(record.results, child.Found());
  const std::u16string_view name = child.Name();
  if (name == record.name) {
    Append(record.results, child.Found());
    return;
  }
  if (!name.empty() && child.Class() != u"area") return;
  XFA_SOMStepRecord sub(record.context, record.mapper);
  InitChild(sub, record, child.Found(), child_suffix, child_flags);
  NameSearch(sub);
  MoveAll(sub.results, record.results);
}

// The child search over an element's DOM children. Most children either
// carry the step's name or another name, which ends them: those are read
// straight from the DOM, and only the others (unnamed children, areas,
// names the DOM cannot answer alone, class-name searches) take the whole
// search of SearchChild.
void SearchElementChildren(XFA_SOMStepRecord& record, CXFA_Node* dom, uint32_t child_flags) {
  const bool by_class = (record.flags & XFA_RESOLVEFLAG_ClassName) != 0;
  const std::u16string_view wanted(record.name);
  CXFA_NodeIterator children(dom, static_cast<KL_UINT32>(XFA_SCRIPTFILTER_Ordinary));
  for (CXFA_Node* child = children.First(); child; child = children.Next()) {
    CKL_WideStringView name;
    if (!by_class && XFA_GetScriptNameView(child, name)) {
      if (name.AsStdView() == wanted) {
        record.results.emplace_back(child);
        continue;
      }
      if (!name.IsEmpty()) {
        CKL_WideStringView cls;
        child->GetClassName(cls);
        if (cls.AsStdView() != u"area") continue;
      }
    }
    SearchNode met{XFA_SOMNode(child)};
    SearchChild(record, met, child_flags, u"");
  }
}

uint32_t ChildFlags(uint32_t flags) {
  return XFA_RESOLVEFLAG_Children | (flags & XFA_RESOLVEFLAG_ClassName) |
         (flags & XFA_RESOLVEFLAG_AllNamesakes);
}

uint32_t DescendFlags(uint32_t child_flags) {
  return (child_flags & ~(XFA_RESOLVEFLAG_Siblings | XFA_RESOLVEFLAG_Parent)) |
         XFA_RESOLVEFLAG_AllNamesakes;
}

// Applies the suffix when the search added results; true when it did (the
// answer is then whether any result stayed).
bool Conclude(XFA_SOMStepRecord& record, size_t before, int32_t& answer) {
  if (record.results.size() <= before) return false;
  XFA_ApplySOMSuffix(record, record.suffix, record.results);
  answer = record.results.empty() ? 0 : 1;
  return true;
}

int32_t NameSearch(XFA_SOMStepRecord& record) {
  if (record.level > kMaxSearchLevel) return 0;
  const uint32_t flags = record.flags;
  XFA_SOMNode& node = record.node;
  int32_t answer = 0;
  const size_t before = record.results.size();

  if ((flags & XFA_RESOLVEFLAG_Properties) && (flags & XFA_RESOLVEFLAG_PropertiesFirst)) {
    CXFA_ScriptNodeRef property;
    node.Ref().GetNamedProperty(View(record.name), property);
    if (!property.IsNull()) {
      Append(record.results, property);
      return 1;
    }
  }
  if (flags & XFA_RESOLVEFLAG_Children) {
    const uint32_t child_flags = DescendFlags(ChildFlags(flags));
    if (CXFA_Node* dom = node.Element()) {
      SearchElementChildren(record, dom, child_flags);
    } else {
      ForEachChild(node, XFA_SCRIPTFILTER_Ordinary,
                   [&](SearchNode& child) { SearchChild(record, child, child_flags, u""); });
    }
    if (Conclude(record, before, answer)) return answer;
  }
  if ((flags & XFA_RESOLVEFLAG_Properties) && !(flags & XFA_RESOLVEFLAG_PropertiesFirst)) {
    CXFA_ScriptNodeRef property;
    node.Ref().GetNamedProperty(View(record.name), property);
    if (!property.IsNull()) {
      Append(record.results, property);
      return 1;
    }
  }
  if (flags & XFA_RESOLVEFLAG_PropertyChildren) {
    const uint32_t child_flags = DescendFlags(ChildFlags(flags));
    ForEachChild(node, XFA_SCRIPTFILTER_Properties, [&](SearchNode& child) {
      const std::u16string_view name = child.Name();
      if (!name.empty()) {
        if (name == record.name) Append(record.results, child.Found());
        return;
      }
      const std::u16string_view cls = child.Class();
      if (cls == record.name) Append(record.results, child.Found());
      if (IsDescendedPropertyClass(cls)) {
        XFA_SOMStepRecord sub(record.context, record.mapper);
        InitChild(sub, record, child.Found(), u"", child_flags);
        NameSearch(sub);
        MoveAll(sub.results, record.results);
      }
    });
    if (Conclude(record, before, answer)) return answer;
    CXFA_ScriptNodeRef widget;
    if (node.Ref().FindUiWidgetChild(record.mapper, View(record.name), widget)) {
      if (widget.IsNull()) return 0;
      Append(record.results, widget);
      return 1;
    }
    CXFA_ScriptNodeRef created;
    node.Ref().GetChildOfClass(created, 0, View(record.name), true);
    if (!created.IsNull()) {
      Append(record.results, created);
      return 1;
    }
  }
  CXFA_ScriptNodeRef parent_ref;
  node.Ref().GetParent(parent_ref, false);
  if (parent_ref.IsNull()) return 0;
  XFA_SOMNode parent(parent_ref);
  if (flags & XFA_RESOLVEFLAG_Siblings) {
    const uint32_t child_flags = ChildFlags(flags);
    ForEachChild(parent, XFA_SCRIPTFILTER_Ordinary, [&](SearchNode& child) {
      if (IsSame(child.Found(), node)) {
        if ((flags & XFA_RESOLVEFLAG_ClassName) && child.Class() == record.name)
          Append(record.results, child.Found());
        else if (child.Name() == record.name)
          Append(record.results, child.Found());
        return;
      }
      SearchChild(record, child, child_flags, record.suffix);
    });
    if (Conclude(record, before, answer)) return answer;
  }
  if ((flags & XFA_RESOLVEFLAG_Self) && !(flags & XFA_RESOLVEFLAG_Siblings)) {
    SearchNode self(node);
    if ((flags & XFA_RESOLVEFLAG_ClassName) && self.Class() == record.name)
      Append(record.results, node);
    if (self.Name() == record.name) Append(record.results, node);
    if (record.results.size() > before) return 1;
  }
  if (flags & XFA_RESOLVEFLAG_Parent) {
    const uint32_t up_flags = XFA_RESOLVEFLAG_Children | XFA_RESOLVEFLAG_Siblings |
                              XFA_RESOLVEFLAG_Parent | XFA_RESOLVEFLAG_PropertyChildren |
                              (flags & (XFA_RESOLVEFLAG_ClassName | XFA_RESOLVEFLAG_AllNamesakes));
    XFA_SOMStepRecord sub(record.context, record.mapper);
    InitChild(sub, record, parent, record.suffix, up_flags);
    if (std::vector<CXFA_ScriptNode*>* stack = record.context->GetUpSearchStack())
      stack->push_back(parent.NewReference());
    NameSearch(sub);
    MoveAll(sub.results, record.results);
    return record.results.size() > before ? 1 : 0;
  }
  return 0;
}

// Collecting by class. The walk is bounded by the document's nesting
// limit: scripts can build trees far deeper than any loaded XML.
// The walk stops once `wanted` nodes are listed: a step that keeps one of
// them needs none after it, and a chain of class steps down a deep tree
// would otherwise list the whole tree below each step.
void CollectByClass(XFA_SOMNode& node, std::u16string_view cls, int32_t mode,
                    std::vector<XFA_SOMNode>& list, int32_t depth, size_t wanted) {
  if (depth > XFA_MAX_XML_DEPTH) return;
  const int32_t filter = mode == 0 ? XFA_SCRIPTFILTER_Ordinary : XFA_SCRIPTFILTER_Properties;
  const auto go_on = [&list, wanted] { return list.size() < wanted; };
  ForEachChild(node, filter, go_on, [&](SearchNode& child) {
    const std::u16string_view child_class = child.Class();
    if (mode == 0) {
      if (child_class == cls) Append(list, child.Found());
      if (child.Name().empty() || child_class == u"area" || child_class == u"variables")
        CollectByClass(child.Found(), cls, 0, list, depth + 1, wanted);
      return;
    }
    if (IsDescendedPropertyClass(child_class)) {
      if (child_class == cls) Append(list, child.Found());
      CollectByClass(child.Found(), cls, 1, list, depth + 1, wanted);
    } else if (child_class == cls || child.Name() == cls) {
      Append(list, child.Found());
    }
  });
}

int32_t ParseIndex(std::u16string_view text, size_t& at);

// The index a step without its own keeps: the position among its namesakes
// of the node the up-search started from, else 0.
int32_t DefaultIndex(XFA_SOMStepRecord& record) {
  CXFA_ScriptContext* context = record.context;
  std::vector<CXFA_ScriptNode*>* stack = context->GetUpSearchStack();
  if (!stack || stack->empty() ||
      (context->GetResolutionMode() == XFA_RESOLVEMODE_JavaScript && context->IsSecondPass() == 0))
    return 0;
  CXFA_ScriptNode* top = stack->back();
  if (!top) return 0;
  top->Retain();
  return CXFA_ScriptNodeRef(top).IndexAmongNamesakes(true);
}

// How many matches of a class step the suffix can keep, in document
// order: all for "[*]", a predicate or every namesake, else those up to the
// index it keeps (at least one, so that an empty first walk still tells the
// step to try the properties).
size_t ClassMatchesWanted(XFA_SOMStepRecord& record, std::u16string_view suffix) {
  constexpr size_t kAll = static_cast<size_t>(-1);
  int64_t index = 0;
  if (!suffix.empty() && suffix[0] == u'(') return kAll;
  if (!suffix.empty() && suffix[0] == u'[') {
    size_t at = 1;
    while (at < suffix.size() && suffix[at] == u' ') ++at;
    if (at < suffix.size() && suffix[at] == u'*') return kAll;
    const bool relative = at < suffix.size() && (suffix[at] == u'+' || suffix[at] == u'-');
    index = ParseIndex(suffix, at);
    if (relative) index += DefaultIndex(record);
  } else {
    if (record.flags & XFA_RESOLVEFLAG_AllNamesakes) return kAll;
    index = DefaultIndex(record);
  }
  return index < 1 ? 1 : static_cast<size_t>(index) + 1;
}

int32_t ClassStep(XFA_SOMStepRecord& record) {
  std::u16string name;
  std::u16string suffix;
  SplitStep(std::u16string_view(record.step).substr(1), name, suffix);
  CXFA_ScriptNodeRef property;
  record.node.Ref().GetNamedProperty(View(name), property);
  if (!property.IsNull()) {
    record.results.clear();
    Append(record.results, property);
    return 1;
  }
  std::vector<XFA_SOMNode> found;
  const size_t wanted = ClassMatchesWanted(record, suffix);
  CollectByClass(record.node, name, 0, found, 0, wanted);
  if (found.empty()) CollectByClass(record.node, name, 1, found, 0, wanted);
  if (found.empty()) return 0;
  MoveAll(found, record.results);
  XFA_ApplySOMSuffix(record, suffix, record.results);
  return static_cast<int32_t>(record.results.size());
}

void ShortcutRoot(CXFA_ScriptContext* context, std::u16string_view name, CXFA_ScriptNodeRef& root) {
  using RootGetter = void (CXFA_ScriptContext::*)(CXFA_ScriptNodeRef&);
  struct Shortcut {
    const char16_t* name;
    RootGetter getter;
  };
  static constexpr Shortcut kShortcuts[] = {
      {u"$data", &CXFA_ScriptContext::GetDataRoot},
      {u"$template", &CXFA_ScriptContext::GetTemplateRoot},
      {u"$connectionSet", &CXFA_ScriptContext::GetConnectionSetRoot},
      {u"$form", &CXFA_ScriptContext::GetFormRoot},
      {u"$layout", &CXFA_ScriptContext::GetLayoutRoot},
      {u"$host", &CXFA_ScriptContext::GetHostRoot},
      {u"$record", &CXFA_ScriptContext::GetRecordRoot},
      {u"$event", &CXFA_ScriptContext::GetEventRoot},
      {u"$xfa", &CXFA_ScriptContext::GetXFARoot},
      {u"$config", &CXFA_ScriptContext::GetConfigRoot},
      {u"$sourceSet", &CXFA_ScriptContext::GetSourceSetRoot},
      {u"$signature", &CXFA_ScriptContext::GetSignatureRoot},
  };
  for (const Shortcut& shortcut : kShortcuts) {
    if (name == shortcut.name) {
      (context->*shortcut.getter)(root);
      return;
    }
  }
}

int32_t ShortcutStep(XFA_SOMStepRecord& record) {
  std::u16string name;
  std::u16string suffix;
  SplitStep(record.step, name, suffix);
  if (name == u"$") {
    Append(record.results, record.node);
    return 1;
  }
  if (record.level > 0) return -1;
  CXFA_ScriptNodeRef root;
  ShortcutRoot(record.context, name, root);
  if (root.IsNull()) return -1;
  Append(record.results, root);
  XFA_ApplySOMSuffix(record, suffix, record.results);
  return record.results.empty() ? -1 : 1;
}

int32_t DatasetsStep(XFA_SOMStepRecord& record) {
  CXFA_ScriptNodeRef datasets;
  record.context->GetDatasetsRoot(datasets);
  if (datasets.IsNull()) return 0;
  const std::u16string_view rest = std::u16string_view(record.step).substr(1);
  if (rest == u"data") {
    CXFA_ScriptNodeRef data;
    record.context->GetDataRoot(data);
    if (!data.IsNull()) Append(record.results, data);
  } else {
    XFA_SOMStepRecord sub(record.context, record.mapper);
    sub.node = datasets;
    sub.step.assign(rest);
    SplitStep(rest, sub.name, sub.suffix);
    sub.level = record.level + 1;
    sub.flags = XFA_RESOLVEFLAG_Children | XFA_RESOLVEFLAG_ClassName;
    NameSearch(sub);
    MoveAll(sub.results, record.results);
  }
  return static_cast<int32_t>(record.results.size());
}

int32_t AllChildrenStep(XFA_SOMStepRecord& record) {
  const CXFA_ScriptNodeRef& node = record.node.Ref();
  const int32_t count = node.CountChildren(nullptr, 0);
  for (int32_t i = 0; i < count; ++i) {
    CXFA_ScriptNodeRef child;
    node.FindChildByName(child, i, nullptr, 0);
    Append(record.results, child);
  }
  return count;
}

int32_t ParentStep(XFA_SOMStepRecord& record) {
  CXFA_ScriptNodeRef parent;
  record.node.Ref().GetParent(parent, false);
  if (parent.IsNull()) {
    Append(record.results, parent);
    return 1;
  }
  // The nearest named ancestor, else the topmost one.
  for (int32_t steps = 0; steps <= XFA_MAX_XML_DEPTH; ++steps) {
    if (!SearchNode(XFA_SOMNode(parent)).Name().empty()) break;
    CXFA_ScriptNodeRef up;
    parent.GetParent(up, false);
    if (up.IsNull()) break;
    parent = up;
  }
  Append(record.results, parent);
  return 1;
}

int32_t ParseIndex(std::u16string_view text, size_t& at) {
  int32_t sign = 1;
  if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) {
    if (text[at] == u'-') sign = -1;
    ++at;
  }
  int64_t value = 0;
  while (at < text.size() && text[at] >= u'0' && text[at] <= u'9') {
    value = value * 10 + (text[at] - u'0');
    if (value > INT32_MAX) value = INT32_MAX;
    ++at;
  }
  return static_cast<int32_t>(sign * value);
}

void KeepOnly(std::vector<XFA_SOMNode>& results, int64_t index) {
  if (index < 0 || index >= static_cast<int64_t>(results.size())) {
    results.clear();
    return;
  }
  XFA_SOMNode kept = std::move(results[static_cast<size_t>(index)]);
  results.clear();
  results.push_back(std::move(kept));
}

// A step that is a name with its suffix (no shortcut, class, "this" or
// "parent"); what it means does not depend on the node it is resolved from.
bool IsNameStep(std::u16string_view step);
// Resolves such a step from record.node.
int32_t NameStep(XFA_SOMStepRecord& record);

}  // namespace xfa_somresolver

XFA_SOMNode::XFA_SOMNode(const CXFA_ScriptNodeRef& node)
    : node_(node), element_(CXFA_ElementScriptNode::DomOf(node.Get())) {}

const CXFA_ScriptNodeRef& XFA_SOMNode::Ref() {
  if (node_.IsNull() && element_) node_.Attach(new CXFA_ElementScriptNode(element_));
  return node_;
}

CXFA_ScriptNode* XFA_SOMNode::NewReference() {
  CXFA_ScriptNode* node = Ref().Get();
  if (node) node->Retain();
  return node;
}

int32_t XFA_NextSOMStep(std::u16string_view expression, int32_t position, std::u16string& step) {
  enum State { kSquare, kParen, kQuote };
  step.clear();
  const int32_t length = static_cast<int32_t>(expression.size());
  if (position < 0 || position >= length) return 0;
  std::vector<State> open;
  int32_t next = length;
  for (int32_t i = position; i < length; ++i) {
    const char16_t c = expression[static_cast<size_t>(i)];
    if (c == u'.' && open.empty()) {
      if (!step.empty() && step.back() == u'\\') {
        step.back() = u'.';
        continue;
      }
      next = i + 1;
      break;
    }
    if (!open.empty() &&
        ((open.back() == kSquare && c == u']') || (open.back() == kParen && c == u')') ||
         (open.back() == kQuote && c == u'"'))) {
      open.pop_back();
    } else if (c == u'"') {
      open.push_back(kQuote);
    } else if (c == u'(') {
      open.push_back(kParen);
    } else if (c == u'[') {
      open.push_back(kSquare);
    }
    step.push_back(c);
  }
  if (next == length && !open.empty()) return -1;
  size_t first = 0;
  while (first < step.size() && xfa_somresolver::IsSpace(step[first])) ++first;
  size_t last = step.size();
  while (last > first && xfa_somresolver::IsSpace(step[last - 1])) --last;
  step = step.substr(first, last - first);
  return next;
}

int32_t XFA_ResolveSOMStep(XFA_SOMStepRecord& record) {
  using namespace xfa_somresolver;
  if (record.node.IsNull()) return -1;
  const std::u16string& step = record.step;
  if (!step.empty()) {
    switch (step[0]) {
      case u'!':
        return DatasetsStep(record);
      case u'#':
        return ClassStep(record);
      case u'$':
        return ShortcutStep(record);
      case u'*':
        return AllChildrenStep(record);
      default:
        break;
    }
  }
  const std::u16string_view text(step);
  if (text.substr(0, 3) == u"xfa") {
    record.step = u"$" + step;
    return ShortcutStep(record);
  }
  if (text == u"this") {
    Append(record.results, record.node);
    return 1;
  }
  if (text == u"parent") return ParentStep(record);
  return NameStep(record);
}

namespace xfa_somresolver {

bool IsNameStep(std::u16string_view step) {
  if (step.empty()) return true;
  switch (step[0]) {
    case u'!':
    case u'#':
    case u'$':
    case u'*':
      return false;
    default:
      break;
  }
  return step.substr(0, 3) != u"xfa" && step != u"this" && step != u"parent";
}

int32_t NameStep(XFA_SOMStepRecord& record) {
  if (record.node.IsNull()) return -1;
  // Every node of a list is searched for the same step: it is split once.
  if (!record.split) {
    SplitStep(record.step, record.name, record.suffix);
    record.split = true;
  }
  const int32_t answer = NameSearch(record);
  if (answer > 0) return answer;
  // The connection set, the source set and the signature model are no
  // children of "xfa" (its children are fixed), yet "xfa.connectionSet",
  // "xfa.sourceSet" and "xfa.signature" name them.
  if (!record.node.Element() && record.node.Ref().GetKind() == XFA_SCRIPTKIND_Xfa &&
      (record.name == u"connectionSet" || record.name == u"sourceSet" ||
       record.name == u"signature")) {
    CXFA_ScriptNodeRef root;
    ShortcutRoot(record.context, u"$" + record.name, root);
    if (root.IsNull()) return -1;
    Append(record.results, root);
    XFA_ApplySOMSuffix(record, record.suffix, record.results);
    return record.results.empty() ? -1 : 1;
  }
  return -1;
}

}  // namespace xfa_somresolver

void XFA_ApplySOMSuffix(XFA_SOMStepRecord& record, std::u16string_view suffix,
                        std::vector<XFA_SOMNode>& results) {
  using namespace xfa_somresolver;
  const int32_t default_index = DefaultIndex(record);
  if (!results.empty() && IsTransparentContainer(results[0])) record.resumeNode = record.node;
  if (!suffix.empty() && suffix[0] == u'(') return;
  if (!suffix.empty() && suffix[0] == u'[') {
    size_t at = 1;
    while (at < suffix.size() && suffix[at] == u' ') ++at;
    if (at < suffix.size() && suffix[at] == u'*') return;
    const bool relative = at < suffix.size() && (suffix[at] == u'+' || suffix[at] == u'-');
    int64_t index = ParseIndex(suffix, at);
    if (relative) index += default_index;
    KeepOnly(results, index);
    return;
  }
  if ((record.flags & XFA_RESOLVEFLAG_AllNamesakes) || results.size() == 1) return;
  KeepOnly(results, default_index);
}

int32_t XFA_ResolveSOMExpression(CXFA_ScriptContext* context, CXFA_NodeMapper* mapper,
                                 const std::vector<CXFA_ScriptNode*>& start,
                                 CKL_WideStringView expression,
                                 std::vector<CXFA_ScriptNode*>& results, uint32_t flags) {
  if (!context) return 0;
  std::vector<XFA_SOMNode> current;
  for (CXFA_ScriptNode* node : start) {
    if (node) node->Retain();
    current.emplace_back(CXFA_ScriptNodeRef(node));
  }
  if (current.empty()) {
    CXFA_ScriptNodeRef root;
    context->GetXFARoot(root);
    current.emplace_back(root);
  }
  const std::u16string_view text = expression.AsStdView();
  XFA_SOMStepRecord record(context, mapper);
  std::u16string step;
  int32_t position = 0;
  for (int32_t index = 0;; ++index) {
    const int32_t next_position = XFA_NextSOMStep(text, position, step);
    if (next_position < 0) return -1;
    if (next_position == 0) break;
    position = next_position;
    std::vector<XFA_SOMNode> next;
    // A step rewritten for one node ("xfa" to "$xfa") means the same for
    // the others.
    record.step = step;
    record.split = false;
    const bool name_step = xfa_somresolver::IsNameStep(step);
    for (XFA_SOMNode& node : current) {
      if ((flags & XFA_RESOLVEFLAG_ResumeAfterTransparent) && !record.resumeNode.IsNull()) {
        record.node = std::move(record.resumeNode);
        record.resumeNode = XFA_SOMNode();
      } else {
        record.node = node;
      }
      record.level = index;
      record.flags = flags;
      record.results.clear();
      const int32_t answer =
          name_step ? xfa_somresolver::NameStep(record) : XFA_ResolveSOMStep(record);
      if (answer > 0) {
        std::vector<CXFA_ScriptNode*>* stack = context->GetUpSearchStack();
        if (stack && !stack->empty()) {
          if (stack->back()) stack->back()->Release();
          stack->pop_back();
        }
        xfa_somresolver::MoveAll(record.results, next);
      }
    }
    record.results.clear();
    current.clear();
    if (next.empty()) return 0;
    xfa_somresolver::KeepFirstOfEach(next);
    current.swap(next);
    context->SetSecondPass(0);
    if (index == 0) flags = (flags & ~XFA_RESOLVEFLAG_Parent) | XFA_RESOLVEFLAG_Children;
  }
  for (XFA_SOMNode& node : current) results.push_back(node.NewReference());
  return static_cast<int32_t>(current.size());
}
