#include "app/chrome/creader_framewindows.h"

#include "platform/win/win_paint.h"

const FwRuntimeClass CTVHtmlView::kClass = FwRuntimeClassOf<CTVHtmlView, FwWnd>("CTVHtmlView");
const FwRuntimeClass CReader_AdvertisementWnd::kClass =
    FwRuntimeClassOf<CReader_AdvertisementWnd, FwWnd>("CReader_AdvertisementWnd");

BOOL CTVHtmlView::CreateIn(FwWnd* frame) {
  if (!frame || !frame->m_hWnd) return FALSE;
  return CreateEx(0, nullptr, u"", WS_CHILD, RECT{0, 0, 10, 10}, frame->m_hWnd, kHtmlViewId);
}

void CTVHtmlView::DoDataExchange(FwDataExchange* dx) { (void)dx; }

void CTVHtmlView::PostNcDestroy() {}

BOOL CReader_AdvertisementWnd::CreateIn(HWND mdi_client) {
  if (!mdi_client) return FALSE;
  return CreateEx(0, nullptr, u"Advertisement", kAdvertisementStyle, RECT{0, 0, 0, 0}, mdi_client,
                  kAdvertisementId);
}

void CReader_AdvertisementWnd::OnPaint() {
  PAINTSTRUCT paint{};
  BeginPaint(m_hWnd, &paint);
  EndPaint(m_hWnd, &paint);
}

BOOL CReader_AdvertisementWnd::OnEraseBkgnd(HDC dc) {
  (void)dc;
  return TRUE;
}
