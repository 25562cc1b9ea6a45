#include "shell/xfa/creader_xfatimerhost.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/win/win.h"

namespace xfa_timerhost {

// Only the user-interface thread starts, stops and runs these timers, so
// the list needs no lock.
std::vector<std::unique_ptr<CReader_XFATimerRecord>>& Records() {
  static std::vector<std::unique_ptr<CReader_XFATimerRecord>> records;
  return records;
}

void OnTimer(HWND /*window*/, UINT /*message*/, UINT_PTR id, DWORD /*time*/) {
  for (const auto& record : Records()) {
    if (record->timer_id != id) continue;
    // The handler may stop its own timer, which ends the record.
    record->handler->Run(record.get());
    return;
  }
}

}  // namespace xfa_timerhost

KL_INT32 CReader_XFATimerHost::Start(IYWL_Timer* timer, KL_UINT32 interval_ms, void** handle) {
  if (!timer || !handle) return -1;
  const UINT_PTR id = ::SetTimer(nullptr, 0, interval_ms, xfa_timerhost::OnTimer);
  if (id == 0) return -1;
  auto record = std::make_unique<CReader_XFATimerRecord>(CReader_XFATimerRecord{id, timer});
  *handle = record.get();
  xfa_timerhost::Records().push_back(std::move(record));
  return 0;
}

KL_INT32 CReader_XFATimerHost::Stop(void* handle) {
  auto& records = xfa_timerhost::Records();
  // The record is looked up by address before anything in it is read, so a
  // handle that was stopped before is never touched again.
  auto it = std::find_if(records.begin(), records.end(),
                         [handle](const auto& record) { return record.get() == handle; });
  if (!handle || it == records.end()) return -1;
  ::KillTimer(nullptr, (*it)->timer_id);
  records.erase(it);
  return 0;
}

int32_t CReader_XFATimerHost::GetRunningCount() {
  return static_cast<int32_t>(xfa_timerhost::Records().size());
}
