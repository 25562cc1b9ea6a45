#include "scripting/module/cjs_moduleresdata.h"

#include "js/api/jsmodule_resources.h"

CJS_ModuleResData::CJS_ModuleResData() : CReader_CompiledResData(JSModuleResources()) {}
