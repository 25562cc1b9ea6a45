// CReader_DocView: the object-model view, one per document window view.
// Modules and tools find the page views shown in it, navigate, zoom and
// scroll it, place the caret, run actions in it and render the snapshot
// region. Nearly all of the work is the page window's; this object is the
// stable interface in front of it, and answers 0 or null while the view has
// no page window.
#ifndef APP_OBJECTS_DOCUMENT_CREADER_DOCVIEW_H_
#define APP_OBJECTS_DOCUMENT_CREADER_DOCVIEW_H_

#include <cstdint>
#include <span>
#include <vector>

#include "app/objects/document/ireader_docview.h"

class IReader_PageWindow;
class IReader_ViewHost;

class CReader_DocView : public IReader_DocView {
 public:
  // Borrowed: the view host, which owns this object (may be null in tests
  // and before the view sets it).
  explicit CReader_DocView(IReader_ViewHost* host = nullptr) : host_(host) {}
  ~CReader_DocView() override;
  CReader_DocView(const CReader_DocView&) = delete;
  CReader_DocView& operator=(const CReader_DocView&) = delete;

  // Set by CReader_Document::AddView.
  void SetDocument(CReader_Document* document) { document_ = document; }
  void SetViewHost(IReader_ViewHost* host) { host_ = host; }
  IReader_ViewHost* GetViewHost() const { return host_; }
  // Borrowed: the host's page window, or null.
  IReader_PageWindow* GetPageWindow() const;

  // Page views made for this view, in the order the page window made them
  // (not owned). RemovePageView answers the index removed, or the count
  // when the page view is not listed. Removing the first one costs the
  // same whatever the count, so a window that drops its pages in order
  // empties the list in linear time.
  void AddPageView(CReader_PageView* page_view);
  int32_t RemovePageView(CReader_PageView* page_view);
  // Borrowed: valid until the next AddPageView or RemovePageView.
  const std::vector<CReader_PageView*>& GetPageViews() const;
  // Changes whenever a page view is added or removed, and differs between
  // views: a list of page views taken while it holds names only live ones.
  uint64_t GetPageSetSerial() const { return page_set_serial_; }
  // The document's pages, or the page views of a dynamic XFA form.
  int32_t GetPageCount();
  int32_t GetViewFlag() const { return view_flag_; }

  // IReader_DocView.
  CReader_Document* GetDocument() override { return document_; }
  void* GetOCContext() override;
  int32_t RelayoutPages() override;
  int32_t ScrollPointTo(int32_t window_x, int32_t window_y, int32_t content_x,
                        int32_t content_y) override;
  int32_t HasPageView(CReader_PageView* page_view) override;
  CReader_PageView* GetPageViewByCorePage(CPDF_Page* core_page) override;
  // Null outside the view's page count.
  CReader_PageView* GetPageView(int32_t page_index) override;
  CReader_PageView* GetPageViewAtPoint(int32_t x, int32_t y) override;
  void SetCaret(CPDF_Page* core_page, int32_t visible, float left, float right, float bottom,
                float top, intptr_t owner) override;
  void ShowCaretAt(int32_t page_index, float left, float right, float bottom, float top) override;
  CReader_CaretRecord* GetCaretRecord() override { return &caret_; }
  void HideCaret() override;
  int32_t GetRotation() override;
  CReader_PageView* GetCurrentPageView() override;
  int32_t GetVisiblePageViewCount() override;
  // Null when fewer page views are shown.
  CReader_PageView* GetVisiblePageView(int32_t index) override;
  // Every shown page view in the order GetVisiblePageView numbers them, in
  // one pass: a loop over GetVisiblePageView(i) sorts them once per index.
  // Borrowed: valid until the view's layout changes.
  virtual std::vector<CReader_PageView*> GetVisiblePageViews();
  // Answers 0 and changes nothing for a rectangle empty in window space or
  // when the zoom would pass 64.0 (6400 %).
  int32_t ZoomToRect(int32_t page_index, float left, float right, float bottom, float top) override;
  int32_t ShowPagePosition(int32_t page_index, float x, float y) override;
  int32_t GoToPageWithZoom(int32_t page_index, int32_t zoom_kind, float zoom) override;
  // The same with every parameter of a destination (`params` borrowed for
  // the call, `count` of them); 0 when the page has no page view.
  virtual int32_t GoToPageWithZoom(int32_t page_index, int32_t zoom_kind, const float* params,
                                   int32_t count);
  int32_t ScrollAnnotIntoView(CReader_Annot* annot) override;
  int32_t ShowPageOf(CPDF_Page* core_page) override;
  int32_t GoToDest(const CPDF_Dest& dest) override;
  // 0 while the application has no action handler.
  int32_t DoAction(CPDF_Dictionary* action) override;
  POINT& ScrollBy(POINT& out, int32_t dx, int32_t dy) override;
  void CenterPagePoint(int32_t page_index, float x, float y) override;
  int32_t NotifyAnnots(CReader_Annot* const* annots, int32_t count, intptr_t value) override;
  // `rect` in window space; `hint` must not be null.
  CReader_PageView* FindPageViewByRect(const KL_RECT& rect, CReader_PageView* hint) override;
  void ExecutePrint() override;
  void ShowPrintSetup() override;
  // Kinds 0 to 3 only.
  void SetLayoutPosition(int32_t kind) override;
  int32_t GetPageLayout() override;
  int32_t SetZoom(int32_t zoom_kind, float factor, int32_t x, int32_t y) override;
  int32_t GetZoomKind() override;
  double GetZoom() override;
  int32_t GoToPreviousPage() override;
  int32_t GoToNextPage() override;
  HWND GetPageWindowHandle() override;
  // Returns an owned viewer; release it with its Release. Null without a
  // document.
  IReader_PageViewer* CreatePageViewer(IReader_PageViewerOwner* owner) override;
  int32_t OnXFAPageChange(void* xfa_page, int32_t kind) override;
  void* OnXFAWidgetChange(void* widget, int32_t kind, intptr_t a, intptr_t b) override;
  void InvalidateXFARect(CPDF_Page* core_page, float left, float right, float bottom, float top,
                         intptr_t ignored) override;
  void SetViewFlag(int32_t value) override { view_flag_ = value; }
  int32_t IsDisplayModeTwo() override;
  void SetStoredValue(intptr_t value) override { stored_value_ = value; }
  intptr_t GetStoredValue() override { return stored_value_; }

  // Appended: the document's snapshot region rendered on white, as a
  // device-dependent bitmap the caller owns (release with DeleteObject).
  // Null when the region's flag is 0, when it is empty, or when its page
  // has no page view here.
  virtual HBITMAP RenderSnapshot();

 private:
  static uint64_t NextPageSetSerial();
  // Converts through `page_view` and shows a solid caret there.
  void PlaceCaret(CReader_PageView* page_view);
  // The listed page views, without the removed ones still held in front.
  std::span<CReader_PageView* const> Listed() const {
    return std::span<CReader_PageView* const>(page_views_).subspan(removed_front_);
  }

  intptr_t stored_value_ = 0;
  CReader_Document* document_ = nullptr;
  IReader_ViewHost* host_;
  // The first removed_front_ entries are page views removed from the front,
  // dropped from the vector only when someone asks for the vector: erasing
  // each one at once moved the rest of the list, once per page.
  mutable std::vector<CReader_PageView*> page_views_;
  mutable size_t removed_front_ = 0;
  uint64_t page_set_serial_ = NextPageSetSerial();
  CReader_CaretRecord caret_;
  int32_t view_flag_ = 1;
};

#endif  // APP_OBJECTS_DOCUMENT_CREADER_DOCVIEW_H_
