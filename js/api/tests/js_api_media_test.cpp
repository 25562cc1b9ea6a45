// Media players opened by scripts over a fake multimedia module: what
// openPlayer hands the module, how MediaPlayer objects steer and forget
// their players, and the carriers app.media makes.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "js/api/cjs_scriptcontext.h"
#include "js/api/cjs_scriptruntime.h"
#include "js/api/tests/js_api_run_script.h"
#include "js/api/tests/js_api_test_host.h"
#include "js/api/tests/media_fake.h"

namespace js_api_media_test {
namespace {

using js_api_test::FakeDocument;
using js_api_test::Narrow;
using media_fake::FakeMediaModule;
using media_fake::FakeMediaPlayer;

class MediaHost : public js_api_test::TestHost {
 public:
  CReader_Document* GetActiveDocument() override { return active; }
  CReader_PageView* GetCurrentPageView(CReader_Document* document) override {
    return document && hasPageView ? reinterpret_cast<CReader_PageView*>(document) : nullptr;
  }
  CReader_MediaAnnotModule* GetMediaAnnotModule() override { return module; }

  CReader_Document* active = FakeDocument(1);
  bool hasPageView = true;
  CReader_MediaAnnotModule* module = nullptr;
};

// The fake page view handle is the document handle.
CReader_Document* DocumentOfOwner(const CReader_MediaOpenParams& params) {
  return reinterpret_cast<CReader_Document*>(params.owner);
}

std::string Check(CJS_ScriptRuntime& runtime, const std::string& script) {
  return js_api_test::CheckScript(runtime, script);
}

// What the player was opened with, in one line.
std::string Recorded(const FakeMediaPlayer& player) {
  const CReader_MediaPlayerSettings& s = player.settings;
  const CReader_MediaFloatingWindow& f = player.floating;
  char line[400];
  std::snprintf(line, sizeof line,
                "wt %d page %d vis %d auto %d rep %d ui %d vol %d dur %d op %.2f bg %06X | "
                "align %d over %d resize %d close %d title %d off %d rect %d %d %d %d | "
                "name '%s' base '%s' url '%s' mime '%s'",
                s.windowType, s.page, s.visible, s.autoPlay, s.repeat, s.showUI, s.volume,
                s.duration, s.bgOpacity, s.bgColor, f.align, f.over, f.canResize, f.hasClose,
                f.hasTitle, f.isOffScreen, f.left, f.top, f.right, f.bottom, Narrow(s.name).c_str(),
                Narrow(s.baseURL).c_str(), Narrow(player.params.url).c_str(),
                Narrow(player.params.mimeType).c_str());
  return line;
}

class MediaTest : public ::testing::Test {
 protected:
  MediaTest() {
    module.documentOf = DocumentOfOwner;
    host.module = &module;
    runtime.SetCurrentDocument(host.active);
  }
  FakeMediaModule module;
  MediaHost host;
  CJS_ScriptRuntime runtime{&host, false, nullptr};
};

constexpr char kDefaults[] =
    "wt -1 page -1 vis 1 auto 1 rep 1 ui 0 vol 100 dur 0 op 1.00 bg FFFFFF | "
    "align 4 over 0 resize 0 close 1 title 1 off 0 rect 0 0 0 0 | "
    "name '' base '' url '' mime ''";

TEST_F(MediaTest, OpenParametersFromTheScript) {
  struct Case {
    const char* argument;
    const char* recorded;
  } cases[] = {
      {"{}", kDefaults},
      // A settings object resets windowType and page to 0.
      {"{settings: {}}",
       "wt 0 page 0 vis 1 auto 1 rep 1 ui 0 vol 100 dur 0 op 1.00 bg FFFFFF | "
       "align 4 over 0 resize 0 close 1 title 1 off 0 rect 0 0 0 0 | "
       "name '' base '' url '' mime ''"},
      {"{URL: 'clip.mp4', mimeType: 'video/mp4', doc: 1, players: 2, settings: {windowType: 2,"
       " name: 'n', autoPlay: false, baseURL: 'b/', bgOpacity: 0.5, duration: 7, page: 2,"
       " repeat: 3, showUI: true, visible: false, volume: 50, bgColor: 5}}",
       "wt 2 page 2 vis 0 auto 0 rep 3 ui 1 vol 50 dur 7 op 0.50 bg FFFFFF | "
       "align 4 over 0 resize 0 close 1 title 1 off 0 rect 0 0 0 0 | "
       "name 'n' base 'b/' url 'clip.mp4' mime 'video/mp4'"},
      {"{settings: {floating: {width: 320, height: 240}}}",
       "wt 0 page 0 vis 1 auto 1 rep 1 ui 0 vol 100 dur 0 op 1.00 bg FFFFFF | "
       "align 4 over 0 resize 0 close 1 title 1 off 0 rect 0 0 320 240 | "
       "name '' base '' url '' mime ''"},
      // One size of 0 keeps the given rectangle; elements after the fourth
      // are not read.
      {"{settings: {floating: {width: 320, height: 0, rect: [1, 2, 3, 4, 5], align: 1, over: 2,"
       " canResize: 1, hasClose: false, hasTitle: false, title: 't', isOffScreen: true}}}",
       "wt 0 page 0 vis 1 auto 1 rep 1 ui 0 vol 100 dur 0 op 1.00 bg FFFFFF | "
       "align 1 over 2 resize 1 close 0 title 0 off 1 rect 1 2 3 4 | "
       "name '' base '' url '' mime ''"},
      {"{settings: {floating: {rect: [7, 8]}}}",
       "wt 0 page 0 vis 1 auto 1 rep 1 ui 0 vol 100 dur 0 op 1.00 bg FFFFFF | "
       "align 4 over 0 resize 0 close 1 title 1 off 0 rect 7 8 0 0 | "
       "name '' base '' url '' mime ''"},
      // Objects of other classes and non-plain objects read nothing.
      {"{settings: app.fs}", kDefaults},
      {"{settings: app.media}", kDefaults},
      {"[]", kDefaults},
      {"new Date()", kDefaults},
      {"{settings: [1, 2]}", kDefaults},
      {"{settings: 5, rendition: {}, annot: app.fs}", kDefaults},
      {"{settings: {floating: [320, 240]}}",
       "wt 0 page 0 vis 1 auto 1 rep 1 ui 0 vol 100 dur 0 op 1.00 bg FFFFFF | "
       "align 4 over 0 resize 0 close 1 title 1 off 0 rect 0 0 0 0 | "
       "name '' base '' url '' mime ''"},
  };
  int index = 0;
  for (const Case& c : cases) {
    ASSERT_EQ(Check(runtime, std::string("var p = app.media.openPlayer(") + c.argument +
                                 ");"
                                 "eq(typeof p, 'object', 'a MediaPlayer');"),
              "")
        << c.argument;
    ASSERT_EQ(module.GetPlayerCount(), index + 1) << c.argument;
    EXPECT_EQ(Recorded(*module.Player(index)), c.recorded) << c.argument;
    EXPECT_TRUE(module.Player(index)->opened);
    EXPECT_EQ(module.Player(index)->GetDocument(), host.active);
    ++index;
  }
}

TEST_F(MediaTest, SettingsOfAPlayerCopyAllButTheFloatingWindow) {
  ASSERT_EQ(Check(runtime,
                  "var p = app.media.openPlayer({settings: {name: 'a', page: 3, volume: 9,"
                  " floating: {width: 30, height: 20, align: 2}}});"
                  "var s = p.settings; eq(s.name, 'a', 'name');"
                  "raises(function () { s.name = 'b'; }, 'MediaSettings.name: ', 'read only');"
                  "app.media.openPlayer({settings: s});"),
            "");
  ASSERT_EQ(module.GetPlayerCount(), 2);
  EXPECT_EQ(Recorded(*module.Player(1)),
            "wt 0 page 3 vis 1 auto 1 rep 1 ui 0 vol 9 dur 0 op 1.00 bg FFFFFF | "
            "align 4 over 0 resize 0 close 1 title 1 off 0 rect 0 0 0 0 | "
            "name 'a' base '' url '' mime ''");
}

TEST_F(MediaTest, PlayerMembersAndRefusals) {
  EXPECT_EQ(Check(runtime,
                  "eq(app.media.openPlayer(), undefined, 'no argument');"
                  "eq(app.media.openPlayer({}, {}), undefined, 'two arguments');"
                  "raises(function () { app.media.openPlayer(5); }, 'app_media.openPlayer: ',"
                  " 'a number');"
                  "var m = app.media; eq(m.closeReason.docChange, 11, 'docChange');"
                  "eq(m.closeReason.general, 1, 'general'); eq(m.windowType.fullScreen, 4, 'fs');"
                  "eq(m.windowType.docked, 1, 'docked'); eq(m.closeReason == m.closeReason, "
                  "false, 'new each read');"
                  "raises(function () { m.closeReason = 1; }, 'app_media.closeReason: ', 'ro');"
                  "raises(function () { m.windowType = 1; }, 'app_media.windowType: ', 'ro');"
                  "eq(typeof m.getPlayers('x'), 'object', 'player list');"
                  "raises(function () { m.getPlayers(); }, 'app_media.getPlayers: ', 'none');"
                  "eq(typeof m.getURLData('u', 'm'), 'object', 'media data');"
                  "raises(function () { m.getURLData('u'); }, 'app_media.getURLData: ', 'one');"
                  "raises(function () { m.getURLData('u', 'm', 3); }, 'app_media.getURLData: ',"
                  " 'three');"
                  "var p = m.openPlayer({});"
                  "eq(p.isOpen, 1, 'open'); eq(p.visible, 1, 'visible');"
                  "raises(function () { p.visible = 1; }, 'MediaPlayer.visible: ', 'a number');"
                  "p.visible = false; eq(p.visible, 0, 'hidden');"
                  "raises(function () { p.isOpen = 0; }, 'MediaPlayer.isOpen: ', 'ro');"
                  "p.settings = 5; eq(p.stop(), undefined, 'stop');"
                  "raises(function () { p.close(); }, 'MediaPlayer.close: ', 'no reason');"
                  "p.close(2); eq(p.isOpen, 1, 'close(2) does nothing');"
                  "p.close(1);"
                  "raises(function () { p.isOpen; }, 'MediaPlayer.isOpen: ', 'closed');"
                  "raises(function () { p.settings; }, 'MediaPlayer.settings: ', 'closed');"
                  "p.visible = true;"),
            "");
  EXPECT_EQ(module.GetPlayerCount(), 0);
}

TEST_F(MediaTest, PlayerClosedElsewhereIsForgotten) {
  ASSERT_EQ(Check(runtime,
                  "first = app.media.openPlayer({}); second = app.media.openPlayer({});"
                  "twin = first; eq(first.isOpen, 1, 'open');"),
            "");
  ASSERT_EQ(module.GetPlayerCount(), 2);
  module.Player(0)->Close();  // the module (or the user) closes it
  EXPECT_EQ(Check(runtime,
                  "raises(function () { first.isOpen; }, 'MediaPlayer.isOpen: ', 'gone');"
                  "raises(function () { twin.visible; }, 'MediaPlayer.visible: ', 'gone');"
                  "twin.visible = false; first.close(1); eq(second.isOpen, 1, 'the other');"),
            "");
  EXPECT_EQ(module.GetPlayerCount(), 1);
  // Closed through one object, another object for the same player refuses.
  EXPECT_EQ(Check(runtime,
                  "var again = second; second.close(1);"
                  "raises(function () { again.isOpen; }, 'MediaPlayer.isOpen: ', 'x');"),
            "");
  EXPECT_EQ(module.GetPlayerCount(), 0);
}

TEST_F(MediaTest, WithoutModuleOrPageViewNoPlayer) {
  host.module = nullptr;
  EXPECT_EQ(Check(runtime,
                  "var p = app.media.openPlayer({});"
                  "raises(function () { p.isOpen; }, 'MediaPlayer.isOpen: ', 'none');"),
            "");
  host.module = &module;
  host.hasPageView = false;
  EXPECT_EQ(Check(runtime,
                  "raises(function () { app.media.openPlayer({}); },"
                  " 'app_media.openPlayer: ', 'no page view');"),
            "");
  runtime.SetCurrentDocument(nullptr);
  host.hasPageView = true;
  EXPECT_EQ(Check(runtime,
                  "var m = app.media; raises(function () { m.openPlayer({}); },"
                  " 'app_media.openPlayer: ', 'no current document');"),
            "");
  EXPECT_EQ(module.GetPlayerCount(), 0);
}

}  // namespace
}  // namespace js_api_media_test
