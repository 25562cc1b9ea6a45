// Walks the template's page set: which page area and content area the
// layout continues in, with page-area occurrence limits and break targets.
#ifndef XFA_MODEL_LAYOUT_CXFA_PAGESETCURSOR_H_
#define XFA_MODEL_LAYOUT_CXFA_PAGESETCURSOR_H_

#include <vector>

#include "base/ckl_stringview.h"
#include "base/kl_types.h"
#include "xfa/model/dom/cxfa_node.h"

class IXFA_FormDocNotify;

class CXFA_PageSetCursor {
 public:
  // resolver answers SOM targets; without one they never resolve.
  CXFA_PageSetCursor(CXFA_Node* root, IXFA_FormDocNotify* resolver);

  void Reset();

  // The content area to continue in for a break of the given type
  // (contentArea or pageArea element id) and target name: empty, "#id", a
  // SOM expression or "som(...)". wrapped tells that the page-area sequence
  // started again; same_page stays true only when the area is on the
  // current page area. Null when the page set offers no usable page area.
  CXFA_Node* FindTarget(KL_UINT32 type, CKL_WideStringView name, bool& wrapped, bool& same_page);
  CXFA_Node* FindContentArea(CKL_WideStringView name, bool& same_page);
  CXFA_Node* FindPageArea(CKL_WideStringView name, bool counting);

  // A SOM target, "som(...)" unwrapped, from the page set.
  CXFA_Node* Resolve(CKL_WideStringView name);
  CXFA_Node* GetRoot() const { return root_; }
  CXFA_Node* CurrentPageArea() const;
  KL_INT32 GetContentAreaIndex() const { return content_area_index_; }

 private:
  // Makes pageAreas hold index + 1 entries when the page set has them.
  bool Reach(size_t index);
  CXFA_Node* ContentAreaAt(CXFA_Node* page_area, KL_INT32 index) const;
  KL_INT32 CountContentAreas(CXFA_Node* page_area) const;

  CXFA_Node* root_;
  IXFA_FormDocNotify* resolver_;
  KL_INT32 content_area_index_ = -1;
  KL_INT32 occurrences_ = 0;
  size_t page_area_index_ = 0;
  std::vector<CXFA_Node*> page_areas_;
  CXFA_NodeTreeWalker walker_;
};

#endif  // XFA_MODEL_LAYOUT_CXFA_PAGESETCURSOR_H_
