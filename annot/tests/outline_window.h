// The page window's window of the drag outline tests: white (its class's
// background), then the router's outline over it, as the page window's
// after-paint notification does.
#ifndef ANNOT_TESTS_OUTLINE_WINDOW_H_
#define ANNOT_TESTS_OUTLINE_WINDOW_H_

#include "annot/annots/creader_annotcapture.h"
#include "platform/win/win.h"

namespace router_test {

// While a PaintedOutline lives, OutlineWindowProc paints the outline its
// router keeps for its view; before and after, the window stays white.
class PaintedOutline {
 public:
  PaintedOutline(CReader_AnnotCapture* router, CReader_DocView* view) {
    Router() = router;
    View() = view;
  }
  ~PaintedOutline() {
    Router() = nullptr;
    View() = nullptr;
  }
  PaintedOutline(const PaintedOutline&) = delete;
  PaintedOutline& operator=(const PaintedOutline&) = delete;

  // The window procedure gets no data of its own, so the pair is kept here.
  static CReader_AnnotCapture*& Router() {
    static CReader_AnnotCapture* router = nullptr;
    return router;
  }
  static CReader_DocView*& View() {
    static CReader_DocView* view = nullptr;
    return view;
  }
};

inline LRESULT OutlineWindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    if (PaintedOutline::Router())
      PaintedOutline::Router()->PaintDragOutline(PaintedOutline::View(), dc);
    EndPaint(hwnd, &paint);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

}  // namespace router_test

#endif  // ANNOT_TESTS_OUTLINE_WINDOW_H_
