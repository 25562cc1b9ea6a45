// The whole program through uiprobe on a five-page file made by reportlab:
// selections with the "Select Text" tool across pages, by word, with
// Shift and Alt, the Hand tool's quick drags and double clicks, their
// highlight, the context menu, the clipboard, the
// copy permission and the Internet search bar.
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/tests/kl_made_folder.h"
#include "platform/testing/ui_session.h"
#include "platform/testing/uiprobe_run.h"

namespace select_text_program_test {

namespace fs = std::filesystem;
using uiprobe_run::Result;

constexpr const char* kMakeFile = R"(
from reportlab.pdfgen import canvas
c = canvas.Canvas("five.pdf", pagesize=(612, 792))
for p in range(1, 6):
    c.setFont("Helvetica", 12)
    if p == 2:
        c.drawString(72, 720, "Left column first line here")
        c.drawString(72, 700, "Left column second line")
        c.drawString(320, 720, "Right column first line")
        c.drawString(320, 700, "Right column second line")
    else:
        c.drawString(72, 720, "Page %d says the quick brown fox jumps." % p)
        c.drawString(72, 700, "A second sentence on page %d is here." % p)
        if p == 3:
            c.drawString(72, 680, "This line ends with a hyph-")
            c.drawString(72, 660, "enated word and goes on.")
    c.showPage()
c.save()
)";

std::string WithoutSpace(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "\\r") == 0 || text.compare(i, 2, "\\n") == 0) {
      ++i;
      continue;
    }
    if (!std::isspace(static_cast<unsigned char>(text[i]))) out += text[i];
  }
  return out;
}

// The value after "prefix" on the output's line that starts with it.
std::string LineAfter(const std::string& out, const std::string& prefix) {
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line))
    if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
  return {};
}

class SelectTextProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = uiprobe_run::MakeTempDir("select_text_program_");
    ASSERT_FALSE(dir_.empty());
    // make.py runs once per program (see kl_test::MadeFolder).
    static kl_test::MadeFolder made({{"make.py", kMakeFile}}, PAGORY_PYTHON " make.py");
    if (!made.CopyInto(dir_) || !fs::exists(dir_ / "five.pdf"))
      GTEST_SKIP() << "reportlab is not installed";
    // Pages 3 to 5 fit the window at 25 % once scrolled.
    view_ = "tool 'Select Text' zoom 25 scroll 0 420 ";
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  // The commands run on five.pdf unless they start the reader themselves.
  Result Probe(const std::string& args) {
    const bool own_start = args.rfind("--", 0) == 0 || args.rfind("answer ", 0) == 0;
    return uiprobe_run::Run(dir_, own_start ? args : "start five.pdf -- " + args);
  }
  struct PagePoint {
    int page;  // 1-based
    double x, y;
  };
  // The main-window points of page points in the given view commands, from
  // one run: pagepoint moves nothing, so each is what a run of its own
  // gives (empty for one the run did not print).
  template <size_t N>
  std::array<std::string, N> Points(const std::string& view, const PagePoint (&points)[N]) {
    std::string commands = view;
    for (const PagePoint& p : points) {
      commands += "pagepoint " + std::to_string(p.page) + " " + std::to_string(p.x) + " " +
                  std::to_string(p.y) + " ";
    }
    const Result r = Probe(commands + "quit");
    std::array<std::string, N> out;
    std::istringstream lines(r.out);
    size_t n = 0;
    for (std::string line; n < N && std::getline(lines, line);) {
      const std::string prefix = "point " + std::to_string(points[n].page) + ": ";
      if (line.rfind(prefix, 0) == 0) out[n++] = line.substr(prefix.size());
    }
    return out;
  }
  std::string Tool() { return "tool 'Select Text' "; }

  fs::path dir_;
  std::string view_;
};

TEST_F(SelectTextProgram, ADragFromPage3ToPage5SelectsAndCopiesTheirText) {
  // From "s" of "says" on page 3 to before "q" of "quick" on page 5.
  const auto [from, to] = Points(view_, {{3, 114.5, 724}, {5, 162.5, 724}});
  ASSERT_FALSE(from.empty());
  ASSERT_FALSE(to.empty());
  const Result r = Probe(view_ + "drag " + from + " " + to + " selection key ctrl+C clip quit");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string selection = LineAfter(r.out, "selection: ");
  ASSERT_EQ(selection.rfind("3-5 ", 0), 0u) << r.out;
  const std::string text = selection.substr(4);
  // The pages are joined by "\r\n".
  EXPECT_NE(text.find("goes on.\\r\\nPage 4"), std::string::npos) << text;
  EXPECT_NE(text.find("here.\\r\\nPage 5"), std::string::npos) << text;
  const std::string raw =
      uiprobe_run::Shell("cd '" + dir_.string() + "' && pdftotext -raw -f 3 -l 5 five.pdf -");
  if (!raw.empty()) {
    const std::string all = WithoutSpace(raw);
    const size_t start = all.find("says");
    const size_t end = all.find("Page5saysthe");
    ASSERT_NE(end, std::string::npos) << all;
    EXPECT_EQ(WithoutSpace(text), all.substr(start, end + 12 - start));
  }
  // Each escape stands for one unit of the block's text.
  size_t units = text.size();
  for (size_t at = text.find('\\'); at != std::string::npos; at = text.find('\\', at + 2)) --units;
  EXPECT_EQ(LineAfter(r.out, "clip: CF_UNICODETEXT "), std::to_string(2 * units + 32) + " " + text)
      << r.out;
}

TEST_F(SelectTextProgram, ADoubleClickSelectsAWordThatShiftRightGrowsAndAltSelectsLineParts) {
  const auto [word] = Points(Tool(), {{1, 122, 724}});
  const Result r = Probe(Tool() + "dblclick " + word + " selection key shift+right selection quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("selection: 1-1 says\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("selection: 1-1 says \n"), std::string::npos) << r.out;
  // From "s" of "says" down to "o" of "second": "1 s" and "on". At 100%,
  // so that a pixel more or less of the window does not move the points
  // across a glyph's edge.
  const std::string at_100 = Tool() + "zoom 100 ";
  const auto [top, bottom] = Points(at_100, {{1, 115, 724}, {1, 105, 704}});
  const Result alt = Probe(at_100 + "drag " + top + " " + bottom + " alt selection quit");
  ASSERT_EQ(alt.code, 0) << alt.err;
  EXPECT_EQ(LineAfter(alt.out, "selection: "), "1-1 1 s\\r\\non") << alt.out;
}

TEST_F(SelectTextProgram, TheSelectionIsHighlightedUntilAClickOnIt) {
  // Between "1" and "s" above the glyphs, and above the line outside it.
  const auto [from, to, inside, outside] =
      Points(Tool(), {{1, 81, 724}, {1, 137, 724}, {1, 111.7, 731}, {1, 160, 731}});
  const Result r = Probe(Tool() + "drag " + from + " " + to + " shot on.png click " + to +
                         " selection shot off.png quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("selection: none"), std::string::npos) << r.out;
  auto pixel = [&](const std::string& file, const std::string& point) {
    plat::Image image;
    EXPECT_TRUE(plat::test::UiSession::LoadPng((dir_ / file).string(), &image));
    int x = 0, y = 0;
    std::istringstream(point) >> x >> y;
    return image.At(x, y) & 0xFFFFFF;
  };
  const uint32_t selected = pixel("on.png", inside);
  auto near = [](uint32_t argb, int r, int g, int b) {
    return std::abs(static_cast<int>((argb >> 16) & 0xFF) - r) <= 2 &&
           std::abs(static_cast<int>((argb >> 8) & 0xFF) - g) <= 2 &&
           std::abs(static_cast<int>(argb & 0xFF) - b) <= 2;
  };
  EXPECT_TRUE(near(selected, 176, 207, 226)) << std::hex << selected;
  EXPECT_EQ(pixel("on.png", outside), 0xFFFFFFu);
  EXPECT_EQ(pixel("off.png", inside), 0xFFFFFFu);
}

TEST_F(SelectTextProgram, TheContextMenuOffersCopyOnlyWithTheCopyPermission) {
  const auto [from, to, on, off] =
      Points(Tool(), {{1, 81, 724}, {1, 137, 724}, {1, 120, 724}, {1, 300, 600}});
  const std::string gesture = Tool() + "drag " + from + " " + to + " tree menu esc click " + on +
                              " right popup drag " + on + " " + off + " shell quit";
  const Result open = Probe(gesture);
  ASSERT_EQ(open.code, 0) << open.err;
  EXPECT_NE(open.out.find("popup: 10107 Cop&y To Clipboard\tCtrl+C enabled"), std::string::npos)
      << open.out;
  EXPECT_NE(open.out.find("\"Popup\" class"), std::string::npos) << open.out;
  EXPECT_NE(open.out.find("shell open xdg-open"), std::string::npos) << open.out;

  int status = 0;
  uiprobe_run::Shell(
      "cd '" + dir_.string() + "' && qpdf --encrypt u o 256 --extract=n -- five.pdf locked.pdf",
      &status);
  if (status != 0) GTEST_SKIP() << "qpdf is not installed";
  const Result locked = Probe("answer Password 1 u start locked.pdf -- " + gesture);
  ASSERT_EQ(locked.code, 0) << locked.err;
  EXPECT_NE(locked.out.find("popup: 10107 Cop&y To Clipboard\tCtrl+C disabled"), std::string::npos)
      << locked.out;
  // No search bar, and the text dragged off the selection goes nowhere.
  EXPECT_EQ(locked.out.find("\"Popup\" class"), std::string::npos) << locked.out;
  EXPECT_EQ(locked.out.find("shell "), std::string::npos) << locked.out;
}

TEST_F(SelectTextProgram, TheHandToolsTextModeShowsTheBarOnlyWithTheCopyPermission) {
  const auto [from, to] = Points("", {{1, 81, 724}, {1, 137, 724}});
  // A rest over the text turns the Hand tool's text mode on.
  const std::string gesture =
      "hover " + from + " advance 500 drag " + from + " " + to + " selection tree quit";
  const Result open = Probe(gesture);
  ASSERT_EQ(open.code, 0) << open.err;
  EXPECT_NE(open.out.find("selection: 1-1 age 1 says"), std::string::npos) << open.out;
  EXPECT_NE(open.out.find("\"Popup\" class"), std::string::npos) << open.out;
  int status = 0;
  uiprobe_run::Shell(
      "cd '" + dir_.string() + "' && qpdf --encrypt u o 256 --extract=n -- five.pdf locked.pdf",
      &status);
  if (status != 0) GTEST_SKIP() << "qpdf is not installed";
  const Result locked = Probe("answer Password 1 u start locked.pdf -- " + gesture);
  ASSERT_EQ(locked.code, 0) << locked.err;
  EXPECT_NE(locked.out.find("selection: 1-1 age 1 says"), std::string::npos) << locked.out;
  EXPECT_EQ(locked.out.find("\"Popup\" class"), std::string::npos) << locked.out;
}

// Regression: under the Hand tool a drag that started on text before the
// hover timer had fired panned and selected nothing, and a double click
// selected no word (the release after it cleared the word at once).
TEST_F(SelectTextProgram, TheHandToolSelectsOnAQuickDragAndAWordOnADoubleClick) {
  const auto [from, to, word, blank_from, blank_to] =
      Points("", {{1, 81, 724}, {1, 137, 724}, {1, 122, 724}, {1, 300, 400}, {1, 360, 400}});
  const Result r = Probe("drag " + from + " " + to + " selection click " + word +
                         " selection advance 1000 dblclick " + word + " selection tool quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("selection: 1-1 age 1 says\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("selection: none\n"), std::string::npos) << r.out;  // a click clears it
  EXPECT_NE(r.out.find("selection: 1-1 says\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("tool: Hand"), std::string::npos) << r.out;
  // Off the text the same drag still pans.
  const Result pan = Probe("drag " + blank_from + " " + blank_to + " selection quit");
  ASSERT_EQ(pan.code, 0) << pan.err;
  EXPECT_NE(pan.out.find("selection: none"), std::string::npos) << pan.out;
}

TEST_F(SelectTextProgram, TheSearchBarSearchesTheFirst200CharactersWithThePrefix) {
  std::ofstream(dir_ / "search.reg") << "[Software\\Tanvik\\Pagory\\Preferences\\InternetSearch]\n"
                                        "\"SearchURL\"=sz:\"http://search.test/?q=\"\n";
  // Right to left and upwards from page 5 to page 3: the bar goes above
  // and left of the release point.
  const auto [from, to] = Points(view_, {{5, 162.5, 724}, {3, 114.5, 724}});
  const Result shown = Probe("--settings search.reg start five.pdf -- " + view_ + "drag " + from +
                             " " + to + " selection tree quit");
  ASSERT_EQ(shown.code, 0) << shown.err;
  const std::string tree = shown.out;
  const size_t bar = tree.find("\"Popup\" class \"KelstQuickSearchBar\"");
  ASSERT_NE(bar, std::string::npos) << tree;
  int left = 0, top = 0, right = 0, bottom = 0;
  ASSERT_EQ(std::sscanf(tree.c_str() + tree.find('(', bar), "(%d,%d)-(%d,%d)", &left, &top, &right,
                        &bottom),
            4);
  EXPECT_EQ(right - left, 66);
  EXPECT_EQ(bottom - top, 30);
  EXPECT_GE(left, 0);
  EXPECT_LE(bottom, 1024 - 40);
  int up_x = 0, up_y = 0;
  std::istringstream(to) >> up_x >> up_y;
  // Main-window points are screen points here but for the frame's offset
  // of a few pixels.
  EXPECT_LT(right, up_x);
  EXPECT_LT(bottom, up_y + 5);

  // The bar's first button.
  const std::string button = std::to_string(left + 15) + " " + std::to_string(top + 18);
  const Result searched =
      Probe("--settings search.reg start five.pdf -- " + view_ + "drag " + from + " " + to +
            " selection click " + button + " shell tree quit");
  ASSERT_EQ(searched.code, 0) << searched.err;
  const std::string selected = LineAfter(searched.out, "selection: 3-5 ");
  std::vector<std::string> launches;
  std::istringstream lines(searched.out);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("shell ", 0) == 0) launches.push_back(line);
  ASSERT_EQ(launches.size(), 1u) << searched.out;
  const std::string prefix = "shell open xdg-open http://search.test/?q=";
  ASSERT_EQ(launches[0].rfind(prefix, 0), 0u) << launches[0];
  std::string query = launches[0].substr(prefix.size());
  query = query.substr(0, query.find(' '));
  for (size_t at = query.find('%'); at != std::string::npos; at = query.find('%', at + 1)) {
    ASSERT_LE(at + 2, query.size());
    EXPECT_FALSE(std::isupper(static_cast<unsigned char>(query[at + 1])) ||
                 std::isupper(static_cast<unsigned char>(query[at + 2])))
        << query;
  }
  std::ofstream(dir_ / "query.txt") << query;
  const std::string unquoted =
      uiprobe_run::Shell("cd '" + dir_.string() +
                         "' && " PAGORY_PYTHON
                         " -c \"import urllib.parse,sys;"
                         "sys.stdout.write(urllib.parse.unquote(open('query.txt').read()))\"");
  std::string decoded;
  for (char c : unquoted) decoded += c == '\r' ? "\\r" : c == '\n' ? "\\n" : std::string(1, c);
  // The selection's line breaks are written as escapes: each stands for
  // one unit of the 200.
  std::string expected;
  int units = 0;
  for (size_t i = 0; i < selected.size() && units < 200; ++units) {
    const size_t take =
        selected.compare(i, 2, "\\r") == 0 || selected.compare(i, 2, "\\n") == 0 ? 2 : 1;
    expected += selected.substr(i, take);
    i += take;
  }
  EXPECT_EQ(decoded, expected);
  EXPECT_EQ(searched.out.find("\"Popup\" class"), std::string::npos) << searched.out;
}

TEST_F(SelectTextProgram, ThePreferencesHideTheBarAndSwitchTheDragSearchOff) {
  const auto [from, to, on, off] =
      Points(Tool(), {{1, 81, 724}, {1, 137, 724}, {1, 120, 724}, {1, 300, 600}});
  for (int disabled : {0, 1}) {
    std::ofstream(dir_ / "prefs.reg") << "[Software\\Tanvik\\Pagory\\Preferences\\InternetSearch]\n"
                                         "\"SearchURL\"=sz:\"http://search.test/?q=\"\n"
                                         "\"bHideQuickSearchBar\"=dword:00000001\n"
                                         "\"bDisabledQuickSearch\"=dword:0000000"
                                      << disabled << "\n";
    const Result r = Probe("--settings prefs.reg start five.pdf -- " + Tool() + "drag " + from +
                           " " + to + " tree drag " + on + " " + off + " shell quit");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.find("\"Popup\" class"), std::string::npos) << r.out;
    EXPECT_EQ(
        r.out.find("shell open xdg-open http://search.test/?q=age%201%20says") != std::string::npos,
        disabled == 0)
        << r.out;
  }
}

}  // namespace select_text_program_test
