#include "platform/framework/fw_splitter_wnd.h"

#include <algorithm>

#include "platform/framework/fw_controls.h"
#include "platform/framework/fw_gdi.h"
#include "platform/framework/fw_messages.h"
#include "platform/framework/fw_view.h"
#include "platform/win/win_system.h"

const FwRuntimeClass FwSplitterWnd::kClass =
    FwRuntimeClassOf<FwSplitterWnd, FwWnd>("FwSplitterWnd");

namespace fw_splitter {
namespace {

constexpr const FwSplitterMetrics& M = kFwSplitterMetrics;

// The splitter's own bars live as long as their windows.
class SharedScrollBar : public FwScrollBar {
 public:
  void PostNcDestroy() override { delete this; }
};

// Gives each row (or column) its size along length: ideal sizes in order,
// the last one the rest; one below its minimum gets no room.
void LayOut(std::vector<FwSplitterWnd::RowColInfo>& items, int length) {
  int pos = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const bool last = i + 1 == items.size();
    const int room = std::max(0, length - pos);
    int size = last ? room : std::min(items[i].ideal, room);
    if (size < items[i].minimum) size = 0;
    items[i].current = size;
    pos += size + (last ? 0 : M.split_gap);
  }
}

int Start(const std::vector<FwSplitterWnd::RowColInfo>& items, int index) {
  int pos = 0;
  for (int i = 0; i < index; ++i) pos += items[i].current + M.split_gap;
  return pos;
}

RECT Clip(RECT r, const RECT& bounds) {
  r.left = std::clamp(r.left, bounds.left, bounds.right);
  r.right = std::clamp(r.right, bounds.left, bounds.right);
  r.top = std::clamp(r.top, bounds.top, bounds.bottom);
  r.bottom = std::clamp(r.bottom, bounds.top, bounds.bottom);
  return r;
}

bool Inside(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

}  // namespace
}  // namespace fw_splitter

using fw_splitter::Clip;
using fw_splitter::M;
using fw_splitter::Inside;
using fw_splitter::Start;

// ---------------------------------------------------------------------------
// Creation.

BOOL FwSplitterWnd::CreateCommon(FwWnd* parent, DWORD style, UINT id) {
  if (!parent || m_hWnd) return FALSE;
  style_ = style;
  const DWORD window_style =
      (style & ~(WS_HSCROLL | WS_VSCROLL | SPLS_DYNAMIC_SPLIT)) | WS_CHILD | WS_CLIPCHILDREN;
  return CreateEx(0, FwDefaultWindowClass(), nullptr, window_style, RECT{0, 0, 0, 0},
                  parent->m_hWnd, id);
}

BOOL FwSplitterWnd::Create(FwWnd* parent, int max_rows, int max_columns, SIZE min_pane,
                           FwCreateContext* context, DWORD style, UINT id) {
  if (max_rows < 1 || max_rows > 2 || max_columns < 1 || max_columns > 2 || !context ||
      !context->new_view_class)
    return FALSE;
  max_rows_ = max_rows;
  max_columns_ = max_columns;
  min_pane_ = min_pane;
  context_ = *context;
  rows_.assign(1, RowColInfo{0, min_pane.cy, 0});
  columns_.assign(1, RowColInfo{0, min_pane.cx, 0});
  if (!CreateCommon(parent, style | SPLS_DYNAMIC_SPLIT, id)) return FALSE;
  if (!CreateView(0, 0, context->new_view_class, SIZE{0, 0}, context)) {
    DestroyWindow();
    return FALSE;
  }
  MakeScrollBars();
  RecalcLayout();
  return TRUE;
}

BOOL FwSplitterWnd::CreateStatic(FwWnd* parent, int rows, int columns, DWORD style, UINT id) {
  if (rows < 1 || rows > 16 || columns < 1 || columns > 16) return FALSE;
  max_rows_ = rows;
  max_columns_ = columns;
  rows_.assign(rows, RowColInfo{});
  columns_.assign(columns, RowColInfo{});
  if (!CreateCommon(parent, style & ~SPLS_DYNAMIC_SPLIT, id)) return FALSE;
  MakeScrollBars();
  return TRUE;
}

void FwSplitterWnd::MakeScrollBars() {
  const DWORD base = WS_CHILD | WS_VISIBLE;
  if (style_ & WS_HSCROLL)
    for (int c = 0; c < GetColumnCount(); ++c)
      if (!::GetDlgItem(m_hWnd, FW_IDW_HSCROLL_FIRST + c))
        CreateScrollBarCtrl(base | SBS_HORZ, FW_IDW_HSCROLL_FIRST + c);
  if (style_ & WS_VSCROLL)
    for (int r = 0; r < GetRowCount(); ++r)
      if (!::GetDlgItem(m_hWnd, FW_IDW_VSCROLL_FIRST + r))
        CreateScrollBarCtrl(base | SBS_VERT, FW_IDW_VSCROLL_FIRST + r);
  if ((style_ & WS_HSCROLL) && (style_ & WS_VSCROLL) && !::GetDlgItem(m_hWnd, FW_IDW_SIZE_BOX))
    CreateScrollBarCtrl(base | WS_DISABLED | SBS_VERT, FW_IDW_SIZE_BOX);
}

BOOL FwSplitterWnd::CreateScrollBarCtrl(DWORD style, UINT id) {
  auto* bar = new fw_splitter::SharedScrollBar;
  if (!bar->Create(style, RECT{0, 0, 0, 0}, this, id)) {
    delete bar;
    return FALSE;
  }
  return TRUE;
}

BOOL FwSplitterWnd::CreateView(int row, int column, const FwRuntimeClass* view_class, SIZE size,
                               FwCreateContext* context) {
  if (!m_hWnd || row < 0 || row >= GetRowCount() || column < 0 || column >= GetColumnCount() ||
      !view_class || GetPane(row, column))
    return FALSE;
  FwObject* object = view_class->CreateObject();
  auto* pane = FwDynamicDowncast<FwWnd>(object);
  if (!pane) {
    delete object;
    return FALSE;
  }
  if (size.cx > 0) columns_[column].ideal = size.cx;
  if (size.cy > 0) rows_[row].ideal = size.cy;
  // A view whose window is refused deletes itself.
  return pane->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 0, 0}, this,
                      IdFromRowCol(row, column), context);
}

void FwSplitterWnd::DeleteView(int row, int column) {
  FwWnd* pane = GetPane(row, column);
  if (!pane) return;
  const BOOL was_active = GetActivePane() == pane;
  if (was_active) {
    if (FwFrameWnd* frame = FwGetParentFrame(m_hWnd)) frame->SetActiveView(nullptr, FALSE);
  }
  pane->DestroyWindow();
  if (was_active && GetPane(0, 0)) SetActivePane(0, 0);
}

// ---------------------------------------------------------------------------
// Rows, columns and panes.

void FwSplitterWnd::GetRowInfo(int row, int& current, int& minimum) const {
  current = minimum = 0;
  if (row < 0 || row >= GetRowCount()) return;
  current = rows_[row].current;
  minimum = rows_[row].minimum;
}

void FwSplitterWnd::SetRowInfo(int row, int ideal, int minimum) {
  if (row < 0 || row >= GetRowCount()) return;
  rows_[row].ideal = std::max(0, ideal);
  rows_[row].minimum = std::max(0, minimum);
}

void FwSplitterWnd::GetColumnInfo(int column, int& current, int& minimum) const {
  current = minimum = 0;
  if (column < 0 || column >= GetColumnCount()) return;
  current = columns_[column].current;
  minimum = columns_[column].minimum;
}

void FwSplitterWnd::SetColumnInfo(int column, int ideal, int minimum) {
  if (column < 0 || column >= GetColumnCount()) return;
  columns_[column].ideal = std::max(0, ideal);
  columns_[column].minimum = std::max(0, minimum);
}

FwWnd* FwSplitterWnd::GetPane(int row, int column) const {
  if (!m_hWnd || row < 0 || row >= GetRowCount() || column < 0 || column >= GetColumnCount())
    return nullptr;
  HWND pane = ::GetDlgItem(m_hWnd, IdFromRowCol(row, column));
  return pane ? FwWnd::FromHandle(pane) : nullptr;
}

BOOL FwSplitterWnd::IsChildPane(FwWnd* wnd, int* row, int* column) const {
  if (!wnd || !wnd->m_hWnd || ::GetParent(wnd->m_hWnd) != m_hWnd) return FALSE;
  const int offset = ::GetDlgCtrlID(wnd->m_hWnd) - static_cast<int>(FW_IDW_PANE_FIRST);
  if (offset < 0) return FALSE;
  const int r = offset / 16, c = offset % 16;
  if (r >= GetRowCount() || c >= GetColumnCount()) return FALSE;
  if (row) *row = r;
  if (column) *column = c;
  return TRUE;
}

// ---------------------------------------------------------------------------
// Geometry.

RECT FwSplitterWnd::InsideRect() const {
  RECT r{};
  if (m_hWnd) ::GetClientRect(m_hWnd, &r);
  if (style_ & WS_VSCROLL) r.right = std::max(r.left, r.right - M.scroll_bar);
  if (style_ & WS_HSCROLL) r.bottom = std::max(r.top, r.bottom - M.scroll_bar);
  return r;
}

RECT FwSplitterWnd::GetPaneRect(int row, int column) const {
  if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetColumnCount()) return RECT{};
  const RECT in = InsideRect();
  const int x = in.left + Start(columns_, column), y = in.top + Start(rows_, row);
  return Clip(RECT{x, y, x + columns_[column].current, y + rows_[row].current}, in);
}

RECT FwSplitterWnd::GetRowBarRect(int row) const {
  if (row < 0 || row + 1 >= GetRowCount()) return RECT{};
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const RECT in = InsideRect();
  const int y = in.top + Start(rows_, row) + rows_[row].current;
  return Clip(RECT{in.left, y, client.right, y + M.split_gap},
              RECT{in.left, in.top, client.right, in.bottom});
}

RECT FwSplitterWnd::GetColumnBarRect(int column) const {
  if (column < 0 || column + 1 >= GetColumnCount()) return RECT{};
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const RECT in = InsideRect();
  const int x = in.left + Start(columns_, column) + columns_[column].current;
  return Clip(RECT{x, in.top, x + M.split_gap, client.bottom},
              RECT{in.left, in.top, in.right, client.bottom});
}

RECT FwSplitterWnd::GetSplitBoxRect(BOOL vertical) const {
  if (!IsDynamic() || !m_hWnd) return RECT{};
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const RECT in = InsideRect();
  if (vertical) {
    if (!(style_ & WS_VSCROLL) || GetRowCount() >= max_rows_) return RECT{};
    return Clip(RECT{in.right, in.top, client.right, in.top + M.split_box}, client);
  }
  if (!(style_ & WS_HSCROLL) || GetColumnCount() >= max_columns_) return RECT{};
  return Clip(RECT{in.left, in.bottom, in.left + M.split_box, client.bottom}, client);
}

void FwSplitterWnd::RecalcLayout() {
  if (!m_hWnd) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const RECT in = InsideRect();
  fw_splitter::LayOut(rows_, in.bottom - in.top);
  fw_splitter::LayOut(columns_, in.right - in.left);

  auto place = [](HWND hwnd, const RECT& r) {
    if (hwnd)
      ::SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
  };
  for (int r = 0; r < GetRowCount(); ++r)
    for (int c = 0; c < GetColumnCount(); ++c)
      if (FwWnd* pane = GetPane(r, c)) place(pane->m_hWnd, GetPaneRect(r, c));
  if (style_ & WS_HSCROLL) {
    const RECT box = GetSplitBoxRect(FALSE);
    for (int c = 0; c < GetColumnCount(); ++c) {
      RECT pane = GetPaneRect(0, c);
      RECT bar{pane.left, in.bottom, pane.right, client.bottom};
      if (c == 0 && box.right > box.left) bar.left = std::min(bar.right, box.right);
      place(::GetDlgItem(m_hWnd, FW_IDW_HSCROLL_FIRST + c), bar);
    }
  }
  if (style_ & WS_VSCROLL) {
    const RECT box = GetSplitBoxRect(TRUE);
    for (int r = 0; r < GetRowCount(); ++r) {
      RECT pane = GetPaneRect(r, 0);
      RECT bar{in.right, pane.top, client.right, pane.bottom};
      if (r == 0 && box.bottom > box.top) bar.top = std::min(bar.bottom, box.bottom);
      place(::GetDlgItem(m_hWnd, FW_IDW_VSCROLL_FIRST + r), bar);
    }
  }
  place(::GetDlgItem(m_hWnd, FW_IDW_SIZE_BOX),
        RECT{in.right, in.bottom, client.right, client.bottom});
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void FwSplitterWnd::OnSize(UINT type, int cx, int cy) {
  FwWnd::OnSize(type, cx, cy);
  RecalcLayout();
}

int FwSplitterWnd::HitTest(POINT point) const {
  if (Inside(GetSplitBoxRect(TRUE), point)) return kVertSplitBox;
  if (Inside(GetSplitBoxRect(FALSE), point)) return kHorzSplitBox;
  for (int r = 0; r + 1 < GetRowCount(); ++r) {
    if (!Inside(GetRowBarRect(r), point)) continue;
    for (int c = 0; c + 1 < GetColumnCount(); ++c)
      if (Inside(GetColumnBarRect(c), point)) return kIntersection + 16 * r + c;
    return kRowBar + r;
  }
  for (int c = 0; c + 1 < GetColumnCount(); ++c)
    if (Inside(GetColumnBarRect(c), point)) return kColumnBar + c;
  return kNoHit;
}

// ---------------------------------------------------------------------------
// Splitting and joining.

FwWnd* FwSplitterWnd::MakeViewLike(int row, int column) {
  FwWnd* first = GetPane(0, 0);
  if (!first) return nullptr;
  FwCreateContext context = context_;
  context.new_view_class = first->GetRuntimeClass();
  if (auto* view = FwDynamicDowncast<FwView>(first)) {
    context.current_doc = view->GetDocument();
    context.last_view = view;
  }
  if (!CreateView(row, column, context.new_view_class, SIZE{0, 0}, &context)) return nullptr;
  FwWnd* pane = GetPane(row, column);
  if (pane) pane->SendMessage(WM_INITIALUPDATE);
  return pane;
}

BOOL FwSplitterWnd::SplitRow(int height_before) {
  if (!IsDynamic() || GetRowCount() >= max_rows_) return FALSE;
  const RECT in = InsideRect();
  const int rest = (in.bottom - in.top) - height_before - M.split_gap;
  if (height_before < min_pane_.cy || rest < min_pane_.cy) return FALSE;
  rows_[0].ideal = height_before;
  rows_.push_back(RowColInfo{0, min_pane_.cy, 0});
  const int row = GetRowCount() - 1;
  for (int c = 0; c < GetColumnCount(); ++c) {
    if (MakeViewLike(row, c)) continue;
    for (int k = 0; k < c; ++k) DeleteView(row, k);
    rows_.pop_back();
    return FALSE;
  }
  MakeScrollBars();
  RecalcLayout();
  return TRUE;
}

BOOL FwSplitterWnd::SplitColumn(int width_before) {
  if (!IsDynamic() || GetColumnCount() >= max_columns_) return FALSE;
  const RECT in = InsideRect();
  const int rest = (in.right - in.left) - width_before - M.split_gap;
  if (width_before < min_pane_.cx || rest < min_pane_.cx) return FALSE;
  columns_[0].ideal = width_before;
  columns_.push_back(RowColInfo{0, min_pane_.cx, 0});
  const int column = GetColumnCount() - 1;
  for (int r = 0; r < GetRowCount(); ++r) {
    if (MakeViewLike(r, column)) continue;
    for (int k = 0; k < r; ++k) DeleteView(k, column);
    columns_.pop_back();
    return FALSE;
  }
  MakeScrollBars();
  RecalcLayout();
  return TRUE;
}

void FwSplitterWnd::DeleteRow(int row) {
  if (!IsDynamic() || GetRowCount() < 2 || row < 0 || row >= GetRowCount()) return;
  for (int c = 0; c < GetColumnCount(); ++c) DeleteView(row, c);
  for (int r = row + 1; r < GetRowCount(); ++r)
    for (int c = 0; c < GetColumnCount(); ++c)
      if (HWND pane = ::GetDlgItem(m_hWnd, IdFromRowCol(r, c)))
        ::SetWindowLongPtrW(pane, GWLP_ID, IdFromRowCol(r - 1, c));
  if (HWND bar = ::GetDlgItem(m_hWnd, FW_IDW_VSCROLL_FIRST + row)) ::DestroyWindow(bar);
  for (int r = row + 1; r < GetRowCount(); ++r)
    if (HWND bar = ::GetDlgItem(m_hWnd, FW_IDW_VSCROLL_FIRST + r))
      ::SetWindowLongPtrW(bar, GWLP_ID, FW_IDW_VSCROLL_FIRST + r - 1);
  rows_.erase(rows_.begin() + row);
  rows_[0].ideal = 0;
  if (!GetActivePane()) SetActivePane(0, 0);
  RecalcLayout();
}

void FwSplitterWnd::DeleteColumn(int column) {
  if (!IsDynamic() || GetColumnCount() < 2 || column < 0 || column >= GetColumnCount()) return;
  for (int r = 0; r < GetRowCount(); ++r) DeleteView(r, column);
  for (int c = column + 1; c < GetColumnCount(); ++c)
    for (int r = 0; r < GetRowCount(); ++r)
      if (HWND pane = ::GetDlgItem(m_hWnd, IdFromRowCol(r, c)))
        ::SetWindowLongPtrW(pane, GWLP_ID, IdFromRowCol(r, c - 1));
  if (HWND bar = ::GetDlgItem(m_hWnd, FW_IDW_HSCROLL_FIRST + column)) ::DestroyWindow(bar);
  for (int c = column + 1; c < GetColumnCount(); ++c)
    if (HWND bar = ::GetDlgItem(m_hWnd, FW_IDW_HSCROLL_FIRST + c))
      ::SetWindowLongPtrW(bar, GWLP_ID, FW_IDW_HSCROLL_FIRST + c - 1);
  columns_.erase(columns_.begin() + column);
  columns_[0].ideal = 0;
  if (!GetActivePane()) SetActivePane(0, 0);
  RecalcLayout();
}

// ---------------------------------------------------------------------------
// The active pane.

FwWnd* FwSplitterWnd::GetActivePane(int* row, int* column) {
  FwWnd* pane = nullptr;
  if (FwFrameWnd* frame = FwGetParentFrame(m_hWnd)) pane = frame->GetActiveView();
  if (!IsChildPane(pane, row, column)) {
    HWND focus = ::GetFocus();
    pane = focus ? FwWnd::FromHandle(focus) : nullptr;
    if (!IsChildPane(pane, row, column)) return nullptr;
  }
  return pane;
}

void FwSplitterWnd::SetActivePane(int row, int column, FwWnd* wnd) {
  FwWnd* pane = wnd ? wnd : GetPane(row, column);
  if (!pane) return;
  auto* view = FwDynamicDowncast<FwView>(pane);
  FwFrameWnd* frame = FwGetParentFrame(m_hWnd);
  if (view && frame)
    frame->SetActiveView(view);
  else
    pane->SetFocus();
}

BOOL FwSplitterWnd::CanActivateNext(BOOL) { return GetRowCount() * GetColumnCount() > 1; }

void FwSplitterWnd::ActivateNext(BOOL previous) {
  int row = 0, column = 0;
  if (!GetActivePane(&row, &column)) {
    SetActivePane(0, 0);
    return;
  }
  const int count = GetRowCount() * GetColumnCount();
  const int index = (row * GetColumnCount() + column + (previous ? count - 1 : 1)) % count;
  SetActivePane(index / GetColumnCount(), index % GetColumnCount());
}

// ---------------------------------------------------------------------------
// Shared scroll bars.

FwWnd* FwSplitterWnd::GetScrollBarFor(const FwWnd* pane, int bar) const {
  int row = 0, column = 0;
  if (!IsChildPane(const_cast<FwWnd*>(pane), &row, &column)) return nullptr;
  UINT id = 0;
  if (bar == SB_HORZ && (style_ & WS_HSCROLL)) id = FW_IDW_HSCROLL_FIRST + column;
  if (bar == SB_VERT && (style_ & WS_VSCROLL)) id = FW_IDW_VSCROLL_FIRST + row;
  HWND hwnd = id ? ::GetDlgItem(m_hWnd, id) : nullptr;
  return hwnd ? FwWnd::FromHandle(hwnd) : nullptr;
}

void FwSplitterWnd::OnHScroll(UINT code, UINT pos, FwWnd* scroll_bar) {
  const int column =
      scroll_bar ? scroll_bar->GetDlgCtrlID() - static_cast<int>(FW_IDW_HSCROLL_FIRST) : -1;
  if (column < 0 || column >= GetColumnCount()) return;
  for (int r = 0; r < GetRowCount(); ++r) {
    FwWnd* pane = GetPane(r, column);
    if (auto* view = FwDynamicDowncast<FwView>(pane))
      view->OnScroll(MAKEWORD(code, 0xFF), pos, TRUE);
    else if (pane)
      pane->SendMessage(WM_HSCROLL, MAKEWPARAM(code, pos),
                        reinterpret_cast<LPARAM>(scroll_bar->m_hWnd));
  }
}

void FwSplitterWnd::OnVScroll(UINT code, UINT pos, FwWnd* scroll_bar) {
  const int row =
      scroll_bar ? scroll_bar->GetDlgCtrlID() - static_cast<int>(FW_IDW_VSCROLL_FIRST) : -1;
  if (row < 0 || row >= GetRowCount()) return;
  for (int c = 0; c < GetColumnCount(); ++c) {
    FwWnd* pane = GetPane(row, c);
    if (auto* view = FwDynamicDowncast<FwView>(pane))
      view->OnScroll(MAKEWORD(0xFF, code), pos, TRUE);
    else if (pane)
      pane->SendMessage(WM_VSCROLL, MAKEWPARAM(code, pos),
                        reinterpret_cast<LPARAM>(scroll_bar->m_hWnd));
  }
}

// ---------------------------------------------------------------------------
// Drawing.

void FwSplitterWnd::OnDrawSplitter(FwDC* dc, DrawKind kind, const RECT& rect) {
  if (!dc) {
    ::InvalidateRect(m_hWnd, &rect, FALSE);
    return;
  }
  dc->FillSolidRect(&rect, ::GetSysColor(COLOR_BTNFACE));
  if (kind == kSplitBox) {
    RECT edge = rect;
    ::DrawEdge(dc->GetSafeHdc(), &edge, EDGE_RAISED, BF_RECT);
  }
}

void FwSplitterWnd::OnPaint() {
  FwPaintDC dc(this);
  for (int r = 0; r + 1 < GetRowCount(); ++r) OnDrawSplitter(&dc, kSplitBar, GetRowBarRect(r));
  for (int c = 0; c + 1 < GetColumnCount(); ++c)
    OnDrawSplitter(&dc, kSplitBar, GetColumnBarRect(c));
  for (int r = 0; r + 1 < GetRowCount(); ++r)
    for (int c = 0; c + 1 < GetColumnCount(); ++c) {
      RECT both{};
      const RECT a = GetRowBarRect(r), b = GetColumnBarRect(c);
      if (::IntersectRect(&both, &a, &b)) OnDrawSplitter(&dc, kSplitIntersection, both);
    }
  for (BOOL vertical : {TRUE, FALSE}) {
    const RECT box = GetSplitBoxRect(vertical);
    if (box.right > box.left && box.bottom > box.top) OnDrawSplitter(&dc, kSplitBox, box);
  }
}

// XOR twice gives the pixels back exactly.
void FwSplitterWnd::OnInvertTracker(const RECT& rect) {
  FwClientDC dc(this);
  dc.PatBlt(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, DSTINVERT);
}

// ---------------------------------------------------------------------------
// Tracking a drag of a split box or bar.

static bool TracksRows(int code) {
  return code == FwSplitterWnd::kVertSplitBox ||
         (code >= FwSplitterWnd::kRowBar && code < FwSplitterWnd::kColumnBar) ||
         code >= FwSplitterWnd::kIntersection;
}

RECT FwSplitterWnd::TrackerRect(POINT point) const {
  const RECT in = InsideRect();
  if (TracksRows(tracking_)) {
    const int y = std::clamp<int>(point.y - M.split_gap / 2, in.top,
                                  std::max<int>(in.top, in.bottom - M.split_gap));
    return RECT{in.left, y, in.right, y + M.split_gap};
  }
  const int x = std::clamp<int>(point.x - M.split_gap / 2, in.left,
                                std::max<int>(in.left, in.right - M.split_gap));
  return RECT{x, in.top, x + M.split_gap, in.bottom};
}

void FwSplitterWnd::OnLButtonDown(UINT flags, POINT point) {
  const int code = HitTest(point);
  if (code == kNoHit || IsTracking()) return FwWnd::OnLButtonDown(flags, point);
  tracking_ = code;
  SetCapture();
  focus_before_ = ::SetFocus(m_hWnd);
  tracker_ = TrackerRect(point);
  OnInvertTracker(tracker_);
  tracker_shown_ = TRUE;
}

void FwSplitterWnd::OnMouseMove(UINT flags, POINT point) {
  if (!IsTracking()) return FwWnd::OnMouseMove(flags, point);
  const RECT next = TrackerRect(point);
  if (::EqualRect(&next, &tracker_)) return;
  if (tracker_shown_) OnInvertTracker(tracker_);
  tracker_ = next;
  OnInvertTracker(tracker_);
  tracker_shown_ = TRUE;
}

void FwSplitterWnd::OnLButtonUp(UINT flags, POINT point) {
  if (!IsTracking()) return FwWnd::OnLButtonUp(flags, point);
  OnMouseMove(flags, point);
  StopTracking(TRUE);
}

void FwSplitterWnd::OnKeyDown(UINT vk, UINT repeat, UINT flags) {
  if (IsTracking() && vk == VK_ESCAPE) return StopTracking(FALSE);
  FwWnd::OnKeyDown(vk, repeat, flags);
}

void FwSplitterWnd::OnCaptureChanged(FwWnd* wnd) {
  if (IsTracking() && (!wnd || wnd->m_hWnd != m_hWnd)) StopTracking(FALSE);
  FwWnd::OnCaptureChanged(wnd);
}

void FwSplitterWnd::StopTracking(BOOL apply) {
  const int code = tracking_;
  const RECT tracker = tracker_;
  if (tracker_shown_) OnInvertTracker(tracker_);
  tracker_shown_ = FALSE;
  tracking_ = kNoHit;  // before releasing, so WM_CAPTURECHANGED finds nothing to cancel
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  if (focus_before_ && ::IsWindow(focus_before_)) ::SetFocus(focus_before_);
  focus_before_ = nullptr;
  if (!apply) return;

  const RECT in = InsideRect();
  if (code == kVertSplitBox) {
    SplitRow(tracker.top - in.top);
    return;
  }
  if (code == kHorzSplitBox) {
    SplitColumn(tracker.left - in.left);
    return;
  }
  auto apply_bar = [&](std::vector<RowColInfo>& items, int index, int size, int total, LONG min,
                       auto delete_item) {
    // Dragged so far that a side drops below its minimum: dynamic windows
    // lose that row or column, static ones keep both at their minimum.
    const int other = total - size - M.split_gap;
    if (IsDynamic() && size < min) return delete_item(index);
    if (IsDynamic() && other < min) return delete_item(index + 1);
    items[index].ideal = std::max<int>(size, items[index].minimum);
    RecalcLayout();
  };
  if (TracksRows(code)) {
    const int row = code >= kIntersection ? (code - kIntersection) / 16 : code - kRowBar;
    if (row < 0 || row + 1 >= GetRowCount()) return;
    const int top = Start(rows_, row);
    const int total = rows_[row].current + M.split_gap + rows_[row + 1].current;
    apply_bar(rows_, row, tracker.top - in.top - top, total, min_pane_.cy,
              [this](int r) { DeleteRow(r); });
  } else {
    const int column = code - kColumnBar;
    if (column < 0 || column + 1 >= GetColumnCount()) return;
    const int left = Start(columns_, column);
    const int total = columns_[column].current + M.split_gap + columns_[column + 1].current;
    apply_bar(columns_, column, tracker.left - in.left - left, total, min_pane_.cx,
              [this](int c) { DeleteColumn(c); });
  }
}

void FwSplitterWnd::OnLButtonDblClk(UINT flags, POINT point) {
  const int code = HitTest(point);
  const RECT in = InsideRect();
  if (code == kVertSplitBox)
    SplitRow((in.bottom - in.top - M.split_gap) / 2);
  else if (code == kHorzSplitBox)
    SplitColumn((in.right - in.left - M.split_gap) / 2);
  else
    FwWnd::OnLButtonDblClk(flags, point);
}
