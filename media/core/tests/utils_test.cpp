// The Sound icon contents, grip squares and the small comparisons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/core/media_geometry.h"
#include "media/core/media_icons.h"

namespace media_core_test {
namespace {

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(SoundIcons, ColourPrefixAndFixedTexts) {
  const std::string speaker(Media_SoundIconContent(0x000000FF, 2));
  EXPECT_EQ(speaker.substr(0, 26), "1.000 0.000 0.000  rg 0 G ");
  EXPECT_TRUE(EndsWith(speaker, "0.2 w 0 j  5.19 10.737 m 5.19 5.757 l S"));
  const std::string ear(Media_SoundIconContent(0x00FF8000, 0));
  EXPECT_EQ(ear.substr(0, 18), "0.000 0.502 1.000 ");
  EXPECT_NE(ear.find("1.794 c  \t\t\t\t\t5.23 0.108"), std::string::npos);
  EXPECT_TRUE(EndsWith(ear, "4.375 1.987 4.32 2.043 4.333 2.167 c S"));
  // The microphone draws twice in the colour: its body filled, its stand
  // stroked.
  const std::string mic(Media_SoundIconContent(0x00336699, 1));
  const std::string prefix = "0.600 0.400 0.200 ";
  EXPECT_EQ(mic.substr(0, prefix.size() + 12), prefix + " rg  0 i \t\t\t");
  const size_t again = mic.find(prefix + " RG 4.737 13.12 m");
  ASSERT_NE(again, std::string::npos);
  EXPECT_EQ(mic.substr(again - 5, 5), "h  f ");
  EXPECT_TRUE(EndsWith(mic, "3.719 3.594 l 1.871 3.692 l S"));
  EXPECT_EQ(std::string(Media_SoundIconContent(0, 3)), "");
  EXPECT_EQ(std::string(Media_SoundIconContent(0, -1)), "");
}

TEST(MediaGeometry, GripsComparisonsAndArrays) {
  std::vector<KL_RECT> grips;
  Media_MakeGrips(KL_RECT{0, 0, 11, 11}, grips);
  ASSERT_EQ(grips.size(), 8u);
  const int centres[8][2] = {{0, 0}, {5, 0}, {11, 0}, {11, 5}, {11, 11}, {5, 11}, {0, 11}, {0, 5}};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(grips[i].left, centres[i][0] - 3) << i;
    EXPECT_EQ(grips[i].top, centres[i][1] - 3) << i;
    EXPECT_EQ(grips[i].right, centres[i][0] + 3) << i;
    EXPECT_EQ(grips[i].bottom, centres[i][1] + 3) << i;
  }
  grips.clear();
  Media_MakeGrips(KL_RECT{-11, -11, 0, 0}, grips);
  EXPECT_EQ(grips[1].left, -5 - 3);  // truncated towards zero

  EXPECT_EQ(Media_FloatsNear(1.0f, 1.5f), 1);
  EXPECT_EQ(Media_FloatsNear(1.0f, 0.5f), 1);
  EXPECT_EQ(Media_FloatsNear(1.0f, 1.51f), 0);
  EXPECT_EQ(Media_FloatsNear(1.0f, 0.49f), 0);

  CKL_WideStringArray a, b;
  EXPECT_EQ(Media_EqualStringArrays(a, b), 1);
  a.Add(u"x");
  EXPECT_EQ(Media_EqualStringArrays(a, b), 0);
  b.Add(u"X");
  EXPECT_EQ(Media_EqualStringArrays(a, b), 0);
  b[0] = u"x";
  EXPECT_EQ(Media_EqualStringArrays(a, b), 1);
}

}  // namespace
}  // namespace media_core_test
