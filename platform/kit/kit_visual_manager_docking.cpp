// The plain look of docking panes, floating frames, splitters, auto-hide
// strips and smart-docking markers.
#include <algorithm>

#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kit/kit_caption_button.h"
#include "platform/kit/kit_smart_dock_marker.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"

namespace kit_vm_docking {

void Fill(HDC dc, const RECT& r, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

void Frame(HDC dc, const RECT& r, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FrameRect(dc, &r, brush);
  DeleteObject(brush);
}

}  // namespace kit_vm_docking

int KitVisualManager::GetCaptionHeight() const { return GetSystemMetrics(SM_CYSMCAPTION) + 2; }

COLORREF KitVisualManager::OnDrawPaneCaption(HDC dc, KitDockingPane*, BOOL active,
                                             const RECT& caption, const RECT&) {
  using namespace kit_vm_docking;
  Fill(dc, caption, GetSysColor(active ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
  if (!active) {
    const RECT line{caption.left, caption.bottom - 1, caption.right, caption.bottom};
    Fill(dc, line, GetSysColor(COLOR_BTNSHADOW));
  }
  return GetSysColor(active ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
}

void KitVisualManager::OnDrawCaptionButton(HDC dc, KitCaptionButton* button, BOOL active,
                                           BOOL disabled) {
  using namespace kit_vm_docking;
  if (!button) return;
  const RECT& r = button->m_rect;
  if (!disabled && (button->m_bPushed || button->m_bFocused)) {
    Fill(dc, r, GetSysColor(button->m_bPushed ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT));
    Frame(dc, r, GetSysColor(COLOR_BTNSHADOW));
  }
  OnDrawCaptionButtonIcon(dc, button, button->GetGlyph(), active, disabled, r);
}

void KitVisualManager::OnDrawPaneCaptionButton(HDC dc, KitCaptionButton* button, KitDockingPane*,
                                               BOOL active, BOOL disabled) {
  OnDrawCaptionButton(dc, button, active, disabled);
}

void KitVisualManager::OnDrawMiniFrameButtonPressed(HDC dc, const RECT& rect, int, int) {
  kit_vm_docking::Fill(dc, rect, GetSysColor(COLOR_BTNSHADOW));
  kit_vm_docking::Frame(dc, rect, GetSysColor(COLOR_BTNSHADOW));
}

void KitVisualManager::OnDrawMiniFrameButtonHighlighted(HDC dc, const RECT& rect, int, int) {
  kit_vm_docking::Fill(dc, rect, GetSysColor(COLOR_BTNHIGHLIGHT));
  kit_vm_docking::Frame(dc, rect, GetSysColor(COLOR_BTNSHADOW));
}

void KitVisualManager::OnDrawCaptionButtonIcon(HDC dc, KitCaptionButton*, int glyph, BOOL active,
                                               BOOL disabled, const RECT& rect) {
  using namespace kit_vm_docking;
  if (glyph == kKitGlyphNone) return;
  const COLORREF ink = GetSysColor(disabled ? COLOR_GRAYTEXT
                                   : active ? COLOR_HIGHLIGHTTEXT
                                            : COLOR_BTNTEXT);
  const LONG cx = (rect.left + rect.right) / 2, cy = (rect.top + rect.bottom) / 2;
  const LONG half = std::max<LONG>(2, std::min(rect.right - rect.left, rect.bottom - rect.top) / 4);
  switch (glyph) {
    case kKitGlyphClose:
      // A cross of two-pixel diagonals.
      for (LONG i = -half; i <= half; ++i) {
        Fill(dc, RECT{cx + i, cy + i, cx + i + 2, cy + i + 1}, ink);
        Fill(dc, RECT{cx + i, cy - i, cx + i + 2, cy - i + 1}, ink);
      }
      break;
    case kKitGlyphPin:  // a pin lying down: the pane is shown in place
      Fill(dc, RECT{cx - half, cy - 1, cx + 1, cy + 1}, ink);
      Frame(dc, RECT{cx, cy - half + 1, cx + half + 1, cy + half}, ink);
      break;
    case kKitGlyphPinned:  // a pin standing up: the pane auto-hides
      Fill(dc, RECT{cx - 1, cy, cx + 1, cy + half + 1}, ink);
      Frame(dc, RECT{cx - half + 1, cy - half, cx + half, cy + 1}, ink);
      break;
    case kKitGlyphMenu:  // a small triangle pointing down
      for (LONG i = 0; i <= half / 2 + 1; ++i)
        Fill(dc, RECT{cx - half + i, cy - 1 + i, cx + half - i + 1, cy + i}, ink);
      break;
    default:
      break;
  }
}

COLORREF KitVisualManager::OnFillMiniFrameCaption(HDC dc, const RECT& caption, KitMiniFrame*,
                                                  BOOL active) {
  kit_vm_docking::Fill(dc, caption, GetSysColor(active ? COLOR_HIGHLIGHT : COLOR_BTNSHADOW));
  return GetSysColor(COLOR_HIGHLIGHTTEXT);
}

void KitVisualManager::OnDrawMiniFrameBorder(HDC dc, KitMiniFrame*, const RECT& window,
                                             int border) {
  using namespace kit_vm_docking;
  RECT r = window;
  Frame(dc, r, GetSysColor(COLOR_BTNSHADOW));
  for (int i = 1; i < border; ++i) {
    InflateRect(&r, -1, -1);
    Frame(dc, r, GetSysColor(COLOR_BTNFACE));
  }
}

void KitVisualManager::OnDrawSlider(HDC dc, KitSlider*, const RECT& rect, BOOL) {
  kit_vm_docking::Fill(dc, rect, GetSysColor(COLOR_BTNFACE));
}

void KitVisualManager::OnFillAutoHideButtonBackground(HDC dc, const RECT& rect,
                                                      KitAutoHideButton*) {
  kit_vm_docking::Fill(dc, rect, GetSysColor(COLOR_BTNFACE));
}

void KitVisualManager::OnDrawAutoHideButtonBorder(HDC dc, const RECT& rect, KitAutoHideButton*) {
  kit_vm_docking::Frame(dc, rect, GetSysColor(COLOR_BTNSHADOW));
}

COLORREF KitVisualManager::GetAutoHideButtonTextColor(KitAutoHideButton*) {
  return GetSysColor(COLOR_BTNTEXT);
}

void KitVisualManager::OnDrawSmartDockingMarker(HDC dc, int marker, const RECT& rect,
                                                BOOL highlighted) {
  using namespace kit_vm_docking;
  Fill(dc, rect, GetSysColor(highlighted ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
  Frame(dc, rect, GetSysColor(COLOR_BTNSHADOW));
  // A bar along the side the marker docks to; the tab marker shows a box.
  RECT inner = rect;
  InflateRect(&inner, -4, -4);
  const LONG w = inner.right - inner.left, h = inner.bottom - inner.top;
  RECT side = inner;
  switch (KitSmartDockMarker::SideOf(marker)) {
    case KitSmartDockMarker::kSideLeft:
      side.right = inner.left + w / 3;
      break;
    case KitSmartDockMarker::kSideRight:
      side.left = inner.right - w / 3;
      break;
    case KitSmartDockMarker::kSideTop:
      side.bottom = inner.top + h / 3;
      break;
    case KitSmartDockMarker::kSideBottom:
      side.top = inner.bottom - h / 3;
      break;
    default:
      break;
  }
  Fill(dc, side, GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_BTNSHADOW));
}

void KitVisualManager::OnDrawFloatingToolbarBorder(HDC dc, KitToolbar*, const RECT& window,
                                                   int border) {
  OnDrawMiniFrameBorder(dc, nullptr, window, border);
}

void KitVisualManager::OnDrawSplitterBorder(HDC, KitSplitterWnd*, const RECT&) {}

void KitVisualManager::OnDrawSplitterBox(HDC dc, KitSplitterWnd*, const RECT& rect) {
  kit_vm_docking::Fill(dc, rect, GetSysColor(COLOR_BTNFACE));
  RECT edge = rect;
  DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);
}

void KitVisualManager::OnFillSplitterBackground(HDC dc, KitSplitterWnd*, const RECT& rect) {
  kit_vm_docking::Fill(dc, rect, GetSysColor(COLOR_BTNFACE));
}

void KitVisualManager::OnDrawSplitterExtra(HDC, KitSplitterWnd*, const RECT&) {}
