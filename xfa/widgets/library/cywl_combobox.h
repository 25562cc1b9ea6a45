// CYWL_ComboBoxImpl: a field showing the current item, a drop-down button,
// a drop-down list shown as a popup and, when editable, an edit part whose
// text is matched against the items. The items come from the combo box's
// data provider, which the drop-down list shares.
#ifndef XFA_WIDGETS_LIBRARY_CYWL_COMBOBOX_H_
#define XFA_WIDGETS_LIBRARY_CYWL_COMBOBOX_H_

#include <vector>

#include "xfa/widgets/library/cywl_edit.h"
#include "xfa/widgets/library/cywl_listbox.h"
#include "xfa/widgets/library/cywl_listitemstore.h"

class CYWL_ComboBoxImpl;

// Extended styles.
constexpr KL_UINT32 YWL_COMBOBOX_EDITABLE = 0x1;
constexpr KL_UINT32 YWL_COMBOBOX_EDIT_HCENTER = 0x4;
constexpr KL_UINT32 YWL_COMBOBOX_EDIT_HRIGHT = 0x8;
constexpr KL_UINT32 YWL_COMBOBOX_EDIT_JUSTIFIED = 0x10;
constexpr KL_UINT32 YWL_COMBOBOX_EDIT_DISTRIBUTED = 0x20;
constexpr KL_UINT32 YWL_COMBOBOX_EDIT_VCENTER = 0x40;
constexpr KL_UINT32 YWL_COMBOBOX_EDIT_VBOTTOM = 0x80;
constexpr KL_UINT32 YWL_COMBOBOX_LIST_CENTER = 0x100;
constexpr KL_UINT32 YWL_COMBOBOX_LIST_RIGHT = 0x200;

constexpr KL_UINT32 YWL_CLASSID_EVTDROPDOWN = 0x1b2f9228;
constexpr KL_UINT32 YWL_CLASSID_EVTCLOSEUP = 0xab241f16;

class CYWL_EvtDropDown : public CYWL_NoteWithName {
 public:
  CYWL_EvtDropDown() : CYWL_NoteWithName(true) {}
  KL_UINT32 GetClassID() const override { return YWL_CLASSID_EVTDROPDOWN; }
};

class CYWL_EvtCloseUp : public CYWL_NoteWithName {
 public:
  CYWL_EvtCloseUp() : CYWL_NoteWithName(true) {}
  KL_UINT32 GetClassID() const override { return YWL_CLASSID_EVTCLOSEUP; }
};

// The drop-down list: a list box whose outer widget is its combo box.
class CYWL_ComboList : public CYWL_ListBoxImpl {
 public:
  CYWL_ComboList(const CYWL_WidgetProperties& properties, CYWL_ComboBoxImpl* combo);

  KL_INT32 ProcessMessage(CYWL_Note* message) override;

  // First item whose text starts with text; -1 for empty text or none.
  KL_INT32 MatchItem(const CKL_WideString& text);
  // Selects the item, or deselects the selected one when there is none.
  void ChangeSelected(KL_INT32 index);
  // From list coordinates to the combo box's.
  void ClientToOuter(KL_FLOAT& x, KL_FLOAT& y);
  void OnDropListKey(CYWL_MsgKey* key);

  bool IsNoMoveYet() const { return no_move_yet_; }
  void SetNoMoveYet() { no_move_yet_ = true; }

 private:
  CYWL_ComboBoxImpl* combo_;  // borrowed: owns this list
  bool no_move_yet_ = true;
};

// The edit part of an editable combo box.
class CYWL_ComboEdit : public CYWL_EditImpl {
 public:
  CYWL_ComboEdit(const CYWL_WidgetProperties& properties, CYWL_ComboBoxImpl* combo);

  KL_INT32 ProcessMessage(CYWL_Note* message) override;

  // Focused flag on, caret to the end, the whole text selected.
  void SetSelected();
  void ClearSelected();
  void FlagFocus(bool set);

 private:
  CYWL_ComboBoxImpl* combo_;  // borrowed: owns this edit
};

class CYWL_ComboBoxImpl : public CYWL_Widget {
 public:
  explicit CYWL_ComboBoxImpl(CYWL_Widget* outer = nullptr) : CYWL_Widget(outer) {}
  CYWL_ComboBoxImpl(const CYWL_WidgetProperties& properties, CYWL_Widget* outer)
      : CYWL_Widget(properties, outer) {}
  ~CYWL_ComboBoxImpl() override;

  KL_INT32 GetClassName(CKL_WideString& out) const override;
  KL_UINT32 GetClassID() const override { return YWL_CLASSID_COMBOBOX; }
  KL_INT32 Initialize() override;
  KL_INT32 Finalize() override;
  KL_INT32 ProcessMessage(CYWL_Note* message) override;
  KL_INT32 GetWidgetRect(CKL_RectF& rect, bool autosize) override;
  KL_INT32 ModifyStylesEx(KL_UINT32 add, KL_UINT32 remove) override;
  KL_INT32 Update() override;
  KL_INT32 DrawWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix) override;
  KL_INT32 SetThemeProvider(IYWL_ThemeProvider* theme) override;

  virtual KL_INT32 SetCurSel(KL_INT32 index);
  virtual KL_INT32 SetEditText(const CKL_WideString& text);
  virtual KL_INT32 GetEditTextLength();
  virtual KL_INT32 GetEditText(CKL_WideString& text, KL_INT32 start = 0, KL_INT32 count = -1);
  virtual KL_INT32 SetEditSelRange(KL_INT32 start, KL_INT32 count);
  virtual KL_INT32 GetEditSelRange(KL_INT32 index, KL_INT32& start);
  virtual KL_INT32 GetEditLimit();
  virtual KL_INT32 SetEditLimit(KL_INT32 limit);
  virtual KL_INT32 EditDoClipboard(KL_INT32 command);
  virtual KL_INT32 EditRedo(const std::vector<KL_BYTE>& record);
  virtual KL_INT32 EditUndo(const std::vector<KL_BYTE>& record);

  void ShowDropDown(bool show);
  bool IsDropDownShown() const;
  void ProcessSelChanged();
  void MatchEditText();
  void SyncEditText(KL_INT32 index);
  void Layout();
  void ResetTheme();
  void ResetEditAlignment();
  void ResetListItemAlignment();

  // The handlers the drop-down list hands points to.
  void OnLButtonUp(KL_FLOAT x, KL_FLOAT y);
  void OnMouseMove(KL_FLOAT x, KL_FLOAT y);
  void OnKey(CYWL_MsgKey* key);

  KL_INT32 GetCurSel() const { return cur_sel_; }
  CYWL_ComboList* GetListPart() const { return list_; }
  CYWL_ComboEdit* GetEditPart() const { return edit_; }
  const CKL_RectF& GetButtonRect() const { return button_rect_; }
  KL_INT32 GetButtonState() const { return button_state_; }
  bool IsButtonPressed() const { return button_pressed_; }

 protected:
  bool IsEditable() const { return properties_->styles_ex & YWL_COMBOBOX_EDITABLE; }
  void MakeEditPart();
  void OnLButtonDown(KL_FLOAT x, KL_FLOAT y);
  void OnFocusChange(CYWL_Note* message);
  CKL_WideString ItemText(KL_INT32 index);

  CYWL_ComboEdit* edit_ = nullptr;  // owned reference
  CYWL_ComboList* list_ = nullptr;  // owned reference
  CKL_RectF client_rect_;
  CKL_RectF button_rect_;
  bool button_pressed_ = false;
  KL_INT32 cur_sel_ = -1;
  KL_INT32 button_state_ = 0;
};

// The combo box with its own items. Deleting an item leaves the current
// selection where it was, possibly past the end; SetCurSel's range check and
// the store's null answers keep that harmless.
class CYWL_ComboBox : public CYWL_ComboBoxImpl {
 public:
  static constexpr KL_UINT32 kConstructionStyles = 0x580000;

  explicit CYWL_ComboBox(const CYWL_WidgetProperties& properties, CYWL_Widget* outer = nullptr);
  ~CYWL_ComboBox() override;

  // 1, or 0 when the store cannot grow.
  KL_INT32 AddString(const CKL_WideString& text);
  // Always 1; an index out of range removes nothing.
  KL_INT32 DeleteItem(KL_INT32 index);
  KL_INT32 DeleteAll();
  // text is left as it was when there is no such item.
  KL_INT32 GetItemText(KL_INT32 index, CKL_WideString& text);

  CYWL_ListItemStore* GetStore() { return &store_; }

 private:
  CYWL_ListItemStore store_;
};

#endif  // XFA_WIDGETS_LIBRARY_CYWL_COMBOBOX_H_
