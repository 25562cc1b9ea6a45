// The vertical forms of glyphs from an OpenType "GSUB" table: the single
// substitutions of the "vrt2" and "vert" features, for CID fonts written
// vertically.
#ifndef PDF_PAGE_FONTTABLES_CPDF_VERTICALSUBSTITUTION_H_
#define PDF_PAGE_FONTTABLES_CPDF_VERTICALSUBSTITUTION_H_

#include <vector>

#include "base/kl_types.h"

class CPDF_VerticalSubstitution {
 public:
  // Total coverage entries (glyphs and ranges) of the distinct single
  // substitutions a table may hold; a table past it is refused, which
  // bounds the work of FindVertical. Real fonts stay far below.
  static constexpr KL_UINT32 kMaxCoverageEntries = 1u << 20;

  CPDF_VerticalSubstitution() = default;

  // Reads a "GSUB" table (size bytes at data, borrowed during the call; the
  // table is copied). Replaces what was loaded before. False, leaving
  // nothing loaded, for a version other than 1.0, for any offset, count or
  // array of the script, feature and lookup lists or of a single
  // substitution and its coverage that does not lie inside the table, for a
  // table past kMaxCoverageEntries, or when memory runs out.
  [[nodiscard]] bool Load(const KL_BYTE* data, KL_UINT32 size);

  // The vertical form of a glyph: for "vrt2", then "vert", the features of
  // that tag in list order, their lookups (indices below the lookup count)
  // of type 1 in order, and each lookup's subtables in order; the first
  // subtable that covers the glyph answers (a delta substitution wraps
  // around at 65536, as glyph ids are 16-bit). False, with *vertical
  // unchanged, when none does or nothing is loaded.
  bool FindVertical(KL_UINT32 glyph, KL_UINT32* vertical) const;

 private:
  struct Coverage {
    KL_UINT32 offset = 0;  // of the glyph or range array in table_
    KL_UINT16 format = 0;  // 1 glyph array, 2 range records
    KL_UINT16 count = 0;
    bool sorted = false;  // format 1: glyphs in ascending order
  };
  struct SingleSubstitution {
    KL_UINT16 format = 0;    // 1 delta, 2 substitute array
    KL_UINT32 coverage = 0;  // index in coverages_
    KL_INT16 delta = 0;
    KL_UINT32 substitutes = 0;  // offset of the substitute array in table_
    KL_UINT16 glyph_count = 0;
  };
  struct Lookup {
    KL_UINT16 type = 0;
    KL_UINT16 flag = 0;
    std::vector<KL_UINT32> subtables;  // indices in substitutions_ (type 1 only)
  };
  struct LangSys {
    KL_UINT32 tag = 0;
    KL_UINT16 lookup_order = 0;
    KL_UINT16 required_feature = 0;
    KL_UINT16 feature_count = 0;
  };
  struct Script {
    KL_UINT32 tag = 0;
    std::vector<LangSys> lang_systems;  // the default one first, tag 0, when present
  };
  struct Feature {
    KL_UINT32 tag = 0;
    KL_UINT32 table = 0;  // index in feature_tables_
  };
  // Work already done by one FindVertical call: a feature table, lookup or
  // subtable that did not cover the glyph once never will.
  struct Visited {
    std::vector<bool> feature_tables;
    std::vector<bool> lookups;
    std::vector<bool> substitutions;
  };

  class Parser;

  void Clear();
  // Coverage index of a glyph in a coverage; -1 when not covered.
  KL_INT32 CoverageIndex(const Coverage& coverage, KL_UINT32 glyph) const;
  bool FindInFeatures(KL_UINT32 tag, KL_UINT32 glyph, Visited* visited, KL_UINT32* vertical) const;
  bool FindInLookup(KL_UINT32 lookup, KL_UINT32 glyph, Visited* visited, KL_UINT32* vertical) const;

  std::vector<KL_BYTE> table_;
  std::vector<Script> scripts_;
  std::vector<Feature> features_;
  std::vector<std::vector<KL_UINT16>> feature_tables_;  // lookup indices
  std::vector<KL_UINT32> lookup_list_;                  // per lookup index, its index in lookups_
  std::vector<Lookup> lookups_;
  std::vector<SingleSubstitution> substitutions_;
  std::vector<Coverage> coverages_;
};

#endif  // PDF_PAGE_FONTTABLES_CPDF_VERTICALSUBSTITUTION_H_
