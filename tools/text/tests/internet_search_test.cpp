// The Internet search of selected words: the bar's placement in the work
// area, the search address (the 200-unit cut, the encodings, the escapes),
// the pop-up bar with its permission rule and preferences, the search's
// launch, the preference page, and the module's hooks.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/config/creader_settingsstore.h"
#include "base/kl_encoding.h"
#include "pdf/page/tests/font_test_util.h"
#include "platform/controls/win_dialog.h"
#include "platform/settings/reg_api.h"
#include "platform/win/win_window.h"
#include "tools/text/select/creader_internetsearch.h"
#include "tools/text/select/creader_internetsearchpage.h"
#include "tools/text/select/creader_internetsearchprefs.h"
#include "tools/text/select/creader_quicksearchbar.h"
#include "tools/text/select/creader_selecttextapptool.h"
#include "tools/text/select/creader_selecttextmodule.h"
#include "tools/text/tests/select_tool_test_util.h"

namespace internet_search_test {

using select_tool_test::Narrow;
using select_tool_test::Pages;

std::string Rect(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

TEST(InternetSearch, TheBarTakesItsCornerAndStaysInsideTheWorkArea) {
  const RECT work{0, 0, 1000, 700};
  const struct {
    int32_t x, y, corner;
    const char* rect;
  } cases[] = {
      {100, 100, 0, "105,105,171,135"},  {100, 100, 1, "105,65,171,95"},
      {100, 100, 2, "29,105,95,135"},    {100, 100, 3, "29,65,95,95"},
      {980, 100, 0, "934,105,1000,135"}, {100, 690, 0, "105,670,171,700"},
      {10, 10, 3, "0,0,66,30"},          {995, 20, 1, "934,0,1000,30"},
      {20, 690, 2, "0,670,66,700"},      {995, 695, 3, "924,660,990,690"},
      {2, 300, 2, "0,305,66,335"},       {500, 3, 1, "505,0,571,30"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " corner " +
                 std::to_string(c.corner));
    EXPECT_EQ(Rect(Reader_PlaceSearchBar(c.x, c.y, c.corner, 66, 30, work)), c.rect);
  }
}

TEST(InternetSearch, TheAddressKeepsTheFirst200UnitsWithoutSplittingAPair) {
  const CKL_WideString prefix(u"https://search.test/?q=");
  const std::u16string long_text(300, u'a');
  EXPECT_EQ(Narrow(Reader_SearchURL(prefix, CKL_WideString(long_text.c_str()), false)),
            "https://search.test/?q=" + std::string(200, 'a'));
  // A pair at units 199 and 200: the cut moves before it.
  std::u16string pair_text(199, u'b');
  pair_text += u"\U0001F600";
  pair_text += u"cc";
  EXPECT_EQ(Narrow(Reader_SearchURL(prefix, CKL_WideString(pair_text.c_str()), false)),
            "https://search.test/?q=" + std::string(199, 'b'));
  // A pair that ends at unit 200 stays whole.
  std::u16string whole(198, u'b');
  whole += u"\U0001F600x";
  EXPECT_EQ(Narrow(Reader_SearchURL(prefix, CKL_WideString(whole.c_str()), false)),
            "https://search.test/?q=" + std::string(198, 'b') + "%f0%9f%98%80");
}

TEST(InternetSearch, TheQueryIsEscapedWithLowerCaseDigitsInItsEncoding) {
  const CKL_WideString prefix(u"p=");
  EXPECT_EQ(Narrow(Reader_SearchURL(prefix, u"www.Example.com Foo", false)),
            "p=www%2eExample%2ecom%20Foo");
  EXPECT_EQ(Narrow(Reader_SearchURL(prefix, u"caf\u00e9\r\n", false)), "p=caf%c3%a9%0d%0a");
  // The Chinese (Simplified) branch writes the system code page.
  ASSERT_TRUE(KL_SetSystemCodePage(936));
  const std::string gbk = Narrow(Reader_SearchURL(prefix, u"\u4e2d\u6587", true));
  KL_SetSystemCodePage(65001);
  EXPECT_EQ(gbk, "p=%d6%d0%ce%c4");
  EXPECT_EQ(Narrow(Reader_SearchURL(prefix, u"\u4e2d", false)), "p=%e4%b8%ad");
}

TEST(InternetSearch, PrefsReadTheirDefaultsAndTheAskButtonOnlyWhereItExists) {
  plat::test::UiSession ui;
  FwApp program(u"Pagory");
  program.SetRegistryKey(u"Tanvik");
  CReader_SettingsStore store;
  store.DeleteSection(CReader_InternetSearchPrefs::kSection);
  CReader_InternetSearchPrefs prefs;
  prefs.Load(&store, true);
  EXPECT_EQ(prefs.hide_quick_search_bar, 0);
  EXPECT_EQ(prefs.disabled_quick_search, 0);
  EXPECT_EQ(prefs.hide_ask_button, 1);
  prefs.Load(&store, false);
  EXPECT_EQ(prefs.hide_ask_button, 0);
  prefs.hide_quick_search_bar = 1;
  prefs.hide_ask_button = 0;
  prefs.Save(&store, false);
  EXPECT_EQ(store.ReadInt(CReader_InternetSearchPrefs::kSection, u"bHideQuickSearchBar", 9), 1u);
  EXPECT_EQ(store.ReadInt(CReader_InternetSearchPrefs::kSection, u"bHideAskBtn", 9), 9u);
  prefs.Save(&store, true);
  EXPECT_EQ(store.ReadInt(CReader_InternetSearchPrefs::kSection, u"bHideAskBtn", 9), 0u);

  // The engines' prefixes: the built-in one, a stored one per language and
  // an empty one, which switches the search off.
  EXPECT_FALSE(CReader_InternetSearchPrefs::SearchPrefix(&store, 0).IsEmpty());
  store.WriteString(CReader_InternetSearchPrefs::kSection, u"SearchURL_JPN", u"http://jp.test/?q=");
  store.WriteString(CReader_InternetSearchPrefs::kSection, u"SearchURL", u"");
  EXPECT_EQ(Narrow(CReader_InternetSearchPrefs::SearchPrefix(&store, 49033)), "http://jp.test/?q=");
  EXPECT_EQ(Narrow(CReader_InternetSearchPrefs::SearchPrefix(&store, 49014)), "");
  store.DeleteSection(CReader_InternetSearchPrefs::kSection);
}

// The module made over the pages' application.
class InternetSearchModule : public font_test::FontSuite {
 protected:
  void SetUp() override {
    ASSERT_TRUE(t.ok());
    t.f.app.GetSettingsStore()->DeleteSection(CReader_InternetSearchPrefs::kSection);
    t.f.app.GetSettingsStore()->WriteString(CReader_InternetSearchPrefs::kSection, u"SearchURL",
                                            u"http://search.test/?q=");
    module = std::make_unique<CReader_SelectTextModule>(nullptr, &t.f.app);
  }
  void TearDown() override {
    module.reset();
    t.f.app.GetSettingsStore()->DeleteSection(CReader_InternetSearchPrefs::kSection);
  }
  std::vector<std::string> Launches() {
    std::vector<std::string> out;
    for (const std::string& call : t.session.ShellCalls())
      if (call.rfind("shell ", 0) == 0) out.push_back(call);
    return out;
  }
  // A page view with a real window, so that the bar has an owner.
  HWND PageWindowFor() {
    return t.session.CreateTopLevel(u"Pages", DefWindowProcW, {0, 0, 800, 600});
  }

  Pages t;
  std::unique_ptr<CReader_SelectTextModule> module;
};

TEST_F(InternetSearchModule, InstallsItsHooksAndTakesThemBack) {
  EXPECT_EQ(Narrow(CKL_WideString::FromUTF8(module->GetName())), "Select Text");
  EXPECT_EQ(Reader_GetInternetSearch(&t.f.app), module->GetSearch());
  EXPECT_EQ(Reader_GetTextDragTarget(&t.f.app), module->GetSearch());
  EXPECT_EQ(Reader_GetTextSelectTool(&t.document), t.tool());
  EXPECT_NE(t.document.GetTextSearcher(), nullptr);
  EXPECT_EQ(t.f.app.FindRegisteredTool("Select Text"), module->GetTool());
  module.reset();
  EXPECT_EQ(t.f.app.GetTransientWindow(), nullptr);
  EXPECT_EQ(Reader_GetTextSelectTool(&t.document), nullptr);
}

TEST_F(InternetSearchModule, TheBarNeedsTextThePreferenceAndTheCopyPermission) {
  CReader_InternetSearch* search = module->GetSearch();
  CReader_PageView* pv = t.view(0);
  search->ShowBar(pv, u"", 10, 10, 0);
  EXPECT_EQ(search->GetBarWindow(), nullptr);
  search->ShowBar(pv, u"fox", 10, 10, 0);
  HWND bar = search->GetBarWindow();
  ASSERT_NE(bar, nullptr);
  char16_t title[16] = {};
  GetWindowTextW(bar, reinterpret_cast<LPWSTR>(title), 16);
  EXPECT_EQ(std::u16string(title), u"Popup");
  RECT rect{};
  GetWindowRect(bar, &rect);
  EXPECT_EQ(rect.right - rect.left, 66);
  EXPECT_EQ(rect.bottom - rect.top, 30);
  // Translucent from the start.
  EXPECT_NE(GetWindowLongPtrW(bar, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  // Opaque while the pointer is over its buttons, translucent again after.
  EXPECT_TRUE(Reader_ToggleLayeredWindow(bar, 1));
  EXPECT_EQ(GetWindowLongPtrW(bar, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  EXPECT_TRUE(Reader_ToggleLayeredWindow(bar, 0));
  EXPECT_NE(GetWindowLongPtrW(bar, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  // Two buttons of toolbar 5007, their tooltips the strings of their
  // commands, cut for the narrow request.
  HWND tool_bar = GetDlgItem(bar, CReader_QuickSearchToolBar::kControlId);
  auto* buttons = static_cast<CReader_QuickSearchToolBar*>(FwWnd::FromHandlePermanent(tool_bar));
  ASSERT_NE(buttons, nullptr);
  // Moved to (-2, -2) of the bar and 2 pixels wider and higher.
  RECT strip{};
  GetWindowRect(tool_bar, &strip);
  EXPECT_EQ(strip.left - rect.left, -2);
  EXPECT_EQ(strip.top - rect.top, -2);
  EXPECT_EQ(strip.right - strip.left, 68);
  EXPECT_EQ(strip.bottom - strip.top, 32);
  EXPECT_EQ(buttons->GetCommands(), (std::vector<uint16_t>{10006, 10007}));
  EXPECT_EQ(Narrow(buttons->TooltipText(10006, true)),
            "Click to start searching for selected words in Internet");
  EXPECT_EQ(buttons->TooltipText(10006, false).GetLength(), 55);
  EXPECT_EQ(Narrow(buttons->TooltipText(10007, true)), "Click to set Internet Search preference");
  // At most one bar.
  search->ShowBar(pv, u"jumps", 10, 10, 0);
  EXPECT_EQ(search->GetBarWindow(), bar);
  search->HideBar();
  EXPECT_EQ(search->GetBarWindow(), nullptr);
  EXPECT_FALSE(IsWindow(bar));

  t.owner.bits = ~16u;
  search->ShowBar(pv, u"fox", 10, 10, 0);
  EXPECT_EQ(search->GetBarWindow(), nullptr);
  t.owner.bits = ~0u;
  module->GetPrefs().hide_quick_search_bar = 1;
  search->ShowBar(pv, u"fox", 10, 10, 0);
  EXPECT_EQ(search->GetBarWindow(), nullptr);
}

TEST_F(InternetSearchModule, TheBarsSearchButtonLaunchesTheSearchAndHidesTheBar) {
  CReader_InternetSearch* search = module->GetSearch();
  search->ShowBar(t.view(0), u"quick fox", 10, 10, 0);
  ASSERT_NE(search->GetBarWindow(), nullptr);
  HWND bar = search->GetBarWindow();
  HWND tool_bar = GetDlgItem(bar, CReader_QuickSearchToolBar::kControlId);
  ASSERT_NE(tool_bar, nullptr);
  SendMessageW(bar, WM_COMMAND, CReader_QuickSearchToolBar::kCommandSearch,
               reinterpret_cast<LPARAM>(tool_bar));
  const std::vector<std::string> launches = Launches();
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_NE(launches[0].find("http://search.test/?q=quick%20fox"), std::string::npos)
      << launches[0];
  EXPECT_EQ(search->GetBarWindow(), nullptr);
}

TEST_F(InternetSearchModule, DraggedTextIsSearchedUnlessTheDragSearchIsOff) {
  CReader_InternetSearch* search = module->GetSearch();
  EXPECT_EQ(search->CanAcceptText(), 1);
  module->GetPrefs().disabled_quick_search = 1;
  EXPECT_EQ(search->CanAcceptText(), 0);
  module->GetPrefs().disabled_quick_search = 0;

  // Pressed on the selection and dragged off it: the text goes to the
  // search, but only where the document lets its text be copied.
  for (uint32_t bits : {~0u, ~16u}) {
    t.owner.bits = bits;
    CReader_TextSelectTool* tool = t.tool();
    tool->SelectBetween(t.Caret(0, 7, true), 0, t.Caret(0, 10, false), 0);
    const POINT on = t.At(0, 8, true);
    const POINT off = t.At(4, 3, true);
    const size_t before = Launches().size();
    tool->OnLButtonDown(t.view(0), on.x, on.y, 0);
    tool->OnMouseMove(t.view(4), off.x, off.y);
    EXPECT_EQ(tool->GetCursorKind(), bits & 16 ? CReader_TextSelectTool::kDragText
                                               : CReader_TextSelectTool::kOverSelection);
    tool->OnLButtonUp(t.view(4), off.x, off.y);
    const std::vector<std::string> launches = Launches();
    ASSERT_EQ(launches.size(), before + (bits & 16 ? 1 : 0));
    if (bits & 16) {
      EXPECT_NE(launches.back().find("?q=says"), std::string::npos);
    }
  }
}

TEST_F(InternetSearchModule, AnEmptyPrefixSearchesNothing) {
  t.f.app.GetSettingsStore()->WriteString(CReader_InternetSearchPrefs::kSection, u"SearchURL", u"");
  EXPECT_EQ(Reader_SearchInternet(&t.f.app, u"fox"), 0);
  EXPECT_TRUE(Launches().empty());
}

TEST_F(InternetSearchModule, TheInterfaceLanguageChoosesTheEngineAndTheEncoding) {
  CReader_SettingsStore* store = t.f.app.GetSettingsStore();
  const char16_t* section = CReader_InternetSearchPrefs::kSection;
  store->WriteString(section, u"SearchURL_JPN", u"http://jp.test/?q=");
  store->WriteString(section, u"SearchURL_CHS", u"http://cn.test/?q=");
  app_test::LanguageDir languages;
  languages.Activate(49033);
  EXPECT_EQ(Reader_SearchInternet(&t.f.app, u"\u4e2d"), 1);
  languages.Activate(49007);
  ASSERT_TRUE(KL_SetSystemCodePage(936));
  EXPECT_EQ(Reader_SearchInternet(&t.f.app, u"\u4e2d"), 1);
  KL_SetSystemCodePage(65001);
  languages.Activate(49014);
  EXPECT_EQ(Reader_SearchInternet(&t.f.app, u"\u4e2d"), 1);
  const std::vector<std::string> launches = Launches();
  ASSERT_EQ(launches.size(), 3u);
  EXPECT_NE(launches[0].find("http://jp.test/?q=%e4%b8%ad"), std::string::npos) << launches[0];
  EXPECT_NE(launches[1].find("http://cn.test/?q=%d6%d0"), std::string::npos) << launches[1];
  EXPECT_NE(launches[2].find("http://search.test/?q=%e4%b8%ad"), std::string::npos) << launches[2];
}

TEST_F(InternetSearchModule, ThePreferencePageWritesTheThreeValues) {
  HWND parent = PageWindowFor();
  CReader_InternetSearchPage* page = module->GetPage();
  ASSERT_TRUE(page->Create(parent));
  HWND window = page->GetWindow();
  EXPECT_EQ(IsDlgButtonChecked(window, CReader_InternetSearchPage::kHideAskBox), BST_CHECKED);
  HWND ask_box = GetDlgItem(window, CReader_InternetSearchPage::kHideAskBox);
  EXPECT_NE(GetWindowLongPtrW(ask_box, GWL_STYLE) & WS_VISIBLE, 0);
  // The group box sits at (10, 10) of the page.
  RECT group{};
  GetWindowRect(GetDlgItem(window, CReader_InternetSearchPage::kGroupBox), &group);
  POINT corner{group.left, group.top};
  ScreenToClient(window, &corner);
  EXPECT_EQ(corner.x, 10);
  EXPECT_EQ(corner.y, 10);
  CheckDlgButton(window, CReader_InternetSearchPage::kHideBarBox, BST_CHECKED);
  CheckDlgButton(window, CReader_InternetSearchPage::kDisableDragBox, BST_CHECKED);
  CheckDlgButton(window, CReader_InternetSearchPage::kHideAskBox, BST_UNCHECKED);
  page->Apply();
  CReader_SettingsStore* store = t.f.app.GetSettingsStore();
  const char16_t* section = CReader_InternetSearchPrefs::kSection;
  EXPECT_EQ(store->ReadInt(section, u"bHideQuickSearchBar", 9), 1u);
  EXPECT_EQ(store->ReadInt(section, u"bDisabledQuickSearch", 9), 1u);
  EXPECT_EQ(store->ReadInt(section, u"bHideAskBtn", 9), 0u);
  EXPECT_EQ(module->GetPrefs().hide_quick_search_bar, 1);
  page->Destroy();
  DestroyWindow(parent);
}

TEST_F(InternetSearchModule, TheSwitchAndTheChineseInterfaceLeaveTheAskSettingAlone) {
  CReader_SettingsStore* store = t.f.app.GetSettingsStore();
  const char16_t* section = CReader_InternetSearchPrefs::kSection;
  // The fixture's module saves its own value as it goes.
  module.reset();
  store->WriteInt(section, u"bHideAskBtn", 5);
  HWND parent = PageWindowFor();
  auto check = [&](const char* what) {
    SCOPED_TRACE(what);
    module = std::make_unique<CReader_SelectTextModule>(nullptr, &t.f.app);
    EXPECT_FALSE(module->HasAskButton());
    EXPECT_EQ(module->GetPrefs().hide_ask_button, 0);
    CReader_InternetSearchPage* page = module->GetPage();
    ASSERT_TRUE(page->Create(parent));
    HWND box = GetDlgItem(page->GetWindow(), CReader_InternetSearchPage::kHideAskBox);
    EXPECT_EQ(GetWindowLongPtrW(box, GWL_STYLE) & WS_VISIBLE, 0);
    page->Apply();
    module.reset();
    EXPECT_EQ(store->ReadInt(section, u"bHideAskBtn", 9), 5u);
  };
  // The deployment switch in the user's policy key.
  HKEY policy = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Policies\\Kelst\\Reader\\Preferences", 0,
                            nullptr, 0, KEY_ALL_ACCESS, nullptr, &policy, nullptr),
            ERROR_SUCCESS);
  const DWORD on = 1;
  RegSetValueExW(policy, u"DisableInternetSearch", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&on),
                 sizeof on);
  check("switch");
  RegDeleteValueW(policy, u"DisableInternetSearch");
  RegCloseKey(policy);
  {
    app_test::LanguageDir languages;
    languages.Activate(49007);
    check("Chinese (Simplified)");
  }
  DestroyWindow(parent);
}

TEST_F(InternetSearchModule, TheToolIsAvailableForDocumentsOfXFAKindOtherThanOne) {
  EXPECT_EQ(CReader_SelectTextAppTool::IsAvailable(&t.f.app), 0);
  t.f.app.SetActiveDocument(&t.document);
  EXPECT_EQ(CReader_SelectTextAppTool::IsAvailable(&t.f.app), 1);
  t.owner.xfa_kind = 1;
  EXPECT_EQ(CReader_SelectTextAppTool::IsAvailable(&t.f.app), 0);
  t.owner.xfa_kind = 2;
  EXPECT_EQ(CReader_SelectTextAppTool::IsAvailable(&t.f.app), 1);
  t.f.app.SetActiveDocument(nullptr);
  const struct {
    POINT down, up;
    int32_t corner;
  } corners[] = {{{10, 10}, {20, 20}, 0},
                 {{10, 20}, {20, 10}, 1},
                 {{20, 10}, {10, 20}, 2},
                 {{20, 20}, {10, 10}, 3},
                 {{10, 10}, {10, 10}, 0}};
  for (const auto& c : corners)
    EXPECT_EQ(CReader_SelectTextAppTool::CornerOf(c.down, c.up), c.corner);
}

}  // namespace internet_search_test
