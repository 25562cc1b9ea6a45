#include "tools/panels/thumbnails/cqv_scrollwnd.h"

const FwRuntimeClass CQV_ScrollWnd::kClass =
    FwRuntimeClassOf<CQV_ScrollWnd, CReader_Wnd>("CQV_ScrollWnd");
