// Movies and sounds in the whole program (uiprobe --fake-media, and once the
// real driver): the hand over a screen, the trust question, the player over
// the annotation and the stop, pause and resume actions, the refusals and
// their messages, safe reading and its tick, closing one of two documents,
// the Sound annotation's WAV, tool changes, and scripts' players.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/uiprobe_run.h"

namespace playback_program_test {
namespace {

namespace fs = std::filesystem;

constexpr char kSafeOff[] =
    "[Software\\Tanvik\\Pagory\\Preferences\\Trust Manager]\n\"bSafeMode\"=sz:\"0\"\n";
constexpr char kSafeOn[] =
    "[Software\\Tanvik\\Pagory\\Preferences\\Trust Manager]\n\"bSafeMode\"=sz:\"1\"\n";

struct Point {
  int x = 0;
  int y = 0;
  std::string Text() const { return std::to_string(x) + " " + std::to_string(y); }
};

// The fields of a "player ..." line.
struct PlayerLine {
  std::string source, kind, window, path;
  int state = -1, left = 0, top = 0, right = 0, bottom = 0;
};

std::vector<PlayerLine> Players(const std::string& out) {
  std::vector<PlayerLine> players;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("player ", 0) != 0) continue;
    std::istringstream words(line.substr(7));
    PlayerLine p;
    words >> p.source >> p.kind >> p.state >> p.window >> p.left >> p.top >> p.right >> p.bottom;
    std::getline(words, p.path);
    if (!p.path.empty() && p.path[0] == ' ') p.path.erase(0, 1);
    players.push_back(p);
  }
  return players;
}

class PlaybackProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = uiprobe_run::MakeTempDir("media_playback_");
    ASSERT_FALSE(dir_.empty());
    const fs::path data = fs::path(PAGORY_TEST_DATA) / "playback";
    fs::copy_file(data / "playback.pdf", dir_ / "playback.pdf");
    fs::create_directories(dir_ / "media");
    fs::copy_file(data / "clip.wav", dir_ / "media" / "clip.wav");
    fs::create_directories(dir_ / "docs");
    fs::copy_file(data / "script.pdf", dir_ / "docs" / "script.pdf");
    std::ofstream(dir_ / "off.reg") << kSafeOff;
    std::ofstream(dir_ / "on.reg") << kSafeOn;
    // Main-window points of page 1: the screen's middle, its corners, the
    // stop link, the sound, the missing-file and Flash screens, the sound
    // link, then the pause and resume links.
    const uiprobe_run::Result run = Probe(
        "pagepoint 1 200 500 pagepoint 1 100 600 pagepoint 1 300 400 pagepoint 1 40 30 "
        "pagepoint 1 415 715 pagepoint 1 150 150 pagepoint 1 350 150 pagepoint 1 190 30 "
        "pagepoint 1 90 30 pagepoint 1 140 30");
    ASSERT_EQ(run.code, 0) << run.err;
    std::istringstream in(run.out);
    std::string line;
    while (std::getline(in, line)) {
      Point p;
      if (std::sscanf(line.c_str(), "point 1: %d %d", &p.x, &p.y) == 2) points_.push_back(p);
    }
    ASSERT_EQ(points_.size(), 10u) << run.out;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  uiprobe_run::Result Probe(const std::string& commands, const char* settings = "off.reg") {
    return uiprobe_run::Run(dir_, std::string("--settings ") + settings +
                                      " --fake-media open playback.pdf " + commands);
  }
  Point screen() const { return points_[0]; }
  Point top_left() const { return points_[1]; }
  Point bottom_right() const { return points_[2]; }
  Point stop_link() const { return points_[3]; }
  Point pause_link() const { return points_[8]; }
  Point resume_link() const { return points_[9]; }
  Point sound() const { return points_[4]; }
  Point missing() const { return points_[5]; }
  Point flash() const { return points_[6]; }
  Point sound_link() const { return points_[7]; }
  // A copy that grants neither content-extraction permission.
  bool Lock(const fs::path& from, const fs::path& to) {
    int status = -1;
    uiprobe_run::Shell(
        "qpdf --allow-weak-crypto --encrypt '' o 128 --accessibility=n --extract=n -- '" +
            (dir_ / from).string() + "' '" + (dir_ / to).string() + "'",
        &status);
    return status == 0;
  }

  fs::path dir_;
  std::vector<Point> points_;
};

TEST_F(PlaybackProgram, AClickAsksThenPlaysOverTheAnnotationAndTheStopActionEndsIt) {
  const auto run = Probe("hover " + screen().Text() + " cursor dialog 24701 close 1 click " +
                         screen().Text() + " players click " + stop_link().Text() + " players");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("cursor: annot0\n"), std::string::npos) << run.out;
  const std::vector<PlayerLine> players = Players(run.out);
  ASSERT_EQ(players.size(), 1u) << run.out << "the stop link released it";
  const PlayerLine& p = players[0];
  EXPECT_EQ(p.source, "screen");
  EXPECT_EQ(p.kind, "MCI");
  EXPECT_EQ(p.window, "indoc");
  EXPECT_GE(p.state, 3);
  // Inside the annotation, its 2-point border left out.
  EXPECT_GT(p.left, top_left().x);
  EXPECT_GT(p.top, top_left().y);
  EXPECT_LT(p.right, bottom_right().x);
  EXPECT_LT(p.bottom, bottom_right().y);
  EXPECT_LE(p.left - top_left().x, 3);
  EXPECT_EQ(fs::path(p.path).extension(), ".wav");
  EXPECT_FALSE(fs::exists(p.path)) << "the module deletes its clips when the program ends";
}

// The pause and resume links (OP 2 and 3) hold and restart the same player;
// the clip is ten minutes long so that it outlasts every click's settle.
TEST_F(PlaybackProgram, ThePauseAndResumeActionsHoldAndRestartThePlayer) {
  const auto run = uiprobe_run::Run(
      dir_,
      "--settings off.reg --fake-media-ms 600000 open playback.pdf dialog 24701 close 1 "
      "click " +
          screen().Text() + " players click " + pause_link().Text() +
          " players advance 5000 players click " + resume_link().Text() + " players");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  const std::vector<PlayerLine> players = Players(run.out);
  ASSERT_EQ(players.size(), 4u) << run.out;
  const int kPlaying = 3, kPaused = 4;
  EXPECT_EQ(players[0].state, kPlaying) << run.out;
  EXPECT_EQ(players[1].state, kPaused) << run.out;
  EXPECT_EQ(players[2].state, kPaused) << "time alone does not restart it\n" << run.out;
  EXPECT_EQ(players[3].state, kPlaying) << run.out;
  for (const PlayerLine& p : players) EXPECT_EQ(p.path, players[0].path) << "one player throughout";
}

TEST_F(PlaybackProgram, RejectWithTheTickRefusesLaterPlaysWithoutAsking) {
  const auto run = Probe("dialog 24701 click 24703 close 2 click " + screen().Text() +
                         " players advance 1000 click " + screen().Text() + " players");
  // A second question would stop the run as unanswered.
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_TRUE(Players(run.out).empty()) << run.out;
  // Without the tick the question comes again.
  const auto again = Probe("dialog 24701 close 2 click " + screen().Text() +
                           " advance 1000 click " + screen().Text());
  EXPECT_EQ(again.code, 6) << again.out;
  EXPECT_NE(again.err.find("unanswered: dialog Multimedia Content"), std::string::npos)
      << again.err;
}

TEST_F(PlaybackProgram, AMissingFileAndAnUnplayableTypeAreReported) {
  const std::string play = "dialog 24701 click 24703 close 1 click ";
  const auto missing_file = Probe(play + missing().Text());
  EXPECT_EQ(missing_file.code, 6);
  EXPECT_NE(missing_file.err.find("text: Can't find the file \"" + (dir_ / "missing.wav").string() +
                                  "\"."),
            std::string::npos)
      << missing_file.err;
  const auto flash_clip = Probe(play + flash().Text());
  EXPECT_EQ(flash_clip.code, 6);
  EXPECT_NE(flash_clip.err.find("text: This view can't find the corresponding players or the "
                                "player was banned. Please check the file player state."),
            std::string::npos)
      << flash_clip.err;
}

TEST_F(PlaybackProgram, SafeReadingWarnsAtEachPlayAndPlaysNothing) {
  const auto warned = Probe("click " + screen().Text(), "on.reg");
  EXPECT_EQ(warned.code, 6);
  EXPECT_NE(warned.err.find("safe reading mode"), std::string::npos) << warned.err;
  // Without the tick the warning comes again: the second box is
  // unanswered.
  const auto again = Probe(
      "answer 'Kelst Reader' 1 click " + screen().Text() + " advance 1000 click " + screen().Text(),
      "on.reg");
  EXPECT_EQ(again.code, 6) << again.out;
  // Answered, nothing plays.
  const auto answered =
      Probe("answer 'Kelst Reader' 1 click " + screen().Text() + " players", "on.reg");
  EXPECT_EQ(answered.code, 0) << answered.err;
  EXPECT_TRUE(Players(answered.out).empty()) << answered.out;
}

// The warning's "do not show again" box (the kit box's check box, id 0)
// silences that document only: a second document warns again.
TEST_F(PlaybackProgram, SafeReadingsTickSilencesOnlyItsDocument) {
  fs::copy_file(dir_ / "playback.pdf", dir_ / "second.pdf");
  const std::string ticked = "dialog 'Kelst Reader' click 0 close 1 click " + screen().Text();
  const auto silenced =
      Probe(ticked + " advance 1000 click " + screen().Text() + " players", "on.reg");
  ASSERT_EQ(silenced.code, 0) << silenced.out << silenced.err;
  EXPECT_TRUE(Players(silenced.out).empty()) << silenced.out;
  const auto other =
      Probe(ticked + " advance 1000 open second.pdf click " + screen().Text(), "on.reg");
  EXPECT_EQ(other.code, 6) << other.out;
  EXPECT_NE(other.err.find("unanswered: messagebox"), std::string::npos) << other.err;
  EXPECT_NE(other.err.find("safe reading mode"), std::string::npos) << other.err;
}

// Closing one of two documents ends its players only.
TEST_F(PlaybackProgram, ClosingADocumentReleasesOnlyItsPlayers) {
  fs::copy_file(dir_ / "playback.pdf", dir_ / "second.pdf");
  const std::string play = " dialog 24701 click 24703 close 1 click " + screen().Text();
  const auto run =
      uiprobe_run::Run(dir_,
                       "--settings off.reg --fake-media-ms 600000 open "
                       "playback.pdf" +
                           play + " open second.pdf" + play + " players command 57602 players");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  const std::vector<PlayerLine> players = Players(run.out);
  ASSERT_EQ(players.size(), 3u) << run.out;
  EXPECT_NE(players[0].path, players[1].path) << run.out;
  EXPECT_EQ(players[2].path, players[0].path) << "the first document's player plays on\n"
                                              << run.out;
  EXPECT_EQ(players[2].state, 3) << run.out;
}

// Inserting or deleting pages (here through the document's script methods)
// closes the playing screens first, whichever page changes.
TEST_F(PlaybackProgram, InsertingOrDeletingPagesClosesThePlayingScreens) {
  fs::copy_file(dir_ / "playback.pdf", dir_ / "second.pdf");
  int status = -1;
  uiprobe_run::Shell(
      "cd '" + dir_.string() + "' && qpdf --empty --pages playback.pdf second.pdf -- two.pdf",
      &status);
  ASSERT_EQ(status, 0);
  const std::string play =
      " dialog 24701 click 24703 close 1 click " + screen().Text() + " players";
  struct Case {
    const char* file;
    const char* script;
  } cases[] = {{"playback.pdf", "this.insertPages({nPage: 0, cPath: 'second.pdf'})"},
               {"two.pdf", "this.deletePages(1)"}};
  for (const Case& c : cases) {
    const auto run =
        uiprobe_run::Run(dir_, std::string("--settings off.reg --fake-media-ms 600000 open ") +
                                   c.file + play + " js \"" + c.script + "\" players");
    ASSERT_EQ(run.code, 0) << c.script << "\n" << run.out << run.err;
    EXPECT_EQ(Players(run.out).size(), 1u) << c.script << ": closed by the page edit\n" << run.out;
    EXPECT_NE(run.out.find("It runs successfully."), std::string::npos) << run.out;
  }
}

// The trust question's loop runs the document's timers: one that closes
// the document before the answer leaves nothing to play, and the answer
// must not reach the document, its view or its screen after they went.
TEST_F(PlaybackProgram, RegressionADocumentClosedWhileThePlayDecisionIsAskedPlaysNothing) {
  const auto run = Probe(
      "js \"app.setTimeOut('this.closeDoc(true)', 200)\" dialog 24701 "
      "click 24703 advance 1000 close 1 click " +
      screen().Text() + " players");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_TRUE(Players(run.out).empty()) << run.out;
}

// A language switch retitles the Edit menu's Image and Movie items from the
// new language's file.
TEST_F(PlaybackProgram, ALanguageSwitchRetitlesTheMediaItems) {
  fs::create_directories(dir_ / "prog" / "lang");
  std::ofstream(dir_ / "prog" / "lang" / "lang_de_de.xml")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Language><Strings>\n"
         "<Item id=\"24503\" text=\"Bild\"/>\n<Item id=\"24516\" text=\"Film\"/>\n"
         "</Strings></Language>\n";
  const auto run = uiprobe_run::Run(dir_,
                                    "--program-folder prog --settings off.reg --fake-media "
                                    "open playback.pdf menus command 49016 menus");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  const size_t switched = run.out.find("File [", run.out.find("Movie ["));
  ASSERT_NE(switched, std::string::npos) << run.out;
  EXPECT_NE(run.out.find("] Image\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("] Multimedia\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("] Bild\n", switched), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("] Film\n", switched), std::string::npos) << run.out;
}

// The real media driver (GStreamer) plays the screen's quarter-second WAV
// to its end (state 6) on real time.
TEST_F(PlaybackProgram, TheRealDriverPlaysTheClipToItsEnd) {
  int status = -1;
  uiprobe_run::Shell("gst-inspect-1.0 wavparse", &status);
  if (status != 0) GTEST_SKIP() << "no GStreamer with its WAV parser";
  const auto run = uiprobe_run::Run(dir_,
                                    "--settings off.reg open playback.pdf dialog 24701 "
                                    "click 24703 close 1 click " +
                                        screen().Text() + " players waitplayers 10000 players");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  const std::vector<PlayerLine> players = Players(run.out);
  ASSERT_EQ(players.size(), 2u) << run.out;
  // Playing (3) when first listed, unless a loaded machine let the short
  // clip end before the listing ran.
  EXPECT_TRUE(players[0].state == 3 || players[0].state == 6) << run.out;
  EXPECT_EQ(players[1].state, 6) << run.out;
  EXPECT_EQ(players[1].path, players[0].path) << run.out;
}

TEST_F(PlaybackProgram, ADoubleClickPlaysTheSoundAsWaveAndAToolChangeLeavesIt) {
  const auto run = Probe("dialog 24701 click 24703 close 1 click " + screen().Text() +
                         " dblclick " + sound().Text() + " players dblclick " + sound().Text() +
                         " players tool Annot tool Hand players");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  const std::vector<PlayerLine> players = Players(run.out);
  // screen + sound, then screen + the restarted sound, then the sound
  // alone after the tool change.
  ASSERT_EQ(players.size(), 5u) << run.out;
  EXPECT_EQ(players[1].source, "sound");
  EXPECT_EQ(players[1].window, "hidden");
  EXPECT_EQ(players[1].kind, "MCI");
  EXPECT_NE(players[3].path, players[1].path) << "a second double click writes a new WAV";
  EXPECT_EQ(players[4].source, "sound");
  EXPECT_EQ(players[4].path, players[3].path);
}

TEST_F(PlaybackProgram, WithoutTheExtractionPermissionsNoRenditionPlaysButSoundActionsDo) {
  ASSERT_TRUE(Lock("playback.pdf", "locked.pdf"));
  const auto run = uiprobe_run::Run(dir_, "--settings off.reg --fake-media open locked.pdf click " +
                                              screen().Text() + " players click " +
                                              sound_link().Text() + " players");
  // No trust question either: the run would stop on it.
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  const std::vector<PlayerLine> players = Players(run.out);
  ASSERT_EQ(players.size(), 1u) << run.out;
  EXPECT_EQ(players[0].source, "soundaction");
  EXPECT_EQ(players[0].window, "hidden");
}

TEST_F(PlaybackProgram, DeletingAScreenIsOneUndoableStep) {
  const auto run = Probe("tool Annot click " + screen().Text() + " key DELETE annots 1 undotext " +
                         "docundo annots 1");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  auto count = [](const std::string& text) {
    size_t n = 0;
    for (size_t at = text.find("Screen "); at != std::string::npos;
         at = text.find("Screen ", at + 1))
      ++n;
    return n;
  };
  const size_t undo = run.out.find("undo: &Undo Delete 'Multimedia'\n");
  ASSERT_NE(undo, std::string::npos) << run.out;
  EXPECT_EQ(count(run.out.substr(0, undo)), 3u) << run.out;
  EXPECT_EQ(count(run.out.substr(undo)), 4u) << run.out;
}

// A script's rendition naming "../media/clip.wav" plays the file beside the
// document's folder, not one under the working folder.
TEST_F(PlaybackProgram, ScriptPlayersFindRelativeClipsBesideTheDocument) {
  const std::string open_player =
      "js \"app.media.openPlayer({rendition: this.media.getRendition('REND'), annot: "
      "this.media.getAnnot({nPage: 0, cAnnotTitle: 'Clip'}), settings: {windowType: 1}});\" ";
  auto script = [&](const std::string& file, const std::string& rendition) {
    std::string js = open_player;
    js.replace(js.find("REND"), 4, rendition);
    return uiprobe_run::Run(dir_ / "docs", "--settings ../off.reg --fake-media open " + file + " " +
                                               js + "media players");
  };
  const auto run = script("script.pdf", "r1");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  const std::vector<PlayerLine> players = Players(run.out);
  ASSERT_EQ(players.size(), 1u) << run.out;
  EXPECT_EQ(players[0].source, "script");
  EXPECT_EQ(players[0].window, "indoc");
  EXPECT_EQ(fs::weakly_canonical(players[0].path), fs::weakly_canonical(dir_ / "media/clip.wav"));
  EXPECT_NE(run.out.find("script.pdf windowType 1 page 0 rect 0 0 0 0 visible 1 open 1\n"),
            std::string::npos)
      << run.out;

  const auto unsupported = script("script.pdf", "r2");
  EXPECT_EQ(unsupported.code, 6);
  EXPECT_NE(unsupported.err.find("text: The file you have selected is not supported."),
            std::string::npos)
      << unsupported.err;

  ASSERT_TRUE(Lock("docs/script.pdf", "docs/locked.pdf"));
  const auto refused = script("locked.pdf", "r1");
  EXPECT_EQ(refused.code, 6);
  EXPECT_NE(refused.err.find("text: Cannot play the media clip because of your security settings."),
            std::string::npos)
      << refused.err;
}

}  // namespace
}  // namespace playback_program_test
