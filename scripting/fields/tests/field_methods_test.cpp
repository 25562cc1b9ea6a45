// The Field methods and addField on a real form: scripts run in the runtime
// of a document opened from tests/data/methods.pdf (made by
// make_methods.py); the changes are checked in the saved file
// (read_methods.py over pikepdf, qpdf --check).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "app/objects/tests/pdf_test_util.h"
#include "dialogs/creader_globalwnd.h"
#include "forms/creader_widget.h"
#include "forms/tests/form_test_support.h"
#include "js/api/cjs_argumentlist.h"
#include "js/engine/js_engine_runtime.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/devices/ckl_gdiplusext.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_formcontrol.h"
#include "platform/shell/shell_api.h"
#include "platform/testing/commdlg_session.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/ui_session.h"
#include "scripting/fields/cjs_field.h"
#include "scripting/fields/tests/field_setup.h"

namespace field_methods_test {
namespace {

using field_setup::FieldSetup;
using forms_test::Utf8;
using forms_test::Wide;

// Asked once per program: starting Python with pikepdf costs a tenth of a
// second of CPU time.
bool HasSavedFileTools() {
  static const bool have = field_setup::HasPikepdf() && field_setup::HasTool("qpdf");
  return have;
}

// Counts the pixels of page `page` (72 dpi) inside the PDF-space box
// (left, bottom, right, top; the page 800 high) that pass the test; -1 when
// pdftoppm is missing or fails.
template <class Test>
int CountPixels(const std::string& file, int page, int left, int bottom, int right, int top,
                Test test) {
  int status = 0;
  const std::string ppm = pdftest::Shell(
      "pdftoppm -r 72 -f " + std::to_string(page + 1) + " -l " + std::to_string(page + 1) + " -x " +
          std::to_string(left) + " -y " + std::to_string(800 - top) + " -W " +
          std::to_string(right - left) + " -H " + std::to_string(top - bottom) + " " +
          pdftest::Quote(file) + " 2>/dev/null",
      &status);
  if (status != 0 || ppm.rfind("P6", 0) != 0) return -1;
  std::istringstream in(ppm);
  std::string magic;
  int width = 0, height = 0, maximum = 0;
  in >> magic >> width >> height >> maximum;
  in.get();
  const size_t start = static_cast<size_t>(in.tellg());
  int count = 0;
  for (size_t i = start; i + 2 < ppm.size(); i += 3) {
    if (test(static_cast<uint8_t>(ppm[i]), static_cast<uint8_t>(ppm[i + 1]),
             static_cast<uint8_t>(ppm[i + 2])))
      ++count;
  }
  return count;
}

class FieldMethodsTest : public field_setup::DocumentScriptTest {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(JSEngine_Initialize());
    JSApi_InstallFieldClasses();
  }
  static void TearDownTestSuite() { JSEngine_Terminate(); }

  FieldMethodsTest() : DocumentScriptTest("methods.pdf") {}

  // The saved file's entries: "<name> <key>" or "<name>#<widget> <key>" to
  // the value.
  std::map<std::string, std::string> Saved() {
    std::map<std::string, std::string> entries;
    const std::string path = temp.Path("saved.pdf");
    field_setup::SaveChecked(setup, path);
    std::istringstream lines(field_setup::RunSavedReader("read_methods.py", {path}));
    for (std::string line; std::getline(lines, line);) field_setup::AddSavedEntry(line, entries);
    return entries;
  }

  pdftest::TempDir temp;
};

struct Case {
  const char* script;
  const char* expected;
};

TEST_F(FieldMethodsTest, OptionListsChangeAsScriptsAsk) {
  const Case cases[] = {
      // The last option without arguments; the count itself is past the end.
      {"console.println(this.getField('pairs').getItemAt())", "Why"},
      {"console.println(this.getField('pairs').getItemAt(0))", "x"},
      {"console.println(this.getField('pairs').getItemAt(0, false))", "Ex"},
      {"console.println('[' + this.getField('pairs').getItemAt(2) + ']')", "[]"},
      {"console.println(this.getField('pairs').getItemAt(7))", "Why"},
      {"this.getField('push').getItemAt(0)", "error: Field.getItemAt: "},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.script), c.expected) << c.script;

  EXPECT_EQ(Run("this.getField('list').setItems([['One', '1'], 'Two', 'A']);"), "");
  CPDF_Field* list = setup.Field("list");
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->IsItemSelected(0));
  EXPECT_EQ(Utf8(list->GetOptionLabel(0)), "One");
  EXPECT_EQ(Utf8(list->GetOptionValue(0)), "1");

  // An existing display text changes nothing; the new option is the value.
  EXPECT_EQ(Run("var p = this.getField('pairs'); p.insertItemAt('Ex');"
                "p.insertItemAt('Z', 'z', 1); console.println(p.numItems + ' ' + p.value);"),
            "3 Z");
  CPDF_Field* pairs = setup.Field("pairs");
  ASSERT_NE(pairs, nullptr);
  EXPECT_EQ(Utf8(pairs->GetOptionLabel(1)), "Z");
  EXPECT_EQ(Utf8(pairs->GetOptionValue(1)), "z");
  EXPECT_EQ(Run("var p = this.getField('pairs'); p.deleteItemAt(0); console.println(p.numItems);"
                "p.insertItemAt('Top'); console.println(p.getItemAt(0));"),
            "2\nTop");

  if (!HasSavedFileTools()) GTEST_SKIP() << "python3-pikepdf or qpdf missing";
  std::map<std::string, std::string> saved = Saved();
  EXPECT_EQ(saved["list /Opt"], "[[1 One] Two A B]");
  EXPECT_EQ(saved["list /I"], "[0]");
  EXPECT_EQ(Run("this.getField('list').clearItems(); console.println(this.getField('list')"
                ".numItems)"),
            "0");
  EXPECT_EQ(Saved().count("list /Opt"), 0u);
}

// An Array whose length a script set by hand has billions of items that
// are all holes: walking them kept the reader busy for hours.
TEST_F(FieldMethodsTest, SetItemsRefusesAnArrayLongerThanAnyList) {
  EXPECT_EQ(Run("var items = ['Kept']; items.length = 4294967295;"
                "this.getField('list').setItems(items);"),
            "error: Field.setItems: ");
  EXPECT_EQ(Run("var items = ['One']; items.length = 65537;"
                "this.getField('list').setItems(items);"),
            "error: Field.setItems: ");
  EXPECT_EQ(Run("var l = this.getField('list'); console.println(l.numItems);"), "2");
  EXPECT_EQ(Run("var items = ['One']; items.length = 65536;"
                "var l = this.getField('list'); l.setItems(items);"
                "console.println(l.getItemAt(0, false));"),
            "One");
}

TEST_F(FieldMethodsTest, SetActionGivesEachFieldOrWidgetItsOwnAction) {
  EXPECT_EQ(Run("this.getField('person').setAction('mouseup', 'x')"), "error: Field.setAction: ");
  EXPECT_EQ(Run("this.getField('person').setAction('Keystroke', 'event.rc = true;');"
                "this.getField('tx').setAction('MouseUp', '" +
                std::string(80, ' ') +
                "app.alert(1);');"
                "this.getField('tx.1').setAction('OnFocus', 'console.println(2);');"),
            "");
  if (!HasSavedFileTools()) GTEST_SKIP() << "python3-pikepdf or qpdf missing";
  std::map<std::string, std::string> saved = Saved();
  const std::string first = saved["person.first AA/K"];
  const std::string last = saved["person.last AA/K"];
  EXPECT_NE(first.find(" string"), std::string::npos) << first;
  EXPECT_NE(last.find(" string"), std::string::npos) << last;
  EXPECT_NE(first, last);
  EXPECT_NE(saved["tx#0 AA/U"].find(" stream"), std::string::npos) << saved["tx#0 AA/U"];
  EXPECT_NE(saved["tx#1 AA/U"].find(" stream"), std::string::npos);
  EXPECT_NE(saved["tx#0 AA/U"], saved["tx#1 AA/U"]);
  EXPECT_EQ(saved.count("tx#0 AA/Fo"), 0u);
  EXPECT_EQ(saved.count("tx#1 AA/Fo"), 1u);
  EXPECT_EQ(saved.count("person.first AA/U"), 0u);
  // Poppler lists each widget's mouse-up script.
  int status = 0;
  const std::string listed = pdftest::Shell(
      "pdfinfo -js " + pdftest::Quote(temp.Path("saved.pdf")) + " 2>/dev/null", &status);
  if (status == 0) {
    size_t count = 0;
    for (size_t at = listed.find("app.alert(1);"); at != std::string::npos;
         at = listed.find("app.alert(1);", at + 1))
      ++count;
    EXPECT_EQ(count, 2u) << listed;
  }
}

TEST_F(FieldMethodsTest, CheckStatesAndDefaultsReachTheFile) {
  const Case cases[] = {
      {"this.getField('check').isBoxChecked()", "error: Field.isBoxChecked: "},
      {"this.getField('check').checkThisBox(2)", "error: Field.checkThisBox: "},
      {"this.getField('check').checkThisBox()", "error: Field.checkThisBox: "},
      {"console.println(this.getField('check').isDefaultChecked(1))", "1"},
      {"console.println(this.getField('check').isDefaultChecked(0))", "0"},
      {"console.println(this.getField('far').defaultIsChecked(0))", "0"},
      {"console.println(this.getField('far').isBoxChecked(0))", "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.script), c.expected) << c.script;
  EXPECT_EQ(Run("var c = this.getField('check'); c.checkThisBox(1);"
                "console.println(c.isBoxChecked(1) + ' ' + c.isBoxChecked(0));"
                "console.println(c.defaultIsChecked(0));"),
            "1 0\n1");
  if (!HasSavedFileTools()) GTEST_SKIP() << "python3-pikepdf or qpdf missing";
  std::map<std::string, std::string> saved = Saved();
  // defaultIsChecked(0) also checks widget 0.
  EXPECT_EQ(saved["check /DV"], "/One");
  EXPECT_EQ(saved["check /V"], "/One");
  EXPECT_EQ(saved["check#0 /AS"], "/One");
  EXPECT_EQ(saved["check#1 /AS"], "/Off");
  EXPECT_EQ(saved.count("far /DV"), 0u);
}

TEST_F(FieldMethodsTest, ButtonCaptionsAndIconsByFace) {
  const Case cases[] = {
      {"console.println(this.getField('push').buttonGetCaption())", "Normal"},
      {"console.println(this.getField('push').buttonGetCaption(2))", "Over"},
      {"this.getField('push').buttonGetCaption(3)", "error: Field.buttonGetCaption: "},
      {"this.getField('far').buttonGetCaption()", "error: Field.buttonGetCaption: "},
      {"this.getField('push').buttonSetIcon(3)", "error: Field.buttonSetIcon: "},
      {"this.getField('push').buttonSetIcon({})", ""},
      {"this.getField('push').buttonSetIcon(this.getField('list'))",
       "error: Field.buttonSetIcon: "},
      {"this.getField('push').buttonGetIcon(4)", "error: Field.buttonGetIcon: "},
      {"console.println(typeof this.getField('push').buttonGetIcon(1))", "object"},
      {"console.println('[' + this.getField('push').buttonGetIcon().name + ']')", "[]"},
      {"this.getField('push').buttonGetIcon().name = 'a'", "error: Icon.name: "},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.script), c.expected) << c.script;
  EXPECT_EQ(Run("var b = this.getField('push'); b.buttonSetCaption('Go', 1);"
                "b.buttonSetIcon(b.buttonGetIcon(2), 0); b.buttonSetCaption('x', 9);"
                "console.println(b.buttonGetCaption(1));"),
            "Go");
  CPDF_Field* push = setup.Field("push");
  ASSERT_NE(push, nullptr);
  CPDF_FormControl* control = push->GetControl(0);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->GetIcon("I"), control->GetIcon("RI"));
  EXPECT_NE(control->GetIcon("I"), nullptr);
  if (!HasSavedFileTools()) GTEST_SKIP() << "python3-pikepdf or qpdf missing";
  std::map<std::string, std::string> saved = Saved();
  EXPECT_EQ(saved["push#0 /MK/AC"], "Go");
  EXPECT_EQ(saved["push#0 /MK/CA"], "Normal");
  EXPECT_EQ(saved["push#0 /MK/I"], "stream /Form");
}

TEST_F(FieldMethodsTest, GetArrayBindsEveryFieldBelowTheName) {
  EXPECT_EQ(Run("var a = this.getField('person').getArray();"
                "for (var i = 0; i < a.length; i++) console.println(a[i].name);"),
            "person.first\nperson.last");
  EXPECT_EQ(Run("var a = this.getField('list').getArray(); console.println(a.length);"), "1");
}

TEST_F(FieldMethodsTest, LockAndSignatureMethods) {
  const Case cases[] = {
      {"this.getField('list').getLock()", "error: Field.getLock: "},
      {"console.println(typeof this.getField('list').setLock({}))", "undefined"},
      {"var f = this.getField('list'); f.signatureInfo(); f.signatureSign();"
       "f.signatureValidate(); f.signatureGetSeedValue(); f.signatureSetSeedValue();"
       "f.signatureGetModifications();",
       ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.script), c.expected) << c.script;
}

TEST_F(FieldMethodsTest, SetFocusGoesToTheFieldsWidget) {
  EXPECT_EQ(Run("this.getField('far').setFocus()"), "");
  CReader_Annot* focus = setup.document->GetFocusAnnot();
  auto* widget = dynamic_cast<CReader_Widget*>(focus);
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(Utf8(widget->GetFormField()->GetFullName()), "far");
  // A field of several widgets without a current page view: no change.
  EXPECT_EQ(Run("this.getField('two').setFocus()"), "");
  EXPECT_EQ(setup.document->GetFocusAnnot(), focus);
}

TEST_F(FieldMethodsTest, SetFocusScrollsAHiddenWidgetIntoViewAndPicksTheCurrentPage) {
  auto& window = setup.view->window;
  window.Place(0, 0, 0, 1.0, &setup.view->view);
  window.Place(1, 0, 820, 1.0, &setup.view->view);
  window.Place(4, 0, 4000, 1.0, &setup.view->view);
  // Page 4's widget lies below the 800 x 600 client area: the view centres it.
  window.log.clear();
  EXPECT_EQ(Run("this.getField('far').setFocus()"), "");
  ASSERT_EQ(window.log.size(), 1u);
  EXPECT_EQ(window.log[0].rfind("centre 4 ", 0), 0u) << window.log[0];
  // Page 0's widget shows already: no scroll.
  window.log.clear();
  EXPECT_EQ(Run("this.getField('list').setFocus()"), "");
  EXPECT_TRUE(window.log.empty());
  // Two widgets: the one on the current page view's page.
  window.current = 1;
  EXPECT_EQ(Run("this.getField('two').setFocus()"), "");
  auto* widget = dynamic_cast<CReader_Widget*>(setup.document->GetFocusAnnot());
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(Utf8(widget->GetFormField()->GetFullName()), "two");
  EXPECT_EQ(widget->GetOwnerPage()->GetIndex(), 1);
}

TEST_F(FieldMethodsTest, BrowseForFileToSubmitNeedsAFileSelectField) {
  EXPECT_EQ(Run("this.getField('far').browseForFileToSubmit()"),
            "error: Field.browseForFileToSubmit: ");
}

// A field addField could not make (no such page, or a name deeper than the
// form holds fields) still gives a Field object, and its members find no
// field: before, its name was empty, which stands for every field of the
// form, so that setting a property changed them all. A name the form
// cannot hold leaves the document as it was.
TEST_F(FieldMethodsTest, RegressionAFieldAddFieldCouldNotMakeTouchesNoOtherField) {
  auto levels = [](int count) {
    std::string name;
    for (int i = 1; i < count; ++i) name += "d.";
    return name + "x";
  };
  struct Case {
    const char* what;
    std::string name;
    int page;
  } cases[] = {
      {"no page", "nopage", 9},
      {"34 levels", levels(34), 0},
      {"2,000 levels", levels(2000), 0},
  };
  CPDF_IndirectObjectTable* objects = setup.document->GetPDFDocument()->GetObjectTable();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const KL_UINT32 last_object = objects->GetLastObjNum();
    const std::string add = "var f = this.addField('" + c.name + "', 'text', " +
                            std::to_string(c.page) + ", [10, 50, 30, 20]);";
    EXPECT_EQ(Run(add + "f.readonly = true;"), "error: Field.readonly: ");
    EXPECT_EQ(Run(add + "f.display = display.hidden;"), "");
    EXPECT_EQ(Run(add + "f.name"), "error: Field.name: ");
    EXPECT_EQ(Run("console.println(this.getField('far').readonly + ' ' +"
                  " this.getField('two').display)"),
              "false 0");
    EXPECT_EQ(objects->GetLastObjNum(), last_object);
  }
  // The deepest name the form holds is kept whole.
  EXPECT_EQ(Run("console.println(this.addField('" + levels(33) +
                "', 'text', 0, [10, 50, 30, 20]).name.split('.').length)"),
            "33");
}

TEST_F(FieldMethodsTest, AddFieldPlacesTheWidgetByThePagesTurn) {
  const Case refusals[] = {
      {"this.addField('s', 'signature', 0, [10, 50, 30, 20])", "error: Document.addField: "},
      {"this.addField('s', 'Text', 0, [10, 50, 30, 20])", "error: Document.addField: "},
      {"this.addField('s', 'text', 0)", "error: Document.addField: "},
  };
  for (const Case& c : refusals) EXPECT_EQ(Run(c.script), c.expected) << c.script;
  EXPECT_EQ(Run("var f = this.addField('r90', 'text', 1, [10, 50, 30, 20]);"
                "console.println(f.name);"
                "this.addField('r180', 'text', 2, [10, 50, 30, 20]);"
                "this.addField('r270', 'text', 3, [10, 50, 30, 20]);"
                "this.addField('rm90', 'text', 4, [10, 50, 30, 20]);"
                "this.addField('r0', 'text', 0, [10.2, 50, 10.7, 20]);"
                "this.addField('r1', 'text', 0, [10, 50, 11.5, 20]);"
                "this.addField('cb', 'checkbox', 0, [200, 300, 220, 280]);"
                "this.addField('rb', 'radiobutton', 0, [240, 300, 260, 280]);"
                "var g = this.addField('far', 'checkbox', 0, [300, 300, 320, 280]);"
                "console.println(g.name + ' ' + g.type);"
                "this.addField('nopage', 'text', 9, [10, 50, 30, 20]);"),
            "r90\nfar text");
  EXPECT_EQ(setup.Field("nopage"), nullptr);
  // A view turned a quarter on the page of "Rotate" 270: a full turn.
  setup.view->window.rotation = 1;
  EXPECT_EQ(Run("this.addField('v360', 'text', 3, [10, 50, 30, 20]);"), "");
  setup.view->window.rotation = 0;
  if (!HasSavedFileTools()) GTEST_SKIP() << "python3-pikepdf or qpdf missing";
  std::map<std::string, std::string> saved = Saved();
  const Case placed[] = {
      {"r90#0 /Rect", "[550 10 580 30]"},
      {"r90#0 /MK/R", "90"},
      {"r90#0 /F", "4"},
      {"r90#0 /BS", "1 /S"},
      {"r180#0 /Rect", "[570 750 590 780]"},
      {"r270#0 /Rect", "[20 770 50 790]"},
      {"rm90#0 /Rect", "[20 770 50 790]"},
      {"rm90#0 /MK/R", "-90"},
      {"v360#0 /Rect", "[10 20 30 50]"},
      {"v360#0 /MK/R", "360"},
      {"r0#0 /Rect", "[10.2 20 11.2 50]"},
      {"r1#0 /Rect", "[10 20 11.5 50]"},
      {"cb#0 /MK/CA", "4"},
      {"cb#0 /AS", "/Off"},
      {"rb#0 /MK/CA", "l"},
      {"rb#0 /AS", "/Off"},
  };
  for (const Case& c : placed) EXPECT_EQ(saved[c.script], c.expected) << c.script;
  // The existing text field of that name got no check box widget.
  EXPECT_EQ(saved.count("far#1 /Rect"), 0u);
}

// Each addField makes one widget dictionary of its own, also for a name
// whose stored form reads back as another name (ESC is a dot accent in
// document encoding): the page lists each widget once, the field has one
// control more each time, and the form one field of that name.
TEST_F(FieldMethodsTest, AddFieldMakesOneWidgetOfItsOwnEachTime) {
  CPDF_InteractiveForm* core = setup.form->GetCoreForm();
  ASSERT_NE(core, nullptr);
  CPDF_Dictionary* page = setup.document->GetPDFDocument()->PageDictAt(0);
  ASSERT_NE(page, nullptr);
  auto widgets_on_page = [&] {
    std::set<const CPDF_Dictionary*> seen;
    int32_t listed = 0;
    if (const CPDF_Array* annots = page->GetArray("Annots")) {
      for (int32_t i = 0; i < annots->GetCount(); ++i) {
        const CPDF_Dictionary* annot = annots->GetDict(i);
        if (!annot || annot->GetString("Subtype") != "Widget") continue;
        ++listed;
        EXPECT_TRUE(seen.insert(annot).second) << "a widget listed twice";
      }
    }
    return listed;
  };
  auto fields_listed = [&] {
    const CPDF_Dictionary* acroform =
        setup.document->GetPDFDocument()->GetRoot()->GetDict("AcroForm");
    const CPDF_Array* fields = acroform ? acroform->GetArray("Fields") : nullptr;
    return fields ? fields->GetCount() : 0;
  };
  for (const char* name : {"twice", "\\x1b\\x1b\\x1b\\x1b\\x1b\\x1bc"}) {
    SCOPED_TRACE(name);
    const int32_t widgets = widgets_on_page();
    const int32_t controls = core->CountControls();
    const int32_t fields = fields_listed();
    const std::string add =
        std::string("this.addField('") + name + "', 'text', 0, [10, 50, 30, 20]);";
    EXPECT_EQ(Run(add), "");
    EXPECT_EQ(widgets_on_page(), widgets + 1);
    EXPECT_EQ(core->CountControls(), controls + 1);
    EXPECT_EQ(fields_listed(), fields + 1);
    // The second widget joins the field: no second field of that name.
    EXPECT_EQ(Run(add), "");
    EXPECT_EQ(widgets_on_page(), widgets + 2);
    EXPECT_EQ(core->CountControls(), controls + 2);
    EXPECT_EQ(fields_listed(), fields + 1);
  }
}

// The same form in a program with its dialog service, the dialogs answered
// through the test session.
class FieldDialogsTest : public FieldMethodsTest {
 protected:
  static void SetUpTestSuite() {
    FieldMethodsTest::SetUpTestSuite();
    // The file dialog's system image lists live for the process; made
    // before the first session they are not counted as its leak.
    SHFILEINFOW info{};
    for (UINT size : {SHGFI_SMALLICON, SHGFI_LARGEICON})
      SHGetFileInfoW(reinterpret_cast<LPCWSTR>(u"x.png"), 0, &info, sizeof(info),
                     SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES | size);
  }

  void SetUp() override {
    FieldMethodsTest::SetUp();
    CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
    table[14] = Reader_CreateGlobalWndModule;
    setup.app.SetModuleFactoryTable(table);
    setup.app.InitModules();
    // Image files other than bitmaps decode through the devices' codec
    // extension, as in the program.
    if (!KL_GetGraphicsModule()) {
      ASSERT_TRUE(KL_InitGraphicsEngine());
      made_engine = true;
    }
    if (!KL_GetGraphicsModule()->GetCodecModules()) {
      codecs = CKL_CodecModules::New();
      KL_SetGraphicsCodecModules(codecs);
    }
    decoders = KL_InitWindowsDevices(true);
  }
  void TearDown() override {
    setup.app.ReleaseModulesAndPlugins();
    // The shutdown drops the runtime provider; the document still returns
    // its runtime through it when it closes.
    setup.app.SetScriptRuntimeProvider(&setup.engine_provider);
    if (decoders) KL_InitWindowsDevices(false);
    if (codecs) {
      KL_SetGraphicsCodecModules(nullptr);
      CKL_CodecModules::Delete(codecs);
    }
    if (made_engine) KL_DestroyGraphicsEngine();
  }
  CKL_CodecModules* codecs = nullptr;
  bool made_engine = false;
  bool decoders = false;

  // An 8 x 8 red PNG written with zlib and struct.
  std::string RedPng() {
    const std::string path = temp.Path("red.png");
    const std::string script = temp.Path("red.py");
    std::ofstream(script) << R"(import struct, sys, zlib
def chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data +
            struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff))
rows = b"".join(b"\0" + b"\xff\0\0" * 8 for _ in range(8))
png = (b"\x89PNG\r\n\x1a\n" +
       chunk(b"IHDR", struct.pack(">IIBBBBB", 8, 8, 8, 2, 0, 0, 0)) +
       chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
open(sys.argv[1], "wb").write(png)
)";
    int status = 0;
    pdftest::Shell(PAGORY_PYTHON " " + pdftest::Quote(script) + " " + pdftest::Quote(path),
                   &status);
    EXPECT_EQ(status, 0);
    return path;
  }

  plat::test::UiSession ui;
};

// The icon dialog browses for the file: OK once one was chosen, Cancel when
// the file dialog was cancelled.
void AnswerIconDialog(plat::test::UiSession& ui, const std::u16string& file) {
  plat::test::AnswerFileDialog(
      ui, file.empty() ? std::vector<std::u16string>{} : std::vector<std::u16string>{file});
  ui.OnModal(plat::test::FromTemplate(30000),
             plat::test::Steps({plat::test::PressButton(30026),
                                plat::test::PressButton(file.empty() ? IDCANCEL : IDOK)}));
}

TEST_F(FieldDialogsTest, ButtonImportIconAnswersByTheChosenFile) {
  AnswerIconDialog(ui, u"");
  EXPECT_EQ(Print("this.getField('push').buttonImportIcon()"), "1");

  const std::string text = temp.Path("notes.txt");
  { std::ofstream(text) << "no image\n"; }
  AnswerIconDialog(ui, std::filesystem::path(text).u16string());
  EXPECT_EQ(Print("this.getField('push').buttonImportIcon()"), "-1");

  CPDF_FormControl* control = setup.Field("push")->GetControl(0);
  CPDF_Stream* before = control->GetIcon("I");
  AnswerIconDialog(ui, std::filesystem::path(RedPng()).u16string());
  EXPECT_EQ(Print("this.getField('push').buttonImportIcon()"), "0");
  EXPECT_NE(control->GetIcon("I"), nullptr);
  EXPECT_NE(control->GetIcon("I"), before);
  if (!HasSavedFileTools()) GTEST_SKIP() << "python3-pikepdf or qpdf missing";
  std::map<std::string, std::string> saved = Saved();
  EXPECT_EQ(saved["push#0 /MK/I"], "stream /Form");
  // The icon's form XObject draws the 8 x 8 image.
  int status = 0;
  const std::string image =
      pdftest::Shell(PAGORY_PYTHON
                         " -c 'import pikepdf, sys\n"
                         "pdf = pikepdf.open(sys.argv[1])\n"
                         "for f in pdf.Root.AcroForm.Fields:\n"
                         "    if f.T == \"push\":\n"
                         "        img = f.MK.I.Resources.XObject.Img\n"
                         "        print(img.Subtype, img.Width, img.Height)' " +
                         pdftest::Quote(temp.Path("saved.pdf")),
                     &status);
  EXPECT_EQ(image, "/Image 8 8\n");
  const int red = CountPixels(temp.Path("saved.pdf"), 0, 10, 712, 150, 730,
                              [](int r, int g, int b) { return r > 200 && g < 60 && b < 60; });
  if (red >= 0) {
    EXPECT_GT(red, 16) << "the button shows no red icon";
  }
}

TEST_F(FieldDialogsTest, BrowseForFileToSubmitStoresTheChosenPath) {
  const std::string chosen = temp.Path("submit.pdf");
  { std::ofstream(chosen) << "%PDF-1.4\n"; }
  plat::test::AnswerFileDialog(ui, {});
  EXPECT_EQ(Run("this.getField('upload').browseForFileToSubmit()"), "");
  EXPECT_EQ(setup.Value("upload"), "");
  plat::test::AnswerFileDialog(ui, {std::filesystem::path(chosen).u16string()});
  EXPECT_EQ(Run("this.getField('upload').browseForFileToSubmit()"), "");
  EXPECT_EQ(setup.Value("upload"), chosen);
}

}  // namespace
}  // namespace field_methods_test

namespace field_methods_test {
namespace {

TEST_F(FieldMethodsTest, XFAFieldSetFocusNeedsAnActiveView) {
  CJS_FieldDocumentImpl document_impl(nullptr);
  document_impl.SetDocument(setup.document.get());
  CJS_XFAFieldImpl field(nullptr);
  field.AttachField(&document_impl, u"list");
  CJS_ArgumentList arguments;
  CJS_TypedValue result;
  CKL_WideString error;
  EXPECT_TRUE(field.setFocus(nullptr, arguments, result, error));
  EXPECT_TRUE(field.NoEffect(nullptr, arguments, result, error));
  setup.document->SetCurrentView(nullptr);
  EXPECT_FALSE(field.setFocus(nullptr, arguments, result, error));
  setup.document->SetCurrentView(&setup.view->view);
  field.DropBinding();
  EXPECT_FALSE(field.setFocus(nullptr, arguments, result, error));
  document_impl.SetDocument(nullptr);
}

}  // namespace
}  // namespace field_methods_test

namespace field_methods_test {
namespace {

// The whole reader: addField on a copy of the form, saved over itself with
// the Save command.
TEST(FieldMethodsInTheReader, AnAddedFieldWithItsValueReachesTheSavedFile) {
  namespace fs = std::filesystem;
  const fs::path probe = field_setup::ProbePath();
  if (!fs::exists(probe)) GTEST_SKIP() << "uiprobe is not built";
  int status = 0;
  pdftest::Shell("command -v pdftotext >/dev/null 2>&1", &status);
  if (!HasSavedFileTools() || status != 0)
    GTEST_SKIP() << "python3-pikepdf, qpdf or poppler-utils missing";
  pdftest::TempDir temp;
  const field_setup::ReaderSave run =
      field_setup::SaveInReader(temp, "methods.pdf",
                                "this.addField(\"n\", \"text\", 0, [72, 720, 288, 700]).value = "
                                "\"new\"");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string& copy = run.copy;
  const std::string entries = field_setup::RunSavedReader("read_methods.py", {copy});
  EXPECT_NE(entries.find("n /V new\n"), std::string::npos) << entries;
  EXPECT_NE(entries.find("n#0 /Rect [72 700 288 720]\n"), std::string::npos) << entries;
  EXPECT_TRUE(field_setup::QpdfAccepts(copy));
  const std::string text =
      pdftest::Shell("pdftotext -f 1 -l 1 " + pdftest::Quote(copy) + " - 2>/dev/null", &status);
  EXPECT_NE(text.find("new"), std::string::npos) << text;
}

}  // namespace
}  // namespace field_methods_test
