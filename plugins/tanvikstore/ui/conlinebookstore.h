// The store page. No browser can be embedded here, so the view shows the
// store address it was navigated to with a hint, and opens it in the
// desktop's browser: at once for a store link the user chose, on a click
// for the home address shown at start. Only http: and https: addresses
// are opened.
#ifndef PLUGINS_TANVIKSTORE_UI_CONLINEBOOKSTORE_H_
#define PLUGINS_TANVIKSTORE_UI_CONLINEBOOKSTORE_H_

#include <string>

#include "plugins/tanvikstore/ui/cstoreview.h"

// Whether a link that asks for a new window opens in the store view
// instead: a plain href (no "javascript:", not both "(" and ")") with an
// empty onclick.
bool Store_OpenNewWindowInView(const std::u16string& href, const std::u16string& onclick);

class COnlineBookStore : public CStoreView {
 public:
  // Shows the address; with open_now it is also opened in the browser.
  void Navigate2(const std::u16string& address, bool open_now);
  const std::u16string& Address() const { return address_; }
  void OnInitialUpdate() override;

 protected:
  BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnDraw(FwDC* dc) override;
  void OnLButtonUp(UINT flags, POINT point) override;

 private:
  void Open();
  std::u16string address_;
};

#endif  // PLUGINS_TANVIKSTORE_UI_CONLINEBOOKSTORE_H_
