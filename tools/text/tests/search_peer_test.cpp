// textprobe find and links over generated pages, against Poppler's
// pdftotext (occurrences and word boxes) and MuPDF's structured text
// (character boxes). Each peer is skipped with a message when missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tools/text/tests/text_peer_util.h"

namespace search_peer_test {

using text_peer::DataFile;
using text_peer::Have;
using text_peer::RunCommand;
using text_peer::Textprobe;

constexpr double kPageHeight = 792;

struct Box {
  std::string text;
  double left = 0, bottom = 0, right = 0, top = 0;
};

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

Box Union(const std::vector<Box>& boxes) {
  Box out = boxes.front();
  for (const Box& b : boxes) {
    out.left = std::min(out.left, b.left);
    out.bottom = std::min(out.bottom, b.bottom);
    out.right = std::max(out.right, b.right);
    out.top = std::max(out.top, b.top);
  }
  return out;
}

// textprobe's records: the rectangles that follow each "match" or "link"
// line, as one union per record; the record's text in Box::text.
std::vector<Box> ProbeRecords(const std::string& output, const std::string& head) {
  std::vector<Box> out;
  std::vector<Box> pending;
  std::string label;
  auto flush = [&]() {
    if (!pending.empty()) {
      Box box = Union(pending);
      box.text = label;
      out.push_back(box);
    }
    pending.clear();
  };
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(head + " ", 0) == 0) {
      flush();
      label = line.substr(head.size() + 1);
    } else if (line.rfind("rect ", 0) == 0) {
      Box b;
      std::istringstream in(line.substr(5));
      in >> b.left >> b.bottom >> b.right >> b.top;
      pending.push_back(b);
    }
  }
  flush();
  return out;
}

// pdftotext's words with their boxes in page space.
std::vector<Box> PopplerWords(const std::string& file, int page) {
  const std::string xml = RunCommand("pdftotext -bbox -f " + std::to_string(page) + " -l " +
                                     std::to_string(page) + " " + file + " - 2>/dev/null");
  static const std::regex kWord(
      "<word xMin=\"([-\\d.]+)\" yMin=\"([-\\d.]+)\" xMax=\"([-\\d.]+)\" yMax=\"([-\\d.]+)\">"
      "([^<]*)</word>");
  std::vector<Box> out;
  for (std::sregex_iterator it(xml.begin(), xml.end(), kWord), end; it != end; ++it) {
    const std::smatch& m = *it;
    out.push_back({m[5], std::stod(m[1]), kPageHeight - std::stod(m[4]), std::stod(m[3]),
                   kPageHeight - std::stod(m[2])});
  }
  return out;
}

// MuPDF's characters, in its reading order.
std::vector<Box> MuPdfChars(const std::string& file, int page) {
  const std::string xml =
      RunCommand("mutool draw -F stext -o - " + file + " " + std::to_string(page) + " 2>/dev/null");
  static const std::regex kChar(
      "<char quad=\"([-\\d.]+) ([-\\d.]+) ([-\\d.]+) [-\\d.]+ [-\\d.]+ ([-\\d.]+) [-\\d.]+ "
      "[-\\d.]+\"[^>]* c=\"([^\"]*)\"");
  std::vector<Box> out;
  for (std::sregex_iterator it(xml.begin(), xml.end(), kChar), end; it != end; ++it) {
    const std::smatch& m = *it;
    out.push_back({m[5], std::stod(m[1]), kPageHeight - std::stod(m[4]), std::stod(m[3]),
                   kPageHeight - std::stod(m[2])});
  }
  return out;
}

// The unions of MuPDF's character runs that spell the word.
std::vector<Box> MuPdfOccurrences(const std::vector<Box>& chars, const std::string& word) {
  std::vector<Box> out;
  for (size_t i = 0; i + word.size() <= chars.size(); ++i) {
    bool spelled = true;
    for (size_t k = 0; k < word.size() && spelled; ++k)
      spelled = Lower(chars[i + k].text) == std::string(1, word[k]);
    if (spelled)
      out.push_back(Union(std::vector<Box>(chars.begin() + i, chars.begin() + i + word.size())));
  }
  return out;
}

size_t CountOccurrences(const std::string& text, const std::string& word) {
  size_t count = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
  return count;
}

bool Near(double a, double b) { return std::abs(a - b) <= 1.0; }

TEST(SearchPeerTest, FindMatchesAreThePeersOccurrencesWithTheirBoxes) {
  if (!Have("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  const bool mupdf = Have("mutool");
  if (!mupdf) std::printf("mutool (mupdf-tools) is not installed: its boxes are not compared\n");
  const std::string file = DataFile("find_pages.pdf");
  const std::string raw = Lower(RunCommand("pdftotext -raw -f 1 -l 1 " + file + " -"));
  const std::vector<Box> words = PopplerWords(file, 1);
  const std::vector<Box> chars = mupdf ? MuPdfChars(file, 1) : std::vector<Box>();
  ASSERT_FALSE(words.empty());
  for (const std::string word : {"board", "sea", "river", "and", "holds", "second"}) {
    SCOPED_TRACE(word);
    const std::vector<Box> matches =
        ProbeRecords(Textprobe("find " + file + " 1 " + word), "match");
    EXPECT_FALSE(matches.empty());
    EXPECT_EQ(matches.size(), CountOccurrences(raw, word));
    const std::vector<Box> occurrences = MuPdfOccurrences(chars, word);
    for (const Box& m : matches) {
      SCOPED_TRACE(m.text);
      const auto in_word = std::find_if(words.begin(), words.end(), [&](const Box& w) {
        return Lower(w.text) == word && Near(w.left, m.left) && Near(w.right, m.right);
      });
      ASSERT_NE(in_word, words.end());
      // pdftotext's boxes are the font's em box, ours its bounding box: its
      // box lies inside ours.
      EXPECT_LE(m.bottom, in_word->bottom + 1);
      EXPECT_GE(m.top, in_word->top - 1);
      if (!mupdf) continue;
      const bool same = std::any_of(occurrences.begin(), occurrences.end(), [&](const Box& o) {
        return Near(o.left, m.left) && Near(o.right, m.right) && Near(o.bottom, m.bottom) &&
               Near(o.top, m.top);
      });
      EXPECT_TRUE(same) << m.left << " " << m.bottom << " " << m.right << " " << m.top;
    }
  }
}

TEST(SearchPeerTest, WebLinksLieInsideTheWordsThatHoldThem) {
  if (!Have("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  const std::string file = DataFile("weblinks.pdf");
  const std::vector<Box> links = ProbeRecords(Textprobe("links " + file + " 1"), "link");
  std::vector<std::string> addresses;
  for (const Box& link : links) addresses.push_back(link.text);
  EXPECT_EQ(addresses, (std::vector<std::string>{"\"www.example.com\"", "\"http://x.org/a\"",
                                                 "\"www.x.org/p\"", "\"some.name@example.com\"",
                                                 "\"x@y.z\"", "\"www.one.org\"", "\"www.two.org\"",
                                                 "\"last@example.org\""}));
  const std::vector<Box> words = PopplerWords(file, 1);
  for (const Box& link : links) {
    SCOPED_TRACE(link.text);
    std::string address = link.text.substr(1, link.text.size() - 2);
    const auto holder = std::find_if(words.begin(), words.end(), [&](const Box& w) {
      return Lower(w.text).find(address) != std::string::npos;
    });
    ASSERT_NE(holder, words.end());
    EXPECT_GE(link.left, holder->left - 1);
    EXPECT_LE(link.right, holder->right + 1);
    // The link's box spans the word's line (ours reaches further up and
    // down, as the font's box does).
    EXPECT_LE(link.bottom, holder->bottom + 1);
    EXPECT_GE(link.top, holder->top - 1);
  }
}

}  // namespace search_peer_test
