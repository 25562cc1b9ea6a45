#include "dialogs/reader_floatingtoolbar.h"

#include "platform/kit/kit_dock_manager.h"
#include "platform/kit/kit_mini_frame.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/win/win_window.h"

namespace reader_floatingtoolbar {

KitMiniFrame* FloatingFrameOf(KitToolbar* bar) {
  if (!bar || !bar->m_hWnd || !bar->IsWindowVisible()) return nullptr;
  return FwDynamicDowncast<KitMiniFrame>(FwWnd::FromHandlePermanent(::GetParent(bar->m_hWnd)));
}

// The frame's window rectangle for the bar's one-row size, from the
// frame's corner; extra is what the frame adds around its client area.
RECT FittedRect(KitToolbar* bar, const RECT& window, SIZE extra) {
  const SIZE size = bar->CalcFixedLayout(FALSE, TRUE);
  return RECT{window.left, window.top, window.left + size.cx + extra.cx,
              window.top + size.cy + extra.cy};
}

SIZE FrameExtra(KitMiniFrame* frame, RECT* window) {
  RECT client{};
  ::GetWindowRect(frame->m_hWnd, window);
  ::GetClientRect(frame->m_hWnd, &client);
  return SIZE{(window->right - window->left) - client.right,
              (window->bottom - window->top) - client.bottom};
}

}  // namespace reader_floatingtoolbar

void Reader_FitFloatingToolbar(KitToolbar* bar) {
  using namespace reader_floatingtoolbar;
  KitMiniFrame* frame = FloatingFrameOf(bar);
  if (!frame) return;
  RECT window{};
  const SIZE extra = FrameExtra(frame, &window);
  const RECT fitted = FittedRect(bar, window, extra);
  frame->SetWindowPos(nullptr, 0, 0, fitted.right - fitted.left, fitted.bottom - fitted.top,
                      SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Reader_RefloatToolbar(KitToolbar* bar) {
  using namespace reader_floatingtoolbar;
  KitMiniFrame* frame = FloatingFrameOf(bar);
  KitDockManager* docks = frame ? frame->GetDockManager() : nullptr;
  if (!docks) return;
  RECT window{};
  const SIZE extra = FrameExtra(frame, &window);
  const DWORD side = bar->m_dwRecentAlignment & CBRS_ALIGN_ANY;
  // Docking ends the old frame.
  if (!docks->DockToolbar(bar, side ? side : CBRS_ALIGN_TOP)) return;
  if (KitMiniFrame* floating = docks->FloatBar(bar, FittedRect(bar, window, extra)))
    ::ShowWindow(floating->m_hWnd, SW_SHOWNA);
}
