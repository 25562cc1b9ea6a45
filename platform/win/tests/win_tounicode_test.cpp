// The characters of keys on the layer's US layout, as the panels that
// translate Alt keys for mnemonics read them.
#include <gtest/gtest.h>

#include <string>

#include "platform/win/win_input.h"

namespace {

enum Mods : unsigned { kNone = 0, kShift = 1, kCtrl = 2, kAlt = 4, kCaps = 8 };

std::u16string Chars(UINT vk, unsigned mods) {
  BYTE state[256] = {};
  if (mods & kShift) state[VK_SHIFT] = 0x80;
  if (mods & kCtrl) state[VK_CONTROL] = 0x80;
  if (mods & kAlt) state[VK_MENU] = 0x80;
  if (mods & kCaps) state[VK_CAPITAL] = 1;
  WCHAR buffer[4] = {};
  const int n = ToUnicodeEx(vk, 0, state, buffer, 4, 0, GetKeyboardLayout(0));
  return n > 0 ? std::u16string(buffer, buffer + n) : std::u16string();
}

TEST(ToUnicodeExTest, UsLayoutCharacters) {
  struct Case {
    UINT vk;
    unsigned mods;
    std::u16string want;
  } cases[] = {
      {'L', kNone, u"l"},        {'L', kShift, u"L"},         {'L', kAlt, u"l"},
      {'L', kCaps, u"L"},        {'L', kCaps | kShift, u"l"}, {'C', kCtrl, u"\x03"},
      {'1', kNone, u"1"},        {'1', kShift, u"!"},         {'1', kCtrl, u""},
      {VK_OEM_1, kShift, u":"},  {VK_OEM_7, kNone, u"'"},     {VK_OEM_5, kNone, u"\\"},
      {VK_NUMPAD7, kNone, u"7"}, {VK_SPACE, kNone, u" "},     {VK_TAB, kShift, u"\t"},
      {VK_F1, kNone, u""},       {VK_LEFT, kNone, u""},       {VK_SHIFT, kShift, u""},
  };
  for (const Case& c : cases) EXPECT_EQ(Chars(c.vk, c.mods), c.want) << c.vk << " " << c.mods;
}

TEST(ToUnicodeExTest, BadArgumentsGiveNothing) {
  BYTE state[256] = {};
  WCHAR buffer[2] = {u'x', 0};
  EXPECT_EQ(ToUnicodeEx('A', 0, nullptr, buffer, 2, 0, nullptr), 0);
  EXPECT_EQ(ToUnicodeEx('A', 0, state, buffer, 0, 0, nullptr), 0);
  EXPECT_EQ(buffer[0], u'x');
  EXPECT_EQ(ToUnicodeEx(300, 0, state, buffer, 2, 0, nullptr), 0);
}

}  // namespace
