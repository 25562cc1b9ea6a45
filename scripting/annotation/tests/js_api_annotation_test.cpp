// The Annotation class over real annotations: tests/data/annotation.pdf
// (made by make_annotation.py with pikepdf) holds one annotation of every
// subtype; scripts take Annotation objects through the test Document's
// bindAnnot and read or set them. Reads are compared with what
// expected_reads.py works out from qpdf's view of the file, and saved
// changes are checked with qpdf.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "annot/annots/creader_baseannot.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_module.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/tests/pdf_test_util.h"
#include "js/api/cjs_documentbinding.h"
#include "js/engine/js_engine_runtime.h"
#include "markup/base/panels/creader_annotlistpanel.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "scripting/annotation/cjs_annotation.h"
#include "scripting/annotation/cjs_annotpropertyrecord.h"
#include "scripting/annotation/jsannot_writers.h"
#include "scripting/annotation/tests/annotation_setup.h"

namespace js_api_annotation_test {
namespace {

using annotation_setup::AnnotSetup;
using field_setup::HasTool;
using forms_test::Utf8;

// The script helper that prints a value the way expected_reads.py does.
constexpr char kShow[] =
    "function show(v) {"
    "  if (v === undefined) return 'undefined';"
    "  if (v === null) return 'null';"
    "  if (typeof v == 'object' && typeof v.length == 'number') {"
    "    var s = []; for (var i = 0; i < v.length; i++) s.push(show(v[i]));"
    "    return '[' + s.join(',') + ']';"
    "  }"
    "  if (typeof v == 'string') return '\"' + v + '\"';"
    "  return String(v);"
    "}";

class AnnotationTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(JSEngine_Initialize());
    annotation_setup::InstallTestClasses();
  }
  static void TearDownTestSuite() { JSEngine_Terminate(); }

  explicit AnnotationTest(const char* file = "annotation.pdf") : setup(file) {}

  void SetUp() override {
    ASSERT_TRUE(setup.document);
    setup.LoadPages();
  }

  std::string Run(const std::string& script) { return setup.Run(kShow + script); }
  // Binds `a` to the annotation named nm on the page, then runs the script.
  std::string On(int page, const char* nm, const std::string& script) {
    return Run("var a = this.bindAnnot(" + std::to_string(page) + ", '" + nm + "');" + script);
  }

  // Saves the document and answers the qpdf view of the annotations'
  // entries: one line "nm key value" per requested key.
  std::string SavedEntries(const std::string& wanted) {
    const std::string path = temp.Path("saved.pdf");
    EXPECT_TRUE(pdftest::Save(setup.document->GetPDFDocument(), path));
    EXPECT_TRUE(field_setup::QpdfAccepts(path)) << "qpdf --check failed";
    int status = 0;
    return pdftest::Shell(
        "qpdf --json=2 " + pdftest::Quote(path) +
            " 2>/dev/null | " PAGORY_PYTHON
            " -c 'import json,sys\n"
            "objs=json.load(sys.stdin)[\"qpdf\"][1]\n"
            "def r(v):\n"
            "  return objs[\"obj:\"+v][\"value\"] if isinstance(v,str) and v.endswith(\" R\") "
            "else v\n"
            "want=[w.split(\":\") for w in sys.argv[1].split()]\n"
            "for e in objs.values():\n"
            "  d=e.get(\"value\")\n"
            "  if not isinstance(d,dict) or \"/NM\" not in d: continue\n"
            "  for nm,key in want:\n"
            "    if d[\"/NM\"][2:]!=nm: continue\n"
            "    v=d.get(\"/\"+key)\n"
            "    print(nm,key,json.dumps(r(v) if not isinstance(v,list) else [r(x) for x in v],"
            "ensure_ascii=False))' '" +
            wanted + "' | sort",
        &status);
  }

  AnnotSetup setup;
  pdftest::TempDir temp;
};

class LockedAnnotationTest : public AnnotationTest {
 protected:
  LockedAnnotationTest() : AnnotationTest("annotation_locked.pdf") {}
};

TEST_F(AnnotationTest, MemberTableListsEveryPropertyInOrder) {
  const auto properties = CJS_AnnotationImpl::GetPropertyTable();
  ASSERT_EQ(properties.size(), 56u);
  EXPECT_EQ(std::u16string(properties[0].name), u"alignment");
  EXPECT_EQ(std::u16string(properties[13].name), u"delay");
  EXPECT_EQ(std::u16string(properties[30].name), u"page");
  EXPECT_EQ(std::u16string(properties[55].name), u"width");
  for (size_t i = 1; i < properties.size(); ++i) {
    // Table order is alphabetical, case folded.
    std::u16string a(properties[i - 1].name), b(properties[i].name);
    std::transform(a.begin(), a.end(), a.begin(), [](char16_t c) { return std::tolower(c); });
    std::transform(b.begin(), b.end(), b.begin(), [](char16_t c) { return std::tolower(c); });
    EXPECT_LT(a, b) << i;
  }
  const auto methods = CJS_AnnotationImpl::GetMethodTable();
  ASSERT_EQ(methods.size(), 1u);
  EXPECT_EQ(std::u16string(methods[0].name), u"destroy");
  EXPECT_EQ(methods[0].parameterCount, 0u);
  EXPECT_EQ(On(4, "highlight", "console.println(typeof a.destroy + ' ' + a.type);"),
            "function Highlight");
}

TEST_F(AnnotationTest, SubtypesAreMatchedExactly) {
  struct Case {
    int page;
    const char* nm;
    const char* type;
  } cases[] = {
      {0, "caret", "Caret"},
      {4, "highlight", "Highlight"},
      {8, "polyline", "PolyLine"},
      {14, "note", "Text"},
      {15, "underline", "Underline"},
      {16, "link", ""},
      {17, "widget", ""},
      {18, "lower", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(On(c.page, c.nm, "console.println(a.type);"), c.type);
  // A subtype differing in case only binds no subtype property.
  EXPECT_EQ(On(18, "lower", "console.println(show(a.fillColor) + ' ' + show(a.width));"),
            "undefined undefined");
  EXPECT_EQ(On(18, "lower", "a.fillColor = [0, 0, 1];"), "error: Annotation.fillColor: ");
  EXPECT_EQ(On(16, "link", "a.type = 'Text';"), "error: Annotation.type: ");
}

// Every property of every named annotation, read through a script, agrees
// with what the reading rules give over qpdf's view of the same file.
TEST_F(AnnotationTest, ReadsAgreeWithQpdf) {
  if (!HasTool("qpdf")) GTEST_SKIP() << "qpdf is not installed";
  int status = 0;
  const std::string expected =
      pdftest::Shell(PAGORY_PYTHON " " + pdftest::Quote(forms_test::Data("expected_reads.py")) +
                         " " + pdftest::Quote(forms_test::Data("annotation.pdf")),
                     &status);
  ASSERT_EQ(status, 0);
  std::istringstream lines(expected);
  std::string line;
  int compared = 0;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    int page = 0;
    std::string nm, property;
    fields >> page >> nm >> property;
    std::string value;
    std::getline(fields, value);
    value.erase(0, value.find_first_not_of(' '));
    EXPECT_EQ(On(page, nm.c_str(), "console.println(show(a." + property + "));"), value)
        << nm << "." << property;
    ++compared;
  }
  EXPECT_GT(compared, 700);
}

TEST_F(AnnotationTest, DatesAreTheMomentWithoutTheZoneMinutes) {
  const char* old = std::getenv("TZ");
  const std::string saved = old ? old : "";
  setenv("TZ", "UTC", 1);
  tzset();
  // 10:30 two hours east of UTC is 8:30 UTC; "Z" reads as UTC.
  EXPECT_EQ(On(14, "note",
               "console.println(a.creationDate.getTime() == Date.UTC(2024, 2, 15, 8, 30, 0));"
               "console.println(a.modDate.getTime() == Date.UTC(2024, 0, 1, 0, 0, 0));"),
            "true\ntrue");
  // Without the key: the current time.
  EXPECT_EQ(On(0, "caret",
               "console.println(Math.abs(a.creationDate.getTime() - "
               "new Date().getTime()) < 5000);"),
            "true");
  EXPECT_EQ(On(14, "note", "a.creationDate = new Date();"), "error: Annotation.creationDate: ");
  if (old)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

TEST_F(AnnotationTest, SettingsReachTheSavedFile) {
  if (!HasTool("qpdf")) GTEST_SKIP() << "qpdf is not installed";
  const char* scripts[] = {
      "var a = this.bindAnnot(0, 'caret'); a.hidden = true; a.strokeColor = [1, 0.5, 0];"
      "a.caretSymbol = 'S';",
      "var a = this.bindAnnot(15, 'underline'); a.strokeColor = [2, 0, 0];",
      "var a = this.bindAnnot(10, 'square'); a.style = 'D'; a.borderEffectStyle = 'C';"
      "a.rect = [10.9, 200.5, 100.2, 50];",
      "var a = this.bindAnnot(1, 'circle'); a.dash = [3, 2.7]; a.opacity = 0.25;"
      "a.fillColor = ['RGB', 1, 0, 0];",
      "var a = this.bindAnnot(4, 'highlight'); a.quads = [[1, 2], [3, 4], [5, 6], [7, 8]];",
      "var a = this.bindAnnot(5, 'ink'); a.gestures = [[0, 0], [10, 10]]; a.width = 4;",
      "var a = this.bindAnnot(14, 'note'); a.point = [50.9, 60.2]; a.author = 'Zo\u00eb "
      "\u6771\u4eac'; a.noteIcon = 'Help';",
      "var a = this.bindAnnot(6, 'line'); a.arrowBegin = 'Arrow'; a.leaderLength = -5;"
      "a.leaderExtend = 12; a.doCaption = false;",
      "var a = this.bindAnnot(3, 'free'); a.textFont = 'Cour'; a.alignment = 7;"
      "a.callout = [5, 6, 7, 8]; a.lineEnding = 'Circle';",
      "var a = this.bindAnnot(2, 'attach'); a.attachIcon = 'PushPin';",
      "var a = this.bindAnnot(7, 'polygon'); a.vertices = [[1, 2], [3, 4]];",
      "var a = this.bindAnnot(8, 'polyline'); a.arrowEnd = 'Slash';",
      "var a = this.bindAnnot(12, 'stamp'); a.AP = 'Draft';",
      "var a = this.bindAnnot(9, 'sound'); a.soundIcon = 'Mic';",
  };
  for (const char* script : scripts) EXPECT_EQ(Run(script), "") << script;
  // The reply renames the note it replies to.
  EXPECT_EQ(On(14, "reply", "a.inReplyTo = 'renamed'; console.println(a.inReplyTo);"), "renamed");
  const std::string entries = SavedEntries(
      "caret:F caret:C caret:Sy underline:C square:BS square:BE square:Rect circle:BS circle:CA "
      "circle:IC highlight:QuadPoints ink:InkList ink:Border ink:BS renamed:Rect renamed:T "
      "renamed:Name line:LE line:LL line:LLE line:Cap free:DA free:Q free:CL free:LE "
      "attach:Name polygon:Vertices polyline:LE stamp:Name sound:Name");
  const char* expected[] = {
      "attach Name \"/PushPin\"",
      "caret C [1, 0.501961, 0]",
      "caret F 6",
      "caret Sy \"/S\"",
      "circle BS {\"/D\": [3, 2], \"/S\": \"/D\", \"/W\": 2}",
      "circle CA 0.25",
      // ['RGB', 1, 0, 0] is red: the space name is read, not taken as a
      // component.
      "circle IC [1, 0, 0]",
      "free CL [5, 6, 7, 8]",
      "free DA \"u:/Cour 10.5 Tf 1 0 0 rg\"",
      "free LE [\"/None\", \"/Circle\"]",
      "free Q 7",
      "highlight QuadPoints [1, 2, 3, 4, 5, 6, 7, 8]",
      "ink BS {\"/W\": 5}",
      "ink Border [0, 0, 4]",
      "ink InkList [[10, 10, 20, 20, 30, 10], [0, 0, 10, 10]]",
      "line Cap false",
      "line LE [\"/None\", \"/Butt\"]",
      "line LL 5",
      "line LLE 12",
      "polygon Vertices [1, 2, 3, 4]",
      "polyline LE [\"/Circle\", \"/Slash\"]",
      "renamed Name \"/Help\"",
      "renamed Rect [50, 60, 120, 220]",
      "renamed T \"u:Zo\u00eb \u6771\u4eac\"",
      "sound Name \"/Mic\"",
      "square BE {\"/S\": \"/C\"}",
      "square BS {\"/S\": \"/D\"}",
      "square Rect [10, 50, 100, 200]",
      "stamp Name \"/Draft\"",
      // 254/255: the byte of 2 x 255 + 0.5 wraps.
      "underline C [0.996079, 0, 0]",
  };

  std::string want;
  for (const char* line : expected) want += std::string(line) + "\n";
  EXPECT_EQ(entries, want);
}

// author and contents only write; subject and rect also rebuild the
// appearance, repaint and mark the document changed.
TEST_F(AnnotationTest, WhichSettersRefresh) {
  struct Case {
    const char* script;
    int resets;
    bool marked;
  } cases[] = {
      {"a.author = 'x';", 0, false},       {"a.contents = 'x';", 0, false},
      {"a.hidden = true;", 0, false},      {"a.subject = 'x';", 1, true},
      {"a.rect = [1, 2, 3, 4];", 1, true}, {"a.strokeColor = [0, 0, 1];", 1, true},
      {"a.noteIcon = 'Key';", 1, true},    {"a.point = [1, 2];", 1, true},
      {"a.delay = false;", 1, true},       {"a.popupRect = [1, 2, 3, 4];", 0, false},
  };
  for (const Case& c : cases) {
    setup.document->ClearModified();
    annotation_setup::g_reset_count = 0;
    EXPECT_EQ(On(14, "note", c.script), "") << c.script;
    EXPECT_EQ(annotation_setup::g_reset_count, c.resets) << c.script;
    EXPECT_EQ(setup.document->IsModified() != 0, c.marked) << c.script;
  }
}

TEST_F(AnnotationTest, DelayedChangesAreWrittenTogether) {
  setup.document->ClearModified();
  annotation_setup::g_reset_count = 0;
  // The queue is the Document object's: the object made through it is
  // kept for the second script.
  EXPECT_EQ(Run("kept = this.bindAnnot(14, 'note'); var a = kept;"
                "a.delay = true; console.println(a.delay);"
                "a.contents = 'later'; a.strokeColor = [0, 0, 1]; a.rect = [1, 9, 5, 2];"
                "console.println(a.contents + ' ' + show(a.strokeColor) + ' ' + show(a.rect));"),
            "1\nHello [\"RGB\",1,0,0] [100,220,120,200]");
  EXPECT_EQ(annotation_setup::g_reset_count, 0);
  EXPECT_EQ(setup.document->IsModified(), 0);
  EXPECT_EQ(Run("var a = kept; a.delay = false;"
                "console.println(a.contents + ' ' + show(a.strokeColor) + ' ' + show(a.rect));"),
            "later [\"RGB\",0,0,1] [1,9,5,2]");
  // One refresh for the three changes.
  EXPECT_EQ(annotation_setup::g_reset_count, 1);
  EXPECT_NE(setup.document->IsModified(), 0);
}

TEST_F(AnnotationTest, AnnotationsWithoutNameShareOneQueue) {
  EXPECT_EQ(Run("var s = this.bindAnnot(10, ''), t = this.bindAnnot(14, '');"
                "s.delay = true; t.delay = true; s.contents = 'square'; t.contents = 'text';"
                "t.delay = false; console.println(s.contents + ' ' + t.contents);"),
            "square text");
  CPDF_Dictionary* square = JSAnnot_GetDict(setup.document->GetPage(10)->GetAnnot(1));
  ASSERT_TRUE(square);
  EXPECT_EQ(Utf8(square->GetWideText("Contents")), "square");
}

TEST_F(AnnotationTest, DelayedFlagsApplyTheValueSet) {
  EXPECT_EQ(On(0, "caret",
               "a.delay = true; a.readOnly = true; a.print = false; a.noView = true;"
               "console.println(a.readOnly); a.delay = false;"
               "console.println(a.readOnly + ' ' + a.print + ' ' + a.noView);"
               "a.delay = true; a.readOnly = false; a.delay = false; console.println(a.readOnly);"),
            "false\ntrue false true\nfalse");
  EXPECT_EQ(JSAnnot_GetDict(setup.Find(0, "caret"))->GetInteger("F"), 32);
}

// The reply's delayed rename is filed under the reply's name and changes
// the note it replies to.
TEST_F(AnnotationTest, InReplyToRenamesTheParent) {
  EXPECT_EQ(On(14, "reply",
               "console.println(a.inReplyTo); a.delay = true; a.inReplyTo = 'later';"
               "console.println(a.inReplyTo); a.delay = false; console.println(a.inReplyTo);"),
            "note\nnote\nlater");
  EXPECT_TRUE(setup.Find(14, "later"));
  EXPECT_EQ(On(14, "grouped", "console.println(show(a.inReplyTo));"), "undefined");
  EXPECT_EQ(On(14, "grouped", "a.inReplyTo = 'x';"), "error: Annotation.inReplyTo: ");
  EXPECT_EQ(On(0, "caret", "console.println(show(a.inReplyTo));"), "undefined");
}

TEST_F(AnnotationTest, RefusalsAndConversions) {
  struct Case {
    int page;
    const char* nm;
    const char* script;
    const char* expected;
  } cases[] = {
      {14, "note", "a.fillColor = [1, 0, 0];", "error: Annotation.fillColor: "},
      {14, "note", "a.points = [[0, 0], [1, 1]];", "error: Annotation.points: "},
      {6, "line", "a.points = [[0, 0], [1, 1]];", "error: Annotation.points: "},
      {5, "ink", "a.gestures = [];", "error: Annotation.gestures: "},
      {5, "ink", "a.gestures = 3;", "error: Annotation.gestures: "},
      {3, "free", "a.callout = [1, 2, 3];", "error: Annotation.callout: "},
      {0, "caret", "a.caretSymbol = 'X';", "error: Annotation.caretSymbol: "},
      {0, "caret", "a.caretSymbol = ''; console.println(a.caretSymbol);", "None"},
      {14, "note", "a.rect = 5;", "error: Annotation.rect: "},
      {14, "note", "a.opacity = NaN;", "error: Annotation.opacity: "},
      {14, "note", "a.opacity = 'x';", "error: Annotation.opacity: "},
      {14, "note", "a.opacity = Infinity;", "error: Annotation.opacity: "},
      {14, "note", "a.page = 14; a.page = 0; console.println(a.page);", "14"},
      {14, "note", "a.page = 19;", "error: Annotation.page: "},
      {14, "note", "a.page = -1;", "error: Annotation.page: "},
      {14, "note", "a.doc = 1;", "error: Annotation.doc: "},
      {14, "note", "console.println(a.doc.numPages);", "19"},
      {14, "note", "a.state = 'x'; console.println(show(a.state));", "undefined"},
      {10, "square", "console.println(show(a.state));", "undefined"},
      {10, "square", "a.state = 'x';", "error: Annotation.state: "},
      {14, "note", "a.delay = 'yes'; console.println(a.delay);", "1"},
      // Colour components that are no finite number give byte 0, and
      // bytes wrap.
      {14, "note", "a.strokeColor = [NaN, Infinity, -0.002]; console.println(show(a.strokeColor));",
       "[\"RGB\",0,0,0]"},
      {14, "note", "a.strokeColor = [-1, 1e300, 0]; console.println(show(a.strokeColor));",
       "[\"RGB\",0.007843137718737125,0,0]"},
      // Point-list elements that are no point, or have a coordinate that is
      // no finite number, are left out.
      {4, "highlight",
       "a.quads = [[1, 2], 5, [NaN, 3], [4, Infinity], [1e300, 1], [6]];"
       "console.println(show(a.quads));",
       "[1,2]"},
      {4, "highlight", "a.quads = []; console.println(show(a.quads));", "\"\""},
      {3, "free", "a.lineEnding = 'None'; console.println(a.lineEnding);", "None"},
      {3, "free", "a.lineEnding = 'Circle'; console.println(a.lineEnding);", "Circle"},
      {3, "free", "a.textSize = 12; console.println(a.textSize + ' ' + a.textFont);", "12 Helv"},
      {6, "line",
       "a.arrowBegin = 'OpenArrow'; a.arrowEnd = 'Slash';"
       "console.println(a.arrowBegin + ' ' + a.arrowEnd);",
       "OpenArrow Slash"},
      {6, "line", "a.lineEnding = 'Circle';", "error: Annotation.lineEnding: "},
      {3, "free", "a.arrowBegin = 'Circle';", "error: Annotation.arrowBegin: "},
      {1, "circle", "console.println(show(a.dash)); a.dash = []; console.println(show(a.dash));",
       "[3,1]\n[]"},
      {4, "highlight", "console.println(show(a.dash)); a.dash = [1];",
       "undefined\nerror: Annotation.dash: "},
      {14, "note", "console.println(a.popupOpen + ' ' + show(a.popupRect));",
       "true [300,400,500,300]"},
      {14, "note", "a.popupOpen = false; console.println(a.popupOpen);", "false"},
      {0, "caret", "a.popupOpen = true; console.println(a.popupOpen + ' ' + show(a.popupRect));",
       "false \"\""},
      {3, "free", "console.println(show(a.popupOpen));", "undefined"},
      // Colour arrays that name their space, as the getters and the color
      // object give them, keep their colour; a colour read back and set
      // again stays the same.
      {10, "square", "a.strokeColor = color.blue; console.println(show(a.strokeColor));",
       "[\"RGB\",0,0,1]"},
      {10, "square",
       "a.strokeColor = [0.2, 0.4, 0.6]; var c = a.strokeColor; a.strokeColor = c;"
       "console.println(show(a.strokeColor) == show(c));",
       "true"},
      {1, "circle", "a.fillColor = ['CMYK', 0, 0, 1, 0]; console.println(show(a.fillColor));",
       "[\"RGB\",1,1,0]"},
      {14, "note", "a.strokeColor = ['gray', 1]; console.println(show(a.strokeColor));",
       "[\"RGB\",1,1,1]"},
      {14, "note", "a.strokeColor = ['G', 0]; console.println(show(a.strokeColor));",
       "[\"RGB\",0,0,0]"},
  };
  for (const Case& c : cases) EXPECT_EQ(On(c.page, c.nm, c.script), c.expected) << c.script;
}

// Arrays whose length is set far beyond their elements are refused before
// anything walks them.
TEST_F(AnnotationTest, HugeArraysAreRefusedAtOnce) {
  const char* cases[] = {
      "var q = []; q.length = 4294967295; var a = this.bindAnnot(4, 'highlight'); a.quads = q;",
      "var q = []; q.length = 65537; var a = this.bindAnnot(7, 'polygon'); a.vertices = q;",
      "var q = []; q.length = 4294967295; var a = this.bindAnnot(5, 'ink'); a.gestures = q;",
      "var q = []; q.length = 4294967295; var a = this.bindAnnot(1, 'circle'); a.dash = q;",
  };
  for (const char* script : cases)
    EXPECT_NE(Run(script).find("error: Annotation."), std::string::npos) << script;
  // The limit itself is accepted.
  EXPECT_EQ(Run("var q = []; q.length = 65536; var a = this.bindAnnot(7, 'polygon');"
                "a.vertices = q; console.println(show(a.vertices));"),
            "\"\"");
}

TEST_F(LockedAnnotationTest, SettersRefuseWithoutTheRights) {
  const char* refused[] = {
      "author = 'x'",
      "contents = 'x'",
      "name = 'x'",
      "subject = 'x'",
      "hidden = true",
      "print = false",
      "noView = true",
      "readOnly = true",
      "rect = [1,2,3,4]",
      "popupRect = [1,2,3,4]",
      "popupOpen = true",
      "delay = true",
      "page = 0",
      "strokeColor = [0,0,1]",
      "opacity = 0.5",
      "style = 'D'",
      "borderEffectStyle = 'C'",
      "borderEffectIntensity = 2",
      "point = [1,2]",
      "noteIcon = 'Key'",
  };
  for (const char* assignment : refused) {
    const std::string member = std::string(assignment).substr(0, std::string(assignment).find(' '));
    EXPECT_EQ(On(14, "note", std::string("a.") + assignment + ";"),
              "error: Annotation." + member + ": ")
        << assignment;
  }
  EXPECT_EQ(On(14, "note", "a.destroy();"), "error: Annotation.destroy: ");
  EXPECT_TRUE(setup.Find(14, "note"));
  EXPECT_EQ(On(14, "note", "console.println(a.author + ' ' + a.delay);"), "Alice 0");
  // The stamp name and the reply's rename do not ask for the rights, nor do
  // the properties without effect.
  EXPECT_EQ(On(12, "stamp", "a.AP = 'Draft'; console.println(a.AP);"), "Draft");
  EXPECT_EQ(On(14, "reply", "a.inReplyTo = 'renamed'; console.println(a.inReplyTo);"), "renamed");
  EXPECT_EQ(On(14, "reply", "a.lock = true; a.seqNum = 2; a.toggleNoView = 1;"), "");
}

// A destroyed note takes its popup, its reply and its group member with it:
// left behind they would name a dictionary the page no longer holds. A
// destroyed reply leaves its note alone.
TEST_F(AnnotationTest, DestroyTakesThePopupAndRepliesAlong) {
  const CPDF_Array* annots = setup.document->GetPage(14)->GetPageDict()->GetArray("Annots");
  ASSERT_EQ(annots->GetCount(), 5);
  EXPECT_EQ(On(14, "reply", "a.destroy();"), "");
  EXPECT_EQ(annots->GetCount(), 4);
  EXPECT_TRUE(setup.Find(14, "note"));
  EXPECT_TRUE(setup.Find(14, "grouped"));

  EXPECT_EQ(On(14, "note", "a.destroy();"), "");
  EXPECT_FALSE(setup.Find(14, "grouped"));
  // Only the unnamed note of the page is left, and nothing names the note.
  ASSERT_EQ(annots->GetCount(), 1);
  const CPDF_Dictionary* left = annots->GetDict(0);
  EXPECT_EQ(left->GetString("Subtype"), "Text");
  EXPECT_FALSE(left->HasKey("IRT"));
  EXPECT_FALSE(left->HasKey("Parent"));
}

// Page 14 with its popup's "Parent" taken away; with shared, the page's
// unnamed note shows that popup too. Returns the page's annotations.
const CPDF_Array* ParentlessPopupPage(annotation_setup::AnnotSetup& setup, bool shared) {
  CPDF_Array* annots = setup.document->GetPage(14)->GetPageDict()->GetArray("Annots");
  CPDF_Dictionary* popup = nullptr;
  CPDF_Dictionary* unnamed = nullptr;
  for (KL_INT32 i = 0; annots && i < annots->GetCount(); ++i) {
    CPDF_Dictionary* dict = annots->GetDict(i);
    if (dict->GetString("Subtype") == "Popup") popup = dict;
    if (dict->GetString("Subtype") == "Text" && !dict->HasKey("NM")) unnamed = dict;
  }
  if (!popup || !unnamed) return nullptr;
  popup->Remove("Parent");
  if (shared)
    unnamed->PutReference("Popup", setup.document->GetPDFDocument()->GetObjectTable(),
                          popup->GetObjNum());
  return annots;
}

// A popup without "Parent" that only the note shows is the note's own and
// goes with it: left behind it would be a popup of nothing.
TEST_F(AnnotationTest, DestroyTakesItsOwnPopupWithoutParent) {
  const CPDF_Array* annots = ParentlessPopupPage(setup, false);
  ASSERT_TRUE(annots);
  EXPECT_EQ(On(14, "note", "a.destroy();"), "");
  ASSERT_EQ(annots->GetCount(), 1);
  EXPECT_EQ(annots->GetDict(0)->GetString("Subtype"), "Text");
}

// One that another note shows as well stays for that note.
TEST_F(AnnotationTest, DestroyLeavesAParentlessPopupAnotherNoteShows) {
  const CPDF_Array* annots = ParentlessPopupPage(setup, true);
  ASSERT_TRUE(annots);
  EXPECT_EQ(On(14, "note", "a.destroy();"), "");
  ASSERT_EQ(annots->GetCount(), 2);
  EXPECT_EQ(annots->GetDict(0)->GetString("Subtype"), "Popup");
  EXPECT_EQ(annots->GetDict(1)->GetString("Subtype"), "Text");
}

// A Comments panel that logs the "NM" of every annotation it is told to
// remove; everything else is refused.
class RemovalLogPanel : public CReader_AnnotListPanel {
 public:
  void SetShowHideHandler(CReader_CommentShowHideHandler*) override {}
  int32_t AddAnnot(CPDF_Dictionary*, int32_t, int32_t, int32_t, CPDF_Document*, int32_t) override {
    return 0;
  }
  int32_t AddAnnot(CReader_Annot*, int32_t, int32_t) override { return 0; }
  int32_t RemoveAnnot(CPDF_Dictionary*, int32_t, CPDF_Document*) override { return 0; }
  int32_t RemoveAnnot(CReader_Annot* annot, int32_t) override {
    const CPDF_Dictionary* dict = annot->GetCoreAnnot()->GetAnnotDict();
    const CKL_ByteString name = dict->GetString(dict->HasKey("NM") ? "NM" : "Subtype");
    removed.push_back(static_cast<const char*>(name));
    return 1;
  }
  int32_t UpdateAnnot(CPDF_Dictionary*, int32_t, int32_t, CPDF_Document*) override { return 0; }
  int32_t UpdateAnnot(CReader_Annot*, int32_t) override { return 0; }
  int32_t SelectAnnot(CPDF_Dictionary*, CPDF_Document*) override { return 0; }
  int32_t SelectAnnot(CReader_Annot*) override { return 0; }
  int32_t SetAnnotVisible(CPDF_Dictionary*, int32_t, int32_t, CPDF_Document*) override { return 0; }
  int32_t SetAnnotVisible(CReader_Annot*, int32_t, int32_t) override { return 0; }
  int32_t SetReviewState(CPDF_Dictionary*, CPDF_Dictionary*, int32_t, CPDF_Document*) override {
    return 0;
  }
  int32_t SetReviewState(CReader_Annot*, CPDF_Dictionary*, int32_t) override { return 0; }
  int32_t SetMarked(CPDF_Dictionary*, int32_t, int32_t, CPDF_Document*) override { return 0; }
  int32_t SetMarked(CReader_Annot*, int32_t, int32_t) override { return 0; }
  int32_t Rebuild(IReader_Document*) override { return 0; }
  int32_t Refresh(CPDF_Document*) override { return 0; }
  void SetUpdatesEnabled(int32_t) override {}
  int32_t Regroup(CPDF_Document*, int32_t) override { return 0; }
  int32_t RestoreAnnot(CReader_Annot*, int32_t, int32_t) override { return 0; }

  std::vector<std::string> removed;
};

RemovalLogPanel* g_removal_panel = nullptr;

class RemovalLogModule : public CReader_Module, public IReader_MarkupPanelModule {
 public:
  void Release() override { delete this; }
  CKL_ByteString GetName() override { return kMarkupPanelModuleName; }
  CReader_AnnotListPanel* GetAnnotListPanel() override { return g_removal_panel; }
};

CReader_Module* MakeRemovalLogModule(HINSTANCE, CReader_App*) { return new RemovalLogModule; }

// The Comments panel hears of the note and of everything that went with
// it, each while its annotation object still stood.
TEST_F(AnnotationTest, DestroyTellsTheCommentsPanel) {
  RemovalLogPanel panel;
  g_removal_panel = &panel;
  CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
  table[2] = MakeRemovalLogModule;
  setup.app.SetModuleFactoryTable(table);
  setup.app.InitModules();

  EXPECT_EQ(On(14, "reply", "a.destroy();"), "");
  EXPECT_EQ(panel.removed, std::vector<std::string>({"reply"}));
  EXPECT_EQ(On(14, "note", "a.destroy();"), "");
  std::vector<std::string> removed = panel.removed;
  ASSERT_GE(removed.size(), 3u);
  EXPECT_EQ(removed[1], "note");
  std::sort(removed.begin() + 2, removed.end());
  EXPECT_EQ(std::vector<std::string>(removed.begin() + 2, removed.end()),
            std::vector<std::string>({"Popup", "grouped"}));
  setup.app.ReleaseModulesAndPlugins();
  // The shutdown drops the runtime provider; the document still returns
  // its runtime through it when it closes.
  setup.app.SetScriptRuntimeProvider(&setup.engine_provider);
  g_removal_panel = nullptr;
}

// An object whose annotation went away, or whose document closed, refuses
// every member, and changes queued for it are dropped unapplied.
TEST_F(AnnotationTest, RemovedAnnotationsAreNeverTouched) {
  EXPECT_EQ(On(4, "highlight", "a.destroy(); console.println(show(a.type)); a.contents = 'x';"),
            "undefined\nerror: Annotation.contents: ");
  EXPECT_FALSE(setup.Find(4, "highlight"));
  EXPECT_EQ(setup.document->GetPage(4)->GetPageDict()->GetArray("Annots")->GetCount(), 0);

  // Deleted by the user while a change is queued.
  EXPECT_EQ(Run("kept = this.bindAnnot(15, 'underline'); keptDoc = kept.doc; kept.delay = true;"
                "kept.contents = 'queued';"),
            "");
  CReader_Page* page = setup.document->GetPage(15);
  ASSERT_EQ(page->RemoveAnnot(setup.Find(15, "underline")), 1);
  EXPECT_EQ(Run("console.println(show(kept.contents)); kept.delay = false;"),
            "undefined\nerror: Annotation.delay: ");
  // Another annotation of that name replays the same Document's queue: the
  // record of the removed one is dropped, not written.
  EXPECT_EQ(Run("var b = keptDoc.bindAnnot(11, 'squiggly'); b.name = 'underline';"
                "b.delay = false; console.println('[' + b.contents + ']');"),
            "[]");

  // The document closes.
  EXPECT_EQ(Run("other = this.bindAnnot(14, 'note'); other.delay = true; other.author = 'x';"), "");
  JSApi_DropDocumentBindings(setup.document.get());
  EXPECT_EQ(Run("try { other.author = 'y'; } catch (e) { console.println(e.message); }"
                "console.println(show(other.author));"),
            "Annotation.author: \nundefined");
  EXPECT_EQ(Utf8(JSAnnot_GetDict(setup.Find(14, "note"))->GetWideText("T")), "Alice");
}

TEST(AnnotationWritersTest, LineStartAndEndPlaceTheLinePoints) {
  pdftest::TempDir temp;
  CPDF_Dictionary* dict = CPDF_Dictionary::Create();
  CPDF_Annotation core(dict);
  struct Annot : CReader_BaseAnnot {
    using CReader_BaseAnnot::CReader_BaseAnnot;
  } annot(&core, nullptr);
  EXPECT_TRUE(JSAnnot_PutLineStart(&annot, 1, 2));
  CPDF_Array* line = dict->GetArray("L");
  ASSERT_TRUE(line);
  EXPECT_EQ(line->GetCount(), 4);
  EXPECT_EQ(line->GetNumber(0), 1);
  EXPECT_EQ(line->GetNumber(1), 2);
  EXPECT_EQ(line->GetNumber(2), 0);
  EXPECT_TRUE(JSAnnot_PutLineEnd(&annot, 3, 4));
  EXPECT_EQ(line->GetCount(), 4);
  EXPECT_EQ(line->GetNumber(2), 3);
  EXPECT_EQ(line->GetNumber(3), 4);
  // Lengths and conversions at their edges.
  EXPECT_EQ(JSAnnot_ColorByte(2), 254);
  EXPECT_EQ(JSAnnot_ColorByte(-1), 2);
  EXPECT_EQ(JSAnnot_ToInt32(6.7), 6);
  EXPECT_EQ(JSAnnot_ToInt32(-6.7), -6);
  EXPECT_EQ(JSAnnot_ToInt32(4294967296.0 + 5), 5);
  EXPECT_EQ(JSAnnot_ToInt32(1.0 / 0.0), 0);
  // Leader values of 0 or less write nothing.
  JSAnnot_PutLeaderLength(nullptr, &annot, 0);
  JSAnnot_PutLeaderExtend(nullptr, &annot, -3);
  EXPECT_FALSE(dict->HasKey("LL"));
  EXPECT_FALSE(dict->HasKey("LLE"));
  // A single-name "LE" counts as absent.
  dict->PutName("LE", "OpenArrow");
  JSAnnot_PutLineEnding(nullptr, &annot, u"None");
  EXPECT_FALSE(dict->GetArray("LE"));
  JSAnnot_PutArrowEnd(nullptr, &annot, u"Diamond");
  ASSERT_TRUE(dict->GetArray("LE"));
  EXPECT_EQ(dict->GetArray("LE")->GetString(0), "None");
  EXPECT_EQ(dict->GetArray("LE")->GetString(1), "Diamond");
  dict->Release();
}

}  // namespace
}  // namespace js_api_annotation_test

int KL_JSApiAnnotationFuzzOne(const uint8_t* data, size_t size);

namespace js_api_annotation_test {
namespace {

class AnnotationFuzzReplay : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(JSEngine_Initialize()); }
  static void TearDownTestSuite() { JSEngine_Terminate(); }
};

TEST_F(AnnotationFuzzReplay, SeedsRunClean) {
  int replayed = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) + "/annotation_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().filename().string());
    KL_JSApiAnnotationFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++replayed;
  }
  KL_JSApiAnnotationFuzzOne(nullptr, 0);
  EXPECT_GE(replayed, 5);
}

}  // namespace
}  // namespace js_api_annotation_test
