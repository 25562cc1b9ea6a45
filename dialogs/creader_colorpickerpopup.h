// The owner-drawn colour palette that opens under a colour button: 91
// cells of hues and greys, an optional "no color" row and an "other
// color" row that opens the system colour dialog. The comment bars', the
// comments' and the bookmark panel's pickers are this popup over their own
// pack, template and texts; the grid itself (colours, cells, placement and
// painting) is CReader_ColorGrid, which the dialog service's popup draws
// too.
#ifndef DIALOGS_CREADER_COLORPICKERPOPUP_H_
#define DIALOGS_CREADER_COLORPICKERPOPUP_H_

#include <cstdint>
#include <vector>

#include "app/chrome/reader_colorgrid.h"
#include "base/ckl_widestring.h"
#include "platform/framework/fw_dialog.h"

class CReader_App;
class IReader_ResourceData;

class CReader_ColorPickerPopup : public FwDialog {
 public:
  static constexpr int32_t kCellCount = 91;
  static constexpr int32_t kNoColorIndex = 0;
  static constexpr int32_t kOtherColorIndex = 92;

  // A picker over the caller's pack, template and texts (the Toolbar
  // module's template 26093 with texts 26114 and 26115, the comments
  // module's 22558 with 22725 and 22724). button is the button's rectangle
  // on the screen; the popup opens at its left and bottom. app is borrowed;
  // data is borrowed and outlives the popup.
  CReader_ColorPickerPopup(CReader_App* app, const RECT& button, FwWnd* parent, int32_t allow_none,
                           IReader_ResourceData* data, uint32_t template_id, uint32_t no_color_text,
                           uint32_t other_color_text);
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
  // The same, owned by the application's frame window (the parent given at
  // construction when there is none).
  INT_PTR DoModalOwned();
  // 0 while run by DoModal, 1 by DoModalOwned.
  int32_t GetMode() const { return mode_; }
  // Where the popup goes for a button rectangle: below it, then moved
  // into the desktop rectangle (above the button at the bottom of the
  // screen, left of it at the right edge).
  static RECT PlaceBelow(const RECT& button, int32_t width, int32_t height, const RECT& desktop);

 protected:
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
  CKL_WideString LoadText(uint32_t id) const;

  CReader_App* app_;
  RECT button_;
  int32_t allow_none_;
  int32_t mode_ = 0;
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
  CReader_ColorGrid grid_;
};

#endif  // DIALOGS_CREADER_COLORPICKERPOPUP_H_
