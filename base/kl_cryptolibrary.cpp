#include "base/kl_cryptolibrary.h"

#include <dlfcn.h>

#include <type_traits>

namespace kl_cryptolibrary_detail {

// What an entry answers while libcrypto is missing.
template <typename R, typename... A>
R Missing(A...) {
  if constexpr (!std::is_void_v<R>) return R{};
}

template <typename R, typename... A>
void Resolve(void* library, const char* name, R (*&entry)(A...), bool* complete) {
  entry = library ? reinterpret_cast<R (*)(A...)>(dlsym(library, name)) : nullptr;
  if (!entry) *complete = false;
}

template <typename R, typename... A>
void SetMissing(R (*&entry)(A...)) {
  entry = &Missing<R, A...>;
}

KL_CryptoLibrary Load() {
  // Kept open for the process: keys, certificates and contexts made through
  // it may live as long.
  void* library = dlopen("libcrypto.so.3", RTLD_NOW | RTLD_LOCAL);
  KL_CryptoLibrary table{};
  bool complete = library != nullptr;
#define KL_CRYPTO_RESOLVE(name) Resolve(library, #name, table.name, &complete);
  KL_CRYPTO_FUNCTIONS(KL_CRYPTO_RESOLVE)
#undef KL_CRYPTO_RESOLVE
  if (complete) return table;
#define KL_CRYPTO_MISSING(name) SetMissing(table.name);
  KL_CRYPTO_FUNCTIONS(KL_CRYPTO_MISSING)
#undef KL_CRYPTO_MISSING
  return table;
}

}  // namespace kl_cryptolibrary_detail

const KL_CryptoLibrary& KL_Crypto() {
  static const KL_CryptoLibrary table = kl_cryptolibrary_detail::Load();
  return table;
}
