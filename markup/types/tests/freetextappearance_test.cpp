// Free text appearances: the byte layout of the typewriter, text box and
// callout streams, opacity, dash lines, the geometry kept around the text
// (cloud margins, re-attached callouts) and refusal of unusable numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "markup/base/reader_shapepath.h"
#include "markup/types/freetext/creader_freetextannot.h"
#include "markup/types/freetext/reader_freetextgeometry.h"
#include "markup/types/tests/freetext_test_support.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_stream.h"

namespace freetextappearance_test {
namespace {

using freetexttest::FreeTextSetup;
using freetexttest::NormalStream;
using freetexttest::PageSpec;

int CountOf(const std::string& text, const std::string& piece) {
  int count = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++count;
  return count;
}

struct LayoutCase {
  const char* name;
  std::string dict;
  // Pieces expected in this order, and pieces that must be absent.
  std::vector<std::string> in_order;
  std::vector<std::string> absent;
};

TEST(FreeTextAppearance, StreamLayoutsByIntentBorderAndOpacity) {
  const std::string box = "/Subtype /FreeText /Contents (Hello) /Rect [100 100 300 150] ";
  const std::vector<LayoutCase> cases = {
      {"typewriter",
       box + "/IT /FreeTextTypewriter",
       {"q\n/Tx BMC\n0 -50 200 50 re\nW\nn\nBT\n0 0 1 rg\n", "Tj", "ET\nEMC\nQ\n"},
       {" gs\n", " RG\n"}},
      {"typewriter at half opacity",
       box + "/IT /FreeTextTypewriter /CA 0.5",
       {"/OrvaneFreetext gs\nq\n/Tx BMC\n"},
       {}},
      // Text box w = 2: the text box is Rect less 2, its top left corner
      // the origin.
      {"straight box with background and dash [3]",
       box + "/C [1 1 0] /BS << /W 2 /S /D /D [3] >>",
       {"q\n1 1 0 rg\n0 -46 196 46 re f\nQ\n",
        "q\n1 0 0 RG\n2 w\n[3 3] 0 d\n-1 -47 198 48 re S\nQ\n",
        "q\n/Tx BMC\n0 -46 196 46 re\nW\nn\nBT\n0 0 1 rg\n", "ET\nEMC\nQ\n"},
       {" gs\n"}},
      {"straight box without background",
       box + "/BS << /W 1 >> /DA (/Helv 10 Tf 0 1 0 rg 0 0 1 RG)",
       {"q\n0 0 1 RG\n1 w\n-0.5 -48.5 199 49 re S\nQ\nq\n/Tx BMC\n0 -48 198 48 re\n", "0 1 0 rg\n"},
       {" d\n", "1 1 0 rg"}},
      // Without a size in "DA" the text still gets a font.
      {"no DA", box, {"BT\n0 0 1 rg\n", " Td\n", " 9 Tf\n", "(Hello) Tj\n"}, {}},
      {"empty dash array", box + "/BS << /W 1 /S /D /D [] >>", {"1 w\n[] 0 d\n"}, {}},
      {"all-zero dash array", box + "/BS << /W 1 /S /D /D [0 0] >>", {"1 w\n[] 0 d\n"}, {}},
      {"two dashes", box + "/BS << /W 1 /S /D /D [4 2] >>", {"1 w\n[4 2] 0 d\n"}, {}},
      {"dashed without array", box + "/BS << /W 1 /S /D >>", {"1 w\n[3 3] 0 d\n"}, {}},
      {"box narrower than its border",
       "/Subtype /FreeText /Contents (Hello) /Rect [100 100 101 150] /BS << /W 2 >>",
       {"q\n1 0 0 rg\n-0.5 -48 1 50 re f\nQ\n"},
       {"BT\n", " re S\n"}},
      {"rotated 90",
       box + "/Rotate 90 /BS << /W 1 >>",
       {"q\n1 0 0 RG\n1 w\n-0.5 -198.5 49 199 re S\nQ\n", "0 -198 48 198 re\nW\n"},
       {}},
      // Callout: start (50, 125) left of the box, knee 12 units from it;
      // the frame's rectangle is the text box grown by w/2.
      {"callout without start ending",
       "/Subtype /FreeText /IT /FreeTextCallout /Contents (Hi) /Rect [30 100 300 150] "
       "/RD [69 0 0 0] /CL [50 125 88 125 100 125] /BS << /W 1 >>",
       {"q\n1 0 0 RG\n1 w\nS\n", " m\n", " l\n", " l S\nQ\n", " re S\nQ\n", "BT\n"},
       {" c\n"}},
      {"callout with four numbers",
       "/Subtype /FreeText /IT /FreeTextCallout /Contents (Hi) /Rect [30 100 300 150] "
       "/RD [69 0 0 0] /CL [50 125 100 125] /BS << /W 1 >> /LE /OpenArrow",
       {"1 w\n", " l\n", " l S\nQ\n"},
       {}},
  };
  std::vector<std::string> annots;
  for (const LayoutCase& c : cases) annots.push_back(c.dict);
  FreeTextSetup setup({PageSpec{0, annots}});
  ASSERT_TRUE(setup.page);
  for (size_t i = 0; i < cases.size(); ++i) {
    const LayoutCase& c = cases[i];
    SCOPED_TRACE(c.name);
    auto annot = setup.Make(static_cast<int>(i));
    ASSERT_TRUE(annot);
    ASSERT_TRUE(annot->RegenerateAppearance(0));
    const std::string stream = NormalStream(setup.Dict(static_cast<int>(i)));
    size_t at = 0;
    for (const std::string& piece : c.in_order) {
      const size_t found = stream.find(piece, at);
      EXPECT_NE(found, std::string::npos) << "missing in order: " << piece << "\n" << stream;
      if (found != std::string::npos) at = found + piece.size();
    }
    for (const std::string& piece : c.absent)
      EXPECT_EQ(stream.find(piece), std::string::npos) << piece << "\n" << stream;
  }
}

TEST(FreeTextAppearance, StreamBoxMatrixAndOpacityState) {
  FreeTextSetup setup(
      {PageSpec{
          0,
          {"/Subtype /FreeText /Contents (A) /Rect [100 100 300 150] /CA 0.5 /BS << /W 1 >>",
           "/Subtype /FreeText /Contents (A) /Rect [100 100 300 150] /Rotate 90 /BS << /W 1 >>",
           "/Subtype /FreeText /Contents (A) /Rect [100 100 300 150] /AP << /N 7 0 R >> /CA 0.25 "
           "/BS << /W 1 >>"}}},
      "",
      {"<< /Type /XObject /Subtype /Form /Resources << /ExtGState << /VAV << /CA 1 >> >> >> "
       "/Length 0 >>\n"
       "stream\n\nendstream"});
  ASSERT_TRUE(setup.page);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(setup.Make(i)->RegenerateAppearance(0)) << i;

  struct Expect {
    CKL_FloatRect bbox;
    CKL_Matrix matrix;
    float opacity;  // 0: no state
  } expected[] = {
      {CKL_FloatRect(-1, 199, -49, 1), CKL_Matrix(), 0.5f},
      // Origin at the text box's lower left; the box in text space is the
      // rectangle turned back.
      {CKL_FloatRect(-1, 49, -199, 1), CKL_Matrix(0, 1, -1, 0, 0, 0), 0},
      {CKL_FloatRect(-1, 199, -49, 1), CKL_Matrix(), 0.25f},
  };
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    CPDF_Stream* stream = setup.Dict(i)->GetDict("AP")->GetStream("N");
    ASSERT_TRUE(stream);
    CPDF_Dictionary* dict = stream->GetDict();
    EXPECT_EQ(dict->GetString("Subtype"), "Form");
    const CKL_FloatRect bbox = dict->GetRect("BBox");
    EXPECT_FLOAT_EQ(bbox.left, expected[i].bbox.left);
    EXPECT_FLOAT_EQ(bbox.right, expected[i].bbox.right);
    EXPECT_FLOAT_EQ(bbox.bottom, expected[i].bbox.bottom);
    EXPECT_FLOAT_EQ(bbox.top, expected[i].bbox.top);
    const CKL_Matrix m = dict->GetMatrix("Matrix");
    EXPECT_EQ(m.a, expected[i].matrix.a);
    EXPECT_EQ(m.b, expected[i].matrix.b);
    EXPECT_EQ(m.c, expected[i].matrix.c);
    EXPECT_EQ(m.d, expected[i].matrix.d);
    EXPECT_EQ(m.e, 0);
    EXPECT_EQ(m.f, 0);
    CPDF_Dictionary* resources = dict->GetDict("Resources");
    ASSERT_TRUE(resources);
    EXPECT_TRUE(resources->GetDict("Font")) << "the text's font is listed";
    CPDF_Dictionary* states = resources->GetDict("ExtGState");
    CPDF_Dictionary* state = states ? states->GetDict("OrvaneFreetext") : nullptr;
    if (expected[i].opacity == 0) {
      EXPECT_FALSE(state);
      continue;
    }
    ASSERT_TRUE(state);
    EXPECT_FLOAT_EQ(state->GetNumber("CA"), expected[i].opacity);
    EXPECT_FLOAT_EQ(state->GetNumber("ca"), expected[i].opacity);
    EXPECT_EQ(state->GetString("Type"), "ExtGState");
    EXPECT_FALSE(states->HasKey("VAV")) << "the placeholder state is renamed, not doubled";
  }
}

TEST(FreeTextAppearance, CloudyTextBoxRewritesItsMarginsAroundTheText) {
  FreeTextSetup setup({PageSpec{
      0,
      {"/Subtype /FreeText /Contents (Cloud) /Rect [100 100 300 150] /BE << /S /C /I 1 >> "
       "/C [0 1 0] /BS << /W 2 >>",
       // The margins leave no room: nothing is drawn.
       "/Subtype /FreeText /Contents (Cloud) /Rect [100 100 120 150] /RD [30 0 30 0] "
       "/BE << /S /C /I 1 >> /CA 0.5"}}});
  ASSERT_TRUE(setup.page);
  auto cloud = setup.Make(0);
  ASSERT_TRUE(cloud->RegenerateAppearance(0));
  // The text box stays where it was; "Rect" holds the cloud and half the
  // border around it.
  CKL_ByteString path;
  const CKL_FloatRect text_box(100, 300, 100, 150);
  const CKL_FloatRect bounds =
      Reader_GetCloudRectPath(text_box, Reader_GetCloudBumpCount(text_box, 1), 0, path);
  const CKL_FloatRect rect = cloud->GetRect();
  EXPECT_FLOAT_EQ(rect.left, bounds.left - 1);
  EXPECT_FLOAT_EQ(rect.top, bounds.top + 1);
  const CKL_FloatRect inner = cloud->GetTextBoxRect();
  EXPECT_NEAR(inner.left, 100, 1e-3);
  EXPECT_NEAR(inner.right, 300, 1e-3);
  EXPECT_NEAR(inner.bottom, 100, 1e-3);
  EXPECT_NEAR(inner.top, 150, 1e-3);
  const std::string stream = NormalStream(setup.Dict(0));
  EXPECT_EQ(stream.find("q\n0 1 0 rg\n"), 0u) << stream;
  EXPECT_NE(stream.find("f\nQ\nq\n1 0 0 RG\n2 w\n"), std::string::npos);
  EXPECT_NE(stream.find("S\nQ\nq\n/Tx BMC\n"), std::string::npos);
  EXPECT_EQ(CountOf(stream, " c\n"), 2 * CountOf(freetexttest::Str(path), " c\n"))
      << "filled and stroked";

  ASSERT_TRUE(setup.Make(1)->RegenerateAppearance(0));
  EXPECT_EQ(NormalStream(setup.Dict(1)), "/OrvaneFreetext gs\n");
}

TEST(FreeTextAppearance, CalloutStartInsideItsBoxIsReattached) {
  FreeTextSetup setup(
      {PageSpec{0,
                {"/Subtype /FreeText /IT /FreeTextCallout /Contents (Hi) /Rect [200 200 300 250] "
                 "/RD [0 0 0 0] /CL [250 225 250 225] /BS << /W 1 >>"}}});
  ASSERT_TRUE(setup.page);
  auto callout = setup.Make(0);
  ASSERT_TRUE(callout->RegenerateAppearance(0));
  ASSERT_TRUE(callout->HasCalloutKnee());
  const CKL_PointF start = callout->GetCalloutStart();
  EXPECT_FLOAT_EQ(start.x, 250);
  EXPECT_FLOAT_EQ(start.y, 225);
  // Every side fits: the box goes left of the start and above it, the
  // knee 2w + 10 = 12 units beside it.
  const CKL_FloatRect box = callout->GetTextBoxRect();
  const CKL_PointF knee = callout->GetCalloutKnee();
  const CKL_PointF end = callout->GetCalloutEnd();
  EXPECT_FALSE(start.x > box.left && start.x < box.right && start.y > box.bottom &&
               start.y < box.top);
  // The line ends at the frame's outer edge, w beyond the text box.
  EXPECT_NEAR(end.x, box.right + 1, 1e-3);
  EXPECT_NEAR(knee.x - end.x, 12, 1e-3);
  EXPECT_NEAR(end.y, (box.bottom + box.top) / 2, 1e-3);
  EXPECT_NEAR(box.right - box.left, 98, 1e-3);
  EXPECT_NEAR(box.top - box.bottom, 48, 1e-3);
  // The text moved with the box: it hangs from the box's top left corner,
  // the origin of the appearance.
  const std::string stream = NormalStream(setup.Dict(0));
  EXPECT_NE(stream.find("q\n/Tx BMC\n0 -48 98 48 re\nW\nn\nBT\n"), std::string::npos) << stream;
  // A second generation finds nothing to move.
  const CKL_FloatRect rect = callout->GetRect();
  EXPECT_EQ(callout->ReattachCallout(rect, callout->GetRD()), 0);
  ASSERT_TRUE(callout->RegenerateAppearance(0));
  EXPECT_FLOAT_EQ(callout->GetRect().left, rect.left);
  EXPECT_FLOAT_EQ(callout->GetRect().top, rect.top);
}

// While editing the laid-out text decides the box: the typewriter's
// "Rect" is the text's extent, the text box's the content rectangle grown
// by the border, and the callout's line is laid anew to its side.
TEST(FreeTextAppearance, EditingSizesTheBoxToTheText) {
  FreeTextSetup setup({PageSpec{
      0,
      {"/Subtype /FreeText /IT /FreeTextTypewriter /Contents (Hi) /Rect [100 100 300 150] "
       "/DA (/Helv 12 Tf 0 0 0 rg)",
       "/Subtype /FreeText /Contents (Hi) /Rect [100 100 300 150] /BS << /W 2 >> "
       "/DA (/Helv 12 Tf 0 0 0 rg)",
       "/Subtype /FreeText /IT /FreeTextCallout /Contents (Hi) /Rect [30 100 300 150] "
       "/RD [69 0 0 0] /CL [20 125 100 125] /BS << /W 1 >> /DA (/Helv 12 Tf 0 0 0 rg)",
       "/Subtype /FreeText /Contents (Hi) /Rect [100 100 300 150] /BE << /S /C /I 1 >> "
       "/DA (/Helv 12 Tf 0 0 0 rg)"}}});
  ASSERT_TRUE(setup.page);
  auto typewriter = setup.Make(0);
  ASSERT_TRUE(typewriter->RegenerateAppearance(1));
  const CKL_FloatRect tw = typewriter->GetRect();
  EXPECT_FLOAT_EQ(tw.left, 100);
  EXPECT_FLOAT_EQ(tw.top, 150);
  EXPECT_GT(tw.right - tw.left, 5);
  EXPECT_LT(tw.right - tw.left, 40) << "two letters wide, not the old box";
  EXPECT_GE(tw.top - tw.bottom, 10);

  auto box = setup.Make(1);
  ASSERT_TRUE(box->RegenerateAppearance(1));
  const CKL_FloatRect rect = box->GetRect();
  // The edit spans the text box (196 wide); the content is one unit wider
  // and at least the box's height, then the border of 2 on every side.
  EXPECT_FLOAT_EQ(rect.left, 100);
  EXPECT_FLOAT_EQ(rect.right, 301);
  EXPECT_FLOAT_EQ(rect.top, 150);
  EXPECT_NEAR(rect.bottom, 100, 1e-3);

  auto callout = setup.Make(2);
  ASSERT_TRUE(callout->RegenerateAppearance(1));
  ASSERT_TRUE(callout->HasCalloutKnee());
  const CKL_FloatRect text_box = callout->GetTextBoxRect();
  const CKL_PointF knee = callout->GetCalloutKnee();
  const CKL_PointF end = callout->GetCalloutEnd();
  EXPECT_FLOAT_EQ(callout->GetCalloutStart().x, 20);
  EXPECT_NEAR(end.x, text_box.left, 1e-3);
  EXPECT_NEAR(knee.x, text_box.left - 12, 1e-3);
  EXPECT_NEAR(end.y, (text_box.bottom + text_box.top) / 2, 1e-3);
  // "Rect" holds the start's square of half-size w.
  EXPECT_NEAR(callout->GetRect().left, 19, 1e-3);

  // Cloudy: the margins are rewritten so that the text box is the content
  // rectangle, hanging from the old box's top left corner.
  auto cloudy = setup.Make(3);
  ASSERT_TRUE(cloudy->RegenerateAppearance(1));
  const CKL_FloatRect cloud_box = cloudy->GetTextBoxRect();
  EXPECT_NEAR(cloud_box.left, 100, 1e-3);
  EXPECT_NEAR(cloud_box.top, 150, 1e-3);
  EXPECT_NEAR(cloud_box.right, 301, 1e-3);
  EXPECT_LT(cloudy->GetRect().left, 100);
  EXPECT_GT(cloudy->GetRect().top, 150);
}

TEST(FreeTextAppearance, FullRectangleByIntent) {
  FreeTextSetup setup(
      {PageSpec{0,
                {"/Subtype /FreeText /IT /FreeTextTypewriter /Rect [0 0 10 10]",
                 "/Subtype /FreeText /Rect [0 0 10 10] /BS << /W 3 >>",
                 "/Subtype /FreeText /IT /FreeTextCallout /Rect [0 0 10 10] /BS << /W 2 >> "
                 "/CL [10 300 150 300 150 250]"}}});
  ASSERT_TRUE(setup.page);
  const CKL_FloatRect t(100, 200, 100, 200);
  const CKL_FloatRect typewriter = setup.Make(0)->GetFullRect(t, 0);
  EXPECT_FLOAT_EQ(typewriter.left, 100);
  EXPECT_FLOAT_EQ(typewriter.top, 200);
  const CKL_FloatRect framed = setup.Make(1)->GetFullRect(t, 0);
  EXPECT_FLOAT_EQ(framed.left, 97);
  EXPECT_FLOAT_EQ(framed.top, 203);
  auto callout = setup.Make(2);
  // The stored line: start (10, 300) with no ending, so its square of
  // half-size w; the knee (150, 300) likewise.
  const CKL_FloatRect stored = callout->GetFullRect(t, 0);
  EXPECT_FLOAT_EQ(stored.left, 8);
  EXPECT_FLOAT_EQ(stored.top, 302);
  EXPECT_FLOAT_EQ(stored.bottom, 98);
  EXPECT_FLOAT_EQ(stored.right, 202);
  // Snapped: the start is left of the box, the knee 14 left of it.
  const CKL_FloatRect snapped = callout->GetFullRect(t, 1);
  EXPECT_FLOAT_EQ(snapped.left, 8);
  EXPECT_FLOAT_EQ(snapped.top, 302);
  EXPECT_FLOAT_EQ(snapped.right, 202);
  EXPECT_EQ(callout->GetCalloutKnee().x, 150) << "snapping stores nothing";
}

TEST(FreeTextAppearance, UnusableNumbersKeepTheOldAppearance) {
  const std::string cloudy = "/Subtype /FreeText /Contents (Big) /BE << /S /C /I 1 >> ";
  FreeTextSetup setup({PageSpec{0,
                                {cloudy + "/Rect [0 0 1000000000 1000000000]",
                                 cloudy + "/Rect [0 0 100 100] /AP << /N 7 0 R >>",
                                 cloudy + "/IT /FreeTextCallout /Rect [0 0 100 100] /CL [0 0 1 1] "
                                          "/AP << /N 7 0 R >>"}}},
                      "", {"<< /Length 4 >>\nstream\nold\n\nendstream"});
  ASSERT_TRUE(setup.page);
  // Huge but usable: the bumps are capped, and each is so large that the
  // margins around the text leave no room on the page, so nothing but the
  // (absent) opacity line is drawn.
  auto huge = setup.Make(0);
  ASSERT_TRUE(huge->RegenerateAppearance(0));
  const std::string stream = NormalStream(setup.Dict(0));
  EXPECT_LE(CountOf(stream, " c\n"), 2 * 4 * kMaxCloudBumps);
  EXPECT_EQ(stream, "");
  const CKL_FloatRect rect = huge->GetRect();
  EXPECT_LE(rect.right, 612);
  EXPECT_LE(rect.top, 792);

  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct {
    int index;
    const char* key;
    CKL_FloatRect value;
  } cases[] = {
      {1, "Rect", CKL_FloatRect(0, 1e30f, 0, 1e30f)},
      {1, "Rect", CKL_FloatRect(0, nan, 0, 100)},
      {1, "RD", CKL_FloatRect(0, nan, 0, 0)},
      {2, "CL", CKL_FloatRect(0, 1, std::numeric_limits<float>::infinity(), 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    CPDF_Dictionary* dict = setup.Dict(c.index);
    const CKL_FloatRect before = setup.Make(c.index)->GetRect();
    dict->PutRect(c.key, c.value);
    auto annot = setup.Make(c.index);
    EXPECT_FALSE(annot->RegenerateAppearance(0));
    EXPECT_EQ(NormalStream(dict), "old\n");
    if (std::string(c.key) != "Rect") {
      EXPECT_FLOAT_EQ(annot->GetRect().right, before.right);
    }
    dict->PutRect(c.key, c.key == std::string("Rect") ? CKL_FloatRect(0, 100, 0, 100)
                                                      : CKL_FloatRect(0, 1, 0, 1));
  }
}

}  // namespace
}  // namespace freetextappearance_test
