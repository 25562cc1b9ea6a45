#include "xfa/script/cxfa_scriptobject.h"

#include "xfa/script/cxfa_elementscriptnode.h"
#include "xfa/script/cxfa_pseudomodel.h"

// Kind, class name, name, parent, InsertChild sets parents, FirstChild
// takes only filter 1, property count.
const XFA_ModelRootInfo kXFA_XfaRootInfo = {
    XFA_SCRIPTKIND_Xfa, u"xfa", u"xfa", false, false, false, 0};
const XFA_ModelRootInfo kXFA_FormModelInfo = {
    XFA_SCRIPTKIND_Form, u"form", u"form", true, true, false, 0};
const XFA_ModelRootInfo kXFA_TemplateModelInfo = {
    XFA_SCRIPTKIND_Template, u"template", u"template", true, true, false, 0};
const XFA_ModelRootInfo kXFA_ConfigModelInfo = {
    XFA_SCRIPTKIND_Config, u"config", u"config", true, true, false, 0};
const XFA_ModelRootInfo kXFA_DatasetsModelInfo = {
    XFA_SCRIPTKIND_Datasets, u"datasets", u"datasets", true, false, true, 1};
const XFA_ModelRootInfo kXFA_DataModelInfo = {
    XFA_SCRIPTKIND_Data, u"dataGroup", u"data", true, true, false, 0};

CXFA_ScriptObject::CXFA_ScriptObject(CXFA_ScriptNode* parent, CKL_WideStringView class_name,
                                     CKL_WideStringView name, int32_t kind)
    : class_name_(class_name), name_(name), kind_(kind), parent_(parent) {
  if (parent_) parent_->Retain();
}

CXFA_ScriptObject::~CXFA_ScriptObject() {
  if (parent_) parent_->Release();
}

CXFA_ScriptNode* CXFA_ScriptObject::GetParent() {
  if (parent_) parent_->Retain();
  return parent_;
}

void CXFA_ScriptObject::SetParent(CXFA_ScriptNode* parent) {
  if (parent) parent->Retain();
  CXFA_ScriptNode* old = parent_;
  parent_ = parent;
  if (old) old->Release();
}

void CXFA_ScriptObject::GetNamedValue(CKL_WideStringView name, CKL_WideString& text) {
  if (name == CKL_WideStringView(u"name")) text = name_;
}

CXFA_ScriptContainerObject::CXFA_ScriptContainerObject(const XFA_ModelRootInfo& info,
                                                       CXFA_ScriptNode* parent)
    : CXFA_ScriptObject(info.has_parent ? parent : nullptr, CKL_WideStringView(info.class_name),
                        CKL_WideStringView(info.name), info.kind),
      info_(info) {}

CXFA_ScriptContainerObject::~CXFA_ScriptContainerObject() { XFA_ReleaseScriptNodeArray(children_); }

bool CXFA_ScriptContainerObject::IsSame(CXFA_ScriptNode* other) {
  return other && other->GetKind() == info_.kind;
}

CXFA_ScriptNode* CXFA_ScriptContainerObject::GetChild(int32_t index) {
  if (index < 0 || index >= CountChildren()) return nullptr;
  CXFA_ScriptNode* child = children_[static_cast<size_t>(index)];
  child->Retain();
  return child;
}

void CXFA_ScriptContainerObject::InsertChild(int32_t index, CXFA_ScriptNode* child) {
  if (!child) return;
  child->Retain();
  if (index < 0 || index >= CountChildren())
    children_.push_back(child);
  else
    children_.insert(children_.begin() + index, child);
  if (info_.sets_parent) child->SetParent(this);
}

void CXFA_ScriptContainerObject::RemoveChild(int32_t index) {
  if (index < 0 || index >= CountChildren()) return;
  CXFA_ScriptNode* child = children_[static_cast<size_t>(index)];
  children_.erase(children_.begin() + index);
  if (static_cast<size_t>(index) < cursor_) --cursor_;
  if (info_.sets_parent) {
    // An element the model or a script has since put elsewhere keeps the
    // parent it has there; only this root's own link is cleared.
    bool own = true;
    if (child->GetKind() == XFA_SCRIPTKIND_Element) {
      CXFA_ScriptNode* parent = child->GetParent();
      own = parent == this;
      if (parent) parent->Release();
    }
    if (own) child->SetParent(nullptr);
  }
  child->Release();
}

void CXFA_ScriptContainerObject::GetChildren(std::vector<CXFA_ScriptNode*>& children) {
  for (CXFA_ScriptNode* child : children_) {
    child->Retain();
    children.push_back(child);
  }
}

CXFA_ScriptNode* CXFA_ScriptContainerObject::GetNamedProperty(CKL_WideStringView name) {
  if (name == CKL_WideStringView(u"name")) return new CXFA_PseudoPropertyObject(name);
  return nullptr;
}

CXFA_ScriptNode* CXFA_ScriptContainerObject::GetParent() {
  return info_.has_parent ? CXFA_ScriptObject::GetParent() : nullptr;
}

void* CXFA_ScriptContainerObject::FirstChild(int32_t filter) {
  const bool refused = info_.only_ordinary ? filter != XFA_SCRIPTFILTER_Ordinary
                                           : filter == XFA_SCRIPTFILTER_Properties;
  if (refused) return nullptr;
  cursor_ = 0;
  // Any non-null position: the cursor lives in the container.
  return this;
}

CXFA_ScriptNode* CXFA_ScriptContainerObject::NextChild(void** position) {
  if (!position) return nullptr;
  if (!*position || cursor_ >= children_.size()) {
    *position = nullptr;
    return nullptr;
  }
  CXFA_ScriptNode* child = children_[cursor_++];
  child->Retain();
  return child;
}

void XFA_FillModelRoot(CXFA_ScriptNode* root, const CXFA_ScriptNodeRef& packet_root) {
  if (!root || packet_root.IsNull()) return;
  const int32_t count = packet_root.Get()->CountChildren();
  for (int32_t i = 0; i < count; ++i) {
    CXFA_ScriptNodeRef child(packet_root.Get()->GetChild(i));
    if (!child.IsNull()) root->InsertChild(i, child.Get());
  }
}

CXFA_DataDescriptionObject::CXFA_DataDescriptionObject(CXFA_ScriptNode* datasets,
                                                       const CXFA_ScriptNodeRef& packet_root)
    : CXFA_ScriptObject(datasets, u"datadescription", u"datadescription",
                        XFA_SCRIPTKIND_DataDescription),
      packet_root_(packet_root) {}

bool CXFA_DataDescriptionObject::IsSame(CXFA_ScriptNode* other) {
  return other && other->GetKind() == XFA_SCRIPTKIND_DataDescription;
}

CXFA_ScriptNode* CXFA_DataDescriptionObject::GetNamedProperty(CKL_WideStringView name) {
  return packet_root_.IsNull() ? nullptr : packet_root_.Get()->GetNamedProperty(name);
}

CXFA_ScriptNode* CXFA_DataDescriptionObject::GetPropertyAt(int32_t index) {
  return packet_root_.IsNull() ? nullptr : packet_root_.Get()->GetPropertyAt(index);
}

CXFA_RecordObject::CXFA_RecordObject(const CXFA_ScriptNodeRef& record)
    : CXFA_ScriptObject(nullptr, u"record", u"", XFA_SCRIPTKIND_Record), record_(record) {}

bool CXFA_RecordObject::IsSame(CXFA_ScriptNode* other) {
  return Record() && Record()->IsSame(other);
}

int32_t CXFA_RecordObject::GetElementType() { return Record() ? Record()->GetElementType() : 0; }

void CXFA_RecordObject::GetClassName(CKL_WideString& name) {
  if (Record()) Record()->GetClassName(name);
}

void CXFA_RecordObject::SetUserData(uint32_t key, void* data) {
  if (Record()) Record()->SetUserData(key, data);
}

void CXFA_RecordObject::SetMeasurement(const CXFA_Measurement& value) {
  if (Record()) Record()->SetMeasurement(value);
}

void CXFA_RecordObject::SetInteger(int32_t value) {
  if (Record()) Record()->SetInteger(value);
}

void CXFA_RecordObject::SetString(CKL_WideStringView text) {
  if (Record()) Record()->SetString(text);
}

void CXFA_RecordObject::GetString(CKL_WideString& text) {
  if (Record()) Record()->GetString(text);
}

int32_t CXFA_RecordObject::GetInteger() { return Record() ? Record()->GetInteger() : 0; }

void CXFA_RecordObject::GetMeasurement(CXFA_Measurement& value) {
  if (Record())
    Record()->GetMeasurement(value);
  else
    value = CXFA_Measurement();
}

bool CXFA_RecordObject::GetBoolean() { return Record() && Record()->GetBoolean(); }

void* CXFA_RecordObject::GetUserData(uint32_t key) {
  return Record() ? Record()->GetUserData(key) : nullptr;
}

CXFA_ScriptNode* CXFA_RecordObject::GetParent() {
  return Record() ? Record()->GetParent() : nullptr;
}

void CXFA_RecordObject::SetParent(CXFA_ScriptNode* parent) {
  if (Record()) Record()->SetParent(parent);
}

int32_t CXFA_RecordObject::CountChildren() { return Record() ? Record()->CountChildren() : 0; }

CXFA_ScriptNode* CXFA_RecordObject::GetChild(int32_t index) {
  return Record() ? Record()->GetChild(index) : nullptr;
}

void CXFA_RecordObject::InsertChild(int32_t index, CXFA_ScriptNode* child) {
  if (Record()) Record()->InsertChild(index, child);
}

void CXFA_RecordObject::RemoveChild(int32_t index) {
  if (Record()) Record()->RemoveChild(index);
}

void CXFA_RecordObject::GetChildren(std::vector<CXFA_ScriptNode*>& children) {
  if (Record()) Record()->GetChildren(children);
}

int32_t CXFA_RecordObject::CountProperties() { return Record() ? Record()->CountProperties() : 0; }

void CXFA_RecordObject::GetNamedValue(CKL_WideStringView name, CKL_WideString& text) {
  if (name == CKL_WideStringView(u"name")) text.Empty();
}

CXFA_ScriptNode* CXFA_RecordObject::GetNamedProperty(CKL_WideStringView name) {
  return Record() ? Record()->GetNamedProperty(name) : nullptr;
}

CXFA_ScriptNode* CXFA_RecordObject::GetPropertyAt(int32_t index) {
  return Record() ? Record()->GetPropertyAt(index) : nullptr;
}

void* CXFA_RecordObject::FirstChild(int32_t filter) {
  iteration_.Release();
  if (!Record() || Record()->GetKind() != XFA_SCRIPTKIND_Element) return nullptr;
  CXFA_Node* node = Record()->GetXFANode();
  if (!node) return nullptr;
  iteration_.Attach(new CXFA_ElementScriptNode(node));
  return iteration_.Get()->FirstChild(filter);
}

CXFA_ScriptNode* CXFA_RecordObject::NextChild(void** position) {
  if (iteration_.IsNull()) {
    if (position) *position = nullptr;
    return nullptr;
  }
  return iteration_.Get()->NextChild(position);
}

CXFA_Node* CXFA_RecordObject::GetXFANode() { return Record() ? Record()->GetXFANode() : nullptr; }
