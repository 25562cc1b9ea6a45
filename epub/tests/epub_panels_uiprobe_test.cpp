// The book pane's Pages and Bookmarks panels in the whole program, through
// uiprobe and the real e-book engine: thumbnails with their numbers and the
// red frame that follows the book view, selection by mouse and keys, and
// the table of contents whose entries move the book.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "platform/testing/uiprobe_run.h"

namespace {

namespace fs = std::filesystem;
using uiprobe_run::Result;

struct Box {
  int l = 0, t = 0, r = 0, b = 0;
  std::string Centre() const {
    return std::to_string((l + r) / 2) + " " + std::to_string((t + b) / 2);
  }
};

class EpubPanelsProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = uiprobe_run::MakeTempDir("epub_panels_");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string MakeEpub(const std::string& name, int chapters, const std::string& toc = "flat") {
    const std::string path = (dir_ / name).string();
    const std::string cmd = "python3 '" + std::string(EPUB_TEST_DIR) + "/make_book.py' '" + path +
                            "' " + std::to_string(chapters) + " " + toc;
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    return path;
  }
  // The Pages panel shown first (the panels menu's Pages item).
  Result Pages(const std::string& book, const std::string& commands) {
    return uiprobe_run::Run(dir_, "start '" + book + "' -- command " +
                                      PanelCommand(book, "EPUBPage") + " " + commands + " quit");
  }
  Result Toc(const std::string& book, const std::string& commands) {
    return uiprobe_run::Run(dir_, "start '" + book + "' -- command " +
                                      PanelCommand(book, "EPUBBookmark") + " " + commands +
                                      " quit");
  }
  std::string PanelCommand(const std::string& book, const std::string& name) {
    if (commands_.count(name)) return commands_[name];
    const Result menus = uiprobe_run::Run(dir_, "start '" + book + "' -- menus quit");
    const size_t at = menus.out.find(name + " [");
    EXPECT_NE(at, std::string::npos) << menus.out;
    if (at == std::string::npos) return "0";
    return commands_[name] = std::to_string(std::atoi(menus.out.c_str() + at + name.size() + 2));
  }

  // "thumb N: L T R B ..." of the last bookthumbs listing.
  static std::map<int, Box> Thumbs(const std::string& out) {
    std::map<int, Box> thumbs;
    std::istringstream lines(out.substr(out.rfind("bookthumbs zoom")));
    std::string line;
    while (std::getline(lines, line)) {
      Box box;
      int n = 0;
      if (std::sscanf(line.c_str(), "thumb %d: %d %d %d %d", &n, &box.l, &box.t, &box.r, &box.b) ==
          5)
        thumbs[n] = box;
    }
    return thumbs;
  }
  // The last "bookthumbs ..." header line.
  static std::string Header(const std::string& out) {
    const size_t at = out.rfind("bookthumbs zoom");
    return at == std::string::npos ? "" : out.substr(at, out.find('\n', at) - at);
  }
  static int Current(const std::string& out) {
    const size_t line = out.rfind("book \"");
    if (line == std::string::npos) return -1000;
    return std::atoi(out.c_str() + out.find(" current ", line) + 9);
  }

  fs::path dir_;
  std::map<std::string, std::string> commands_;
};

TEST_F(EpubPanelsProbe, ThumbnailsAreNumberedAndTheFrameFollowsTheBookView) {
  const std::string book = MakeEpub("six.epub", 6);
  const Result listed = uiprobe_run::Run(dir_, "start '" + book + "' -- panes quit");
  ASSERT_EQ(listed.code, 0) << listed.out << listed.err;
  EXPECT_NE(listed.out.find("pane ShowHideEPUBThumbnails "), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find("pane ShowHideEPUBBookmarks "), std::string::npos) << listed.out;

  const Result shown = Pages(book, "bookthumbs");
  ASSERT_EQ(shown.code, 0) << shown.out << shown.err;
  EXPECT_NE(shown.out.find("bookthumbs zoom 0.1250 focus -1 current 0 selection \n"),
            std::string::npos)
      << shown.out;
  EXPECT_NE(shown.out.find("\"1\" 0\n"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("\"2\" 0\n"), std::string::npos) << shown.out;
  std::map<int, Box> thumbs = Thumbs(shown.out);
  ASSERT_GE(thumbs.size(), 5u) << shown.out;
  // 163 pixels a cell at 96 dpi, one column in the pane.
  EXPECT_EQ(thumbs[1].t - thumbs[0].t, 163);
  EXPECT_EQ(thumbs[1].l, thumbs[0].l);
  Box box;
  const size_t at = shown.out.find("box: ");
  ASSERT_EQ(std::sscanf(shown.out.c_str() + at, "box: %d %d %d %d", &box.l, &box.t, &box.r, &box.b),
            4)
      << shown.out;
  EXPECT_EQ(box.l, thumbs[0].l);
  EXPECT_EQ(box.t, thumbs[0].t);
  EXPECT_LT(box.b, thumbs[0].b) << "the view shows only the top of page 1";

  // Dragging the frame by its edge scrolls the book view with it; it stops
  // at the thumbnail's edges.
  const int x = (box.l + box.r) / 2;
  const std::string edge = std::to_string(x) + " " + std::to_string(box.b - 4);
  const Result dragged = Pages(
      book, "book drag " + edge + " " + std::to_string(x) + " " + std::to_string(box.b + 26) +
                " book bookthumbs drag " + std::to_string(x) + " " + std::to_string(box.b + 26) +
                " " + std::to_string(x) + " " + std::to_string(box.b + 226) + " bookthumbs");
  ASSERT_EQ(dragged.code, 0) << dragged.out << dragged.err;
  Box after;
  const size_t first_box = dragged.out.find("box: ");
  ASSERT_EQ(std::sscanf(dragged.out.c_str() + first_box, "box: %d %d %d %d", &after.l, &after.t,
                        &after.r, &after.b),
            4)
      << dragged.out;
  EXPECT_EQ(after.t, box.t + 30) << dragged.out;
  const size_t scroll =
      dragged.out.find(" scroll 0 ", dragged.out.find("book \"", dragged.out.find("book \"") + 1));
  ASSERT_NE(scroll, std::string::npos) << dragged.out;
  EXPECT_GT(std::atoi(dragged.out.c_str() + scroll + 10), 0) << dragged.out;
  Box stopped;
  const size_t last = dragged.out.rfind("box: ");
  ASSERT_EQ(std::sscanf(dragged.out.c_str() + last, "box: %d %d %d %d", &stopped.l, &stopped.t,
                        &stopped.r, &stopped.b),
            4);
  EXPECT_EQ(stopped.t, after.t) << "a step past the image's bottom is not taken\n" << dragged.out;

  // A click on thumbnail 5 shows page 5; Page Down in the book view moves
  // the frame to the next thumbnail.
  const Result moved = Pages(book, "click " + thumbs[4].Centre() +
                                       " book bookthumbs click 700 500 key pgdn book bookthumbs");
  ASSERT_EQ(moved.code, 0) << moved.out << moved.err;
  const size_t first = moved.out.find("book \"");
  ASSERT_NE(first, std::string::npos) << moved.out;
  EXPECT_NE(moved.out.find(" current 4 ", first), std::string::npos) << moved.out;
  EXPECT_NE(moved.out.find("focus 4 current 4 selection 4\n"), std::string::npos) << moved.out;
  EXPECT_EQ(Current(moved.out), 5) << moved.out;
  EXPECT_NE(Header(moved.out).find("current 5"), std::string::npos) << moved.out;
  thumbs = Thumbs(moved.out);
  ASSERT_TRUE(thumbs.count(5)) << moved.out;
  const size_t last_box = moved.out.rfind("box: ");
  ASSERT_EQ(
      std::sscanf(moved.out.c_str() + last_box, "box: %d %d %d %d", &box.l, &box.t, &box.r, &box.b),
      4);
  EXPECT_EQ(box.t, thumbs[5].t) << moved.out;
}

// Rotate View turns the book view at once: the turned page is fitted again
// (a new zoom) and, with the whole page in view, the red frame covers the
// whole turned thumbnail; zoomed in, the view shows the turned page's
// top-left, and so does the frame.
TEST_F(EpubPanelsProbe, RotatingTheBookTurnsTheViewAndTheFrameAlike) {
  const std::string book = MakeEpub("turn.epub", 3);
  const std::string rotate = "2266";  // the View toolbar's Rotate View button
  const std::string zoom_in = PanelCommand(book, "ZoomViewIn");
  const Result upright = Pages(book, "book");
  const Result turned = Pages(book, "command " + rotate + " book bookthumbs");
  ASSERT_EQ(turned.code, 0) << turned.out << turned.err;
  EXPECT_NE(turned.out.find(" rotation 1 "), std::string::npos) << turned.out;
  const auto zoom = [](const std::string& out) {
    const size_t at = out.find(" zoom ", out.rfind("book \""));
    return at == std::string::npos ? 0.0 : std::atof(out.c_str() + at + 6);
  };
  EXPECT_LT(zoom(turned.out), zoom(upright.out) - 0.1) << upright.out << turned.out;
  std::map<int, Box> thumbs = Thumbs(turned.out);
  ASSERT_TRUE(thumbs.count(0)) << turned.out;
  EXPECT_GT(thumbs[0].r - thumbs[0].l, thumbs[0].b - thumbs[0].t)
      << "the thumbnail lies on its side";
  Box box;
  const size_t at = turned.out.rfind("box: ");
  ASSERT_NE(at, std::string::npos) << turned.out;
  ASSERT_EQ(
      std::sscanf(turned.out.c_str() + at, "box: %d %d %d %d", &box.l, &box.t, &box.r, &box.b), 4);
  EXPECT_EQ(box.l, thumbs[0].l);
  EXPECT_EQ(box.t, thumbs[0].t);
  EXPECT_EQ(box.r, thumbs[0].r);
  EXPECT_EQ(box.b, thumbs[0].b);

  const Result zoomed = Pages(
      book, "command " + rotate + " command " + zoom_in + " command " + zoom_in + " bookthumbs");
  ASSERT_EQ(zoomed.code, 0) << zoomed.out << zoomed.err;
  thumbs = Thumbs(zoomed.out);
  const size_t last = zoomed.out.rfind("box: ");
  ASSERT_NE(last, std::string::npos) << zoomed.out;
  ASSERT_EQ(
      std::sscanf(zoomed.out.c_str() + last, "box: %d %d %d %d", &box.l, &box.t, &box.r, &box.b),
      4);
  EXPECT_EQ(box.l, thumbs[0].l) << zoomed.out;
  EXPECT_EQ(box.t, thumbs[0].t) << zoomed.out;
  EXPECT_LT(box.r, thumbs[0].r) << zoomed.out;
  EXPECT_LT(box.b, thumbs[0].b) << zoomed.out;
}

TEST_F(EpubPanelsProbe, ClicksAndKeysSelectThumbnails) {
  const std::string book = MakeEpub("select.epub", 4);
  const Result layout = Pages(book, "bookthumbs");
  ASSERT_EQ(layout.code, 0) << layout.out << layout.err;
  std::map<int, Box> t = Thumbs(layout.out);
  ASSERT_GE(t.size(), 4u) << layout.out;
  // Right of the thumbnails and above the first: no thumbnail.
  const std::string empty = std::to_string(t[0].r + 30) + " " + std::to_string(t[0].t + 5);
  struct Case {
    const char* what;
    std::string input;
    std::string header;  // "focus F current C selection ..."
  } cases[] = {
      {"ctrl-click adds", "click " + t[1].Centre() + " click " + t[3].Centre() + " ctrl",
       "focus 3 current 3 selection 1,3"},
      {"ctrl-click on a selected one removes it, the focus stays",
       "click " + t[1].Centre() + " click " + t[3].Centre() + " ctrl click " + t[3].Centre() +
           " ctrl",
       "focus 3 current 3 selection 1"},
      {"and again adds it as the focus",
       "click " + t[1].Centre() + " click " + t[3].Centre() + " ctrl click " + t[3].Centre() +
           " ctrl click " + t[3].Centre() + " ctrl",
       "focus 3 current 3 selection 1,3"},
      {"shift-click without a focus", "click " + t[2].Centre() + " shift",
       "focus 2 current 2 selection 2"},
      {"shift-click with a focus", "click " + t[1].Centre() + " click " + t[3].Centre() + " shift",
       "focus 1 current 1 selection 1,2,3"},
      {"a band over nothing",
       "drag " + empty + " " + std::to_string(t[0].r + 40) + " " + std::to_string(t[0].t + 20),
       "focus -1 current 0 selection "},
      {"a band over two rows, released between them: the nearest centre",
       "drag " + std::to_string(t[0].l - 5) + " " + std::to_string(t[0].b - 10) + " " +
           std::to_string(t[1].r + 5) + " " + std::to_string(t[1].t + 10),
       "focus 1 current 1 selection 0,1"},
      {"right click selects without going", "click " + t[2].Centre() + " right",
       "focus 2 current 0 selection 2"},
      {"down and up along the column", "click " + t[0].Centre() + " key down key down key up",
       "focus 1 current 0 selection 1"},
      {"up on the first page stays", "click " + t[0].Centre() + " key up key left",
       "focus 0 current 0 selection 0"},
      {"right takes the next page", "click " + t[3].Centre() + " key right",
       "focus 4 current 3 selection 4"},
      {"Return goes to the focus", "click " + t[0].Centre() + " key down key down key enter",
       "focus 2 current 2 selection 2"},
      {"no key acts without a selection",
       "drag " + empty + " " + std::to_string(t[0].r + 40) + " " + std::to_string(t[0].t + 20) +
           " key down key right key enter",
       "focus -1 current 0 selection "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Result r = Pages(book, c.input + " bookthumbs book");
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_NE(Header(r.out).find(c.header), std::string::npos) << r.out;
  }
}

TEST_F(EpubPanelsProbe, TheBookmarkTreeIsTheTableOfContentsAndMovesTheBook) {
  const std::string nested = MakeEpub("nested.epub", 4, "nested");
  const Result tree = Toc(nested, "booktoc");
  ASSERT_EQ(tree.code, 0) << tree.out << tree.err;
  // Every branch collapsed; the untitled entry hides its branch.
  EXPECT_NE(tree.out.find("item 0 \"Chapter 1\" leaf"), std::string::npos) << tree.out;
  EXPECT_NE(tree.out.find("item 0 \"Chapter 2\" closed"), std::string::npos) << tree.out;
  EXPECT_NE(tree.out.find("item 1 \"Scene 2.1\" leaf\n"), std::string::npos) << tree.out;
  EXPECT_NE(tree.out.find("item 0 \"Chapter 4\" leaf"), std::string::npos) << tree.out;
  EXPECT_EQ(tree.out.find("Hidden"), std::string::npos) << tree.out;
  int l = 0, t = 0, r = 0, b = 0;
  const size_t third = tree.out.find("\"Chapter 3\" leaf ");
  ASSERT_NE(third, std::string::npos) << tree.out;
  ASSERT_EQ(std::sscanf(tree.out.c_str() + third, "\"Chapter 3\" leaf %d %d %d %d", &l, &t, &r, &b),
            4);
  const std::string chapter3 = std::to_string((l + r) / 2) + " " + std::to_string((t + b) / 2);
  const size_t second = tree.out.find("\"Chapter 2\" closed ");
  ASSERT_EQ(
      std::sscanf(tree.out.c_str() + second, "\"Chapter 2\" closed %d %d %d %d", &l, &t, &r, &b),
      4);
  // The expand button lies left of the item's image.
  const std::string button = std::to_string(l - 24) + " " + std::to_string((t + b) / 2);

  // A click moves the book to the entry and marks it current; the arrows
  // move the selection only, Return goes.
  const Result clicked =
      Toc(nested, "click " + chapter3 + " book booktoc key down book key enter book");
  ASSERT_EQ(clicked.code, 0) << clicked.out << clicked.err;
  EXPECT_NE(clicked.out.find("\"Chapter 3\" leaf current selected"), std::string::npos)
      << clicked.out;
  std::istringstream lines(clicked.out);
  std::string line;
  std::vector<int> pages;
  while (std::getline(lines, line))
    if (line.rfind("book \"", 0) == 0)
      pages.push_back(std::atoi(line.c_str() + line.find(" current ") + 9));
  ASSERT_EQ(pages.size(), 3u) << clicked.out;
  EXPECT_GT(pages[0], 0);
  EXPECT_EQ(pages[1], pages[0]) << "Down only selects";
  EXPECT_GT(pages[2], pages[1]) << "Return goes to chapter 4";

  const Result expanded = Toc(nested, "click " + button + " book booktoc");
  ASSERT_EQ(expanded.code, 0) << expanded.out << expanded.err;
  EXPECT_EQ(Current(expanded.out), 0) << expanded.out;
  EXPECT_NE(expanded.out.find("\"Chapter 2\" open"), std::string::npos) << expanded.out;

  const Result none = Toc(MakeEpub("bare.epub", 2, "none"), "booktoc");
  ASSERT_EQ(none.code, 0) << none.out << none.err;
  EXPECT_EQ(none.out.find("item "), std::string::npos) << none.out;
}

TEST_F(EpubPanelsProbe, ATextBookHasNoPanels) {
  const fs::path text = dir_ / "plain.txt";
  {
    std::FILE* f = std::fopen(text.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("A short text book.\n", f);
    std::fclose(f);
  }
  EXPECT_EQ(uiprobe_run::Run(dir_, "start '" + text.string() + "' -- bookthumbs quit").code, 4);
  EXPECT_EQ(uiprobe_run::Run(dir_, "start '" + text.string() + "' -- booktoc quit").code, 4);
}

}  // namespace
