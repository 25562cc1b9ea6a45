// The steps of the entries that look up the object a handle names and call
// one of its members or use one of its fields. A row of hft_entries.txt
// that ends in "= hft_calls::OnObject<Lookup, &Class::Member>" (or
// "..., Fallback>") is Member of Lookup(handle), called with the entry's
// further arguments; "= hft_calls::OnObjectHandle<Lookup, &Class::Member,
// HFT_Handle>" the same for a member that answers an object. The generator
// (scripts/gen-hft-tables.py) writes the definitions into the builders.
#ifndef APP_HFT_INTERNAL_HFT_CALLS_H_
#define APP_HFT_INTERNAL_HFT_CALLS_H_

#include <type_traits>

namespace hft_calls {

// Without an object the entry answers Fallback (0, false or null unless the
// row names another) and a member that answers nothing is not called. Flags
// cross as KL_BOOL both ways: a member's bool answers 1 or 0, and a non-zero
// argument for a bool parameter is true.
template <auto Lookup, auto Member, auto Fallback = 0, typename Handle, typename... Args>
auto OnObject(Handle handle, Args... args) {
  auto* object = Lookup(handle);
  using Result = decltype((object->*Member)(args...));
  if constexpr (std::is_void_v<Result>) {
    if (object) (object->*Member)(args...);
  } else {
    return object ? (object->*Member)(args...) : static_cast<Result>(Fallback);
  }
}

// As OnObject, for a member that answers an object: the plug-in gets the
// object's handle Out, null without an object to ask.
template <auto Lookup, auto Member, typename Out, typename Handle, typename... Args>
Out OnObjectHandle(Handle handle, Args... args) {
  auto* object = Lookup(handle);
  if (!object) return nullptr;
  auto* answer = (object->*Member)(args...);
  using Object = std::remove_const_t<std::remove_pointer_t<decltype(answer)>>;
  return reinterpret_cast<Out>(const_cast<Object*>(answer));
}

// An entry that reads or writes one field of the object Lookup finds for its
// handle: "= hft_calls::GetField<Lookup, &Class::field_>" or
// "= hft_calls::SetField<...>". The handle must name an object.
template <auto Lookup, auto Field, typename Handle>
auto GetField(Handle handle) {
  return Lookup(handle)->*Field;
}
template <auto Lookup, auto Field, typename Handle, typename Value>
void SetField(Handle handle, Value value) {
  Lookup(handle)->*Field = value;
}

}  // namespace hft_calls

#endif  // APP_HFT_INTERNAL_HFT_CALLS_H_
