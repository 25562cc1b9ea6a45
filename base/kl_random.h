// Random numbers: the operating system's cryptographic source, a Mersenne
// Twister of this system's own parameters, and a time-seeded fallback on the
// C library's rand().
//
// Only KL_Random_GenerateCrypto gives unpredictable values; the twister and
// the fallback are for identifiers and reproducible sequences, never for
// keys.
#ifndef BASE_KL_RANDOM_H_
#define BASE_KL_RANDOM_H_

#include "base/kl_types.h"

// A twister state; see KL_Random_MT_Start.
struct KL_MTState;

// Returns an owned twister state seeded with seed; release with
// KL_Random_MT_Close. Null when memory runs out. The same seed always gives
// the same sequence, one that differs from the standard MT19937's (the state
// is 848 words, not 624).
KL_MTState* KL_Random_MT_Start(KL_UINT32 seed);
// The next 32-bit value.
KL_UINT32 KL_Random_MT_Generate(KL_MTState* state);
// Frees the state; null is ignored.
void KL_Random_MT_Close(KL_MTState* state);

// Fills count 32-bit words from the operating system's cryptographic source
// (or the test source, see below). Returns false, with the buffer's contents
// unspecified, when the source fails; there is no fallback to a predictable
// generator. count 0 succeeds; a negative count or a null buffer fails.
[[nodiscard]] bool KL_Random_GenerateCrypto(KL_UINT32* buffer, KL_INT32 count);
// The same from the operating system's source alone: the test source is
// never used.
[[nodiscard]] bool KL_Random_GenerateCryptoWrap(KL_UINT32* buffer, KL_INT32 count);

// For tests only: replaces the source behind KL_Random_GenerateCrypto (and so
// behind GUIDs and every key or vector drawn from it) by source, so that
// output that embeds random bytes becomes reproducible. Null restores the
// operating system's source. Process-wide; the source must be callable from
// any thread.
using KL_RandomSource = bool (*)(KL_UINT32* buffer, KL_INT32 count);
void KL_Random_SetTestSource(KL_RandomSource source);

// Fills count words from rand(), seeded from two successive different
// readings of the UTC clock. Predictable; reseeds the C library's shared
// generator. Never fails; count of 0 or below does nothing.
void KL_Random_GenerateBase(KL_UINT32* buffer, KL_INT32 count);

// Fills count words from a twister seeded with one word from
// KL_Random_GenerateCrypto, or from KL_Random_GenerateBase when that fails.
// Never fails; count of 0 or below does nothing.
void KL_Random_GenerateMT(KL_UINT32* buffer, KL_INT32 count);

#endif  // BASE_KL_RANDOM_H_
