// The program's tab window: the kit's tab window under the program's own
// class, for module tab windows and tabbed toolbars.
#ifndef APP_CHROME_CTABWND_H_
#define APP_CHROME_CTABWND_H_

#include "platform/kit/kit_tab_wnd.h"

class CTabWnd : public KitTabWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
};

#endif  // APP_CHROME_CTABWND_H_
