// A capture handler for the objects' tests that takes every mouse event and
// does nothing with it (each answers 0); a test derives and overrides the
// name, the capture notices or the one event it watches.
#ifndef APP_OBJECTS_TESTS_QUIET_CAPTURE_H_
#define APP_OBJECTS_TESTS_QUIET_CAPTURE_H_

#include <cstdint>

#include "app/objects/tools/creader_capturehandler.h"

namespace app_test {

class QuietCapture : public CReader_CaptureHandler {
 public:
  int32_t OnLButtonDown(CReader_PageView*, void*, uint32_t, const POINT*) override { return 0; }
  int32_t OnLButtonUp(CReader_PageView*, void*, uint32_t, const POINT*) override { return 0; }
  int32_t OnLButtonDblClk(CReader_PageView*, void*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseMove(CReader_PageView*, void*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonDown(CReader_PageView*, void*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonUp(CReader_PageView*, void*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonDblClk(CReader_PageView*, void*, uint32_t, const POINT*) override { return 0; }
};

}  // namespace app_test

#endif  // APP_OBJECTS_TESTS_QUIET_CAPTURE_H_
