// A clickable element of the status bar: image, text, an optional menu,
// the look's ribbon-button fill and border. A click sends the command, or
// shows the menu when the button has one.
#ifndef PLATFORM_KIT_KIT_RIBBON_BUTTON_H_
#define PLATFORM_KIT_KIT_RIBBON_BUTTON_H_

#include <memory>

#include "platform/kit/kit_ribbon_element.h"

class KitToolbarImages;

class KitRibbonButton : public KitRibbonElement {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  KitRibbonButton() = default;
  KitRibbonButton(UINT id, const char16_t* text, int image = -1);
  ~KitRibbonButton() override;

  void CopyFrom(const KitRibbonElement& other) override;

  // The collection the image index draws from (shared with copies and the
  // group that set it; null: no image).
  void SetImages(std::shared_ptr<KitToolbarImages> images) { m_pImages = std::move(images); }
  const std::shared_ptr<KitToolbarImages>& GetImages() const { return m_pImages; }
  void SetImageIndex(int index) { m_nImage = index; }
  int GetImageIndex() const { return m_nImage; }

  // A copy of menu becomes the button's menu (null removes it); the
  // caller keeps owning menu. right_align: the menu's right edge at the
  // button's right edge.
  void SetMenu(HMENU menu, BOOL right_align = FALSE);
  // Borrowed: valid until the next SetMenu or the button goes.
  HMENU GetMenu() const { return m_hMenu; }
  BOOL IsMenuRightAligned() const { return m_bIsRightAlignMenu; }
  // Margins around the content (each side).
  void SetMargin(SIZE margin) { m_szMargin = margin; }
  SIZE GetMargin() const { return m_szMargin; }

  SIZE GetRegularSize(HDC dc) override;
  void OnDraw(HDC dc) override;
  BOOL IsClickable() const override { return TRUE; }
  // A button with a menu shows it (OnShowPopupMenu); others send their
  // command.
  void OnClick(POINT point) override;
  // Shows the menu under the anchor the pane rules give: the button's left
  // edge (right edge when right-aligned), its top edge, for the command
  // target. The chosen command reaches the target as WM_COMMAND.
  virtual void OnShowPopupMenu();
  // A button whose click shows its menu needs no command handler: it is
  // not disabled for want of one (an update handler still decides).
  void OnUpdateCmdUI(FwFrameWnd* target, BOOL disable_if_no_handler) override;

  // Width of the drop-down arrow area of a button with a menu.
  static constexpr LONG kMenuArrowWidth = 9;

 protected:
  // Draws image and text into content (the rectangle less the margins);
  // text_color -1 means the look's default.
  void DrawContent(HDC dc, const RECT& content, COLORREF text_color, UINT text_format);

  std::shared_ptr<KitToolbarImages> m_pImages;
  int m_nImage = -1;
  HMENU m_hMenu = nullptr;
  BOOL m_bIsRightAlignMenu = FALSE;
  SIZE m_szMargin{4, 2};
};

#endif  // PLATFORM_KIT_KIT_RIBBON_BUTTON_H_
