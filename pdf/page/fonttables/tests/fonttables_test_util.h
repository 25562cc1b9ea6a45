// Helpers of the font-data tests: Python with fontTools as an independent
// reference, and a small reader of poppler-data's CMap files.
#ifndef PDF_PAGE_FONTTABLES_TESTS_FONTTABLES_TEST_UTIL_H_
#define PDF_PAGE_FONTTABLES_TESTS_FONTTABLES_TEST_UTIL_H_

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "pdf/graphics/tests/python_test_util.h"

namespace fonttables_test {

// Runs a Python program (Debian's python3 first) and returns its standard
// output; empty when no Python can run it (a module it imports is missing).
using fonts_test::RunPython;

// The folder of poppler-data's cMap/ and cidToUnicode/; empty when it is
// not installed.
inline std::string PopplerDataFolder() {
  const std::string folder = "/usr/share/poppler";
  std::ifstream probe(folder + "/cMap/Adobe-GB1/GB-EUC-H");
  return probe ? folder : std::string();
}

// A CMap file's own mappings (cidrange and cidchar lines) and its usecmap
// parent; notdef ranges are not mappings.
struct ReferenceCMap {
  bool found = false;
  std::map<uint32_t, uint32_t> mapping;
  std::string parent;
};

inline uint32_t ReferenceHex(const std::string& word) {
  return static_cast<uint32_t>(std::stoul(word.substr(1, word.size() - 2), nullptr, 16));
}

inline ReferenceCMap ReadReferenceCMap(const std::string& folder, const std::string& name) {
  ReferenceCMap cmap;
  for (const char* ordering : {"GB1", "CNS1", "Japan1", "Korea1"}) {
    std::ifstream file(folder + "/cMap/Adobe-" + ordering + "/" + name);
    if (!file) continue;
    cmap.found = true;
    std::vector<std::string> words;
    std::string line;
    while (std::getline(file, line)) {
      line = line.substr(0, line.find('%'));
      std::istringstream split(line);
      std::string word;
      while (split >> word) words.push_back(word);
    }
    for (size_t i = 0; i < words.size(); ++i) {
      if (words[i] == "usecmap" && i > 0) cmap.parent = words[i - 1].substr(1);
      if (words[i] == "begincidrange") {
        for (i += 1; words[i] != "endcidrange"; i += 3) {
          const uint32_t low = ReferenceHex(words[i]), high = ReferenceHex(words[i + 1]);
          const uint32_t cid = static_cast<uint32_t>(std::stoul(words[i + 2]));
          for (uint32_t code = low; code <= high; ++code) cmap.mapping[code] = cid + code - low;
        }
      } else if (words[i] == "begincidchar") {
        for (i += 1; words[i] != "endcidchar"; i += 2) {
          cmap.mapping[ReferenceHex(words[i])] = static_cast<uint32_t>(std::stoul(words[i + 1]));
        }
      }
    }
    break;
  }
  return cmap;
}

// The whole mapping of a CMap with its usecmap chain followed: own lines
// win over the parent's.
inline std::map<uint32_t, uint32_t> ReferenceMappingWithParents(const std::string& folder,
                                                                const std::string& name) {
  std::map<uint32_t, uint32_t> result;
  std::string next = name;
  for (int depth = 0; !next.empty() && depth < 8; ++depth) {
    ReferenceCMap cmap = ReadReferenceCMap(folder, next);
    for (const auto& [code, cid] : cmap.mapping) result.emplace(code, cid);
    next = cmap.parent;
  }
  return result;
}

// Per CID, the first Unicode value of cidToUnicode/Adobe-<ordering>.
inline std::vector<uint32_t> ReferenceCIDToUnicode(const std::string& folder,
                                                   const std::string& ordering) {
  std::vector<uint32_t> values;
  std::ifstream file(folder + "/cidToUnicode/Adobe-" + ordering);
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream split(line);
    std::string word;
    values.push_back(split >> word ? static_cast<uint32_t>(std::stoul(word, nullptr, 16)) : 0);
  }
  return values;
}

}  // namespace fonttables_test

#endif  // PDF_PAGE_FONTTABLES_TESTS_FONTTABLES_TEST_UTIL_H_
