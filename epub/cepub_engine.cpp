#include "epub/cepub_engine.h"

namespace cepub_engine {

CEPUB_Engine g_engine;
bool g_installed = false;

}  // namespace cepub_engine

void EPUB_InstallEngine(EPUB_EngineResolver resolver) {
  using namespace cepub_engine;
  g_engine = CEPUB_Engine();
  g_installed = false;
  if (!resolver) return;
  CEPUB_Engine engine;
  bool complete = true;
#define CEPUB_RESOLVE(name)                                   \
  engine.name = reinterpret_cast<name##_Fn>(resolver(#name)); \
  complete = complete && engine.name != nullptr;
  LECTRIX_ENTRY_POINTS(CEPUB_RESOLVE)
#undef CEPUB_RESOLVE
  if (!complete) return;
  g_engine = engine;
  g_installed = true;
}

const CEPUB_Engine* EPUB_GetEngine() {
  return cepub_engine::g_installed ? &cepub_engine::g_engine : nullptr;
}
