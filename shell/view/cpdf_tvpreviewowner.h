// CPDF_TVPreviewOwner: what the page window needs of the document view that
// owns it (and, through the view, of its page display view and child
// frame). The document view implements it; tests use fakes. Every
// operation has a neutral answer, so a view that lacks a part (rulers, a
// split frame) leaves it out.
#ifndef SHELL_VIEW_CPDF_TVPREVIEWOWNER_H_
#define SHELL_VIEW_CPDF_TVPREVIEWOWNER_H_

#include <cstdint>

#include "platform/system/win_types.h"

class CPDF_Array;
class CReader_DocView;
class CReader_Document;

// What a page window of a split frame reports to the child frame, so the
// other panes follow (only while pane synchronisation is on).
struct CPDF_TVPaneSync {
  enum Kind : int32_t {
    kPage = 0,     // page, x, y
    kDest = 1,     // dest
    kZoom = 2,     // mode, factor
    kRotate = 3,   // mode: 1 clockwise, 2 counter-clockwise
    kBack = 4,     //
    kForward = 5,  //
    kScroll = 6,   // mode: bar (0 horizontal, 1 vertical), page: position, x: keep page
    kReverse = 7,  // mode: on
  };
  Kind kind = kPage;
  int32_t page = 0;
  float x = 0;
  float y = 0;
  int32_t mode = 0;
  double factor = 0;
  CPDF_Array* dest = nullptr;  // borrowed for the call
};

class CPDF_TVPreviewOwner {
 public:
  virtual ~CPDF_TVPreviewOwner() = default;

  // The view window: gets WM_USER+1 with the current page and the next and
  // previous page commands. Null when there is none.
  virtual HWND GetOwnerWindow() = 0;
  // Borrowed: the document shown, valid while the view lives.
  virtual CReader_Document* GetAppDocument() = 0;
  // Borrowed: the view's object-model view, or null.
  virtual CReader_DocView* GetReaderDocView() = 0;
  // The view's current page (the last WM_USER+1 it took), -1 when unknown.
  virtual int32_t GetViewCurrentPage() { return -1; }
  virtual int32_t IsFullScreen() { return 0; }
  // 1 while the document is being closed (slots are not made then).
  virtual int32_t IsClosing() { return 0; }
  // 1 while the document holds a text given by its OLE container (page
  // close scripts are not run then).
  virtual int32_t HoldsContainerText() { return 0; }

  // The zoom factor changed (toolbar boxes, status bar, rulers follow).
  virtual void OnZoomChanged(double /*factor*/) {}

  // Rulers of the page display view.
  virtual int32_t AreRulersShown() { return 0; }
  virtual void UpdateRulers(int32_t /*origin_x*/, int32_t /*origin_y*/, double /*scale*/) {}
  virtual void ResetCursorMarks() {}

  // The child frame.
  virtual int32_t IsSplit() { return 0; }
  // 1 when the view is a pane of the split frame's first column.
  virtual int32_t IsFirstColumnPane() { return 0; }
  // 1 when a pane before this view (row, then column order) is rendering.
  virtual int32_t IsEarlierPaneRendering() { return 0; }
  virtual void SyncPanes(const CPDF_TVPaneSync& /*sync*/) {}
  // Tells the frame's page-dependent panels the current page.
  virtual void AnnouncePageToPanels(int32_t /*page*/) {}
  // Page input: the view's key translation (1 when it took the key), the
  // page context menu at a screen point, the view's automatic scroller,
  // the rulers' cursor marks and drags, and the guides' visibility.
  virtual int32_t TranslateViewKey(UINT /*key*/, UINT /*flags*/) { return 0; }
  virtual void ShowPageContextMenu(POINT /*screen*/) {}
  virtual void PauseAutoScroll() {}
  virtual void ResumeAutoScroll() {}
  virtual void SelectPageInBox() {}
  virtual void DrawCursorMarks(int32_t /*x*/, int32_t /*y*/) {}
  virtual int32_t IsRulerDragging() { return 0; }
  virtual int32_t AreGuidesShown() { return 0; }
  virtual void SetGuidesShown(int32_t /*shown*/) {}
};

#endif  // SHELL_VIEW_CPDF_TVPREVIEWOWNER_H_
