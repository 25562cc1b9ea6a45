// Item bookkeeping of a layout pass, the item iterator of a block and the
// diagnostic dumps.
#ifndef XFA_MODEL_LAYOUT_CXFA_LAYOUTITEMOPS_H_
#define XFA_MODEL_LAYOUT_CXFA_LAYOUTITEMOPS_H_

#include "base/ckl_stringview.h"
#include "base/kl_types.h"
#include "xfa/model/layout/cxfa_layoutitem.h"

class CKL_Stream;
class CXFA_LayoutContainerInfo;
class CXFA_LayoutProcessor;
class IXFA_FormDocNotify;

// The node's item at the block's used position: an item of the last pass
// is taken back (the unused items before it reported removed and deleted)
// so that its widget survives; otherwise a new item is reported added.
CXFA_LayoutItem* XFA_GetOrCreateLayoutItem(CXFA_LayoutProcessor* processor,
                                           CXFA_ContentAreaBlock* block, CXFA_Node* node);

// Stores the rectangle (x, y moved by the offset when given) and reports a
// change; with a listener also the state: the relevance bits, bit 0 when
// visible.
void XFA_SetLayoutItemRect(CXFA_LayoutProcessor* processor, CXFA_LayoutItem* item,
                           const KL_FLOAT* offset, KL_FLOAT x, KL_FLOAT y, KL_FLOAT w, KL_FLOAT h,
                           IXFA_FormDocNotify* listener, bool visible, KL_DWORD relevance);

// Walks the items in use of a block.
class CXFA_LayoutItemIterator {
 public:
  explicit CXFA_LayoutItemIterator(CXFA_ContentAreaBlock* block)
      : block_(block), count_(block ? block->CountItems() : 0) {}
  void Reset() { index_ = -1; }
  CXFA_LayoutItem* Next();
  // Next then answers the block's first item whose node lies in the item's
  // node subtree, met in pre-order; unchanged when none does.
  void SeekTo(CXFA_LayoutItem* item);

 private:
  CXFA_ContentAreaBlock* block_;
  KL_INT32 index_ = -1;
  KL_INT32 count_;
};

// UTF-16 into the stream, or UTF-8 to standard error without one.
void XFA_DebugOutput(CKL_WideStringView text, CKL_Stream* stream);
// One line per page, block and item of the processor's pages.
void XFA_DumpLayoutPages(CXFA_LayoutProcessor* processor, CKL_Stream* stream);
// One line per node of the subtree, indented by level.
void XFA_DumpNodeTree(CXFA_Node* node, CKL_Stream* stream);
// One line per measuring record of info, its later siblings and all their
// children, indented by level.
void XFA_DumpContainerInfo(const CXFA_LayoutContainerInfo* info, CKL_Stream* stream,
                           KL_INT32 level = 0);

#endif  // XFA_MODEL_LAYOUT_CXFA_LAYOUTITEMOPS_H_
