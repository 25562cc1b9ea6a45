#include "platform/system/certificate_store_folder.h"

#include <mutex>

namespace {

struct Folder {
  std::mutex mutex;
  std::string path;
};

// Never destroyed: a thread may still open the store while the process ends.
Folder& TheFolder() {
  static auto* folder = new Folder;
  return *folder;
}

}  // namespace

void plat::SetCertificateStoreFolder(const std::string& folder) {
  std::lock_guard<std::mutex> lock(TheFolder().mutex);
  TheFolder().path = folder;
}

std::string plat::GetCertificateStoreFolder() {
  std::lock_guard<std::mutex> lock(TheFolder().mutex);
  return TheFolder().path;
}
