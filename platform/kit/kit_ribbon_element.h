// Elements of the ribbon-style status bar (and of the popups that show
// copies of them): a rectangle on a host window that measures, lays out,
// draws through the look and reacts to the mouse the host routes to it.
// The host window owns the elements; popups copy them through their
// run-time class, so a program's subclass is what a copy is.
//
// This header also holds the two smallest elements, the separator and the
// label.
#ifndef PLATFORM_KIT_KIT_RIBBON_ELEMENT_H_
#define PLATFORM_KIT_KIT_RIBBON_ELEMENT_H_

#include <memory>
#include <string>

#include "platform/framework/fw_object.h"
#include "platform/gdi/gdi_types.h"

class FwCmdUI;
class FwFrameWnd;
class FwWnd;
class KitStatusBar;

class KitRibbonElement : public FwObject {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  KitRibbonElement() = default;
  explicit KitRibbonElement(UINT id, const char16_t* text = nullptr);
  ~KitRibbonElement() override = default;

  // A new element of this element's run-time class carrying its fields
  // (CopyFrom); null when the class cannot be made. Returns an owned
  // element.
  std::unique_ptr<KitRibbonElement> CreateCopy() const;
  // Copies the fields a copy keeps (not the rectangle or the host).
  virtual void CopyFrom(const KitRibbonElement& other);

  UINT GetID() const { return m_nID; }
  void SetID(UINT id) { m_nID = id; }
  const std::u16string& GetText() const { return m_strText; }
  virtual void SetText(const char16_t* text);
  // The tip the host shows for the element (empty: none).
  const std::u16string& GetToolTipText() const { return m_strToolTip; }
  void SetToolTipText(const char16_t* text) { m_strToolTip = text ? text : u""; }
  const RECT& GetRect() const { return m_rect; }
  // Sets the rectangle (host client coordinates); OnAfterChangeRect
  // follows from the host's layout, not from here.
  virtual void SetRect(const RECT& rect) { m_rect = rect; }
  BOOL IsVisible() const { return m_bIsVisible; }
  void SetVisible(BOOL visible) { m_bIsVisible = visible; }
  BOOL IsDisabled() const { return m_bIsDisabled; }
  BOOL IsChecked() const { return m_bIsChecked; }
  BOOL IsHighlighted() const { return m_bIsHighlighted; }
  BOOL IsPressed() const { return m_bIsPressed; }

  virtual BOOL IsSeparator() const { return FALSE; }
  // Elements that take the host's whole height in a layout.
  virtual BOOL IsFullHeight() const { return FALSE; }

  // Measures the element's text with dc's font (m_sizeText).
  virtual void OnCalcTextSize(HDC dc);
  // The size the element wants at its regular size.
  virtual SIZE GetRegularSize(HDC dc);
  // Told after a layout gave the element its rectangle.
  virtual void OnAfterChangeRect(HDC dc) { (void)dc; }
  virtual void OnDraw(HDC dc);

  // The element under point (host client coordinates): itself, one of its
  // parts (groups), or null. Borrowed.
  virtual KitRibbonElement* HitTest(POINT point);
  // This element or one of its parts with command id; borrowed, or null.
  virtual KitRibbonElement* FindByID(UINT id);

  // Mouse input the host routes to the element it was pressed on (and
  // moves to the element under the pointer). OnClick follows a release
  // over the element it was pressed on.
  virtual void OnLButtonDown(POINT point) { (void)point; }
  virtual void OnMouseMove(POINT point) { (void)point; }
  virtual void OnLButtonUp(POINT point) { (void)point; }
  virtual void OnClick(POINT point);
  // Whether the element wants the press/release logic (clicks); labels
  // and separators do not.
  virtual BOOL IsClickable() const { return FALSE; }

  // Sends WM_COMMAND (the command id, lParam 0) to the command target;
  // FALSE (nothing sent) for id 0 or -1, a disabled element or no target.
  virtual BOOL NotifyCommand();
  // The owner window of the host bar, else the host's parent, else the
  // main window of the current thread.
  HWND GetCommandTarget() const;

  // Idle update through target's routing (enable, check, text).
  virtual void OnUpdateCmdUI(FwFrameWnd* target, BOOL disable_if_no_handler);
  void SetHighlighted(BOOL on);
  void SetPressed(BOOL on);
  void SetDisabled(BOOL on) { m_bIsDisabled = on; }
  void SetChecked(BOOL on) { m_bIsChecked = on; }

  // The window that shows the element; borrowed. Setting it reaches the
  // element's parts too.
  virtual void SetParentWnd(FwWnd* host) { m_pParentWnd = host; }
  FwWnd* GetParentWnd() const { return m_pParentWnd; }
  // The host when it is a status bar; borrowed, or null.
  KitStatusBar* GetParentStatusBar() const;
  // Invalidates the element's rectangle in its host.
  void Redraw() const;

 protected:
  UINT m_nID = 0;
  std::u16string m_strText;
  std::u16string m_strToolTip;
  RECT m_rect{0, 0, 0, 0};
  SIZE m_sizeText{0, 0};
  BOOL m_bIsVisible = TRUE;
  BOOL m_bIsDisabled = FALSE;
  BOOL m_bIsChecked = FALSE;
  BOOL m_bIsHighlighted = FALSE;
  BOOL m_bIsPressed = FALSE;
  FwWnd* m_pParentWnd = nullptr;
};

// A thin line between elements (4 px along the bar).
class KitRibbonSeparator : public KitRibbonElement {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  BOOL IsSeparator() const override { return TRUE; }
  BOOL IsFullHeight() const override { return TRUE; }
  SIZE GetRegularSize(HDC dc) override;
  void OnDraw(HDC dc) override;
};

// Text alone, in the look's status-bar text colour.
class KitRibbonLabel : public KitRibbonElement {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  KitRibbonLabel() = default;
  explicit KitRibbonLabel(const char16_t* text) : KitRibbonElement(0, text) {}
  SIZE GetRegularSize(HDC dc) override;
  void OnDraw(HDC dc) override;
};

inline constexpr LONG kKitRibbonSeparatorWidth = 4;
// Padding around an element's text (each side, along and across).
inline constexpr LONG kKitRibbonTextMarginX = 4, kKitRibbonTextMarginY = 2;

#endif  // PLATFORM_KIT_KIT_RIBBON_ELEMENT_H_
