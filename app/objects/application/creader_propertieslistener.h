// Listener of the document properties dialog: told with the dialog's tab
// control while the dialog initialises, when it is destroyed and when the
// user confirms it. Modules add their own pages through it.
#ifndef APP_OBJECTS_APPLICATION_CREADER_PROPERTIESLISTENER_H_
#define APP_OBJECTS_APPLICATION_CREADER_PROPERTIESLISTENER_H_

#include "platform/system/win_fwd.h"

class CReader_PropertiesListener {
 public:
  virtual ~CReader_PropertiesListener() = default;
  virtual void OnOpened(HWND /*tab_control*/) {}
  virtual void OnDestroyed() {}
  virtual void OnOK() {}
};

#endif  // APP_OBJECTS_APPLICATION_CREADER_PROPERTIESLISTENER_H_
