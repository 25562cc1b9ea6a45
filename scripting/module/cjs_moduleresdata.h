// The JavaScript module's own resource data: the images of the console
// (25613, 25614), the alert, question and console dialogs (25600, 25601,
// 25636), the string tables that hold the script classes' messages
// (1601-1603) and the version record (id 1, type 16).
#ifndef SCRIPTING_MODULE_CJS_MODULERESDATA_H_
#define SCRIPTING_MODULE_CJS_MODULERESDATA_H_

#include "app/chrome/creader_builtinresdata.h"

class CJS_ModuleResData : public CReader_CompiledResData {
 public:
  CJS_ModuleResData();
};

#endif  // SCRIPTING_MODULE_CJS_MODULERESDATA_H_
