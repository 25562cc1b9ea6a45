#include "js/engine/js_random.h"

#include <atomic>
#include <cmath>
#include <ctime>

namespace js_random {

std::atomic<uint32_t> g_seed{0};
std::atomic<uint32_t> g_counter{0};

int64_t SystemClock() { return static_cast<int64_t>(std::time(nullptr)); }

std::atomic<JSRandomClock> g_clock{SystemClock};

constexpr uint32_t kC1[4] = {0xBAA96887u, 0x1E17D32Cu, 0x03BCDC3Cu, 0x0F33D1B2u};
constexpr uint32_t kC2[4] = {0x4B0F3B58u, 0xE874F0C3u, 0x6955C5A6u, 0x55A7CA46u};

uint32_t Seed() {
  uint32_t seed = g_seed.load(std::memory_order_acquire);
  if (seed != 0) return seed;
  int64_t now = g_clock.load()();
  uint32_t low = static_cast<uint32_t>(static_cast<uint64_t>(now));
  uint32_t high = static_cast<uint32_t>(static_cast<uint64_t>(now) >> 32);
  // Only the first thread to seed sets the counter; the others take its seed.
  uint32_t expected = 0;
  if (low != 0 && g_seed.compare_exchange_strong(expected, low, std::memory_order_acq_rel)) {
    g_counter.store(high, std::memory_order_release);
    return low;
  }
  return low == 0 ? 0 : expected;
}

}  // namespace js_random

uint32_t JSRandom_Hash(uint32_t left, uint32_t right) {
  for (int i = 0; i < 4; ++i) {
    uint32_t t = right ^ js_random::kC1[i];
    uint32_t lo = t & 0xFFFFu;
    uint32_t hi = t >> 16;
    uint32_t b = lo * lo + ~(hi * hi);
    uint32_t rotated = (b >> 16) | (b << 16);
    uint32_t next = left ^ ((rotated ^ js_random::kC2[i]) + lo * hi);
    left = right;
    right = next;
  }
  return right;
}

uint32_t NextRandomWord() {
  uint32_t seed = js_random::Seed();
  uint32_t counter = js_random::g_counter.fetch_add(1, std::memory_order_relaxed);
  return JSRandom_Hash(seed, counter);
}

int64_t NextRandom64() {
  uint64_t high = NextRandomWord();
  int64_t low = static_cast<int32_t>(NextRandomWord());
  return static_cast<int64_t>((high << 32) + static_cast<uint64_t>(low));
}

double NextRandomDouble() { return JSRandom_ToDouble(NextRandom64()); }

double JSRandom_ToDouble(int64_t value) {
  int64_t v = static_cast<int64_t>(static_cast<uint64_t>(value) & ~uint64_t{0x7FF});
  double x = static_cast<double>(v) * 0x1p-64 + 0x1p-65;
  return x < 0 ? x + 1.0 : x;
}

void JSRandom_SetClock(JSRandomClock clock) {
  js_random::g_clock.store(clock ? clock : js_random::SystemClock);
}

void JSRandom_SetState(uint32_t seed, uint32_t counter) {
  js_random::g_counter.store(counter);
  js_random::g_seed.store(seed);
}

uint32_t JSRandom_Seed() { return js_random::g_seed.load(); }
uint32_t JSRandom_Counter() { return js_random::g_counter.load(); }
