#include "plugins/tanvikstore/ui/cleftnavigate_mybookshelfview.h"

#include "base/ckl_widestring.h"
#include "platform/framework/fw_gdi.h"
#include "plugins/tanvikstore/entry/store_picture.h"
#include "plugins/tanvikstore/entry/store_texts.h"
#include "plugins/tanvikstore/shelf/store_shelf.h"
#include "plugins/tanvikstore/ui/cmessageboxdlg.h"
#include "plugins/tanvikstore/ui/cmybookshelfshow_view.h"
#include "plugins/tanvikstore/ui/cmybookshelfviewtoolbarcwnd.h"
#include "plugins/tanvikstore/ui/store_buffer.h"

namespace {

constexpr int kRightEdge = 1122;
constexpr int kPurchasedActive = 1108;
constexpr int kPurchasedNormal = 1101;
constexpr COLORREF kCaption = RGB(102, 102, 102);

CStorePicture* Png(int number) { return Store_LoadPngResource(u"PNG", number); }

std::u16string TextOf(LPARAM argument) {
  return argument ? Store_Text(*reinterpret_cast<const CKL_WideString*>(argument))
                  : std::u16string();
}

}  // namespace

BOOL CLeftNavigate_myBookShelfView::PreCreateWindow(CREATESTRUCTW& cs) {
  cs.style &= ~WS_BORDER;
  return CStoreView::PreCreateWindow(cs);
}

int CLeftNavigate_myBookShelfView::OnCreate(CREATESTRUCTW* cs) {
  if (CStoreView::OnCreate(cs) == -1) return -1;
  Png(kRightEdge);
  Png(kPurchasedActive);
  purchased_.SetImages(Png(kPurchasedNormal), Png(kPurchasedNormal));
  purchased_.SetTextFont(21, true);
  purchased_.SetTextColors(kCaption, kCaption);
  purchased_.Create(store_text::kPurchasedNotDownloaded, WS_CHILD | WS_VISIBLE, RECT{0, 0, 230, 40},
                    this, kPurchasedButton);
  all_books_.SetOwner(m_hWnd);
  all_books_.CreateChild(m_hWnd, CLocalWholeEbookCWnd::kId, RECT{0, 40, 230, 80});
  SetSelection(1);
  CLocalBookShelf::Instance()->SetNotifyWindow(m_hWnd);
  categories_.SetNavigator(m_hWnd);
  categories_.CreateChild(m_hWnd, CLeftNavigate_myBookShelf_ClassifyView::kId, RECT{0, 0, 0, 0});
  all_books_.SetBookCount(categories_.GetTotalCount());
  return 0;
}

void CLeftNavigate_myBookShelfView::SetSelection(int state) {
  selection_ = state;
  CStorePicture* image = Png(state == 0 ? kPurchasedActive : kPurchasedNormal);
  purchased_.SetImages(image, image);
  if (purchased_.m_hWnd) purchased_.Invalidate(FALSE);
  all_books_.SetSelected(state == 1);
}

void CLeftNavigate_myBookShelfView::OnSize(UINT type, int cx, int cy) {
  CStoreView::OnSize(type, cx, cy);
  if (all_books_.m_hWnd) all_books_.MoveWindow(0, 40, 226, 40);
  if (categories_.m_hWnd) categories_.MoveWindow(0, 80, cx, cy > 80 ? cy - 80 : 0);
}

void CLeftNavigate_myBookShelfView::OnPurchased() {
  if (CMyBookShelfViewToolBarCwnd::IsEditing()) {
    if (CMessageBoxDlg::RunFromAnyThread(m_hWnd, store_text::kLeaveEditMode, 1) == 2) return;
    if (CMyBookShelfViewToolBarCwnd* toolbar = CMyBookShelfViewToolBarCwnd::EditModeToolbar())
      toolbar->LeaveEditMode();
  }
  SetSelection(0);
  categories_.SelectCategory(0, u"");
  Send(kCodeShowPurchasedNav, 0);
}

BOOL CLeftNavigate_myBookShelfView::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case kPurchasedButton:
      OnPurchased();
      return TRUE;
    case CLocalWholeEbookCWnd::kImportButton:
      Send(kCodeShelfNav4020, 0);
      return TRUE;
    default:
      return CStoreView::OnCommand(wParam, lParam);
  }
}

BOOL CLeftNavigate_myBookShelfView::OnMessage(UINT message, WPARAM wParam, LPARAM lParam,
                                              LRESULT* result) {
  if (message != kStoreShelfNavMessage)
    return CStoreView::OnMessage(message, wParam, lParam, result);
  *result = 0;
  const auto to_list = [&](WPARAM code, LPARAM argument) {
    if (categories_.m_hWnd)
      SendMessageW(categories_.m_hWnd, kStoreCategoryListMessage, code, argument);
  };
  switch (wParam) {
    case kCodeShelfCategory:
      SetSelection(1);
      categories_.SelectCategory(0, u"");
      Send(kCodeShelfCategory, lParam);
      break;
    case kCodeShelfAll:
      SetSelection(1);
      categories_.SelectCategory(1, TextOf(lParam));
      Send(kCodeShelfAll, lParam);
      break;
    case kCodeBookCounts:
      to_list(kCodeBookCounts, 0);
      all_books_.SetBookCount(categories_.GetTotalCount());
      break;
    case kCodeShelfNav4037:
      Send(kCodeShelfNav4037, lParam);
      break;
    case kCodeCategoryDeleted:
      to_list(kCodeCategoryDeleted, lParam);
      break;
    case kCodeAccount:
      to_list(kCodeAccount, 0);
      break;
    default:
      Send(kCodeShelfNav4031, lParam);
      break;
  }
  return TRUE;
}

void CLeftNavigate_myBookShelfView::OnDraw(FwDC* dc) {
  RECT client{};
  GetClientRect(&client);
  HDC target = dc->GetSafeHdc();
  CStoreBuffer buffer(target, client.right, client.bottom);
  HDC memory = buffer.Dc();
  Store_FillSolid(memory, client, RGB(255, 255, 255));
  if (CStorePicture* edge = Png(kRightEdge))
    edge->DrawStretched(memory, RECT{client.right - edge->Width(), 0, client.right, client.bottom});
  Store_PaintTouchButtons(m_hWnd, target, memory);
  buffer.CopyTo(target);
}
