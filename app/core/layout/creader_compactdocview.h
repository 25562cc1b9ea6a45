// The page layout engine of one document view: it lays the pages out in a
// window-sized view, keeps zoom, rotation, display mode, scroll position and
// the view history, and answers where each page lies. It owns no window:
// its owner gives it the view size and turns scroll bars, keys and commands
// into its operations. Coordinates are view pixels, (0, 0) at the top-left,
// y down. The layout decisions belong to a layout object chosen at creation
// (0: CReader_PageLayout, 1: CReader_ThumbnailLayout).
//
// Threads: everything runs on the UI thread except MeasurePageSizes, which
// the owner may run on a worker while the UI thread keeps using the engine;
// it reads only the source's document and writes only the array it is
// given, which the UI thread then hands to ApplyPageSizes. The operations
// that replace or re-measure page records (ReloadPages(true), SetRotation,
// SetViewParams, ApplyPageSizes, MeasurePages) require that no measurement
// runs: the owner stops (StopMeasuring(true)) and joins its worker first.
#ifndef APP_CORE_LAYOUT_CREADER_COMPACTDOCVIEW_H_
#define APP_CORE_LAYOUT_CREADER_COMPACTDOCVIEW_H_

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/core/layout/creader_compactlayout.h"
#include "app/core/layout/creader_compactviewparams.h"
#include "app/core/layout/creader_timedpause.h"
#include "base/ckl_rect.h"

class CKL_Bitmap;
class CKL_BitmapDevice;
class CKL_Matrix;
class CKL_RenderDevice;
class CPDF_RenderLayerList;
class CPDF_StepRenderer;
class CReader_CompactRenderTask;
class CPDF_Dest;
class CPDF_Document;
class CPDF_Page;
class CPDF_RenderSettings;
class CReader_CompactDocSource;
class CReader_CompactDocView;
class CReader_SpareBuffer;
class CReader_CompactViewListener;

// A page's content box in display pixels at zoom 1 (y down), with its
// top-left in page space.
struct CReader_ContentBox {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  float pageX = 0;
  float pageY = 0;
  double Width() const { return right - left; }
};

// A page's size in points (after UserUnit).
struct CReader_PageSize {
  float width = 0;
  float height = 0;
};

class CReader_CompactPage {
 public:
  CReader_CompactPage(CReader_CompactDocView* engine, int32_t index);
  virtual ~CReader_CompactPage();
  CReader_CompactPage(const CReader_CompactPage&) = delete;
  CReader_CompactPage& operator=(const CReader_CompactPage&) = delete;

  // The page rectangle in view pixels; with refresh it is first re-read from
  // the layout.
  virtual KL_RECT GetRect(bool refresh);
  virtual bool IsVisible() { return visible_; }
  virtual int32_t GetIndex() { return index_; }
  virtual KL_RECT GetCellRect();

  // Displayed size at zoom 1 (follows the view rotation) and the size in
  // points. A page whose measurement the engine put off is measured here,
  // on first read (UI thread).
  int32_t DisplayWidth() const {
    MeasureIfPending();
    return displayWidth_;
  }
  int32_t DisplayHeight() const {
    MeasureIfPending();
    return displayHeight_;
  }
  CReader_PageSize PointSize() const {
    MeasureIfPending();
    return {pointWidth_, pointHeight_};
  }
  void SetPointSize(const CReader_PageSize& size);
  // Recomputes the pixel sizes from the point size, the rotation and the
  // resolutions.
  void UpdatePixelSize(int32_t rotation, int32_t dpi_x, int32_t dpi_y);
  void SetVisible(bool visible) { visible_ = visible; }

  // The content box (page space), measured by the rendering; until then not
  // measured and not found.
  void SetContentBox(const CReader_ContentBox& box, bool found) {
    contentBox_ = box;
    contentMeasured_ = true;
    contentFound_ = found;
  }
  void ClearContentBox() { contentMeasured_ = contentFound_ = false; }
  bool ContentMeasured() const { return contentMeasured_; }
  bool ContentFound() const { return contentFound_; }
  const CReader_ContentBox& ContentBox() const { return contentBox_; }

  // Rendering: the render tasks of the current frame (borrowed, until the
  // next frame or the page leaves the view) and the page's render state
  // (0 pending, 2 finished, else what the last step returned).
  int32_t TaskCount() const { return static_cast<int32_t>(tasks_.size()); }
  const CReader_CompactRenderTask* TaskAt(int32_t index) const { return tasks_[index].get(); }
  int32_t RenderState() const { return renderState_; }

 private:
  friend class CReader_CompactDocView;

  void MeasureIfPending() const;

  int32_t displayHeight_ = 0;
  int32_t displayWidth_ = 0;
  float pointWidth_ = 0;
  float pointHeight_ = 0;
  int32_t index_;
  bool visible_ = false;
  CReader_CompactDocView* engine_;
  KL_RECT rect_{};
  // The last frame did not read rect_: the page lay far from the view. The
  // next read takes it from the layout.
  bool rectUnread_ = false;
  CReader_ContentBox contentBox_;
  bool contentMeasured_ = false;
  bool contentFound_ = false;
  // The sizes are the engine's put-off measurement's, not measured yet.
  bool pending_ = false;
  // Borrowed from the source, asked for on first need.
  CPDF_Page* pdfPage_ = nullptr;
  CReader_TimedPause pause_;
  std::vector<std::unique_ptr<CReader_CompactRenderTask>> tasks_;
  int32_t renderState_ = 0;
};

class CReader_CompactDocView {
 public:
  CReader_CompactDocView(CReader_CompactDocSource* source, int32_t layout_mode, bool uniform_sizes,
                         int32_t uniform_threshold);
  virtual ~CReader_CompactDocView();
  CReader_CompactDocView(const CReader_CompactDocView&) = delete;
  CReader_CompactDocView& operator=(const CReader_CompactDocView&) = delete;

  virtual void Release();
  virtual void SetViewSize(int32_t width, int32_t height);
  // Makes the first frame's back buffer now, for the view's size, and
  // faults its memory in on a thread beside the work before that frame,
  // filling it there with the listener's background colour when it names
  // one. Nothing once a frame has begun.
  void PrepareFirstFrame();
  virtual void SetResolution(int32_t dpi_x, int32_t dpi_y);
  // Requires that no measurement runs.
  virtual void SetViewParams(const CReader_CompactViewParams& params);
  // Rendering (the frame renderer's): the view bitmap and one render step.
  virtual CKL_Bitmap* GetViewBitmap(bool progressive);
  virtual bool ContinueRendering();
  virtual int32_t CountPages();
  // Borrowed: lives until ReloadPages(true) or the engine's end; null outside
  // 0 .. CountPages() - 1.
  virtual CReader_CompactPage* GetPage(int32_t index);
  virtual int32_t GetContentWidth();
  virtual int32_t GetContentHeight();
  virtual int32_t GetScrollX();
  virtual int32_t GetScrollY();
  virtual void ScrollToX(int32_t x);
  virtual void ScrollToY(int32_t y, bool page_steps, bool keep_page);
  virtual void ScrollBy(int32_t dx, int32_t dy, bool keep_page);
  virtual void GoToPosition(int32_t page, float x, float y);
  virtual void GoToDest(const CPDF_Dest& dest);
  virtual void GoToPage(int32_t index, bool fit_visible);
  virtual void SetZoom(int32_t mode, double factor, double fit_height, double fit_width,
                       bool compute_fit_visible);
  virtual int32_t GetZoomMode();
  virtual double GetZoom();
  // Re-measures the pages: requires that no measurement runs.
  virtual void SetRotation(int32_t rotation);
  virtual int32_t GetRotation();
  virtual void SetPageDisplayMode(int32_t mode, int32_t columns);
  virtual int32_t GetPageDisplayMode();
  virtual int32_t GetColumnCount();
  virtual void SetCheckerBackground(bool on);
  virtual bool GetCheckerBackground();
  virtual void SetDrawAnnotations(bool on);
  virtual int32_t GetCurrentPage();
  virtual void RefitVisible(int32_t page);
  virtual int32_t GetPageAtOffset(int32_t y);
  // Borrowed: the owner may change its colours.
  virtual CPDF_RenderSettings* GetRenderOptions();
  virtual void SetUseBackgroundColor(bool on);
  virtual void ClearViewHistory();
  virtual void PushViewHistory();
  virtual void GoBack();
  virtual void GoForward();
  virtual bool CanGoBack();
  virtual bool CanGoForward();
  // Returns an owned snapshot; free it with FreeViewState.
  virtual CReader_CompactViewState* SaveViewState();
  virtual void FreeViewState(CReader_CompactViewState* state);
  virtual bool CompareViewStates(const CReader_CompactViewState* a,
                                 const CReader_CompactViewState* b);
  virtual void RestoreViewState(const CReader_CompactViewState* state);
  virtual void SetPageGaps(int32_t h, int32_t v);
  virtual void SetMargins(int32_t x, int32_t y);
  virtual void SetFitColumnGap(int32_t gap);
  virtual void SetCoverPage(bool on);
  virtual bool GetCoverPage();
  virtual void SetReverseView(bool on);
  virtual bool GetReverseView();
  // Borrowed: must outlive the engine or be replaced.
  virtual void SetListener(CReader_CompactViewListener* listener);
  virtual void Reserved() {}
  virtual void Invalidate();
  // With discard: requires that no measurement runs.
  virtual void ReloadPages(bool discard);
  virtual CReader_CompactPage* ResetPageContentBox(int32_t index);
  // Measures every page on the calling (UI) thread; requires that no other
  // measurement runs. Stops before the next page once StopMeasuring(true).
  virtual void MeasurePages();
  // Thread-safe: read before each page of a measurement.
  virtual void StopMeasuring(bool stop);

  // The size of pages 0 .. count - 1 of a PDF document in points, read from
  // the document only: safe on a worker thread while the UI thread uses the
  // engine. The owner takes the document (the source's GetPDFDocument) and
  // the count (CountPages) on the UI thread; a dynamic XFA form or a source
  // with a size provider is measured on the UI thread (MeasurePages). Stops
  // before the next page once StopMeasuring(true) and answers false then
  // (`sizes` holds the pages measured so far).
  bool MeasurePageSizes(CPDF_Document* document, int32_t count,
                        std::vector<CReader_PageSize>& sizes) const;
  // The size of a page of a PDF document: its page box times its own
  // UserUnit; 0 x 0 when it cannot be read.
  static CReader_PageSize MeasurePdfPageSize(CPDF_Document* document, int32_t index);
  // Applies sizes measured by MeasurePageSizes (UI thread, no measurement
  // running); pages past the array keep their sizes.
  void ApplyPageSizes(const std::vector<CReader_PageSize>& sizes);
  // The size of one page in points: the XFA page, the size provider, else
  // the page dictionary's page box times its own UserUnit; 0 x 0 when it
  // cannot be read.
  CReader_PageSize MeasureSize(int32_t index) const;

  // For the layouts.
  CReader_CompactViewParams& Params() { return params_; }
  int32_t ViewWidth() const { return viewRect_.right; }
  int32_t ViewHeight() const { return viewRect_.bottom; }
  int32_t DpiX() const { return dpiX_; }
  int32_t DpiY() const { return dpiY_; }
  CReader_CompactDocSource* Source() const { return source_; }
  CReader_CompactViewListener* Listener() const { return listener_; }
  CReader_CompactLayout* Layout() const { return layout_.get(); }
  void SetCurrentPageIndex(int32_t index) { current_ = index; }
  // Frame state, read by the frame renderer.
  void InvalidateFully();
  void NotifyScrolled(int32_t dx, int32_t dy);
  bool FrameOutOfDate() const { return frameOutOfDate_; }
  bool FullInvalidation() const { return fullInvalidation_; }
  // The content box of a page, measured once by rendering the page at zoom
  // 1 (until ResetPageContentBox; a box set through the page record counts
  // as measured): false when the page has none.
  virtual bool GetPageContentBox(int32_t index, CReader_ContentBox& box);

  // Rendering steps take at most this long per page (milliseconds).
  static constexpr uint32_t kStepLimit = 100;

 protected:
  // Starts a task's progressive renderer on what it draws; a separate step
  // so that tests can make a task fail.
  virtual void BeginTaskRenderer(CPDF_StepRenderer* renderer, CPDF_RenderLayerList* context,
                                 CKL_RenderDevice* device, IKL_PauseCheck* pause);

 private:
  friend class CReader_CompactPage;

  // Frame rendering.
  bool BeginFrame();
  void UpdateVisiblePages();
  void BuildTasks(CReader_CompactPage* page);
  void DropTasks(CReader_CompactPage* page);
  void DropAllTasks();
  void RunPageStep(CReader_CompactPage* page);
  int32_t RunPageTasks(CReader_CompactPage* page);
  int32_t RunXfaTasks(CReader_CompactPage* page);
  int32_t RunPdfTasks(CReader_CompactPage* page);
  bool StartPdfTask(CReader_CompactPage* page, CReader_CompactRenderTask* task);
  void CopyToBackBuffer(const CReader_CompactRenderTask* task);
  void DrawCheckerboard(CKL_Bitmap* bitmap, int32_t task_left, int32_t task_top, int32_t page_left,
                        int32_t page_top);
  uint32_t PageBackground() const;
  CPDF_Page* PdfPageOf(CReader_CompactPage* page);
  void MeasureContentBox(CReader_CompactPage* page);

  int32_t QueryPageCount();
  void MeasureInitial();
  void UpdateAllPixelSizes();
  void EnsurePages();
  // The thumbnail layout reads a page's size only for the page's own
  // rectangle, so its engine puts the measurement of every page off until
  // the page's size is first read: false when the measurement must run now
  // (another layout, an XFA form, a size provider, a stop asked for).
  bool PutOffMeasuring();
  void MeasurePendingPage(CReader_CompactPage* page);

  std::unique_ptr<CPDF_RenderSettings> renderOptions_;
  std::vector<std::unique_ptr<CReader_CompactPage>> pages_;
  int32_t pageCount_ = 0;
  KL_RECT viewRect_{};
  int32_t current_ = 0;
  bool uniformSizes_;
  int32_t uniformThreshold_;
  mutable std::atomic<bool> stopMeasuring_{false};
  bool frameOutOfDate_ = true;
  bool fullInvalidation_ = true;
  bool scrolled_ = false;
  int32_t previousFrameX_ = 0;
  int32_t previousFrameY_ = 0;
  std::unique_ptr<CKL_Bitmap> backBuffer_;
  std::unique_ptr<CReader_SpareBuffer> spareBuffer_;
  bool frameBegun_ = false;
  std::unique_ptr<CKL_BitmapDevice> backDevice_;
  std::unique_ptr<CKL_Bitmap> previousFrame_;
  // The finished back buffer is the previous frame (previousFrame_ null).
  bool previousFrameIsBackBuffer_ = false;
  std::unique_ptr<CKL_Bitmap> checkerTile_;
  int32_t pendingCount_ = 0;
  // The pages the last frame found near the view ([first, last], empty when
  // last < first): the only ones it may show.
  int32_t nearFirst_ = 0;
  int32_t nearLast_ = -1;
  bool frameDone_ = true;
  // A page of the frame whose rendering failed: the frame is not reused, so
  // the next frame renders that page again.
  bool frameFailed_ = false;
  CReader_CompactViewParams params_;
  std::unique_ptr<CReader_CompactLayout> layout_;
  // A measurement put off (PutOffMeasuring): pages 0 .. count - 1 not read
  // since are measured on first read, from the document and with the pixel
  // basis the measurement would have used. A page's size depends only on
  // the document's objects, so it reads the same later while no object has
  // been edited since (`edits`, the process's edit count). measuredAlike:
  // every page measured since was measured that way (none took sizes from
  // another measurement).
  struct PutOff {
    bool active = false;
    bool measuredAlike = true;
    uint64_t edits = 0;
    CPDF_Document* document = nullptr;
    int32_t count = 0;
    int32_t rotation = 0;
    int32_t dpiX = 96;
    int32_t dpiY = 96;
  };
  bool putsOffMeasuring_ = false;
  PutOff putOff_;
  CReader_CompactDocSource* source_;
  CReader_CompactViewListener* listener_ = nullptr;
  int32_t dpiX_ = 96;
  int32_t dpiY_ = 96;
};

// Returns an owned engine; release it with Release. Null when allocation
// fails.
CReader_CompactDocView* Reader_CreateCompactDocView(CReader_CompactDocSource* source,
                                                    int32_t layout_mode, bool uniform_sizes,
                                                    int32_t uniform_threshold);

#endif  // APP_CORE_LAYOUT_CREADER_COMPACTDOCVIEW_H_
