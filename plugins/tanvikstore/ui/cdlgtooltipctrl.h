// The book items' tooltip: a standard tooltip that ignores WM_SHOWWINDOW.
#ifndef PLUGINS_TANVIKSTORE_UI_CDLGTOOLTIPCTRL_H_
#define PLUGINS_TANVIKSTORE_UI_CDLGTOOLTIPCTRL_H_

#include "platform/framework/fw_controls.h"

class CDlgToolTipCtrl : public FwToolTipCtrl {
 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_SHOWWINDOW) return 0;
    return FwToolTipCtrl::WindowProc(message, wParam, lParam);
  }
};

#endif  // PLUGINS_TANVIKSTORE_UI_CDLGTOOLTIPCTRL_H_
