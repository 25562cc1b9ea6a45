// The suite of the form tests whose appearances hold text: the graphics
// engine running over the pinned font set, made once per process before
// the suite starts. A test skips, with the reason, where the set cannot be
// made; a fixture that sets up more calls PinnedFontSuite::SetUp first and
// returns when IsSkipped().
#ifndef FORMS_TESTS_PINNED_FONT_SUITE_H_
#define FORMS_TESTS_PINNED_FONT_SUITE_H_

#include <gtest/gtest.h>

#include "pdf/graphics/tests/fonts_test_util.h"
#include "pdf/page/tests/font_test_util.h"

namespace forms_test {

class PinnedFontSuite : public font_test::FontSuite {
 protected:
  static void SetUpTestSuite() {
    fonts_test::PinnedFonts::Get();
    FontSuite::SetUpTestSuite();
  }
  void SetUp() override {
    if (!fonts_test::PinnedFonts::Get().ready())
      GTEST_SKIP() << fonts_test::PinnedFonts::Get().error();
  }
};

}  // namespace forms_test

#endif  // FORMS_TESTS_PINNED_FONT_SUITE_H_
