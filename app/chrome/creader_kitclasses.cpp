// Run-time classes of the program's own kit window classes.
#include "app/chrome/ctabwnd.h"

const FwRuntimeClass CTabWnd::kClass = FwRuntimeClassOf<CTabWnd, KitTabWnd>("CTabWnd");
