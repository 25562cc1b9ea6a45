// The wrapper handles of the navigation, optional content, action and media
// families: a handle is a holder of one pointer (a dictionary, an array or
// an action handle) made by the category's New entry and freed by its
// Destroy entry, which never frees what it points at. An out parameter is
// the address of a holder the plug-in made; the entry overwrites the
// pointer inside it.
#ifndef APP_HFT_INTERNAL_HFT_WRAPPERS_H_
#define APP_HFT_INTERNAL_HFT_WRAPPERS_H_

#include "app/hft/internal/hft_objects.h"

namespace hft_wrappers {

struct Holder {
  void* pointer;
};

// Returns an owned holder of the pointer (which may be null); release with
// Free. Null when memory runs out.
template <typename Handle>
Handle Make(const void* pointer) {
  return hft_objects::ToHandle<Handle>(
      hft_objects::New<Holder>(Holder{const_cast<void*>(pointer)}));
}
template <typename Handle>
void Free(Handle handle) {
  hft_objects::Delete(hft_objects::Host<Holder>(handle));
}

// The pointer a holder keeps; null for a null handle.
template <typename T, typename Handle>
T* Held(Handle handle) {
  const Holder* holder = hft_objects::Host<Holder>(handle);
  return holder ? static_cast<T*>(holder->pointer) : nullptr;
}

// Writes the pointer into the holder the out parameter names; nothing when
// the plug-in gave no holder.
template <typename Handle>
void Put(Handle* out, const void* pointer) {
  if (!out || !*out) return;
  hft_objects::Host<Holder>(*out)->pointer = const_cast<void*>(pointer);
}

}  // namespace hft_wrappers

#endif  // APP_HFT_INTERNAL_HFT_WRAPPERS_H_
