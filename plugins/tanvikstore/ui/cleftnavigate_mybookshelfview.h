// The shelf's navigation column, 230 pixels wide: the button "已购未下载",
// the entry of all local books with its import button, and the category
// list. Every choice goes to the left frame as 5002; the shelf model's
// notices (5013 with 4032, 4044, 10000) are relayed to the category list.
#ifndef PLUGINS_TANVIKSTORE_UI_CLEFTNAVIGATE_MYBOOKSHELFVIEW_H_
#define PLUGINS_TANVIKSTORE_UI_CLEFTNAVIGATE_MYBOOKSHELFVIEW_H_

#include "plugins/tanvikstore/ui/cleftnavigate_mybookshelf_classifyview.h"
#include "plugins/tanvikstore/ui/clocalwholeebookcwnd.h"
#include "plugins/tanvikstore/ui/cstoreview.h"
#include "plugins/tanvikstore/ui/ctouchbutton.h"
#include "plugins/tanvikstore/ui/store_messages.h"

class CLeftNavigate_myBookShelfView : public CStoreView {
 public:
  static constexpr UINT kPurchasedButton = 4018;

  void SetFrame(HWND frame) { frame_ = frame; }
  void Send(WPARAM code, LPARAM parameter) {
    if (frame_) SendMessageW(frame_, kStoreLeftFrameMessage, code, parameter);
  }
  // 0 the purchased page, 1 the local shelf, -1 neither.
  void SetSelection(int state);
  int Selection() const { return selection_; }
  CTouchButton& PurchasedButton() { return purchased_; }
  CLocalWholeEbookCWnd& AllBooks() { return all_books_; }
  CLeftNavigate_myBookShelf_ClassifyView& Categories() { return categories_; }

 protected:
  BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
  int OnCreate(CREATESTRUCTW* cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnDraw(FwDC* dc) override;

 private:
  void OnPurchased();

  HWND frame_ = nullptr;
  CTouchButton purchased_;
  CLocalWholeEbookCWnd all_books_;
  CLeftNavigate_myBookShelf_ClassifyView categories_;
  int selection_ = -1;
};

#endif  // PLUGINS_TANVIKSTORE_UI_CLEFTNAVIGATE_MYBOOKSHELFVIEW_H_
