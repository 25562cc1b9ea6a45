// Plug-in tabs: the frame's copy of a close record (its size rules, its
// replacement), the close decision, and whole-program runs of uiprobe with
// the plug-in tab module, which opens tabs through the application object's
// two entries and logs what the program calls back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "platform/testing/ui_session.h"
#include "platform/testing/uiprobe_run.h"
#include "shell/document/creader_pluginchildframe.h"

namespace plugintab_test {
namespace {

namespace fs = std::filesystem;

// --- The close record ---------------------------------------------------------

struct Calls {
  int callbacks = 0;
  int closes = 0;
};

int32_t Refuse(void* user_data, HWND) {
  ++static_cast<Calls*>(user_data)->callbacks;
  return 0;
}

class CountingHandler : public CReader_PluginWndHandler {
 public:
  explicit CountingHandler(Calls* calls) : calls_(calls) {}
  void OnActivate(HWND) override {}
  void OnDeactivate(HWND) override {}
  void OnSize(HWND, int32_t, int32_t, int32_t, int32_t) override {}
  void OnSetFocus(HWND, int32_t) override {}
  void OnClose(HWND) override { ++calls_->closes; }

 private:
  Calls* calls_;
};

TEST(PluginCloseRecord, TheCopyTakesWhatTheSizeCoversAndNoMore) {
  static_assert(sizeof(CReader_PluginCloseInfo) == 24, "{size, user data, callback} on 64-bit");
  int user = 0;
  struct Case {
    int32_t size;
    bool has_user_data;
    bool has_callback;
  } const cases[] = {
      {24, true, true},
      {16, true, false},
      // A size ending inside the callback leaves the whole callback out.
      {20, true, false},
      {4, false, false},
      {0, false, false},
      {-8, false, false},
      // A plug-in claiming more than the record: the record alone is read.
      {4096, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    // The record ends where its allocation ends, so a read past it shows
    // under the address sanitizer.
    auto storage = std::make_unique<unsigned char[]>(sizeof(CReader_PluginCloseInfo));
    const CReader_PluginCloseInfo source{c.size, &user, &Refuse};
    std::memcpy(storage.get(), &source, sizeof source);
    CReader_PluginChildFrame frame;
    frame.SetCloseInfo(reinterpret_cast<const CReader_PluginCloseInfo*>(storage.get()));
    const CReader_PluginCloseInfo* copy = frame.GetCloseInfo();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(static_cast<const void*>(copy), static_cast<const void*>(storage.get()));
    EXPECT_EQ(copy->size, c.size);
    EXPECT_EQ(copy->user_data, c.has_user_data ? &user : nullptr);
    EXPECT_EQ(copy->on_close, c.has_callback ? &Refuse : nullptr);
  }
}

TEST(PluginCloseRecord, ReplacingAndDroppingTheCopyFreesTheOldOne) {
  int user = 0;
  CReader_PluginChildFrame frame;
  const CReader_PluginCloseInfo first{24, &user, &Refuse};
  const CReader_PluginCloseInfo second{4, nullptr, nullptr};
  frame.SetCloseInfo(&first);
  frame.SetCloseInfo(&second);
  ASSERT_NE(frame.GetCloseInfo(), nullptr);
  EXPECT_EQ(frame.GetCloseInfo()->on_close, nullptr);
  frame.SetCloseInfo(&first);
  frame.SetCloseInfo(nullptr);
  EXPECT_EQ(frame.GetCloseInfo(), nullptr);
  frame.SetCloseInfo(&first);  // freed with the frame
}

TEST(PluginCloseRecord, ARefusingCallbackKeepsTheTabWithoutTellingTheHandler) {
  Calls calls;
  CountingHandler handler(&calls);
  CReader_PluginChildFrame frame;
  const CReader_PluginCloseInfo record{24, &calls, &Refuse};
  frame.SetCloseInfo(&record);
  frame.SetWndHandler(&handler);
  frame.OnClose();
  EXPECT_EQ(calls.callbacks, 1);
  EXPECT_EQ(calls.closes, 0);
}

// --- Whole-program runs -----------------------------------------------------------

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

size_t Count(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
}

// The position of the first line equal to line, or npos.
size_t Find(const std::vector<std::string>& lines, const std::string& line) {
  const auto it = std::find(lines.begin(), lines.end(), line);
  return it == lines.end() ? std::string::npos : static_cast<size_t>(it - lines.begin());
}

class PluginTabRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = uiprobe_run::MakeTempDir("plugintab_");
    ASSERT_FALSE(dir_.empty());
    std::ofstream(dir_ / "a.pdf") << "%PDF-1.4\n"
                                     "1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
                                     "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
                                     "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]>>"
                                     "endobj\n"
                                     "trailer<</Root 1 0 R>>\n%%EOF\n";
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::vector<std::string> Probe(const std::string& args, int code = 0) {
    const uiprobe_run::Result r = uiprobe_run::Run(dir_, "--plugin-tab-module " + args);
    EXPECT_EQ(r.code, code) << args << "\n" << r.err << r.out;
    return Lines(r.out);
  }

  fs::path dir_;
};

TEST_F(PluginTabRun, TabLabelsComeFromTheTitleLookupOrTheTitle) {
  const auto lines = Probe(
      "start a.pdf -- plugtab record Shelf 24 1 plugtab handler Books /books/shelf.epub "
      "plugtab tabs plugtab titles text plugtab tabs plugtab titles empty plugtab tabs");
  const std::vector<std::string> expected = {
      // Without a lookup: the title, which a path names.
      "tab 0: a.pdf pdf", "tab 1: Shelf plugin", "tab 2: shelf.epub plugin active",
      // The lookup answers for documents with a path only.
      "tab 0: Shelf of a.pdf pdf", "tab 1: Shelf plugin",
      "tab 2: Shelf of shelf.epub plugin active",
      // A lookup that leaves the buffer empty: the title again.
      "tab 0: a.pdf pdf", "tab 1: Shelf plugin", "tab 2: shelf.epub plugin active"};
  EXPECT_EQ(lines, expected);
}

TEST_F(PluginTabRun, SizeFocusAndActivationReachTheHandler) {
  std::vector<std::string> sizes;
  for (const char* screen : {"1280x1024", "1024x768"}) {
    const auto lines = Probe(std::string("--screen ") + screen +
                             " plugtab handler Shelf - plugtab log plugtab restore plugtab log");
    const std::regex size_line("Shelf OnSize 0 0 ([0-9]+) ([0-9]+) view");
    std::smatch match;
    const auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
      return std::regex_match(line, match, size_line);
    });
    ASSERT_NE(it, lines.end()) << screen;
    std::regex_match(*it, match, size_line);
    EXPECT_GT(std::stoi(match[1]), 100);
    EXPECT_GT(std::stoi(match[2]), 100);
    sizes.push_back(*it);
  }
  EXPECT_NE(sizes[0], sizes[1]);

  const auto lines = Probe(
      "plugtab handler A - plugtab handler B - plugtab log plugtab activate 0 plugtab focus "
      "plugtab log");
  const size_t b_off = Find(lines, "B OnDeactivate view");
  const size_t a_on =
      Find(std::vector<std::string>(lines.begin() + static_cast<long>(b_off), lines.end()),
           "A OnActivate view");
  ASSERT_NE(b_off, std::string::npos);
  EXPECT_NE(a_on, std::string::npos) << "A activated after B went";
  EXPECT_EQ(lines.back(), "A OnSetFocus 0 view");
}

TEST_F(PluginTabRun, SaveAndPrintAreOffWhileThePluginTabIsActive) {
  const auto lines = Probe("start a.pdf -- plugtab update plugtab handler Shelf - plugtab update");
  ASSERT_EQ(lines.size(), 16u);
  // With the PDF tab active the view decides: an unchanged document has
  // nothing to save, a document that allows printing can be printed, and
  // the zoom and page commands are on (those going back stay off on the
  // first page).
  EXPECT_EQ(lines[0], "update 57603 off");
  EXPECT_EQ(lines[1], "update 57607 on");
  for (size_t i = 2; i < 6; ++i) EXPECT_NE(lines[i].find(" on"), std::string::npos) << lines[i];
  for (size_t i = 8; i < 16; ++i) EXPECT_NE(lines[i].find(" off"), std::string::npos) << lines[i];
}

TEST_F(PluginTabRun, CloseRecordsAndHandlersDecideTheClose) {
  const auto lines = Probe(
      "plugtab record Quick 4 0 plugtab record Stay 24 0 plugtab record Go 24 1 "
      "plugtab close 2 plugtab close 1 plugtab close 0 plugtab tabs plugtab log");
  // Go asked and closed, Stay asked and stayed, Quick (size 4) never asked.
  EXPECT_EQ(Count(lines, "callback Go view"), 1u);
  EXPECT_EQ(Count(lines, "callback Stay view"), 1u);
  EXPECT_EQ(Find(lines, "callback Quick view"), std::string::npos);
  EXPECT_EQ(Find(lines, "tab 0: Stay plugin active"), 0u);
  EXPECT_EQ(Find(lines, "tab 1: Go plugin"), std::string::npos);

  // The active tab's handler hears the frame's close and the document's.
  const auto active = Probe("plugtab handler Shelf - plugtab log plugtab close 0 plugtab log");
  EXPECT_EQ(Count(active, "Shelf OnClose view"), 2u);

  // A document closing in the background tells the active tab's handler.
  const auto background = Probe(
      "plugtab handler A - plugtab handler B - plugtab log plugtab closedoc 0 plugtab log "
      "plugtab tabs");
  EXPECT_EQ(Count(background, "B OnClose view"), 1u);
  EXPECT_EQ(Find(background, "A OnClose view"), std::string::npos);
  EXPECT_EQ(background.back(), "tab 0: B plugin active");
}

TEST_F(PluginTabRun, CloseAllClosesFromTheLastTab) {
  const auto lines = Probe(
      "start a.pdf -- plugtab handler A - plugtab handler B - plugtab pref close 0 plugtab log "
      "plugtab closeall 1 plugtab log plugtab tabs");
  const size_t at = Find(lines, "closeall: 1");
  ASSERT_NE(at, std::string::npos);
  const std::vector<std::string> after(lines.begin() + static_cast<long>(at), lines.end());
  EXPECT_EQ(Count(after, "B OnClose view"), 2u);
  EXPECT_EQ(Count(after, "A OnClose view"), 2u);
  EXPECT_LT(Find(after, "B OnClose view"), Find(after, "A OnClose view"));
  EXPECT_EQ(Find(lines, "tab 0: a.pdf pdf"), std::string::npos);
}

TEST_F(PluginTabRun, APluginFirstTabAsksWithDialog879AndStays) {
  // With the other question off, a dialog shows: 879.
  const std::string first_active =
      "plugtab handler Shelf - open a.pdf plugtab activate 0 plugtab pref close 0 ";
  Probe(first_active + "plugtab pref closetabs 1 plugtab closeall 0", 6);
  // Cancel closes nothing.
  const auto cancelled =
      Probe(first_active + "plugtab pref closetabs 1 answer '' 2 plugtab closeall 0 plugtab tabs");
  EXPECT_NE(Find(cancelled, "closeall: 0"), std::string::npos);
  EXPECT_NE(Find(cancelled, "tab 1: a.pdf pdf"), std::string::npos);

  // Unasked, close-all without the first tab keeps the plug-in tab.
  const auto kept =
      Probe(first_active + "plugtab pref closetabs 0 plugtab closeall 0 plugtab tabs");
  EXPECT_NE(Find(kept, "closeall: 1"), std::string::npos);
  EXPECT_EQ(kept.back(), "tab 0: Shelf plugin active");
  EXPECT_EQ(Find(kept, "tab 1: a.pdf pdf"), std::string::npos);
}

// The close-tabs question in the program's test skin, with the plug-in tab
// first and a PDF in the second tab: its check box ticked and "Close Tabs"
// closes the PDF (command 2231 keeps the plug-in tab) and stores
// bPromptCloseTabs 0; Cancel closes nothing and keeps 1; its picture is
// the reviewed one (tests/data/closebookstore_skinned.png).
TEST_F(PluginTabRun, TheCloseTabsQuestionInTheSkinStoresItsCheckOrKeepsTheTabs) {
  // PAGORY_TEST_DATA is shell/tests/data.
  const fs::path root = fs::path(PAGORY_TEST_DATA).parent_path().parent_path().parent_path();
  const std::string first =
      "--skins '" + (root / "app/chrome/tests/data/skins").string() +
      "' --settings empty.reg --save-settings out.reg start -- skins plugtab handler Shelf - "
      "open a.pdf plugtab activate 0 ";
  const std::string stored = "\"bPromptCloseTabs\"=sz:\"";
  auto settings = [&] { return uiprobe_run::Slurp(dir_ / "out.reg"); };
  std::ofstream(dir_ / "empty.reg").close();

  auto lines = Probe(first +
                     "dialog 879 shot question.png clickat 118 160 close 1 command 2231 "
                     "plugtab tabs quit");
  EXPECT_NE(Find(lines, "look skinned"), std::string::npos);
  EXPECT_EQ(lines.back(), "tab 0: Shelf plugin active");
  EXPECT_NE(settings().find(stored + "0\""), std::string::npos) << settings();

  plat::Image shot;
  ASSERT_TRUE(plat::test::UiSession::LoadPng((dir_ / "question.png").string(), &shot));
  // The rasteriser's tolerance, per channel.
  plat::test::UiSession::ExpectImageNear(
      shot, (root / "shell/document/tests/data/closebookstore_skinned.png").string(), 8);

  // Cancelled with the box ticked, then asked again (the preference is
  // still on) and closed without it.
  lines = Probe(first +
                "dialog 879 clickat 118 160 close 2 command 2231 plugtab tabs "
                "dialog 879 dump 1 close 1 command 2231 plugtab tabs quit");
  EXPECT_NE(Find(lines, "tab 0: Shelf plugin active"), std::string::npos);
  EXPECT_NE(Find(lines, "tab 1: a.pdf pdf"), std::string::npos);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) {
                            return line.rfind("ctrl 1 Button \"Close Tabs\" visible=1", 0) == 0;
                          }),
            1);
  EXPECT_EQ(lines.back(), "tab 0: Shelf plugin active");
  EXPECT_NE(settings().find(stored + "1\""), std::string::npos) << settings();
}

}  // namespace
}  // namespace plugintab_test
