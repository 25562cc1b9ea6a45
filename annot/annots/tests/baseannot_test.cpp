#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "annot/annots/creader_baseannot.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/tests/pdf_test_util.h"
#include "app/objects/tests/view_test_fakes.h"
#include "gtest/gtest.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/interactive/cpdf_annotation.h"

namespace baseannot_test {

namespace {

std::string Data(const std::string& name) { return std::string(PAGORY_TEST_DATA) + "/" + name; }

std::string Utf8(const CKL_WideString& text) {
  std::string out;
  for (int i = 0; i < text.GetLength(); ++i) out += static_cast<char>(text[i]);
  return out;
}

// The annotations of accessors.pdf by their case name ("T").
struct AccessorFile {
  AccessorFile() : parser(pdftest::Open(Data("accessors.pdf"))) {
    EXPECT_TRUE(parser);
    if (!parser) return;
    CPDF_Array* annots = parser->GetDocument()->PageDictAt(0)->GetArray("Annots");
    for (KL_INT32 i = 0; annots && i < annots->GetCount(); ++i) {
      CPDF_Dictionary* dict = annots->GetDict(i);
      auto core = std::make_unique<CPDF_Annotation>(dict);
      auto annot = std::make_unique<CReader_BaseAnnot>(core.get(), nullptr);
      cases[std::string(dict->GetString("T"))] = annot.get();
      cores.push_back(std::move(core));
      annots_.push_back(std::move(annot));
    }
  }
  CReader_BaseAnnot* operator[](const std::string& name) {
    EXPECT_TRUE(cases.count(name)) << name;
    return cases[name];
  }

  std::unique_ptr<CPDF_Parser> parser;
  std::vector<std::unique_ptr<CPDF_Annotation>> cores;
  std::vector<std::unique_ptr<CReader_BaseAnnot>> annots_;
  std::map<std::string, CReader_BaseAnnot*> cases;
};

TEST(BaseAnnotTest, ReadsTheSharedEntries) {
  AccessorFile file;
  struct Case {
    const char* name;
    int32_t width;
    int32_t style;
    std::vector<int32_t> dashes;
    bool has_color;
    uint32_t color;  // 0x00BBGGRR
    bool visible;
  };
  const Case cases[] = {
      {"plain", 1, kBorderSolid, {}, false, 0xDEADBE, true},
      {"border-3.7", 3, kBorderSolid, {}, false, 0xDEADBE, true},
      {"border-short", 0, kBorderSolid, {}, false, 0xDEADBE, true},
      {"bs-no-w", 1, kBorderDashed, {}, false, 0xDEADBE, true},
      {"bs-w-4", 4, kBorderUnderline, {5, 1}, false, 0xDEADBE, true},
      {"border-dash", 1, kBorderDashed, {3, 2}, false, 0xDEADBE, true},
      {"border-empty-dash", 1, kBorderSolid, {}, false, 0xDEADBE, true},
      {"bs-odd-style", 2, kBorderDashed, {4}, false, 0xDEADBE, true},
      {"c-grey", 1, kBorderSolid, {}, true, 0x7F7F7F, true},
      {"c-red", 1, kBorderSolid, {}, true, 0x0000FF, true},
      {"c-cmyk-black", 1, kBorderSolid, {}, true, 0x000000, true},
      {"c-cmyk-mix", 1, kBorderSolid, {}, true, 0x003F8C, true},
      {"c-wrap", 1, kBorderSolid, {}, true, 0x00007E, true},
      {"c-empty", 1, kBorderSolid, {}, false, 0xDEADBE, true},
      {"c-two", 1, kBorderSolid, {}, false, 0xDEADBE, true},
      {"hidden", 1, kBorderSolid, {}, false, 0xDEADBE, false},
      {"noview", 1, kBorderSolid, {}, false, 0xDEADBE, false},
      {"print", 1, kBorderSolid, {}, false, 0xDEADBE, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CReader_BaseAnnot* annot = file[c.name];
    ASSERT_TRUE(annot);
    EXPECT_EQ(annot->GetBorderWidth(), c.width);
    EXPECT_EQ(annot->GetBorderStyle(), c.style);
    std::vector<int32_t> dashes{99};
    annot->GetDashPattern(dashes);
    dashes.erase(dashes.begin());
    EXPECT_EQ(dashes, c.dashes);
    uint32_t color = 0xDEADBE;
    EXPECT_EQ(annot->GetColor(color), c.has_color);
    EXPECT_EQ(color, c.color);
    EXPECT_EQ(annot->IsVisible(), c.visible);
    EXPECT_EQ(annot->GetSubtype(), CKL_ByteString("Square"));
    EXPECT_EQ(annot->GetKind(), kReaderAnnotKindOther);
  }
}

// Products far outside a byte (and outside every integer type) keep their
// low 8 bits, as in-range ones do, instead of overflowing a conversion.
TEST(BaseAnnotTest, ColorOfOutOfRangeComponentsIsTheLowByteOfTheProduct) {
  AccessorFile file;
  CReader_BaseAnnot* annot = file["plain"];
  ASSERT_TRUE(annot);
  struct Case {
    std::vector<float> c;
    uint32_t color;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {{5e11f}, 0x000000},           // 127499996495872, a multiple of 256
      {{1e7f, 0, 0}, 0x000000},      // 2550000128, past 32 bits
      {{65794.0f, 0, 0}, 0x0000FE},  // 16777470
      {{-1.5f, 0, 0}, 0x000082},     // -382: two's complement 0x...82
      {{0, 3e38f, 0}, 0x000000},     // the product is infinite
      {{inf, -inf, std::nanf("")}, 0x000000},
      {{-1099511627776.0f, 0, 0, 0}, 0xFFFF00},  // CMYK: red 1 + 2^40
      {{0, 0, 0, -1.0f}, 0xFEFEFE},              // CMYK: 2 x 255 = 510, low byte 0xFE
  };
  CPDF_Dictionary* dict = annot->GetAnnotDict();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.c));
    CPDF_Array* array = CPDF_Array::Create();
    ASSERT_TRUE(array);
    for (float v : c.c) array->AppendNumber(v);
    dict->Put("C", array);
    uint32_t color = 0xDEADBE;
    EXPECT_TRUE(annot->GetColor(color));
    EXPECT_EQ(color, c.color);
  }
}

TEST(BaseAnnotTest, TriggerActionFallsBackToTheActionOnMouseUpOnly) {
  AccessorFile file;
  auto uri = [](const CPDF_Action& action) {
    return action.GetDict() ? std::string(action.GetDict()->GetString("URI")) : std::string("-");
  };
  EXPECT_EQ(uri(file["action-a"]->GetTriggerAction(3)), "https://example.org/a");
  EXPECT_EQ(uri(file["action-a"]->GetTriggerAction(2)), "-");
  EXPECT_EQ(uri(file["action-aa"]->GetTriggerAction(2)), "https://example.org/d");
  EXPECT_EQ(uri(file["action-aa"]->GetTriggerAction(3)), "https://example.org/a");
  EXPECT_EQ(uri(file["plain"]->GetTriggerAction(3)), "-");
}

TEST(BaseAnnotTest, WritesTheSharedEntries) {
  AccessorFile file;
  CReader_BaseAnnot* annot = file["contents"];
  ASSERT_TRUE(annot);
  CPDF_Dictionary* dict = annot->GetAnnotDict();

  annot->SetContents(u"");
  EXPECT_FALSE(dict->HasKey("Contents"));
  annot->SetContents(u"Gr\u00FC\u00DFe");
  EXPECT_EQ(dict->GetString("Contents"), CKL_ByteString("Gr\xFC\xDF"
                                                        "e"));
  annot->SetContents(u"\u65E5\u672C");
  const CKL_ByteString utf16 = dict->GetString("Contents");
  ASSERT_EQ(utf16.GetLength(), 6);
  EXPECT_EQ(static_cast<uint8_t>(utf16[0]), 0xFE);
  EXPECT_EQ(static_cast<uint8_t>(utf16[1]), 0xFF);
  EXPECT_EQ(annot->GetContents(), CKL_WideString(u"\u65E5\u672C"));

  annot->SetColor(0x00FF8000);  // red 0, green 128, blue 255
  CPDF_Array* c = dict->GetArray("C");
  ASSERT_TRUE(c);
  ASSERT_EQ(c->GetCount(), 3);
  EXPECT_EQ(c->GetNumber(0), 0.0f);
  EXPECT_EQ(c->GetNumber(1), 128.0f * (1.0f / 255.0f));
  EXPECT_NEAR(c->GetNumber(1), 0.50196f, 1e-5);
  EXPECT_EQ(c->GetNumber(2), 1.0f);
  uint32_t color = 0;
  EXPECT_TRUE(annot->GetColor(color));
  EXPECT_EQ(color, 0x00FF8000u);
  annot->RemoveColor();
  EXPECT_FALSE(annot->GetColor(color));

  annot->SetBorderStyle(7);
  EXPECT_TRUE(dict->GetDict("BS"));
  EXPECT_FALSE(dict->GetDict("BS")->HasKey("S"));
  annot->SetBorderStyle(kBorderInset);
  EXPECT_EQ(annot->GetBorderStyle(), kBorderInset);
  annot->SetBorderWidth(5);
  EXPECT_EQ(annot->GetBorderWidth(), 5);
  annot->SetDashPattern({2, 1});
  std::vector<int32_t> dashes;
  annot->GetDashPattern(dashes);
  EXPECT_EQ(dashes, (std::vector<int32_t>{2, 1}));

  // "Border" wins over "BS" when both exist.
  CReader_BaseAnnot* bordered = file["border-3.7"];
  bordered->SetBorderWidth(6);
  EXPECT_EQ(bordered->GetAnnotDict()->GetArray("Border")->GetInteger(2), 6);
  EXPECT_FALSE(bordered->GetAnnotDict()->HasKey("BS"));

  annot->SetAppearanceState("On");
  EXPECT_EQ(annot->GetAppearanceState(), CKL_ByteString("On"));
  annot->SetAppearanceState("");
  EXPECT_FALSE(dict->HasKey("AS"));

  SYSTEMTIME time = {2024, 2, 0, 29, 13, 5, 9, 0};
  annot->SetModifiedDate(time);
  const SYSTEMTIME back = annot->GetModifiedDate();
  EXPECT_EQ(back.wYear, 2024);
  EXPECT_EQ(back.wMonth, 2);
  EXPECT_EQ(back.wDay, 29);
  EXPECT_EQ(back.wHour, 13);
  EXPECT_EQ(back.wMinute, 5);
  EXPECT_EQ(back.wSecond, 9);

  annot->SetStructParent(7);
  EXPECT_EQ(annot->GetStructParent(), 7);
}

TEST(BaseAnnotTest, EnsureAddsNameFlagsAndDateOnce) {
  AccessorFile file;
  CReader_BaseAnnot* annot = file["plain"];
  CPDF_Dictionary* dict = annot->GetAnnotDict();
  annot->EnsureName();
  annot->EnsureFlags();
  annot->EnsureModifiedDate();
  const std::string name = Utf8(annot->GetAnnotName());
  ASSERT_EQ(name.size(), 36u);
  int status = -1;
  const std::string version =
      pdftest::Shell(PAGORY_PYTHON
                         " -c 'import sys, uuid; u = uuid.UUID(sys.argv[1]); "
                         "print(u.version, str(u) == sys.argv[1])' " +
                         name,
                     &status);
  EXPECT_EQ(version, "4 True\n") << name;
  EXPECT_EQ(dict->GetInteger("F"), 0);
  EXPECT_TRUE(dict->HasKey("F"));
  EXPECT_EQ(std::string(dict->GetString("M")).substr(0, 2), "D:");

  // Present entries stay as they are.
  annot->SetFlags(4);
  annot->EnsureName();
  annot->EnsureFlags();
  EXPECT_EQ(Utf8(annot->GetAnnotName()), name);
  EXPECT_EQ(dict->GetInteger("F"), 4);
}

// A document over square.pdf and the base object of its Square annotation.
struct SquareFile {
  SquareFile() : parser(pdftest::Open(Data("square.pdf"))) {
    EXPECT_TRUE(parser);
    document = std::make_unique<CReader_Document>(nullptr);
    document->Initialize(parser->GetDocument());
    page = std::make_unique<CReader_Page>(document.get(), 0);
    core = std::make_unique<CPDF_Annotation>(
        parser->GetDocument()->PageDictAt(0)->GetArray("Annots")->GetDict(0));
    annot = std::make_unique<CReader_BaseAnnot>(core.get(), page.get());
  }
  ~SquareFile() {
    annot.reset();
    core.reset();
    page.reset();
    document.reset();
  }
  std::unique_ptr<CPDF_Parser> parser;
  std::unique_ptr<CReader_Document> document;
  std::unique_ptr<CReader_Page> page;
  std::unique_ptr<CPDF_Annotation> core;
  std::unique_ptr<CReader_BaseAnnot> annot;
};

TEST(BaseAnnotTest, WrittenAppearanceIsDrawnByPeers) {
  SquareFile file;
  CReader_BaseAnnot* annot = file.annot.get();
  EXPECT_EQ(annot->HasAppearance(), 0);
  CPDF_Stream* stream =
      annot->WriteAppearance(kAppearanceNormal, CKL_FloatRect(0, 100, 0, 100), CKL_Matrix(),
                             "/GS0 gs 1 0 0 rg 0 0 100 100 re f", "", false);
  ASSERT_TRUE(stream);
  EXPECT_TRUE(stream->IsIndirect());
  EXPECT_EQ(annot->HasAppearance(), 1);
  SetAppearanceOpacity(stream, "GS0", 0.5f);
  // Without force the same stream takes the new content.
  EXPECT_EQ(annot->WriteAppearance(kAppearanceNormal, CKL_FloatRect(0, 100, 0, 100), CKL_Matrix(),
                                   "/GS0 gs 1 0 0 rg 0 0 100 100 re f", "", false),
            stream);

  pdftest::TempDir dir;
  const std::string path = dir.Path("square.pdf");
  ASSERT_TRUE(pdftest::Save(file.parser->GetDocument(), path));
  EXPECT_TRUE(pdftest::QpdfCheck(path));
  const std::string summary = pdftest::Shell(
      "qpdf --json " + pdftest::Quote(path) +
      " | " PAGORY_PYTHON
      " -c 'import json, sys\n"
      "objs = json.load(sys.stdin)[\"qpdf\"][1]\n"
      "annot = [o[\"value\"] for o in objs.values() if isinstance(o.get(\"value\"), dict)"
      " and o[\"value\"].get(\"/Subtype\") == \"/Square\"][0]\n"
      "ref = annot[\"/AP\"][\"/N\"]\n"
      "d = objs[\"obj:\" + ref][\"stream\"][\"dict\"]\n"
      "print(ref.endswith(\" R\"), d[\"/Subtype\"], d[\"/Matrix\"], d[\"/BBox\"],"
      " d[\"/Resources\"][\"/ExtGState\"][\"/GS0\"][\"/ca\"])'");
  EXPECT_EQ(summary, "True /Form [1, 0, 0, 1, 0, 0] [0, 0, 100, 100] 0.5\n");
  const std::string pixel = pdftest::Shell("pdftoppm -r 72 -x 150 -y 150 -W 1 -H 1 " +
                                           pdftest::Quote(path) + " | tail -c 3 | od -An -tu1");
  int r = 0, g = 0, b = 0;
  ASSERT_EQ(sscanf(pixel.c_str(), "%d %d %d", &r, &g, &b), 3) << pixel;
  EXPECT_NEAR(r, 255, 3);
  EXPECT_NEAR(g, 128, 3);
  EXPECT_NEAR(b, 128, 3);
}

class SharingAnnot : public CReader_BaseAnnot {
 public:
  using CReader_BaseAnnot::CReader_BaseAnnot;
  int32_t IsSharedStream(uint32_t objnum) override { return objnum == shared ? 1 : 0; }
  uint32_t shared = 0;
};

TEST(BaseAnnotTest, StatesAndSharedStreams) {
  SquareFile file;
  SharingAnnot annot(file.core.get(), file.page.get());
  CPDF_Stream* on = annot.WriteAppearance(kAppearanceDown, CKL_FloatRect(0, 10, 0, 10),
                                          CKL_Matrix(), "0 g", "On", false);
  ASSERT_TRUE(on);
  CPDF_Dictionary* down = annot.GetAnnotDict()->GetDict("AP")->GetDict("D");
  ASSERT_TRUE(down);
  EXPECT_EQ(down->GetStream("On"), on);
  EXPECT_EQ(on->GetDict()->GetString("Subtype"), CKL_ByteString("Form"));
  EXPECT_EQ(on->GetDict()->GetInteger("FormType"), 1);

  // Forced, a stream shared with others is left alone for a new one; one
  // not shared is written in place.
  EXPECT_EQ(annot.WriteAppearance(kAppearanceDown, CKL_FloatRect(0, 10, 0, 10), CKL_Matrix(), "1 g",
                                  "On", true),
            on);
  annot.shared = on->GetObjNum();
  CPDF_Stream* fresh = annot.WriteAppearance(kAppearanceDown, CKL_FloatRect(0, 10, 0, 10),
                                             CKL_Matrix(), "0.5 g", "On", true);
  ASSERT_TRUE(fresh);
  EXPECT_NE(fresh, on);
  EXPECT_EQ(down->GetStream("On"), fresh);
  EXPECT_EQ(on->GetRawSize(), 3u) << "the shared stream keeps its content";

  // The placeholder graphics state takes the caller's name.
  CPDF_Dictionary* resources = CPDF_Dictionary::Create();
  CPDF_Dictionary* states = CPDF_Dictionary::Create();
  states->PutName("Type", "ExtGState");
  resources->Put("ExtGState", states);
  CPDF_Dictionary* placeholder = CPDF_Dictionary::Create();
  placeholder->PutInteger("LW", 2);
  states->Put("VAV", placeholder);
  fresh->GetDict()->Put("Resources", resources);
  SetAppearanceOpacity(fresh, "GSa", 0.25f);
  EXPECT_FALSE(states->HasKey("VAV"));
  ASSERT_TRUE(states->GetDict("GSa"));
  EXPECT_EQ(states->GetDict("GSa")->GetInteger("LW"), 2);
  EXPECT_EQ(states->GetDict("GSa")->GetNumber("CA"), 0.25f);
  EXPECT_EQ(states->GetDict("GSa")->GetBoolean("AIS", 1), 0);
}

}  // namespace

namespace {

// square.pdf in one view over a fake page window, the page laid out at
// (0, 0), one pixel per point: the Square [100 100 200 200] covers pixels
// (100, 100) to (200, 200).
TEST(BaseAnnotTest, ScrollIntoViewCentresOnlyAnAnnotationOutOfSight) {
  auto parser = pdftest::Open(Data("square.pdf"));
  ASSERT_TRUE(parser);
  view_test::Owner owner;
  CReader_Document document(&owner);
  document.Initialize(parser->GetDocument());
  view_test::FakeViewHost host;
  CReader_DocView view;
  view_test::FakePageWindow window(&document);
  host.window = &window;
  view.SetViewHost(&host);
  document.AddView(&view);
  window.doc_view = &view;
  CReader_PageView* page_view = window.Place(0, 0, 0, 1.0, &view);
  ASSERT_TRUE(page_view);
  CPDF_Annotation core(parser->GetDocument()->PageDictAt(0)->GetArray("Annots")->GetDict(0));
  CReader_BaseAnnot annot(&core, page_view->GetPage());

  const struct {
    KL_RECT client;
    const char* log;
  } cases[] = {
      {{0, 0, 150, 150}, ""},
      {{0, 0, 100, 100}, "centre 0 150 150"},
      {{210, 0, 400, 400}, "centre 0 150 150"},
      {{199, 199, 300, 300}, ""},
  };
  for (const auto& c : cases) {
    window.client = c.client;
    host.log.clear();
    window.log.clear();
    annot.ScrollIntoView(page_view);
    std::string log;
    for (const std::string& line : window.log)
      if (line.rfind("centre", 0) == 0) log += line;
    EXPECT_EQ(log, c.log) << c.client.left << "," << c.client.top;
  }
  annot.ScrollIntoView(nullptr);  // nothing to do
  document.RemoveView(&view);
}

}  // namespace

}  // namespace baseannot_test
