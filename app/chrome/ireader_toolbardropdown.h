// What a toolbar's drop-down button asks when its drop-down part is
// pressed: the button's id and its rectangle in screen coordinates. The
// object model's toolbar handler implements it.
#ifndef APP_CHROME_IREADER_TOOLBARDROPDOWN_H_
#define APP_CHROME_IREADER_TOOLBARDROPDOWN_H_

#include <cstdint>

#include "platform/system/win_types.h"

class IReader_ToolbarDropDown {
 public:
  virtual void OnToolbarDropDown(int32_t button_id, const RECT& screen) = 0;

 protected:
  ~IReader_ToolbarDropDown() = default;
};

#endif  // APP_CHROME_IREADER_TOOLBARDROPDOWN_H_
