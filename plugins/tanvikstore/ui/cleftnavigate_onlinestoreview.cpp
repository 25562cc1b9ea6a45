#include "plugins/tanvikstore/ui/cleftnavigate_onlinestoreview.h"

#include "platform/framework/fw_gdi.h"
#include "plugins/tanvikstore/entry/store_picture.h"
#include "plugins/tanvikstore/entry/store_texts.h"
#include "plugins/tanvikstore/ui/store_buffer.h"
#include "plugins/tanvikstore/ui/store_messages.h"
#include "plugins/tanvikstore/ui/store_settings.h"

namespace cleftnavigate_onlinestoreview {

constexpr COLORREF kBackground = RGB(223, 230, 240);
constexpr COLORREF kText = RGB(102, 102, 102);

// By highlight index: the id and caption of each link.
struct LinkRow {
  UINT id;
  const char16_t* caption;
  Store_Link link;
};
constexpr LinkRow kLinks[5] = {
    {4078, store_text::kStoreMobile, Store_Link::kMobile},
    {4077, store_text::kStoreWishlist, Store_Link::kWishlist},
    {4076, store_text::kStoreOrders, Store_Link::kOrders},
    {4079, store_text::kStoreCoupons, Store_Link::kCoupons},
    {4080, store_text::kStoreHome, Store_Link::kHome},
};
// Top to bottom, by highlight index.
constexpr int kOrder[5] = {4, 0, 1, 2, 3};

}  // namespace cleftnavigate_onlinestoreview

CLeftNavigate_onlineStoreView::CLeftNavigate_onlineStoreView() {
  for (int i = 0; i < 5; ++i)
    addresses_[static_cast<size_t>(i)] =
        Store_StoreAddress(cleftnavigate_onlinestoreview::kLinks[i].link);
}

BOOL CLeftNavigate_onlineStoreView::PreCreateWindow(CREATESTRUCTW& cs) {
  cs.style &= ~static_cast<LONG>(WS_BORDER);
  return CStoreView::PreCreateWindow(cs);
}

int CLeftNavigate_onlineStoreView::OnCreate(CREATESTRUCTW* cs) {
  using namespace cleftnavigate_onlinestoreview;
  if (CStoreView::OnCreate(cs) == -1) return -1;
  const RECT rect{0, 0, 230, 40};
  for (int i : {0, 2, 1, 3, 4}) {
    CTouchButton& link = links_[static_cast<size_t>(i)];
    link.SetSolidBackground(kBackground);
    link.SetTextFont(21, true);
    link.SetTextColors(kText, RGB(255, 255, 255));
    if (i == 4) {
      link.SetTextColors(RGB(255, 255, 255), RGB(255, 255, 255));
      link.SetImage(Store_LoadPngResource(u"PNG", 1066), CTouchButton::kBackground);
    }
    link.Create(kLinks[i].caption, WS_CHILD | WS_VISIBLE, rect, this, kLinks[i].id);
  }
  return 0;
}

void CLeftNavigate_onlineStoreView::Highlight(int index) {
  CStorePicture* highlight = Store_LoadPngResource(u"PNG", 1066);
  for (int i = 0; i < 5; ++i) {
    CTouchButton& link = links_[static_cast<size_t>(i)];
    const bool chosen = i == index;
    link.SetImage(chosen ? highlight : nullptr, CTouchButton::kBackground);
    link.SetTextColors(chosen ? RGB(255, 255, 255) : cleftnavigate_onlinestoreview::kText,
                       RGB(255, 255, 255));
    if (link.m_hWnd) link.Invalidate(FALSE);
  }
}

BOOL CLeftNavigate_onlineStoreView::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == 0) {
    for (int i = 0; i < 5; ++i) {
      if (LOWORD(wParam) != cleftnavigate_onlinestoreview::kLinks[i].id) continue;
      Highlight(i);
      if (frame_)
        SendMessageW(frame_, kStoreLeftFrameMessage, kCodeStorePage,
                     reinterpret_cast<LPARAM>(addresses_[static_cast<size_t>(i)].c_str()));
      return TRUE;
    }
  }
  return CStoreView::OnCommand(wParam, lParam);
}

void CLeftNavigate_onlineStoreView::OnDraw(FwDC* dc) {
  RECT client{};
  GetClientRect(&client);
  Store_FillSolid(dc->GetSafeHdc(), client, cleftnavigate_onlinestoreview::kBackground);
  int y = 0;
  for (int index : cleftnavigate_onlinestoreview::kOrder) {
    CTouchButton& link = links_[static_cast<size_t>(index)];
    RECT current{};
    link.GetWindowRect(&current);
    MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&current), 2);
    if (current.left != 0 || current.top != y || current.right != client.right ||
        current.bottom != y + 40)
      link.MoveWindow(0, y, client.right, 40);
    y += 40;
  }
}
