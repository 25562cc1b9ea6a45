// The process's media driver: an installed one, else GStreamer.
#include "platform/media/media_driver.h"

#include <atomic>
#include <mutex>

namespace plat {
namespace {

std::atomic<MediaDriver*> g_installed{nullptr};

MediaDriver& DefaultDriver() {
  static std::unique_ptr<MediaDriver> driver = CreateGstMediaDriver(GstMediaOptions{});
  return *driver;
}

}  // namespace

MediaDriver& GetMediaDriver() {
  if (MediaDriver* d = g_installed.load()) return *d;
  return DefaultDriver();
}

void SetMediaDriver(MediaDriver* driver) { g_installed.store(driver); }

}  // namespace plat
