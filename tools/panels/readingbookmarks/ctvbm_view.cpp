#include "tools/panels/readingbookmarks/ctvbm_view.h"

#include <algorithm>

#include "app/objects/application/creader_app.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"
#include "tools/panels/readingbookmarks/creader_readingbookmarkitemwnd.h"
#include "tools/panels/readingbookmarks/creader_readingbookmarkpanel.h"
#include "tools/panels/readingbookmarks/creader_readingbookmarkstore.h"
#include "tools/panels/readingbookmarks/creader_readingbookmarktoolbar.h"

namespace tvbmview_detail {

constexpr COLORREF kSeparatorColour = RGB(166, 166, 166);

HFONT MakeListFont(int weight) {
  return ::CreateFontW(18, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_SWISS, u"微软雅黑");
}

RECT ClientOf(HWND window) {
  RECT client{};
  ::GetClientRect(window, &client);
  return client;
}

}  // namespace tvbmview_detail

namespace tvbm = tvbmview_detail;

// --- The list -----------------------------------------------------------------------

CTVBM_DataView::CTVBM_DataView(CReader_ReadingBookmarkPanelView* owner) : owner_(owner) {}

CTVBM_DataView::~CTVBM_DataView() {
  selected_ = nullptr;
  toolbar_ = nullptr;
  rows_.clear();
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
  store_.reset();
  if (normal_font_) ::DeleteObject(normal_font_);
  if (bold_font_) ::DeleteObject(bold_font_);
}

CReader_App* CTVBM_DataView::GetApp() const { return owner_ ? owner_->GetApp() : nullptr; }

BOOL CTVBM_DataView::CreateIn(HWND parent) {
  if (!normal_font_) normal_font_ = tvbm::MakeListFont(FW_NORMAL);
  if (!bold_font_) bold_font_ = tvbm::MakeListFont(FW_BOLD);
  if (!CreateEx(0, nullptr, u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, tvbm::ClientOf(parent),
                parent, kTVBMDataViewId))
    return FALSE;
  store_ = std::make_unique<CReader_ReadingBookmarkStore>(GetApp(),
                                                          owner_ ? owner_->GetDocument() : nullptr);
  store_->Load();
  return TRUE;
}

CReader_ReadingBookmark* CTVBM_DataView::GetSelected() const {
  return selected_ ? selected_->GetRecord() : nullptr;
}

CReader_ReadingBookmarkItemWnd* CTVBM_DataView::RowOf(CReader_ReadingBookmark* record) const {
  auto it = rows_.find(record);
  return it == rows_.end() ? nullptr : it->second.get();
}

void CTVBM_DataView::MakeRow(CReader_ReadingBookmark* record) {
  if (!record || !m_hWnd || rows_.count(record)) return;
  auto row = std::make_unique<CReader_ReadingBookmarkItemWnd>(this, record);
  if (!row->CreateIn(m_hWnd, next_id_++)) return;
  rows_.emplace(record, std::move(row));
}

void CTVBM_DataView::DeleteRows() {
  // The selection is one of the rows.
  SelectRow(nullptr);
  rows_.clear();
}

void CTVBM_DataView::RefreshMarkers(int32_t page_index) {
  if (owner_ && owner_->GetPanel())
    owner_->GetPanel()->RefreshMarkers(owner_->GetDocument(), page_index);
}

void CTVBM_DataView::Reload(bool from_file) {
  if (!store_) return;
  if (from_file) {
    // The rows and the selection point into the records Load deletes.
    DeleteRows();
    store_->Load();
  }
  if (!from_file && store_->GetShown().empty()) return;
  for (CReader_ReadingBookmark* record : store_->GetShown()) MakeRow(record);
  Layout(true);
  RefreshMarkers(-1);
}

int32_t CTVBM_DataView::AddReadingBookmark(const CKL_WideString& content, int32_t page_index) {
  if (!store_) return 0;
  CReader_ReadingBookmark* record = store_->AddBookmark(content, page_index);
  if (!record) return 0;
  MakeRow(record);
  RefreshMarkers(page_index);
  Layout(true);
  store_->Save();
  return 1;
}

int32_t CTVBM_DataView::RemoveReadingBookmark(int32_t page_index) {
  if (!store_) return 0;
  if (GetSelected() && GetSelected()->GetLocation() == page_index) {
    DeleteSelected();
    return 1;
  }
  CReader_ReadingBookmark* record = store_->Find(page_index);
  if (!record) return 0;
  rows_.erase(record);
  store_->RemoveBookmark(record);
  RefreshMarkers(page_index);
  Layout(true);
  store_->Save();
  return 1;
}

void CTVBM_DataView::Select(CReader_ReadingBookmark* record) { SelectRow(RowOf(record)); }

void CTVBM_DataView::SelectRow(CReader_ReadingBookmarkItemWnd* row) {
  if (row != selected_) {
    if (selected_) selected_->SetSelected(false);
    selected_ = row;
    if (selected_) selected_->SetSelected(true);
  }
  if (toolbar_) toolbar_->EnableDelete(selected_ != nullptr);
}

void CTVBM_DataView::DeleteSelected() {
  if (selected_ && store_) {
    CReader_ReadingBookmark* record = selected_->GetRecord();
    selected_ = nullptr;
    rows_.erase(record);
    const int32_t page_index = record->GetLocation();
    store_->RemoveBookmark(record);
    RefreshMarkers(page_index);
    Layout(true);
    store_->Save();
  }
  SelectRow(nullptr);
}

void CTVBM_DataView::RenameSelected() {
  CReader_ReadingBookmark* record = GetSelected();
  CReader_App* app = GetApp();
  if (!record || !app || !store_) return;
  CKL_WideString text = record->GetContent();
  if (app->EditReadingBookmarkText(record->GetLocation(), text) != 1) return;
  if (text == record->GetContent()) return;
  store_->ChangeText(record, text);
  if (selected_ && selected_->m_hWnd) ::InvalidateRect(selected_->m_hWnd, nullptr, FALSE);
}

void CTVBM_DataView::GoToRecord(CReader_ReadingBookmark* record) {
  if (record && owner_ && owner_->GetPanel())
    owner_->GetPanel()->GoToReadingBookmark(owner_->GetDocument(), record->GetLocation());
}

void CTVBM_DataView::UpdateScrollBars() {
  if (!m_hWnd || !store_) return;
  const RECT client = tvbm::ClientOf(m_hWnd);
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  const int rows_height = kTVBMRowPitch * static_cast<int>(store_->GetShown().size());
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  if (width < kTVBMMinWidth) {
    info.nMin = 0;
    info.nMax = kTVBMMinWidth;
    info.nPage = static_cast<UINT>(width + 1);
    h_pos_ = std::clamp(h_pos_, 0, kTVBMMinWidth - width);
    info.nPos = h_pos_;
    ::ShowScrollBar(m_hWnd, SB_HORZ, TRUE);
    ::SetScrollInfo(m_hWnd, SB_HORZ, &info, TRUE);
  } else {
    ::ShowScrollBar(m_hWnd, SB_HORZ, FALSE);
    h_pos_ = 0;
  }
  if (height < rows_height) {
    info.nMin = 0;
    info.nMax = rows_height;
    info.nPage = static_cast<UINT>(height + 1);
    v_pos_ = std::clamp(v_pos_, 0, rows_height - height);
    info.nPos = v_pos_;
    ::ShowScrollBar(m_hWnd, SB_VERT, TRUE);
    ::SetScrollInfo(m_hWnd, SB_VERT, &info, TRUE);
  } else {
    ::ShowScrollBar(m_hWnd, SB_VERT, FALSE);
    v_pos_ = 0;
  }
}

void CTVBM_DataView::Layout(bool update_bars) {
  if (!m_hWnd || !store_) return;
  if (update_bars) UpdateScrollBars();
  const RECT client = tvbm::ClientOf(m_hWnd);
  const int width = std::max(static_cast<int>(client.right - client.left), kTVBMMinWidth);
  int index = 0;
  for (CReader_ReadingBookmark* record : store_->GetShown()) {
    if (CReader_ReadingBookmarkItemWnd* row = RowOf(record))
      ::MoveWindow(row->m_hWnd, -h_pos_, -v_pos_ + kTVBMRowPitch * index, width, kTVBMRowHeight,
                   TRUE);
    ++index;
  }
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
  ::UpdateWindow(m_hWnd);
}

void CTVBM_DataView::Scroll(int bar, UINT code, UINT track) {
  if (!store_) return;
  const RECT client = tvbm::ClientOf(m_hWnd);
  const bool horz = bar == SB_HORZ;
  const int view = horz ? client.right - client.left : client.bottom - client.top;
  const int extent =
      horz ? kTVBMMinWidth : kTVBMRowPitch * static_cast<int>(store_->GetShown().size());
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  ::GetScrollInfo(m_hWnd, bar, &info);
  int& pos = horz ? h_pos_ : v_pos_;
  int next = pos;
  switch (code) {
    case SB_LINEUP:
      next -= kTVBMRowPitch;
      break;
    case SB_LINEDOWN:
      next += kTVBMRowPitch;
      break;
    case SB_PAGEUP:
      next -= static_cast<int>(info.nPage);
      break;
    case SB_PAGEDOWN:
      next += static_cast<int>(info.nPage);
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      next = static_cast<int>(track);
      break;
    case SB_TOP:
      next = 0;
      break;
    case SB_BOTTOM:
      next = extent;
      break;
    default:
      return;
  }
  next = std::clamp(next, 0, std::max(0, extent - view));
  if (next == pos) return;
  pos = next;
  info.fMask = SIF_POS;
  info.nPos = pos;
  ::SetScrollInfo(m_hWnd, bar, &info, TRUE);
  Layout(false);
}

void CTVBM_DataView::OnHScroll(UINT code, UINT pos, FwWnd*) { Scroll(SB_HORZ, code, pos); }

void CTVBM_DataView::OnVScroll(UINT code, UINT pos, FwWnd*) { Scroll(SB_VERT, code, pos); }

BOOL CTVBM_DataView::OnMouseWheel(UINT, short delta, POINT) {
  if (!store_) return TRUE;
  const RECT client = tvbm::ClientOf(m_hWnd);
  const int extent = kTVBMRowPitch * static_cast<int>(store_->GetShown().size());
  const int next = std::clamp(v_pos_ - static_cast<int>(delta), 0,
                              std::max(0, extent - static_cast<int>(client.bottom - client.top)));
  if (next != v_pos_) {
    v_pos_ = next;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_POS;
    info.nPos = v_pos_;
    ::SetScrollInfo(m_hWnd, SB_VERT, &info, TRUE);
    Layout(false);
  }
  return TRUE;
}

void CTVBM_DataView::OnSize(UINT type, int cx, int cy) {
  FwWnd::OnSize(type, cx, cy);
  Layout(true);
}

void CTVBM_DataView::OnLButtonDown(UINT, POINT) { SelectRow(nullptr); }

BOOL CTVBM_DataView::OnEraseBkgnd(HDC) { return TRUE; }

void CTVBM_DataView::OnPaint() {
  PAINTSTRUCT paint{};
  HDC dc = ::BeginPaint(m_hWnd, &paint);
  if (!dc) return;
  const RECT client = tvbm::ClientOf(m_hWnd);
  ::FillRect(dc, &client, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  const int count = static_cast<int>(rows_.size());
  if (count > 0) {
    LOGBRUSH brush{BS_SOLID, tvbm::kSeparatorColour, 0};
    const DWORD dashes[2] = {1, 2};
    HPEN pen = ::ExtCreatePen(PS_COSMETIC | PS_USERSTYLE, 1, &brush, 2, dashes);
    HGDIOBJ old_pen = ::SelectObject(dc, pen);
    const int width = client.right - client.left;
    const int right = (width <= kTVBMMinWidth ? kTVBMMinWidth - 5 : width - 5) - h_pos_;
    for (int i = 0; i < count; ++i) {
      const int y = 41 + kTVBMRowPitch * i - v_pos_;
      ::MoveToEx(dc, 5 - h_pos_, y, nullptr);
      ::LineTo(dc, right, y);
    }
    ::SelectObject(dc, old_pen);
    ::DeleteObject(pen);
  }
  ::EndPaint(m_hWnd, &paint);
}

BOOL CTVBM_DataView::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case kTVBMDeleteCommand:
      DeleteSelected();
      return TRUE;
    case kTVBMRenameCommand:
      RenameSelected();
      return TRUE;
    default:
      return FwWnd::OnCommand(wParam, lParam);
  }
}

// --- The panel window ----------------------------------------------------------------------

CTVBM_View::CTVBM_View(CReader_ReadingBookmarkPanelView* owner) : owner_(owner) {}

CTVBM_View::~CTVBM_View() {
  if (data_) data_->SetToolbar(nullptr);
  toolbar_.reset();
  data_.reset();
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CTVBM_View::CreateIn(HWND parent) {
  const RECT rect{0, 0, 300, 400};
  if (!CreateEx(0, nullptr, u"", WS_CHILD | WS_CLIPCHILDREN, rect, parent, kTVBMViewId))
    return FALSE;
  auto data = std::make_unique<CTVBM_DataView>(owner_);
  if (!data->CreateIn(m_hWnd)) {
    DestroyWindow();
    return FALSE;
  }
  data_ = std::move(data);
  return TRUE;
}

BOOL CTVBM_View::CreateToolbar() {
  if (toolbar_) return TRUE;
  if (!m_hWnd) return FALSE;
  auto toolbar = std::make_unique<CReader_ReadingBookmarkToolbar>(
      data_.get(), owner_ ? owner_->GetApp() : nullptr);
  if (!toolbar->CreateIn(this)) return FALSE;
  toolbar_ = std::move(toolbar);
  if (data_) data_->SetToolbar(toolbar_.get());
  return TRUE;
}

void CTVBM_View::PlaceChildren(int list_top) {
  if (!toolbar_ || !toolbar_->m_hWnd) return;
  const RECT client = tvbm::ClientOf(m_hWnd);
  const int width = client.right - client.left;
  ::SetWindowPos(toolbar_->m_hWnd, nullptr, 0, 0, width, kTVBMToolbarHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  if (data_ && data_->m_hWnd)
    ::SetWindowPos(data_->m_hWnd, nullptr, 0, list_top, width,
                   std::max(0, static_cast<int>(client.bottom) - list_top),
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void CTVBM_View::OnShowWindow(BOOL show, UINT status) {
  FwWnd::OnShowWindow(show, status);
  if (show && !toolbar_ && owner_) owner_->PrepareFirstShow();
  if (show) PlaceChildren(kTVBMToolbarHeight);
}

void CTVBM_View::OnSize(UINT type, int cx, int cy) {
  FwWnd::OnSize(type, cx, cy);
  PlaceChildren(kTVBMToolbarHeight + 1);
}

BOOL CTVBM_View::OnEraseBkgnd(HDC) { return TRUE; }

void CTVBM_View::OnPaint() {
  PAINTSTRUCT paint{};
  HDC dc = ::BeginPaint(m_hWnd, &paint);
  if (!dc) return;
  if (data_ && data_->m_hWnd) {
    RECT list{};
    ::GetWindowRect(data_->m_hWnd, &list);
    POINT corners[2] = {{list.left, list.top}, {list.right, list.bottom}};
    ::ScreenToClient(m_hWnd, &corners[0]);
    ::ScreenToClient(m_hWnd, &corners[1]);
    RECT frame{corners[0].x - 1, corners[0].y - 1, corners[1].x + 1, corners[1].y + 1};
    ::FrameRect(dc, &frame, ::GetSysColorBrush(COLOR_BTNSHADOW));
  }
  ::EndPaint(m_hWnd, &paint);
}
