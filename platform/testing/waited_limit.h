// plat::test::WaitedLimit: lowers the whole-transfer limit of the downloads
// a user waits for (platform/net/waited_transfer.h) for one test, so a
// server that never finishes fails the download in a second, not minutes.
#ifndef PLATFORM_TESTING_WAITED_LIMIT_H_
#define PLATFORM_TESTING_WAITED_LIMIT_H_

#include "platform/net/waited_transfer.h"

namespace plat::test {

class WaitedLimit {
 public:
  explicit WaitedLimit(DWORD limit_ms) { plat::net::SetWaitedTransferLimit(limit_ms); }
  ~WaitedLimit() { plat::net::SetWaitedTransferLimit(0); }
  WaitedLimit(const WaitedLimit&) = delete;
  WaitedLimit& operator=(const WaitedLimit&) = delete;
};

}  // namespace plat::test

#endif  // PLATFORM_TESTING_WAITED_LIMIT_H_
