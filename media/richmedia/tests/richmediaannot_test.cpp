#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "media/richmedia/creader_richmediaannot.h"
#include "media/richmedia/richmedia_assets.h"
#include "media/richmedia/tests/richmedia_test_util.h"

namespace {

using richmediatest::MakePdf;
using richmediatest::RichMediaFile;

std::string Annot(const std::string& settings, const std::string& content = "") {
  return "<< /Type /Annot /Subtype /RichMedia /Rect [100 100 300 250] " + settings + " " + content +
         " >>";
}

std::string Activation(const std::string& body) {
  return "/RichMediaSettings << /Activation << " + body + " >> >>";
}

constexpr char kOneInstance[] = "/Instances [<< /Subtype /Flash >>]";

struct ConditionCase {
  const char* settings;
  int32_t activation;
  int32_t deactivation;
};

TEST(RichMediaAnnotTest, ConditionsReadEveryNameOfTheTable) {
  const ConditionCase cases[] = {
      {"/RichMediaSettings << /Activation << /Condition /XA >> >>", 0, 0},
      {"/RichMediaSettings << /Activation << >> >>", 0, 0},
      {"", 0, 0},
      {"/RichMediaSettings << /Activation << /Condition /PO >> >>", 1, 0},
      {"/RichMediaSettings << /Activation << /Condition /PV >> "
       "/Deactivation << /Condition /XD >> >>",
       2, 3},
      {"/RichMediaSettings << /Deactivation << /Condition /PC >> >>", 0, 4},
      {"/RichMediaSettings << /Deactivation << /Condition /PI >> >>", 0, 5},
      // Names are compared exactly; an unknown one starts and stops nothing.
      {"/RichMediaSettings << /Activation << /Condition /pv >> "
       "/Deactivation << /Condition /Never >> >>",
       -1, -1},
  };
  std::vector<std::string> annots;
  for (const ConditionCase& c : cases) annots.push_back(Annot(c.settings));
  RichMediaFile file(MakePdf(annots));
  ASSERT_TRUE(file.parser);
  ASSERT_EQ(file.annots.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].settings);
    EXPECT_EQ(file.annot(i)->GetActivationCondition(), cases[i].activation);
    EXPECT_EQ(file.annot(i)->GetDeactivationCondition(), cases[i].deactivation);
  }
}

struct ContentCase {
  const char* name;
  std::string annot;
  bool can_activate;
  const char* flash_vars;
  const char* main_asset;
};

TEST(RichMediaAnnotTest, ActivationFlashVarsAndMainAssetFollowTheConfigurations) {
  const std::string asset = "/Asset << /Type /Filespec /F (player.swf) >>";
  const ContentCase cases[] = {
      {"activation configuration",
       Annot(Activation("/Configuration << /Instances [<< " + asset + " >>] >>")), true, "",
       "player.swf"},
      {"empty activation configuration falls back to the content's",
       Annot(Activation("/Configuration << /Instances [] >>"),
             "/RichMediaContent << /Configurations [<< " + std::string(kOneInstance) + " >>] >>"),
       true, "", ""},
      {"first content configuration",
       Annot(Activation(""), "/RichMediaContent << /Configurations [<< /Instances [<< " + asset +
                                 " /Params << /FlashVars (a=1) >> >>] >>] >>"),
       true, "a=1", "player.swf"},
      {"only the first content configuration counts",
       Annot(Activation(""), "/RichMediaContent << /Configurations [<< >> << " +
                                 std::string(kOneInstance) + " >>] >>"),
       false, "", ""},
      {"no activation",
       Annot("/RichMediaSettings << >>",
             "/RichMediaContent << /Configurations [<< " + std::string(kOneInstance) + " >>] >>"),
       false, "", ""},
      {"video activation configuration",
       Annot(Activation("/Configuration << /Subtype /Video /Instances [<< /Params << "
                        "/FlashVars (src=clip.flv) >> >>] >>")),
       true, "src=clip.flv", ""},
      {"the content configuration replaces the video one",
       Annot(Activation("/Configuration << /Subtype /Video /Instances [<< /Params << "
                        "/FlashVars (src=clip.flv) >> >>] >>"),
             "/RichMediaContent << /Configurations [<< /Instances [<< /Params << "
             "/FlashVars (src=other.flv) >> >>] >>] >>"),
       true, "src=other.flv", ""},
      {"a Flash activation configuration gives no variables",
       Annot(Activation("/Configuration << /Subtype /Flash /Instances [<< /Params << "
                        "/FlashVars (x=1) >> >>] >>")),
       true, "", ""},
      {"two instances have no main asset and no variables",
       Annot(Activation("/Configuration << /Subtype /Video /Instances [<< " + asset +
                        " /Params << /FlashVars (x=1) >> >> << " + asset + " >>] >>")),
       true, "", ""},
      {"an asset that is not a file specification",
       Annot(Activation("/Configuration << /Instances [<< /Asset << /F (player.swf) >> >>] >>")),
       true, "", ""},
  };
  std::vector<std::string> annots;
  for (const ContentCase& c : cases) annots.push_back(c.annot);
  RichMediaFile file(MakePdf(annots));
  ASSERT_TRUE(file.parser);
  ASSERT_EQ(file.annots.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(file.annot(i)->CanActivate(), cases[i].can_activate);
    EXPECT_EQ(std::string(file.annot(i)->GetFlashVars()), cases[i].flash_vars);
    EXPECT_EQ(std::string(RichMedia_GetMainAssetName(*file.annot(i)).UTF8Encode()),
              cases[i].main_asset);
  }
}

TEST(RichMediaAnnotTest, WindowedPresentationAndItsSize) {
  RichMediaFile file(MakePdf(
      {Annot(Activation("/Presentation << /Style /Windowed /Window << /Width << /Default 320 >> "
                        "/Height << /Default 240 >> >> >>")),
       Annot(Activation("/Presentation << /Style /Embedded /Window << /Width 9 0 R "
                        "/Height << /Default 10 0 R >> >> >>")),
       Annot(Activation("/Presentation << /Window << /Width << /Max 5 >> >> >>")),
       Annot(Activation("")), Annot("")},
      {"<< /Default 400 >>", "300"}));
  ASSERT_TRUE(file.parser);
  struct {
    bool windowed;
    bool has_size;
    int32_t width;
    int32_t height;
  } const expected[] = {{true, true, 320, 240},
                        {false, true, 400, 300},
                        {false, true, -1, -1},
                        {false, false, -1, -1},
                        {false, false, -1, -1}};
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    int32_t width = -1;
    int32_t height = -1;
    EXPECT_EQ(file.annot(i)->IsWindowed(), expected[i].windowed);
    EXPECT_EQ(file.annot(i)->GetWindowSize(width, height), expected[i].has_size);
    EXPECT_EQ(width, expected[i].width);
    EXPECT_EQ(height, expected[i].height);
  }
}

}  // namespace
