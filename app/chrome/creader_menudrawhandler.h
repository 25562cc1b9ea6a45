// Draws the entries of an owner-drawn popup menu. A menu given a handler
// shows its items through it; the plug-in host adapts a plug-in's drawing
// callbacks to this interface.
#ifndef APP_CHROME_CREADER_MENUDRAWHANDLER_H_
#define APP_CHROME_CREADER_MENUDRAWHANDLER_H_

#include <cstdint>

#include "platform/system/win_types.h"

class CReader_MenuDrawHandler {
 public:
  virtual ~CReader_MenuDrawHandler() = default;
  // The size of the entry of command_id, in pixels.
  virtual void Measure(int32_t /*command_id*/, int32_t* /*width*/, int32_t* /*height*/) {}
  // Draws the entry of command_id into rect of dc; selected while hot.
  virtual void Draw(HDC /*dc*/, const RECT& /*rect*/, int32_t /*command_id*/,
                    int32_t /*selected*/) {}
  // Asked once the popup holding the entries closes.
  virtual void OnPopupClosed() {}
};

#endif  // APP_CHROME_CREADER_MENUDRAWHANDLER_H_
