#include "app/chrome/cribbonstatusbar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <utility>
#include <vector>

#include "app/chrome/bars/reader_downloadstop.h"
#include "app/chrome/chrome_host.h"
#include "app/chrome/chrome_runtime_class.h"
#include "app/chrome/controls/creader_bufferedpaint.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/core/config/reader_language.h"
#include "app/core/images/reader_bitmaps.h"
#include "app/core/images/reader_images.h"
#include "app/core/log/reader_log.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/framework/fw_app.h"
#include "platform/framework/fw_controls.h"
#include "platform/framework/fw_thread.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kit/kit_ribbon_button.h"
#include "platform/kit/kit_ribbon_buttons_group.h"
#include "platform/kit/kit_ribbon_combo_box.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/shell/shell_api.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

READER_RUNTIME_CLASS(CStatusBarPane, KitStatusBarPane);
READER_RUNTIME_CLASS(CtatusBarSlider, KitRibbonSlider);
READER_RUNTIME_CLASS(CRibbonStatusBar, KitStatusBar);

CStatusBarPane::CStatusBarPane(UINT id, const char16_t* text, const char16_t* almost_large_text)
    : KitStatusBarPane(id, text, almost_large_text) {
  SetMargin(SIZE{19, 10});
}

SIZE CStatusBarPane::GetRegularSize(HDC dc) {
  (void)dc;
  return SIZE{85, 18};
}

void CStatusBarPane::OnDraw(HDC dc) {
  if (IsRectEmpty(&m_rect)) return;
  KitVisualManager* look = KitVisualManager::GetInstance();
  const COLORREF text = look->OnFillStatusBarPane(dc, this, m_rect);
  // Only the horizontal margin applies: the pane is lower than twice the
  // vertical one, and its text centres vertically anyway.
  const RECT content{m_rect.left + m_szMargin.cx, m_rect.top, m_rect.right, m_rect.bottom};
  DrawContent(dc, content, text, DT_LEFT);
  look->OnDrawStatusBarPaneBorder(dc, GetParentStatusBar(), m_rect, m_nID, m_nStyle);
}

void CStatusBarPane::OnShowPopupMenu() {
  if (!m_pParentWnd || !m_pParentWnd->m_hWnd) return;
  RECT screen = m_rect;
  MapWindowPoints(m_pParentWnd->m_hWnd, nullptr, reinterpret_cast<POINT*>(&screen), 2);
  const POINT anchor{m_bIsRightAlignMenu ? screen.right : screen.left, screen.top};
  if (IReader_ChromeHost* host = Reader_GetChromeHost())
    if (host->OfferZoomMenu(GetCommandTarget(), anchor)) return;
  KitStatusBarPane::OnShowPopupMenu();
}

BOOL CtatusBarSlider::NotifyCommand() {
  if (m_nID == 0 || m_nID == UINT(-1)) return FALSE;
  HWND target = GetCommandTarget();
  if (!target) return FALSE;
  SendMessageW(target, WM_COMMAND, m_nID, 0);
  return TRUE;
}

// --- The download listener ----------------------------------------------------

void CReader_StatusBarDownloadListener::SetDownloadInfo(const CKL_WideString& url, int32_t size,
                                                        const CKL_WideString& name) {
  std::lock_guard<std::mutex> hold(state_->lock);
  state_->url = url;
  state_->size = size;
  state_->name = name;
}

void CReader_StatusBarDownloadListener::OnProgress(int32_t bytes) {
  std::lock_guard<std::mutex> hold(state_->lock);
  if (state_->post_to && IsWindow(state_->post_to))
    PostMessageW(state_->post_to, kStatusDownloadProgress, static_cast<WPARAM>(bytes), 0);
}

void CReader_StatusBarDownloadListener::OnFinished(BOOL ok, const CKL_WideString& message) {
  std::lock_guard<std::mutex> hold(state_->lock);
  if (!state_->post_to || !IsWindow(state_->post_to)) return;
  // Written before the post, so the interface thread reads it after.
  state_->failure = message;
  PostMessageW(state_->post_to, kStatusDownloadDone, ok ? 0 : static_cast<WPARAM>(-1), 0);
}

CKL_WideString CReader_StatusBarDownloadListener::GetUrl() {
  std::lock_guard<std::mutex> hold(state_->lock);
  return state_->url;
}

int32_t CReader_StatusBarDownloadListener::GetSize() {
  std::lock_guard<std::mutex> hold(state_->lock);
  return state_->size;
}

CKL_WideString CReader_StatusBarDownloadListener::GetName() {
  std::lock_guard<std::mutex> hold(state_->lock);
  return state_->name;
}

std::shared_ptr<CReader_DownloadStop> CReader_StatusBarDownloadListener::GetStop() {
  std::lock_guard<std::mutex> hold(state_->lock);
  return state_->stop;
}

namespace cribbonstatusbar {

// A label from the program's strings in the interface language; the
// built-in English text while the pack lacks it.
std::u16string Label(UINT id, const char16_t* fallback) {
  CKL_WideString text;
  Reader_LoadString(text, id);
  return text.IsEmpty() ? std::u16string(fallback) : std::u16string(text);
}

// The group's pictures of the built-in set as one collection, image i for
// button i; null when none could be loaded.
// The program's own pictures, when they are the ones installed: their sizes
// come from their headers, and each is made into its list place when a
// button first draws it, from a decode that the picture worker makes
// meanwhile with the shown toolbars' pictures (the status bar is built long
// before the frame's first paint). Null when the
// set lacks one or their sizes differ, and the caller loads them now.
std::shared_ptr<KitToolbarImages> LoadBuiltinGroupImagesLater(
    std::initializer_list<UINT> pictures) {
  IReader_ImagePackage* builtin = Reader_BuiltinPictures();
  if (!builtin || Reader_GetPictureResourcePackage() != builtin || !builtin->HasLastingEntries())
    return nullptr;
  std::vector<std::pair<const KL_BYTE*, KL_UINT32>> ahead;
  SIZE size{0, 0};
  for (UINT id : pictures) {
    void* entry = builtin->FindEntry(id, IReader_ImagePackage::kImageType);
    if (!entry) return nullptr;
    const KL_UINT32 bytes = builtin->GetEntrySize(entry);
    const auto* data = static_cast<const KL_BYTE*>(builtin->LoadEntry(entry));
    KL_INT32 width = 0, height = 0, format = 0;
    const bool read = data && Reader_ReadPngLayout(data, bytes, &width, &height, &format);
    // A lasting entry's bytes stay after it is freed.
    builtin->FreeEntry(entry);
    if (!read || (!ahead.empty() && (width != size.cx || height != size.cy))) return nullptr;
    size = SIZE{width, height};
    ahead.emplace_back(data, bytes);
  }
  if (ahead.empty()) return nullptr;
  auto images = std::make_shared<KitToolbarImages>(size);
  for (UINT id : pictures) {
    const int added = images->AddDeferred([builtin, id]() -> HBITMAP {
      std::unique_ptr<CKL_Bitmap> picture = Reader_LoadPngPackage(builtin, id);
      HBITMAP section = picture ? Reader_CreateDIBSection(picture.get()) : nullptr;
      if (section) Reader_PremultiplyAlpha(section, true);
      return section;
    });
    if (added < 0) return nullptr;
  }
  Reader_QueueLastingPngsAhead(ahead);
  return images;
}

std::shared_ptr<KitToolbarImages> LoadGroupImages(std::initializer_list<UINT> pictures) {
  if (std::shared_ptr<KitToolbarImages> later = LoadBuiltinGroupImagesLater(pictures)) return later;
  const bool installed_here = Reader_GetPictureResourcePackage() == nullptr;
  if (installed_here) Reader_InstallBuiltinPictures();
  std::shared_ptr<KitToolbarImages> images;
  for (UINT id : pictures) {
    std::unique_ptr<CKL_Bitmap> picture = Reader_LoadPackImage(id);
    HBITMAP section = picture ? Reader_CreateDIBSection(picture.get()) : nullptr;
    if (!section) break;
    Reader_PremultiplyAlpha(section, true);
    if (!images)
      images = std::make_shared<KitToolbarImages>(SIZE{picture->GetWidth(), picture->GetHeight()});
    images->AddImage(section);
    DeleteObject(section);
  }
  if (installed_here) Reader_UninstallBuiltinPictures();
  if (images && images->GetCount() != static_cast<int>(pictures.size())) images.reset();
  return images;
}

// Buttons show their picture; the name is the tip. Without pictures the
// name shows.
KitRibbonButtonsGroup* MakeGroup(UINT id,
                                 std::initializer_list<std::pair<UINT, const char16_t*>> buttons,
                                 std::initializer_list<UINT> pictures) {
  auto* group = new KitRibbonButtonsGroup(id);
  std::shared_ptr<KitToolbarImages> images = LoadGroupImages(pictures);
  int image = 0;
  for (const auto& [command, text] : buttons) {
    // The page-number box takes its place among the buttons, without a
    // picture of its own.
    if (command == kStatusPageNumberBox) {
      group->AddButton(new KitRibbonComboBox(command, kStatusPageNumberBoxWidth));
      continue;
    }
    auto* button = new KitRibbonButton(command, images ? u"" : text, images ? image : -1);
    button->SetToolTipText(text);
    group->AddButton(button);
    ++image;
  }
  if (images) group->SetImages(images);
  return group;
}

// The chrome host's settings store while the host has a main frame (the
// bar's shown state is read and written only then); null otherwise.
CReader_SettingsStore* FrameSettings(IReader_ChromeHost* host) {
  return host && host->GetFrameWindow() ? host->GetSettingsStore() : nullptr;
}

}  // namespace cribbonstatusbar

CRibbonStatusBar::CRibbonStatusBar() : listener_(std::make_shared<CReader_StatusDownloadState>()) {}

CRibbonStatusBar::~CRibbonStatusBar() {
  StopDownload();
  progress_.reset();
}

BOOL CRibbonStatusBar::CreateForFrame(FwWnd* frame, BOOL elements_shown, HMENU zoom_menu) {
  using cribbonstatusbar::Label;
  if (!Create(frame, kStatusBarStyle, kKitStatusBarId)) return FALSE;
  AddExtendedElement(cribbonstatusbar::MakeGroup(kStatusPageDisplayGroup,
                                                 {{2261, u"&Single Page"},
                                                  {2262, u"&Continuous"},
                                                  {2267, u"&Facing"},
                                                  {2268, u"Con&tinuous Facing"}},
                                                 {941, 943, 942, 944}),
                     Label(63509, u"Page Display").c_str(), elements_shown);
  auto* pane = new CStatusBarPane(kStatusZoomPane, u"100%", u"1000%");
  if (zoom_menu) pane->SetMenu(GetSubMenu(zoom_menu, 0));
  AddExtendedElement(pane, Label(63506, u"Zoom Menu").c_str(), elements_shown);
  auto* slider = new CtatusBarSlider(kStatusZoomSlider);
  slider->SetZoomButtons(TRUE);
  slider->SetRange(1, 200);
  slider->SetPos(100, FALSE);
  AddExtendedElement(slider, Label(63507, u"Zoom Slider").c_str(), elements_shown);
  AddElement(cribbonstatusbar::MakeGroup(kStatusNavigationGroup,
                                         {{2213, u"First Page"},
                                          {2214, u"Previous Page"},
                                          {kStatusPageNumberBox, u""},
                                          {2215, u"Next Page"},
                                          {2216, u"Last Page"},
                                          {2300, u"Previous View"},
                                          {2301, u"Next View"}},
                                         {471, 512, 504, 503, 782, 783}),
             Label(63508, u"View Navigation").c_str(), elements_shown);
  RecalcLayout();
  return TRUE;
}

void CRibbonStatusBar::TranslateLabels() {
  using cribbonstatusbar::Label;
  const struct {
    UINT element;
    UINT text;
    const char16_t* fallback;
  } kLabels[] = {{kStatusPageDisplayGroup, 63509, u"Page Display"},
                 {kStatusZoomPane, 63506, u"Zoom Menu"},
                 {kStatusZoomSlider, 63507, u"Zoom Slider"},
                 {kStatusNavigationGroup, 63508, u"View Navigation"}};
  for (const auto& entry : kLabels)
    if (KitRibbonElement* element = FindElement(entry.element))
      SetLabel(element, Label(entry.text, entry.fallback).c_str());
}

void CRibbonStatusBar::ReportZoom(double zoom) {
  pending_zoom_ = zoom;
  if (!m_hWnd) return;
  SetTimer(kStatusZoomTimer, 0);
  zoom_due_ = true;
}

void CRibbonStatusBar::ShowPendingZoom() {
  if (!zoom_due_ || !m_hWnd) return;
  zoom_due_ = false;
  KillTimer(kStatusZoomTimer);
  UpdateZoomDisplay(pending_zoom_, TRUE);
}

void CRibbonStatusBar::UpdateZoomDisplay(double zoom, BOOL redraw) {
  // The elements the user sees: the frame's answer (the auto-hide popup's
  // while that mode is on), else this bar's own.
  IReader_ChromeHost* host = Reader_GetChromeHost();
  KitRibbonElement* found_slider = host ? host->FindStatusBarElement(kStatusZoomSlider) : nullptr;
  KitRibbonElement* pane = host ? host->FindStatusBarElement(kStatusZoomPane) : nullptr;
  if (!found_slider || !pane) {
    found_slider = FindElement(kStatusZoomSlider);
    pane = FindElement(kStatusZoomPane);
  }
  auto* slider = FwDynamicDowncast<KitRibbonSlider>(found_slider);
  if (!slider || !pane) return;
  slider->SetPos(Reader_ZoomToSliderPos(zoom), redraw);
  std::u16string text = Reader_FormatZoomPercent(zoom);
  if (swap_separators_) Reader_SwapDecimalSeparators(text);
  pane->SetText(text.c_str());
  if (redraw) pane->Redraw();
  // The docked bar keeps the same text for when the popup mode ends.
  if (pane->GetParentWnd() != this)
    if (KitRibbonElement* own = FindElement(kStatusZoomPane)) own->SetText(text.c_str());
}

void CRibbonStatusBar::OnTimer(UINT_PTR id) {
  if (id == kStatusZoomTimer) {
    zoom_due_ = false;
    UpdateZoomDisplay(pending_zoom_, TRUE);
    KillTimer(kStatusZoomTimer);
  }
  KitStatusBar::OnTimer(id);
}

BOOL CRibbonStatusBar::LoadState(const char16_t* prefix, int index, UINT id) {
  (void)prefix;
  (void)index;
  (void)id;
  IReader_ChromeHost* host = Reader_GetChromeHost();
  if (CReader_SettingsStore* store = cribbonstatusbar::FrameSettings(host))
    host->SetStatusBarShown(store->ReadInt(u"Windows", u"bShowStatusBar", 1) != 0 ? 1 : 0);
  return TRUE;
}

BOOL CRibbonStatusBar::SaveState(const char16_t* prefix, int index, UINT id) {
  (void)prefix;
  (void)index;
  (void)id;
  IReader_ChromeHost* host = Reader_GetChromeHost();
  if (CReader_SettingsStore* store = cribbonstatusbar::FrameSettings(host))
    store->WriteInt(u"Windows", u"bShowStatusBar", host->IsStatusBarShown() ? 1 : 0);
  return TRUE;
}

void CRibbonStatusBar::OnRButtonUp(UINT flags, POINT point) {
  (void)flags;
  (void)point;
  Default();
}

namespace cribbonstatusbar {

constexpr LONG kRightGap = 10;
constexpr LONG kInfoGap = 70;
constexpr RECT kWideText{10, 2, 200, 22};
constexpr RECT kWideProgress{200, 2, 400, 22};
constexpr RECT kNarrowText{10, 2, 70, 22};
constexpr RECT kNarrowProgress{70, 2, 270, 22};
constexpr UINT kDownloadTextFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;

bool DocumentElementsShown() {
  IReader_ChromeHost* host = Reader_GetChromeHost();
  return host && host->AreDocumentElementsShown();
}

// The worker's thread owns the listener copy it runs with, so the shared
// state lives as long as the worker, whatever happens to the bar.
UINT RunDownload(LPVOID param) {
  std::unique_ptr<CReader_StatusBarDownloadListener> listener(
      static_cast<CReader_StatusBarDownloadListener*>(param));
  return Reader_DownloadInstallerThread(listener.get());
}

}  // namespace cribbonstatusbar

void CRibbonStatusBar::LayoutElements(BOOL measure) {
  namespace csb = cribbonstatusbar;
  if (!m_hWnd) return;
  RECT client{};
  GetClientRect(&client);
  measured_width_ = 0;
  measured_height_ = 0;
  HDC dc = ::GetDC(m_hWnd);
  HGDIOBJ old_font = dc ? SelectObject(dc, GetBarFont()) : nullptr;
  auto count = [&](SIZE size) {
    if (!measure) return;
    measured_width_ += size.cx;
    measured_height_ = std::max<int>(measured_height_, size.cy);
  };

  int box = 0;
  if (!Reader_ChromeIsInPlaceActive()) {
    const LONG height = client.bottom - client.top;
    box = GetSystemMetrics(SM_CXVSCROLL) + 1 < height ? GetSystemMetrics(SM_CXVSCROLL) + 1
                                                      : static_cast<int>(height);
    IReader_ChromeHost* host = Reader_GetChromeHost();
    const HWND parent = ::GetParent(m_hWnd);
    if ((parent && ::IsZoomed(parent)) || (host && host->IsFullScreen()) ||
        !(GetStyle() & SBARS_SIZEGRIP))
      box = 0;
  }
  m_rectSizeBox =
      box ? RECT{client.right - box, client.top, client.right, client.bottom} : RECT{0, 0, 0, 0};
  LONG right = client.right - box;
  client.top += 2;
  const LONG height = client.bottom - client.top;

  for (auto it = extended_.rbegin(); it != extended_.rend(); ++it) {
    KitRibbonElement& e = *it->element;
    e.OnCalcTextSize(dc);
    const SIZE size = e.GetRegularSize(dc);
    count(size);
    const LONG x = right - size.cx;
    if (x >= client.left && e.IsVisible()) {
      const LONG top = client.top + std::max<LONG>(0, (height - size.cy) / 2);
      e.SetRect(RECT{x, top, x + size.cx, top + size.cy});
      right = x;
    } else {
      e.SetRect(RECT{0, 0, 0, 0});
    }
    e.OnAfterChangeRect(dc);
  }

  right -= csb::kRightGap;
  const LONG start = client.left + 2 * ((client.right - client.left) / 5);
  m_rectInfo = IsInformationMode()
                   ? RECT{client.left, client.top, start - csb::kInfoGap, client.bottom}
                   : RECT{0, 0, 0, 0};
  m_cxFree = static_cast<int>(right - client.left);

  LONG x = start;
  bool after_separator = true;
  KitRibbonElement* last_placed = nullptr;
  for (Entry& entry : main_) {
    KitRibbonElement& e = *entry.element;
    if (e.IsSeparator() && after_separator) {
      e.SetRect(RECT{0, 0, 0, 0});
      continue;
    }
    e.OnCalcTextSize(dc);
    const SIZE size = e.GetRegularSize(dc);
    count(size);
    if ((x + size.cx > right && size.cx > right) || !e.IsVisible()) {
      e.SetRect(RECT{0, 0, 0, 0});
    } else {
      // An element that would pass the bound ends at it instead.
      if (x + size.cx > right) x = right - size.cx;
      if (e.IsFullHeight()) {
        e.SetRect(RECT{x, client.top, x + size.cx, client.bottom});
      } else {
        const LONG h = std::min<LONG>(size.cy, height);
        const LONG top = client.top + std::max<LONG>(0, (height - h) / 2);
        e.SetRect(RECT{x, top, x + size.cx, top + h});
      }
      m_cxFree = static_cast<int>(right - (x + size.cx));
      x += size.cx;
      after_separator = e.IsSeparator() != FALSE;
      last_placed = &e;
    }
    e.OnAfterChangeRect(dc);
  }
  if (last_placed && last_placed->IsSeparator()) {
    last_placed->SetRect(RECT{0, 0, 0, 0});
    last_placed->OnAfterChangeRect(dc);
  }
  if (dc) {
    SelectObject(dc, old_font);
    ::ReleaseDC(m_hWnd, dc);
  }

  if (IsDownloading()) {
    RECT text{}, progress{};
    DownloadRects(&text, &progress);
    if (!EqualRect(&text, &download_text_rect_)) {
      download_text_rect_ = text;
      ::InvalidateRect(m_hWnd, &csb::kWideText, TRUE);
      if (progress_ && progress_->m_hWnd)
        ::MoveWindow(progress_->m_hWnd, progress.left, progress.top, progress.right - progress.left,
                     progress.bottom - progress.top, TRUE);
    }
  }
}

void CRibbonStatusBar::DownloadRects(RECT* text, RECT* progress) const {
  namespace csb = cribbonstatusbar;
  const bool narrow = csb::DocumentElementsShown();
  *text = narrow ? csb::kNarrowText : csb::kWideText;
  *progress = narrow ? csb::kNarrowProgress : csb::kWideProgress;
}

void CRibbonStatusBar::OnPaint() {
  CReader_BufferedPaint paint(m_hWnd);
  HDC dc = paint.GetDC();
  const RECT& client = paint.GetClient();
  SetBkMode(dc, TRANSPARENT);
  KitVisualManager* look = KitVisualManager::GetInstance();
  look->OnFillBarBackground(dc, this, client);
  if (!IsRectEmpty(&m_rectSizeBox)) {
    RECT box = m_rectSizeBox;
    if (m_dwStyle & CBRS_BORDER_BOTTOM) OffsetRect(&box, -2, -2);
    look->OnDrawStatusBarSizeBox(dc, this, box);
  }
  HGDIOBJ old_font = SelectObject(dc, GetBarFont());
  if (IsInformationMode()) {
    SetTextColor(dc, look->GetStatusBarTextColor(this));
    RECT r = m_rectInfo;
    DrawTextW(dc, m_strInfo.c_str(), static_cast<int>(m_strInfo.size()), &r,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
  for (const auto* area : {&main_, &extended_})
    for (const Entry& e : *area)
      if (e.element->IsVisible() && !IsRectEmpty(&e.element->GetRect())) e.element->OnDraw(dc);
  if (IsDownloading()) {
    const CKL_WideString text = GetDownloadText();
    SetTextColor(dc, look->GetStatusBarTextColor(this));
    RECT r = download_text_rect_;
    DrawTextW(dc, text, text.GetLength(), &r, cribbonstatusbar::kDownloadTextFormat);
  }
  SelectObject(dc, old_font);
}

CKL_WideString CRibbonStatusBar::GetDownloadText() const {
  if (cribbonstatusbar::DocumentElementsShown()) return CKL_WideString(u"正在下载");
  int32_t total = 0;
  {
    std::lock_guard<std::mutex> hold(listener_.State()->lock);
    total = listener_.State()->size;
  }
  CKL_WideString text;
  text.Format(u"正在下载 (%.2f MB/ %.2f MB)", received_ / 1048576.0, total / 1048576.0);
  return text;
}

int CRibbonStatusBar::GetDownloadPercent() const {
  int64_t total = 0;
  {
    std::lock_guard<std::mutex> hold(listener_.State()->lock);
    total = listener_.State()->size;
  }
  if (total <= 0) return 0;
  return static_cast<int>(static_cast<double>(static_cast<int64_t>(received_) * 100) / total + 0.5);
}

HWND CRibbonStatusBar::GetProgressControl() const {
  return progress_ ? progress_->m_hWnd : nullptr;
}

BOOL CRibbonStatusBar::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (message) {
    case kStatusDownloadStart:
      OnDownloadStart();
      *result = 0;
      return TRUE;
    case kStatusDownloadProgress:
      OnDownloadProgress(wParam);
      *result = 0;
      return TRUE;
    case kStatusDownloadDone:
      OnDownloadDone(wParam);
      *result = 0;
      return TRUE;
    default:
      return KitStatusBar::OnMessage(message, wParam, lParam, result);
  }
}

void CRibbonStatusBar::OnDownloadStart() {
  if (IsDownloading() || !m_hWnd || !IsWindow(m_hWnd)) return;
  RECT text{}, progress{};
  DownloadRects(&text, &progress);
  download_text_rect_ = text;
  if (!progress_ || !progress_->m_hWnd) {
    progress_ = std::make_unique<FwProgressCtrl>();
    if (!progress_->Create(WS_CHILD | WS_VISIBLE, progress, this, kStatusDownloadProgressId)) {
      progress_.reset();
      return;
    }
  }
  {
    std::lock_guard<std::mutex> hold(listener_.State()->lock);
    listener_.State()->post_to = m_hWnd;
    listener_.State()->stop = std::make_shared<CReader_DownloadStop>();
  }
  auto* copy = new CReader_StatusBarDownloadListener(listener_.State());
  FwThread* thread = FwBeginThread(cribbonstatusbar::RunDownload, copy, THREAD_PRIORITY_NORMAL, 0,
                                   CREATE_SUSPENDED);
  if (!thread) {
    delete copy;
    {
      std::lock_guard<std::mutex> hold(listener_.State()->lock);
      listener_.State()->post_to = nullptr;
    }
    progress_->DestroyWindow();
    progress_.reset();
    return;
  }
  // The bar keeps the object until the completion or its own end.
  thread->m_bAutoDelete = FALSE;
  download_thread_.reset(thread);
  thread->ResumeThread();
  ::SendMessageW(progress_->m_hWnd, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
  ::SendMessageW(progress_->m_hWnd, PBM_SETPOS, static_cast<WPARAM>(GetDownloadPercent()), 0);
  ::InvalidateRect(m_hWnd, &download_text_rect_, TRUE);
}

void CRibbonStatusBar::OnDownloadProgress(WPARAM bytes) {
  if (!IsDownloading() || !m_hWnd || !IsWindow(m_hWnd)) return;
  received_ += static_cast<int32_t>(bytes);
  if (progress_ && progress_->m_hWnd)
    ::SendMessageW(progress_->m_hWnd, PBM_SETPOS, static_cast<WPARAM>(GetDownloadPercent()), 0);
  ::InvalidateRect(m_hWnd, &download_text_rect_, TRUE);
}

void CRibbonStatusBar::OnDownloadDone(WPARAM failed) {
  if (!IsDownloading() || !m_hWnd || !IsWindow(m_hWnd)) return;
  CKL_WideString failure;
  CKL_WideString name;
  {
    std::lock_guard<std::mutex> hold(listener_.State()->lock);
    listener_.State()->post_to = nullptr;
    failure = listener_.State()->failure;
    name = listener_.State()->name;
  }
  // The worker has reported its last; its object may go (the thread
  // ends on its own).
  download_thread_.reset();
  if (progress_) {
    if (progress_->m_hWnd) progress_->DestroyWindow();
    progress_.reset();
  }
  ::InvalidateRect(m_hWnd, &download_text_rect_, TRUE);
  const HWND owner = m_hWnd;
  if (failed) {
    Reader_ChromeMessageBox(owner, failure, MB_OK);
    return;
  }
  CKL_WideString prompt;
  prompt.Format(u"%s已下载完成，是否立刻安装？", static_cast<const char16_t*>(name));
  if (Reader_ChromeMessageBox(owner, prompt, MB_YESNO) != IDYES) return;
  // The downloaded program is not started from here: the user gets the
  // folder that holds it.
  if (!Reader_IsSafeInstallerName(name)) return;
  const CKL_WideString folder = Reader_GetUpdateFolder(false);
  const auto code = reinterpret_cast<intptr_t>(
      ShellExecuteW(nullptr, u"open", folder, nullptr, nullptr, SW_SHOW));
  if (code > 32) return;
  CKL_WideString text;
  text.Format(u"启动%s失败:%s", static_cast<const char16_t*>(folder),
              static_cast<const char16_t*>(Reader_GetShellErrorText(code)));
  Reader_Log(u"%s", static_cast<const char16_t*>(text));
  text += u"\n请手动启动该程序。";
  Reader_ChromeMessageBox(IsWindow(owner) ? owner : nullptr, text, MB_OK);
}

void CRibbonStatusBar::StopDownload() {
  if (!download_thread_) return;
  std::shared_ptr<CReader_DownloadStop> stop;
  {
    // From here the worker posts nothing, whenever it ends.
    std::lock_guard<std::mutex> hold(listener_.State()->lock);
    listener_.State()->post_to = nullptr;
    stop = listener_.State()->stop;
  }
  PostThreadMessageW(download_thread_->m_nThreadID, kReaderDownloadStopMessage, 0, 0);
  // Ends the network call the worker may be blocked in.
  if (stop) stop->Stop();
  HANDLE handle = download_thread_->m_hThread;
  if (handle) plat::WaitDeliveringSends(1, &handle, FALSE, kStatusDownloadStopWait);
  download_thread_.reset();
}

int Reader_ZoomToSliderPos(double zoom) {
  const double z = zoom * 100;
  double pos;
  // 8.33 % is the smallest step of the zoom menu and sits on the first
  // position; the pieces join at 100, 200, 800 and 1600 %.
  if (std::fabs(z - 8.33) < 1e-9)
    pos = 1;
  else if (z <= 100)
    pos = (z - 8) * 1.0869565217391304;
  else if (z <= 200)
    pos = (z + 240) * 0.29411764705882354;
  else if (z <= 800)
    pos = (z + 3700) * 0.03333333333333333;
  else if (z <= 1600)
    pos = (z + 5200) * 0.025;
  else if (z <= 6400)
    pos = (z + 25600) * 0.00625;
  else
    pos = 0;
  // The slider's own range (clamped before the cast, which a factor far
  // out of range would overflow).
  if (pos < 1) return 1;
  if (pos >= 200) return 200;
  return static_cast<int>(pos);
}

double Reader_SliderPosToPercent(int pos) {
  if (pos == 1) return 8.33;
  if (pos <= 100) return pos * 0.92 + 8;
  if (pos <= 130) return pos * 3.4 - 240;
  if (pos <= 150) return pos * 30.0 - 3700;
  if (pos <= 170) return pos * 40.0 - 5200;
  if (pos <= 200) return pos * 160.0 - 25600;
  return 0;
}

std::u16string Reader_FormatZoomPercent(double zoom) {
  char buffer[64];
  if (zoom == std::floor(zoom) && std::fabs(zoom) < 1e7)
    std::snprintf(buffer, sizeof buffer, "%d%%", static_cast<int>(zoom * 100));
  else
    std::snprintf(buffer, sizeof buffer, "%.2f%%", zoom * 100);
  return std::u16string(buffer, buffer + std::char_traits<char>::length(buffer));
}

void Reader_SwapDecimalSeparators(std::u16string& text) {
  for (char16_t& c : text) c = c == u',' ? u'.' : c == u'.' ? u',' : c;
}

void Reader_ReportZoomToStatusBar(CRibbonStatusBar* bar, double zoom) {
  if (bar) bar->ReportZoom(zoom);
}
