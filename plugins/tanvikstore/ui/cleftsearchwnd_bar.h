// The search bar above the pages: a textured strip with the search box at
// its right end; a search from the box goes to the right area (5006).
#ifndef PLUGINS_TANVIKSTORE_UI_CLEFTSEARCHWND_BAR_H_
#define PLUGINS_TANVIKSTORE_UI_CLEFTSEARCHWND_BAR_H_

#include "plugins/tanvikstore/ui/csearchwnd.h"
#include "plugins/tanvikstore/ui/cstoreview.h"

class CRightFrameShowToolBar_View : public CStoreWnd {
 public:
  static constexpr UINT kSearchBoxId = 4007;
  void SetParentView(HWND right) { right_ = right; }
  CLeftSearchWnd& SearchBox() { return search_; }

 protected:
  int OnCreate(CREATESTRUCTW* cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnPaint() override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  CLeftSearchWnd search_;
  HWND right_ = nullptr;
};

#endif  // PLUGINS_TANVIKSTORE_UI_CLEFTSEARCHWND_BAR_H_
