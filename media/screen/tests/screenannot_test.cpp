// The Screen object's dictionary entries: rotation (hostile values
// included), opacity, media kind, play action, rendition names, icon fit,
// border colour, title and image; and its appearance: the rotation table,
// borders, icon names, the self-drawing icon, the default icon fit, and
// rebuilds that do not grow the file.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "media/screen/creader_screenannot.h"
#include "media/screen/tests/screen_test_util.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"

namespace screen_test {
namespace {

using screentest::FileSpec;
using screentest::ScreenSetup;
using screentest::WithAnnots;

std::string Screen(const std::string& extra) {
  return "<< /Type /Annot /Subtype /Screen /Rect [100 100 300 200] " + extra + " >>";
}

std::string Numbers(const CPDF_Array* array) {
  std::string out;
  for (KL_INT32 i = 0; array && i < array->GetCount(); ++i) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", array->GetNumber(i));
    out += (i ? " " : "") + std::string(text);
  }
  return out;
}

std::string Data(CPDF_Stream* stream) {
  CPDF_StreamAccessor data;
  if (!stream || !data.Load(stream)) return "";
  return std::string(reinterpret_cast<const char*>(data.GetData()), data.GetSize());
}

TEST(ScreenAnnotTest, RotationIsReducedToAQuarterTurnEvenAtTheLimits) {
  ScreenSetup setup(WithAnnots({Screen("")}));
  CReader_ScreenAnnot* screen = setup.Screen();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->GetRotation(), 0) << "no MK";
  struct Case {
    int32_t degrees;
    int32_t stored;
  };
  const Case cases[] = {{-90, 270}, {359, 270}, {360, 0},          {450, 90},
                        {100, 90},  {-1, 270},  {INT_MAX, 90},     {INT_MIN, 180},
                        {-360, 0},  {720, 0},   {INT_MIN + 1, 180}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    screen->SetRotation(c.degrees);
    EXPECT_EQ(screen->GetAnnotDict()->GetDict("MK")->GetInteger("R"), c.stored);
    EXPECT_EQ(screen->GetRotation(), c.stored);
  }
  EXPECT_EQ(Media_NormalizeRotation(INT64_MIN), 270) << "-8 mod 360";
}

TEST(ScreenAnnotTest, OpacityIsClampedBothWays) {
  ScreenSetup setup(WithAnnots({Screen("")}));
  CReader_ScreenAnnot* screen = setup.Screen();
  ASSERT_TRUE(screen);
  CPDF_Dictionary* dict = screen->GetAnnotDict();
  EXPECT_EQ(screen->GetOpacity(), 100);
  struct Case {
    float ca;
    int32_t percent;
  };
  for (const Case& c : {Case{0.333f, 33}, Case{-1, 0}, Case{1.4f, 100}, Case{0.25f, 25}}) {
    dict->PutNumber("CA", c.ca);
    EXPECT_EQ(screen->GetOpacity(), c.percent) << c.ca;
  }
  screen->SetOpacity(150);
  EXPECT_FLOAT_EQ(dict->GetNumber("CA"), 1.0f);
  screen->SetOpacity(-5);
  EXPECT_FLOAT_EQ(dict->GetNumber("CA"), 0.0f);
  screen->SetOpacity(40);
  EXPECT_FLOAT_EQ(dict->GetNumber("CA"), 0.4f);
}

TEST(ScreenAnnotTest, MediaKindAndToolNameFollowIT) {
  ScreenSetup setup(WithAnnots({Screen("/IT /Img"), Screen("/IT /Other"), Screen("")}));
  const std::vector<CReader_Annot*>& annots = setup.Page(0)->GetAnnotObjects();
  ASSERT_EQ(annots.size(), 3u);
  const int32_t kinds[] = {kScreenMediaImage, kScreenMediaImage, kScreenMediaMovie};
  const char* tools[] = {"Image", "Image", "Movie"};
  for (int i = 0; i < 3; ++i) {
    CReader_ScreenAnnot* screen = Media_AsScreenAnnot(annots[i]);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->GetMediaKind(), kinds[i]) << i;
    EXPECT_EQ(screen->GetToolName(), tools[i]) << i;
    EXPECT_EQ(screen->GetKind(), kReaderAnnotKindScreen);
  }
}

TEST(ScreenAnnotTest, PlayActionPrefersA) {
  const std::string a = "/A << /S /Rendition /N (a) >>";
  const std::string u = "/AA << /U << /S /Rendition /N (u) >> >>";
  ScreenSetup setup(WithAnnots({Screen(a + " " + u), Screen(u), Screen("")}));
  const std::vector<CReader_Annot*>& annots = setup.Page(0)->GetAnnotObjects();
  ASSERT_EQ(annots.size(), 3u);
  const char* expected[] = {"a", "u", nullptr};
  for (int i = 0; i < 3; ++i) {
    CPDF_Dictionary* action = Media_AsScreenAnnot(annots[i])->GetPlayAction();
    if (!expected[i]) {
      EXPECT_FALSE(action);
      continue;
    }
    ASSERT_TRUE(action) << i;
    EXPECT_EQ(action->GetString("N"), expected[i]);
  }
}

TEST(ScreenAnnotTest, RenditionNamesOfASelectorUnderATrigger) {
  const std::string selector =
      "/AA << /PV << /S /Rendition /R << /S /SR /R ["
      "<< /S /MR /N (first) >> << /S /MR >> << /S /MR /N <FEFF00E9> >>] >> >> >>";
  ScreenSetup setup(WithAnnots({Screen(selector)}));
  CReader_ScreenAnnot* screen = setup.Screen();
  ASSERT_TRUE(screen);
  CKL_WideStringArray names;
  std::vector<CPDF_Dictionary*> renditions;
  EXPECT_EQ(screen->GetRenditionNames(8, names, renditions), 3);
  ASSERT_EQ(names.GetSize(), 3);
  EXPECT_EQ(names[0], u"first");
  EXPECT_EQ(names[1], u"");
  EXPECT_EQ(names[2], u"\u00e9");
  ASSERT_EQ(renditions.size(), 3u);
  EXPECT_EQ(renditions[1]->GetString("S"), "MR");
  // No action under the trigger, or no play action: nothing appended.
  for (int32_t trigger : {3, 9, 10, -1}) {
    EXPECT_EQ(screen->GetRenditionNames(trigger, names, renditions), 0) << trigger;
    EXPECT_EQ(names.GetSize(), 3);
    EXPECT_EQ(renditions.size(), 3u);
  }
}

TEST(ScreenAnnotTest, IconFitSetsOnceAndMakesMKOnlyForADictionary) {
  ScreenSetup setup(WithAnnots({Screen(""), Screen("/MK << /IF << /SW /N >> >>")}));
  CReader_ScreenAnnot* bare = Media_AsScreenAnnot(setup.Page(0)->GetAnnot(0));
  CReader_ScreenAnnot* fitted = Media_AsScreenAnnot(setup.Page(0)->GetAnnot(1));
  ASSERT_TRUE(bare && fitted);
  bare->SetIconFit(nullptr);
  EXPECT_FALSE(bare->GetAnnotDict()->HasKey("MK"));
  CPDF_Dictionary* stored = fitted->GetIconFit();
  ASSERT_TRUE(stored);
  fitted->SetIconFit(stored);
  EXPECT_EQ(fitted->GetIconFit(), stored) << "the stored object stays as it is";
  EXPECT_EQ(stored->GetString("SW"), "N");
  CPDF_Dictionary* other = CPDF_Dictionary::Create();
  other->PutName("SW", "B");
  bare->SetIconFit(other);
  EXPECT_EQ(bare->GetIconFit(), other);
  fitted->SetIconFit(nullptr);
  EXPECT_FALSE(fitted->GetIconFit());
  EXPECT_TRUE(fitted->GetAnnotDict()->HasKey("MK"));
}

TEST(ScreenAnnotTest, BorderColourTitleColourAndImage) {
  ScreenSetup setup(WithAnnots({Screen("/MK << /I 99 0 R >>"), Screen("/C [1 0 0]")}));
  CReader_ScreenAnnot* screen = Media_AsScreenAnnot(setup.Page(0)->GetAnnot(0));
  CReader_ScreenAnnot* red = Media_AsScreenAnnot(setup.Page(0)->GetAnnot(1));
  ASSERT_TRUE(screen && red);
  struct Case {
    unsigned char kind;
    const char* stored;  // null: nothing written
  };
  const Case cases[] = {{CReader_MediaColor::kGray, "0.5"},
                        {CReader_MediaColor::kRGB, "0.5 0.25 0"},
                        {CReader_MediaColor::kCMYK, "0.5 0.25 0 1"},
                        {CReader_MediaColor::kNone, nullptr}};
  for (const Case& c : cases) {
    screen->GetAnnotDict()->GetDict("MK")->Remove("BC");
    CReader_MediaColor color;
    color.kind = c.kind;
    color.components[0] = 0.5f;
    color.components[1] = 0.25f;
    color.components[3] = 1.0f;
    screen->SetBorderColor(color);
    CPDF_Array* bc = screen->GetAnnotDict()->GetDict("MK")->GetArray("BC");
    if (!c.stored) {
      EXPECT_FALSE(bc);
      continue;
    }
    EXPECT_EQ(Numbers(bc), c.stored);
  }
  screen->SetTitle(u"Clip \u4e2d");
  EXPECT_EQ(screen->GetTitle(), u"Clip \u4e2d");
  EXPECT_EQ(screen->GetAnnotDict()->GetString("T").Left(2), "\xFE\xFF");
  screen->SetTitle(u"plain");
  EXPECT_EQ(screen->GetAnnotDict()->GetString("T"), "plain");
  EXPECT_EQ(screen->GetColor(), 0u);
  EXPECT_EQ(red->GetColor(), 0x0000FFu);
  // An image that gives no form takes the icon away; without MK none is
  // made for it.
  screen->SetImage(u"/nonexistent.png");
  EXPECT_FALSE(screen->GetAnnotDict()->GetDict("MK")->HasKey("I"));
  red->SetImage(u"");
  EXPECT_FALSE(red->GetAnnotDict()->HasKey("MK"));
  EXPECT_EQ(screen->GetDocument(), setup.document.get());
  EXPECT_FALSE(screen->ReleaseAllPlayers()) << "no player was ever made";
}

// The appearance of each annotation of a table: Matrix, BBox and what its
// content holds.
TEST(ScreenAppearanceTest, RotationTableBordersAndOpacity) {
  struct Case {
    const char* extra;
    const char* matrix;
    const char* bbox;
    bool opacity_line;
    const char* content_has;  // a fragment the border writer gives, or ""
  };
  const Case cases[] = {
      {"/MK << /R 90 >>", "0 1 -1 0 200 0", "0 0 100 200", false, ""},
      {"/MK << /R -90 >>", "0 -1 1 0 0 100", "0 0 100 200", false, ""},
      {"/MK << /R 450 >>", "0 1 -1 0 200 0", "0 0 100 200", false, ""},
      {"/MK << /R 45 >>", "1 0 0 1 0 0", "0 0 200 100", false, ""},
      {"/MK << /R 180 >>", "-1 0 0 -1 200 100", "0 0 200 100", false, ""},
      {"/MK << /R 2147483647 >>", "0 1 -1 0 200 0", "0 0 100 200", false, ""},
      {"/MK << /R -2147483648 >>", "-1 0 0 -1 200 100", "0 0 200 100", false, ""},
      {"/CA 0.5", "1 0 0 1 0 0", "0 0 200 100", true, ""},
      {"/CA 1", "1 0 0 1 0 0", "0 0 200 100", false, ""},
      {"/BS << /S /D /D [2] >>", "1 0 0 1 0 0", "0 0 200 100", false, "[2 2] 0 d"},
      {"/BS << /S /D >>", "1 0 0 1 0 0", "0 0 200 100", false, "[3 1] 0 d"},
  };
  std::vector<std::string> annots;
  for (const Case& c : cases) annots.push_back(Screen(c.extra));
  ScreenSetup setup(WithAnnots(annots));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.extra);
    CReader_ScreenAnnot* screen = Media_AsScreenAnnot(setup.Page(0)->GetAnnot(static_cast<int>(i)));
    ASSERT_TRUE(screen);
    screen->ResetAppearance();
    CPDF_Stream* ap = screen->GetAnnotDict()->GetDict("AP")->GetStream("N");
    ASSERT_TRUE(ap);
    EXPECT_NE(ap->GetObjNum(), 0u);
    EXPECT_EQ(Numbers(ap->GetDict()->GetArray("Matrix")), c.matrix);
    EXPECT_EQ(Numbers(ap->GetDict()->GetArray("BBox")), c.bbox);
    const std::string data = Data(ap);
    EXPECT_EQ(data.rfind("q\n", 0), 0u) << data;
    EXPECT_EQ(data.substr(data.size() - 2), "Q\n");
    EXPECT_EQ(data.find("/ImageOpacity gs\n") == 2, c.opacity_line) << data;
    if (*c.content_has) {
      EXPECT_NE(data.find(c.content_has), std::string::npos) << data;
    }
    CPDF_Dictionary* state =
        ap->GetDict()->GetDict("Resources")->GetDict("ExtGState")->GetDict("ImageOpacity");
    ASSERT_TRUE(state);
    EXPECT_NE(state->GetObjNum(), 0u);
    const float opacity = c.opacity_line ? 0.5f : 1.0f;
    EXPECT_FLOAT_EQ(state->GetNumber("CA"), opacity);
    EXPECT_FLOAT_EQ(state->GetNumber("ca"), opacity);
    EXPECT_EQ(state->GetString("Type"), "ExtGState");
    EXPECT_FALSE(state->GetBoolean("AIS", 1));
    // A missing icon fit is written as the default.
    CPDF_Dictionary* fit = screen->GetIconFit();
    ASSERT_TRUE(fit);
    EXPECT_EQ(fit->GetString("SW"), "A");
    EXPECT_EQ(fit->GetString("S"), "A");
    EXPECT_FALSE(fit->GetBoolean("FB", 1));
    EXPECT_EQ(Numbers(fit->GetArray("A")), "0.5 0.5");
  }
}

TEST(ScreenAppearanceTest, BeveledIsDrawnSolidAndNoBSIsWidthOne) {
  ScreenSetup widths(
      WithAnnots({Screen("/BS << /S /B /W 1 >>"), Screen("/BS << /S /S >>"), Screen("")}));
  std::vector<std::string> datas;
  for (int i = 0; i < 3; ++i) {
    CReader_ScreenAnnot* screen = Media_AsScreenAnnot(widths.Page(0)->GetAnnot(i));
    screen->ResetAppearance();
    datas.push_back(Data(screen->GetAnnotDict()->GetDict("AP")->GetStream("N")));
  }
  EXPECT_EQ(datas[0], datas[1]);
  EXPECT_EQ(datas[1], datas[2]) << "width 1 without BS";
}

const char kImage[] =
    "<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceRGB "
    "/BitsPerComponent 8 /Length 3 >>\nstream\n\xFF\x00\x00\nendstream";

TEST(ScreenAppearanceTest, IconsAreListedUnderTheirNames) {
  // Objects: 3 page, 4-5 screens, 6 unnamed icon, 7 named icon, 8 image.
  const std::string form =
      " /Type /XObject /Subtype /Form /BBox [0 0 10 10] "
      "/Resources << /XObject << /Img 8 0 R >> >> /Length 8 >>\n"
      "stream\n/Img Do\n\nendstream";
  ScreenSetup setup(WithAnnots({Screen("/MK << /I 6 0 R >>"), Screen("/MK << /I 7 0 R >>")},
                               {"<<" + form, "<< /Name /Poster" + form, kImage}));
  CReader_ScreenAnnot* unnamed = Media_AsScreenAnnot(setup.Page(0)->GetAnnot(0));
  CReader_ScreenAnnot* named = Media_AsScreenAnnot(setup.Page(0)->GetAnnot(1));
  ASSERT_TRUE(unnamed && named);
  struct Case {
    CReader_ScreenAnnot* screen;
    const char* name;
  };
  for (const Case& c : {Case{unnamed, "VQM_Image"}, Case{named, "Poster"}}) {
    SCOPED_TRACE(c.name);
    c.screen->ResetAppearance();
    CPDF_Stream* ap = c.screen->GetAnnotDict()->GetDict("AP")->GetStream("N");
    CPDF_Dictionary* xobjects = ap->GetDict()->GetDict("Resources")->GetDict("XObject");
    ASSERT_TRUE(xobjects);
    EXPECT_EQ(xobjects->GetStream(c.name), c.screen->GetIcon());
    const std::string data = Data(ap);
    EXPECT_NE(data.find(std::string("/") + c.name + " Do"), std::string::npos) << data;
    EXPECT_NE(data.find("re W n"), std::string::npos) << "clipped to the inner box";
  }
  const std::string saved = setup.Save("icons.pdf");
  EXPECT_TRUE(pdftest::QpdfCheck(saved));
}

TEST(ScreenAppearanceTest, AnIconThatIsItsOwnAppearanceBecomesAFormOnce) {
  // Objects: 3 page, 4 screen, 5 its appearance (also MK/I), 6 image.
  ScreenSetup setup(WithAnnots({Screen("/MK << /I 5 0 R >> /AP << /N 5 0 R >>")},
                               {"<< /Type /XObject /Subtype /Form /BBox [0 0 1 1] "
                                "/Resources << /XObject << /Pic 6 0 R >> >> /Length 8 >>\n"
                                "stream\n/Pic Do\n\nendstream",
                                kImage}));
  CReader_ScreenAnnot* screen = setup.Screen();
  ASSERT_TRUE(screen);
  CPDF_Stream* ap = screen->GetAnnotDict()->GetDict("AP")->GetStream("N");
  CPDF_Stream* image = ap->GetDict()->GetDict("Resources")->GetDict("XObject")->GetStream("Pic");
  ASSERT_TRUE(image);
  screen->ResetAppearance();
  CPDF_Stream* icon = screen->GetIcon();
  ASSERT_TRUE(icon);
  EXPECT_NE(icon, ap);
  EXPECT_NE(icon->GetObjNum(), 0u);
  EXPECT_EQ(Numbers(icon->GetDict()->GetArray("BBox")), "0 0 256 256");
  EXPECT_EQ(Numbers(icon->GetDict()->GetArray("Matrix")), "1 0 0 1 -128 -128");
  EXPECT_EQ(icon->GetDict()->GetDict("Resources")->GetDict("XObject")->GetStream("Img"), image);
  EXPECT_EQ(Data(icon), "q 256 0 0 256 0 0 cm /Img Do Q");
  CPDF_Dictionary* xobjects = ap->GetDict()->GetDict("Resources")->GetDict("XObject");
  EXPECT_FALSE(xobjects->HasKey("Pic"));
  EXPECT_EQ(xobjects->GetStream("VQM_Image"), icon);
  // Further rebuilds keep the form.
  screen->ResetAppearance();
  EXPECT_EQ(screen->GetIcon(), icon);
  setup.Save("converted.pdf");
}

TEST(ScreenAppearanceTest, RebuildsDoNotGrowTheFile) {
  ScreenSetup setup(WithAnnots({Screen("/CA 0.5 /MK << /I 5 0 R >>")},
                               {"<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] /Length 0 >>\n"
                                "stream\n\nendstream"}));
  CReader_ScreenAnnot* screen = setup.Screen();
  ASSERT_TRUE(screen);
  screen->ResetAppearance();
  const std::string once = setup.Save("once.pdf");
  for (int i = 0; i < 5; ++i) screen->ResetAppearance();
  const std::string six = setup.Save("six.pdf");
  auto count = [](const std::string& path) {
    return pdftest::Shell("qpdf --show-xref " + pdftest::Quote(path) + " | wc -l");
  };
  EXPECT_EQ(count(once), count(six));
  EXPECT_EQ(pdftest::Shell("wc -c < " + pdftest::Quote(once)),
            pdftest::Shell("wc -c < " + pdftest::Quote(six)));
}

}  // namespace
}  // namespace screen_test
