#include "pdf/page/cpdf_contentwriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/page/cpdf_formxobject.h"
#include "pdf/page/cpdf_generalstate.h"
#include "pdf/page/cpdf_pathobject.h"
#include "pdf/page/cpdf_textobject.h"
#include "pdf/page/tests/contentwriter_test_util.h"

namespace cpdf_contentwriter_test {

namespace {

using contentwriter_test::ExpectSameListing;
using contentwriter_test::Listing;
using contentwriter_test::Obj;
using contentwriter_test::OnePage;
using contentwriter_test::Stream;
using contentwriter_test::StreamText;

class ContentWriterTest : public page_test::PageDataSuite {};

// Colours of the first object: both are always written.
constexpr const char* kBlack = "/DeviceGray cs 0 scn /DeviceGray CS 0 SCN ";
// Every state written again after a "Q" has dropped the writer's memory.
constexpr const char* kAllGraph = "0 J [] 0 d 0 j 1 w 10 M ";
constexpr const char* kAllGeneral = "/RelativeColorimetric ri 1 i /KLE1 gs ";

TEST_F(ContentWriterTest, WritesTheExactOperatorText) {
  const std::string black = kBlack;
  const std::string all_graph = kAllGraph;
  const std::string all_general = kAllGeneral;
  const struct {
    const char* what;
    std::string content;
    std::string expected;
  } cases[] = {
      {"empty page", "", ""},
      {"rectangle fill", "0 0 1 rg 10 20 30 40 re f",
       "/DeviceRGB cs 0 0 1 scn /DeviceGray CS 0 SCN 10 20 30 40 re\nf\n"},
      {"shared states written once", "1 0 0 RG 2 w 0 0 m 10 10 l S 0 10 m 10 0 l S",
       "/DeviceGray cs 0 scn /DeviceRGB CS 1 0 0 SCN 2 w 0 0 m\n10 10 l\nS\n0 10 m\n10 0 l\nS\n"},
      {"closed Bezier stroke", "0 0 m 10 20 30 40 0 0 c h S",
       black + "0 0 m\n10 20 30 40 0 0 c h\nS\n"},
      {"path matrix", "2 0 0 2 5 5 cm 0 0 10 10 re f",
       black + "q 2 0 0 2 5 5 cm 0 0 10 10 re\nf\nQ "},
      {"numbers", "0.25 w 0 0 m 1 1 l S 0.3333333 w 0 0 m 2 2 l S",
       black + "0.25 w 0 0 m\n1 1 l\nS\n0.333333 w 0 0 m\n2 2 l\nS\n"},
      {"miter limit", "5 M 0 0 m 10 10 l S", black + "5 M 0 0 m\n10 10 l\nS\n"},
      {"text after a path and a path after text",
       "0 0 10 10 re f BT /F1 12 Tf 100 150 Td (Hi) Tj ET 5 5 5 5 re f",
       black + "0 0 10 10 re\nf\nq\nBT\n/F1 12 Tf 1 0 0 1 0 0 Tm 100 150 TD[(Hi)]TJ\nET\nQ\n" +
           black + all_graph + all_general + "5 5 5 5 re\nf\n"},
      {"text blocks and CTM changes",
       "BT /F1 12 Tf 1 Tr (A) Tj ET BT /F1 12 Tf 1 Tr 20 0 Td (B) Tj ET "
       "2 0 0 2 0 0 cm BT /F1 12 Tf 1 Tr (C) Tj ET",
       "q\nBT\n" + black + "/F1 12 Tf 1 0 0 1 0 0 Tm 1 Tr 0 0 TD[(A)]TJ\n" +
           "1 0 0 1 0 0 Tm 20 0 TD[(B)]TJ\n" + "ET\nQ\nq\n2 0 0 2 0 0 cm\nBT\n" + black +
           all_graph + "/F1 12 Tf 0 Tc 0 Tw 1 Tr " + all_general +
           "1 0 0 1 0 0 Tm 0 0 TD[(C)]TJ\nET\nQ\n"},
      {"sheared text keeps its shear", "1 0.5 0 1 0 0 cm BT /F1 12 Tf 1 Tr (A) Tj ET",
       "q\n1 0.5 0 1 0 0 cm\nBT\n" + black +
           "/F1 12 Tf 1 Tr 1 0 0 1 0 0 Tm 0 0 TD[(A)]TJ\nET\nQ\n"},
      {"render mode 6 clips the next object", "BT /F1 12 Tf 6 Tr (A) Tj ET 0 0 10 10 re f",
       "q\nBT\n" + black + "/F1 12 Tf 1 0 0 1 0 0 Tm 2 Tr 0 0 TD[(A)]TJ\nET\nQ\nq BT\n7 Tr " +
           black + all_graph + "/F1 12 Tf 0 Tc 0 Tw 1 0 0 1 0 0 Tm " + all_general +
           "0 0 TD[(A)]TJ\nET\n0 0 10 10 re\nf\nQ\n"},
      {"kerning of 0", "BT /F1 12 Tf [(AB)0(CD)] TJ ET",
       "q\nBT\n" + black + "/F1 12 Tf 1 0 0 1 0 0 Tm 0 0 TD[(AB)0(CD)]TJ\nET\nQ\n"},
      {"kerning", "BT /F1 12 Tf [(Hello)-250(World)] TJ ET",
       "q\nBT\n" + black + "/F1 12 Tf 1 0 0 1 0 0 Tm 0 0 TD[(Hello)-250(World)]TJ\nET\nQ\n"},
      {"marked-content sequences",
       "/X BMC /Y BMC 0 0 1 1 re f EMC /Z BMC 0 0 2 2 re f EMC EMC 0 0 3 3 re f",
       black + "/X BMC /Y BMC 0 0 1 1 re\nf\nEMC /Z BMC 0 0 2 2 re\nf\nEMC EMC 0 0 3 3 re\nf\n"},
      {"MCID", "/Span <</MCID 7>> BDC 0 0 1 1 re f EMC",
       black + "/Span <</MCID 7>> BDC 0 0 1 1 re\nf\nEMC "},
      {"clip change inside a text block",
       "q 5 5 100 100 re W n BT /F1 12 Tf (A) Tj ET Q q 6 6 50 50 re W* n BT /F1 12 Tf (B) Tj ET Q",
       "q 5 5 100 100 re\nW n\nq\nBT\n" + black + "/F1 12 Tf 1 0 0 1 0 0 Tm 0 0 TD[(A)]TJ\n" +
           "ET\nQ\nQ q q 6 6 50 50 re\nW* n\nq\nBT\n" + black + all_graph +
           "/F1 12 Tf 0 Tc 0 Tw 1 0 0 1 0 0 Tm 0 Tr " + all_general +
           "0 0 TD[(B)]TJ\nET\nQ\nQ\nQ\n"},
      {"clip ends", "q 5 5 100 100 re W n 0 0 20 20 re f Q 0 0 6 6 re f",
       "q 5 5 100 100 re\nW n\n" + black + "0 0 20 20 re\nf\nQ " + black + all_graph + all_general +
           "0 0 6 6 re\nf\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OnePage page(c.content);
    EXPECT_EQ(page.Regenerate(), c.expected);
  }
}

// What the writer writes must draw what was parsed: every object comes back
// with its place, paint, colours, alphas and clip.
TEST_F(ContentWriterTest, RegeneratedContentParsesToTheSameObjects) {
  const std::string resources =
      "<< /Font << /F1 5 0 R >> /XObject << /Im1 6 0 R /Fm1 7 0 R >> "
      "/ExtGState << /G1 << /ca 0.5 /CA 0.25 >> >> /ColorSpace << /CS1 [/CalRGB << /WhitePoint "
      "[0.95 1 1.09] >>] >> >>";
  const std::vector<std::string> extra = {
      Stream(6,
             "/Type /XObject /Subtype /Image /Width 2 /Height 1 /BitsPerComponent 8 "
             "/ColorSpace /DeviceGray",
             "\x10\xF0"),
      Stream(7, "/Type /XObject /Subtype /Form /BBox [0 0 50 50] /Matrix [1 0 0 1 5 5]",
             "0 1 0 rg 0 0 20 20 re f"),
  };
  const char* contents[] = {
      "1 0 0 rg 0 0 m 50 0 l 50 50 l h f* 0 0 1 RG 3 w 1 J 2 j [3 2] 1 d 10 10 m 90 90 l S",
      "q 1 0 0 1 20 30 cm 0.5 0 0 0.5 0 0 cm 0 0 40 40 re B Q 0 0 5 5 re f",
      "q /G1 gs 0.2 0.4 0.6 rg 10 10 80 80 re f Q 10 10 8 8 re f",
      "/CS1 cs 0.1 0.5 0.9 scn 0 0 30 30 re f",
      "q 20 0 0 10 30 40 cm /Im1 Do Q q 2 0 0 2 0 0 cm /Fm1 Do Q",
      "BT /F1 10 Tf 20 180 Td (Line one) Tj 0 -12 Td 2 Tc 5 Tw (Line two) Tj 150 Tz (wide) Tj ET",
      "BT /F1 10 Tf 3 Ts 20 100 Td (risen) Tj ET 0.5 0 0 1 0 0 cm BT /F1 10 Tf 2 Tr 20 50 Td "
      "(stroked) Tj ET",
      "q 10 10 100 100 re W n 0 0 200 200 re f Q q 50 50 m 150 50 l 100 150 l h W* n "
      "BT /F1 20 Tf 60 60 Td (clip) Tj ET 0 0 1 rg 0 0 200 200 re f Q",
      "BT /F1 30 Tf 7 Tr 20 20 Td (MASK) Tj ET 1 0 0 rg 0 0 200 200 re f",
      "/P1 <</MCID 3>> BDC BT /F1 12 Tf 10 10 Td (tagged) Tj ET EMC /Artifact BMC 0 0 5 5 re f EMC",
      // A CTM change ends the text block inside the clip; the clip's own
      // level is still open, so the unclipped path after it must close it.
      "q 5 5 100 100 re W n BT /F1 12 Tf 1 Tr (A) Tj ET 2 0 0 2 0 0 cm BT /F1 12 Tf 1 Tr (B) Tj "
      "ET Q 0 0 150 150 re f",
  };
  for (const char* content : contents) {
    SCOPED_TRACE(content);
    OnePage page(content, resources, extra);
    const std::vector<std::string> before = Listing(*page.page());
    ASSERT_FALSE(before.empty());
    const std::string written = page.Regenerate();
    page.Parse();
    ExpectSameListing(before, Listing(*page.page()));
    // Writing what was regenerated gives the same text again, but for text
    // clips: their texts are written in mode 7 and come back as (invisible)
    // objects of their own.
    if (written.find("7 Tr ") == std::string::npos) {
      EXPECT_EQ(page.Regenerate(), written);
    }
  }
}

TEST_F(ContentWriterTest, FormsWriteTheInverseMatrixFirst) {
  const struct {
    const char* matrix;
    const char* content;
    const char* expected;
  } cases[] = {
      {"", "", "1 0 0 1 0 0 cm q Q\n"},
      {"/Matrix [2 0 0 2 10 20]", "", "0.5 0 0 0.5 -5 -10 cm q Q\n"},
      {"/Matrix [2 0 0 2 10 20]", "0 0 1 1 re f",
       "0.5 0 0 0.5 -5 -10 cm q q 2 0 0 2 10 20 cm 0 0 1 1 re\nf\nQ Q\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    page_test::TestDocument doc;
    auto* stream =
        doc.Add({Stream(1, std::string("/Subtype /Form /BBox [0 0 9 9] ") + c.matrix, c.content)})
            ->AsStream();
    ASSERT_NE(stream, nullptr);
    CPDF_FormXObject form(doc.get(), nullptr, stream);
    CPDF_ContentParseFlags flags;
    form.ParseAll(nullptr, nullptr, nullptr, &flags, 0);
    CPDF_ContentWriter writer(&form);
    writer.WriteContent();
    EXPECT_EQ(StreamText(stream), c.expected);
    EXPECT_FALSE(stream->GetDict()->HasKey("Filter"));
  }
}

// Objects built in code: what no content stream parses into.
TEST_F(ContentWriterTest, ClipWithAnEmptyPathClipsToNothing) {
  OnePage page("");
  auto* path = new CPDF_PathObject;
  CKL_PathData* data = path->path_.New();
  data->AppendRect(0, 0, 10, 10);
  path->fill_type_ = 2;
  CPDF_Path empty;
  empty.New();
  path->clip_path_.AppendPath(empty, CPDF_ClipPathData::kWinding, false);
  page.page()->InsertBefore(nullptr, path);
  EXPECT_EQ(page.Regenerate(), "q 0 0 m W n 0 0 10 10 re\nf\nQ\n");
}

TEST_F(ContentWriterTest, InlineImagesKeepEveryKeyWithAValue) {
  OnePage page("q 10 0 0 10 0 0 cm BI /W 2 /H 1 /BPC 8 /CS /G /F /AHx /Foo () ID 10F0> EI Q");
  ASSERT_EQ(page.page()->CountObjects(), 1);
  auto* image = static_cast<CPDF_ImageObject*>(page.page()->ObjectAt(0));
  // A stream value cannot be written inline: its key goes too.
  CPDF_Dictionary* dict = image->image_->GetInlineDict();
  ASSERT_NE(dict, nullptr);
  dict->Put("Bad", CPDF_Stream::Create(nullptr, 0, CPDF_Dictionary::Create()));
  const std::string written = page.Regenerate();
  EXPECT_NE(written.find("BI /W 2 /H 1 /BPC 8 /CS /G /F /AHx /Foo<> ID\n10F0>"), std::string::npos)
      << written;
  EXPECT_EQ(written.find("/Bad"), std::string::npos) << written;
  page.Parse();
  ASSERT_EQ(page.page()->CountObjects(), 1);
  image = static_cast<CPDF_ImageObject*>(page.page()->ObjectAt(0));
  EXPECT_EQ(image->image_->GetWidth(), 2);
  EXPECT_EQ(image->image_->GetHeight(), 1);
}

// A text clip whose text has a CTM of its own is written without the "cm"
// (clip texts get no block prefix): the text matrix alone carries the
// CTM-free part, and the result must still parse.
TEST_F(ContentWriterTest, TextClipWithACTMStillParses) {
  OnePage page("2 0 0 2 0 0 cm BT /F1 12 Tf 5 Tr 10 10 Td (AB) Tj ET 0 0 100 100 re f");
  const std::string written = page.Regenerate();
  EXPECT_NE(written.find("7 Tr "), std::string::npos) << written;
  page.Parse();
  // The text, the clip's text (invisible) and the clipped path.
  ASSERT_EQ(page.page()->CountObjects(), 3);
  const CPDF_PageObject* path = page.page()->ObjectAt(2);
  EXPECT_EQ(path->GetType(), CPDF_PageObject::kPath);
  EXPECT_EQ(path->clip_path_.GetTextCount(), 2);
}

// The resources the content fuzz target's seeds name (its fixture's objects,
// numbered from 11 here): fonts with a self-showing Type 3 font, an
// Indexed space, an ExtGState with a dash and a font, a shading pattern, a
// form, a form drawing itself, an image and a property list. The fixture's
// DefaultRGB is left out: the parser applies it to "/DeviceRGB cs", which
// the generator writes, but not to "rg", which the seeds use.
std::vector<std::string> SeedResources() {
  const std::vector<std::string> objects = {
      Obj(11,
          "<< /Font << /F1 12 0 R >> /ColorSpace << /CS0 [/Indexed /DeviceRGB 1 "
          "<000000FFFFFF>] >> /ExtGState << /GS0 << /LW 2 /CA 0.5 /BM "
          "/Multiply /D [[3 1] 0] /Font [12 0 R 9] >> >> /Pattern << /P0 13 0 R >> /Shading << "
          "/Sh0 14 0 R >> /XObject << /Fm0 15 0 R /Self 16 0 R /Im0 17 0 R >> /Properties << "
          "/MC0 << /MCID 1 >> >> /Font << /F1 12 0 R /T3 18 0 R >> >>"),
      Obj(12, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"),
      Obj(13, "<< /PatternType 2 /Shading 14 0 R >>"),
      Obj(14,
          "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 0] /Function << "
          "/FunctionType 2 /Domain [0 1] /C0 [0 0 0] /C1 [1 1 1] /N 1 >> >>"),
      Stream(15, "/Subtype /Form /BBox [0 0 50 50] /Matrix [1 0 0 1 5 5]",
             "0 0 m 9 0 l 9 9 l h f /Im0 Do BT /T3 9 Tf (ab) Tj ET"),
      Stream(16, "/Subtype /Form /Resources << /XObject << /Self 16 0 R >> >>",
             "0 0 m 1 1 l S /Self Do /Self Do"),
      Stream(17, "/Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8",
             "abcd"),
      Obj(18,
          "<< /Type /Font /Subtype /Type3 /FontMatrix [0.001 0 0 0.001 0 0] /FontBBox [0 0 1000 "
          "1000] /FirstChar 97 /LastChar 97 /Widths [600] /Encoding << /Differences [97 /a /b] >> "
          "/CharProcs << /a 19 0 R /b 20 0 R >> /Resources << /Font << /T3 18 0 R >> >> >>"),
      Stream(19, "", "600 0 0 0 500 700 d1 0 0 500 700 re f"),
      Stream(20, "", "500 0 d0 BT /T3 1 Tf (ba) Tj ET 5 w"),
  };
  return objects;
}

// The content parser's hostile seeds (aborted operators, odd clips,
// colours, inline images, marks ...) as page content: what they parse into
// is written, parses into the same objects, and writing those gives the
// same objects again.
TEST_F(ContentWriterTest, HostileContentRegeneratesConsistently) {
  const std::filesystem::path seeds = std::filesystem::path(PAGORY_TEST_DATA) / ".." / ".." /
                                      "content" / "tests" / "data" / "content_seeds";
  int count = 0;
  size_t objects = 0;
  for (const auto& entry : std::filesystem::directory_iterator(seeds)) {
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string seed = bytes.str();
    if (seed.size() < 2) continue;
    // The first byte holds the fuzz target's parse flags.
    OnePage page(seed.substr(1), "11 0 R", SeedResources());
    const std::vector<std::string> original = Listing(*page.page());
    objects += original.size();
    page.Regenerate();
    page.Parse();
    const std::vector<std::string> once = Listing(*page.page());
    ExpectSameListing(original, once);
    page.Regenerate();
    page.Parse();
    ExpectSameListing(once, Listing(*page.page()));
    ++count;
  }
  EXPECT_GE(count, 16);
  EXPECT_GT(objects, 25u);
}

}  // namespace

}  // namespace cpdf_contentwriter_test
