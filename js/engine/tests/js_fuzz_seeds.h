// The seed corpus of a fuzz target, for the tests that replay the target
// over its seeds and their mutants as ordinary tests.
#ifndef JS_ENGINE_TESTS_JS_FUZZ_SEEDS_H_
#define JS_ENGINE_TESTS_JS_FUZZ_SEEDS_H_

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace js_fuzz_test {

// Every file of the folder, read whole, in the folder's listing order (the
// mutation rounds pick seeds by position); a file named `skip` is left out.
inline std::vector<std::string> ReadSeeds(const std::filesystem::path& folder,
                                          const char* skip = nullptr) {
  std::vector<std::string> seeds;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (skip && entry.path().filename() == skip) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return seeds;
}

// A mutant of a seed of the corpus: one to four edits at random bytes,
// each one of four kinds by the next number: the byte replaced by
// replace(random), dropped, duplicated, or replaced by last(random). The
// numbers are drawn in that order, so a round's mutant depends only on the
// generator's state.
template <typename Replace, typename Last>
std::string Mutant(const std::vector<std::string>& seeds, std::mt19937& random, Replace replace,
                   Last last) {
  std::string text = seeds[random() % seeds.size()];
  for (int edits = 1 + random() % 4; edits > 0 && !text.empty(); --edits) {
    size_t at = random() % text.size();
    switch (random() % 4) {
      case 0:
        text[at] = replace(random);
        break;
      case 1:
        text.erase(at, 1);
        break;
      case 2:
        text.insert(at, 1, text[at]);
        break;
      default:
        text[at] = last(random);
        break;
    }
  }
  return text;
}

}  // namespace js_fuzz_test

#endif  // JS_ENGINE_TESTS_JS_FUZZ_SEEDS_H_
