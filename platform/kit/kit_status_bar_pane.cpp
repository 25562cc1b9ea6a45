#include "platform/kit/kit_status_bar_pane.h"

#include <algorithm>

#include "platform/gdi/gdi_text.h"
#include "platform/kit/kit_status_bar.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/win/win_paint.h"

const FwRuntimeClass KitStatusBarPane::kClass =
    FwRuntimeClassOf<KitStatusBarPane, KitRibbonButton>("KitStatusBarPane");

KitStatusBarPane::KitStatusBarPane(UINT id, const char16_t* text, const char16_t* almost_large_text,
                                   int image)
    : KitRibbonButton(id, text, image),
      m_strAlmostLargeText(almost_large_text ? almost_large_text : u"") {}

void KitStatusBarPane::CopyFrom(const KitRibbonElement& other) {
  KitRibbonButton::CopyFrom(other);
  const auto* pane = FwDynamicDowncast<KitStatusBarPane>(const_cast<KitRibbonElement*>(&other));
  if (!pane) return;
  m_strAlmostLargeText = pane->m_strAlmostLargeText;
  m_nTextAlign = pane->m_nTextAlign;
  m_nStyle = pane->m_nStyle;
}

void KitStatusBarPane::SetAlmostLargeText(const char16_t* text) {
  m_strAlmostLargeText = text ? text : u"";
}

void KitStatusBarPane::OnCalcTextSize(HDC dc) {
  KitRibbonButton::OnCalcTextSize(dc);
  if (!dc || m_strAlmostLargeText.empty()) return;
  SIZE large{};
  GetTextExtentPoint32W(dc, m_strAlmostLargeText.c_str(),
                        static_cast<int>(m_strAlmostLargeText.size()), &large);
  m_sizeText.cx = std::max(m_sizeText.cx, large.cx);
  m_sizeText.cy = std::max(m_sizeText.cy, large.cy);
}

void KitStatusBarPane::OnDraw(HDC dc) {
  if (IsRectEmpty(&m_rect)) return;
  KitVisualManager* look = KitVisualManager::GetInstance();
  const COLORREF text = look->OnFillStatusBarPane(dc, this, m_rect);
  RECT content = m_rect;
  InflateRect(&content, -m_szMargin.cx, -m_szMargin.cy);
  const UINT align = (m_nTextAlign & 6) == 6 ? DT_CENTER : (m_nTextAlign & 2) ? DT_RIGHT : DT_LEFT;
  DrawContent(dc, content, text, align);
  look->OnDrawStatusBarPaneBorder(dc, GetParentStatusBar(), m_rect, m_nID, m_nStyle);
}
