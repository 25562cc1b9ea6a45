// Page input listener: offered every key and mouse event of a page window
// before the capture handler and the current tool. Each answers non-zero
// when it consumed the input, which ends the walk. Key events carry the
// page window's document view, mouse events the page view under the point;
// point is the client point {x, y}.
#ifndef APP_OBJECTS_APPLICATION_CREADER_INPUTLISTENER_H_
#define APP_OBJECTS_APPLICATION_CREADER_INPUTLISTENER_H_

#include <cstdint>

#include "app/objects/application/fwd.h"
#include "platform/system/win_types.h"

class CReader_InputListener {
 public:
  virtual ~CReader_InputListener() = default;
  virtual int32_t OnKeyDown(CReader_DocView* /*view*/, uint32_t /*key*/, uint32_t /*flags*/) {
    return 0;
  }
  virtual int32_t OnKeyUp(CReader_DocView* /*view*/, uint32_t /*key*/, uint32_t /*flags*/) {
    return 0;
  }
  virtual int32_t OnChar(CReader_DocView* /*view*/, uint32_t /*ch*/, uint32_t /*flags*/) {
    return 0;
  }
  virtual int32_t OnLButtonDown(CReader_PageView*, uint32_t /*flags*/, const POINT* /*point*/) {
    return 0;
  }
  virtual int32_t OnLButtonUp(CReader_PageView*, uint32_t, const POINT*) { return 0; }
  virtual int32_t OnLButtonDblClk(CReader_PageView*, uint32_t, const POINT*) { return 0; }
  virtual int32_t OnMouseMove(CReader_PageView*, uint32_t, const POINT*) { return 0; }
  virtual int32_t OnRButtonDown(CReader_PageView*, uint32_t, const POINT*) { return 0; }
  virtual int32_t OnRButtonUp(CReader_PageView*, uint32_t, const POINT*) { return 0; }
  virtual int32_t OnRButtonDblClk(CReader_PageView*, uint32_t, const POINT*) { return 0; }
  virtual int32_t OnMouseWheel(CReader_PageView*, uint32_t /*flags*/, int32_t /*delta*/,
                               const POINT*) {
    return 0;
  }
};

#endif  // APP_OBJECTS_APPLICATION_CREADER_INPUTLISTENER_H_
