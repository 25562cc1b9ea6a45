// Script objects without a DOM node of their own: the "xfa" root, the
// model roots "form", "template", "config", "datasets" and "data" (one
// container class configured by a row of constants each), the
// "datadescription" and "record" proxies. The script model provider makes
// one of each per form document.
#ifndef XFA_SCRIPT_CXFA_SCRIPTOBJECT_H_
#define XFA_SCRIPT_CXFA_SCRIPTOBJECT_H_

#include "xfa/model/script/cxfa_scriptnode.h"

// A script node with a class name, a name, a kind and a counted parent.
class CXFA_ScriptObject : public CXFA_ScriptNode {
 public:
  int32_t GetKind() override { return kind_; }
  int32_t GetElementType() override { return 0; }
  void GetClassName(CKL_WideString& name) override { name = class_name_; }
  CXFA_ScriptNode* GetParent() override;
  void SetParent(CXFA_ScriptNode* parent) override;
  // "name" answers the object's name; other names leave text unchanged.
  void GetNamedValue(CKL_WideStringView name, CKL_WideString& text) override;

 protected:
  // parent is borrowed (the object takes its own reference).
  CXFA_ScriptObject(CXFA_ScriptNode* parent, CKL_WideStringView class_name, CKL_WideStringView name,
                    int32_t kind);
  ~CXFA_ScriptObject() override;

 private:
  CKL_WideString class_name_;
  CKL_WideString name_;
  int32_t kind_;
  CXFA_ScriptNode* parent_ = nullptr;
};

// What tells the six model roots apart.
struct XFA_ModelRootInfo {
  int32_t kind;
  const char16_t* class_name;
  const char16_t* name;
  bool has_parent;     // false: GetParent always answers null
  bool sets_parent;    // InsertChild makes the root the child's parent
  bool only_ordinary;  // FirstChild refuses every filter but 1 (else only 2)
  int32_t property_count;
};

// A model root: an ordered list of counted children.
class CXFA_ScriptContainerObject : public CXFA_ScriptObject {
 public:
  bool IsSame(CXFA_ScriptNode* other) override;
  int32_t CountChildren() override { return static_cast<int32_t>(children_.size()); }
  CXFA_ScriptNode* GetChild(int32_t index) override;
  void InsertChild(int32_t index, CXFA_ScriptNode* child) override;
  void RemoveChild(int32_t index) override;
  void GetChildren(std::vector<CXFA_ScriptNode*>& children) override;
  int32_t CountProperties() override { return info_.property_count; }
  CXFA_ScriptNode* GetNamedProperty(CKL_WideStringView name) override;
  CXFA_ScriptNode* GetParent() override;
  void* FirstChild(int32_t filter) override;
  CXFA_ScriptNode* NextChild(void** position) override;

 protected:
  CXFA_ScriptContainerObject(const XFA_ModelRootInfo& info, CXFA_ScriptNode* parent);
  ~CXFA_ScriptContainerObject() override;

 private:
  const XFA_ModelRootInfo& info_;
  std::vector<CXFA_ScriptNode*> children_;
  size_t cursor_ = 0;
};

extern const XFA_ModelRootInfo kXFA_XfaRootInfo;
extern const XFA_ModelRootInfo kXFA_FormModelInfo;
extern const XFA_ModelRootInfo kXFA_TemplateModelInfo;
extern const XFA_ModelRootInfo kXFA_ConfigModelInfo;
extern const XFA_ModelRootInfo kXFA_DatasetsModelInfo;
extern const XFA_ModelRootInfo kXFA_DataModelInfo;

// Each made with one reference owned by the caller; parents are borrowed.
class CXFA_XfaRootObject final : public CXFA_ScriptContainerObject {
 public:
  CXFA_XfaRootObject() : CXFA_ScriptContainerObject(kXFA_XfaRootInfo, nullptr) {}
};
class CXFA_FormModelObject final : public CXFA_ScriptContainerObject {
 public:
  explicit CXFA_FormModelObject(CXFA_ScriptNode* xfa)
      : CXFA_ScriptContainerObject(kXFA_FormModelInfo, xfa) {}
};
class CXFA_TemplateModelObject final : public CXFA_ScriptContainerObject {
 public:
  explicit CXFA_TemplateModelObject(CXFA_ScriptNode* xfa)
      : CXFA_ScriptContainerObject(kXFA_TemplateModelInfo, xfa) {}
};
class CXFA_ConfigModelObject final : public CXFA_ScriptContainerObject {
 public:
  explicit CXFA_ConfigModelObject(CXFA_ScriptNode* xfa)
      : CXFA_ScriptContainerObject(kXFA_ConfigModelInfo, xfa) {}
};
class CXFA_DatasetsModelObject final : public CXFA_ScriptContainerObject {
 public:
  explicit CXFA_DatasetsModelObject(CXFA_ScriptNode* xfa)
      : CXFA_ScriptContainerObject(kXFA_DatasetsModelInfo, xfa) {}
};
class CXFA_DataModelObject final : public CXFA_ScriptContainerObject {
 public:
  explicit CXFA_DataModelObject(CXFA_ScriptNode* datasets)
      : CXFA_ScriptContainerObject(kXFA_DataModelInfo, datasets) {}
};

// Fills a model root once: the ordinary children of the packet root at
// positions 0, 1, ... in order. Nothing for a null packet root.
void XFA_FillModelRoot(CXFA_ScriptNode* root, const CXFA_ScriptNodeRef& packet_root);

// Stands for the root element of the "dataDescription" packet (which may
// be missing): its properties, no children.
class CXFA_DataDescriptionObject final : public CXFA_ScriptObject {
 public:
  // Both borrowed.
  CXFA_DataDescriptionObject(CXFA_ScriptNode* datasets, const CXFA_ScriptNodeRef& packet_root);
  bool IsSame(CXFA_ScriptNode* other) override;
  int32_t CountProperties() override { return packet_root_.CountProperties(); }
  CXFA_ScriptNode* GetNamedProperty(CKL_WideStringView name) override;
  CXFA_ScriptNode* GetPropertyAt(int32_t index) override;

 private:
  CXFA_ScriptNodeRef packet_root_;
};

// Stands for the current data record (the first ordinary child of the
// "data" model), forwarding to it.
class CXFA_RecordObject final : public CXFA_ScriptObject {
 public:
  // record is borrowed (the object keeps its own reference).
  explicit CXFA_RecordObject(const CXFA_ScriptNodeRef& record);

  bool IsSame(CXFA_ScriptNode* other) override;
  int32_t GetElementType() override;
  void GetClassName(CKL_WideString& name) override;
  void SetUserData(uint32_t key, void* data) override;
  void SetMeasurement(const CXFA_Measurement& value) override;
  void SetInteger(int32_t value) override;
  void SetString(CKL_WideStringView text) override;
  void GetString(CKL_WideString& text) override;
  int32_t GetInteger() override;
  void GetMeasurement(CXFA_Measurement& value) override;
  bool GetBoolean() override;
  void* GetUserData(uint32_t key) override;
  CXFA_ScriptNode* GetParent() override;
  void SetParent(CXFA_ScriptNode* parent) override;
  int32_t CountChildren() override;
  CXFA_ScriptNode* GetChild(int32_t index) override;
  void InsertChild(int32_t index, CXFA_ScriptNode* child) override;
  void RemoveChild(int32_t index) override;
  void GetChildren(std::vector<CXFA_ScriptNode*>& children) override;
  int32_t CountProperties() override;
  // "name" answers the empty name.
  void GetNamedValue(CKL_WideStringView name, CKL_WideString& text) override;
  CXFA_ScriptNode* GetNamedProperty(CKL_WideStringView name) override;
  CXFA_ScriptNode* GetPropertyAt(int32_t index) override;
  void* FirstChild(int32_t filter) override;
  CXFA_ScriptNode* NextChild(void** position) override;
  CXFA_Node* GetXFANode() override;

 private:
  CXFA_ScriptNode* Record() const { return record_.Get(); }
  CXFA_ScriptNodeRef record_;
  // The iteration runs over the record's DOM children through an adapter
  // of its own, so a record handle shared with scripts keeps its state.
  CXFA_ScriptNodeRef iteration_;
};

#endif  // XFA_SCRIPT_CXFA_SCRIPTOBJECT_H_
