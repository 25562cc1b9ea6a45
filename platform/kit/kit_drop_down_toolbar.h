// A toolbar shown in a popup under a button of another toolbar (its
// KitDropDownToolbarButton). It keeps its own image collection (locked
// sizes) and lives as a hidden child of its frame while closed; opened, it
// sits in a bordered popup until a button is chosen (its command goes to
// the frame of the toolbar it was opened from), Esc is pressed or the
// popup loses the activation.
#ifndef PLATFORM_KIT_KIT_DROP_DOWN_TOOLBAR_H_
#define PLATFORM_KIT_KIT_DROP_DOWN_TOOLBAR_H_

#include <memory>

#include "platform/kit/kit_toolbar.h"

class KitDropDownFrame;

class KitDropDownToolbar : public KitToolbar {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // Locked from the start, at the process sizes of the moment.
  KitDropDownToolbar();
  ~KitDropDownToolbar() override;

  // Opens the popup with its top-left corner at screen (kept inside the
  // work area), for the frame of from. FALSE when the toolbar has no
  // window or no buttons.
  virtual BOOL OpenPopup(KitToolbar* from, POINT screen);
  void ClosePopup();
  BOOL IsDroppedDown() const { return popup_ != nullptr; }
  // Borrowed: the popup window while open, else null.
  FwWnd* GetPopup() const;

  void OnKeyDown(UINT vk, UINT repeat, UINT flags) override;

 protected:
  // Commands go to the frame the popup was opened for; the popup closes.
  void SendButtonCommand(KitToolbarButton& button) override;

 private:
  friend class KitDropDownFrame;
  // The popup is going (closed, or destroyed with its owner): the bar
  // goes back to its home, hidden.
  void DetachPopup();
  // Deletes itself when its window goes (it may close from inside its
  // own messages).
  KitDropDownFrame* popup_ = nullptr;
  HWND home_parent_ = nullptr;
  HWND target_frame_ = nullptr;
};

// The button that opens a drop-down toolbar under itself; it draws as a
// button with a small corner arrow, pressed while its toolbar is open, and
// sends no command of its own.
class KitDropDownToolbarButton : public KitToolbarButton {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  KitDropDownToolbarButton() = default;
  // toolbar: borrowed, must outlive the button. Callers name the button
  // "DropDown".
  KitDropDownToolbarButton(const char16_t* text, KitDropDownToolbar* toolbar);

  void CopyFrom(const KitToolbarButton& other) override;
  KitDropDownToolbar* GetDropDownToolbar() const { return m_pToolBar; }
  BOOL IsDropped() const { return m_pToolBar && m_pToolBar->IsDroppedDown(); }

  void OnDraw(HDC dc, const RECT& rect, KitToolbarImages* images, BOOL horizontal,
              BOOL highlighted) override;
  // Opens the toolbar under the button (closes it when open).
  BOOL OnClick(FwWnd* window, BOOL delayed) override;

 protected:
  KitDropDownToolbar* m_pToolBar = nullptr;
};

#endif  // PLATFORM_KIT_KIT_DROP_DOWN_TOOLBAR_H_
