// The media pack: its texts through the application (translation first),
// its pictures and menu, and the consistency of the content type lists and
// file filters with the player catalogue.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/chrome/creader_resourcepack.h"
#include "app/objects/tests/app_test_fakes.h"
#include "media/core/media_catalog.h"
#include "media/core/media_strings.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/framework/fw_dialog.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_menu.h"

namespace media_strings_test {
namespace {

std::string Utf8(const CKL_WideString& text) { return std::string(text.UTF8Encode()); }

std::vector<std::string> Lines(const std::string& text, char separator = '\n') {
  std::vector<std::string> out;
  size_t from = 0;
  for (;;) {
    const size_t at = text.find(separator, from);
    out.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return out;
    from = at + 1;
  }
}

struct MediaStrings : ::testing::Test {
  void SetUp() override { languages.Activate(0); }
  app_test::AppFixture f;
  app_test::LanguageDir languages;
  std::string Load(uint32_t id) { return Utf8(Media_LoadString(&f.app, id)); }
};

TEST_F(MediaStrings, TextsComeFromThePackAndTranslationsWin) {
  const struct {
    uint32_t id;
    const char* text;
  } kTexts[] = {
      {kMediaStringImage, "Image"},
      {kMediaStringMultimedia, "Multimedia"},
      {kMediaStringAddImage, "Add Ima&ge"},
      {kMediaStringMovieTip,
       "Marquee select a play area, and then specify a path to the multimedia file"},
      {kMediaStringSafeReadingCheck, "Do not show this message until close this document"},
      {kMediaStringFileNotFound, "Can't find the file \"%s\"."},
      {kMediaStringCannotFindFile, "Can't Find the file "},
      {kMediaStringTriggerEvents,
       "Mouse Up\nPage Visible\nPage Invisible\nPage Enter\nPage Exit\nMouse Down\nMouse "
       "Enter\nMouse Exit\nOn Receive Focus\nOn Lose Focus"},
      {kMediaStringBorderWidths, "Thin\nMedium\nThick\nNo border"},
      {kMediaStringResizeMultimedia, "Resize 'Multimedia'"},
      {kMediaStringImageProperties, "Image Properties"},
      {kMediaStringNoPlayerForView,
       "This view can't find the corresponding players or the player was banned. Please "
       "check the file player state."},
      {kMediaFilterAllFiles, "All Files (*.*)|*.*||"},
      {24502, ""},  // not a text of the pack
  };
  for (const auto& row : kTexts) EXPECT_EQ(Load(row.id), row.text) << row.id;
  EXPECT_EQ(Utf8(Media_LoadString(nullptr, kMediaStringImage)), "");

  languages.Activate(49014, "<Item id=\"24503\" text=\"Bild\"/>");
  EXPECT_EQ(Load(kMediaStringImage), "Bild");
  EXPECT_EQ(Load(kMediaStringMultimedia), "Multimedia");
}

TEST_F(MediaStrings, FormatInsertsTheValueAsText) {
  EXPECT_EQ(Utf8(Media_FormatString(&f.app, kMediaStringRenditionFrom, u"a%s%d.avi")),
            "Rendition from a%s%d.avi");
  EXPECT_EQ(Utf8(Media_FormatString(&f.app, kMediaStringFileNotFound, u"/d/a.avi")),
            "Can't find the file \"/d/a.avi\".");
  EXPECT_EQ(Utf8(Media_FormatString(&f.app, kMediaStringImage, u"x")), "Image");
}

TEST(MediaPack, HoldsTheToolPicturesAndTheContextMenu) {
  plat::test::UiSession ui;
  app_test::AppFixture f;
  CReader_MediaPackScope scope;
  ASSERT_NE(scope.pack(), nullptr);
  const struct {
    uint32_t id;
    int size;
  } kImages[] = {{kMediaImageImage24, 24}, {kMediaImageImage16, 16}, {kMediaImageMovie24, 24},
                 {kMediaImageMovie16, 16}, {kMediaImageImage32, 32}, {kMediaImageMovie32, 32}};
  for (const auto& row : kImages) {
    std::unique_ptr<CKL_Bitmap> image(f.app.LoadPackImage(scope.pack(), row.id));
    ASSERT_NE(image, nullptr) << row.id;
    EXPECT_EQ(image->GetWidth(), row.size);
    EXPECT_EQ(image->GetHeight(), row.size);
  }

  HMENU menu = scope.pack()->LoadMenu(kMediaMenuContext);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(GetMenuItemCount(menu), 1);
  HMENU popup = GetSubMenu(menu, 0);
  std::vector<std::string> items;
  for (int i = 0; i < GetMenuItemCount(popup); ++i) {
    char16_t text[64] = {};
    if (GetMenuStringW(popup, static_cast<UINT>(i), text, 64, MF_BYPOSITION) > 0)
      items.push_back(Utf8(CKL_WideString(text)));
  }
  EXPECT_EQ(items,
            (std::vector<std::string>{"Cu&t\tCtrl+X", "&Copy\tCtrl+C", "Pa&ste\tCtrl+V", "&Delete",
                                      "&Align", "Ce&nter", "Distrib&ute", "Si&ze", "D&uplicate",
                                      "&Open Properties", "C&lose Properties"}));
  DestroyMenu(menu);
  // No dialog of the family is in the pack yet: nothing binds.
  EXPECT_TRUE(Media_LoadDialogTemplate(kMediaMenuContext).empty());
  FwDialog dialog;
  std::vector<uint8_t> bytes = {1};
  EXPECT_FALSE(Media_BindDialog(dialog, bytes, 24701, nullptr));
  EXPECT_TRUE(bytes.empty());
}

// Every listed content type is one a player of the catalogue handles, and
// every type of the catalogue is offered; the RealPlayer list keeps the
// misspelt "mj" type that stored dialogs show.
TEST_F(MediaStrings, ContentTypeListsCoverTheCatalogue) {
  std::set<std::string> listed;
  for (uint32_t id = kMediaStringTypesCommon; id <= kMediaStringTypesReal; ++id) {
    for (const std::string& type : Lines(Load(id))) {
      ASSERT_FALSE(type.empty()) << id;
      EXPECT_TRUE(listed.insert(type).second) << type << " listed twice";
    }
  }
  std::set<std::string> catalogue;
  for (const Media_PlayerInfo& player : Media_PlayerCatalog())
    for (std::string_view type : player.content_types) catalogue.insert(std::string(type));
  for (const std::string& type : listed) {
    if (type == "application/vnd.rn-realsystem-mj") continue;
    EXPECT_TRUE(catalogue.count(type)) << type;
  }
  // mp4 is added by the dialogs themselves; rmj is offered under its "mj" name.
  for (const std::string& type : catalogue) {
    if (type == "video/mp4" || type == "audio/mp4" || type == "application/vnd.rn-realsystem-rmj")
      continue;
    EXPECT_TRUE(listed.count(type)) << type << " not offered";
  }
  EXPECT_TRUE(listed.count("application/vnd.rn-realsystem-mj"));
}

// Each player's filter names only files whose content type that player
// plays; the common-formats filters only files some player plays.
TEST_F(MediaStrings, FileFiltersMatchThePlayers) {
  const struct {
    uint32_t id;
    const char* player;  // null: any player
  } kFilters[] = {
      {kMediaFilterBuiltIn, "MCI"},
      {kMediaFilterReal, "RMP"},
      {kMediaFilterWindowsMedia, "WMP"},
      {kMediaFilterQuickTime, "QUICKTIME"},
      {kMediaFilterFlash, "FLASH"},
      {kMediaFilterCommonBoth, nullptr},
      {kMediaFilterCommon, nullptr},
      {kMediaFilterCommonQuickTime, nullptr},
      {kMediaFilterRenditionCommon, nullptr},
      {kMediaFilterRenditionCommonBoth, nullptr},
      {kMediaFilterRenditionCommonQuickTime, nullptr},
      {kMediaFilterCommonReal, nullptr},
      {kMediaFilterRenditionCommonReal, nullptr},
      {kMediaFilterRenditionBuiltIn, "MCI"},
      {kMediaFilterRenditionReal, "RMP"},
      {kMediaFilterRenditionWindowsMedia, "WMP"},
      {kMediaFilterRenditionQuickTime, "QUICKTIME"},
  };
  for (const auto& row : kFilters) {
    const std::string filter = Load(row.id);
    // "Description|patterns|": joinable with the others.
    const std::vector<std::string> parts = Lines(filter, '|');
    ASSERT_EQ(parts.size(), 3u) << filter;
    EXPECT_TRUE(parts[2].empty()) << filter;
    EXPECT_NE(parts[0].find("(" + parts[1] + ")"), std::string::npos) << filter;
    for (const std::string& pattern : Lines(parts[1], ';')) {
      ASSERT_EQ(pattern.rfind("*.", 0), 0u) << pattern;
      const CKL_WideString file = CKL_WideString::FromUTF8(("a" + pattern.substr(1)).c_str());
      EXPECT_TRUE(Media_IsMediaFileExtension(file)) << pattern;
      const CKL_ByteString type(Media_ContentTypeForFile(file).UTF8Encode());
      bool played = false;
      for (const Media_PlayerInfo& player : Media_PlayerCatalog()) {
        if (row.player && player.name != row.player) continue;
        played |= Media_PlayerSupportsContentType(CKL_ByteString(player.name.data()), type) != 0;
      }
      EXPECT_TRUE(played) << filter << ": " << pattern;
    }
  }
}

}  // namespace
}  // namespace media_strings_test
