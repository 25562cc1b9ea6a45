// The bookmark panel in the running program, driven through uiprobe on
// files made by pikepdf: the tree shows the outline as qpdf reads it,
// damaged and very deep outlines open without a hang and without changing
// the document, clicks and keys go to bookmarks, and renaming, dragging
// and adding write outlines that qpdf accepts.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/uiprobe_run.h"

namespace bookmark_probe_test {
namespace {

namespace fs = std::filesystem;
using uiprobe_run::Result;

const std::string kData = PAGORY_TEST_DATA;

struct ItemLine {
  std::string head;  // `item DEPTH "TITLE" STATE`
  std::string attributes;
  long l = 0, t = 0, r = 0, b = 0;
};

std::vector<ItemLine> Items(const std::string& out) {
  std::vector<ItemLine> items;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("item ", 0) != 0) continue;
    ItemLine item;
    const size_t close = line.find('"', line.find('"') + 1);
    const size_t state_end = line.find(' ', close + 2);
    item.head = line.substr(0, state_end);
    std::string rest = state_end == std::string::npos ? "" : line.substr(state_end + 1);
    // The last four words are the rectangle.
    std::vector<std::string> words;
    std::istringstream split(rest);
    for (std::string w; split >> w;) words.push_back(w);
    if (words.size() >= 4) {
      item.l = std::stol(words[words.size() - 4]);
      item.t = std::stol(words[words.size() - 3]);
      item.r = std::stol(words[words.size() - 2]);
      item.b = std::stol(words[words.size() - 1]);
      words.resize(words.size() - 4);
    }
    for (const std::string& w : words) item.attributes += (item.attributes.empty() ? "" : " ") + w;
    items.push_back(item);
  }
  return items;
}

std::string Heads(const std::vector<ItemLine>& items) {
  std::string out;
  for (const ItemLine& item : items) out += item.head + "\n";
  return out;
}

const ItemLine* Titled(const std::vector<ItemLine>& items, const std::string& title) {
  for (const ItemLine& item : items)
    if (item.head.find("\"" + title + "\"") != std::string::npos) return &item;
  return nullptr;
}

std::string Center(const ItemLine& item) {
  return std::to_string((item.l + item.r) / 2) + " " + std::to_string((item.t + item.b) / 2);
}

class BookmarkProbe : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = uiprobe_run::MakeTempDir("bm_probe_");
    int status = 0;
    uiprobe_run::Shell(
        "cd '" + dir_.string() + "' && " PAGORY_PYTHON " '" + kData + "/make_bookmark_fixtures.py'",
        &status);
    ready_ = status == 0 && fs::exists(dir_ / "show.pdf");
  }
  static void TearDownTestSuite() {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  void SetUp() override {
    if (!ready_) GTEST_SKIP() << "pikepdf is missing";
  }
  static Result Probe(const std::string& file, const std::string& commands) {
    return uiprobe_run::Run(dir_, "open " + file + " panel ShowHideBookmarks " + commands);
  }
  static std::string Expected(const std::string& file, const std::string& mode = "") {
    return uiprobe_run::Shell(PAGORY_PYTHON " '" + kData + "/outline_expect.py' '" +
                              (dir_ / file).string() + "' " + mode);
  }
  static std::string Copy(const std::string& file, const std::string& to) {
    fs::copy_file(dir_ / file, dir_ / to, fs::copy_options::overwrite_existing);
    return to;
  }
  static fs::path dir_;
  static bool ready_;
};

fs::path BookmarkProbe::dir_;
bool BookmarkProbe::ready_ = false;

TEST_F(BookmarkProbe, TheTreeShowsTheOutlineAsQpdfReadsIt) {
  const Result r = Probe("show.pdf", "outline modified");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::vector<ItemLine> items = Items(r.out);
  EXPECT_EQ(Heads(items), Expected("show.pdf"));
  ASSERT_TRUE(Titled(items, "Red bold") && Titled(items, "Named dest") &&
              Titled(items, "Go to six"));
  EXPECT_EQ(Titled(items, "Red bold")->attributes, "bold colour FF0000");
  EXPECT_EQ(Titled(items, "Named dest")->attributes, "italic");
  EXPECT_EQ(Titled(items, "Go to six")->attributes, "bold italic colour 008000");
  EXPECT_NE(r.out.find("modified 0"), std::string::npos);
}

// Circles in Next or Parent, 200,000 levels and direct items: each item
// once, at most 1,000 levels, and reading the outline changes nothing.
TEST_F(BookmarkProbe, DamagedAndDeepOutlinesOpenWithoutChangingTheDocument) {
  struct Case {
    const char* file;
    const char* commands;
    size_t items;
  };
  const Case cases[] = {
      {"loop.pdf", "outline modified", 3},
      {"parents.pdf", "page 3 bmcommand 19663 outline modified", 2},
      {"deep.pdf", "outline modified", 1000},
      {"direct.pdf", "outline modified", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Result r = Probe(c.file, c.commands);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Items(r.out).size(), c.items);
    EXPECT_NE(r.out.find("modified 0"), std::string::npos);
  }
}

TEST_F(BookmarkProbe, AClickGoesToTheBookmarksPage) {
  const Result first = Probe("show.pdf", "outline");
  ASSERT_EQ(first.code, 0) << first.err;
  const std::vector<ItemLine> items = Items(first.out);
  std::istringstream expected(Expected("show.pdf", "pages"));
  for (std::string line; std::getline(expected, line);) {
    const size_t close = line.rfind('"');
    const std::string title = line.substr(line.find('"') + 1, close - line.find('"') - 1);
    const std::string page = line.substr(close + 2);
    const ItemLine* item = Titled(items, title);
    if (!item || page == "None") continue;
    SCOPED_TRACE(title);
    const Result r = Probe("show.pdf", "click " + Center(*item) + " settle state");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("page: " + page + "\n"), std::string::npos) << r.out;
  }
}

TEST_F(BookmarkProbe, KeysSelectAndEnterGoes) {
  const Result first = Probe("show.pdf", "outline");
  const std::vector<ItemLine> items = Items(first.out);
  ASSERT_TRUE(Titled(items, "Red bold"));
  const std::string at = Center(*Titled(items, "Red bold"));
  // Down twice from the first item, then Enter: "Red grandparent", page 3.
  Result r = Probe("show.pdf",
                   "click " + at + " settle key down key down key return settle state outline");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("page: 3\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"Red grandparent\" open current selected"), std::string::npos) << r.out;
  // End and Page Down: the bottom of the expanded tree; Home the first.
  for (const char* key : {"end", "next"}) {
    r = Probe("show.pdf", "click " + at + " settle key " + key + " outline");
    EXPECT_NE(r.out.find("\"Closed\" closed selected"), std::string::npos) << key << r.out;
  }
  r = Probe("show.pdf", "click " + at + " settle key end key home key up outline");
  EXPECT_NE(r.out.find("\"Red bold\" open current selected"), std::string::npos) << r.out;
}

TEST_F(BookmarkProbe, ShowCurrentSelectsTheBookmarkOfTheNearestPageBefore) {
  Result r = Probe("pages.pdf", "page 6 bmcommand 19663 outline");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("\"page 5\" leaf current selected"), std::string::npos) << r.out;
  r = Probe("pages.pdf", "page 1 bmcommand 19663 outline");
  EXPECT_EQ(r.out.find("selected"), std::string::npos) << r.out;
}

TEST_F(BookmarkProbe, AQuickSecondClickRenamesAndASlowOneGoesAgain) {
  const std::vector<ItemLine> items = Items(Probe("show.pdf", "outline").out);
  const ItemLine* item = Titled(items, "Closed");
  ASSERT_TRUE(item);
  const std::string at = Center(*item);
  const std::string file = Copy("show.pdf", "rename.pdf");
  Result r = uiprobe_run::Run(dir_, "open " + file + " panel ShowHideBookmarks click " + at +
                                        " settle click " + at +
                                        " settle type Chapter key return settle outline modified "
                                        "command 57603 settle");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("\"Chapter\" closed"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("modified 1"), std::string::npos);
  EXPECT_NE(Expected(file).find("\"Chapter\" closed"), std::string::npos);
  r = Probe("show.pdf", "click " + at + " settle page 1 press " + at + " advance 400 release " +
                            at + " settle state outline");
  EXPECT_NE(r.out.find("page: 4\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"Closed\" closed current selected"), std::string::npos) << r.out;
}

// The title editor holds 1,022 characters: opened on a longer title and
// closed unchanged, it leaves the title whole, where the cut text counted
// as a rename and was saved in its place.
TEST_F(BookmarkProbe, ALongTitleLeftUnchangedInTheEditorStaysWhole) {
  const std::vector<ItemLine> items = Items(Probe("long.pdf", "outline").out);
  ASSERT_EQ(items.size(), 2u);
  const std::string at =
      std::to_string(items[0].l + 10) + " " + std::to_string((items[0].t + items[0].b) / 2);
  const std::string file = Copy("long.pdf", "long-rename.pdf");
  const Result r = uiprobe_run::Run(dir_, "open " + file + " panel ShowHideBookmarks click " + at +
                                              " settle click " + at +
                                              " settle key return settle modified command 57603 "
                                              "settle");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("modified 0"), std::string::npos) << r.out;
  EXPECT_EQ(Expected(file), Expected("long.pdf"));
}

// A save while the title is still being typed keeps the typed title, as
// Enter would, and leaves nothing unsaved behind.
TEST_F(BookmarkProbe, ASaveDuringTheRenameWritesTheTypedTitle) {
  const std::vector<ItemLine> items = Items(Probe("show.pdf", "outline").out);
  const ItemLine* item = Titled(items, "Closed");
  ASSERT_TRUE(item);
  const std::string at = Center(*item);
  const std::string file = Copy("show.pdf", "save-rename.pdf");
  const Result r = uiprobe_run::Run(dir_, "open " + file + " panel ShowHideBookmarks click " + at +
                                              " settle click " + at +
                                              " settle type Chapter command 57603 settle "
                                              "modified outline quit");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("modified 0"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"Chapter\" closed"), std::string::npos) << r.out;
  EXPECT_NE(Expected(file).find("\"Chapter\" closed"), std::string::npos) << Expected(file);
}

TEST_F(BookmarkProbe, DraggingMovesTheBookmarkAndSavesAValidOutline) {
  const Result first = Probe("pages.pdf", "outline");
  const std::vector<ItemLine> items = Items(first.out);
  ASSERT_EQ(items.size(), 3u);
  const ItemLine& p2 = items[0];
  const ItemLine& p7 = items[2];
  struct Case {
    const char* name;
    std::string to;
    const char* expected;
  };
  const Case cases[] = {
      {"onto the text: first child", Center(items[1]),
       "item 1 \"page 2\" leaf\nitem 1 \"page 5\" open\nitem 2 \"page 7\" leaf\n"},
      {"left of the text: next sibling",
       std::to_string(p2.l - 10) + " " + Center(p2).substr(Center(p2).find(' ') + 1),
       "item 1 \"page 2\" leaf\nitem 1 \"page 7\" leaf\nitem 1 \"page 5\" leaf\n"},
      {"the top of the first item: first of the outline",
       std::to_string((p2.l + p2.r) / 2) + " " + std::to_string(p2.t + 1),
       "item 1 \"page 7\" leaf\nitem 1 \"page 2\" leaf\nitem 1 \"page 5\" leaf\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = Copy("pages.pdf", "drag.pdf");
    const Result r =
        uiprobe_run::Run(dir_, "open " + file + " panel ShowHideBookmarks drag " + Center(p7) +
                                   " " + c.to + " settle outline command 57603 settle");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Heads(Items(r.out)), c.expected) << r.out;
    EXPECT_EQ(Expected(file), c.expected);
    int status = 0;
    uiprobe_run::Shell("qpdf --check '" + (dir_ / file).string() + "'", &status);
    EXPECT_TRUE(status == 0 || status == 3);
  }
}

TEST_F(BookmarkProbe, ADropOnItsOwnDescendantChangesNothing) {
  const Result first = Probe("show.pdf", "outline");
  const std::vector<ItemLine> items = Items(first.out);
  const ItemLine* parent = Titled(items, "Red bold");
  const ItemLine* grandchild = Titled(items, "Third level");
  ASSERT_TRUE(parent && grandchild);
  const Result r = Probe("show.pdf", "drag " + Center(*parent) + " " + Center(*grandchild) +
                                         " settle outline modified");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Heads(Items(r.out)), Expected("show.pdf"));
  EXPECT_NE(r.out.find("modified 0"), std::string::npos);
}

// The document's bookmark link points at the tree of the newest bookmark
// window; when that window goes with its frame while the document stays
// open, the link lets go of it and selects nothing (a kept pointer would
// be a use after free, which the sanitizer build reports).
TEST_F(BookmarkProbe, TheLinkLetsGoOfTheTreeOfAClosedFrame) {
  const Result r = Probe("pages.pdf",
                         "bmlink 1 outline command 57648 settle panel "
                         "ShowHideBookmarks bmlink 2 command 2372 settle bmlink 0 "
                         "outline");
  ASSERT_EQ(r.code, 0) << r.err;
  const size_t detached = r.out.find("link detached");
  ASSERT_NE(detached, std::string::npos) << r.out;
  const size_t first = r.out.find("link attached");
  EXPECT_LT(first, detached);
  EXPECT_LT(r.out.find("link attached", first + 1), detached);
  // The remaining window keeps the selection the first call made.
  const std::string after = r.out.substr(detached);
  EXPECT_NE(after.find("\"page 5\" leaf current selected"), std::string::npos) << r.out;
}

// The Appearance page of the property box (command 19654 shows it): the
// style list writes "F" and the tree item follows.
TEST_F(BookmarkProbe, TheAppearancePageStoresTheStyle) {
  const std::vector<ItemLine> items = Items(Probe("show.pdf", "outline").out);
  const ItemLine* item = Titled(items, "Named dest");
  ASSERT_TRUE(item);
  struct Case {
    const char* style;
    std::string shown;
    const char* stored;
  };
  // A plain item lists its rectangle right after its state.
  const Case cases[] = {
      {"Bold & Italic", "\"Named dest\" leaf current selected bold italic", "3\n"},
      {"Plain", "\"Named dest\" leaf current selected " + std::to_string(item->l) + " ", "0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    const std::string file = Copy("show.pdf", "style.pdf");
    const Result r = uiprobe_run::Run(
        dir_, "open " + file + " panel ShowHideBookmarks click " + Center(*item) +
                  " settle bmcommand 19654 settle control \"Bookmark Properties\" 19211 select \"" +
                  c.style + "\" settle outline command 57603 settle");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find(c.shown), std::string::npos) << r.out;
    EXPECT_EQ(uiprobe_run::Shell(PAGORY_PYTHON " -c \"import pikepdf; print(int(pikepdf.open('" +
                                 (dir_ / file).string() + "').Root.Outlines.First.Next.F))\""),
              c.stored);
  }
}

// Each edit is one undo step: the saved outline after the edit, after its
// undo and after its redo (pikepdf's reading, with every Count).
TEST_F(BookmarkProbe, EveryEditIsOneStepUndoneAndRedone) {
  const std::vector<ItemLine> items = Items(Probe("show.pdf", "outline").out);
  const auto at = [&](const char* title) {
    const ItemLine* item = Titled(items, title);
    return item ? Center(*item) : std::string("0 0");
  };
  struct Case {
    const char* name;
    std::string commands;
    const char* edited;
  };
  const Case cases[] = {
      {"add after the selected item",
       "click " + at("Red bold") + " settle bmcommand 19662 settle key escape settle",
       "Red bold:3{Red child:-{} Red grandparent:1{Third level:-{}}} Untitled:-{} Named\x01"
       "dest:-{} "
       "Go\tto six:-{} Closed:-2{Hidden one:-{} Hidden two:-{}} | 8\n"},
      {"delete", "click " + at("Named dest") + " settle key delete settle",
       "Red bold:3{Red child:-{} Red grandparent:1{Third level:-{}}} Go\tto six:-{} "
       "Closed:-2{Hidden one:-{} Hidden two:-{}} | 6\n"},
      // Its undo must give the root back the Count of the open subtree.
      {"delete an open item with children", "click " + at("Red bold") + " settle key delete settle",
       "Named\x01"
       "dest:-{} Go\tto six:-{} Closed:-2{Hidden one:-{} Hidden two:-{}} | 3\n"},
      // The only child takes its parent's Count away; the undo gives the
      // open parent its Count back rather than closing it.
      {"delete an only child", "click " + at("Third level") + " settle key delete settle",
       "Red bold:3{Red child:-{} Red grandparent:-{}} Named\x01"
       "dest:-{} Go\tto six:-{} Closed:-2{Hidden one:-{} Hidden two:-{}} | 7\n"},
      {"cut, then paste under",
       "click " + at("Go to six") + " settle bmcommand 19650 click " + at("Closed") +
           " settle bmcommand 19652",
       "Red bold:3{Red child:-{} Red grandparent:1{Third level:-{}}} Named\x01"
       "dest:-{} "
       "Closed:-3{Go\tto six:-{} Hidden one:-{} Hidden two:-{}} | 6\n"},
      {"cut, then paste after",
       "click " + at("Named dest") + " settle bmcommand 19650 click " + at("Closed") +
           " settle bmcommand 19651",
       "Red bold:3{Red child:-{} Red grandparent:1{Third level:-{}}} Go\tto six:-{} "
       "Closed:-2{Hidden one:-{} Hidden two:-{}} Named\x01"
       "dest:-{} | 7\n"},
      {"rename",
       "click " + at("Closed") + " settle click " + at("Closed") +
           " settle type Shut key return settle",
       "Red bold:3{Red child:-{} Red grandparent:1{Third level:-{}}} Named\x01"
       "dest:-{} Go\tto "
       "six:-{} Shut:-2{Hidden one:-{} Hidden two:-{}} | 7\n"},
  };
  // Each run saves a copy of its own; the outlines of all of them (and of
  // the original) are read with one Python start afterwards, each line
  // against what that run should have saved.
  std::vector<std::string> saved{"show.pdf"};
  std::vector<std::string> wanted{""};  // the original's, read below
  std::vector<std::string> traces{"the original"};
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* steps : {"", " docundo", " docundo docredo canundo"}) {
      const std::string file = Copy("show.pdf", "undo" + std::to_string(run++) + ".pdf");
      const Result r = uiprobe_run::Run(dir_, "open " + file + " panel ShowHideBookmarks " +
                                                  c.commands + steps + " command 57603 settle");
      if (!*steps) ASSERT_EQ(r.code, 0) << r.err;
      if (std::string(steps).find("canundo") != std::string::npos)
        EXPECT_NE(r.out.find("canundo 1 canredo 0"), std::string::npos) << r.out;
      saved.push_back(file);
      wanted.push_back(std::string(steps) == " docundo" ? "" : c.edited);
      traces.push_back(std::string(c.name) + ":" + steps);
    }
  }
  std::string files;
  for (const std::string& file : saved) files += " '" + (dir_ / file).string() + "'";
  std::istringstream shown(
      uiprobe_run::Shell(PAGORY_PYTHON " '" + kData + "/outline_tool.py' show" + files));
  std::vector<std::string> lines;
  for (std::string line; std::getline(shown, line);) lines.push_back(line + "\n");
  ASSERT_EQ(lines.size(), saved.size());
  for (size_t i = 1; i < lines.size(); ++i)
    EXPECT_EQ(lines[i], wanted[i].empty() ? lines[0] : wanted[i]) << traces[i];
}

// A bookmark moved under a closed item whose children were never read,
// by a drag onto it or by Paste under it, shows once: the expansion read
// the moved item among the children and the move added its copy, and
// deleting one of the two rows cut the item's new siblings out of the
// outline.
TEST_F(BookmarkProbe, ABookmarkMovedUnderAnUnreadClosedItemShowsOnce) {
  const std::vector<ItemLine> items = Items(Probe("show.pdf", "outline").out);
  const ItemLine* moved = Titled(items, "Named dest");
  const ItemLine* closed = Titled(items, "Closed");
  ASSERT_TRUE(moved && closed);
  const std::string onto = Center(*closed);
  const std::string roads[] = {
      "drag " + Center(*moved) + " " + onto + " settle ",
      "click " + Center(*moved) + " settle bmcommand 19650 click " + onto +
          " settle bmcommand 19652 settle ",
  };
  int run = 0;
  for (const std::string& road : roads) {
    SCOPED_TRACE(road);
    const std::vector<ItemLine> after = Items(Probe("show.pdf", road + "outline").out);
    int shown = 0;
    for (const ItemLine& item : after)
      shown += item.head.find("\"Named dest\"") != std::string::npos;
    EXPECT_EQ(shown, 1) << Heads(after);
    // The row after the moved one deleted: the saved outline keeps the rest.
    const ItemLine* first = Titled(after, "Named dest");
    ASSERT_TRUE(first && first + 1 < after.data() + after.size());
    const std::string file = Copy("show.pdf", "unread" + std::to_string(run++) + ".pdf");
    const Result r = Probe(file, road + "click " + Center(first[1]) +
                                     " settle key delete settle command 57603 settle");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(uiprobe_run::Shell(PAGORY_PYTHON " '" + kData + "/outline_tool.py' show '" +
                                 (dir_ / file).string() + "'"),
              "Red bold:3{Red child:-{} Red grandparent:1{Third level:-{}}} Go\tto six:-{} "
              "Closed:-2{Named\x01"
              "dest:-{} Hidden two:-{}} | 6\n");
  }
}

// Moving a parent's only child out takes the parent's Count away; the
// undo puts the child back under a parent as open or closed as before (a
// closed one with Count -1, one without Count, an open one), by either
// road a move takes: cut and paste, and a drag.
TEST_F(BookmarkProbe, UndoingAMoveOfAnOnlyChildGivesTheParentItsCount) {
  int status = 0;
  uiprobe_run::Shell(PAGORY_PYTHON " '" + kData + "/outline_tool.py' make '" +
                         (dir_ / "onlychild.pdf").string() +
                         "' \"[('A', None, []), ('Closed', -1, [('C', None, [])]), "
                         "('Uncounted', None, [('D', None, [])]), ('Open', 1, [('E', None, "
                         "[])])]\"",
                     &status);
  ASSERT_EQ(status, 0);
  struct Case {
    const char* parent;
    const char* child;
    bool drag;
  };
  const Case cases[] = {{"Closed", "C", false},
                        {"Closed", "C", true},
                        {"Uncounted", "D", false},
                        {"Open", "E", true}};
  std::vector<std::string> saved{"onlychild.pdf"};
  int run = 0;
  for (const Case& c : cases) {
    const std::vector<ItemLine> top = Items(Probe("onlychild.pdf", "outline").out);
    const ItemLine* parent = Titled(top, c.parent);
    ASSERT_NE(parent, nullptr) << c.parent;
    const std::string expand = "click " + Center(*parent) + " settle key right settle ";
    const std::vector<ItemLine> items = Items(Probe("onlychild.pdf", expand + "outline").out);
    const ItemLine* child = Titled(items, c.child);
    const ItemLine* target = Titled(items, "A");
    ASSERT_NE(child, nullptr) << c.child;
    ASSERT_NE(target, nullptr);
    const std::string move = c.drag ? "drag " + Center(*child) + " " +
                                          std::to_string(target->l - 10) + " " +
                                          std::to_string((target->t + target->b) / 2) + " settle "
                                    : "click " + Center(*child) + " settle bmcommand 19650 click " +
                                          Center(*target) + " settle bmcommand 19651 settle ";
    for (const char* steps : {"", "docundo ", "docundo docredo "}) {
      const std::string file = Copy("onlychild.pdf", "onlychild" + std::to_string(run++) + ".pdf");
      const Result r = Probe(file, expand + move + steps + "command 57603 settle");
      ASSERT_EQ(r.code, 0) << r.err;
      saved.push_back(file);
    }
  }
  std::string files;
  for (const std::string& file : saved) files += " '" + (dir_ / file).string() + "'";
  std::istringstream shown(
      uiprobe_run::Shell(PAGORY_PYTHON " '" + kData + "/outline_tool.py' show" + files));
  std::vector<std::string> lines;
  // The root's Count follows the moves to and from the top level; the
  // items' Counts are what is checked.
  for (std::string line; std::getline(shown, line);)
    lines.push_back(line.substr(0, line.find(" | ")));
  ASSERT_EQ(lines.size(), saved.size());
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(std::string(cases[i].child) + (cases[i].drag ? " dragged" : " cut and pasted"));
    const std::string& moved = lines[1 + 3 * i];
    EXPECT_NE(moved.find(std::string(cases[i].parent) + ":-{}"), std::string::npos) << moved;
    EXPECT_EQ(lines[2 + 3 * i], lines[0]);
    EXPECT_EQ(lines[3 + 3 * i], moved);
  }
}

TEST_F(BookmarkProbe, RefusedPastesAndUnchangedTitlesPushNoStep) {
  const std::vector<ItemLine> items = Items(Probe("show.pdf", "outline").out);
  const ItemLine* parent = Titled(items, "Red bold");
  const ItemLine* child = Titled(items, "Red child");
  ASSERT_TRUE(parent && child);
  Result r = Probe("show.pdf", "click " + Center(*parent) + " settle bmcommand 19650 click " +
                                   Center(*child) + " settle bmcommand 19652 outline canundo");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Heads(Items(r.out)), Expected("show.pdf"));
  EXPECT_NE(r.out.find("canundo 0"), std::string::npos) << r.out;
  r = Probe("show.pdf", "click " + Center(*child) +
                            " settle bmcommand 19656 settle key return "
                            "settle canundo");
  EXPECT_NE(r.out.find("canundo 0"), std::string::npos) << r.out;
}

// Set Destination, answered Yes: the bookmark's "Dest" goes, a GoTo action
// to the shown page in the view's fit takes its place, and no undo step is
// pushed; a bookmark added there gets the same destination.
TEST_F(BookmarkProbe, SetDestinationAndAddTakeTheViewsPlace) {
  const std::vector<ItemLine> items = Items(Probe("pages.pdf", "outline").out);
  const ItemLine* first = Titled(items, "page 2");
  ASSERT_TRUE(first);
  const std::string question =
      "\"Are you sure you want to set the destination of the selected bookmark to the current "
      "location?\"";
  struct Case {
    const char* zoom;
    const char* expected;
  };
  const Case cases[] = {
      {"fitwidth", "False page3 /FitH\nTrue page3 /FitH\n"},
      {"fitpage", "False page3 /Fit\nTrue page3 /Fit\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoom);
    const std::string file = Copy("pages.pdf", "dest.pdf");
    const Result r = uiprobe_run::Run(
        dir_, "open " + file + " panel ShowHideBookmarks click " + Center(*first) +
                  " settle page 4 zoom " + c.zoom + " settle answer " + question +
                  " 6 bmcommand 19653 settle canundo bmcommand 19662 settle key escape settle "
                  "state command 57603 settle");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("canundo 0"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("page: 4\n"), std::string::npos) << r.out;
    // The re-targeted first bookmark, then the new one after it.
    EXPECT_EQ(
        uiprobe_run::Shell(
            PAGORY_PYTHON " -c \"import pikepdf\npdf = pikepdf.open('" + (dir_ / file).string() +
            "')\nfor f in (pdf.Root.Outlines.First, pdf.Root.Outlines.First.Next):\n  d = "
            "f.A.D\n  print(str(f.Title) == 'Untitled' and '/Dest' not in f, 'page%d' % "
            "pdf.pages.index(pikepdf.Page(d[0])), str(d[1]))\""),
        c.expected);
  }
}

TEST_F(BookmarkProbe, AddingWithoutAnOutlineMakesTheRoot) {
  int status = 0;
  uiprobe_run::Shell("cd '" + dir_.string() +
                         "' && " PAGORY_PYTHON
                         " -c \"import pikepdf; pdf = pikepdf.new(); "
                         "pdf.add_blank_page(page_size=(612, 792)); "
                         "pdf.save('plain.pdf')\"",
                     &status);
  ASSERT_EQ(status, 0);
  const Result r = Probe("plain.pdf",
                         "bmcommand 19662 settle key escape settle outline "
                         "command 57603 settle");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("item 1 \"Untitled\" leaf"), std::string::npos) << r.out;
  EXPECT_EQ(Expected("plain.pdf", "pages"), "item 1 \"Untitled\" 1\n");
  const std::string root = uiprobe_run::Shell(
      PAGORY_PYTHON " -c \"import pikepdf; o = pikepdf.open('" + (dir_ / "plain.pdf").string() +
      "').Root.Outlines; print(int(o.Count), o.First.Title, o.First.objgen == o.Last.objgen)\"");
  EXPECT_EQ(root, "1 Untitled True\n");
}

// In the rename edit Ctrl+Z undoes the typing there, not the document's
// last step: the title stays and no step is pushed.
TEST_F(BookmarkProbe, CtrlZInTheRenameEditUndoesTheTyping) {
  const auto show = [&](const std::string& file) {
    return uiprobe_run::Shell(PAGORY_PYTHON " '" + kData + "/outline_tool.py' show '" +
                              (dir_ / file).string() + "'");
  };
  const std::string original = show("show.pdf");
  const std::vector<ItemLine> items = Items(Probe("show.pdf", "outline").out);
  const ItemLine* closed = Titled(items, "Closed");
  ASSERT_TRUE(closed);
  const std::string file = Copy("show.pdf", "keys.pdf");
  const Result r = uiprobe_run::Run(
      dir_, "open " + file + " panel ShowHideBookmarks click " + Center(*closed) +
                " settle click " + Center(*closed) +
                " settle type Shut key ctrl+z settle key return settle canundo command 57603 "
                "settle");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("canundo 0"), std::string::npos) << r.out;
  EXPECT_EQ(show(file), original);
}

}  // namespace
}  // namespace bookmark_probe_test
