// uiprobe's skin option and commands:
//   --skins DIR     the skin list reads DIR instead of the program's
//                   "Skins" folder (set before start-up)
//   skins           one line per entry of the application's skin list,
//                   "skin I "NAME" current=0|1", then "look plain|skinned"
//                   (the kit's current look; "look other" for neither)
//   skin I          applies entry I (the skin list's Apply) and settles;
//                   exit 4 for an index outside the list
#ifndef BENCH_UIPROBE_SKINS_H_
#define BENCH_UIPROBE_SKINS_H_

#include <string>
#include <vector>

namespace plat::test {
class UiSession;
}

// True when words[i] is the option (then i is on its last word).
bool UiProbe_SkinsOption(const std::vector<std::string>& words, size_t& i);
bool UiProbe_IsSkinsCommand(const std::string& word);
bool UiProbe_SkinsCommand(const std::string& cmd, const std::vector<std::string>& words, size_t& i,
                          plat::test::UiSession& ui, int* rc);

#endif  // BENCH_UIPROBE_SKINS_H_
