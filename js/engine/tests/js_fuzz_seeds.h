// The seed corpus of a fuzz target, for the tests that replay the target
// over its seeds and their mutants as ordinary tests.
#ifndef JS_ENGINE_TESTS_JS_FUZZ_SEEDS_H_
#define JS_ENGINE_TESTS_JS_FUZZ_SEEDS_H_

#include <filesystem>
#include <fstream>
#include <iterator>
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

}  // namespace js_fuzz_test

#endif  // JS_ENGINE_TESTS_JS_FUZZ_SEEDS_H_
