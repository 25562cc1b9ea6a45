// A stand-in for the outside e-book engine library: the entry points start-up
// and exit call, each writing a line to a log the test reads through
// FakeEbook_Log. The engine's other entry points are left out on purpose.
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

struct Extension {
  uint32_t reserved1;
  uint32_t reserved2;
  int32_t (*allocate)(void*, size_t, void**, size_t*);
  void (*free)(void*, void*);
  void (*release)(void*);
};

std::string g_log;
int g_epub = 0, g_txt = 0;

}  // namespace

extern "C" {

__attribute__((visibility("default"))) const char* FakeEbook_Log() { return g_log.c_str(); }

__attribute__((visibility("default"))) int32_t YS_Memory_InitFixed(void* pool, uint32_t size,
                                                                   Extension* extension) {
  g_log += "init " + std::to_string(size) + (pool ? " pool" : " none");
  g_log += " reserved " + std::to_string(extension->reserved1 + extension->reserved2) + "\n";
  void* block = nullptr;
  size_t got = 0;
  const int32_t ok = extension->allocate(nullptr, 64, &block, &got);
  g_log += "allocate " + std::to_string(ok) + " " + std::to_string(got) + "\n";
  static_cast<char*>(block)[63] = 1;  // the block is really that large
  extension->free(nullptr, block);
  extension->free(nullptr, nullptr);
  extension->release(nullptr);
  return 1;
}

__attribute__((visibility("default"))) void YS_Memory_Destroy() { g_log += "destroy\n"; }

__attribute__((visibility("default"))) void* YEPUB_Module_Get() { return &g_epub; }
__attribute__((visibility("default"))) void* YTXT_Module_Get() { return &g_txt; }

__attribute__((visibility("default"))) void YEPUB_Module_Exit(void* module) {
  g_log += module == &g_epub ? "epub exit\n" : "epub exit with another module\n";
}
__attribute__((visibility("default"))) void YTXT_Module_Exit(void* module) {
  g_log += module == &g_txt ? "txt exit\n" : "txt exit with another module\n";
}

}  // extern "C"
