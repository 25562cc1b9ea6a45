// The page widgets of text, numeric and password fields: an XFA edit that
// shows the value through the display picture while the field is not
// focused and through the edit picture while it is, raises change and full
// events as the user types, commits on leaving and serves the edit menu.
#ifndef XFA_MODEL_PAGEWIDGETS_CXFA_TEXTEDITWIDGET_H_
#define XFA_MODEL_PAGEWIDGETS_CXFA_TEXTEDITWIDGET_H_

#include "xfa/model/pagewidgets/cxfa_fieldwidget.h"
#include "xfa/widgets/xfa/ixfa_ywlwidgetowner.h"

class CXFA_YWLEdit;

class CXFA_TextEditWidget : public CXFA_FieldWidget, public IXFA_YWLWidgetOwner {
 public:
  using CXFA_FieldWidget::CXFA_FieldWidget;

  // Creates the edit; 1, or 0 when it cannot be made.
  int32_t LoadWidget() override;
  int32_t PerformLayout() override;
  int32_t UpdateFromData() override;
  void UpdateWidgetProperty() override;
  int32_t OnLButtonDown(uint32_t flags, float x, float y) override;
  int32_t OnRButtonDown(uint32_t flags, float x, float y) override;
  int32_t OnRButtonUp(uint32_t flags, float x, float y) override;
  int32_t OnSetFocus(CXFA_Widget* previous) override;
  int32_t OnKillFocus(CXFA_Widget* next) override;
  void UpdateWidgetRect() override;
  int32_t CommitWidgetValue() override;
  int32_t IsValueChanged() override;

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

  // What the edit tells its page widget.
  void OnTextChanged(CYWL_Widget* widget, const CKL_WideString& text) override;
  void OnTextFull(CYWL_Widget* widget) override;
  void OnAddDoRecord(CYWL_Widget* widget) override;
  // The first edge of the ui border strokes the comb cells; false without
  // a ui border.
  bool GetBorder(CXFA_YWLBorderData& out, CYWL_Widget* widget) override;
  void GetUIMargin(CXFA_YWLMargin& out) override;

  // Borrowed: the hosted edit (the picker's edit part for dates); null
  // before loading.
  virtual CXFA_YWLEdit* GetEdit();

 protected:
  // The alignment class styles of the para.
  uint32_t AlignmentStyles();
  // The value in that picture form, empty when the field has none.
  CKL_WideString FormattedValue(int32_t form);
  void RefreshEarlierPiecesHeight();
  // A text field's caption above it shows on the first piece only, one
  // below it on the last.
  bool ShowsCaptionOnThisPiece(uint32_t placement) override;
};

class CXFA_NumericEditWidget : public CXFA_TextEditWidget {
 public:
  using CXFA_TextEditWidget::CXFA_TextEditWidget;
  void UpdateWidgetProperty() override;
  // Any text passes under an edit picture (the picture decides on commit);
  // without one, the number picture of leadDigits and fracDigits decides.
  bool OnValidate(CYWL_Widget* widget, const CKL_WideString& text) override;
};

class CXFA_PasswordEditWidget : public CXFA_TextEditWidget {
 public:
  using CXFA_TextEditWidget::CXFA_TextEditWidget;
  void UpdateWidgetProperty() override;
};

#endif  // XFA_MODEL_PAGEWIDGETS_CXFA_TEXTEDITWIDGET_H_
