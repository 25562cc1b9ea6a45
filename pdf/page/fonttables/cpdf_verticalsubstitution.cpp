#include "pdf/page/fonttables/cpdf_verticalsubstitution.h"

#include <algorithm>
#include <new>
#include <unordered_map>

namespace cpdf_verticalsubstitution {

constexpr KL_UINT32 Tag(char a, char b, char c, char d) {
  return (KL_UINT32(KL_BYTE(a)) << 24) | (KL_UINT32(KL_BYTE(b)) << 16) |
         (KL_UINT32(KL_BYTE(c)) << 8) | KL_UINT32(KL_BYTE(d));
}
constexpr KL_UINT32 kVrt2 = Tag('v', 'r', 't', '2');
constexpr KL_UINT32 kVert = Tag('v', 'e', 'r', 't');
constexpr KL_UINT32 kVersion1 = 0x00010000;
constexpr KL_UINT16 kSingleSubstitution = 1;

}  // namespace cpdf_verticalsubstitution

// Reads the big-endian table with every offset and count checked against
// its size. Each distinct table (by offset) is read once, so offsets that
// many records share cost nothing more.
class CPDF_VerticalSubstitution::Parser {
 public:
  Parser(CPDF_VerticalSubstitution* owner) : owner_(owner), size_(owner->table_.size()) {}

  bool Run() {
    KL_UINT32 version;
    KL_UINT16 scripts, features, lookups;
    if (!U32(0, &version) || version != cpdf_verticalsubstitution::kVersion1) return false;
    if (!U16(4, &scripts) || !U16(6, &features) || !U16(8, &lookups)) return false;
    return ReadScriptList(scripts) && ReadFeatureList(features) && ReadLookupList(lookups);
  }

 private:
  const KL_BYTE* Data() const { return owner_->table_.data(); }
  bool Fits(size_t offset, size_t length) const {
    return offset <= size_ && length <= size_ - offset;
  }
  bool U16(size_t offset, KL_UINT16* value) const {
    if (!Fits(offset, 2)) return false;
    *value = static_cast<KL_UINT16>((Data()[offset] << 8) | Data()[offset + 1]);
    return true;
  }
  bool U32(size_t offset, KL_UINT32* value) const {
    KL_UINT16 high, low;
    if (!U16(offset, &high) || !U16(offset + 2, &low)) return false;
    *value = (KL_UINT32(high) << 16) | low;
    return true;
  }

  bool ReadScriptList(size_t list) {
    KL_UINT16 count;
    if (!U16(list, &count) || !Fits(list + 2, size_t(count) * 6)) return false;
    owner_->scripts_.resize(count);
    for (KL_UINT16 i = 0; i < count; ++i) {
      Script& script = owner_->scripts_[i];
      KL_UINT16 offset;
      if (!U32(list + 2 + 6 * size_t(i), &script.tag) || !U16(list + 6 + 6 * size_t(i), &offset) ||
          !ReadScript(list + offset, &script)) {
        return false;
      }
    }
    return true;
  }

  bool ReadScript(size_t table, Script* script) {
    KL_UINT16 default_offset, count;
    if (!U16(table, &default_offset) || !U16(table + 2, &count) ||
        !Fits(table + 4, size_t(count) * 6)) {
      return false;
    }
    if (default_offset) {
      LangSys lang_system;
      if (!ReadLangSys(table + default_offset, &lang_system)) return false;
      script->lang_systems.push_back(lang_system);
    }
    for (KL_UINT16 i = 0; i < count; ++i) {
      LangSys lang_system;
      KL_UINT16 offset;
      if (!U32(table + 4 + 6 * size_t(i), &lang_system.tag) ||
          !U16(table + 8 + 6 * size_t(i), &offset) || !ReadLangSys(table + offset, &lang_system)) {
        return false;
      }
      script->lang_systems.push_back(lang_system);
    }
    return true;
  }

  bool ReadLangSys(size_t table, LangSys* lang_system) const {
    return U16(table, &lang_system->lookup_order) &&
           U16(table + 2, &lang_system->required_feature) &&
           U16(table + 4, &lang_system->feature_count) &&
           Fits(table + 6, size_t(lang_system->feature_count) * 2);
  }

  bool ReadFeatureList(size_t list) {
    KL_UINT16 count;
    if (!U16(list, &count) || !Fits(list + 2, size_t(count) * 6)) return false;
    owner_->features_.resize(count);
    for (KL_UINT16 i = 0; i < count; ++i) {
      Feature& feature = owner_->features_[i];
      KL_UINT16 offset;
      if (!U32(list + 2 + 6 * size_t(i), &feature.tag) || !U16(list + 6 + 6 * size_t(i), &offset) ||
          !ReadFeature(list + offset, &feature.table)) {
        return false;
      }
    }
    return true;
  }

  bool ReadFeature(size_t table, KL_UINT32* index) {
    if (Known(feature_tables_, table, index)) return true;
    KL_UINT16 params, count;
    if (!U16(table, &params) || !U16(table + 2, &count) || !Fits(table + 4, size_t(count) * 2)) {
      return false;
    }
    std::vector<KL_UINT16> lookup_indices(count);
    for (KL_UINT16 i = 0; i < count; ++i) U16(table + 4 + 2 * size_t(i), &lookup_indices[i]);
    *index = Remember(feature_tables_, table, owner_->feature_tables_, std::move(lookup_indices));
    return true;
  }

  bool ReadLookupList(size_t list) {
    KL_UINT16 count;
    if (!U16(list, &count) || !Fits(list + 2, size_t(count) * 2)) return false;
    owner_->lookup_list_.resize(count);
    for (KL_UINT16 i = 0; i < count; ++i) {
      KL_UINT16 offset;
      if (!U16(list + 2 + 2 * size_t(i), &offset) ||
          !ReadLookup(list + offset, &owner_->lookup_list_[i])) {
        return false;
      }
    }
    return true;
  }

  bool ReadLookup(size_t table, KL_UINT32* index) {
    if (Known(lookups_, table, index)) return true;
    Lookup lookup;
    KL_UINT16 count;
    if (!U16(table, &lookup.type) || !U16(table + 2, &lookup.flag) || !U16(table + 4, &count) ||
        !Fits(table + 6, size_t(count) * 2)) {
      return false;
    }
    if (lookup.type == cpdf_verticalsubstitution::kSingleSubstitution) {
      lookup.subtables.resize(count);
      for (KL_UINT16 i = 0; i < count; ++i) {
        KL_UINT16 offset = 0;
        U16(table + 6 + 2 * size_t(i), &offset);
        if (!ReadSingleSubstitution(table + offset, &lookup.subtables[i])) return false;
      }
    }
    *index = Remember(lookups_, table, owner_->lookups_, std::move(lookup));
    return true;
  }

  bool ReadSingleSubstitution(size_t table, KL_UINT32* index) {
    if (Known(substitutions_, table, index)) return true;
    SingleSubstitution substitution;
    KL_UINT16 coverage;
    if (!U16(table, &substitution.format) || !U16(table + 2, &coverage)) return false;
    if (substitution.format == 1) {
      KL_UINT16 delta;
      if (!U16(table + 4, &delta)) return false;
      substitution.delta = static_cast<KL_INT16>(delta);
    } else if (substitution.format == 2) {
      if (!U16(table + 4, &substitution.glyph_count) ||
          !Fits(table + 6, size_t(substitution.glyph_count) * 2)) {
        return false;
      }
      substitution.substitutes = static_cast<KL_UINT32>(table + 6);
    }
    // A subtable of another format substitutes nothing; its coverage is
    // still read, as the table's structure holds one.
    if (!ReadCoverage(table + coverage, &substitution.coverage)) return false;
    *index = Remember(substitutions_, table, owner_->substitutions_, std::move(substitution));
    return true;
  }

  bool ReadCoverage(size_t table, KL_UINT32* index) {
    if (Known(coverages_, table, index)) return true;
    Coverage coverage;
    if (!U16(table, &coverage.format) || !U16(table + 2, &coverage.count)) return false;
    const size_t entry_size = coverage.format == 1 ? 2 : coverage.format == 2 ? 6 : 0;
    if (entry_size == 0) {
      coverage.count = 0;  // an unknown format covers nothing
    } else if (!Fits(table + 4, size_t(coverage.count) * entry_size)) {
      return false;
    }
    coverage_entries_ += coverage.count;
    if (coverage_entries_ > kMaxCoverageEntries) return false;
    coverage.offset = static_cast<KL_UINT32>(table + 4);
    coverage.sorted = true;
    for (KL_UINT16 i = 1; coverage.format == 1 && i < coverage.count && coverage.sorted; ++i) {
      KL_UINT16 previous = 0, next = 0;
      U16(coverage.offset + 2 * size_t(i - 1), &previous);
      U16(coverage.offset + 2 * size_t(i), &next);
      coverage.sorted = previous < next;
    }
    *index = Remember(coverages_, table, owner_->coverages_, std::move(coverage));
    return true;
  }

  using OffsetMap = std::unordered_map<size_t, KL_UINT32>;
  static bool Known(const OffsetMap& map, size_t offset, KL_UINT32* index) {
    auto found = map.find(offset);
    if (found == map.end()) return false;
    *index = found->second;
    return true;
  }
  template <typename T>
  static KL_UINT32 Remember(OffsetMap& map, size_t offset, std::vector<T>& items, T&& item) {
    items.push_back(std::move(item));
    const KL_UINT32 index = static_cast<KL_UINT32>(items.size() - 1);
    map.emplace(offset, index);
    return index;
  }

  CPDF_VerticalSubstitution* owner_;
  size_t size_;
  OffsetMap feature_tables_, lookups_, substitutions_, coverages_;
  KL_UINT64 coverage_entries_ = 0;
};

void CPDF_VerticalSubstitution::Clear() {
  table_.clear();
  scripts_.clear();
  features_.clear();
  feature_tables_.clear();
  lookup_list_.clear();
  lookups_.clear();
  substitutions_.clear();
  coverages_.clear();
}

bool CPDF_VerticalSubstitution::Load(const KL_BYTE* data, KL_UINT32 size) {
  Clear();
  if (!data || size == 0) return false;
  try {
    table_.assign(data, data + size);
    if (Parser(this).Run()) return true;
  } catch (const std::bad_alloc&) {
  }
  Clear();
  return false;
}

KL_INT32 CPDF_VerticalSubstitution::CoverageIndex(const Coverage& coverage, KL_UINT32 glyph) const {
  const KL_BYTE* entries = table_.data() + coverage.offset;
  auto u16 = [entries](size_t at) -> KL_UINT32 { return (entries[at] << 8) | entries[at + 1]; };
  if (coverage.format == 1) {
    if (coverage.sorted) {
      KL_UINT32 low = 0, high = coverage.count;
      while (low < high) {
        const KL_UINT32 middle = low + (high - low) / 2;
        if (u16(2 * size_t(middle)) < glyph) {
          low = middle + 1;
        } else {
          high = middle;
        }
      }
      return low < coverage.count && u16(2 * size_t(low)) == glyph ? KL_INT32(low) : -1;
    }
    for (KL_UINT32 i = 0; i < coverage.count; ++i) {
      if (u16(2 * size_t(i)) == glyph) return KL_INT32(i);
    }
    return -1;
  }
  for (KL_UINT32 i = 0; i < coverage.count; ++i) {
    const KL_UINT32 start = u16(6 * size_t(i));
    const KL_UINT32 end = u16(6 * size_t(i) + 2);
    if (start <= glyph && glyph <= end) return KL_INT32(u16(6 * size_t(i) + 4) + glyph - start);
  }
  return -1;
}

bool CPDF_VerticalSubstitution::FindInLookup(KL_UINT32 lookup_index, KL_UINT32 glyph,
                                             Visited* visited, KL_UINT32* vertical) const {
  const KL_UINT32 lookup_id = lookup_list_[lookup_index];
  if (visited->lookups[lookup_id]) return false;
  visited->lookups[lookup_id] = true;
  const Lookup& lookup = lookups_[lookup_id];
  if (lookup.type != cpdf_verticalsubstitution::kSingleSubstitution) return false;
  for (KL_UINT32 id : lookup.subtables) {
    if (visited->substitutions[id]) continue;
    visited->substitutions[id] = true;
    const SingleSubstitution& substitution = substitutions_[id];
    const KL_INT32 index = CoverageIndex(coverages_[substitution.coverage], glyph);
    if (index < 0) continue;
    if (substitution.format == 1) {
      // Glyph ids are 16-bit: the delta wraps around, so a glyph never
      // becomes a negative or out-of-range id.
      *vertical =
          (glyph + static_cast<KL_UINT32>(static_cast<KL_INT32>(substitution.delta))) & 0xFFFF;
      return true;
    }
    if (substitution.format == 2 && KL_UINT32(index) < substitution.glyph_count) {
      const KL_BYTE* at = table_.data() + substitution.substitutes + 2 * size_t(index);
      *vertical = (KL_UINT32(at[0]) << 8) | at[1];
      return true;
    }
  }
  return false;
}

bool CPDF_VerticalSubstitution::FindInFeatures(KL_UINT32 tag, KL_UINT32 glyph, Visited* visited,
                                               KL_UINT32* vertical) const {
  for (const Feature& feature : features_) {
    if (feature.tag != tag || visited->feature_tables[feature.table]) continue;
    visited->feature_tables[feature.table] = true;
    for (KL_UINT16 lookup_index : feature_tables_[feature.table]) {
      if (lookup_index < lookup_list_.size() &&
          FindInLookup(lookup_index, glyph, visited, vertical)) {
        return true;
      }
    }
  }
  return false;
}

bool CPDF_VerticalSubstitution::FindVertical(KL_UINT32 glyph, KL_UINT32* vertical) const {
  if (features_.empty()) return false;
  try {
    Visited visited;
    visited.feature_tables.assign(feature_tables_.size(), false);
    visited.lookups.assign(lookups_.size(), false);
    visited.substitutions.assign(substitutions_.size(), false);
    return FindInFeatures(cpdf_verticalsubstitution::kVrt2, glyph, &visited, vertical) ||
           FindInFeatures(cpdf_verticalsubstitution::kVert, glyph, &visited, vertical);
  } catch (const std::bad_alloc&) {
    return false;
  }
}
