// The system font configuration loaded beside the program's start.
#ifndef PLATFORM_GDI_FONT_WARMUP_H_
#define PLATFORM_GDI_FONT_WARMUP_H_

namespace plat {

// While one lives, fontconfig reads its configuration and font caches on a
// thread of its own; the layer's first font lookup waits for that load
// instead of making a second one. Make it once the process locale is set
// (fontconfig parses numbers through it) and before the first text is
// measured. The destructor waits for the thread. Never fails: without a
// thread the first lookup loads the configuration itself, as it would
// without a warm-up.
class FontconfigWarmUp {
 public:
  FontconfigWarmUp();
  ~FontconfigWarmUp();
  FontconfigWarmUp(const FontconfigWarmUp&) = delete;
  FontconfigWarmUp& operator=(const FontconfigWarmUp&) = delete;
};

}  // namespace plat

#endif  // PLATFORM_GDI_FONT_WARMUP_H_
