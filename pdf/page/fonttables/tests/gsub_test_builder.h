// Builds small "GSUB" tables for the vertical-substitution tests and the
// fuzz seeds: one script whose default language system lists every
// feature, the features, and the lookups with their subtables.
#ifndef PDF_PAGE_FONTTABLES_TESTS_GSUB_TEST_BUILDER_H_
#define PDF_PAGE_FONTTABLES_TESTS_GSUB_TEST_BUILDER_H_

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace gsub_test {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& bytes, uint32_t value) {
  bytes.push_back(static_cast<uint8_t>(value >> 8));
  bytes.push_back(static_cast<uint8_t>(value));
}
inline void PutTag(Bytes& bytes, const char* tag) { bytes.insert(bytes.end(), tag, tag + 4); }
inline void Set16(Bytes& bytes, size_t at, uint32_t value) {
  bytes[at] = static_cast<uint8_t>(value >> 8);
  bytes[at + 1] = static_cast<uint8_t>(value);
}

inline Bytes Coverage1(const std::vector<uint16_t>& glyphs) {
  Bytes bytes;
  Put16(bytes, 1);
  Put16(bytes, static_cast<uint32_t>(glyphs.size()));
  for (uint16_t glyph : glyphs) Put16(bytes, glyph);
  return bytes;
}

struct Range {
  uint16_t start, end, start_index;
};
inline Bytes Coverage2(const std::vector<Range>& ranges) {
  Bytes bytes;
  Put16(bytes, 2);
  Put16(bytes, static_cast<uint32_t>(ranges.size()));
  for (const Range& range : ranges) {
    Put16(bytes, range.start);
    Put16(bytes, range.end);
    Put16(bytes, range.start_index);
  }
  return bytes;
}

// Single substitution, format 1: the coverage follows the subtable.
inline Bytes Single1(const Bytes& coverage, int16_t delta) {
  Bytes bytes;
  Put16(bytes, 1);
  Put16(bytes, 6);
  Put16(bytes, static_cast<uint16_t>(delta));
  bytes.insert(bytes.end(), coverage.begin(), coverage.end());
  return bytes;
}

// Single substitution, format 2.
inline Bytes Single2(const Bytes& coverage, const std::vector<uint16_t>& substitutes) {
  Bytes bytes;
  Put16(bytes, 2);
  Put16(bytes, static_cast<uint32_t>(6 + 2 * substitutes.size()));
  Put16(bytes, static_cast<uint32_t>(substitutes.size()));
  for (uint16_t glyph : substitutes) Put16(bytes, glyph);
  bytes.insert(bytes.end(), coverage.begin(), coverage.end());
  return bytes;
}

struct Lookup {
  uint16_t type;
  std::vector<Bytes> subtables;
};
struct Feature {
  const char* tag;
  std::vector<uint16_t> lookups;
};

inline Bytes Build(const std::vector<Feature>& features, const std::vector<Lookup>& lookups,
                   uint32_t version = 0x00010000) {
  Bytes bytes;
  Put16(bytes, version >> 16);
  Put16(bytes, version & 0xFFFF);
  Put16(bytes, 10);  // script list
  Put16(bytes, 0);   // feature list, set below
  Put16(bytes, 0);   // lookup list, set below
  // Script list: DFLT with a default language system of every feature.
  Put16(bytes, 1);
  PutTag(bytes, "DFLT");
  Put16(bytes, 8);
  Put16(bytes, 4);  // default language system
  Put16(bytes, 0);
  Put16(bytes, 0);
  Put16(bytes, 0xFFFF);
  Put16(bytes, static_cast<uint32_t>(features.size()));
  for (size_t i = 0; i < features.size(); ++i) Put16(bytes, static_cast<uint32_t>(i));

  const size_t feature_list = bytes.size();
  Set16(bytes, 6, static_cast<uint32_t>(feature_list));
  Put16(bytes, static_cast<uint32_t>(features.size()));
  size_t next = 2 + 6 * features.size();
  for (const Feature& feature : features) {
    PutTag(bytes, feature.tag);
    Put16(bytes, static_cast<uint32_t>(next));
    next += 4 + 2 * feature.lookups.size();
  }
  for (const Feature& feature : features) {
    Put16(bytes, 0);
    Put16(bytes, static_cast<uint32_t>(feature.lookups.size()));
    for (uint16_t index : feature.lookups) Put16(bytes, index);
  }

  const size_t lookup_list = bytes.size();
  Set16(bytes, 8, static_cast<uint32_t>(lookup_list));
  Put16(bytes, static_cast<uint32_t>(lookups.size()));
  const size_t offsets = bytes.size();
  for (size_t i = 0; i < lookups.size(); ++i) Put16(bytes, 0);
  for (size_t i = 0; i < lookups.size(); ++i) {
    const size_t lookup = bytes.size();
    Set16(bytes, offsets + 2 * i, static_cast<uint32_t>(lookup - lookup_list));
    Put16(bytes, lookups[i].type);
    Put16(bytes, 0);
    Put16(bytes, static_cast<uint32_t>(lookups[i].subtables.size()));
    size_t subtable = 6 + 2 * lookups[i].subtables.size();
    for (const Bytes& table : lookups[i].subtables) {
      Put16(bytes, static_cast<uint32_t>(subtable));
      subtable += table.size();
    }
    for (const Bytes& table : lookups[i].subtables)
      bytes.insert(bytes.end(), table.begin(), table.end());
  }
  return bytes;
}

}  // namespace gsub_test

#endif  // PDF_PAGE_FONTTABLES_TESTS_GSUB_TEST_BUILDER_H_
