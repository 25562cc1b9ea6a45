// The process-wide handle table. Every handle the layer hands out (kernel
// objects, modules, registry keys, resources now; windows, menus and GDI
// objects later) is a tagged value: kind << 26 | generation << 16 | slot.
// Values fit in 31 bits and lie above 0xFFFF, so they survive a 32-bit field
// and sign extension and never meet Win32's fixed values (the HKEY_* roots,
// the pseudo-handles -1 and -2, the HWND_* placement values). A closed
// handle's slot is reused last (the free list is first-in first-out) with
// its generation moved on, so a stale value is refused.
#ifndef PLATFORM_SYSTEM_HANDLE_TABLE_H_
#define PLATFORM_SYSTEM_HANDLE_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/system/win_types.h"

namespace plat {

enum class HandleKind : uint8_t {
  kNone = 0,
  kEvent = 1,
  kMutex = 2,
  kSemaphore = 3,
  kThread = 4,
  kProcess = 5,
  kFile = 6,
  kModule = 7,
  kKey = 8,
  kGlobal = 9,
  kResource = 10,
  kWindow = 16,
  kMenu = 17,
  kDC = 18,
  kGdiObject = 19,
  kIcon = 20,
  kAccelerator = 21,
  kHook = 22,
  kImageList = 23,
  kMonitor = 24,
  kPrinter = 25,
  kRemoteWindow = 26,  // a window of another process (platform/win peers)
  kDeferWindowPos = 27,
  kAccessibleCookie = 28,  // an object kept for a WM_GETOBJECT answer (platform/com)
  kLast = 31,
};

// What a handle refers to. Objects are shared: a lookup keeps the object
// alive while the caller uses it, even if another thread closes the handle.
class HandleObject {
 public:
  virtual ~HandleObject() = default;
};

// Enters the object under a new handle. Returns 0 with ERROR_NO_SYSTEM_RESOURCES
// when all 65,536 slots are in use, or ERROR_INVALID_PARAMETER for kNone or a
// null object.
uintptr_t AllocateHandle(HandleKind kind, std::shared_ptr<HandleObject> object);

// The object of a live handle of the given kind. Returns null and sets
// ERROR_INVALID_HANDLE for 0, a stale value, a value of another kind or any
// value the table did not hand out.
std::shared_ptr<HandleObject> LookupHandle(uintptr_t value, HandleKind kind);

// Several lookups in one hold of the table's lock, for calls that take more
// than one handle: objects[i] is what LookupHandle(values[i], kinds[i])
// returns, null where that fails. The three spans have the same size. Sets
// no error: the caller reports the failures it acts on.
void LookupHandles(std::span<const uintptr_t> values, std::span<const HandleKind> kinds,
                   std::span<std::shared_ptr<HandleObject>> objects);

// The same without a kind check; *kind receives the handle's kind.
std::shared_ptr<HandleObject> LookupAnyHandle(uintptr_t value, HandleKind* kind);

template <typename T>
std::shared_ptr<T> LookupHandleAs(uintptr_t value, HandleKind kind) {
  return std::static_pointer_cast<T>(LookupHandle(value, kind));
}

// The kind a value is tagged with, without checking that it is live.
HandleKind KindOfHandleValue(uintptr_t value);

// Removes a live handle of the given kind and returns its object (the
// caller's reference may be the last). Returns null and sets
// ERROR_INVALID_HANDLE as LookupHandle does.
std::shared_ptr<HandleObject> ReleaseHandle(uintptr_t value, HandleKind kind);

// Live handles, and the slots the table has allocated so far.
size_t LiveHandleCount();
// Live handles of one kind (the test session's leak checks).
size_t LiveHandleCount(HandleKind kind);
size_t HandleTableCapacity();

// The live handles of one kind, in slot order (teardown of a kind's leftovers).
std::vector<uintptr_t> LiveHandlesOfKind(HandleKind kind);

inline uintptr_t HandleValue(const void* handle) { return reinterpret_cast<uintptr_t>(handle); }
template <typename H>
H HandleFromTableValue(uintptr_t value) {
  return reinterpret_cast<H>(value);
}

}  // namespace plat

#endif  // PLATFORM_SYSTEM_HANDLE_TABLE_H_
