// Accessibility events: NotifyWinEvent records each event in a log that the
// test session reads. Nothing listens to events (no hook can be installed),
// so recording is all a notification does.
#ifndef PLATFORM_WIN_WIN_ACCESSIBILITY_H_
#define PLATFORM_WIN_WIN_ACCESSIBILITY_H_

#include <cstddef>
#include <string>
#include <vector>

#include "platform/system/win_fwd.h"
#include "platform/system/win_types.h"

extern "C" {
// Appends {event, window, object, child} to the log. Never fails.
void NotifyWinEvent(DWORD event, HWND window, LONG object_id, LONG child_id);
}

namespace plat {

struct AccessibilityEvent {
  DWORD event = 0;
  HWND window = nullptr;
  LONG object_id = 0;
  LONG child_id = 0;
  bool operator==(const AccessibilityEvent&) const = default;
};

// The log keeps the most recent entries only.
inline constexpr size_t kAccessibilityEventLogSize = 10'000;

// The log, oldest first.
std::vector<AccessibilityEvent> AccessibilityEventLog();
void ClearAccessibilityEventLog();
// "EVENT_OBJECT_LOCATIONCHANGE", or the value in hexadecimal for a value
// without a name.
std::string AccessibilityEventName(DWORD event);

}  // namespace plat

#endif  // PLATFORM_WIN_WIN_ACCESSIBILITY_H_
