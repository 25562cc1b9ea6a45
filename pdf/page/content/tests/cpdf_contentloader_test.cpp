// Whole pages and forms: the progressive loader over pages and forms,
// XObjects, inline images, shadings, marked content, Type 3 glyph
// procedures and the limits that keep hostile content bounded.
#include "pdf/page/content/cpdf_contentloader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/ikl_pausecheck.h"
#include "base/tests/containers_test_allocator.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/page/content/cpdf_contentbudget.h"
#include "pdf/page/content/tests/content_test_util.h"
#include "pdf/page/cpdf_formobject.h"
#include "pdf/page/cpdf_formxobject.h"
#include "pdf/page/cpdf_image.h"
#include "pdf/page/cpdf_imageobject.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/cpdf_shadingobject.h"
#include "pdf/page/cpdf_type3char.h"
#include "pdf/page/cpdf_type3font.h"

int PDF_PageFuzzOne(const uint8_t* data, size_t size);

namespace {

using content_test::ContentFixture;
using content_test::Num;
using content_test::PathText;

class ContentLoaderTest : public page_test::PageDataSuite {};

std::string StreamObj(int objnum, const std::string& dict, const std::string& data) {
  return std::to_string(objnum) + " 0 obj\n<< " + dict + " /Length " + std::to_string(data.size()) +
         " >>\nstream\n" + data + "\nendstream\nendobj\n";
}

std::string DictObj(int objnum, const std::string& body) {
  return std::to_string(objnum) + " 0 obj\n" + body + "\nendobj\n";
}

std::string MatrixText(const CKL_Matrix& m) {
  return Num(m.a) + "," + Num(m.b) + "," + Num(m.c) + "," + Num(m.d) + "," + Num(m.e) + "," +
         Num(m.f);
}

std::string MarkText(const CPDF_ContentMark& mark) {
  const CPDF_ContentMarkData* data = mark.GetObject();
  if (!data) return "";
  std::string out = " marks=";
  for (KL_INT32 i = 0; i < data->CountItems(); ++i) {
    const CPDF_ContentMarkItem& item = data->GetItem(i);
    out += std::string(item.name_) + ":" + std::to_string(item.kind_) +
           (i + 1 < data->CountItems() ? "," : "");
  }
  return out;
}

// One line per object, forms in braces: kind, geometry, clip and marks.
std::string Flat(const CPDF_PageObjectList& list) {
  std::string out;
  for (KL_POSITION pos = list.GetFirstObjectPosition(); pos;) {
    const CPDF_PageObject* object = list.GetNextObject(pos);
    switch (object->GetType()) {
      case CPDF_PageObject::kPath: {
        const auto* path = static_cast<const CPDF_PathObject*>(object);
        out += "path [" + PathText(path->path_.GetObject()) + "] m=" + MatrixText(path->matrix_);
        break;
      }
      case CPDF_PageObject::kText: {
        const auto* text = static_cast<const CPDF_TextObject*>(object);
        out += "text @" + Num(text->GetPosX()) + "," + Num(text->GetPosY());
        break;
      }
      case CPDF_PageObject::kImage: {
        const auto* image = static_cast<const CPDF_ImageObject*>(object);
        out += "image " + std::to_string(image->image_->GetWidth()) + "x" +
               std::to_string(image->image_->GetHeight()) +
               (image->image_->IsInline() ? " inline" : "") +
               (image->image_->IsMask() ? " mask" : "") + " m=" + MatrixText(image->matrix_);
        break;
      }
      case CPDF_PageObject::kShading: {
        const CKL_FloatRect box = object->GetBBox();
        out += "shading box=" + Num(box.left) + "," + Num(box.bottom) + "," + Num(box.right) + "," +
               Num(box.top);
        break;
      }
      case CPDF_PageObject::kForm: {
        const auto* form = static_cast<const CPDF_FormObject*>(object);
        out += "form m=" + MatrixText(form->form_matrix_) + " {\n" + Flat(*form->form_) + "}";
        break;
      }
    }
    out += content_test::ClipText(object->clip_path_) + MarkText(object->content_mark_) + "\n";
  }
  return out;
}

struct AlwaysPause final : public IKL_PauseCheck {
  KL_BOOL ShouldPause() override { return 1; }
};

// A page over the objects; the page dictionary is object 1, its Contents
// and Resources as given.
struct PageFixture {
  PageFixture(const std::string& contents, const std::string& resources,
              const std::vector<std::string>& objects) {
    doc.Add(objects);
    doc.Add({DictObj(1, "<< /Type /Page /MediaBox [0 0 200 200] /Resources " + resources +
                            (contents.empty() ? "" : " /Contents " + contents) + " >>")});
    page.Bind(doc.get(), doc.Object(1)->AsDictionary(), false);
  }
  std::string ParseAll(const CPDF_ContentParseFlags* flags = nullptr) {
    page.ParseAll(flags);
    return Flat(page);
  }
  page_test::TestDocument doc;
  CPDF_Page page;
};

const char kSquare[] = "0 0 m 10 0 l 10 10 l h f";

TEST_F(ContentLoaderTest, ImagesShareTheirRecordAndCache) {
  PageFixture page(
      "2 0 R", "<< /XObject << /Im 3 0 R /Direct 4 0 R >> >>",
      {StreamObj(2, "", "q 20 0 0 10 5 5 cm /Im Do Q /Im Do /Im Do"),
       StreamObj(3,
                 "/Subtype /Image /Width 2 /Height 3 /ColorSpace /DeviceGray /BitsPerComponent 8",
                 "abcdef"),
       DictObj(4, "<< /Direct << >> >>")});
  EXPECT_EQ(page.ParseAll(),
            "image 2x3 m=20,0,0,10,5,5\nimage 2x3 m=1,0,0,1,0,0\nimage 2x3 m=1,0,0,1,0,0\n");
  ASSERT_EQ(page.page.CountObjects(), 3);
  const CPDF_Image* first = static_cast<CPDF_ImageObject*>(page.page.ObjectAt(0))->image_;
  EXPECT_EQ(static_cast<CPDF_ImageObject*>(page.page.ObjectAt(2))->image_, first);
  EXPECT_EQ(page.doc->GetImage(page.doc.Object(3)->AsStream()), first);
  // A clone of an object shares a document image.
  CPDF_PageObject* clone = page.page.ObjectAt(1)->Clone();
  EXPECT_EQ(static_cast<CPDF_ImageObject*>(clone)->image_, first);
  CPDF_PageObject::Release(clone);
}

TEST_F(ContentLoaderTest, FormsAsObjectsAndInline) {
  const std::vector<std::string> objects = {
      StreamObj(2, "", "2 0 0 2 0 0 cm /Fm Do"),
      StreamObj(3, "/Subtype /Form /BBox [0 0 5 5] /Matrix [1 0 0 1 100 0]",
                "0 0 m 10 0 l 10 10 l h f 1 1 m 2 1 l 2 2 l h f")};
  {
    PageFixture page("2 0 R", "<< /XObject << /Fm 3 0 R >> >>", objects);
    EXPECT_EQ(page.ParseAll(),
              "form m=2,0,0,2,0,0 {\n"
              "path [M0,0 L10,0 L10,10 L0,0z] m=1,0,0,1,100,0 clip2[M100,0 L100,5 L105,5 L105,0 "
              "L100,0z]\n"
              "path [M1,1 L2,1 L2,2 L1,1z] m=1,0,0,1,100,0\n}\n");
  }
  {
    CPDF_ContentParseFlags flags;
    flags.forms_as_objects = 0;
    PageFixture page("2 0 R", "<< /XObject << /Fm 3 0 R >> >>", objects);
    // Straight into the page under the BBox clip; the clip that holds the
    // second path goes at the finish.
    EXPECT_EQ(page.ParseAll(&flags),
              "path [M0,0 L10,0 L10,10 L0,0z] m=2,0,0,2,200,0 "
              "clip2[M200,0 L200,10 L210,10 L210,0 L200,0z]\n"
              "path [M1,1 L2,1 L2,2 L1,1z] m=2,0,0,2,200,0\n");
  }
  {
    // A rotated BBox is no axis-parallel rectangle: the clip stays.
    PageFixture page("2 0 R", "<< /XObject << /Fm 3 0 R >> >>",
                     {StreamObj(2, "", "/Fm Do"),
                      StreamObj(3, "/Subtype /Form /BBox [0 0 5 5] /Matrix [0.6 0.8 -0.8 0.6 0 0]",
                                "1 1 m 2 1 l 2 2 l h f")});
    CPDF_ContentParseFlags flags;
    flags.forms_as_objects = 0;
    page.ParseAll(&flags);
    ASSERT_EQ(page.page.CountObjects(), 1);
    EXPECT_EQ(page.page.ObjectAt(0)->clip_path_.GetPathCount(), 1);
  }
}

TEST_F(ContentLoaderTest, InlineImages) {
  const struct {
    const char* what;
    std::string content;
    std::string recording;
  } cases[] = {
      {"abbreviations expanded", "BI /W 2 /H 1 /CS /G /BPC 8 ID \x01\x02 EI 0 0 m 1 1 l 1 0 l f",
       "image 2x1 inline m=1,0,0,1,0,0\npath [M0,0 L1,1 L1,0] m=1,0,0,1,0,0\n"},
      {"no colour space is a mask", "BI /W 8 /H 1 /IM true ID \x55 EI",
       "image 8x1 inline mask m=1,0,0,1,0,0\n"},
      {"Width -1", "BI /W -1 /H 1 /CS /G /BPC 8 ID xy EI 0 0 m 1 1 l 1 0 l f",
       "path [M0,0 L1,1 L1,0] m=1,0,0,1,0,0\n"},
      {"huge and no data", "BI /W 2147483647 /H 2147483647 /CS /G /BPC 8 ID", ""},
      {"end of data before ID", "BI /W 2 /H 1", ""},
  };
  for (const auto& c : cases) {
    ContentFixture fixture;
    fixture.Parse(c.content);
    // Width -1 leaves at most an image of no size; what matters is the rest.
    const std::string flat = Flat(fixture.list());
    if (std::string(c.what) == "Width -1") {
      EXPECT_NE(flat.find("path [M0,0 L1,1 L1,0]"), std::string::npos) << c.what;
    } else {
      EXPECT_EQ(flat, c.recording) << c.what;
    }
  }
  ContentFixture fixture("<< /ColorSpace << /Cs1 [/Indexed /DeviceRGB 1 <000000ffffff>] >> >>");
  fixture.Parse(
      "BI /W 2 /H 1 /CS /G /BPC 8 /F /AHx ID 0102> EI BI /W 1 /H 1 /CS /Cs1 /BPC 8 ID \x01 EI");
  ASSERT_EQ(fixture.list().CountObjects(), 2);
  const CPDF_Image* image = static_cast<CPDF_ImageObject*>(fixture.list().ObjectAt(0))->image_;
  const CPDF_Dictionary* dict = image->GetStream()->GetDict();
  EXPECT_EQ(dict->GetString("ColorSpace"), "DeviceGray");
  EXPECT_EQ(dict->GetString("Subtype"), "Image");
  ASSERT_NE(image->GetInlineDict(), nullptr);
  EXPECT_EQ(image->GetInlineDict()->GetString("CS"), "G");
  EXPECT_FALSE(image->GetInlineDict()->HasKey("ColorSpace"));
  // A named colour space is substituted from the resources.
  const CPDF_Image* indexed = static_cast<CPDF_ImageObject*>(fixture.list().ObjectAt(1))->image_;
  const CPDF_Array* space = indexed->GetStream()->GetDict()->GetArray("ColorSpace");
  ASSERT_NE(space, nullptr);
  EXPECT_EQ(space->GetString(0), "Indexed");
  // A missing one stays a name and sets no resource-missing flag.
  EXPECT_FALSE(fixture.Parse("BI /W 1 /H 1 /CS /Nope /BPC 8 ID \x01 EI").IsResourceMissing());
  // In text-only mode nothing is made, and the content goes on after EI.
  CPDF_ContentParseFlags text_only;
  text_only.text_only = 1;
  ContentFixture quiet;
  quiet.Parse("BI /W 1 /H 1 /CS /G /BPC 8 ID \x01 EI 5 w", &text_only);
  EXPECT_EQ(quiet.list().CountObjects(), 0);
}

TEST_F(ContentLoaderTest, MarkedContent) {
  ContentFixture fixture("<< /Properties << /P1 << /MCID 4 >> >> >>");
  fixture.Parse(std::string("EMC /A BMC ") + kSquare + " /B /P1 BDC " + kSquare +
                " /C << /MCID 7 >> BDC " + kSquare + " EMC EMC " + kSquare + " /D /Missing BDC " +
                kSquare + " EMC EMC " + kSquare + " /E BMC");
  EXPECT_EQ(Flat(fixture.list()),
            "path [M0,0 L10,0 L10,10 L0,0z] m=1,0,0,1,0,0 marks=A:0\n"
            "path [M0,0 L10,0 L10,10 L0,0z] m=1,0,0,1,0,0 marks=A:0,B:1\n"
            "path [M0,0 L10,0 L10,10 L0,0z] m=1,0,0,1,0,0 marks=A:0,B:1,C:2\n"
            "path [M0,0 L10,0 L10,10 L0,0z] m=1,0,0,1,0,0 marks=A:0\n"
            "path [M0,0 L10,0 L10,10 L0,0z] m=1,0,0,1,0,0 marks=A:0\n"
            "path [M0,0 L10,0 L10,10 L0,0z] m=1,0,0,1,0,0\n");
  const CPDF_PageObject* referenced = fixture.list().ObjectAt(1);
  EXPECT_EQ(referenced->content_mark_.GetObject()->GetItem(1).dict_,
            fixture.resources()->GetDict("Properties")->GetDict("P1"));
  EXPECT_EQ(fixture.list().ObjectAt(2)->content_mark_.GetObject()->GetMCID(), 4);
  // Without keep-marked-content nothing is marked.
  CPDF_ContentParseFlags flags;
  flags.keep_marked_content = 0;
  ContentFixture plain;
  plain.Parse(std::string("/A BMC ") + kSquare, &flags);
  EXPECT_EQ(Flat(plain.list()), "path [M0,0 L10,0 L10,10 L0,0z] m=1,0,0,1,0,0\n");
}

TEST_F(ContentLoaderTest, ShadingsAndType3Metrics) {
  ContentFixture fixture(
      "<< /Shading << /Sh << /ShadingType 2 /ColorSpace /DeviceGray /Coords [0 0 1 0] "
      "/Function << /FunctionType 2 /Domain [0 1] /N 1 >> >> /Bad << /ShadingType 2 >> >> >>");
  fixture.Parse("/Sh sh 0 0 50 40 re W n /Sh sh /Bad sh /Nope sh");
  EXPECT_EQ(Flat(fixture.list()),
            "shading box=0,0,0,0\nshading box=0,0,50,40 clip2[M0,0 L50,0 L50,40 L0,40 L0,0z]\n");
  EXPECT_TRUE(fixture.Parse("/Nope sh").IsResourceMissing());

  const struct {
    const char* what;
    std::string content;
    KL_INT32 colored;
    std::vector<KL_FLOAT> metrics;
  } cases[] = {
      {"d1", "500 0 0 0 400 700 d1", 0, {500, 0, 0, 0, 400, 700}},
      {"d0", "300 20 d0", 1, {300, 20, 0, 0, 0, 0}},
      {"d1 then d0 keeps the box", "500 0 1 2 400 700 d1 250 0 d0", 1, {250, 0, 1, 2, 400, 700}},
  };
  for (const auto& c : cases) {
    ContentFixture glyph;
    const CPDF_ContentInterpreter& interpreter = glyph.Parse(c.content);
    EXPECT_EQ(interpreter.GetType3Colored(), c.colored) << c.what;
    EXPECT_EQ(
        std::vector<KL_FLOAT>(interpreter.GetType3Metrics(), interpreter.GetType3Metrics() + 6),
        c.metrics)
        << c.what;
  }
}

TEST_F(ContentLoaderTest, ContentsArraysAndSteps) {
  // Three streams: three loading steps, then one joined buffer with a
  // space after each stream; "re" is split across the second boundary.
  PageFixture page(
      "[2 0 R 3 0 R 4 0 R]", "<< >>",
      {StreamObj(2, "", "0 0 m 1 1 l S"), StreamObj(3, "", "5 5 20"), StreamObj(4, "", "20 re f")});
  AlwaysPause pause;
  page.page.BeginParse(nullptr);
  CPDF_ContentLoader* loader = page.page.loader_.get();
  ASSERT_NE(loader, nullptr);
  EXPECT_EQ(loader->EstimateProgress(), 10);
  for (int step = 0; step < 3; ++step) {
    page.page.ResumeParse(&pause);
    EXPECT_EQ(loader->GetStage(), CPDF_ContentLoader::kGetContent) << step;
  }
  page.page.ResumeParse(&pause);  // joins
  EXPECT_EQ(loader->GetStage(), CPDF_ContentLoader::kParse);
  EXPECT_EQ(loader->GetContentSize(), 13u + 6u + 7u + 3u);
  EXPECT_EQ(loader->EstimateProgress(), 10);
  page.page.ResumeParse(&pause);
  EXPECT_TRUE(page.page.IsParsed());
  EXPECT_EQ(page.page.EstimateParseProgress(), 100);
  EXPECT_EQ(Flat(page.page),
            "path [M0,0 L1,1] m=1,0,0,1,0,0\npath [M5,5 L25,5 L25,25 L5,25 L5,5z] m=1,0,0,1,0,0\n");

  const struct {
    const char* what;
    std::string contents;
    std::string recording;
  } cases[] = {
      {"empty array", "[]", ""},
      {"missing", "", ""},
      {"a number", "5", ""},
      {"non-streams give their space", "[2 0 R 9 0 R (x) 3 0 R]",
       "path [M0,0 L1,1] m=1,0,0,1,0,0\n"},
  };
  for (const auto& c : cases) {
    PageFixture other(c.contents, "<< >>",
                      {StreamObj(2, "", "0 0 m 1 1"), StreamObj(3, "", "l S")});
    EXPECT_EQ(other.ParseAll(), c.recording) << c.what;
    EXPECT_TRUE(other.page.IsParsed()) << c.what;
  }
  PageFixture empty("[]", "<< >>", {});
  empty.page.BeginParse(nullptr);
  EXPECT_EQ(empty.page.loader_->GetStatus(), CPDF_ContentLoader::kDone);
}

TEST_F(ContentLoaderTest, HundredObjectsPerStep) {
  std::string content;
  for (int i = 0; i < 250; ++i) content += "0 0 m 1 1 l S\n";
  PageFixture page("2 0 R", "<< >>", {StreamObj(2, "", content)});
  AlwaysPause pause;
  page.page.BeginParse(nullptr);
  CPDF_ContentLoader* loader = page.page.loader_.get();
  page.page.ResumeParse(&pause);  // the single stream needs no join step's work
  std::vector<int> counts;
  std::vector<int> progress;
  while (!page.page.IsParsed()) {
    progress.push_back(loader->EstimateProgress());
    page.page.ResumeParse(&pause);
    counts.push_back(page.page.CountObjects());
  }
  EXPECT_EQ(counts, std::vector<int>({100, 200, 250}));
  ASSERT_EQ(progress.size(), 3u);
  EXPECT_EQ(progress[0], 10);
  EXPECT_GT(progress[1], 10);
  EXPECT_LT(progress[2], 90);
  EXPECT_EQ(page.page.EstimateParseProgress(), 100);
  CPDF_Page unparsed;
  EXPECT_EQ(unparsed.EstimateParseProgress(), 0);
}

TEST_F(ContentLoaderTest, GlyphRecordsAndType3Fonts) {
  page_test::TestDocument doc;
  doc.Add({StreamObj(2, "", "500 0 0 0 400 700 d1 0 0 m 400 0 l 400 700 l h f"),
           StreamObj(3, "", "600 0 d0 0 0 m 100 0 l 100 200 l h f"),
           StreamObj(4, "", "0 0 0 0 0 0 d1 10 20 m 300 20 l 300 400 l h f"),
           StreamObj(5, "", "700 0 0 0 10 10 d1 BT /T3 1 Tf (c) Tj ET"),
           DictObj(6,
                   "<< /Type /Font /Subtype /Type3 /FontMatrix [0.001 0 0 0.001 0 0] "
                   "/FontBBox [0 0 1000 1000] /FirstChar 97 /LastChar 97 /Widths [500] "
                   "/Encoding << /Differences [97 /a /b /e /c] >> "
                   "/CharProcs << /a 2 0 R /b 3 0 R /e 4 0 R /c 5 0 R >> "
                   "/Resources << /Font << /T3 6 0 R >> >> >>")});
  // The glyph record the loader fills.
  CPDF_FormXObject form(doc.get(), nullptr, doc.Object(2)->AsStream());
  CPDF_Type3Char record;
  form.ParseAll(nullptr, nullptr, &record, nullptr, 1);
  EXPECT_EQ(record.width_, 500000);
  EXPECT_EQ(std::vector<KL_INT32>(
                {record.bbox_.left, record.bbox_.top, record.bbox_.right, record.bbox_.bottom}),
            std::vector<KL_INT32>({0, 700000, 400000, 0}));
  EXPECT_EQ(record.colored_, 0);

  CPDF_Font* font = doc->GetFontForDict(doc.Object(6)->AsDictionary());
  ASSERT_NE(font, nullptr);
  ASSERT_EQ(font->GetFontType(), CPDF_Font::kType3);
  auto* type3 = static_cast<CPDF_Type3Font*>(font);
  EXPECT_EQ(type3->CodeAdvance('a', 0), 500);  // from Widths
  EXPECT_EQ(type3->CodeAdvance('b', 0), 600);  // from d0
  EXPECT_EQ(type3->CodeToUnicode('b'), 'b');
  EXPECT_EQ(type3->CodeToGlyph('a', nullptr), -1);
  PDF_FontRect box;
  type3->CodeBox('a', box, 0);
  EXPECT_EQ(std::vector<KL_INT32>({box.left, box.top, box.right, box.bottom}),
            std::vector<KL_INT32>({0, 700, 400, 0}));
  // An empty d1 box takes the box of what was drawn.
  CPDF_Type3Char* empty_box = type3->LoadChar('a' + 2, 0);
  ASSERT_NE(empty_box, nullptr);
  EXPECT_EQ(std::vector<KL_INT32>({empty_box->bbox_.left, empty_box->bbox_.top,
                                   empty_box->bbox_.right, empty_box->bbox_.bottom}),
            std::vector<KL_INT32>({10, 400, 300, 20}));
  // Missing names and procedures, and too deep nesting, give no record.
  EXPECT_EQ(type3->LoadChar('z', 0), nullptr);
  EXPECT_EQ(type3->LoadChar('a', 4), nullptr);
  EXPECT_EQ(type3->CodeAdvance('z', 0), 0);
}

TEST_F(ContentLoaderTest, GlyphShowingItselfLoadsOnce) {
  page_test::TestDocument doc;
  doc.Add({StreamObj(2, "", "700 0 0 0 10 10 d1 BT /T3 1 Tf (a) Tj ET 0 0 m 5 0 l 5 5 l h f"),
           DictObj(3,
                   "<< /Type /Font /Subtype /Type3 /FontMatrix [0.001 0 0 0.001 0 0] "
                   "/FontBBox [0 0 1 1] /Encoding << /Differences [97 /a] >> "
                   "/CharProcs << /a 2 0 R >> /Resources << /Font << /T3 3 0 R >> >> >>")});
  auto* type3 = static_cast<CPDF_Type3Font*>(doc->GetFontForDict(doc.Object(3)->AsDictionary()));
  ASSERT_NE(type3, nullptr);
  CPDF_Type3Char* record = type3->LoadChar('a', 0);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->width_, 700);
  ASSERT_NE(record->form_, nullptr);
  // The inner text shows a glyph without a record and the square.
  EXPECT_EQ(record->form_->CountObjects(), 2);
  EXPECT_EQ(type3->LoadChar('a', 0), record);
}

// The objects of the list and of every form below it.
int CountAllObjects(const CPDF_PageObjectList& list) {
  int count = 0;
  for (KL_INT32 i = 0; i < list.CountObjects(); ++i) {
    const CPDF_PageObject* object = list.ObjectAt(i);
    ++count;
    if (object->GetType() == CPDF_PageObject::kForm)
      count += CountAllObjects(*static_cast<const CPDF_FormObject*>(object)->form_);
  }
  return count;
}

TEST_F(ContentLoaderTest, HostileFormsEnd) {
  // A form that draws itself ten times, in both modes.
  for (int inline_forms = 0; inline_forms < 2; ++inline_forms) {
    CPDF_ContentParseFlags flags;
    flags.forms_as_objects = inline_forms ? 0 : 1;
    PageFixture page(
        "2 0 R", "<< /XObject << /F 3 0 R >> >>",
        {StreamObj(2, "", "/F Do"),
         StreamObj(3, "/Subtype /Form /Resources << /XObject << /F 3 0 R >> >>",
                   std::string(kSquare) +
                       " /F Do /F Do /F Do /F Do /F Do /F Do /F Do /F Do /F Do /F Do")});
    const std::string flat = page.ParseAll(&flags);
    EXPECT_EQ(flat,
              inline_forms
                  ? "path [M0,0 L10,0 L10,10 L0,0z] m=1,0,0,1,0,0\n"
                  : "form m=1,0,0,1,0,0 {\npath [M0,0 L10,0 L10,10 L0,0z] m=1,0,0,1,0,0\n}\n");
  }
  // A chain of 17 distinct forms, each drawing the next ten times, stops at
  // the budget (lowered here) with what was parsed kept.
  CPDF_ContentBudget::SetLimitsForTesting(20000, 1 << 20);
  for (int inline_forms = 0; inline_forms < 2; ++inline_forms) {
    std::vector<std::string> objects = {StreamObj(2, "", "/F10 Do " + std::string(kSquare))};
    for (int i = 10; i < 27; ++i) {
      std::string body = kSquare;
      for (int k = 0; k < 10; ++k) body += " /F" + std::to_string(i + 1) + " Do";
      objects.push_back(StreamObj(i,
                                  "/Subtype /Form /Resources << /XObject << /F" +
                                      std::to_string(i + 1) + " " + std::to_string(i + 1) +
                                      " 0 R >> >>",
                                  body));
    }
    objects.push_back(StreamObj(27, "/Subtype /Form", kSquare));
    CPDF_ContentParseFlags flags;
    flags.forms_as_objects = inline_forms ? 0 : 1;
    PageFixture page("2 0 R", "<< /XObject << /F10 10 0 R >> >>", objects);
    page.page.ParseAll(&flags);
    EXPECT_TRUE(page.page.IsParsed());
    // The budget counts the objects of the forms below the page too: its
    // 20,000 and the forms holding them, where the chain would make 10^17.
    EXPECT_LE(CountAllObjects(page.page), 21000) << inline_forms;
    // The square after the first Do is never reached.
    if (inline_forms) {
      EXPECT_LE(page.page.CountObjects(), 20000);
      EXPECT_GT(page.page.CountObjects(), 1000);
    } else {
      EXPECT_EQ(page.page.CountObjects(), 1);
    }
  }
  CPDF_ContentBudget::SetLimitsForTesting(0, 0);
}

TEST_F(ContentLoaderTest, JoinedContentsAreCapped) {
  CPDF_ContentLoader::SetJoinLimitForTesting(40);
  PageFixture page("[2 0 R 3 0 R 4 0 R]", "<< >>",
                   {StreamObj(2, "", "0 0 m 1 1 l S"), StreamObj(3, "", "0 0 m 2 2 l S"),
                    StreamObj(4, "", "0 0 m 3 3 l S")});
  page.page.BeginParse(nullptr);
  CPDF_ContentLoader* loader = page.page.loader_.get();
  AlwaysPause pause;
  for (int i = 0; i < 4; ++i) page.page.ResumeParse(&pause);
  EXPECT_EQ(loader->GetContentSize(), 28u);
  page.page.ResumeParse(nullptr);
  CPDF_ContentLoader::SetJoinLimitForTesting(0);
  EXPECT_EQ(Flat(page.page), "path [M0,0 L1,1] m=1,0,0,1,0,0\npath [M0,0 L2,2] m=1,0,0,1,0,0\n");
}

// A zlib stream whose fixed-Huffman block repeats a run of 258 zeros
// (13 bits each) until it inflates to more than bytes.
std::string FlateBomb(KL_UINT64 bytes) {
  std::string out("\x78\x01", 2);
  KL_UINT32 bits = 0;
  KL_INT32 count = 0;
  // Huffman codes go most significant bit first, other fields least.
  auto put = [&](KL_UINT32 code, KL_INT32 length, bool huffman) {
    for (KL_INT32 i = 0; i < length; ++i) {
      const KL_UINT32 bit = huffman ? (code >> (length - 1 - i)) & 1 : (code >> i) & 1;
      bits |= bit << count;
      if (++count == 8) {
        out.push_back(static_cast<char>(bits));
        bits = 0;
        count = 0;
      }
    }
  };
  put(0, 1, false);    // not the last block
  put(1, 2, false);    // fixed Huffman codes
  put(0x30, 8, true);  // literal 0
  KL_UINT64 total = 1;
  for (; total < bytes; total += 258) {
    put(0xC5, 8, true);  // length 258
    put(0, 5, true);     // distance 1
  }
  put(0, 7, true);   // end of block
  put(1, 1, false);  // the last block: empty
  put(1, 2, false);
  put(0, 7, true);
  if (count) out.push_back(static_cast<char>(bits));
  const KL_UINT32 adler = static_cast<KL_UINT32>((total % 65521) << 16 | 1);
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(adler >> shift));
  return out;
}

TEST_F(ContentLoaderTest, InlineFlateBombEnds) {
  const std::string bomb = FlateBomb((KL_UINT64{1} << 30) + (1 << 20));
  for (KL_INT32 decode = 0; decode < 2; ++decode) {
    CPDF_ContentParseFlags flags;
    flags.decode_inline_images = decode;
    ContentFixture fixture;
    ScopedTestAllocator allocator;
    fixture.Parse("BI /W 4 /H 1 /CS /G /BPC 8 /F /Fl ID " + bomb + "\nEI 0 0 m 1 1 l S", &flags);
    // The data inflates to over 1 GiB; what the parse asks the memory
    // manager for stays far below it (7 MB without decoding, 45 KB with).
    EXPECT_LT(allocator.requested_bytes(), 64u << 20) << decode;
    const std::string flat = Flat(fixture.list());
    EXPECT_NE(flat.find("path [M0,0 L1,1]"), std::string::npos) << decode;
    ASSERT_GE(fixture.list().CountObjects(), 1);
    const CPDF_PageObject* first = fixture.list().ObjectAt(0);
    if (first->GetType() == CPDF_PageObject::kImage) {
      const CPDF_Stream* stream = static_cast<const CPDF_ImageObject*>(first)->image_->GetStream();
      // Decoded, the image keeps no more than its own size.
      if (decode) {
        EXPECT_LE(stream->GetRawSize(), 4u);
      }
    }
  }
}

TEST_F(ContentLoaderTest, PageSeedsEnd) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(PAGORY_TEST_DATA "/page_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto start = std::chrono::steady_clock::now();
    PDF_PageFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << entry.path();
    ++count;
  }
  EXPECT_GE(count, 6);
}

}  // namespace
