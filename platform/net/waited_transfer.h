// The whole-transfer limit of the downloads a user waits for: those that
// run on the interface thread and have no stop road, so that until they end
// the window neither paints nor takes input. The receive limit alone does
// not end them: a server that sends a byte every few seconds restarts it
// each time, and could hold the window for hours.
#ifndef PLATFORM_NET_WAITED_TRANSFER_H_
#define PLATFORM_NET_WAITED_TRANSFER_H_

#include "platform/system/win_types.h"

namespace plat::net {

// Ten minutes: a document of a hundred megabytes comes in well within it at
// two megabits a second, and no one waits longer at a window that has
// stopped answering.
inline constexpr DWORD kWaitedTransferLimitMs = 10 * 60 * 1000;

// The limit the waited downloads give their sessions: kWaitedTransferLimitMs
// unless SetWaitedTransferLimit changed it. Any thread; never fails.
DWORD WaitedTransferLimit();
// Changes the limit for the whole process (a test lowers it); 0 restores
// kWaitedTransferLimitMs. Any thread; never fails.
void SetWaitedTransferLimit(DWORD limit_ms);

}  // namespace plat::net

#endif  // PLATFORM_NET_WAITED_TRANSFER_H_
