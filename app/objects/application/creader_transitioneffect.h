// A page-transition effect of full screen, as the Full Screen preferences
// page lists it. Directions are ordered so that direction i and direction
// count - 1 - i are opposites.
#ifndef APP_OBJECTS_APPLICATION_CREADER_TRANSITIONEFFECT_H_
#define APP_OBJECTS_APPLICATION_CREADER_TRANSITIONEFFECT_H_

#include <cstdint>

#include "base/ckl_widestring.h"

class CReader_TransitionEffect {
 public:
  virtual ~CReader_TransitionEffect() = default;
  virtual void GetName(CKL_WideString& name) = 0;
  virtual int32_t HasDirections() = 0;
  virtual int32_t CountDirections() = 0;
  // An index outside 0 .. CountDirections() - 1 leaves name empty.
  virtual void GetDirectionName(CKL_WideString& name, int32_t index) = 0;
};

#endif  // APP_OBJECTS_APPLICATION_CREADER_TRANSITIONEFFECT_H_
