#include "base/kl_random.h"

#include <sys/random.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "base/kl_memory.h"
#include "base/kl_number.h"

// The twister's fields, in this order, are part of the documented state.
struct KL_MTState {
  KL_UINT32 index;
  KL_UINT32 seeded;
  KL_UINT32 mt[848];
};

namespace random_detail {

constexpr int kN = 848;
constexpr int kM = 456;
constexpr KL_UINT32 kTwist = 0x9908b0df;
constexpr KL_UINT32 kUpperMask = 0x80000000;
constexpr KL_UINT32 kLowerMask = 0x7fffffff;

void Seed(KL_MTState* state, KL_UINT32 seed) {
  state->mt[0] = seed;
  for (KL_UINT32 i = 1; i < kN; ++i) {
    KL_UINT32 prev = state->mt[i - 1];
    state->mt[i] = 1812433253u * (prev ^ (prev >> 30)) + i;
  }
  state->index = kN;
  state->seeded = 1;
}

KL_UINT32 Next(KL_MTState* state) {
  KL_UINT32* mt = state->mt;
  if (state->index >= kN) {
    if (!state->seeded) return 0;
    for (int k = 0; k < kN; ++k) {
      KL_UINT32 y = (mt[k] & kUpperMask) | (mt[(k + 1) % kN] & kLowerMask);
      mt[k] = mt[(k + kM) % kN] ^ (y >> 1) ^ ((y & 1) ? kTwist : 0);
    }
    state->index = 0;
  }
  KL_UINT32 y = mt[state->index++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9d2c5680;
  y ^= (y << 15) & 0xefc60000;
  y ^= y >> 18;
  return y;
}

constinit std::atomic<KL_RandomSource> g_test_source{nullptr};

// The UTC time as the 16-byte Windows SYSTEMTIME record (eight little-endian
// 16-bit fields: year, month, day of week, day, hour, minute, second,
// milliseconds), the form whose hash seeds the fallback generator.
void ReadSystemTime(char record[16]) {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  time_t seconds = now.tv_sec;
  tm utc;
  gmtime_r(&seconds, &utc);
  const int fields[8] = {
      utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_wday, utc.tm_mday,
      utc.tm_hour,        utc.tm_min,     utc.tm_sec,  static_cast<int>(now.tv_nsec / 1000000)};
  for (int i = 0; i < 8; ++i) {
    record[2 * i] = static_cast<char>(fields[i] & 0xff);
    record[2 * i + 1] = static_cast<char>((fields[i] >> 8) & 0xff);
  }
}

}  // namespace random_detail

KL_MTState* KL_Random_MT_Start(KL_UINT32 seed) {
  auto* state = static_cast<KL_MTState*>(KL_Alloc(sizeof(KL_MTState)));
  if (state) random_detail::Seed(state, seed);
  return state;
}

KL_UINT32 KL_Random_MT_Generate(KL_MTState* state) { return random_detail::Next(state); }

void KL_Random_MT_Close(KL_MTState* state) { KL_Free(state); }

bool KL_Random_GenerateCryptoWrap(KL_UINT32* buffer, KL_INT32 count) {
  if (count < 0 || (count > 0 && !buffer)) return false;
  char* out = reinterpret_cast<char*>(buffer);
  size_t left = static_cast<size_t>(count) * sizeof(KL_UINT32);
  while (left > 0) {
    ssize_t got = getrandom(out, left, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    out += got;
    left -= static_cast<size_t>(got);
  }
  return true;
}

bool KL_Random_GenerateCrypto(KL_UINT32* buffer, KL_INT32 count) {
  if (count < 0 || (count > 0 && !buffer)) return false;
  if (KL_RandomSource source = random_detail::g_test_source.load(std::memory_order_acquire))
    return source(buffer, count);
  return KL_Random_GenerateCryptoWrap(buffer, count);
}

void KL_Random_SetTestSource(KL_RandomSource source) {
  random_detail::g_test_source.store(source, std::memory_order_release);
}

void KL_Random_GenerateBase(KL_UINT32* buffer, KL_INT32 count) {
  if (count <= 0 || !buffer) return;
  char first[16], second[16];
  random_detail::ReadSystemTime(first);
  do {
    random_detail::ReadSystemTime(second);
  } while (std::memcmp(first, second, sizeof(first)) == 0);
  std::srand((KL_HashCodeA(first, 16, true) << 16) | KL_HashCodeA(second, 16, true));
  for (KL_INT32 i = 0; i < count; ++i) {
    KL_UINT32 high = static_cast<KL_UINT32>(std::rand());
    KL_UINT32 low = static_cast<KL_UINT32>(std::rand());
    buffer[i] = (high << 16) | (low & 0xffff);
  }
}

void KL_Random_GenerateMT(KL_UINT32* buffer, KL_INT32 count) {
  if (count <= 0 || !buffer) return;
  KL_UINT32 seed;
  if (!KL_Random_GenerateCrypto(&seed, 1)) KL_Random_GenerateBase(&seed, 1);
  // A state on the stack: this call cannot run out of memory.
  KL_MTState state;
  random_detail::Seed(&state, seed);
  for (KL_INT32 i = 0; i < count; ++i) buffer[i] = random_detail::Next(&state);
}
