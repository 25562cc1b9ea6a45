#include "shell/document/cpdfsplitterwnd.h"

#include "platform/kit/kit_scroll_bar.h"
#include "platform/win/win.h"
#include "shell/document/cpdfchildframe.h"

const FwRuntimeClass CPDFSplitterWnd::kClass =
    FwRuntimeClassOf<CPDFSplitterWnd, KitSplitterWnd>("CPDFSplitterWnd");

namespace {

bool IsThumbCode(UINT code) { return code == SB_THUMBPOSITION || code == SB_THUMBTRACK; }

}  // namespace

CPDFSplitterWnd::~CPDFSplitterWnd() = default;

CPDFChildFrame* CPDFSplitterWnd::Frame() const {
  return m_hWnd ? FwDynamicDowncast<CPDFChildFrame>(FwGetParentFrame(m_hWnd)) : nullptr;
}

CPDFView* CPDFSplitterWnd::GetPaneView(int row, int column) const {
  return FwDynamicDowncast<CPDFView>(GetPane(row, column));
}

void CPDFSplitterWnd::ForEachPane(
    const std::function<void(int row, int column, CPDFView* view)>& fn) const {
  for (int r = 0; r < GetRowCount(); ++r)
    for (int c = 0; c < GetColumnCount(); ++c)
      if (CPDFView* view = GetPaneView(r, c)) fn(r, c, view);
}

BOOL CPDFSplitterWnd::CreateScrollBarCtrl(DWORD style, UINT id) {
  return KitSplitterWnd::CreateScrollBarCtrl(style, id);
}

BOOL CPDFSplitterWnd::CreateView(int row, int column, const FwRuntimeClass* view_class, SIZE size,
                                 FwCreateContext* context) {
  if (!KitSplitterWnd::CreateView(row, column, view_class, size, context)) return FALSE;
  CPDFView* first = GetPaneView(0, 0);
  CPDFView* made = GetPaneView(row, column);
  if (first && made && made != first) made->TakeStateOf(first, four_pane_);
  return TRUE;
}

BOOL CPDFSplitterWnd::SplitRow(int height_before) {
  if (CPDFChildFrame* frame = Frame()) frame->SetLayoutSplit(true);
  if (!four_pane_) ShowScrollBars(kSplitBarsBoth, true);
  const BOOL split = KitSplitterWnd::SplitRow(height_before);
  AfterGridChange();
  return split;
}

BOOL CPDFSplitterWnd::SplitColumn(int width_before) {
  if (CPDFChildFrame* frame = Frame()) frame->SetLayoutSplit(true);
  if (!four_pane_) ShowScrollBars(kSplitBarsBoth, true);
  const BOOL split = KitSplitterWnd::SplitColumn(width_before);
  AfterGridChange();
  return split;
}

void CPDFSplitterWnd::DeleteRow(int row) {
  KitSplitterWnd::DeleteRow(row);
  AfterGridChange();
}

void CPDFSplitterWnd::DeleteColumn(int column) {
  KitSplitterWnd::DeleteColumn(column);
  AfterGridChange();
}

void CPDFSplitterWnd::AfterGridChange() {
  if (!m_hWnd) return;
  if (WantsSharedBar())
    MakeSharedBar();
  else
    DropSharedBar();
  if (GetRowCount() == 1 && GetColumnCount() == 1) {
    four_pane_ = false;
    if (CPDFChildFrame* frame = Frame()) frame->SetLayoutSplit(false);
    ForEachPane([](int, int, CPDFView* view) { view->UpdateScrollBars(); });
  }
  // The remaining active pane's view becomes the frame's active view, and
  // with it the document's.
  int row = 0, column = 0;
  if (!GetActivePane(&row, &column)) row = column = 0;
  if (GetPane(row, column)) SetActivePane(row, column);
  RecalcLayout();
}

bool CPDFSplitterWnd::WantsSharedBar() const {
  return !four_pane_ && GetRowCount() > 1 && GetPaneView(0, 0) &&
         ::GetDlgItem(m_hWnd, kSplitVertBarFirstId) != nullptr;
}

KitScrollBar* CPDFSplitterWnd::GetSharedHorzBar() const {
  return shared_hwnd_ && ::IsWindow(shared_hwnd_) ? shared_bar_ : nullptr;
}

void CPDFSplitterWnd::MakeSharedBar() {
  if (GetSharedHorzBar()) return;
  shared_bar_ = CreateKitScrollBar(SBS_HORZ, kKitSharedHorzScrollBarId);
  shared_hwnd_ = shared_bar_ ? shared_bar_->m_hWnd : nullptr;
  if (shared_bar_) ForEachPane([](int, int, CPDFView* view) { view->UpdateScrollBars(); });
}

void CPDFSplitterWnd::DropSharedBar() {
  // The shared bar's id is also that of a second column's bar, so only the
  // window made here goes.
  if (!GetSharedHorzBar()) return;
  ::DestroyWindow(shared_hwnd_);
  shared_bar_ = nullptr;
  shared_hwnd_ = nullptr;
  ForEachPane([](int, int, CPDFView* view) { view->UpdateScrollBars(); });
}

void CPDFSplitterWnd::RecalcLayout() {
  KitSplitterWnd::RecalcLayout();
  if (!GetSharedHorzBar()) return;
  HWND bar = shared_hwnd_;
  // Along the bottom of the first pane, one system scroll-bar height high.
  const RECT pane = GetPaneRect(0, 0);
  const int height = ::GetSystemMetrics(SM_CYHSCROLL);
  ::SetWindowPos(bar, HWND_TOP, pane.left, pane.bottom - height, pane.right - pane.left, height,
                 SWP_NOACTIVATE);
}

int CPDFSplitterWnd::HitTest(POINT point) const {
  // The strip at the left edge would drag out a column the document frame
  // never wants from the mouse.
  if (GetColumnCount() < GetMaxColumnCount() &&
      ::GetDlgItem(m_hWnd, kSplitHorzBarFirstId) != nullptr) {
    const RECT in = InsideRect();
    if (point.x >= in.left && point.x < in.left + kFwSplitterMetrics.split_box) return kNoHit;
  }
  return KitSplitterWnd::HitTest(point);
}

void CPDFSplitterWnd::ShowScrollBars(int kind, bool show) {
  if (GetRowCount() != 1 || GetColumnCount() != 1) return;
  if (CPDFView* first = GetPaneView(0, 0)) first->ShowPageWindowScrollBars(kind, show);
  RecalcLayout();
}

bool CPDFSplitterWnd::KeepOnlyPane(FwWnd* pane) {
  int row = 0, column = 0;
  if (!pane || !IsChildPane(pane, &row, &column)) return false;
  for (int r = GetRowCount() - 1; r >= 0; --r)
    if (r != row) KitSplitterWnd::DeleteRow(r);
  for (int c = GetColumnCount() - 1; c >= 0; --c)
    if (c != column) KitSplitterWnd::DeleteColumn(c);
  AfterGridChange();
  return true;
}

void CPDFSplitterWnd::SyncPanes(CPDFView* origin, CPDFPaneSync kind, const CPDFPaneSyncArgs& args) {
  const bool all_panes = kind == CPDFPaneSync::kRulers || kind == CPDFPaneSync::kHideMarker;
  if ((!four_pane_ && !all_panes) || syncing_) return;
  // A pane that applies the change reports it again; the flag keeps that
  // echo from going round.
  syncing_ = true;
  ForEachPane([&](int, int, CPDFView* view) {
    if (view != origin || kind == CPDFPaneSync::kHideMarker) view->ApplyPaneSync(kind, args);
  });
  syncing_ = false;
}

void CPDFSplitterWnd::SyncScroll(CPDFView* origin, int bar, UINT code, UINT pos) {
  int row = 0, column = 0;
  if (!four_pane_ || syncing_ || !IsChildPane(origin, &row, &column)) return;
  syncing_ = true;
  ForEachPane([&](int r, int c, CPDFView* view) {
    if (view == origin) return;
    const bool same_line = bar == SB_HORZ ? c == column : r == row;
    if (!same_line) return;
    HWND target = view->GetPageWindowHandle() ? view->GetPageWindowHandle() : view->m_hWnd;
    ::SendMessageW(target, bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL,
                   MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(pos)), 0);
    (void)code;
  });
  syncing_ = false;
}

void CPDFSplitterWnd::ScrollPanesOf(FwWnd* bar, int kind, UINT code, UINT pos) {
  if (!bar) return;
  const int index = bar->GetDlgCtrlID() -
                    static_cast<int>(kind == SB_HORZ ? kSplitHorzBarFirstId : kSplitVertBarFirstId);
  ForEachPane([&](int r, int c, CPDFView* view) {
    if ((kind == SB_HORZ ? c : r) != index) return;
    // A pane that scrolls may move the shared bar's thumb; every pane is
    // given the thumb where the user left it.
    if (IsThumbCode(code)) ::SetScrollPos(bar->m_hWnd, SB_CTL, static_cast<int>(pos), FALSE);
    HWND target = view->GetPageWindowHandle() ? view->GetPageWindowHandle() : nullptr;
    if (target)
      ::SendMessageW(target, kind == SB_HORZ ? WM_HSCROLL : WM_VSCROLL,
                     MAKEWPARAM(code, static_cast<WORD>(pos)),
                     reinterpret_cast<LPARAM>(bar->m_hWnd));
    else
      view->OnScroll(kind == SB_HORZ ? MAKEWORD(code, 0xFF) : MAKEWORD(0xFF, code), pos, TRUE);
  });
}

void CPDFSplitterWnd::OnHScroll(UINT code, UINT pos, FwWnd* scroll_bar) {
  if (scroll_bar && scroll_bar->m_hWnd && scroll_bar->m_hWnd == shared_hwnd_) {
    // The shared bar moves every pane's page window.
    ForEachPane([&](int, int, CPDFView* view) {
      if (IsThumbCode(code)) ::SetScrollPos(shared_hwnd_, SB_CTL, static_cast<int>(pos), FALSE);
      if (HWND target = view->GetPageWindowHandle())
        ::SendMessageW(target, WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(pos)),
                       reinterpret_cast<LPARAM>(shared_hwnd_));
    });
    return;
  }
  ScrollPanesOf(scroll_bar, SB_HORZ, code, pos);
}

void CPDFSplitterWnd::OnVScroll(UINT code, UINT pos, FwWnd* scroll_bar) {
  ScrollPanesOf(scroll_bar, SB_VERT, code, pos);
}
