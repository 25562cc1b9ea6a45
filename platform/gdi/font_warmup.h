// The system font configuration loaded beside the program's start.
#ifndef PLATFORM_GDI_FONT_WARMUP_H_
#define PLATFORM_GDI_FONT_WARMUP_H_

#include <span>
#include <string_view>

#include "platform/system/win_types.h"

namespace plat {

// A font the program realises early: its face name (as a LOGFONTW has it),
// weight (0 and FW_NORMAL ask the same) and slant.
struct WarmUpFont {
  std::u16string_view face;
  LONG weight = 400;
  bool italic = false;
};

// While one lives, fontconfig reads its configuration and font caches on a
// thread of its own; the layer's first font lookup waits for that load
// instead of making a second one. Make it once the process locale is set
// (fontconfig parses numbers through it) and before the first text is
// measured. After the load the same thread asks fontconfig for each of
// `first_fonts`, in their order, and for the fallback sort when
// `fallback_sort`, as realising them would; a realising that comes first
// asks for itself, one that comes later finds the same answer kept. The
// answers are kept until ResetFontMapper. The destructor waits for the
// thread. Never fails: without a thread the first lookup loads the
// configuration itself, as it would without a warm-up.
class FontconfigWarmUp {
 public:
  explicit FontconfigWarmUp(std::span<const WarmUpFont> first_fonts = {},
                            bool fallback_sort = false);
  ~FontconfigWarmUp();
  FontconfigWarmUp(const FontconfigWarmUp&) = delete;
  FontconfigWarmUp& operator=(const FontconfigWarmUp&) = delete;
};

}  // namespace plat

#endif  // PLATFORM_GDI_FONT_WARMUP_H_
