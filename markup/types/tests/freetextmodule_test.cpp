// The "FreeText" module in the module table: its buttons and sub-menu, the
// tools' enabling rule, and the stored format read and written back.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "app/core/config/creader_settingsstore.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_toolbars.h"
#include "markup/types/freetext/creader_freetextformat.h"
#include "markup/types/freetext/creader_freetextmodule.h"
#include "markup/types/freetext/creader_freetexttools.h"
#include "markup/types/tests/freetexttool_support.h"

namespace freetextmodule_test {
namespace {

using freetexttool_test::Options;
using freetexttool_test::Reader;
using freetexttool_test::Utf8;

std::vector<std::string> ButtonNames(CReader_Toolbar* toolbar) {
  std::vector<std::string> names;
  for (int32_t i = 0; toolbar && i < toolbar->GetButtonCount(); ++i)
    names.push_back(static_cast<const char*>(toolbar->GetButton(i)->GetName()));
  return names;
}

TEST(FreeTextModule, ButtonsFollowASeparatorOnlyOnAToolbarThatHasButtons) {
  struct Case {
    bool other_button;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {false, {"Typewriter", "Textbox", "Callout"}},
      {true, {"Other Comment Tool", "Freetext Separator", "Typewriter", "Textbox", "Callout"}},
  };
  for (const Case& c : cases) {
    Options options;
    options.comment_button = c.other_button;
    Reader r(options);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(ButtonNames(r.toolbar()), c.names) << c.other_button;
  }
  Reader r;
  ASSERT_TRUE(r.module());
  EXPECT_EQ(r.module()->GetName(), "FreeText");
  const char* labels[][3] = {
      {"Typewriter", "Typewriter",
       "Click on the page and start typing to insert text as a comment"},
      {"Textbox", "Textbox", "Click on the page and then start typing"},
      {"Callout", "Callout",
       "Click on the page where you want the callout to point to and then start typing"},
  };
  for (const auto& row : labels) {
    CReader_ToolButton* button = r.toolbar()->FindButtonByName(row[0]);
    ASSERT_TRUE(button) << row[0];
    EXPECT_EQ(Utf8(button->GetLabel()), row[1]);
    EXPECT_EQ(Utf8(button->GetTooltip()), row[2]);
    EXPECT_EQ(r.f.app.FindRegisteredTool(row[0]), r.module()->FindTool(row[0]));
  }
}

TEST(FreeTextModule, SubMenuStandsFirstInCommentsWithTypewriterCalloutTextbox) {
  Reader r;
  ASSERT_TRUE(r.ok());
  CReader_Menu* comments = r.comments_menu();
  ASSERT_TRUE(comments);
  ASSERT_GE(comments->GetItemCount(), 1);
  CReader_MenuItem* item = comments->GetItem(0);
  EXPECT_EQ(item->GetName(), "Freetext");
  EXPECT_EQ(Utf8(item->GetTitle()), "T&ypewriter");
  CReader_Menu* sub = item->GetSubMenu();
  ASSERT_TRUE(sub);
  ASSERT_EQ(sub->GetItemCount(), 3);
  const char* rows[][3] = {
      {"Typewriter", "&Typewriter",
       "Click on the page and start typing to insert text as a comment"},
      {"Callout", "&Callout",
       "Click on the page where you want the callout to point to and then start typing"},
      {"Textbox", "Te&xtbox", "Click on the page and then start typing"},
  };
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(sub->GetItem(i)->GetName(), rows[i][0]);
    EXPECT_EQ(Utf8(sub->GetItem(i)->GetTitle()), rows[i][1]);
    EXPECT_EQ(Utf8(sub->GetItem(i)->GetTooltip()), rows[i][2]);
  }
  // The menu command makes the tool current.
  sub->GetItem(1)->Execute();
  r.menu_host.RunPosted();
  EXPECT_EQ(r.f.app.GetCurrentTool(), r.module()->FindTool("Callout"));
  EXPECT_EQ(Utf8(Reader_LoadFreeTextString(&r.f.app, kFtTextCreate)), "Create '%s'");
  EXPECT_EQ(Utf8(Reader_LoadFreeTextString(nullptr, kFtTextCreate)), "");
}

TEST(FreeTextModule, ButtonsAreEnabledOnlyForADocumentThatLetsAnnotationsChange) {
  Reader r;
  ASSERT_TRUE(r.ok());
  CReader_ToolButton* button = r.toolbar()->FindButtonByName("Typewriter");
  ASSERT_TRUE(button);
  EXPECT_EQ(button->ComputeEnabled(), 1);
  r.owner.bits = ~0x20u;
  EXPECT_EQ(button->ComputeEnabled(), 0);
  r.owner.bits = 0xFFFFFFFF;
  r.owner.xfa_kind = 1;
  EXPECT_EQ(button->ComputeEnabled(), 0);
  r.owner.xfa_kind = 0;
  r.f.app.SetActiveDocument(nullptr);
  EXPECT_EQ(button->ComputeEnabled(), 0);
  EXPECT_FALSE(Reader_IsFreeTextToolEnabled(&r.f.app));
  r.f.app.SetActiveDocument(r.document.get());
  EXPECT_EQ(button->ComputeEnabled(), 1);
  // Marked while its tool is current.
  EXPECT_EQ(button->ComputeMarked(), 0);
  r.Use("Typewriter");
  EXPECT_EQ(button->ComputeMarked(), 1);
}

TEST(FreeTextModule, RefreshTextsSetsTheTextsAgainAndLeavesTheMenuInTheTabbedLayout) {
  for (int32_t tabbed : {0, 1}) {
    Reader r;
    ASSERT_TRUE(r.ok());
    CReader_ToolButton* button = r.toolbar()->FindButtonByName("Callout");
    CReader_Menu* sub = r.comments_menu()->GetItem(0)->GetSubMenu();
    ASSERT_TRUE(button && sub);
    CReader_MenuItem* item = sub->FindItemByName("Callout");
    ASSERT_TRUE(item);
    button->SetLabel(u"stale");
    item->SetTitle(u"stale");
    r.menu_host.tabbed = tabbed;
    r.module()->OnUILanguageChanged();
    EXPECT_EQ(Utf8(button->GetLabel()), "Callout");
    EXPECT_EQ(Utf8(item->GetTitle()), tabbed ? "stale" : "&Callout");
  }
}

// -- The stored format ---------------------------------------------------------

class FormatStore : public ::testing::Test {
 protected:
  void SetUp() override {
    program.SetRegistryKey(u"Tanvik");
    store()->DeleteSection(kFreeTextFormatSection);
  }
  void TearDown() override { store()->DeleteSection(kFreeTextFormatSection); }
  CReader_SettingsStore* store() { return f.app.GetSettingsStore(); }
  void Put(const char16_t* key, const char16_t* text) {
    store()->WriteString(kFreeTextFormatSection, key, text);
  }
  std::string Get(const char16_t* key) {
    return Utf8(store()->ReadString(kFreeTextFormatSection, key, u"?"));
  }

  FwApp program{u"Pagory"};
  app_test::AppFixture f;
};

TEST_F(FormatStore, LoadFormatClampsTheSizeAndTakesTheBackgroundOnlyWithItsFlag) {
  struct Case {
    const char16_t* size;
    float expected;
  };
  const Case cases[] = {{u"500", 300},    {u"-3", 0}, {u"letters", 0},
                        {u"18.5", 18.5f}, {u"0", 0},  {u"", 12}};
  for (const Case& c : cases) {
    Put(u"FontSize", c.size);
    CReader_FreeTextFormat format;
    Reader_LoadFreeTextFormat(&f.app, format);
    EXPECT_FLOAT_EQ(format.font_size, c.expected) << Utf8(CKL_WideString(c.size));
  }
  store()->DeleteSection(kFreeTextFormatSection);
  Put(u"BKColor", u"255");
  CReader_FreeTextFormat format;
  Reader_LoadFreeTextFormat(&f.app, format);
  EXPECT_EQ(format.background_color, 0xFFFFFFu);
  EXPECT_EQ(format.no_background, 0);
  Put(u"NoBKColor", u"1");
  Put(u"TextColor", u"65280");
  Put(u"Align", u"2");
  Put(u"CharSpace", u"1.5");
  Put(u"HorzScale", u"80");
  Put(u"LineLeading", u"3.25");
  Put(u"Bold", u"1");
  Reader_LoadFreeTextFormat(&f.app, format);
  EXPECT_EQ(format.background_color, 255u);
  EXPECT_EQ(format.no_background, 1);
  EXPECT_EQ(format.text_color, 65280u);
  EXPECT_EQ(format.border_color, 0x0000FFu);
  EXPECT_EQ(format.align, 2);
  EXPECT_FLOAT_EQ(format.char_space, 1.5f);
  EXPECT_EQ(format.horz_scale, 80);
  EXPECT_FLOAT_EQ(format.line_leading, 3.25f);
  EXPECT_EQ(format.bold, 1);
  EXPECT_EQ(format.italic, 0);
}

TEST_F(FormatStore, TheFontNameDefaultsByTheTranslationsLanguage) {
  app_test::LanguageDir languages;
  LOGFONTW gui{};
  f.app.GetDefaultGUIFont(&gui);
  const std::string gui_face =
      Utf8(CKL_WideString(reinterpret_cast<const char16_t*>(gui.lfFaceName)));
  struct Case {
    int language;
    std::string font;
  };
  const Case cases[] = {{0, "Helvetica"},   {49007, "SimSun"},   {49014, "Tahoma"},
                        {49016, "Tahoma"},  {49019, "Gulim"},    {49033, gui_face},
                        {49037, "MingLiu"}, {49009, "Helvetica"}};
  for (const Case& c : cases) {
    languages.Activate(c.language);
    CReader_FreeTextFormat format;
    format.font_name = "Courier";
    Reader_LoadFreeTextFormat(&f.app, format);
    EXPECT_EQ(std::string(static_cast<const char*>(format.font_name)), c.font) << c.language;
  }
  // A stored name wins over the language.
  languages.Activate(49007);
  Put(u"FontName", u"Times-Roman");
  CReader_FreeTextFormat format;
  Reader_LoadFreeTextFormat(&f.app, format);
  EXPECT_EQ(std::string(static_cast<const char*>(format.font_name)), "Times-Roman");
}

TEST_F(FormatStore, TheModuleStoresItsFormatWithAFullStopWhateverTheLocale) {
  // A comma locale where the machine has one; the stored text is the same
  // either way.
  const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"})
    if (std::setlocale(LC_NUMERIC, name)) break;
  {
    CReader_FreeTextModule module(nullptr, &f.app);
    CReader_FreeTextFormat* format = module.GetFormat();
    format->font_size = 12.5f;
    format->char_space = 0.25f;
    format->line_leading = 2;
    format->text_color = 0x123456;
  }
  std::setlocale(LC_NUMERIC, previous.c_str());
  EXPECT_EQ(Get(u"FontName"), "Helvetica");
  EXPECT_EQ(Get(u"FontSize"), "12.500");
  EXPECT_EQ(Get(u"CharSpace"), "0.250000");
  EXPECT_EQ(Get(u"LineLeading"), "2.000000");
  EXPECT_EQ(Get(u"TextColor"), std::to_string(0x123456));
  EXPECT_EQ(Get(u"BorderColor"), "255");
  EXPECT_EQ(Get(u"BKColor"), std::to_string(0xFFFFFF));
  EXPECT_EQ(Get(u"NoBKColor"), "0");
  EXPECT_EQ(Get(u"HorzScale"), "100");
  for (const char16_t* key : {u"Bold", u"Italic", u"Align"}) EXPECT_EQ(Get(key), "0");
  // Read back, the stored format is the same.
  CReader_FreeTextFormat again;
  Reader_LoadFreeTextFormat(&f.app, again);
  EXPECT_FLOAT_EQ(again.font_size, 12.5f);
  EXPECT_FLOAT_EQ(again.char_space, 0.25f);
  EXPECT_EQ(again.text_color, 0x123456u);
}

}  // namespace
}  // namespace freetextmodule_test
