// The thumbnail window of the "Pages" panel: one per document and pane page.
// It lays the pages out and renders them with a layout engine in its
// thumbnail mode, one render step per timer tick, and draws page labels, the
// selection, the focus page and a red box over the part of the current page
// that the document view shows (dragging the box scrolls the view, resizing
// it zooms). Mouse, keys, page drag and drop, the context menu and the page
// commands are in cqv_thumbnailview_input.cpp and
// cqv_thumbnailview_commands.cpp.
#ifndef TOOLS_PANELS_THUMBNAILS_CQV_THUMBNAILVIEW_H_
#define TOOLS_PANELS_THUMBNAILS_CQV_THUMBNAILVIEW_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "app/core/layout/creader_compactdocsource.h"
#include "app/core/layout/creader_compactviewlistener.h"
#include "base/ckl_basicarray.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "tools/panels/thumbnails/cqv_scrollwnd.h"
#include "tools/panels/thumbnails/creader_thumbnailsite.h"

class CKL_Bitmap;
class CKL_Matrix;
class CPDF_Document;
class CPDF_OCContext;
class CPDF_PageLabel;
class CReader_App;
class CReader_CompactDocView;
class CReader_CompactPage;
class CReader_Document;
class CReader_DocView;
class CReader_ThumbnailPanelView;
class CQV_ThumbnailView;

// Timers and messages of the window.
inline constexpr UINT_PTR kThumbRenderTimer = 11;
inline constexpr UINT_PTR kThumbDelayedTimer = 12;
inline constexpr UINT_PTR kThumbRelayoutTimer = 13;
inline constexpr UINT kThumbRelayoutMessage = 0x465;
inline constexpr UINT kThumbDelayedPeriod = 500;
inline constexpr UINT kThumbRelayoutDelay = 50;
inline constexpr double kThumbInitialZoom = 0.125;
inline constexpr int32_t kThumbWindowId = 10301;
inline constexpr DWORD kThumbWindowStyle = 0x50018000;

// The zoom steps of Enlarge and Reduce; the next step up or down of a zoom
// (1.0 when there is none).
double Thumb_NextZoomUp(double zoom);
double Thumb_NextZoomDown(double zoom);
bool Thumb_IsLargestZoom(double zoom);
bool Thumb_IsSmallestZoom(double zoom);
// Whether the document's permission bits allow Extract (written in binary:
// with more than two digits any "0" before the last two disables it).
bool Thumb_ExtractAllowed(uint32_t permission_bits);
// Swap's partner of the focus page among the sorted selection.
int32_t Thumb_SwapPartner(const std::vector<int32_t>& sorted, int32_t focus, int32_t count);

// One page of the window.
class CReader_ThumbnailItem {
 public:
  CReader_ThumbnailItem(CQV_ThumbnailView* window, int32_t index, bool draws_through_page_object)
      : index_(index), window_(window), drawsThroughPageObject_(draws_through_page_object) {}

  int32_t GetIndex() const { return index_; }
  KL_RECT GetCellRect() const;
  KL_RECT GetPageRect(bool recompute) const;
  // From page space to the item's page rectangle; false without a page.
  bool GetPageMatrix(CKL_Matrix& matrix) const;
  // Page space to client pixels (bounding box, sides rounded) and back.
  bool PageToClientRect(float left, float top, float right, float bottom, KL_RECT* out) const;
  bool ClientToPagePoint(int32_t x, int32_t y, float* page_x, float* page_y) const;
  bool ClientToPageRect(const KL_RECT& rect, float* left, float* top, float* right,
                        float* bottom) const;
  bool HitTest(POINT point, bool use_cell) const;

  bool inView = false;
  int32_t drawnState = 0;  // 0 normal, 1 selected, 2 focus
  CKL_WideString label;
  bool labelFetched = false;

 private:
  int32_t index_;
  CQV_ThumbnailView* window_;
  bool drawsThroughPageObject_;
};

// The document as the engine reads it.
class CReader_ThumbnailDocSource : public CReader_CompactDocSource {
 public:
  CReader_ThumbnailDocSource(CReader_App* app, CPDF_Document* document);
  ~CReader_ThumbnailDocSource() override;
  CPDF_Document* GetPDFDocument() override { return document_; }
  CPDF_Page* GetPDFPage(int32_t index) override;
  void PreparePage(int32_t index) override;
  bool KeepsPage(int32_t index) override;
  bool IsDynamicXFA() override;
  CXFA_PageView* GetXFAPage(int32_t) override { return nullptr; }
  CXFA_DocView* GetXFADocView() override { return nullptr; }
  CReader_CompactSizeProvider* GetSizeProvider() override { return nullptr; }
  CReader_CompactPageRenderer* GetPageRenderer() override { return nullptr; }
  // Drops the pages made so far (the document's pages changed).
  void DropPages();
  // Gives back the parsed content of a page out of sight; the page object
  // stays, and its content is read again when it is prepared next.
  void ReleasePage(int32_t index);

 private:
  CReader_App* app_;
  CPDF_Document* document_;
  std::vector<std::unique_ptr<CPDF_Page>> pages_;
  std::vector<bool> parsed_;
};

// The engine's events for the window.
class CReader_ThumbnailRenderListener : public CReader_CompactViewListener {
 public:
  explicit CReader_ThumbnailRenderListener(CQV_ThumbnailView* window) : window_(window) {}
  void OnFillBackground(CKL_Bitmap* bitmap) override;
  void OnDrawPageFrame(CKL_Bitmap* bitmap, CReader_CompactPage* page) override;
  void OnPageVisibilityChanged(CReader_CompactPage* page, bool visible) override;
  void OnLayoutReady() override;
  void OnRenderComplete() override;
  void OnViewAdjusted(int32_t) override;

 private:
  CQV_ThumbnailView* window_;
};

class CQV_ThumbnailView : public CQV_ScrollWnd, public CReader_ThumbnailSite {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  CQV_ThumbnailView(CPDF_Document* document, CReader_ThumbnailPanelView* panel_view);
  ~CQV_ThumbnailView() override;

  // Makes the window in parent (text "Pages", id 10301), shown.
  BOOL CreateIn(HWND parent);

  // Operations of the panel.
  void FullRefresh();
  void Reload();
  void SetRotation(int32_t rotation);
  // 1 when it acted.
  int32_t SyncToPage(int32_t index);
  int32_t PageCount();
  void SelectAll();
  void ClearSelection();
  // Hands the address of the selection to the document again (the window
  // became the active one of its document).
  void PublishSelection();
  void Enlarge();
  void Reduce();

  // State, for the panel, the commands and the checks.
  CPDF_Document* GetDocument() const { return document_; }
  CReader_App* GetApp() const;
  CReader_Document* GetAppDocument() const;
  CReader_CompactDocView* GetEngine() const { return engine_; }
  double GetZoom() const;
  int32_t GetFocusPage() const { return focusPage_; }
  int32_t GetCurrentPage() const { return currentPage_; }
  const CKL_DWordArray& GetSelection() const { return selection_; }
  std::vector<int32_t> SortedSelection() const;
  KL_RECT GetViewBox() const { return viewBox_; }
  int32_t CountItems() const { return static_cast<int32_t>(items_.size()); }
  CReader_ThumbnailItem* GetItem(int32_t index) const;
  // The item's label, fetched once.
  const CKL_WideString& GetItemLabel(int32_t index);
  int32_t PageAt(POINT point, bool use_cell) const;
  void BringIntoView(int32_t index);
  bool IsRenderTimerRunning() const { return renderTimer_; }

  // CReader_ThumbnailSite.
  int32_t CountPages() override;
  int32_t CountItemsInView() override;
  KL_RECT GetItemCellRect(int32_t index) override;
  bool GetItemsInView(int32_t* first, int32_t* last) override;
  CPDF_Page* GetCorePage(int32_t index) override;

  // The page commands (cqv_thumbnailview_commands.cpp).
  // Whether the menu's command of that kind may be offered: -1 insert
  // submenu, 3 delete, 4 extract, 5 replace, 6 swap, 7 duplicate, 8 move,
  // 9 split, 10 crop, 11 rotate.
  bool PageCommandAllowed(int32_t kind) const;
  int32_t DeletePages(int32_t ask);
  void RunCommand(UINT id);
  // -1: not a command of the window; else 0 or 1.
  int32_t CommandEnabled(UINT id) const;
  void ShowContextMenu(POINT client);

  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  int OnCreate(CREATESTRUCTW* cs) override;
  void OnDestroy() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(HDC) override { return TRUE; }
  void OnTimer(UINT_PTR id) override;
  void OnHScroll(UINT code, UINT pos, FwWnd* scroll_bar) override;
  void OnVScroll(UINT code, UINT pos, FwWnd* scroll_bar) override;
  BOOL OnMouseWheel(UINT flags, short delta, POINT screen) override;
  void OnLButtonDown(UINT flags, POINT point) override;
  void OnLButtonUp(UINT flags, POINT point) override;
  void OnRButtonDown(UINT flags, POINT point) override;
  void OnRButtonUp(UINT flags, POINT point) override;
  void OnMouseMove(UINT flags, POINT point) override;
  void OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
  BOOL OnSetCursor(FwWnd* wnd, UINT hit_test, UINT message) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnInitMenuPopup(HMENU popup, UINT index, BOOL system_menu) override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  friend class CReader_ThumbnailItem;
  friend class CReader_ThumbnailRenderListener;

  void EnsureEngine();
  void RebuildItems();
  void UpdateScrollBars();
  void ApplyZoom(double zoom);
  void ScrollTo(int bar, int32_t position);
  CReader_DocView* ActiveDocView() const;
  // The document view's current page view's visible rectangle on the
  // current page, in client pixels; empty when it has none.
  KL_RECT ComputeViewBox() const;
  void DrawViewBox(HDC dc, const KL_RECT& box) const;
  void EraseViewBox();
  void DrawSelectionStates(HDC dc);
  void DrawLabels(HDC dc);
  std::vector<int32_t> ItemsInView() const;
  void RenderStep();
  bool RenderingAllowed() const;

  // Input (cqv_thumbnailview_input.cpp).
  void SetFocusPage(int32_t page);
  bool IsSelected(int32_t page) const;
  void AppendSelection(int32_t page);
  void RemoveSelection(int32_t page);
  void GoToFocusIfMoved();
  void MakeThumbnailSelectionActive();
  void EndBand(POINT point);
  void DrawBand(const KL_RECT& rect);
  bool DragAllowed() const;
  void UpdateDrop(POINT point);
  void EndButton();
  int32_t ArrowTarget(UINT vk, int32_t start) const;
  void RefreshPageProperties();

  // In this order, as the window holds them.
  std::unique_ptr<CReader_CompactDocView, void (*)(CReader_CompactDocView*)> engineOwner_;
  CReader_CompactDocView* engine_ = nullptr;
  std::unique_ptr<CPDF_OCContext> ocContext_;
  std::unique_ptr<CReader_ThumbnailRenderListener> renderListener_;
  std::unique_ptr<CReader_ThumbnailDocSource> docSource_;
  std::vector<std::unique_ptr<CReader_ThumbnailItem>> items_;
  CPDF_Document* document_;
  CReader_ThumbnailPanelView* panelView_;
  int32_t lineX_ = 0;
  int32_t lineY_ = 0;
  CKL_DWordArray selection_;
  int32_t focusPage_ = -1;
  int32_t currentPage_ = 0;
  int32_t rotation_ = 0;
  KL_RECT viewBox_{};
  KL_RECT drawnViewBox_{};
  int32_t wheelLines_ = 3;
  std::unique_ptr<CPDF_PageLabel> pageLabels_;
  HFONT labelFont_ = nullptr;
  bool banding_ = false;
  bool resizingBox_ = false;
  bool movingBox_ = false;
  POINT lastPoint_{};
  POINT pressPoint_{};
  int32_t pressedPage_ = -1;
  int32_t dropIndex_ = -1;
  KL_RECT dropMarker_{};
  KL_RECT drawnDropMarker_{};
  bool dragArmed_ = false;
  bool dragging_ = false;
  bool erasingBox_ = false;
  bool refreshPending_ = false;
  std::unique_ptr<CKL_Bitmap> keptBitmap_;
  bool leftPressed_ = false;
  bool rightPressed_ = false;
  // Beside those: the drawn band, whether timer 11 runs, and
  // the document view whose stored value holds this window's site.
  KL_RECT drawnBand_{};
  bool renderTimer_ = false;
  CReader_DocView* siteView_ = nullptr;
};

#endif  // TOOLS_PANELS_THUMBNAILS_CQV_THUMBNAILVIEW_H_
