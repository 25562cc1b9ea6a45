// The whole program through uiprobe on folders of files made by reportlab
// and pikepdf: the full-search pane shown from the find toolbar, a folder
// chosen through "<Browse...>" and the folder browser, the results against
// pdftotext's and qpdf's counts, the skipped-files message, a hit of a file
// that is not open, a stopped search, and the options and recent folders
// kept between runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/kl_made_folder.h"
#include "platform/testing/uiprobe_run.h"

namespace search_program_test {

namespace fs = std::filesystem;
using uiprobe_run::Result;

constexpr const char* kMakeFiles = R"(
import os, sys
import pikepdf
from reportlab.pdfgen import canvas
def make(path, pages):
    c = canvas.Canvas(path, pagesize=(612, 792))
    for lines in pages:
        y = 720
        for line in lines:
            c.drawString(72, y, line)
            y -= 20
        c.showPage()
    c.save()
os.makedirs("dir/sub")
make("open.pdf", [["nothing here"]])
make("dir/a.pdf", [["a kiwi here", "Kiwi again"], ["no fruit"], ["last kiwi"]])
make("dir/B.PDF", [["one kiwi"]])
make("dir/sub/c.pdf", [["kiwi", "kiwi kiwi"], ["kiwi"]])
make("dir/c.pdf.txt", [["kiwi"]])
open("dir/broken.pdf", "wb").write(open("dir/B.PDF", "rb").read()[:40])
pikepdf.open("dir/a.pdf").save("dir/secret.pdf",
    encryption=pikepdf.Encryption(user="u", owner="o"))
pdf = pikepdf.open("dir/sub/c.pdf")
with pdf.open_outline() as outline:
    outline.root.append(pikepdf.OutlineItem("The kiwi chapter", 0))
    outline.root.append(pikepdf.OutlineItem("Other", 1))
    outline.root.append(pikepdf.OutlineItem("More KIWI", 1))
note = pdf.make_indirect(pikepdf.Dictionary(
    Type=pikepdf.Name.Annot, Subtype=pikepdf.Name.Text, Rect=[300, 300, 320, 320],
    Contents=pikepdf.String("a kiwi note")))
pdf.pages[1].Annots = pdf.make_indirect(pikepdf.Array([note]))
pdf.save("dir/sub/c2.pdf")
os.replace("dir/sub/c2.pdf", "dir/sub/c.pdf")
os.makedirs("many")
for n in range(200):
    make("many/f%03d.pdf" % n, [["kiwi number %d" % n]] * 3)
)";

// Counts of the word in outline titles and annotation contents, read from
// qpdf's JSON.
constexpr const char* kCountJson = R"(
import json, sys
data = json.load(sys.stdin)
word = sys.argv[1].lower()
objects = data["qpdf"][1]
titles = contents = 0
for key, value in objects.items():
    value = value.get("value")
    if not isinstance(value, dict):
        continue
    def text(name):
        raw = value.get(name)
        return raw[2:].lower() if isinstance(raw, str) and raw[:2] in ("u:", "b:") else ""
    if "/Title" in value and "/Parent" in value and word in text("/Title"):
        titles += 1
    if value.get("/Type") == "/Annot" and word in text("/Contents"):
        contents += 1
print(titles, contents)
)";

std::vector<std::string> LinesStarting(const std::string& out, const std::string& prefix) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) lines.push_back(line.substr(prefix.size()));
  return lines;
}

int Occurrences(std::string text, std::string word) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  int n = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}

struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
  std::string Centre() const {
    return std::to_string((left + right) / 2) + " " + std::to_string((top + bottom) / 2);
  }
};

// The rectangle "tree" prints for the window of a control id.
Box ControlBox(const std::string& tree, int id) {
  const std::regex line(" id " + std::to_string(id) +
                        R"( style \w+ \((-?\d+),(-?\d+)\)-\((-?\d+),(-?\d+)\))");
  std::smatch m;
  if (!std::regex_search(tree, m, line)) return {};
  return {std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])};
}

// Per document node, its hits ("results: 1 ...") in order.
std::map<std::string, std::vector<std::string>> Nodes(const std::string& out,
                                                      std::vector<std::string>* order = nullptr) {
  std::map<std::string, std::vector<std::string>> nodes;
  std::string node;
  for (const std::string& line : LinesStarting(out, "results: ")) {
    if (line.rfind("0 ", 0) == 0) {
      node = line.substr(4);
      nodes[node];
      if (order) order->push_back(node);
    } else {
      nodes[node].push_back(line.substr(2));
    }
  }
  return nodes;
}

std::string Static(const std::string& out, int id) {
  for (const std::string& line : LinesStarting(out, "results-static: "))
    if (line.rfind(std::to_string(id) + " ", 0) == 0) return line.substr(6);
  return {};
}

class SearchProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = uiprobe_run::MakeTempDir("search_program_");
    ASSERT_FALSE(dir_.empty());
    // make.py runs once per program (see kl_test::MadeFolder).
    static kl_test::MadeFolder made({{"make.py", kMakeFiles}}, PAGORY_PYTHON " make.py");
    if (!made.CopyInto(dir_) || !fs::exists(dir_ / "many/f199.pdf"))
      GTEST_SKIP() << "reportlab or pikepdf is not installed";
    const Result bar = Probe("findbar quit");
    ASSERT_EQ(bar.code, 0) << bar.err;
    for (const std::string& line : LinesStarting(bar.out, "findbar: Full Search ")) {
      const size_t y = line.find(' ');
      full_search_ = line.substr(0, line.find(' ', y + 1));
    }
    ASSERT_FALSE(full_search_.empty()) << bar.out;
    const Result shown = Probe("start open.pdf -- click " + full_search_ + " tree quit");
    ASSERT_EQ(shown.code, 0) << shown.err;
    edit_ = ControlBox(shown.out, 15551);
    combo_ = ControlBox(shown.out, 10434);
    search_ = ControlBox(shown.out, 10437);
    for (int id : {10435, 10436, 1006, 1007}) checks_[id] = ControlBox(shown.out, id);
    ASSERT_GT(edit_.right, 0) << shown.out;
    ASSERT_GT(combo_.right, 0) << shown.out;
  }
  void TearDown() override {
    std::error_code ignored;
    if (!dir_.empty()) fs::remove_all(dir_, ignored);
  }
  Result Probe(const std::string& args) { return uiprobe_run::Run(dir_, args); }
  // The pane shown, the word typed, the folder chosen through the browser.
  std::string InFolder(const std::string& word, const std::string& folder) {
    return "click " + full_search_ + " click " + edit_.Centre() + " type " + word + " file '" +
           (dir_ / folder).string() + "' click " + combo_.Centre() + " type '<' key return ";
  }
  std::string Search() { return "click " + search_.Centre() + " "; }
  // The button in the searching and finished layouts ("Stop", "New
  // Search"): 180 pixels below the pane's top, which is 45 above the edit.
  std::string Stop() {
    return "click " + std::to_string((search_.left + search_.right) / 2) + " " +
           std::to_string(edit_.top - 45 + 191) + " ";
  }
  std::string Check(int id) { return "click " + checks_[id].Centre() + " "; }
  // The skipped-files message read and answered.
  std::string AnswerSkipped() { return "dlg 15142 'read 1014; press 1' "; }
  int PdftotextCount(const std::string& file, const std::string& word) {
    return Occurrences(uiprobe_run::Shell("pdftotext -raw '" + (dir_ / file).string() + "' -"),
                       word);
  }

  fs::path dir_;
  std::string full_search_;
  Box edit_, combo_, search_;
  std::map<int, Box> checks_;
};

TEST_F(SearchProgram, AFolderGivesOneNodePerMatchingFileWithPdftotextsCounts) {
  if (uiprobe_run::Shell("pdftotext -v 2>&1; echo x").size() < 3 ||
      PdftotextCount("dir/a.pdf", "kiwi") == 0)
    GTEST_SKIP() << "pdftotext is not installed";
  const Result r = Probe("start open.pdf -- " + AnswerSkipped() + InFolder("kiwi", "dir") +
                         Search() + "waitsearch results quit");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  const auto nodes = Nodes(r.out);
  const std::map<std::string, std::string> files = {
      {"a.pdf", "dir/a.pdf"}, {"B.PDF", "dir/B.PDF"}, {"c.pdf", "dir/sub/c.pdf"}};
  ASSERT_EQ(nodes.size(), files.size()) << r.out;
  int instances = 0;
  for (const auto& [name, file] : files) {
    ASSERT_TRUE(nodes.count(name)) << name << "\n" << r.out;
    EXPECT_EQ(static_cast<int>(nodes.at(name).size()), PdftotextCount(file, "kiwi")) << name;
    instances += static_cast<int>(nodes.at(name).size());
    for (const std::string& hit : nodes.at(name)) EXPECT_EQ(hit.substr(0, 2), "1 ") << hit;
  }
  const std::vector<std::string> read = LinesStarting(r.out, "ctrl 1014: ");
  ASSERT_EQ(read.size(), 1u) << r.out;
  EXPECT_NE(read[0].find("skipped 2 files"), std::string::npos) << read[0];
  EXPECT_EQ(Static(r.out, 10444), std::to_string(nodes.size()));
  EXPECT_EQ(Static(r.out, 10446), std::to_string(instances));
  EXPECT_EQ(Static(r.out, 10442), (dir_ / "dir").string());
}

TEST_F(SearchProgram, BookmarkAndCommentHitsFollowInOrderWithQpdfsCounts) {
  const std::string json =
      uiprobe_run::Shell("qpdf --json --json-key=qpdf '" + (dir_ / "dir/sub/c.pdf").string() + "'");
  if (json.empty()) GTEST_SKIP() << "qpdf is not installed";
  std::ofstream(dir_ / "count.py") << kCountJson;
  std::ofstream(dir_ / "c.json") << json;
  std::istringstream counted(
      uiprobe_run::Shell("cd '" + dir_.string() + "' && " PAGORY_PYTHON " count.py kiwi < c.json"));
  int titles = -1, contents = -1;
  counted >> titles >> contents;
  ASSERT_EQ(titles, 2);
  ASSERT_EQ(contents, 1);
  const Result r = Probe("start open.pdf -- " + AnswerSkipped() + InFolder("kiwi", "dir/sub") +
                         Check(1006) + Check(1007) + Search() + "waitsearch results quit");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  const auto nodes = Nodes(r.out);
  ASSERT_EQ(nodes.count("c.pdf"), 1u) << r.out;
  std::vector<std::string> kinds;
  for (const std::string& hit : nodes.at("c.pdf")) {
    const size_t page = hit.rfind(" [");
    kinds.push_back(hit.substr(0, 1) + (page == std::string::npos ? "" : hit.substr(page)));
  }
  // Bookmarks first, then each page's text hits and then its comments.
  EXPECT_EQ(kinds,
            (std::vector<std::string>{"2", "2", "1 [0]", "1 [0]", "1 [0]", "1 [1]", "3 [1]"}))
      << r.out;
  const int bookmarks = static_cast<int>(std::count(kinds.begin(), kinds.end(), "2"));
  EXPECT_EQ(bookmarks, titles);
  EXPECT_EQ(static_cast<int>(std::count(kinds.begin(), kinds.end(), "3 [1]")), contents);
}

TEST_F(SearchProgram, AHitOfAFileThatIsNotOpenOpensItAndShowsTheHit) {
  const Result first = Probe("start open.pdf -- " + InFolder("kiwi", "dir/sub") + Check(1007) +
                             Search() + "waitsearch results tree quit");
  ASSERT_EQ(first.code, 0) << first.err;
  const Box tree = ControlBox(first.out, 10447);
  ASSERT_GT(tree.bottom, tree.top) << first.out;
  const std::vector<std::string> items = LinesStarting(first.out, "results: ");
  ASSERT_EQ(items.size(), 6u) << first.out;
  ASSERT_EQ(items[5].substr(0, 4), "1 3 ") << "the comment hit comes last";
  // Rows of 18 pixels: the node's button, then a hit by its row.
  auto row = [&](int n, int x) {
    return std::to_string(tree.left + x) + " " + std::to_string(tree.top + 12 + 18 * n) + " ";
  };
  const std::string expand = "click " + row(0, 11) + "advance 500 ";
  // Closing the program with two documents open asks first.
  const std::string close = "dlg 1211 'press 1421' ";
  const Result text =
      Probe("start open.pdf -- " + close + InFolder("kiwi", "dir/sub") + Check(1007) + Search() +
            "waitsearch " + expand + "click " + row(1, 76) + "advance 500 selection quit");
  ASSERT_EQ(text.code, 0) << text.err << text.out;
  EXPECT_EQ(LinesStarting(text.out, "selection: "), std::vector<std::string>{"1-1 kiwi"});
  const Result comment =
      Probe("start open.pdf -- " + close + InFolder("kiwi", "dir/sub") + Check(1007) + Search() +
            "waitsearch " + expand + "click " + row(5, 76) + "advance 500 annots 2 quit");
  ASSERT_EQ(comment.code, 0) << comment.err << comment.out;
  // The hit's comment is the selected one, wherever the chrome puts the page.
  EXPECT_TRUE(std::regex_search(comment.out, std::regex("\\nText \\d+ \\d+ \\d+ \\d+ selected=1")))
      << comment.out;
}

TEST_F(SearchProgram, StopKeepsTheResultsFoundAndTheCountsMatchTheTree) {
  const Result r = Probe("start open.pdf -- " + InFolder("kiwi", "many") + Search() + Stop() +
                         "waitsearch results quit");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  const auto nodes = Nodes(r.out);
  int instances = 0;
  for (const auto& [name, hits] : nodes) {
    // The stop ends the file being read after its current page.
    EXPECT_GE(hits.size(), 1u) << name;
    EXPECT_LE(hits.size(), 3u) << name;
    instances += static_cast<int>(hits.size());
  }
  EXPECT_LT(nodes.size(), 200u) << "stopped before the end";
  EXPECT_EQ(LinesStarting(r.out, "results-state: "), std::vector<std::string>{"4"});
  EXPECT_EQ(Static(r.out, 10444), std::to_string(nodes.size()));
  EXPECT_EQ(Static(r.out, 10446), std::to_string(instances));
}

TEST_F(SearchProgram, OptionsAndSixRecentFoldersComeBackInTheNextRun) {
  std::string script = "start open.pdf -- " + AnswerSkipped() + InFolder("kiwi", "dir") +
                       Check(10435) + Check(1007) + Search() + "waitsearch ";
  // Six more folders, each chosen and searched once: the oldest drops out.
  for (int n = 0; n < 6; ++n) {
    fs::create_directories(dir_ / ("f" + std::to_string(n)));
    script += Stop() + "file '" + (dir_ / ("f" + std::to_string(n))).string() + "' click " +
              combo_.Centre() + " type '<' key return " + Search() + "waitsearch ";
  }
  const Result r = Probe("--save-settings saved.reg " + script + "quit");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  // The next run: the options are ticked again and the recent folders are
  // the combo's last entries, newest first, without the oldest.
  const Result next =
      Probe("--settings saved.reg start open.pdf -- click " + full_search_ + " results quit");
  ASSERT_EQ(next.code, 0) << next.err;
  EXPECT_EQ(LinesStarting(next.out, "results-check: "),
            (std::vector<std::string>{"10435 1", "10436 0", "1006 0", "1007 1"}));
  std::vector<std::string> recent;
  for (const std::string& line : LinesStarting(next.out, "results-place: ")) {
    const size_t kind = line.find(' ');
    if (line.compare(kind + 1, 2, "2 ") == 0) recent.push_back(line.substr(kind + 3));
  }
  std::vector<std::string> expected;
  for (int n = 5; n >= 0; --n) expected.push_back((dir_ / ("f" + std::to_string(n))).string());
  EXPECT_EQ(recent, expected) << next.out;
}

}  // namespace search_program_test
