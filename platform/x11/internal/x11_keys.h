// Keys of the X server in the layer's terms: the virtual-key code of a
// keysym and the set-1 scan code of an evdev key code.
#ifndef PLATFORM_X11_INTERNAL_X11_KEYS_H_
#define PLATFORM_X11_INTERNAL_X11_KEYS_H_

#include <cstdint>

namespace plat::x11 {

// The VK of an X keysym; 0 for keysyms without one. Letters and digits map
// by their keysym (the layout decides, as on Windows): 'a' and 'A' give 'A'.
unsigned VkOfKeysym(unsigned long keysym);

struct ScanCode {
  unsigned code = 0;
  bool extended = false;
};
// The scan code and extended flag of an X key code on the evdev driver
// (key code − 8 is the Linux key number); {0, false} for unknown keys.
ScanCode ScanOfKeycode(unsigned keycode);

}  // namespace plat::x11

#endif  // PLATFORM_X11_INTERNAL_X11_KEYS_H_
