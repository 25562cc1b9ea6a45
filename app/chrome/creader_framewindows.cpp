#include "app/chrome/creader_framewindows.h"

#include "app/chrome/chrome_runtime_class.h"
#include "platform/win/win_paint.h"

READER_RUNTIME_CLASS(CTVHtmlView, FwWnd);
READER_RUNTIME_CLASS(CReader_AdvertisementWnd, FwWnd);

BOOL CTVHtmlView::CreateIn(FwWnd* frame) {
  if (!frame || !frame->m_hWnd) return FALSE;
  return CreateEx(0, nullptr, u"", WS_CHILD, RECT{0, 0, 10, 10}, frame->m_hWnd, kHtmlViewId);
}

void CTVHtmlView::Navigate(const CKL_WideString& address) {
  ++navigations_;
  last_address_ = MaskPassword(address);
}

CKL_WideString CTVHtmlView::MaskPassword(const CKL_WideString& address) {
  // Parameters follow the "?" and part at "&"; names compare without case.
  const int query = address.Find(u'?');
  if (query < 0) return address;
  CKL_WideString masked = address.Left(query + 1);
  int start = query + 1;
  while (start <= address.GetLength()) {
    int end = address.Find(u'&', start);
    if (end < 0) end = address.GetLength();
    CKL_WideString pair = address.Mid(start, end - start);
    const int equals = pair.Find(u'=');
    if (equals >= 0 && equals + 1 < pair.GetLength()) {
      CKL_WideString name = pair.Left(equals);
      name.MakeLower();
      if (name == u"password") pair = pair.Left(equals + 1) + u"******";
    }
    masked += pair;
    if (end < address.GetLength()) masked += u"&";
    start = end + 1;
  }
  return masked;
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
