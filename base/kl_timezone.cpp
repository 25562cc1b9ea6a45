#include "base/kl_timezone.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace timezone_detail {

constexpr KL_INT64 kSecondsPerDay = 86400;

struct LocalType {
  KL_INT32 offset = 0;  // seconds east of UTC
  bool is_dst = false;
  std::string abbreviation;
};

// One date form of a POSIX rule: Mm.w.d, Jn (1-365, no leap day) or n
// (0-365), and the local time of the change in seconds.
struct RuleDate {
  enum Kind { kMonthWeekDay, kJulianNoLeap, kJulianZero } kind = kMonthWeekDay;
  int month = 0, week = 0, weekday = 0, day = 0;
  KL_INT32 time = 7200;
};

struct PosixRule {
  LocalType standard;
  LocalType daylight;
  bool has_daylight = false;
  RuleDate start, end;  // to daylight time, back to standard time
};

struct Transition {
  KL_INT64 at;  // UTC seconds
  int type;     // index into ZoneData::types
};

struct ZoneData {
  std::vector<LocalType> types;
  std::vector<Transition> transitions;
  bool has_rule = false;
  PosixRule rule;
};

KL_INT64 YearStart(KL_INT64 year) { return KL_DaysFromCivil(year, 1, 1) * kSecondsPerDay; }

// ---------------------------------------------------------------------------
// POSIX TZ rules.

class RuleParser {
 public:
  explicit RuleParser(const std::string& text) : s_(text) {}

  bool Parse(PosixRule* rule) {
    if (!Name(&rule->standard.abbreviation)) return false;
    KL_INT32 offset;
    if (!Offset(&offset)) return false;
    rule->standard.offset = -offset;  // POSIX counts west of UTC
    if (AtEnd()) return true;
    if (!Name(&rule->daylight.abbreviation)) return false;
    rule->has_daylight = true;
    rule->daylight.is_dst = true;
    rule->daylight.offset = rule->standard.offset + 3600;
    if (!AtEnd() && Peek() != ',') {
      if (!Offset(&offset)) return false;
      rule->daylight.offset = -offset;
    }
    if (AtEnd()) {  // no dates: the C library's default (US) rules
      rule->start = {RuleDate::kMonthWeekDay, 3, 2, 0, 0, 7200};
      rule->end = {RuleDate::kMonthWeekDay, 11, 1, 0, 0, 7200};
      return true;
    }
    if (Get() != ',' || !Date(&rule->start) || Get() != ',' || !Date(&rule->end)) return false;
    return AtEnd();
  }

 private:
  bool AtEnd() const { return pos_ >= s_.size(); }
  char Peek() const { return AtEnd() ? '\0' : s_[pos_]; }
  char Get() { return AtEnd() ? '\0' : s_[pos_++]; }

  bool Name(std::string* name) {
    if (Peek() == '<') {
      ++pos_;
      const size_t close = s_.find('>', pos_);
      if (close == std::string::npos) return false;
      *name = s_.substr(pos_, close - pos_);
      pos_ = close + 1;
      return name->size() >= 3;
    }
    const size_t begin = pos_;
    while (!AtEnd() && ((Peek() >= 'A' && Peek() <= 'Z') || (Peek() >= 'a' && Peek() <= 'z'))) {
      ++pos_;
    }
    *name = s_.substr(begin, pos_ - begin);
    return name->size() >= 3;
  }

  bool Number(int* value, int max_digits) {
    int digits = 0;
    *value = 0;
    while (!AtEnd() && Peek() >= '0' && Peek() <= '9' && digits < max_digits) {
      *value = *value * 10 + (Get() - '0');
      ++digits;
    }
    return digits > 0;
  }

  // [+-]hh[:mm[:ss]] in seconds.
  bool Offset(KL_INT32* seconds) {
    int sign = 1;
    if (Peek() == '+' || Peek() == '-') sign = Get() == '-' ? -1 : 1;
    int h, m = 0, sec = 0;
    if (!Number(&h, 3)) return false;
    if (Peek() == ':') {
      ++pos_;
      if (!Number(&m, 2)) return false;
      if (Peek() == ':') {
        ++pos_;
        if (!Number(&sec, 2)) return false;
      }
    }
    *seconds = sign * (h * 3600 + m * 60 + sec);
    return true;
  }

  bool Date(RuleDate* date) {
    if (Peek() == 'M') {
      ++pos_;
      date->kind = RuleDate::kMonthWeekDay;
      if (!Number(&date->month, 2) || Get() != '.' || !Number(&date->week, 1) || Get() != '.' ||
          !Number(&date->weekday, 1)) {
        return false;
      }
      if (date->month < 1 || date->month > 12 || date->week < 1 || date->week > 5 ||
          date->weekday > 6) {
        return false;
      }
    } else if (Peek() == 'J') {
      ++pos_;
      date->kind = RuleDate::kJulianNoLeap;
      if (!Number(&date->day, 3) || date->day < 1 || date->day > 365) return false;
    } else {
      date->kind = RuleDate::kJulianZero;
      if (!Number(&date->day, 3) || date->day > 365) return false;
    }
    date->time = 7200;
    if (Peek() == '/') {
      ++pos_;
      if (!Offset(&date->time)) return false;
    }
    return true;
  }

  const std::string& s_;
  size_t pos_ = 0;
};

bool IsLeap(KL_INT64 y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(KL_INT64 y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Weekday of days since 1970-01-01 (a Thursday), 0 = Sunday.
int WeekdayOfDays(KL_INT64 days) {
  const KL_INT64 w = (days + 4) % 7;
  return static_cast<int>(w < 0 ? w + 7 : w);
}

// The local-time second of the year's rule date, counted from the year's
// start as if it were UTC.
KL_INT64 RuleLocalSeconds(const RuleDate& date, KL_INT64 year) {
  KL_INT64 days;
  switch (date.kind) {
    case RuleDate::kJulianNoLeap:
      days = KL_DaysFromCivil(year, 1, 1) + date.day - 1;
      if (IsLeap(year) && date.day >= 60) ++days;
      break;
    case RuleDate::kJulianZero:
      days = KL_DaysFromCivil(year, 1, 1) + date.day;
      break;
    default: {
      const KL_INT64 first = KL_DaysFromCivil(year, date.month, 1);
      int day = 1 + (date.weekday - WeekdayOfDays(first) + 7) % 7 + (date.week - 1) * 7;
      while (day > DaysInMonth(year, date.month)) day -= 7;
      days = first + day - 1;
      break;
    }
  }
  return days * kSecondsPerDay + date.time;
}

// The rule's two changes in a year, in UTC seconds, with the type each
// starts (0 standard, 1 daylight; rule types follow the file's own types).
void RuleTransitions(const PosixRule& rule, KL_INT64 year, int standard_type, int daylight_type,
                     std::vector<Transition>* out) {
  if (!rule.has_daylight) return;
  const KL_INT64 start = RuleLocalSeconds(rule.start, year) - rule.standard.offset;
  const KL_INT64 end = RuleLocalSeconds(rule.end, year) - rule.daylight.offset;
  Transition a{start, daylight_type};
  Transition b{end, standard_type};
  if (a.at <= b.at) {
    out->push_back(a);
    out->push_back(b);
  } else {
    out->push_back(b);
    out->push_back(a);
  }
}

// ---------------------------------------------------------------------------
// TZif files.

KL_INT64 ReadBE(const unsigned char* p, int n) {
  KL_UINT64 v = 0;
  for (int i = 0; i < n; ++i) v = v << 8 | p[i];
  if (n == 4) return static_cast<KL_INT32>(static_cast<KL_UINT32>(v));
  return static_cast<KL_INT64>(v);
}

bool ReadFile(const std::string& path, std::string* data) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buf[8192];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof(buf));
    if (n < 0) {
      close(fd);
      return false;
    }
    if (n == 0) break;
    data->append(buf, static_cast<size_t>(n));
    if (data->size() > (1 << 20)) break;  // no real zone file is this large
  }
  close(fd);
  return true;
}

bool ParseTzif(const std::string& data, ZoneData* zone) {
  const auto* p = reinterpret_cast<const unsigned char*>(data.data());
  size_t size = data.size();
  if (size < 44 || std::memcmp(p, "TZif", 4) != 0) return false;
  const bool v2 = p[4] >= '2';
  auto counts = [](const unsigned char* h, KL_INT64 c[6]) {
    for (int i = 0; i < 6; ++i) c[i] = ReadBE(h + 20 + 4 * i, 4);
  };
  KL_INT64 c[6];  // isutcnt, isstdcnt, leapcnt, timecnt, typecnt, charcnt
  counts(p, c);
  for (KL_INT64 v : c) {
    if (v < 0 || v > 100000) return false;
  }
  int time_size = 4;
  size_t block = 44;
  auto block_size = [&](int ts) {
    return static_cast<size_t>(c[3] * ts + c[3] + c[4] * 6 + c[5] + c[2] * (ts + 4) + c[1] + c[0]);
  };
  if (v2) {
    const size_t skip = 44 + block_size(4);
    if (skip + 44 > size || std::memcmp(p + skip, "TZif", 4) != 0) return false;
    counts(p + skip, c);
    for (KL_INT64 v : c) {
      if (v < 0 || v > 100000) return false;
    }
    time_size = 8;
    block = skip + 44;
  }
  if (block + block_size(time_size) > size) return false;
  const unsigned char* q = p + block;
  const KL_INT64 timecnt = c[3], typecnt = c[4], charcnt = c[5];
  if (typecnt == 0) return false;
  const unsigned char* times = q;
  const unsigned char* indices = times + timecnt * time_size;
  const unsigned char* types = indices + timecnt;
  const unsigned char* chars = types + typecnt * 6;
  for (KL_INT64 i = 0; i < typecnt; ++i) {
    LocalType t;
    t.offset = static_cast<KL_INT32>(ReadBE(types + 6 * i, 4));
    t.is_dst = types[6 * i + 4] != 0;
    const int ci = types[6 * i + 5];
    if (ci < charcnt) {
      const char* s = reinterpret_cast<const char*>(chars + ci);
      t.abbreviation.assign(s, strnlen(s, static_cast<size_t>(charcnt - ci)));
    }
    zone->types.push_back(t);
  }
  for (KL_INT64 i = 0; i < timecnt; ++i) {
    const int index = indices[i];
    if (index >= typecnt) return false;
    zone->transitions.push_back({ReadBE(times + i * time_size, time_size), index});
  }
  if (v2) {
    const size_t footer = block + block_size(time_size);
    if (footer < size && p[footer] == '\n') {
      const size_t nl = data.find('\n', footer + 1);
      if (nl != std::string::npos && nl > footer + 1) {
        const std::string text = data.substr(footer + 1, nl - footer - 1);
        zone->has_rule = RuleParser(text).Parse(&zone->rule);
      }
    }
  }
  return true;
}

// Adds the footer rule's types to the zone's type list (so transitions can
// name them) and returns their indices.
void RuleTypes(ZoneData* zone, int* standard_type, int* daylight_type) {
  zone->types.push_back(zone->rule.standard);
  *standard_type = static_cast<int>(zone->types.size()) - 1;
  zone->types.push_back(zone->rule.daylight);
  *daylight_type = static_cast<int>(zone->types.size()) - 1;
}

struct LoadedZone {
  ZoneData data;
  int rule_standard = -1;
  int rule_daylight = -1;
};

std::shared_ptr<LoadedZone> LoadZone(const std::string& spec) {
  auto zone = std::make_shared<LoadedZone>();
  std::string name = spec;
  if (!name.empty() && name[0] == ':') name.erase(0, 1);
  std::string path;
  if (name.empty()) {
    path = "/etc/localtime";
  } else if (name[0] == '/') {
    path = name;
  } else if (name.find("..") == std::string::npos) {
    const char* dir = std::getenv("TZDIR");
    path = std::string(dir && *dir ? dir : "/usr/share/zoneinfo") + "/" + name;
  }
  std::string bytes;
  if (!path.empty() && ReadFile(path, &bytes) && ParseTzif(bytes, &zone->data)) {
    if (zone->data.has_rule) RuleTypes(&zone->data, &zone->rule_standard, &zone->rule_daylight);
    return zone;
  }
  // Not a file: a POSIX rule given directly.
  zone->data = ZoneData();
  if (spec.empty() || spec[0] == ':' || !RuleParser(spec).Parse(&zone->data.rule)) return nullptr;
  zone->data.has_rule = true;
  RuleTypes(&zone->data, &zone->rule_standard, &zone->rule_daylight);
  return zone;
}

std::shared_ptr<LoadedZone> CachedZone(const std::string& spec) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<LoadedZone>> cache;
  std::lock_guard<std::mutex> lock(mutex);
  auto it = cache.find(spec);
  if (it != cache.end()) return it->second;
  std::shared_ptr<LoadedZone> zone = LoadZone(spec);
  if (cache.size() < 256) cache[spec] = zone;
  return zone;
}

// The type in force at a UTC second.
const LocalType& TypeAt(const LoadedZone& zone, KL_INT64 t) {
  const ZoneData& d = zone.data;
  if (d.transitions.empty() || t >= d.transitions.back().at) {
    if (d.has_rule) {
      if (!d.rule.has_daylight) return d.types[zone.rule_standard];
      KL_INT64 y;
      int m, day;
      KL_CivilFromDays(t / kSecondsPerDay - (t % kSecondsPerDay < 0), &y, &m, &day);
      std::vector<Transition> list;
      RuleTransitions(d.rule, y - 1, zone.rule_standard, zone.rule_daylight, &list);
      RuleTransitions(d.rule, y, zone.rule_standard, zone.rule_daylight, &list);
      RuleTransitions(d.rule, y + 1, zone.rule_standard, zone.rule_daylight, &list);
      int type = zone.rule_standard;
      for (const Transition& tr : list) {
        if (tr.at <= t) type = tr.type;
      }
      return d.types[type];
    }
    if (d.transitions.empty()) return d.types[0];
    return d.types[d.transitions.back().type];
  }
  if (t < d.transitions.front().at) {
    // Before the first change: the first standard-time type, as RFC 8536.
    for (const LocalType& type : d.types) {
      if (!type.is_dst) return type;
    }
    return d.types[0];
  }
  auto it = std::upper_bound(d.transitions.begin(), d.transitions.end(), t,
                             [](KL_INT64 v, const Transition& tr) { return v < tr.at; });
  return d.types[std::prev(it)->type];
}

// The offset changes whose instants fall in [from, to).
std::vector<std::pair<KL_INT64, const LocalType*>> ChangesBetween(const LoadedZone& zone,
                                                                  KL_INT64 from, KL_INT64 to) {
  std::vector<KL_INT64> candidates;
  const ZoneData& d = zone.data;
  for (const Transition& tr : d.transitions) {
    if (tr.at >= from && tr.at < to) candidates.push_back(tr.at);
  }
  if (d.has_rule && (d.transitions.empty() || to > d.transitions.back().at)) {
    KL_INT64 y;
    int m, day;
    KL_CivilFromDays(from / kSecondsPerDay - (from % kSecondsPerDay < 0), &y, &m, &day);
    std::vector<Transition> list;
    for (KL_INT64 year = y - 1; year <= y + 1; ++year) {
      RuleTransitions(d.rule, year, zone.rule_standard, zone.rule_daylight, &list);
    }
    for (const Transition& tr : list) {
      if (tr.at >= from && tr.at < to &&
          (d.transitions.empty() || tr.at > d.transitions.back().at)) {
        candidates.push_back(tr.at);
      }
    }
  }
  std::sort(candidates.begin(), candidates.end());
  std::vector<std::pair<KL_INT64, const LocalType*>> changes;
  for (KL_INT64 at : candidates) {
    const LocalType& before = TypeAt(zone, at - 1);
    const LocalType& after = TypeAt(zone, at);
    if (before.offset != after.offset) changes.push_back({at, &after});
  }
  return changes;
}

void CopyName(const std::string& from, char (&to)[16]) {
  const size_t n = std::min(from.size(), sizeof(to) - 1);
  std::memcpy(to, from.data(), n);
  to[n] = '\0';
}

// A change instant as a yearly rule in the wall time of the given offset.
SYSTEMTIME RuleOf(KL_INT64 at, KL_INT32 offset) {
  const KL_INT64 local = at + offset;
  KL_INT64 days = local / kSecondsPerDay;
  KL_INT64 secs = local % kSecondsPerDay;
  if (secs < 0) {
    secs += kSecondsPerDay;
    --days;
  }
  KL_INT64 y;
  int m, d;
  KL_CivilFromDays(days, &y, &m, &d);
  SYSTEMTIME rule = {};
  rule.wMonth = static_cast<KL_WORD>(m);
  rule.wDayOfWeek = static_cast<KL_WORD>(WeekdayOfDays(days));
  rule.wDay = static_cast<KL_WORD>(d > DaysInMonth(y, m) - 7 ? 5 : (d - 1) / 7 + 1);
  rule.wHour = static_cast<KL_WORD>(secs / 3600);
  rule.wMinute = static_cast<KL_WORD>(secs / 60 % 60);
  rule.wSecond = static_cast<KL_WORD>(secs % 60);
  return rule;
}

}  // namespace timezone_detail

KL_INT64 KL_DaysFromCivil(KL_INT64 y, int m, int d) {
  y -= m <= 2;
  const KL_INT64 era = (y >= 0 ? y : y - 399) / 400;
  const KL_INT64 yoe = y - era * 400;
  const KL_INT64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const KL_INT64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void KL_CivilFromDays(KL_INT64 z, KL_INT64* year, int* month, int* day) {
  z += 719468;
  const KL_INT64 era = (z >= 0 ? z : z - 146096) / 146097;
  const KL_INT64 doe = z - era * 146097;
  const KL_INT64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const KL_INT64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const KL_INT64 mp = (5 * doy + 2) / 153;
  *day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  *month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  *year = yoe + era * 400 + (*month <= 2);
}

bool KL_GetTimeZoneRecord(const char* zone, int year, KL_TimeZoneRecord* record) {
  using namespace timezone_detail;
  *record = KL_TimeZoneRecord();
  CopyName("UTC", record->standard_name);
  CopyName("UTC", record->daylight_name);
  std::string spec;
  if (zone && *zone) {
    spec = zone;
  } else if (const char* tz = std::getenv("TZ"); tz && *tz) {
    spec = tz;
  }
  std::shared_ptr<LoadedZone> loaded = CachedZone(spec);
  if (!loaded) return false;
  const KL_INT64 from = YearStart(year);
  const KL_INT64 to = YearStart(static_cast<KL_INT64>(year) + 1);
  const auto changes = ChangesBetween(*loaded, from, to);
  if (changes.size() == 2) {
    // The change to the larger offset starts daylight time.
    const auto& a = changes[0];
    const auto& b = changes[1];
    const auto& to_daylight = a.second->offset > b.second->offset ? a : b;
    const auto& to_standard = a.second->offset > b.second->offset ? b : a;
    const KL_INT32 standard = to_standard.second->offset;
    const KL_INT32 daylight = to_daylight.second->offset;
    record->bias = -standard / 60;
    record->daylight_bias = -(daylight - standard) / 60;
    record->daylight_date = RuleOf(to_daylight.first, standard);
    record->standard_date = RuleOf(to_standard.first, daylight);
    CopyName(to_standard.second->abbreviation, record->standard_name);
    CopyName(to_daylight.second->abbreviation, record->daylight_name);
    return true;
  }
  // No daylight rules this year: the offset of a standard-time moment.
  const LocalType* chosen = &TypeAt(*loaded, from + 15 * kSecondsPerDay);
  const LocalType& mid = TypeAt(*loaded, from + 196 * kSecondsPerDay);
  if (chosen->is_dst && !mid.is_dst) chosen = &mid;
  if (!changes.empty()) chosen = &TypeAt(*loaded, to - 1);  // the offset the year ends with
  record->bias = -chosen->offset / 60;
  CopyName(chosen->abbreviation, record->standard_name);
  CopyName(chosen->abbreviation, record->daylight_name);
  return true;
}
