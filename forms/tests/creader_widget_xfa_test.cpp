// Widgets bound to the fields of a fake XFA form (documents of XFA kind 2):
// the lookup by "NM" or full name, the events run before the PDF actions
// with the text the change makes, and the mirroring of values, selections,
// check states, defaults and options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "annot/actions/creader_fieldeventdata.h"
#include "forms/tests/form_test_support.h"
#include "forms/tests/widget_test_support.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_formcontrol.h"

namespace creader_widget_xfa_test {

namespace {

using widget_test::FakeField;
using widget_test::WidgetDoc;
using Log = std::vector<std::string>;

std::string Utf8(const CKL_WideString& text) {
  const CKL_ByteString bytes = text.UTF8Encode();
  return std::string(bytes, bytes.GetLength());
}

TEST(WidgetXFATest, OnlyKindTwoBindsAndRadioButtonsBindByTheirAnnotationName) {
  for (int32_t kind : {0, 1, 2}) {
    SCOPED_TRACE(kind);
    WidgetDoc doc("widgets.pdf", kind);
    ASSERT_TRUE(doc.ok());
    FakeField& r1 = doc.xfa.Add("xfa_r1");
    doc.xfa.Add("radio");
    FakeField& name = doc.xfa.Add("name");
    CReader_Widget* radio = doc.Widget("xfa_r1");
    CReader_Widget* text = doc.Widget("name");
    if (kind != 2) {
      EXPECT_EQ(radio->GetXFANode(), nullptr);
      EXPECT_EQ(text->GetXFAWidgetHandler(), nullptr);
      EXPECT_TRUE(doc.xfa.lookups.empty());
      continue;
    }
    EXPECT_EQ(radio->GetXFANode(), reinterpret_cast<CXFA_Node*>(&r1));
    EXPECT_EQ(doc.xfa.lookups, (Log{"xfa_r1"}));
    // The group is the field's full name, looked up every time.
    EXPECT_NE(radio->GetXFAGroupNode(), nullptr);
    EXPECT_NE(radio->GetXFAGroupNode(), radio->GetXFANode());
    EXPECT_EQ(text->GetXFANode(), reinterpret_cast<CXFA_Node*>(&name));
    // A found node is kept; a missing one is looked for again.
    const size_t lookups = doc.xfa.lookups.size();
    radio->GetXFANode();
    EXPECT_EQ(doc.xfa.lookups.size(), lookups);
    CReader_Widget* combo = doc.Widget("combo");
    EXPECT_EQ(combo->GetXFANode(), nullptr);
    EXPECT_EQ(combo->GetXFANode(), nullptr);
    EXPECT_EQ(doc.xfa.lookups.size(), lookups + 2);
  }
}

TEST(WidgetXFATest, ReadersAnswerFromTheBoundField) {
  WidgetDoc doc("widgets.pdf", 2);
  ASSERT_TRUE(doc.ok());
  FakeField& name = doc.xfa.Add("name");
  name.display = u"Shown";
  name.edit = u"edit";
  FakeField& chk = doc.xfa.Add("chk");
  chk.check = 0;
  FakeField& combo = doc.xfa.Add("combo");
  combo.items = {u"a", u"b"};
  combo.selected = {1};
  EXPECT_EQ(Utf8(doc.Widget("name")->GetValue(true)), "Shown");
  EXPECT_EQ(Utf8(doc.Widget("name")->GetValue(false)), "edit");
  EXPECT_TRUE(doc.Widget("chk")->IsChecked());
  chk.check = 1;
  EXPECT_FALSE(doc.Widget("chk")->IsChecked());
  CReader_Widget* c = doc.Widget("combo");
  EXPECT_EQ(c->CountSelectedItems(), 1);
  EXPECT_EQ(c->GetSelectedIndex(0), 1);
  EXPECT_TRUE(c->IsOptionSelected(1));
  EXPECT_FALSE(c->IsOptionSelected(0));
  // Outside the XFA items: not selected, whatever the PDF field says.
  EXPECT_FALSE(c->IsOptionSelected(2));
  // Past the XFA selections the PDF field answers.
  EXPECT_EQ(c->GetSelectedIndex(1), -1);
}

TEST(WidgetXFATest, TriggersRunTheXFAEventWithTheTextTheChangeMakes) {
  WidgetDoc doc("widgets.pdf", 2);
  ASSERT_TRUE(doc.ok());
  FakeField& name = doc.xfa.Add("name");
  name.events = {1, 4};
  CReader_Widget* text = doc.Widget("name");
  const struct {
    const char* what;
    const char16_t* value;
    const char16_t* change;
    int32_t start, end;
    int32_t will_commit;
    Log log;
    int32_t result;
  } cases[] = {
      {"one character at the caret", u"abd", u"c", 2, 2, 0, {"run name 1 abcd", "refresh"}, 1},
      {"a paste over the selection",
       u"hello world",
       u"abc",
       6,
       11,
       0,
       {"run name 1 hello abc", "refresh"},
       1},
      {"a selection given backwards", u"hello", u"J", 1, 0, 0, {"run name 1 Jello", "refresh"}, 1},
      {"a selection past the end", u"ab", u"X", 1, 9, 0, {"run name 1 aX", "refresh"}, 1},
      // A committing keystroke has no XFA event; without a PDF action the
      // trigger does nothing.
      {"a commit", u"abc", u"", 0, 0, 1, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    doc.xfa.log.clear();
    CReader_FieldEventData data;
    data.value = c.value;
    data.change = c.change;
    data.selStart = c.start;
    data.selEnd = c.end;
    data.willCommit = c.will_commit;
    EXPECT_EQ(text->OnTrigger(12, &data, nullptr), c.result);
    EXPECT_EQ(doc.xfa.log, c.log);
  }
  // An event the field has no script for still runs; a run that does not
  // handle it falls through to the (absent) PDF action.
  name.handled = 0;
  doc.xfa.log.clear();
  CReader_FieldEventData focus;
  EXPECT_EQ(text->OnTrigger(4, &focus, nullptr), 0);
  EXPECT_EQ(doc.xfa.log, (Log{"run name 4 ", "refresh"}));
  EXPECT_TRUE(text->HasTriggerAction(12));
  EXPECT_FALSE(text->HasTriggerAction(14));
  EXPECT_FALSE(text->HasTriggerAction(13));  // no XFA event for "F"
}

TEST(WidgetXFATest, RadioButtonsAlsoRaiseClicksOnTheirGroup) {
  WidgetDoc doc("widgets.pdf", 2);
  ASSERT_TRUE(doc.ok());
  FakeField& r1 = doc.xfa.Add("xfa_r1");
  FakeField& group = doc.xfa.Add("radio");
  CReader_Widget* radio = doc.Widget("xfa_r1");
  EXPECT_FALSE(radio->HasXFAEvent(kWidgetEventClick));
  group.events = {0};
  EXPECT_TRUE(radio->HasXFAEvent(kWidgetEventClick));
  r1.events = {6};
  EXPECT_TRUE(radio->HasXFAEvent(kWidgetEventFull));
  EXPECT_FALSE(radio->HasXFAEvent(kWidgetEventPreOpen));
  EXPECT_EQ(radio->OnXFAEvent(kWidgetEventClick, nullptr, nullptr), 1);
  EXPECT_EQ(doc.xfa.log, (Log{"run radio 0 ", "run xfa_r1 0 "}));
  doc.xfa.log.clear();
  group.handled = 1;
  r1.handled = 0;
  EXPECT_EQ(radio->OnXFAEvent(kWidgetEventClick, nullptr, nullptr), 0);
  doc.xfa.log.clear();
  // Pre-open is no group event; unknown events run nothing.
  radio->OnXFAEvent(kWidgetEventPreOpen, nullptr, nullptr);
  EXPECT_EQ(radio->OnXFAEvent(9, nullptr, nullptr), 0);
  EXPECT_EQ(doc.xfa.log, (Log{"run xfa_r1 20 "}));
}

TEST(WidgetXFATest, EventCodeTables) {
  const int32_t widget_events[][2] = {{0, 0}, {1, 6}, {2, 20}, {3, 14}, {4, 30}, {-1, 30}};
  for (const auto& e : widget_events) EXPECT_EQ(Reader_MapWidgetEventToXFAEvent(e[0]), e[1]);
  const int32_t triggers[][3] = {{0, 0, 10},  {1, 0, 11},  {2, 0, 9},   {3, 0, 12},  {4, 0, 4},
                                 {5, 0, 5},   {12, 0, 1},  {12, 1, 30}, {14, 0, 29}, {14, 1, 29},
                                 {13, 0, 30}, {15, 0, 30}, {6, 0, 30}};
  for (const auto& t : triggers)
    EXPECT_EQ(Reader_MapTriggerToXFAEvent(t[0], t[1] != 0), t[2]) << t[0] << " " << t[1];
}

// The core's combo box holds one selection, so of two XFA selections the
// combo box keeps the XFA formatted value; a multiple-selection list box
// takes both.
TEST(WidgetXFATest, SelectionsFromXFASkipIndicesPastTheOptions) {
  WidgetDoc doc("widgets.pdf", 2);
  ASSERT_TRUE(doc.ok());
  FakeField& xfa_combo = doc.xfa.Add("combo");
  xfa_combo.items = {u"a", u"b", u"c"};
  xfa_combo.selected = {0, 2};
  xfa_combo.display = u"a, c";
  CReader_Widget* combo = doc.Widget("combo");
  combo->SyncFromXFA();
  EXPECT_EQ(Utf8(combo->GetFormField()->GetValue()), "a, c");

  FakeField& xfa_list = doc.xfa.Add("list");
  xfa_list.items = {u"a", u"b", u"c"};
  xfa_list.selected = {0, 2, 7};  // 7 is past the PDF options: skipped
  CReader_Widget* list = doc.Widget("list");
  list->SyncFromXFA();
  CPDF_Field* field = list->GetFormField();
  EXPECT_TRUE(field->IsItemSelected(0));
  EXPECT_FALSE(field->IsItemSelected(1));
  EXPECT_TRUE(field->IsItemSelected(2));
  EXPECT_EQ(field->CountSelectedItems(), 2);

  // Back to XFA: the PDF selection below the XFA item count; notified once.
  xfa_list.items = {u"a", u"b"};
  list->SyncToXFA(true);
  EXPECT_EQ(xfa_list.selected, (std::vector<int32_t>{0}));
  EXPECT_EQ(xfa_list.notified, 1);
  field->SetItemSelection(1, true, false);
  combo->GetFormField()->SetItemSelection(1, true, false);
  combo->SyncToXFA(false);
  EXPECT_EQ(xfa_combo.selected, (std::vector<int32_t>{1}));
  EXPECT_EQ(Utf8(xfa_combo.raw), "b");
  EXPECT_EQ(xfa_combo.notified, 0);
}

TEST(WidgetXFATest, TextAndCheckStatesMirrorBothWays) {
  WidgetDoc doc("widgets.pdf", 2);
  ASSERT_TRUE(doc.ok());
  FakeField& name = doc.xfa.Add("name");
  FakeField& chk = doc.xfa.Add("chk");
  CReader_Widget* text = doc.Widget("name");
  CReader_Widget* check = doc.Widget("chk");
  // A quiet PDF write goes to XFA and tells it.
  text->SetValue(u"typed", false);
  EXPECT_EQ(Utf8(name.raw), "typed");
  EXPECT_EQ(name.notified, 1);
  check->SetCheck(false, false);
  EXPECT_EQ(chk.check, 1);
  // From XFA.
  name.display = u"From XFA";
  text->SyncFromXFA();
  EXPECT_EQ(Utf8(text->GetFormField()->GetValue()), "From XFA");
  chk.check = 0;
  check->SyncFromXFA();
  EXPECT_TRUE(check->GetFormControl()->IsChecked());
  // Defaults: the nodes are reset first, then DV and the default check.
  name.raw = u"default";
  text->SyncDefaultsFromXFA();
  EXPECT_EQ(Utf8(text->GetDefaultValue()), "default");
  check->SyncDefaultsFromXFA();
  EXPECT_TRUE(check->IsDefaultChecked());
  EXPECT_EQ(doc.xfa.log, (Log{"reset name", "reset chk"}));
}

TEST(WidgetXFATest, RadioDefaultsResetTheGroupFirst) {
  WidgetDoc doc("widgets.pdf", 2);
  ASSERT_TRUE(doc.ok());
  doc.xfa.Add("xfa_r1");
  doc.xfa.Add("radio");
  doc.Widget("xfa_r1")->SyncDefaultsFromXFA();
  EXPECT_EQ(doc.xfa.log, (Log{"reset radio", "reset xfa_r1"}));
}

TEST(WidgetXFATest, OptionsAreRebuiltFromTheXFAItems) {
  WidgetDoc doc("widgets.pdf", 2);
  ASSERT_TRUE(doc.ok());
  FakeField& xfa = doc.xfa.Add("combo");
  xfa.items = {u"x", u"y"};
  CReader_Widget* combo = doc.Widget("combo");
  combo->SyncOptionsFromXFA();
  ASSERT_EQ(combo->CountOptions(), 2);
  EXPECT_EQ(Utf8(combo->GetOptionLabel(0)), "x");
  EXPECT_EQ(Utf8(combo->GetOptionLabel(1)), "y");
  EXPECT_TRUE(combo->GetFormField()->GetValue().IsEmpty());
  // Without a binding nothing changes.
  WidgetDoc plain("widgets.pdf", 0);
  ASSERT_TRUE(plain.ok());
  plain.xfa.Add("combo").items = {u"x"};
  plain.Widget("combo")->SyncOptionsFromXFA();
  EXPECT_EQ(plain.Widget("combo")->CountOptions(), 3);
}

}  // namespace

namespace {

// The PDF side of a trigger: the field's action through the application's
// action handler, after (or instead of) the XFA event.
TEST(WidgetXFATest, ACommittingKeystrokeGoesToThePDFActionOnly) {
  forms_test::FormSetup f("scripts.pdf");
  ASSERT_TRUE(f.document);
  f.LoadPages();
  CReader_Widget* a = f.Widget("a");
  ASSERT_TRUE(a);
  widget_test::FakeXFA xfa;
  FakeField& field = xfa.Add("a");
  field.events = {1};
  f.document->SetXFAFormDocument(&xfa);
  f.owner.xfa_kind = 2;
  forms_test::RecordingRuntime* runtime = f.Runtime();
  ASSERT_TRUE(runtime);

  CReader_FieldEventData data;
  data.value = u"1";
  data.change = u"2";
  data.selStart = data.selEnd = 1;
  data.willCommit = 1;
  a->OnTrigger(12, &data, nullptr);
  EXPECT_TRUE(xfa.log.empty());
  EXPECT_EQ(runtime->Summary(), "Keystroke:a");

  // Not committing: the XFA event handles it and the PDF action does not
  // run.
  runtime->events.clear();
  data.willCommit = 0;
  EXPECT_EQ(a->OnTrigger(12, &data, nullptr), 1);
  EXPECT_EQ(xfa.log, (Log{"run a 1 12", "refresh"}));
  EXPECT_TRUE(runtime->events.empty());

  // An XFA run that handles nothing leaves the trigger to the PDF action.
  runtime->events.clear();
  field.handled = 0;
  a->OnTrigger(12, &data, nullptr);
  EXPECT_EQ(runtime->Summary(), "Keystroke:a");
  f.document->SetXFAFormDocument(nullptr);
}

}  // namespace

}  // namespace creader_widget_xfa_test
