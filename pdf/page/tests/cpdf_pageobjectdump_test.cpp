// The page object dump: the description of each object kind, marked
// content, clips and transparency, forms nested in forms, long paths and
// document text written as it stands.
#include "pdf/page/cpdf_pageobjectdump.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "pdf/document/cpdf_object.h"
#include "pdf/page/cpdf_color.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/cpdf_pageobjectlist.h"
#include "pdf/page/cpdf_pathobject.h"
#include "pdf/page/tests/page_test_util.h"

namespace pageobjectdump_test {
namespace {

using page_test::TestDocument;

std::string Obj(int number, const std::string& body) {
  return std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
}

std::string StreamObj(int number, const std::string& dict, const std::string& data) {
  return std::to_string(number) + " 0 obj\n<< " + dict + " /Length " + std::to_string(data.size()) +
         " >>\nstream\n" + data + "\nendstream\nendobj\n";
}

class PageObjectDumpTest : public page_test::PageDataSuite {
 protected:
  // The description of a page (object 1) whose content is given, with
  // more objects from 3 on.
  std::string Describe(const std::string& content, const std::string& resources = "<< >>",
                       const std::vector<std::string>& more = {}) {
    TestDocument doc;
    std::vector<std::string> objects = {
        Obj(1, "<< /Type /Page /MediaBox [0 0 200 200] /Contents 2 0 R /Resources " + resources +
                   " >>"),
        StreamObj(2, "", content)};
    objects.insert(objects.end(), more.begin(), more.end());
    doc.Add(objects);
    CPDF_Page page;
    page.Bind(doc.get(), doc.Object(1)->AsDictionary(), false);
    page.ParseAll(nullptr);
    std::string out;
    PDF_DescribePageObjects(out, page);
    return out;
  }
};

TEST_F(PageObjectDumpTest, PathWithPointsColoursAndStates) {
  const std::string text = Describe(
      "q 1 0 0 RG 0 0 1 rg 2 w /GS0 gs 0 0 100 100 re W n 10 20 m 30 40 l 50 60 70 80 90 100 c h B "
      "Q",
      "<< /ExtGState << /GS0 << /ca 0.5 /BM /Multiply >> >> >>");
  // "h" closes with a line back to the start; the box takes in the stroke.
  EXPECT_EQ(text,
            "Path object #0 (Not marked):\n"
            "Number of points: 6.\n"
            "Matrix: [1.000000, 0.000000, 0.000000, 1.000000, 0.000000, 0.000000]\n"
            "Box:  {7.171573, 17.171574} - {92.828430, 102.828430}; Line Width: 2.000000\n"
            "Fill color (YES): 0, 0, 255; Stroke color (YES): 255, 0, 0.\n"
            "    Move To: {10, 20}\n"
            "    Line To: {30, 40}\n"
            "    Bezier To: {50, 60}\n"
            "    Bezier To: {70, 80}\n"
            "    Bezier To: {90, 100}\n"
            "    Line To and Close: {10, 20}\n"
            "Clipped. {0.000000, 0.000000} - {100.000000, 100.000000} \n"
            "Blend Mode: Multiply Fill Alpha: 0.5 \n");
}

TEST_F(PageObjectDumpTest, LongPathsListNoPoints) {
  std::string content = "0 0 m\n";
  for (int i = 1; i < 801; ++i)
    content += std::to_string(i % 100) + " " + std::to_string(i / 100) + " l\n";
  content += "S";
  const std::string text = Describe(content);
  EXPECT_NE(text.find("Number of points: 801.\n"), std::string::npos);
  EXPECT_EQ(text.find("Line To:"), std::string::npos);
  const std::string shorter = Describe("0 0 m 1 1 l S");
  EXPECT_NE(shorter.find("    Line To: {1, 1}\n"), std::string::npos);
}

TEST_F(PageObjectDumpTest, TextWithMarksAndPercentSigns) {
  const std::string text =
      Describe("/Span << /MCID 3 >> BDC BT /F1 12 Tf 2 Tc 100 200 Td [(50%) -120 (%s%n)] TJ ET EMC",
               "<< /Font << /F1 3 0 R >> >>",
               {Obj(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")});
  EXPECT_EQ(text.substr(0, text.find("Origin")),
            "Text object #0 (Marked (MCID: 3): Span; ): \n"
            "Number of chars: 7 (2 segments); Char space: 2.000000; Word space: 0.000000\n"
            "Font: Obj#3, Helvetica (Type1, Not embedded), mode: 0, size: 12.000000\n");
  EXPECT_NE(text.find("Color: 0, 0, 0\nMatrix: [1.000000 0.000000 0.000000 1.000000]\n"
                      "Text: 50%%s%n\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Origin: {100.000000, 200.000000}, Box: {"), std::string::npos) << text;
}

TEST_F(PageObjectDumpTest, FormsNestWithBraces) {
  const std::string text = Describe(
      "/Fm0 Do 0 g 1 1 2 2 re f", "<< /XObject << /Fm0 3 0 R >> >>",
      {StreamObj(3,
                 "/Type /XObject /Subtype /Form /BBox [0 0 50 50] /Group << /S /Transparency /I "
                 "true >> /Resources << /XObject << /Fm1 4 0 R >> >>",
                 "/Fm1 Do"),
       StreamObj(4, "/Type /XObject /Subtype /Form /BBox [0 0 20 20]", "5 5 10 10 re f")});
  const std::string open(63, '{'), close(63, '}');
  const std::string expected_start =
      "Form Object #0 (Not marked):\nBox: {0.000000, 0.000000} - {50.000000, 50.000000}\n"
      "1 objects inside.\nTransparency: Yes, Isolated: Yes, Knockout: No\n" +
      open +
      "\nForm Object #0 (Not marked):\nBox: {0.000000, 0.000000} - {20.000000, 20.000000}\n"
      "1 objects inside.\nTransparency: No, Isolated: No, Knockout: No\n" +
      open + "\nPath object #0 (Not marked):\n";
  EXPECT_EQ(text.substr(0, expected_start.size()), expected_start) << text;
  EXPECT_NE(text.find(close + "\n" + close + "\nPath object #1 (Not marked):"), std::string::npos)
      << text;
}

TEST_F(PageObjectDumpTest, ImagesShadingsAndEmptySlots) {
  const std::string text = Describe(
      "q 20 0 0 10 5 5 cm /Im0 Do Q /Sh0 sh",
      "<< /XObject << /Im0 3 0 R >> /Shading << /Sh0 4 0 R >> >>",
      {StreamObj(3,
                 "/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceGray "
                 "/BitsPerComponent 8",
                 "\x10\x20"),
       Obj(4,
           "<< /ShadingType 2 /ColorSpace /DeviceGray /Coords [0 0 1 0] /Function << "
           "/FunctionType 2 /Domain [0 1] /N 1 /C0 [0] /C1 [1] >> >>")});
  EXPECT_NE(text.find("Image object #0 (Not marked):\nBox: {5.000000, 5.000000} - {25.000000, "
                      "15.000000}\nMatrix: {20.000000, 0.000000} - {0.000000, 10.000000}.\n"
                      "Object Number: 3. Pixels: 2 x 1\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Shading object #1 (Not marked):\nBox: "), std::string::npos) << text;

  // An emptied slot is skipped: the objects after it keep counting on.
  TestDocument doc;
  doc.Add({Obj(1, "<< /Type /Page /MediaBox [0 0 200 200] /Contents 2 0 R >>"),
           StreamObj(2, "", "0 0 1 1 re f 2 2 1 1 re f 4 4 1 1 re f")});
  CPDF_Page page;
  page.Bind(doc.get(), doc.Object(1)->AsDictionary(), false);
  page.ParseAll(nullptr);
  KL_POSITION position = page.GetFirstObjectPosition();
  page.GetNextObject(position);
  page.ReplaceAt(position, nullptr);
  std::string out;
  PDF_DescribePageObjects(out, page);
  EXPECT_NE(out.find("Path object #1 (Not marked):\nNumber of points: 5.\nMatrix: [1.000000, "
                     "0.000000, 0.000000, 1.000000, 0.000000, 0.000000]\nBox:  {4.000000"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("Path object #2"), std::string::npos);

  const std::string path = testing::TempDir() + "/pageobjectdump.txt";
  ASSERT_TRUE(page.DumpToFile(path.c_str()));
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), out);
  EXPECT_FALSE(page.DumpToFile("/nonexistent-dir/x/dump.txt"));
}

TEST_F(PageObjectDumpTest, Colours) {
  std::string out;
  CPDF_Color none;
  PDF_DescribeColor(out, none);
  EXPECT_EQ(out, "No color");
}

}  // namespace
}  // namespace pageobjectdump_test
