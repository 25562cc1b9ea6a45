// How much synthetic bold a weight gets: levels by (weight - 400) / 10 for
// glyph bitmaps, for outlines, and for Shift-JIS (charset 128) fonts.
#ifndef PDF_GRAPHICS_KL_EMBOLDENTABLES_H_
#define PDF_GRAPHICS_KL_EMBOLDENTABLES_H_

#include <array>

#include "base/kl_types.h"

namespace emboldentables_detail {

// The first ten entries, entry 30 (weight 700) and the last are fixed;
// the entries between them lie on straight lines, rounded.
constexpr std::array<KL_INT32, 100> MakeTable(const std::array<KL_INT32, 10>& head, KL_INT32 at30,
                                              KL_INT32 last) {
  std::array<KL_INT32, 100> table{};
  for (int i = 0; i < 10; ++i) table[i] = head[i];
  for (int i = 10; i < 30; ++i) {
    const double v = head[9] + (at30 - head[9]) * (i - 9) / 21.0;
    table[i] = static_cast<KL_INT32>(v + 0.5);
  }
  for (int i = 30; i < 100; ++i) {
    const double v = at30 + (last - at30) * (i - 30) / 69.0;
    table[i] = static_cast<KL_INT32>(v + 0.5);
  }
  return table;
}

}  // namespace emboldentables_detail

inline constexpr std::array<KL_INT32, 100> KL_EmboldenBitmapTable =
    emboldentables_detail::MakeTable({0, 4, 7, 8, 9, 10, 12, 13, 15, 17}, 39, 58);
inline constexpr std::array<KL_INT32, 100> KL_EmboldenOutlineTable =
    emboldentables_detail::MakeTable({0, 3, 6, 7, 8, 9, 11, 12, 14, 15}, 35, 53);
inline constexpr std::array<KL_INT32, 100> KL_EmboldenShiftJisTable =
    emboldentables_detail::MakeTable({0, 0, 1, 2, 3, 4, 5, 7, 8, 10}, 48, 60);

// The level of weight in table: 0 up to 409, the last entry from 1390 on.
constexpr KL_INT32 KL_EmboldenLevel(const std::array<KL_INT32, 100>& table, KL_INT32 weight) {
  if (weight < 400) return 0;
  const KL_INT32 index = (weight - 400) / 10;
  return table[index < 100 ? index : 99];
}

// The italic slant in hundredths for an angle in degrees: round(100 x
// tan(-angle)), at most 58 either way.
KL_INT32 KL_ItalicSlant(KL_INT32 angle);

#endif  // PDF_GRAPHICS_KL_EMBOLDENTABLES_H_
