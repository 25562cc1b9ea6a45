#include "plugins/tanvikstore/net/store_transfer.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/net/winhttp_api.h"
#include "plugins/tanvikstore/net/store_download.h"

namespace store_transfer {

struct Registry {
  std::mutex mutex;
  std::vector<Store_Transfer*> running;
};

Registry& TheRegistry() {
  static Registry registry;  // the workers are joined before the module goes
  return registry;
}

}  // namespace store_transfer

Store_Transfer::~Store_Transfer() {
  auto& registry = store_transfer::TheRegistry();
  HINTERNET mine = nullptr;
  {
    std::lock_guard<std::mutex> lock(registry.mutex);
    std::erase(registry.running, this);
    if (!stopped_) mine = request_;
  }
  if (mine) WinHttpCloseHandle(mine);
}

void Store_Transfer::Start(HINTERNET request) {
  auto& registry = store_transfer::TheRegistry();
  const Store_DownloadShared& shared = Store_Downloads();
  std::lock_guard<std::mutex> lock(registry.mutex);
  request_ = request;
  registry.running.push_back(this);
  // A stop that set its flag before this lock found nothing to close.
  if (shared.stop_all.load() || (product_ > 0 && shared.cancelled_product.load() == product_))
    CloseForStop();
}

bool Store_Transfer::Stopped() const {
  std::lock_guard<std::mutex> lock(store_transfer::TheRegistry().mutex);
  return stopped_;
}

void Store_Transfer::CloseForStop() {
  if (stopped_ || !request_) return;
  // Closing does not wait for the call blocked on the request.
  WinHttpCloseHandle(request_);
  stopped_ = true;
}

void Store_StopTransfers(int32_t product) {
  auto& registry = store_transfer::TheRegistry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  for (Store_Transfer* transfer : registry.running)
    if (product == -1 || (product > 0 && transfer->product_ == product)) transfer->CloseForStop();
}
