// The owner-drawn colour palette that opens under a colour button: 91
// cells of hues and greys, an optional "no color" row and an "other
// color" row that opens the system colour dialog. The dialog service's,
// the comments' and the bookmark panel's pickers are this popup over their
// own pack, template and texts.
#ifndef ANNOT_MARKUP_TOOLBAR_CREADER_COLORPICKERPOPUP_H_
#define ANNOT_MARKUP_TOOLBAR_CREADER_COLORPICKERPOPUP_H_

#include <cstdint>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_dialog.h"

class CReader_App;
class IReader_ResourceData;

// Hue, luminance and saturation on the 0-240 scale to a 0x00BBGGRR colour,
// each channel rounded to the nearest byte (halves upwards).
uint32_t Reader_HlsToColor(int32_t hue, int32_t luminance, int32_t saturation);

class CReader_ColorPickerPopup : public FwDialog {
 public:
  static constexpr int32_t kCellCount = 91;
  static constexpr int32_t kNoColorIndex = 0;
  static constexpr int32_t kOtherColorIndex = 92;

  // The Toolbar module's picker (template 26093, texts 26114 and 26115).
  // button is the button's rectangle on the screen; the popup opens at its
  // left and bottom. app is borrowed.
  CReader_ColorPickerPopup(CReader_App* app, const RECT& button, FwWnd* parent, int32_t allow_none);
  ~CReader_ColorPickerPopup() override;

  // The colour of palette cell 1 to 91 (numbered down each of the 13
  // columns); white for index 0 and 0 outside.
  static uint32_t CellColor(int32_t index);

  void SetColor(uint32_t color) { color_ = color; }
  uint32_t GetColor() const { return color_; }
  // 1 when "no color" was chosen.
  int32_t IsNone() const { return none_; }
  void SetNone(int32_t none) { none_ = none; }
  int32_t GetHoverIndex() const { return hover_; }
  int32_t GetRowHeight() const { return row_height_; }
  // An element's rectangle in client coordinates (0 "no color", 1-91 the
  // cells, 92 "other color"); empty for an element the popup lacks.
  RECT ElementRect(int32_t index) const;

  // IDOK with colour and none flag, IDCANCEL, or 0 when the template
  // cannot be loaded.
  INT_PTR DoModal() override;

 protected:
  // A picker over another pack: data is borrowed and outlives the popup.
  CReader_ColorPickerPopup(CReader_App* app, const RECT& button, FwWnd* parent, int32_t allow_none,
                           IReader_ResourceData* data, uint32_t template_id,
                           uint32_t no_color_text, uint32_t other_color_text);

  BOOL OnInitDialog() override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(HDC dc) override;
  void OnMouseMove(UINT flags, POINT point) override;
  void OnLButtonDown(UINT flags, POINT point) override;
  void OnRButtonDown(UINT flags, POINT point) override;
  void OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
  void OnCaptureChanged(FwWnd* wnd) override;
  void OnDestroy() override;

 private:
  void Bind(IReader_ResourceData* data);
  // The element under a client point, or -1.
  int32_t ElementAt(POINT point) const;
  void Finish(int result);

  CReader_App* app_;
  RECT button_;
  int32_t allow_none_;
  uint32_t color_ = 0;
  int32_t none_ = 0;
  int32_t hover_ = kOtherColorIndex;
  int32_t row_height_ = 18;
  HFONT font_ = nullptr;
  IReader_ResourceData* data_ = nullptr;
  uint32_t template_id_;
  uint32_t no_color_text_;
  uint32_t other_color_text_;
  std::vector<uint8_t> template_;
  bool finishing_ = false;
};

#endif  // ANNOT_MARKUP_TOOLBAR_CREADER_COLORPICKERPOPUP_H_
