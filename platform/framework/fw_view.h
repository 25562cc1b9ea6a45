// Views: child windows that show a document inside a frame.
//
// A view is made from its run-time class by the frame (CreateView), joins
// the document named by the creation context in WM_CREATE, becomes active
// in its frame on a mouse activation, and deletes itself after its window
// is gone (PostNcDestroy), leaving its document.
#ifndef PLATFORM_FRAMEWORK_FW_VIEW_H_
#define PLATFORM_FRAMEWORK_FW_VIEW_H_

#include "platform/framework/fw_wnd.h"

class FwDC;
class FwDocument;
class FwFrameWnd;
class FwPrintInfo;
class FwScrollBar;

class FwView : public FwWnd {
 public:
  static const FwRuntimeClass kClass;
  static const FwCmdMap kCommandMap;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }

  FwView() = default;
  // Leaves the document.
  ~FwView() override;

  // Borrowed: valid while the view is in the document's list.
  FwDocument* GetDocument() const { return m_pDocument; }
  // The frame the view sits in (the nearest framework frame above it), or
  // null. Borrowed.
  FwFrameWnd* GetParentFrame() const;

  // From WM_INITIALUPDATE; the base calls OnUpdate(nullptr, 0, nullptr).
  virtual void OnInitialUpdate();
  // The base invalidates the view.
  virtual void OnUpdate(FwView* sender, LPARAM hint, FwObject* hint_object);
  // The base gives the focus to the view being activated.
  virtual void OnActivateView(BOOL activate, FwView* activate_view, FwView* deactivate_view);
  virtual void OnActivateFrame(UINT state, FwFrameWnd* frame) {
    (void)state;
    (void)frame;
  }
  virtual void OnDraw(FwDC* dc) { (void)dc; }
  // The split window's shared bar of the view's column (SB_HORZ) or row
  // (SB_VERT); null unless the view is a pane of a split window with
  // such bars.
  virtual FwScrollBar* GetScrollBarCtrl(int bar) const;
  // A shared bar moved: the low byte of scroll_code is the horizontal
  // code, the high byte the vertical one (0xFF: that direction did not
  // move). The base scrolls nothing and answers FALSE.
  virtual BOOL OnScroll(UINT scroll_code, UINT pos, BOOL do_scroll = TRUE) {
    (void)scroll_code;
    (void)pos;
    (void)do_scroll;
    return FALSE;
  }
  virtual BOOL OnScrollBy(SIZE size, BOOL do_scroll = TRUE) {
    (void)size;
    (void)do_scroll;
    return FALSE;
  }

  // Printing, driven by ID_FILE_PRINT and ID_FILE_PRINT_DIRECT. The base
  // OnPreparePrinting answers DoPreparePrinting(info), which gets the DC:
  // the application's printer for a direct print, else the print dialog
  // (FALSE on Cancel or without a printer). The base OnPrint draws with
  // OnDraw; the base OnPrepareDC ends after the first page while the page
  // count is unknown.
  virtual BOOL OnPreparePrinting(FwPrintInfo* info);
  virtual BOOL DoPreparePrinting(FwPrintInfo* info);
  virtual void OnBeginPrinting(FwDC* dc, FwPrintInfo* info) {
    (void)dc;
    (void)info;
  }
  virtual void OnPrepareDC(FwDC* dc, FwPrintInfo* info = nullptr);
  virtual void OnPrint(FwDC* dc, FwPrintInfo* info);
  virtual void OnEndPrinting(FwDC* dc, FwPrintInfo* info) {
    (void)dc;
    (void)info;
  }
  // The commands' handlers: the print loop with and without the dialog.
  void OnFilePrint();
  void OnFilePrintDirect();

  // The view's tables, then its document's.
  BOOL OnCmdMsg(UINT id, int code, void* extra, FwHandlerInfo* info) override;

  int OnCreate(CREATESTRUCTW* cs) override;
  void OnDestroy() override;
  void OnPaint() override;
  int OnMouseActivate(FwWnd* top, UINT hit_test, UINT message) override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void PostNcDestroy() override;
  BOOL PreCreateWindow(CREATESTRUCTW& cs) override;

  FwDocument* m_pDocument = nullptr;  // borrowed

  // The framework has no print preview: its command stays disabled.
  void OnUpdateFilePrintPreview(FwCmdUI* state);

 private:
  void PrintWith(FwPrintInfo* info);
};

#endif  // PLATFORM_FRAMEWORK_FW_VIEW_H_
