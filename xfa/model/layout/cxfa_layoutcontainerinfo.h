// The measuring tree a table builds instead of layout items, and the
// relevance and anchor rules the layout runner applies to every container.
#ifndef XFA_MODEL_LAYOUT_CXFA_LAYOUTCONTAINERINFO_H_
#define XFA_MODEL_LAYOUT_CXFA_LAYOUTCONTAINERINFO_H_

#include "base/ckl_stringview.h"
#include "base/kl_types.h"

class CXFA_Node;

// Relevance bits: shown on screen, printed.
inline constexpr KL_UINT32 kXFARelevantScreen = 0x10;
inline constexpr KL_UINT32 kXFARelevantPrint = 0x20;
inline constexpr KL_UINT32 kXFARelevantBoth = 0x30;

// The bits of a container whose `relevant` attribute is text (empty when
// absent) under a parent with parent_bits. A child can narrow what its
// parent shows but never bring back a medium the parent left out, unless it
// names only that medium.
KL_UINT32 XFA_LayoutRelevance(CKL_WideStringView relevant, KL_UINT32 parent_bits);
// Keeps a child's own bits only where the parent has them (or the child's
// bits name exactly that one medium).
KL_UINT32 XFA_InheritRelevance(KL_UINT32 own, KL_UINT32 parent_bits);

// How far an item of size width x height is moved left (dx) and up (dy) so
// that its anchor point lies at its `x`, `y`. An unknown anchor moves nothing.
void XFA_AnchorOffset(CKL_WideStringView anchor_type, KL_FLOAT width, KL_FLOAT height, KL_FLOAT* dx,
                      KL_FLOAT* dy);

class CXFA_LayoutContainerInfo {
 public:
  explicit CXFA_LayoutContainerInfo(CXFA_Node* node) : node_(node) {}
  ~CXFA_LayoutContainerInfo();  // frees the subtree
  CXFA_LayoutContainerInfo(const CXFA_LayoutContainerInfo&) = delete;
  CXFA_LayoutContainerInfo& operator=(const CXFA_LayoutContainerInfo&) = delete;

  // Takes ownership of child, appends it after the last child and makes it
  // inherit this info's visibility, space and relevance.
  void AddChild(CXFA_LayoutContainerInfo* child);

  CXFA_LayoutContainerInfo* next_sibling() const { return next_; }
  CXFA_LayoutContainerInfo* first_child() const { return first_child_; }
  CXFA_LayoutContainerInfo* parent() const { return parent_; }
  CXFA_Node* node() const { return node_; }

  KL_FLOAT x = 0, y = 0, width = 0, height = 0;
  bool takes_space = true;  // presence visible or invisible
  bool visible = true;      // presence visible
  bool measured = false;    // used while a table is split
  KL_FLOAT split_height = 0;
  bool placed = false;  // a piece was made for it
  KL_UINT32 relevance = kXFARelevantBoth;
  KL_FLOAT left_inset = 0, right_inset = 0, bottom_inset = 0, top_inset = 0;
  KL_UINT32 layout = 129;  // position
  KL_UINT32 intact = 10;   // none

 private:
  CXFA_Node* node_;
  CXFA_LayoutContainerInfo* parent_ = nullptr;
  CXFA_LayoutContainerInfo* first_child_ = nullptr;
  CXFA_LayoutContainerInfo* last_child_ = nullptr;
  CXFA_LayoutContainerInfo* next_ = nullptr;
};

#endif  // XFA_MODEL_LAYOUT_CXFA_LAYOUTCONTAINERINFO_H_
