// A combo box on a toolbar: a combo control of style 2 (editable, with the
// kit's edit field over it) or 3 (drop-down list), a given width on a
// horizontal bar (an ordinary button on a vertical one). Its notifications
// reach NotifyCommand; when that answers TRUE the toolbar sends the
// button's command to the frame. The kit answers TRUE for CBN_SELENDOK (a
// choice from the list) and for code 0 (the edit's text committed with
// Enter), FALSE for the rest (CBN_EDITCHANGE only updates the text).
//
// The flat edit option (process-wide) makes the toolbar's edit fields
// kFlatEditHeight high instead of kEditHeight and their frames one pixel.
#ifndef PLATFORM_KIT_KIT_TOOLBAR_COMBO_BOX_BUTTON_H_
#define PLATFORM_KIT_KIT_TOOLBAR_COMBO_BOX_BUTTON_H_

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/kit/kit_toolbar_button.h"

class FwComboBox;
class KitComboEdit;

class KitToolbarComboBoxButton : public KitToolbarButton {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  static constexpr int kDefaultWidth = 150;
  static constexpr LONG kEditHeight = 20, kFlatEditHeight = 16;

  KitToolbarComboBoxButton();
  // style: CBS_DROPDOWN (2) or CBS_DROPDOWNLIST (3), other style bits kept;
  // width 0: kDefaultWidth.
  KitToolbarComboBoxButton(UINT id, int image, DWORD style = 3, int width = 0);
  ~KitToolbarComboBoxButton() override;

  // The kit-wide flat edit-box option (KitGlobalData::bFlatEditBoxes).
  static void SetFlatMode(BOOL flat);
  static BOOL IsFlatMode();
  static LONG GetEditHeight() { return IsFlatMode() ? kFlatEditHeight : kEditHeight; }

  void CopyFrom(const KitToolbarButton& other) override;

  // Items: the index added at, or -1.
  int AddItem(const char16_t* text, DWORD_PTR data = 0);
  int GetCount() const { return static_cast<int>(items_.size()); }
  // Null for a bad index; borrowed until the items change.
  const char16_t* GetItem(int index) const;
  DWORD_PTR GetItemData(int index) const;
  void RemoveAllItems();
  // Selects index (-1: none) and shows its text; FALSE for a bad index.
  BOOL SelectItem(int index);
  // Selects the first item with exactly this text; FALSE when none.
  BOOL SelectItem(const char16_t* text);
  int GetCurSel() const { return m_iSelIndex; }
  // The text shown: the edit's for style 2, the selected item's for 3.
  const std::u16string& GetText() const { return m_strEdit; }
  // Sets the shown text (style 2; style 3 selects the item of that text).
  void SetText(const char16_t* text);

  DWORD GetComboStyle() const { return m_dwStyle; }
  int GetWidth() const { return m_iWidth; }
  void SetWidth(int width);
  // The controls; borrowed, null before the button sits on a toolbar
  // window. On a bar set to show they are made as the button joins it; on a
  // hidden bar when the bar is first shown, laid out shown or drawn, or when
  // one of these asks for them. Either way they hold the same items, choice
  // and text.
  FwComboBox* GetComboBox() const;
  KitComboEdit* GetEditCtrl() const;
  // The combo's window as made so far; makes nothing.
  HWND GetHwnd() const override;
  // True once the controls are made; makes nothing.
  bool HasControls() const { return combo_ != nullptr; }

  // Make the controls; each returns an owned window object (its window
  // made), or null on failure. The combo gets the button's id as control
  // id; the edit (style 2 only) lies over the combo's text field.
  virtual FwComboBox* CreateCombo(FwWnd* parent, const RECT& rect);
  virtual KitComboEdit* CreateEdit(FwWnd* parent, const RECT& rect, DWORD edit_style);

  BOOL NotifyCommand(int code) override;
  SIZE OnCalculateSize(HDC dc, SIZE default_size, BOOL horizontal) override;
  void OnDraw(HDC dc, const RECT& rect, KitToolbarImages* images, BOOL horizontal,
              BOOL highlighted) override;
  BOOL OnClick(FwWnd* window, BOOL delayed) override;
  void OnChangeParentWnd(FwWnd* parent) override;
  void OnMove() override;
  void OnShow(BOOL show) override;

 protected:
  void DestroyControls();
  // Makes the controls under the parent bar, once; nothing without a bar
  // window.
  void MakeControls();
  // The parent bar's own shown state (its frame need not be on screen).
  bool ParentSetToShow() const;
  // Shows the current text in the controls without notifications.
  void SyncControls();

  DWORD m_dwStyle = 3;
  int m_iWidth = kDefaultWidth;
  int m_iSelIndex = -1;
  std::u16string m_strEdit;
  std::vector<std::pair<std::u16string, DWORD_PTR>> items_;
  std::unique_ptr<FwComboBox> combo_;
  std::unique_ptr<KitComboEdit> edit_;
  BOOL horizontal_ = TRUE;
  bool controls_tried_ = false;

 private:
};

#endif  // PLATFORM_KIT_KIT_TOOLBAR_COMBO_BOX_BUTTON_H_
