// New annotations, links and layers made and driven by scripts: addAnnot
// over annotation.pdf (19 pages, every right), the replay of delayed
// changes, and the Document accessors with the Link and OCG classes over
// tests/data/objects.pdf (made by make_objects.py with pikepdf).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "annot/actions/reader_actionexecutors.h"
#include "annot/annots/creader_baseannot.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/tests/pdf_test_util.h"
#include "js/api/cjs_documentbinding.h"
#include "js/engine/js_engine_runtime.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/interactive/cpdf_action.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/interactive/cpdf_occontext.h"
#include "scripting/annotation/cjs_annotpropertyrecord.h"
#include "scripting/annotation/jsannot_builders.h"
#include "scripting/annotation/jsannot_writers.h"
#include "scripting/annotation/tests/annotation_setup.h"

int KL_JSApiAddAnnotFuzzOne(const uint8_t* data, size_t size);

namespace js_api_annotation_create_test {
namespace {

using annotation_setup::AnnotSetup;
using forms_test::Utf8;

// A PDF object as compact text; streams are "stream", the keys in `skip`
// of dictionaries and the keys leading back to the page or another
// annotation are left out.
std::string ObjectText(CPDF_Object* object, const std::vector<std::string>& skip = {}) {
  if (!object) return "null";
  switch (object->GetType()) {
    case CPDF_Object::kBoolean:
      return object->GetInteger() ? "true" : "false";
    case CPDF_Object::kNumber: {
      char text[32];
      std::snprintf(text, sizeof(text), "%g", object->GetNumber());
      return text;
    }
    case CPDF_Object::kString:
      return "(" + Utf8(object->GetWideText()) + ")";
    case CPDF_Object::kName:
      return "/" + std::string(static_cast<const char*>(object->GetString()));
    case CPDF_Object::kArray: {
      CPDF_Array* array = object->AsArray();
      std::string out = "[";
      for (int32_t i = 0; i < array->GetCount(); ++i)
        out += (i ? " " : "") + ObjectText(array->GetValue(i), skip);
      return out + "]";
    }
    case CPDF_Object::kDictionary: {
      CPDF_Dictionary* dict = object->AsDictionary();
      std::map<std::string, std::string> entries;
      KL_POSITION position = dict->FirstPosition();
      while (position) {
        CKL_ByteString key;
        dict->NextEntry(position, key);
        const std::string name(static_cast<const char*>(key));
        if (std::find(skip.begin(), skip.end(), name) != skip.end() || name == "P" ||
            name == "Parent" || name == "Popup" || name == "IRT")
          continue;
        entries[name] = ObjectText(dict->GetValue(key), skip);
      }
      std::string out = "<<";
      for (const auto& [key, value] : entries) out += " /" + key + " " + value;
      return out + " >>";
    }
    case CPDF_Object::kStream:
      return "stream";
    default:
      return "null";
  }
}

std::string Entry(CPDF_Dictionary* dict, const char* key) {
  return dict && dict->HasKey(key) ? ObjectText(dict->GetValue(key)) : "absent";
}

int32_t AnnotCount(CReader_Page* page) {
  CPDF_Dictionary* dict = page ? page->GetPageDict() : nullptr;
  CPDF_Array* annots = dict ? dict->GetArray("Annots") : nullptr;
  return annots ? annots->GetCount() : 0;
}

class AnnotCreateTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(JSEngine_Initialize());
    annotation_setup::InstallTestClasses();
  }
  static void TearDownTestSuite() { JSEngine_Terminate(); }

  explicit AnnotCreateTest(const char* file = "annotation.pdf") : setup(file) {}
  void SetUp() override {
    ASSERT_TRUE(setup.document);
    setup.LoadPages();
  }
  CPDF_Dictionary* Dict(int32_t page, const char* nm) {
    return JSAnnot_GetDict(setup.Find(page, nm));
  }

  AnnotSetup setup;
};

TEST_F(AnnotCreateTest, BuildersWriteTheRecordInTheirOrder) {
  struct Case {
    const char* properties;  // page 18 and name "t" are added
    const char* type;        // the Annotation object's type
    std::vector<std::pair<const char*, const char*>> entries;
  };
  const Case cases[] = {
      {"type: 'Text', point: [100, 200]",
       "Text",
       {{"Rect", "[100 200 120 220]"},
        {"Name", "/Note"},
        {"C", "[1 0 0]"},
        {"CA", "1"},
        {"F", "0"},
        {"Subtype", "/Text"}}},
      {"type: 'Text'", "Text", {{"Rect", "[0 0 20 20]"}, {"BS", "<< /S /S /W 1 >>"}}},
      {"type: 'Circle', rect: [10, 20, 110, 70], print: true",
       "Circle",
       {{"Rect", "[10 70 110 20]"}, {"F", "4"}, {"IC", "absent"}, {"BE", "absent"}}},
      {"type: 'Circle', fillColor: [1, 0, 0], strokeColor: [0, 1], dash: [3], fillColor: 'x'",
       "Circle",
       {{"IC", "absent"}, {"C", "[0 1 0]"}, {"BS", "<< /D [3] /S /S /W 1 >>"}}},
      {"type: 'Circle', fillColor: [1, 0, 0]", "Circle", {{"IC", "[1 0 0]"}}},
      {"type: 'Square', width: 5, fillColor: [0.5, 0.5, 0.5], style: 'D', dash: [3, 2]",
       "Square",
       {{"BS", "<< /D [3 2] /S /D /W 5 >>"}, {"IC", "[0.501961 0.501961 0.501961]"}}},
      {"type: 'Square', fillColor: [0, 0, 1], strokeColor: 'blue', dash: [3, 2, 1]",
       "Square",
       {{"IC", "[0 0 1]"}, {"C", "[1 0 0]"}, {"BS", "<< /D [] /S /S /W 1 >>"}}},
      {"type: 'Square', fillColor: color.green, strokeColor: ['CMYK', 0, 1, 1, 0]",
       "Square",
       {{"IC", "[0 1 0]"}, {"C", "[1 0 0]"}}},
      {"type: 'Circle', strokeColor: ['G', 0.5], fillColor: ['gray', 1]",
       "Circle",
       {{"C", "[0.501961 0.501961 0.501961]"}, {"IC", "[1 1 1]"}}},
      {"type: 'Circle', borderEffectStyle: 'C', borderEffectIntensity: 7",
       "Circle",
       {{"BE", "<< /I 2 /S /C >>"}}},
      {"type: 'Circle', borderEffectStyle: 'C', borderEffectIntensity: -3",
       "Circle",
       {{"BE", "<< /I 0 /S /C >>"}}},
      {"type: 'Square', borderEffectStyle: 'S', borderEffectIntensity: 1",
       "Square",
       {{"BE", "absent"}}},
      {"type: 'Caret', rect: [0, 0, 10, 20], caretSymbol: 'P'",
       "Caret",
       {{"RD", "[2 2 2 2]"}, {"Sy", "absent"}, {"Rect", "[0 20 10 0]"}}},
      {"type: 'Line', points: [[10, 10], [100, 100]], arrowEnd: 'OpenArrow'",
       "Line",
       {{"L", "[10 10 100 100]"}, {"LE", "[/None /OpenArrow]"}, {"Rect", "[0 0 0 0]"}}},
      {"type: 'Polyline', vertices: [[1, 2], [3, 4], 'x', [5]]",
       "PolyLine",
       {{"Subtype", "/PolyLine"}, {"Vertices", "[1 2 3 4]"}}},
      {"type: 'Polygon', vertices: [[1, 2], [3, 4], [5, 6]], borderEffectStyle: 'C'",
       "Polygon",
       {{"Vertices", "[1 2 3 4 5 6]"}, {"BE", "<< /I 1 /S /C >>"}}},
      {"type: 'Ink', gestures: [[10, 10], [20, 30]], opacity: 0.5",
       "Ink",
       {{"InkList", "[[10 10 20 30]]"}, {"CA", "0.5"}}},
      {"type: 'Highlight', quads: [], rect: [0, 10, 10, 0]",
       "Highlight",
       {{"QuadPoints", "[]"}, {"Subtype", "/Highlight"}}},
      {"type: 'Underline', quads: [[1, 2], [3, 4], [5, 6], [7, 8]]",
       "Underline",
       {{"QuadPoints", "[1 2 3 4 5 6 7 8]"}}},
      {"type: 'FileAttachment', point: [5, 6], attachIcon: 'Tag', contents: 'c', author: 'me'",
       "FileAttachment",
       {{"Rect", "[5 6 25 26]"}, {"Name", "/Tag"}, {"Contents", "(c)"}, {"T", "(me)"}}},
      {"type: 'Squiggly', quads: [[0, 0], [1, 1]], hidden: true, readOnly: true, subject: 's'",
       "Squiggly",
       {{"F", "66"}, {"Subj", "(s)"}}},
      {"type: 'StrikeOut', quads: [], alignment: 2, textFont: 'Helv', textSize: 9, NM: 'q'",
       "StrikeOut",
       {{"Q", "absent"}, {"DA", "absent"}}},
  };
  CReader_Page* page = setup.document->GetPage(18);
  int32_t count = AnnotCount(page);
  for (const Case& c : cases) {
    const std::string script = std::string("var a = this.addAnnot({") + c.properties +
                               ", page: 18, name: 't'}); console.println(a.type);";
    EXPECT_EQ(setup.Run(script), c.type) << c.properties;
    EXPECT_EQ(AnnotCount(page), ++count) << c.properties;
    CPDF_Array* annots = page->GetPageDict()->GetArray("Annots");
    CPDF_Dictionary* made = annots->GetDict(annots->GetCount() - 1);
    ASSERT_TRUE(made);
    EXPECT_EQ(Entry(made, "NM"), "(t)") << c.properties;
    for (const auto& [key, value] : c.entries)
      EXPECT_EQ(Entry(made, key), value) << c.properties << " " << key;
  }
}

TEST_F(AnnotCreateTest, RefusedPropertiesLeaveThePageUnchanged) {
  const char* scripts[] = {
      "this.addAnnot({type: 'PolyLine', vertices: [[1, 2]]})",
      "this.addAnnot({type: 'FreeText'})",
      "this.addAnnot({type: 'Sound'})",
      "this.addAnnot({type: 'Stamp'})",
      "this.addAnnot({type: 'text'})",
      "this.addAnnot({type: ''})",
      "this.addAnnot({page: 0})",
      "this.addAnnot({type: 'Text', page: 19})",
      "this.addAnnot({type: 'Text', page: -1})",
      "this.addAnnot({type: 'Text', gestures: []})",
      "this.addAnnot({type: 'Line'})",
      "this.addAnnot({type: 'Line', points: [10, 10, 100, 100]})",
      "this.addAnnot({type: 'Line', points: [[10, 10]]})",
      "this.addAnnot({type: 'Ink'})",
      "this.addAnnot({type: 'Polygon'})",
      "this.addAnnot({type: 'Highlight'})",
      "this.addAnnot([{type: 'Text'}])",
      "this.addAnnot(new Date())",
      "this.addAnnot('Text')",
      "this.addAnnot()",
      "this.addAnnot({type: 'Text'}, 1)",
      "this.addAnnot(this.getAnnot(16, 'link'))",
      "var big = []; big.length = 70000; this.addAnnot({type: 'Ink', gestures: big})",
  };
  std::vector<int32_t> before;
  for (int32_t i = 0; i < setup.document->GetPageCount(); ++i)
    before.push_back(AnnotCount(setup.document->GetPage(i)));
  for (const char* script : scripts)
    EXPECT_EQ(setup.Run(script), "error: Document.addAnnot: ") << script;
  for (int32_t i = 0; i < setup.document->GetPageCount(); ++i)
    EXPECT_EQ(AnnotCount(setup.document->GetPage(i)), before[i]) << i;
  // Two calls with the same properties make two annotations.
  EXPECT_EQ(setup.Run("this.addAnnot({type: 'Square', page: 2});"
                      "this.addAnnot({type: 'Square', page: 2});"),
            "");
  EXPECT_EQ(AnnotCount(setup.document->GetPage(2)), before[2] + 2);
  EXPECT_NE(setup.document->IsModified(), 0);
}

TEST_F(AnnotCreateTest, TypeTextsAndCaretMargins) {
  EXPECT_EQ(JSAnnot_SubtypeCodeOf(u"Polyline"), 8);
  EXPECT_EQ(JSAnnot_SubtypeCodeOf(u"PolyLine"), -1);
  EXPECT_EQ(JSAnnot_SubtypeCodeOf(u"Caret"), 0);
  EXPECT_EQ(JSAnnot_SubtypeCodeOf(u"Underline"), 15);
  EXPECT_EQ(JSAnnot_SubtypeCodeOf(u"underline"), -1);
  EXPECT_FLOAT_EQ(JSAnnot_CaretMargin(0, 10), 2.0f);
  EXPECT_FLOAT_EQ(JSAnnot_CaretMargin(0, 1.0005f), 0.2f);
  EXPECT_FLOAT_EQ(JSAnnot_CaretMargin(5, 5), 0.0f);
  // A property record starts at the creation defaults.
  CJS_AnnotPropertyRecord record;
  EXPECT_EQ(record.fillColor, 0xFFFFFFFFu);
  EXPECT_EQ(record.strokeColor, 0x0000FFu);
  EXPECT_EQ(record.width, 1);
  EXPECT_EQ(record.borderEffectIntensity, 1);
  EXPECT_EQ(Utf8(record.noteIcon), "Note");
  EXPECT_EQ(Utf8(record.attachIcon), "PushPin");
  EXPECT_EQ(Utf8(record.arrowBegin), "None");
  EXPECT_FALSE(record.dash || record.points || record.vertices || record.gestures || record.quads);
}

TEST_F(AnnotCreateTest, LockedDocumentMakesNoAnnotation) {
  setup.owner.permissions = 0x100;
  EXPECT_EQ(setup.Run("this.addAnnot({type: 'Text'})"), "error: Document.addAnnot: ");
  EXPECT_EQ(setup.Run("this.addLink(0, [0, 0, 10, 10])"), "error: Document.addLink: ");
  setup.owner.permissions = 0x20;
  EXPECT_EQ(setup.Run("console.println(this.addAnnot({type: 'Text'}).type)"), "Text");
}

// Every delayed change, replayed when the delay ends, writes what the same
// change writes at once: two equal annotations of a subtype, one changed
// at once and one under delay, end with equal dictionaries.
TEST_F(AnnotCreateTest, DelayedChangesReplayAsTheImmediateWrite) {
  struct Case {
    int code;
    const char* subtype;
    const char* change;
  };
  const Case cases[] = {
      {0, "Square", "a.name = 'zz'"},
      {1, "Line", "a.arrowBegin = 'Circle'"},
      {2, "Line", "a.arrowEnd = 'Square'"},
      {3, "FileAttachment", "a.attachIcon = 'Tag'"},
      {4, "Square", "a.author = 'me'"},
      {5, "Square", "a.borderEffectIntensity = 2"},
      {6, "Square", "a.borderEffectStyle = 'C'"},
      {7, "FreeText", "a.callout = [1, 2, 3, 4]"},
      {8, "Caret", "a.caretSymbol = 'P'"},
      {9, "Square", "a.contents = 'hi'"},
      {11, "Square", "a.dash = [3, 2]"},
      {12, "Square", "a.fillColor = ['RGB', 0, 1, 0]"},
      {13, "Ink", "a.gestures = [[1, 2], [3, 4]]"},
      {14, "Square", "a.hidden = true"},
      {15, "Line", "a.leaderExtend = 5"},
      {16, "Line", "a.leaderLength = 7"},
      {17, "FreeText", "a.lineEnding = 'OpenArrow'"},
      {18, "Square", "a.noView = true"},
      {19, "Text", "a.point = [5, 6]"},
      {21, "Text", "a.popupOpen = true"},
      {22, "Text", "a.popupRect = [1, 2, 3, 4]"},
      {23, "Square", "a.print = true"},
      {24, "Square", "a.readOnly = true"},
      {25, "Square", "a.rect = [1, 2, 30, 40]"},
      {26, "Sound", "a.soundIcon = 'Mic'"},
      {27, "Square", "a.strokeColor = ['RGB', 0, 0, 1]"},
      {28, "Square", "a.style = 'D'"},
      {29, "Square", "a.subject = 'sub'"},
      {30, "FreeText", "a.textFont = 'Helv'"},
      {31, "FreeText", "a.textSize = 14"},
      {32, "Square", "a.width = 4"},
      {33, "FreeText", "a.alignment = 1"},
      {34, "Polygon", "a.vertices = [[1, 2], [3, 4], [5, 6]]"},
      {35, "Highlight", "a.quads = [1, 2, 3, 4, 5, 6, 7, 8]"},
      {36, "Text", "a.noteIcon = 'Key'"},
      {37, "Square", "a.opacity = 0.5"},
  };
  CReader_Page* page = setup.document->GetPage(18);
  for (const Case& c : cases) {
    const std::string now = "now" + std::to_string(c.code);
    const std::string later = "later" + std::to_string(c.code);
    CReader_Annot* annots[2];
    for (int i = 0; i < 2; ++i) {
      annots[i] = page->CreateAnnot(c.subtype, CKL_FloatRect(10, 60, 10, 60));
      ASSERT_TRUE(annots[i]) << c.subtype;
      CPDF_Dictionary* dict = JSAnnot_GetDict(annots[i]);
      dict->PutString("NM", CKL_ByteString((i ? later : now).c_str()));
      dict->PutString("DA", "/Helv 10 Tf 0 g");
      JSAnnot_PutWidth(nullptr, annots[i], 1);
      if (std::string(c.subtype) == "Line") JSAnnot_PutLineStart(annots[i], 1, 1);
    }
    EXPECT_EQ(setup.Run("var a = this.bindAnnot(18, '" + now + "'); " + c.change + ";"), "")
        << c.change;
    EXPECT_EQ(setup.Run("var a = this.bindAnnot(18, '" + later + "'); a.delay = true; " + c.change +
                        "; a.delay = false;"),
              "")
        << c.change;
    const std::vector<std::string> skip = {"NM", "P", "M", "Popup", "AP"};
    EXPECT_EQ(ObjectText(JSAnnot_GetDict(annots[1]), skip),
              ObjectText(JSAnnot_GetDict(annots[0]), skip))
        << c.code << " " << c.change;
  }
  // Codes without a property apply nothing.
  CReader_Annot* square = page->CreateAnnot("Square", CKL_FloatRect(10, 60, 10, 60));
  const std::string before = ObjectText(JSAnnot_GetDict(square));
  CJS_DocumentImpl document(nullptr);
  document.SetDocument(setup.document.get());
  for (int code : {10, 20, 38, -1}) {
    CJS_AnnotPropertyRecord record;
    record.propertyCode = code;
    record.annot = square;
    record.points = std::vector<float>{1, 2, 3, 4};
    JSAnnot_ApplyPropertyChange(&document, record);
    EXPECT_EQ(ObjectText(JSAnnot_GetDict(square)), before) << code;
  }
  document.SetDocument(nullptr);
}

class ObjectsTest : public AnnotCreateTest {
 protected:
  ObjectsTest() : AnnotCreateTest("objects.pdf") {}
};

TEST_F(ObjectsTest, GetAnnotFindsTheNameAndPlaceholdersAnswer) {
  const struct {
    const char* script;
    const char* out;
  } cases[] = {
      {"console.println(this.getAnnot(0, 'nm').contents)", "hello"},
      {"console.println(this.getAnnot(0, 'none'))", "null"},
      {"console.println(this.getAnnot(1, 'nm'))", "null"},
      {"this.getAnnot(0, 5)", "error: Document.getAnnot: "},
      {"this.getAnnot('0', 'nm')", "error: Document.getAnnot: "},
      {"this.getAnnot(0)", "error: Document.getAnnot: "},
      {"this.getAnnot(2, 'nm')", "error: Document.getAnnot: "},
      {"console.println(this.getAnnots() + ' ' + this.getAnnot3D() + ' ' + this.getAnnots3D())",
       "null null 8"},
      {"console.println(this.createIcon())", "null"},
  };
  for (const auto& c : cases) EXPECT_EQ(setup.Run(c.script), c.out) << c.script;
}

TEST_F(ObjectsTest, LinksAreFoundByRectangleInPageOrder) {
  const struct {
    const char* script;
    const char* out;
  } cases[] = {
      {"var l = this.getLinks(0, [0, 0, 150, 100]); console.println(l.length);"
       "for (var i = 0; i < l.length; i++) console.println(l[i].borderColor);",
       "2\nRGB,0,0,1\nRGB,1,0,0"},
      {"console.println(this.getLinks(0, [0, 0, 300, 300]).length)", "3"},
      {"console.println(this.getLinks(0, [30, 0, 300, 300]).length)", "2"},
      {"console.println(this.getLinks(1, [0, 0, 300, 300]).length)", "0"},
      {"this.getLinks(2, [0, 0, 300, 300])", "error: Document.getLinks: "},
      {"this.getLinks(0, [0, 0, 300])", "error: Document.getLinks: "},
      {"this.getLinks(0, 'x')", "error: Document.getLinks: "},
  };
  for (const auto& c : cases) EXPECT_EQ(setup.Run(c.script), c.out) << c.script;
  // A link without "BS" reads its colour, but not width, mode or rect.
  EXPECT_EQ(setup.Run("var l = this.getLinks(0, [0, 0, 300, 300])[0];"
                      "console.println(l.borderColor); console.println(l.borderWidth);"
                      "console.println(l.highlightMode);"),
            "RGB,0,0,1\nundefined\nundefined");
  EXPECT_EQ(setup.Run("this.getLinks(0, [0, 0, 300, 300])[0].borderWidth = 3"),
            "error: Link.borderWidth: ");
}

TEST_F(ObjectsTest, AddedLinkIsDrivenByItsMembers) {
  CReader_Page* page = setup.document->GetPage(0);
  const int32_t before = AnnotCount(page);
  EXPECT_EQ(setup.Run("var l = this.addLink(0, [10, 700, 110, 680]);"
                      "console.println(l.rect + '|' + l.borderWidth + '|' + l.highlightMode + "
                      "'|' + l.borderColor);"
                      "l.rect = [10, 700, 110, 680]; l.borderColor = ['RGB', 1];"
                      "l.highlightMode = 'Push'; l.setAction('app.beep()'); l.borderWidth = 2;"
                      "console.println(l.rect + '|' + l.borderWidth + '|' + l.highlightMode);"),
            "10,700,110,680|0|Invert|RGB,0,0,0\n10,700,110,680|2|Push");
  ASSERT_EQ(AnnotCount(page), before + 1);
  CPDF_Array* annots = page->GetPageDict()->GetArray("Annots");
  CPDF_Dictionary* link = annots->GetDict(annots->GetCount() - 1);
  EXPECT_EQ(Entry(link, "Subtype"), "/Link");
  EXPECT_EQ(Entry(link, "Rect"), "[10 680 110 700]");
  EXPECT_EQ(Entry(link, "C"), "[1 0 0]");
  EXPECT_EQ(Entry(link, "H"), "/P");
  EXPECT_EQ(Entry(link, "BS"), "<< /S /S /Type /Border /W 2 >>");
  ASSERT_TRUE(link->GetDict("A"));
  EXPECT_NE(link->GetDict("A")->GetObjNum(), 0u);
  EXPECT_EQ(Utf8(CPDF_Action(link->GetDict("A")).GetJavaScript()), "app.beep()");

  const struct {
    const char* script;
    const char* c;
    const char* h;
  } cases[] = {
      {"l.borderColor = ['gray', 0.5]", "[0 0 0]", "/P"},
      {"l.borderColor = ['RGB', 0, 0.5, 1]", "[0 0.5 1]", "/P"},
      {"l.borderColor = ['CMYK', 1, 1, 1, 1]", "[0 0 0]", "/P"},
      {"l.borderColor = ['Transparent']; l.highlightMode = 'push'", "[0 0 0]", "/I"},
      {"l.highlightMode = 'Outline'", "[0 0 0]", "/O"},
      {"l.highlightMode = 'None'", "[0 0 0]", "/N"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(
        setup.Run(std::string("var l = this.getLinks(0, [0, 0, 200, 800]).pop();") + c.script), "")
        << c.script;
    EXPECT_EQ(Entry(link, "C"), c.c) << c.script;
    EXPECT_EQ(Entry(link, "H"), c.h) << c.script;
  }
  const char* refused[] = {
      "l.borderColor = ['Lab', 1]", "l.borderColor = []", "l.borderColor = 'red'",
      "l.rect = [1, 2, 3]",         "l.setAction()",      "l.setAction('a', 'b')",
  };
  for (const char* script : refused) {
    const std::string out =
        setup.Run(std::string("var l = this.getLinks(0, [0, 0, 200, 800]).pop();") + script);
    EXPECT_EQ(out.rfind("error: Link.", 0), 0u) << script << " " << out;
  }
  EXPECT_EQ(setup.Run("this.getLinks(0, [0, 0, 200, 800]).pop().setAction('')"), "");
  EXPECT_EQ(Entry(link->GetDict("A"), "S"), "/JavaScript");
  EXPECT_EQ(Entry(link->GetDict("A"), "JS"), "absent");

  // Without the right to change the document every change refuses and
  // reading still works.
  setup.owner.permissions = 0x100;
  for (const char* script :
       {"l.borderColor = ['RGB', 1, 1, 1]", "l.borderWidth = 1", "l.highlightMode = 'None'",
        "l.rect = [0, 0, 1, 1]", "l.setAction('x')"}) {
    const std::string out =
        setup.Run(std::string("var l = this.getLinks(0, [0, 0, 200, 800]).pop();") + script);
    EXPECT_EQ(out.rfind("error: Link.", 0), 0u) << script << " " << out;
  }
  EXPECT_EQ(setup.Run("console.println(this.getLinks(0, [0, 0, 200, 800]).pop().rect)"),
            "10,700,110,680");
}

TEST_F(ObjectsTest, LinkOfARemovedAnnotationRefuses) {
  EXPECT_EQ(setup.Run("var kept = this.getLinks(0, [0, 0, 300, 300])[1];"
                      "var other = this.getLinks(0, [0, 0, 300, 300])[0];"
                      "console.println(kept.borderColor);"),
            "RGB,0,1,0");
  CReader_Page* page = setup.document->GetPage(0);
  ASSERT_EQ(page->RemoveAnnot(setup.Find(0, "out")), 1);
  EXPECT_EQ(setup.Run("console.println(kept.borderColor); kept.borderColor = ['RGB', 1, 0, 0]"),
            "undefined\nerror: Link.borderColor: ");
  // A closing document is forgotten by its links.
  JSApi_DropDocumentBindings(setup.document.get());
  EXPECT_EQ(setup.Run("console.println(other.borderColor); other.borderColor = ['RGB', 1, 0, 0]"),
            "undefined\nerror: Link.borderColor: ");
}

TEST_F(ObjectsTest, NamedIconsKeepEveryEntryOfAName) {
  const struct {
    const char* script;
    const char* out;
  } cases[] = {
      {"this.getIcon('a')", "error: Document.getIcon: "},
      {"this.removeIcon('a')", "error: Document.removeIcon: "},
      {"this.addIcon('a', {})", "error: Document.addIcon: "},
      {"this.addIcon('a')", "error: Document.addIcon: "},
      {"var b = this.getField('push'); this.addIcon('a', b.buttonGetIcon(0));"
       "this.addIcon('a', b.buttonGetIcon(1)); this.addIcon('b', b.buttonGetIcon(1));"
       "var i = this.getIcon('a'); console.println(i.name); b.buttonSetIcon(i, 2);"
       "this.removeIcon('a'); try { this.getIcon('a'); } catch (e) { console.println(e.message); }"
       "console.println(this.getIcon('b').name); this.removeIcon('zz');",
       "a\nDocument.getIcon: \nb"},
  };
  for (const auto& c : cases) EXPECT_EQ(setup.Run(c.script), c.out) << c.script;
  // The icon set as the rollover face is the first one added under "a".
  CPDF_Dictionary* push = nullptr;
  CPDF_Array* annots = setup.document->GetPage(0)->GetPageDict()->GetArray("Annots");
  for (int32_t i = 0; i < annots->GetCount(); ++i) {
    if (Entry(annots->GetDict(i), "T") == "(push)") push = annots->GetDict(i);
  }
  ASSERT_TRUE(push);
  CPDF_Dictionary* mk = push->GetDict("MK");
  ASSERT_TRUE(mk && mk->GetStream("RI") && mk->GetStream("I"));
  EXPECT_EQ(mk->GetStream("RI"), mk->GetStream("I"));
  EXPECT_NE(mk->GetStream("RI"), mk->GetStream("IX"));
}

class LayersTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    context = std::make_unique<CPDF_OCContext>(setup.document->GetPDFDocument(), 0);
    setup.view->window.oc_context = context.get();
  }
  void TearDown() override { setup.view->window.oc_context = nullptr; }
  CPDF_Dictionary* Group(int index) {
    CPDF_Dictionary* properties =
        setup.document->GetPDFDocument()->GetRoot()->GetDict("OCProperties");
    return properties->GetArray("OCGs")->GetDict(index);
  }
  std::unique_ptr<CPDF_OCContext> context;
};

TEST_F(LayersTest, GroupsAreListedPerPageAndSwitchedWithoutNotice) {
  const struct {
    const char* script;
    const char* out;
  } cases[] = {
      {"var g = this.getOCGs(); console.println(g.length + ' ' + g[0].name + ' ' + g[1].name)",
       "2 Alpha Beta"},
      {"var g = this.getOCGs(0); console.println(g.length + ' ' + g[0].name)", "1 Beta"},
      {"var g = this.getOCGs(1); console.println(g.length + ' ' + g[0].name)", "1 Alpha"},
      {"console.println(this.getOCGs(7).length + ' ' + this.getOCGs('1').length)", "2 2"},
      {"var g = this.getOCGs()[0]; console.println(g.state + ' ' + g.constants + ' ' + "
       "g.getIntent()); g.constants = 3;",
       "1 undefined undefined"},
      {"var g = this.getOCGs()[0]; g.state = false; console.println(g.state); g.state = 1;"
       "console.println(g.state);",
       "0\n1"},
      {"var g = this.getOCGs()[1]; g.name = 'Gamma'; console.println(this.getOCGs()[1].name)",
       "Gamma"},
      {"var g = this.getOCGs()[1]; g.name = ''; console.println('[' + g.name + ']')", "[]"},
      {"this.getOCGs()[0].setAction(5)", "error: OCG.setAction: "},
      {"this.getOCGs()[0].setAction('a', 'b')", "error: OCG.setAction: "},
  };
  for (const auto& c : cases) EXPECT_EQ(setup.Run(c.script), c.out) << c.script;
  EXPECT_FALSE(Group(1)->HasKey("Name"));
  EXPECT_EQ(setup.document->IsModified(), 0);
}

TEST_F(LayersTest, ActionsRunOncePerObserverOnNotifiedChanges) {
  EXPECT_EQ(setup.Run("var g = this.getOCGs()[0]; var runs = 0;"
                      "g.setAction('runs++'); g.setAction('runs += 10');"
                      "g.state = false; console.println(runs);"),
            "0");
  // The document's own SetOCGState action toggling the other group tells
  // the observers: the current script runs once per registration.
  CPDF_Document* core = setup.document->GetPDFDocument();
  CPDF_Dictionary* action = CPDF_Action::Create(core, CPDF_Action::kSetOCGState);
  ASSERT_TRUE(action);
  CPDF_Array* state = CPDF_Array::Create();
  state->AppendName("Toggle");
  state->AppendReference(core->GetObjectTable(), Group(1)->GetObjNum());
  action->Put("State", state);
  Reader_RunSetOCGStateAction(CPDF_Action(action), setup.document.get(), &setup.view->view);
  EXPECT_FALSE(context->GetOCGVisible(Group(1)));
  EXPECT_EQ(setup.Run("console.println(runs)"), "20");
  context->SetOCGState(Group(1), false, true);  // no change: nobody is told
  EXPECT_EQ(setup.Run("console.println(runs)"), "20");
  Reader_RunSetOCGStateAction(CPDF_Action(action), setup.document.get(), &setup.view->view);
  EXPECT_EQ(setup.Run("console.println(runs)"), "40");
}

TEST_F(LayersTest, GroupOfAClosedViewRefuses) {
  EXPECT_EQ(setup.Run("var kept = this.getOCGs()[0]; console.println(kept.state);"), "1");
  setup.document->RemoveView(&setup.view->view);
  EXPECT_EQ(setup.Run("console.println(kept.state + ' ' + kept.name); kept.state = false;"),
            "undefined Alpha\nerror: OCG.state: ");
  setup.document->AddView(&setup.view->view);
  setup.document->SetCurrentView(&setup.view->view);
  JSApi_DropDocumentBindings(setup.document.get());
  EXPECT_EQ(setup.Run("console.println(kept.name);"), "undefined");
}

class EndedRuntimeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(JSEngine_Initialize());
    annotation_setup::InstallTestClasses();
  }
  static void TearDownTestSuite() { JSEngine_Terminate(); }
};

// An action set in a runtime that has ended since never runs: a later
// notification reaches no freed runtime or object.
TEST_F(EndedRuntimeTest, ActionOfAnEndedRuntimeNeverRuns) {
  {
    AnnotSetup first("objects.pdf");
    ASSERT_TRUE(first.document);
    first.LoadPages();
    CPDF_OCContext context(first.document->GetPDFDocument(), 0);
    first.view->window.oc_context = &context;
    EXPECT_EQ(first.Run("var kept = this.getOCGs()[0]; kept.setAction('runs = 1');"), "");
    first.view->window.oc_context = nullptr;
  }
  AnnotSetup second("objects.pdf");
  ASSERT_TRUE(second.document);
  second.LoadPages();
  CPDF_OCContext context(second.document->GetPDFDocument(), 0);
  second.view->window.oc_context = &context;
  EXPECT_EQ(second.Run("var runs = 0; var g = this.getOCGs()[0]; g.setAction('runs++');"), "");
  CPDF_Dictionary* properties =
      second.document->GetPDFDocument()->GetRoot()->GetDict("OCProperties");
  context.SetOCGState(properties->GetArray("OCGs")->GetDict(1), false, true);
  EXPECT_EQ(second.Run("console.println(runs)"), "1");
  second.view->window.oc_context = nullptr;
}

class AddAnnotFuzzReplay : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(JSEngine_Initialize()); }
  static void TearDownTestSuite() { JSEngine_Terminate(); }
};

TEST_F(AddAnnotFuzzReplay, SeedsRunClean) {
  int replayed = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) + "/addannot_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().filename().string());
    KL_JSApiAddAnnotFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++replayed;
  }
  KL_JSApiAddAnnotFuzzOne(nullptr, 0);
  EXPECT_GE(replayed, 5);
}

}  // namespace
}  // namespace js_api_annotation_create_test
