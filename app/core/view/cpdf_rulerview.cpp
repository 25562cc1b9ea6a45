#include "app/core/view/cpdf_rulerview.h"

#include "platform/gdi/gdi_draw.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

const FwRuntimeClass CPDF_RulerView::kClass =
    FwRuntimeClassOf<CPDF_RulerView, CReader_Wnd>("CPDF_RulerView");

int32_t CPDF_RulerView::SetUnit(int32_t unit) {
  const int32_t previous = unit_;
  unit_ = unit;
  return previous;
}

void CPDF_RulerView::SetZoom(double zoom) {
  if (zoom > 0) zoom_ = zoom;
}

BOOL CPDF_RulerView::OnEraseBkgnd(HDC /*dc*/) { return TRUE; }

void CPDF_RulerView::OnPaint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(m_hWnd, &paint);
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  EndPaint(m_hWnd, &paint);
}
