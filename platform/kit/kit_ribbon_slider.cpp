#include "platform/kit/kit_ribbon_slider.h"

#include <algorithm>

#include "platform/framework/fw_wnd.h"
#include "platform/kit/kit_status_bar.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/win/win_paint.h"

const FwRuntimeClass KitRibbonSlider::kClass =
    FwRuntimeClassOf<KitRibbonSlider, KitRibbonElement>("KitRibbonSlider");

KitRibbonSlider::KitRibbonSlider(UINT id, int width, DWORD style)
    : KitRibbonElement(id), m_nWidth(std::max(width, 1)), m_dwStyle(style) {}

void KitRibbonSlider::CopyFrom(const KitRibbonElement& other) {
  KitRibbonElement::CopyFrom(other);
  const auto* slider = FwDynamicDowncast<KitRibbonSlider>(const_cast<KitRibbonElement*>(&other));
  if (!slider) return;
  m_nWidth = slider->m_nWidth;
  m_dwStyle = slider->m_dwStyle;
  m_nMin = slider->m_nMin;
  m_nMax = slider->m_nMax;
  m_nPos = slider->m_nPos;
  m_nPageSize = slider->m_nPageSize;
  m_bZoomButtons = slider->m_bZoomButtons;
}

void KitRibbonSlider::SetRange(int min, int max) {
  m_nMin = std::min(min, max);
  m_nMax = std::max(min, max);
  m_nPos = std::clamp(m_nPos, m_nMin, m_nMax);
  Redraw();
}

void KitRibbonSlider::SetPos(int pos, BOOL redraw) {
  m_nPos = std::clamp(pos, m_nMin, m_nMax);
  if (redraw) Redraw();
}

int KitRibbonSlider::GetPageSize() const {
  if (m_nPageSize > 0) return m_nPageSize;
  return std::max(1, (m_nMax - m_nMin) / 10);
}

RECT KitRibbonSlider::GetZoomOutRect() const {
  if (!m_bZoomButtons || IsRectEmpty(&m_rect)) return RECT{0, 0, 0, 0};
  const LONG size = std::min<LONG>(kZoomButtonSize, m_rect.bottom - m_rect.top);
  const LONG top = (m_rect.top + m_rect.bottom - size) / 2;
  return RECT{m_rect.left, top, m_rect.left + size, top + size};
}

RECT KitRibbonSlider::GetZoomInRect() const {
  if (!m_bZoomButtons || IsRectEmpty(&m_rect)) return RECT{0, 0, 0, 0};
  const LONG size = std::min<LONG>(kZoomButtonSize, m_rect.bottom - m_rect.top);
  const LONG top = (m_rect.top + m_rect.bottom - size) / 2;
  return RECT{m_rect.right - size, top, m_rect.right, top + size};
}

RECT KitRibbonSlider::GetChannelRect() const {
  if (IsRectEmpty(&m_rect)) return RECT{0, 0, 0, 0};
  const RECT out = GetZoomOutRect(), in = GetZoomInRect();
  const LONG left = (m_bZoomButtons ? out.right : m_rect.left) + kThumbWidth / 2;
  const LONG right = (m_bZoomButtons ? in.left : m_rect.right) - kThumbWidth / 2;
  const LONG mid = (m_rect.top + m_rect.bottom) / 2;
  return RECT{left, mid - 1, std::max(left, right), mid + 1};
}

RECT KitRibbonSlider::GetThumbRect() const {
  const RECT channel = GetChannelRect();
  if (IsRectEmpty(&m_rect)) return RECT{0, 0, 0, 0};
  const LONG span = channel.right - channel.left;
  const int range = m_nMax - m_nMin;
  const LONG x =
      channel.left +
      (range > 0 ? static_cast<LONG>(static_cast<long long>(m_nPos - m_nMin) * span / range) : 0);
  const LONG height = std::min<LONG>(14, m_rect.bottom - m_rect.top);
  const LONG top = (m_rect.top + m_rect.bottom - height) / 2;
  return RECT{x - kThumbWidth / 2, top, x - kThumbWidth / 2 + kThumbWidth, top + height};
}

int KitRibbonSlider::PosFromX(LONG x) const {
  const RECT channel = GetChannelRect();
  const LONG span = channel.right - channel.left;
  if (span <= 0) return m_nMin;
  const LONG along = std::clamp<LONG>(x - channel.left, 0, span);
  // Rounded to the nearest position.
  return m_nMin +
         static_cast<int>((static_cast<long long>(along) * (m_nMax - m_nMin) + span / 2) / span);
}

SIZE KitRibbonSlider::GetRegularSize(HDC) {
  return SIZE{m_nWidth + (m_bZoomButtons ? 2 * kZoomButtonSize : 0), kHeight};
}

void KitRibbonSlider::OnDraw(HDC dc) {
  if (IsRectEmpty(&m_rect)) return;
  KitVisualManager* look = KitVisualManager::GetInstance();
  look->OnDrawRibbonSliderChannel(dc, this, GetChannelRect());
  if (m_bZoomButtons) {
    look->OnDrawRibbonSliderZoomButton(dc, this, GetZoomOutRect(), FALSE,
                                       m_bIsHighlighted && m_nPressedPart == 2, m_nPressedPart == 2,
                                       m_bIsDisabled);
    look->OnDrawRibbonSliderZoomButton(dc, this, GetZoomInRect(), TRUE,
                                       m_bIsHighlighted && m_nPressedPart == 3, m_nPressedPart == 3,
                                       m_bIsDisabled);
  }
  look->OnDrawRibbonSliderThumb(dc, this, GetThumbRect(), m_bIsHighlighted, m_nPressedPart == 1,
                                m_bIsDisabled);
}

void KitRibbonSlider::ChangePos(int pos) {
  const int next = std::clamp(pos, m_nMin, m_nMax);
  if (next == m_nPos) return;
  // Old and new thumb places both repaint.
  Redraw();
  m_nPos = next;
  Redraw();
  NotifyCommand();
}

void KitRibbonSlider::OnLButtonDown(POINT point) {
  if (m_bIsDisabled) return;
  const RECT out = GetZoomOutRect(), in = GetZoomInRect(), thumb = GetThumbRect();
  if (m_bZoomButtons && PtInRect(&out, point)) {
    m_nPressedPart = 2;
    ChangePos(m_nPos - GetPageSize());
  } else if (m_bZoomButtons && PtInRect(&in, point)) {
    m_nPressedPart = 3;
    ChangePos(m_nPos + GetPageSize());
  } else {
    // A press on the channel moves the thumb there and starts a drag.
    m_nPressedPart = 1;
    if (!PtInRect(&thumb, point)) ChangePos(PosFromX(point.x));
  }
  Redraw();
}

void KitRibbonSlider::OnMouseMove(POINT point) {
  if (m_nPressedPart == 1) ChangePos(PosFromX(point.x));
}

void KitRibbonSlider::OnLButtonUp(POINT point) {
  if (m_nPressedPart == 1) ChangePos(PosFromX(point.x));
  m_nPressedPart = 0;
  Redraw();
}
