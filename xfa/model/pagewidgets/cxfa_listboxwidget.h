// The page widget of a choice list shown open: an XFA list box filled with
// the items' display texts, mirroring the field's selection, raising change
// on every selection change and committing on leaving (or at once when the
// field commits on select).
#ifndef XFA_MODEL_PAGEWIDGETS_CXFA_LISTBOXWIDGET_H_
#define XFA_MODEL_PAGEWIDGETS_CXFA_LISTBOXWIDGET_H_

#include "xfa/model/pagewidgets/cxfa_fieldwidget.h"
#include "xfa/widgets/xfa/ixfa_ywlwidgetowner.h"

class CXFA_YWLListBox;

class CXFA_ListBoxWidget : public CXFA_FieldWidget, public IXFA_YWLWidgetOwner {
 public:
  using CXFA_FieldWidget::CXFA_FieldWidget;

  // Creates the list box; 1, or 0 when it cannot be made.
  int32_t LoadWidget() override;
  int32_t UpdateFromData() override;
  int32_t OnKillFocus(CXFA_Widget* next) override;
  int32_t CommitWidgetValue() override;
  int32_t IsValueChanged() override;

  // Item notifications of the widget data.
  void SetItemSelected(int32_t index, bool selected);
  void InsertItem(const CKL_WideString& text, int32_t index);
  void DeleteItem(int32_t index);

  void OnSelectChanged(CYWL_Widget* widget, const std::vector<KL_INT32>& selected) override;
  void GetUIMargin(CXFA_YWLMargin& out) override;

  // Borrowed: null before loading.
  CXFA_YWLListBox* GetList() const;
};

#endif  // XFA_MODEL_PAGEWIDGETS_CXFA_LISTBOXWIDGET_H_
