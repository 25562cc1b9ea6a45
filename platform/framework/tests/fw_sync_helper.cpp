// The second process of the synchronisation tests: takes a named mutex or
// waits for a named event through the framework's wrappers, saying each
// step on standard output and waiting for cues on standard input.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/framework/fw_sync.h"

namespace {

void Say(const char* what, int value) {
  std::printf("%s %d\n", what, value);
  std::fflush(stdout);
}

void Cue() {
  char line[16] = {};
  if (!std::fgets(line, sizeof line, stdin)) return;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "mutex") {
    FwMutex mutex(FALSE, u"pagory-fw-sync-mutex");
    Say("locked", mutex.Lock(10000));
    Cue();
    Say("unlocked", mutex.Unlock());
    Cue();
    return 0;
  }
  if (mode == "event") {
    FwEvent event(FALSE, TRUE, u"pagory-fw-sync-event");
    Say("opened", event.m_hObject != nullptr);
    Say("signalled", event.Lock(10000));
    return 0;
  }
  return 2;
}
