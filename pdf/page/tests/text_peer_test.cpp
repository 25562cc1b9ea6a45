// Page text checked against Poppler: PostScript pages made with ps2pdf are
// read by `pdfprobe text` and `pdfprobe chars` and by pdftotext.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "pdf/document/tests/pdf_test_util.h"
#include "pdf/page/tests/text_peer_util.h"

namespace text_peer_test {

namespace {

using text_peer::Collapsed;
using text_peer::Output;

const char* const kPages[] = {
    // Paragraphs with a gap.
    "/Helvetica findfont 12 scalefont setfont\n"
    "72 700 moveto (Hello world, this is a paragraph) show\n"
    "72 686 moveto (that goes on for a second line.) show\n"
    "72 600 moveto (A new paragraph after a gap.) show\n",
    // Two columns (words unique on the page, so each word box is found).
    "/Times-Roman findfont 11 scalefont setfont\n"
    "72 700 moveto (Apple banana) show 320 700 moveto (Cherry damson) show\n"
    "72 686 moveto (Elder fig) show 320 686 moveto (Grape hazel) show\n"
    "72 672 moveto (Ivy juniper) show 320 672 moveto (Kiwi lemon) show\n",
    // Text at several sizes.
    "/Helvetica findfont 24 scalefont setfont 72 700 moveto (Big title) show\n"
    "/Helvetica findfont 9 scalefont setfont 72 660 moveto (small print below it) show\n",
};

TEST(TextPeer, TextAndCharsMatchPdftotext) {
  if (!text_peer::HaveTools()) GTEST_SKIP() << "ps2pdf or pdftotext is not installed";
  pdf_test::TempDir dir;
  const std::string probe = std::string(PAGORY_BIN_DIR) + "/pdfprobe";
  int index = 0;
  for (const char* page : kPages) {
    SCOPED_TRACE(page);
    const std::string base = (dir.path() / ("page" + std::to_string(index++))).string();
    ASSERT_TRUE(text_peer::MakePdf(base, {page}));
    const std::string ours = Output(probe + " text " + base + ".pdf 1");
    const std::string theirs = Output("pdftotext -layout -f 1 -l 1 " + base + ".pdf -");
    EXPECT_EQ(Collapsed(ours), Collapsed(theirs));

    // Every word box of pdftotext -bbox holds the union of our character
    // boxes within 1 point, and its text is our characters.
    const std::vector<std::vector<double>> chars =
        text_peer::ProbeChars(Output(probe + " chars " + base + ".pdf 1"));
    // Our characters without spaces; words found are blotted out so that
    // pdftotext's column order can differ from our line order.
    std::string letters;
    std::vector<size_t> letter_index;
    for (size_t k = 0; k < chars.size(); ++k) {
      if (chars[k][0] == ' ') continue;
      letters += static_cast<char>(chars[k][0]);
      letter_index.push_back(k);
    }
    const std::vector<text_peer::Word> words = text_peer::BBoxWords(base + ".pdf", 1, 792);
    for (const text_peer::Word& w : words) {
      const std::string& word = w.text;
      const size_t found = letters.find(word);
      ASSERT_NE(found, std::string::npos) << word;
      double left = 1e9, bottom = 1e9, right = -1e9, top = -1e9;
      std::string got;
      for (size_t k = 0; k < word.size(); ++k) {
        const std::vector<double>& c = chars[letter_index[found + k]];
        letters[found + k] = '\x01';
        got += static_cast<char>(c[0]);
        left = std::min(left, c[1]);
        bottom = std::min(bottom, c[2]);
        right = std::max(right, c[3]);
        top = std::max(top, c[4]);
      }
      EXPECT_EQ(got, word);
      EXPECT_GE(left, w.left - 1) << word;
      EXPECT_LE(right, w.right + 1) << word;
      EXPECT_GE(bottom, w.bottom - 1) << word;
      EXPECT_LE(top, w.top + 1) << word;
    }
    EXPECT_GT(words.size(), 3u);
  }
}

}  // namespace

}  // namespace text_peer_test
