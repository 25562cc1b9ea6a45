#include "platform/gdi/font_warmup.h"

#include <fontconfig/fontconfig.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/gdi/internal/font_face.h"

namespace plat {
namespace font_warmup_detail {

std::atomic<bool> g_loading{false};
std::mutex g_mutex;
std::condition_variable g_loaded;
std::thread g_thread;

void Load() {
  FcInit();
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_loading.store(false, std::memory_order_release);
  }
  g_loaded.notify_all();
}

}  // namespace font_warmup_detail

FontconfigWarmUp::FontconfigWarmUp() {
  using namespace font_warmup_detail;
  if (g_thread.joinable()) return;
  g_loading.store(true, std::memory_order_release);
  try {
    g_thread = std::thread(Load);
  } catch (const std::system_error&) {
    g_loading.store(false, std::memory_order_release);
  }
}

FontconfigWarmUp::~FontconfigWarmUp() {
  if (font_warmup_detail::g_thread.joinable()) font_warmup_detail::g_thread.join();
}

namespace gdi {

void AwaitFontconfig() {
  using namespace font_warmup_detail;
  if (!g_loading.load(std::memory_order_acquire)) return;
  std::unique_lock<std::mutex> lock(g_mutex);
  g_loaded.wait(lock, [] { return !g_loading.load(std::memory_order_acquire); });
}

}  // namespace gdi
}  // namespace plat
