// The form's scripts on the real engine: keystroke, validate, format and
// calculate scripts through the script-runtime classes.
#include <gtest/gtest.h>

#include "forms/tests/form_test_support.h"
#include "js/engine/js_engine_runtime.h"

namespace {

using forms_test::FormSetup;
using forms_test::Utf8;

class InterFormEngineTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(JSEngine_Initialize()); }
  static void TearDownTestSuite() { JSEngine_Terminate(); }

  FormSetup setup{"engine.pdf", true};
};

TEST_F(InterFormEngineTest, ScriptsGiveTheValuesAndTextsTheySay) {
  ASSERT_TRUE(setup.document);
  setup.LoadPages();
  CPDF_Field* text = setup.Field("t");
  ASSERT_NE(text, nullptr);

  // Validate upper-cases; calculate sets the total.
  ASSERT_TRUE(text->SetValue(u"abc", true));
  EXPECT_EQ(setup.Value("t"), "ABC");
  EXPECT_EQ(setup.Value("total"), "42");
  bool formatted = false;
  EXPECT_EQ(Utf8(setup.form->GetFormattedValue(text, 0, formatted)), "#ABC");
  EXPECT_TRUE(formatted);

  // A committed value with a digit is refused by the keystroke script.
  EXPECT_FALSE(text->SetValue(u"a1", true));
  EXPECT_EQ(setup.Value("t"), "ABC");

  // A field without format script is shown as it is.
  EXPECT_EQ(Utf8(setup.form->GetFormattedValue(setup.Field("total"), 0, formatted)), "42");
  EXPECT_FALSE(formatted);
}

}  // namespace
