// The owner of a document-level mouse capture: while a document has capture
// data the page window offers it every mouse event before the current tool.
// Registered handlers are found by name, the first registered first.
#ifndef APP_OBJECTS_TOOLS_CREADER_CAPTUREHANDLER_H_
#define APP_OBJECTS_TOOLS_CREADER_CAPTUREHANDLER_H_

#include <cstdint>

#include "app/objects/application/fwd.h"
#include "base/ckl_bytestring.h"
#include "platform/system/win_types.h"

class CReader_CaptureHandler {
 public:
  virtual ~CReader_CaptureHandler() = default;
  virtual CKL_ByteString GetName() { return {}; }
  virtual void OnCaptureReleased(IReader_Document* /*doc*/, void* /*data*/) {}
  virtual void OnCaptureSet(IReader_Document* /*doc*/, void* /*data*/) {}
  virtual int32_t OnLButtonDown(CReader_PageView* page_view, void* data, uint32_t flags,
                                const POINT* point) = 0;
  virtual int32_t OnLButtonUp(CReader_PageView* page_view, void* data, uint32_t flags,
                              const POINT* point) = 0;
  virtual int32_t OnLButtonDblClk(CReader_PageView* page_view, void* data, uint32_t flags,
                                  const POINT* point) = 0;
  virtual int32_t OnMouseMove(CReader_PageView* page_view, void* data, uint32_t flags,
                              const POINT* point) = 0;
  virtual int32_t OnRButtonDown(CReader_PageView* page_view, void* data, uint32_t flags,
                                const POINT* point) = 0;
  virtual int32_t OnRButtonUp(CReader_PageView* page_view, void* data, uint32_t flags,
                              const POINT* point) = 0;
  virtual int32_t OnRButtonDblClk(CReader_PageView* page_view, void* data, uint32_t flags,
                                  const POINT* point) = 0;
};

#endif  // APP_OBJECTS_TOOLS_CREADER_CAPTUREHANDLER_H_
