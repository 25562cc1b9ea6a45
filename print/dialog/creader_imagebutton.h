// The print preview's sheet navigation buttons: owner-drawn push (or
// check) buttons showing an image whose transparent colour lets the face
// show through, with their own background and text colours per state.
#ifndef PRINT_DIALOG_CREADER_IMAGEBUTTON_H_
#define PRINT_DIALOG_CREADER_IMAGEBUTTON_H_

#include <cstdint>
#include <memory>

#include "platform/framework/fw_controls.h"

class CKL_Bitmap;

namespace print {

class CReader_ImageButton : public FwButton {
 public:
  // Colour slots: background and text when pressed (in), released (out)
  // and focused.
  enum ColorIndex { kInBack = 0, kInText, kOutBack, kOutText, kFocusBack, kFocusText };

  CReader_ImageButton();
  ~CReader_ImageButton() override;

  // Subclasses the dialog's control and makes it owner-drawn; its type
  // bits decide check-box mode (bit 0x2) and the default-button flag.
  BOOL SubclassDlgItem(UINT id, FwWnd* parent);

  // Takes ownership of the bitmaps (each may be null) and masks each on
  // its transparent colour. 0 on success; 2 when a mask could not be made
  // (every image is freed then).
  int32_t SetBitmaps(HBITMAP normal, COLORREF normal_transparent, HBITMAP second,
                     COLORREF second_transparent, HBITMAP disabled, COLORREF disabled_transparent);
  // Takes ownership of the images (each may be null), which keep their own
  // transparency and are drawn through a render device; replaces every
  // image set before. Never fails: answers 0.
  int32_t SetImages(std::unique_ptr<CKL_Bitmap> normal, std::unique_ptr<CKL_Bitmap> second,
                    std::unique_ptr<CKL_Bitmap> disabled);
  // Where the image sits against the caption.
  enum Alignment { kImageLeft = 0, kImageAbove = 1, kImageRight = 2 };
  void SetAlignment(int32_t alignment);
  int32_t GetAlignment() const { return align_; }
  // 0, or 3 for an index above 5.
  int32_t SetColor(int32_t index, COLORREF color, bool repaint = true);
  int32_t GetColor(int32_t index, COLORREF* color) const;
  // Adds shade to each channel of the colour, each clamped to 0..255; a
  // shade outside -255..255 changes nothing and answers 5.
  int32_t OffsetColor(int32_t index, int32_t shade, bool repaint = true);
  void SetKeepCursor(bool keep) { keep_cursor_ = keep; }
  void SetFlat(bool flat) { flat_ = flat; }
  bool IsCheckBox() const { return check_box_; }
  bool IsChecked() const { return checked_; }
  void SetChecked(bool checked);

  void DrawItem(DRAWITEMSTRUCT* item) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  struct Image {
    Image();
    ~Image();
    Image(Image&&) noexcept;
    Image& operator=(Image&&) noexcept;
    HBITMAP bitmap = nullptr;
    HBITMAP mask = nullptr;
    COLORREF transparent = 0;
    // Set instead of bitmap when the image came as a graphics-engine
    // bitmap.
    std::unique_ptr<CKL_Bitmap> kit;
    int width = 0, height = 0;
  };
  void FreeImages();
  bool MakeImage(Image& image, HBITMAP bitmap, COLORREF transparent);
  // Draws the image in rect by the alignment; answers the rectangle left
  // for the caption.
  RECT DrawImage(HDC dc, const RECT& rect, bool pressed, bool disabled);
  void DrawKitImage(HDC dc, const Image& image, int x, int y, bool disabled);

  Image images_[3];
  COLORREF colors_[6] = {};
  bool flat_ = true;
  bool draw_border_ = true;
  bool flat_focus_ = false;
  bool check_box_ = false;
  bool checked_ = false;
  bool default_button_ = false;
  UINT type_ = 0;
  int32_t align_ = 0;
  bool keep_cursor_ = false;
};

}  // namespace print

#endif  // PRINT_DIALOG_CREADER_IMAGEBUTTON_H_
