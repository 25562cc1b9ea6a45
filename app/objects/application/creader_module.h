// A feature module: made at start-up by a factory of the module table,
// stored under the name it reports, found by name, and released once at
// shutdown.
#ifndef APP_OBJECTS_APPLICATION_CREADER_MODULE_H_
#define APP_OBJECTS_APPLICATION_CREADER_MODULE_H_

#include "app/objects/application/fwd.h"
#include "base/ckl_bytestring.h"
#include "platform/system/win_fwd.h"

class CReader_Module {
 public:
  virtual ~CReader_Module() = default;
  // Ends the module's life; the modules of the program destroy themselves
  // here. Called once, by the application's shutdown.
  virtual void Release() {}
  // A module that reports an empty name cannot be found by name.
  virtual CKL_ByteString GetName() { return {}; }
};

// Makes a module: returns an owned module (ended with its Release), or null
// when it cannot be made, which start-up skips.
using CReader_ModuleFactory = CReader_Module* (*)(HINSTANCE instance, CReader_App* app);

#endif  // APP_OBJECTS_APPLICATION_CREADER_MODULE_H_
