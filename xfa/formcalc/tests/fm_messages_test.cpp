// The message table, host replacements, the error sink's two formats and
// the host error value.
#include <gtest/gtest.h>

#include "xfa/formcalc/cformcalc_value.h"
#include "xfa/formcalc/fm_messages.h"
#include "xfa/formcalc/tests/fm_assembler.h"

namespace {

// Clears the host table whatever a test leaves in it.
class FormcalcMessagesTest : public testing::Test {
 protected:
  void TearDown() override {
    for (int i = 0; i < FM_MESSAGE_COUNT; ++i) FM_GetMessageTable()[i] = nullptr;
  }
};

TEST_F(FormcalcMessagesTest, EveryMessageFormatsWithItsCode) {
  // Arguments "A", "B" for texts and 7 for numbers, in placeholder order.
  const char* expected[FM_MESSAGE_COUNT] = {
      "unsupported char 'c'",
      "bad suffix on number",
      "expected identifier instead of 'A'",
      "expected 'A' instead of 'B'",
      "invalidate char 'c'",
      "'A' redefinition ",
      "invalidate token 'A'",
      "invalidate expression 'A'",
      "undefined identifier 'A'",
      "invalidate left-value 'A'",
      "compiler error",
      "can't modify the 'A' value",
      "function 'A' has not 7 parameters",
      "expected 'endif' instead of 'A'",
      "unexpected expression 'A'",
      "condition is null",
      "illegal break",
      "illegal continue",
      "expected operator 'A' instead of 'B'",
      "divide by zero",
      "A.B can not covert to object",
      "can not found container 'A'",
      "can not found property 'A'",
      "can not found method 'A'",
      "can not found const 'A'",
      "can not direct assign value to object",
      "invalidate instruction",
      "expected number instead of 'A'",
      "validate access index 'A' out of array",
      "can not assign to A",
      "can not found 'A' function",
      "'A' doesn't a array",
      "out of range of 'A' array",
      "'A' operator can not support array calculate",
      "'A' function's 7 argument can not be array",
      "'A' argument expected a container",
      "an attempt was made to reference property 'A' of a non-object in SOM expression B",
      "function 'A' is buildin",
      "A : B",
  };
  for (int i = 0; i < FM_MESSAGE_COUNT; ++i) {
    SCOPED_TRACE(i);
    std::u16string format = FM_GetMessageText(i);
    std::u16string text;
    if (format.find(u"%c") != std::u16string::npos) {
      text = FM_FormatMessage(i, {u'c'});
    } else if (format.find(u"%d") != std::u16string::npos) {
      text = FM_FormatMessage(i, {u"A", 7});
    } else {
      text = FM_FormatMessage(i, {u"A", u"B"});
    }
    EXPECT_EQ(U8(text), expected[i]);
    EXPECT_EQ(FM_GetErrorCode(i), 1000 + i);
    CFormcalc_ErrorSink sink;
    sink.ReportRuntimeError(4, i, {u"A", u"B"});
    EXPECT_EQ(sink.Code(), 1000 + i);
    EXPECT_EQ(sink.Line(), 4);
  }
  EXPECT_EQ(FM_GetMessageText(FM_MESSAGE_COUNT), nullptr);
  EXPECT_EQ(FM_GetMessageText(-1), nullptr);
}

TEST_F(FormcalcMessagesTest, HostTextsReplaceDefaultsOnlyWithTheSameConversions) {
  const char16_t* table5 = u"'%s' wurde neu definiert";
  const char16_t* table8 = u"undefined identifier %d";
  const char16_t* table12 = u"%s: %d%%";
  const char16_t* table3 = u"'%s' erwartet";  // one "%s" fewer
  const char16_t* table2 = u"%5s";            // a width the engine does not pass
  FM_GetMessageTable()[5] = table5;
  FM_GetMessageTable()[8] = table8;
  FM_GetMessageTable()[12] = table12;
  FM_GetMessageTable()[3] = table3;
  FM_GetMessageTable()[2] = table2;
  FM_GetMessageTable()[7] = u"";
  EXPECT_EQ(U8(FM_FormatMessage(5, {u"x"})), "'x' wurde neu definiert");
  EXPECT_EQ(U8(FM_FormatMessage(8, {u"x"})), "undefined identifier 'x'");
  EXPECT_EQ(U8(FM_FormatMessage(12, {u"f", 3})), "f: 3%");
  EXPECT_EQ(U8(FM_FormatMessage(3, {u"a", u"b"})), "expected 'a' instead of 'b'");
  EXPECT_EQ(U8(FM_FormatMessage(2, {u"a"})), "expected identifier instead of 'a'");
  EXPECT_EQ(U8(FM_FormatMessage(7, {u"a"})), "invalidate expression 'a'");
}

TEST_F(FormcalcMessagesTest, CompileErrorsAccumulateOneLineEach) {
  CFormcalc_ErrorSink sink;
  sink.ReportCompileError(2, 14, {u"}"});
  sink.ReportCompileError(5, 1);
  EXPECT_EQ(U8(sink.Text()),
            "anonymous(2): Error 1014:unexpected expression '}'\n"
            "anonymous(5): Error 1001:bad suffix on number\n");
  EXPECT_EQ(sink.Line(), 5);
  EXPECT_EQ(sink.Code(), 1001);
}

TEST_F(FormcalcMessagesTest, RuntimeErrorsHaveNoPrefix) {
  CFormcalc_ErrorSink sink;
  EXPECT_FALSE(sink.HasError());
  sink.ReportRuntimeError(7, 8, {u"foo"});
  EXPECT_EQ(U8(sink.Text()), "undefined identifier 'foo'");
  EXPECT_EQ(sink.Line(), 7);
  EXPECT_TRUE(sink.HasError());
}

TEST_F(FormcalcMessagesTest, HostErrorValue) {
  CFormcalc_Value value;
  FM_SetErrorValue(&value, u"A", u"B");
  ASSERT_EQ(value.Type(), FM_VT_STRING);
  EXPECT_EQ(U8(value.String()->View()), "A : B");

  CFormcalc_ErrorSink sink;
  sink.ReportHostError(value.String()->View());
  EXPECT_EQ(sink.Code(), 38);
  EXPECT_EQ(U8(sink.Text()), "A : B");
}

TEST_F(FormcalcMessagesTest, ErrorObjectCarriesItsText) {
  try {
    throw CFormcalc_Error(u"bad rate");
  } catch (const CFormcalc_Error& error) {
    EXPECT_EQ(U8(error.Text()), "bad rate");
  }
}

}  // namespace
