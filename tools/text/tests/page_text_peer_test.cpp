// textprobe over files made by other tools, against Poppler's pdftotext
// (the page text) and MuPDF's structured text and pdfprobe (the character
// boxes). Each peer is skipped with a message when it is not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tools/text/tests/text_peer_util.h"

namespace page_text_peer_test {

using text_peer::Have;
using text_peer::RunCommand;
using text_peer::Textprobe;
using text_peer::Unescape;

const std::string kData = PAGORY_TEST_DATA;
const std::string kBin = PAGORY_BIN_DIR;

struct Fixture {
  const char* file;
  int page;
};

const Fixture kFixtures[] = {
    {"two_column.pdf", 1}, {"kerned.pdf", 1},    {"hyphenated.pdf", 1}, {"form.pdf", 1},
    {"form.pdf", 2},       {"ligatures.pdf", 1}, {"cairo_text.pdf", 1},
};

// Compared with pdftotext only: glyph names that read as several units
// (MuPDF cuts their characters otherwise, so its edges do not pair).
const Fixture kTextOnlyFixtures[] = {{"glyph_names.pdf", 1}};

// Every run of white space one blank; the halves of a hyphenated line end
// joined; the ligature characters written as their letters (pdftotext
// keeps them, the model expands them).
std::string Normalise(std::string text) {
  static const std::pair<const char*, const char*> kLigatures[] = {
      {"\xEF\xAC\x80", "ff"},  {"\xEF\xAC\x81", "fi"},  {"\xEF\xAC\x82", "fl"},
      {"\xEF\xAC\x83", "ffi"}, {"\xEF\xAC\x84", "ffl"}, {"\xEF\xAC\x85", "St"},
      {"\xEF\xAC\x86", "st"},
  };
  for (const auto& [ligature, letters] : kLigatures) {
    for (size_t at = text.find(ligature); at != std::string::npos; at = text.find(ligature, at))
      text.replace(at, 3, letters);
  }
  text = std::regex_replace(text, std::regex("-[ \\t]*(\\r\\n|\\n|\\r)[ \\t\\f]*"), "-");
  text = std::regex_replace(text, std::regex("[ \\t\\r\\n\\f\\v]+"), " ");
  const size_t first = text.find_first_not_of(' ');
  const size_t last = text.find_last_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

size_t CodePoints(const std::string& utf8) {
  size_t count = 0;
  for (unsigned char c : utf8) count += (c & 0xC0) != 0x80;
  return count;
}

struct Box {
  std::string text;
  double left, bottom, right, top;
  double baseline = 0;
};

// The visible characters of textprobe chars (no spaces, virtual or real).
std::vector<Box> ModelChars(const std::string& file, int page) {
  std::vector<Box> out;
  std::istringstream lines(Textprobe("chars " + file + " " + std::to_string(page)));
  static const std::regex kChar(
      "^\\d+ -?\\d+ \\d+ \"(.*)\" (-?[\\d.]+) (-?[\\d.]+) (-?[\\d.]+) (-?[\\d.]+)$");
  std::string line;
  while (std::getline(lines, line)) {
    std::smatch m;
    if (!std::regex_match(line, m, kChar)) continue;
    if (m[1] == " ") continue;
    out.push_back({m[1], std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), std::stod(m[5])});
  }
  return out;
}

// MuPDF's characters (its y runs downwards from the page's top).
std::vector<Box> MuPdfChars(const std::string& file, int page, double height) {
  std::vector<Box> out;
  const std::string xml =
      RunCommand("mutool draw -F stext -o - " + file + " " + std::to_string(page) + " 2>/dev/null");
  static const std::regex kChar(
      "<char quad=\"([-\\d.]+) ([-\\d.]+) ([-\\d.]+) [-\\d.]+ [-\\d.]+ ([-\\d.]+) [-\\d.]+ "
      "[-\\d.]+\" x=\"[-\\d.]+\" y=\"([-\\d.]+)\"[^>]* c=\"([^\"]*)\"");
  for (std::sregex_iterator it(xml.begin(), xml.end(), kChar), end; it != end; ++it) {
    const std::smatch& m = *it;
    if (m[6] == " ") continue;
    Box box{m[6], std::stod(m[1]), height - std::stod(m[4]), std::stod(m[3]),
            height - std::stod(m[2])};
    box.baseline = height - std::stod(m[5]);
    out.push_back(box);
  }
  return out;
}

// pdfprobe's characters: the boxes of the glyphs' outlines.
std::vector<Box> ProbeChars(const std::string& file, int page) {
  std::vector<Box> out;
  std::istringstream lines(
      RunCommand(kBin + "/pdfprobe chars " + file + " " + std::to_string(page) + " 2>/dev/null"));
  std::string line;
  while (std::getline(lines, line)) {
    unsigned code = 0;
    Box box;
    if (std::sscanf(line.c_str(), "%X %lf %lf %lf %lf", &code, &box.left, &box.bottom, &box.right,
                    &box.top) != 5)
      continue;
    if (code == 0x20) continue;
    out.push_back(box);
  }
  return out;
}

TEST(PageTextPeerTest, PageTextMatchesPdftotextRaw) {
  if (!Have("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  std::vector<Fixture> fixtures(std::begin(kFixtures), std::end(kFixtures));
  fixtures.insert(fixtures.end(), std::begin(kTextOnlyFixtures), std::end(kTextOnlyFixtures));
  for (const Fixture& f : fixtures) {
    const std::string file = kData + "/" + f.file;
    const std::string page = std::to_string(f.page);
    const std::string ours = Normalise(Unescape(Textprobe("text " + file + " " + page)));
    const std::string peer =
        Normalise(RunCommand("pdftotext -raw -f " + page + " -l " + page + " " + file + " -"));
    EXPECT_FALSE(ours.empty()) << f.file;
    EXPECT_EQ(ours, peer) << f.file << " page " << f.page;
  }
}

TEST(PageTextPeerTest, CharacterEdgesMatchMuPdfAndPdfprobe) {
  if (!Have("mutool")) GTEST_SKIP() << "mutool (mupdf-tools) is not installed";
  for (const Fixture& f : kFixtures) {
    const std::string file = kData + "/" + f.file;
    const std::vector<Box> ours = ModelChars(file, f.page);
    const std::vector<Box> mupdf = MuPdfChars(file, f.page, 792);
    ASSERT_FALSE(ours.empty()) << f.file;
    // MuPDF splits a ligature into its letters (the first with the whole
    // advance); the model keeps one character of several letters. Its
    // characters abut: one that a kerning pulls back ends where the next
    // begins.
    std::vector<bool> pulled_back(ours.size(), false);
    size_t m = 0;
    for (size_t i = 0; i < ours.size(); ++i) {
      const size_t letters = CodePoints(ours[i].text);
      ASSERT_LE(m + letters, mupdf.size()) << f.file << " " << i << " " << ours[i].text;
      const Box& first = mupdf[m];
      const Box& last = mupdf[m + letters - 1];
      m += letters;
      double right = std::max(first.right, last.right);
      if (m < mupdf.size() && mupdf[m].baseline == first.baseline && mupdf[m].left < right) {
        right = mupdf[m].left;
        pulled_back[i] = true;
      }
      EXPECT_NEAR(ours[i].left, first.left, 0.5) << f.file << " " << i << " " << ours[i].text;
      // The split letters' advances need not be the ligature glyph's
      // (MuPDF gives U+FB00 at a line end the width of U+FB03): only the
      // left edge of a ligature is compared.
      if (letters == 1) {
        EXPECT_NEAR(ours[i].right, right, 0.5) << f.file << " " << i << " " << ours[i].text;
      }
      EXPECT_GE(first.baseline, ours[i].bottom) << f.file << " " << i;
      EXPECT_LE(first.baseline, ours[i].top) << f.file << " " << i;
    }
    EXPECT_EQ(m, mupdf.size()) << f.file << " page " << f.page;
    // pdfprobe's boxes are the glyphs' outlines, which lie inside the
    // advance (side bearings apart) of the same character.
    const std::vector<Box> probe = ProbeChars(file, f.page);
    if (probe.size() != ours.size()) continue;  // its stream orders by reading, not content
    for (size_t i = 0; i < ours.size(); ++i) {
      if (probe[i].right <= probe[i].left) continue;  // no outline
      EXPECT_GE(probe[i].left, ours[i].left - 0.5) << f.file << " " << i << " " << ours[i].text;
      if (pulled_back[i]) continue;
      EXPECT_LE(probe[i].right, ours[i].right + 0.5) << f.file << " " << i << " " << ours[i].text;
    }
  }
}

TEST(PageTextPeerTest, TextprobeCommandsAndExitCodes) {
  const std::string file = kData + "/hyphenated.pdf";
  int status = 0;
  RunCommand(kBin + "/textprobe text " + file + " 9 2>/dev/null", &status);
  EXPECT_EQ(WEXITSTATUS(status), 4);
  RunCommand(kBin + "/textprobe text /nonexistent.pdf 1 2>/dev/null", &status);
  EXPECT_EQ(WEXITSTATUS(status), 3);
  RunCommand(kBin + "/textprobe frobnicate " + file + " 1 2>/dev/null", &status);
  EXPECT_EQ(WEXITSTATUS(status), 2);
  RunCommand(kBin + "/textprobe at " + file + " 1 2>/dev/null", &status);
  EXPECT_EQ(WEXITSTATUS(status), 2);
  // A run that reads a page ends cleanly (a sanitiser build fails it on a
  // leak report).
  RunCommand(kBin + "/textprobe lines " + file + " 1 >/dev/null 2>&1", &status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string lines = Textprobe("lines " + file + " 1");
  EXPECT_EQ(lines,
            "0 \"This is an exam-\"\n1 \"ple of a hyphen-\"\n2 \"ated paragraph that\"\n"
            "3 \"continues normally.\"\n");
  // The word under a point on the second half of "exam-ple".
  const std::string at = Textprobe("at " + file + " 1 76 688");
  EXPECT_NE(at.find("word \"exam-ple\" offset 5"), std::string::npos) << at;
  const std::string rect = Textprobe("rect " + file + " 1 70 665 200 690");
  EXPECT_NE(rect.find("text \"ple of a hyphen-\\r\\nated paragraph that\""), std::string::npos)
      << rect;
  const std::string carets = Textprobe("carets " + file + " 1");
  EXPECT_EQ(carets.substr(0, 20), "0 leading\n1 leading\n");
  EXPECT_NE(carets.find("trailing"), std::string::npos);
  const std::string all = Textprobe("text " + kData + "/form.pdf all");
  EXPECT_EQ(all,
            "Inside two forms\\r\\nscaled and moved\nInside two forms\\r\\nscaled and moved\n");
}

}  // namespace page_text_peer_test
