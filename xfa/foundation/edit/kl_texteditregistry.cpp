#include "xfa/foundation/edit/kl_texteditregistry.h"

#include <mutex>
#include <new>
#include <unordered_map>

namespace {

struct Registry {
  std::mutex lock;
  std::unordered_map<KL_INT32, CKL_TextEditEngine*> engines;
  KL_INT32 next_id = 1;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

KL_INT32 KL_RegisterTextEditEngine(CKL_TextEditEngine* engine) {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  // Numbers wrap only after two thousand million engines; a number still in
  // use is skipped.
  KL_INT32 id = registry.next_id;
  while (registry.engines.count(id)) id = id == 0x7FFFFFFF ? 1 : id + 1;
  try {
    registry.engines.emplace(id, engine);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  registry.next_id = id == 0x7FFFFFFF ? 1 : id + 1;
  return id;
}

void KL_UnregisterTextEditEngine(KL_INT32 id) {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  registry.engines.erase(id);
}

CKL_TextEditEngine* KL_FindTextEditEngine(KL_INT32 id) {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  const auto found = registry.engines.find(id);
  return found == registry.engines.end() ? nullptr : found->second;
}
