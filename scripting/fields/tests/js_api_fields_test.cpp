// Field objects on a real form: scripts run in the runtime of a document
// opened from tests/data/fields.pdf (made by make_fields.py), reading the
// fixture's values and changing fields, the changes checked in the saved
// file (read_fields.py over pikepdf, qpdf --check).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/objects/tests/pdf_test_util.h"
#include "base/fuzz/kept_state.h"
#include "forms/tests/form_test_support.h"
#include "js/api/cjs_documentbinding.h"
#include "js/engine/js_engine.h"
#include "js/engine/js_engine_runtime.h"
#include "scripting/fields/cjs_field.h"
#include "scripting/fields/tests/field_setup.h"

namespace fields_test {
namespace {

using field_setup::FieldSetup;
using forms_test::Utf8;
using forms_test::Wide;

using field_setup::HasPikepdf;
using field_setup::HasTool;

class FieldsTest : public field_setup::DocumentScriptTest {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(JSEngine_Initialize());
    JSApi_InstallFieldClasses();
  }
  static void TearDownTestSuite() { JSEngine_Terminate(); }

  explicit FieldsTest(const char* file = "fields.pdf") : DocumentScriptTest(file) {}

  // Runs the script as a document script; the console lines it printed, or
  // "error: <message>" when it raised.
  std::string Run(const std::string& script, CReader_Document* document = nullptr) {
    return field_setup::RunForConsole(setup, script, document);
  }

  // Prints the expression's type and value.
  std::string Read(const std::string& expression) {
    return Run("var v = " + expression + "; console.println(typeof v + ':' + v);");
  }

  js_api_test::TestHost& Host() { return setup.engine_provider.host; }

  // Saves with the core's writer and reads the saved entries back.
  std::map<std::string, std::string> Saved() {
    std::map<std::string, std::string> entries;
    const std::string path = temp.Path("saved.pdf");
    field_setup::SaveChecked(setup, path);
    std::istringstream lines(field_setup::RunSavedReader("read_fields.py", {path}));
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("CO ", 0) == 0)
        entries["CO"] = line.substr(3);
      else
        field_setup::AddSavedEntry(line, entries);
    }
    return entries;
  }

  pdftest::TempDir temp;
};

struct ReadCase {
  const char* expression;
  const char* expected;
};

TEST_F(FieldsTest, ReadsGiveTheFixturesValues) {
  const ReadCase cases[] = {
      // Values by type: number texts as numbers.
      {"this.getField('amount').value", "number:12.5"},
      {"this.getField('plain').value", "string:abc"},
      {"this.getField('empty').value", "string:"},
      {"this.getField('agree').value", "number:1"},
      {"this.getField('agree').valueAsString", "string:Yes"},
      {"this.getField('size').value", "string:M"},
      {"this.getField('size').valueAsString", "string:M"},
      {"this.getField('combo').value", "string:a"},
      {"this.getField('multi').value", "object:a,First"},
      {"this.getField('multi').valueAsString", "string:"},
      {"this.getField('single').value", "string:b"},
      {"this.getField('sig').value", "string:"},
      {"this.getField('amount').defaultValue", "string:0"},
      {"this.getField('multi').currentValueIndices", "object:0,1"},
      {"this.getField('single').currentValueIndices", "number:2"},
      {"this.getField('combo').numItems", "number:4"},
      {"this.getField('comb').charLimit", "number:5"},
      {"this.getField('amount').calcOrderIndex", "number:0"},
      {"this.getField('plain').calcOrderIndex", "number:1"},
      {"this.getField('empty').calcOrderIndex", "number:-1"},
      // Binding: whole names first, then an index suffix.
      {"this.getField('Total.1').name", "string:Total.1"},
      {"this.getField('Total.1').value", "number:7"},
      {"this.getField('agree.1').name", "string:agree"},
      {"this.getField('agree. 0').name", "string:agree"},
      {"this.getField('agree.5') === null", "boolean:true"},
      {"this.getField('amount.x') === null", "boolean:true"},
      {"this.getField('nothing') === null", "boolean:true"},
      {"this.getField('person').name", "string:person"},
      {"this.getField('person').value", "string:FIRST"},
      {"this.getField('person..last').value", "string:LAST"},
      // Identity and inert properties.
      {"this.getField('amount').type", "string:text"},
      {"this.getField('agree').type", "string:checkbox"},
      {"this.getField('size').type", "string:radiobutton"},
      {"this.getField('combo').type", "string:combobox"},
      {"this.getField('multi').type", "string:listbox"},
      {"this.getField('push').type", "string:button"},
      {"this.getField('sig').type", "string:signature"},
      {"this.getField('amount').userName", "string:Amount"},
      {"this.getField('amount').delay", "number:0"},
      {"this.getField('amount').source", "number:0"},
      {"this.getField('amount').submitName", "undefined:undefined"},
      {"this.getField('amount').richValue", "undefined:undefined"},
      {"this.getField('amount').doc === this", "boolean:true"},
      {"this.delay", "number:0"},
      // Flags, inherited ones too.
      {"this.getField('inherit.kid').password", "boolean:true"},
      {"this.getField('secret').password", "boolean:true"},
      {"this.getField('notes').multiline", "boolean:true"},
      {"this.getField('upload').fileSelect", "boolean:true"},
      {"this.getField('combo').editable", "boolean:true"},
      {"this.getField('multi').multipleSelection", "boolean:true"},
      {"this.getField('amount').readonly", "boolean:false"},
      {"this.getField('push').readonly", "boolean:false"},
      {"this.getField('amount').comb", "boolean:false"},
  };
  for (const ReadCase& c : cases) EXPECT_EQ(Read(c.expression), c.expected) << c.expression;
}

// A value reads as a number only when the whole text is one; where the
// lenient number parser would drop characters, the text comes back as it
// stands.
TEST_F(FieldsTest, AValueReadsAsANumberOnlyWhenTheWholeTextIsOne) {
  const ReadCase cases[] = {
      {" -12.50 ", "number:-12.5"},
      {"1,5", "number:1.5"},
      {".5", "number:0.5"},
      {"5.", "number:5"},
      {"007", "number:7"},
      {"1e+3", "number:1000"},
      {"2E-1", "number:0.2"},
      {"1e5", "string:1e5"},
      {"e2", "string:e2"},
      {"1.2.3", "string:1.2.3"},
      {"1,234.56", "string:1,234.56"},
      {"-", "string:-"},
      {".", "string:."},
      {"1e+", "string:1e+"},
      {"+5", "string:+5"},
      {"1 2", "string:1 2"},
      {"12a", "string:12a"},
  };
  for (const ReadCase& c : cases) {
    const std::string text = c.expression;
    EXPECT_EQ(Read("(this.getField('plain').value = '" + text + "', this.getField('plain').value)"),
              c.expected)
        << "[" << text << "]";
  }
}

TEST_F(FieldsTest, RefusalsRaiseTheClassAndMemberWithAnEmptyText) {
  const ReadCase cases[] = {
      {"this.getField('amount').defaultStyle", "error: Field.defaultStyle: "},
      {"this.getField('amount').defaultStyle = 1", "error: Field.defaultStyle: "},
      {"this.getField('push').value", "error: Field.value: "},
      {"this.getField('push').valueAsString", "error: Field.valueAsString: "},
      {"this.getField('push').required", "error: Field.required: "},
      {"this.getField('single').editable", "error: Field.editable: "},
      {"this.getField('amount').numItems", "error: Field.numItems: "},
      {"this.getField('sig').defaultValue", "error: Field.defaultValue: "},
      {"this.getField('amount').name = 'x'", "error: Field.name: "},
      {"this.getField('amount').type = 'x'", "error: Field.type: "},
      {"this.getField('amount').doc = 1", "error: Field.doc: "},
      {"this.getField('combo').numItems = 1", "error: Field.numItems: "},
      {"this.getField('amount').valueAsString = 1", "error: Field.valueAsString: "},
      {"this.getField('combo').fileSelect = true", "error: Field.fileSelect: "},
      // A property that does not apply, a read-only property and a widget
      // the field lacks refuse.
      {"this.getField('amount').buttonAlignX", "error: Field.buttonAlignX: "},
      {"this.getField('amount').page = 1", "error: Field.page: "},
      {"this.getField('agree').isBoxChecked(5)", "error: Field.isBoxChecked: "},
      {"this.getField()", "error: Document.getField: "},
  };
  for (const ReadCase& c : cases) EXPECT_EQ(Run(c.expression), c.expected) << c.expression;
}

TEST_F(FieldsTest, PropertyNamesListInTableOrder) {
  CJS_ScriptRuntime* runtime = setup.document->GetScriptRuntime();
  ASSERT_NE(runtime, nullptr);
  std::vector<CKL_WideString> names;
  runtime->GetPropertyNames(u"Field", names);
  ASSERT_EQ(names.size(), 52u);
  std::string joined;
  for (const CKL_WideString& name : names) joined += Utf8(name) + ",";
  EXPECT_NE(joined.find("hidden,fileSelect,fillColor,lineWidth,highlight,"), std::string::npos);
  EXPECT_EQ(Utf8(names.front()), "alignment");
  EXPECT_EQ(Utf8(names.back()), "source");
  std::vector<CKL_WideString> methods;
  runtime->GetMethodNames(u"Field", methods);
  EXPECT_EQ(methods.size(), 26u);
}

struct SetCase {
  const char* script;
  const char* entry;  // "<name> <key>" in the saved file, or "CO"
  const char* expected;
};

TEST_F(FieldsTest, SetsReachTheSavedFile) {
  ASSERT_EQ(Run("var f = this.getField('amount'); f.value = 42; f.charLimit = -3;"
                "f.userName = 'Total amount';"
                "this.getField('plain').value = ['x', 'y'];"
                "this.getField('person').value = 'Z';"
                "this.getField('comb').comb = true;"
                "this.getField('secret').comb = true; this.getField('secret').comb = false;"
                "this.getField('inherit.kid').readonly = true;"
                "this.getField('push').required = true;"
                "this.getField('notes').defaultValue = 'A';"
                "this.getField('Total.1').defaultValue = 'Q';"
                "this.getField('single').currentValueIndices = [0, 2];"
                "this.getField('multi').value = ['b', 'c'];"
                "this.getField('empty').calcOrderIndex = 3;"
                "this.getField('plain').calcOrderIndex = 0;"
                "this.getField('upload').fileSelect = false;"
                "this.getField('combo').editable = false;"),
            "");
  const SetCase cases[] = {
      {"", "amount /V", "42"},
      {"", "amount /MaxLen", "0"},
      {"", "amount /TU", "Total amount"},
      {"", "plain /V", "x"},
      {"", "person.first /V", "FIRST"},
      {"", "person.last /V", "LAST"},
      {"", "comb /Ff", "29360128"},
      {"", "secret /Ff", "12591104"},  // 8192 with bits 23 and 24 left set
      {"", "inherit.kid /Ff", "8193"},
      {"", "inherit /Ff", "8192"},
      {"", "push /Ff", "65538"},
      {"", "notes /DV", "A"},
      {"", "notes /V", "A"},
      {"", "Total.1 /DV", "Q"},
      {"", "Total.1 /V", "7"},
      {"", "single /I", "[0]"},
      {"", "upload /Ff", "0"},
      {"", "combo /Ff", "131072"},
      {"", "combo /Opt", "4"},
      {"", "multi /Opt", "4"},
      {"", "size /Opt", "2"},
      {"", "CO", "plain amount empty"},
  };
  if (!HasPikepdf() || !HasTool("qpdf")) GTEST_SKIP() << "python3-pikepdf or qpdf missing";
  std::map<std::string, std::string> saved = Saved();
  for (const SetCase& c : cases) EXPECT_EQ(saved[c.entry], c.expected) << c.entry;
  // The list box selects the options exported as "b" and "c".
  CPDF_Field* multi = setup.Field("multi");
  ASSERT_NE(multi, nullptr);
  EXPECT_EQ(multi->CountSelectedItems(), 2);
  EXPECT_TRUE(multi->IsItemSelected(2));
  EXPECT_TRUE(multi->IsItemSelected(3));
}

TEST_F(FieldsTest, SelectionSetsFollowTheMultiSelectFlag) {
  EXPECT_EQ(Run("this.getField('single').currentValueIndices = [2, 0];"
                "this.getField('multi').currentValueIndices = [2, 0];"
                "this.getField('combo').currentValueIndices = 'x';"),
            "");
  CPDF_Field* single = setup.Field("single");
  CPDF_Field* multi = setup.Field("multi");
  CPDF_Field* combo = setup.Field("combo");
  ASSERT_TRUE(single && multi && combo);
  EXPECT_EQ(single->CountSelectedItems(), 1);
  EXPECT_TRUE(single->IsItemSelected(2));
  EXPECT_EQ(multi->CountSelectedItems(), 2);
  EXPECT_TRUE(multi->IsItemSelected(0));
  EXPECT_TRUE(multi->IsItemSelected(2));
  EXPECT_EQ(combo->CountSelectedItems(), 0);
  EXPECT_EQ(Read("this.getField('combo').currentValueIndices"), "number:-1");
}

// An Array whose length a script set by hand holds billions of holes:
// copying them kept the reader busy until its memory ran out.
TEST_F(FieldsTest, ArraySetsRefuseArraysLongerThanAnyList) {
  const struct {
    const char* script;
    const char* expected;
  } cases[] = {
      {"var a = ['b']; a.length = 4294967295; this.getField('multi').value = a;",
       "error: Field.value: "},
      {"var a = [0]; a.length = 4294967295; this.getField('multi').currentValueIndices = a;",
       "error: Field.currentValueIndices: "},
      {"var a = ['b']; a.length = 65537; this.getField('multi').value = a;",
       "error: Field.value: "},
      {"var a = ['b', 'c']; a.length = 65536; this.getField('multi').value = a;", ""},
      {"var a = [2, 0]; a.length = 65536; this.getField('multi').currentValueIndices = a;", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Run(c.script), c.expected) << c.script;
  CPDF_Field* multi = setup.Field("multi");
  ASSERT_NE(multi, nullptr);
  EXPECT_TRUE(multi->IsItemSelected(0));
  EXPECT_TRUE(multi->IsItemSelected(2));
}

TEST_F(FieldsTest, CalculationOrderTakesIndexZeroAndAppendsPastTheEnd) {
  EXPECT_EQ(Run("this.getField('empty').calcOrderIndex = 0;"), "");
  EXPECT_EQ(Read("this.getField('empty').calcOrderIndex"), "number:0");
  EXPECT_EQ(Read("this.getField('amount').calcOrderIndex"), "number:1");
  EXPECT_EQ(Run("this.getField('empty').calcOrderIndex = 5;"), "");
  EXPECT_EQ(Read("this.getField('empty').calcOrderIndex"), "number:2");
  EXPECT_EQ(Read("this.getField('amount').calcOrderIndex"), "number:0");
}

TEST_F(FieldsTest, DoNotSpellCheckMarksTheDocumentEvenWithoutAChange) {
  EXPECT_EQ(Run("this.getField('comb').comb = true;"), "");
  setup.document->ClearModified();
  ASSERT_FALSE(setup.document->IsModified());
  EXPECT_EQ(Run("this.getField('comb').doNotSpellCheck = true;"), "");
  EXPECT_TRUE(setup.document->IsModified());
  EXPECT_EQ(setup.Field("comb")->GetFieldFlags(), 29360128);
}

TEST_F(FieldsTest, DelayedSetsQueueAndReplayInOrder) {
  // The queue is the Document object's: later runs go through the same one.
  EXPECT_EQ(Run("var d = this, f = d.getField('amount'); f.delay = true;"
                "f.value = '1'; f.charLimit = 9; f.userName = 'U'; f.value = '2';"
                "f.calcOrderIndex = 1; f.readonly = true; f.required = true;"
                "console.println(f.delay + ' ' + f.value + ' ' + f.readonly + ' ' + f.required);"),
            "1 12.5 true true");
  CPDF_Field* amount = setup.Field("amount");
  ASSERT_NE(amount, nullptr);
  EXPECT_EQ(amount->GetMaxLen(), 0);
  EXPECT_EQ(Utf8(amount->GetAlternateName()), "Amount");

  // An object of the same name with widget index 0 replays nothing of it.
  EXPECT_EQ(Run("d.getField('amount.0').delay = false;"), "");
  EXPECT_EQ(setup.Value("amount"), "12.50");

  // Another object with the same name and index replays the queue.
  EXPECT_EQ(Run("d.getField('amount').delay = false;"), "");
  EXPECT_EQ(setup.Value("amount"), "2");
  EXPECT_EQ(amount->GetMaxLen(), 9);
  EXPECT_EQ(Utf8(amount->GetAlternateName()), "U");
  EXPECT_EQ(Read("this.getField('amount').calcOrderIndex"), "number:1");
  EXPECT_EQ(Read("this.getField('plain').calcOrderIndex"), "number:0");
  EXPECT_EQ(amount->GetFieldFlags(), 3);
  if (HasPikepdf() && HasTool("qpdf")) {
    std::map<std::string, std::string> saved = Saved();
    EXPECT_EQ(saved["amount /V"], "2");
    EXPECT_EQ(saved["amount /MaxLen"], "9");
    EXPECT_EQ(saved["amount /TU"], "U");
    EXPECT_EQ(saved["amount /Ff"], "3");
    EXPECT_EQ(saved["CO"], "plain amount");
  }

  // Clearing again finds nothing left.
  EXPECT_EQ(Run("d.getField('amount').value = 'x'; d.getField('amount').delay = false;"), "");
  EXPECT_EQ(setup.Value("amount"), "x");
}

TEST_F(FieldsTest, DocumentDelayAppliesOrDropsTheWholeQueue) {
  EXPECT_EQ(Run("var a = this.getField('amount'), p = this.getField('plain');"
                "a.delay = true; p.delay = true; a.value = 'a1'; p.value = 'p1';"
                "this.delay = false;"),
            "");
  EXPECT_EQ(setup.Value("amount"), "a1");
  EXPECT_EQ(setup.Value("plain"), "p1");
  EXPECT_EQ(Run("var a = this.getField('amount'); a.delay = true; a.value = 'gone';"
                "this.delay = true; console.println(this.delay); a.delay = false;"),
            "1");
  EXPECT_EQ(setup.Value("amount"), "a1");
}

TEST_F(FieldsTest, AReplayThatReplaysAgainAppliesEachRecordOnce) {
  // userName regenerates the appearance, which runs the format script, which
  // clears delay on another object of the same name mid-replay.
  EXPECT_EQ(Run("var d = this; var runs = 0; var f = d.getField('fmt'); f.delay = true;"
                "f.userName = 'u1'; f.value = 'v1'; f.userName = 'u2'; f.charLimit = 4;"
                "f.delay = false; console.println(runs > 0);"),
            "true");
  CPDF_Field* fmt = setup.Field("fmt");
  ASSERT_NE(fmt, nullptr);
  EXPECT_EQ(Utf8(fmt->GetAlternateName()), "u2");
  EXPECT_EQ(setup.Value("fmt"), "v1");
  EXPECT_EQ(fmt->GetMaxLen(), 4);
}

TEST_F(FieldsTest, AClosedDocumentsFieldsRefuseEveryMember) {
  EXPECT_EQ(Run("var kept = this.getField('amount'); kept.delay = true; kept.value = 'q';"), "");
  JSApi_DropDocumentBindings(setup.document.get());
  const char* members[] = {"kept.value", "kept.value = 1",      "kept.name",
                           "kept.delay", "kept.delay = false",  "kept.source",
                           "kept.doc",   "kept.readonly = true"};
  for (const char* member : members) {
    const std::string out = Run(member);
    EXPECT_EQ(out.rfind("error: Field.", 0), 0u) << member << ": " << out;
  }
  EXPECT_EQ(Run("kept.value"), "error: Field.value: ");
  EXPECT_EQ(setup.Value("amount"), "12.50");
}

TEST_F(FieldsTest, EventTargetIsABoundField) {
  CPDF_Field* keyed = setup.Field("keyed");
  ASSERT_NE(keyed, nullptr);
  Host().console.clear();
  keyed->SetValue(u"z", true);
  bool seen = false;
  for (const std::string& line : Host().console) seen = seen || line == "K keyed text";
  EXPECT_TRUE(seen);
}

// A format script's target is a bound Field object, and the number format's
// red-for-negative step finds it and skips until widgets take colours.
TEST_F(FieldsTest, NumberFormatOfANegativeValueRunsOnABoundTarget) {
  CPDF_Field* neg = setup.Field("neg");
  ASSERT_NE(neg, nullptr);
  bool formatted = false;
  EXPECT_EQ(Utf8(setup.form->GetFormattedValue(neg, 0, formatted)), "5.00");
  EXPECT_TRUE(formatted);
}

// In a dynamic XFA form getField gives null, and the members that start
// with the XFA form test refuse while name, numItems, source and delay
// still answer.
TEST_F(FieldsTest, ADynamicXFAFormRefusesTheFormMembers) {
  EXPECT_EQ(Run("var d = this; kept = d.getField('combo');"), "");
  setup.owner.xfa_kind = 1;
  const ReadCase cases[] = {
      {"d.getField('amount') === null", "boolean:true"},
      {"kept.name", "string:combo"},
      {"kept.numItems", "number:4"},
      {"kept.source", "number:0"},
      {"kept.delay", "number:0"},
  };
  for (const ReadCase& c : cases) EXPECT_EQ(Read(c.expression), c.expected) << c.expression;
  EXPECT_EQ(Run("kept.value"), "error: Field.value: ");
  EXPECT_EQ(Run("kept.type"), "error: Field.type: ");
  EXPECT_EQ(Run("kept.editable = false"), "error: Field.editable: ");
  EXPECT_EQ(Run("d.delay"), "error: Document.delay: ");
  setup.owner.xfa_kind = 0;
}

class LockedFieldsTest : public FieldsTest {
 protected:
  LockedFieldsTest() : FieldsTest("fields_locked.pdf") {}
};

TEST_F(LockedFieldsTest, EverySetRefusesAndNothingChanges) {
  const char* sets[] = {"f.value = 1",       "f.charLimit = 2",      "f.userName = 'x'",
                        "f.readonly = true", "f.required = true",    "f.delay = true",
                        "f.comb = true",     "f.defaultValue = 'd'", "f.calcOrderIndex = 1",
                        "this.delay = true"};
  for (const char* set : sets) {
    const std::string out = Run(std::string("var f = this.getField('amount'); ") + set);
    EXPECT_EQ(out.rfind("error: ", 0), 0u) << set << ": " << out;
  }
  EXPECT_EQ(Read("this.getField('amount').value"), "number:12.5");
  EXPECT_FALSE(setup.document->IsModified());
}

class FillOnlyFieldsTest : public FieldsTest {
 protected:
  FillOnlyFieldsTest() : FieldsTest("fields_fillonly.pdf") {}
};

TEST_F(FillOnlyFieldsTest, FormFillingAllowsTheSets) {
  EXPECT_EQ(Run("var f = this.getField('amount'); f.value = 3; f.required = true;"
                "f.delay = true; f.charLimit = 2; f.delay = false;"),
            "");
  EXPECT_EQ(setup.Value("amount"), "3");
  EXPECT_EQ(setup.Field("amount")->GetMaxLen(), 2);
  // The Document's delay needs the modify right.
  EXPECT_EQ(Run("this.delay = true"), "error: Document.delay: ");
}

TEST(FieldNameTest, SuffixRules) {
  struct Case {
    const char16_t* name;
    const char* base;
    int32_t index;
  } cases[] = {
      {u"Name.2", "Name", 2},    {u"Name.0", "Name", 0},      {u"Name. 0", "Name", 0},
      {u"Name.x", "Name.x", -1}, {u"Name.3x", "Name", 3},     {u"Name.-2", "Name", -2},
      {u"Name", "Name", -1},     {u"Name.00", "Name.00", -1}, {u"a.b.1", "a.b", 1},
  };
  for (const Case& c : cases) {
    CKL_WideString base;
    int32_t index = 99;
    JSApi_ParseFieldName(c.name, base, index);
    EXPECT_EQ(Utf8(base), c.base) << Utf8(c.name);
    EXPECT_EQ(index, c.index) << Utf8(c.name);
  }
}

// Document A keeps a Field object of document B; B closes; every member of
// the object then refuses, and nothing touches the closed document.
TEST(FieldsInTheReader, AFieldOfAClosedDocumentRefusesEveryMember) {
  namespace fs = std::filesystem;
  const fs::path probe = field_setup::ProbePath();
  if (!fs::exists(probe)) GTEST_SKIP() << "uiprobe is not built";
  pdftest::TempDir temp;
  const fs::path dir = fs::path(temp.Path("A.pdf")).parent_path();
  fs::copy_file(forms_test::Data("fields.pdf"), dir / "A.pdf");
  fs::copy_file(forms_test::Data("fields.pdf"), dir / "B.pdf");
  std::ofstream(dir / "reader.reg")
      << "[Software\\Tanvik\\Pagory\\Preferences\\Trust Manager]\n\"bSafeMode\"=sz:\"0\"\n";
  std::ofstream(dir / "check.js")
      << "var out = typeof kept + ' ';\n"
         "try { out += kept.value; } catch (e) { out += e.message + '|'; }\n"
         "try { kept.value = 1; } catch (e) { out += e.message + '|'; }\n"
         "try { out += kept.name; } catch (e) { out += e.message + '|'; }\n"
         "try { kept.delay = false; } catch (e) { out += e.message + '|'; }\n"
         "try { out += kept.doc; } catch (e) { out += e.message + '|'; }\n"
         "console.println(out);\n";
  int status = 0;
  // B opens first and is activeDocs[0]; ctrl+F6 brings it forward to be
  // closed, and a click on A's page makes A active again. Both are changed
  // from the start ("neg" shows its negative value in red), so each close
  // asks about saving and is answered No.
  const std::string out = pdftest::Shell(
      "cd " + pdftest::Quote(dir.string()) + " && " + pdftest::Quote(probe.string()) +
          " --settings reader.reg open B.pdf open A.pdf"
          " js 'kept = app.activeDocs[0].getField(\"amount\"); kept.delay = true; kept.value = 3'"
          " key ctrl+f6 answer 'Kelst Reader' 7 command 57602 click 300 300 jsfile check.js"
          " answer 'Kelst Reader' 7 quit 2>&1",
      &status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("object Field.value: |Field.value: |Field.name: |Field.delay: |Field.doc: |"),
            std::string::npos)
      << out;
}

}  // namespace
}  // namespace fields_test

int KL_JSApiFieldFuzzOne(const uint8_t* data, size_t size);
int KL_JSApiRunDocumentFuzzOne(const uint8_t* data, size_t size);
namespace field_fuzz {
std::unique_ptr<field_setup::FieldSetup> MakeSetup();
int RunInput(field_setup::FieldSetup& setup, const uint8_t* data, size_t size);
}  // namespace field_fuzz
namespace cjs_documentbinding_detail {
std::vector<CJS_DocumentBinding*>& Bindings();
}  // namespace cjs_documentbinding_detail

namespace fields_test {
namespace {

// The whole reader: a script changes a copy of the form and the copy is
// saved over itself with the Save command.
TEST(FieldsInTheReader, ASavedScriptChangeReachesTheFileAndItsAppearance) {
  namespace fs = std::filesystem;
  const fs::path probe = field_setup::ProbePath();
  if (!fs::exists(probe)) GTEST_SKIP() << "uiprobe is not built";
  if (!HasPikepdf() || !HasTool("qpdf") || !HasTool("pdftotext"))
    GTEST_SKIP() << "python3-pikepdf, qpdf or poppler-utils missing";
  pdftest::TempDir temp;
  const field_setup::ReaderSave run =
      field_setup::SaveInReader(temp, "fields.pdf",
                                "var f = this.getField(\"amount\"); f.value = 12.5; "
                                "f.charLimit = 8; f.required = true");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string& copy = run.copy;
  const std::string entries = field_setup::RunSavedReader("read_fields.py", {copy});
  EXPECT_NE(entries.find("amount /V 12.5\n"), std::string::npos) << entries;
  EXPECT_NE(entries.find("amount /MaxLen 8\n"), std::string::npos) << entries;
  EXPECT_NE(entries.find("amount /Ff 2\n"), std::string::npos) << entries;
  EXPECT_TRUE(field_setup::QpdfAccepts(copy));
  int status = 0;
  const std::string text =
      pdftest::Shell("pdftotext " + pdftest::Quote(copy) + " - 2>/dev/null", &status);
  EXPECT_EQ(text.rfind("12.5\n", 0), 0u) << text;
}

}  // namespace
}  // namespace fields_test

namespace fields_test {
namespace {

// The fuzz target's seeds run as inputs, under the suite's sanitizers.
class FieldFuzzReplay : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(JSEngine_Initialize()); }
  static void TearDownTestSuite() { JSEngine_Terminate(); }
};

TEST_F(FieldFuzzReplay, SeedsRunClean) {
  int replayed = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) + "/field_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    KL_JSApiFieldFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++replayed;
  }
  KL_JSApiFieldFuzzOne(nullptr, 0);
  EXPECT_GE(replayed, 4);
}

// Inputs of the fuzz target that, run eight to a fixture as the fuzzer runs
// them, once left a Document object holding a dead Field's address in its
// padding while the Field's host side rooted the Document: neither was
// finalised after the runtime went, and their host objects outlived it.
// Every Field, XFAField and Document object registers its binding, so one
// still registered after the teardown is one that was never finalised.
TEST_F(FieldFuzzReplay, KeptInputsLeaveNoScriptObjectAfterTheirFixture) {
  const std::vector<std::vector<uint8_t>> inputs = kl_fuzz::KeptInputLog::Read(
      (std::string(PAGORY_TEST_DATA) + "/field_kept_leak.kept").c_str());
  ASSERT_GE(inputs.size(), 300u);
  const size_t bound_before = cjs_documentbinding_detail::Bindings().size();
  constexpr size_t kInputsPerFixture = 8;  // as the fuzzer keeps them
  for (size_t first = 0; first < inputs.size(); first += kInputsPerFixture) {
    std::unique_ptr<field_setup::FieldSetup> setup = field_fuzz::MakeSetup();
    ASSERT_NE(setup, nullptr);
    // In the fuzzer's order: a collection after each input, but the last
    // input's comes after the teardown and its own collection.
    const size_t end = std::min(inputs.size(), first + kInputsPerFixture);
    for (size_t i = first; i < end; ++i) {
      field_fuzz::RunInput(*setup, inputs[i].data(), inputs[i].size());
      if (i + 1 < end) JSEngine_CollectGarbage();
    }
    setup.reset();
    JSEngine_CollectGarbage();
    JSEngine_CollectGarbage();
    EXPECT_EQ(cjs_documentbinding_detail::Bindings().size(), bound_before)
        << "after the fixture of inputs " << first << " on";
  }
}

// scripting_run_fuzzer's seeds (the script layer's suite replays them without a
// document) run in the runtime of the fields form as well.
TEST_F(FieldFuzzReplay, RunSeedsRunCleanOverTheForm) {
  int replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(
           std::string(PAGORY_TEST_DATA) + "/../../../../js/api/tests/data/fuzz_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().filename().string());
    KL_JSApiRunDocumentFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++replayed;
  }
  KL_JSApiRunDocumentFuzzOne(nullptr, 0);
  EXPECT_GE(replayed, 10);
}

}  // namespace
}  // namespace fields_test
