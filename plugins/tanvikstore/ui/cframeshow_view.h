// The frame tree below the top bar: the navigation column on the left and,
// on the right, the search bar above the page switcher with its three
// pages. Each view passes the page codes on to the one that must react.
#ifndef PLUGINS_TANVIKSTORE_UI_CFRAMESHOW_VIEW_H_
#define PLUGINS_TANVIKSTORE_UI_CFRAMESHOW_VIEW_H_

#include "plugins/tanvikstore/ui/cbuynotdownloadview.h"
#include "plugins/tanvikstore/ui/cleftnavigate_mybookshelfview.h"
#include "plugins/tanvikstore/ui/cleftnavigate_onlinestoreview.h"
#include "plugins/tanvikstore/ui/cleftsearchwnd_bar.h"
#include "plugins/tanvikstore/ui/cmybookshelf_view.h"
#include "plugins/tanvikstore/ui/conlinebookstore.h"

class CShow_View : public CStoreWnd {
 public:
  CMyBookShelf_View& Shelf() { return shelf_; }
  CBuyNotDownLoadView& Purchased() { return purchased_; }
  COnlineBookStore& Store() { return store_; }

 protected:
  int OnCreate(CREATESTRUCTW* cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  void ShowPage(FwWnd& page);
  CBuyNotDownLoadView purchased_;
  CMyBookShelf_View shelf_;
  COnlineBookStore store_;
  bool purchased_last_ = false;
};

class CRightFrameShow_View : public CStoreWnd {
 public:
  CRightFrameShowToolBar_View& SearchBar() { return search_bar_; }
  CShow_View& Pages() { return pages_; }

 protected:
  int OnCreate(CREATESTRUCTW* cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  void Layout();
  CRightFrameShowToolBar_View search_bar_;
  CShow_View pages_;
  bool hide_search_ = false;
};

class CLeftFrameShow_View : public CStoreWnd {
 public:
  void SetRight(CRightFrameShow_View* right) { right_ = right; }
  CLeftNavigate_myBookShelfView& ShelfNavigation() { return shelf_nav_; }
  CLeftNavigate_onlineStoreView& StoreNavigation() { return store_nav_; }

 protected:
  int OnCreate(CREATESTRUCTW* cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  CLeftNavigate_myBookShelfView shelf_nav_;
  CLeftNavigate_onlineStoreView store_nav_;
  CRightFrameShow_View* right_ = nullptr;
};

class CFrameShow_View : public CStoreWnd {
 public:
  CLeftFrameShow_View& Left() { return left_; }
  CRightFrameShow_View& Right() { return right_; }

 protected:
  int OnCreate(CREATESTRUCTW* cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  CLeftFrameShow_View left_;
  CRightFrameShow_View right_;
};

#endif  // PLUGINS_TANVIKSTORE_UI_CFRAMESHOW_VIEW_H_
