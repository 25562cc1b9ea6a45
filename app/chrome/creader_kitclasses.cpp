// Run-time classes of the program's own kit window classes.
#include "app/chrome/creader_multiminiframewnd.h"
#include "app/chrome/ctabwnd.h"

const FwRuntimeClass CTabWnd::kClass = FwRuntimeClassOf<CTabWnd, KitTabWnd>("CTabWnd");
const FwRuntimeClass CReader_MultiMiniFrameWnd::kClass =
    FwRuntimeClassOf<CReader_MultiMiniFrameWnd, KitMultiMiniFrame>("CReader_MultiMiniFrameWnd");
