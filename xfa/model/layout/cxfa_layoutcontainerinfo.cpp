#include "xfa/model/layout/cxfa_layoutcontainerinfo.h"

KL_UINT32 XFA_InheritRelevance(KL_UINT32 own, KL_UINT32 parent_bits) {
  KL_UINT32 bits = own;
  if (!(parent_bits & kXFARelevantScreen) && own != kXFARelevantScreen) bits &= ~kXFARelevantScreen;
  if (!(parent_bits & kXFARelevantPrint) && own != kXFARelevantPrint) bits &= ~kXFARelevantPrint;
  return bits;
}

KL_UINT32 XFA_LayoutRelevance(CKL_WideStringView relevant, KL_UINT32 parent_bits) {
  KL_UINT32 own = kXFARelevantBoth;
  if (relevant == CKL_WideStringView(u"print") || relevant == CKL_WideStringView(u"+print"))
    own = kXFARelevantPrint;
  else if (relevant == CKL_WideStringView(u"-print"))
    own = kXFARelevantScreen;
  return XFA_InheritRelevance(own, parent_bits);
}

void XFA_AnchorOffset(CKL_WideStringView anchor_type, KL_FLOAT width, KL_FLOAT height, KL_FLOAT* dx,
                      KL_FLOAT* dy) {
  struct Anchor {
    const char16_t* name;
    KL_FLOAT fx, fy;  // fractions of width and height
  };
  static constexpr Anchor kAnchors[] = {
      {u"topLeft", 0, 0},       {u"topCenter", 0.5f, 0},       {u"topRight", 1, 0},
      {u"middleLeft", 0, 0.5f}, {u"middleCenter", 0.5f, 0.5f}, {u"middleRight", 1, 0.5f},
      {u"bottomLeft", 0, 1},    {u"bottomCenter", 0.5f, 1},    {u"bottomRight", 1, 1},
  };
  *dx = 0;
  *dy = 0;
  for (const Anchor& a : kAnchors) {
    if (anchor_type == CKL_WideStringView(a.name)) {
      *dx = width * a.fx;
      *dy = height * a.fy;
      return;
    }
  }
}

CXFA_LayoutContainerInfo::~CXFA_LayoutContainerInfo() {
  CXFA_LayoutContainerInfo* child = first_child_;
  while (child) {
    CXFA_LayoutContainerInfo* next = child->next_;
    delete child;
    child = next;
  }
}

void CXFA_LayoutContainerInfo::AddChild(CXFA_LayoutContainerInfo* child) {
  child->parent_ = this;
  child->next_ = nullptr;
  if (last_child_)
    last_child_->next_ = child;
  else
    first_child_ = child;
  last_child_ = child;
  if (!visible) child->visible = false;
  if (!takes_space) child->takes_space = false;
  child->relevance = XFA_InheritRelevance(child->relevance, relevance);
}
