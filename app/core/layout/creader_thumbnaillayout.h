// The layout of layout mode 1: equal letter-size cells flowing left to
// right in rows that touch, each holding its page's thumbnail.
#ifndef APP_CORE_LAYOUT_CREADER_THUMBNAILLAYOUT_H_
#define APP_CORE_LAYOUT_CREADER_THUMBNAILLAYOUT_H_

#include <cstdint>
#include <vector>

#include "app/core/layout/creader_compactlayout.h"

class CReader_CompactDocView;

class CReader_ThumbnailLayout : public CReader_LaidOutLayout {
 public:
  explicit CReader_ThumbnailLayout(CReader_CompactDocView* engine);

  KL_RECT GetPageRect(int32_t index) override;
  KL_RECT GetCellRect(int32_t index) override;
  bool IsCurrentCandidate(int32_t) override { return true; }
  void SetZoom(int32_t mode, double factor, double fit_height, double fit_width,
               bool compute_fit_visible) override;
  void GoToPage(int32_t index, bool fit_visible) override;
  void SetRotation(int32_t rotation) override;
  void ScrollToX(int32_t x) override;
  void ScrollToY(int32_t y, bool page_steps, bool keep_page) override;
  void ScrollBy(int32_t dx, int32_t dy, bool keep_page) override;
  void OnViewSizeChanged(int32_t width, int32_t height) override;
  void SetFirstVisiblePage(int32_t index) override { selected_ = index; }
  void OnPageCountChanged() override;

  // Lays the cells out and scrolls the selection into view.
  void Relayout();

 private:
  KL_RECT CellAt(int32_t index) const;

  int32_t selected_ = -1;
  int32_t pageCount_ = 0;
  std::vector<KL_RECT> cells_;
  CReader_CompactDocView* engine_;
};

#endif  // APP_CORE_LAYOUT_CREADER_THUMBNAILLAYOUT_H_
