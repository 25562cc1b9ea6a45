// Value-type views over property nodes of the form DOM: each holds one
// (unowned, possibly null) node and turns attribute and child lookups into
// typed getters and setters with fixed defaults.
#ifndef XFA_MODEL_WIDGETDATA_CXFA_NODEDATA_H_
#define XFA_MODEL_WIDGETDATA_CXFA_NODEDATA_H_

#include "base/kl_types.h"

class CXFA_Node;

class CXFA_NodeData {
 public:
  explicit CXFA_NodeData(CXFA_Node* node = nullptr) : node_(node) {}
  void SetNode(CXFA_Node* node) { node_ = node; }
  CXFA_Node* GetNode() const { return node_; }
  // -1 for no node.
  KL_INT32 GetElement() const;

 protected:
  // Enumerated value with table default; unknown when unreadable.
  KL_UINT32 ReadEnum(KL_UINT32 attr) const;
  // A measurement in points with table default; 0 when unreadable or not
  // convertible.
  KL_FLOAT ReadPoints(KL_UINT32 attr) const;
  bool WritePoints(KL_UINT32 attr, KL_FLOAT points, bool notify = true);
  // The colour of the color child (not created); fallback without one.
  KL_DWORD ReadColor(KL_DWORD fallback) const;
  // The color child, created and appended when missing, gets "r,g,b".
  bool WriteColor(KL_DWORD argb);

  CXFA_Node* node_;
};

// Over a margin: insets in points, present only when the node or its
// prototype carries them (no table default).
class CXFA_MarginData : public CXFA_NodeData {
 public:
  using CXFA_NodeData::CXFA_NodeData;
  bool GetLeftInset(KL_FLOAT& inset, KL_FLOAT default_value = 0) const;
  bool GetTopInset(KL_FLOAT& inset, KL_FLOAT default_value = 0) const;
  bool GetRightInset(KL_FLOAT& inset, KL_FLOAT default_value = 0) const;
  bool GetBottomInset(KL_FLOAT& inset, KL_FLOAT default_value = 0) const;
  bool SetLeftInset(KL_FLOAT inset);
  bool SetTopInset(KL_FLOAT inset);
  bool SetRightInset(KL_FLOAT inset);
  bool SetBottomInset(KL_FLOAT inset);

 private:
  bool GetInset(KL_UINT32 attr, KL_FLOAT& inset, KL_FLOAT default_value) const;
};

// Over an edge or a corner.
class CXFA_StrokeData : public CXFA_NodeData {
 public:
  using CXFA_NodeData::CXFA_NodeData;
  KL_UINT32 GetPresence() const;
  KL_UINT32 GetCapType() const;
  KL_UINT32 GetStrokeType() const;
  KL_UINT32 GetJoinType() const;
  KL_FLOAT GetThickness() const;
  bool SetThickness(KL_FLOAT points, bool notify = true);
  KL_DWORD GetColor() const;
  bool SetColor(KL_DWORD argb);
  bool IsInverted() const;
  KL_FLOAT GetRadius() const;
  // flags bit 0 ignores presence, bit 1 compares radii.
  bool SameStyles(const CXFA_StrokeData& other, KL_DWORD flags) const;
};

// Over a fill.
class CXFA_FillData : public CXFA_NodeData {
 public:
  using CXFA_NodeData::CXFA_NodeData;
  KL_UINT32 GetPresence() const;
  bool SetPresence(KL_UINT32 presence);
  KL_DWORD GetColor(bool default_black) const;
  bool SetColor(KL_DWORD argb);
  // Element of the first child other than color and extras; solid without.
  KL_UINT32 GetFillType() const;
  // The child is created when missing; color gets its colour (black
  // without a color child).
  KL_UINT32 GetPattern(KL_DWORD& color);
  KL_INT32 GetStipple(KL_DWORD& color);
  KL_UINT32 GetLinear(KL_DWORD& color);
  KL_UINT32 GetRadial(KL_DWORD& color);
  // The child and its color are created when missing; the colour text is
  // written first, then the type or rate.
  bool SetPattern(KL_UINT32 type, KL_DWORD color);
  bool SetStipple(KL_INT32 rate, KL_DWORD color);
  bool SetLinear(KL_UINT32 type, KL_DWORD color);
  bool SetRadial(KL_UINT32 type, KL_DWORD color);

 private:
  CXFA_Node* Child(KL_UINT32 element) const;
  KL_UINT32 GetTyped(KL_UINT32 element, const char16_t* unreadable, KL_DWORD& color);
  bool SetTyped(KL_UINT32 element, KL_UINT32 attr, KL_UINT32 type, KL_UINT32 value, KL_DWORD color);
};

#endif  // XFA_MODEL_WIDGETDATA_CXFA_NODEDATA_H_
