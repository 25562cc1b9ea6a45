// The seam to the e-book engine: its entry points as lectrix_api.h types,
// installed by the application core after it loaded the library (the core
// sits above this folder) and cleared before the library is freed. The core
// may instead leave a loader here, so that the library is loaded only when a
// book first needs it.
#ifndef EPUB_CEPUB_ENGINE_H_
#define EPUB_CEPUB_ENGINE_H_

#include "platform/ebook/lectrix_api.h"

struct CEPUB_Engine {
#define CEPUB_ENGINE_ENTRY(name) name##_Fn name = nullptr;
  LECTRIX_ENTRY_POINTS(CEPUB_ENGINE_ENTRY)
#undef CEPUB_ENGINE_ENTRY
};

// The engine's entry point of that name, or null.
using EPUB_EngineResolver = void (*(*)(const char* name))();
// Loads the engine and installs it (EPUB_InstallEngine), or leaves it absent.
using EPUB_EngineLoader = void (*)();

// Fills the engine from resolver; the engine is installed only when every
// entry point resolves. A null resolver clears it. Either way a loader that
// has not run yet is dropped.
void EPUB_InstallEngine(EPUB_EngineResolver resolver);
// Leaves loader to run, once, at the first EPUB_GetEngine that finds no
// engine installed; a null loader drops one that has not run yet.
void EPUB_InstallEngineLoader(EPUB_EngineLoader loader);
// Borrowed: valid until the next install; null without the engine. Runs a
// pending loader first (other threads asking meanwhile wait for it).
const CEPUB_Engine* EPUB_GetEngine();

#endif  // EPUB_CEPUB_ENGINE_H_
