// A stand-in for the browser control library in the "plugins" folder: its
// registration entry notes each call in the file that
// KELST_TEST_REGSERVER_LOG names and answers BROWSER_AX_RESULT.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" __attribute__((visibility("default"))) int32_t DllRegisterServer() {
  if (const char* log = std::getenv("KELST_TEST_REGSERVER_LOG")) {
    if (std::FILE* file = std::fopen(log, "a")) {
      std::fputs("DllRegisterServer\n", file);
      std::fclose(file);
    }
  }
  return BROWSER_AX_RESULT;
}
