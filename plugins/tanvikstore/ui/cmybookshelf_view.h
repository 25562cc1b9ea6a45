// The my-bookshelf page: the shelf toolbar on top, the content view below
// it and, in list mode, a band of column headings between them. The page
// owns the shelf's vertical scroll bar and relays the commands of 5010.
#ifndef PLUGINS_TANVIKSTORE_UI_CMYBOOKSHELF_VIEW_H_
#define PLUGINS_TANVIKSTORE_UI_CMYBOOKSHELF_VIEW_H_

#include "plugins/tanvikstore/ui/cmybookshelfshow_view.h"
#include "plugins/tanvikstore/ui/cmybookshelfviewtoolbarcwnd.h"

class CMyBookShelf_View : public CStoreView {
 public:
  static constexpr UINT kToolbarId = 4026;
  static constexpr UINT kContentId = 4027;

  void SetOwner(HWND owner) { owner_ = owner; }
  void LayoutChildren(bool repaint);
  void UpdateTotalHeight();
  void UpdateScrollBar();
  bool DeleteSelected();

  CMyBookShelfViewToolBarCwnd& Toolbar() { return toolbar_; }
  CMyBookShelfShow_View& Content() { return content_; }
  int TotalHeight() const { return total_height_; }
  int ScrollPosition() const { return scroll_position_; }

 protected:
  int OnCreate(CREATESTRUCTW* cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  BOOL OnEraseBkgnd(HDC dc) override;
  void OnVScroll(UINT code, UINT pos, FwWnd* scroll_bar) override;
  BOOL OnMouseWheel(UINT flags, short delta, POINT screen) override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnDraw(FwDC* dc) override;

 private:
  bool ListMode() { return content_.GetDisplayMode() == 0; }
  int ScrollLimit();
  void ScrollTo(int position);

  CMyBookShelfViewToolBarCwnd toolbar_;
  CMyBookShelfShow_View content_;
  HWND owner_ = nullptr;
  int total_height_ = 0;
  int scroll_position_ = 0;
};

#endif  // PLUGINS_TANVIKSTORE_UI_CMYBOOKSHELF_VIEW_H_
