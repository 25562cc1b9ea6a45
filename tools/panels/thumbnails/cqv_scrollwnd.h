// The thumbnail window's base: the scrolling window of the document views,
// under the thumbnail window's own class name.
#ifndef TOOLS_PANELS_THUMBNAILS_CQV_SCROLLWND_H_
#define TOOLS_PANELS_THUMBNAILS_CQV_SCROLLWND_H_

#include "app/chrome/views/creader_wnd.h"

class CQV_ScrollWnd : public CReader_Wnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
};

#endif  // TOOLS_PANELS_THUMBNAILS_CQV_SCROLLWND_H_
