// The seam to the e-book engine: its entry points as lectrix_api.h types,
// installed by the application core after it loaded the library (the core
// sits above this folder) and cleared before the library is freed.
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

// Fills the engine from resolver; the engine is installed only when every
// entry point resolves. A null resolver clears it.
void EPUB_InstallEngine(EPUB_EngineResolver resolver);
// Borrowed: valid until the next install; null without the engine.
const CEPUB_Engine* EPUB_GetEngine();

#endif  // EPUB_CEPUB_ENGINE_H_
