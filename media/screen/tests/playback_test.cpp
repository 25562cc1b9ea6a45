// Screen playback against the fake media driver: the player table from a
// rendition's player lists, the window record CreatePlayer fills from the
// screen parameters, embedded clips in temporary files, repeats on the
// session clock, a destroyed window taking its player out, and one player
// per page view and action.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "media/core/creader_mediamodule.h"
#include "media/core/creader_scriptplayer.h"
#include "media/core/media_catalog.h"
#include "media/players/creader_player.h"
#include "media/players/cymp_playerwnd.h"
#include "media/screen/creader_medialisteners.h"
#include "media/screen/creader_screenannot.h"
#include "media/screen/creader_screenplayertable.h"
#include "media/screen/tests/screen_test_util.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_action.h"
#include "platform/com/ole_api.h"
#include "platform/media/media_controls.h"
#include "platform/media/media_driver.h"
#include "platform/shell/shell_api.h"
#include "platform/testing/fake_media_driver.h"
#include "platform/testing/ui_session.h"

namespace playback_test {
namespace {

using screentest::ScreenSetup;
using screentest::WithAnnots;

// A screen at [100 100 300 200] with a 2-point border playing the
// rendition; extra objects start at 5.
std::string ScreenWith(const std::string& rendition) {
  return "<< /Type /Annot /Subtype /Screen /Rect [100 100 300 200] /BS << /W 2 >> "
         "/A << /S /Rendition /R " +
         rendition + " >> >>";
}

std::string Clip(const std::string& type, const std::string& data, const std::string& more = "") {
  return "<< /S /MR /C << /S /MCD /CT (" + type + ") /D " + data + " >> " + more + " >>";
}

constexpr char kEmbedded[] = "<< /Type /Filespec /F (clip) /EF << /F 5 0 R >> >>";
constexpr char kClipBytes[] = "RIFF-clip-bytes";
std::string ClipStream() {
  return "<< /Length " + std::to_string(sizeof(kClipBytes) - 1) + " >>\nstream\n" + kClipBytes +
         "\nendstream";
}

struct Playback : ScreenSetup {
  explicit Playback(const std::string& rendition, std::vector<std::string> extra = {ClipStream()})
      : ScreenSetup(WithAnnots({ScreenWith(rendition)}, std::move(extra))) {
    EXPECT_EQ(OleInitialize(nullptr), S_OK);
    plat::SetMediaDriver(&driver);
    plat::RegisterMediaControls();
    driver.SetDefault(plat::test::FakeClipScript{});
    parent = ui.CreateTopLevel(u"Page", DefWindowProcW, {0, 0, 800, 600});
    first->window.hwnd = parent;
    second->window.hwnd = parent;
    module = Reader_GetMediaModule(&app, nullptr);
  }
  ~Playback() {
    if (CReader_ScreenAnnot* screen = Screen()) screen->ReleaseAllPlayers();
    ui.RunUntilIdle();
    for (const CKL_WideString& path :
         module ? module->GetTempFiles() : std::vector<CKL_WideString>{})
      std::filesystem::remove(static_cast<const char*>(path.UTF8Encode()));
    if (module) module->Release();
    DestroyWindow(parent);
    ui.RunUntilIdle();
    plat::SetMediaDriver(nullptr);
    OleUninitialize();
  }
  CPDF_Dictionary* Action() { return Screen()->GetPlayAction(); }
  CReader_PageView* View(bool second_view = false) {
    return (second_view ? second : first)->view.GetPageView(0);
  }
  // A new player for the first page view, as a Rendition action asks.
  CReader_Player* Play(CKL_WideString& path, bool second_view = false) {
    bool temp = false;
    CReader_Player* player =
        Screen()->GetPlayer(View(second_view), Action(), path, temp, true, 0, nullptr, 0);
    if (player && temp) module->AddTempFile(path);
    if (player) EXPECT_TRUE(player->Play(path, 0));
    return player;
  }

  plat::test::UiSession ui;
  plat::test::FakeMediaDriver driver;
  HWND parent = nullptr;
  CReader_MediaModule* module = nullptr;
};

TEST(PlayerTable, MustUseWinsAndUnknownIdentifiersAreSkipped) {
  auto player = [](const char* id) {
    return std::string("<< /Type /MediaPlayerInfo /PID << /U (vnd.adobe.swname:") + id + ") >> >>";
  };
  struct Case {
    std::string lists;
    bool restricted;
    int32_t mode;
    std::vector<int32_t> entries;
  };
  const Case cases[] = {
      {"/MU [" + player("MSFT_WindowsMediaPlayer") + player("AAPL_QuickTime") + "]",
       true,
       1,
       {3, -1, -1, -1, -1}},
      {"/MU [" + player("AAPL_QuickTime") + player("Someone_Else") + "] /NU [" +
           player("ADBE_MCI") + "]",
       true,
       1,
       {3, -1, -1, -1, -1}},
      {"/NU [" + player("ADBE_MCI") + player("Nobody") + player("RNWK_RealPlayer") + "]",
       true,
       3,
       {0, -1, -1, -1, 4}},
      {"/MU [] /NU [" + player("MACR_FlashPlayer") + "]", true, 3, {-1, 1, -1, -1, -1}},
      {"/MU [" + player("Nobody") + "]", true, 1, {-1, -1, -1, -1, -1}},
      {"", false, -1, {-1, -1, -1, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lists);
    ScreenSetup setup(WithAnnots(
        {ScreenWith(Clip("audio/wav", "(a.wav)", "/P << /PL << " + c.lists + " >> >>"))}));
    CPDF_Action action(setup.Screen()->GetPlayAction());
    CReader_ScreenPlayerTable table;
    EXPECT_EQ(Media_BuildPlayerTable(action.GetRendition(0), table), c.restricted);
    EXPECT_EQ(table.mode, c.mode);
    EXPECT_EQ(std::vector<int32_t>(table.players, table.players + 5), c.entries);
  }
}

TEST(ScreenPlayback, TheWindowRecordFollowsTheScreenParameters) {
  struct Case {
    std::string sp;
    KL_DWORD flags;
    std::string title;
  };
  const Case cases[] = {
      // In the document (the default) over the annotation inside its border.
      {"", kPlayerInDocument, ""},
      {"/SP << /MH << /W 2 >> >>", kPlayerHidden, ""},
      {"/SP << /BE << /W 1 >> >>", kPlayerFullScreen, ""},
      {"/SP << /MH << /W 0 /F << /D [160 120] /RT 1 /P 4 /R 1 /TT [(en) (Clip)] >> >> >>",
       kPlayerFloating | kPlayerTitleBar | kPlayerCloseButton | kPlayerKeepAspect |
           kPlayerPlaceByPosition,
       "Clip"},
      // Without a title bar neither the close box, the resize kind nor the
      // title are read.
      {"/SP << /MH << /W 0 /F << /D [160 120] /T false /R 1 /TT [(en) (Clip)] >> >> >>",
       kPlayerFloating | kPlayerPlaceByPosition, ""},
      {"/SP << /MH << /W 0 /F << /D [160 120] /UC false /TT [(Clip)] >> >> >>",
       kPlayerFloating | kPlayerTitleBar | kPlayerNotResizable | kPlayerPlaceByPosition, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sp);
    Playback run(Clip("audio/wav", kEmbedded, c.sp));
    CKL_WideString path;
    CReader_Player* player = run.Play(path);
    ASSERT_NE(player, nullptr);
    CYMP_PlayerWnd* window = player->GetWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetFlags(), c.flags);
    char16_t text[64] = {};
    GetWindowTextW(window->m_hWnd, text, 64);
    EXPECT_EQ(std::u16string(text), std::u16string(CKL_WideString::FromUTF8(c.title.c_str())));
    if (c.flags == kPlayerInDocument) {
      RECT rect{};
      GetWindowRect(window->m_hWnd, &rect);
      RECT parent{};
      GetWindowRect(run.parent, &parent);
      const KL_RECT inner = run.Screen()->GetPlayerRect(run.View());
      EXPECT_EQ(inner.right - inner.left, 196) << "200 points less the 2-point border";
      EXPECT_EQ(rect.right - rect.left, inner.right - inner.left);
    }
  }
}

TEST(ScreenPlayback, EmbeddedClipsGoToTemporaryFilesNamedAfterTheirType) {
  const std::pair<const char*, const char*> cases[] = {
      {"video/x-msvideo", ".avi"}, {"video/mp4", ".mp4"}, {"audio/x-wav", ".wav"}};
  for (const auto& [type, extension] : cases) {
    SCOPED_TRACE(type);
    Playback run(Clip(type, kEmbedded));
    CKL_WideString path;
    bool temp = false;
    CReader_Player* player =
        run.Screen()->CreatePlayer(run.View(), run.Action(), path, temp, 0, nullptr, 0);
    ASSERT_NE(player, nullptr);
    player->Release();
    EXPECT_TRUE(temp);
    const std::string file = static_cast<const char*>(path.UTF8Encode());
    std::filesystem::path written(file);
    EXPECT_EQ(written.extension().string(), extension);
    std::ifstream in(written, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kClipBytes);
    std::filesystem::remove(written);
  }
}

// The temporary copy of an embedded clip is the caller's to record only
// when a player comes back; a player that cannot open its window must not
// leave the document's clip behind in the temporary folder.
TEST(ScreenPlayback, APlayerThatCannotOpenLeavesNoTemporaryCopy) {
  auto temp_files = [] {
    char16_t folder[MAX_PATH + 1] = {};
    std::vector<std::string> names;
    if (!GetTempPathW(MAX_PATH + 1, folder)) return names;
    std::error_code error;
    const std::string path = static_cast<const char*>(CKL_WideString(folder).UTF8Encode());
    for (std::filesystem::directory_iterator it(path, error), end; !error && it != end;
         it.increment(error))
      names.push_back(it->path().filename().string());
    return names;
  };
  Playback run(Clip("video/mp4", kEmbedded));
  ASSERT_GT(run.Screen()->CountUsablePlayers(run.Action()), 0);
  // An in-document player needs the page view's window as its parent.
  run.first->window.hwnd = nullptr;
  const std::vector<std::string> before = temp_files();
  CKL_WideString path;
  bool temp = false;
  EXPECT_EQ(run.Screen()->CreatePlayer(run.View(), run.Action(), path, temp, 0, nullptr, 0),
            nullptr);
  EXPECT_EQ(run.module->TakeLastError(), 0);
  EXPECT_TRUE(path.IsEmpty());
  EXPECT_EQ(temp_files(), before);
}

TEST(ScreenPlayback, ErrorsNameTheMissingFileOrTheMissingPlayer) {
  {
    Playback run(Clip("audio/wav", "(../media/none.wav)"));
    CKL_WideString path;
    bool temp = true;
    EXPECT_EQ(run.Screen()->CreatePlayer(run.View(), run.Action(), path, temp, 0, nullptr, 0),
              nullptr);
    EXPECT_FALSE(temp);
    EXPECT_EQ(run.module->TakeLastError(), CReader_MediaModule::kErrorFileNotFound);
    const std::string missing = static_cast<const char*>(path.UTF8Encode());
    EXPECT_EQ(missing, (std::filesystem::path(run.dir.Path("")).parent_path().parent_path() /
                        "media/none.wav")
                           .string())
        << "resolved beside the document";
  }
  {
    Playback run(Clip("application/x-unknown", kEmbedded));
    EXPECT_EQ(run.Screen()->CountUsablePlayers(run.Action()), 0);
    CKL_WideString path;
    bool temp = false;
    EXPECT_EQ(run.Screen()->CreatePlayer(run.View(), run.Action(), path, temp, 0, nullptr, 0),
              nullptr);
    EXPECT_EQ(run.module->TakeLastError(), CReader_MediaModule::kErrorNoPlayer);
  }
  {
    // A list that requires another player refuses without an error.
    Playback run(Clip("audio/wav", kEmbedded));
    CReader_ScreenPlayerTable table;
    table.mode = CReader_ScreenPlayerTable::kMustUse;
    table.players[0] = 3;
    CKL_WideString path;
    bool temp = false;
    EXPECT_EQ(run.Screen()->CreatePlayer(run.View(), run.Action(), path, temp, 0, &table, 1),
              nullptr);
    EXPECT_EQ(run.module->TakeLastError(), 0);
  }
}

TEST(ScreenPlayback, RepeatCountsReplayThenHide) {
  struct Case {
    std::string media_play;
    int plays;  // within 10 s of a 2 s clip
    bool hidden;
  };
  const Case cases[] = {
      {"/P << /MH << /D << /S /I >> /RC 0 >> >>", 5, false},  // until stopped
      {"/P << /MH << /D << /S /I >> /RC 3 >> >>", 3, true},
      {"/P << /MH << /D << /S /F >> /RC 1 >> >>", 1, false},  // infinite: never hidden
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.media_play);
    Playback run(Clip("audio/wav", kEmbedded, c.media_play));
    CKL_WideString path;
    CReader_Player* player = run.Play(path);
    ASSERT_NE(player, nullptr);
    run.ui.Advance(10000);
    int plays = 0;
    for (const std::string& call : run.driver.Calls())
      if (call.rfind("play ", 0) == 0) ++plays;
    EXPECT_GE(plays, c.plays);
    if (c.plays < 5) EXPECT_EQ(plays, c.plays);
    EXPECT_EQ(IsWindowVisible(player->GetWindow()->m_hWnd) == FALSE, c.hidden);
  }
}

TEST(ScreenPlayback, OnePlayerPerPageViewAndActionAndADestroyedWindowTakesItsOut) {
  Playback run(Clip("audio/wav", kEmbedded));
  CReader_ScreenAnnot* screen = run.Screen();
  CKL_WideString path;
  CReader_Player* player = run.Play(path);
  ASSERT_NE(player, nullptr);
  CKL_WideString again;
  bool temp = false;
  EXPECT_EQ(screen->GetPlayer(run.View(), run.Action(), again, temp, true, 0, nullptr, 0), player);
  EXPECT_TRUE(again == path);
  EXPECT_EQ(screen->CountPlayers(), 1);
  CKL_WideString other;
  CReader_Player* second = run.Play(other, true);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, player);
  EXPECT_EQ(screen->CountPlayers(), 2);

  // The window goes (its close box, say): state 8 removes the player and
  // the next action makes a new one.
  DestroyWindow(player->GetWindow()->m_hWnd);
  run.ui.RunUntilIdle();
  EXPECT_EQ(screen->CountPlayers(), 1);
  CReader_Player* fresh = run.Play(path);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(screen->CountPlayers(), 2);
  screen->ReleasePagePlayers(run.View());
  EXPECT_EQ(screen->CountPlayers(), 1);
  EXPECT_FALSE(screen->ReleaseAllPlayers()) << "not on the module's playing list";
  EXPECT_EQ(screen->CountPlayers(), 0);
}

// A script's player keeps the document, its view and the annotation's
// dictionary: once the page's views are gone it stays where it is, and its
// document still answers.
// A script's player in the document for the run's screen annotation, on
// the module's list and opened; null when it could not be made or listed.
CReader_ScriptPlayer* OpenScriptPlayer(Playback& run, int repeat = 1) {
  CReader_MediaPlayerSettings settings;
  settings.windowType = kScriptWindowInDocument;
  settings.repeat = repeat;
  CReader_MediaOpenParams params;
  params.owner = run.View();
  params.annot = run.Screen();
  params.rendition = CPDF_Action(run.Action()).GetRendition(0);
  params.settings = &settings;  // the player copies them
  auto* player = static_cast<CReader_ScriptPlayer*>(run.module->NewPlayer(params));
  if (!player || !run.module->AppendPlayer(player)) return nullptr;
  player->Open();
  return player;
}

TEST(ScriptPlayback, APlayerOutlivesThePageViewsItWasOpenedIn) {
  Playback run(Clip("audio/wav", kEmbedded, "/P << /MH << /D << /S /F >> >> >>"));
  CReader_ScriptPlayer* player = OpenScriptPlayer(run, /*repeat=*/2);
  ASSERT_NE(player, nullptr) << "made and listed";
  ASSERT_TRUE(player->IsOpen());
  EXPECT_EQ(player->GetDocument(), run.document.get());
  HWND window = player->GetPlayer()->GetWindow()->m_hWnd;
  RECT before{};
  GetWindowRect(window, &before);
  const KL_RECT inner = run.Screen()->GetPlayerRect(run.View());
  EXPECT_EQ(before.right - before.left, inner.right - inner.left) << "inside the 2-point border";
  run.ui.Advance(5000);
  int plays = 0;
  for (const std::string& call : run.driver.Calls())
    if (call.rfind("play ", 0) == 0) ++plays;
  EXPECT_EQ(plays, 2) << "repeat 2";

  CReader_Page* page = run.Page(0);
  while (page->CountPageViews()) page->RemovePageView(page->GetPageView(0));
  player->UpdatePlacement();
  RECT after{};
  GetWindowRect(window, &after);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(player->GetDocument(), run.document.get());
  // The view going takes its players with it.
  Media_DeleteViewScriptPlayers(*run.module, &run.first->view);
  EXPECT_EQ(run.module->GetPlayerCount(), 0);
}

// A border width is any integer the file holds: the player's window stays
// within the page view's device limit, with a width that fits an int32_t,
// however far the width moves its sides.
TEST(ScriptPlayback, RegressionAHugeBorderWidthKeepsTheWindowWithinTheDeviceLimit) {
  const int64_t kLimit = kReaderDeviceLimit;
  for (const int32_t width : {INT32_MAX, INT32_MIN, INT32_MAX - 200, INT32_MIN + 100}) {
    SCOPED_TRACE(width);
    Playback run(Clip("audio/wav", kEmbedded));
    run.Screen()->GetAnnotDict()->GetDict("BS")->PutInteger("W", width);
    CReader_ScriptPlayer* player = OpenScriptPlayer(run);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->GetPlayer(), nullptr);
    HWND window = player->GetPlayer()->GetWindow()->m_hWnd;
    RECT rect{};
    GetWindowRect(window, &rect);
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    for (POINT& corner : corners) {
      ScreenToClient(GetParent(window), &corner);
      EXPECT_LE(std::abs(static_cast<int64_t>(corner.x)), kLimit);
      EXPECT_LE(std::abs(static_cast<int64_t>(corner.y)), kLimit);
    }
    Media_DeleteViewScriptPlayers(*run.module, &run.first->view);
  }
}

// An embedded clip of a script player is written to a file of its own: not
// into the system's placeholder that a ".tmp" clip shares its name with
// (and that goes once the clip is written), and never over a file that
// holds the name already, such as another player's clip.
TEST(ScriptPlayback, RegressionAnEmbeddedClipGetsAFileOfItsOwn) {
  auto read = [](const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  {
    Playback run(Clip("audio/wav", "<< /Type /Filespec /F (clip.tmp) /EF << /F 5 0 R >> >>"));
    CReader_ScriptPlayer* player = OpenScriptPlayer(run);
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->IsOpen());
    const std::string file = static_cast<const char*>(player->GetMediaPath().UTF8Encode());
    EXPECT_EQ(read(file), kClipBytes);
  }
  {
    Playback run(Clip("audio/wav", "<< /Type /Filespec /F (clip.pgclash) /EF << /F 5 0 R >> >>"));
    char16_t wide_folder[MAX_PATH + 1] = {};
    ASSERT_NE(GetTempPathW(MAX_PATH + 1, wide_folder), 0u);
    const std::filesystem::path folder(
        static_cast<const char*>(CKL_WideString(wide_folder).UTF8Encode()));
    // Every name the system can hand out, taken.
    std::vector<std::filesystem::path> taken;
    for (unsigned n = 1; n <= 0xFFFF; ++n) {
      char name[16];
      std::snprintf(name, sizeof name, "%X.pgclash", n);
      taken.push_back(folder / name);
      std::ofstream(taken.back(), std::ios::binary) << "kept";
    }
    CReader_ScriptPlayer* player = OpenScriptPlayer(run);
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(player->IsOpen());
    int changed = 0;
    for (const std::filesystem::path& file : taken) {
      if (read(file) != "kept") ++changed;
      std::filesystem::remove(file);
    }
    EXPECT_EQ(changed, 0);
  }
}

// The listeners: a page edit or a tool change closes the playing screens,
// a closing document takes its own sound players and screens with it, and
// a document opened again gets fresh maps.
TEST(MediaListeners, PageEditsToolChangesAndClosingDocumentsReleaseTheirPlayers) {
  Playback run(Clip("audio/wav", kEmbedded));
  CReader_ScreenAnnot* screen = run.Screen();
  std::vector<CReader_Annot*>& playing = run.module->GetPlayingScreens();
  auto start = [&] {
    CKL_WideString path;
    ASSERT_NE(run.Play(path), nullptr);
    playing.push_back(screen);
  };
  CReader_MediaPageEventHandler pages(&run.app);
  start();
  pages.OnPagesWillDelete(run.document.get(), 0, 1);
  EXPECT_TRUE(playing.empty());
  EXPECT_EQ(screen->CountPlayers(), 0);
  start();
  pages.OnPagesDidDelete(run.document.get(), 0, 1);
  EXPECT_EQ(screen->CountPlayers(), 1) << "the \"after\" notices change nothing";
  pages.OnPageBoxesWillChange(run.document.get(), 0, nullptr, nullptr);
  EXPECT_EQ(screen->CountPlayers(), 0) << "a box change drops the page views too";

  CReader_MediaAppEventHandler events(&run.app);
  start();
  events.OnCurrentToolChanged(nullptr, nullptr);
  EXPECT_EQ(screen->CountPlayers(), 0);

  CReader_MediaDocEventHandler documents(&run.app);
  IReader_Document* other = reinterpret_cast<IReader_Document*>(&run);
  documents.OnDocumentOpened(run.document.get());
  documents.OnDocumentOpened(other);
  auto& sounds = run.module->GetSoundAnnotPlayers();
  ASSERT_EQ(sounds.count(run.document.get()), 1u);
  CReader_Player* mine = Media_CreatePlayer(CKL_ByteString("MCI"));
  CReader_Player* theirs = Media_CreatePlayer(CKL_ByteString("MCI"));
  sounds[run.document.get()][&run] = mine;
  sounds[other][&run] = theirs;
  // Opened again: the old map goes with its player.
  documents.OnDocumentOpened(run.document.get());
  EXPECT_TRUE(sounds[run.document.get()].empty());
  sounds[run.document.get()][&run] = Media_CreatePlayer(CKL_ByteString("MCI"));
  start();
  documents.OnDocumentWillClose(run.document.get());
  EXPECT_EQ(sounds.count(run.document.get()), 0u);
  EXPECT_EQ(run.module->GetSoundActionPlayers().count(run.document.get()), 0u);
  EXPECT_EQ(screen->CountPlayers(), 0);
  EXPECT_TRUE(playing.empty());
  ASSERT_EQ(sounds.count(other), 1u) << "another document keeps its players";
  EXPECT_EQ(sounds[other][&run], theirs);
  documents.OnDocumentWillClose(other);
}

}  // namespace
}  // namespace playback_test
