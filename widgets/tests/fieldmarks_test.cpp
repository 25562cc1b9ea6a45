// Exact texts of the check-box, radio-button and drop-button writers.
#include <gtest/gtest.h>

#include <string>

#include "widgets/pwl_appstream.h"
#include "widgets/pwl_fieldmarks.h"

namespace fieldmarks_test {

namespace {

std::string S(const CKL_ByteString& text) {
  return std::string(static_cast<const char*>(text), text.GetLength());
}

const CKL_FloatRect kBox(0, 20, 0, 20);
const CPWL_Color kBlack(PWL_COLORTYPE_GRAY, 0);

TEST(FieldMarksTest, CheckAndCross) {
  const std::string check = S(PWL_GetCheckBoxAppStream(kBox, PWL_CHECKSTYLE_CHECK, kBlack));
  ASSERT_EQ(check.substr(0, 17), "q\n0 g\n5.6 10.4 m\n");
  int curves = 0;
  for (size_t at = check.find(" c\n"); at != std::string::npos; at = check.find(" c\n", at + 1))
    ++curves;
  EXPECT_EQ(curves, 8);
  EXPECT_EQ(check.substr(check.size() - 15), "5.6 10.4 c\nf\nQ\n");
  // The first curve pulls its control points towards the table points.
  EXPECT_NE(check.find("\n5.48954 9.95817 5.88954 7.3732 6 6.6 c\n"), std::string::npos) << check;
  EXPECT_EQ(S(PWL_GetCheckBoxAppStream(kBox, 17, kBlack)), check) << "unknown styles check";
  EXPECT_EQ(S(PWL_GetCheckBoxAppStream(kBox, PWL_CHECKSTYLE_CROSS, kBlack)),
            "q\n0 G\n0 20 m\n20 0 l\n0 0 m\n20 20 l\nS\nQ\n");
  // A transparent colour still writes the mark.
  EXPECT_EQ(S(PWL_GetCrossAppStream(kBox, CPWL_Color())),
            "q\n0 20 m\n20 0 l\n0 0 m\n20 20 l\nS\nQ\n");
}

TEST(FieldMarksTest, ScaledMarks) {
  EXPECT_EQ(S(PWL_GetCheckBoxAppStream(kBox, PWL_CHECKSTYLE_SQUARE, kBlack)),
            "q\n0 g\n3.33333 16.6667 m\n16.6667 16.6667 l\n16.6667 3.33333 l\n"
            "3.33333 3.33333 l\n3.33333 16.6667 l\nf\nQ\n");
  EXPECT_EQ(S(PWL_GetCheckBoxAppStream(kBox, PWL_CHECKSTYLE_DIAMOND, kBlack)),
            "q\n1 w\n0 g\n3.33333 10 m\n10 16.6667 l\n16.6667 10 l\n10 3.33333 l\n"
            "3.33333 10 l\nf\nQ\n");
  EXPECT_EQ(S(PWL_GetCheckBoxAppStream(kBox, PWL_CHECKSTYLE_CIRCLE, kBlack)),
            "q\n0 g\n" +
                S(PWL_GetEllipsePath(CKL_FloatRect(3.333333f, 16.666667f, 3.333333f, 16.666667f))) +
                "f\nQ\n");
  EXPECT_EQ(S(PWL_GetRadioButtonAppStream(kBox, PWL_CHECKSTYLE_CIRCLE, kBlack)),
            "q\n0 g\n" + S(PWL_GetEllipsePath(CKL_FloatRect(5, 15, 5, 15))) + "f\nQ\n");
  // The star: radius from the height, top point R above the centre.
  const std::string star = S(PWL_GetStarPath(kBox));
  EXPECT_EQ(star.substr(0, 18), "20.5146 13.4164 m\n") << star;
  EXPECT_NE(star.find("\n10 21.0557 l\n"), std::string::npos) << star;
  // Marks go into the centred square of a wide rectangle.
  EXPECT_EQ(
      S(PWL_GetRadioButtonAppStream(CKL_FloatRect(0, 40, 0, 20), PWL_CHECKSTYLE_CROSS, kBlack)),
      "q\n0 G\n10 20 m\n30 0 l\n10 0 m\n30 20 l\nS\nQ\n");
}

TEST(FieldMarksTest, DropButton) {
  EXPECT_EQ(S(PWL_GetDropButtonAppStream(CKL_FloatRect(5, 5, 0, 20))), "");
  const std::string narrow = S(PWL_GetDropButtonAppStream(CKL_FloatRect(0, 6, 0, 20)));
  EXPECT_EQ(narrow.substr(0, 36), "q\n0.862745 0.862745 0.862745 rg\n0 0 ");
  EXPECT_EQ(narrow.find(" l f\nQ\n", narrow.size() - 8), std::string::npos);
  EXPECT_EQ(narrow.find(" 0 g\n"), std::string::npos);
  EXPECT_EQ(S(PWL_GetDropButtonAppStream(CKL_FloatRect(0, 6.00005f, 0, 20))).find(" 0 g\n"),
            std::string::npos);
  const std::string wide = S(PWL_GetDropButtonAppStream(CKL_FloatRect(0, 6.001f, 0, 20)));
  EXPECT_NE(wide.find("q\n 0 g\n0.0005 11.5 m\n6.0005 11.5 l\n3.0005 8.5 l\n0.0005 11.5 l f\nQ\n"),
            std::string::npos)
      << wide;
  EXPECT_NE(wide.find("q\nq\n1 g\n1 1 m\n"), std::string::npos) << "the beveled border";
}

}  // namespace

}  // namespace fieldmarks_test
