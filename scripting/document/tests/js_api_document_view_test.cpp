// The Document view properties in the whole reader: uiprobe opens a
// ten-page file that pikepdf makes and runs scripts against its view.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/objects/tests/pdf_test_util.h"
#include "scripting/fields/tests/field_setup.h"

namespace js_api_document_view_test {
namespace {

namespace fs = std::filesystem;

// Asked once per program: starting Python with pikepdf costs a tenth of a
// second of CPU time.
bool ViewHasPikepdf() {
  static const bool have = [] {
    int status = 0;
    pdftest::Shell(PAGORY_PYTHON " -c 'import pikepdf' >/dev/null 2>&1", &status);
    return status == 0;
  }();
  return have;
}

class DocumentViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(field_setup::ProbePath())) GTEST_SKIP() << "uiprobe is not built";
    if (!ViewHasPikepdf()) GTEST_SKIP() << "python3-pikepdf is missing";
    dir = fs::path(temp.Path("ten.pdf")).parent_path();
    int status = 0;
    pdftest::Shell("cd " + pdftest::Quote(dir.string()) +
                       " && " PAGORY_PYTHON
                       " -c 'import pikepdf\n"
                       "p = pikepdf.new()\n"
                       "[p.add_blank_page(page_size=(600, 800)) for _ in range(10)]\n"
                       "p.docinfo[\"/Title\"] = \"Ten\"\n"
                       "p.save(\"ten.pdf\")' 2>&1",
                   &status);
    ASSERT_EQ(status, 0);
    std::ofstream(dir / "reader.reg")
        << "[Software\\Tanvik\\Pagory\\Preferences\\Trust Manager]\n\"bSafeMode\"=sz:\"0\"\n";
  }

  // uiprobe's output for the commands after opening the file.
  std::string Probe(const std::string& commands) {
    int status = 0;
    const std::string out =
        pdftest::Shell("cd " + pdftest::Quote(dir.string()) + " && " +
                           pdftest::Quote(field_setup::ProbePath().string()) +
                           " --settings reader.reg open ten.pdf " + commands + " quit 2>&1",
                       &status);
    EXPECT_EQ(status, 0) << out;
    return out;
  }

  pdftest::TempDir temp;
  fs::path dir;
};

TEST_F(DocumentViewTest, PageNumberIsClampedAndZoomTruncated) {
  const std::string out = Probe(
      "js 'this.pageNum = 1000; console.println(\"p\" + this.pageNum);"
      "this.pageNum = -5; console.println(\"p\" + this.pageNum);"
      "this.zoom = 150.7; console.println(\"z\" + this.zoom);"
      "try { this.zoomType = \"fitpage\"; } catch (e) { console.println(e.message); }"
      "this.zoomType = \"FitPage\"; console.println(this.zoomType + \" \" + this.layout);'");
  EXPECT_NE(out.find("p9\np0\nz150\nDocument.zoomType: \nFitPage SinglePage"), std::string::npos)
      << out;
}

TEST_F(DocumentViewTest, LayoutNameSetsTheViewMode) {
  const std::string out = Probe("js 'this.layout = \"TwoColumnRight\"' state");
  EXPECT_NE(out.find("layout: 3"), std::string::npos) << out;
}

// The author set by a script and saved with the Save command: UTF-16BE
// with its mark in the file, which pdfinfo reads back.
TEST_F(DocumentViewTest, AuthorSavedThroughTheReader) {
  int status = 0;
  pdftest::Shell("command -v qpdf >/dev/null 2>&1 && command -v pdfinfo >/dev/null 2>&1", &status);
  if (status != 0) GTEST_SKIP() << "qpdf or poppler-utils missing";
  Probe("js 'this.author = \"Zoë 東京\"' command 57603");
  const std::string json =
      pdftest::Shell("qpdf --json " + pdftest::Quote((dir / "ten.pdf").string()), &status);
  EXPECT_NE(json.find("\"/Author\": \"u:Zoë 東京\""), std::string::npos) << json;
  const std::string info =
      pdftest::Shell("pdfinfo " + pdftest::Quote((dir / "ten.pdf").string()), &status);
  EXPECT_NE(info.find("Author:          Zoë 東京"), std::string::npos) << info;
}

// The mouse over a known page point reads as that point in page space,
// truncated.
TEST_F(DocumentViewTest, MousePositionIsInPageSpace) {
  const std::string at = Probe("pagepoint 1 200 500");
  long x = 0, y = 0;
  const size_t pos = at.find("point 1: ");
  ASSERT_NE(pos, std::string::npos) << at;
  ASSERT_EQ(std::sscanf(at.c_str() + pos, "point 1: %ld %ld", &x, &y), 2) << at;
  const std::string point = std::to_string(x) + " " + std::to_string(y);
  const std::string out = Probe("hover " + point + " pageat " + point +
                                " js 'console.println(\"m \" + this.mouseX + \" \" + "
                                "this.mouseY)'");
  double page_x = 0, page_y = 0;
  const size_t at_pos = out.find("at: 1 ");
  ASSERT_NE(at_pos, std::string::npos) << out;
  ASSERT_EQ(std::sscanf(out.c_str() + at_pos, "at: 1 %lf %lf", &page_x, &page_y), 2) << out;
  const std::string expected = "m " + std::to_string(static_cast<int>(page_x)) + " " +
                               std::to_string(static_cast<int>(page_y));
  EXPECT_NE(out.find(expected), std::string::npos) << out;
}

}  // namespace
}  // namespace js_api_document_view_test
