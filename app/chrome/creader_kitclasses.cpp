// Run-time classes of the program's own kit window classes.
#include "app/chrome/chrome_runtime_class.h"
#include "app/chrome/ctabwnd.h"

READER_RUNTIME_CLASS(CTabWnd, KitTabWnd);
