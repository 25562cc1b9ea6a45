// Listeners of the Preferences dialog and of the customisation dialog: told
// when the dialog is created, destroyed and confirmed. Neither gets a
// shutdown notification.
#ifndef APP_OBJECTS_APPLICATION_CREADER_DIALOGLISTENERS_H_
#define APP_OBJECTS_APPLICATION_CREADER_DIALOGLISTENERS_H_

#include "platform/system/win_fwd.h"

class CReader_PreferencePageListener {
 public:
  virtual ~CReader_PreferencePageListener() = default;
  virtual void OnCreate(HWND /*window*/) {}
  virtual void OnDestroy() {}
  virtual void OnOK() {}
};

class CReader_DialogListener {
 public:
  virtual ~CReader_DialogListener() = default;
  virtual void OnCreate(HWND /*window*/) {}
  virtual void OnDestroy() {}
  virtual void OnOK() {}
};

#endif  // APP_OBJECTS_APPLICATION_CREADER_DIALOGLISTENERS_H_
