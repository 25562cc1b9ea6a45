// Layout mode 1 of the e-book layout engine: page thumbnails in cells of one
// size (a letter sheet at the zoom), flowed left to right and wrapped at the
// view's width, each page's picture fitted above a caption strip.
#ifndef EPUB_LAYOUT_CEPUB_THUMBNAILGRID_H_
#define EPUB_LAYOUT_CEPUB_THUMBNAILGRID_H_

#include <cstdint>
#include <vector>

#include "epub/layout/iepub_layoutmode.h"
#include "platform/ebook/lectrix_api.h"

class CEPUB_LayoutEngine;

class CEPUB_ThumbnailGrid : public IEPUB_LayoutMode {
 public:
  // engine: the owner, which outlives the grid. document is kept unread.
  CEPUB_ThumbnailGrid(CEPUB_LayoutEngine* engine, YDP_HDOC document);
  CEPUB_ThumbnailGrid(const CEPUB_ThumbnailGrid&) = delete;
  CEPUB_ThumbnailGrid& operator=(const CEPUB_ThumbnailGrid&) = delete;

  KL_RECT GetPageRect(int32_t page) override;
  KL_RECT GetCellRect(int32_t page) override;
  int32_t GetContentWidth() override { return contentWidth_; }
  int32_t GetContentHeight() override { return contentHeight_; }
  int32_t GetScrollX() override { return scrollX_; }
  int32_t GetScrollY() override { return scrollY_; }
  bool IsCurrentPageCandidate(int32_t) override { return true; }
  void SetZoom(int32_t kind, double zoom, double boxHeight, double boxWidth,
               bool reanchor) override;
  void SetPageMode(int32_t, int32_t) override {}
  void GoToPagePoint(int32_t, float, float) override {}
  void ZoomToPagePoint(float, int32_t, float, float) override {}
  void GoToPage(int32_t page, bool refit) override;
  void SetRotation(int32_t rotation) override;
  void SetScrollX(int32_t x) override;
  void SetScrollY(int32_t y, bool snap, bool keepRow) override;
  void ScrollBy(int32_t dx, int32_t dy, bool keepRow) override;
  void SetReverseOrder(bool) override {}
  void OnViewSizeChanged(int32_t width, int32_t height) override;
  void SetFirstVisiblePage(int32_t page) override { firstVisible_ = page; }
  void SetCurrentPage(int32_t page) override { current_ = page; }
  void UpdateFitVisible(int32_t) override {}
  int32_t GetPageAtPosition(int32_t) override { return 0; }
  void ClearHistory() override {}
  void PushHistory() override {}
  void HistoryBack() override {}
  void HistoryForward() override {}
  bool CanGoBack() override { return false; }
  bool CanGoForward() override { return false; }
  bool SnapshotsEqual(const EPUB_ViewSnapshot*, const EPUB_ViewSnapshot*) override { return false; }
  EPUB_ViewSnapshot* TakeSnapshot() override { return nullptr; }
  void DeleteSnapshot(EPUB_ViewSnapshot*) override {}
  void RestoreSnapshot(const EPUB_ViewSnapshot*) override {}
  void OnCoverChanged() override {}
  void Reload() override;

  int32_t CurrentPage() const { return current_; }
  int32_t FirstVisiblePage() const { return firstVisible_; }

 private:
  void Layout();
  // The page's cell and picture in frame coordinates, before scrolling.
  KL_RECT PictureInCell(int32_t page, const KL_RECT& cell) const;
  int32_t Nearest(double value) const;

  int32_t scrollX_ = 0;
  int32_t scrollY_ = 0;
  EPUB_LayoutParams& params_;
  int32_t contentWidth_ = 0;
  int32_t contentHeight_ = 0;
  int32_t firstVisible_ = 0;
  int32_t pageCount_ = 0;
  int32_t current_ = 0;
  std::vector<KL_RECT> cells_;
  YDP_HDOC document_;
  CEPUB_LayoutEngine* engine_;
};

#endif  // EPUB_LAYOUT_CEPUB_THUMBNAILGRID_H_
