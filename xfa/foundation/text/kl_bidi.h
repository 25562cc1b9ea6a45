// Bidirectional ordering of one line without explicit embeddings: the weak
// and neutral types resolved by the state machines of the Unicode reference
// implementation, implicit levels, the whitespace reset and the reordering.
//
// It works in place on the break engines' character records. A record type
// needs char_props (the property word) and the four 16-bit fields
// bidi_class, bidi_level, bidi_pos and bidi_order; both engines' records have
// them, so this one procedure serves both.
#ifndef XFA_FOUNDATION_TEXT_KL_BIDI_H_
#define XFA_FOUNDATION_TEXT_KL_BIDI_H_

#include "base/kl_types.h"
#include "xfa/foundation/text/kl_charprops.h"

// A character record with only what the bidi pass uses.
struct KL_BidiChar {
  KL_UINT32 char_props;
  KL_INT16 bidi_class;
  KL_INT16 bidi_level;
  KL_INT16 bidi_pos;
  KL_INT16 bidi_order;
};

// (index, key) pairs sorted by KL_SortPairs.
struct KL_SortPair {
  KL_INT32 index;
  KL_INT32 key;
};

// Sorts pairs[first..last] (inclusive) by key ascending, in O(n log n) with
// bounded recursion. Keys are expected to be distinct.
void KL_SortPairs(KL_SortPair* pairs, KL_INT32 first, KL_INT32 last);

namespace kl_bidi_detail {

// The machines' tables; see kl_bidi.cpp.
extern const KL_UINT8 kWeakStates[20][10];
extern const KL_UINT16 kWeakActions[20][10];
extern const KL_UINT8 kNeutralStates[6][5];
extern const KL_UINT16 kNeutralActions[6][5];
extern const KL_INT16 kImplicitIncrements[2][5];

constexpr KL_INT16 kNoClass = 0xF;
constexpr KL_INT16 kON = KL_BIDI_ON, kL = KL_BIDI_L, kR = KL_BIDI_R, kEN = KL_BIDI_EN,
                   kBN = KL_BIDI_BN, kS = KL_BIDI_S, kWS = KL_BIDI_WS, kB = KL_BIDI_B,
                   kRLO = KL_BIDI_RLO;
constexpr KL_UINT16 kJoinRun = 0x100;

inline KL_INT16 WorkingClass(KL_INT16 stored) {
  if (stored == kS) return kBN;
  if (stored == kWS) return kON;
  return stored;
}

// BN, B and the explicit codes, which the weak and neutral passes skip.
inline bool IsBoundaryNeutral(KL_INT16 c) { return c == kBN || c >= kB; }

inline KL_INT16 EmbeddingDirection(KL_INT32 level) { return level & 1 ? kR : kL; }

template <typename Record>
void SetRunClass(Record* chars, KL_INT32 end, KL_INT32 count, KL_INT16 cls) {
  for (KL_INT32 i = end - count; i < end; ++i) chars[i].bidi_class = cls;
}

template <typename Record>
KL_INT32 ReorderLevel(Record* chars, KL_INT32 start, KL_INT32 count, KL_INT32 level, bool reverse) {
  reverse = reverse || (level & 1);
  KL_INT32 i = 0;
  while (i < count) {
    const KL_INT32 at = chars[start + i].bidi_level;
    if (at < level) break;
    if (at > level) {
      i += ReorderLevel(chars, start + i, count - i, level + 1, reverse);
    } else {
      ++i;
    }
  }
  if (reverse) {
    for (KL_INT32 a = start, b = start + i - 1; a < b; ++a, --b) {
      const KL_INT16 t = chars[a].bidi_pos;
      chars[a].bidi_pos = chars[b].bidi_pos;
      chars[b].bidi_pos = t;
    }
  }
  return i;
}

}  // namespace kl_bidi_detail

// Fills class, level, position and order of count records at the base level
// (0 or 1). bidi_pos must hold each record's index on entry; afterwards it
// holds the logical index shown at each visual place and bidi_order the
// visual place of each record. Fewer than two records only get the base
// level.
template <typename Record>
void KL_BidiResolveLine(Record* chars, KL_INT32 count, KL_INT32 base_level) {
  using namespace kl_bidi_detail;
  for (KL_INT32 i = 0; i < count; ++i) chars[i].bidi_level = static_cast<KL_INT16>(base_level);
  if (count < 2) return;
  for (KL_INT32 i = 0; i < count; ++i) {
    chars[i].bidi_class = WorkingClass(static_cast<KL_INT16>(KL_GetBidiClass(chars[i].char_props)));
  }

  // Weak types.
  KL_INT32 state = base_level & 1 ? 1 : 2;
  KL_INT32 run = 0;
  KL_INT32 level = base_level;
  auto step_weak = [&](KL_INT32 i, KL_INT16 cls) {
    const KL_UINT16 action = kWeakActions[state][cls];
    const auto deferred = static_cast<KL_INT16>((action >> 4) & 0xF);
    if (deferred != kNoClass && run > 0) {
      SetRunClass(chars, i, run, deferred);
      run = 0;
    }
    const auto resolved = static_cast<KL_INT16>(action & 0xF);
    if (resolved != kNoClass) chars[i].bidi_class = resolved;
    if (action & kJoinRun) ++run;
    state = kWeakStates[state][cls];
  };
  for (KL_INT32 i = 0; i < count; ++i) {
    KL_INT16 cls = chars[i].bidi_class;
    if (IsBoundaryNeutral(cls)) {
      chars[i].bidi_level = static_cast<KL_INT16>(level);
      if (i + 1 == count && level != base_level) {
        cls = EmbeddingDirection(level);
        chars[i].bidi_class = cls;
        step_weak(i, cls);
      } else if (i + 1 < count && !IsBoundaryNeutral(chars[i + 1].bidi_class) &&
                 chars[i + 1].bidi_level != level) {
        const KL_INT32 higher = level > chars[i + 1].bidi_level ? level : chars[i + 1].bidi_level;
        chars[i].bidi_level = static_cast<KL_INT16>(higher);
        cls = EmbeddingDirection(higher);
        chars[i].bidi_class = cls;
        level = chars[i + 1].bidi_level;
        step_weak(i, cls);
      } else if (run > 0) {
        ++run;
      }
      continue;
    }
    step_weak(i, cls);
  }
  {
    const auto deferred =
        static_cast<KL_INT16>((kWeakActions[state][EmbeddingDirection(level)] >> 4) & 0xF);
    if (deferred != kNoClass) SetRunClass(chars, count, run, deferred);
  }

  // Neutral types.
  state = base_level & 1 ? 0 : 1;
  run = 0;
  level = base_level;
  for (KL_INT32 i = 0; i < count; ++i) {
    const KL_INT16 cls = chars[i].bidi_class;
    if (IsBoundaryNeutral(cls)) {
      if (run > 0) ++run;
      continue;
    }
    const KL_UINT16 action = kNeutralActions[state][cls];
    auto deferred = static_cast<KL_INT16>((action >> 4) & 0xF);
    if (deferred == 3) deferred = EmbeddingDirection(level);
    if (deferred != 0 && run > 0) {
      SetRunClass(chars, i, run, deferred);
      run = 0;
    }
    const auto resolved = static_cast<KL_INT16>(action & 0xF);
    if (resolved != 0) chars[i].bidi_class = resolved;
    if (action & kJoinRun) ++run;
    state = kNeutralStates[state][cls];
    level = chars[i].bidi_level;
  }
  {
    auto deferred =
        static_cast<KL_INT16>((kNeutralActions[state][EmbeddingDirection(level)] >> 4) & 0xF);
    if (deferred == 3) deferred = EmbeddingDirection(level);
    if (deferred != 0) SetRunClass(chars, count, run, deferred);
  }

  // Implicit levels.
  for (KL_INT32 i = 0; i < count; ++i) {
    const KL_INT16 cls = chars[i].bidi_class;
    if (cls >= kL && cls <= kEN) {
      chars[i].bidi_level = static_cast<KL_INT16>(
          chars[i].bidi_level + kImplicitIncrements[chars[i].bidi_level & 1][cls]);
    }
  }

  // Whitespace before segment and line ends goes back to the base level.
  run = 0;
  KL_INT16 previous_level = static_cast<KL_INT16>(base_level);
  for (KL_INT32 i = 0; i < count; ++i) {
    const auto stored = static_cast<KL_INT16>(KL_GetBidiClass(chars[i].char_props));
    chars[i].bidi_class = stored;
    if (stored == kWS) {
      ++run;
    } else if (stored == kBN || stored >= kRLO) {
      chars[i].bidi_level = previous_level;
      ++run;
    } else if (stored == kS || stored == kB) {
      for (KL_INT32 k = i - run; k <= i; ++k)
        chars[k].bidi_level = static_cast<KL_INT16>(base_level);
      run = 0;
    } else {
      run = 0;
    }
    previous_level = chars[i].bidi_level;
  }
  for (KL_INT32 k = count - run; k < count; ++k)
    chars[k].bidi_level = static_cast<KL_INT16>(base_level);

  // Reorder, then record each character's visual place.
  for (KL_INT32 i = 0; i < count;) i += ReorderLevel(chars, i, count - i, base_level, false);
  for (KL_INT32 v = 0; v < count; ++v) {
    const KL_INT32 logical = chars[v].bidi_pos;
    if (logical >= 0 && logical < count) chars[logical].bidi_order = static_cast<KL_INT16>(v);
  }
}

#endif  // XFA_FOUNDATION_TEXT_KL_BIDI_H_
