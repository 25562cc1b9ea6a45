// The player catalogue: the exact tables, the choice of a player with the
// emulated controls absent and present, the kinds created by name, and the
// content types of media files.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/objects/tests/app_test_fakes.h"
#include "media/core/creader_mediamodule.h"
#include "media/core/media_catalog.h"
#include "media/players/creader_player.h"
#include "platform/com/ole_api.h"
#include "platform/media/media_controls.h"
#include "platform/testing/fake_media_driver.h"
#include "platform/testing/ui_session.h"

namespace media_core_test {
namespace {

std::vector<std::string> Names() {
  CKL_ByteStringArray names;
  Media_GetPlayerNames(names);
  std::vector<std::string> out;
  for (int i = 0; i < names.GetSize(); ++i) out.emplace_back(names[i]);
  return out;
}

TEST(Catalog, NamesIndexesIdentifiersAndListSizesAreExact) {
  EXPECT_EQ(Names(), (std::vector<std::string>{"MCI", "WMP", "FLASH", "QUICKTIME", "RMP"}));
  struct Row {
    const char* name;
    int index;
    const char* id;
    size_t types;
  };
  const Row rows[] = {{"MCI", 0, "vnd.adobe.swname:ADBE_MCI", 4},
                      {"WMP", 2, "vnd.adobe.swname:MSFT_WindowsMediaPlayer", 32},
                      {"FLASH", 1, "vnd.adobe.swname:MACR_FlashPlayer", 2},
                      {"QUICKTIME", 3, "vnd.adobe.swname:AAPL_QuickTime", 30},
                      {"RMP", 4, "vnd.adobe.swname:RNWK_RealPlayer", 41}};
  for (const Row& row : rows) {
    const Media_PlayerInfo* info = Media_FindPlayerInfo(row.name);
    ASSERT_NE(info, nullptr) << row.name;
    EXPECT_EQ(info->pdf_index, row.index) << row.name;
    EXPECT_EQ(info->software_id, row.id);
    EXPECT_EQ(info->content_types.size(), row.types) << row.name;
    // No type is listed twice for one player.
    std::vector<std::string_view> sorted(info->content_types.begin(), info->content_types.end());
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << row.name;
  }
  EXPECT_EQ(Media_FindPlayerInfo("mci"), nullptr);
}

TEST(Catalog, ContentTypesAreComparedExactly) {
  struct Case {
    const char* player;
    const char* type;
    int expected;
  };
  const Case cases[] = {
      {"MCI", "audio/wav", 1},
      {"MCI", "AUDIO/WAV", 0},
      {"MCI", "video/mpeg", 0},
      {"WMP", "audio/mpegurl", 1},
      {"WMP", "video/quicktime", 0},
      {"FLASH", "application/x-shockwave-flash", 1},
      {"QUICKTIME", "video/quicktime", 1},
      {"QUICKTIME", "video/x-dv", 1},
      {"RMP", "application/vnd.rn-realsystem-rmj", 1},
      {"RMP", "application/vnd.rn-realsystem-mj", 0},
      {"OTHER", "audio/wav", 0},
      {"MCI", "", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Media_PlayerSupportsContentType(c.player, c.type), c.expected)
        << c.player << " " << c.type;
  }
}

TEST(Catalog, KindsAreCreatedByTheirExactNames) {
  for (const char* name : {"MCI", "WMP", "FLASH", "QUICKTIME", "RMP"}) {
    CReader_Player* player = Media_CreatePlayer(name);
    ASSERT_NE(player, nullptr) << name;
    player->Release();
  }
  EXPECT_EQ(Media_CreatePlayer("mci"), nullptr);
  EXPECT_EQ(Media_CreatePlayer(""), nullptr);
  EXPECT_EQ(Media_CreatePlayer("QuickTime"), nullptr);
}

TEST(Catalog, ContentTypeOfAFileByItsLastExtension) {
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"/clips/a.mpv", u"video/mpeg"},
      {u"A.MPV", u"video/mpeg"},
      {u"a.mp4", u"video/mp4"},
      {u"a.mp3", u"audio/mpeg"},
      {u"x.tar.WAV", u"audio/wav"},
      {u"a.m4b", u"audio/x-m4b"},
      {u"a.rmm", u"audio/x-pn-realaudio"},
      {u"a.wax", u"audio/x-ms-wax"},
      {u"a.swf", u"application/x-shockwave-flash"},
      {u"avi", u""},
      {u"a.xyz", u""},
      {u"a.", u""},
      {u"", u""},
  };
  for (const auto& [path, type] : cases) {
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(Media_ContentTypeForFile(path))),
              std::u16string(type));
  }
}

TEST(Catalog, MediaFileExtensions) {
  const std::pair<const char16_t*, int> cases[] = {
      {u"a.avi", 1}, {u"A.AVI", 1}, {u"b.wav", 1},  {u"c.d.Mp3", 1}, {u"mov", 1},
      {u"a.rmm", 0}, {u"a.pdf", 0}, {u"a.", 0},     {u"", 0},        {u"a.cdda", 1},
      {u"x.wm", 1},  {u"x.ivf", 1}, {u"x.mpv2", 1}, {u"x.txt", 0},
  };
  for (const auto& [path, expected] : cases) {
    EXPECT_EQ(Media_IsMediaFileExtension(path), expected)
        << std::string(CKL_WideString(path).UTF8Encode());
  }
}

// Runs in a process of its own: the controls are registered once per
// process, so the answers before registration are seen only here.
TEST(FirstWithoutControls, ChoiceFollowsWhichControlsCanBeCreated) {
  plat::test::UiSession ui;
  ASSERT_EQ(OleInitialize(nullptr), S_OK);
  plat::test::FakeMediaDriver driver;
  plat::SetMediaDriver(&driver);

  // The cached form, asked first before the controls exist.
  app_test::AppFixture f;
  CReader_MediaModule* module = Reader_GetMediaModule(&f.app, nullptr);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(Media_IsPlayerAvailableCached(&f.app, u"QUICKTIME", true), 0);

  // Nothing registered: only the always-present MCI window.
  EXPECT_EQ(Media_IsPlayerAvailable("MCI"), 1);
  for (const char* name : {"WMP", "FLASH", "QUICKTIME", "RMP", "mci", "X"}) {
    EXPECT_EQ(Media_IsPlayerAvailable(name), 0) << name;
  }
  EXPECT_EQ(std::string(Media_ChoosePlayerForContentType("audio/wav")), "MCI");
  EXPECT_EQ(std::string(Media_ChoosePlayerForContentType("video/quicktime")), "");
  EXPECT_EQ(std::string(Media_ChoosePlayerForContentType("video/mpeg")), "");

  ASSERT_TRUE(plat::RegisterMediaControls());
  EXPECT_EQ(Media_IsPlayerAvailable("WMP"), 1);
  EXPECT_EQ(Media_IsPlayerAvailable("QUICKTIME"), 1);
  EXPECT_EQ(std::string(Media_ChoosePlayerForContentType("audio/wav")), "MCI");
  EXPECT_EQ(std::string(Media_ChoosePlayerForContentType("video/quicktime")), "QUICKTIME");
  EXPECT_EQ(std::string(Media_ChoosePlayerForContentType("video/mpeg")), "WMP");
  EXPECT_NE(std::string(Media_ChoosePlayerForContentType("application/x-shockwave-flash")), "MCI");
  EXPECT_EQ(std::string(Media_ChoosePlayerForContentType("AUDIO/WAV")), "");
  // The cache keeps its old answer until a caller asks without it.
  EXPECT_EQ(Media_IsPlayerAvailableCached(&f.app, u"QUICKTIME", true), 0);
  EXPECT_EQ(Media_IsPlayerAvailableCached(&f.app, u"QUICKTIME", false), 1);
  EXPECT_EQ(Media_IsPlayerAvailableCached(&f.app, u"QUICKTIME", true), 1);
  module->Release();
  // Each probe destroys what it made.
  ui.RunUntilIdle();

  plat::SetMediaDriver(nullptr);
  OleUninitialize();
}

}  // namespace
}  // namespace media_core_test
