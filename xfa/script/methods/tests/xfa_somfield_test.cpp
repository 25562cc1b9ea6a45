// The field's item methods on choice lists of the natives form, under both
// languages' argument rules: adding, looking up and deleting items,
// reading them inside and outside the list, selecting, and the failures
// that leave the items as they were.
#include "xfa/script/methods/xfa_somfield.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/script/methods/tests/xfa_native_test_util.h"

namespace xfa_somfield_test {

using xfa_native_test::Arg;
using xfa_native_test::B;
using xfa_native_test::CountText;
using xfa_native_test::kMismatch;
using xfa_native_test::N;
using xfa_native_test::Null;
using xfa_native_test::Outcome;
using xfa_native_test::S;

constexpr int32_t kFC = XFA_SCRIPTLANG_FormCalc;
constexpr int32_t kJS = XFA_SCRIPTLANG_JavaScript;

class FieldNativeTest : public xfa_native_test::NativeTest {
 protected:
  Outcome Field(int32_t language, const char16_t* field, const char16_t* member,
                const std::vector<Arg>& args) {
    return Call(language, u"XFA_SOMField", member, Form(field), args);
  }
  // The items as "display=save" texts.
  std::string Items(const char16_t* field) {
    CXFA_WidgetData* data = Data(field);
    if (!data) return "(none)";
    std::string out;
    for (int32_t i = 0; i < data->CountChoiceListItems(); ++i) {
      CKL_WideString display;
      CKL_WideString save;
      data->GetChoiceListItem(display, i, kXFAValueRaw);
      data->GetChoiceListItem(save, i, kXFAValueData);
      out += (out.empty() ? "" : " ") + xfa_native_test::Utf8(display) + "=" +
             xfa_native_test::Utf8(save);
    }
    return out;
  }
};

TEST_F(FieldNativeTest, AddLookUpDeleteAndClear) {
  ASSERT_EQ(Items(u"fresh"), "");
  EXPECT_TRUE(Field(kJS, u"fresh", u"addItem", {S(u"A"), S(u"1")}).ok);
  EXPECT_EQ(Items(u"fresh"), "A=1");
  Outcome out = Field(kJS, u"fresh", u"boundItem", {S(u"A")});
  EXPECT_TRUE(out.ok);
  EXPECT_EQ(out.type, XFA_SCRIPTVALUE_String);
  EXPECT_EQ(out.text, "1");
  out = Field(kJS, u"fresh", u"boundItem", {S(u"Z")});
  EXPECT_EQ(out.type, XFA_SCRIPTVALUE_String);
  EXPECT_EQ(out.text, "");
  out = Field(kJS, u"fresh", u"deleteItem", {N(5)});
  EXPECT_TRUE(out.ok);
  EXPECT_EQ(out.number, 0);
  EXPECT_EQ(Items(u"fresh"), "A=1");
  EXPECT_TRUE(Field(kJS, u"fresh", u"clearItems", {}).ok);
  EXPECT_EQ(Items(u"fresh"), "");

  // One items list: the display text is the save value too.
  EXPECT_TRUE(Field(kFC, u"plain", u"addItem", {S(u"A")}).ok);
  EXPECT_EQ(Items(u"plain"), "X=X Y=Y A=A");
  EXPECT_EQ(Field(kFC, u"plain", u"boundItem", {S(u"Y")}).text, "Y");
  // FormCalc converts any value to a text.
  EXPECT_TRUE(Field(kFC, u"list", u"addItem", {N(4), N(5)}).ok);
  EXPECT_EQ(Items(u"list"), "A=a B=b C=c 4=5");
  out = Field(kFC, u"list", u"deleteItem", {N(0)});
  EXPECT_EQ(out.number, 1);
  EXPECT_EQ(Items(u"list"), "B=b C=c 4=5");
  // Every index below 0 empties the list.
  out = Field(kJS, u"list", u"deleteItem", {N(-5)});
  EXPECT_EQ(out.number, 1);
  EXPECT_EQ(Items(u"list"), "");
}

TEST_F(FieldNativeTest, ReadingInsideAndOutsideTheItems) {
  struct Case {
    int32_t language;
    const char16_t* member;
    Arg index;
    int32_t type;
    std::string text;
  };
  const Case cases[] = {
      {kJS, u"getDisplayItem", N(1), XFA_SCRIPTVALUE_String, "B"},
      {kJS, u"getSaveItem", N(1), XFA_SCRIPTVALUE_String, "b"},
      {kJS, u"getDisplayItem", S(u"+2"), XFA_SCRIPTVALUE_String, "C"},
      {kFC, u"getSaveItem", S(u"2"), XFA_SCRIPTVALUE_String, "c"},
      {kJS, u"getDisplayItem", N(99), XFA_SCRIPTVALUE_Null, ""},
      {kJS, u"getDisplayItem", N(-1), XFA_SCRIPTVALUE_Null, ""},
      {kJS, u"getSaveItem", N(99), XFA_SCRIPTVALUE_String, ""},
      {kJS, u"getSaveItem", N(-1), XFA_SCRIPTVALUE_String, ""},
      {kJS, u"getItemState", N(99), XFA_SCRIPTVALUE_Number, "0"},
      {kJS, u"getItemState", S(u"+2"), XFA_SCRIPTVALUE_Number, "0"},
  };
  for (const Case& c : cases) {
    const Outcome out = Field(c.language, u"list", c.member, {c.index});
    const std::string label = xfa_native_test::Utf8(CKL_WideString(c.member)) + " " +
                              std::string(c.index.text.begin(), c.index.text.end());
    EXPECT_TRUE(out.ok) << label;
    EXPECT_EQ(out.type, c.type) << label;
    if (c.type == XFA_SCRIPTVALUE_Number)
      EXPECT_EQ(std::to_string(static_cast<int>(out.number)), c.text) << label;
    else
      EXPECT_EQ(out.text, c.text) << label;
  }
}

TEST_F(FieldNativeTest, SelectingAndDeselectingItems) {
  // Deselecting an item that is not selected changes nothing.
  EXPECT_TRUE(Field(kJS, u"plain", u"setItemState", {N(1), N(0)}).ok);
  EXPECT_EQ(Value(u"plain"), "");
  EXPECT_TRUE(Field(kJS, u"plain", u"setItemState", {N(1), N(1)}).ok);
  EXPECT_EQ(Field(kJS, u"plain", u"getItemState", {N(1)}).number, 1);
  EXPECT_EQ(Field(kJS, u"plain", u"getItemState", {N(0)}).number, 0);
  // A multi-select list keeps its other selections.
  EXPECT_TRUE(Field(kFC, u"plain", u"setItemState", {N(0), B(true)}).ok);
  EXPECT_EQ(Field(kJS, u"plain", u"getItemState", {N(0)}).number, 1);
  EXPECT_EQ(Field(kJS, u"plain", u"getItemState", {N(1)}).number, 1);
  EXPECT_TRUE(Field(kJS, u"plain", u"setItemState", {N(1), S(u"")}).ok);
  EXPECT_EQ(Field(kJS, u"plain", u"getItemState", {N(1)}).number, 0);
  EXPECT_EQ(Field(kJS, u"plain", u"getItemState", {N(0)}).number, 1);
  // Outside the items nothing changes.
  EXPECT_TRUE(Field(kJS, u"plain", u"setItemState", {N(7), N(1)}).ok);
  EXPECT_TRUE(Field(kJS, u"plain", u"setItemState", {N(-1), N(1)}).ok);
  EXPECT_EQ(Field(kJS, u"plain", u"getItemState", {N(0)}).number, 1);

  EXPECT_TRUE(Field(kJS, u"list", u"setItemState", {N(1), N(1)}).ok);
  EXPECT_EQ(Value(u"list"), "b");
}

TEST_F(FieldNativeTest, FailuresLeaveTheItemsAsTheyWere) {
  struct Case {
    int32_t language;
    const char16_t* member;
    std::vector<Arg> args;
    std::string error;
  };
  const Case cases[] = {
      {kJS, u"addItem", {}, CountText("addItem")},
      {kJS, u"addItem", {S(u"a"), S(u"b"), S(u"c")}, CountText("addItem")},
      {kJS, u"addItem", {N(1)}, kMismatch},
      {kJS, u"addItem", {S(u"D"), Null()}, kMismatch},
      {kJS, u"boundItem", {}, CountText("boundItem")},
      {kJS, u"boundItem", {N(1)}, kMismatch},
      {kJS, u"clearItems", {N(1)}, CountText("clearItems")},
      {kFC, u"clearItems", {N(1)}, CountText("clearItems")},
      {kJS, u"deleteItem", {}, CountText("deleteItem")},
      {kJS, u"deleteItem", {S(u"1x")}, kMismatch},
      {kJS, u"deleteItem", {B(true)}, kMismatch},
      {kJS, u"getDisplayItem", {}, CountText("getDisplayItem")},
      {kJS, u"getSaveItem", {Null()}, kMismatch},
      {kJS, u"getItemState", {N(1), N(2)}, CountText("getItemState")},
      {kJS, u"setItemState", {N(1)}, CountText("setItemState")},
      {kJS, u"setItemState", {S(u"1"), Null()}, kMismatch},
      {kJS, u"execCalculate", {N(1)}, CountText("execCalculate")},
      {kJS, u"execInitialize", {N(1)}, CountText("execInitialize")},
      {kJS, u"execValidate", {N(1)}, CountText("execValidate")},
      {kJS, u"execEvent", {}, CountText("execEvent")},
      {kJS, u"execEvent", {N(1)}, kMismatch},
      {kFC, u"execEvent", {S(u"Click")}, "Invalid enumerated value:Click"},
  };
  for (const Case& c : cases) {
    const Outcome out = Field(c.language, u"list", c.member, c.args);
    const std::string label =
        xfa_native_test::Utf8(CKL_WideString(c.member)) + " #" + std::to_string(c.args.size());
    EXPECT_FALSE(out.ok) << label;
    EXPECT_EQ(out.error, c.error) << label;
    EXPECT_EQ(out.type, XFA_SCRIPTVALUE_Undefined) << label;
    EXPECT_EQ(Items(u"list"), "A=a B=b C=c") << label;
  }
}

TEST_F(FieldNativeTest, WithoutWidgetDataNothingHappens) {
  // The host's node has no widget data; a run without a provider no view.
  for (bool provider : {true, false}) {
    with_provider_ = provider;
    const std::pair<const char16_t*, Arg> calls[] = {
        {u"getDisplayItem", N(0)}, {u"getSaveItem", N(0)},  {u"getItemState", N(0)},
        {u"deleteItem", N(0)},     {u"boundItem", S(u"A")}, {u"addItem", S(u"Z")},
    };
    for (const auto& [member, arg] : calls) {
      const Outcome out =
          Call(kJS, u"XFA_SOMField", member, provider ? Node(u"$host") : Form(u"list"), {arg});
      EXPECT_TRUE(out.ok) << xfa_native_test::Utf8(CKL_WideString(member));
      EXPECT_EQ(out.type, XFA_SCRIPTVALUE_Undefined);
    }
  }
  EXPECT_EQ(Items(u"list"), "A=a B=b C=c");
}

}  // namespace xfa_somfield_test
