// An object that hears when a thumbnail window paints (site, memory DC):
// registered through the application object's general listener list
// (RegisterThumbnailPaintListener, which also records that the object is
// one). Nothing in the program registers one yet.
#ifndef APP_OBJECTS_APPLICATION_CREADER_THUMBNAILPAINTLISTENER_H_
#define APP_OBJECTS_APPLICATION_CREADER_THUMBNAILPAINTLISTENER_H_

#include "platform/system/win_fwd.h"

class CReader_ThumbnailSite;

class CReader_ThumbnailPaintListener {
 public:
  virtual ~CReader_ThumbnailPaintListener() = default;
  virtual void OnBeginThumbnailPaint(CReader_ThumbnailSite* /*site*/, HDC /*dc*/) {}
  virtual void OnEndThumbnailPaint(CReader_ThumbnailSite* /*site*/, HDC /*dc*/) {}
};

#endif  // APP_OBJECTS_APPLICATION_CREADER_THUMBNAILPAINTLISTENER_H_
