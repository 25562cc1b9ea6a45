// The window that shows one book's pages inside its document tab: it owns
// the layout engine over the book's page index, paints the engine's frame
// and turns mouse, wheel, keys, scroll bars and timers into layout steps.
#ifndef EPUB_VIEW_CEPUB_VIEW_H_
#define EPUB_VIEW_CEPUB_VIEW_H_

#include <cstdint>
#include <memory>

#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "epub/layout/iepub_layoutlistener.h"
#include "platform/framework/fw_wnd.h"

class CEPUB_Document;
class CEPUB_LayoutEngine;
class CEPUB_View;
class CReader_App;
class CReader_Menu;

// The view state a book reopens with (zoom, kind, mode), when it has one.
struct EPUB_SavedView {
  int32_t page = 0;
  double zoom = 1.0;
  int32_t zoomKind = 4;
  int32_t pageMode = 1;
};

class CEPUB_ViewLayoutListener : public IEPUB_LayoutListener {
 public:
  explicit CEPUB_ViewLayoutListener(CEPUB_View* view) : view_(view) {}
  void BeforeDraw(CKL_Bitmap*) override {}
  void AfterDraw(CKL_Bitmap*) override {}
  void FrameStarted(CKL_Bitmap* frame) override;
  void DrawPageDecoration(CKL_Bitmap* frame, CEPUB_LayoutPage* page) override;
  void PageVisibilityChanged(CEPUB_LayoutPage*, bool) override {}
  void CurrentPageFound(CEPUB_LayoutPage*) override {}
  void RenderingStarted() override;
  void RenderingFinished() override;
  void FitVisibleChanged(int32_t) override {}
  void CurrentPageChanged(int32_t) override {}

 private:
  CEPUB_View* view_;
};

class CEPUB_View : public FwWnd {
 public:
  // Both borrowed: the book outlives its view.
  CEPUB_View(CReader_App* app, CEPUB_Document* document);
  ~CEPUB_View() override;

  // The state a new view takes when a history switch is set; null is none.
  void SetSavedView(const EPUB_SavedView* saved);
  void SetInitialPage(int32_t page) { initialPage_ = page; }
  // A child "EPUBView" of parent with both scroll bars over rect.
  bool CreateView(HWND parent, const RECT& rect);

  CEPUB_LayoutEngine* GetEngine() const { return engine_; }
  CEPUB_Document* GetDocument() const { return document_; }
  bool IsFullScreen() const { return fullScreen_; }

  // The viewing commands.
  void GoToPage(int32_t page);
  void GoToPagePoint(int32_t page, float x, float y);
  void PreviousPage();
  void NextPage();
  void FirstPage();
  void LastPage();
  void ZoomIn();
  void ZoomOut();
  void SetZoom(int32_t kind, double zoom);
  void SetPageMode(int32_t mode);
  void SetPageModeKeepColumns(int32_t mode);
  void RotateClockwise();
  void RotateCounterclockwise();
  void ToggleCoverPage();
  void PreviousView();
  void NextView();
  int32_t GetCurrentPage() const;
  int32_t GetPageCount() const;
  int32_t GetFirstVisiblePage() const;
  void GetViewPointOnPage(int32_t page, float* x, float* y) const;
  void EnterFullScreen();
  void ExitFullScreen();

  // Page points (y upwards) and window pixels. Each answers false and
  // leaves its outputs as they are when the page has no engine page.
  bool GetPageMatrix(int32_t page, CKL_Matrix* matrix);
  // Each coordinate with 0.5 added, then truncated.
  bool PageToDevice(int32_t page, float x, float y, int32_t* deviceX, int32_t* deviceY);
  // The bounding rectangle in page points of a window rectangle.
  bool DeviceRectToPage(int32_t page, int32_t left, int32_t top, int32_t right, int32_t bottom,
                        CKL_FloatRect* rect);
  // The part of the page inside the client area, in page points; empty
  // when none of it shows.
  CKL_FloatRect GetVisiblePageArea(int32_t page);
  // Brings the page point to the middle of the window, turning to the page
  // first; content that fits the window does not scroll.
  void CenterPagePoint(int32_t page, float x, float y);
  void Refresh();
  void UpdateScrollBars();
  void UpdateNavigation();
  // Invalidate and paint now.
  void Repaint();
  // Borrowed: the context menu (null when the UI manager made none).
  CReader_Menu* GetContextMenu() const { return contextMenu_; }
  // Carries out a context-menu command; false for an id it does not know.
  bool RunContextCommand(int32_t id);
  // Whether the context-menu command shows a check mark now.
  bool IsContextCommandMarked(int32_t id) const;

  // The 19 zoom steps from 0.0833 to 64.0.
  static double NextZoomStep(double zoom);
  static double PreviousZoomStep(double zoom);

 protected:
  int OnCreate(CREATESTRUCTW* cs) override;
  void OnDestroy() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(HDC dc) override;
  void OnTimer(UINT_PTR id) override;
  void OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
  void OnKeyUp(UINT vk, UINT repeat, UINT flags) override;
  void OnLButtonDown(UINT flags, POINT point) override;
  void OnLButtonUp(UINT flags, POINT point) override;
  void OnRButtonDown(UINT flags, POINT point) override;
  void OnRButtonUp(UINT flags, POINT point) override;
  void OnLButtonDblClk(UINT flags, POINT point) override;
  BOOL OnSetCursor(FwWnd* wnd, UINT hit_test, UINT message) override;
  void OnMouseMove(UINT flags, POINT point) override;
  BOOL OnMouseWheel(UINT flags, short delta, POINT screen) override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  BOOL PreTranslateMessage(MSG* msg) override;

 private:
  friend class CEPUB_ViewLayoutListener;
  void OnScroll(int bar, int code);
  void BuildContextMenu();
  // The cursor the view shows now: full screen, dragging or normal.
  void ShowCursorNow();
  void AfterInput();
  RECT ClientRect() const;

  CReader_App* app_;
  CEPUB_Document* document_;
  CEPUB_LayoutEngine* engine_ = nullptr;
  std::unique_ptr<CEPUB_ViewLayoutListener> listener_;
  std::unique_ptr<EPUB_SavedView> saved_;
  int32_t initialPage_ = 0;
  bool fullScreen_ = false;
  bool scrollBarsAllowed_ = true;
  bool dragging_ = false;
  POINT dragFrom_{};
  int32_t savedKind_ = 4;
  double savedZoom_ = 1.0;
  int32_t savedMode_ = 1;
  CReader_Menu* contextMenu_ = nullptr;
  HCURSOR normalCursor_ = nullptr;
  HCURSOR dragCursor_ = nullptr;
  HCURSOR fullScreenCursor_ = nullptr;
};

#endif  // EPUB_VIEW_CEPUB_VIEW_H_
