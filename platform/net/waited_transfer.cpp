#include "platform/net/waited_transfer.h"

#include <atomic>

namespace plat::net {

namespace waited_transfer_imp {
std::atomic<DWORD> g_limit_ms{kWaitedTransferLimitMs};
}  // namespace waited_transfer_imp

DWORD WaitedTransferLimit() { return waited_transfer_imp::g_limit_ms.load(); }

void SetWaitedTransferLimit(DWORD limit_ms) {
  waited_transfer_imp::g_limit_ms.store(limit_ms ? limit_ms : kWaitedTransferLimitMs);
}

}  // namespace plat::net
