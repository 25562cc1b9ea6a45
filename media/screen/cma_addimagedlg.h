// CMA_AddImageDlg, "Add Image": the picture of a new image screen with its
// opacity, rotation and (through Advanced) placement, starting from the
// last choice kept in the "ImageTool" settings. A preview of the picture
// keeps its proportions inside the preview frame; a file above 10,000,000
// bytes is refused.
#ifndef MEDIA_SCREEN_CMA_ADDIMAGEDLG_H_
#define MEDIA_SCREEN_CMA_ADDIMAGEDLG_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_dialog.h"

class CKL_Bitmap;
class CReader_App;

class CMA_AddImageDlg : public FwDialog {
 public:
  enum : uint32_t {
    kTemplateId = 24508,
    kPreviewId = 24706,
    kOpacitySliderId = 24707,
    kRotationListId = 24708,
    kPathId = 24709,
    kOpacityId = 24710,
    kBrowseId = 24711,
    kAdvancedId = 24712,
  };
  static constexpr int64_t kMaxImageBytes = 10'000'000;

  // Borrowed: app (may be null) and parent outlive the dialog.
  CMA_AddImageDlg(CReader_App* app, FwWnd* parent);
  ~CMA_AddImageDlg() override;
  // IDOK or IDCANCEL; -1 without the template.
  INT_PTR DoModal() override;

  // The drawn size of a w x h picture in a bw x bh box: never taller than
  // the picture, its proportions kept, inside the box.
  static SIZE FitPreview(int32_t box_width, int32_t box_height, int32_t width, int32_t height);
  // Client rectangle of the last preview drawn (empty when none was).
  const RECT& GetPreviewRect() const { return preview_rect_; }

  // The values, read by the Image Tool after IDOK.
  CKL_WideString path;
  int32_t opacity = 100;
  int32_t rotation = 0;
  int32_t fit_bounds = 0;
  int32_t proportional = 1;
  int32_t scale_method = 0;
  int32_t horizontal = 50;
  int32_t vertical = 50;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(FwDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnHScroll(UINT code, UINT pos, FwWnd* scroll_bar) override;
  void OnPaint() override;
  void OnOK() override;

 private:
  HWND Item(int id) const { return ::GetDlgItem(m_hWnd, id); }
  void EnableOK();
  void OnBrowse();
  void OnAdvanced();
  void DrawPreview(HDC dc);

  CReader_App* app_;
  std::unique_ptr<CKL_Bitmap> preview_;
  RECT preview_rect_{};
  std::vector<uint8_t> template_;
};

#endif  // MEDIA_SCREEN_CMA_ADDIMAGEDLG_H_
