// CXFA_YWLComboBox: the combo box of XFA choice fields. It always has an
// XFA edit part (its read-only bit carries whether the field takes typing),
// lets its owner place the drop-down list, reports a chosen item to the
// owner and leaves border and background to the page widget. The list is
// shown without taking the pointer capture.
#ifndef XFA_WIDGETS_XFA_CXFA_YWLCOMBOBOX_H_
#define XFA_WIDGETS_XFA_CXFA_YWLCOMBOBOX_H_

#include "xfa/widgets/library/cywl_combobox.h"
#include "xfa/widgets/xfa/cxfa_ywledit.h"
#include "xfa/widgets/xfa/ixfa_ywlwidgetowner.h"

class CXFA_YWLComboBox;

// Extended style: no drop-down button.
constexpr KL_UINT32 YWL_XFACOMBO_NOBUTTON = 0x80000000;

class CXFA_YWLComboList : public CYWL_ComboList {
 public:
  CXFA_YWLComboList(const CYWL_WidgetProperties& properties, CXFA_YWLComboBox* combo);
  ~CXFA_YWLComboList() override;

  KL_INT32 ProcessMessage(CYWL_Note* message) override;
  KL_INT32 DrawWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix) override;

  // Theme font size + 8, 20 without a font size.
  KL_FLOAT GetItemHeight();

 private:
  CXFA_YWLComboBox* xfa_combo_;  // borrowed: owns this list
};

class CXFA_YWLComboBox : public CYWL_ComboBox {
 public:
  explicit CXFA_YWLComboBox(CYWL_Widget* outer = nullptr);
  ~CXFA_YWLComboBox() override;

  // 32 when the base initialisation fails, else 0.
  KL_INT32 Initialize() override;
  KL_INT32 Finalize() override;
  KL_INT32 ProcessMessage(CYWL_Note* message) override;
  KL_INT32 ModifyStylesEx(KL_UINT32 add, KL_UINT32 remove) override;
  KL_INT32 Update() override;
  KL_INT32 HitTest(KL_FLOAT x, KL_FLOAT y) override;
  KL_INT32 DrawWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix) override;
  KL_INT32 SetCurSel(KL_INT32 index) override;
  KL_INT32 SetEditText(const CKL_WideString& text) override;
  KL_INT32 GetEditTextLength() override;
  KL_INT32 GetEditText(CKL_WideString& text, KL_INT32 start = 0, KL_INT32 count = -1) override;

  // Borrowed: the owner must outlive the combo box or be reset.
  void SetOwner(IXFA_YWLWidgetOwner* owner) { owner_ = owner; }
  // Borrowed: valid while the combo box lives; null before Initialize.
  CXFA_YWLEdit* GetEditPart() const { return xfa_edit_; }
  // The combo box's rectangle, with the open list.
  void GetBBox(CKL_RectF& rect);
  void ShowDropDown(bool show);
  void ProcessSelChanged();
  void Layout();

 private:
  friend class CXFA_YWLComboList;
  void CreateListBox();
  void CreateEdit();
  void MatchXFAEditText();
  void SyncXFAEditText(KL_INT32 index);
  void SelectEditText();
  void OnXFAFocus(CYWL_Note* message);
  void OnXFAKey(CYWL_MsgKey* key);
  KL_FLOAT ButtonWidth();

  CXFA_YWLEdit* xfa_edit_ = nullptr;      // owned reference
  IXFA_YWLWidgetOwner* owner_ = nullptr;  // borrowed
};

#endif  // XFA_WIDGETS_XFA_CXFA_YWLCOMBOBOX_H_
