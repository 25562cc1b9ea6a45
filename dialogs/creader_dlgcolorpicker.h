// The colour popup of the dialog service: the colour grid under an anchor
// rectangle, closed by the first click; "other color" opens the full
// colour dialog.
#ifndef DIALOGS_CREADER_DLGCOLORPICKER_H_
#define DIALOGS_CREADER_DLGCOLORPICKER_H_

#include <cstdint>

#include "app/chrome/reader_colorgrid.h"
#include "dialogs/reader_globalwndpack.h"

inline constexpr uint32_t kGlobalWndColorPopup = 30001;
inline constexpr uint32_t kGlobalWndOtherColorText = 30077;
inline constexpr uint32_t kGlobalWndNoColorText = 30078;

class CReader_DlgColorPicker final : public CReader_GlobalWndDialog {
 public:
  // anchor: screen rectangle the popup opens under; mode 1 adds the "no
  // color" row.
  CReader_DlgColorPicker(CReader_App* app, FwWnd* parent, const RECT& anchor, int32_t mode);
  ~CReader_DlgColorPicker() override;

  void SetColor(uint32_t color) { color_ = color; }
  void SetNone(int32_t none) { none_ = none; }
  // After IDOK: the colour (white for "no color") and the flag.
  uint32_t GetColor() const { return color_; }
  int32_t IsNone() const { return none_; }
  int32_t GetHotCell() const { return hot_; }
  const CReader_ColorGrid& grid() const { return grid_; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}
  void OnPaint() override;
  BOOL OnEraseBkgnd(HDC dc) override;
  void OnMouseMove(UINT flags, POINT point) override;
  void OnLButtonDown(UINT flags, POINT point) override;
  void OnRButtonDown(UINT flags, POINT point) override;
  void OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
  void OnDestroy() override;
  // The Escape key reaches the popup as a key, not as the dialog's Cancel.
  BOOL PreTranslateMessage(MSG* msg) override;

 private:
  bool OutsideWindow(POINT client_point) const;
  RECT Client() const;

  uint32_t color_ = 0;
  int32_t none_ = 0;
  int32_t mode_;
  HFONT font_ = nullptr;
  CReader_ColorGrid grid_;
  int32_t hot_ = CReader_ColorGrid::kOtherColorCell;
  RECT anchor_;
};

#endif  // DIALOGS_CREADER_DLGCOLORPICKER_H_
