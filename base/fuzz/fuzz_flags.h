// Default libFuzzer flags for targets whose single run walks much of the
// program. libFuzzer's entropic scheduling updates a frequency for every
// feature a run hits against its list of rarest features: on a run that
// hits some 100,000 features (a page window painting, a script engine
// collecting) that costs several times the run itself, and such a target
// then does a few runs a second where it could do dozens. Plain scheduling
// finds more there in the same time, so these targets start with it.
//
// They also start without libFuzzer's leak check after each input: any
// input that leaves more allocations than frees (a cache, a font loaded
// for the process) is run again with its allocations traced and then the
// whole heap is scanned, a tenth to a seventh of such a target's time.
// Leaks are still found: the sanitizer checks the heap when the run ends
// and reports each leak with the stack that allocated it; the corpus can
// then be replayed with `-detect_leaks=1 -runs=0` to find the input.
// A flag given on the command line wins: `-entropic=1` or `-detect_leaks=1`
// turns it back on.
//
// Use it from the target's own LLVMFuzzerInitialize:
//   extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
//     kl_fuzz::AddDefaultFlags(argc, argv);
//     return 0;
//   }
// or, for a target whose whole step over an input is one function,
// through KL_FUZZ_ENTRY_POINTS(function) (base/fuzz/fuzz_entry.h).
#ifndef BASE_FUZZ_FUZZ_FLAGS_H_
#define BASE_FUZZ_FUZZ_FLAGS_H_

#include <cstring>
#include <string>
#include <vector>

namespace kl_fuzz {

// Appends "-entropic=0" and "-detect_leaks=0" to the arguments libFuzzer is
// about to read, unless they set those flags themselves. The new argument
// list lives for the run.
inline void AddDefaultFlags(int* argc, char*** argv) {
  static const char* const kDefaults[] = {"-entropic=0", "-detect_leaks=0"};
  static std::vector<char*> arguments;
  static std::vector<std::string> added;
  arguments.assign(*argv, *argv + *argc);
  for (const char* flag : kDefaults) {
    const char* equals = std::strchr(flag, '=');
    const size_t name_length = static_cast<size_t>(equals - flag) + 1;
    bool given = false;
    for (int i = 1; i < *argc; ++i) given |= std::strncmp((*argv)[i], flag, name_length) == 0;
    if (!given) added.emplace_back(flag);
  }
  for (std::string& flag : added) arguments.push_back(flag.data());
  *argc = static_cast<int>(arguments.size());
  arguments.push_back(nullptr);
  *argv = arguments.data();
}

}  // namespace kl_fuzz

#endif  // BASE_FUZZ_FUZZ_FLAGS_H_
