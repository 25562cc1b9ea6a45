// The text markup object: the normal appearance of each subtype byte for
// byte, its form resources, in-place regeneration, state dictionaries kept,
// bounded squiggles, and the saved file checked by qpdf and drawn by
// Poppler and MuPDF.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "annot/annots/creader_annothandler.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/tests/app_test_fakes.h"
#include "app/objects/tests/pdf_test_util.h"
#include "app/objects/tests/view_test_fakes.h"
#include "markup/base/tests/markup_write_file.h"
#include "markup/types/textmarkup/creader_appearancewriter.h"
#include "markup/types/textmarkup/creader_textmarkupannot.h"
#include "markup/types/textmarkup/reader_textmarkupcreate.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/fuzz/pdf_from_objects.h"
#include "pdf/page/cpdf_page.h"
#include "platform/testing/ppm_image.h"

namespace textmarkupannot_test {
namespace {

// One 612 x 792 page with the given content stream and annotation
// dictionaries (objects 5 on).
void WriteMarkupPdf(const std::string& path, const std::string& content,
                    const std::vector<std::string>& annots) {
  std::vector<std::string> objects;
  objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  objects.push_back("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  std::string refs;
  for (size_t i = 0; i < annots.size(); ++i) refs += std::to_string(5 + i) + " 0 R ";
  objects.push_back(
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Annots [" + refs +
      "] >>");
  objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                    "\nendstream");
  for (const std::string& a : annots) objects.push_back("<< /Type /Annot " + a + " >>");
  ASSERT_TRUE(markup_test::WriteBytes(path, pdf_fuzz::PdfFromObjects(objects)));
}

struct MarkupSetup : app_test::AppFixture {
  explicit MarkupSetup(const std::vector<std::string>& annots, const std::string& content = "") {
    WriteMarkupPdf(path, content, annots);
    parser = pdftest::Open(path);
    EXPECT_TRUE(parser);
    if (!parser) return;
    document = std::make_unique<CReader_Document>(&owner);
    document->Initialize(parser->GetDocument());
    page = document->GetPage(0);
  }
  CPDF_Dictionary* Dict(int index) {
    CPDF_Page* core_page = page ? page->GetCorePage() : nullptr;
    CPDF_Dictionary* page_dict = core_page ? core_page->GetPageDict() : nullptr;
    CPDF_Array* list = page_dict ? page_dict->GetArray("Annots") : nullptr;
    return list ? list->GetDict(index) : nullptr;
  }
  std::unique_ptr<CReader_TextMarkupAnnot> Make(int index) {
    CPDF_Annotation* core = Reader_FindCoreAnnot(page, Dict(index));
    EXPECT_TRUE(core) << index;
    return core ? std::make_unique<CReader_TextMarkupAnnot>(core, page) : nullptr;
  }
  CPDF_Stream* Normal(int index) {
    CPDF_Dictionary* ap = Dict(index) ? Dict(index)->GetDict("AP") : nullptr;
    return ap ? ap->GetStream("N") : nullptr;
  }
  std::string NormalData(int index) {
    CPDF_Stream* stream = Normal(index);
    if (!stream || !stream->GetRawData()) return "";
    return std::string(reinterpret_cast<const char*>(stream->GetRawData()), stream->GetRawSize());
  }

  pdftest::TempDir dir;
  std::string path = dir.Path("in.pdf");
  std::unique_ptr<CPDF_Parser> parser;
  view_test::Owner owner;
  std::unique_ptr<CReader_Document> document;
  CReader_Page* page = nullptr;
};

bool HaveMarkupTool(const char* tool) {
  int status = -1;
  pdftest::Shell(std::string("command -v ") + tool + " >/dev/null 2>&1", &status);
  return status == 0;
}

int CountOf(const std::string& text, const std::string& word) {
  int count = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
  return count;
}

// One upright quad (10, 100)-(60, 112), stored upper-left, upper-right,
// lower-left, lower-right.
const char kQuad[] = "/Rect [10 100 60 112] /QuadPoints [10 112 60 112 10 100 60 100]";

TEST(TextMarkupAppearance, ContentOfEachSubtype) {
  struct Case {
    const char* keys;
    const char* content;
  };
  const Case cases[] = {
      {"/Subtype /Underline",
       "/TransGs gs 0.000000 0.000000 0.000000 RG\n1.500 w 10.000 101.500 m 60.000 101.500 l S\n"},
      {"/Subtype /StrikeOut /C [1 0 0]",
       "/TransGs gs 1.000000 0.000000 0.000000 RG\n1.500 w 10.000 106.000 m 60.000 106.000 l S\n"},
      {"/Subtype /Highlight /C [1 1 0]",
       "/TransGs gs 1.000000 1.000000 0.000000 rg \n10.000 112.000 m 60.000 112.000 l 60.000 "
       "100.000 l 10.000 100.000 l h f\n"},
      // Height 16 gives width 2, two units above the lower edge; height 4
      // the minimum width 1.
      {"/Subtype /Underline /Rect [0 0 50 16] /QuadPoints [0 16 50 16 0 0 50 0]",
       "/TransGs gs 0.000000 0.000000 0.000000 RG\n2.000 w 0.000 2.000 m 50.000 2.000 l S\n"},
      {"/Subtype /Underline /Rect [0 0 50 4] /QuadPoints [0 4 50 4 0 0 50 0]",
       "/TransGs gs 0.000000 0.000000 0.000000 RG\n1.000 w 0.000 0.500 m 50.000 0.500 l S\n"},
      // Twelve numbers: one quad; seven: none.
      {"/Subtype /StrikeOut /Rect [0 0 50 16] /QuadPoints [0 16 50 16 0 0 50 0 1 2 3 4]",
       "/TransGs gs 0.000000 0.000000 0.000000 RG\n2.000 w 0.000 8.000 m 50.000 8.000 l S\n"},
      {"/Subtype /StrikeOut /Rect [0 0 50 16] /QuadPoints [0 16 50 16 0 0 50]",
       "/TransGs gs 0.000000 0.000000 0.000000 RG\n"},
      // A caret with "Sy", or without "RD", keeps only the colour line.
      {"/Subtype /Caret /Rect [10 100 60 112] /RD [1 1 1 1] /Sy /P",
       "/TransGs gs 0.000000 0.000000 0.000000 RG\n"},
      {"/Subtype /Caret /Rect [10 100 60 112]", "/TransGs gs 0.000000 0.000000 0.000000 RG\n"},
      {"/Subtype /Square /Rect [10 100 60 112]", "/TransGs gs 0.000000 0.000000 0.000000 RG\n"},
  };
  for (const Case& c : cases) {
    std::string keys = c.keys;
    if (keys.find("/Rect") == std::string::npos) keys += std::string(" ") + kQuad;
    MarkupSetup setup({keys});
    auto annot = setup.Make(0);
    ASSERT_TRUE(annot);
    annot->ResetAppearance();
    EXPECT_EQ(setup.NormalData(0), c.content) << c.keys;
  }
}

TEST(TextMarkupAppearance, SquigglyVerticesTwoWidthsApart) {
  MarkupSetup setup({std::string("/Subtype /Squiggly ") + kQuad});
  auto annot = setup.Make(0);
  annot->ResetAppearance();
  const std::string data = setup.NormalData(0);
  // Base line y 101.5, amplitude and width 1.5, vertices 3 apart from
  // x 10 until the first one past 60.
  EXPECT_EQ(data.rfind("/TransGs gs 0.000000 0.000000 0.000000 RG\n1.500 w 10.000 103.000 m 13.000 "
                       "100.000 l 16.000 103.000 l 19.000 100.000 l ",
                       0),
            0u)
      << data;
  EXPECT_EQ(CountOf(data, " l "), 17);
  EXPECT_NE(data.find("61.000 100.000 l S\n"), std::string::npos) << data;
}

TEST(TextMarkupAppearance, CaretPathBoxAndState) {
  MarkupSetup setup({"/Subtype /Caret /Rect [10 100 60 112] /RD [1 1 1 1] /C [0 0 1] /CA 0.5"});
  auto annot = setup.Make(0);
  annot->ResetAppearance();
  const float width = std::floor(1.0f * 10000.0f - 0.5f) * 0.001f;
  char expected[200];
  std::snprintf(expected, sizeof expected,
                "/XTTrans gs \n 0.000 0.000 1.000 RG %.4f w\n0 0 m\n24.0000 %.4f l\n48.0000 0 "
                "l\n S ",
                static_cast<double>(width * 0.1f), static_cast<double>(width * 0.5f));
  EXPECT_EQ(setup.NormalData(0), expected);
  CPDF_Dictionary* form = setup.Normal(0)->GetDict();
  const CKL_FloatRect box = form->GetRect("BBox");
  EXPECT_EQ(box.left, -1);
  EXPECT_EQ(box.bottom, -1);
  EXPECT_EQ(box.right, 49);
  EXPECT_EQ(box.top, 11);
  CPDF_Dictionary* state = form->GetDict("Resources")->GetDict("ExtGState")->GetDict("XTTrans");
  ASSERT_TRUE(state);
  EXPECT_EQ(state->GetString("BM"), "Normal");
  EXPECT_FLOAT_EQ(state->GetNumber("CA"), 0.5f);
  EXPECT_FLOAT_EQ(state->GetNumber("ca"), 0.5f);
  EXPECT_FALSE(state->GetBoolean("AIS", 1));
  // The caret matrix keeps signs only and takes e and f from "RD".
  annot->SetCaretMatrix(0.0f, 0.7f, -0.7f, 0.0f, 99, 99);
  annot->ResetAppearance();
  const CKL_Matrix m = setup.Normal(0)->GetDict()->GetMatrix("Matrix");
  EXPECT_EQ(m.a, 0);
  EXPECT_EQ(m.b, 1);
  EXPECT_EQ(m.c, -1);
  EXPECT_EQ(m.d, 0);
  EXPECT_EQ(m.e, 1);
  EXPECT_EQ(m.f, 1);
  // The matrix lives in the object only: an object made anew over the same
  // dictionary (as on reopening) regenerates with the identity.
  annot.reset();
  auto reloaded = setup.Make(0);
  reloaded->SetColor(0x00FF00, 0);
  reloaded->ResetAppearance();
  const CKL_Matrix again = setup.Normal(0)->GetDict()->GetMatrix("Matrix");
  EXPECT_EQ(again.a, 1);
  EXPECT_EQ(again.b, 0);
  EXPECT_EQ(again.c, 0);
  EXPECT_EQ(again.d, 1);
}

TEST(TextMarkupAppearance, HighlightGroupAndOpacityState) {
  for (const char* opacity : {"", "/CA 0.25"}) {
    MarkupSetup setup({std::string("/Subtype /Highlight /C [1 1 0] ") + kQuad + " " + opacity});
    setup.Make(0)->ResetAppearance();
    CPDF_Dictionary* form = setup.Normal(0)->GetDict();
    EXPECT_EQ(form->GetString("Subtype"), "Form");
    CPDF_Dictionary* group = form->GetDict("Group");
    ASSERT_TRUE(group);
    EXPECT_EQ(group->GetString("S"), "Transparency");
    EXPECT_EQ(group->GetString("Type"), "Group");
    CPDF_Dictionary* states = form->GetDict("Resources")->GetDict("ExtGState");
    EXPECT_FALSE(states->HasKey("KELST"));
    CPDF_Dictionary* state = states->GetDict("TransGs");
    ASSERT_TRUE(state);
    EXPECT_EQ(state->GetString("BM"), "Multiply");
    const float want = *opacity ? 0.25f : 1.0f;
    EXPECT_FLOAT_EQ(state->GetNumber("CA"), want);
    EXPECT_FLOAT_EQ(state->GetNumber("ca"), want);
    const CKL_Matrix m = form->GetMatrix("Matrix");
    EXPECT_EQ(m.e, -10);
    EXPECT_EQ(m.f, -100);
  }
}

TEST(TextMarkupAppearance, RegenerationRewritesTheSameStream) {
  MarkupSetup setup({std::string("/Subtype /Underline ") + kQuad});
  auto annot = setup.Make(0);
  annot->ResetAppearance();
  const uint32_t objnum = setup.Normal(0)->GetObjNum();
  EXPECT_NE(objnum, 0u);
  annot->SetColor(0x0000FF, 0);
  annot->ResetAppearance();
  EXPECT_EQ(setup.Normal(0)->GetObjNum(), objnum);
  EXPECT_EQ(setup.NormalData(0).rfind("/TransGs gs 1.000000 0.000000 0.000000 RG\n", 0), 0u);
}

TEST(TextMarkupAppearance, StateDictionaryKeepsItsAppearance) {
  MarkupSetup setup(
      {std::string("/Subtype /Underline ") + kQuad + " /AP << /N << /On << /Length 0 >> >> >>"});
  // The state stream of the file stands in as an inline dictionary; the
  // generator must leave "N" a state dictionary.
  setup.Make(0)->ResetAppearance();
  CPDF_Dictionary* ap = setup.Dict(0)->GetDict("AP");
  ASSERT_TRUE(ap);
  EXPECT_TRUE(ap->GetDict("N"));
  EXPECT_FALSE(ap->GetStream("N"));
}

TEST(TextMarkupAppearance, OlderStateNameIsTakenOver) {
  MarkupSetup setup({std::string("/Subtype /Underline ") + kQuad});
  auto annot = setup.Make(0);
  annot->ResetAppearance();
  CPDF_Dictionary* states = setup.Normal(0)->GetDict()->GetDict("Resources")->GetDict("ExtGState");
  states->RenameKey("TransGs", "VAV");
  states->GetDict("VAV")->PutName("Marker", "Kept");
  annot->ResetAppearance();
  EXPECT_FALSE(states->HasKey("VAV"));
  ASSERT_TRUE(states->GetDict("TransGs"));
  EXPECT_EQ(states->GetDict("TransGs")->GetString("Marker"), "Kept");
}

TEST(TextMarkupAppearance, SquigglesStayBounded) {
  struct Case {
    const char* quads;
    int min_vertices;
    int max_vertices;
  };
  const Case cases[] = {
      {"[0 104 100000000 104 0 100 100000000 100]", 10000, 10000},
      {"[0 104 14400 104 0 100 14400 100]", 7201, 7201},
      // Too short a base line: no path.
      {"[0 104 0.006 104 0 100 0.006 100]", 0, 0},
  };
  for (const Case& c : cases) {
    MarkupSetup setup(
        {std::string("/Subtype /Squiggly /Rect [0 100 1000 104] /QuadPoints ") + c.quads});
    auto annot = setup.Make(0);
    annot->ResetAppearance();
    const std::string data = setup.NormalData(0);
    const int vertices = CountOf(data, " l ");
    EXPECT_GE(vertices, c.min_vertices) << c.quads;
    EXPECT_LE(vertices, c.max_vertices) << c.quads;
    EXPECT_LT(data.size(), 400000u) << c.quads;
  }
  // 10^30 units long (beyond what the file syntax writes, so set here).
  {
    MarkupSetup setup({"/Subtype /Squiggly /Rect [0 100 1000 104]"});
    auto annot = setup.Make(0);
    CPDF_Array* quads = CPDF_Array::Create();
    for (float value : {0.0f, 104.0f, 1e30f, 104.0f, 0.0f, 100.0f, 1e30f, 100.0f})
      quads->AppendNumber(value);
    annot->SetQuadPoints(quads);
    annot->ResetAppearance();
    EXPECT_EQ(CountOf(setup.NormalData(0), " l "), kMaxSquiggleVertices);
  }
  // A non-finite coordinate gets no wave.
  const float xs[4] = {0, std::numeric_limits<float>::infinity(), 0, 10};
  const float nan_xs[4] = {0, std::numeric_limits<float>::quiet_NaN(), 0, 10};
  const float ys[4] = {4, 4, 0, 0};
  MarkupSetup setup({std::string("/Subtype /Squiggly ") + kQuad});
  auto annot = setup.Make(0);
  std::string content;
  annot->BuildSquiggle(xs, ys, content);
  annot->BuildSquiggle(nan_xs, ys, content);
  EXPECT_EQ(content, "");
}

TEST(TextMarkupAppearance, KeysAndMasks) {
  MarkupSetup setup({std::string("/Subtype /Caret /Rect [0 0 10 10]")});
  auto annot = setup.Make(0);
  EXPECT_EQ(annot->GetSubtype(), "Caret");
  EXPECT_EQ(annot->GetPropertyMask(), 0x880);
  EXPECT_EQ(annot->GetPropertyMask2(), 0x43);
  EXPECT_EQ(annot->IsCommentType(), 1);
  EXPECT_EQ(annot->CanEditText(), 0);
  EXPECT_EQ(annot->CanRotate(), 0);
  annot->SetRD(CKL_FloatRect(1, 3, 2, 4));
  const CKL_FloatRect rd = annot->GetRD();
  EXPECT_EQ(rd.left, 1);
  EXPECT_EQ(rd.right, 3);
  EXPECT_EQ(rd.bottom, 2);
  EXPECT_EQ(rd.top, 4);
  CPDF_Array* stored = setup.Dict(0)->GetArray("RD");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->GetNumber(1), 2);
  annot->SetIntent("Insert Text");
  EXPECT_EQ(setup.Dict(0)->GetString("IT"), "Insert Text");
}

// Black text under a highlight stays black and the rest of the quad turns
// yellow; the underline of a 16-unit quad sits 2 units above its lower
// edge and the strike-out in its middle; the file passes qpdf.
TEST(TextMarkupAppearancePeers, SavedCheckedAndDrawn) {
  for (const char* tool : {"qpdf", "pdftoppm", "mutool"})
    if (!HaveMarkupTool(tool)) GTEST_SKIP() << tool << " is not installed";
  // A black bar stands in for text inside the highlight's quad.
  const std::string content = "0 0 0 rg 100 702 20 12 re f";
  MarkupSetup setup(
      {"/Subtype /Highlight /C [1 1 0] /Rect [80 700 160 716] /QuadPoints [80 716 160 716 80 "
       "700 160 700]",
       "/Subtype /Underline /C [0 0 1] /Rect [80 600 160 616] /QuadPoints [80 616 160 616 80 "
       "600 160 600]",
       "/Subtype /StrikeOut /C [1 0 0] /Rect [80 500 160 516] /QuadPoints [80 516 160 516 80 "
       "500 160 500]"},
      content);
  ASSERT_TRUE(setup.page);
  for (int i = 0; i < 3; ++i) setup.Make(i)->ResetAppearance();
  const std::string out = setup.dir.Path("out.pdf");
  ASSERT_TRUE(pdftest::Save(setup.parser->GetDocument(), out));
  EXPECT_TRUE(pdftest::QpdfCheck(out));
  const std::string count_objects =
      " | " PAGORY_PYTHON
      " -c 'import json,sys; print(len([k for k in "
      "json.load(sys.stdin)[\"qpdf\"][1] if k.startswith(\"obj:\")]))'";
  const std::string before =
      pdftest::Shell("qpdf --json --json-output " + pdftest::Quote(out) + count_objects);
  for (int i = 0; i < 3; ++i) setup.Make(i)->ResetAppearance();
  const std::string again = setup.dir.Path("again.pdf");
  ASSERT_TRUE(pdftest::Save(setup.parser->GetDocument(), again));
  EXPECT_EQ(pdftest::Shell("qpdf --json --json-output " + pdftest::Quote(again) + count_objects),
            before);

  struct Renderer {
    const char* name;
    std::string command;
    std::string file;
  };
  const Renderer renderers[] = {
      {"pdftoppm",
       "pdftoppm -r 144 " + pdftest::Quote(out) + " " + pdftest::Quote(setup.dir.Path("p")),
       setup.dir.Path("p-1.ppm")},
      {"mutool",
       "mutool draw -q -r 144 -o " + pdftest::Quote(setup.dir.Path("m.ppm")) + " " +
           pdftest::Quote(out) + " 2>&1",
       setup.dir.Path("m.ppm")},
  };
  for (const Renderer& r : renderers) {
    pdftest::Shell(r.command);
    plat::test::PpmImage image = plat::test::ReadPpm(r.file);
    ASSERT_EQ(image.width, 1224) << r.name;
    auto at = [&](float x, float y) {
      return image.At(static_cast<int>(x * 2), static_cast<int>((792 - y) * 2));
    };
    auto near = [](uint32_t c, uint32_t want) {
      for (int shift : {0, 8, 16}) {
        const int a = static_cast<int>((c >> shift) & 0xFF);
        const int b = static_cast<int>((want >> shift) & 0xFF);
        if (std::abs(a - b) > 0x20) return false;
      }
      return true;
    };
    EXPECT_TRUE(near(at(110, 708), 0x000000)) << r.name << std::hex << at(110, 708);
    EXPECT_TRUE(near(at(90, 708), 0xFFFF00)) << r.name << std::hex << at(90, 708);
    EXPECT_TRUE(near(at(140, 708), 0xFFFF00)) << r.name << std::hex << at(140, 708);
    EXPECT_TRUE(near(at(120, 602), 0x0000FF)) << r.name << std::hex << at(120, 602);
    EXPECT_TRUE(near(at(120, 606), 0xFFFFFF)) << r.name << std::hex << at(120, 606);
    EXPECT_TRUE(near(at(120, 508), 0xFF0000)) << r.name << std::hex << at(120, 508);
    EXPECT_TRUE(near(at(120, 503), 0xFFFFFF)) << r.name << std::hex << at(120, 503);
  }
}

// A new markup over one selected quad and a caret at an insertion point,
// saved and read back by pikepdf.
TEST(TextMarkupCreate, MarkupAndCaretFromSelection) {
  MarkupSetup setup({"/Subtype /Highlight /Rect [0 0 0 0]", "/Subtype /Caret /Rect [0 0 0 0]"});
  ASSERT_TRUE(setup.page);
  auto highlight = setup.Make(0);
  CReader_TextMarkupStyle style;
  style.color = 0x00FFFF;
  style.opacity = 50;
  style.subject = u"Highlight";
  style.author = u"reviewer";
  EXPECT_FALSE(Reader_FillTextMarkup(highlight.get(), nullptr, 0, style));
  EXPECT_FALSE(setup.Dict(0)->HasKey("QuadPoints"));
  const float quad[8] = {10, 100, 60, 100, 60, 112, 10, 112};
  ASSERT_TRUE(Reader_FillTextMarkup(highlight.get(), quad, 1, style));
  EXPECT_EQ(
      setup.NormalData(0).rfind("/TransGs gs 1.000000 1.000000 0.000000 rg \n10.000 112.000 m ", 0),
      0u);

  auto caret = setup.Make(1);
  style.color = 0xFF0000;
  style.opacity = 100;
  style.subject = u"Insert Text";
  const CKL_FloatRect box(100, 100, 200, 212);
  Reader_FillCaret(caret.get(), box, CKL_Matrix(), CaretTurn::kUpright, style);
  const CKL_FloatRect rd = caret->GetRD();
  EXPECT_EQ(rd.left, rd.right);
  EXPECT_EQ(rd.left, rd.top);
  EXPECT_EQ(rd.left, rd.bottom);
  const CKL_FloatRect rect = caret->GetRect();
  EXPECT_NEAR(rd.left, std::floor(1000 * (rect.right - rect.left)) * 0.0002, 1e-4);
  EXPECT_NE(setup.NormalData(1).find("/XTTrans gs"), std::string::npos);

  if (!HaveMarkupTool("qpdf") || !HaveMarkupTool(PAGORY_PYTHON)) GTEST_SKIP() << "no qpdf";
  const std::string out = setup.dir.Path("made.pdf");
  ASSERT_TRUE(pdftest::Save(setup.parser->GetDocument(), out));
  EXPECT_TRUE(pdftest::QpdfCheck(out));
  const std::string script =
      "import pikepdf,sys\n"
      "p=pikepdf.open(sys.argv[1]); a=p.pages[0].Annots\n"
      "h=a[0]; c=a[1]\n"
      "print([float(v) for v in h.QuadPoints], [float(v) for v in h.Rect], "
      "[float(v) for v in h.C], float(h.CA), int(h.F), [int(v) for v in h.Border], "
      "str(h.Subj), str(h.T), '/CreationDate' in h, '/M' in h)\n"
      "print(str(c.IT), str(c.Subj), len(set(float(v) for v in c.RD)), [float(v) for v in c.C])\n";
  const std::string listing = pdftest::Shell(PAGORY_PYTHON " -c " + pdftest::Quote(script) + " " +
                                             pdftest::Quote(out) + " 2>&1");
  EXPECT_EQ(listing,
            "[10.0, 112.0, 60.0, 112.0, 10.0, 100.0, 60.0, 100.0] [10.0, 100.0, 60.0, 112.0] "
            "[1.0, 1.0, 0.0] 0.5 4 [0, 0, 1] Highlight reviewer True True\n"
            "/Insert Text Insert Text 1 [0.0, 0.0, 1.0]\n");
  // The name is written with its blank escaped.
  const std::string raw = pdftest::Shell("qpdf --qdf --object-streams=disable " +
                                         pdftest::Quote(out) + " - | grep -a -c 'Insert#20Text'");
  EXPECT_EQ(raw, "1\n");
}

}  // namespace
}  // namespace textmarkupannot_test
