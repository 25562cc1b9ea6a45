// The base look's frames, dialogs, window backgrounds, the progress bar
// and the popup menu's strip: flat fills in the kit's colours.
#include <algorithm>

#include "platform/framework/fw_wnd.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kit/kit_draw_manager.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_global_data.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

int KitVisualManager::GetFrameEdgeWidth(BOOL) const { return 0; }

BOOL KitVisualManager::OnNcPaint(FwWnd*, HDC, const RECT&, BOOL) { return FALSE; }

void KitVisualManager::OnSetWindowRegion(FwWnd* window, SIZE) {
  if (window && window->GetSafeHwnd()) SetWindowRgn(window->GetSafeHwnd(), nullptr, TRUE);
}

HBRUSH KitVisualManager::GetDialogBackgroundBrush() {
  KitGlobalData& data = KitGlobalData::Get();
  return data.brBtnFace ? data.brBtnFace : GetSysColorBrush(COLOR_BTNFACE);
}

COLORREF KitVisualManager::GetDialogBackColor() { return KitGlobalData::Get().clrBtnFace; }

void KitVisualManager::OnDrawDialogFrame(HDC dc, FwWnd*, const RECT& window_rect, int border) {
  KitGlobalData& data = KitGlobalData::Get();
  KitDrawManager draw(dc);
  RECT ring = window_rect;
  // One shadow-coloured outline, the rest of the border in the face colour.
  draw.Draw3dRect(ring, data.clrBtnShadow, data.clrBtnShadow);
  for (int i = 1; i < border; ++i) {
    InflateRect(&ring, -1, -1);
    draw.Draw3dRect(ring, data.clrBtnFace, data.clrBtnFace);
  }
}

COLORREF KitVisualManager::OnDrawDialogCaption(HDC dc, FwWnd*, const RECT& caption, BOOL active) {
  KitGlobalData& data = KitGlobalData::Get();
  KitDrawManager(dc).FillSolid(caption, active ? data.clrHighlight : data.clrBtnShadow);
  return active ? data.clrHighlightText : data.clrBtnFace;
}

COLORREF KitVisualManager::GetWindowBackColor() { return KitGlobalData::Get().clrBtnFace; }

void KitVisualManager::OnFillWindowBackground(FwWnd* window, HDC dc) {
  if (!window || !window->GetSafeHwnd() || !dc) return;
  RECT client{};
  GetClientRect(window->GetSafeHwnd(), &client);
  KitDrawManager(dc).FillSolid(client, GetWindowBackColor());
}

COLORREF KitVisualManager::GetToolbarFaceColor() { return KitGlobalData::Get().clrToolbarFace; }

BOOL KitVisualManager::OnDrawPressedButtonBackground(HDC dc, const RECT& rect,
                                                     KitToolbarButton* button, COLORREF&) {
  OnFillButtonInterior(dc, button, rect, ButtonsIsPressed);
  return TRUE;
}

void KitVisualManager::OnDrawProgressBar(HDC dc, const RECT& rect, int pos, int lower, int upper) {
  KitGlobalData& data = KitGlobalData::Get();
  KitDrawManager draw(dc);
  draw.FillSolid(rect, data.clrWindow);
  draw.Draw3dRect(rect, data.clrBtnShadow, data.clrBtnShadow);
  if (upper <= lower) return;
  const long long span = static_cast<long long>(upper) - lower;
  const long long done = std::clamp<long long>(static_cast<long long>(pos) - lower, 0, span);
  RECT inner = rect;
  InflateRect(&inner, -1, -1);
  if (inner.right <= inner.left || inner.bottom <= inner.top) return;
  inner.right = inner.left + static_cast<LONG>((inner.right - inner.left) * done / span);
  if (inner.right > inner.left) draw.FillSolid(inner, data.clrHighlight);
}

void KitVisualManager::OnFillPopupMenuStrip(HDC dc, KitPopupMenu*, const RECT& rect) {
  KitDrawManager(dc).FillSolid(rect, KitGlobalData::Get().clrBtnFace);
}

void KitVisualManager::OnFillMenuImageRect(HDC dc, KitToolbarButton* button, const RECT& rect,
                                           ButtonState state) {
  OnFillButtonInterior(dc, button, rect, state);
}

SIZE KitVisualManager::GetCaptionButtonSize() const {
  return SIZE{GetSystemMetrics(SM_CXSIZE), GetSystemMetrics(SM_CYSIZE)};
}

COLORREF KitVisualManager::GetDropDownArrowColor() { return KitGlobalData::Get().clrBtnText; }

BOOL KitPaintFrameNonClient(FwWnd* frame) {
  if (!frame || !frame->GetSafeHwnd()) return FALSE;
  const HWND hwnd = frame->GetSafeHwnd();
  RECT window{};
  ::GetWindowRect(hwnd, &window);
  OffsetRect(&window, -window.left, -window.top);
  HDC dc = GetWindowDC(hwnd);
  if (!dc) return FALSE;
  const BOOL painted =
      KitVisualManager::GetInstance()->OnNcPaint(frame, dc, window, GetActiveWindow() == hwnd);
  ReleaseDC(hwnd, dc);
  return painted;
}

BOOL KitLookDrawsFrameNonClient(FwWnd* frame) {
  return KitVisualManager::GetInstance()->IsFrameNonClientDrawn(frame);
}

int KitFrameEdgeWidth(BOOL maximized) {
  return KitVisualManager::GetInstance()->GetFrameEdgeWidth(maximized);
}

BOOL KitFillWindowBackground(FwWnd* frame, HDC dc) {
  KitVisualManager::GetInstance()->OnFillWindowBackground(frame, dc);
  return TRUE;
}
