// The geometry of one layout mode of the e-book layout engine: where pages
// lie, how far the view scrolls, what each zoom kind means, and the view
// history.
#ifndef EPUB_LAYOUT_IEPUB_LAYOUTMODE_H_
#define EPUB_LAYOUT_IEPUB_LAYOUTMODE_H_

#include <cstdint>

#include "base/ckl_rect.h"
#include "epub/layout/epub_layoutparams.h"

class IEPUB_LayoutMode {
 public:
  virtual ~IEPUB_LayoutMode() = default;
  // Frame coordinates; all zeros for a page outside the book or past 2^31.
  virtual KL_RECT GetPageRect(int32_t page) = 0;
  virtual KL_RECT GetCellRect(int32_t page) = 0;
  virtual int32_t GetContentWidth() = 0;
  virtual int32_t GetContentHeight() = 0;
  virtual int32_t GetScrollX() = 0;
  virtual int32_t GetScrollY() = 0;
  virtual bool IsCurrentPageCandidate(int32_t page) = 0;
  virtual void SetZoom(int32_t kind, double zoom, double boxHeight, double boxWidth,
                       bool reanchor) = 0;
  virtual void SetPageMode(int32_t mode, int32_t columns) = 0;
  virtual void GoToPagePoint(int32_t page, float x, float y) = 0;
  virtual void ZoomToPagePoint(float zoom, int32_t page, float x, float y) = 0;
  virtual void GoToPage(int32_t page, bool refit) = 0;
  virtual void SetRotation(int32_t rotation) = 0;
  virtual void SetScrollX(int32_t x) = 0;
  virtual void SetScrollY(int32_t y, bool snap, bool keepRow) = 0;
  virtual void ScrollBy(int32_t dx, int32_t dy, bool keepRow) = 0;
  virtual void SetReverseOrder(bool on) = 0;
  virtual void OnViewSizeChanged(int32_t width, int32_t height) = 0;
  virtual void SetFirstVisiblePage(int32_t page) = 0;
  virtual void SetCurrentPage(int32_t page) = 0;
  virtual void UpdateFitVisible(int32_t page) = 0;
  virtual int32_t GetPageAtPosition(int32_t y) = 0;
  virtual void ClearHistory() = 0;
  virtual void PushHistory() = 0;
  virtual void HistoryBack() = 0;
  virtual void HistoryForward() = 0;
  virtual bool CanGoBack() = 0;
  virtual bool CanGoForward() = 0;
  virtual bool SnapshotsEqual(const EPUB_ViewSnapshot* a, const EPUB_ViewSnapshot* b) = 0;
  // Returns an owned snapshot; release with DeleteSnapshot. Null when memory
  // runs out.
  virtual EPUB_ViewSnapshot* TakeSnapshot() = 0;
  virtual void DeleteSnapshot(EPUB_ViewSnapshot* snapshot) = 0;
  virtual void RestoreSnapshot(const EPUB_ViewSnapshot* snapshot) = 0;
  virtual void Reserved() {}
  virtual void OnCoverChanged() = 0;
  virtual void Reload() = 0;
};

#endif  // EPUB_LAYOUT_IEPUB_LAYOUTMODE_H_
