// The kit library as a module: the handle its own resources (kit.rcs) are
// found under. The pack is registered on the first call.
#ifndef PLATFORM_KIT_KIT_MODULE_H_
#define PLATFORM_KIT_KIT_MODULE_H_

#include "platform/system/win_types.h"

// The kit's module handle (never unloaded), or null when the library could
// not be named as a module.
HMODULE KitModule();

#endif  // PLATFORM_KIT_KIT_MODULE_H_
