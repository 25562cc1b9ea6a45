// The kit's owner-drawn push button: its face, content, border and focus
// drawn through virtuals and the current look, optionally over its
// parent's background, with check and radio modes. The system button
// supplies the click logic (capture on press, pressed while inside, a
// release over the button clicks).
#ifndef PLATFORM_KIT_KIT_BUTTON_H_
#define PLATFORM_KIT_KIT_BUTTON_H_

#include <memory>
#include <string>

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

  KitButton();
  ~KitButton() override;

  // Creates the button with BS_OWNERDRAW added.
  BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, FwWnd* parent, UINT id);

  // Images (32-bit, premultiplied alpha): normal, and alternate, which is
  // drawn instead while the button is checked (null: the normal one). With
  // auto_destroy the button deletes both when they are replaced or it goes;
  // otherwise the caller keeps owning them. An image alone is centred;
  // with text it sits at the left, the text after it.
  void SetImage(HBITMAP normal, BOOL auto_destroy = TRUE, HBITMAP alternate = nullptr);
  HBITMAP GetImage() const { return image_; }
  HBITMAP GetAlternateImage() const { return alternate_; }
  SIZE GetImageSize() const;

  // The tip shown after the hover delay (empty: none). Mouse messages reach
  // the tip through PreTranslateMessage; the tip's window is made when the
  // first of them comes, with the text then set.
  void SetTooltip(const char16_t* text);
  const std::u16string& GetTooltip() const { return tooltip_text_; }
  // Borrowed: the tip control, null without a tooltip or before the first
  // mouse message.
  FwToolTipCtrl* GetToolTipCtrl() const { return tooltip_.get(); }
  BOOL PreTranslateMessage(MSG* msg) override;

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
  void OnDestroy() override;
  virtual void OnDrawFocusRect(HDC dc, const RECT& client);

  // Draws the image for the state (alternate while checked) at left,
  // centred across rect; answers the width it took.
  LONG DrawImage(HDC dc, const RECT& rect, bool centred);

 private:
  void ReleaseImages();
  // Makes the tip window for the text, once the button has a window.
  void MakeTooltip();
  BOOL checked_ = FALSE;
  UINT draw_state_ = 0;      // the owner-draw state of the paint under way
  COLORREF text_color_ = 0;  // what the look's face asked the text to be
  HBITMAP image_ = nullptr;
  HBITMAP alternate_ = nullptr;
  BOOL auto_destroy_ = TRUE;
  std::u16string tooltip_text_;
  std::unique_ptr<FwToolTipCtrl> tooltip_;
};

#endif  // PLATFORM_KIT_KIT_BUTTON_H_
