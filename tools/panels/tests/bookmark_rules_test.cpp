// The shortcut text of the bookmark's context-menu item.
#include <gtest/gtest.h>

#include <string>

#include "tools/panels/bookmarks/creader_bookmarkpanel.h"

namespace bookmark_rules_test {
namespace {

TEST(BookmarkRules, AcceleratorTextJoinsTheModifiersAndTheKey) {
  struct Case {
    int ctrl, shift, alt, key;
    const char16_t* text;
  };
  const Case cases[] = {
      {1, 0, 0, 'B', u"Ctrl+B"},  {1, 1, 0, 'B', u"Ctrl+Shift+B"},
      {0, 1, 0, 'K', u"Shift+K"}, {0, 1, 1, 'K', u"Shift+Alt+K"},
      {0, 0, 1, 'K', u"Alt+K"},   {1, 1, 1, 'Z', u"Ctrl+Shift+Alt+Z"},
      {0, 0, 0, 'Q', u"Q"},
  };
  for (const Case& c : cases) {
    const CKL_WideString text = Reader_BookmarkAcceleratorText(c.ctrl, c.shift, c.alt, c.key);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(text)), std::u16string(c.text));
  }
}

}  // namespace
}  // namespace bookmark_rules_test
