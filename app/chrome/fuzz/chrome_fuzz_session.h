// The process the chrome's window fuzz targets run in: the headless
// backend and an in-memory settings store, made at the first input and kept
// for the rest of the process, as libFuzzer never ends it cleanly.
#ifndef APP_CHROME_FUZZ_CHROME_FUZZ_SESSION_H_
#define APP_CHROME_FUZZ_CHROME_FUZZ_SESSION_H_

#include <cstddef>
#include <cstdint>

#include "platform/settings/settings_store.h"
#include "platform/win/headless_backend.h"

namespace chrome_fuzz {

// Runs one input through one (a target's FuzzOne) in that process and
// gives one's answer.
inline int InHeadlessSession(int (*one)(const uint8_t*, size_t), const uint8_t* data, size_t size) {
  static auto* backend = [] {
    auto* b = new plat::HeadlessBackend;
    plat::SetBackend(b);
    plat::SettingsStore::SetCurrent(plat::SettingsStore::CreateInMemory().release());
    return b;
  }();
  (void)backend;
  return one(data, size);
}

// The same as a step of its own, for KL_FUZZ_TEST_ONE_INPUT.
template <int (*One)(const uint8_t*, size_t)>
int InHeadless(const uint8_t* data, size_t size) {
  return InHeadlessSession(One, data, size);
}

}  // namespace chrome_fuzz

#endif  // APP_CHROME_FUZZ_CHROME_FUZZ_SESSION_H_
