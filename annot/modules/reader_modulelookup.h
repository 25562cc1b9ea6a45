// The lookups of the framework's modules: each finds the module registered
// under its name and asks that module's own class for the service. A module
// of that name but of another class gives null, as does a name no module
// has (before start-up, after shutdown, or when its factory failed).
// Lookups are never cached: callbacks may run long after start-up.
#ifndef ANNOT_MODULES_READER_MODULELOOKUP_H_
#define ANNOT_MODULES_READER_MODULELOOKUP_H_

#include "app/objects/application/creader_module.h"
#include "app/objects/application/ireader_app.h"

// Borrowed: the module lives until the application's shutdown. Null for a
// null application or an unknown name.
CReader_Module* Reader_FindModule(IReader_App* app, const char* name);

// The module of that name when it is a Module; otherwise null.
template <typename Module>
Module* Reader_FindModuleAs(IReader_App* app, const char* name) {
  return dynamic_cast<Module*>(Reader_FindModule(app, name));
}

#endif  // ANNOT_MODULES_READER_MODULELOOKUP_H_
