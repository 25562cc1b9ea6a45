// The e-book layout engine: the pages of one book on a plane with zoom,
// rotation and scroll position, and the frame bitmap of the view's size
// that its owner copies to the screen. The geometry of a mode lives in its
// layout mode object; this class holds what both modes share and carries
// frames from dirty through rendered to clean. UI thread only.
#ifndef EPUB_LAYOUT_CEPUB_LAYOUTENGINE_H_
#define EPUB_LAYOUT_CEPUB_LAYOUTENGINE_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "base/ckl_rect.h"
#include "epub/layout/cepub_layoutpage.h"
#include "epub/layout/epub_layoutparams.h"
#include "epub/layout/iepub_layoutmode.h"

class CKL_Bitmap;
class CKL_BitmapDevice;
class CPDF_RenderSettings;
class IEPUB_LayoutListener;
class IEPUB_PageSource;

// Layout modes of Create.
constexpr int32_t kEpubGridMode = 0;
constexpr int32_t kEpubThumbnailMode = 1;

// The content box of a page at zoom 1.0.
struct EPUB_ContentBox {
  bool found = false;
  KL_RECT box{};
  float originX = 0;
  float originY = 0;
};

class CEPUB_LayoutEngine {
 public:
  // Returns an owned engine over source (borrowed: it must outlive the
  // engine); release with Release. Null when memory runs out. A mode other
  // than kEpubGridMode or kEpubThumbnailMode gets no mode object and the
  // engine lays out nothing.
  static CEPUB_LayoutEngine* Create(IEPUB_PageSource* source, int32_t mode, bool uniform,
                                    int32_t threshold);

  virtual ~CEPUB_LayoutEngine();
  CEPUB_LayoutEngine(const CEPUB_LayoutEngine&) = delete;
  CEPUB_LayoutEngine& operator=(const CEPUB_LayoutEngine&) = delete;

  virtual void Release();
  virtual void SetViewSize(int32_t width, int32_t height);
  virtual void SetResolution(int32_t x, int32_t y);
  virtual void SetParams(const EPUB_LayoutParams& params);
  // Borrowed: valid until the next GetFrame or the engine's end; null when
  // the view is empty or memory ran out.
  virtual CKL_Bitmap* GetFrame(bool progressive);
  virtual bool ContinueRender();
  virtual int32_t GetPageCount() const { return pageCount_; }
  // Borrowed: valid until Reload(true) or the engine's end; null outside
  // 0..count - 1.
  virtual CEPUB_LayoutPage* GetPage(int32_t index);
  virtual int32_t GetContentWidth();
  virtual int32_t GetContentHeight();
  virtual int32_t GetScrollX();
  virtual int32_t GetScrollY();
  virtual void SetScrollX(int32_t x);
  virtual void SetScrollY(int32_t y, bool snap, bool keepRow);
  virtual void ScrollBy(int32_t dx, int32_t dy, bool keepRow);
  virtual void GoToPagePoint(int32_t page, float x, float y);
  virtual void ZoomToPagePoint(float zoom, int32_t page, float x, float y);
  virtual void GoToPage(int32_t page, bool refit);
  virtual void SetZoom(int32_t kind, double zoom, double boxHeight, double boxWidth, bool reanchor);
  virtual int32_t GetZoomKind() const { return params_.zoomKind; }
  virtual double GetZoom() const { return params_.zoom; }
  virtual void SetRotation(int32_t rotation);
  virtual int32_t GetRotation() const { return params_.rotation; }
  virtual void SetPageMode(int32_t mode, int32_t columns);
  virtual int32_t GetPageMode() const { return params_.pageMode; }
  virtual int32_t GetColumns() const { return params_.columns; }
  virtual void SetShowGrid(bool on) { params_.showGrid = on ? 1 : 0; }
  virtual bool GetShowGrid() const { return params_.showGrid != 0; }
  virtual void SetLastFlag(int32_t value) { params_.lastFlag = value; }
  virtual int32_t GetCurrentPage() const { return currentPage_; }
  virtual void UpdateFitVisible(int32_t page);
  virtual int32_t GetPageAtPosition(int32_t y);
  // Borrowed: valid while the engine lives; the owner may change it.
  virtual CPDF_RenderSettings* GetRenderSettings() { return settings_.get(); }
  virtual void SetUseBackColour(bool on) { params_.useBackColour = on ? 1 : 0; }
  virtual void ClearHistory();
  virtual void PushHistory();
  virtual void HistoryBack();
  virtual void HistoryForward();
  virtual bool CanGoBack();
  virtual bool CanGoForward();
  // Returns an owned snapshot; release with DeleteSnapshot. Null without a
  // mode object.
  virtual EPUB_ViewSnapshot* TakeSnapshot();
  virtual void DeleteSnapshot(EPUB_ViewSnapshot* snapshot);
  virtual bool SnapshotsEqual(const EPUB_ViewSnapshot* a, const EPUB_ViewSnapshot* b);
  virtual void RestoreSnapshot(const EPUB_ViewSnapshot* snapshot);
  virtual void SetMargins(int32_t x, int32_t y);
  virtual void SetExtraMargins(int32_t x, int32_t y);
  virtual void SetColumnGap(int32_t gap) { params_.columnGap = gap; }
  virtual void SetCover(bool on);
  virtual bool GetCover() const { return params_.cover != 0; }
  virtual void SetReverseOrder(bool on);
  virtual bool GetReverseOrder() const { return params_.reverseOrder != 0; }
  // Borrowed: listener must outlive the engine or be replaced; null is none.
  virtual void SetListener(IEPUB_LayoutListener* listener) { listener_ = listener; }
  virtual void Invalidate();
  virtual void Reserved() {}
  virtual CEPUB_LayoutPage* GetPageFresh(int32_t index);
  virtual void RemeasurePages();
  virtual void SetAbort(bool on) { abort_ = on ? 1 : 0; }
  virtual void Reload(bool dropPages);

  // For the mode objects.
  EPUB_LayoutParams& Params() { return params_; }
  const EPUB_LayoutParams& Params() const { return params_; }
  int32_t ViewWidth() const { return viewRect_.right; }
  int32_t ViewHeight() const { return viewRect_.bottom; }
  int32_t ResolutionX() const { return dpiX_; }
  int32_t ResolutionY() const { return dpiY_; }
  const KL_RECT& ViewRect() const { return viewRect_; }
  IEPUB_LayoutListener* Listener() const { return listener_; }
  IEPUB_LayoutMode* Mode() const { return mode_.get(); }
  // Borrowed page handle of the page, asked for once; null without one.
  YDP_HPAGE PageHandle(CEPUB_LayoutPage* page);
  void SetCurrentPageIndex(int32_t index) { currentPage_ = index; }
  // A scroll by (dx, dy): the saved frame moves with the content.
  void NotifyScrolled(int32_t dx, int32_t dy);
  // Zoom, page, rotation or layout changed: the next frame is drawn whole.
  void NotifyLayoutChanged();
  EPUB_ContentBox FindContentBox(int32_t index);

 private:
  explicit CEPUB_LayoutEngine(IEPUB_PageSource* source);

  void MeasurePage(CEPUB_LayoutPage* page, bool atCreation);
  bool StartFrame();
  void UpdatePages();
  // Page rendering and frame reuse.
  void StartPage(CEPUB_LayoutPage* page);
  void RenderPage(CEPUB_LayoutPage* page, CKL_Bitmap* frame);
  void DropTiles(CEPUB_LayoutPage* page);
  void SavedFrameCopy(CKL_Bitmap* frame);
  // Where the saved frame lies in the view now; empty without one.
  KL_RECT SavedRect() const;
  void PaintBackground(CKL_Bitmap* tile, const KL_RECT& tileRect, const KL_RECT& pageRect);
  bool EnsureCheckerboard();
  void SaveFinishedFrame();
  void PageDone(CEPUB_LayoutPage* page);

  int32_t currentPageFound_ = 0;
  std::unique_ptr<CKL_Bitmap> frame_;
  std::unique_ptr<CKL_BitmapDevice> frameDevice_;
  std::unique_ptr<CPDF_RenderSettings> settings_;
  std::vector<std::unique_ptr<CEPUB_LayoutPage>> pages_;
  int32_t pageCount_ = 0;
  KL_RECT viewRect_{};
  int32_t currentPage_ = 0;
  int32_t uniform_ = 0;
  int32_t threshold_ = 0;
  int32_t abort_ = 0;
  int32_t dirty_ = 0;
  int32_t pending_ = 0;
  int32_t scrolled_ = 0;
  int32_t fullInvalidate_ = 0;
  std::unique_ptr<CKL_Bitmap> savedFrame_;
  int32_t savedX_ = 0;
  int32_t savedY_ = 0;
  EPUB_LayoutParams params_;
  std::unique_ptr<IEPUB_LayoutMode> mode_;
  IEPUB_PageSource* source_;
  IEPUB_LayoutListener* listener_ = nullptr;
  int32_t dpiX_ = 96;
  int32_t dpiY_ = 96;
  bool frameFinished_ = false;  // the current frame is saved and reported
  std::unique_ptr<CKL_Bitmap> checker_;
  std::unique_ptr<CKL_BitmapDevice> checkerDevice_;
};

#endif  // EPUB_LAYOUT_CEPUB_LAYOUTENGINE_H_
