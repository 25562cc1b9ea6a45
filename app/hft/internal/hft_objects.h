// What the entry families share: host objects made and freed through the
// base library's memory manager, and the casts between the plug-ins'
// opaque handles and the host objects behind them.
#ifndef APP_HFT_INTERNAL_HFT_OBJECTS_H_
#define APP_HFT_INTERNAL_HFT_OBJECTS_H_

#include <new>
#include <utility>

#include "app/hft/reader_plugin_abi.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "base/kl_memory.h"

namespace hft_objects {

// Returns an owned T from the memory manager, or null when it fails;
// release with Delete. Constructors must not throw.
template <typename T, typename... Args>
T* New(Args&&... args) {
  void* block = KL_Alloc(sizeof(T));
  return block ? new (block) T(std::forward<Args>(args)...) : nullptr;
}

// Destroys and frees an object of New; null is ignored.
template <typename T>
void Delete(T* object) {
  if (!object) return;
  object->~T();
  KL_Free(object);
}

// The host object behind a handle, and back.
template <typename T, typename Handle>
T* Host(Handle handle) {
  return reinterpret_cast<T*>(handle);
}
template <typename Handle, typename T>
Handle ToHandle(T* object) {
  return reinterpret_cast<Handle>(object);
}

inline CKL_ByteString& Bytes(HFT_ByteString handle) { return *Host<CKL_ByteString>(handle); }
inline CKL_WideString& Wide(HFT_WideString handle) { return *Host<CKL_WideString>(handle); }
// The object an "out" parameter names: the address of the caller's handle.
inline CKL_ByteString& BytesOut(HFT_ByteString* out) { return Bytes(*out); }
inline CKL_WideString& WideOut(HFT_WideString* out) { return Wide(*out); }

}  // namespace hft_objects

#endif  // APP_HFT_INTERNAL_HFT_OBJECTS_H_
