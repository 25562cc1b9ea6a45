// CMA_ImagePlacementDlg, "Image Placement": when and how the picture of an
// image screen is scaled into its border, and where the free room goes
// (horizontal and vertical position in percent, shown by a box moving in
// a frame). The caller sets the five values before DoModal and reads them
// back after IDOK.
#ifndef MEDIA_SCREEN_CMA_IMAGEPLACEMENTDLG_H_
#define MEDIA_SCREEN_CMA_IMAGEPLACEMENTDLG_H_

#include <cstdint>
#include <vector>

#include "platform/framework/fw_dialog.h"

class CReader_App;

class CMA_ImagePlacementDlg : public FwDialog {
 public:
  enum : uint32_t {
    kTemplateId = 24512,
    kWhenListId = 24527,
    kScaleListId = 24528,
    kFitBoundsId = 24529,
    kHorizontalId = 24531,
    kVerticalId = 24532,
    kBorderFrameId = 24520,
    kImageBoxId = 24516,
    kImageLabelId = 24523,
    kPositionTextId = 24521,
    kResetId = 24533,
  };

  // Borrowed: app (may be null) and parent outlive the dialog.
  CMA_ImagePlacementDlg(CReader_App* app, FwWnd* parent);
  // IDOK or IDCANCEL; -1 without the template.
  INT_PTR DoModal() override;

  // The scale method codes: 0 always, 1 when bigger, 2 when smaller, 3
  // never; and the when-to-scale list's position of each, and back.
  static int32_t PositionOfScaleMethod(int32_t code);
  static int32_t ScaleMethodOfPosition(int32_t position);
  // Where the image box of that size goes in the frame for the position
  // (x from the left, y from the bottom, in percent).
  static RECT PlaceImageBox(const RECT& frame, int32_t box_width, int32_t box_height, int32_t x,
                            int32_t y);

  int32_t proportional = 1;
  int32_t scale_method = 0;
  int32_t horizontal = 50;
  int32_t vertical = 50;
  int32_t fit_bounds = 0;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnHScroll(UINT code, UINT, FwWnd* scroll_bar) override { OnSlider(code, scroll_bar); }
  void OnVScroll(UINT code, UINT, FwWnd* scroll_bar) override { OnSlider(code, scroll_bar); }
  void OnOK() override;

 private:
  HWND Item(int id) const { return ::GetDlgItem(m_hWnd, id); }
  int32_t ListPosition(int id) const;
  void EnableSliders(bool enable);
  void OnScaleChanged();
  void OnWhenChanged();
  void DrawPosition();
  void OnSlider(UINT code, FwWnd* scroll_bar);

  CReader_App* app_;
  std::vector<uint8_t> template_;
};

#endif  // MEDIA_SCREEN_CMA_IMAGEPLACEMENTDLG_H_
