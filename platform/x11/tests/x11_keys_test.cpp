// The key tables without a server: keysyms to virtual keys, evdev key codes
// to scan codes.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "platform/x11/internal/x11_keys.h"

namespace {

TEST(X11Keys, KeysymsMapToVirtualKeys) {
  static constexpr struct {
    unsigned long keysym;
    unsigned vk;
  } kCases[] = {
      {XK_a, 'A'},           {XK_Z, 'Z'},
      {XK_0, '0'},           {XK_exclam, '1'},
      {XK_F1, 0x70},         {XK_F24, 0x87},
      {XK_KP_0, 0x60},       {XK_KP_9, 0x69},
      {XK_KP_Add, 107},      {XK_KP_Subtract, 109},
      {XK_KP_Decimal, 0x6E}, {XK_KP_Home, 0x24},
      {XK_KP_Enter, 0x0D},   {XK_Menu, 0x5D},
      {XK_Pause, 0x13},      {XK_Print, 0x2C},
      {XK_Super_L, 0x5B},    {XK_Super_R, 0x5C},
      {XK_semicolon, 0xBA},  {XK_apostrophe, 0xDE},
      {XK_Control_R, 0x11},  {XK_ISO_Left_Tab, 0x09},
      {XK_eacute, 0},        {0x1003042, 0},
  };
  for (const auto& c : kCases) EXPECT_EQ(plat::x11::VkOfKeysym(c.keysym), c.vk) << c.keysym;
}

TEST(X11Keys, KeyCodesMapToScanCodesWithTheExtendedFlag) {
  static constexpr struct {
    unsigned keycode;
    unsigned scan;
    bool extended;
  } kCases[] = {
      {9, 0x01, false},    // Escape
      {38, 0x1E, false},   // A
      {96, 0x58, false},   // F12
      {104, 0x1C, true},   // keypad Enter
      {105, 0x1D, true},   // right Ctrl
      {106, 0x35, true},   // keypad /
      {108, 0x38, true},   // right Alt
      {110, 0x47, true},   // Home
      {119, 0x53, true},   // Delete
      {127, 0x45, false},  // Pause
      {133, 0x5B, true},   // left Super
      {135, 0x5D, true},   // Menu
      {3, 0, false},       // below the evdev range
      {255, 0, false},     // unknown
  };
  for (const auto& c : kCases) {
    const plat::x11::ScanCode s = plat::x11::ScanOfKeycode(c.keycode);
    EXPECT_EQ(s.code, c.scan) << c.keycode;
    EXPECT_EQ(s.extended, c.extended) << c.keycode;
  }
}

}  // namespace
