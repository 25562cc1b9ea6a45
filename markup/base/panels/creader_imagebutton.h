// The flat owner-drawn push button of the navigation panels' tool strips:
// an image (and optionally its caption), a thin raised frame while the
// pointer is over it, a grey image when disabled, and the window text as a
// tooltip when the caption is hidden.
#ifndef MARKUP_BASE_PANELS_CREADER_IMAGEBUTTON_H_
#define MARKUP_BASE_PANELS_CREADER_IMAGEBUTTON_H_

#include <cstdint>
#include <memory>
#include <type_traits>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_controls.h"

class CKL_Bitmap;
class CKL_DIBSource;
class CReader_App;

class CReader_ImageButton : public FwButton {
 public:
  // Tooltip delay, in milliseconds.
  static constexpr int kTooltipDelay = 200;

  explicit CReader_ImageButton(CReader_App* app);
  ~CReader_ImageButton() override;
  CReader_ImageButton(const CReader_ImageButton&) = delete;
  CReader_ImageButton& operator=(const CReader_ImageButton&) = delete;

  // The bitmap stays the caller's; the grey copy, made on first use, is the
  // button's. Redraws at once. The button keeps the picture as blended for
  // its next paints: a caller that changes the bitmap's pixels gives it
  // again.
  void SetImage(const CKL_DIBSource* bitmap);
  void ShowText(int32_t show);
  void SetNormalBackground(COLORREF colour, int32_t redraw);
  void SetHoverBackground(COLORREF colour, int32_t redraw);
  void SetNormalText(COLORREF colour, int32_t redraw);
  void SetHoverText(COLORREF colour, int32_t redraw);
  // Bitmap resources of the program (0 for none); the hot one is shown
  // while hovered or pressed.
  void SetBitmaps(UINT normal_id, UINT hot_id);
  // A cursor resource, or -1 to remove the cursor.
  void SetCursor(int32_t cursor_id);
  void SetFlat(int32_t flat);
  // 0: the image at the left; 1: image and caption centred together.
  void SetAlign(int32_t align);
  void SetDrawFlatFocus(int32_t draw);
  // Texts shown by the tooltip instead of the window text, when set.
  void SetTooltipText(const CKL_WideString& text, int32_t index = 0);

  int32_t IsMouseOver() const { return mouse_over_; }
  const CKL_DIBSource* GetImage() const { return image_; }
  // Borrowed: the grey picture of the first picture given (made on first
  // request), valid as long as the button; null when there is none.
  const CKL_Bitmap* GetDisabledImage() const;
  FwToolTipCtrl* GetToolTip() const { return tooltip_.get(); }

  // The grey copy of a 32-bit image with alpha: each pixel whose alpha is
  // not 0 becomes (alpha 100, g, g, g); null when the copy cannot be made.
  static std::unique_ptr<CKL_Bitmap> MakeDisabledImage(const CKL_DIBSource* source);

  void DrawItem(DRAWITEMSTRUCT* item) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PreSubclassWindow() override;

  CReader_App* app_;

 private:
  // `own_canvas`: `dc` is the button's own memory canvas, which holds
  // nothing but what this paint draws.
  void Paint(HDC dc, const RECT& client, UINT state, bool own_canvas);
  // Draws the shown picture at (x, y) of a canvas whose pixels under it
  // are all `face`, from the kept blend when it was made for the same
  // picture, face and canvas depth; keeps the blend otherwise.
  void DrawOverFace(HDC dc, const CKL_DIBSource* shown, int x, int y, COLORREF face);
  void OnMouseMove(POINT point, WPARAM keys);
  void RelayToTooltip(UINT message, WPARAM wParam, LPARAM lParam);
  void FreeGdiImages();

  int32_t show_text_ = 1;
  int32_t align_ = 1;
  int32_t draw_border_ = 1;
  int32_t flat_ = 1;
  int32_t mouse_over_ = 0;
  int32_t draw_flat_focus_ = 0;
  HCURSOR cursor_ = nullptr;
  HBITMAP normal_bitmap_ = nullptr;
  HBITMAP hot_bitmap_ = nullptr;
  HICON normal_icon_ = nullptr;
  HICON hot_icon_ = nullptr;
  int image_width_ = 0;
  int image_height_ = 0;
  COLORREF normal_back_;
  COLORREF normal_text_;
  COLORREF hover_back_;
  COLORREF hover_text_;
  const CKL_DIBSource* image_ = nullptr;
  mutable std::unique_ptr<CKL_Bitmap> disabled_image_;
  // The picture the grey one is still to be made from.
  mutable const CKL_DIBSource* disabled_source_ = nullptr;
  CKL_WideString tooltip_texts_[2];
  std::unique_ptr<FwToolTipCtrl> tooltip_;
  // The picture and its grey copy as last blended over the face colour.
  // Blending reads the canvas back under the picture, and a strip's
  // buttons repaint on every change of state, all over the same face.
  struct BitmapDeleter {
    void operator()(HBITMAP bitmap) const;
  };
  struct Blend {
    const CKL_DIBSource* image = nullptr;
    COLORREF face = 0;
    int depth = 0;
    std::unique_ptr<std::remove_pointer_t<HBITMAP>, BitmapDeleter> pixels;
  };
  Blend blends_[2];
};

#endif  // MARKUP_BASE_PANELS_CREADER_IMAGEBUTTON_H_
