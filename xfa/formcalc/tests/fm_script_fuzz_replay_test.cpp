// The parse and run fuzz targets over the script suite's cases and their
// deterministic mutations, as an ordinary test: no crash, every run ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

int KL_FormcalcParseFuzzOne(const uint8_t* data, size_t size);
int KL_FormcalcRunFuzzOne(const uint8_t* data, size_t size);

namespace {

// Every case of tests/scripts/*.fc, its script text only.
std::vector<std::string> Seeds() {
  std::vector<std::string> seeds;
  std::vector<std::filesystem::path> files;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) + "/../scripts")) {
    files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    std::ifstream in(path, std::ios::binary);
    std::string line, script;
    while (std::getline(in, line)) {
      if (line.rfind("; case: ", 0) == 0) {
        script.clear();
      } else if (line.rfind("; expect:", 0) == 0 || line.rfind("; error:", 0) == 0) {
        seeds.push_back(script);
      } else {
        script += line + "\n";
      }
    }
  }
  return seeds;
}

std::string Mutate(const std::string& seed, std::mt19937* random) {
  static const char* const kPieces[] = {
      "(",    ")",        "[*]",   ".",    "..",    ".#",       "if",      "then", "endif", "while",
      "do",   "endwhile", "\"",    "func", "break", "continue", "var",     "=",    ",",     "node",
      "text", "m(",       "value", "$",    "-",     "not",      "foreach", "in ("};
  std::string text = seed;
  int edits = 1 + (*random)() % 4;
  for (int i = 0; i < edits; ++i) {
    size_t at = text.empty() ? 0 : (*random)() % (text.size() + 1);
    switch ((*random)() % 3) {
      case 0:
        text.insert(at, kPieces[(*random)() % std::size(kPieces)]);
        break;
      case 1:
        if (!text.empty()) text.erase(std::min(at, text.size() - 1), 1 + (*random)() % 5);
        break;
      default:
        text.insert(at, 1, static_cast<char>((*random)()));
        break;
    }
  }
  return text;
}

void Replay(int (*target)(const uint8_t*, size_t), int mutations) {
  std::mt19937 random(114);
  std::vector<std::string> seeds = Seeds();
  ASSERT_GT(seeds.size(), 50u);
  for (const std::string& seed : seeds) {
    target(reinterpret_cast<const uint8_t*>(seed.data()), seed.size());
    for (int i = 0; i < mutations; ++i) {
      std::string mutated = Mutate(seed, &random);
      target(reinterpret_cast<const uint8_t*>(mutated.data()), mutated.size());
    }
  }
  target(nullptr, 0);
}

TEST(FormcalcScriptFuzzReplay, Parse) { Replay(KL_FormcalcParseFuzzOne, 20); }

TEST(FormcalcScriptFuzzReplay, Run) { Replay(KL_FormcalcRunFuzzOne, 10); }

}  // namespace
