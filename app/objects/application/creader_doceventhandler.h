// Listener of document, view and frame events. Every notification has an
// empty default. The registering code owns the object; at shutdown the
// application sends OnAppShutdown and forgets it.
#ifndef APP_OBJECTS_APPLICATION_CREADER_DOCEVENTHANDLER_H_
#define APP_OBJECTS_APPLICATION_CREADER_DOCEVENTHANDLER_H_

#include <cstdint>

#include "app/objects/application/fwd.h"
#include "platform/system/win_fwd.h"

class CReader_DocEventHandler {
 public:
  virtual ~CReader_DocEventHandler() = default;
  virtual void OnDocumentCreated(IReader_Document* /*document*/) {}
  virtual void OnDocumentOpened(IReader_Document* /*document*/) {}
  virtual void OnDocumentWillClose(IReader_Document* /*document*/) {}
  virtual void OnDocumentClosed(IReader_Document* /*document*/) {}
  virtual void OnDocumentWillSave(IReader_Document* /*document*/) {}
  // Keeps its place; nothing sends it.
  virtual void OnNoEvent() {}
  virtual void OnDocumentSaved(IReader_Document* /*document*/) {}
  virtual void OnViewMessage(IReader_Document* /*document*/, intptr_t /*value*/) {}
  virtual void OnDocumentActivated(IReader_Document* /*document*/) {}
  virtual void OnDocumentDeactivated(IReader_Document* /*document*/) {}
  virtual void OnDocumentNotify11(intptr_t /*value*/) {}
  // Keeps its place; the program itself never sends it.
  virtual void OnDocumentNotify12(intptr_t /*value*/) {}
  virtual void OnPrintAllTabs(IReader_Document* /*document*/) {}
  virtual void OnDocChanged(IReader_Document* /*document*/) {}
  virtual void OnDocPermissionsChanged(IReader_Document* /*document*/) {}
  virtual void OnBeforePagePaint(CReader_DocView* /*view*/, HDC /*dc*/) {}
  virtual void OnAfterPagePaint(CReader_DocView* /*view*/, HDC /*dc*/) {}
  // Whether the two calls above would now need the paint's DC to be a memory
  // picture of the view's client: a listener that draws in the before-paint
  // call (the page is drawn over it), or reads back pixels it did not draw,
  // must answer true while it might; the page window then paints through such
  // a picture, started black, as it always has. Otherwise the page window may
  // paint straight into the window and pass the window's DC: drawing on it
  // after the page (as the reading bookmarks' markers do) shows the same.
  virtual bool DrawsOnPagePaint(CReader_DocView* /*view*/) { return false; }
  virtual void OnPageWindowMessage(intptr_t /*value*/) {}
  virtual void OnViewCreated(CReader_DocView* /*view*/) {}
  virtual void OnViewDestroyed(CReader_DocView* /*view*/) {}
  virtual void OnFrameCreated(intptr_t /*value*/, void* /*frame*/) {}
  virtual void OnFrameDestroyed(IReader_Document* /*document*/, HWND /*frame*/) {}
  virtual void OnFrameResized(HWND /*frame*/, int32_t /*left*/, int32_t /*top*/, int32_t /*right*/,
                              int32_t /*bottom*/) {}
  virtual void OnAnnotSelectionChanged() {}
  virtual void OnViewAnimationStarted(void* /*animation*/) {}
  virtual void OnViewAnimationStopped(void* /*animation*/) {}
  virtual void OnAppShutdown() {}
};

#endif  // APP_OBJECTS_APPLICATION_CREADER_DOCEVENTHANDLER_H_
