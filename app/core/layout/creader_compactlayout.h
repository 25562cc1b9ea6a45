// The layout object of an engine: where pages lie, zoom, positions,
// scrolling and the view history. The defaults do nothing and answer 0
// (GetZoom 0.0 is the engine's). Slot order matters: other owners call it.
#ifndef APP_CORE_LAYOUT_CREADER_COMPACTLAYOUT_H_
#define APP_CORE_LAYOUT_CREADER_COMPACTLAYOUT_H_

#include <cstdint>

#include "base/ckl_rect.h"

class CPDF_Dest;
struct CReader_CompactViewState;

class CReader_CompactLayout {
 public:
  virtual ~CReader_CompactLayout() = default;
  virtual KL_RECT GetPageRect(int32_t index) { return {}; }
  virtual KL_RECT GetCellRect(int32_t index) { return {}; }
  virtual int32_t GetContentWidth() { return 0; }
  virtual int32_t GetContentHeight() { return 0; }
  virtual int32_t GetScrollX() { return 0; }
  virtual int32_t GetScrollY() { return 0; }
  virtual bool IsCurrentCandidate(int32_t index) { return false; }
  virtual void SetZoom(int32_t mode, double factor, double fit_height, double fit_width,
                       bool compute_fit_visible) {}
  virtual void SetPageDisplayMode(int32_t mode, int32_t columns) {}
  virtual void GoToPosition(int32_t page, float x, float y) {}
  virtual void GoToDest(const CPDF_Dest& dest) {}
  virtual void GoToPage(int32_t index, bool fit_visible) {}
  virtual void SetRotation(int32_t rotation) {}
  virtual void ScrollToX(int32_t x) {}
  virtual void ScrollToY(int32_t y, bool page_steps, bool keep_page) {}
  virtual void ScrollBy(int32_t dx, int32_t dy, bool keep_page) {}
  virtual void SetReverseView(bool on) {}
  virtual void OnViewSizeChanged(int32_t width, int32_t height) {}
  virtual void SetFirstVisiblePage(int32_t index) {}
  virtual void SetCurrentPage(int32_t index) {}
  virtual void RefitVisible(int32_t page) {}
  virtual int32_t GetPageAtOffset(int32_t y) { return 0; }
  virtual void ClearViewHistory() {}
  virtual void PushViewHistory() {}
  virtual void GoBack() {}
  virtual void GoForward() {}
  virtual bool CanGoBack() { return false; }
  virtual bool CanGoForward() { return false; }
  virtual bool CompareViewStates(const CReader_CompactViewState* a,
                                 const CReader_CompactViewState* b) {
    return false;
  }
  // Returns an owned snapshot; free it with FreeViewState. Null when the
  // layout keeps no history.
  virtual CReader_CompactViewState* SaveViewState() { return nullptr; }
  virtual void FreeViewState(CReader_CompactViewState* state) {}
  virtual void RestoreViewState(const CReader_CompactViewState* state) {}
  virtual void OnPageCountChanged() {}
  virtual void OnCoverPageChanged() {}
  // The pages that may lie within the view rows [top, bottom) of view
  // pixels, as the index range [first, last]: every page outside it lies
  // wholly above or below them. The default answers every page.
  virtual void GetPagesNear(int32_t top, int32_t bottom, int32_t page_count, int32_t& first,
                            int32_t& last) {
    first = 0;
    last = page_count - 1;
  }
};

// A layout that keeps its content size and scroll position as it lays the
// pages out and answers them as they are: the program's own layouts derive
// from it, and only the slots above decide what a caller sees.
class CReader_LaidOutLayout : public CReader_CompactLayout {
 public:
  int32_t GetContentWidth() override { return contentWidth_; }
  int32_t GetContentHeight() override { return contentHeight_; }
  int32_t GetScrollX() override { return scrollX_; }
  int32_t GetScrollY() override { return scrollY_; }

 protected:
  int32_t scrollX_ = 0;
  int32_t scrollY_ = 0;
  int32_t contentWidth_ = 0;
  int32_t contentHeight_ = 0;
};

#endif  // APP_CORE_LAYOUT_CREADER_COMPACTLAYOUT_H_
