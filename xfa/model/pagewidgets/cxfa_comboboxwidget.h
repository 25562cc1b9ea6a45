// The page widget of a choice list shown as a drop-down: an XFA combo box
// filled with the items' display texts, mirroring the field's selection,
// raising preOpen, postOpen and change, committing on leaving (or at once
// when the field commits on select) and serving the edit menu through its
// edit part.
#ifndef XFA_MODEL_PAGEWIDGETS_CXFA_COMBOBOXWIDGET_H_
#define XFA_MODEL_PAGEWIDGETS_CXFA_COMBOBOXWIDGET_H_

#include "base/ckl_widestring.h"
#include "xfa/model/pagewidgets/cxfa_fieldwidget.h"
#include "xfa/widgets/xfa/ixfa_ywlwidgetowner.h"

class CXFA_YWLComboBox;
class CXFA_YWLEdit;

class CXFA_ComboBoxWidget : public CXFA_FieldWidget, public IXFA_YWLWidgetOwner {
 public:
  using CXFA_FieldWidget::CXFA_FieldWidget;

  int32_t GetBBox(CKL_RectF& rect, uint32_t status, int32_t focus_only) override;
  // Creates the combo box; 1, or 0 when it cannot be made.
  int32_t LoadWidget() override;
  int32_t UpdateFromData() override;
  void UpdateWidgetProperty() override;
  int32_t OnRButtonUp(uint32_t flags, float x, float y) override;
  int32_t OnKillFocus(CXFA_Widget* next) override;
  int32_t PtInActiveRect(float x, float y) override;
  int32_t CommitWidgetValue() override;
  int32_t IsValueChanged() override;
  int32_t OpenDropDown() override;

  int32_t CanUndo() override;
  int32_t CanRedo() override;
  int32_t Undo() override;
  int32_t Redo() override;
  int32_t CanCopy() override;
  int32_t CanCut() override;
  int32_t CanPaste() override;
  int32_t CanSelectAll() override;
  int32_t Copy(CKL_WideString& text) override;
  int32_t Cut(CKL_WideString& text) override;
  int32_t Paste(const CKL_WideString& text) override;
  int32_t SelectAll() override;
  int32_t Delete() override;
  int32_t DeSelect() override;

  // Item notifications of the widget data.
  void SetItemSelected(int32_t index, bool selected);
  void InsertItem(const CKL_WideString& text, int32_t index);
  void DeleteItem(int32_t index);

  // What the combo box and its edit part tell the page widget.
  KL_INT32 GetPopupPos(CYWL_Widget* widget, KL_FLOAT min_height, KL_FLOAT max_height,
                       const CKL_RectF& anchor, CKL_RectF& popup) override;
  void OnPreOpen(CYWL_Widget* widget) override;
  void OnPostOpen(CYWL_Widget* widget) override;
  void OnSelectChanged(CYWL_Widget* widget, const std::vector<KL_INT32>& selected) override;
  void OnTextChanged(CYWL_Widget* widget, const CKL_WideString& text) override;
  void OnAddDoRecord(CYWL_Widget* widget) override;
  void GetUIMargin(CXFA_YWLMargin& out) override;

  // Borrowed: null before loading.
  CXFA_YWLComboBox* GetCombo() const;

 private:
  CXFA_YWLEdit* EditPart() const;
  bool TextEntry();
  CKL_WideString RawValue();
  void RaiseChange(const CKL_WideString& change);
  void DropFocus();

  CKL_WideString pending_text_;
};

#endif  // XFA_MODEL_PAGEWIDGETS_CXFA_COMBOBOXWIDGET_H_
