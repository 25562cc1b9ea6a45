// Layout mode 0 of the e-book layout engine: the pages of a book in rows
// and columns for single page, continuous, facing and continuous facing.
// Row heights and column widths are those of their largest pages at zoom
// 1.0; the non-continuous modes show one row at a time, in its own band.
#ifndef EPUB_LAYOUT_CEPUB_PAGEGRID_H_
#define EPUB_LAYOUT_CEPUB_PAGEGRID_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "epub/layout/iepub_layoutmode.h"
#include "platform/ebook/lectrix_api.h"

class CEPUB_LayoutEngine;

class CEPUB_PageGrid : public IEPUB_LayoutMode {
 public:
  // engine: the owner, which outlives the grid. document is kept unread.
  CEPUB_PageGrid(CEPUB_LayoutEngine* engine, YDP_HDOC document);
  ~CEPUB_PageGrid() override;
  CEPUB_PageGrid(const CEPUB_PageGrid&) = delete;
  CEPUB_PageGrid& operator=(const CEPUB_PageGrid&) = delete;

  KL_RECT GetPageRect(int32_t page) override;
  KL_RECT GetCellRect(int32_t page) override;
  int32_t GetContentWidth() override;
  int32_t GetContentHeight() override;
  int32_t GetScrollX() override { return -offsetX_; }
  int32_t GetScrollY() override { return -offsetY_; }
  bool IsCurrentPageCandidate(int32_t page) override;
  void SetZoom(int32_t kind, double zoom, double boxHeight, double boxWidth,
               bool reanchor) override;
  void SetPageMode(int32_t mode, int32_t columns) override;
  void GoToPagePoint(int32_t page, float x, float y) override;
  void ZoomToPagePoint(float zoom, int32_t page, float x, float y) override;
  void GoToPage(int32_t page, bool refit) override;
  void SetRotation(int32_t rotation) override;
  void SetScrollX(int32_t x) override;
  void SetScrollY(int32_t y, bool snap, bool keepRow) override;
  void ScrollBy(int32_t dx, int32_t dy, bool keepRow) override;
  void SetReverseOrder(bool on) override;
  void OnViewSizeChanged(int32_t width, int32_t height) override;
  void SetFirstVisiblePage(int32_t page) override { firstVisible_ = page; }
  void SetCurrentPage(int32_t page) override { current_ = page; }
  void UpdateFitVisible(int32_t page) override { AdjustFitVisible(page, true); }
  int32_t GetPageAtPosition(int32_t y) override;
  void ClearHistory() override;
  void PushHistory() override;
  void HistoryBack() override;
  void HistoryForward() override;
  bool CanGoBack() override { return historyIndex_ > 0; }
  bool CanGoForward() override { return historyIndex_ < static_cast<int32_t>(history_.size()) - 1; }
  bool SnapshotsEqual(const EPUB_ViewSnapshot* a, const EPUB_ViewSnapshot* b) override;
  EPUB_ViewSnapshot* TakeSnapshot() override;
  void DeleteSnapshot(EPUB_ViewSnapshot* snapshot) override;
  void RestoreSnapshot(const EPUB_ViewSnapshot* snapshot) override;
  void OnCoverChanged() override;
  void Reload() override;

  // State the tests and the owner read.
  int32_t Columns() const { return builtColumns_; }
  int32_t Rows() const { return builtRows_; }
  int32_t RowOf(int32_t page) const;
  int32_t ColumnOf(int32_t page) const;
  int32_t CurrentPage() const { return current_; }
  bool IsLaidOut() const { return laidOut_ != 0; }
  const EPUB_AnchorState& Anchor() const { return anchor_; }

 private:
  EPUB_LayoutParams& P() const;
  bool Continuous() const;
  int32_t Vw() const;
  int32_t Vh() const;
  int64_t Sx() const { return -static_cast<int64_t>(offsetX_); }
  int64_t Sy() const { return -static_cast<int64_t>(offsetY_); }
  void SetSx(int64_t sx);
  void SetSy(int64_t sy);
  int32_t PageWidth(int32_t page) const;
  int32_t PageHeight(int32_t page) const;
  void EnsureTables();
  void BuildTables();
  double RowWidth(int32_t k) const;
  int32_t GapsX(int32_t k) const;
  int32_t GapsY(int32_t k) const;
  int32_t SpaceS() const;
  int32_t TopOffset() const { return SpaceS() / 2; }
  int32_t LeftOffset() const;
  double OuterHeight(int32_t r) const;
  int64_t RowTop(int32_t r) const;
  double FitHeight() const;
  int32_t CurrentRow() const;
  void UpdateContentSize();
  bool PageOrigin(int32_t page, int64_t& x, int64_t& y) const;
  double Fit(double w, double h) const;
  double ContinuousFitVisibleFactor();
  void AddToUnion(int32_t page);
  void ApplyZoom(double zoom);
  void ClampOffsets();
  void Remember();
  void Layout();
  void PlaceView(int32_t page);
  void HorizontalScroll(int64_t x);
  void VerticalScroll(int64_t y, bool snap, bool keepRow);
  bool MapPagePoint(int32_t page, float& x, float& y) const;
  void AdjustFitVisible(int32_t page, bool newFactor);
  int32_t FirstPageOfRow(int32_t row) const;
  int32_t RowAt(int64_t y) const;
  void Restore(const EPUB_ViewSnapshot& snapshot);

  int32_t offsetX_ = 0;  // never positive
  int32_t offsetY_ = 0;
  EPUB_AnchorState anchor_;
  std::vector<int32_t> rowHeights_;
  std::vector<int32_t> columnWidths_;
  std::vector<int64_t> rowTops_;
  std::vector<int32_t> pageRows_;
  std::vector<int32_t> pageColumns_;
  int32_t tablesDirty_ = 1;
  int32_t builtColumns_ = 0;
  int32_t builtRows_ = 0;
  int32_t contentWidth_ = 0;
  int32_t contentHeight_ = 0;
  int32_t firstVisible_ = 0;
  KL_RECT union_{};  // fit-visible union, zoom 1.0 pixels
  int32_t pageCount_ = 0;
  int32_t current_ = 0;
  std::vector<std::unique_ptr<EPUB_ViewSnapshot>> history_;
  int32_t historyIndex_ = 0;
  int32_t laidOut_ = 0;
  YDP_HDOC document_;
  CEPUB_LayoutEngine* engine_;
};

#endif  // EPUB_LAYOUT_CEPUB_PAGEGRID_H_
