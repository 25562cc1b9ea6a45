// The layout of layout mode 0: single page, continuous, facing and
// continuous facing. Pages sit in a grid of rows and columns (row heights
// and column widths are those of their largest pages at zoom 1); the
// non-continuous modes show one row at a time, in its own band.
#ifndef APP_CORE_LAYOUT_CREADER_PAGELAYOUT_H_
#define APP_CORE_LAYOUT_CREADER_PAGELAYOUT_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "app/core/layout/creader_compactlayout.h"
#include "app/core/layout/creader_compactviewparams.h"
#include "base/ckl_rect.h"

class CReader_CompactDocView;
struct CReader_ContentBox;

class CReader_PageLayout : public CReader_LaidOutLayout {
 public:
  explicit CReader_PageLayout(CReader_CompactDocView* engine);
  ~CReader_PageLayout() override;

  KL_RECT GetPageRect(int32_t index) override;
  KL_RECT GetCellRect(int32_t index) override;
  bool IsCurrentCandidate(int32_t index) override;
  void SetZoom(int32_t mode, double factor, double fit_height, double fit_width,
               bool compute_fit_visible) override;
  void SetPageDisplayMode(int32_t mode, int32_t columns) override;
  void GoToPosition(int32_t page, float x, float y) override;
  void GoToDest(const CPDF_Dest& dest) override;
  void GoToPage(int32_t index, bool fit_visible) override;
  void SetRotation(int32_t rotation) override;
  void ScrollToX(int32_t x) override;
  void ScrollToY(int32_t y, bool page_steps, bool keep_page) override;
  void ScrollBy(int32_t dx, int32_t dy, bool keep_page) override;
  void SetReverseView(bool on) override;
  void OnViewSizeChanged(int32_t width, int32_t height) override;
  void SetFirstVisiblePage(int32_t index) override { firstVisible_ = index; }
  void SetCurrentPage(int32_t index) override { current_ = index; }
  void RefitVisible(int32_t page) override;
  int32_t GetPageAtOffset(int32_t y) override;
  void ClearViewHistory() override;
  void PushViewHistory() override;
  void GoBack() override;
  void GoForward() override;
  bool CanGoBack() override { return historyIndex_ > 0; }
  bool CanGoForward() override { return historyIndex_ < static_cast<int32_t>(history_.size()) - 1; }
  bool CompareViewStates(const CReader_CompactViewState* a,
                         const CReader_CompactViewState* b) override;
  CReader_CompactViewState* SaveViewState() override;
  void FreeViewState(CReader_CompactViewState* state) override;
  void RestoreViewState(const CReader_CompactViewState* state) override;
  void OnPageCountChanged() override;
  void OnCoverPageChanged() override { rebuild_ = true; }
  void GetPagesNear(int32_t top, int32_t bottom, int32_t page_count, int32_t& first,
                    int32_t& last) override;

  // State the tests and the owners read.
  int32_t Columns() const { return columns_; }
  int32_t Rows() const { return rows_; }
  int32_t RowOf(int32_t index) const;
  int32_t ColumnOf(int32_t index) const;
  int32_t CurrentPage() const { return current_; }
  bool IsReady() const { return ready_; }
  const CReader_PagePosition& Position() const { return position_; }
  // Applies the position record: current page, grid, zoom and scroll.
  void Relayout();
  // The fit-visible adjustment (zoom mode 7 only).
  void FitVisibleAdjust(int32_t page, bool recompute);

 private:
  struct Metrics;
  CReader_CompactViewParams& P() const;
  bool Continuous() const;
  int32_t W() const;
  int32_t H() const;
  int32_t PageWidth(int32_t index) const;
  int32_t PageHeight(int32_t index) const;
  void UpdateGrid();
  void EnsureGrid();
  double ColumnSpan(int32_t k) const;
  int32_t HGaps(int32_t k) const;
  int32_t VGaps(int32_t k) const;
  int32_t Slack() const;
  int32_t TopPadding() const { return Slack() / 2; }
  int32_t LeftPadding() const;
  double VerticalSpace(int32_t r) const;
  int64_t RowStart(int32_t r) const;
  // Widens the running union by page index's content box, placed in its
  // column; answers the zoom that fits the union to the width.
  double WidenUnion(int32_t index, const CReader_ContentBox& box);
  double TallestRow() const;
  int32_t CurrentRow() const;
  void UpdateContentSize();
  // Page top and left in layout pixels; false when past 2^31.
  bool PageOrigin(int32_t index, int64_t& left, int64_t& top) const;
  double FitFactor(double a, double b) const;
  double FitVisibleFactor();
  void ApplyFactor(double factor);
  void ClampScroll();
  void SetScrollY(int64_t y);
  void VerticalScroll(int64_t y, bool page_steps, bool keep_page);
  void HorizontalScroll(int64_t x);
  void SaveScroll();
  void Restore(const CReader_CompactViewState& state);
  bool MapToPage(int32_t page, float& x, float& y) const;
  void GoToPositionImpl(int32_t page, float x, float y, bool adjust);
  int32_t FirstPageOfRow(int32_t row) const;
  int32_t RowAt(int64_t y) const;
  // Where the pages of row r may begin, in layout pixels (r == rows_: where
  // the last row ends); never decreases with r.
  double RowBandTop(int32_t r) const;

  CReader_PagePosition position_;
  std::vector<int32_t> rowHeights_;
  std::vector<int32_t> columnWidths_;
  std::vector<int64_t> rowTops_;
  std::vector<int32_t> pageRows_;
  std::vector<int32_t> pageColumns_;
  int32_t columns_ = 0;
  int32_t rows_ = 0;
  bool rebuild_ = true;
  int32_t firstVisible_ = 0;
  int32_t current_ = 0;
  int32_t pageCount_ = 0;
  std::vector<std::unique_ptr<CReader_CompactViewState>> history_;
  int32_t historyIndex_ = 0;
  bool ready_ = false;
  CReader_CompactDocView* engine_;
  // The running union of content boxes (display pixels at zoom 1).
  double unionLeft_ = 0;
  double unionRight_ = 0;
  bool unionEmpty_ = true;
};

#endif  // APP_CORE_LAYOUT_CREADER_PAGELAYOUT_H_
