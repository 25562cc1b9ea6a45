// The page window's navigation, zoom, rotation, scroll bars, wheel and
// key scrolling, and its answers to page edits. All layout arithmetic is
// the engine's; the window decides what to ask, keeps the bars in step,
// repaints and reports.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "app/core/config/creader_preferences.h"
#include "app/core/layout/creader_compactdocview.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_transitioneffect.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/tools/creader_tool.h"
#include "pdf/devices/ckl_windowsdevice.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/interactive/cpdf_dest.h"
#include "platform/win/win_input.h"
#include "shell/desktop/reader_utilities.h"
#include "shell/view/cpdf_tvpageslot.h"
#include "shell/view/cpdf_tvpreview.h"
#include "shell/view/cpdf_tvpreviewowner.h"
#include "shell/view/creader_pagetipwnd.h"
#include "transitions/transition_trace.h"

namespace tvnav {

bool KeyDown(int key) { return (::GetKeyState(key) & 0x8000) != 0; }

// a - b, held to the integer range (points far off a page map to the
// integer limits).
int32_t Difference(int32_t a, int32_t b) {
  int64_t d = static_cast<int64_t>(a) - b;
  return static_cast<int32_t>(std::clamp<int64_t>(d, INT32_MIN, INT32_MAX));
}

// The wheel setting that scrolls a page per notch instead of lines.
constexpr int32_t kWheelPageScroll = -1;

// What a bar holds of its range, page and position; all zero when it
// answers nothing.
SCROLLINFO HeldValues(CReader_Wnd& wnd, int bar) {
  SCROLLINFO now{};
  if (!wnd.GetScrollInfo(bar, &now, SIF_RANGE | SIF_PAGE | SIF_POS)) return SCROLLINFO{};
  return now;
}

bool SameValues(const SCROLLINFO& a, const SCROLLINFO& b) {
  return a.nMin == b.nMin && a.nMax == b.nMax && a.nPage == b.nPage && a.nPos == b.nPos;
}

// Gives a bar its values quietly and tells whether what it holds changed.
// The bar keeps its page within its range and its position within the
// page's reach, so values it was given before need not read back as they
// were given: what it holds before and after is compared instead.
bool SetValuesQuietly(CReader_Wnd& wnd, int bar, SCROLLINFO& info) {
  const SCROLLINFO before = HeldValues(wnd, bar);
  wnd.SetScrollInfo(bar, &info, FALSE);
  return !SameValues(before, HeldValues(wnd, bar));
}

// Gives a bar its range, page and position. A bar whose values stay as
// they were is not painted again: the view sets its bars more than once
// while a document opens.
void SetBarIfChanged(CReader_Wnd& wnd, int bar, SCROLLINFO info) {
  if (SetValuesQuietly(wnd, bar, info)) wnd.SetScrollInfo(bar, &info, TRUE);
}

// Gives a bar its values and its arrows' state, painting it once at most:
// the values go in quietly, then the arrows, which paint the bar when they
// change; a bar whose arrows stay as they were is painted for its values.
void SetBarAndArrows(CReader_Wnd& wnd, int bar, SCROLLINFO info, UINT arrows) {
  const bool changed = SetValuesQuietly(wnd, bar, info);
  const BOOL painted = wnd.EnableScrollBar(bar, arrows);
  if (changed && !painted) wnd.SetScrollInfo(bar, &info, TRUE);
}

}  // namespace tvnav

// ---------------------------------------------------------------------------
// Navigation.

void CPDF_TVPreview::ReportCurrentPage(bool send) {
  if (!engine_ || !owner_) return;
  HWND view = owner_->GetOwnerWindow();
  if (!view) return;
  WPARAM page = static_cast<WPARAM>(engine_->GetCurrentPage());
  if (send) {
    ::SendMessageW(view, kMsgCurrentPage, page, 0);
  } else {
    ::PostMessageW(view, kMsgCurrentPage, page, 0);
  }
}

void CPDF_TVPreview::FinishNavigation(int32_t transition_page, bool send) {
  UpdateScrollBars();
  PrepareFirstPaint();
  PlayPageTransition(transition_page);
  if (m_hWnd) Invalidate(FALSE);
  ReportCurrentPage(send);
}

void CPDF_TVPreview::SetPageAndScroll(int32_t page, int32_t fit_visible) {
  if (!engine_) return;
  laid_out_ = 1;
  ApplyDisplayPreferences();
  if (page < 0 || page >= LayoutPageCount()) page = 0;
  engine_->GoToPage(page, fit_visible != 0);
  FinishNavigation(page, false);
  if (pane_sync_) SyncPanes(CPDF_TVPaneSync::kPage, page, 0, 0, 0, 0, nullptr);
}

void CPDF_TVPreview::GoToPosition(int32_t page, float x, float y) {
  if (!engine_) return;
  laid_out_ = 1;
  ApplyDisplayPreferences();
  if (page < 0 || page >= LayoutPageCount()) page = 0;
  engine_->GoToPosition(page, x, y);
  FinishNavigation(page, false);
  if (pane_sync_) SyncPanes(CPDF_TVPaneSync::kPage, page, x, y, 0, 0, nullptr);
}

void CPDF_TVPreview::GoToDest(CPDF_Array* dest) {
  if (!engine_ || !dest) return;
  laid_out_ = 1;
  ApplyDisplayPreferences();
  CPDF_Dest destination(dest);
  engine_->GoToDest(destination);
  FinishNavigation(destination.GetPageIndex(GetPDFDocument()), true);
  if (pane_sync_) SyncPanes(CPDF_TVPaneSync::kDest, 0, 0, 0, 0, 0, dest);
}

// ---------------------------------------------------------------------------
// Zoom and rotation.

int32_t CPDF_TVPreview::SetZoom(int32_t mode, double factor) {
  if (mode == 0) return 0;
  return SetZoomAt(mode, factor, -1, -1);
}

int32_t CPDF_TVPreview::SetZoomAt(int32_t mode, double factor, double fit_height,
                                  double fit_width) {
  view_moved_ = 1;
  if (!laid_out_ || !engine_) return 0;
  engine_->SetZoom(mode, factor, fit_height, fit_width, true);
  UpdateScrollBars();
  if (m_hWnd) Invalidate(FALSE);
  if (pane_sync_) SyncPanes(CPDF_TVPaneSync::kZoom, 0, 0, 0, mode, factor, nullptr);
  return 1;
}

int32_t CPDF_TVPreview::ZoomIn() {
  if (!engine_) return 0;
  double factor = engine_->GetZoom();
  if (factor >= kMaxZoom) return 0;
  for (double preset : kZoomPresets) {
    if (preset > factor) return SetZoom(1, preset);
  }
  return 0;
}

int32_t CPDF_TVPreview::ZoomOut() {
  if (!engine_) return 0;
  double factor = engine_->GetZoom();
  if (factor <= kMinZoom) return 0;
  for (int i = static_cast<int>(std::size(kZoomPresets)) - 1; i >= 0; --i) {
    if (kZoomPresets[i] < factor) return SetZoom(1, kZoomPresets[i]);
  }
  return 0;
}

int32_t CPDF_TVPreview::GetTurnedRotation(int32_t direction) {
  int32_t rotation = engine_ ? engine_->GetRotation() : 0;
  if (direction == 0) return 0;
  if (rotation < 0 || rotation > 3) return rotation;
  if (direction == 1) return (rotation + 1) % 4;
  if (direction == 2) return (rotation + 3) % 4;
  return rotation;
}

void CPDF_TVPreview::RotateClockwise() {
  if (!engine_) return;
  SetRotation(GetTurnedRotation(1));
  SetPageAndScroll(current_page_, 1);
  if (pane_sync_) SyncPanes(CPDF_TVPaneSync::kRotate, 0, 0, 0, 1, 0, nullptr);
}

void CPDF_TVPreview::RotateCounterClockwise() {
  if (!engine_) return;
  SetRotation(GetTurnedRotation(2));
  SetPageAndScroll(current_page_, 1);
  if (pane_sync_) SyncPanes(CPDF_TVPaneSync::kRotate, 0, 0, 0, 2, 0, nullptr);
}

void CPDF_TVPreview::GoBack() {
  if (!engine_) return;
  engine_->GoBack();
  UpdateScrollBars();
  if (m_hWnd) Invalidate(FALSE);
  if (pane_sync_) SyncPanes(CPDF_TVPaneSync::kBack, 0, 0, 0, 0, 0, nullptr);
}

void CPDF_TVPreview::GoForward() {
  if (!engine_) return;
  engine_->GoForward();
  UpdateScrollBars();
  if (m_hWnd) Invalidate(FALSE);
  if (pane_sync_) SyncPanes(CPDF_TVPaneSync::kForward, 0, 0, 0, 0, 0, nullptr);
}

void CPDF_TVPreview::ClearViewHistory() {
  if (engine_) engine_->ClearViewHistory();
}

void CPDF_TVPreview::SyncPanes(int kind, int32_t page, float x, float y, int32_t mode,
                               double factor, CPDF_Array* dest) {
  if (!owner_) return;
  CPDF_TVPaneSync sync;
  sync.kind = static_cast<CPDF_TVPaneSync::Kind>(kind);
  sync.page = page;
  sync.x = x;
  sync.y = y;
  sync.mode = mode;
  sync.factor = factor;
  sync.dest = dest;
  owner_->SyncPanes(sync);
}

// ---------------------------------------------------------------------------
// Layout changes.

void CPDF_TVPreview::SetDisplayModeKeepPosition(int32_t mode) {
  if (!engine_) return;
  if (owner_ && owner_->IsSplit()) mode = 0;
  if (mode == engine_->GetPageDisplayMode()) return;
  CPDF_TVViewState state;
  bool have_state = GetViewState(&state);
  SetDisplayMode(mode);
  if (have_state) GoToPosition(state.page, state.x, state.y);
}

void CPDF_TVPreview::CenterPagePoint(int32_t page, float x, float y) {
  if (!engine_) return;
  int32_t last = LayoutPageCount() - 1;
  if (last < 0) return;
  page = std::clamp(page, 0, last);
  if (page != engine_->GetCurrentPage()) SetPageAndScroll(page, 0);
  CPDF_TVPageSlot* slot = GetPageSlot(page);
  if (!slot) return;
  int32_t px = 0;
  int32_t py = 0;
  slot->PageToDevicePoint(x, y, &px, &py);
  KL_RECT client = GetClientRect();
  ScrollToShow((client.left + client.right) / 2, (client.top + client.bottom) / 2, px, py);
}

void CPDF_TVPreview::ScrollToShow(int32_t centre_x, int32_t centre_y, int32_t x, int32_t y) {
  if (!engine_) return;
  KL_RECT client = GetClientRect();
  if (client.bottom - client.top >= engine_->GetContentHeight() &&
      client.right - client.left >= engine_->GetContentWidth()) {
    return;
  }
  ScrollByDelta(tvnav::Difference(x, centre_x), tvnav::Difference(y, centre_y), 1);
}

POINT CPDF_TVPreview::ScrollByDelta(int32_t dx, int32_t dy, int32_t keep_page) {
  POINT moved{0, 0};
  if (!engine_) return moved;
  int32_t old_x = engine_->GetScrollX();
  int32_t old_y = engine_->GetScrollY();
  engine_->ScrollBy(dx, dy, keep_page != 0);
  moved.x = engine_->GetScrollX() - old_x;
  moved.y = engine_->GetScrollY() - old_y;
  SyncBars(old_x, old_y, keep_page, 0);
  return moved;
}

void CPDF_TVPreview::ScrollToX(int32_t x) {
  if (!engine_) return;
  int32_t old_x = engine_->GetScrollX();
  engine_->ScrollToX(x);
  SyncHorizontalBar(old_x, 0);
}

void CPDF_TVPreview::ScrollToY(int32_t y, int32_t keep_page) {
  if (!engine_) return;
  int32_t old_y = engine_->GetScrollY();
  engine_->ScrollToY(y, true, keep_page != 0);
  SyncVerticalBar(old_y, keep_page, 0);
}

void CPDF_TVPreview::ReloadPageSlots() {
  if (!engine_) return;
  StopMeasuringThread();
  engine_->ReloadPages(true);
  page_tip_.reset();
}

void CPDF_TVPreview::InvalidateEngine() {
  if (engine_) engine_->Invalidate();
}

int32_t CPDF_TVPreview::RemovePageObject(void* object, int32_t kind) {
  if (!document_ || !object) return kind;
  if (kind == 1) {
    auto* page = static_cast<CReader_Page*>(object);
    return document_->DeletePages(page->GetIndex(), 1);
  }
  return kind;
}

bool CPDF_TVPreview::GetViewState(CPDF_TVViewState* out) {
  if (!engine_ || !out) return false;
  int32_t page = engine_->GetCurrentPage();
  CPDF_TVPageSlot* slot = GetPageSlot(page);
  if (!slot) return false;
  KL_RECT client = GetClientRect();
  KL_RECT rect = slot->GetPageRect(1);
  // The page point at the top-left of the part of the page in view.
  int32_t x = std::max(rect.left, client.left);
  int32_t y = std::max(rect.top, client.top);
  float px = 0;
  float py = 0;
  slot->DeviceToPagePoint(x, y, &px, &py);
  out->page = page;
  out->x = px;
  out->y = py;
  out->zoom_mode = engine_->GetZoomMode();
  out->zoom = engine_->GetZoom();
  out->display_mode = engine_->GetPageDisplayMode();
  out->facing = out->display_mode == 2 || out->display_mode == 3 ? 1 : 0;
  return true;
}

CKL_FloatRect CPDF_TVPreview::GetVisiblePageRect(int32_t page) {
  CPDF_TVPageSlot* slot = GetPageSlot(page);
  if (!slot || !slot->IsVisible()) return CKL_FloatRect();
  return slot->GetVisiblePageRect();
}

bool CPDF_TVPreview::GetVisiblePageOrigin(int32_t page, float* x, float* y) {
  CPDF_TVPageSlot* slot = GetPageSlot(page);
  if (!slot) return false;
  KL_RECT rect = slot->GetPageRect(1);
  KL_RECT client = GetClientRect();
  slot->DeviceToPagePoint(std::max(rect.left, client.left), std::max(rect.top, client.top), x, y);
  return true;
}

// ---------------------------------------------------------------------------
// Page edits. The anchor is the current page: the part of it in view before
// the edit is shown again after it.

void CPDF_TVPreview::RestoreAnchor(int32_t anchor, const CKL_FloatRect& rect,
                                   int32_t fallback_page) {
  if (rect.left >= rect.right || rect.bottom >= rect.top || !engine_) {
    SetPageAndScroll(fallback_page, 1);
    return;
  }
  std::unique_ptr<CPDF_Array, CPDF_ObjectReleaser> dest(CPDF_Array::Create());
  if (!dest || !dest->AppendInteger(anchor) || !dest->AppendName("XYZ") ||
      !dest->AppendNumber(rect.left) || !dest->AppendNumber(rect.top) ||
      !dest->AppendNumber(static_cast<float>(engine_->GetZoom()))) {
    SetPageAndScroll(fallback_page, 1);
    return;
  }
  GoToDest(dest.get());
}

void CPDF_TVPreview::InsertPageSlots(int32_t first, int32_t count) {
  count = std::max(count, 0);
  first = std::clamp(first, 0, static_cast<int32_t>(slots_.size()));
  slots_.insert(slots_.begin() + first, static_cast<size_t>(count), nullptr);
  for (size_t i = static_cast<size_t>(first) + count; i < slots_.size(); ++i) {
    if (slots_[i]) slots_[i]->SetPageIndex(static_cast<int32_t>(i));
  }
  page_count_ = static_cast<int32_t>(slots_.size());
  if (open_event_page_ >= first) open_event_page_ += count;
  ReloadPageSlots();
}

void CPDF_TVPreview::DeletePageSlots(int32_t first, int32_t count, int32_t reload) {
  int32_t size = static_cast<int32_t>(slots_.size());
  first = std::clamp(first, 0, size);
  int32_t end = std::clamp(first + count, first, size);
  for (int32_t i = end; i < size; ++i) {
    if (slots_[i]) slots_[i]->SetPageIndex(i - (end - first));
  }
  for (int32_t i = end - 1; i >= first; --i) {
    ForgetButtonPagesOf(slots_[i]);
    delete slots_[i];
    slots_[i] = nullptr;
  }
  slots_.erase(slots_.begin() + first, slots_.begin() + end);
  // The document reports the deletion before it counts its pages again.
  page_count_ = static_cast<int32_t>(slots_.size());
  if (open_event_page_ >= end) {
    open_event_page_ -= end - first;
  } else if (open_event_page_ >= first) {
    open_event_page_ = -1;
  }
  if (reload) ReloadPageSlots();
}

void CPDF_TVPreview::ReplacePageSlots(int32_t first, int32_t count) {
  int32_t size = static_cast<int32_t>(slots_.size());
  for (int32_t i = std::max(first, 0); i < first + count && i < size; ++i) {
    ForgetButtonPagesOf(slots_[i]);
    delete slots_[i];
    slots_[i] = nullptr;
    if (CReader_Page* page = GetAppPage(i)) slots_[i] = new CPDF_TVPageSlot(this, page);
  }
  ReloadPageSlots();
}

void CPDF_TVPreview::ClearPageSlotPair(int32_t a, int32_t b) {
  int32_t size = static_cast<int32_t>(slots_.size());
  if (a < 0 || b < 0 || a >= size || b >= size) return;
  ForgetButtonPagesOf(slots_[a]);
  delete slots_[a];
  slots_[a] = nullptr;
  if (b != a) {
    ForgetButtonPagesOf(slots_[b]);
    delete slots_[b];
    slots_[b] = nullptr;
  }
  if (open_event_page_ == a || open_event_page_ == b) open_event_page_ = -1;
  ReloadPageSlots();
}

void CPDF_TVPreview::OnPagesInserted(int32_t first, int32_t count) {
  if (!engine_) return;
  int32_t anchor = engine_->GetCurrentPage();
  CKL_FloatRect rect;
  if (anchor < first) rect = GetVisiblePageRect(anchor);
  InsertPageSlots(first, count);
  if (anchor >= first) {
    SetPageAndScroll(first, 1);
  } else {
    RestoreAnchor(anchor, rect, first);
  }
}

void CPDF_TVPreview::OnPagesDeleted(int32_t first, int32_t count) {
  if (!engine_) return;
  int32_t anchor = engine_->GetCurrentPage();
  bool inside = anchor >= first && anchor < first + count;
  CKL_FloatRect rect;
  if (!inside) rect = GetVisiblePageRect(anchor);
  PendingDeletion pending;
  pending.inside = inside;
  pending.first = first;
  pending.anchor = anchor >= first + count ? anchor - count : anchor;
  pending.rect = rect;
  // The document destroys the deleted pages' objects after this report: the
  // engine reloads and navigates only once it has (FinishPageDeletion).
  DeletePageSlots(first, count, deleting_ ? 0 : 1);
  pending_deletion_ = pending;
  has_pending_deletion_ = true;
  if (!deleting_) FinishPageDeletion();
}

void CPDF_TVPreview::FinishPageDeletion() {
  bool reload = deleting_;
  deleting_ = false;
  if (!engine_) return;
  if (reload) ReloadPageSlots();
  if (!has_pending_deletion_) return;
  has_pending_deletion_ = false;
  const PendingDeletion& p = pending_deletion_;
  int32_t pages = LayoutPageCount();
  if (p.inside) {
    SetPageAndScroll(p.first < pages ? p.first : pages - 1, 1);
    return;
  }
  RestoreAnchor(p.anchor, p.rect, p.anchor);
}

void CPDF_TVPreview::OnPagesReplaced(int32_t first, int32_t count) {
  if (!engine_) return;
  int32_t anchor = engine_->GetCurrentPage();
  CKL_FloatRect rect;
  if (anchor < first || anchor >= first + count) rect = GetVisiblePageRect(anchor);
  ReplacePageSlots(first, count);
  if (anchor == first) {
    SetPageAndScroll(anchor, 1);
  } else {
    RestoreAnchor(anchor, rect, anchor);
  }
}

void CPDF_TVPreview::OnPagesSwapped(int32_t a, int32_t b) {
  if (!engine_) return;
  int32_t anchor = engine_->GetCurrentPage();
  CKL_FloatRect rect;
  if (anchor != a && anchor != b) rect = GetVisiblePageRect(anchor);
  ClearPageSlotPair(a, b);
  if (anchor == a || anchor == b) {
    SetPageAndScroll(anchor, 1);
  } else {
    RestoreAnchor(anchor, rect, anchor);
  }
}

void CPDF_TVPreview::ForgetButtonPages() {
  left_button_page_ = nullptr;
  right_button_page_ = nullptr;
}

// The pressed pages are borrowed from the slots: a slot about to be freed
// takes its page view out of them, so a later release or move outside the
// pages never reaches a freed view.
void CPDF_TVPreview::ForgetButtonPagesOf(const CPDF_TVPageSlot* slot) {
  if (!slot) return;
  CReader_PageView* view = slot->GetPageView();
  if (left_button_page_ == view) left_button_page_ = nullptr;
  if (right_button_page_ == view) right_button_page_ = nullptr;
}

// ---------------------------------------------------------------------------
// Scroll bars.

void CPDF_TVPreview::UpdateScrollBars() {
  if (!m_hWnd || !IsWindowVisible() || !engine_) return;
  ShowOwnScrollBars(scroll_bars_shown_ != 0);
  SCROLLINFO info{};
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  if (scroll_bars_shown_) {
    RECT client{};
    CReader_Wnd::GetClientRect(&client);
    info.nMin = 0;
    info.nMax = engine_->GetContentWidth();
    info.nPage = static_cast<UINT>(client.right + 1);
    info.nPos = engine_->GetScrollX();
    tvnav::SetBarAndArrows(*this, SB_HORZ, info,
                           client.right >= info.nMax ? ESB_DISABLE_BOTH : ESB_ENABLE_BOTH);

    CReader_Wnd::GetClientRect(&client);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = engine_->GetContentHeight();
    info.nPage = static_cast<UINT>(client.bottom + 1);
    info.nPos = engine_->GetScrollY();
    tvnav::SetBarAndArrows(*this, SB_VERT, info,
                           client.bottom >= info.nMax ? ESB_DISABLE_BOTH : ESB_ENABLE_BOTH);
  } else {
    tvnav::SetBarIfChanged(*this, SB_HORZ, info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    tvnav::SetBarIfChanged(*this, SB_VERT, info);
  }
  RECT client{};
  CReader_Wnd::GetClientRect(&client);
  double zoom = engine_->GetZoom();
  line_step_y_ = static_cast<int32_t>(zoom * static_cast<double>(client.bottom / 20));
  line_step_x_ = static_cast<int32_t>(zoom * static_cast<double>(client.right / 20));
  engine_->Invalidate();
  if (owner_) owner_->OnZoomChanged(zoom);
}

void CPDF_TVPreview::ShowOwnScrollBars(bool show) {
  // The system shows a window's own bars once they are given a range; the
  // layer leaves that to the window, which keeps them shown (disabled when
  // everything fits) unless the view hides them. Shared bars of a split
  // frame belong to the frame.
  const DWORD style = GetStyle();
  for (int bar : {SB_HORZ, SB_VERT}) {
    if (GetScrollBarCtrl(bar)) continue;
    const bool shown = (style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) != 0;
    if (shown != show) ShowScrollBar(static_cast<UINT>(bar), show ? TRUE : FALSE);
  }
}

void CPDF_TVPreview::SyncHorizontalBar(int32_t old_x, int32_t no_hover) {
  if (engine_) SyncBars(old_x, engine_->GetScrollY(), 0, no_hover);
}

void CPDF_TVPreview::SyncVerticalBar(int32_t old_y, int32_t keep_page, int32_t no_hover) {
  if (engine_) SyncBars(engine_->GetScrollX(), old_y, keep_page, no_hover);
}

void CPDF_TVPreview::SyncBars(int32_t old_x, int32_t old_y, int32_t keep_page, int32_t no_hover) {
  if (!engine_) return;
  const bool moved_x = engine_->GetScrollX() != old_x;
  const bool moved_y = engine_->GetScrollY() != old_y;
  if (!moved_x && !moved_y) return;
  view_moved_ = 1;
  // Each bar that moved takes its position, then the page is painted once
  // at where it now stands: a move along both axes paints it once, not
  // once per bar.
  for (const int bar : {SB_HORZ, SB_VERT}) {
    if (!(bar == SB_HORZ ? moved_x : moved_y)) continue;
    SCROLLINFO info{};
    info.fMask = SIF_POS;
    info.nPos = bar == SB_HORZ ? engine_->GetScrollX() : engine_->GetScrollY();
    SetScrollInfo(bar, &info, TRUE);
  }
  Invalidate(FALSE);
  UpdateWindow();
  if (pane_sync_ && moved_x)
    SyncPanes(CPDF_TVPaneSync::kScroll, engine_->GetScrollX(), 0, 0, 0, 0, nullptr);
  if (pane_sync_ && moved_y) {
    SyncPanes(CPDF_TVPaneSync::kScroll, engine_->GetScrollY(), static_cast<float>(keep_page), 0, 1,
              0, nullptr);
  }
  if (!no_hover) MoveHandWithPage();
}

void CPDF_TVPreview::MoveHandWithPage() {
  // The Hand tool's cursor follows the page that moved under it.
  CReader_App* app = Reader_GetApp();
  CReader_Tool* tool = app ? app->GetCurrentTool() : nullptr;
  if (!engine_ || !tool || tool->GetName() != "Hand" || tool->IsCapturing()) return;
  if (CReader_PageView* page_view = GetPageView(engine_->GetCurrentPage())) {
    POINT cursor{};
    ::GetCursorPos(&cursor);
    tool->OnMouseMove(page_view, 0, &cursor);
  }
}

void CPDF_TVPreview::OnHScroll(UINT code, UINT, FwWnd* scroll_bar) {
  if (engine_) {
    SCROLLINFO info{};
    GetScrollInfo(SB_HORZ, &info, SIF_ALL);
    int32_t old_x = engine_->GetScrollX();
    RECT client{};
    CReader_Wnd::GetClientRect(&client);
    switch (code) {
      case SB_LINELEFT:
        engine_->ScrollBy(-line_step_x_, 0, false);
        break;
      case SB_LINERIGHT:
        engine_->ScrollBy(line_step_x_, 0, false);
        break;
      case SB_PAGELEFT:
        engine_->ScrollBy(-client.right, 0, false);
        break;
      case SB_PAGERIGHT:
        engine_->ScrollBy(client.right, 0, false);
        break;
      case SB_THUMBPOSITION:
      case SB_THUMBTRACK:
        engine_->ScrollToX(info.nTrackPos);
        break;
      case SB_LEFT:
        engine_->ScrollToX(0);
        break;
      case SB_RIGHT:
        engine_->ScrollToX(engine_->GetContentWidth() - client.right);
        break;
      default:
        break;
    }
    SyncHorizontalBar(old_x, 1);
  }
  CReader_Wnd::OnHScroll(code, 0, scroll_bar);
}

void CPDF_TVPreview::OnVScroll(UINT code, UINT, FwWnd* scroll_bar) {
  if (engine_) {
    SCROLLINFO info{};
    GetScrollInfo(SB_VERT, &info, SIF_ALL);
    int32_t old_y = engine_->GetScrollY();
    RECT client{};
    CReader_Wnd::GetClientRect(&client);
    switch (code) {
      case SB_LINEUP:
        engine_->ScrollBy(0, -line_step_y_, false);
        break;
      case SB_LINEDOWN:
        engine_->ScrollBy(0, line_step_y_, false);
        break;
      case SB_PAGEUP:
        engine_->ScrollBy(0, -client.bottom, false);
        break;
      case SB_PAGEDOWN:
        engine_->ScrollBy(0, client.bottom, false);
        break;
      case SB_THUMBPOSITION:
      case SB_THUMBTRACK:
        OnThumb(code, info.nTrackPos);
        break;
      case SB_TOP:
        engine_->ScrollToY(0, true, false);
        break;
      case SB_BOTTOM:
        engine_->ScrollToY(engine_->GetContentHeight() - client.bottom, true, false);
        break;
      default:
        break;
    }
    SyncVerticalBar(old_y, 0, 1);
  }
  CReader_Wnd::OnVScroll(code, 0, scroll_bar);
}

CReader_PagePreviewWnd* CPDF_TVPreview::GetScrollPageTip() const {
  return page_tip_ ? page_tip_->GetWindow() : nullptr;
}

void CPDF_TVPreview::OnThumb(UINT code, int32_t track) {
  int32_t mode = engine_->GetPageDisplayMode();
  if (mode == 1 || mode == 3) {
    engine_->ScrollToY(track, true, false);
    return;
  }
  // Single page and facing: the pages stay while the thumb moves; the tip
  // names the page the thumb points at.
  bool use_tip = !(owner_ && owner_->IsSplit() && owner_->IsFirstColumnPane());
  if (code == SB_THUMBTRACK) {
    if (!use_tip) return;
    if (!page_tip_) {
      page_tip_ = std::make_unique<CReader_PagePreview>();
      page_tip_->Init(document_, m_hWnd);
    }
    if (!page_tip_->Prepare()) {
      page_tip_.reset();
      return;
    }
    int32_t page = engine_->GetPageAtOffset(track);
    if (CReader_Page* app_page = GetAppPage(page)) app_page->GetCorePage();
    RECT client{};
    CReader_Wnd::GetClientRect(&client);
    int32_t centre = (client.top + client.bottom) / 2;
    page_tip_->Place(RECT{client.right - 153, centre - 107, client.right - 10, centre + 108});
    page_tip_->Show(true);
    page_tip_->SetPage(page);
    tip_used_ = true;
    return;
  }
  if (page_tip_ && tip_used_) {
    page_tip_->Show(false);
    tip_used_ = false;
    engine_->ScrollToY(track, false, false);
  } else {
    engine_->ScrollToY(track, true, false);
  }
}

// ---------------------------------------------------------------------------
// Keys and wheel.

void CPDF_TVPreview::PageDown() {
  if (!engine_) return;
  if (engine_->GetZoomMode() == kZoomFitPage) {
    if (owner_ && owner_->GetOwnerWindow()) {
      ::PostMessageW(owner_->GetOwnerWindow(), WM_COMMAND, kCmdNextPage, 0);
    }
    return;
  }
  RECT client{};
  CReader_Wnd::GetClientRect(&client);
  ScrollByDelta(0, client.bottom - client.top - 40, 0);
}

void CPDF_TVPreview::PageUp() {
  if (!engine_) return;
  if (engine_->GetZoomMode() == kZoomFitPage) {
    if (owner_ && owner_->GetOwnerWindow()) {
      ::PostMessageW(owner_->GetOwnerWindow(), WM_COMMAND, kCmdPreviousPage, 0);
    }
    return;
  }
  RECT client{};
  CReader_Wnd::GetClientRect(&client);
  ScrollByDelta(0, -(client.bottom - client.top - 40), 0);
}

int32_t CPDF_TVPreview::HandleScrollKey(UINT key) {
  if (!engine_) return 0;
  bool ctrl = tvnav::KeyDown(VK_CONTROL);
  bool shift = tvnav::KeyDown(VK_SHIFT);
  bool alt = tvnav::KeyDown(VK_MENU);
  int32_t old_x = engine_->GetScrollX();
  int32_t old_y = engine_->GetScrollY();
  switch (key) {
    case VK_PRIOR:
      if (ctrl || alt) return 0;
      PageUp();
      break;
    case VK_NEXT:
      if (ctrl || alt) return 0;
      PageDown();
      break;
    case VK_LEFT:
      if (!shift || ctrl || alt) return 0;
      engine_->ScrollBy(-line_step_x_, 0, false);
      break;
    case VK_UP:
      engine_->ScrollBy(0, -line_step_y_, false);
      break;
    case VK_RIGHT:
      if (!shift || ctrl || alt) return 0;
      engine_->ScrollBy(line_step_x_, 0, false);
      break;
    case VK_DOWN:
      engine_->ScrollBy(0, line_step_y_, false);
      break;
    default:
      return 0;
  }
  SyncBars(old_x, old_y, 0, 0);
  return 1;
}

int32_t CPDF_TVPreview::OnWheelDefault(UINT, short delta, int32_t x, int32_t y) {
  if (!engine_) return 1;
  if (tvnav::KeyDown(VK_CONTROL)) {
    int32_t page = GetPageAt(x, y);
    CPDF_TVPageSlot* slot = page >= 0 ? GetPageSlot(page) : nullptr;
    if (!slot) {
      if (delta <= 0) {
        ZoomOut();
      } else {
        ZoomIn();
      }
      return 1;
    }
    float px = 0;
    float py = 0;
    slot->DeviceToPagePoint(x, y, &px, &py);
    double before = engine_->GetZoom();
    if (delta <= 0) {
      ZoomOut();
      if (before > kMinZoom) CenterPagePoint(page, px, py);
    } else {
      ZoomIn();
      if (before < kMaxZoom) CenterPagePoint(page, px, py);
    }
    return 1;
  }
  RECT client{};
  CReader_Wnd::GetClientRect(&client);
  int32_t distance;
  if (wheel_scroll_lines_ == tvnav::kWheelPageScroll) {
    distance = delta > 0 ? -(client.bottom - client.top) : client.bottom - client.top;
  } else {
    auto step = static_cast<int16_t>((delta / 6) * wheel_scroll_lines_);
    distance = -step;
  }
  int32_t old_y = engine_->GetScrollY();
  engine_->ScrollBy(0, distance, false);
  SyncVerticalBar(old_y, 0, 1);
  return 1;
}

BOOL CPDF_TVPreview::OnMouseWheel(UINT flags, short delta, POINT screen) {
  return RouteWheel(flags, delta, screen);
}

void CPDF_TVPreview::OnKeyDown(UINT vk, UINT repeat, UINT flags) {
  RouteKeyDown(vk, repeat, flags);
}

// ---------------------------------------------------------------------------
// Page transitions: in full screen each page change plays the page's own
// transition, or the default one of the full-screen settings.

namespace {

// Timer 10 takes 32-bit milliseconds; a /Dur from a file may be far larger.
constexpr int64_t kMaxPageDurationMs = 2147483000;

}  // namespace

void CPDF_TVPreview::PlayPageTransition(int32_t page) {
  if (!engine_) return;
  CReader_CompactViewState* state = engine_->SaveViewState();
  if (saved_view_state_ && state && engine_->CompareViewStates(state, saved_view_state_)) {
    engine_->FreeViewState(state);
    return;
  }
  if (saved_view_state_) engine_->FreeViewState(saved_view_state_);
  saved_view_state_ = state;
  if (page_duration_timer_) {
    KillTimer(kTimerPageDuration);
    page_duration_timer_ = 0;
  }

  const CReader_Preferences& preferences = Reader_GetPreferences();
  CReader_App* app = Reader_GetApp();
  if (preferences.bFulScreenIgnoreTrans || !owner_ || !owner_->IsFullScreen() || !app ||
      app->GetTransitionCount() == 0) {
    return;
  }
  const int32_t last_page = transition_state_ == 1 ? -1 : owner_->GetViewCurrentPage();
  CPDF_Document* document = GetPDFDocument();
  if (!document || page < 0 || page >= document->PageCount() || page == last_page) return;
  CPDF_Dictionary* page_dict = document->PageDictAt(page);
  if (!page_dict) return;

  CReader_TransitionEffect* effect = nullptr;
  CPDF_Dictionary* transition = page_dict->GetDict("Trans");
  CPDF_Dictionary* made = nullptr;
  if (transition) {
    const CKL_ByteString style = transition->GetString("S");
    if (style.EqualNoCase("R")) return;
    effect = app->GetTransitionByName(style);
    if (!effect) return;
  } else {
    if (preferences.TransType.IsEmpty()) {
      transition_state_ = 3;
      return;
    }
    effect = app->GetTransitionByTitle(preferences.TransType);
    if (!effect) return;
    made = CPDF_Dictionary::Create();
    if (!made) return;
    effect->InitDictionary(made);
    CKL_ByteString style;
    effect->GetStyleName(style);
    const bool opposite =
        preferences.bFulScreenNavCtrlDi && page < last_page && !style.EqualNoCase("Blinds");
    effect->ApplyOption(opposite ? preferences.TransDiOpp : preferences.TransDi, made);
    const CKL_ByteString result = made->GetString("S");
    if (result == "R") {
      made->Release();
      return;
    }
    if (result == "Fly") made->PutNumber("SS", 20.0f);
    transition = made;
  }
  const CPDF_Object* duration_value = page_dict->GetValue("Dur");
  const int32_t duration = duration_value ? duration_value->GetInteger() : 0;

  RECT client{};
  CReader_Wnd::GetClientRect(&client);
  HDC client_dc = m_hWnd ? ::GetDC(m_hWnd) : nullptr;
  if (client_dc) {
    HDC memory_dc = ::CreateCompatibleDC(client_dc);
    HBITMAP bitmap = ::CreateCompatibleBitmap(client_dc, client.right, client.bottom);
    if (transition_state_ == 1) {
      // The first page of full screen comes in over white.
      CKL_WindowsDevice screen(client_dc, false);
      screen.FillRect({client.left, client.top, client.right, client.bottom}, 0xFFFFFFFF);
      transition_state_ = 2;
    }
    CKL_Bitmap* view_bitmap = engine_->GetViewBitmap(false);
    if (memory_dc && bitmap && view_bitmap) {
      HGDIOBJ old_bitmap = ::SelectObject(memory_dc, bitmap);
      CKL_Bitmap picture;
      {
        CKL_WindowsDevice memory(memory_dc, false);
        memory.SetDIBits(view_bitmap, 0, 0);
      }
      DrawPageOverlays(memory_dc);
      if (picture.Create(client.right, client.bottom, KL_DIB_Rgb32)) {
        CKL_WindowsDevice memory(memory_dc, false);
        memory.GetDIBits(&picture, 0, 0);
        transition_state_ = 2;
        Transitions_TracePlay(transition);
        effect->Play(transition, client_dc, client, &picture, duration);
      }
      ::SelectObject(memory_dc, old_bitmap);
    }
    if (bitmap) ::DeleteObject(bitmap);
    if (memory_dc) ::DeleteDC(memory_dc);
    ::ReleaseDC(m_hWnd, client_dc);
  }
  if (duration > 0) {
    const int64_t ms = std::min<int64_t>(int64_t{duration} * 1000, kMaxPageDurationMs);
    SetTimer(kTimerPageDuration, static_cast<UINT>(ms), nullptr);
    page_duration_timer_ = 1;
  }
  if (made) made->Release();
  transition_state_ = 3;
}
