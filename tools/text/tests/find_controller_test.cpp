// Find next and find previous as a user gives them one after another: the
// order of the text, comment and bookmark hits, the turn of direction, the
// events that start a new pass, the end-of-search messages, the progress
// and the wait of a closing document for a running step.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/core/config/creader_settingsstore.h"
#include "app/objects/document/reader_docservices.h"
#include "tools/panels/bookmarks/creader_bookmarkpanel.h"
#include "tools/text/find/creader_findmodule.h"
#include "tools/text/tests/find_test_util.h"

namespace find_controller_test {
namespace {

using C = CReader_FindController;
using find_test::FindDoc;

// One step as the test sees it: "text P", "comment P #OBJ", "bookmark I",
// or the end state "end S".
std::string Step(FindDoc& d) {
  C& c = d.find();
  const int32_t state = c.GetState();
  if (state != C::kFound) return "end " + std::to_string(state);
  const std::string page = std::to_string(c.GetCurrentPage() + 1);
  switch (c.GetResultKind()) {
    case C::kResultText:
      return "text " + page + " " + d.Selected();
    case C::kResultComment:
      return "comment " + page;
    case C::kResultBookmark:
      return "bookmark " + std::to_string(c.GetCurrentBookmark());
    default:
      return "?";
  }
}

std::vector<std::string> Steps(FindDoc& d, int count, bool forward = true) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) {
    if (!(forward ? d.Next() : d.Previous())) {
      out.push_back("hung");
      break;
    }
    out.push_back(Step(d));
  }
  return out;
}

constexpr char kNoMatches[] =
    "Kelst Reader has finished searching the document. No matches were found.";
constexpr char kNoMore[] =
    "Kelst Reader has finished searching the document. No more matches were found.";

TEST(FindSteps, ForwardFromPageThreeVisitsTextAndCommentsThenBookmarksOnEnteringPageOne) {
  FindDoc d;
  ASSERT_TRUE(d.ok());
  d.find().SetFindText(u"alpha");
  d.find().include_bookmarks = true;
  d.find().include_comments = true;
  d.Show(2);
  const std::vector<std::string> expected = {
      "text 3 alpha", "text 3 alpha", "text 4 alpha", "text 4 alpha", "comment 4",
      "text 5 alpha", "text 5 alpha", "bookmark 0",   "bookmark 2",   "text 1 alpha",
      "text 1 alpha", "text 2 alpha", "text 2 alpha", "end 7",        "text 3 alpha"};
  EXPECT_EQ(Steps(d, static_cast<int>(expected.size())), expected);
  // The full cycle ended with the one box of its kind, with the
  // information icon.
  ASSERT_EQ(d.ui().boxes.size(), 1u);
  EXPECT_EQ(d.ui().boxes[0], kNoMore);
  EXPECT_EQ(d.ui().styles[0], 0x40u);
  EXPECT_EQ(d.ui().made, 0) << "a short search shows no progress";
}

TEST(FindSteps, BackwardVisitsTheSameHitsInReverse) {
  FindDoc d;
  ASSERT_TRUE(d.ok());
  d.find().SetFindText(u"alpha");
  d.find().include_bookmarks = true;
  d.find().include_comments = true;
  d.Show(1);
  const std::vector<std::string> expected = {
      "text 2 alpha", "text 2 alpha", "text 1 alpha", "text 1 alpha", "bookmark 2",
      "bookmark 0",   "text 5 alpha", "text 5 alpha", "comment 4",    "text 4 alpha",
      "text 4 alpha", "text 3 alpha", "text 3 alpha", "end 7"};
  EXPECT_EQ(Steps(d, static_cast<int>(expected.size()), false), expected);
}

TEST(FindSteps, FindPreviousAfterFindNextTurnsAroundAtTheLastMatch) {
  FindDoc d;
  ASSERT_TRUE(d.ok());
  d.find().SetFindText(u"alpha");
  d.Show(2);
  ASSERT_TRUE(d.Next());
  const CReader_CharRange first = d.find().GetLastMatch();
  ASSERT_TRUE(d.Next());
  const CReader_CharRange second = d.find().GetLastMatch();
  EXPECT_GT(second.first, first.first);
  ASSERT_TRUE(d.Previous());
  EXPECT_EQ(Step(d), "text 3 alpha");
  EXPECT_EQ(d.find().GetLastMatch().first, first.first);
  // Back again past the start of the page goes to page 2's last match.
  ASSERT_TRUE(d.Previous());
  EXPECT_EQ(Step(d), "text 2 alpha");
  ASSERT_TRUE(d.Next());
  EXPECT_EQ(Step(d), "text 3 alpha");
  EXPECT_EQ(d.find().GetLastMatch().first, first.first);
}

// Find next ran through page 4's text to its comment; find previous goes
// back to the text match just before the comment, not to an earlier one.
TEST(FindSteps, FindPreviousFromACommentHitReturnsToThePagesLastTextMatch) {
  FindDoc d;
  ASSERT_TRUE(d.ok());
  d.find().SetFindText(u"alpha");
  d.find().include_comments = true;
  d.Show(3);
  ASSERT_TRUE(d.Next());
  const CReader_CharRange first = d.find().GetLastMatch();
  ASSERT_TRUE(d.Next());
  const CReader_CharRange last = d.find().GetLastMatch();
  ASSERT_GT(last.first, first.first);
  ASSERT_TRUE(d.Next());
  ASSERT_EQ(Step(d), "comment 4");
  ASSERT_TRUE(d.Previous());
  EXPECT_EQ(Step(d), "text 4 alpha");
  EXPECT_EQ(d.find().GetLastMatch().first, last.first);
  ASSERT_TRUE(d.Previous());
  EXPECT_EQ(Step(d), "text 4 alpha");
  EXPECT_EQ(d.find().GetLastMatch().first, first.first);
  ASSERT_TRUE(d.Previous());
  EXPECT_EQ(Step(d), "text 3 alpha");
}

TEST(FindSteps, NavigatingBetweenCommandsDoesNotMoveTheSearch) {
  FindDoc d;
  ASSERT_TRUE(d.ok());
  d.find().SetFindText(u"alpha");
  d.Show(2);
  ASSERT_TRUE(d.Next());
  d.Show(0);
  ASSERT_TRUE(d.Next());
  EXPECT_EQ(Step(d), "text 3 alpha");
  ASSERT_TRUE(d.Next());
  EXPECT_EQ(Step(d), "text 4 alpha");
}

// Each of these, between two commands, starts a new pass at the page shown.
TEST(FindSteps, AChangedOptionTextOrDocumentStartsANewPassAtThePageShown) {
  struct Case {
    const char* name;
    void (*change)(FindDoc&);
  };
  const Case cases[] = {
      {"match case", [](FindDoc& d) { d.find().match_case = true; }},
      {"whole words", [](FindDoc& d) { d.find().whole_words = true; }},
      {"text", [](FindDoc& d) { d.find().SetFindText(u"Alpha"); }},
      {"edit", [](FindDoc& d) { d.find().OnDocumentModified(d.document.get()); }},
      {"save",
       [](FindDoc& d) {
         CReader_FindDocListener listener(&d.f.app);
         listener.SetController(&d.find());
         listener.OnDocumentWillSave(d.document.get());
       }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    FindDoc d;
    ASSERT_TRUE(d.ok());
    d.find().SetFindText(u"alpha");
    d.Show(2);
    ASSERT_TRUE(d.Next());
    ASSERT_TRUE(d.Next());
    EXPECT_EQ(Step(d), "text 3 alpha");
    d.Show(0);
    test.change(d);
    ASSERT_TRUE(d.Next());
    // Match case finds only the lower-case words; "Alpha" without match
    // case is the same word.
    const std::string step = Step(d);
    EXPECT_EQ(step.substr(0, 7), "text 1 ") << step;
    const CReader_CharRange match = d.find().GetLastMatch();
    EXPECT_LT(match.first, 30) << "the first match of the page";
  }
}

TEST(FindSteps, BlanksAroundThePatternAreTrimmedAndAPatternOfSpacesEndsAtOnce) {
  FindDoc d;
  ASSERT_TRUE(d.ok());
  d.Show(2);
  d.find().SetFindText(u" \talpha  ");
  ASSERT_TRUE(d.Next());
  EXPECT_EQ(Step(d), "text 3 alpha");

  d.find().SetFindText(u"    ");
  d.find().FindNext();
  EXPECT_EQ(d.find().GetState(), C::kNoMatch);
  EXPECT_FALSE(d.find().IsWorkerRunning()) << "no worker for an empty pattern";
  d.session.RunUntilIdle();
  ASSERT_EQ(d.ui().boxes.size(), 1u);
  EXPECT_EQ(d.ui().boxes[0], kNoMatches);
  EXPECT_EQ(d.Selected(), "") << "the selection of the last match went";
}

TEST(FindSteps, AWordFoundNowhereEndsAfterOneCycleWithNoMatches) {
  FindDoc d;
  ASSERT_TRUE(d.ok());
  d.find().SetFindText(u"gamma");
  d.find().include_bookmarks = true;
  d.find().include_comments = true;
  d.Show(3);
  ASSERT_TRUE(d.Next());
  EXPECT_EQ(Step(d), "end 2");
  ASSERT_EQ(d.ui().boxes.size(), 1u);
  EXPECT_EQ(d.ui().boxes[0], kNoMatches);
}

// The document's bookmark link as the find code reaches it.
std::vector<std::string>* g_link_calls = nullptr;
class RecordingLink : public CReader_BookmarkLink {
 public:
  void SelectOrdered(int32_t index) override {
    if (g_link_calls) g_link_calls->push_back("select " + std::to_string(index));
  }
  void ClearSelectionIfHighlighted() override {
    if (g_link_calls) g_link_calls->push_back("clear");
  }
};
CReader_DocService* MakeRecordingLink(IReader_Document*) { return new RecordingLink(); }

TEST(FindSteps, BookmarkHitsAreSelectedThroughTheDocumentsBookmarkLink) {
  std::vector<std::string> calls;
  g_link_calls = &calls;
  Reader_SetBookmarkStateFactory(MakeRecordingLink);
  {
    FindDoc d;
    ASSERT_TRUE(d.ok());
    d.find().SetFindText(u"alpha");
    d.find().include_bookmarks = true;
    d.Show(0);
    EXPECT_EQ(Steps(d, 3), (std::vector<std::string>{"bookmark 0", "bookmark 2", "text 1 alpha"}));
  }
  Reader_SetBookmarkStateFactory(nullptr);
  g_link_calls = nullptr;
  // Every report clears the link's selection first.
  EXPECT_EQ(calls, (std::vector<std::string>{"clear", "select 0", "clear", "select 2", "clear"}));
}

TEST(FindOptions, TheFourOptionsAreKeptUnderFind) {
  FindDoc d;
  ASSERT_TRUE(d.ok());
  CReader_SettingsStore* store = d.f.app.GetSettingsStore();
  ASSERT_NE(store, nullptr);
  C& c = d.find();
  c.LoadOptions(store);
  EXPECT_EQ(c.GetOptionFlags(), 0u) << "every option is off by default";
  c.match_case = true;
  c.include_comments = true;
  c.SaveOptions(store);
  EXPECT_EQ(store->ReadInt(u"Find", u"Option_Case", 0), 1);
  EXPECT_EQ(store->ReadInt(u"Find", u"Option_WholeWord", 7), 0);
  EXPECT_EQ(store->ReadInt(u"Find", u"Option_IncBmark", 7), 0);
  EXPECT_EQ(store->ReadInt(u"Find", u"Option_IncCom", 0), 1);
  C other(&d.f.app, d.pack);
  other.LoadOptions(store);
  EXPECT_EQ(other.GetOptionFlags(), C::kFlagMatchCase | C::kFlagComments);
}

// Aborts the test program should the closing wait never end.
class Watchdog {
 public:
  explicit Watchdog(std::chrono::seconds limit)
      : thread_([this, limit] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (!done_cv_.wait_for(lock, limit, [this] { return done_; })) {
            std::fprintf(stderr, "the closing wait did not end\n");
            std::abort();
          }
        }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    done_cv_.notify_all();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_cv_;
  bool done_ = false;
  std::thread thread_;
};

TEST(FindClosing, AClosingDocumentWaitsForTheRunningStepWhileItsMessagesAreDelivered) {
  FindDoc d(400, true, {});
  ASSERT_TRUE(d.ok());
  d.find().SetFindText(u"gamma");
  d.Show(0);
  // The progress shows and is answered by the session while the closing
  // listener waits.
  d.find().FindNext();
  ASSERT_EQ(d.find().GetState(), C::kRunning);
  d.session.Advance(1500);
  {
    Watchdog watchdog(std::chrono::seconds(60));
    d.find().OnDocumentClosing(d.document.get());
  }
  EXPECT_FALSE(d.find().IsWorkerRunning());
  // Either the step saw the request (cancelled, then acknowledged) or it
  // had already searched every page.
  const int32_t state = d.find().GetState();
  EXPECT_TRUE(state == C::kIdle || state == C::kNoMatch) << state;
  EXPECT_EQ(d.ui().made, d.ui().deleted) << "the progress went with the step";
  if (state == C::kIdle) {
    EXPECT_TRUE(d.ui().boxes.empty()) << "a cancel is silent";
  }
  EXPECT_EQ(d.find().GetSearchedDocument(), nullptr);
  // The document is gone; a later command and its report touch nothing of
  // it.
  d.CloseDocument();
  d.find().SetFindText(u" ");
  d.find().FindNext();
  d.session.RunUntilIdle();
  d.find().SetFindText(u"alpha");
  d.find().FindNext();
  EXPECT_FALSE(d.find().IsWorkerRunning()) << "no document, no step";
}

TEST(FindClosing, AControllerEndingWhileTheLastStepReportsDoesNotWaitForever) {
  FindDoc d;
  ASSERT_TRUE(d.ok());
  d.find().SetFindText(u"zzz");
  d.Show(0);
  d.find().FindNext();
  // The worker has searched every page and sends its end while this
  // thread does not pump: its message waits in the queue when the
  // controller goes, as when the program quits right then.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (d.find().GetState() == C::kRunning && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(d.find().GetState(), C::kNoMatch);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  {
    Watchdog watchdog(std::chrono::seconds(20));
    d.controller.reset();
  }
  EXPECT_TRUE(d.ui().boxes.empty()) << "a report after the end shows nothing";
}

TEST(FindProgress, ALongStepShowsItsProgressAfterASecondAndEndsSilentlyOnCancel) {
  FindDoc d(400, true, {});
  ASSERT_TRUE(d.ok());
  d.find().SetFindText(u"gamma");
  d.Show(0);
  d.ui().progress.cancel = true;
  d.find().FindNext();
  // The clock moves in small steps while the worker runs, so that a second
  // passes inside its loop.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (d.find().IsWorkerRunning() && std::chrono::steady_clock::now() < limit)
    d.session.Advance(100);
  ASSERT_TRUE(d.RunToEnd());
  if (d.ui().made == 0) GTEST_SKIP() << "the step ended before the clock moved";
  EXPECT_EQ(d.ui().made, 1);
  EXPECT_EQ(d.ui().deleted, 1);
  EXPECT_EQ(d.ui().progress.range, 400 * 100);
  const std::string text = find_test::Narrow(d.ui().progress.last_text);
  EXPECT_EQ(text.rfind("Searching For: ", 0), 0u) << text;
  EXPECT_NE(text.find("/400"), std::string::npos) << text;
  EXPECT_EQ(d.find().GetState(), C::kIdle) << "a cancelled step is acknowledged";
  EXPECT_TRUE(d.ui().boxes.empty());
}

}  // namespace
}  // namespace find_controller_test
