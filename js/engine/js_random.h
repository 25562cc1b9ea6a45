// The engine's random number source: the pseudo-DES hash (four rounds) of a
// process-wide seed word and a running counter. The seed is set once, at
// first use, from the clock; the counter moves by an atomic fetch-add, so
// concurrent draws never share a counter value.
#ifndef JS_ENGINE_JS_RANDOM_H_
#define JS_ENGINE_JS_RANDOM_H_

#include <cstdint>

// The right-hand word of the hash of the pair (seed, counter); the counter
// moves on by one.
uint32_t NextRandomWord();
// Two words: (first << 32) + the second as a sign-extended 32-bit value.
int64_t NextRandom64();
// A double in [2^-65, 1): JSRandom_ToDouble of the next 64-bit value.
double NextRandomDouble();
// The low 11 bits cleared, read as a signed value v; v x 2^-64 + 2^-65,
// plus 1 when that is negative.
double JSRandom_ToDouble(int64_t value);

// The right-hand word of four hash rounds over (left, right).
uint32_t JSRandom_Hash(uint32_t left, uint32_t right);

// The clock that seeds the source: seconds since 1970. Tests replace it;
// null restores the system clock.
using JSRandomClock = int64_t (*)();
void JSRandom_SetClock(JSRandomClock clock);
// Sets seed and counter (tests). A seed of 0 lets the next draw seed from
// the clock again.
void JSRandom_SetState(uint32_t seed, uint32_t counter);
uint32_t JSRandom_Seed();
uint32_t JSRandom_Counter();

#endif  // JS_ENGINE_JS_RANDOM_H_
