#include "platform/system/clock.h"

#include <time.h>

#include <atomic>
#include <cstdlib>

#include "platform/system/internal/thread_state.h"
#include "platform/system/waitable.h"

namespace plat {
namespace clock_detail {

uint64_t ReadClockNs(clockid_t id) {
  timespec ts{};
  clock_gettime(id, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1'000'000'000u + static_cast<uint64_t>(ts.tv_nsec);
}

KL_TimeZoneRecord RecordFor(const std::string& zone, int year, std::mutex& mutex,
                            std::map<int, KL_TimeZoneRecord>& records) {
  std::lock_guard<std::mutex> lock(mutex);
  auto it = records.find(year);
  if (it != records.end()) return it->second;
  KL_TimeZoneRecord record;
  // The zone was resolved when the clock was made, so an empty name here
  // means the system default (/etc/localtime), never a later TZ.
  KL_GetTimeZoneRecord(zone.empty() ? ":/etc/localtime" : zone.c_str(), year, &record);
  if (records.size() > 512) records.clear();
  records[year] = record;
  return record;
}

std::atomic<Clock*> g_clock{nullptr};
std::atomic<DWORD> g_clock_owner{0};

SystemClock& DefaultClock() {
  static SystemClock* clock = new SystemClock();  // lives for the whole process
  return *clock;
}

}  // namespace clock_detail

SystemClock::SystemClock() {
  if (const char* tz = std::getenv("TZ")) zone_ = tz;
}

uint64_t SystemClock::MonotonicMs() {
  return clock_detail::ReadClockNs(CLOCK_MONOTONIC) / 1'000'000u;
}

uint64_t SystemClock::Monotonic100ns() { return clock_detail::ReadClockNs(CLOCK_MONOTONIC) / 100u; }

int64_t SystemClock::UtcNowMs() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

KL_TimeZoneRecord SystemClock::ZoneRecord(int year) {
  return clock_detail::RecordFor(zone_, year, mutex_, records_);
}

VirtualClock::VirtualClock() = default;

uint64_t VirtualClock::MonotonicMs() {
  std::lock_guard<std::mutex> lock(mutex_);
  return ticks_;
}

uint64_t VirtualClock::Monotonic100ns() {
  std::lock_guard<std::mutex> lock(mutex_);
  return ticks_ * 10'000u;
}

int64_t VirtualClock::UtcNowMs() {
  std::lock_guard<std::mutex> lock(mutex_);
  return utc_ms_;
}

KL_TimeZoneRecord VirtualClock::ZoneRecord(int year) {
  std::string zone;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = records_.find(year);
    if (it != records_.end()) return it->second;
    zone = zone_;
  }
  KL_TimeZoneRecord record;
  KL_GetTimeZoneRecord(zone.c_str(), year, &record);
  std::lock_guard<std::mutex> lock(mutex_);
  if (zone == zone_) records_[year] = record;
  return record;
}

void VirtualClock::Advance(uint64_t ms) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ticks_ += ms;
    utc_ms_ += static_cast<int64_t>(ms);
  }
  thread_detail::NotifyClockMoved();
}

void VirtualClock::SetUtcNow(int64_t utc_ms) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    utc_ms_ = utc_ms;
  }
  thread_detail::NotifyClockMoved();
}

bool VirtualClock::SetLocalZone(const std::string& zone) {
  const std::string spec = zone.empty() ? "UTC0" : zone;
  KL_TimeZoneRecord probe;
  if (!KL_GetTimeZoneRecord(spec.c_str(), 2025, &probe)) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  zone_ = spec;
  records_.clear();
  return true;
}

Clock& CurrentClock() {
  Clock* clock = clock_detail::g_clock.load(std::memory_order_acquire);
  return clock ? *clock : clock_detail::DefaultClock();
}

void SetClock(Clock* clock) {
  clock_detail::g_clock_owner.store(clock ? GetCurrentThreadId() : 0, std::memory_order_relaxed);
  clock_detail::g_clock.store(clock, std::memory_order_release);
  thread_detail::NotifyClockMoved();
}

DWORD ClockOwnerThread() {
  if (!dynamic_cast<VirtualClock*>(&CurrentClock())) return 0;
  return clock_detail::g_clock_owner.load(std::memory_order_relaxed);
}

}  // namespace plat
