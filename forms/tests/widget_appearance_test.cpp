// Widget appearances regenerated from field values: the exact content the
// generators write for the cases that decide their layout.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "forms/tests/pinned_font_suite.h"
#include "forms/tests/widget_fixture.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/graphics/tests/fonts_test_util.h"
#include "pdf/page/tests/font_test_util.h"
#include "widgets/pwl_appstream.h"
#include "widgets/pwl_fieldmarks.h"

namespace widget_appearance_test {
namespace {

std::string StreamText(CPDF_Stream* stream) {
  if (!stream) return "<none>";
  CPDF_StreamAccessor accessor;
  accessor.Load(stream);
  return std::string(reinterpret_cast<const char*>(accessor.GetData()), accessor.GetSize());
}

CPDF_Dictionary* AP(CReader_Widget* widget) { return widget->GetAnnotDict()->GetDict("AP"); }

std::string Normal(CReader_Widget* widget, const char* state = nullptr) {
  CPDF_Dictionary* ap = AP(widget);
  if (!ap) return "<no AP>";
  if (!state) return StreamText(ap->GetStream("N"));
  CPDF_Dictionary* states = ap->GetDict("N");
  return states ? StreamText(states->GetStream(state)) : "<no states>";
}

std::string Str(const CKL_ByteString& text) { return std::string(text, text.GetLength()); }

std::string Numbers(const CPDF_Array* array) {
  std::string out;
  for (KL_INT32 i = 0; array && i < array->GetCount(); ++i) {
    if (!out.empty()) out += " ";
    out += Str(CKL_ByteString::FormatFloat(array->GetNumber(i)));
  }
  return out;
}

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class WidgetAppearanceTest : public forms_test::PinnedFontSuite {};

TEST_F(WidgetAppearanceTest, CombDividersFollowTheBorderStyle) {
  const std::string comb =
      "/FT /Tx /T (comb) /Ff 16777216 /MaxLen 5 /V (abc) /Rect [0 0 100 20] /DA (/Helv 10 Tf 0 g) "
      "/MK << /BC [0] >> ";
  ap_test::WidgetForm form(ap_test::MakeWidgetForm({
      comb + "/BS << /S /S /W 1 >>",
      comb + "/BS << /S /D /W 1 >>",
      comb + "/BS << /S /B /W 1 >>",
      "/FT /Tx /T (nobc) /Ff 16777216 /MaxLen 5 /V (abc) /Rect [0 0 100 20] "
      "/DA (/Helv 10 Tf 0 g) /BS << /S /S /W 1 >>",
  }));
  ASSERT_TRUE(form.ok());
  for (size_t i = 0; i < form.count(); ++i) form.widget(i)->ResetAppearance(nullptr, false);
  const std::string solid = Normal(form.widget(0));
  const std::string dividers =
      "q\n1 w\n0 G\n 2 J 0 j\n20.6 1 m\n20.6 19 l S\n40.2 1 m\n40.2 19 l S\n59.8 1 m\n59.8 19 l "
      "S\n79.4 1 m\n79.4 19 l S\nQ\n";
  EXPECT_NE(solid.find(dividers), std::string::npos) << solid;
  const std::string dashed = Normal(form.widget(1));
  EXPECT_NE(dashed.find("q\n1 w\n0 G\n[3 3] 0 d\n20.6 1 m\n"), std::string::npos) << dashed;
  EXPECT_EQ(Normal(form.widget(2)).find(" l S\n"), std::string::npos) << Normal(form.widget(2));
  EXPECT_EQ(Normal(form.widget(3)).find(" l S\n"), std::string::npos) << Normal(form.widget(3));
}

// A MaxLen near 2^31 wrote one divider per cell (hours, gigabytes); the
// appearance holds at most one per pixel at 1200 dpi of the field's width,
// and a comb of fewer cells keeps every divider.
TEST_F(WidgetAppearanceTest, CombOfHugeMaxLenWritesNoMoreDividersThanItsWidthHolds) {
  const std::string comb =
      "/FT /Tx /T (comb) /Ff 16777216 /V (abc) /Rect [0 0 100 20] "
      "/DA (/Helv 10 Tf 0 g) /MK << /BC [0] >> /BS << /S /S /W 1 >> /MaxLen ";
  struct Case {
    const char* max_len;
    int dividers;
  } cases[] = {
      // Client 1..99: 98 points hold 98 x 1200 / 72 = 1634 (rounded up).
      {"2147483647", 1634},
      {"1000", 999},
  };
  for (const Case& c : cases) {
    ap_test::WidgetForm form(ap_test::MakeWidgetForm({comb + c.max_len}));
    ASSERT_TRUE(form.ok());
    form.widget(0)->ResetAppearance(nullptr, false);
    EXPECT_EQ(Count(Normal(form.widget(0)), " l S\n"), c.dividers) << c.max_len;
  }
}

TEST_F(WidgetAppearanceTest, MaxLenFollowsAFormattedDisplayValue) {
  ap_test::WidgetForm form(ap_test::MakeWidgetForm({
      "/FT /Tx /T (short) /MaxLen 3 /V (123) /Rect [0 0 200 20] /DA (/Helv 10 Tf 0 g)",
  }));
  ASSERT_TRUE(form.ok());
  const CKL_WideString display(u"12345");
  form.widget(0)->ResetAppearance(&display, true);
  const std::string text = Normal(form.widget(0));
  EXPECT_NE(text.find("(12345) Tj"), std::string::npos) << text;
  EXPECT_EQ(form.widget(0)->GetValueAge(), 1);
  EXPECT_EQ(form.widget(0)->GetAppearanceAge(), 1);
  // The field's own value keeps its limit.
  form.widget(0)->ResetAppearance(nullptr, false);
  EXPECT_NE(Normal(form.widget(0)).find("(123) Tj"), std::string::npos);
  EXPECT_EQ(form.widget(0)->GetValueAge(), 1);
  EXPECT_EQ(form.widget(0)->GetAppearanceAge(), 2);
}

TEST_F(WidgetAppearanceTest, AutomaticSizeInListsIsTwelvePoints) {
  ap_test::WidgetForm form(ap_test::MakeWidgetForm({
      "/FT /Ch /T (list) /Opt [(one) (two)] /Rect [0 0 100 60] /DA (/Helv 0 Tf 0 g)",
      "/FT /Tx /T (text) /V (one) /Rect [0 0 100 20] /DA (/Helv 0 Tf 0 g)",
      "/FT /Tx /T (tiny) /V (one) /Rect [0 0 100 20] /DA (/Helv 0.001 Tf 0 g)",
      // A comb whose font gives no comb size keeps the automatic size.
      "/FT /Tx /T (comb) /Ff 16777216 /MaxLen 3 /V (one) /Rect [0 0 100 20] "
      "/DA (/Helv 0 Tf 0 g)",
  }));
  ASSERT_TRUE(form.ok());
  for (size_t i = 0; i < form.count(); ++i) form.widget(i)->ResetAppearance(nullptr, false);
  EXPECT_EQ(Count(Normal(form.widget(0)), "/Helv 12 Tf"), 2) << Normal(form.widget(0));
  for (size_t i = 1; i < 4; ++i) {
    const std::string text = Normal(form.widget(i));
    EXPECT_EQ(text.find("/Helv 0 Tf"), std::string::npos) << text;
    EXPECT_EQ(text.find("/Helv 12 Tf"), std::string::npos) << text;
    EXPECT_NE(text.find(i == 3 ? "(o) Tj" : "(one) Tj"), std::string::npos) << text;
  }
}

TEST_F(WidgetAppearanceTest, ANarrowComboBoxOverlapsItsEditAndButton) {
  ap_test::WidgetForm form(ap_test::MakeWidgetForm({
      "/FT /Ch /T (narrow) /Ff 131072 /Opt [(x)] /V (x) /Rect [0 0 10 20] "
      "/DA (/Helv 8 Tf 0 g)",
  }));
  ASSERT_TRUE(form.ok());
  form.widget(0)->ResetAppearance(nullptr, false);
  const std::string text = Normal(form.widget(0));
  // Client 1..9: the button runs from 9 - 13 = -4 to 9, the edit from -4 to 1.
  EXPECT_NE(text.find(Str(PWL_GetDropButtonAppStream(CKL_FloatRect(-4, 9, 1, 19)))),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("(x) Tj"), std::string::npos) << text;
}

TEST_F(WidgetAppearanceTest, ListRowsStartAtTheTopIndex) {
  ap_test::WidgetForm form(ap_test::MakeWidgetForm({
      "/FT /Ch /T (list) /Ff 2097152 /Opt [(a) (b) (c) (d) (e)] /TI 2 /I [1 3] /V [(b) (d)] "
      "/Rect [0 0 100 60] /DA (/Helv 10 Tf 0 g)",
  }));
  ASSERT_TRUE(form.ok());
  form.widget(0)->ResetAppearance(nullptr, false);
  const std::string text = Normal(form.widget(0));
  for (const char* hidden : {"(a) Tj", "(b) Tj"})
    EXPECT_EQ(text.find(hidden), std::string::npos) << hidden << "\n" << text;
  const size_t c = text.find("(c) Tj"), d = text.find("(d) Tj"), e = text.find("(e) Tj");
  ASSERT_NE(c, std::string::npos);
  ASSERT_NE(d, std::string::npos);
  ASSERT_NE(e, std::string::npos);
  EXPECT_LT(c, d);
  EXPECT_LT(d, e);
  // Only row d has the band, and it is written white.
  const size_t band = text.find("0 0.2 0.443137 rg\n");
  ASSERT_NE(band, std::string::npos);
  EXPECT_EQ(Count(text, "0 0.2 0.443137 rg\n"), 1);
  EXPECT_LT(c, band);
  EXPECT_LT(band, d);
  EXPECT_NE(text.substr(band, d - band).find("BT\n1 g\n"), std::string::npos) << text;
  EXPECT_EQ(text.rfind("/Tx BMC\nq\n1 1 98 58 re\nW\nn\n", 0) == std::string::npos, true);
  EXPECT_NE(text.find("/Tx BMC\nq\n1 1 98 58 re\nW\nn\n"), std::string::npos) << text;
}

TEST_F(WidgetAppearanceTest, NegativeTopIndexesStartAtTheFirstRow) {
  std::string streams[3];
  const char* indexes[] = {"0", "-3", "-2147483648"};
  for (int i = 0; i < 3; ++i) {
    ap_test::WidgetForm form(ap_test::MakeWidgetForm({
        std::string("/FT /Ch /T (list) /Opt [(a) (b) (c)] /I [1] /V (b) /Rect [0 0 100 60] "
                    "/DA (/Helv 10 Tf 0 g) /TI ") +
            indexes[i],
    }));
    ASSERT_TRUE(form.ok());
    form.widget(0)->ResetAppearance(nullptr, false);
    streams[i] = Normal(form.widget(0));
  }
  EXPECT_NE(streams[0].find("(a) Tj"), std::string::npos) << streams[0];
  EXPECT_EQ(streams[1], streams[0]);
  EXPECT_EQ(streams[2], streams[0]);
}

TEST_F(WidgetAppearanceTest, RotationTurnsTheBoxAndTheMatrix) {
  const struct {
    const char* rotation;
    const char* bbox;
    const char* matrix;
  } cases[] = {
      {"0", "0 0 100 20", "1 0 0 1 0 0"},
      {"90", "0 0 20 100", "0 1 -1 0 100 0"},
      {"180", "0 0 100 20", "-1 0 0 -1 100 20"},
      {"270", "0 0 20 100", "0 -1 1 0 0 20"},
      // Turned the other way: the same as 270, not as 90.
      {"-90", "0 0 20 100", "0 -1 1 0 0 20"},
      {"-270", "0 0 20 100", "0 1 -1 0 100 0"},
  };
  std::map<std::string, std::string> contents;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rotation);
    ap_test::WidgetForm form(ap_test::MakeWidgetForm({
        std::string("/FT /Tx /T (r) /V (turned) /Rect [50 50 150 70] /DA (/Helv 10 Tf 0 g) "
                    "/MK << /R ") +
            c.rotation + " >>",
    }));
    ASSERT_TRUE(form.ok());
    form.widget(0)->ResetAppearance(nullptr, false);
    CPDF_Dictionary* normal = AP(form.widget(0))->GetStream("N")->GetDict();
    EXPECT_EQ(Str(normal->GetString("Subtype")), "Form");
    ASSERT_NE(normal->GetDict("Resources"), nullptr);
    EXPECT_NE(normal->GetDict("Resources")->GetDict("Font")->GetDict("Helv"), nullptr);
    EXPECT_EQ(Numbers(normal->GetArray("BBox")), c.bbox);
    EXPECT_EQ(Numbers(normal->GetArray("Matrix")), c.matrix);
    contents[c.rotation] = Normal(form.widget(0));
  }
  EXPECT_EQ(contents["-90"], contents["270"]);
  EXPECT_EQ(contents["-270"], contents["90"]);
  EXPECT_NE(contents["90"], contents["0"]);
}

TEST_F(WidgetAppearanceTest, PushButtonStatesFollowTheHighlightMode) {
  ap_test::WidgetForm form(ap_test::MakeWidgetForm(
      {
          "/FT /Btn /T (push) /Ff 65536 /Rect [0 0 100 20] /H /P /MK << /CA (Go) /BG [0.75] >> "
          "/BS << /S /B /W 1 >> /DA (/Helv 0 Tf 0 g)",
          "/FT /Btn /T (invert) /Ff 65536 /Rect [0 0 100 20] /H /I /MK << /CA (Go) >> "
          "/AP << /N 7 0 R /R 7 0 R /D 7 0 R >>",
      },
      {ap_test::StreamObject("", "")}));
  ASSERT_TRUE(form.ok());
  form.widget(0)->ResetAppearance(nullptr, false);
  form.widget(1)->ResetAppearance(nullptr, false);
  CPDF_Dictionary* push = AP(form.widget(0));
  const std::string normal = StreamText(push->GetStream("N"));
  const std::string rollover = StreamText(push->GetStream("R"));
  const std::string down = StreamText(push->GetStream("D"));
  for (const std::string* text : {&normal, &rollover, &down})
    EXPECT_NE(text->find("(Go) Tj"), std::string::npos) << *text;
  EXPECT_NE(normal.find("q\n0.75 g\n0 0 100 20 re f\nQ\n"), std::string::npos) << normal;
  EXPECT_EQ(rollover, normal);
  // Pressed: a darker face, and the bevel's light and shade swapped.
  EXPECT_NE(down.find("q\n0.5 g\n0 0 100 20 re f\nQ\n"), std::string::npos) << down;
  EXPECT_NE(normal.find("q\n1 g\n1 1 m\n"), std::string::npos) << normal;
  EXPECT_NE(down.find("q\n0.375 g\n1 1 m\n"), std::string::npos) << down;

  CPDF_Dictionary* invert = AP(form.widget(1));
  EXPECT_TRUE(invert->HasKey("N"));
  EXPECT_FALSE(invert->HasKey("R"));
  EXPECT_FALSE(invert->HasKey("D"));
}

TEST_F(WidgetAppearanceTest, AnIconWithoutNameIsNamedAndListedAlone) {
  ap_test::WidgetForm form(ap_test::MakeWidgetForm(
      {
          "/FT /Btn /T (icon) /Ff 65536 /Rect [0 0 60 60] /MK << /I 6 0 R /TP 1 >>",
      },
      {ap_test::StreamObject("/Type /XObject /Subtype /Form /BBox [0 0 10 10]",
                             "0 0 1 rg 0 0 10 10 re f")}));
  ASSERT_TRUE(form.ok());
  form.widget(0)->ResetAppearance(nullptr, false);
  CPDF_Dictionary* icon = form.document()->GetObjectTable()->GetObject(6)->GetDict();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(Str(icon->GetString("Name")), "ImgA");
  CPDF_Dictionary* normal = AP(form.widget(0))->GetStream("N")->GetDict();
  CPDF_Dictionary* xobjects = normal->GetDict("Resources")->GetDict("XObject");
  ASSERT_NE(xobjects, nullptr);
  EXPECT_EQ(xobjects->GetCount(), 1);
  ASSERT_NE(xobjects->GetStream("ImgA"), nullptr);
  EXPECT_EQ(xobjects->GetStream("ImgA")->GetObjNum(), 6u);
  EXPECT_NE(Normal(form.widget(0)).find("/ImgA Do"), std::string::npos) << Normal(form.widget(0));
}

TEST_F(WidgetAppearanceTest, CheckStylesComeFromTheFirstCaptionCharacter) {
  const CKL_FloatRect client(1, 19, 1, 19);
  const CPWL_Color black(PWL_COLORTYPE_GRAY, 0);
  const struct {
    const char* field;
    const char* caption;  // null: no CA
    KL_INT32 style;
  } cases[] = {
      {"/FT /Btn", "l", PWL_CHECKSTYLE_CIRCLE},
      {"/FT /Btn", "8", PWL_CHECKSTYLE_CROSS},
      {"/FT /Btn", "u", PWL_CHECKSTYLE_DIAMOND},
      {"/FT /Btn", "n", PWL_CHECKSTYLE_SQUARE},
      {"/FT /Btn", "H", PWL_CHECKSTYLE_STAR},
      {"/FT /Btn", "4", PWL_CHECKSTYLE_CHECK},
      {"/FT /Btn", "x", PWL_CHECKSTYLE_CHECK},
      {"/FT /Btn", nullptr, PWL_CHECKSTYLE_CHECK},
      {"/FT /Btn /Ff 49152", nullptr, PWL_CHECKSTYLE_CIRCLE},
      {"/FT /Btn /Ff 49152", "l", PWL_CHECKSTYLE_CIRCLE},
      {"/FT /Btn /Ff 49152", "n", PWL_CHECKSTYLE_SQUARE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " CA " + (c.caption ? c.caption : "none"));
    const bool radio = std::string(c.field).find("49152") != std::string::npos;
    ap_test::WidgetForm form(ap_test::MakeWidgetForm(
        {std::string(c.field) + " /T (box) /Rect [0 0 20 20] /DA (0 g) /MK << /BC [0] " +
         (c.caption ? std::string("/CA (") + c.caption + ")" : "") +
         " >> /AP << /N << /Yes 6 0 R >> >>"},
        {ap_test::StreamObject("", "")}));
    ASSERT_TRUE(form.ok());
    form.widget(0)->ResetAppearance(nullptr, false);
    const CKL_ByteString glyph = radio ? PWL_GetRadioButtonAppStream(client, c.style, black)
                                       : PWL_GetCheckBoxAppStream(client, c.style, black);
    const std::string on = Normal(form.widget(0), "Yes");
    const std::string off = Normal(form.widget(0), "Off");
    EXPECT_NE(on.find(Str(glyph)), std::string::npos) << on;
    EXPECT_EQ(off.find(Str(glyph)), std::string::npos) << off;
    // Circle radio buttons get round bodies, every other button square ones.
    const bool round = radio && c.style == PWL_CHECKSTYLE_CIRCLE;
    EXPECT_EQ(off.find(" re\n") == std::string::npos, round) << off;
    ASSERT_NE(AP(form.widget(0))->GetDict("D"), nullptr);
    EXPECT_NE(AP(form.widget(0))->GetDict("D")->GetStream("Yes"), nullptr);
    EXPECT_NE(AP(form.widget(0))->GetDict("D")->GetStream("Off"), nullptr);
    EXPECT_EQ(Str(form.widget(0)->GetAppearanceState()), "Off");
  }
}

TEST_F(WidgetAppearanceTest, ACircleRadioButtonIsInsetInItsCentredSquare) {
  ap_test::WidgetForm form(ap_test::MakeWidgetForm(
      {"/FT /Btn /Ff 49152 /T (r) /Rect [0 0 20 10] /DA (0 g) /MK << /BG [1] /BC [0] >> "
       "/AP << /N << /On 6 0 R >> >>"},
      {ap_test::StreamObject("", "")}));
  ASSERT_TRUE(form.ok());
  form.widget(0)->ResetAppearance(nullptr, false);
  const CKL_FloatRect circle(6, 14, 1, 9);
  const std::string fill =
      Str(PWL_GetCircleFillAppStream(circle, CPWL_Color(PWL_COLORTYPE_GRAY, 1)));
  EXPECT_EQ(Normal(form.widget(0), "Off").rfind(fill, 0), 0u) << Normal(form.widget(0), "Off");
  // The pressed body is shaded by a quarter.
  const std::string down = StreamText(AP(form.widget(0))->GetDict("D")->GetStream("Off"));
  EXPECT_EQ(
      down.rfind(Str(PWL_GetCircleFillAppStream(circle, CPWL_Color(PWL_COLORTYPE_GRAY, 0.75f))), 0),
      0u)
      << down;
}

TEST_F(WidgetAppearanceTest, RadioOptionsNameTheOnStatesByIndex) {
  // One field whose kids are the widgets.
  const std::string pdf = ap_test::MakePdf({
      "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] /DA (/Helv 0 Tf 0 g) >> >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] /Annots [5 0 R 6 0 R] >>",
      "<< /FT /Btn /Ff 49152 /T (choice) /Opt [(first) (second)] /Kids [5 0 R 6 0 R] >>",
      "<< /Type /Annot /Subtype /Widget /P 3 0 R /Parent 4 0 R /Rect [0 0 20 20] "
      "/AP << /N << /first 7 0 R >> >> >>",
      "<< /Type /Annot /Subtype /Widget /P 3 0 R /Parent 4 0 R /Rect [30 0 50 20] "
      "/AP << /N << /second 7 0 R >> >> >>",
      ap_test::StreamObject("", ""),
  });
  ap_test::WidgetForm kids(pdf);
  ASSERT_TRUE(kids.ok());
  ASSERT_EQ(kids.count(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    kids.widget(i)->ResetAppearance(nullptr, false);
    CPDF_Dictionary* states = AP(kids.widget(i))->GetDict("N");
    ASSERT_NE(states, nullptr);
    EXPECT_NE(states->GetStream(i == 0 ? "0" : "1"), nullptr) << i;
    EXPECT_NE(states->GetStream("Off"), nullptr);
    EXPECT_EQ(Str(kids.widget(i)->GetAppearanceState()), "Off");
  }
}

TEST_F(WidgetAppearanceTest, ASignatureGetsOnlyANormalAppearanceWithPressedBorders) {
  ap_test::WidgetForm form(ap_test::MakeWidgetForm({
      "/FT /Sig /T (sig) /Rect [0 0 100 20] /MK << /BG [0.5] /BC [0] >> /BS << /S /I /W 1 >>",
  }));
  ASSERT_TRUE(form.ok());
  form.widget(0)->ResetAppearance(nullptr, false);
  CPDF_Dictionary* ap = AP(form.widget(0));
  EXPECT_EQ(ap->GetCount(), 1);
  const std::string text = StreamText(ap->GetStream("N"));
  EXPECT_EQ(text.rfind("q\n0.5 g\n0 0 100 20 re f\nQ\n", 0), 0u) << text;
  // Inset, pressed: black at the top left, white at the bottom right.
  const size_t black = text.find("0 g\n"), white = text.find("1 g\n");
  ASSERT_NE(black, std::string::npos) << text;
  ASSERT_NE(white, std::string::npos) << text;
}

}  // namespace
}  // namespace widget_appearance_test
