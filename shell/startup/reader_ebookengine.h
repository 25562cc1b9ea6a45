// The binding to the outside e-book engine library (EPUB and plain-text
// books): loaded beside the program when it is there, its entry points
// resolved by name, and its memory given a fixed pool from the program's
// heap for the run. The engine is usually absent; then nothing here does
// anything and EPUB and TXT opens fail quietly later.
#ifndef SHELL_STARTUP_READER_EBOOKENGINE_H_
#define SHELL_STARTUP_READER_EBOOKENGINE_H_

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/ebook/lectrix_api.h"
#include "platform/system/win_types.h"

// The engine's memory extension (two zero words, then More, Free and
// Release) as the engine's own header declares it.
using Reader_EbookMemoryExtension = YS_MemoryExtension;
static_assert(sizeof(Reader_EbookMemoryExtension) == 8 + 3 * sizeof(void*) &&
                  offsetof(YS_MemoryExtension, More) == 8 &&
                  offsetof(YS_MemoryExtension, Free) == 8 + sizeof(void*) &&
                  offsetof(YS_MemoryExtension, Release) == 8 + 2 * sizeof(void*),
              "two 32-bit words, then three pointer-sized callbacks");

// The size of the engine's fixed pool: 100 MiB.
inline constexpr size_t kEbookEnginePoolSize = 104857600;

class CReader_EbookEngine {
 public:
  CReader_EbookEngine() = default;
  // Ends a started engine and frees the library.
  ~CReader_EbookEngine();
  CReader_EbookEngine(const CReader_EbookEngine&) = delete;
  CReader_EbookEngine& operator=(const CReader_EbookEngine&) = delete;

  // Loads the library at path (the layer's module names) and resolves its
  // entry points; false, with nothing kept, when it does not load.
  bool Load(const char16_t* path);
  bool IsPresent() const { return library_ != nullptr; }
  // Gives the engine its pool and memory extension and takes its EPUB and
  // TXT modules. False without the engine or when the pool cannot be had.
  bool Start();
  // Ends the modules and the engine's memory, then frees the pool. Nothing
  // unless started.
  void Stop();

  void* GetEpubModule() const { return epub_module_; }
  void* GetTxtModule() const { return txt_module_; }

 private:
  HMODULE library_ = nullptr;
  std::unique_ptr<char[]> pool_;
  Reader_EbookMemoryExtension extension_;
  void* epub_module_ = nullptr;
  void* txt_module_ = nullptr;
};

// The number of the engine's entry points.
inline constexpr int kEbookEntryPointCount = 53;
// The engine's entry point of that name, resolved when the engine loaded;
// null when the engine is absent, lacks it or the name is not one of its
// entry points.
FARPROC Reader_GetEbookEntryPoint(const char* name);
// Whether the engine library is loaded.
bool Reader_IsEbookEnginePresent();

#endif  // SHELL_STARTUP_READER_EBOOKENGINE_H_
