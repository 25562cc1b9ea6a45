// The look every kit window paints through. The base draws the plain flat
// look from the system colours; a program's looks derive from it and
// override operations. One manager is current for the process.
#ifndef PLATFORM_KIT_KIT_VISUAL_MANAGER_H_
#define PLATFORM_KIT_KIT_VISUAL_MANAGER_H_

#include "platform/framework/fw_object.h"
#include "platform/gdi/gdi_types.h"

class KitControlBar;
class KitStatic;
class KitToolbarButton;

class KitVisualManager : public FwObject {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // How a button is drawn.
  enum ButtonState { ButtonsIsRegular, ButtonsIsPressed, ButtonsIsHighlighted };

  // The current manager; the plain one is made on first use. Borrowed.
  static KitVisualManager* GetInstance();
  // Makes manager (owned from now on; null: back to the plain one on the
  // next GetInstance) the current one and repaints nothing itself.
  static void SetInstance(KitVisualManager* manager);

  // Bars.
  virtual void OnFillBarBackground(HDC dc, KitControlBar* bar, const RECT& client);
  virtual void OnDrawBarGripper(HDC dc, const RECT& gripper, BOOL horizontal, KitControlBar* bar);
  virtual void OnDrawSeparator(HDC dc, KitControlBar* bar, const RECT& rect, BOOL horizontal);
  // Toolbar buttons.
  virtual void OnFillButtonInterior(HDC dc, KitToolbarButton* button, const RECT& rect,
                                    ButtonState state);
  virtual void OnDrawButtonBorder(HDC dc, KitToolbarButton* button, const RECT& rect,
                                  ButtonState state);
  virtual COLORREF GetToolbarButtonTextColor(KitToolbarButton* button, ButtonState state);
  // Statics painted through the look (hint labels): face and text colour.
  virtual void OnFillStatic(HDC dc, KitStatic* label, const RECT& client);
  virtual COLORREF GetStaticTextColor(KitStatic* label);
  // Menus: the depth of popup shadows (0: none).
  virtual int GetMenuShadowDepth() const { return menu_shadows_ ? 4 : 0; }
  void SetMenuShadows(bool on) { menu_shadows_ = on; }

 private:
  bool menu_shadows_ = true;
};

#endif  // PLATFORM_KIT_KIT_VISUAL_MANAGER_H_
