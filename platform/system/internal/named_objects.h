// Named mutexes and events, shared between processes through lock files in
// the session folder.
#ifndef PLATFORM_SYSTEM_INTERNAL_NAMED_OBJECTS_H_
#define PLATFORM_SYSTEM_INTERNAL_NAMED_OBJECTS_H_

#include <memory>
#include <string>

#include "platform/system/handle_table.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_types.h"

namespace plat {

HANDLE CreateSharedMutex(BOOL initial_owner, const char16_t* name);
HANDLE CreateSharedEvent(BOOL manual_reset, BOOL initial_state, const char16_t* name);
// Opens an object some process holds; ERROR_FILE_NOT_FOUND when none does.
HANDLE OpenSharedObject(HandleKind kind, const char16_t* name);

// Gives object a new handle and sets the last error to ERROR_ALREADY_EXISTS
// when existed, else ERROR_SUCCESS. Null when no handle is left.
HANDLE EnterHandle(HandleKind kind, std::shared_ptr<HandleObject> object, bool existed);

}  // namespace plat

#endif  // PLATFORM_SYSTEM_INTERNAL_NAMED_OBJECTS_H_
