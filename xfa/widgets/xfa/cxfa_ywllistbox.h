// CXFA_YWLListBox: the list box of XFA list fields. It draws only its items
// (the page widget draws border and background), insets them by the
// owner's inner margins, reports selection changes straight to the owner
// and shows its vertical bar only while it has the focus.
#ifndef XFA_WIDGETS_XFA_CXFA_YWLLISTBOX_H_
#define XFA_WIDGETS_XFA_CXFA_YWLLISTBOX_H_

#include "xfa/widgets/library/cywl_listitemstore.h"
#include "xfa/widgets/xfa/ixfa_ywlwidgetowner.h"

class CXFA_YWLListBox : public CYWL_ListBox {
 public:
  static constexpr KL_UINT32 kXFAStyles = YWL_STYLE_VSCROLL;

  explicit CXFA_YWLListBox(CYWL_Widget* outer = nullptr);
  ~CXFA_YWLListBox() override;

  KL_INT32 ProcessMessage(CYWL_Note* message) override;
  KL_INT32 Update() override;
  KL_INT32 HitTest(KL_FLOAT x, KL_FLOAT y) override;
  KL_INT32 DrawWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix) override;

  // Borrowed: the owner must outlive the list box or be reset.
  void SetOwner(IXFA_YWLWidgetOwner* owner) { owner_ = owner; }
  // Hands the selected indices, in order, to the owner.
  void NotifySelChanged();
  bool IsVScrollBarVisible();

 private:
  void XFACalcSize();
  void OnXFAPress(CYWL_MsgMouse* mouse);

  IXFA_YWLWidgetOwner* owner_ = nullptr;  // borrowed
};

#endif  // XFA_WIDGETS_XFA_CXFA_YWLLISTBOX_H_
