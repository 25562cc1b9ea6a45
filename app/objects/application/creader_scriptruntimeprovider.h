// Makes the program's script runtime; installed by the JavaScript module.
// The runtime is opaque to the application object.
#ifndef APP_OBJECTS_APPLICATION_CREADER_SCRIPTRUNTIMEPROVIDER_H_
#define APP_OBJECTS_APPLICATION_CREADER_SCRIPTRUNTIMEPROVIDER_H_

#include <cstdint>

#include "app/objects/application/fwd.h"

class CReader_ScriptRuntimeProvider {
 public:
  // Returns an owned runtime for (app, a, b), released with ReleaseRuntime;
  // null when none can be made.
  virtual CJS_ScriptRuntime* CreateRuntime(IReader_App* app, intptr_t a, intptr_t b) = 0;
  virtual void ReleaseRuntime(CJS_ScriptRuntime* runtime) = 0;
  // Ends the provider itself.
  virtual void Release() = 0;

 protected:
  ~CReader_ScriptRuntimeProvider() = default;
};

#endif  // APP_OBJECTS_APPLICATION_CREADER_SCRIPTRUNTIMEPROVIDER_H_
