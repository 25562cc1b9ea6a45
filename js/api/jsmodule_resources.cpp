#include "js/api/jsmodule_resources.h"

#include "jsmodule_ids.h"

const plat::ResourcePack& JSModuleResources() { return jsmodule_pack(); }
