// A page a module adds to the program's preferences. The preferences
// window asks every registered provider for its page when it shows its
// pages, applies them when the user confirms, and ends them when it closes.
#ifndef APP_OBJECTS_APPLICATION_IREADER_PREFERENCEPAGE_H_
#define APP_OBJECTS_APPLICATION_IREADER_PREFERENCEPAGE_H_

#include "platform/system/win_types.h"

class IReader_PreferencePage {
 public:
  virtual ~IReader_PreferencePage() = default;
  // Makes the page's window inside parent.
  virtual void CreatePage(HWND parent) = 0;
  // Closes the page's window and forgets it.
  virtual void DestroyPage() = 0;
  // Takes the page's values into the program's settings.
  virtual void ApplyPage() = 0;
};

#endif  // APP_OBJECTS_APPLICATION_IREADER_PREFERENCEPAGE_H_
