// The layer's one source of time. Every time read of the layer (tick counts,
// performance counters, the system and local time, time-outs) goes through
// the installed plat::Clock, so tests run on a virtual clock that moves only
// when told.
#ifndef PLATFORM_SYSTEM_CLOCK_H_
#define PLATFORM_SYSTEM_CLOCK_H_

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "base/kl_timezone.h"

namespace plat {

class Clock {
 public:
  virtual ~Clock() = default;
  // Monotonic milliseconds (the 64-bit tick count).
  virtual uint64_t MonotonicMs() = 0;
  // Monotonic time in 100-nanosecond units (the performance counter, 10 MHz).
  virtual uint64_t Monotonic100ns() = 0;
  // Milliseconds since 1970-01-01 00:00 UTC.
  virtual int64_t UtcNowMs() = 0;
  // The local zone's Win32 record for a year. Never fails: an unreadable
  // zone gives UTC.
  virtual KL_TimeZoneRecord ZoneRecord(int year) = 0;
};

// The real clock: CLOCK_MONOTONIC, CLOCK_REALTIME and the process zone from
// tzdata (TZ as it was when the clock was made, else /etc/localtime).
class SystemClock : public Clock {
 public:
  SystemClock();
  uint64_t MonotonicMs() override;
  uint64_t Monotonic100ns() override;
  int64_t UtcNowMs() override;
  KL_TimeZoneRecord ZoneRecord(int year) override;

 private:
  std::string zone_;
  std::mutex mutex_;
  std::map<int, KL_TimeZoneRecord> records_;
};

// A clock for tests: starts at tick 10,000,000 and 2025-01-15 10:00:00 UTC in
// zone UTC, and moves only through Advance and SetUtcNow. Thread-safe.
class VirtualClock : public Clock {
 public:
  static constexpr uint64_t kStartTick = 10'000'000;
  static constexpr int64_t kStartUtcMs = 1'736'935'200'000;  // 2025-01-15 10:00:00 UTC

  VirtualClock();
  uint64_t MonotonicMs() override;
  uint64_t Monotonic100ns() override;
  int64_t UtcNowMs() override;
  KL_TimeZoneRecord ZoneRecord(int year) override;

  // Moves the ticks and the UTC time forward together.
  void Advance(uint64_t ms);
  // Sets the UTC time; the ticks do not move.
  void SetUtcNow(int64_t utc_ms);
  // A zone name ("Europe/Berlin") or POSIX TZ rule ("CET-1CEST,M3.5.0,M10.5.0/3");
  // empty means UTC. Returns false, keeping the old zone, when it cannot be read.
  bool SetLocalZone(const std::string& zone);

 private:
  std::mutex mutex_;
  uint64_t ticks_ = kStartTick;
  int64_t utc_ms_ = kStartUtcMs;
  std::string zone_ = "UTC0";
  std::map<int, KL_TimeZoneRecord> records_;
};

// The installed clock (a SystemClock until SetClock installs another).
// Borrowed: valid until the next SetClock.
Clock& CurrentClock();

// Installs a clock for the whole process. Borrowed: the caller keeps it alive
// until it installs another; null reinstalls the system clock.
void SetClock(Clock* clock);

}  // namespace plat

#endif  // PLATFORM_SYSTEM_CLOCK_H_
