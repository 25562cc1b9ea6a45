// CPDF_TVPreview: the page window of a document view. It owns the layout
// and rendering engine and drives it: hands it the window size, the
// display preferences and the navigation requests, runs its render steps
// on a timer, and paints its view bitmap with everything drawn over the
// pages (selection, annotations, guides, the tool's feedback). It keeps one
// page slot per page, fires the page visibility, open and close events,
// measures large documents on a worker thread, and keeps its scroll bars
// in step. For the object model it is the page window of the view
// (IReader_PageWindow), whose regions are the page slots.
//
// Life: construct, AttachView, CreatePageWindow (the engine is made in
// WM_CREATE), then the first navigation lays it out; painting and zoom
// changes wait for that. Deleting the object closes the shown page, waits
// for a running measurement and destroys the window.
//
// Threads: the UI thread only, except the measuring worker, which reads
// the document's page sizes into the window's own array; the UI thread
// takes them on WM_USER+35.
#ifndef SHELL_VIEW_CPDF_TVPREVIEW_H_
#define SHELL_VIEW_CPDF_TVPREVIEW_H_

#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "app/chrome/views/creader_wnd.h"
#include "app/objects/document/ireader_pagewindow.h"
#include "base/ckl_rect.h"
#include "shell/view/cpdf_tvpreview_input.h"

class CKL_Bitmap;
class CPDF_Document;
class CReader_DocumentAccessible;
class CReader_HintLabel;
class CPDF_OCContext;
class CPDF_TVPageSlot;
class CPDF_TVPreviewDocListener;
class CReader_InputPanel;
class CPDF_TVPreviewListener;
class CPDF_TVPreviewOwner;
class CReader_App;
class CReader_CompactDocView;
class CReader_CompactPage;
class CReader_CompactViewState;
class CReader_Document;
class CReader_Page;
class CReader_PagePreview;
class CReader_PagePreviewWnd;
struct CReader_PageSize;

// The view position GetViewState reports.
struct CPDF_TVViewState {
  int32_t page = 0;
  float x = 0;
  float y = 0;
  int32_t zoom_mode = 0;
  double zoom = 0;
  int32_t facing = 0;
  int32_t display_mode = 0;
};

class CPDF_TVPreview : public CReader_Wnd, public IReader_PageWindow {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // Messages of the page window.
  static constexpr UINT kMsgCurrentPage = WM_USER + 1;     // to the owner view
  static constexpr UINT kMsgPageEvents = WM_USER + 24;     // 0x418
  static constexpr UINT kMsgAnnouncePage = WM_USER + 30;   // 0x41E
  static constexpr UINT kMsgMeasuringDone = WM_USER + 35;  // 0x423
  // Private: ends a page deletion the document did not report as done.
  static constexpr UINT kMsgFinishDeletion = WM_USER + 36;
  // Timers.
  enum : UINT_PTR {
    kTimerAutoScroll = 0,
    kTimerHistory = 2,
    kTimerRender = 9,
    kTimerPageDuration = 10,
    kTimerHandNext = 11,
    kTimerHandPrevious = 12,
    kTimerRenderDone = 13,
    kTimerMeasure = 14,
    kTimerHover = 15,
    kTimerPageLinks = 16,
  };
  // The style the page display view gives the page window.
  static constexpr DWORD kPageWindowStyle = 0x50018000;
  // Commands posted to the owner view.
  static constexpr UINT kCmdNextPage = 2215;
  static constexpr UINT kCmdPreviousPage = 2214;
  // Zoom limits and presets.
  static constexpr double kMinZoom = 0.0833;
  static constexpr double kMaxZoom = 64.0;
  static constexpr double kZoomPresets[19] = {0.0833, 0.125, 0.25, 0.3333, 0.5, 0.6667, 0.75,
                                              1.0,    1.25,  1.5,  2.0,    3.0, 4.0,    6.0,
                                              8.0,    12.0,  16.0, 32.0,   64.0};

  CPDF_TVPreview();
  ~CPDF_TVPreview() override;

  // Creation and attachment. Borrowed: the owner outlives the window.
  void AttachView(CPDF_TVPreviewOwner* owner);
  // The child window "Reader" of `parent`.
  BOOL CreatePageWindow(FwWnd* parent, const RECT& rect, UINT id);

  // Queries.
  int32_t GetPageCount() override;
  CPDF_Document* GetPDFDocument();
  CReader_Document* GetAppDocument();
  CReader_Page* GetAppPage(int32_t index);
  // Made on demand; null outside the pages or while the document closes.
  // Borrowed: valid until the pages are edited or the window goes.
  CPDF_TVPageSlot* GetPageSlot(int32_t index);
  CReader_PageView* GetPageView(int32_t index);
  KL_RECT GetPageRect(int32_t index);
  // -1 when no shown page holds the point.
  int32_t GetPageAt(int32_t x, int32_t y);
  HWND GetNotifyParent();
  void InvalidateAnnotations(const char* subtype);
  // Borrowed: the engine, null before creation.
  CReader_CompactDocView* GetEngine() const { return engine_; }
  CPDF_TVPreviewOwner* GetOwner() const { return owner_; }
  bool IsLaidOut() const { return laid_out_ != 0; }
  bool IsRendering() const { return rendering_ != 0; }
  // True from the start of the measuring thread until its result is taken.
  bool IsMeasuring() const { return measuring_thread_ != nullptr; }
  int32_t GetCurrentPageIndex() const { return current_page_; }
  int32_t GetLineStepX() const { return line_step_x_; }
  int32_t GetLineStepY() const { return line_step_y_; }
  // Borrowed: the scroll page tip, null until the first thumb drag.
  // Borrowed: the page preview window of the thumb drag, null before the
  // first drag.
  CReader_PagePreviewWnd* GetScrollPageTip() const;

  // Configuration.
  void SetDisplayMode(int32_t mode);
  void SetReverseView(int32_t on);
  void SetCheckerBackground(int32_t on);
  void SetClearType(int32_t on);
  void SetRotation(int32_t rotation);
  void ApplyDocumentColors(int32_t replace, int32_t custom, int32_t two_color, COLORREF foreground,
                           COLORREF background);
  void ApplyPageGaps(int32_t margin, int32_t custom);
  void ApplyFacingColumns(int32_t count);
  void ApplyDisplayPreferences();
  void OnDisplayPreferencesChanged(int32_t old_columns, int32_t old_margin);
  void UpdateAccessibilityMode();
  void SetPaneSynchronisation(int32_t on) { pane_sync_ = on; }
  void SetScrollBarsShown(int32_t on) { scroll_bars_shown_ = on; }
  void SetNoHistory(int32_t on) { no_history_ = on; }
  // Full screen entered: the next navigation plays from a blank screen.
  void OnEnterFullScreen();

  // Navigation.
  void SetPageAndScroll(int32_t page, int32_t fit_visible);
  void GoToPosition(int32_t page, float x, float y) override;
  // `dest` borrowed for the call.
  void GoToDest(CPDF_Array* dest);
  int32_t SetZoom(int32_t mode, double factor);
  int32_t SetZoomAt(int32_t mode, double factor, double fit_height, double fit_width);
  int32_t ZoomIn();
  int32_t ZoomOut();
  void RotateClockwise();
  void RotateCounterClockwise();
  int32_t GetTurnedRotation(int32_t direction);
  void GoBack();
  void GoForward();
  void ClearViewHistory();
  void SetDisplayModeKeepPosition(int32_t mode);
  void CenterPagePoint(int32_t page, float x, float y) override;
  void ScrollToShow(int32_t centre_x, int32_t centre_y, int32_t x, int32_t y);
  // Answers the distance actually moved.
  POINT ScrollByDelta(int32_t dx, int32_t dy, int32_t keep_page);
  void ScrollToX(int32_t x);
  void ScrollToY(int32_t y, int32_t keep_page);
  void ReloadPageSlots();
  void InvalidateEngine();
  int32_t RemovePageObject(void* object, int32_t kind);
  // False (nothing written) without a laid-out document.
  bool GetViewState(CPDF_TVViewState* out);
  CKL_FloatRect GetVisiblePageRect(int32_t page);
  bool GetVisiblePageOrigin(int32_t page, float* x, float* y);

  // Page edits reported by the document.
  void OnPagesInserted(int32_t first, int32_t count);
  void OnPagesDeleted(int32_t first, int32_t count);
  void OnPagesReplaced(int32_t first, int32_t count);
  void OnPagesSwapped(int32_t a, int32_t b);
  void ForgetButtonPages();

  // Scroll bars and input.
  void UpdateScrollBars();
  virtual void PageDown();
  virtual void PageUp();
  // 1 when the key scrolled.
  int32_t HandleScrollKey(UINT key);
  // The last step of the wheel routing; answers 1 (handled).
  int32_t OnWheelDefault(UINT flags, short delta, int32_t x, int32_t y);

  // Page input services (tools, the rulers and the object model use them).
  // Null unless text links are checked and a page lies under the point.
  // Borrowed: valid until the page's links are searched again.
  // While a mouse move is routed, a page whose text was not searched since
  // its last change answers null and is searched when the thread is next
  // idle, after what is drawn is shown; a move is then replayed at the
  // pointer when it lies on a link.
  CPDF_TVLinkRecord* HitTestLink(int32_t x, int32_t y);
  void UpdatePageLinks(int32_t page);
  // False without a laid-out page of that index.
  bool WindowToPagePoint(int32_t page, int32_t x, int32_t y, float* page_x, float* page_y);
  bool PagePointToWindow(int32_t page, float page_x, float page_y, POINT* out);
  int32_t HitTestGuide(int32_t x, int32_t y);
  // 1 when a guide lay under the point and its drag began.
  int32_t BeginGuideDrag(int32_t x, int32_t y) override;
  void DragGuide(int32_t x, int32_t y);
  void EndGuideDrag(int32_t x, int32_t y);
  void CancelGuideDrag();
  void DeleteSelectedGuide();
  // The new guide's index, or -1.
  int32_t DropVerticalGuide(int32_t x);
  int32_t DropHorizontalGuide(int32_t y);
  void ResetGuideState();
  int32_t GetGuidePage() const { return input_.guide.page; }
  const CPDF_TVGuideState& GetGuideState() const { return input_.guide; }
  // 1 when the key was the space bar and was handled.
  int32_t HandleSpaceKey(UINT key, bool down);
  int32_t OnKeyDownDefault(UINT key, UINT flags);
  int32_t IsTemporaryHand() override { return input_.temporary_hand; }
  // The word under the cursor kept for the next paint (empty for none).
  const CPDF_TVWordUnderCursor& GetWordUnderCursor() const { return input_.word; }
  // The middle-button marker and the automatic scroller.
  bool IsMarkerShown() const { return input_.marker && !input_.marker->IsEmpty(); }
  // Invalidates and empties the marker and stops the scroller.
  void HideMarker();
  // Borrowed: null until first used.
  CReader_BitmapMarker* GetMarker() const { return input_.marker.get(); }
  // Made on first use.
  CPDF_AutoScroll* GetAutoScroller();
  int32_t StopAutoScroller();
  int32_t ReverseAutoScroller();
  bool IsAutoScrollerRunning() const { return input_.autoscroll && input_.autoscroll->IsRunning(); }
  // The page-size tip, null until first shown.
  HWND GetSizeTip() const;

  // Painting helpers, also used by the page transition.
  void DrawPageOverlays(HDC dc);
  // Draws the word under the cursor kept by the last mouse move, once.
  void DrawWordUnderCursor(HDC dc);
  void DrawGuides(HDC dc, CPDF_TVPageSlot* slot);
  void PlayPageTransition(int32_t page);

  // IReader_PageWindow.
  CReader_PageRegion* GetRegion(int32_t page_index) override;
  CReader_PageView* GetRegionPageView(int32_t page_index) override;
  void* GetRegionData(CReader_PageRegion* region) override;
  bool GetRegionGeometry(CReader_PageRegion* region, CReader_RegionGeometry& out) override;
  KL_RECT GetRegionRect(CReader_PageRegion* region) override;
  void GetPagesNear(int32_t top, int32_t bottom, int32_t& first, int32_t& last) override;
  KL_RECT GetRegionCell(CReader_PageRegion* region) override;
  void AddHighlightRect(CReader_PageRegion* region, const KL_RECT& rect) override;
  void RemoveHighlightRect(CReader_PageRegion* region, const KL_RECT& rect) override;
  bool HighlightPageRects(CReader_PageRegion* region, const std::vector<CKL_FloatRect>& rects,
                          bool add) override;
  void PaintHighlightRects(CReader_PageRegion* region, HDC dc,
                           const std::vector<CKL_FloatRect>& rects) override;
  HWND GetWindowHandle() override { return m_hWnd; }
  KL_RECT GetClientRect() override;
  void InvalidateRect(const KL_RECT& rect, int32_t erase) override;
  void InvalidateRects(const std::vector<KL_RECT>& rects, int32_t erase) override;
  CReader_DocView* GetDocView() override;
  // Borrowed: an IReader_InputPanel, while the window exists.
  void* GetPenInputPanel() override;
  int32_t IsBusy() override { return 0; }
  void* GetOCContext() override;
  int32_t IsDisplayModeTwo() override;
  int32_t OnXFAPageChange(void* xfa_page, int32_t kind) override;
  int32_t GetAccessibilityMode() override { return per_page_accessibility_; }
  int32_t ZoomStep(int32_t in) override { return in ? ZoomIn() : ZoomOut(); }
  void* FindWebLinkAt(int32_t x, int32_t y) override;
  int32_t OpenWebLink(void* record) override;
  int32_t IsDraggingGuide() override { return input_.guide.kind != CPDF_TVGuideState::kNone; }
  void MoveGuideDrag(int32_t x, int32_t y) override { DragGuide(x, y); }
  void DropGuide(int32_t x, int32_t y) override;
  int32_t IsOverGuide(int32_t x, int32_t y) override { return HitTestGuide(x, y) != 0; }
  int32_t GetRotation() override;
  int32_t GetPageLayout() override;
  int32_t IsReverseOrder() override;
  int32_t GetCurrentPage() override;
  int32_t Relayout() override;
  int32_t HasLayout() override { return laid_out_; }
  int32_t GetZoomMode() override;
  double GetZoom() override;
  void SetPendingViewState(int32_t mode, float zoom, int32_t x, int32_t y) override;
  int32_t SetZoom(int32_t kind, float factor, int32_t x, int32_t y) override;
  POINT ScrollBy(int32_t dx, int32_t dy) override { return ScrollByDelta(dx, dy, 1); }
  int32_t ScrollPointTo(int32_t window_x, int32_t window_y, int32_t content_x,
                        int32_t content_y) override;
  void SetPosition(int32_t kind) override { SetDisplayMode(kind); }
  int32_t PreviousPage() override;
  int32_t NextPage() override;
  void GoToDestination(int32_t page_index, CPDF_Array* dest) override;
  void InsertPagesIntoLayout(int32_t index, int32_t count) override;
  void RemovePagesFromLayout(int32_t index, int32_t count) override;
  void ReplacePagesInLayout(int32_t index, int32_t count) override;
  void ReloadPageInLayout(int32_t index) override;
  void SwapPagesInLayout(int32_t a, int32_t b) override;
  // The view position kept over an insertion that keeps it.
  void SavePosition() override;
  void RestorePosition() override;
  void ResetPageRendering(int32_t page_index) override;

  // Engine events (the listener forwards them).
  void OnFillBackground(CKL_Bitmap* bitmap);
  // The colour OnFillBackground fills the view with.
  uint32_t BackgroundArgb() const;
  void OnDrawPageFrame(CKL_Bitmap* bitmap, CReader_CompactPage* page);
  void OnPageVisibilityChanged(CReader_CompactPage* page, bool visible);
  void OnLayoutReady();
  void OnRenderComplete();
  void OnViewAdjusted();
  void OnPageFlipped(int32_t page);

 protected:
  // Window messages.
  int OnCreate(CREATESTRUCTW* cs) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(HDC dc) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnTimer(UINT_PTR id) override;
  void OnHScroll(UINT code, UINT pos, FwWnd* scroll_bar) override;
  void OnVScroll(UINT code, UINT pos, FwWnd* scroll_bar) override;
  BOOL OnMouseWheel(UINT flags, short delta, POINT screen) override;
  void OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
  void OnKeyUp(UINT vk, UINT repeat, UINT flags) override;
  void OnChar(UINT ch, UINT repeat, UINT flags) override;
  void OnSysKeyDown(UINT vk, UINT repeat, UINT flags) override;
  void OnLButtonDown(UINT flags, POINT point) override;
  void OnLButtonUp(UINT flags, POINT point) override;
  void OnLButtonDblClk(UINT flags, POINT point) override;
  void OnRButtonDown(UINT flags, POINT point) override;
  void OnRButtonUp(UINT flags, POINT point) override;
  void OnRButtonDblClk(UINT flags, POINT point) override;
  void OnMButtonDown(UINT flags, POINT point) override;
  void OnMouseMove(UINT flags, POINT point) override;
  void OnSetFocus(FwWnd* old) override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  // The input panel sees what the handlers leave before the default.
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDestroy() override;
  // The document's accessible object for the client area.
  LRESULT OnGetObject(DWORD flags, LONG object_id) override;

 private:
  friend class CPDF_TVPreviewDocListener;
  friend class CPDF_TVPreviewListener;

  // The pages the engine lays out (the document's count can lag behind
  // while a page edit is being reported).
  int32_t LayoutPageCount();
  // Deletes the slots of pages the document is about to replace or reload,
  // while their page objects still live.
  void DropSlots(int32_t first, int32_t count);
  // A page deletion runs from the document's "will delete" event to its
  // "did delete" event; the layout reloads and navigates at its end.
  void BeginPageDeletion();
  void FinishPageDeletion();

  void CreateEngine();
  void InitViewParams();
  // Page events (WM_USER+24) and the announcement (WM_USER+30).
  void UpdatePageEvents();
  void SetCurrentPage(int32_t index);
  void AnnounceCurrentPage();
  void RenderStep();
  // Measuring thread.
  void StartMeasuring();
  // Stops a running measurement and waits for it; the result is dropped.
  void StopMeasuringThread();
  void OnMeasuringDone();
  // Navigation common tail: laid out, bars, transition, repaint, report.
  void FinishNavigation(int32_t transition_page, bool send);
  void ReportCurrentPage(bool send);
  void ShowOwnScrollBars(bool show);
  void MoveHandWithPage();
  void SyncHorizontalBar(int32_t old_x, int32_t no_hover);
  void SyncVerticalBar(int32_t old_y, int32_t keep_page, int32_t no_hover);
  // Both bars after a scroll from (old_x, old_y): the bars that moved take
  // their positions and the page is painted once.
  void SyncBars(int32_t old_x, int32_t old_y, int32_t keep_page, int32_t no_hover);
  void SyncPanes(int kind, int32_t page, float x, float y, int32_t mode, double factor,
                 CPDF_Array* dest);
  void OnThumb(UINT code, int32_t track);
  // Page edits.
  void RestoreAnchor(int32_t anchor, const CKL_FloatRect& rect, int32_t fallback_page);
  void InsertPageSlots(int32_t first, int32_t count);
  void DeletePageSlots(int32_t first, int32_t count, int32_t reload);
  void ReplacePageSlots(int32_t first, int32_t count);
  void ClearPageSlotPair(int32_t a, int32_t b);
  void DeleteAllSlots();
  void ForgetButtonPagesOf(const CPDF_TVPageSlot* slot);
  bool IsDocumentReady();
  // Input routing (own file).
  int32_t RouteWheel(UINT flags, short delta, POINT screen);
  void RouteKeyDown(UINT vk, UINT repeat, UINT flags);
  void OnMouseLeaveMessage();
  void OnHoverTimer();
  void OnAutoScrollTimer();
  void UpdateSizeTip(POINT point);
  void HideSizeTip();
  bool PageLinksCurrent(int32_t page) const;
  void SearchPageLinksWhenIdle(int32_t page);
  void SearchWantedPageLinks();
  void OnPageLinksTimer();
  void ForgetWantedPageLinks();
  void DrawGuideLine(int32_t x, int32_t y, COLORREF colour);
  bool GuideLineVertical() const;
  COLORREF ThemeColor();

  CReader_CompactDocView* engine_ = nullptr;  // owned (Release)
  CReader_Document* document_ = nullptr;
  std::unique_ptr<CPDF_OCContext> oc_context_;
  std::unique_ptr<CReader_InputPanel> input_panel_;
  std::unique_ptr<std::thread> measuring_thread_;
  // Written by the measuring thread, read on the UI thread after joining.
  std::vector<CReader_PageSize> measured_sizes_;
  bool measuring_complete_ = false;
  int32_t measuring_started_ = 0;
  int32_t uniform_sizes_ = 1;
  int32_t uniform_threshold_ = 400;
  int32_t scroll_bars_shown_ = 1;
  int32_t wheel_scroll_lines_ = 3;
  int32_t page_duration_timer_ = 0;
  int32_t laid_out_ = 0;
  // The picture a paint composes before it goes to the window, kept for
  // the next paint of the same size; made at the first size, ahead of the
  // first paint when that paint will compose one.
  HBITMAP paint_bitmap_ = nullptr;
  int32_t paint_width_ = 0;
  int32_t paint_height_ = 0;
  // Not drawn into since it was made: all black.
  bool paint_bitmap_fresh_ = false;
  bool painted_ = false;
  // The paint bitmap for a client of width x height, made when there is
  // none of that size, or null when none can be made; fresh when nothing
  // has drawn into it yet (all black).
  HBITMAP PaintBitmap(HDC dc, int32_t width, int32_t height, bool* fresh);
  void FreePaintBitmap();
  // A paint composes its picture in the paint bitmap and copies the clip box
  // to the window while anyone else may draw on or read its DC; otherwise it
  // draws straight into the window, with the same pixels.
  bool PaintsThroughPicture();
  void PaintThroughPicture(HDC paint_dc, const RECT& client, const RECT& clip);
  void PaintIntoWindow(HDC paint_dc, const RECT& client);
  // Before the first paint, once laid out: that paint's buffers for the
  // client's size, made ahead.
  void PrepareFirstPaint();
  int32_t transition_state_ = 1;
  CReader_CompactViewState* saved_view_state_ = nullptr;
  int32_t view_moved_ = 0;
  int32_t no_history_ = 0;
  int32_t rendering_ = 0;
  int32_t pane_sync_ = 0;
  CReader_PageView* left_button_page_ = nullptr;
  CReader_PageView* right_button_page_ = nullptr;
  int32_t page_count_ = 0;
  int32_t current_page_ = 0;
  int32_t open_event_page_ = -1;
  std::unique_ptr<CPDF_TVPreviewListener> listener_;
  std::unique_ptr<CPDF_TVPreviewDocListener> doc_listener_;
  CReader_App* listener_app_ = nullptr;  // where doc_listener_ is registered
  std::unique_ptr<CReader_PagePreview> page_tip_;
  CPDF_TVPreviewOwner* owner_ = nullptr;
  // Made on first request; one reference held, released on destruction.
  CReader_DocumentAccessible* doc_accessible_ = nullptr;
  int32_t per_page_accessibility_ = 0;
  int32_t page_event_guard_ = 0;
  std::unique_ptr<CReader_HintLabel> size_tip_;
  int32_t line_step_x_ = 0;
  int32_t line_step_y_ = 0;
  struct PendingDeletion {
    bool inside = false;
    int32_t first = 0;
    int32_t anchor = 0;
    CKL_FloatRect rect;
  };
  bool deleting_ = false;
  PendingDeletion pending_deletion_;
  bool has_pending_deletion_ = false;
  CPDF_TVViewState saved_position_;
  bool has_saved_position_ = false;
  // Page-tip state of the current vertical thumb drag.
  bool tip_used_ = false;
  std::vector<CPDF_TVPageSlot*> slots_;  // owned
  CPDF_TVInputState input_;
};

#endif  // SHELL_VIEW_CPDF_TVPREVIEW_H_
