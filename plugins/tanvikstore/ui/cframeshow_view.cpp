#include "plugins/tanvikstore/ui/cframeshow_view.h"

#include <algorithm>

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "plugins/tanvikstore/entry/store_picture.h"
#include "plugins/tanvikstore/entry/store_texts.h"
#include "plugins/tanvikstore/ui/store_messages.h"

namespace cframeshow_view {
constexpr int kLeftWidth = 230;
constexpr int kSearchBarHeight = 43;

RECT Client(const FwWnd& window) {
  RECT client{};
  window.GetClientRect(&client);
  return client;
}
}  // namespace cframeshow_view

// ---- CFrameShow_View

int CFrameShow_View::OnCreate(CREATESTRUCTW* cs) {
  using namespace cframeshow_view;
  if (CStoreWnd::OnCreate(cs) == -1) return -1;
  const int height = cs->cy;
  left_.SetRight(&right_);
  left_.CreateChild(m_hWnd, 5002, RECT{0, 0, kLeftWidth, height}, false);
  right_.CreateChild(m_hWnd, 3999, RECT{kLeftWidth, 0, std::max(cs->cx, kLeftWidth), height});
  SendMessageW(m_hWnd, kStoreFrameMessage, kCodeBookshelf, 0);
  return 0;
}

void CFrameShow_View::OnSize(UINT type, int cx, int cy) {
  CStoreWnd::OnSize(type, cx, cy);
  left_.MoveWindow(0, 0, cframeshow_view::kLeftWidth, cy);
  right_.MoveWindow(cframeshow_view::kLeftWidth, 0, cx - cframeshow_view::kLeftWidth, cy);
}

BOOL CFrameShow_View::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != kStoreFrameMessage) return CStoreWnd::OnMessage(message, wParam, lParam, result);
  *result = 0;
  const RECT client = cframeshow_view::Client(*this);
  const auto place_right = [&] {
    right_.MoveWindow(cframeshow_view::kLeftWidth, 0, client.right - cframeshow_view::kLeftWidth,
                      client.bottom);
  };
  switch (wParam) {
    case kCodeBookshelf:
    case kCodeStore:
      place_right();
      left_.ShowWindow(SW_SHOW);
      SendMessageW(left_.m_hWnd, kStoreLeftFrameMessage,
                   wParam == kCodeBookshelf ? kCodeShelfNavigation : kCodeStoreNavigation, lParam);
      SendMessageW(right_.m_hWnd, kStoreRightFrameMessage, wParam, lParam);
      break;
    case kCodePurchased:
      place_right();
      left_.ShowWindow(SW_SHOW);
      SendMessageW(left_.m_hWnd, kStoreLeftFrameMessage, kCodeShelfNavigation, lParam);
      SendMessageW(right_.m_hWnd, kStoreRightFrameMessage, kCodePurchased, lParam);
      break;
    case kCodeAccount:
    case kCodeProgress:
      SendMessageW(right_.m_hWnd, kStoreRightFrameMessage, wParam, lParam);
      break;
    default:
      break;
  }
  return TRUE;
}

// ---- CLeftFrameShow_View

int CLeftFrameShow_View::OnCreate(CREATESTRUCTW* cs) {
  if (CStoreWnd::OnCreate(cs) == -1) return -1;
  const RECT rect{0, 0, cs->cx, cs->cy};
  shelf_nav_.SetFrame(m_hWnd);
  shelf_nav_.CreateChild(m_hWnd, 5013, rect, false);
  store_nav_.SetFrame(m_hWnd);
  store_nav_.CreateChild(m_hWnd, 5014, rect, false);
  return 0;
}

void CLeftFrameShow_View::OnSize(UINT type, int cx, int cy) {
  CStoreWnd::OnSize(type, cx, cy);
  shelf_nav_.MoveWindow(0, 0, cframeshow_view::kLeftWidth, cy);
  store_nav_.MoveWindow(0, 0, cframeshow_view::kLeftWidth, cy);
}

BOOL CLeftFrameShow_View::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != kStoreLeftFrameMessage)
    return CStoreWnd::OnMessage(message, wParam, lParam, result);
  *result = 0;
  const auto to_right = [&](WPARAM code, LPARAM parameter) {
    if (right_ && right_->m_hWnd)
      SendMessageW(right_->m_hWnd, kStoreRightFrameMessage, code, parameter);
  };
  switch (wParam) {
    case kCodeShowPurchasedNav:
      to_right(kCodePurchased, 0);
      break;
    case kCodeShelfCategory:
    case kCodeShelfNav4020:
    case kCodeShelfAll:
    case kCodeShelfNav4031:
    case kCodeShelfNav4037:
    case kCodeStorePage:
      to_right(wParam, lParam);
      break;
    case kCodeShelfNavigation:
      shelf_nav_.ShowWindow(SW_SHOW);
      store_nav_.ShowWindow(SW_HIDE);
      break;
    case kCodeStoreNavigation:
      shelf_nav_.ShowWindow(SW_HIDE);
      store_nav_.ShowWindow(SW_SHOW);
      break;
    default:
      break;
  }
  return TRUE;
}

// ---- CRightFrameShow_View

int CRightFrameShow_View::OnCreate(CREATESTRUCTW* cs) {
  using namespace cframeshow_view;
  if (CStoreWnd::OnCreate(cs) == -1) return -1;
  search_bar_.SetParentView(m_hWnd);
  search_bar_.CreateChild(m_hWnd, 5007, RECT{0, 0, cs->cx, kSearchBarHeight});
  pages_.CreateChild(m_hWnd, 5008,
                     RECT{0, kSearchBarHeight, cs->cx, std::max(cs->cy, kSearchBarHeight)});
  return 0;
}

void CRightFrameShow_View::OnSize(UINT type, int cx, int cy) {
  CStoreWnd::OnSize(type, cx, cy);
  Layout();
}

void CRightFrameShow_View::Layout() {
  const RECT client = cframeshow_view::Client(*this);
  search_bar_.MoveWindow(0, 0, client.right, cframeshow_view::kSearchBarHeight);
  if (hide_search_)
    pages_.MoveWindow(0, 0, client.right, client.bottom);
  else
    pages_.MoveWindow(0, cframeshow_view::kSearchBarHeight, client.right,
                      client.bottom - cframeshow_view::kSearchBarHeight);
}

BOOL CRightFrameShow_View::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != kStoreRightFrameMessage)
    return CStoreWnd::OnMessage(message, wParam, lParam, result);
  *result = 0;
  if (wParam == kCodeStore || wParam == kCodeStorePage) {
    hide_search_ = true;
    search_bar_.ShowWindow(SW_HIDE);
    Layout();
  } else {
    hide_search_ = false;
    search_bar_.ShowWindow(SW_SHOW);
    search_bar_.SearchBox().SetPlaceholder(store_text::kSearchPlaceholder);
    Layout();
    if (wParam == kCodeBookshelf) search_bar_.SearchBox().ShowWindow(SW_SHOW);
    search_bar_.Invalidate(FALSE);
  }
  SendMessageW(pages_.m_hWnd, kStorePagesMessage, wParam, lParam);
  return TRUE;
}

// ---- CRightFrameShowToolBar_View

int CRightFrameShowToolBar_View::OnCreate(CREATESTRUCTW* cs) {
  if (CStoreWnd::OnCreate(cs) == -1) return -1;
  Store_LoadPngResource(u"PNG", 1100);
  search_.CreateEx(0, nullptr, u"search", WS_CHILD | WS_VISIBLE, RECT{0, 0, 250, 34}, m_hWnd,
                   kSearchBoxId);
  search_.SetTarget(m_hWnd);
  return 0;
}

void CRightFrameShowToolBar_View::OnSize(UINT type, int cx, int cy) {
  CStoreWnd::OnSize(type, cx, cy);
  search_.MoveWindow(cx - 270, 5, 250, 30);
}

BOOL CRightFrameShowToolBar_View::OnMessage(UINT message, WPARAM wParam, LPARAM lParam,
                                            LRESULT* result) {
  if (message != kStoreSearchBarMessage)
    return CStoreWnd::OnMessage(message, wParam, lParam, result);
  *result = 0;
  if (wParam == kCodeSearch && right_)
    SendMessageW(right_, kStoreRightFrameMessage, kCodeSearch, lParam);
  return TRUE;
}

void CRightFrameShowToolBar_View::OnPaint() {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(m_hWnd, &ps);
  const RECT client = cframeshow_view::Client(*this);
  CStoreBuffer buffer(dc, client.right, client.bottom);
  Store_FillSolid(buffer.Dc(), client, RGB(223, 231, 240));
  if (CStorePicture* strip = Store_LoadPngResource(u"PNG", 1100)) {
    const RECT bottom{0, client.bottom - strip->Height(), client.right, client.bottom};
    strip->Tile(buffer.Dc(), bottom, POINT{0, client.bottom});
  }
  Store_PaintTouchButtons(m_hWnd, dc, buffer.Dc());
  buffer.CopyTo(dc);
  EndPaint(m_hWnd, &ps);
}

// ---- CShow_View

int CShow_View::OnCreate(CREATESTRUCTW* cs) {
  if (CStoreWnd::OnCreate(cs) == -1) return -1;
  const RECT rect{0, 0, cs->cx, cs->cy};
  purchased_.CreateChild(m_hWnd, 5009, rect, false);
  purchased_.OnInitialUpdate();
  shelf_.SetOwner(m_hWnd);
  shelf_.CreateChild(m_hWnd, 5010, rect, false);
  store_.CreateChild(m_hWnd, 5012, rect, false);
  store_.OnInitialUpdate();
  return 0;
}

void CShow_View::OnSize(UINT type, int cx, int cy) {
  CStoreWnd::OnSize(type, cx, cy);
  purchased_.MoveWindow(0, 0, cx, cy);
  shelf_.MoveWindow(0, 0, cx, cy);
  store_.MoveWindow(0, 0, cx, cy);
}

void CShow_View::ShowPage(FwWnd& page) {
  for (FwWnd* each : {static_cast<FwWnd*>(&purchased_), static_cast<FwWnd*>(&shelf_),
                      static_cast<FwWnd*>(&store_)})
    each->ShowWindow(each == &page ? SW_SHOW : SW_HIDE);
}

BOOL CShow_View::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == kStoreBookDownloaded) {
    *result = 0;
    SendMessageW(shelf_.m_hWnd, kStoreShelfMessage, kCodeDownloaded, static_cast<LPARAM>(wParam));
    return TRUE;
  }
  if (message != kStorePagesMessage) return CStoreWnd::OnMessage(message, wParam, lParam, result);
  *result = 0;
  const auto to_shelf = [&](WPARAM code, LPARAM parameter) {
    SendMessageW(shelf_.m_hWnd, kStoreShelfMessage, code, parameter);
  };
  switch (wParam) {
    case kCodeBookshelf:
      if (purchased_last_) {
        ShowPage(purchased_);
        SendMessageW(purchased_.m_hWnd, kStorePurchasedMessage, kCodePurchased, lParam);
      } else {
        ShowPage(shelf_);
        shelf_.LayoutChildren(true);
        to_shelf(kStoreShelfMessage, lParam);
      }
      break;
    case kCodePurchased:
      purchased_last_ = true;
      ShowPage(purchased_);
      SendMessageW(purchased_.m_hWnd, kStorePurchasedMessage, kCodePurchased, lParam);
      break;
    case kCodeShelfCategory:
    case kCodeShelfAll:
      to_shelf(wParam, lParam);
      purchased_last_ = false;
      ShowPage(shelf_);
      shelf_.LayoutChildren(true);
      break;
    case kCodeStore:
      ShowPage(store_);
      break;
    case kCodeStorePage:
      purchased_last_ = false;
      ShowPage(store_);
      SendMessageW(store_.m_hWnd, kStoreStoreViewMessage, kCodeStorePage, lParam);
      break;
    case kCodeShelfNav4020:
      to_shelf(wParam, 0);
      break;
    case kCodeShelfNav4031:
    case kCodeShelfNav4037:
    case kCodeProgress:
      to_shelf(wParam, lParam);
      break;
    case kCodeSearch:
      if (shelf_.IsWindowVisible())
        to_shelf(kCodeSearch, lParam);
      else if (purchased_.IsWindowVisible())
        SendMessageW(purchased_.m_hWnd, kStorePurchasedMessage, kCodeSearch, lParam);
      break;
    case kCodeAccount:
      SendMessageW(purchased_.m_hWnd, kStorePurchasedMessage, kCodeAccount, lParam);
      to_shelf(kCodeAccount, lParam);
      break;
    default:
      break;
  }
  return TRUE;
}
