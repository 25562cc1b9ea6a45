// The document window's view: one pane of a document child frame's split
// window, holding the document's page display view and its page window.
// Until the page views exist it is an empty framework view under its own
// run-time class name, so that document templates can make document
// windows and the lookups can recognise them.
#ifndef APP_CORE_DOCUMENT_CPDFVIEW_H_
#define APP_CORE_DOCUMENT_CPDFVIEW_H_

#include <cstdint>

#include "platform/framework/fw_view.h"

class CPDF_TVPreview;
class CReader_DocView;

// What a pane of a four-pane split passes on to the other panes when one
// of them changes (the split window's pane synchronisation).
enum class CPDFPaneSync : int32_t {
  kZoom,          // a: kind, f: factor, x/y: the point kept
  kDestination,   // p: the destination
  kPosition,      // page, x/y: the page point
  kRotation,      // a: 1 clockwise, 0 counter-clockwise
  kLayoutValue,   // a: the layout value of pane (0, 0)
  kEngineSwitch,  // a: the value
  kTextView,      // a: which of the text viewer's two operations, b: its value
  kRulers,        // each other pane shows the rulers it does not show
  kHideMarker,
};
struct CPDFPaneSyncArgs {
  int32_t page = 0;
  int32_t a = 0;
  int32_t b = 0;
  float f = 0;
  float x = 0;
  float y = 0;
  void* p = nullptr;  // borrowed for the call
};

class CPDFView : public FwView {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  CPDFView() = default;
  ~CPDFView() override;

  // Borrowed: the page window and the view object, null until made.
  virtual CPDF_TVPreview* GetPageWindow() const { return nullptr; }
  virtual CReader_DocView* GetDocView() const { return nullptr; }
  // The page window's handle; null until it is made.
  virtual HWND GetPageWindowHandle() const { return nullptr; }
  // The page window shows or hides its own scroll bars (0 horizontal, 1
  // vertical, 3 both).
  virtual void ShowPageWindowScrollBars(int kind, bool show) {
    (void)kind;
    (void)show;
  }
  // Whether the page window has laid its pages out.
  virtual bool IsLayoutReady() const { return false; }

  // Operations the document frame asks of its view; the bases do nothing.
  virtual void StopAutoScroll() {}
  virtual void UpdateScrollBars() {}
  // The toolbar's zoom and page-number boxes show this view again.
  virtual void UpdateToolbarBoxes() {}
  virtual bool IsFullScreenActive() const { return false; }
  virtual bool IsFullScreenPrepared() const { return false; }
  virtual void ClearFullScreenPrepared() {}
  virtual void PrepareFullScreen() {}
  virtual void UndoFullScreen() {}
  virtual void LeaveFullScreen() {}
  // The page index shown and the number of pages (0 without pages).
  virtual int32_t GetCurrentPageIndex() const { return 0; }
  virtual int32_t GetPageCount() const { return 0; }
  // Another pane changed: this pane applies the same change, its echo
  // notifications off (the split window's pane synchronisation).
  virtual void ApplyPaneSync(CPDFPaneSync kind, const CPDFPaneSyncArgs& args) {
    (void)kind;
    (void)args;
  }
  // A new pane of the split window takes the first pane's state; four_pane
  // while the four-pane split is on.
  virtual void TakeStateOf(CPDFView* first, bool four_pane) {
    (void)first;
    (void)four_pane;
  }
  // The four-pane split shows the current page from a page point (its
  // history cleared), and ends by showing the saved display mode again.
  virtual void StartAtPagePoint(int32_t page, float x, float y, CPDFView* zoom_of) {
    (void)page;
    (void)x;
    (void)y;
    (void)zoom_of;
  }
  virtual void EndFourPaneSplit() {}
  // The page points under four client points of the page window (top-left,
  // left middle, centre, top middle); false in text mode or without pages.
  virtual bool GetSplitPoints(int32_t* page, float xy[8]) const {
    (void)page;
    (void)xy;
    return false;
  }
};

#endif  // APP_CORE_DOCUMENT_CPDFVIEW_H_
