// The thumbnail window of the book pages panel: every page of the book as
// a thumbnail in the layout engine's thumbnail grid, with the page number
// under it, the selection tinted, and a red rectangle framing the part of
// the current page that the book view shows. Clicks and keys select
// thumbnails and move the book view; dragging the rectangle scrolls it.
#ifndef EPUB_PANELS_CEPUB_QVTHUMBNAILVIEW_H_
#define EPUB_PANELS_CEPUB_QVTHUMBNAILVIEW_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "app/chrome/views/creader_wnd.h"
#include "base/ckl_matrix.h"
#include "base/ckl_widestring.h"
#include "epub/cepub_pageindex.h"
#include "epub/layout/iepub_layoutlistener.h"

class CEPUB_LayoutEngine;
class CEPUB_PagesPanel;
class CEPUB_QVThumbnailView;
class CReader_App;

// Timers and the message that asks for a repaint shortly.
inline constexpr UINT_PTR kEpubThumbRenderTimer = 11;
inline constexpr UINT_PTR kEpubThumbHistoryTimer = 12;
inline constexpr UINT_PTR kEpubThumbRepaintTimer = 13;
inline constexpr UINT kEpubThumbRepaintMessage = WM_USER + 101;
inline constexpr int kEpubThumbWindowId = 28779;

// The scrolling window under the thumbnail window's own class name; its
// scroll bars are the window's own.
class CEPUB_QVScrollWnd : public CReader_Wnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
};

struct EPUB_ThumbnailItem {
  YS_FloatRect box{};  // the page's box in points; zero without a page handle
  int32_t boxWidth = 0;
  int32_t boxHeight = 0;
  bool hasPage = false;
  int32_t index = 0;
  CEPUB_QVThumbnailView* view = nullptr;
  bool visible = false;
  int32_t drawState = 0;  // 0 plain, 1 selected, 2 selected with the focus
  CKL_WideString label;
};

// The book's pages for the thumbnail engine, on the book's own engine
// document: every section is laid out; a book without pages opens too.
class CEPUB_ThumbnailPageIndex : public CEPUB_PageIndex {
 public:
  bool Open(YDP_HDOC document) override;
  // The page handles stay until the index goes.
  void ReleaseHandles() override {}
};

class CEPUB_ThumbnailLayoutListener : public IEPUB_LayoutListener {
 public:
  explicit CEPUB_ThumbnailLayoutListener(CEPUB_QVThumbnailView* view) : view_(view) {}
  void BeforeDraw(CKL_Bitmap*) override {}
  void AfterDraw(CKL_Bitmap*) override {}
  void FrameStarted(CKL_Bitmap* frame) override;
  void DrawPageDecoration(CKL_Bitmap* frame, CEPUB_LayoutPage* page) override;
  void PageVisibilityChanged(CEPUB_LayoutPage* page, bool visible) override;
  void CurrentPageFound(CEPUB_LayoutPage*) override {}
  void RenderingStarted() override;
  void RenderingFinished() override;
  void FitVisibleChanged(int32_t) override {}
  void CurrentPageChanged(int32_t) override {}

 private:
  CEPUB_QVThumbnailView* view_;
};

class CEPUB_QVThumbnailView : public CEPUB_QVScrollWnd {
 public:
  // document: the book's engine document (borrowed); panel: the owner.
  CEPUB_QVThumbnailView(CReader_App* app, YDP_HDOC document, CEPUB_PagesPanel* panel);
  ~CEPUB_QVThumbnailView() override;

  // The child "Pages" in parent, shown and painted.
  BOOL CreateIn(HWND parent);
  // Engine, page source and listener on the first call; resolution, size,
  // items and zoom on every call.
  void SetUp();
  bool HasEngine() const { return engine_ != nullptr; }
  // The book view is on page p: the rectangle follows.
  void SetCurrentPage(int32_t page);
  void SetRotation(int32_t rotation);

  virtual int32_t GetPageCount() const;
  virtual int32_t GetVisibleCount() const;
  virtual KL_RECT GetImageRect(int32_t index) const;
  virtual int32_t GetFirstVisibleIndex() const;
  virtual int32_t GetLastVisibleIndex() const;

  // For the listener, the probe and the tests.
  EPUB_ThumbnailItem* GetItem(int32_t index);
  CEPUB_LayoutEngine* GetEngine() const { return engine_; }
  KL_RECT GetCellRect(int32_t index) const;
  const std::vector<int32_t>& GetSelection() const { return selection_; }
  int32_t GetFocus() const { return focus_; }
  int32_t GetCurrentPage() const { return currentPage_; }
  const KL_RECT& GetViewRect() const { return viewRect_; }
  // The visible thumbnails in drawing order: from the engine's current page
  // forwards while they are visible, then backwards.
  std::vector<int32_t> VisibleItems() const;
  void RenderStep();
  // Between the engine's start and end of rendering.
  bool IsRendering() const { return rendering_; }
  void SetRendering(bool on) { rendering_ = on; }
  // Scrolls until the page's cell shows whole (or its top, when taller).
  void BringIntoView(int32_t index);

  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  int OnCreate(CREATESTRUCTW* cs) override;
  void OnDestroy() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(HDC) override { return TRUE; }
  void OnTimer(UINT_PTR id) override;
  void OnHScroll(UINT code, UINT pos, FwWnd* bar) override;
  void OnVScroll(UINT code, UINT pos, FwWnd* bar) override;
  BOOL OnMouseWheel(UINT flags, short delta, POINT screen) override;
  void OnLButtonDown(UINT flags, POINT point) override;
  // A quick second click is a click like the first.
  void OnLButtonDblClk(UINT flags, POINT point) override { OnLButtonDown(flags, point); }
  void OnMouseMove(UINT flags, POINT point) override;
  void OnLButtonUp(UINT flags, POINT point) override;
  void OnRButtonDown(UINT flags, POINT point) override;
  void OnRButtonUp(UINT flags, POINT point) override;
  BOOL OnSetCursor(FwWnd* wnd, UINT hit_test, UINT message) override;
  void OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  void RebuildItems();
  void UpdateScrollBars();
  void Scroll(int bar, UINT code, UINT pos);
  // Page points to thumbnail pixels of item i; false without a page handle.
  bool PageToThumb(int32_t index, CKL_Matrix* matrix) const;
  KL_RECT ComputeViewRect() const;
  void DrawViewRect(HDC dc, const KL_RECT& rect) const;
  void EraseViewRect();
  void DrawSelection(HDC dc);
  void DrawLabels(HDC dc);
  int32_t HitTest(POINT point) const;
  bool OnEdgeBand(POINT point) const;
  bool OnResizeCorner(POINT point) const;
  void MoveStep(POINT point);
  void ResizeStep(POINT point);
  void ClearSelection();
  bool IsSelected(int32_t index) const;
  void Select(int32_t index);
  void Deselect(int32_t index);
  void Click(UINT flags, int32_t released);
  void FinishRubberBand(POINT point);
  void GoToFocus();
  void DrawBand(POINT to);
  void Repaint();

  CEPUB_LayoutEngine* engine_ = nullptr;
  std::unique_ptr<CEPUB_ThumbnailLayoutListener> listener_;
  std::unique_ptr<CEPUB_ThumbnailPageIndex> source_;
  std::vector<std::unique_ptr<EPUB_ThumbnailItem>> items_;
  YDP_HDOC document_;
  CEPUB_PagesPanel* panel_;
  int32_t lineX_ = 0;
  int32_t lineY_ = 0;
  std::vector<int32_t> selection_;
  int32_t focus_ = -1;
  int32_t currentPage_ = 0;
  int32_t rotation_ = 0;
  KL_RECT viewRect_{};
  KL_RECT drawnViewRect_{};
  int32_t wheelLines_ = 3;
  HFONT labelFont_ = nullptr;
  bool rubberBand_ = false;
  bool moving_ = false;
  bool resizing_ = false;
  POINT lastPoint_{};
  POINT pressPoint_{};
  int32_t pressed_ = -1;
  bool leftPressed_ = false;
  bool rightPressed_ = false;
  bool erasing_ = false;
  bool refresh_ = false;
  bool rendering_ = false;
  CReader_App* app_;
};

#endif  // EPUB_PANELS_CEPUB_QVTHUMBNAILVIEW_H_
