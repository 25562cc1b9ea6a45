// The timers of the XFA engine: thread timers without a window whose one
// procedure finds the timer's record in a process-wide list and runs the
// record's handler. A record lives from Start to Stop.
#ifndef SHELL_XFA_CREADER_XFATIMERHOST_H_
#define SHELL_XFA_CREADER_XFATIMERHOST_H_

#include <cstdint>

#include "platform/system/win_types.h"
#include "xfa/widgets/library/cywl_app.h"

// One running timer: the window system's id and the handler to run, which
// receives the record itself.
struct CReader_XFATimerRecord {
  UINT_PTR timer_id = 0;
  IYWL_Timer* handler = nullptr;
};

class CReader_XFATimerHost : public IYWL_TimerMgr {
 public:
  // Starts a periodic timer of interval_ms for the handler (borrowed: it
  // must stay until Stop) and writes its record to handle. 0 when started,
  // -1 for a null handler or handle or when no timer could be made.
  KL_INT32 Start(IYWL_Timer* timer, KL_UINT32 interval_ms, void** handle) override;
  // Stops the timer of a record that Start gave and frees the record. -1
  // for null or a record that is not running (already stopped, or never
  // started here): such a record is neither read nor freed.
  KL_INT32 Stop(void* handle) override;

  // The records running now, for tests.
  static int32_t GetRunningCount();
};

#endif  // SHELL_XFA_CREADER_XFATIMERHOST_H_
