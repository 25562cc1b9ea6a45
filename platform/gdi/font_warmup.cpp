#include "platform/gdi/font_warmup.h"

#include <fontconfig/fontconfig.h>
#include <locale.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "base/kl_threadplace.h"
#include "platform/gdi/internal/font_face.h"

namespace plat {
namespace font_warmup_detail {

std::atomic<bool> g_loading{false};
// Set while the thread still asks for the fonts it was given.
std::atomic<bool> g_preparing{false};
std::mutex g_mutex;
std::condition_variable g_loaded;
std::thread g_thread;

// Set by a reset until the layer's next lookup loads the configuration.
std::atomic<bool> g_dropped{false};
std::mutex g_reload_mutex;

// The configuration file has font folders and a cache folder: otherwise
// fontconfig's own load adds its defaults, and that load is used instead.
bool Complete(FcConfig* config) {
  FcStrList* dirs = FcConfigGetFontDirs(config);
  FcStrList* caches = FcConfigGetCacheDirs(config);
  const bool complete = dirs && caches && FcStrListNext(dirs) && FcStrListNext(caches);
  if (dirs) FcStrListDone(dirs);
  if (caches) FcStrListDone(caches);
  return complete;
}

// The configuration the environment names (FONTCONFIG_FILE, else the
// system's fonts.conf), made current. fontconfig's own first load also
// parses every configuration template of the system, to describe them, and
// that takes most of its time; this one reads only what applies. Any
// failure leaves the load to fontconfig, with its fallbacks.
void LoadConfiguration() {
  FcConfig* config = FcConfigCreate();
  bool loaded = config && FcConfigParseAndLoad(config, nullptr, FcTrue) && Complete(config) &&
                FcConfigBuildFonts(config) && FcConfigSetCurrent(config);
  // The current configuration holds a reference of its own.
  if (config) FcConfigDestroy(config);
  if (!loaded) FcInit();
}

// The thread's own locale: the character classes of the environment, as
// the display backend sets them for the program. The program's locale may
// be set while the thread runs (the warm-up starts before the backend), and
// a thread using that global locale meanwhile would race with the change.
class ThreadLocale {
 public:
  ThreadLocale() : own_(newlocale(LC_CTYPE_MASK, "", nullptr)) {
    if (!own_) own_ = newlocale(LC_ALL_MASK, "C", nullptr);
    if (own_) uselocale(own_);
  }
  ~ThreadLocale() {
    if (!own_) return;
    uselocale(LC_GLOBAL_LOCALE);
    freelocale(own_);
  }
  ThreadLocale(const ThreadLocale&) = delete;
  ThreadLocale& operator=(const ThreadLocale&) = delete;

 private:
  locale_t own_;
};

void Load(const std::vector<LOGFONTW>& fonts, bool fallback) {
  const ThreadLocale locale;
  {
    // This load is the configuration as it is now: a reset before it needs
    // no second one.
    std::lock_guard<std::mutex> lock(g_reload_mutex);
    g_dropped.store(false, std::memory_order_release);
  }
  LoadConfiguration();
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_loading.store(false, std::memory_order_release);
  }
  g_loaded.notify_all();
  if (!fonts.empty() || fallback) gdi::PrepareFonts(fonts, fallback);
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_preparing.store(false, std::memory_order_release);
  }
  g_loaded.notify_all();
}

LOGFONTW RecordOf(const WarmUpFont& font) {
  LOGFONTW lf{};
  lf.lfWeight = font.weight;
  lf.lfItalic = font.italic ? 1 : 0;
  for (size_t i = 0; i < font.face.size() && i + 1 < LF_FACESIZE; ++i)
    lf.lfFaceName[i] = font.face[i];
  return lf;
}

}  // namespace font_warmup_detail

FontconfigWarmUp::FontconfigWarmUp(std::span<const WarmUpFont> first_fonts, bool fallback_sort) {
  using namespace font_warmup_detail;
  if (g_thread.joinable()) return;
  std::vector<LOGFONTW> fonts;
  fonts.reserve(first_fonts.size());
  for (const WarmUpFont& font : first_fonts) fonts.push_back(RecordOf(font));
  g_loading.store(true, std::memory_order_release);
  g_preparing.store(true, std::memory_order_release);
  try {
    g_thread = std::thread(Load, std::move(fonts), fallback_sort);
    // The first text of the start waits for this load; left on this
    // thread's processor it would wait for this thread to block first.
    KL_MoveOffCallersProcessor(g_thread.native_handle());
  } catch (const std::system_error&) {
    g_loading.store(false, std::memory_order_release);
    g_preparing.store(false, std::memory_order_release);
  }
}

FontconfigWarmUp::~FontconfigWarmUp() {
  if (font_warmup_detail::g_thread.joinable()) font_warmup_detail::g_thread.join();
}

namespace gdi {

void AwaitFontconfigWarmUp() {
  using namespace font_warmup_detail;
  if (!g_loading.load(std::memory_order_acquire)) return;
  std::unique_lock<std::mutex> lock(g_mutex);
  g_loaded.wait(lock, [] { return !g_loading.load(std::memory_order_acquire); });
}

void AwaitFontconfigWarmUpEnd() {
  using namespace font_warmup_detail;
  if (!g_preparing.load(std::memory_order_acquire)) return;
  std::unique_lock<std::mutex> lock(g_mutex);
  g_loaded.wait(lock, [] { return !g_preparing.load(std::memory_order_acquire); });
}

void AwaitFontconfig() {
  using namespace font_warmup_detail;
  AwaitFontconfigWarmUp();
  if (!g_dropped.load(std::memory_order_acquire)) return;
  std::lock_guard<std::mutex> lock(g_reload_mutex);
  if (g_dropped.exchange(false, std::memory_order_acq_rel)) LoadConfiguration();
}

void DropFontconfig() {
  using namespace font_warmup_detail;
  std::lock_guard<std::mutex> lock(g_reload_mutex);
  FcConfigSetCurrent(nullptr);
  g_dropped.store(true, std::memory_order_release);
}

}  // namespace gdi
}  // namespace plat
