#include "app/chrome/controls/creader_skinprogressctrl.h"

#include <cstdio>

#include "app/chrome/chrome_host.h"
#include "app/chrome/creader_styles.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kit/kit_draw_manager.h"
#include "platform/win/win_paint.h"

CReader_SkinProgressCtrl::CReader_SkinProgressCtrl() {
  KitVisualManager* manager = KitVisualManager::GetInstance();
  const int classic = Reader_ChromeIsClassicLook();
  if (!classic && manager && manager->IsKindOf(&CReaderStyle::kClass)) {
    static_cast<CReaderStyle*>(manager)->GetProgressColors(&m_crStart, &m_crEnd, &m_crText,
                                                           nullptr);
  } else if (classic && manager && manager->IsKindOf(&CDefaultStyle::kClass)) {
    m_crStart = RGB(255, 139, 3);
    m_crEnd = RGB(255, 139, 3);
    m_crText = RGB(0, 0, 0);
  } else {
    m_crStart = RGB(0, 0, 0);
    m_crEnd = RGB(125, 125, 125);
    m_crText = RGB(20, 70, 255);
  }
}

BOOL CReader_SkinProgressCtrl::OnEraseBkgnd(HDC) { return TRUE; }

void CReader_SkinProgressCtrl::OnPaint() {
  FwPaintDC paint(this);
  HDC dc = paint.GetSafeHdc();
  int lower = 0, upper = 0;
  GetRange(lower, upper);
  const int pos = GetPos();
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  if (pos < lower || pos > upper) {
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    return;
  }
  KitDrawManager draw(dc);
  draw.FillGradient(client, RGB(255, 255, 255), RGB(255, 255, 255));
  // An upper end of 0 (the range 0..0 or a negative one) has no done part:
  // the fraction would be 0 / 0 or meaningless.
  const int width = client.right - client.left;
  int done = 0;
  if (upper != 0) done = static_cast<int>(static_cast<double>(pos) / upper * width);
  if (done > 0) {
    RECT part = client;
    part.right = client.left + (done < width ? done : width);
    draw.FillGradient(part, m_crStart, m_crEnd, false, 0, 0);
  }
  if (!m_bShowPercent) return;
  const long long percent = upper != 0 ? static_cast<long long>(pos) * 100 / upper : 0;
  char narrow[24];
  std::snprintf(narrow, sizeof(narrow), "%lld%%", percent);
  char16_t text[24] = {};
  for (int i = 0; narrow[i]; ++i) text[i] = static_cast<char16_t>(narrow[i]);
  HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  HGDIOBJ old_font = font ? SelectObject(dc, font) : nullptr;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, m_crText);
  RECT text_rect = client;
  DrawTextW(dc, text, -1, &text_rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (old_font) SelectObject(dc, old_font);
}
