// The kit's caption bar: a strip across the top of a frame with an image,
// a text and one button, each aligned left, right or in the centre. In
// message-bar mode it also has a close button at its right end that hides
// the bar. The button's command goes to the bar's frame as WM_COMMAND.
//
// Layout, left to right: the left-aligned elements in the order image,
// text, button; then the centred ones; then the right-aligned ones; the
// close button last. Elements are separated by the gap (layout option).
#ifndef PLATFORM_KIT_KIT_CAPTION_BAR_H_
#define PLATFORM_KIT_KIT_CAPTION_BAR_H_

#include <string>

#include "platform/kit/kit_control_bar.h"
#include "platform/kit/kit_mem_dc.h"

inline constexpr int kKitCaptionBarMargin = 4;      // around the elements
inline constexpr int kKitCaptionBarDefaultGap = 8;  // between elements
inline constexpr int kKitCaptionBarCloseSize = 16;  // the close button's square

class KitCaptionBar : public KitControlBar {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  enum BarElementAlignment {
    ALIGN_INVALID = -1,
    ALIGN_LEFT = 0,
    ALIGN_RIGHT = 1,
    ALIGN_CENTER = 2
  };

  KitCaptionBar() = default;
  ~KitCaptionBar() override;

  // A bar along the top of parent. height -1: from the font and the image.
  virtual BOOL Create(DWORD style, FwWnd* parent, UINT id, int height = -1,
                      BOOL message_bar_mode = FALSE);
  BOOL IsMessageBarMode() const { return message_bar_mode_; }

  void SetText(const std::u16string& text, BarElementAlignment alignment = ALIGN_LEFT);
  const std::u16string& GetText() const { return text_; }
  // The bar owns bitmap from now on (null removes the image).
  // transparent: the colour drawn as background, -1 none.
  void SetBitmap(HBITMAP bitmap, COLORREF transparent, BOOL stretch = FALSE,
                 BarElementAlignment alignment = ALIGN_LEFT);
  void RemoveBitmap() { SetBitmap(nullptr, COLORREF(-1)); }
  // The one button; its clicks send WM_COMMAND command to the frame.
  void SetButton(const std::u16string& label, UINT command,
                 BarElementAlignment alignment = ALIGN_LEFT);
  void RemoveButton();
  void EnableButton(BOOL enable = TRUE);
  void SetButtonPressed(BOOL pressed = TRUE);
  void SetButtonToolTip(const std::u16string& tip) { button_tip_ = tip; }
  const std::u16string& GetButtonToolTip() const { return button_tip_; }
  UINT GetButtonCommand() const { return button_command_; }
  BOOL IsButtonEnabled() const { return button_enabled_; }
  BOOL IsButtonPressed() const { return button_pressed_; }
  // The close button's image (owned, null: a drawn cross) and tooltip.
  void SetCloseButtonImage(HBITMAP bitmap);
  void SetCloseButtonToolTip(const std::u16string& tip) { close_tip_ = tip; }
  const std::u16string& GetCloseButtonToolTip() const { return close_tip_; }
  // The icon kind the caller chose (the caller sets the image that goes
  // with it).
  void SetKind(int kind) { kind_ = kind; }
  int GetKind() const { return kind_; }
  // Layout option: the gap between elements (0: the default). Draw
  // option: non-zero draws a flat border.
  void SetLayoutOption(int option);
  int GetLayoutOption() const { return layout_option_; }
  void SetDrawOption(int option);
  int GetDrawOption() const { return draw_option_; }
  // The frame tells the bar whether it is maximised (kept for the looks).
  void SetParentMaximize(BOOL maximised) { parent_maximised_ = maximised; }
  BOOL IsParentMaximize() const { return parent_maximised_; }

  // The elements' rectangles after the last layout (client coordinates,
  // empty when absent).
  RECT GetTextRect() const { return text_rect_; }
  RECT GetImageRect() const { return image_rect_; }
  RECT GetButtonRect() const { return button_rect_; }
  RECT GetCloseButtonRect() const { return close_rect_; }

  virtual void RecalcLayout();
  SIZE CalcFixedLayout(BOOL stretch, BOOL horizontal) override;

  // Drawing operations a derived bar may replace.
  virtual void OnDrawBackground(HDC dc, const RECT& rect);
  virtual void OnDrawBorder(HDC dc, const RECT& rect);
  virtual void OnDrawText(HDC dc, const RECT& rect);
  virtual void OnDrawImage(HDC dc, const RECT& rect);
  virtual void OnDrawButton(HDC dc, const RECT& rect);
  virtual void OnDrawCloseButton(HDC dc, const RECT& rect);

  void OnPaint() override;
  BOOL OnEraseBkgnd(HDC dc) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnLButtonDown(UINT flags, POINT point) override;
  void OnLButtonUp(UINT flags, POINT point) override;
  void OnCaptureChanged(FwWnd* wnd) override;
  void OnDestroy() override;

 private:
  SIZE TextExtent() const;
  SIZE ImageSize() const;
  int Gap() const { return layout_option_ > 0 ? layout_option_ : kKitCaptionBarDefaultGap; }
  void FreeBitmaps();

  KitPaintBuffer paint_buffer_;  // the paint's back buffer, kept between paints
  BOOL message_bar_mode_ = FALSE;
  int height_ = -1;
  std::u16string text_;
  BarElementAlignment text_align_ = ALIGN_LEFT;
  HBITMAP bitmap_ = nullptr;
  COLORREF transparent_ = COLORREF(-1);
  BOOL stretch_ = FALSE;
  BarElementAlignment image_align_ = ALIGN_LEFT;
  std::u16string button_label_;
  UINT button_command_ = 0;
  BarElementAlignment button_align_ = ALIGN_INVALID;  // invalid: no button
  BOOL button_enabled_ = TRUE;
  BOOL button_pressed_ = FALSE;
  std::u16string button_tip_;
  HBITMAP close_image_ = nullptr;
  std::u16string close_tip_;
  int kind_ = 0;
  int layout_option_ = 0;
  int draw_option_ = 0;
  BOOL parent_maximised_ = FALSE;
  HFONT font_ = nullptr;
  RECT text_rect_{}, image_rect_{}, button_rect_{}, close_rect_{};
  // The element under a press: 1 the button, 2 the close button.
  int pressed_ = 0;
};

#endif  // PLATFORM_KIT_KIT_CAPTION_BAR_H_
