#include "epub/cepub_engine.h"

#include <atomic>
#include <mutex>

namespace cepub_engine {

CEPUB_Engine g_engine;
std::atomic<bool> g_installed{false};
// Set until the loader has run or was dropped; the mutex is held while it
// runs, so a second thread asking for the engine waits for its result.
std::atomic<EPUB_EngineLoader> g_loader{nullptr};
std::mutex g_load_mutex;

}  // namespace cepub_engine

void EPUB_InstallEngine(EPUB_EngineResolver resolver) {
  using namespace cepub_engine;
  g_installed.store(false, std::memory_order_release);
  g_engine = CEPUB_Engine();
  if (resolver) {
    CEPUB_Engine engine;
    bool complete = true;
#define CEPUB_RESOLVE(name)                                   \
  engine.name = reinterpret_cast<name##_Fn>(resolver(#name)); \
  complete = complete && engine.name != nullptr;
    LECTRIX_ENTRY_POINTS(CEPUB_RESOLVE)
#undef CEPUB_RESOLVE
    if (complete) {
      g_engine = engine;
      g_installed.store(true, std::memory_order_release);
    }
  }
  // Dropped last: a thread that asks while a loader installs the engine
  // still sees the loader and waits for it.
  g_loader.store(nullptr, std::memory_order_release);
}

void EPUB_InstallEngineLoader(EPUB_EngineLoader loader) {
  cepub_engine::g_loader.store(loader, std::memory_order_release);
}

const CEPUB_Engine* EPUB_GetEngine() {
  using namespace cepub_engine;
  if (!g_installed.load(std::memory_order_acquire) && g_loader.load(std::memory_order_acquire)) {
    std::lock_guard<std::mutex> lock(g_load_mutex);
    // The install the loader makes drops it; so does one made meanwhile.
    if (EPUB_EngineLoader loader = g_loader.load(std::memory_order_acquire)) {
      loader();
      g_loader.store(nullptr, std::memory_order_release);
    }
  }
  return g_installed.load(std::memory_order_acquire) ? &g_engine : nullptr;
}
