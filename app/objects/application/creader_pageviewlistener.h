// Listener of page views entering and leaving use and view.
#ifndef APP_OBJECTS_APPLICATION_CREADER_PAGEVIEWLISTENER_H_
#define APP_OBJECTS_APPLICATION_CREADER_PAGEVIEWLISTENER_H_

#include "app/objects/application/fwd.h"

class CReader_PageViewListener {
 public:
  virtual ~CReader_PageViewListener() = default;
  virtual void OnPageViewOpened(CReader_PageView* /*page_view*/) {}
  // Before the page's close action runs.
  virtual void OnPageViewClosing(CReader_PageView* /*page_view*/) {}
  // After the page's visible or invisible action ran.
  virtual void OnPageBecameVisible(CReader_PageView* /*page_view*/) {}
  virtual void OnPageBecameInvisible(CReader_PageView* /*page_view*/) {}
  virtual void OnPageAnnotsReloaded(CReader_PageView* /*page_view*/) {}
  virtual void OnAppShutdown() {}
};

#endif  // APP_OBJECTS_APPLICATION_CREADER_PAGEVIEWLISTENER_H_
