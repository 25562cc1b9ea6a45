// The second process of the named-object tests. Prints one line per step on
// standard output and reads its cues from standard input.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/system/win_kernel.h"

namespace {

void Say(const char* what, unsigned value) {
  std::printf("%s %u\n", what, value);
  std::fflush(stdout);
}

std::string Cue() {
  char line[64] = {};
  if (!std::fgets(line, sizeof(line), stdin)) return "eof";
  line[std::strcspn(line, "\n")] = 0;
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "first" || mode == "second") {
    // The start-up sequence: the start-up mutex, then the instance mutex.
    HANDLE startup = CreateMutexW(nullptr, TRUE, u"WriteRegiter");
    Say("startup", GetLastError());
    SetLastError(0);
    HANDLE instance = CreateMutexW(nullptr, FALSE, u"Pagory");
    Say("instance", GetLastError());
    if (mode == "second") {
      Say("waited", WaitForSingleObject(startup, INFINITE));
      ReleaseMutex(startup);
    } else {
      Cue();
      Say("released", ReleaseMutex(startup));
      Cue();
    }
    CloseHandle(instance);
    CloseHandle(startup);
    return 0;
  }
  if (mode == "hold") {
    HANDLE m = CreateMutexW(nullptr, TRUE, u"Global\\Victim");
    Say("held", m != nullptr);
    for (;;) pause();
  }
  if (mode == "take") {
    HANDLE m = CreateMutexW(nullptr, FALSE, u"Victim");
    // Reported before waiting: a holder killed before this handle exists
    // takes the whole object with it, and nothing is left to be abandoned.
    Say("opened", GetLastError() == ERROR_ALREADY_EXISTS);
    Say("taken", WaitForSingleObject(m, 10000));
    return 0;
  }
  if (mode == "set") {
    HANDLE e = OpenEventW(EVENT_ALL_ACCESS, FALSE, u"Shared event");
    Say("opened", e != nullptr);
    Say("set", SetEvent(e));
    return 0;
  }
  return 2;
}
