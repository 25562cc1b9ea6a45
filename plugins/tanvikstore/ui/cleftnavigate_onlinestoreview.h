// The store's navigation column: five links into the store's site; the
// chosen one is highlighted and its address goes to the left frame as
// 5002 (4201, UTF-16 address owned by the view).
#ifndef PLUGINS_TANVIKSTORE_UI_CLEFTNAVIGATE_ONLINESTOREVIEW_H_
#define PLUGINS_TANVIKSTORE_UI_CLEFTNAVIGATE_ONLINESTOREVIEW_H_

#include <array>
#include <string>

#include "plugins/tanvikstore/ui/cstoreview.h"
#include "plugins/tanvikstore/ui/ctouchbutton.h"

class CLeftNavigate_onlineStoreView : public CStoreView {
 public:
  CLeftNavigate_onlineStoreView();
  void SetFrame(HWND frame) { frame_ = frame; }
  // Highlights the link of that index (0 mobile, 1 wishlist, 2 orders,
  // 3 coupons, 4 home).
  void Highlight(int index);
  CTouchButton& Link(int index) { return links_[static_cast<size_t>(index)]; }
  const std::u16string& Address(int index) const { return addresses_[static_cast<size_t>(index)]; }

 protected:
  BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
  int OnCreate(CREATESTRUCTW* cs) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnDraw(FwDC* dc) override;

 private:
  std::array<std::u16string, 5> addresses_;
  std::array<CTouchButton, 5> links_;
  HWND frame_ = nullptr;
};

#endif  // PLUGINS_TANVIKSTORE_UI_CLEFTNAVIGATE_ONLINESTOREVIEW_H_
