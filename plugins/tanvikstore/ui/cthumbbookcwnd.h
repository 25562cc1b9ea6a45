// A book as a cover tile on the shelf board (control id 4023). A click
// toggles its selection.
#ifndef PLUGINS_TANVIKSTORE_UI_CTHUMBBOOKCWND_H_
#define PLUGINS_TANVIKSTORE_UI_CTHUMBBOOKCWND_H_

#include "plugins/tanvikstore/ui/cstorebookitem.h"

class CThumbBookCWnd : public CStoreBookItemWnd {
 protected:
  void OnLButtonDown(UINT flags, POINT point) override;
  // The tile has no menu of the right button.
  void OnRButtonDown(UINT, POINT) override {}
};

#endif  // PLUGINS_TANVIKSTORE_UI_CTHUMBBOOKCWND_H_
