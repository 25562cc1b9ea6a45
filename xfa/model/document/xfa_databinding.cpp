#include "xfa/model/document/xfa_databinding.h"

#include <algorithm>
#include <new>

#include "base/ckl_widestring.h"
#include "xfa/formcalc/picture/cxfa_localevalue.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/script/cxfa_scriptservices.h"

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
  CXFA_NodeTreeWalker walker(data);
  for (CXFA_Node* node = walker.MoveToNext(); node; node = walker.MoveToNext()) {
    if (node->GetClassNameString() == u"br") {
      text += u"\n";
    } else if (!node->GetFirstChild()) {
      text += ContentOf(node);
    }
  }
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

// The data nodes the expression finds from the default start.
std::vector<CXFA_Node*> ResolveData(const CKL_WideString& expression) {
  std::vector<CXFA_Node*> found;
  if (!expression.IsEmpty()) XFA_ResolveSOM(nullptr, expression, XFA_RESOLVE_DataBinding, found);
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
  if (!parent || XFA_IsNodeRemoved(data)) return;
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
      other_data->SetValueText(text, kXFAValueRaw, password ? 0 : 2);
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
    std::vector<CXFA_Node*> found = xdb::ResolveData(name);
    if (!found.empty() && found.front()) {
      container->SetBindingNode(found.front(), true, false);
      widget_data->SyncValue(false);
    } else {
      XFA_PushValueToNewData(widget_data);
    }
    CXFA_Node* data = container->GetBindingNode();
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
    const std::vector<CXFA_Node*> found = xdb::ResolveData(ref);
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
