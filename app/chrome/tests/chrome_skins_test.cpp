// Skins: reading the description file into the settings table, finding
// and choosing skins, applying, previewing and deleting them, and loading
// a skin into the skinned look.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

#include "app/chrome/chrome_host.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/chrome/creader_skinlist.h"
#include "app/chrome/creader_styles.h"
#include "app/chrome/look/creader_skinsettings.h"
#include "app/chrome/tests/chrome_skin_fixture.h"
#include "app/chrome/tests/chrome_test_host.h"
#include "app/chrome/tests/chrome_test_surface.h"
#include "app/chrome/tests/chrome_test_util.h"
#include "app/core/config/reader_language.h"
#include "app/core/images/reader_bitmaps.h"
#include "app/core/images/reader_images.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/gdi/font_mapper.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kit/kit_global_data.h"
#include "platform/kit/kit_tag_reader.h"
#include "platform/system/utf8_text.h"
#include "platform/testing/ui_session.h"

int ChromeSkinFuzzOne(const uint8_t* data, size_t size, const std::string& skin_source);

namespace chrome_skins_test {
namespace {

namespace fs = std::filesystem;
using chrome_test::AddTestSkin;
using chrome_test::MakeSkinsFolder;
using chrome_test::SkinScope;
using chrome_test::WriteText;

// A value for a key that is not its default.
std::string OtherValue(const CReader_SkinKeyInfo& key, const CReader_SkinSettings& defaults,
                       uint32_t* expected) {
  switch (key.type) {
    case CReader_SkinKeyType::kColor:
      *expected = defaults.Raw(key.id) == RGB(11, 22, 33) ? RGB(12, 22, 33) : RGB(11, 22, 33);
      return *expected == RGB(11, 22, 33) ? "11, 22, 33" : "12, 22, 33";
    case CReader_SkinKeyType::kBool:
      *expected = defaults.Bool(key.id) ? 0 : 1;
      return defaults.Bool(key.id) ? "false" : "TRUE";
    case CReader_SkinKeyType::kInt:
      *expected = defaults.Int(key.id) == 7 ? 8 : 7;
      return std::to_string(*expected);
  }
  return {};
}

TEST(SkinDescription, EveryKeyOfTheTableIsReadBackAndEveryOtherKeepsItsDefault) {
  const CReader_SkinSettings defaults;
  for (const CReader_SkinKeyInfo& key : Reader_SkinKeyTable()) {
    uint32_t expected = 0;
    const std::string value = OtherValue(key, defaults, &expected);
    // A key sharing its name with an earlier row of its section is the
    // second element of that name.
    std::string body;
    for (const CReader_SkinKeyInfo& other : Reader_SkinKeyTable()) {
      if (&other == &key) break;
      if (other.section == key.section && std::string(other.name) == key.name)
        body += std::string("<") + key.name + ">" +
                (other.type == CReader_SkinKeyType::kBool && defaults.Bool(other.id) ? "TRUE"
                                                                                     : "false") +
                "</" + key.name + ">";
    }
    body += std::string("<") + key.name + ">" + value + "</" + key.name + ">";
    KitTagReader section(body);
    CReader_SkinSettings settings;
    settings.ReadSection(key.section, section);
    // Scroll bars are never skinned, whatever the file says.
    if (key.id == CReader_SkinKey::OwnerDrawScrollBar) expected = 0;
    EXPECT_EQ(settings.Raw(key.id), expected)
        << Reader_SkinSectionName(key.section) << " " << key.name;
    for (const CReader_SkinKeyInfo& other : Reader_SkinKeyTable()) {
      if (other.id == key.id) continue;
      if (other.section == key.section && std::string(other.name) == key.name) continue;
      EXPECT_EQ(settings.Raw(other.id), defaults.Raw(other.id))
          << key.name << " changed " << other.name;
    }
  }
}

TEST(SkinDescription, DefaultsOfTheTable) {
  const CReader_SkinSettings s;
  EXPECT_EQ(Reader_SkinKeyTable().size(), kReaderSkinKeyCount);
  EXPECT_EQ(s.Color(CReader_SkinKey::CaptionActiveStart), RGB(62, 62, 62));
  EXPECT_EQ(s.Int(CReader_SkinKey::CaptionHeight), 12);
  EXPECT_EQ(s.Color(CReader_SkinKey::PanelTabsArea1), RGB(216, 216, 216));
  EXPECT_EQ(s.Color(CReader_SkinKey::TabBarTabsArea1), RGB(170, 170, 170));
  EXPECT_FALSE(s.Bool(CReader_SkinKey::PanelCaptionHorz));
  EXPECT_TRUE(s.Bool(CReader_SkinKey::PanelToolbarHorz));
  EXPECT_EQ(s.Int(CReader_SkinKey::DockBarPrecent), 90);
  EXPECT_EQ(s.Color(CReader_SkinKey::PageViewBackGround), kReaderNoColor);
  // Keys without a built-in value read black.
  EXPECT_EQ(s.Color(CReader_SkinKey::CaptionMenuText), RGB(0, 0, 0));
  EXPECT_EQ(s.Int(CReader_SkinKey::MenuBkDegree), 0);
  EXPECT_EQ(s.Color(CReader_SkinKey::PanelText), GetSysColor(COLOR_CAPTIONTEXT));
  EXPECT_EQ(std::string(Reader_SkinSectionName(CReader_SkinSection::GLOBALS)), "GLOBALS");
  EXPECT_EQ(std::string(Reader_SkinSectionName(CReader_SkinSection::PROGRESSCTRL)), "PROGRESSCTRL");
}

uint32_t ReadOne(CReader_SkinSection section, const std::string& body, CReader_SkinKey key) {
  KitTagReader reader(body);
  CReader_SkinSettings settings;
  settings.ReadSection(section, reader);
  return settings.Raw(key);
}

TEST(SkinDescription, ValueForms) {
  using K = CReader_SkinKey;
  const auto P = CReader_SkinSection::PROGRESSCTRL;
  const COLORREF blue = RGB(0, 0, 255), red = RGB(255, 0, 0);
  const struct {
    const char* text;
    COLORREF expected;
  } kColors[] = {
      {"255,0,0", red},
      {" 255 , 0 , 0 ", red},
      {"<R>255</R><G>0</G><B>0</B>", red},
      {"255", red},  // one number: the raw colour value
      {"300,0,0", RGB(44, 0, 0)},
      {"1,2,3,4", blue},
      {"<R>255</R><G>0</G><B>0</B><A>9</A>", blue},
  };
  for (const auto& c : kColors)
    EXPECT_EQ(ReadOne(P, std::string("<ProgressEndColor>") + c.text + "</ProgressEndColor>",
                      K::ProgressEndColor),
              c.expected)
        << c.text;

  const auto C = CReader_SkinSection::CAPTION;
  EXPECT_EQ(ReadOne(C, "<WindowRegion>True</WindowRegion>", K::CaptionWindowRegion), 1u);
  EXPECT_EQ(ReadOne(C, "<WindowRegion>1</WindowRegion>", K::CaptionWindowRegion), 0u);
  // Values entering geometry are bounded.
  EXPECT_EQ(ReadOne(C, "<CaptionHeight>99999999</CaptionHeight>", K::CaptionHeight), 1000u);
  EXPECT_EQ(ReadOne(C, "<CaptionHeight>24px</CaptionHeight>", K::CaptionHeight), 24u);
  EXPECT_EQ(ReadOne(CReader_SkinSection::MENU, "<MenuBkDegree>-30</MenuBkDegree>", K::MenuBkDegree),
            0u);
  EXPECT_EQ(ReadOne(CReader_SkinSection::MDICLIENTAREA,
                    "<MDIClientAreaDegree>250</MDIClientAreaDegree>", K::MDIClientAreaDegree),
            100u);
  const auto D = CReader_SkinSection::DOCKBAR;
  EXPECT_EQ(ReadOne(D, "<DockBarPrecent>150</DockBarPrecent>", K::DockBarPrecent), 50u);
  EXPECT_EQ(ReadOne(D, "<DockBarPrecent>100</DockBarPrecent>", K::DockBarPrecent), 100u);
  EXPECT_EQ(ReadOne(D, "<DockBarPrecent>-1</DockBarPrecent>", K::DockBarPrecent), 50u);
  EXPECT_EQ(ReadOne(CReader_SkinSection::SCROLLBAR, "<OwnerDrawScrollBar>TRUE</OwnerDrawScrollBar>",
                    K::OwnerDrawScrollBar),
            0u);

  // Two PanelToolbarHorz: the caption's, then the toolbars'.
  const auto Pn = CReader_SkinSection::PANEL;
  const std::string two =
      "<PanelToolbarHorz>TRUE</PanelToolbarHorz><PanelToolbarHorz>x</PanelToolbarHorz>";
  EXPECT_EQ(ReadOne(Pn, two, K::PanelCaptionHorz), 1u);
  EXPECT_EQ(ReadOne(Pn, two, K::PanelToolbarHorz), 0u);
  const std::string one = "<PanelToolbarHorz>TRUE</PanelToolbarHorz>";
  EXPECT_EQ(ReadOne(Pn, one, K::PanelCaptionHorz), 1u);
  EXPECT_EQ(ReadOne(Pn, one, K::PanelToolbarHorz), 1u);  // its default stands
}

// ---- The skinned look over a description ------------------------------------

class SkinLoading : public ::testing::Test {
 protected:
  void TearDown() override { Reader_SetChromeHost(nullptr); }
  plat::test::UiSession ui;
};

TEST_F(SkinLoading, TheTestSkinLoadsWholeWithEveryValueOfItsDescription) {
  const fs::path skins = MakeSkinsFolder("skin_whole");
  const fs::path folder = AddTestSkin(skins, "Blue_tv");
  SkinScope scope(skins);
  ASSERT_EQ(scope.list().GetCount(), 2);
  EXPECT_EQ(scope.list().GetCurrent(), 1);
  CReaderStyle* style = scope.Make();
  ASSERT_NE(style, nullptr);
  EXPECT_FALSE(style->IsNoSkin());
  EXPECT_FALSE(style->IsImagesIncomplete());
  EXPECT_FALSE(scope.list().IsSkinMissing());
  EXPECT_FALSE(scope.list().IsSkinIncomplete());
  // The committed description gives row k the colour (k, 255 - k, 7k).
  const auto& table = Reader_SkinKeyTable();
  for (size_t k = 0; k < table.size(); ++k) {
    if (table[k].type != CReader_SkinKeyType::kColor) continue;
    EXPECT_EQ(style->Settings().Color(table[k].id), RGB(k % 256, 255 - k % 256, (k * 7) % 256))
        << table[k].name;
  }
  EXPECT_EQ(style->GetCaptionBarHeight(), 30);
  EXPECT_EQ(style->GetMenuShadowDepth(), 4);
  EXPECT_EQ(std::u16string(style->GetFontDescription().lfFaceName), u"Tahoma");
  const std::string folder_text = folder.string() + "/";
  EXPECT_EQ(style->GetSkinFolder(), std::u16string(folder_text.begin(), folder_text.end()));
}

TEST_F(SkinLoading, MissingPicturesMarkTheSkinIncompleteExceptTheDialogBorder) {
  const struct {
    const char* removed;
    bool incomplete;
  } kCases[] = {
      {"StatusBar/Plus.png", true},
      {"MainWnd/DialogBorder.png", false},
      {"LoginDlg/tv_ok.png", true},
      {"AppCaption/Btn_Help.png", true},
      // Drawn at paint time only: never counted.
      {"Toolbar/Gripper_V.png", false},
      {"Menu/menuimg-pro24.bmp", false},
  };
  for (const auto& c : kCases) {
    const fs::path skins =
        MakeSkinsFolder(std::string("skin_missing_") + std::to_string(&c - kCases));
    const fs::path folder = AddTestSkin(skins, "Blue_tv");
    fs::remove(folder / c.removed);
    SkinScope scope(skins);
    CReaderStyle* style = scope.Make();
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->IsImagesIncomplete(), c.incomplete) << c.removed;
    EXPECT_EQ(scope.list().IsSkinIncomplete(), c.incomplete) << c.removed;
    // The other pictures are still loaded.
    EXPECT_TRUE(style
                    ->GetStateImage(static_cast<CReaderStyle::StateImage>(
                        CReaderStyle::FindStateImage(u"Toolbar\\Btn.png")))
                    .IsValid());
  }
}

TEST_F(SkinLoading, WithoutADescriptionTheLookHasNoSkinAndFillsWithItsFallback) {
  const fs::path skins = MakeSkinsFolder("skin_none");
  AddTestSkin(skins, "Other", "Other");
  SkinScope scope(skins);
  EXPECT_EQ(scope.list().GetCurrent(), -1);  // neither Blue_tv nor Blue
  EXPECT_FALSE(scope.list().IsClassicLook());
  CReaderStyle* style = scope.Make();
  ASSERT_NE(style, nullptr);
  EXPECT_TRUE(style->IsNoSkin());
  EXPECT_TRUE(scope.list().IsSkinMissing());
  chrome_test::Surface surface(20, 20);
  style->DrawMenuHighlight(surface.dc(), RECT{0, 0, 20, 20});
  EXPECT_EQ(surface.At(10, 10), CReaderStyle::kSkinFallbackColor);
  // The progress colours are the section's defaults.
  COLORREF start = 0, end = 0, text = 0, back = 0;
  style->GetProgressColors(&start, &end, &text, &back);
  EXPECT_EQ(start, RGB(255, 0, 0));
  EXPECT_EQ(end, RGB(0, 0, 255));
  EXPECT_EQ(text, RGB(255, 255, 255));
  EXPECT_EQ(back, RGB(192, 192, 192));
}

TEST_F(SkinLoading, ADescriptionWithoutCaptionKeepsTheCaptionDefaults) {
  const fs::path skins = MakeSkinsFolder("skin_nocaption");
  const fs::path folder = AddTestSkin(skins, "Blue_tv");
  std::string text = chrome_test::ReadText(folder / "Blue_tv.xml");
  text.erase(text.find("<CAPTION>"), text.find("</CAPTION>") + 10 - text.find("<CAPTION>"));
  WriteText(folder / "Blue_tv.xml", text);
  SkinScope scope(skins);
  CReaderStyle* style = scope.Make();
  ASSERT_NE(style, nullptr);
  EXPECT_NE(style->GetSkinFont(), nullptr);
  EXPECT_EQ(style->GetCaptionBarHeight(), 12);
  EXPECT_EQ(style->GetCaptionTextColor(TRUE), RGB(255, 255, 255));
  EXPECT_EQ(style->GetCaptionTextColor(FALSE), RGB(225, 225, 225));
  // Other sections still come from the file.
  EXPECT_NE(style->GetProgressStartColor(), RGB(255, 0, 0));
}

TEST_F(SkinLoading, SectionsAreFoundAnywhereAndKeysOnlyInsideTheirSection) {
  const fs::path skins = MakeSkinsFolder("skin_sections");
  const fs::path folder = AddTestSkin(skins, "Blue_tv");
  WriteText(folder / "Blue_tv.xml",
            "<CaptionHeight>40</CaptionHeight><MENU><CaptionHeight>50</CaptionHeight></MENU>"
            "<Outer><CAPTION><ActiveText>1, 2, 3</ActiveText></CAPTION></Outer>"
            "<PROGRESSCTRL><CAPTION><ProgressEndColor>4,5,6</ProgressEndColor></CAPTION>"
            "</PROGRESSCTRL>");
  SkinScope scope(skins);
  CReaderStyle* style = scope.Make();
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->GetCaptionBarHeight(), 12);
  EXPECT_EQ(style->GetCaptionTextColor(TRUE), RGB(1, 2, 3));
  // A key is found at any depth inside its section.
  EXPECT_EQ(style->GetProgressEndColor(), RGB(4, 5, 6));
  // No ShadowDepth: no menu shadow.
  EXPECT_EQ(style->GetMenuShadowDepth(), 0);
}

TEST_F(SkinLoading, AnUnreadableDescriptionShowsItsPathAndTheImagesAreStillLoaded) {
  const fs::path skins = MakeSkinsFolder("skin_unreadable");
  const fs::path folder = AddTestSkin(skins, "Blue_tv");
  fs::remove(folder / "Blue_tv.xml");
  fs::create_symlink(folder / "nowhere.xml", folder / "Blue_tv.xml");
  const std::string path = (folder / "Blue_tv.xml").string();
  bool shown = false;
  ui.OnModal({.text = std::u16string(path.begin(), path.end())},
             [&](plat::test::UiSession& session, HWND hwnd) {
               shown = true;
               plat::test::UiSession::Close()(session, hwnd);
             });
  SkinScope scope(skins);
  CReaderStyle* style = scope.Make();
  ASSERT_NE(style, nullptr);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(style->IsNoSkin());
  EXPECT_FALSE(style->IsImagesIncomplete());
  EXPECT_EQ(style->GetCaptionBarHeight(), 12);
}

TEST(SkinDescriptionReader, AHundredThousandUnclosedTagsReadInLinearTime) {
  std::string text;
  for (int i = 0; i < 100000; ++i) text += "<PANEL>";
  KitTagReader reader(text);
  const auto start = std::chrono::steady_clock::now();
  CReader_SkinSettings settings;
  for (size_t i = 0; i < kReaderSkinSectionCount; ++i) {
    KitTagReader section;
    if (reader.ReadSection(Reader_SkinSectionName(static_cast<CReader_SkinSection>(i)), &section))
      settings.ReadSection(static_cast<CReader_SkinSection>(i), section);
  }
  // Generous: a quadratic reader takes minutes here.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_EQ(settings.Int(CReader_SkinKey::CaptionHeight), 12);
}

TEST_F(SkinLoading, TheSkinFontIsTahomaInEnglishAndTheSystemFaceInSimplifiedChinese) {
  const fs::path skins = MakeSkinsFolder("skin_font");
  AddTestSkin(skins, "Blue_tv");
  SkinScope scope(skins);
  CReaderStyle* style = scope.Make();
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(std::u16string(style->GetFontDescription().lfFaceName), u"Tahoma");
  LOGFONTW drawn{};
  ASSERT_NE(GetObjectW(style->GetSkinFont(), sizeof drawn, &drawn), 0);
  EXPECT_STREQ(plat::FontMapper::AliasFamily(drawn.lfFaceName), "Liberation Sans");

  const fs::path dir = chrome_test::TempFolder("skin_font_lang");
  fs::create_directories(dir / "lang");
  Reader_SetProgramFolder(CKL_WideString::FromUTF8((dir.string() + "/").c_str()));
  Reader_SetLanguageFileRequestHook(nullptr);
  Reader_InitLanguage();
  constexpr KL_UINT16 kChinese = 49007;
  WriteText(
      dir / "lang" / static_cast<const char*>(Reader_GetLanguageFileName(kChinese).UTF8Encode()),
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Language>\n  <Strings>\n  </Strings>\n"
      "</Language>\n");
  // The installation's fixed language: the translation is active.
  WriteText(dir / "LocalConfig.xml",
            "<?xml version=\"1.0\"?>\n<Config><LangId value=\"49007\"/><KeyLang value=\"zh\"/>"
            "</Config>\n");
  Reader_InitLanguage();
  ASSERT_TRUE(Reader_IsTranslationActive());
  ASSERT_EQ(Reader_UILanguageId(), kChinese);
  style = scope.Make(1);
  ASSERT_NE(style, nullptr);
  LOGFONTW system{};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(system), &system);
  EXPECT_EQ(std::u16string(style->GetFontDescription().lfFaceName),
            std::u16string(system.lfFaceName));
  Reader_SelectLanguage(kReaderBuiltinLanguage);
  Reader_SetProgramFolder({});
}

// ---- The skin list ---------------------------------------------------------------

std::vector<std::u16string> Names(const CReader_SkinList& list) {
  std::vector<std::u16string> names;
  for (int i = 0; i < list.GetCount(); ++i) names.push_back(list.GetName(i));
  return names;
}

TEST(SkinList, FindsDescriptionsOneLevelDownInAnyCase) {
  const fs::path skins = MakeSkinsFolder("list_find");
  fs::create_directories(skins / "Pair");
  WriteText(skins / "Pair" / "A.xml", "");
  WriteText(skins / "Pair" / "B.xml", "");
  fs::create_directories(skins / "Upper");
  WriteText(skins / "Upper" / "Skin.XML", "");
  WriteText(skins / "Upper" / "notes.txt", "");
  WriteText(skins / "Loose.xml", "");
  fs::create_directories(skins / "Deep" / "Inner");
  WriteText(skins / "Deep" / "Inner" / "Deeper.xml", "");
  SkinScope scope(skins);
  const CReader_SkinList& list = scope.list();
  std::vector<std::u16string> names = Names(list);
  ASSERT_EQ(names.size(), 4u);
  EXPECT_EQ(names[0], u"Classic");
  EXPECT_EQ(list.GetFilePath(0), u"");
  std::sort(names.begin() + 1, names.end());
  EXPECT_EQ(names[1], u"A");
  EXPECT_EQ(names[2], u"B");
  EXPECT_EQ(names[3], u"Skin");
  const int a = list.FindByName(u"A"), b = list.FindByName(u"B");
  EXPECT_EQ(list.GetSkinFolder(a), list.GetSkinFolder(b));
  EXPECT_EQ(list.GetThumbnailPath(a, true), list.GetSkinFolder(a) + u"TabbedThumbnail.png");
  EXPECT_EQ(list.GetThumbnailPath(b, false), list.GetSkinFolder(a) + u"Thumbnail.png");
  EXPECT_EQ(list.GetThumbnailPath(0, false), u"Classic");
  EXPECT_EQ(list.GetThumbnailPath(9, false), u"");
  EXPECT_EQ(list.GetName(-1), u"");
  EXPECT_EQ(list.FindByName(u"skin"), -1);  // exact names
}

TEST(SkinList, TheStartUpChoice) {
  const struct {
    std::vector<std::string> skins;
    const char16_t* chosen;  // null: none (-1)
  } kCases[] = {
      {{"Blue", "Blue_tv"}, u"Blue_tv"},
      {{"Blue"}, u"Blue"},
      {{"Other"}, nullptr},
      {{}, u"Classic"},
  };
  for (const auto& c : kCases) {
    const fs::path skins = MakeSkinsFolder("list_choice_" + std::to_string(&c - kCases));
    for (const std::string& name : c.skins) {
      fs::create_directories(skins / name);
      WriteText(skins / name / (name + ".xml"), "");
    }
    SkinScope scope(skins);
    const CReader_SkinList& list = scope.list();
    if (c.chosen) {
      EXPECT_EQ(list.GetName(list.GetCurrent()), c.chosen);
    } else {
      EXPECT_EQ(list.GetCurrent(), -1);
      EXPECT_FALSE(list.IsClassicLook());
    }
    EXPECT_EQ(list.IsClassicLook(), c.skins.empty());
  }
}

class RecordingHost : public chrome_test::TestHost {
 public:
  RecordingHost() { classic = 0; }
  int IsChineseSimplifiedUI() override { return chinese; }
  void NotifyLookChanged() override { ++look_changes; }
  int chinese = 0;
  int look_changes = 0;
};

TEST(SkinList, ApplySwitchesTheLookAndTellsTheListeners) {
  plat::test::UiSession ui;
  const fs::path skins = MakeSkinsFolder("list_apply");
  AddTestSkin(skins, "Blue_tv");
  RecordingHost host;
  Reader_SetChromeHost(&host);
  {
    SkinScope scope(skins);
    EXPECT_EQ(scope.list().Apply(0), 1);
    EXPECT_EQ(KitVisualManager::GetInstance()->GetRuntimeClass(), &CDefaultStyle::kClass);
    EXPECT_TRUE(scope.list().IsClassicLook());
    EXPECT_FALSE(scope.list().IsSkinMissing());
    EXPECT_EQ(scope.list().Apply(1), 1);
    EXPECT_EQ(KitVisualManager::GetInstance()->GetRuntimeClass(), &CReaderStyle::kClass);
    EXPECT_FALSE(scope.list().IsClassicLook());
    EXPECT_EQ(scope.list().GetCurrent(), 1);
    EXPECT_EQ(host.look_changes, 2);
  }
  Reader_SetChromeHost(nullptr);
}

// A built-in picture as the DIB section the list draws.
HBITMAP BuiltinPicture(KL_UINT32 id) {
  Reader_InstallBuiltinPictures();
  HBITMAP section = nullptr;
  if (std::unique_ptr<CKL_Bitmap> picture = Reader_LoadPackImage(id)) {
    section = Reader_CreateDIBSection(picture.get());
    if (section) Reader_PremultiplyAlpha(section, true);
  }
  Reader_UninstallBuiltinPictures();
  return section;
}

// Whether the surface shows bitmap at its top-left, clipped to w x h.
bool ShowsBitmap(const chrome_test::Surface& surface, HBITMAP bitmap, int w, int h) {
  chrome_test::Surface expected(w, h);
  HDC source = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(source, bitmap);
  BitBlt(expected.dc(), 0, 0, w, h, source, 0, 0, SRCCOPY);
  SelectObject(source, old);
  DeleteDC(source);
  for (int y = 0; y < h; y += 3)
    for (int x = 0; x < w; x += 3)
      if (surface.At(x, y) != expected.At(x, y)) return false;
  return surface.At(w + 1, h + 1) == chrome_test::kUnder;
}

TEST(SkinList, ThumbnailsOfTheClassicEntryAndOfASkin) {
  plat::test::UiSession ui;
  const fs::path skins = MakeSkinsFolder("list_thumbs");
  AddTestSkin(skins, "Blue_tv");
  SkinScope scope(skins);
  RecordingHost host;
  Reader_SetChromeHost(&host);
  const RECT rect{0, 0, 50, 30};
  for (const auto& [chinese, tabbed, id] :
       {std::tuple{0, false, 1124u}, {0, true, 1125u}, {1, false, 1547u}, {1, true, 1548u}}) {
    host.chinese = chinese;
    chrome_test::Surface surface(60, 40);
    EXPECT_TRUE(scope.list().DrawThumbnail(surface.dc(), 0, rect, tabbed));
    HBITMAP picture = BuiltinPicture(id);
    ASSERT_NE(picture, nullptr) << id;
    EXPECT_TRUE(ShowsBitmap(surface, picture, 50, 30)) << id;
    DeleteObject(picture);
  }
  Reader_SetChromeHost(nullptr);
  chrome_test::Surface surface(60, 40);
  EXPECT_TRUE(scope.list().DrawThumbnail(surface.dc(), 1, rect, false));
  EXPECT_EQ(surface.At(25, 15), chrome_test::CellColor("Thumbnail.png", 60, 40, 0));
  EXPECT_EQ(surface.At(55, 35), chrome_test::kUnder);  // clipped
  surface.Clear();
  EXPECT_TRUE(scope.list().DrawThumbnail(surface.dc(), 1, rect, true));
  EXPECT_EQ(surface.At(25, 15), chrome_test::CellColor("TabbedThumbnail.png", 60, 40, 0));
  EXPECT_FALSE(scope.list().DrawThumbnail(surface.dc(), 2, rect, false));
  EXPECT_FALSE(scope.list().DrawThumbnail(surface.dc(), -1, rect, false));
}

// Deleting a skin whose folder holds, or is, a symbolic link to a folder
// elsewhere must leave that folder's files alone.
TEST(SkinList, DeletingASkinRemovesLinksAsLinksAndKeepsWhatTheyPointTo) {
  const fs::path root = chrome_test::TempFolder("list_delete");
  const fs::path outside = root / "Outside";
  fs::create_directories(outside / "Sub");
  WriteText(outside / "keep.txt", "keep");
  WriteText(outside / "Sub" / "keep2.txt", "keep");
  const fs::path skins = root / "Skins";
  fs::create_directories(skins / "Inner" / "Pictures");
  WriteText(skins / "Inner" / "Inner.xml", "");
  WriteText(skins / "Inner" / "Pictures" / "a.png", "x");
  fs::create_directory_symlink(outside, skins / "Inner" / "Linked");
  fs::create_directory_symlink(outside, skins / "Whole");
  WriteText(outside / "Whole.xml", "");
  SkinScope scope(skins);
  CReader_SkinList& list = scope.list();
  ASSERT_EQ(list.GetCount(), 3);
  const int inner = list.FindByName(u"Inner");
  ASSERT_GT(inner, 0);
  EXPECT_TRUE(list.DeleteSkin(inner));
  EXPECT_FALSE(fs::exists(skins / "Inner"));
  EXPECT_TRUE(fs::exists(outside / "keep.txt"));
  EXPECT_TRUE(fs::exists(outside / "Sub" / "keep2.txt"));
  EXPECT_EQ(list.GetCount(), 2);
  const int whole = list.FindByName(u"Whole");
  ASSERT_GT(whole, 0);
  EXPECT_TRUE(list.DeleteSkin(whole));
  EXPECT_FALSE(fs::exists(fs::symlink_status(skins / "Whole")));
  EXPECT_TRUE(fs::exists(outside / "keep.txt"));
  EXPECT_TRUE(fs::exists(outside / "Whole.xml"));
  EXPECT_EQ(list.GetCount(), 1);
  EXPECT_FALSE(list.DeleteSkin(0));  // the Classic entry has no folder
  EXPECT_EQ(list.GetCount(), 1);
}

// Folders named in bytes that are not UTF-8 (Latin-1 "\xe9"): a skin in one
// is found under its bytes, and deleting a skin removes such folders in it.
TEST(SkinList, FoldersNamedInBytesThatAreNotUtf8AreFoundAndDeleted) {
  const fs::path skins = MakeSkinsFolder("list_bytes");
  fs::create_directories(skins / "Caf\xe9" / "Pict\xe9");
  WriteText(skins / "Caf\xe9" / "Blue.xml", "");
  WriteText(skins / "Caf\xe9" / "Pict\xe9" / "a.png", "x");
  SkinScope scope(skins);
  CReader_SkinList& list = scope.list();
  const int blue = list.FindByName(u"Blue");
  ASSERT_GT(blue, 0);
  EXPECT_EQ(plat::FileNameFromUtf16(list.GetFilePath(blue)),
            (skins / "Caf\xe9" / "Blue.xml").string());
  EXPECT_EQ(plat::FileNameFromUtf16(list.GetSkinFolder(blue)), (skins / "Caf\xe9").string() + "/");
  EXPECT_TRUE(list.DeleteSkin(blue));
  EXPECT_FALSE(fs::exists(skins / "Caf\xe9"));
}

TEST(SkinList, TwoSkinsOfOneFolderGoTogetherAndAFailedDeletionStillLeavesTheList) {
  const fs::path skins = MakeSkinsFolder("list_delete_pair");
  fs::create_directories(skins / "Pair");
  WriteText(skins / "Pair" / "A.xml", "");
  WriteText(skins / "Pair" / "B.xml", "");
  SkinScope scope(skins);
  CReader_SkinList& list = scope.list();
  EXPECT_TRUE(list.DeleteSkin(list.FindByName(u"A")));
  EXPECT_FALSE(fs::exists(skins / "Pair"));
  // B's entry stays until the list is refreshed; its folder is gone.
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_FALSE(list.DeleteSkin(list.FindByName(u"B")));
  EXPECT_EQ(list.GetCount(), 1);
  list.Refresh();
  EXPECT_EQ(list.GetCount(), 1);
}

TEST(SkinFuzzReplay, SeedsWholeAndCutShort) {
  plat::test::UiSession ui;
  const std::string source = chrome_test::TestSkinSource().string();
  for (const auto& entry : fs::directory_iterator(chrome_test::DataPath("skin_seeds"))) {
    const std::string seed = chrome_test::ReadText(entry.path());
    for (size_t cut = seed.size();; cut = cut * 2 / 3) {
      // A copy of exactly the input, so a read past it is a sanitizer error.
      std::vector<uint8_t> copy(seed.begin(), seed.begin() + static_cast<long>(cut));
      EXPECT_EQ(ChromeSkinFuzzOne(copy.data(), copy.size(), source), 0) << entry.path();
      if (cut == 0) break;
    }
  }
  EXPECT_EQ(Reader_GetSkinList(), nullptr);
}

}  // namespace
}  // namespace chrome_skins_test
