// Summarize Comments in the whole reader, through the uiprobe harness built
// beside this test: the Comments menu's item runs the settings dialog
// (driven through its controls), the save dialog and the summary on files
// made with pikepdf; the summary is read back with Poppler's tools, qpdf,
// pdftk and mutool.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/objects/tests/pdf_test_util.h"
#include "gtest/gtest.h"
#include "markup/comments/summary/creader_commentsummary.h"
#include "markup/comments/tests/comment_fdf_test_support.h"
#include "markup/comments/tests/comment_program_fixture.h"
#include "platform/testing/uiprobe_run.h"

namespace comment_summary_program_test {
namespace {

namespace fs = std::filesystem;
using uiprobe_run::Result;

bool Have(const char* tool) {
  int status = -1;
  uiprobe_run::Shell(std::string("command -v ") + tool + " >/dev/null 2>&1", &status);
  return status == 0;
}

// A word of `pdftotext -bbox` output: its box in points from the top left.
struct Word {
  std::string text;
  double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
  int page = 0;
};

double Attribute(const std::string& line, const char* name) {
  const size_t at = line.find(std::string(name) + "=\"");
  return at == std::string::npos ? -1 : std::atof(line.c_str() + at + std::strlen(name) + 2);
}

std::vector<Word> Words(const std::string& bbox) {
  std::vector<Word> words;
  std::istringstream lines(bbox);
  std::string line;
  int page = 0;
  while (std::getline(lines, line)) {
    if (line.find("<page ") != std::string::npos) ++page;
    const size_t open = line.find("<word ");
    if (open == std::string::npos) continue;
    const size_t start = line.find('>', open);
    const size_t end = line.find("</word>", start);
    if (start == std::string::npos || end == std::string::npos) continue;
    words.push_back({line.substr(start + 1, end - start - 1), Attribute(line, "xMin"),
                     Attribute(line, "yMin"), Attribute(line, "xMax"), Attribute(line, "yMax"),
                     page});
  }
  return words;
}

const Word* FindWord(const std::vector<Word>& words, const std::string& text) {
  for (const Word& word : words)
    if (word.text == text) return &word;
  return nullptr;
}

// A binary PGM picture ("P5", 8 bits).
struct Gray {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
  int At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return -1;
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
};

bool ReadPgm(const fs::path& path, Gray* out) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int max = 0;
  in >> magic >> out->width >> out->height >> max;
  in.get();
  if (magic != "P5" || out->width <= 0 || out->height <= 0 || max != 255) return false;
  out->pixels.resize(static_cast<size_t>(out->width) * static_cast<size_t>(out->height));
  in.read(reinterpret_cast<char*>(out->pixels.data()),
          static_cast<std::streamsize>(out->pixels.size()));
  return static_cast<bool>(in);
}

class CommentSummaryProgram : public CommentProgramFixture {
 protected:
  CommentSummaryProgram()
      : CommentProgramFixture("comment_summary_program_", "make_summary_fixtures.py") {}
  std::string Path(const std::string& name) { return (dir_ / name).string(); }
  // The command id of the Comments menu's Summarize item.
  std::string Item() {
    const Result menus = Probe("--test-modules answer 'Probe Module' 1 open comments.pdf menus");
    const std::string name = "Summarize Comments [";
    const size_t at = menus.out.find(name);
    if (at == std::string::npos) {
      ADD_FAILURE() << "no Summarize item\n" << menus.out;
      return "0";
    }
    return std::to_string(std::atoi(menus.out.c_str() + at + name.size()));
  }
  // Summarizes `source` through the dialog's steps into `out`.
  Result Summarize(const std::string& options, const std::string& source, const std::string& steps,
                   const std::string& out) {
    return Probe(options + " --test-modules answer 'Probe Module' 1 open " + source +
                 " dialog 22648 " + steps + " close 1 file '" + Path(out) + "' command " + Item() +
                 " app");
  }
  std::string Tool(const std::string& command, int* status = nullptr) {
    return uiprobe_run::Shell(command, status);
  }
};

// The page size the dialog offers comes from the first page, also when only
// the page tree above it holds it: the defaults summarize without edits.
TEST_F(CommentSummaryProgram, APageSizeGivenByThePageTreeIsOffered) {
  const Result r = Summarize("", "inherited.pdf", "", "inherited_out.pdf");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  ASSERT_TRUE(fs::exists(dir_ / "inherited_out.pdf")) << r.out << r.err;
  if (!Have("pdfinfo")) GTEST_SKIP() << "poppler-utils is missing";
  const std::string info = Tool("pdfinfo '" + Path("inherited_out.pdf") + "' 2>&1");
  // The dialog shows the size in centimetres, so it comes back within a point.
  double width = 0, height = 0;
  const size_t at = info.find("Page size:");
  ASSERT_NE(at, std::string::npos) << info;
  ASSERT_EQ(std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &width, &height), 2) << info;
  EXPECT_NEAR(width, 300, 1);
  EXPECT_NEAR(height, 400, 1);
}

TEST_F(CommentSummaryProgram, AuthorOrderWrittenAndOpenedAsASecondDocument) {
  const Result r = Summarize("", "comments.pdf", "pick 22664 Author", "out.pdf");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  ASSERT_TRUE(fs::exists(dir_ / "out.pdf")) << r.out << r.err;
  EXPECT_NE(r.out.find("documents: 2"), std::string::npos) << r.out;
  if (!Have("pdftotext")) GTEST_SKIP() << "poppler-utils is missing";
  const std::string out = Path("out.pdf");
  const std::string text = Tool("pdftotext -layout '" + out + "' - 2>&1");
  EXPECT_EQ(text.rfind("Review of the plan", 0), 0u) << text;
  // Group labels in order, each comment's header and contents, replies
  // depth first with the 1 May reply before the 3 May one.
  const std::vector<std::string> in_order = {
      "Author: Alice",
      "Page: 1 Author: Alice Subject: Note",
      "Date: 2024-05-03 14:22:05+08",
      "First page note",
      "Earlier reply",
      "Reply of a reply",
      "Later reply",
      "Author: Bob",
      "Subject: Replace",
      "new words",
      "Author: Carol",
  };
  size_t at = 0;
  for (const std::string& piece : in_order) {
    const size_t found = text.find(piece, at);
    ASSERT_NE(found, std::string::npos) << piece << "\n" << text;
    at = found + piece.size();
  }
  EXPECT_EQ(text.find("new words"), text.rfind("new words"));
  // The same text as the writer gives in-process with the dialog's values:
  // the document's Letter page and tenth-of-width margins, taken through
  // the centimetre texts, and the font size 10.
  {
    comment_fdf_test::FdfCoreModules modules;
    auto parser = pdftest::Open(Path("comments.pdf"));
    ASSERT_TRUE(parser);
    CReader_CommentSummary summary(nullptr, parser->GetDocument(), -1, -1);
    summary.SetSourcePath(CKL_WideString::FromUTF8(Path("comments.pdf").c_str()));
    summary.CollectComments();
    const float cm = 28.346457f;
    summary.SetPageRect(CKL_FloatRect(0, 21.59f * cm, 0, 27.94f * cm));
    summary.SetMargins(2.16f * cm, 2.16f * cm, 2.16f * cm, 2.16f * cm);
    summary.SetFontSize(10);
    summary.Sort(CReader_CommentSummary::kSortAuthor, true);
    ASSERT_EQ(summary.Generate(CKL_WideString::FromUTF8(Path("reference.pdf").c_str())),
              CReader_CommentSummary::kWritten);
    EXPECT_EQ(text, Tool("pdftotext -layout '" + Path("reference.pdf") + "' - 2>&1"));
  }
  EXPECT_EQ(text.find("state reply"), std::string::npos) << text;
  EXPECT_EQ(text.find("Syntax Error"), std::string::npos) << text;

  // Replies 15 points in per level.
  const std::vector<Word> words = Words(Tool("pdftotext -bbox '" + out + "' - 2>/dev/null"));
  const Word* note = FindWord(words, "First");
  const Word* reply = FindWord(words, "Earlier");
  const Word* reply_of_reply = nullptr;  // "Reply of a reply", not the header's "Reply"
  for (size_t w = 0; w + 1 < words.size(); ++w)
    if (words[w].text == "Reply" && words[w + 1].text == "of") reply_of_reply = &words[w];
  ASSERT_TRUE(note && reply && reply_of_reply);
  EXPECT_NEAR(reply->x_min - note->x_min, 15, 0.5);
  EXPECT_NEAR(reply_of_reply->x_min - note->x_min, 30, 0.5);

  int status = -1;
  if (Have("qpdf")) {
    Tool("qpdf --check '" + out + "' >/dev/null 2>&1", &status);
    EXPECT_EQ(status, 0);
  }
  // Every page renders without a complaint, dark text on white where the
  // words are.
  const std::string errors = Tool("pdftoppm -r 72 -gray '" + out + "' '" + Path("page") + "' 2>&1");
  EXPECT_EQ(errors, "");
  int pages = 0;
  for (; fs::exists(dir_ / ("page-" + std::to_string(pages + 1) + ".pgm")); ++pages) {
  }
  ASSERT_GE(pages, 1);
  EXPECT_EQ(static_cast<size_t>(pages),
            static_cast<size_t>(std::count(text.begin(), text.end(), '\f')));
  Gray first;
  ASSERT_TRUE(ReadPgm(dir_ / "page-1.pgm", &first));
  EXPECT_EQ(first.At(2, 2), 255);
  int darkest = 255;
  for (int y = static_cast<int>(note->y_min); y <= static_cast<int>(note->y_max); ++y)
    for (int x = static_cast<int>(note->x_min); x <= static_cast<int>(note->x_max); ++x)
      darkest = std::min(darkest, first.At(x, y));
  EXPECT_LT(darkest, 100);
  if (Have("mutool")) {
    const std::string warnings =
        Tool("mutool draw -q -F pgm -o '" + Path("mu-%d.pgm") + "' '" + out + "' 2>&1");
    EXPECT_EQ(warnings, "");
  }
  if (Have("pdftk")) {
    const std::string data = Tool("pdftk '" + out + "' dump_data 2>/dev/null");
    EXPECT_NE(data.find("NumberOfPages: " + std::to_string(pages)), std::string::npos) << data;
  }
  if (Have("pdffonts")) {
    const std::string fonts = Tool("pdffonts '" + out + "' 2>&1");
    EXPECT_NE(fonts.find("Helvetica"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("Courier"), std::string::npos) << fonts;  // the DR font's copy
  }
}

TEST_F(CommentSummaryProgram, UnderCodePage936TheChineseFontIsAdded) {
  const Result r = Summarize("--acp 936", "comments.pdf", "pick 22664 Author", "out.pdf");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  ASSERT_TRUE(fs::exists(dir_ / "out.pdf")) << r.out << r.err;
  EXPECT_NE(r.out.find("documents: 2"), std::string::npos) << r.out;
  if (!Have("pdffonts") || !Have("pdftotext")) GTEST_SKIP() << "poppler-utils is missing";
  const std::string fonts = Tool("pdffonts '" + Path("out.pdf") + "' 2>&1");
  EXPECT_NE(fonts.find("GBK-EUC-H"), std::string::npos) << fonts;
  const std::string text = Tool("pdftotext -layout '" + Path("out.pdf") + "' - 2>&1");
  EXPECT_NE(text.find("Author: Alice"), std::string::npos) << text;
  EXPECT_NE(text.find("\xe4\xb8\xad\xe6\x96\x87"), std::string::npos) << text;  // 中文
}

TEST_F(CommentSummaryProgram, VisiblePagesAndCancelAndNoComments) {
  // Zoomed in on page 2, only its comments are visible.
  Result r = Probe(
      "--test-modules answer 'Probe Module' 1 open comments.pdf zoom 400 page 2 "
      "dialog 22648 check 22656 close 1 file '" +
      Path("visible.pdf") + "' command " + Item());
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  ASSERT_TRUE(fs::exists(dir_ / "visible.pdf")) << r.out << r.err;
  if (Have("pdftotext")) {
    const std::string text = Tool("pdftotext '" + Path("visible.pdf") + "' - 2>&1");
    EXPECT_NE(text.find("Page: 2"), std::string::npos) << text;
    EXPECT_EQ(text.find("Page: 1"), std::string::npos) << text;
    EXPECT_EQ(text.find("Page: 3"), std::string::npos) << text;
  }
  // Cancel writes and opens nothing.
  r = Probe(
      "--test-modules answer 'Probe Module' 1 open comments.pdf dialog 22648 close 2 "
      "command " +
      Item() + " app");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("documents: 1"), std::string::npos) << r.out;
  // Links, widgets and state replies only: the message (left unanswered,
  // so the harness names it) and no file.
  r = Probe("--test-modules answer 'Probe Module' 1 open links.pdf dialog 22648 close 1 file '" +
            Path("none.pdf") + "' command " + Item());
  EXPECT_NE((r.out + r.err).find("text: No comments found!"), std::string::npos) << r.out << r.err;
  EXPECT_FALSE(fs::exists(dir_ / "none.pdf"));
}

}  // namespace
}  // namespace comment_summary_program_test
