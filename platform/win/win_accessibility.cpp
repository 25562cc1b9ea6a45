#include "platform/win/win_accessibility.h"

#include <cstdio>
#include <deque>
#include <mutex>
#include <string_view>

#include "platform/system/win_constants.h"

namespace plat {
namespace accessibility_detail {

struct EventLog {
  std::mutex mutex;
  std::deque<AccessibilityEvent> entries;
};

EventLog& TheLog() {
  static EventLog* log = new EventLog();  // never destroyed: windows may notify during exit
  return *log;
}

struct EventName {
  DWORD value;
  std::string_view name;
};

#define PLAT_EVENT_NAME_ROW(name, value) EventName{value, #name},
constexpr EventName kEventNames[] = {PLAT_ACCESSIBILITY_EVENTS(PLAT_EVENT_NAME_ROW)};
#undef PLAT_EVENT_NAME_ROW

}  // namespace accessibility_detail

std::vector<AccessibilityEvent> AccessibilityEventLog() {
  auto& log = accessibility_detail::TheLog();
  std::lock_guard<std::mutex> lock(log.mutex);
  return {log.entries.begin(), log.entries.end()};
}

void ClearAccessibilityEventLog() {
  auto& log = accessibility_detail::TheLog();
  std::lock_guard<std::mutex> lock(log.mutex);
  log.entries.clear();
}

std::string AccessibilityEventName(DWORD event) {
  for (const auto& row : accessibility_detail::kEventNames) {
    if (row.value == event) return std::string(row.name);
  }
  char text[16];
  std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(event));
  return text;
}

}  // namespace plat

void NotifyWinEvent(DWORD event, HWND window, LONG object_id, LONG child_id) {
  auto& log = plat::accessibility_detail::TheLog();
  std::lock_guard<std::mutex> lock(log.mutex);
  if (log.entries.size() == plat::kAccessibilityEventLogSize) log.entries.pop_front();
  log.entries.push_back({event, window, object_id, child_id});
}
