// The bar over the bookshelf window with its two page buttons: the
// bookshelf (4000) and the online store (4002). The selected button shows
// its selected picture in every state.
#ifndef PLUGINS_TANVIKSTORE_UI_CTOPMENU_VIEW_H_
#define PLUGINS_TANVIKSTORE_UI_CTOPMENU_VIEW_H_

#include <array>

#include "plugins/tanvikstore/ui/cstoreview.h"
#include "plugins/tanvikstore/ui/ctouchbutton.h"

class CFrameShow_View;

class CTopMenu_View : public CStoreWnd {
 public:
  static constexpr UINT kBookshelfButton = 4000;
  static constexpr UINT kStoreButton = 4002;
  void SetFrame(CFrameShow_View* frame) { frame_ = frame; }
  CTouchButton& Button(int index) { return buttons_[static_cast<size_t>(index)]; }
  int Selected() const { return selected_; }

 protected:
  int OnCreate(CREATESTRUCTW* cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnPaint() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void Select(int index);
  std::array<CTouchButton, 2> buttons_;
  CFrameShow_View* frame_ = nullptr;
  int selected_ = 0;
};

#endif  // PLUGINS_TANVIKSTORE_UI_CTOPMENU_VIEW_H_
