// Finds objects under the mouse in a page view and takes the mouse events
// for them; the current tool hands out the input handler that applies while
// it is current. object is what HitTest answered; point is the client point
// {x, y}. Registered handlers are found by name, the last registered first.
#ifndef APP_OBJECTS_TOOLS_CREADER_INPUTHANDLER_H_
#define APP_OBJECTS_TOOLS_CREADER_INPUTHANDLER_H_

#include <cstdint>

#include "app/objects/application/fwd.h"
#include "base/ckl_bytestring.h"
#include "platform/system/win_types.h"

class CReader_InputHandler {
 public:
  virtual ~CReader_InputHandler() = default;
  virtual CKL_ByteString GetName() = 0;
  // The object under (x, y), or null.
  virtual void* HitTest(CReader_PageView* page_view, int32_t x, int32_t y) = 0;
  virtual int32_t OnLButtonDown(CReader_PageView* page_view, void* object, uint32_t flags,
                                const POINT* point) = 0;
  virtual int32_t OnLButtonUp(CReader_PageView* page_view, void* object, uint32_t flags,
                              const POINT* point) = 0;
  virtual int32_t OnLButtonDblClk(CReader_PageView* page_view, void* object, uint32_t flags,
                                  const POINT* point) = 0;
  virtual int32_t OnMouseMove(CReader_PageView* page_view, void* object, uint32_t flags,
                              const POINT* point) = 0;
  virtual int32_t OnRButtonDown(CReader_PageView* page_view, void* object, uint32_t flags,
                                const POINT* point) = 0;
  virtual int32_t OnRButtonUp(CReader_PageView* page_view, void* object, uint32_t flags,
                              const POINT* point) = 0;
  virtual int32_t OnRButtonDblClk(CReader_PageView* page_view, void* object, uint32_t flags,
                                  const POINT* point) = 0;
  virtual int32_t OnMouseWheel(CReader_PageView* page_view, void* object, uint32_t flags,
                               int32_t delta, const POINT* point) = 0;
  // The document's hover object changed.
  virtual void OnMouseEnter(CReader_PageView* page_view, void* object) = 0;
  virtual void OnMouseLeave(CReader_PageView* page_view, void* object) = 0;
};

#endif  // APP_OBJECTS_TOOLS_CREADER_INPUTHANDLER_H_
