// Real pages through the content generator: files made by Ghostscript,
// cairo and reportlab are parsed, every page's content regenerated and the
// document saved; the saved file must pass qpdf's check, render like the
// original under pdftoppm and keep its text under pdftotext.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_filewriter.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/tests/pdf_test_util.h"
#include "pdf/page/cpdf_contentwriter.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/render/tests/render_test_util.h"
#include "pdf/page/tests/contentwriter_test_util.h"
#include "pdf/page/tests/page_test_util.h"

namespace {

class ContentRoundTripTest : public page_test::PageDataSuite {
 protected:
  std::string Path(const std::string& name) const { return (dir_.path() / name).string(); }

  pdf_test::TempDir dir_{"pagory-contentwriter"};
};

// Regenerates every page of in and saves the document as out; the number of
// pages, -1 when the file does not open or the save fails. listing (may be
// null) receives the objects of every page as parsed.
int RegenerateFile(const std::string& in, const std::string& out,
                   std::vector<std::string>* listing = nullptr) {
  CPDF_Parser parser;
  if (parser.OpenFile(CKL_ByteStringView(in.c_str()), false) != 0) return -1;
  CPDF_Document* document = parser.GetDocument();
  const int pages = document->PageCount();
  for (int i = 0; i < pages; ++i) {
    CPDF_Dictionary* dict = document->PageDictAt(i);
    if (!dict) return -1;
    CPDF_Page page;
    page.Bind(document, dict, false);
    CPDF_ContentParseFlags flags;
    page.ParseAll(&flags);
    if (listing) {
      const std::vector<std::string> lines = contentwriter_test::Listing(page);
      listing->insert(listing->end(), lines.begin(), lines.end());
    }
    CPDF_ContentWriter writer(&page);
    writer.WriteContent();
  }
  CPDF_FileWriter writer(document);
  return writer.BeginFileA(CKL_ByteStringView(out.c_str()), 0) ? pages : -1;
}

std::string Words(const std::string& text) {
  std::string out;
  bool space = false;
  for (char ch : text) {
    if (ch == ' ' || ch == '\n' || ch == '\t' || ch == '\f' || ch == '\r') {
      space = !out.empty();
    } else {
      if (space) out += ' ';
      space = false;
      out += ch;
    }
  }
  return out;
}

// The pictures go to the saved file's folder (a temporary one).
void ExpectSameRendering(const std::string& original, const std::string& saved, int pages) {
  for (int page = 1; page <= pages; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    render_test::Raster rasters[2];
    const std::string files[2] = {original, saved};
    for (int k = 0; k < 2; ++k) {
      const std::string prefix = saved + (k ? ".after" : ".before") + std::to_string(page);
      const std::string command = "pdftoppm -cropbox -r 72 -f " + std::to_string(page) + " -l " +
                                  std::to_string(page) + " -singlefile '" + files[k] + "' '" +
                                  prefix + "' 2>/dev/null";
      ASSERT_EQ(std::system(command.c_str()), 0) << command;
      ASSERT_TRUE(render_test::ReadImage(prefix + ".ppm", rasters[k]));
    }
    const render_test::Comparison result = render_test::CompareRasters(rasters[0], rasters[1]);
    EXPECT_TRUE(result.Passes()) << result.differing << " of " << result.inked
                                 << " inked pixels differ (same size: " << result.same_size << ")";
    EXPECT_GT(result.inked, 0);
  }
  int status = 0;
  const std::string before =
      pdf_test::RunTool("pdftotext '" + original + "' - 2>/dev/null", &status);
  const std::string after = pdf_test::RunTool("pdftotext '" + saved + "' - 2>/dev/null", &status);
  EXPECT_EQ(Words(after), Words(before));
}

TEST_F(ContentRoundTripTest, RealPagesRenderAsBefore) {
  if (!render_test::HaveTool("pdftoppm -v") || !render_test::HaveTool("qpdf --version") ||
      !render_test::HaveTool("gs --version") ||
      !render_test::HaveTool(PAGORY_PYTHON " -c 'import cairo, reportlab'"))
    GTEST_SKIP() << "poppler-utils, qpdf, ghostscript, python3-cairo or python3-reportlab missing";
  ASSERT_FALSE(dir_.path().empty());
  const std::string data = std::string(PAGORY_TEST_DATA) + "/contentwriter/";
  ASSERT_EQ(
      std::system(
          (PAGORY_PYTHON " '" + data + "make_fixtures.py' '" + dir_.path().string() + "'").c_str()),
      0);
  ASSERT_EQ(std::system(
                ("ps2pdf '" + data + "ghostscript.ps' '" + Path("ghostscript.pdf") + "'").c_str()),
            0);
  for (const char* name : {"ghostscript", "cairo", "reportlab"}) {
    SCOPED_TRACE(name);
    const std::string original = Path(std::string(name) + ".pdf");
    const std::string saved = Path(std::string(name) + "-regenerated.pdf");
    const int pages = RegenerateFile(original, saved);
    ASSERT_GT(pages, 0);
    int status = 0;
    const std::string check = pdf_test::RunTool("qpdf --check '" + saved + "' 2>&1", &status);
    EXPECT_EQ(status, 0) << check;
    ExpectSameRendering(original, saved, pages);
  }
}

// The content parser's page corpus (split and odd contents, nested and
// self-referring forms, inline images, marked content with shadings, Type 3
// glyphs, each also with object streams), some of which other readers
// refuse: the saved file passes qpdf's check and parses into the objects
// the original parsed into.
TEST_F(ContentRoundTripTest, ParserCorpusPagesParseAsBefore) {
  if (!render_test::HaveTool("qpdf --version")) GTEST_SKIP() << "qpdf missing";
  ASSERT_FALSE(dir_.path().empty());
  const std::filesystem::path corpus = std::filesystem::path(PAGORY_TEST_DATA) / ".." / ".." /
                                       "content" / "tests" / "data" / "page_seeds";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    if (entry.path().extension() != ".pdf") continue;
    const std::string original = entry.path().string();
    SCOPED_TRACE(original);
    const std::string saved = Path(entry.path().stem().string() + "-regenerated.pdf");
    std::vector<std::string> before;
    ASSERT_GT(RegenerateFile(original, saved, &before), 0);
    int status = 0;
    const std::string check = pdf_test::RunTool("qpdf --check '" + saved + "' 2>&1", &status);
    EXPECT_EQ(status, 0) << check;
    std::vector<std::string> after;
    ASSERT_GT(RegenerateFile(saved, Path("again.pdf"), &after), 0);
    contentwriter_test::ExpectSameListing(before, after);
    ++files;
  }
  EXPECT_GE(files, 12);
}

}  // namespace
