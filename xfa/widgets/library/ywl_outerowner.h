// The owner the widget tree of a hosted form widget hangs from: the theme
// uses it to find the page widget a part of a form widget belongs to.
#ifndef XFA_WIDGETS_LIBRARY_YWL_OUTEROWNER_H_
#define XFA_WIDGETS_LIBRARY_YWL_OUTEROWNER_H_

class CYWL_Widget;

// Borrowed: the owner of the outermost parent of widget (widget itself when
// it has no parent); null for a null widget or when that one has no owner.
CYWL_Widget* XFA_GetOuterOwnerWidget(CYWL_Widget* widget);

#endif  // XFA_WIDGETS_LIBRARY_YWL_OUTEROWNER_H_
