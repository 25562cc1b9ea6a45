// The Full Screen and Accessibility pages of the Preferences dialog, with
// the application's transition effects and the colour buttons.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/config/creader_preferences.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/core/resources/reader_resources.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_dialoglisteners.h"
#include "app/objects/application/creader_transitioneffect.h"
#include "app/objects/application/ireader_preferencepage.h"
#include "app/objects/ui/creader_uimanager.h"
#include "dialogs/cpdf_dlgprefaccessibility.h"
#include "dialogs/cpdf_dlgpreferences.h"
#include "dialogs/cpdf_dlgpreffullscreen.h"
#include "dialogs/cpdf_dlgprefgeneral.h"
#include "dialogs/cpdf_dlgpreftrustmanager.h"
#include "platform/controls/controls_api.h"
#include "platform/settings/reg_api.h"
#include "platform/testing/commdlg_session.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace prefpages_test {

namespace {

using plat::test::FromTemplate;
using plat::test::UiSession;

std::u16string Text(const CKL_WideString& text) {
  return std::u16string(static_cast<const char16_t*>(text), text.GetLength());
}

// An effect with a name and as many directions as it is given names.
class TestEffect : public CReader_TransitionEffect {
 public:
  TestEffect(std::u16string name, std::vector<std::u16string> directions)
      : name_(std::move(name)), directions_(std::move(directions)) {}
  void GetName(CKL_WideString& name) override { name = name_.c_str(); }
  int32_t HasDirections() override { return directions_.empty() ? 0 : 1; }
  int32_t CountDirections() override { return static_cast<int32_t>(directions_.size()); }
  void GetDirectionName(CKL_WideString& name, int32_t index) override {
    name = index >= 0 && index < CountDirections() ? directions_[index].c_str() : u"";
  }

 private:
  std::u16string name_;
  std::vector<std::u16string> directions_;
};

std::vector<std::u16string> ComboTexts(HWND combo) {
  std::vector<std::u16string> texts;
  const int count = static_cast<int>(::SendMessageW(combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char16_t buffer[64] = {};
    ::SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buffer));
    texts.push_back(buffer);
  }
  return texts;
}

void Choose(HWND page, int combo, int index) {
  HWND window = ::GetDlgItem(page, combo);
  ::SendMessageW(window, CB_SETCURSEL, index, 0);
  ::SendMessageW(page, WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(window));
}

bool Enabled(HWND page, int id) { return ::IsWindowEnabled(::GetDlgItem(page, id)) != 0; }

class PrefPagesTest : public testing::Test {
 protected:
  PrefPagesTest() {
    Reader_RegisterProgramResources();
    plat::RegisterSystemControls();
    Reader_InstallUIManager();
    app.m_pszRegistryKey = u"TestKey";
    app.m_pszProfileName = u"Reader";
    reader = std::make_unique<CReader_App>();
    Reader_SetApp(reader.get());
    reader->RegisterTransition(&unnamed);
    reader->RegisterTransition(&dissolve);
    reader->RegisterTransition(&split);
    reader->RegisterTransition(&wipe);
    reader->RegisterTransition(&cover);
  }
  ~PrefPagesTest() override {
    Reader_SetApp(nullptr);
    reader.reset();
    Reader_SetUIManagerHooks({});
  }

  // Runs the dialog on page which; action gets the page's window.
  INT_PTR Run(CPDF_DlgPreferences::BuiltinPage which,
              const std::function<void(UiSession&, HWND page, HWND dialog)>& action) {
    // Opened on that page, so clicks and pixels reach it.
    constexpr const char16_t* kNames[CPDF_DlgPreferences::kBuiltinCount] = {
        u"Documents",   u"Accessibility",     u"Page Display", u"General",
        u"Full Screen", u"File Associations", u"JavaScript",   u"History",
        u"Languages",   u"Reading",           u"Trust Manager"};
    preferences.nPreferItem = kNames[which];
    CPDF_DlgPreferences dialog(nullptr, &preferences, &store);
    ui.OnModal(FromTemplate(CPDF_DlgPreferences::kTemplateId), [&](UiSession& s, HWND window) {
      s.RunUntilIdle();
      CPDF_DlgPrefPage* page = dialog.GetBuiltinPage(which);
      ASSERT_NE(page, nullptr);
      action(s, page->m_hWnd, window);
    });
    return dialog.DoModal();
  }

  UiSession ui;
  plat::test::TestApp app;
  std::unique_ptr<CReader_App> reader;
  CReader_Preferences preferences;
  CReader_SettingsStore store;
  TestEffect unnamed{u"", {u"x"}};
  TestEffect dissolve{u"Dissolve", {}};
  TestEffect split{u"Split", {u"Inward", u"Outward"}};
  TestEffect wipe{u"Wipe", {u"Left", u"Up", u"Down", u"Right"}};
  TestEffect cover{u"Cover", {u"Down"}};
};

TEST_F(PrefPagesTest, TransitionsListTheNamedEffectsAndTheStoredOneWithItsDirections) {
  const struct {
    const char16_t* type;
    const char16_t* direction;
    int32_t ignore;
    std::u16string selected;
    std::vector<std::u16string> directions;
    bool directions_enabled;
    std::u16string stored_direction, stored_opposite;
  } cases[] = {
      // An unknown name selects the first effect, which has no directions:
      // the names stay as they were.
      {u"Gone", u"Up", 0, u"Dissolve", {}, false, u"Up", u"Down"},
      {u"Wipe", u"Down", 0, u"Wipe", {u"Left", u"Up", u"Down", u"Right"}, true, u"Down", u"Down"},
      // Item 0 or no match resets both names from the first and last.
      {u"Wipe",
       u"Nowhere",
       0,
       u"Wipe",
       {u"Left", u"Up", u"Down", u"Right"},
       true,
       u"Left",
       u"Right"},
      {u"Split", u"Inward", 1, u"Split", {u"Inward", u"Outward"}, false, u"Inward", u"Outward"},
      // One direction is its own opposite.
      {u"Cover", u"Up", 0, u"Cover", {u"Down"}, true, u"Down", u"Down"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Text(CKL_WideString(c.type)).size() + c.ignore * 100);
    preferences.TransType = c.type;
    preferences.TransDi = c.direction;
    preferences.TransDiOpp = u"Down";
    preferences.bFulScreenIgnoreTrans = c.ignore;
    std::vector<std::u16string> effects, directions;
    std::u16string selected;
    bool effects_enabled = false, directions_enabled = false, navigation_enabled = false;
    EXPECT_EQ(IDOK, Run(CPDF_DlgPreferences::kFullScreen, [&](UiSession& s, HWND page, HWND dlg) {
                HWND combo = ::GetDlgItem(page, CPDF_DlgPrefFullScreen::kTransitionCombo);
                effects = ComboTexts(combo);
                directions =
                    ComboTexts(::GetDlgItem(page, CPDF_DlgPrefFullScreen::kDirectionCombo));
                char16_t buffer[64] = {};
                ::GetWindowTextW(combo, buffer, 64);
                selected = buffer;
                effects_enabled = Enabled(page, CPDF_DlgPrefFullScreen::kTransitionCombo);
                directions_enabled = Enabled(page, CPDF_DlgPrefFullScreen::kDirectionCombo);
                navigation_enabled = Enabled(page, CPDF_DlgPrefFullScreen::kNavigationDirection);
                plat::test::PressButton(IDOK)(s, dlg);
              }));
    EXPECT_EQ(effects, (std::vector<std::u16string>{u"Dissolve", u"Split", u"Wipe", u"Cover"}));
    EXPECT_EQ(selected, c.selected);
    EXPECT_EQ(directions, c.directions);
    EXPECT_EQ(effects_enabled, c.ignore == 0);
    EXPECT_EQ(directions_enabled, c.directions_enabled);
    EXPECT_EQ(navigation_enabled, c.directions_enabled);
    EXPECT_EQ(Text(preferences.TransType), std::u16string(c.type));
    EXPECT_EQ(Text(preferences.TransDi), c.stored_direction);
    EXPECT_EQ(Text(preferences.TransDiOpp), c.stored_opposite);
  }
}

TEST_F(PrefPagesTest, ChoosingAnEffectAndADirectionStoresTheMirroredDirection) {
  preferences.TransType = u"Dissolve";
  EXPECT_EQ(IDOK, Run(CPDF_DlgPreferences::kFullScreen, [&](UiSession& s, HWND page, HWND dlg) {
              Choose(page, CPDF_DlgPrefFullScreen::kTransitionCombo, 2);  // Wipe
              Choose(page, CPDF_DlgPrefFullScreen::kDirectionCombo, 1);   // Up
              // Ticking "Ignore all transitions" refills with all disabled.
              plat::test::PressButton(CPDF_DlgPrefFullScreen::kIgnoreTransitions)(s, page);
              EXPECT_FALSE(Enabled(page, CPDF_DlgPrefFullScreen::kTransitionCombo));
              EXPECT_FALSE(Enabled(page, CPDF_DlgPrefFullScreen::kDirectionCombo));
              EXPECT_FALSE(Enabled(page, CPDF_DlgPrefFullScreen::kNavigationDirection));
              plat::test::PressButton(IDOK)(s, dlg);
            }));
  EXPECT_EQ(Text(preferences.TransType), u"Wipe");
  EXPECT_EQ(Text(preferences.TransDi), u"Up");
  EXPECT_EQ(Text(preferences.TransDiOpp), u"Down");
  EXPECT_EQ(preferences.bFulScreenIgnoreTrans, 1);
}

TEST_F(PrefPagesTest, TheBackgroundColourIsChosenInTheColourDialogAndKeptOnCancel) {
  for (bool answer : {false, true}) {
    SCOPED_TRACE(answer);
    preferences.clrFulScreenBackColor = 0;
    Run(CPDF_DlgPreferences::kFullScreen, [&](UiSession& s, HWND page, HWND dlg) {
      if (answer)
        plat::test::AnswerColorDialog(s, RGB(0, 128, 255));
      else
        s.OnModal(plat::test::WindowMatch{u"#32770"}, plat::test::EndWith(IDCANCEL));
      plat::test::PressButton(CPDF_DlgPrefFullScreen::kBackground)(s, page);
      s.RunUntilIdle();
      plat::test::PressButton(IDOK)(s, dlg);
    });
    EXPECT_EQ(preferences.clrFulScreenBackColor, answer ? RGB(0, 128, 255) : 0u);
  }
}

TEST_F(PrefPagesTest, EnterOnAColourButtonClicksItRatherThanPressingOk) {
  preferences.clrFulScreenBackColor = 0;
  bool open_after_enter = false;
  EXPECT_EQ(IDOK, Run(CPDF_DlgPreferences::kFullScreen, [&](UiSession& s, HWND page, HWND dlg) {
              plat::test::AnswerColorDialog(s, RGB(10, 20, 30));
              ::SetFocus(::GetDlgItem(page, CPDF_DlgPrefFullScreen::kBackground));
              s.Key(VK_RETURN);
              s.RunUntilIdle();
              open_after_enter = ::IsWindow(dlg) && ::IsWindowVisible(dlg);
              plat::test::PressButton(IDOK)(s, dlg);
            }));
  EXPECT_TRUE(open_after_enter);
  EXPECT_EQ(preferences.clrFulScreenBackColor, RGB(10, 20, 30));
}

TEST_F(PrefPagesTest, AccessibilityEnablesItsControlsByTheReplaceBoxAndTheCustomRadio) {
  const struct {
    int32_t replace, custom;
    bool radios, buttons;
  } cases[] = {{0, 1, false, false}, {1, 0, true, false}, {1, 1, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.replace * 10 + c.custom);
    preferences.bReplaceColor = c.replace;
    preferences.bCustomColor = c.custom;
    preferences.clrDocBack = RGB(1, 2, 3);
    COLORREF fill = 0;
    Run(CPDF_DlgPreferences::kAccessibility, [&](UiSession& s, HWND page, HWND dlg) {
      using A = CPDF_DlgPrefAccessibility;
      EXPECT_EQ(Enabled(page, A::kSystemColors), c.radios);
      EXPECT_EQ(Enabled(page, A::kOnlyBlackWhite), c.radios);
      EXPECT_EQ(Enabled(page, A::kBackButton), c.buttons);
      EXPECT_EQ(Enabled(page, A::kForeLabel), c.buttons);
      s.RunUntilIdle();
      fill = s.Pixel(::GetDlgItem(page, A::kBackButton), {10, 6});
      plat::test::PressButton(IDOK)(s, dlg);
    });
    EXPECT_EQ(fill, c.buttons ? RGB(1, 2, 3) : RGB(125, 125, 125));
    EXPECT_EQ(preferences.bCustomColor, c.custom);
    EXPECT_EQ(preferences.clrDocBack, RGB(1, 2, 3)) << "saved unchanged";
  }
}

// A module page that adds itself to the dialog as the UI manager's
// operation does, and logs the hooks.
struct ModulePage : IReader_PreferencePage, CReader_PreferencePageListener {
  explicit ModulePage(std::vector<std::string>* log) : log(log) {}
  void CreatePage(HWND parent) override {
    log->push_back("page create");
    window = ::CreateWindowExW(0, u"STATIC", u"", WS_CHILD, 0, 0, 10, 10, parent, nullptr, nullptr,
                               nullptr);
    if (auto* dialog = FwDynamicDowncast<CPDF_DlgPreferences>(FwWnd::FromHandle(parent)))
      dialog->AddPage(window, CKL_WideString(u"Module"));
  }
  // The page goes at once, as a module's own window would.
  void DestroyPage() override {
    ::DestroyWindow(window);
    log->push_back(::IsWindow(window) ? "page destroy (window kept)" : "page destroy");
  }
  void ApplyPage() override { log->push_back("page apply"); }
  void OnCreate(HWND) override { log->push_back("listener create"); }
  void OnDestroy() override { log->push_back("listener destroy"); }
  void OnOK() override { log->push_back("listener ok"); }
  std::vector<std::string>* log;
  HWND window = nullptr;
};

TEST_F(PrefPagesTest, ModulePagesFollowTheProgramsOwnAndHearCreateOkAndDestroy) {
  for (int button : {IDOK, IDCANCEL}) {
    SCOPED_TRACE(button);
    // A fresh application each round: listeners are not unregistered.
    Reader_SetApp(nullptr);
    reader.reset();
    reader = std::make_unique<CReader_App>();
    Reader_SetApp(reader.get());
    std::vector<std::string> log;
    ModulePage module(&log);
    reader->RegisterPreferencePageListener(&module);
    reader->RegisterPreferencePage(&module);
    std::u16string last;
    Run(CPDF_DlgPreferences::kFullScreen, [&](UiSession& s, HWND, HWND dlg) {
      HWND list = ::GetDlgItem(dlg, CPDF_DlgPreferences::kPageList);
      const LRESULT count = ::SendMessageW(list, LB_GETCOUNT, 0, 0);
      char16_t buffer[64] = {};
      ::SendMessageW(list, LB_GETTEXT, count - 1, reinterpret_cast<LPARAM>(buffer));
      last = buffer;
      ::SendMessageW(list, LB_GETTEXT, count - 2, reinterpret_cast<LPARAM>(buffer));
      EXPECT_EQ(std::u16string(buffer), u"Trust Manager");
      plat::test::PressButton(button)(s, dlg);
    });
    EXPECT_EQ(last, u"Module");
    const std::vector<std::string> expected =
        button == IDOK
            ? std::vector<std::string>{"listener create", "page create",      "listener ok",
                                       "page apply",      "listener destroy", "page destroy"}
            : std::vector<std::string>{"listener create", "page create", "listener destroy",
                                       "page destroy"};
    EXPECT_EQ(log, expected);
    Reader_SetApp(nullptr);
    reader.reset();
  }
}

constexpr DWORD kOff = 0, kOn = 1;

// One deployment policy in the user's policy key: a DWORD value, or none
// (value null). Written in place, so the settings the test holds stay open.
void SetPolicy(const char16_t* sub_key, const char16_t* name, const DWORD* value) {
  const std::u16string key = std::u16string(u"Software\\Policies\\Kelst\\Reader\\") + sub_key;
  HKEY handle = nullptr;
  ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &handle, nullptr),
            ERROR_SUCCESS);
  if (value)
    ::RegSetValueExW(handle, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(value),
                     sizeof *value);
  else
    ::RegDeleteValueW(handle, name);
  ::RegCloseKey(handle);
}

TEST_F(PrefPagesTest, TheSafeReadingWritePolicyDecidesWhetherTheBoxCanChange) {
  const struct {
    const DWORD* policy;  // the "DisableWriteSafeReading" value, or none
    int32_t loaded;
    bool enabled;
    int32_t stored;  // after a click on the box and OK
  } cases[] = {{nullptr, 1, true, 0}, {&kOff, 1, false, 1}, {&kOn, 0, true, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.policy ? *c.policy : 2);
    SetPolicy(u"Preferences", u"DisableWriteSafeReading", c.policy);
    preferences.bSafeMode = c.loaded;
    bool enabled = !c.enabled;
    EXPECT_EQ(IDOK, Run(CPDF_DlgPreferences::kTrustManager, [&](UiSession& s, HWND page, HWND dlg) {
                enabled = Enabled(page, CPDF_DlgPrefTrustManager::kSafeMode);
                plat::test::PressButton(CPDF_DlgPrefTrustManager::kSafeMode)(s, page);
                plat::test::PressButton(IDOK)(s, dlg);
              }));
    EXPECT_EQ(enabled, c.enabled);
    EXPECT_EQ(preferences.bSafeMode, c.stored);
    EXPECT_EQ(Text(store.ReadString(u"Preferences\\Trust Manager", u"bSafeMode", u"")),
              c.stored ? u"1" : u"0");
  }
}

TEST_F(PrefPagesTest, TheStartPagePolicyHidesTheBoxAndItsGroupAndKeepsTheValue) {
  const struct {
    const DWORD* policy;  // "DisableStartPage", or none
    bool visible;
    int32_t stored;  // loaded 1, the box clicked, then OK
  } cases[] = {{nullptr, true, 0}, {&kOff, true, 0}, {&kOn, false, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.policy ? *c.policy : 2);
    SetPolicy(u"Menus\\View", u"DisableStartPage", c.policy);
    preferences.bShowStartPage = 1;
    bool box = !c.visible, group = !c.visible;
    Run(CPDF_DlgPreferences::kGeneral, [&](UiSession& s, HWND page, HWND dlg) {
      box = ::IsWindowVisible(::GetDlgItem(page, CPDF_DlgPrefGeneral::kShowStartPage)) != 0;
      group = ::IsWindowVisible(::GetDlgItem(page, CPDF_DlgPrefGeneral::kStartupGroup)) != 0;
      plat::test::PressButton(CPDF_DlgPrefGeneral::kShowStartPage)(s, page);
      plat::test::PressButton(IDOK)(s, dlg);
    });
    EXPECT_EQ(box, c.visible);
    EXPECT_EQ(group, c.visible);
    EXPECT_EQ(preferences.bShowStartPage, c.stored);
  }
}

}  // namespace

}  // namespace prefpages_test
