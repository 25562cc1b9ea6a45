// Generated widget appearances against peer readers: widgets_peers.py runs
// pdfprobe appearances and fill over pikepdf forms and checks the results
// with qpdf, pdftotext and pdftoppm; here a Japanese multiline field is
// built under code page 932 and read back the same way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "base/ckl_widestring.h"
#include "base/kl_encoding.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/tests/pdf_test_util.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_formcontrol.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "pdf/interactive/tests/widget_test_util.h"

namespace widgets_tools_test {
namespace {

using interactive_test::OpenedPdf;

// Asked once per program: a Python start with these modules costs a
// good part of a second of CPU time.
bool HavePeers() {
  static const bool have = std::system(PAGORY_PYTHON " -c 'import pikepdf' 2>/dev/null") == 0 &&
                           pdf_test::HaveQpdf() &&
                           std::system("command -v pdftoppm >/dev/null 2>&1") == 0 &&
                           std::system("command -v pdftotext >/dev/null 2>&1") == 0;
  return have;
}

TEST(WidgetsTools, AppearancesAndFillAgreeWithPeers) {
  if (!HavePeers()) GTEST_SKIP() << "python3-pikepdf, qpdf or poppler-utils missing";
  pdf_test::TempDir dir("widgets");
  int status = -1;
  const std::string out = pdf_test::RunTool(
      PAGORY_PYTHON " " PAGORY_TEST_DATA "/../widgets_peers.py " PAGORY_BIN_DIR "/pdfprobe " +
          dir.path().string() + " 2>&1",
      &status);
  EXPECT_EQ(status, 0) << out;
}

class WidgetsCjkTest : public widget_test::WidgetSuite {};

TEST_F(WidgetsCjkTest, JapaneseTextUsesTheJapaneseFormFont) {
  if (!HavePeers()) GTEST_SKIP() << "python3-pikepdf, qpdf or poppler-utils missing";
  ASSERT_TRUE(KL_SetSystemCodePage(932));
  std::u16string japanese;
  const std::u16string sample = u"日本語の文章を表示します。漢字とかなを折り返して確かめる";
  while (japanese.size() < 300) japanese += sample;
  japanese.resize(300);
  const std::u16string value = japanese + u"\r\nMixed 日本語 and English テキスト";
  // The value as a UTF-16BE text string in the object text.
  std::string hex = "<FEFF";
  for (char16_t unit : value) {
    char buffer[8];
    std::snprintf(buffer, sizeof(buffer), "%04X", static_cast<unsigned>(unit));
    hex += buffer;
  }
  hex += ">";
  OpenedPdf pdf(widget_test::FormObjects(
      {"/FT /Tx /Ff 4096 /T (jp) /V " + hex + " /Rect [50 20 350 380] /DA (/Helv 9 Tf 0 g)"}));
  ASSERT_NE(pdf.document(), nullptr);
  CPDF_InteractiveForm form(pdf.document(), true);
  ASSERT_EQ(form.CountFields(), 1);
  CPDF_Field* field = form.GetField(0);
  field->UpdateAppearance();
  // The Japanese characters are drawn with font 1, the Japanese form font
  // added to DR.
  CKL_ByteString japanese_name;
  ASSERT_NE(form.GetNativeFormFont(128, japanese_name), nullptr);
  const std::string ap = widget_test::NormalAppearance(field->GetControl(0)->GetWidget());
  EXPECT_NE(ap.find("/" + std::string(static_cast<const char*>(japanese_name)) + " 9 Tf\n"),
            std::string::npos)
      << ap.substr(0, 400);
  EXPECT_NE(ap.find("/Helv 9 Tf\n"), std::string::npos);
  KL_SetSystemCodePage(KL_CODEPAGE_UTF8);

  pdf_test::TempDir dir("widgets-cjk");
  const std::string path = (dir.path() / "jp.pdf").string();
  ASSERT_TRUE(widget_test::SaveCopy(pdf.document(), path));
  int status = -1;
  const std::string check = pdf_test::RunTool("qpdf --check " + path, &status);
  EXPECT_EQ(status, 0) << check;
  // The text comes back (white space ignored) ...
  std::string text = pdf_test::RunTool("pdftotext -enc UTF-8 " + path + " -", &status);
  std::string want = static_cast<const char*>(CKL_WideString(value.c_str()).UTF8Encode());
  auto strip = [](std::string s) {
    std::string out;
    for (char c : s)
      if (c != ' ' && c != '\n' && c != '\r' && c != '\f') out += c;
    return out;
  };
  EXPECT_EQ(strip(text), strip(want));
  // ... in lines that stay inside the body (the rectangle less 1) ...
  const std::string boxes = pdf_test::RunTool("pdftotext -bbox " + path + " -", &status);
  const std::regex word(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)")re");
  int words = 0;
  for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word);
       it != std::sregex_iterator(); ++it) {
    ++words;
    const double x0 = std::stod((*it)[1]), x1 = std::stod((*it)[3]);
    const double y0 = 400 - std::stod((*it)[4]), y1 = 400 - std::stod((*it)[2]);
    EXPECT_GE(x0, 51 - 1);
    EXPECT_LE(x1, 349 + 1);
    // Word boxes run from the font's descent to its ascent.
    EXPECT_GE(y0, 21 - 4);
    EXPECT_LE(y1, 379 + 4);
  }
  EXPECT_GT(words, 10);
  // ... and the glyphs are painted.
  const std::string ppm = (dir.path() / "jp").string();
  pdf_test::RunTool("pdftoppm -r 72 -gray -singlefile " + path + " " + ppm, &status);
  ASSERT_EQ(status, 0);
  const std::string image = font_test::ReadFileBytes(ppm + ".pgm");
  size_t dark = 0;
  for (size_t i = image.size() > 400 * 400 ? image.size() - 400 * 400 : 0; i < image.size(); ++i)
    dark += static_cast<unsigned char>(image[i]) < 128;
  EXPECT_GT(dark, 1500u);
}

TEST_F(WidgetsCjkTest, RenamedOnStateStillRendersChecked) {
  if (!HavePeers()) GTEST_SKIP() << "python3-pikepdf, qpdf or poppler-utils missing";
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R /AcroForm 4 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Annots [5 0 R] >>",
      "<< /Fields [5 0 R] >>",
      "<< /Type /Annot /Subtype /Widget /FT /Btn /T (c) /V /Yes /AS /Yes /F 4 "
      "/Rect [40 40 60 60] /P 3 0 R /AP << /N << /Yes 6 0 R /Off 7 0 R >> >> >>",
      "<< /Type /XObject /Subtype /Form /BBox [0 0 20 20] /Length 15 >>\nstream\n"
      "0 0 20 20 re f\n\nendstream",
      "<< /Type /XObject /Subtype /Form /BBox [0 0 20 20] /Length 0 >>\nstream\n\nendstream"};
  OpenedPdf pdf(objects);
  ASSERT_NE(pdf.document(), nullptr);
  CPDF_InteractiveForm form(pdf.document(), true);
  ASSERT_EQ(form.CountControls(), 1);
  CPDF_FormControl* control = form.GetField(0)->GetControl(0);
  ASSERT_TRUE(control->IsChecked());
  control->SetExportValue(CKL_WideString(u"Ja"), false);
  EXPECT_EQ(control->GetOnStateName(), "Ja");
  EXPECT_TRUE(control->IsChecked());
  pdf_test::TempDir dir("widgets-onstate");
  const std::string path = (dir.path() / "on.pdf").string();
  ASSERT_TRUE(widget_test::SaveCopy(pdf.document(), path));
  int status = -1;
  const std::string check = pdf_test::RunTool("qpdf --check " + path, &status);
  EXPECT_EQ(status, 0) << check;
  const std::string ppm = (dir.path() / "on").string();
  pdf_test::RunTool("pdftoppm -r 72 -gray -singlefile " + path + " " + ppm, &status);
  ASSERT_EQ(status, 0);
  const std::string image = font_test::ReadFileBytes(ppm + ".pgm");
  ASSERT_GE(image.size(), 100u * 100u);
  const std::string pixels = image.substr(image.size() - 100 * 100);
  // Inside the widget black, outside white.
  EXPECT_LT(static_cast<unsigned char>(pixels[50 * 100 + 50]), 64);
  EXPECT_GT(static_cast<unsigned char>(pixels[10 * 100 + 10]), 192);
}

}  // namespace
}  // namespace widgets_tools_test
