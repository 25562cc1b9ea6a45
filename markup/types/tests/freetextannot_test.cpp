// The free text object: intents, "DA" font, colours and spacing, the
// callout line and "RD" margins, the text box and minimum sizes, the
// callout transform and moves between pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/objects/document/creader_page.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/types/freetext/creader_freetextannot.h"
#include "markup/types/tests/freetext_test_support.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"

namespace freetextannot_test {
namespace {

using freetexttest::FreeTextSetup;
using freetexttest::PageSpec;
using freetexttest::Str;

struct ObjectCase {
  const char* name;
  std::string dict;
  int intent;
  const char* tool;
  const char* font;
  float size;
  uint32_t text_color;
  uint32_t border_color;
  int horz_scale;
  float char_space;
  float leading;
};

TEST(FreeTextObject, IntentFontColoursAndSpacingFromTheDictionary) {
  const std::vector<ObjectCase> cases = {
      {"no IT, no DA", "/Rect [0 0 100 50]", kFreeTextBox, "TextBox", "", 0, 0xFF0000, 0x0000FF,
       100, 0, 0},
      {"wrong case", "/IT /FreeTextTYPEWRITER", kFreeTextBox, "TextBox", "", 0, 0xFF0000, 0x0000FF,
       100, 0, 0},
      {"typewriter", "/IT /FreeTextTypewriter", kFreeTextTypewriter, "TypeWriter", "", 0, 0xFF0000,
       0x0000FF, 100, 0, 0},
      {"callout", "/IT /FreeTextCallout", kFreeTextCallout, "CallOut", "", 0, 0xFF0000, 0x0000FF,
       100, 0, 0},
      {"fill only", "/DA (/Helv 12 Tf 0 1 0 rg)", kFreeTextBox, "TextBox", "Helv", 12, 0x00FF00,
       0x0000FF, 100, 0, 0},
      {"both colours and spacing", "/DA (/Cour 9 Tf 1 g 0 0 1 RG 87.9 Tz 1.5 Tc 11 Tl)",
       kFreeTextBox, "TextBox", "Cour", 9, 0xFFFFFF, 0xFF0000, 87, 1.5f, 11},
      {"empty DA", "/DA ()", kFreeTextBox, "TextBox", "", 0, 0xFF0000, 0x0000FF, 100, 0, 0},
  };
  std::vector<std::string> annots;
  for (const ObjectCase& c : cases) annots.push_back("/Subtype /FreeText " + c.dict);
  FreeTextSetup setup({PageSpec{0, annots}});
  ASSERT_TRUE(setup.page);
  for (size_t i = 0; i < cases.size(); ++i) {
    const ObjectCase& c = cases[i];
    SCOPED_TRACE(c.name);
    auto annot = setup.Make(static_cast<int>(i));
    ASSERT_TRUE(annot);
    EXPECT_EQ(annot->GetIntentCode(), c.intent);
    EXPECT_EQ(Reader_GetFreeTextIntent(setup.Dict(static_cast<int>(i))), c.intent);
    EXPECT_EQ(Str(annot->GetToolName()), c.tool);
    EXPECT_EQ(Str(annot->GetSubtype()), "FreeText");
    EXPECT_EQ(Str(annot->GetFontName()), c.font);
    EXPECT_FLOAT_EQ(annot->GetFontSize(), c.size);
    EXPECT_EQ(annot->GetTextColor(), c.text_color);
    EXPECT_EQ(annot->GetBorderColor(), c.border_color);
    EXPECT_EQ(annot->GetHorzScale(), c.horz_scale);
    EXPECT_FLOAT_EQ(annot->GetCharSpace(), c.char_space);
    EXPECT_FLOAT_EQ(annot->GetLineLeading(), c.leading);
    const int expected_mask = c.intent == kFreeTextTypewriter ? 2048
                              : c.intent == kFreeTextCallout  ? 10951
                                                              : 10439;
    EXPECT_EQ(annot->GetPropertyMask(), expected_mask);
    EXPECT_EQ(annot->GetPropertyMask2(), 99);
    EXPECT_EQ(annot->CanEditText(), 0);
  }
}

TEST(FreeTextObject, IntentIsReadOnEveryCall) {
  FreeTextSetup setup({PageSpec{0, {"/Subtype /FreeText /Rect [0 0 10 10]"}}});
  auto annot = setup.Make(0);
  ASSERT_TRUE(annot);
  EXPECT_EQ(annot->GetIntentCode(), kFreeTextBox);
  setup.Dict(0)->PutName("IT", "FreeTextCallout");
  EXPECT_EQ(annot->GetIntentCode(), kFreeTextCallout);
  EXPECT_FALSE(annot->HasKelstTag());
  setup.Dict(0)->PutInteger("KelstTag", 1);
  EXPECT_TRUE(annot->HasKelstTag());
}

TEST(FreeTextObject, SettersRewriteTheDefaultAppearance) {
  FreeTextSetup setup(
      {PageSpec{0, {"/Subtype /FreeText /DA (0 0 1 rg /Cour 12 Tf 2 Tc)", "/Subtype /FreeText"}}});
  auto annot = setup.Make(0);
  ASSERT_TRUE(annot);
  annot->SetFont("Helv", 10);
  EXPECT_EQ(Str(setup.Dict(0)->GetString("DA")), "0 0 1 rg /Helv 10 Tf 2 Tc");
  annot->SetFont("", 20);  // an empty name changes nothing
  EXPECT_EQ(Str(setup.Dict(0)->GetString("DA")), "0 0 1 rg /Helv 10 Tf 2 Tc");
  annot->SetTextColor(0x0000FF);
  annot->SetBorderColor(0x00FF00);
  EXPECT_EQ(annot->GetTextColor(), 0x0000FFu);
  EXPECT_EQ(annot->GetBorderColor(), 0x00FF00u);
  annot->SetHorzScale(80);
  annot->SetCharSpace(0.5f);
  annot->SetLineLeading(14);
  EXPECT_EQ(annot->GetHorzScale(), 80);
  EXPECT_FLOAT_EQ(annot->GetCharSpace(), 0.5f);
  EXPECT_FLOAT_EQ(annot->GetLineLeading(), 14);
  EXPECT_EQ(Str(annot->GetFontName()), "Helv");

  auto bare = setup.Make(1);
  ASSERT_TRUE(bare);
  bare->SetFont("Helv", 9);
  EXPECT_EQ(Str(bare->GetFontName()), "Helv");
  EXPECT_FLOAT_EQ(bare->GetFontSize(), 9);
  uint32_t fill = 0;
  EXPECT_FALSE(bare->GetFillColor(fill));
  bare->SetFillColor(0x336699);
  EXPECT_TRUE(bare->GetFillColor(fill));
  EXPECT_EQ(fill, 0x336699u);
  bare->RemoveFillColor();
  EXPECT_FALSE(bare->GetFillColor(fill));
  EXPECT_EQ(bare->GetQuadding(), 0);
  bare->SetQuadding(2);
  EXPECT_EQ(bare->GetQuadding(), 2);
}

struct CalloutCase {
  const char* cl;
  float start_x, start_y, knee_x, knee_y, end_x, end_y;
  bool knee;
};

TEST(FreeTextObject, CalloutLineByNumberCount) {
  const std::vector<CalloutCase> cases = {
      {"", 0, 0, 0, 0, 0, 0, false},
      {"/CL [1 2]", 1, 2, 0, 0, 0, 0, false},
      {"/CL [1 2 3 4]", 1, 2, 0, 0, 3, 4, false},
      {"/CL [1 2 3 4 5]", 1, 2, 0, 0, 0, 0, false},
      {"/CL [1 2 3 4 5 6]", 1, 2, 3, 4, 5, 6, true},
      {"/CL [1 2 3 4 5 6 7]", 1, 2, 0, 0, 0, 0, false},
  };
  std::vector<std::string> annots;
  for (const CalloutCase& c : cases)
    annots.push_back(std::string("/Subtype /FreeText /IT /FreeTextCallout ") + c.cl);
  FreeTextSetup setup({PageSpec{0, annots}});
  for (size_t i = 0; i < cases.size(); ++i) {
    const CalloutCase& c = cases[i];
    SCOPED_TRACE(c.cl);
    auto annot = setup.Make(static_cast<int>(i));
    ASSERT_TRUE(annot);
    EXPECT_FLOAT_EQ(annot->GetCalloutStart().x, c.start_x);
    EXPECT_FLOAT_EQ(annot->GetCalloutStart().y, c.start_y);
    EXPECT_FLOAT_EQ(annot->GetCalloutKnee().x, c.knee_x);
    EXPECT_FLOAT_EQ(annot->GetCalloutKnee().y, c.knee_y);
    EXPECT_FLOAT_EQ(annot->GetCalloutEnd().x, c.end_x);
    EXPECT_FLOAT_EQ(annot->GetCalloutEnd().y, c.end_y);
    EXPECT_EQ(annot->HasCalloutKnee(), c.knee);
  }
  auto annot = setup.Make(0);
  annot->SetCalloutLine({1, 2}, {3, 4}, {5, 6});
  EXPECT_TRUE(annot->HasCalloutKnee());
  annot->SetCalloutLine({7, 8}, {9, 10});
  EXPECT_FALSE(annot->HasCalloutKnee());
  EXPECT_EQ(setup.Dict(0)->GetArray("CL")->GetCount(), 4);
  EXPECT_FLOAT_EQ(annot->GetCalloutEnd().x, 9);
}

TEST(FreeTextObject, MarginsReadOnlyFromFourNumbersInWriterOrder) {
  FreeTextSetup setup(
      {PageSpec{0,
                {"/Subtype /FreeText /RD [1 2 3 4]", "/Subtype /FreeText /RD [1 2 3]",
                 "/Subtype /FreeText /RD [1 (a) 3 4]", "/Subtype /FreeText"}}});
  auto four = setup.Make(0);
  EXPECT_TRUE(four->HasRD());
  const CReader_FreeTextMargins rd = four->GetRD();
  EXPECT_EQ(rd.left, 1);
  EXPECT_EQ(rd.bottom, 2);
  EXPECT_EQ(rd.right, 3);
  EXPECT_EQ(rd.top, 4);
  for (int i : {1, 2, 3}) {
    auto other = setup.Make(i);
    EXPECT_FALSE(other->HasRD()) << i;
    EXPECT_EQ(other->GetRD().left, 0) << i;
  }
  auto none = setup.Make(3);
  none->SetRD({5, 6, 7, 8});
  CPDF_Array* written = setup.Dict(3)->GetArray("RD");
  ASSERT_TRUE(written);
  EXPECT_EQ(written->GetNumber(0), 5);  // left
  EXPECT_EQ(written->GetNumber(1), 6);  // bottom
  EXPECT_EQ(written->GetNumber(2), 7);  // right
  EXPECT_EQ(written->GetNumber(3), 8);  // top
  EXPECT_EQ(none->GetRD().top, 8);
}

struct BoxCase {
  const char* name;
  std::string dict;
  CKL_FloatRect box;
  float min_width, min_height;
  float spacing_width, spacing_height;
  int uses_inner;
};

TEST(FreeTextObject, TextBoxSpacingAndMinimumSizes) {
  const char* cloudy = " /BE << /S /C /I 1 >>";
  const std::vector<BoxCase> cases = {
      {"plain box w1", "/Rect [0 0 100 50]", {1, 99, 1, 49}, 4, 14, 2, 12, 0},
      {"typewriter",
       "/IT /FreeTextTypewriter /Rect [0 0 100 50]",
       {0, 100, 0, 50},
       2,
       12,
       2,
       12,
       0},
      {"cloudy box",
       std::string("/Rect [0 0 100 50] /RD [5 6 7 8]") + cloudy,
       {5, 93, 6, 42},
       13,
       24,
       1,
       10,
       1},
      {"callout w2",
       "/IT /FreeTextCallout /BS << /W 2 >> /Rect [0 0 100 50] /RD [10 0 0 0]",
       {12, 98, 2, 48},
       8,
       18,
       4,
       14,
       1},
      {"narrow box w2", "/BS << /W 2 >> /Rect [0 0 3 50]", {1.5f, 1.5f, 2, 48}, 8, 18, 4, 14, 0},
      {"rotate 90", "/Rotate 90 /Rect [0 0 100 50]", {1, 99, 1, 49}, 14, 4, 12, 2, 0},
      {"rotate -90", "/Rotate -90 /Rect [0 0 100 50]", {1, 99, 1, 49}, 3, 3, 1, 1, 0},
      {"cloudy rotate 270",
       std::string("/Rotate 270 /Rect [0 0 100 50] /RD [5 6 7 8]") + cloudy,
       {5, 93, 6, 42},
       24,
       13,
       10,
       1,
       1},
  };
  std::vector<std::string> annots;
  for (const BoxCase& c : cases) annots.push_back("/Subtype /FreeText " + c.dict);
  FreeTextSetup setup({PageSpec{0, annots}});
  for (size_t i = 0; i < cases.size(); ++i) {
    const BoxCase& c = cases[i];
    SCOPED_TRACE(c.name);
    auto annot = setup.Make(static_cast<int>(i));
    ASSERT_TRUE(annot);
    const CKL_FloatRect box = annot->GetTextBoxRect();
    EXPECT_FLOAT_EQ(box.left, c.box.left);
    EXPECT_FLOAT_EQ(box.right, c.box.right);
    EXPECT_FLOAT_EQ(box.bottom, c.box.bottom);
    EXPECT_FLOAT_EQ(box.top, c.box.top);
    EXPECT_FLOAT_EQ(annot->GetSizeBoundX(), c.min_width);
    EXPECT_FLOAT_EQ(annot->GetSizeBoundY(), c.min_height);
    EXPECT_FLOAT_EQ(annot->GetExtraWidth(), c.spacing_width);
    EXPECT_FLOAT_EQ(annot->GetExtraHeight(), c.spacing_height);
    EXPECT_EQ(annot->QueryFlag(), c.uses_inner);
  }
  auto callout = setup.Make(3);
  EXPECT_FLOAT_EQ(callout->GetCalloutMargin(), 14);
  const CKL_FloatRect inner = callout->GetAnnotRect();
  EXPECT_FLOAT_EQ(inner.left, 10);
  EXPECT_FLOAT_EQ(inner.right, 100);
}

TEST(FreeTextObject, CalloutTransformKeepsMarginsOnlyForTranslations) {
  FreeTextSetup setup(
      {PageSpec{0,
                {"/Subtype /FreeText /IT /FreeTextCallout /Rect [0 0 100 50] /RD [10 2 3 4] "
                 "/CL [200 200 150 25 100 25]",
                 "/Subtype /FreeText /Rect [0 0 100 50] /CL [1 2 3 4]"}}});
  auto annot = setup.Make(0);
  ASSERT_TRUE(annot);
  annot->TransformCallout(CKL_Matrix(1, 0, 0, 1, 10, 20), CKL_FloatRect(0, 100, 0, 50),
                          CKL_FloatRect(10, 110, 20, 70));
  EXPECT_FLOAT_EQ(annot->GetCalloutStart().x, 210);
  EXPECT_FLOAT_EQ(annot->GetCalloutStart().y, 220);
  EXPECT_FLOAT_EQ(annot->GetCalloutKnee().x, 160);
  EXPECT_FLOAT_EQ(annot->GetCalloutEnd().y, 45);
  EXPECT_FLOAT_EQ(annot->GetRD().left, 10);
  EXPECT_FLOAT_EQ(annot->GetRD().top, 4);

  // A quarter turn about the origin: the old text box (10..97, 2..46)
  // becomes (-46..-2, 10..97); the new rectangle holds it with margins.
  annot->TransformCallout(CKL_Matrix(0, 1, -1, 0, 0, 0), CKL_FloatRect(0, 100, 0, 50),
                          CKL_FloatRect(-50, 0, 0, 100));
  const CReader_FreeTextMargins rd = annot->GetRD();
  EXPECT_FLOAT_EQ(rd.left, 4);
  EXPECT_FLOAT_EQ(rd.right, 2);
  EXPECT_FLOAT_EQ(rd.bottom, 10);
  EXPECT_FLOAT_EQ(rd.top, 3);
  EXPECT_FLOAT_EQ(annot->GetCalloutStart().x, -220);
  EXPECT_FLOAT_EQ(annot->GetCalloutStart().y, 210);
  EXPECT_TRUE(annot->HasCalloutKnee());

  // Other intents are left alone.
  auto box = setup.Make(1);
  box->TransformCallout(CKL_Matrix(1, 0, 0, 1, 10, 20), CKL_FloatRect(0, 100, 0, 50),
                        CKL_FloatRect(10, 110, 20, 70));
  EXPECT_FLOAT_EQ(setup.Dict(1)->GetArray("CL")->GetNumber(0), 1);
}

TEST(FreeTextObject, MoveToPageTurnsTextAndTakesThePopupAlong) {
  FreeTextSetup setup({PageSpec{0,
                                {"/Subtype /FreeText /Rect [100 100 200 150] /Rotate 270 "
                                 "/Popup 7 0 R /Contents (moved)",
                                 "/Subtype /Popup /Rect [300 300 400 400] /Parent 6 0 R"}},
                       PageSpec{90, {}}});
  ASSERT_TRUE(setup.page);
  CReader_Page* second = setup.Page(1);
  ASSERT_TRUE(second);
  auto annot = setup.Make(0);
  ASSERT_TRUE(annot);
  CPDF_Dictionary* popup_dict = setup.Dict(1);
  annot->CreatePopupPart(popup_dict);
  ASSERT_TRUE(annot->GetPopupPart());
  EXPECT_EQ(annot->GetPopupPart()->GetPopupDict(), popup_dict);
  annot->MoveToPage(setup.page, second);
  EXPECT_EQ(annot->GetRotate(), 0);  // 270 + 90 - 0
  EXPECT_EQ(annot->GetOwnerPage(), second);
  CReader_MarkupPopup* part = annot->GetPopupPart();
  ASSERT_TRUE(part);
  EXPECT_EQ(part->GetPopupDict(), popup_dict);
  EXPECT_EQ(part->GetPage(), second);
  // And back: 0 + 0 - 90 + 360.
  annot->MoveToPage(second, setup.page);
  EXPECT_EQ(annot->GetRotate(), 270);
}

// A file may give two comments one popup, its "Parent" naming the one that
// owns it. A free text moved to another page took such a popup along, away
// from its owner; it stays on its page, and the free text keeps naming it.
TEST(FreeTextObject, MoveToPageLeavesAPopupAnotherCommentOwns) {
  FreeTextSetup setup({PageSpec{0,
                                {"/Subtype /FreeText /Rect [100 100 200 150] /Popup 6 0 R",
                                 "/Subtype /Popup /Rect [300 300 400 400] /Parent 7 0 R",
                                 "/Subtype /Text /Rect [10 10 30 30] /Popup 6 0 R"}},
                       PageSpec{0, {}}});
  ASSERT_TRUE(setup.page);
  CReader_Page* second = setup.Page(1);
  ASSERT_TRUE(second);
  auto annot = setup.Make(0);
  ASSERT_TRUE(annot);
  CPDF_Dictionary* popup_dict = setup.Dict(1);
  ASSERT_EQ(popup_dict->GetDict("Parent"), setup.Dict(2));
  annot->CreatePopupPart(popup_dict);
  CPDF_Dictionary* popup_page = popup_dict->GetDict("P");
  for (CReader_Page* to : {second, setup.page}) {
    annot->MoveToPage(annot->GetOwnerPage(), to);
    EXPECT_EQ(setup.Dict(1), popup_dict);
    EXPECT_EQ(setup.Dict(0, 1), nullptr);
    EXPECT_EQ(popup_dict->GetDict("P"), popup_page);
    EXPECT_EQ(setup.Dict(0)->GetDict("Popup"), popup_dict);
    ASSERT_TRUE(annot->GetPopupPart());
    EXPECT_EQ(annot->GetPopupPart()->GetPopupDict(), popup_dict);
    EXPECT_EQ(annot->GetPopupPart()->GetPage(), to);
  }
}

}  // namespace
}  // namespace freetextannot_test
