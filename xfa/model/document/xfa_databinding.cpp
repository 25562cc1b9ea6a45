#include "xfa/model/document/xfa_databinding.h"

#include <algorithm>
#include <new>
#include <string>

#include "base/ckl_widestring.h"
#include "base/kl_number.h"
#include "xfa/formcalc/picture/cxfa_localevalue.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/script/cxfa_scriptservices.h"
#include "xfa/model/widgetdata/xfa_plaintext.h"

namespace xfa_databinding {

constexpr uint32_t kBindingKey = 0x58464144;  // "XFAD"
constexpr uint32_t kGlobalKey = 0x58464147;   // "XFAG"
constexpr uint32_t kElementField = 58;
constexpr uint32_t kElementExclGroup = 70;
constexpr uint32_t kElementSubform = 80;
constexpr uint32_t kElementImageEdit = 100;
constexpr uint32_t kElementPasswordEdit = 117;
constexpr uint32_t kElementChoiceList = 23;
constexpr uint32_t kElementBind = 140;
constexpr uint32_t kElementDraw = 149;
constexpr uint32_t kAttrMatch = 216;
constexpr uint32_t kEnumGlobal = 197;
constexpr uint32_t kEnumMultiSelect = 107;

void ReleaseGroup(void* data) {
  auto* group = static_cast<XFA_BindingGroup*>(data);
  if (--group->references <= 0) delete group;
}

XFA_BindingGroup* GroupOf(CXFA_Node* node, uint32_t key) {
  void* data = nullptr;
  if (!node || !node->GetUserData(key, data)) return nullptr;
  return static_cast<XFA_BindingGroup*>(data);
}

// The node holds the group (one reference) and is listed in it.
void Join(XFA_BindingGroup* group, CXFA_Node* node, void* member, uint32_t key) {
  if (std::find(group->members.begin(), group->members.end(), member) == group->members.end())
    group->members.push_back(member);
  if (GroupOf(node, key) == group) return;
  ++group->references;
  node->SetUserData(key, group, ReleaseGroup);
}

XFA_BindingGroup* NewGroup() {
  auto* group = new (std::nothrow) XFA_BindingGroup();
  return group;
}

CKL_WideString ContentOf(CXFA_Node* node) {
  CKL_WideString text;
  if (node) node->GetContent(text, false, false);
  return text;
}

// A data value: the text of its rich children when it has element
// children, else its content.
CKL_WideString DataValueOf(CXFA_Node* data) {
  if (!data->GetFirstChild()) return ContentOf(data);
  CKL_WideString text;
  XFA_AppendPlainText(data, text);
  return text;
}

bool IsPassword(CXFA_WidgetData* widget_data) {
  return widget_data->GetUIType() == kElementPasswordEdit;
}

// A data node still holding a value loses it.
void EmptyData(CXFA_Node* data) {
  if (!ContentOf(data).IsEmpty()) data->SetContent(CKL_WideString(), true);
}

bool IsGlobalBind(CXFA_Node* bind) {
  KL_UINT32 match = 0;
  return bind && bind->GetElement() == kElementBind &&
         bind->GetEnumAttribute(kAttrMatch, match, true, true) && match == kEnumGlobal;
}

CKL_WideString NameOf(CXFA_Node* node) {
  CKL_WideString name;
  if (node) node->GetAttribute(u"name", name, false, true);
  return name;
}

// The data nodes the expression finds from the default start of the
// node's document.
std::vector<CXFA_Node*> ResolveData(CXFA_Node* node, const CKL_WideString& expression) {
  std::vector<CXFA_Node*> found;
  if (!expression.IsEmpty() && node)
    XFA_ResolveSOMInDocument(node->GetDocument(), expression, XFA_RESOLVE_DataBinding, found);
  return found;
}

// A bindItems label or value: the node's own value for "$", else its
// child of that name, else its attribute of that name.
CKL_WideString ItemText(CXFA_Node* node, const CKL_WideString& ref) {
  if (ref == u"$") return ContentOf(node);
  if (CXFA_Node* child = node->GetChildByClassName(0, ref, false)) return ContentOf(child);
  CKL_WideString value;
  node->GetAttribute(ref, value, false, true);
  return value;
}

bool IsKeptDataParent(CXFA_Node* parent) {
  if (!parent->GetParent() || parent->GetKind() != XFA_NODEKIND_FreeXML) return true;
  CXFA_Document* dom = parent->GetDocument();
  if (!dom) return true;
  if (parent == dom->GetPacket(u"data") || parent == dom->GetPacket(u"datasets")) return true;
  CXFA_Node* form = dom->GetPacket(u"form");
  CXFA_Node* root = form ? form->GetChildByElement(0, kElementSubform, false) : nullptr;
  return root && root->GetBindingNode() == parent;
}

// Whether a form node other than the container, and not going with it,
// is bound to the data node: a global value or a node that a dataRef
// shares outside the removed subtree.
bool IsSharedWithOthers(CXFA_Node* container, CXFA_Node* data) {
  if (XFA_BindingGroup* group = GroupOf(data, kBindingKey)) {
    for (void* member : group->members) {
      auto* other = static_cast<CXFA_Node*>(member);
      if (other != data && other != container && !XFA_IsNodeRemoved(other)) return true;
    }
  }
  if (XFA_BindingGroup* group = GroupOf(container, kGlobalKey)) {
    for (void* member : group->members) {
      CXFA_Node* other = static_cast<CXFA_WidgetData*>(member)->GetNode();
      if (other && other != container && !XFA_IsNodeRemoved(other) &&
          other->GetBindingNode() == data)
        return true;
    }
  }
  return false;
}

void UnbindOne(CXFA_Node* container) {
  XFA_BindingGroup* group = GroupOf(container, kBindingKey);
  CXFA_Node* data = nullptr;
  if (group && !group->members.empty()) {
    data = static_cast<CXFA_Node*>(group->members.front());
  } else {
    // The merge binds by name without a group: the container's own data
    // node in the data packet goes the same way.
    data = container->GetBindingNode();
    if (!data || data->GetKind() != XFA_NODEKIND_FreeXML || !(data->GetPacket() & XFA_PACKET_Data))
      return;
  }
  CXFA_Node* parent = data->GetParent();
  if (!parent || XFA_IsNodeRemoved(data) || IsSharedWithOthers(container, data)) return;
  parent->RemoveChild(data, true);
  if (parent->GetFirstChild() || IsKeptDataParent(parent)) return;
  if (CXFA_Node* grandparent = parent->GetParent()) grandparent->RemoveChild(parent, true);
}

}  // namespace xfa_databinding

namespace xdb = xfa_databinding;

bool XFA_IsNodeRemoved(CXFA_Node* node) {
  for (; node; node = node->GetParent()) {
    if (node->HasFlag(XFA_NODEFLAG_Removed)) return true;
  }
  return false;
}

XFA_BindingGroup* XFA_GetBindingGroup(CXFA_Node* node) {
  return xdb::GroupOf(node, xdb::kBindingKey);
}

XFA_BindingGroup* XFA_GetGlobalGroup(CXFA_Node* node) {
  return xdb::GroupOf(node, xdb::kGlobalKey);
}

void XFA_BindToDataNode(CXFA_Node* data, CXFA_Node* form, CXFA_WidgetData* widget_data) {
  if (!data || !form) return;
  XFA_BindingGroup* group = xdb::GroupOf(data, xdb::kBindingKey);
  if (!group) {
    group = xdb::NewGroup();
    if (!group) return;
    xdb::Join(group, data, data, xdb::kBindingKey);
    CXFA_Node* earlier = data->GetBindingNode();
    if (earlier && earlier != form) xdb::Join(group, earlier, earlier, xdb::kBindingKey);
  }
  xdb::Join(group, form, form, xdb::kBindingKey);
  form->SetBindingNode(data, true, false);
  if (form->GetElement() == xdb::kElementSubform || !widget_data) return;
  widget_data->SetValueText(xdb::DataValueOf(data), kXFAValueRaw, 2);
}

bool XFA_PropagateToBoundGroup(CXFA_WidgetData* widget_data) {
  CXFA_Node* node = widget_data ? widget_data->GetNode() : nullptr;
  XFA_BindingGroup* group = XFA_GetBindingGroup(node);
  if (!group) return false;
  const bool password = xdb::IsPassword(widget_data);
  const std::u16string& raw = widget_data->GetValueCache().GetText();
  const CKL_WideString text(raw.c_str(), static_cast<int>(raw.size()));
  // A copy: setting values may bind more members.
  const std::vector<void*> members = group->members;
  for (void* member : members) {
    auto* other = static_cast<CXFA_Node*>(member);
    if (other == node || XFA_IsNodeRemoved(other)) continue;
    if (CXFA_WidgetData* other_data = CXFA_WidgetData::FromNode(other)) {
      // A password reaches the other fields, never through them the data.
      other_data->NotifyStaticWidgets(kXFAWidgetEventValueChanging);
      other_data->SetValueText(text, kXFAValueRaw, password ? 0 : 2);
      other_data->NotifyStaticWidgets(kXFAWidgetEventValueChanged);
    } else if (password) {
      xdb::EmptyData(other);
    } else {
      other->SetContent(text, true);
    }
  }
  return true;
}

bool XFA_PropagateToGlobalGroup(CXFA_WidgetData* widget_data) {
  CXFA_Node* node = widget_data ? widget_data->GetNode() : nullptr;
  XFA_BindingGroup* group = XFA_GetGlobalGroup(node);
  if (!group) return false;
  if (xdb::IsPassword(widget_data)) return true;
  const std::u16string& raw = widget_data->GetValueCache().GetText();
  const CKL_WideString text(raw.c_str(), static_cast<int>(raw.size()));
  const std::vector<void*> members = group->members;
  for (void* member : members) {
    auto* other = static_cast<CXFA_WidgetData*>(member);
    if (other == widget_data || XFA_IsNodeRemoved(other->GetNode())) continue;
    other->SetValueText(text, kXFAValueRaw, 2);
  }
  return true;
}

void XFA_PushValueToNewData(CXFA_WidgetData* widget_data) {
  CXFA_Node* node = widget_data ? widget_data->GetNode() : nullptr;
  if (!node) return;
  const uint32_t kind = widget_data->GetUIType();
  if (kind == xdb::kElementPasswordEdit || kind == xdb::kElementImageEdit) {
    // A password writes nothing (WriteValueToData empties an older value).
    if (kind == xdb::kElementPasswordEdit) {
      widget_data->WriteValueToData();
      return;
    }
    if (CXFA_Node* data = widget_data->GetBoundDataNode())
      data->SetContent(xdb::ContentOf(node), true);
    return;
  }
  if (kind == xdb::kElementChoiceList) {
    CXFA_Node* data = widget_data->GetBoundDataNode();
    if (!data) return;
    const std::u16string& raw = widget_data->GetValueCache().GetText();
    const CKL_WideString text(raw.c_str(), static_cast<int>(raw.size()));
    if (widget_data->GetChoiceListOpen() == xdb::kEnumMultiSelect) {
      auto* child = new (std::nothrow) CXFA_XMLNode(data->GetDocument(), XFA_PACKET_Data, u"value");
      if (!child) return;
      data->InsertChild(-1, child);
      child->SetContent(text, true);
    } else {
      data->SetContent(text, true);
    }
    return;
  }
  widget_data->WriteValueToData();
}

void XFA_RunGlobalBinds(const std::vector<CXFA_Node*>& binds) {
  for (size_t i = 0; i < binds.size(); ++i) {
    CXFA_Node* bind = binds[i];
    if (!xdb::IsGlobalBind(bind) || XFA_IsNodeRemoved(bind)) continue;
    CXFA_Node* container = bind->GetParent();
    CXFA_WidgetData* widget_data = CXFA_WidgetData::FromNode(container);
    const CKL_WideString name = xdb::NameOf(container);
    if (!widget_data || name.IsEmpty() || XFA_GetGlobalGroup(container)) continue;
    XFA_BindingGroup* group = xdb::NewGroup();
    if (!group) return;
    xdb::Join(group, container, widget_data, xdb::kGlobalKey);
    std::vector<CXFA_Node*> found = xdb::ResolveData(container, name);
    if (!found.empty() && found.front()) {
      container->SetBindingNode(found.front(), true, false);
      widget_data->SyncValue(false);
    } else {
      // The container's own data node in the data tree, which the group
      // shares: a private one would die with this container alone.
      container->CreateDataNode(false);
      XFA_PushValueToNewData(widget_data);
    }
    CXFA_Node* data = container->GetBindingNode();
    if (data && !data->GetParent()) data = nullptr;
    for (size_t j = i + 1; j < binds.size(); ++j) {
      CXFA_Node* later = binds[j];
      if (!xdb::IsGlobalBind(later) || XFA_IsNodeRemoved(later)) continue;
      CXFA_Node* other = later->GetParent();
      CXFA_WidgetData* other_data = CXFA_WidgetData::FromNode(other);
      if (!other_data || XFA_GetGlobalGroup(other) || !(xdb::NameOf(other) == name)) continue;
      xdb::Join(group, other, other_data, xdb::kGlobalKey);
      if (data) other->SetBindingNode(data, true, false);
      other_data->SyncValue(false);
    }
  }
}

void XFA_RunBindItems(const std::vector<CXFA_Node*>& bind_items) {
  for (CXFA_Node* node : bind_items) {
    if (XFA_IsNodeRemoved(node)) continue;
    CXFA_WidgetData* widget_data = CXFA_WidgetData::FromNode(node->GetParent());
    if (!widget_data) continue;
    CKL_WideString ref;
    CKL_WideString label_ref;
    CKL_WideString value_ref;
    node->GetAttribute(u"ref", ref, false, true);
    node->GetAttribute(u"labelRef", label_ref, false, true);
    node->GetAttribute(u"valueRef", value_ref, false, true);
    const std::vector<CXFA_Node*> found = xdb::ResolveData(node, ref);
    widget_data->DeleteItem(-1, false);
    for (CXFA_Node* each : found) {
      if (!each) continue;
      const CKL_WideString label = xdb::ItemText(each, label_ref);
      CKL_WideString value = label;
      if (!value_ref.IsEmpty() && !(value_ref == label_ref)) value = xdb::ItemText(each, value_ref);
      widget_data->InsertItem(label, value, -1, false);
    }
  }
}

void XFA_UnbindContainer(CXFA_Node* container) {
  if (!container || container->GetKind() != XFA_NODEKIND_Form) return;
  xdb::UnbindOne(container);
  if (container->GetElement() != xdb::kElementSubform) return;
  for (CXFA_Node* child = container->GetFirstChild(); child; child = child->GetNextSibling()) {
    const uint32_t element = child->GetElement();
    if (element == xdb::kElementField || element == xdb::kElementExclGroup ||
        element == xdb::kElementSubform || element == xdb::kElementDraw)
      XFA_UnbindContainer(child);
  }
}

void XFA_ReleaseDataBindings(CXFA_Node* root) {
  std::vector<CXFA_Node*> work;
  if (root) work.push_back(root);
  while (!work.empty()) {
    CXFA_Node* node = work.back();
    work.pop_back();
    // Children not made yet hold no bindings (and are not made for this).
    if (!node->HasFlag(XFA_NODEFLAG_ChildrenPending)) {
      for (CXFA_Node* child = node->GetFirstChild(); child; child = child->GetNextSibling())
        work.push_back(child);
    }
    CXFA_Node* data = node->GetBindingNode();
    if (!data) continue;
    if (XFA_BindingGroup* group = xdb::GroupOf(data, xdb::kBindingKey); group && data != node) {
      auto& members = group->members;
      members.erase(std::remove(members.begin(), members.end(), node), members.end());
    }
    if (xdb::GroupOf(node, xdb::kBindingKey) && node->GetDocument())
      node->GetDocument()->GetStore()->RemoveData(node, xdb::kBindingKey);
    if (data->GetBindingNode() == node)
      data->SetObjectAttribute(XFA_ATTRIBUTE_BindNode, nullptr, nullptr);
    node->SetObjectAttribute(XFA_ATTRIBUTE_BindNode, nullptr, nullptr);
  }
}

namespace xfa_datarefbinding {

constexpr uint32_t kElementBind = 140;
constexpr uint32_t kElementField = 58;
constexpr uint32_t kElementExclGroup = 70;
constexpr uint32_t kAttrMatch = 216;
constexpr uint32_t kAttrLayout = 112;
constexpr uint32_t kEnumDataRef = 215;
constexpr uint32_t kEnumPosition = 129;

CKL_WideString DataRefOf(CXFA_Node* node) {
  CXFA_Node* bind = node ? node->GetChildByElement(0, kElementBind, false) : nullptr;
  KL_UINT32 match = 0;
  if (!bind || !bind->GetEnumAttribute(kAttrMatch, match, true, true) || match != kEnumDataRef)
    return CKL_WideString();
  CKL_WideString ref;
  bind->GetAttribute(u"ref", ref, false, true);
  return ref;
}

bool HasDataRefBind(CXFA_Node* node) {
  CXFA_Node* bind = node ? node->GetChildByElement(0, kElementBind, false) : nullptr;
  KL_UINT32 match = 0;
  return bind && bind->GetEnumAttribute(kAttrMatch, match, true, true) && match == kEnumDataRef;
}

// From start, or without one from the default start of the node's
// document.
std::vector<CXFA_Node*> Resolve(CXFA_Node* node, CXFA_Node* start, const CKL_WideString& ref) {
  std::vector<CXFA_Node*> found;
  if (start)
    XFA_ResolveSOM(start, ref, XFA_RESOLVE_DataBinding, found);
  else if (node)
    XFA_ResolveSOMInDocument(node->GetDocument(), ref, XFA_RESOLVE_DataBinding, found);
  found.erase(std::remove(found.begin(), found.end(), nullptr), found.end());
  return found;
}

// Whether the ref names its nodes from a fixed root, so that every start
// finds the same ones.
bool IsRooted(const CKL_WideString& ref) {
  const int dot = ref.Find(u'.');
  CKL_WideString first = dot < 0 ? ref : ref.Left(dot);
  first.TrimLeft();
  first.TrimRight();
  return first == u"$record" || first == u"$data" || first == u"xfa" || first == u"$xfa";
}

// The match at the index that the instance manager's scope holds for the
// template's own rooted ref: resolving it again from each instance would
// find the same nodes, once per instance (a time that grows with the
// square of the records).
CXFA_Node* KnownMatch(CXFA_Node* template_node, CXFA_DataRefScope* scope, int32_t index,
                      const CKL_WideString& ref) {
  auto* own = static_cast<CXFA_DataRefScopeImpl*>(scope);
  if (!own || own->matched_by != template_node || index < 0 ||
      static_cast<size_t>(index) >= own->nodes.size() || !IsRooted(ref))
    return nullptr;
  return own->nodes[static_cast<size_t>(index)];
}

CXFA_Node* StartOf(CXFA_DataRefScope* scope, int32_t index) {
  auto* own = static_cast<CXFA_DataRefScopeImpl*>(scope);
  if (!own || own->nodes.empty()) return nullptr;
  if (index < 0 || static_cast<size_t>(index) >= own->nodes.size()) index = 0;
  return own->nodes[static_cast<size_t>(index)];
}

// The dataRef match of a template node: a new scope and the counts, or
// null when the node has no dataRef ref or it finds nothing.
CXFA_DataRefScopeImpl* Match(CXFA_Node* node, CXFA_DataRefScope* parent_scope, int32_t parent_index,
                             int32_t initial, int32_t max, bool flowed, int32_t& count,
                             int32_t& matched) {
  const CKL_WideString ref = DataRefOf(node);
  if (ref.IsEmpty()) return nullptr;
  std::vector<CXFA_Node*> found = Resolve(node, StartOf(parent_scope, parent_index), ref);
  int32_t total = static_cast<int32_t>(found.size());
  if (total <= 0) return nullptr;
  auto* scope = new (std::nothrow) CXFA_DataRefScopeImpl();
  if (!scope) return nullptr;
  int32_t used = 0;
  if (auto* parent = static_cast<CXFA_DataRefScopeImpl*>(parent_scope)) {
    CKL_WideString key = CKL_WideString::FromUTF8(std::to_string(parent_index).c_str());
    key += ref;
    std::vector<CXFA_Node*>& users = parent->keys[KL_HashCodeW(key, key.GetLength(), 0)];
    used = static_cast<int32_t>(users.size());
    users.push_back(node);
  }
  if (used > 0 && used < total) {
    scope->nodes.push_back(found[static_cast<size_t>(used)]);
    total -= used;
  } else {
    scope->nodes = found;
    scope->matched_by = node;
  }
  matched = total;
  count = std::max(total, initial);
  if (max >= 0 && max < count) count = max;
  if (!flowed) count = 1;
  return scope;
}

// Segments of a ref split at "." not escaped by "\", "\." kept as ".".
std::vector<CKL_WideString> Segments(const CKL_WideString& ref) {
  std::vector<CKL_WideString> out;
  CKL_WideString current;
  for (int i = 0; i < ref.GetLength(); ++i) {
    const char16_t ch = ref[i];
    if (ch == u'\\' && i + 1 < ref.GetLength() && ref[i + 1] == u'.') {
      current += u".";
      ++i;
    } else if (ch == u'.') {
      current.TrimLeft();
      current.TrimRight();
      out.push_back(current);
      current = CKL_WideString();
    } else {
      current += CKL_WideString(&ch, 1);
    }
  }
  current.TrimLeft();
  current.TrimRight();
  out.push_back(current);
  return out;
}

bool EndsWithAll(const CKL_WideString& segment) {
  const int n = segment.GetLength();
  return n >= 3 && segment[n - 3] == u'[' && segment[n - 2] == u'*' && segment[n - 1] == u']';
}

// Only names, "[N]" and "[*]" are made; predicates and other syntax are
// not.
bool IsCreatable(const CKL_WideString& segment) {
  if (segment.IsEmpty() || segment[0] == u'$' || segment[0] == u'#') return false;
  bool in_index = false;
  for (int i = 0; i < segment.GetLength(); ++i) {
    const char16_t ch = segment[i];
    if (ch == u'[') {
      in_index = true;
    } else if (ch == u']') {
      in_index = false;
    } else if (in_index ? !(ch == u'*' || (ch >= u'0' && ch <= u'9'))
                        : (ch == u'(' || ch == u'{' || ch == u'=' || ch == u' ')) {
      return false;
    }
  }
  return true;
}

CKL_WideString NameWithoutIndex(const CKL_WideString& segment) {
  const int open = segment.Find(u'[');
  return open < 0 ? segment : segment.Left(open);
}

CKL_WideString AbsoluteRef(CXFA_Node* template_node) {
  CKL_WideString joined;
  for (CXFA_Node* node = template_node; node; node = node->GetParent()) {
    const CKL_WideString ref = DataRefOf(node);
    if (ref.IsEmpty()) continue;
    joined = joined.IsEmpty() ? ref : ref + u"." + joined;
    const std::vector<CKL_WideString> segments = Segments(ref);
    if (segments.size() > 1 && (segments[0] == u"$record" || segments[0] == u"xfa")) break;
  }
  return joined;
}

CXFA_Node* NewDataNode(CXFA_Node* parent, const CKL_WideString& name) {
  CXFA_Document* dom = parent->GetDocument();
  CXFA_NodeFactory* factory = dom ? dom->GetFactory() : nullptr;
  CXFA_Node* data = factory ? factory->CreateNodeInPacket(dom, XFA_PACKET_Data, name) : nullptr;
  if (!data) return nullptr;
  parent->InsertChild(-1, data);
  data->SetFlag(XFA_NODEFLAG_Initialized, true, true);
  return data;
}

// The copy of a data group takes the values, contents and XML attributes
// of the group, node by node (the tree copy makes the structure only).
void CopyGroupData(CXFA_Node* source, CXFA_Node* copy) {
  std::vector<std::pair<CXFA_Node*, CXFA_Node*>> work{{source, copy}};
  while (!work.empty()) {
    auto [from, to] = work.back();
    work.pop_back();
    to->CopyDataFrom(from);
    if (from->GetKind() == XFA_NODEKIND_FreeXML && to->GetKind() == XFA_NODEKIND_FreeXML) {
      for (const CKL_WideString& name : static_cast<CXFA_XMLNode*>(from)->GetAttributeNames()) {
        CKL_WideString value;
        if (from->GetAttribute(name, value, false, false)) to->SetAttribute(name, value, false);
      }
    }
    CKL_WideString text;
    if (from->GetContent(text, false, false)) to->SetContent(text, false);
    CXFA_Node* child = from->GetFirstChild();
    CXFA_Node* child_copy = to->GetFirstChild();
    for (; child && child_copy; child = child->GetNextSibling()) {
      if (child->GetKind() != XFA_NODEKIND_Form && !child->GetPrototype() &&
          child->GetKind() != XFA_NODEKIND_FreeXML && child->GetKind() != XFA_NODEKIND_Instruction)
        continue;
      work.emplace_back(child, child_copy);
      child_copy = child_copy->GetNextSibling();
    }
  }
}

// Makes what the absolute ref names and the data lacks.
void CreateMissingData(CXFA_Node* form, const CKL_WideString& ref) {
  const std::vector<CKL_WideString> segments = Segments(ref);
  std::vector<CXFA_Node*> current;
  CKL_WideString walked;
  int last_repeat = -1;
  for (size_t i = 0; i < segments.size(); ++i) {
    const CKL_WideString& segment = segments[i];
    if (EndsWithAll(segment)) last_repeat = static_cast<int>(i);
    walked = walked.IsEmpty() ? segment : walked + u"." + segment;
    std::vector<CXFA_Node*> found =
        current.empty() ? Resolve(form, nullptr, walked) : Resolve(form, current.front(), segment);
    if (found.empty()) {
      if (!IsCreatable(segment)) return;
      CXFA_Node* parent = current.empty() ? form->GetDataRoot() : current.front();
      if (!parent) return;
      CXFA_Node* made = NewDataNode(parent, NameWithoutIndex(segment));
      if (!made) return;
      current.assign(1, made);
      continue;
    }
    if (i + 1 == segments.size() && last_repeat >= 0) {
      // A new instance of the repeating group the ref walks through.
      CXFA_Node* group = found.back();
      for (size_t up = i; up > static_cast<size_t>(last_repeat) && group; --up)
        group = group->GetParent();
      CXFA_Node* parent = group ? group->GetParent() : nullptr;
      CXFA_Node* copy = parent ? group->CloneTree() : nullptr;
      if (copy) {
        CopyGroupData(group, copy);
        parent->InsertChild(-1, copy);
        copy->SetFlag(XFA_NODEFLAG_Initialized, true, true);
      }
      return;
    }
    current.assign(1, found.front());
  }
}

}  // namespace xfa_datarefbinding

namespace xdr = xfa_datarefbinding;

CXFA_DataRefScope* XFA_BeginDataRef(CXFA_Node* instance_manager, int32_t& instances,
                                    int32_t& matches, CXFA_DataRefScope* parent_scope,
                                    int32_t parent_instance) {
  CXFA_Node* subform = instance_manager ? instance_manager->GetPrototype() : nullptr;
  if (!subform) return nullptr;
  KL_UINT32 layout = 0;
  CXFA_Node* parent = subform->GetParent();
  const bool flowed = !(parent && parent->GetEnumAttribute(xdr::kAttrLayout, layout, true, true) &&
                        layout == xdr::kEnumPosition);
  const int32_t initial = instances;
  const int32_t max = instance_manager->GetOccurMax();
  if (CXFA_DataRefScopeImpl* scope = xdr::Match(subform, parent_scope, parent_instance, initial,
                                                max, flowed, instances, matches)) {
    if (instances != 0) return scope;
    scope->Release();
  }
  instances = initial;
  for (CXFA_Node* child = subform->GetFirstChild(); child; child = child->GetNextSibling()) {
    const uint32_t element = child->GetElement();
    if (element != xdr::kElementField && element != xdr::kElementExclGroup) continue;
    if (CXFA_DataRefScopeImpl* scope = xdr::Match(child, parent_scope, parent_instance, initial,
                                                  max, flowed, instances, matches))
      scope->Release();
    // With an initial count the first such child decides.
    if (instances != 0) break;
  }
  if (auto* own = static_cast<CXFA_DataRefScopeImpl*>(parent_scope)) {
    own->AddRef();
    return own;
  }
  return new (std::nothrow) CXFA_DataRefScopeImpl();
}

CXFA_DataRefScope* XFA_BindInstance(CXFA_Node* instance, CXFA_DataRefScope* scope, int32_t index) {
  CXFA_Node* data = XFA_FindBoundData(instance, scope, index);
  if (!data) return nullptr;
  auto* bound = new (std::nothrow) CXFA_DataRefScopeImpl();
  if (bound) bound->nodes.push_back(data);
  return bound;
}

CXFA_Node* XFA_FindBoundData(CXFA_Node* form, CXFA_DataRefScope* scope, int32_t index) {
  CXFA_Node* template_node = form ? form->GetPrototype() : nullptr;
  if (!xdr::HasDataRefBind(template_node)) return nullptr;
  if (XFA_BindingGroup* group = XFA_GetBindingGroup(form)) {
    if (!group->members.empty()) return static_cast<CXFA_Node*>(group->members.front());
  }
  const CKL_WideString ref = xdr::DataRefOf(template_node);
  if (ref.IsEmpty()) return nullptr;
  if (CXFA_Node* known = xdr::KnownMatch(template_node, scope, index, ref)) {
    XFA_BindToDataNode(known, form, CXFA_WidgetData::FromNode(form));
    return known;
  }
  CXFA_Node* start = xdr::StartOf(scope, index);
  CKL_WideString own_ref = ref;
  if (!start) {
    own_ref = xdr::AbsoluteRef(template_node);
    std::vector<CXFA_Node*> found = xdr::Resolve(form, nullptr, own_ref);
    if (index < 0 || static_cast<size_t>(index) >= found.size()) {
      xdr::CreateMissingData(form, own_ref);
    }
  }
  std::vector<CXFA_Node*> found = xdr::Resolve(form, start, own_ref);
  if (found.empty()) return nullptr;
  CXFA_Node* data = index >= 0 && static_cast<size_t>(index) < found.size()
                        ? found[static_cast<size_t>(index)]
                        : found.front();
  XFA_BindToDataNode(data, form, CXFA_WidgetData::FromNode(form));
  return data;
}
