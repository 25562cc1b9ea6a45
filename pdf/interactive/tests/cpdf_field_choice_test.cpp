// Choice fields and buttons: options, selections with "I" kept in step,
// resets that a refusal leaves alone, on states, export values, checking in
// unison and the "Opt" rebuild.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/ckl_binarybuf.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/pdf_objecttext.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_formcontrol.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "pdf/interactive/ipdf_formnotify.h"
#include "pdf/interactive/tests/interactive_test_util.h"

namespace field_choice_test {
namespace {

using interactive_test::OpenedPdf;

std::string U8(const CKL_WideString& text) {
  CKL_ByteString bytes = text.UTF8Encode();
  return std::string(static_cast<const char*>(bytes), bytes.GetLength());
}

std::string Entry(const CPDF_Dictionary* dict, const char* key) {
  const CPDF_Object* value = dict->GetRawValue(key);
  if (!value) return "-";
  CKL_ByteTextBuf buffer;
  PDF_AppendObjectText(buffer, value);
  return std::string(reinterpret_cast<const char*>(buffer.GetBuffer()), buffer.GetSize());
}

class Notify : public IPDF_FormNotify {
 public:
  KL_INT32 BeforeValueChange(CPDF_Field*, CKL_WideString& v) override {
    log.push_back("BV " + U8(v));
    return answer;
  }
  KL_INT32 AfterValueChange(CPDF_Field*) override {
    log.push_back("AV");
    return 0;
  }
  KL_INT32 BeforeSelectionChange(CPDF_Field*, CKL_WideString& v) override {
    log.push_back("BS " + U8(v));
    return answer;
  }
  KL_INT32 AfterSelectionChange(CPDF_Field*) override {
    log.push_back("AS");
    return 0;
  }
  KL_INT32 AfterCheckedStatusChange(CPDF_Field*, const std::vector<KL_BYTE>& states) override {
    std::string text = "AC";
    for (KL_BYTE b : states) text += b ? "1" : "0";
    log.push_back(text);
    return 0;
  }
  KL_INT32 BeforeFormReset(CPDF_InteractiveForm*) override { return answer; }
  KL_INT32 AfterFormReset(CPDF_InteractiveForm*) override { return 0; }
  KL_INT32 BeforeFormImportData(CPDF_InteractiveForm*) override { return answer; }
  KL_INT32 AfterFormImportData(CPDF_InteractiveForm*) override { return 0; }
  std::vector<std::string> log;
  KL_INT32 answer = 0;
};

// One field (object 4) with the given entries and widget kids 5, 6, ...
struct OneField {
  explicit OneField(const std::string& entries, const std::vector<std::string>& widgets = {}) {
    std::string kids;
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R /AcroForm 3 0 R >>",
                                        "<< /Type /Pages /Kids [] /Count 0 >>",
                                        "<< /Fields [4 0 R] >>", ""};
    for (size_t i = 0; i < widgets.size(); ++i) {
      kids += std::to_string(5 + i) + " 0 R ";
      objects.push_back("<< /Subtype /Widget /Parent 4 0 R /Rect [0 0 9 9] " + widgets[i] + " >>");
    }
    objects[3] = "<< /T (f) " + entries + (kids.empty() ? "" : " /Kids [" + kids + "]") + " >>";
    pdf = std::make_unique<OpenedPdf>(objects);
    form = std::make_unique<CPDF_InteractiveForm>(pdf->document(), false);
    form->SetFormNotify(&notify);
    field = form->GetField(0);
  }
  CPDF_Dictionary* dict() const { return field->GetFieldDict(); }
  std::unique_ptr<OpenedPdf> pdf;
  std::unique_ptr<CPDF_InteractiveForm> form;
  Notify notify;
  CPDF_Field* field = nullptr;
};

class ChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = CPDF_InteractiveForm::IsUpdateAPEnabled();
    CPDF_InteractiveForm::EnableUpdateAP(false);
  }
  void TearDown() override { CPDF_InteractiveForm::EnableUpdateAP(saved_); }

 private:
  bool saved_ = true;
};

TEST_F(ChoiceTest, Options) {
  OneField f("/FT /Ch /Opt [[(e) (Label)] (X) /N]");
  ASSERT_NE(f.field, nullptr);
  EXPECT_EQ(f.field->CountOptions(), 3);
  EXPECT_EQ(U8(f.field->GetOptionValue(0)), "e");
  EXPECT_EQ(U8(f.field->GetOptionLabel(0)), "Label");
  EXPECT_EQ(U8(f.field->GetOptionLabel(1)), "X");
  EXPECT_EQ(U8(f.field->GetOptionValue(2)), "");
  EXPECT_EQ(f.field->FindOption(u"X"), 1);
  EXPECT_EQ(f.field->FindOptionValue(u"X", 2), -1);
  EXPECT_EQ(f.field->InsertOption(u"new", -1), 3);
  EXPECT_EQ(f.field->InsertOption(u"past", 99), 4);
  EXPECT_EQ(f.field->InsertOption(u"", 0), -1);
  // Export value of a single string: becomes a pair; empty collapses it.
  EXPECT_TRUE(f.field->SetOptionText(1, 0, u"x"));
  EXPECT_EQ(Entry(f.dict(), "Opt"), "[[(e)(Label)][(x)(X)]/N(new)(past)]");
  EXPECT_TRUE(f.field->SetOptionText(1, 0, u""));
  EXPECT_EQ(U8(f.field->GetOptionValue(1)), "X");
  // The label of a single string changes its export value too.
  EXPECT_TRUE(f.field->SetOptionText(1, 1, u"Y"));
  EXPECT_EQ(U8(f.field->GetOptionValue(1)), "Y");
  EXPECT_FALSE(f.field->SetOptionText(2, 0, u"z"));  // a name element
  // ReplaceOptionText with the label does nothing.
  EXPECT_TRUE(f.field->ReplaceOptionText(0, u"Label", true));
  EXPECT_EQ(U8(f.field->GetOptionValue(0)), "e");
  EXPECT_TRUE(f.notify.log.empty());
  f.dict()->PutInteger("TI", 2);
  EXPECT_TRUE(f.field->ClearOptions());
  EXPECT_EQ(Entry(f.dict(), "Opt") + Entry(f.dict(), "TI"), "--");
}

TEST_F(ChoiceTest, Selections) {
  OneField combo("/FT /Ch /Ff 131072 /Opt [(a) (b) (c)]");
  EXPECT_TRUE(combo.field->SetItemSelection(1, true, true));
  EXPECT_EQ(Entry(combo.dict(), "V") + Entry(combo.dict(), "I"), "(b)[ 1]");
  EXPECT_EQ(combo.notify.log, (std::vector<std::string>{"BV b", "AV"}));
  EXPECT_TRUE(combo.field->SetItemSelection(1, false));
  EXPECT_EQ(Entry(combo.dict(), "V") + Entry(combo.dict(), "I"), "--");

  OneField list("/FT /Ch /Ff 2097152 /Opt [(v0) (v1) (v2) (v3)]");
  EXPECT_TRUE(list.field->SetItemSelection(2, true, true));
  EXPECT_TRUE(list.field->SetItemSelection(0, true, true));
  EXPECT_EQ(Entry(list.dict(), "I"), "[ 0 2]");
  EXPECT_EQ(Entry(list.dict(), "V"), "[(v0)(v2)]");
  EXPECT_EQ(list.notify.log, (std::vector<std::string>{"BS v2", "AS", "BS v0", "AS"}));
  EXPECT_TRUE(list.field->SetItemSelection(0, false));
  EXPECT_TRUE(list.field->SetItemSelection(2, false));
  EXPECT_EQ(Entry(list.dict(), "V"), "-");
  EXPECT_TRUE(list.field->SelectOption(5, false));

  struct Case {
    const char* entries;
    KL_INT32 n;
    KL_INT32 index;
  } cases[] = {{"/V (b)", 0, 1},       {"/V (b)", 1, -1}, {"/V 3", 0, 3},
               {"/V [(a) (c)]", 1, 2}, {"/I [2]", 0, -1}, {"/V (b) /I [1]", 0, 1},
               {"/V /Name", 0, -1},    {"", 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries);
    OneField f(std::string("/FT /Ch /Opt [(a) (b) (c)] ") + c.entries);
    EXPECT_EQ(f.field->GetSelectedIndex(c.n), c.index);
  }
  // Selected by value even when "I" does not list it.
  OneField byvalue("/FT /Ch /Ff 2097152 /Opt [(a) (b) (c)] /V [(a) (c)] /I [0]");
  EXPECT_TRUE(byvalue.field->IsItemSelected(2));
  EXPECT_FALSE(byvalue.field->IsItemSelected(1));
}

// Appending an index past the greatest one used to skip the Before
// notification, so a refusal could not stop it.
TEST_F(ChoiceTest, SelectOptionAsksBeforeEveryChange) {
  OneField list("/FT /Ch /Opt [(a) (b) (c)]");
  EXPECT_TRUE(list.field->SelectOption(1, true, true));
  EXPECT_TRUE(list.field->SelectOption(2, true, true));
  EXPECT_TRUE(list.field->SelectOption(0, true, true));
  EXPECT_EQ(Entry(list.dict(), "I"), "[ 0 1 2]");
  EXPECT_EQ(list.notify.log, (std::vector<std::string>{"BS b", "AS", "BS c", "AS", "BS a", "AS"}));
  OneField refused("/FT /Ch /Opt [(a) (b) (c)]");
  refused.notify.answer = -1;
  EXPECT_FALSE(refused.field->SelectOption(2, true, true));
  EXPECT_EQ(Entry(refused.dict(), "I"), "-");
  EXPECT_EQ(refused.notify.log, (std::vector<std::string>{"BS c"}));
}

TEST_F(ChoiceTest, OptionEditsKeepIndicesInStep) {
  OneField f("/FT /Ch /Ff 2097152 /Opt [(a) (b) (c) (d)] /V [(b) (d)] /I [1 3]");
  f.notify.answer = -1;
  EXPECT_FALSE(f.field->DeleteOption(0, true));
  EXPECT_EQ(f.field->CountOptions(), 4);
  f.notify.answer = 0;
  EXPECT_TRUE(f.field->DeleteOption(0, true));
  EXPECT_EQ(Entry(f.dict(), "I"), "[ 0 2]");
  EXPECT_TRUE(f.field->IsOptionSelected(0));
  EXPECT_EQ(U8(f.field->GetOptionValue(0)), "b");
  EXPECT_EQ(f.field->InsertOption(u"z", 0), 0);
  EXPECT_EQ(Entry(f.dict(), "I"), "[ 1 3]");
  EXPECT_EQ(U8(f.field->GetOptionValue(f.field->GetSelectedOptionIndex(1))), "d");
  // Deleting a selected option deselects it.
  EXPECT_TRUE(f.field->DeleteOption(1));
  EXPECT_EQ(Entry(f.dict(), "I"), "[ 2]");
  EXPECT_EQ(Entry(f.dict(), "V"), "[(d)]");
}

// A hostile "I" at the top of the integer range stays there when an option
// is inserted before it (the shift overflowed before).
TEST_F(ChoiceTest, InsertingBeforeAnIndexAtTheTopOfTheRangeSaturates) {
  OneField f("/FT /Ch /Ff 2097152 /Opt [(a) (b)] /V [(b)] /I [1 2147483647]");
  EXPECT_EQ(f.field->InsertOption(u"z", 0), 0);
  EXPECT_EQ(Entry(f.dict(), "I"), "[ 2 2147483647]");
}

// The selections found in one pass (with the option values indexed once)
// are the ones GetSelectedIndex finds one at a time.
TEST_F(ChoiceTest, SelectedIndicesAreTheSelectedIndexOfEachSelection) {
  struct Case {
    const char* entries;
    std::vector<KL_INT32> expected;
  } cases[] = {
      {"/Opt [(a) (b) (c)] /V (b)", {1}},
      {"/Opt [(a) (b) (c)] /V [(c) (a)]", {2, 0}},
      // "I" wins where it names an option of the value, else the first
      // option of the value does.
      {"/Opt [(a) (b) (a)] /V [(a) (a)] /I [2 0]", {2, 0}},
      {"/Opt [(a) (b) (a)] /V [(a)] /I [1]", {0}},
      {"/Opt [[(x) (Ex)] [(y) (Why)]] /V [(y) /x (zz)]", {1, 0, -1}},
      {"/Opt [(a) (b)] /V 1", {1}},
      {"/Opt [(a) (b)] /V ()", {}},
      {"/Opt [(a) (b)]", {}},
  };
  for (const Case& c : cases) {
    OneField f(std::string("/FT /Ch /Ff 2097152 ") + c.entries);
    ASSERT_NE(f.field, nullptr) << c.entries;
    EXPECT_EQ(f.field->GetSelectedIndices(), c.expected) << c.entries;
    std::vector<KL_INT32> one_by_one;
    for (KL_INT32 n = 0; n < f.field->CountSelectedItems(); ++n)
      one_by_one.push_back(f.field->GetSelectedIndex(n));
    EXPECT_EQ(one_by_one, c.expected) << c.entries;
  }
}

TEST_F(ChoiceTest, ItemSelectionsAreIsItemSelectedOfEveryOption) {
  struct Case {
    const char* entries;
    std::vector<bool> expected;
  } cases[] = {
      {"/Opt [(a) (b) (c)] /V (b)", {false, true, false}},
      // Every option of a selected value counts, and so does every index
      // of "I" inside the options.
      {"/Opt [(a) (b) (a)] /V [(a)]", {true, false, true}},
      {"/Opt [(a) (b) (c)] /V [(c) /a (zz) 1]", {true, false, true}},
      {"/Opt [(a) (b) (c)] /I [1 7 -1]", {false, true, false}},
      {"/Opt [(a) (b) (c)] /V (c) /I [0]", {true, false, true}},
      {"/Opt [[(x) (Ex)] [(y) (Why)]] /V (Why)", {false, false}},
      {"/Opt [(a) (b)] /V 1", {false, true}},
      {"/Opt [(a) (b)] /V 5", {false, false}},
      {"/Opt [(a) (b)] /V << /a 1 >>", {false, false}},
      {"/V (a)", {}},
  };
  for (const Case& c : cases) {
    OneField f(std::string("/FT /Ch /Ff 2097152 ") + c.entries);
    ASSERT_NE(f.field, nullptr) << c.entries;
    EXPECT_EQ(f.field->GetItemSelections(), c.expected) << c.entries;
    std::vector<bool> one_by_one;
    for (KL_INT32 i = 0; i < f.field->CountOptions(); ++i)
      one_by_one.push_back(f.field->IsItemSelected(i));
    EXPECT_EQ(one_by_one, c.expected) << c.entries;
  }
}

TEST_F(ChoiceTest, AddingToAMultipleSelectionKeepsEverySelectedValue) {
  // Options of a selected value stay selected with the new one, in option
  // order, and taking one away keeps the others.
  OneField f("/FT /Ch /Ff 2097152 /Opt [(a) (b) (a) (c)] /V [(a)] /I [0]");
  ASSERT_TRUE(f.field->SetItemSelection(3, true, false));
  EXPECT_EQ(Entry(f.dict(), "V"), "[(a)(a)(c)]");
  ASSERT_TRUE(f.field->SetItemSelection(3, false, false));
  EXPECT_EQ(Entry(f.dict(), "V"), "[(a)(a)]");
}

TEST_F(ChoiceTest, ValuesAndResets) {
  OneField list("/FT /Ch /Opt [(a) [(b) (Bee)] (c)] /V (c) /I [2] /DV (b)");
  EXPECT_EQ(U8(list.field->GetValue()), "c");
  EXPECT_FALSE(list.field->SetValue(u"zz", true));
  EXPECT_TRUE(list.field->SetValue(u"a", true));
  EXPECT_EQ(Entry(list.dict(), "V") + Entry(list.dict(), "I"), "(a)[ 0]");
  // A refused reset keeps the selection as it was.
  list.notify.log.clear();
  list.notify.answer = -1;
  EXPECT_FALSE(list.field->ResetField(true));
  EXPECT_EQ(list.notify.log, (std::vector<std::string>{"BS Bee"}));
  EXPECT_EQ(Entry(list.dict(), "V") + Entry(list.dict(), "I"), "(a)[ 0]");
  list.notify.answer = 0;
  EXPECT_TRUE(list.field->ResetField(true));
  EXPECT_EQ(Entry(list.dict(), "V") + Entry(list.dict(), "I"), "(b)[ 1]");
  EXPECT_FALSE(list.field->SetDefaultValue(u"b"));

  OneField combo("/FT /Ch /Ff 393216 /Opt [(a) (b)]");
  EXPECT_TRUE(combo.field->SetValue(u"typed", true));
  EXPECT_EQ(Entry(combo.dict(), "V") + Entry(combo.dict(), "I"), "(typed)-");
  EXPECT_TRUE(combo.field->SetValue(u"b"));
  EXPECT_EQ(Entry(combo.dict(), "V") + Entry(combo.dict(), "I"), "(b)[ 1]");
  EXPECT_TRUE(combo.field->ResetField());
  EXPECT_EQ(Entry(combo.dict(), "V") + Entry(combo.dict(), "I"), "--");
}

TEST_F(ChoiceTest, ResetRestoresADefaultOfManyValues) {
  struct Case {
    const char* entries;
    const char* after;  // "V" and "I" after the reset
    const char* label;  // the text BeforeSelectionChange is given
  } cases[] = {
      {"/Ff 2097152 /Opt [(a) [(b) (Bee)] (c)] /V [(b)] /I [1] /DV [(c) (zz) (b)]",
       "[(b)(c)][ 1 2]", "Bee"},
      {"/Ff 2097152 /Opt [(a) (b) (c)] /V [(b)] /DV [(zz)]", "--", ""},
      // A list of one selection takes the first default it has.
      {"/Opt [(a) (b) (c)] /V (a) /DV [(c) (b)]", "(c)[ 2]", "c"},
  };
  for (const Case& c : cases) {
    OneField f(std::string("/FT /Ch ") + c.entries);
    ASSERT_NE(f.field, nullptr) << c.entries;
    f.notify.log.clear();
    EXPECT_TRUE(f.field->ResetField(true)) << c.entries;
    EXPECT_EQ(Entry(f.dict(), "V") + Entry(f.dict(), "I"), c.after) << c.entries;
    ASSERT_FALSE(f.notify.log.empty()) << c.entries;
    EXPECT_EQ(f.notify.log.front(), std::string("BS ") + c.label) << c.entries;
  }
}

// A combo's default outside its options: an editable combo holds it as
// its text; one that cannot be edited has no option to select and reads the
// default through the value's fallback.
TEST_F(ChoiceTest, ResettingAComboToADefaultOutsideItsOptions) {
  struct Case {
    const char* entries;
    const char* after;  // "V" and "I" after the reset
    const char* value;  // GetValue after the reset
    const char* label;  // the text BeforeValueChange is given
  } cases[] = {
      {"/Ff 393216 /Opt [(a) (b)] /V (typed) /DV (other)", "(other)-", "other", "other"},
      {"/Ff 393216 /Opt [(a) (b)] /V (b) /I [1] /DV (other)", "(other)-", "other", "other"},
      // The default among the options selects it, editable or not.
      {"/Ff 393216 /Opt [(a) [(b) (Bee)]] /V (typed) /DV (b)", "(b)[ 1]", "b", "Bee"},
      {"/Ff 131072 /Opt [(a) [(b) (Bee)]] /V (a) /I [0] /DV (b)", "(b)[ 1]", "b", "Bee"},
      {"/Ff 131072 /Opt [(a) (b)] /V (a) /I [0] /DV (other)", "--", "other", ""},
      // Without a default text there is nothing to hold.
      {"/Ff 393216 /Opt [(a) (b)] /V (typed)", "--", "", ""},
      {"/Ff 393216 /Opt [(a) (b)] /V (typed) /DV ()", "--", "", ""},
      {"/Ff 393216 /Opt [(a) (b)] /V (typed) /DV /other", "--", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries);
    OneField f(std::string("/FT /Ch ") + c.entries);
    ASSERT_NE(f.field, nullptr);
    f.notify.log.clear();
    EXPECT_TRUE(f.field->ResetField(true));
    EXPECT_EQ(Entry(f.dict(), "V") + Entry(f.dict(), "I"), c.after);
    EXPECT_EQ(U8(f.field->GetValue()), c.value);
    EXPECT_EQ(f.notify.log, (std::vector<std::string>{std::string("BV ") + c.label, "AV"}));
  }
  // A refusal leaves the typed text.
  OneField refused("/FT /Ch /Ff 393216 /Opt [(a) (b)] /V (typed) /DV (other)");
  refused.notify.answer = -1;
  EXPECT_FALSE(refused.field->ResetField(true));
  EXPECT_EQ(Entry(refused.dict(), "V"), "(typed)");
}

TEST_F(ChoiceTest, SettingSelectedValuesAtOnce) {
  OneField many("/FT /Ch /Ff 2097152 /Opt [(a) (b) (c) (b)] /V (a)");
  EXPECT_TRUE(many.field->SetSelectedValues({u"zz", u"c", u"b", u"c"}, true));
  EXPECT_EQ(Entry(many.dict(), "V") + Entry(many.dict(), "I"), "[(b)(c)][ 1 2]");
  EXPECT_EQ(many.notify.log, (std::vector<std::string>{"BS c", "AS"}));
  // Nothing named, or a refusal: the selection stays.
  EXPECT_FALSE(many.field->SetSelectedValues({u"zz"}, true));
  many.notify.answer = -1;
  EXPECT_FALSE(many.field->SetSelectedValues({u"a"}, true));
  EXPECT_EQ(Entry(many.dict(), "V") + Entry(many.dict(), "I"), "[(b)(c)][ 1 2]");

  OneField one("/FT /Ch /Opt [(a) (b) (c)]");
  EXPECT_TRUE(one.field->SetSelectedValues({u"c", u"a"}, false));
  EXPECT_EQ(Entry(one.dict(), "V") + Entry(one.dict(), "I"), "(c)[ 2]");
  OneField combo("/FT /Ch /Ff 131072 /Opt [(a) (b)]");
  EXPECT_FALSE(combo.field->SetSelectedValues({u"a"}, false));
}

// Selecting the indices in one pass leaves what selecting them one after
// the other leaves, also where options share a value (each step rewrites
// "V" from the values the "V" before it names) and under an inherited "V".
TEST_F(ChoiceTest, SelectingInTurnInOnePassMatchesOneAtATime) {
  struct Case {
    const char* parent;  // entries of the field's parent
    const char* own;     // entries of the list box itself
    std::vector<KL_INT32> indices;
    const char* after;  // "V" and "I"
  } cases[] = {
      {"", "/Opt [(a) (b) (c) (d)]", {0, 2, 3}, "[(a)(c)(d)][ 0 2 3]"},
      {"", "/Opt [(a) (b) (c) (d)]", {1}, "[(b)][ 1]"},
      // Options sharing a value: an earlier one brings its twins along,
      // the last one does not.
      {"", "/Opt [(a) (b) (c) (b)]", {1, 2}, "[(b)(c)(b)][ 1 2]"},
      {"", "/Opt [(a) (b) (c) (c)]", {1, 2}, "[(b)(c)][ 1 2]"},
      {"", "/Opt [[(x) (One)] [(x) (Two)] (y)]", {0, 2}, "[(x)(x)(y)][ 0 2]"},
      // Indices outside the options are passed over.
      {"", "/Opt [(a) (b)]", {1, 7}, "[(b)][ 1]"},
      {"", "/Opt [(a) (b)]", {9}, "--"},
      // An inherited value names options from the first step on.
      {"/V (c)", "/Opt [(a) (b) (c)]", {0}, "[(a)(c)][ 0]"},
      {"/V [(b) /c (zz)]", "/Opt [(a) (b) (c)]", {0}, "[(a)(b)(c)][ 0]"},
      {"/V 2", "/Opt [(a) (b) (c)]", {0}, "[(a)(c)][ 0]"},
  };
  const auto open = [](const Case& c) {
    return std::make_unique<OpenedPdf>(std::vector<std::string>{
        "<< /Type /Catalog /Pages 2 0 R /AcroForm 3 0 R >>", "<< /Type /Pages /Kids [] /Count 0 >>",
        "<< /Fields [4 0 R] >>", std::string("<< /T (p) ") + c.parent + " /Kids [5 0 R] >>",
        std::string("<< /T (f) /Parent 4 0 R /Subtype /Widget /Rect [0 0 9 9] /FT /Ch "
                    "/Ff 2097152 ") +
            c.own + " >>"});
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.parent) + " " + c.own + " " + testing::PrintToString(c.indices));
    auto one_by_one = open(c);
    auto in_one_pass = open(c);
    ASSERT_NE(one_by_one->document(), nullptr);
    CPDF_InteractiveForm form_a(one_by_one->document(), false);
    CPDF_InteractiveForm form_b(in_one_pass->document(), false);
    CPDF_Field* a = form_a.GetField(0);
    CPDF_Field* b = form_b.GetField(0);
    ASSERT_TRUE(a && b);
    a->ClearSelection(false);
    for (KL_INT32 index : c.indices) a->SetItemSelection(index, true, false);
    b->ClearSelection(false);
    EXPECT_TRUE(b->SelectItemsInTurn(c.indices));
    const std::string expected = Entry(a->GetFieldDict(), "V") + Entry(a->GetFieldDict(), "I");
    EXPECT_EQ(expected, c.after);
    EXPECT_EQ(Entry(b->GetFieldDict(), "V") + Entry(b->GetFieldDict(), "I"), expected);
  }
  // A list of one selection is not one to select in turn.
  OneField one("/FT /Ch /Opt [(a) (b)] /V (a)");
  EXPECT_FALSE(one.field->SelectItemsInTurn({1}));
  EXPECT_EQ(Entry(one.dict(), "V"), "(a)");
}

std::string States(const CPDF_Field* field) {
  std::string states;
  for (KL_INT32 i = 0; i < field->CountControls(); ++i) {
    const CPDF_Dictionary* widget = field->GetControl(i)->GetWidget();
    states += (i ? " " : "") + (widget->HasKey("AS") ? std::string(widget->GetString("AS")) : "-");
  }
  return states;
}

std::string Ap(const char* on) {
  return std::string("/AP << /N << /") + on + " 1 0 R /Off 1 0 R >> >> /AS /Off";
}

TEST_F(ChoiceTest, RadioGroups) {
  OneField abc("/FT /Btn /Ff 32768", {Ap("a"), Ap("b"), Ap("c")});
  ASSERT_EQ(abc.field->CountControls(), 3);
  EXPECT_TRUE(abc.field->CheckControl(1, true, true));
  EXPECT_EQ(States(abc.field), "Off b Off");
  EXPECT_EQ(Entry(abc.dict(), "V"), "/b");
  EXPECT_EQ(abc.notify.log, (std::vector<std::string>{"AC000"}));
  EXPECT_EQ(U8(abc.field->GetValue()), "b");
  EXPECT_FALSE(abc.field->CheckControl(0, false, true));  // not checked
  EXPECT_TRUE(abc.field->SetValue(u"nothing"));
  EXPECT_EQ(States(abc.field), "Off Off Off");
  EXPECT_EQ(U8(abc.field->GetValue()), "Off");

  OneField unison("/FT /Btn /Ff 33587200", {Ap("a"), Ap("a"), Ap("c")});
  EXPECT_TRUE(unison.field->CheckControl(0, true));
  EXPECT_EQ(States(unison.field), "a a Off");

  OneField opt("/FT /Btn /Ff 32768 /Opt [(x) (y) (z)] /V /1",
               {Ap("0"), Ap("1") + " /AS /1", Ap("2")});
  EXPECT_EQ(U8(opt.field->GetControl(2)->GetExportValue()), "z");
  EXPECT_EQ(U8(opt.field->GetValue()), "y");
  EXPECT_TRUE(opt.field->CheckControl(2, true));
  EXPECT_EQ(Entry(opt.dict(), "V"), "/2");
  EXPECT_TRUE(opt.field->CheckControl(2, false));
  EXPECT_EQ(Entry(opt.dict(), "V"), "/2");

  // Control 1 takes control 0's export value: "Opt" and index names.
  OneField same("/FT /Btn /Ff 32768 /V /a", {Ap("a") + " /AS /a", Ap("b"), Ap("c")});
  same.field->GetControl(1)->SetExportValue(u"a");
  EXPECT_EQ(Entry(same.dict(), "Opt"), "[(a)(a)(c)]");
  EXPECT_EQ(std::string(same.field->GetControl(1)->GetOnStateName()), "1");
  EXPECT_EQ(States(same.field), "0 Off Off");
  EXPECT_EQ(Entry(same.dict(), "V"), "/0");
  EXPECT_TRUE(same.form->IsModified());
}

TEST_F(ChoiceTest, CheckBoxes) {
  OneField two("/FT /Btn", {Ap("Yes"), Ap("Yes")});
  EXPECT_TRUE(two.field->ChecksInUnison());
  EXPECT_TRUE(two.field->CheckControl(1, true));
  EXPECT_EQ(States(two.field), "Yes Yes");
  EXPECT_EQ(Entry(two.dict(), "V"), "/Yes");
  EXPECT_TRUE(two.field->CheckControl(0, false));
  EXPECT_EQ(Entry(two.dict(), "V"), "/Off");
  EXPECT_TRUE(two.field->DefaultCheckControl(7, false));
  EXPECT_EQ(Entry(two.dict(), "DV"), "-");

  // A Unicode export value writes "Opt" even for check boxes.
  OneField box("/FT /Btn", {Ap("Yes")});
  CPDF_FormControl* control = box.field->GetControl(0);
  control->SetExportValue(u"\u65e5");
  EXPECT_EQ(U8(control->GetExportValue()), "\xE6\x97\xA5");
  EXPECT_EQ(std::string(control->GetOnStateName()), "0");
  control->SetExportValue(u"Off");
  EXPECT_EQ(U8(control->GetExportValue()), "Yes");
  EXPECT_EQ(Entry(box.dict(), "Opt"), "-");

  // A widget without "AP" exports "Yes" and counts as checked without "AS".
  OneField bare("/FT /Btn", {""});
  EXPECT_EQ(U8(bare.field->GetControl(0)->GetExportValue()), "Yes");
  EXPECT_TRUE(bare.field->GetControl(0)->IsChecked());

  OneField none("/FT /Btn /V /Yes /DV /Yes /Opt [(a)]");
  none.field->UpdateCheckExportValues(-1, nullptr, false);
  EXPECT_EQ(Entry(none.dict(), "V") + Entry(none.dict(), "DV") + Entry(none.dict(), "Opt"), "---");

  // Reset follows the default.
  OneField reset("/FT /Btn /Ff 32768 /DV /b /V /a", {Ap("a") + " /AS /a", Ap("b")});
  EXPECT_TRUE(reset.field->ResetField(true));
  EXPECT_EQ(States(reset.field), "Off b");
  EXPECT_EQ(reset.notify.log, (std::vector<std::string>{"AC10"}));
}

TEST_F(ChoiceTest, Controls) {
  OneField f("/FT /Tx /DA (/Helv 9 Tf 0 g) /Q 1 /A << /S /URI /URI (u) >>",
             {"", "/H /P /DA () /A 7", "/H /Q /MK << /BC [1 0 0] >> /Q 2"});
  ASSERT_EQ(f.field->CountControls(), 3);
  CPDF_FormControl* plain = f.field->GetControl(0);
  CPDF_FormControl* push = f.field->GetControl(1);
  CPDF_FormControl* odd = f.field->GetControl(2);
  EXPECT_EQ(plain->GetHighlightingMode(), 1);
  EXPECT_EQ(push->GetHighlightingMode(), 3);
  EXPECT_EQ(odd->GetHighlightingMode(), 1);
  // A widget DA of "" is returned as it is; an inherited one is found.
  EXPECT_EQ(std::string(push->GetDefaultAppearance().GetString()), "");
  EXPECT_EQ(std::string(plain->GetDefaultAppearance().GetString()), "/Helv 9 Tf 0 g");
  EXPECT_EQ(plain->GetControlAlignment(), 1);
  EXPECT_EQ(odd->GetControlAlignment(), 2);
  // A non-dictionary "A" hides the field's action.
  EXPECT_EQ(push->GetAction(), nullptr);
  ASSERT_NE(plain->GetAction(), nullptr);

  f.form->ClearModified();
  plain->SetDefaultAppearance("/Helv 9 Tf 0 g");
  plain->SetTextPosition(0);
  int type;
  EXPECT_EQ(odd->GetColor(type, "BC"), 0xFFFF0000u);
  odd->SetColor(3, 0xFFFF0000, "BC");  // same ARGB, other type
  plain->SetControlAlignment(1);
  EXPECT_FALSE(f.form->IsModified());
  EXPECT_EQ(Entry(plain->GetWidget(), "DA") + Entry(plain->GetWidget(), "MK"), "--");
  EXPECT_EQ(Entry(odd->GetWidget(), "MK"), "<</BC[ 1 0 0]>>");

  plain->SetHighlightingMode(2);
  plain->SetRotation(90);
  plain->SetCaption(CKL_WideString(u"OK"), "CA");
  EXPECT_EQ(plain->GetHighlightingMode(), 2);
  EXPECT_EQ(plain->GetRotation(), 90);
  EXPECT_EQ(U8(plain->GetNormalCaption()), "OK");
  CPDF_IconFit fit;
  fit.SetScaleMethod(CPDF_IconFit::kSmaller);
  plain->SetIconFit(fit);
  EXPECT_EQ(plain->GetIconFit().GetScaleMethod(), CPDF_IconFit::kSmaller);
  EXPECT_TRUE(f.form->IsModified());
}

}  // namespace
}  // namespace field_choice_test
