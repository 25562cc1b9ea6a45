// CPWL_ComboBox: an edit, a drop button and a drop-down list; the form
// filler decides where the list opens.
#ifndef WIDGETS_CPWL_COMBOBOX_H_
#define WIDGETS_CPWL_COMBOBOX_H_

#include "widgets/cpwl_listbox.h"
#include "widgets/cpwl_wnd.h"

class CPWL_ComboBox;
class CPWL_Edit;
class CPWL_FillerHooks;

// Combo box sub-style: typing goes to the edit instead of the list.
constexpr KL_DWORD PWL_COMBOBOX_EDITABLE = 0x0001;

// The point of a press packed into a message's l: y high, x low.
KL_INTPTR PWL_PackPoint(const CKL_PointF& point);

class CPWL_ComboBoxButton : public CPWL_Wnd {
 public:
  bool OnLButtonDown(const CKL_PointF& point) override;
  bool OnLButtonUp(const CKL_PointF& point) override;
  void DrawOwn(CKL_RenderDevice* device, const CKL_Matrix* user_to_device) override;
  // False when the button is too small for its arrow.
  bool GetArrow(CKL_PointF corners[3]) const;
};

class CPWL_ComboBoxList : public CPWL_ListBox {
 public:
  explicit CPWL_ComboBoxList(CPWL_ComboBox* combo) : combo_(combo) {}
  bool OnLButtonUp(const CKL_PointF& point) override;
  virtual bool ComboKeyDown(KL_WORD key_code, bool& exit);
  virtual bool ComboChar(KL_WORD character, bool& exit);

 private:
  CPWL_ComboBox* combo_;
};

class CPWL_ComboBox : public CPWL_Wnd {
 public:
  CPWL_ComboBox() = default;
  ~CPWL_ComboBox() override = default;

  CKL_ByteString GetClassName() const override { return "CPWL_ComboBox"; }
  bool OnKeyDown(KL_WORD key_code) override;
  bool OnChar(KL_WORD character) override;
  void SetFocus() override;
  void KillFocus() override;
  void OnNotify(CPWL_Wnd* child, KL_INT32 message, KL_INTPTR w, KL_INTPTR l) override;
  CKL_FloatRect GetFocusRect() const override { return CKL_FloatRect(); }
  bool IsModified() const override;
  void CreateChildren(const CPWL_CreateParam& param) override;
  void LayoutChildren() override;
  void OnCreate(CPWL_CreateParam& param) override;

  CKL_WideString GetText() override;
  void SetText(const CKL_WideString& text);
  void AddItem(const CKL_WideString& text);
  KL_INT32 GetChosenIndex() const { return current_selection_; }
  void ChooseIndex(KL_INT32 index);
  void SetFillerHooks(CPWL_FillerHooks* hooks);
  void SetDropDownOpen(bool open);
  bool IsDropDownOpen() const { return popped_up_ != 0; }
  // The list's hint text when the point lies on the list.
  CKL_WideString GetTextAtPoint(const CKL_PointF& point) const;
  // Copies the list's selected text into the edit.
  void TakeListText();

  CPWL_Edit* GetEdit() const { return edit_; }
  CPWL_ComboBoxButton* GetButton() const { return button_; }
  CPWL_ComboBoxList* GetList() const { return list_; }

 private:
  CPWL_Edit* edit_ = nullptr;
  CPWL_ComboBoxButton* button_ = nullptr;
  CPWL_ComboBoxList* list_ = nullptr;
  KL_INT32 popped_up_ = 0;
  CKL_FloatRect old_window_rect_;
  KL_INT32 popup_position_ = 0;
  KL_INT32 current_selection_ = -1;
  CPWL_FillerHooks* hooks_ = nullptr;
};

#endif  // WIDGETS_CPWL_COMBOBOX_H_
