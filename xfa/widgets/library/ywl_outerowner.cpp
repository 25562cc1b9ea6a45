#include "xfa/widgets/library/ywl_outerowner.h"

#include "xfa/widgets/library/cywl_widget.h"

CYWL_Widget* XFA_GetOuterOwnerWidget(CYWL_Widget* widget) {
  if (!widget) return nullptr;
  // The parent chain is a tree in practice; the bound keeps a broken one
  // from hanging the caller.
  for (int guard = 0; guard < 10000; ++guard) {
    CYWL_Widget* parent = widget->GetParent();
    if (!parent) break;
    widget = parent;
  }
  return widget->GetOwner();
}
