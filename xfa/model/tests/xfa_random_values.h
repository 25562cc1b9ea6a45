// Random values in the canonical text of a value type, for round trips
// through pictures.
#ifndef XFA_MODEL_TESTS_XFA_RANDOM_VALUES_H_
#define XFA_MODEL_TESTS_XFA_RANDOM_VALUES_H_

#include <cstdio>
#include <random>
#include <string>

namespace xfa_random_values {

// content is the value element: date, time, dateTime, float or text.
inline std::string Canonical(std::mt19937& random, const std::u16string& content) {
  char buffer[64];
  const int year = 1950 + static_cast<int>(random() % 120);
  const int month = 1 + static_cast<int>(random() % 12);
  const int day = 1 + static_cast<int>(random() % 28);
  const int hour = static_cast<int>(random() % 24);
  const int minute = static_cast<int>(random() % 60);
  const int second = static_cast<int>(random() % 60);
  if (content == u"date") {
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
  } else if (content == u"time") {
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", hour, minute, second);
  } else if (content == u"dateTime") {
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour,
                  minute, second);
  } else if (content == u"float") {
    std::snprintf(buffer, sizeof buffer, "%s%d.%02d", random() % 2 ? "-" : "",
                  static_cast<int>(random() % 100000), static_cast<int>(random() % 100));
  } else {
    std::snprintf(buffer, sizeof buffer, "text %u", static_cast<unsigned>(random()));
  }
  return buffer;
}

}  // namespace xfa_random_values

#endif  // XFA_MODEL_TESTS_XFA_RANDOM_VALUES_H_
