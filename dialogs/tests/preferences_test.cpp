// The Preferences dialog: its page list, the remembered page, showing a
// page, OK's order of saves with its refusal, and the pages' own rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/core/config/creader_preferences.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/core/config/reader_language.h"
#include "app/core/images/reader_images.h"
#include "app/core/resources/reader_resources.h"
#include "dialogs/cpdf_dlgprefdocuments.h"
#include "dialogs/cpdf_dlgpreferences.h"
#include "dialogs/cpdf_dlgpreffileassociation.h"
#include "dialogs/cpdf_dlgprefgeneral.h"
#include "dialogs/cpdf_dlgprefhistory.h"
#include "dialogs/cpdf_dlgpreflanguages.h"
#include "dialogs/cpdf_dlgprefpagedisplay.h"
#include "dialogs/cpdf_dlgprefreading.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/controls/controls_api.h"
#include "platform/controls/image_list.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace preferences_test {

namespace {

using plat::test::FromTemplate;
using plat::test::UiSession;

std::u16string Text(const CKL_WideString& text) {
  return std::u16string(static_cast<const char16_t*>(text), text.GetLength());
}

std::vector<std::u16string> ListTexts(HWND list) {
  std::vector<std::u16string> texts;
  const int count = static_cast<int>(::SendMessageW(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char16_t buffer[128] = {};
    ::SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buffer));
    texts.push_back(buffer);
  }
  return texts;
}

int Selected(HWND dialog) {
  return static_cast<int>(
      ::SendDlgItemMessageW(dialog, CPDF_DlgPreferences::kPageList, LB_GETCURSEL, 0, 0));
}

// Picks the list row with that text the way a user does: a click on it.
void Pick(UiSession& s, HWND dialog, const std::u16string& name) {
  HWND list = ::GetDlgItem(dialog, CPDF_DlgPreferences::kPageList);
  const std::vector<std::u16string> texts = ListTexts(list);
  for (size_t i = 0; i < texts.size(); ++i) {
    if (texts[i] != name) continue;
    s.Click(list, {20, static_cast<LONG>(i) * CReader_PrefListBox::kRowHeight + 11});
    s.RunUntilIdle();
    return;
  }
  ADD_FAILURE() << "no row";
}

std::u16string ItemText(HWND window, int id) {
  char16_t buffer[256] = {};
  ::GetDlgItemTextW(window, id, buffer, 256);
  return buffer;
}

class PreferencesTest : public testing::Test {
 protected:
  void SetUp() override {
    Reader_RegisterProgramResources();
    app.m_pszRegistryKey = u"TestKey";
    app.m_pszProfileName = u"Reader";
  }

  // Runs the dialog; action gets the dialog object and its window once the
  // posted selection change has shown the first page.
  INT_PTR Run(const std::function<void(UiSession&, CPDF_DlgPreferences&, HWND)>& action,
              IPDF_PreferencesHost* host = nullptr) {
    CPDF_DlgPreferences dialog(nullptr, &preferences, &store, host);
    ui.OnModal(FromTemplate(CPDF_DlgPreferences::kTemplateId), [&](UiSession& s, HWND window) {
      s.RunUntilIdle();
      action(s, dialog, window);
    });
    return dialog.DoModal();
  }

  HWND Page(CPDF_DlgPreferences& dialog, CPDF_DlgPreferences::BuiltinPage which) {
    CPDF_DlgPrefPage* page = dialog.GetBuiltinPage(which);
    return page ? page->m_hWnd : nullptr;
  }

  UiSession ui;
  plat::test::TestApp app;
  CReader_Preferences preferences;
  CReader_SettingsStore store;
};

TEST_F(PreferencesTest, ListsThePagesInOrderAndSelectsTheRememberedOneExactly) {
  const struct {
    const char16_t* remembered;
    int selected;
  } cases[] = {{u"", 0}, {u"General", 3}, {u"general", 0}, {u"Trust Manager", 10}, {u"Nope", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << c.selected);
    preferences.nPreferItem = c.remembered;
    std::vector<std::u16string> texts;
    int selected = -1;
    bool shown_is_selected = false;
    EXPECT_EQ(IDCANCEL, Run([&](UiSession&, CPDF_DlgPreferences& dialog, HWND window) {
                texts = ListTexts(::GetDlgItem(window, CPDF_DlgPreferences::kPageList));
                selected = Selected(window);
                HWND shown = dialog.GetShownPage();
                shown_is_selected = shown && ::IsWindowVisible(shown);
                ::EndDialog(window, IDCANCEL);
              }));
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"Documents", u"Accessibility", u"Page Display",
                                                  u"General", u"Full Screen", u"File Associations",
                                                  u"JavaScript", u"History", u"Languages",
                                                  u"Reading", u"Trust Manager"}));
    EXPECT_EQ(selected, c.selected);
    EXPECT_TRUE(shown_is_selected);
  }
}

TEST_F(PreferencesTest, ShowingAPageHidesTheOtherOverTheHiddenStatic) {
  EXPECT_EQ(IDCANCEL, Run([&](UiSession& s, CPDF_DlgPreferences& dialog, HWND window) {
              HWND documents = Page(dialog, CPDF_DlgPreferences::kDocuments);
              HWND general = Page(dialog, CPDF_DlgPreferences::kGeneral);
              EXPECT_EQ(dialog.GetShownPage(), documents);
              Pick(s, window, u"General");
              EXPECT_EQ(dialog.GetShownPage(), general);
              EXPECT_TRUE(::IsWindowVisible(general));
              EXPECT_FALSE(::IsWindowVisible(documents));
              RECT area{}, page{};
              ::GetWindowRect(::GetDlgItem(window, CPDF_DlgPreferences::kPageArea), &area);
              ::GetWindowRect(general, &page);
              EXPECT_EQ(area.left, page.left);
              EXPECT_EQ(area.top, page.top);
              EXPECT_EQ(area.right, page.right);
              ::EndDialog(window, IDCANCEL);
            }));
}

TEST_F(PreferencesTest, OkStoresEveryPageAndTheSettingsAsDecimalText) {
  preferences.nTabMaxWidth = 200;
  EXPECT_EQ(IDOK, Run([&](UiSession& s, CPDF_DlgPreferences& dialog, HWND window) {
              Pick(s, window, u"Page Display");
              plat::test::CheckButton(1101)(s, Page(dialog, CPDF_DlgPreferences::kPageDisplay));
              Pick(s, window, u"General");
              plat::test::SetItemText(CPDF_DlgPrefGeneral::kTabWidth, u"100")(
                  s, Page(dialog, CPDF_DlgPreferences::kGeneral));
              plat::test::PressButton(IDOK)(s, window);
            }));
  EXPECT_EQ(preferences.bDispGrid, 1);
  EXPECT_EQ(preferences.nTabMaxWidth, 140) << "raised to the least stored width";
  EXPECT_EQ(Text(preferences.nPreferItem), u"General");
  EXPECT_EQ(Text(store.ReadString(u"Preferences\\Display", u"bDispGrid", u"")), u"1");
  EXPECT_EQ(Text(store.ReadString(u"Preferences\\General", u"nTabMaxWidth", u"")), u"140");
  EXPECT_EQ(Text(store.ReadString(u"Preferences\\Others", u"nPreferItem", u"")), u"General");
  EXPECT_EQ(Text(store.ReadString(u"SnapShot", u"UseFixedSnapShotDpi", u"-")), u"0");
  EXPECT_EQ(Text(store.ReadString(u"SnapShot", u"FixedSnapShotDpi", u"-")), u"72");
}

TEST_F(PreferencesTest, SnapshotValuesOfTheSettingsFillTheGeneralPage) {
  store.WriteString(u"SnapShot", u"UseFixedSnapShotDpi", u"1");
  store.WriteString(u"SnapShot", u"FixedSnapShotDpi", u"300");
  std::u16string dpi;
  bool enabled = false;
  Run([&](UiSession&, CPDF_DlgPreferences& dialog, HWND window) {
    HWND general = Page(dialog, CPDF_DlgPreferences::kGeneral);
    dpi = ItemText(general, CPDF_DlgPrefGeneral::kSnapshotDpi);
    enabled = ::IsWindowEnabled(::GetDlgItem(general, CPDF_DlgPrefGeneral::kSnapshotDpi));
    ::EndDialog(window, IDCANCEL);
  });
  EXPECT_EQ(dpi.substr(0, dpi.find(u'\r')), u"300") << "the number on the edit's first line";
  EXPECT_TRUE(enabled);
}

TEST_F(PreferencesTest, ARefusedZoomKeepsTheDialogOpenAndChangesNothingBehindCancel) {
  preferences.dbDefScale = 1.25;
  preferences.nZoomToMode = 1;
  bool open_after_ok = false;
  std::u16string zoom_after;
  EXPECT_EQ(IDCANCEL, Run([&](UiSession& s, CPDF_DlgPreferences& dialog, HWND window) {
              plat::test::CheckButton(1376)(s, Page(dialog, CPDF_DlgPreferences::kDocuments));
              Pick(s, window, u"Page Display");
              HWND display = Page(dialog, CPDF_DlgPreferences::kPageDisplay);
              plat::test::CheckButton(1101)(s, display);
              plat::test::SetItemText(CPDF_DlgPrefPageDisplay::kZoomCombo, u"0")(s, display);
              plat::test::PressButton(IDOK)(s, window);
              s.RunUntilIdle();
              open_after_ok = ::IsWindow(window) && ::IsWindowVisible(window);
              zoom_after = ItemText(display, CPDF_DlgPrefPageDisplay::kZoomCombo);
              plat::test::PressButton(IDCANCEL)(s, window);
            }));
  EXPECT_TRUE(open_after_ok);
  EXPECT_EQ(zoom_after, u"125%");
  EXPECT_EQ(preferences.bMultiInstance, 0);
  EXPECT_EQ(preferences.bDispGrid, 0);
  EXPECT_EQ(preferences.nZoomToMode, 1);
  EXPECT_EQ(Text(preferences.nPreferItem), u"");
  EXPECT_EQ(store.CountValues(u"Preferences\\Documents"), 0);
}

TEST_F(PreferencesTest, TheZoomEntryGivesItsModeAndFactor) {
  const struct {
    const char16_t* text;
    int32_t mode;
    double factor;
  } cases[] = {{u"Fit Width", 4, 1.25},
               {u"fit visible", 7, 1.25},
               {u"150%", 1, 1.5},
               {u"Actual Size", 2, 1.25},
               {u"80", 1, 0.8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<const char*>(CKL_WideString(c.text).UTF8Encode()));
    preferences.nZoomToMode = 3;
    preferences.dbDefScale = 1.25;
    EXPECT_EQ(IDOK, Run([&](UiSession& s, CPDF_DlgPreferences& dialog, HWND window) {
                plat::test::SetItemText(CPDF_DlgPrefPageDisplay::kZoomCombo, c.text)(
                    s, Page(dialog, CPDF_DlgPreferences::kPageDisplay));
                plat::test::PressButton(IDOK)(s, window);
              }));
    EXPECT_EQ(preferences.nZoomToMode, c.mode);
    EXPECT_DOUBLE_EQ(preferences.dbDefScale, c.factor);
  }
}

TEST_F(PreferencesTest, EnterInsideAPagePressesOkAndEscapeCancels) {
  // A check box, and an integer edit (a multi-line edit underneath).
  const struct {
    CPDF_DlgPreferences::BuiltinPage page;
    const char16_t* name;
    int control;
  } places[] = {{CPDF_DlgPreferences::kDocuments, u"Documents", 1376},
                {CPDF_DlgPreferences::kGeneral, u"General", CPDF_DlgPrefGeneral::kTabWidth}};
  for (const auto& place : places) {
    for (UINT key : {VK_RETURN, VK_ESCAPE}) {
      SCOPED_TRACE(testing::Message() << place.control << " " << key);
      const INT_PTR result = Run([&](UiSession& s, CPDF_DlgPreferences& dialog, HWND window) {
        Pick(s, window, place.name);
        ::SetFocus(::GetDlgItem(Page(dialog, place.page), place.control));
        s.Key(key);
        s.RunUntilIdle();
        if (::IsWindow(window)) ::EndDialog(window, 99);
      });
      EXPECT_EQ(result, key == VK_RETURN ? IDOK : IDCANCEL);
    }
  }
}

TEST_F(PreferencesTest, TheTableTakesTwentyThreePagesAndRefusesMore) {
  int32_t added = 0, refused = 0;
  std::vector<HWND> extra;
  Run([&](UiSession&, CPDF_DlgPreferences& dialog, HWND window) {
    EXPECT_EQ(dialog.AddPage(nullptr, CKL_WideString(u"none")), 0);
    while (dialog.GetPageCount() < CPDF_DlgPreferences::kMaxPages) {
      HWND page = ::CreateWindowExW(0, u"STATIC", u"", WS_CHILD, 0, 0, 10, 10, window, nullptr,
                                    nullptr, nullptr);
      extra.push_back(page);
      added += dialog.AddPage(page, CKL_WideString(u"Module"));
    }
    refused = dialog.AddPage(extra.front(), CKL_WideString(u"One too many"));
    ::EndDialog(window, IDCANCEL);
  });
  EXPECT_EQ(added, CPDF_DlgPreferences::kMaxPages - 11);
  EXPECT_EQ(refused, 0);
}

TEST_F(PreferencesTest, TheSelectedRowIsBlueWithTheFocusAndGreyAfterIt) {
  COLORREF focused = 0, unfocused = 0;
  Run([&](UiSession& s, CPDF_DlgPreferences& dialog, HWND window) {
    HWND list = ::GetDlgItem(window, CPDF_DlgPreferences::kPageList);
    ::SetFocus(list);
    s.RunUntilIdle();
    focused = s.Pixel(list, {60, 3});
    ::SetFocus(::GetDlgItem(Page(dialog, CPDF_DlgPreferences::kDocuments), 1376));
    s.RunUntilIdle();
    unfocused = s.Pixel(list, {60, 3});
    ::EndDialog(window, IDCANCEL);
  });
  EXPECT_EQ(focused, CReader_PrefListBox::kFocusedSelection);
  EXPECT_EQ(unfocused, CReader_PrefListBox::kUnfocusedSelection);
}

TEST_F(PreferencesTest, ThePageListIgnoresLeftAndRightAndMovesWithDown) {
  std::vector<int> selected;
  Run([&](UiSession& s, CPDF_DlgPreferences&, HWND window) {
    ::SetFocus(::GetDlgItem(window, CPDF_DlgPreferences::kPageList));
    for (UINT key : {VK_RIGHT, VK_LEFT, VK_DOWN}) {
      s.Key(key);
      s.RunUntilIdle();
      selected.push_back(Selected(window));
    }
    ::EndDialog(window, IDCANCEL);
  });
  EXPECT_EQ(selected, (std::vector<int>{0, 0, 1}));
}

// Typed values outside an edit's range keep the earlier value; the
// unticked facing box stores 2.
TEST_F(PreferencesTest, PageRulesOfTheEditsAndBoxes) {
  preferences.nSnapShotDpi = 96;
  preferences.nRecentlyUseListSize = 4;
  preferences.bCustomFacing = 1;
  preferences.nFacingCount = 3;
  preferences.nMsaaMode = 2;
  preferences.nMsaaPageCount = 50;
  bool count_enabled_after = true;
  EXPECT_EQ(IDOK, Run([&](UiSession& s, CPDF_DlgPreferences& dialog, HWND window) {
              HWND general = Page(dialog, CPDF_DlgPreferences::kGeneral);
              plat::test::SetItemText(CPDF_DlgPrefGeneral::kSnapshotDpi, u"2000")(s, general);
              HWND history = Page(dialog, CPDF_DlgPreferences::kHistory);
              plat::test::SetItemText(CPDF_DlgPrefHistory::kRecentSize, u"15")(s, history);
              HWND display = Page(dialog, CPDF_DlgPreferences::kPageDisplay);
              plat::test::CheckButton(CPDF_DlgPrefPageDisplay::kCustomFacing, BST_UNCHECKED)(
                  s, display);
              HWND reading = Page(dialog, CPDF_DlgPreferences::kReading);
              // "Read the entire document" is the second item.
              ::SendDlgItemMessageW(reading, CPDF_DlgPrefReading::kModeCombo, CB_SETCURSEL, 1, 0);
              ::SendMessageW(
                  reading, WM_COMMAND, MAKEWPARAM(CPDF_DlgPrefReading::kModeCombo, CBN_SELCHANGE),
                  reinterpret_cast<LPARAM>(::GetDlgItem(reading, CPDF_DlgPrefReading::kModeCombo)));
              count_enabled_after =
                  ::IsWindowEnabled(::GetDlgItem(reading, CPDF_DlgPrefReading::kPageCount));
              plat::test::PressButton(IDOK)(s, window);
            }));
  EXPECT_EQ(preferences.nSnapShotDpi, 96);
  EXPECT_EQ(preferences.nRecentlyUseListSize, 4);
  EXPECT_EQ(preferences.bCustomFacing, 0);
  EXPECT_EQ(preferences.nFacingCount, 2);
  EXPECT_FALSE(count_enabled_after);
  EXPECT_EQ(preferences.nMsaaMode, 0);
  EXPECT_EQ(preferences.nMsaaPageCount, 50);
}

// Regression: a page count past 2147483647 was stored negative, so that
// every document counted as a large one.
TEST_F(PreferencesTest, ReadingPageCountPastThirtyTwoBitsIsHeldAtTheLargest) {
  const struct {
    const char16_t* typed;
    int32_t stored;
  } cases[] = {{u"3000000000", INT32_MAX},
               {u"4294967295", INT32_MAX},
               {u"2147483647", INT32_MAX},
               {u"120", 120},
               {u"99999999999999999999", 50},  // no number: the earlier count stays
               {u"", 50}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed, c.typed + std::char_traits<char16_t>::length(c.typed)));
    preferences.nMsaaMode = 2;
    preferences.nMsaaPageCount = 50;
    EXPECT_EQ(IDOK, Run([&](UiSession& s, CPDF_DlgPreferences& dialog, HWND window) {
                HWND reading = Page(dialog, CPDF_DlgPreferences::kReading);
                plat::test::SetItemText(CPDF_DlgPrefReading::kPageCount, c.typed)(s, reading);
                plat::test::PressButton(IDOK)(s, window);
              }));
    EXPECT_EQ(preferences.nMsaaPageCount, c.stored);
  }
}

// The integer edits step with their arrows inside the range and give way
// to the last value inside it when typing leaves it.
TEST_F(PreferencesTest, IntegerEditsStepWithTheirArrowsAndKeepTheirRange) {
  preferences.nRecentlyUseListSize = 9;
  preferences.nSaveMaxSize = 1;
  preferences.bUseHistoryOpening = 1;
  EXPECT_EQ(IDOK, Run([&](UiSession& s, CPDF_DlgPreferences& dialog, HWND window) {
              HWND history = Page(dialog, CPDF_DlgPreferences::kHistory);
              HWND recent = ::GetDlgItem(history, CPDF_DlgPrefHistory::kRecentSize);
              HWND saved = ::GetDlgItem(history, 1331);
              // Up twice from 9 stops at the top, 10; down twice from 1
              // stops at 0.
              for (int i = 0; i < 2; ++i) {
                ::SendMessageW(recent, WM_VSCROLL, SB_LINEUP, 0);
                ::SendMessageW(saved, WM_VSCROLL, SB_LINEDOWN, 0);
              }
              HWND general = Page(dialog, CPDF_DlgPreferences::kGeneral);
              Pick(s, window, u"General");
              HWND tab = ::GetDlgItem(general, CPDF_DlgPrefGeneral::kTabWidth);
              ::SetFocus(tab);
              ::SendMessageW(tab, EM_SETSEL, 0, -1);
              s.Type(u"2049");  // 2, 20, 204 fit; 2049 is past 360
              s.RunUntilIdle();
              plat::test::PressButton(IDOK)(s, window);
            }));
  EXPECT_EQ(preferences.nRecentlyUseListSize, 10);
  EXPECT_EQ(preferences.nSaveMaxSize, 0);
  EXPECT_EQ(preferences.nTabMaxWidth, 204);
}

TEST_F(PreferencesTest, TheUnitRadioIsStoredOnlyByOk) {
  preferences.nUnit = 1;
  for (int button : {IDCANCEL, IDOK}) {
    SCOPED_TRACE(button);
    Run([&](UiSession& s, CPDF_DlgPreferences& dialog, HWND window) {
      HWND documents = Page(dialog, CPDF_DlgPreferences::kDocuments);
      plat::test::PressButton(CPDF_DlgPrefDocuments::kPicas)(s, documents);
      plat::test::PressButton(button)(s, window);
    });
    EXPECT_EQ(preferences.nUnit, button == IDOK ? 3 : 1);
  }
}

// Records what the File Associations page asks of the frame.
struct AssociationHost : IPDF_PreferencesHost {
  bool BothPolicyModesSet() override { return both_policies; }
  int32_t DefaultReaderPolicyMode() override { return reader_policy; }
  int32_t EmbedReaderPolicyMode() override { return embed_policy; }
  bool IsBrowserDisplayOn() override { return browser; }
  bool IsDefaultReader() override { return is_default; }
  void RegisterAsDefault() override { calls.push_back("register"); }
  void RestoreAssociations() override { calls.push_back("restore"); }
  void RunElevated(const CKL_WideString& parameters) override {
    const CKL_ByteString text = parameters.UTF8Encode();
    calls.push_back(static_cast<const char*>(text));
  }
  void SwitchLanguage(uint16_t id) override {
    languages.push_back("language " + std::to_string(id));
  }
  bool both_policies = false, browser = false, is_default = false;
  int32_t reader_policy = -1, embed_policy = -1;
  std::vector<std::string> calls;
  std::vector<std::string> languages;
};

TEST_F(PreferencesTest, BothPolicyModesLeaveOutTheFileAssociationsPage) {
  AssociationHost host;
  host.both_policies = true;
  std::vector<std::u16string> texts;
  Run(
      [&](UiSession&, CPDF_DlgPreferences& dialog, HWND window) {
        texts = ListTexts(::GetDlgItem(window, CPDF_DlgPreferences::kPageList));
        EXPECT_EQ(dialog.GetBuiltinPage(CPDF_DlgPreferences::kFileAssociation), nullptr);
        ::EndDialog(window, IDCANCEL);
      },
      &host);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), u"File Associations"), 0);
  EXPECT_EQ(texts.size(), 10u);
}

TEST_F(PreferencesTest, FileAssociationsRunsTheBrowserSwitchOnlyWhenItChanged) {
  const struct {
    bool browser;
    std::vector<int> clicks;
    std::vector<std::string> calls;
  } cases[] = {
      {false, {}, {}},
      {false, {1349, 1349}, {}},
      {false, {1349}, {"-displayinbrowser"}},
      {true, {1349}, {"-undisplayinbrowser"}},
      {false, {1421, 1484}, {"register", "restore"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clicks.size());
    AssociationHost host;
    host.browser = c.browser;
    preferences.nPreferItem = u"File Associations";
    preferences.bCheckRegister = 1;
    EXPECT_EQ(IDOK, Run(
                        [&](UiSession& s, CPDF_DlgPreferences& dialog, HWND window) {
                          HWND page = Page(dialog, CPDF_DlgPreferences::kFileAssociation);
                          EXPECT_EQ(::IsDlgButtonChecked(page, 1349) == BST_CHECKED, c.browser);
                          for (int id : c.clicks) plat::test::PressButton(id)(s, page);
                          plat::test::CheckButton(1485, BST_UNCHECKED)(s, page);
                          plat::test::PressButton(IDOK)(s, window);
                        },
                        &host));
    EXPECT_EQ(host.calls, c.calls);
    EXPECT_EQ(preferences.bCheckRegister, 0);
  }
}

TEST_F(PreferencesTest, FileAssociationsTellsTheDefaultReaderAndRegistersNothing) {
  AssociationHost host;
  host.is_default = true;
  preferences.nPreferItem = u"File Associations";
  plat::test::AnswerMessageBox(ui, {u"#32770"}, IDOK);
  Run(
      [&](UiSession& s, CPDF_DlgPreferences& dialog, HWND window) {
        plat::test::PressButton(CPDF_DlgPrefFileAssociation::kMakeDefault)(
            s, Page(dialog, CPDF_DlgPreferences::kFileAssociation));
        s.RunUntilIdle();
        ::EndDialog(window, IDCANCEL);
      },
      &host);
  EXPECT_TRUE(host.calls.empty());
  const auto boxes = plat::test::MessageBoxes(ui);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(plat::test::MessageBoxText(boxes[0]).find("default"), std::string::npos);
}

TEST_F(PreferencesTest, TheEmbedPolicyHidesTheBrowserBoxAndTheRestoreControls) {
  AssociationHost host;
  host.embed_policy = 1;
  preferences.nPreferItem = u"File Associations";
  Run(
      [&](UiSession&, CPDF_DlgPreferences& dialog, HWND window) {
        HWND page = Page(dialog, CPDF_DlgPreferences::kFileAssociation);
        for (int id : {1349, 1483, 1484}) EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(page, id)));
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(page, 1485)));
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(page, 1421)));
        RECT box{}, button{};
        ::GetWindowRect(::GetDlgItem(page, 1349), &box);
        ::GetWindowRect(::GetDlgItem(page, 1421), &button);
        EXPECT_EQ(box.left, button.left);
        EXPECT_EQ(box.top, button.top);
        ::EndDialog(window, IDCANCEL);
      },
      &host);
}

TEST_F(PreferencesTest, LanguagesListsTheTableAndSwitchesOnEveryOk) {
  const struct {
    int32_t choose;
    int click;  // a radio button, or 0
    int row;    // a row to select, or -1
    std::string call;
    int32_t stored;
  } cases[] = {
      {0, 0, -1, "language 49001", 0},  // unchanged, switched all the same
      {1, CPDF_DlgPrefLanguages::kDefaultLanguage, -1, "language 49001", 0},
      {0, CPDF_DlgPrefLanguages::kCustomLanguage, 0, "", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.click);
    AssociationHost host;
    preferences.nChooseLan = c.choose;
    preferences.nPreferItem = u"Languages";
    int rows = 0, selected_row = -1;
    bool list_enabled = false;
    LPARAM first_id = 0;
    EXPECT_EQ(IDOK, Run(
                        [&](UiSession& s, CPDF_DlgPreferences& dialog, HWND window) {
                          HWND page = Page(dialog, CPDF_DlgPreferences::kLanguages);
                          HWND list = ::GetDlgItem(page, CPDF_DlgPrefLanguages::kList);
                          rows = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
                          selected_row = static_cast<int>(::SendMessageW(
                              list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
                          list_enabled = ::IsWindowEnabled(list) != 0;
                          if (c.click) plat::test::PressButton(c.click)(s, page);
                          if (c.row >= 0) {
                            LVITEMW item{};
                            item.state = item.stateMask = LVIS_SELECTED;
                            ::SendMessageW(list, LVM_SETITEMSTATE, c.row,
                                           reinterpret_cast<LPARAM>(&item));
                            LVITEMW read{};
                            read.mask = LVIF_PARAM;
                            read.iItem = c.row;
                            ::SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read));
                            first_id = read.lParam;
                          }
                          plat::test::PressButton(IDOK)(s, window);
                        },
                        &host));
    EXPECT_EQ(rows, Reader_GetLanguageCount());
    EXPECT_GE(selected_row, 0) << "the built-in language shows as the English row";
    EXPECT_EQ(list_enabled, c.choose != 0);
    const std::string call = c.call.empty() ? "language " + std::to_string(first_id) : c.call;
    EXPECT_EQ(host.languages, std::vector<std::string>{call});
    EXPECT_EQ(preferences.nChooseLan, c.stored);
  }
}

// A 16 x 16 PNG of red 200, green 100, blue 50 at alpha 128, made by
//   raw = b''.join(b'\0' + bytes([200, 100, 50, 128]) * 16 for _ in range(16))
//   b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', pack('>IIBBBBB', 16, 16, 8, 6, 0, 0, 0))
//     + chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b'')
// with chunk(t, d) = pack('>I', len(d)) + t + d + pack('>I', zlib.crc32(t + d)).
constexpr KL_BYTE kHalfCoveredPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
    0x44, 0x52, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x10, 0x08, 0x06, 0x00, 0x00,
    0x00, 0x1f, 0xf3, 0xff, 0x61, 0x00, 0x00, 0x00, 0x19, 0x49, 0x44, 0x41, 0x54, 0x78,
    0x9c, 0x63, 0x38, 0x91, 0x62, 0xd4, 0x40, 0x09, 0x66, 0x18, 0x35, 0x60, 0xd4, 0x80,
    0x51, 0x03, 0x86, 0x8b, 0x01, 0x00, 0xb1, 0xf5, 0xde, 0x10, 0xfe, 0xa4, 0x85, 0xf0,
    0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
};

// A picture package holding the language picture alone.
class LanguagePicturePack : public IReader_ImagePackage {
 public:
  void* FindEntry(KL_UINT32 id, KL_UINT32) override {
    return id == CPDF_DlgPrefLanguages::kPicture ? const_cast<KL_BYTE*>(kHalfCoveredPng) : nullptr;
  }
  KL_UINT32 GetEntrySize(void*) override { return sizeof kHalfCoveredPng; }
  const void* LoadEntry(void*) override { return kHalfCoveredPng; }
  void FreeEntry(void*) override {}
};

// The pixel at the centre of image index of the list, as the list keeps it
// (premultiplied blue, green, red, alpha).
uint32_t ImagePixel(HIMAGELIST images, int index) {
  IMAGEINFO info{};
  if (!ImageList_GetImageInfo(images, index, &info)) return 0;
  DIBSECTION section{};
  if (::GetObjectW(info.hbmImage, sizeof section, &section) != static_cast<int>(sizeof section))
    return 0;
  const auto* bits = static_cast<const KL_BYTE*>(section.dsBm.bmBits);
  const int x = info.rcImage.left + 8, y = info.rcImage.top + 8;
  uint32_t pixel = 0;
  std::memcpy(&pixel, bits + y * section.dsBm.bmWidthBytes + x * 4, 4);
  return pixel;
}

TEST_F(PreferencesTest, LanguagesRowsShowThePictureInColourOnlyOnTheCurrentLanguage) {
  LanguagePicturePack pack;
  Reader_SetPictureResourcePackage(&pack);
  preferences.nPreferItem = u"Languages";
  int rows = 0, selected = -1, pictures = 0;
  std::vector<int> indexes;
  std::vector<uint32_t> pixels;
  Run([&](UiSession&, CPDF_DlgPreferences& dialog, HWND window) {
    HWND list =
        ::GetDlgItem(Page(dialog, CPDF_DlgPreferences::kLanguages), CPDF_DlgPrefLanguages::kList);
    rows = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    selected = static_cast<int>(
        ::SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    auto images =
        reinterpret_cast<HIMAGELIST>(::SendMessageW(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0));
    pictures = images ? ImageList_GetImageCount(images) : 0;
    for (int row = 0; row < rows; ++row) {
      LVITEMW item{};
      item.mask = LVIF_IMAGE;
      item.iItem = row;
      ::SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
      indexes.push_back(item.iImage);
      pixels.push_back(images ? ImagePixel(images, item.iImage) : 0);
    }
    ::EndDialog(window, IDCANCEL);
  });
  Reader_SetPictureResourcePackage(nullptr);
  ASSERT_EQ(rows, Reader_GetLanguageCount());
  ASSERT_GE(selected, 0);
  EXPECT_EQ(pictures, rows) << "every row has its own copy";
  std::vector<int> distinct(indexes);
  std::sort(distinct.begin(), distinct.end());
  EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end());
  // The current row's colour times its coverage; the others' lightness
  // (200 + 50) / 2 raised by 1.3 to 162, times the coverage: 81.
  for (int row = 0; row < rows; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(pixels[row], row == selected ? 0x80643219u : 0x80515151u);
  }
}

}  // namespace

}  // namespace preferences_test
