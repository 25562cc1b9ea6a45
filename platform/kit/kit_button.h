// The kit's owner-drawn push button: its face, content, border and focus
// drawn through virtuals and the current look, optionally over its
// parent's background, with check and radio modes. The system button
// supplies the click logic (capture on press, pressed while inside, a
// release over the button clicks).
#ifndef PLATFORM_KIT_KIT_BUTTON_H_
#define PLATFORM_KIT_KIT_BUTTON_H_

#include "platform/framework/fw_controls.h"

class KitButton : public FwButton {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // Border styles; 3 draws no border.
  enum BorderStyle {
    BUTTONSTYLE_3D = 0,
    BUTTONSTYLE_FLAT = 1,
    BUTTONSTYLE_SEMIFLAT = 2,
    BUTTONSTYLE_NOBORDERS = 3
  };

  // Creates the button with BS_OWNERDRAW added.
  BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, FwWnd* parent, UINT id);

  // Paints the parent's background under the button instead of a face.
  BOOL m_bTransparent = FALSE;
  int m_nFlatStyle = BUTTONSTYLE_3D;
  // A click toggles the check (check mode) or sets it (radio mode).
  BOOL m_bCheckButton = FALSE;
  BOOL m_bRadioButton = FALSE;
  BOOL IsChecked() const { return checked_; }
  void SetChecked(BOOL on);

  void DrawItem(DRAWITEMSTRUCT* item) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 protected:
  virtual void OnFillBackground(HDC dc, const RECT& client);
  virtual void OnDraw(HDC dc, const RECT& client, UINT state);
  virtual void OnDrawBorder(HDC dc, RECT& client, UINT state);
  virtual void OnDrawFocusRect(HDC dc, const RECT& client);

 private:
  BOOL checked_ = FALSE;
};

#endif  // PLATFORM_KIT_KIT_BUTTON_H_
