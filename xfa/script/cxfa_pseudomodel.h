// The pseudo models "host", "event", "layout" and "signature": script
// objects without
// a packet that know a fixed list of property names, and the placeholder
// object such a name yields (the binding layer recognises it by its class
// name, which is the property name).
#ifndef XFA_SCRIPT_CXFA_PSEUDOMODEL_H_
#define XFA_SCRIPT_CXFA_PSEUDOMODEL_H_

#include "xfa/script/cxfa_scriptobject.h"

// Kind 0, class name = the property name, empty name, no parent, no value.
class CXFA_PseudoPropertyObject final : public CXFA_ScriptObject {
 public:
  // One reference, owned by the caller.
  explicit CXFA_PseudoPropertyObject(CKL_WideStringView name);
  // It has no parent, and keeps none.
  void SetParent(CXFA_ScriptNode* /*parent*/) override {}
};

// What tells the three pseudo models apart.
struct XFA_PseudoModelInfo {
  int32_t kind;
  const char16_t* class_name;
  const char16_t* name;
  const char16_t* const* properties;
  int32_t property_count;
};

class CXFA_PseudoModelObject : public CXFA_ScriptObject {
 public:
  bool IsSame(CXFA_ScriptNode* other) override;
  void SetString(CKL_WideStringView text) override { value_ = text; }
  void GetString(CKL_WideString& text) override { text = value_; }
  int32_t CountProperties() override { return info_.property_count; }
  // Exact, case-sensitive match against the table.
  CXFA_ScriptNode* GetNamedProperty(CKL_WideStringView name) override;
  CXFA_ScriptNode* GetPropertyAt(int32_t index) override;

 protected:
  CXFA_PseudoModelObject(const XFA_PseudoModelInfo& info, CXFA_ScriptNode* xfa);

 private:
  const XFA_PseudoModelInfo& info_;
  CKL_WideString value_;
};

extern const XFA_PseudoModelInfo kXFA_HostModelInfo;
extern const XFA_PseudoModelInfo kXFA_EventModelInfo;
extern const XFA_PseudoModelInfo kXFA_LayoutModelInfo;
extern const XFA_PseudoModelInfo kXFA_SignatureModelInfo;

// Each made with one reference owned by the caller; xfa is borrowed.
class CXFA_HostPseudoModel final : public CXFA_PseudoModelObject {
 public:
  explicit CXFA_HostPseudoModel(CXFA_ScriptNode* xfa)
      : CXFA_PseudoModelObject(kXFA_HostModelInfo, xfa) {}
};
class CXFA_EventPseudoModel final : public CXFA_PseudoModelObject {
 public:
  explicit CXFA_EventPseudoModel(CXFA_ScriptNode* xfa)
      : CXFA_PseudoModelObject(kXFA_EventModelInfo, xfa) {}
};
class CXFA_LayoutPseudoModel final : public CXFA_PseudoModelObject {
 public:
  explicit CXFA_LayoutPseudoModel(CXFA_ScriptNode* xfa)
      : CXFA_PseudoModelObject(kXFA_LayoutModelInfo, xfa) {}
};
class CXFA_SignaturePseudoModel final : public CXFA_PseudoModelObject {
 public:
  explicit CXFA_SignaturePseudoModel(CXFA_ScriptNode* xfa)
      : CXFA_PseudoModelObject(kXFA_SignatureModelInfo, xfa) {}
};

#endif  // XFA_SCRIPT_CXFA_PSEUDOMODEL_H_
