#include "tools/panels/readingbookmarks/creader_readingbookmarkpanel.h"

#include <algorithm>
#include <vector>

#include "app/chrome/creader_builtinresdata.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/core/images/reader_bitmaps.h"
#include "app/core/images/reader_images.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/document/ireader_pagewindow.h"
#include "pdf/devices/ckl_windowsdevice.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"
#include "platform/resources/resource_pack.h"
#include "platform/win/win_window.h"
#include "readingbookmarks_ids.h"
#include "tools/panels/readingbookmarks/creader_readingbookmarkstore.h"
#include "tools/panels/readingbookmarks/ctvbm_view.h"
#include "tools/panels/readingbookmarks/reader_readingbookmarkmarker.h"

namespace readingbookmarkpanel_detail {

IReader_ResourceData* PackData() {
  static CReader_CompiledResData data(readingbookmarks_pack());
  return &data;
}

// The module's pack, opened for one use.
struct OpenedPack {
  OpenedPack() : pack(CReader_ResourcePack::Create(PackData())) {}
  ~OpenedPack() {
    if (pack) pack->Release();
  }
  OpenedPack(const OpenedPack&) = delete;
  OpenedPack& operator=(const OpenedPack&) = delete;
  CReader_ResourcePack* pack = nullptr;
};

CKL_Bitmap* LoadImage(CReader_App* app, uint32_t id) {
  if (!app) return nullptr;
  OpenedPack opened;
  return opened.pack ? app->LoadPackImage(opened.pack, id) : nullptr;
}

bool PointIn(const KL_RECT& rect, const POINT* point) {
  return point && point->x >= rect.left && point->x < rect.right && point->y >= rect.top &&
         point->y < rect.bottom;
}

// Whether the page view is among the visible ones of its document view:
// one of its page views that the page window has laid out.
bool IsVisiblePageView(CReader_PageView* page_view) {
  CReader_DocView* view = page_view ? page_view->GetDocView() : nullptr;
  if (!view || !page_view->GetRegionData()) return false;
  const std::vector<CReader_PageView*>& views = view->GetPageViews();
  return std::find(views.begin(), views.end(), page_view) != views.end();
}

// Calls visit for each visible page view of the document view, in no
// particular order. A laid-out document has every page visible; asking for
// them one by one in page order sorted them all each time, which made a
// paint of a document of some thousand pages take seconds.
template <typename Visit>
void ForEachVisiblePageView(CReader_DocView* view, Visit visit) {
  for (CReader_PageView* page_view : view->GetPageViews())
    if (page_view && page_view->GetRegionData()) visit(page_view);
}

}  // namespace readingbookmarkpanel_detail

namespace rbmp = readingbookmarkpanel_detail;

// --- Panel views --------------------------------------------------------------------

CReader_ReadingBookmarkPanelView::CReader_ReadingBookmarkPanelView(
    CReader_ReadingBookmarkPanel* panel, CPDF_Document* document)
    : panel_(panel), document_(document) {}

CReader_ReadingBookmarkPanelView::~CReader_ReadingBookmarkPanelView() {
  if (window_ && window_->m_hWnd && ::IsWindow(window_->m_hWnd)) window_->DestroyWindow();
  window_.reset();
}

CReader_App* CReader_ReadingBookmarkPanelView::GetApp() const {
  return panel_ ? panel_->GetApp() : nullptr;
}

CTVBM_DataView* CReader_ReadingBookmarkPanelView::GetDataView() const {
  return window_ ? window_->GetDataView() : nullptr;
}

bool CReader_ReadingBookmarkPanelView::Create(CPDF_Document* document, HWND parent) {
  document_ = document;
  parent_ = parent;
  auto window = std::make_unique<CTVBM_View>(this);
  if (!window->CreateIn(parent)) return false;
  window_ = std::move(window);
  return true;
}

HWND CReader_ReadingBookmarkPanelView::GetWindow() {
  return window_ && window_->m_hWnd && ::IsWindow(window_->m_hWnd) ? window_->m_hWnd : nullptr;
}

int32_t CReader_ReadingBookmarkPanelView::Refresh() {
  HWND window = GetWindow();
  if (!window) return 0;
  PrepareFirstShow();
  ::ShowWindow(window, SW_SHOW);
  return 1;
}

void CReader_ReadingBookmarkPanelView::PrepareFirstShow() {
  if (toolbarCreated_ || !window_) return;
  toolbarCreated_ = true;
  window_->CreateToolbar();
  if (CTVBM_DataView* data = GetDataView()) data->Reload(false);
}

bool CReader_ReadingBookmarkPanelView::HasReadingBookmark(int32_t page_index) const {
  CTVBM_DataView* data = GetDataView();
  return data && data->GetStore() && data->GetStore()->IsMarked(page_index);
}

void CReader_ReadingBookmarkPanelView::ToggleReadingBookmark(int32_t page_index) {
  CTVBM_DataView* data = GetDataView();
  if (!data) return;
  if (HasReadingBookmark(page_index)) {
    data->RemoveReadingBookmark(page_index);
    return;
  }
  CReader_App* app = GetApp();
  CKL_WideString text;
  if (app && app->EditReadingBookmarkText(page_index, text) == 1)
    data->AddReadingBookmark(text, page_index);
}

void CReader_ReadingBookmarkPanelView::Reload() {
  if (CTVBM_DataView* data = GetDataView()) data->Reload(true);
}

// --- Drawing and clicks -----------------------------------------------------------------

void CReader_ReadingBookmarkDocListener::OnAfterPagePaint(CReader_DocView* view, HDC dc) {
  if (!view || !dc || !panel_) return;
  // Only the pages near the band the paint may touch: placing the marker
  // of every page made each paint cost the document's length. A marker
  // reaches at most its height beyond its page, above or below.
  int32_t first = 0;
  int32_t last = INT32_MAX;
  RECT clip{};
  IReader_PageWindow* window = view->GetPageWindow();
  if (window && ::GetClipBox(dc, &clip) != ERROR) {
    const int64_t reach = std::max(kReaderMarkerMarkedHeight, kReaderMarkerUnmarkedHeight);
    auto row = [](int64_t y) {
      return static_cast<int32_t>(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX));
    };
    window->GetPagesNear(row(clip.top - reach), row(int64_t{clip.bottom} + reach), first, last);
  }
  CKL_WindowsDevice device(dc, false);
  rbmp::ForEachVisiblePageView(view, [&](CReader_PageView* page_view) {
    const int32_t index = page_view->GetPageIndex();
    if (index < first || index > last) return;
    CKL_Bitmap* image = panel_->GetMarkerImage(panel_->IsPageMarked(page_view));
    if (!image) return;
    const KL_RECT rect = panel_->MarkerRectOf(page_view);
    device.StretchDIBits(image, rect.left, rect.top, rect.right - rect.left,
                         rect.bottom - rect.top);
  });
}

CReader_ReadingBookmarkMarkerHandler::CReader_ReadingBookmarkMarkerHandler(
    CReader_ReadingBookmarkPanel* panel, CReader_App* app)
    : panel_(panel), app_(app) {}

CReader_ReadingBookmarkMarkerHandler::~CReader_ReadingBookmarkMarkerHandler() {
  if (cursor_) {
    if (::GetCursor() == cursor_) ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    ::DestroyCursor(cursor_);
  }
}

int32_t CReader_ReadingBookmarkMarkerHandler::OnLButtonDown(CReader_PageView* page_view, uint32_t,
                                                            const POINT* point) {
  if (!rbmp::IsVisiblePageView(page_view) || !rbmp::PointIn(panel_->MarkerRectOf(page_view), point))
    return 0;
  pressed_ = page_view;
  return 1;
}

int32_t CReader_ReadingBookmarkMarkerHandler::OnLButtonUp(CReader_PageView* page_view, uint32_t,
                                                          const POINT* point) {
  CReader_PageView* pressed = pressed_;
  pressed_ = nullptr;
  if (!pressed || pressed != page_view || !rbmp::IsVisiblePageView(page_view) ||
      !rbmp::PointIn(panel_->MarkerRectOf(page_view), point))
    return 0;
  CReader_ReadingBookmarkPanelView* view = panel_->ActiveViewOfCurrentDocument();
  if (!view) return 0;
  view->ToggleReadingBookmark(page_view->GetPageIndex());
  return 1;
}

int32_t CReader_ReadingBookmarkMarkerHandler::OnMouseMove(CReader_PageView* page_view, uint32_t,
                                                          const POINT* point) {
  if (!rbmp::IsVisiblePageView(page_view) || !rbmp::PointIn(panel_->MarkerRectOf(page_view), point))
    return 0;
  // Loaded once, over the first marker: it must stay valid while it is the
  // current cursor.
  if (!cursor_loaded_) {
    cursor_loaded_ = true;
    rbmp::OpenedPack opened;
    if (opened.pack) cursor_ = opened.pack->LoadCursor(static_cast<UINT>(kRbmMarkerCursor));
  }
  if (cursor_ && ::GetCursor() != cursor_) ::SetCursor(cursor_);
  return 1;
}

// --- The panel ----------------------------------------------------------------------------

CReader_ReadingBookmarkPanel::CReader_ReadingBookmarkPanel() = default;

CReader_ReadingBookmarkPanel::~CReader_ReadingBookmarkPanel() {
  DropAllDeferredViews();
  panelViews_.clear();
  activeViews_.RemoveAll();
}

void CReader_ReadingBookmarkPanel::Init(IReader_App* app) {
  app_ = static_cast<CReader_App*>(app);
  // The pictures the first page of a document shows, decoded meanwhile by
  // the picture worker; each is made when first asked for.
  if (!app_) return;
  rbmp::OpenedPack opened;
  Reader_DecodePackPngsAhead(
      opened.pack, {kRbmUnmarkedImage, kRbmMarkedImage, kRbmLargeIcon, kRbmDeleteDisabledIcon});
}

CKL_Bitmap* CReader_ReadingBookmarkPanel::GetMarkerImage(bool marked) const {
  std::unique_ptr<CKL_Bitmap>& image = marked ? markedImage_ : unmarkedImage_;
  if (!image) image.reset(rbmp::LoadImage(app_, marked ? kRbmMarkedImage : kRbmUnmarkedImage));
  return image.get();
}

CKL_WideString CReader_ReadingBookmarkPanel::GetTitle() { return CKL_WideString(u"书签"); }
CKL_WideString CReader_ReadingBookmarkPanel::GetMenuText() { return CKL_WideString(u"书签"); }
CKL_WideString CReader_ReadingBookmarkPanel::GetTooltip() {
  return CKL_WideString(u"使用书签跳至指定页面");
}

UINT CReader_ReadingBookmarkPanel::ViewControlId() const { return static_cast<UINT>(kTVBMViewId); }

CReader_NavPanelView* CReader_ReadingBookmarkPanel::CreatePanelView(CPDF_Document* document,
                                                                    HWND parent_window) {
  auto view = std::make_unique<CReader_ReadingBookmarkPanelView>(this, document);
  if (!view->Create(document, parent_window)) return nullptr;
  panelViews_.push_back(std::move(view));
  return panelViews_.back().get();
}

CReader_NavPanelView* CReader_ReadingBookmarkPanel::FindPanelView(CPDF_Document* document,
                                                                  HWND parent_window) {
  MakeDeferredView(document, parent_window);
  for (const auto& view : panelViews_)
    if (view->GetDocument() == document && view->GetParentWindow() == parent_window)
      return view.get();
  return nullptr;
}

void CReader_ReadingBookmarkPanel::RemovePanelView(CPDF_Document* document, HWND parent_window) {
  DropDeferredView(document, parent_window);
  for (auto it = panelViews_.begin(); it != panelViews_.end(); ++it) {
    if ((*it)->GetDocument() != document || (*it)->GetParentWindow() != parent_window) continue;
    void* active = nullptr;
    // The document's active view must not outlive its removal.
    if (activeViews_.Lookup(document, active) && active == it->get())
      activeViews_.RemoveKey(document);
    panelViews_.erase(it);
    return;
  }
}

void CReader_ReadingBookmarkPanel::ActivatePanelView(CPDF_Document* document, HWND parent_window) {
  activeViews_.SetAt(document, FindPanelView(document, parent_window));
}

CReader_NavPanelView* CReader_ReadingBookmarkPanel::LookupPanelView(CPDF_Document* document) {
  MakeDeferredViews(document);
  void* view = nullptr;
  return activeViews_.Lookup(document, view) ? static_cast<CReader_NavPanelView*>(view) : nullptr;
}

intptr_t CReader_ReadingBookmarkPanel::ReloadAll() {
  for (const auto& view : panelViews_) view->Reload();
  return 0;
}

CKL_Bitmap* CReader_ReadingBookmarkPanel::GetLargeIcon() {
  if (!largeIcon_) largeIcon_.reset(rbmp::LoadImage(app_, kRbmLargeIcon));
  return largeIcon_.get();
}

CKL_Bitmap* CReader_ReadingBookmarkPanel::GetSmallIcon() {
  if (!smallIcon_) smallIcon_.reset(rbmp::LoadImage(app_, kRbmSmallIcon));
  return smallIcon_.get();
}

CReader_ReadingBookmarkPanelView* CReader_ReadingBookmarkPanel::ActiveViewOfCurrentDocument() {
  IReader_Document* document = app_ ? app_->GetActiveDocument() : nullptr;
  CPDF_Document* core = document ? document->GetPDFDocument() : nullptr;
  return core ? static_cast<CReader_ReadingBookmarkPanelView*>(LookupPanelView(core)) : nullptr;
}

bool CReader_ReadingBookmarkPanel::IsPageMarked(CReader_PageView* page_view) {
  CReader_ReadingBookmarkPanelView* view = ActiveViewOfCurrentDocument();
  return view && page_view && view->HasReadingBookmark(page_view->GetPageIndex());
}

KL_RECT CReader_ReadingBookmarkPanel::MarkerRectOf(CReader_PageView* page_view) {
  KL_RECT page{};
  page_view->GetPageRect(&page);
  const bool marked = IsPageMarked(page_view);
  CReader_DocView* view = page_view->GetDocView();
  const bool first =
      view && !view->GetPageViews().empty() && view->GetPageViews().front() == page_view;
  return Reader_GetReadingBookmarkMarkerRect(
      page, marked ? kReaderMarkerMarkedWidth : kReaderMarkerUnmarkedWidth,
      marked ? kReaderMarkerMarkedHeight : kReaderMarkerUnmarkedHeight, first);
}

void CReader_ReadingBookmarkPanel::RefreshMarkers(CPDF_Document* document, int32_t page_index) {
  IReader_Document* doc = app_ && document ? app_->FindDocumentByCoreDocument(document) : nullptr;
  if (!doc) return;
  const int32_t views = doc->GetViewCount();
  for (int32_t v = 0; v < views; ++v) {
    CReader_DocView* view = doc->GetView(v);
    HWND window = view ? view->GetPageWindowHandle() : nullptr;
    if (!window) continue;
    auto invalidate = [&](CReader_PageView* page_view) {
      KL_RECT page{};
      page_view->GetPageRect(&page);
      const bool first = !view->GetPageViews().empty() && view->GetPageViews().front() == page_view;
      // The larger image covers either marker.
      const KL_RECT r = Reader_GetReadingBookmarkMarkerRect(page, kReaderMarkerMarkedWidth,
                                                            kReaderMarkerMarkedHeight, first);
      RECT rect{r.left, r.top, r.right, r.bottom};
      ::InvalidateRect(window, &rect, FALSE);
    };
    if (page_index >= 0) {
      if (CReader_PageView* page_view = view->GetPageView(page_index)) invalidate(page_view);
      continue;
    }
    rbmp::ForEachVisiblePageView(view, invalidate);
  }
}

void CReader_ReadingBookmarkPanel::GoToReadingBookmark(CPDF_Document* document,
                                                       int32_t page_index) {
  IReader_Document* doc = app_ && document ? app_->FindDocumentByCoreDocument(document) : nullptr;
  if (!doc) return;
  const int32_t views = doc->GetViewCount();
  for (int32_t v = 0; v < views; ++v) {
    CReader_DocView* view = doc->GetView(v);
    if (!view) continue;
    CReader_PageView* current = view->GetCurrentPageView();
    if (current && current->GetPageIndex() == page_index) continue;
    if (CReader_PageView* target = view->GetPageView(page_index)) target->GoToPage();
  }
}

// --- The module -------------------------------------------------------------------------------

CReader_ReadingBookmarkModule::CReader_ReadingBookmarkModule(CReader_App* app)
    : app_(app), panel_(std::make_unique<CReader_ReadingBookmarkPanel>()) {
  docListener_ = std::make_unique<CReader_ReadingBookmarkDocListener>(panel_.get(), app);
  markerHandler_ = std::make_unique<CReader_ReadingBookmarkMarkerHandler>(panel_.get(), app);
  if (!app_) return;
  app_->RegisterToolWithCommand(panel_.get());
  app_->RegisterDocEventHandler(docListener_.get());
  app_->RegisterInputListener(markerHandler_.get());
}

CReader_ReadingBookmarkModule::~CReader_ReadingBookmarkModule() {
  if (app_) {
    app_->UnregisterInputListener(markerHandler_.get());
    app_->UnregisterDocEventHandler(docListener_.get());
  }
  markerHandler_.reset();
  docListener_.reset();
  panel_.reset();
}

HICON Reader_LoadReadingBookmarkIcon(CReader_App* app, uint32_t id) {
  std::unique_ptr<CKL_Bitmap> image(rbmp::LoadImage(app, id));
  if (!image) return nullptr;
  const int width = image->GetWidth();
  const int height = image->GetHeight();
  ICONINFO info{};
  info.fIcon = TRUE;
  info.xHotspot = static_cast<DWORD>(width / 2);
  info.yHotspot = static_cast<DWORD>(height / 2);
  info.hbmColor = Reader_CreateDIBSection(image.get());
  // The colour bitmap's alpha carries the shape; the mask lets all through.
  std::vector<uint8_t> mask(static_cast<size_t>((width + 15) / 16 * 2 * height), 0);
  info.hbmMask = ::CreateBitmap(width, height, 1, 1, mask.data());
  HICON icon = info.hbmColor && info.hbmMask ? ::CreateIconIndirect(&info) : nullptr;
  if (info.hbmColor) ::DeleteObject(info.hbmColor);
  if (info.hbmMask) ::DeleteObject(info.hbmMask);
  return icon;
}

CReader_Module* Reader_CreateReadingBookmarkModule(HINSTANCE, CReader_App* app) {
  return new CReader_ReadingBookmarkModule(app);
}
