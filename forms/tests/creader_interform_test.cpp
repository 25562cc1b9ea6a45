// The interactive form: its notify and the script sequences it runs (with a
// recording runtime), the form state as the document reads it, widget
// lookup, and the XFA operations' guards.
#include "forms/creader_interform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/ireader_formsservice.h"
#include "forms/tests/form_test_support.h"
#include "forms/tests/widget_test_support.h"
#include "pdf/document/cpdf_fdfdocument.h"

namespace {

using forms_test::FormSetup;
using forms_test::Utf8;
using forms_test::Wide;

// The names of the recorded events, "<name>:<target>", space-separated.
std::string Names(forms_test::RecordingRuntime* runtime) { return runtime->Summary(); }

int Count(forms_test::RecordingRuntime* runtime, const std::string& name) {
  int count = 0;
  for (const auto& event : runtime->events) count += event.name == name;
  return count;
}

// Sets the event value the script "returns".
forms_test::ScriptBehaviour SetsValue(const char* value, int32_t rc = 1) {
  return [value, rc](CJS_EventData& event) {
    *event.GetValueText() = Wide(value);
    event.GetRcRef() = rc;
    return true;
  };
}

class InterFormTest : public ::testing::Test {
 protected:
  FormSetup setup{"scripts.pdf"};
  void SetUp() override {
    ASSERT_TRUE(setup.document);
    setup.LoadPages();
    ASSERT_NE(setup.Runtime(), nullptr);
  }
  forms_test::RecordingRuntime* runtime() { return setup.Runtime(); }
};

TEST_F(InterFormTest, ValueChangeRunsKeystrokeValidateCalculateFormatInOrder) {
  CReader_Widget* widget = setup.Widget("a");
  ASSERT_NE(widget, nullptr);
  const int32_t age = widget->GetAppearanceAge();
  const int32_t value_age = widget->GetValueAge();
  std::string stored_before_calculate;
  runtime()->behaviours["C:c3"] = [&](CJS_EventData&) {
    stored_before_calculate = setup.Value("a");
    return true;
  };

  ASSERT_TRUE(setup.Field("a")->SetValue(u"5", true));

  const std::vector<std::string> lines = runtime()->Lines();
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(lines[0], "Keystroke Field target=a source= value=5 commit=1 rc=1");
  EXPECT_EQ(lines[1], "Validate Field target=a source= value=5 commit=0 rc=1");
  // Every calculated field in "CO" order, with the source's full name.
  EXPECT_EQ(lines[2], "Calculate Field target=c3 source=a value=0 commit=0 rc=1");
  EXPECT_EQ(lines[3], "Calculate Field target=c1 source=a value=0 commit=0 rc=1");
  EXPECT_EQ(lines[4], "Calculate Field target=c2 source=a value=0 commit=0 rc=1");
  EXPECT_EQ(lines[5], "Calculate Field target=combo source=a value=x commit=0 rc=1");
  // A format event carries no return code of the caller's.
  EXPECT_EQ(lines[6].rfind("Format Field target=a source= value=5 commit=1 ", 0), 0u) << lines[6];
  // Every later event formats the field for its widgets' appearances.
  for (size_t i = 7; i < lines.size(); ++i)
    EXPECT_EQ(lines[i].rfind("Format Field target=a", 0), 0u);
  EXPECT_EQ(stored_before_calculate, "5");
  EXPECT_EQ(setup.Value("a"), "5");
  EXPECT_EQ(widget->GetAppearanceAge(), age + 1);
  EXPECT_EQ(widget->GetValueAge(), value_age + 1);
  EXPECT_EQ(runtime()->OpenContexts(), 0u);
  EXPECT_EQ(setup.form->GetBusyCount(), 0);
}

TEST_F(InterFormTest, KeystrokeRefusalKeepsTheValueWithoutValidate) {
  runtime()->behaviours["K:a"] = SetsValue("5", 0);
  EXPECT_FALSE(setup.Field("a")->SetValue(u"5", true));
  EXPECT_EQ(setup.Value("a"), "1");
  EXPECT_EQ(Names(runtime()), "Keystroke:a");
}

TEST_F(InterFormTest, ValidateRefusalAndRewrite) {
  // A rewritten value is the one stored.
  runtime()->behaviours["V:a"] = SetsValue("rewritten");
  ASSERT_TRUE(setup.Field("a")->SetValue(u"5", true));
  EXPECT_EQ(setup.Value("a"), "rewritten");

  // rc 0 refuses: nothing stored, nothing calculated.
  runtime()->events.clear();
  runtime()->behaviours["V:a"] = SetsValue("other", 0);
  EXPECT_FALSE(setup.Field("a")->SetValue(u"6", true));
  EXPECT_EQ(setup.Value("a"), "rewritten");
  EXPECT_EQ(Names(runtime()), "Keystroke:a Validate:a");
}

TEST_F(InterFormTest, CalculateResultsAreStoredOnlyWhenAcceptedAndChanged) {
  struct Case {
    const char* value;
    int32_t rc;
    bool ran;
    const char* stored;
  };
  const Case cases[] = {
      {"99", 1, true, "99"},  // accepted and changed
      {"99", 0, true, "0"},   // rc 0
      {"0", 1, true, "0"},    // unchanged
      {"99", 1, false, "0"},  // the script failed
  };
  for (const Case& c : cases) {
    setup.Field("c2")->SetValue(u"0", false);
    runtime()->events.clear();
    runtime()->behaviours["C:c2"] = [c](CJS_EventData& event) {
      *event.GetValueText() = Wide(c.value);
      event.GetRcRef() = c.rc;
      return c.ran;
    };
    setup.form->RunCalculations(nullptr);
    EXPECT_EQ(setup.Value("c2"), c.stored) << c.value << " rc " << c.rc << " ran " << c.ran;
  }
}

TEST_F(InterFormTest, CalculatedValuesNotifyButStartNoSecondPass) {
  // c3's script sets c2 from outside; c1's result is stored with
  // notification (its K, V and F run).
  runtime()->behaviours["C:c3"] = [&](CJS_EventData&) {
    setup.Field("c2")->SetValue(u"7", true);
    return true;
  };
  runtime()->behaviours["C:c1"] = SetsValue("12");

  ASSERT_TRUE(setup.Field("a")->SetValue(u"5", true));

  EXPECT_EQ(Count(runtime(), "Calculate"), 4);
  EXPECT_EQ(setup.Value("c1"), "12");
  EXPECT_EQ(setup.Value("c2"), "7");
  const std::string names = Names(runtime());
  EXPECT_NE(names.find("Calculate:c1 Keystroke:c1 Validate:c1 Format:c1"), std::string::npos)
      << names;
}

TEST_F(InterFormTest, ResetOfTenFieldsRunsOnePassAfterwards) {
  std::vector<CPDF_Field*> fields;
  for (int i = 0; i < 10; ++i) fields.push_back(setup.Field(("r" + std::to_string(i)).c_str()));
  std::vector<int> calculations_at_reset;
  ASSERT_TRUE(setup.Core()->ResetFields(fields, true, true));

  for (int i = 0; i < 10; ++i) EXPECT_EQ(setup.Value(("r" + std::to_string(i)).c_str()), "d");
  EXPECT_EQ(Count(runtime(), "Calculate"), 4);
  // The pass comes last: nothing is formatted after it.
  const auto& events = runtime()->events;
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().name, "Calculate");
  EXPECT_EQ(events.back().source, "");
  EXPECT_EQ(setup.resets.calls, (std::vector<std::string>{"before busy=1", "after busy=0"}));
}

TEST_F(InterFormTest, FdfImportRunsOnePassAfterwards) {
  const std::string fdf =
      "%FDF-1.2\n1 0 obj\n<< /FDF << /Fields [ << /T (a) /V (8) >> << /T (r1) /V (x) >> "
      "<< /T (r2) /V (y) >> ] >> >>\nendobj\ntrailer\n<< /Root 1 0 R >>\n%%EOF\n";
  auto document =
      CFDF_Document::ParseMemory(reinterpret_cast<const KL_BYTE*>(fdf.data()), fdf.size());
  ASSERT_TRUE(document);
  ASSERT_TRUE(setup.Core()->ImportFromFDF(document.get(), true));
  EXPECT_EQ(setup.Value("a"), "8");
  EXPECT_EQ(setup.Value("r2"), "y");
  EXPECT_EQ(Count(runtime(), "Calculate"), 4);
  EXPECT_EQ(runtime()->events.back().name, "Calculate");
  EXPECT_EQ(setup.form->GetBusyCount(), 0);
}

TEST_F(InterFormTest, DisabledCalculationStillFormatsAndRedraws) {
  CReader_Widget* widget = setup.Widget("a");
  ASSERT_NE(widget, nullptr);
  const int32_t age = widget->GetAppearanceAge();
  setup.form->EnableCalculation(0);
  EXPECT_EQ(setup.form->IsCalculationEnabled(), 0);
  ASSERT_TRUE(setup.Field("a")->SetValue(u"5", true));
  EXPECT_EQ(Count(runtime(), "Calculate"), 0);
  EXPECT_GE(Count(runtime(), "Format"), 1);
  EXPECT_EQ(widget->GetAppearanceAge(), age + 1);
}

TEST_F(InterFormTest, ComboBoxFormatsItsSelectedLabel) {
  bool formatted = false;
  runtime()->behaviours["F:combo"] = [](CJS_EventData& event) {
    *event.GetValueText() = u"[" + *event.GetValueText() + u"]";
    return true;
  };
  EXPECT_EQ(Utf8(setup.form->GetFormattedValue(setup.Field("combo"), 0, formatted)), "[Ex]");
  EXPECT_TRUE(formatted);
  ASSERT_FALSE(runtime()->events.empty());
  EXPECT_EQ(runtime()->events[0].value, "Ex");

  // A failed format script leaves the text unformatted.
  runtime()->behaviours["F:combo"] = [](CJS_EventData& event) {
    *event.GetValueText() = u"half";
    return false;
  };
  EXPECT_EQ(Utf8(setup.form->GetFormattedValue(setup.Field("combo"), 0, formatted)), "Ex");
  EXPECT_FALSE(formatted);
}

TEST_F(InterFormTest, ListBoxKeepsTheChosenOptionOverARewrite) {
  runtime()->behaviours["V:list"] = SetsValue("p");
  ASSERT_TRUE(setup.Field("list")->SetValue(u"q", true));
  EXPECT_EQ(setup.Value("list"), "q");
  const std::string names = Names(runtime());
  EXPECT_EQ(names.rfind("Keystroke:list Validate:list Calculate:c3", 0), 0u) << names;
}

TEST_F(InterFormTest, CheckStateChangeCalculatesWithoutFieldScripts) {
  CPDF_Field* check = setup.Field("check");
  ASSERT_NE(check, nullptr);
  check->CheckControl(0, true, true);
  // The list box between c1 and c2 in "CO" has a script but is no field
  // that is calculated.
  EXPECT_EQ(Names(runtime()), "Calculate:c3 Calculate:c1 Calculate:c2 Calculate:combo");
  EXPECT_EQ(runtime()->events[0].source, "check");
}

TEST_F(InterFormTest, ChangesMarkTheFormStateTheDocumentReads) {
  CReader_Document* document = setup.document.get();
  document->ClearModified();
  ASSERT_EQ(document->IsModified(), 0);
  ASSERT_EQ(document->IsFormModified(), 0);

  setup.Field("a")->SetValue(u"5", true);
  EXPECT_EQ(document->IsFormModified(), 1);
  EXPECT_EQ(document->IsModified(), 1);
  document->ClearModified();
  EXPECT_EQ(document->IsFormModified(), 0);

  setup.Core()->ResetForm(true);
  EXPECT_EQ(document->IsFormModified(), 1);
  document->ClearModified();

  const std::string fdf =
      "%FDF-1.2\n1 0 obj\n<< /FDF << /Fields [ << /T (r3) /V (z) >> ] >> >>\nendobj\n"
      "trailer\n<< /Root 1 0 R >>\n%%EOF\n";
  auto data = CFDF_Document::ParseMemory(reinterpret_cast<const KL_BYTE*>(fdf.data()), fdf.size());
  ASSERT_TRUE(data);
  setup.Core()->ImportFromFDF(data.get(), true);
  EXPECT_EQ(document->IsFormModified(), 1);
  document->ClearModified();
  EXPECT_EQ(document->IsFormModified(), 0);

  // A change made without notification does not pass the form.
  setup.Field("a")->SetValue(u"quiet", false);
  EXPECT_EQ(document->IsFormModified(), 0);
}

TEST(InterFormStateTest, StartsUnmodified) {
  CReader_InterFormState state;
  EXPECT_EQ(state.IsFormModified(), 0);
  state.SetModified();
  EXPECT_EQ(state.IsFormModified(), 1);
  state.ClearModified();
  EXPECT_EQ(state.IsFormModified(), 0);
}

// Widget lookup.

TEST(InterFormWidgetTest, WidgetWithoutPageEntryIsFoundByScanningThePages) {
  FormSetup setup("scripts.pdf");
  ASSERT_TRUE(setup.document);
  CPDF_Field* field = setup.Field("noP");
  ASSERT_NE(field, nullptr);
  CPDF_FormControl* control = field->GetControl(0);
  EXPECT_EQ(setup.form->FindPageIndexOfAnnot(control->GetWidget()), 1);
  // No page was loaded: the lookup loads the page it finds.
  CReader_Widget* widget = setup.form->GetWidget(control);
  ASSERT_NE(widget, nullptr);
  ASSERT_NE(widget->GetOwnerPage(), nullptr);
  EXPECT_EQ(widget->GetOwnerPage()->GetIndex(), 1);
  EXPECT_EQ(setup.form->GetWidget(control), widget);
}

TEST(InterFormWidgetTest, WidgetWithAWrongPageEntryStaysOnItsOwnPage) {
  FormSetup setup("scripts.pdf");
  ASSERT_TRUE(setup.document);
  CPDF_Dictionary* first = setup.parser->GetDocument()->PageDictAt(0);
  const int32_t first_annots = first->GetArray("Annots")->GetCount();
  CReader_Widget* widget = setup.Widget("wrongP");
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->GetOwnerPage()->GetIndex(), 1);
  // The page "P" names gets no second entry for it.
  EXPECT_EQ(first->GetArray("Annots")->GetCount(), first_annots);
}

TEST(InterFormWidgetTest, WidgetsOfFieldAndTheMap) {
  FormSetup setup("scripts.pdf");
  ASSERT_TRUE(setup.document);
  std::vector<CReader_Widget*> widgets;
  setup.form->GetWidgetsOfField(u"c1", widgets);
  ASSERT_EQ(widgets.size(), 1u);
  CReader_Widget* c1 = widgets[0];
  EXPECT_EQ(Utf8(c1->GetFullName()), "c1");
  // All fields: the page widgets of both pages.
  widgets.clear();
  setup.form->GetWidgetsOfField(CKL_WideString(), widgets);
  EXPECT_EQ(widgets.size(), 19u);

  CPDF_FormControl* control = setup.Field("c1")->GetControl(0);
  EXPECT_TRUE(setup.form->RemoveWidget(control));
  EXPECT_FALSE(setup.form->RemoveWidget(control));
  // Found again on its page.
  EXPECT_EQ(setup.form->GetWidget(control), c1);
  EXPECT_EQ(setup.form->FindPageIndexOfAnnot(nullptr), -1);
}

TEST(InterFormWidgetTest, RenamedControlKeepsItsWidget) {
  FormSetup setup("scripts.pdf");
  ASSERT_TRUE(setup.document);
  setup.LoadPages();
  CPDF_FormControl* control = setup.Field("c2")->GetControl(0);
  CReader_Widget* widget = setup.form->GetWidget(control);
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(setup.form->RenameControlField(control, u"renamed"), 1);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(setup.form->GetWidget(control), widget);
  EXPECT_EQ(Utf8(control->GetField()->GetFullName()), "renamed");
}

TEST(InterFormWidgetTest, PageFieldsJoinAFormTheCatalogLacked) {
  FormSetup setup("noacroform.pdf");
  ASSERT_TRUE(setup.document);
  setup.LoadPages();
  CPDF_Dictionary* root = setup.parser->GetDocument()->GetRoot();
  CPDF_Dictionary* acro = root->GetDict("AcroForm");
  ASSERT_NE(acro, nullptr);
  CPDF_Array* fields = acro->GetArray("Fields");
  ASSERT_NE(fields, nullptr);
  ASSERT_EQ(fields->GetCount(), 1);
  EXPECT_EQ(fields->GetDict(0)->GetString("T"), "lone");
}

// A widget written inline in the page's "Annots" moves into the table when
// the new form lists it (its slot left a reference), so that one owner
// frees it; a widget that is a stream's dictionary is left out.
TEST(InterFormWidgetTest, InlineAndStreamWidgetsJoinTheNewFormSafely) {
  {
    FormSetup setup(
        "../../../pdf/interactive/tests/data/form_seeds/inline_widget_without_form.pdf");
    ASSERT_TRUE(setup.document);
    setup.LoadPages();
    CPDF_Document* core = setup.parser->GetDocument();
    CPDF_Array* fields = core->GetRoot()->GetDict("AcroForm")->GetArray("Fields");
    ASSERT_NE(fields, nullptr);
    ASSERT_EQ(fields->GetCount(), 1);
    CPDF_Array* annots = core->PageDictAt(0)->GetArray("Annots");
    ASSERT_NE(annots, nullptr);
    ASSERT_NE(annots->GetRawValue(0), nullptr);
    EXPECT_NE(annots->GetRawValue(0)->AsReference(), nullptr);
    EXPECT_EQ(annots->GetDict(0), fields->GetDict(0));
  }
  FormSetup setup("../../../pdf/interactive/tests/data/form_seeds/stream_widget_without_form.pdf");
  ASSERT_TRUE(setup.document);
  setup.LoadPages();
  CPDF_Dictionary* acro = setup.parser->GetDocument()->GetRoot()->GetDict("AcroForm");
  ASSERT_NE(acro, nullptr);
  ASSERT_NE(acro->GetArray("Fields"), nullptr);
  EXPECT_EQ(acro->GetArray("Fields")->GetCount(), 0);
}

}  // namespace

namespace {

TEST(InterFormServiceTest, HighlightSettingsComeFromTheFormsService) {
  FormSetup setup("scripts.pdf");
  ASSERT_TRUE(setup.document);
  // The highlight settings as the forms service gives them.
  widget_test::Service service;
  CReader_InterForm form(setup.document.get(), &service, nullptr);
  EXPECT_EQ(form.GetFormsService(), &service);
  EXPECT_EQ(form.IsHighlightOn(), 1);
  EXPECT_EQ(form.GetHighlightColor(), 0x00FFCC99u);
  service.highlight = 0;
  EXPECT_EQ(form.IsHighlightOn(), 0);
  // Without a service: off and black.
  EXPECT_EQ(setup.form->IsHighlightOn(), 0);
  EXPECT_EQ(setup.form->GetHighlightColor(), 0u);
  // No input target is registered: text goes nowhere.
  EXPECT_EQ(setup.form->SendTextToInputTarget(u"abc"), 0);
  // The form is its core form's notify.
  EXPECT_EQ(form.GetCoreForm()->GetFormNotify(), static_cast<IPDF_FormNotify*>(&form));
}

}  // namespace

namespace {

TEST(InterFormViewsTest, ValueChangeRepaintsTheFieldsWidgets) {
  FormSetup setup("scripts.pdf");
  ASSERT_TRUE(setup.document);
  setup.LoadPages();
  CReader_Page* page = setup.document->GetPage(0);
  CReader_PageView* page_view = setup.view->window.Place(0, 0, 0, 1.0, &setup.view->view);
  page->AddPageView(page_view);
  std::vector<std::string>& log = setup.view->window.log;
  log.clear();
  setup.form->UpdateFieldViews(setup.Field("a"));
  std::vector<std::string> repaints;
  for (const std::string& line : log) {
    if (line.rfind("invalidate", 0) == 0) repaints.push_back(line);
  }
  // Field "a" lies at 10 360 150 380 on the 400-point page.
  ASSERT_EQ(repaints.size(), 1u);
  EXPECT_NE(repaints[0].find("10,20,150,40"), std::string::npos) << repaints[0];

  log.clear();
  setup.Field("c2")->SetValue(u"3", true);
  int count = 0;
  for (const std::string& line : log) count += line.rfind("invalidate", 0) == 0;
  EXPECT_GE(count, 1);
  page->RemovePageView(page_view);
}

}  // namespace
