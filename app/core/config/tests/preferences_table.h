// The preference values as the preference groups define them: section,
// value name, the text a first run saves (the default) and a changed text
// for the round-trip tests. Sections and values stand in the order a save
// writes them (Documents in its own order). Trust Manager is apart: a save
// of all groups leaves it out.
#ifndef APP_CORE_CONFIG_TESTS_PREFERENCES_TABLE_H_
#define APP_CORE_CONFIG_TESTS_PREFERENCES_TABLE_H_

namespace config_test {

struct PrefRow {
  const char* section;  // below Software\Tanvik\Pagory
  const char* name;
  const char* default_text;
  const char* changed_text;
};

inline constexpr PrefRow kPreferenceRows[] = {
    {"Preferences\\General", "bFixedSnapShotDpi", "0", "1"},
    {"Preferences\\General", "nSnapShotDpi", "72", "300"},
    {"Preferences\\General", "bPrintUseGraphics", "0", "1"},
    {"Preferences\\General", "bIsCheckTextLink", "1", "0"},
    {"Preferences\\General", "bShowStartPage", "0", "1"},
    {"Preferences\\General", "bMenuExclusiveRow", "1", "0"},
    {"Preferences\\General", "bHandToolSelect", "1", "0"},
    {"Preferences\\General", "bAutoHideStauts", "0", "1"},
    {"Preferences\\General", "nGetWord", "0", "1"},
    {"Preferences\\General", "bShowTabCloseBtn", "0", "1"},
    {"Preferences\\General", "nTabMaxWidth", "150", "220"},
    {"Preferences\\General", "nMinMode", "0", "1"},
    {"Preferences\\General", "bCertifiePlugins", "1", "0"},
    {"Preferences\\General", "CurrentTool", "Hand", "Select Text"},
    {"Preferences\\Display", "bDispGrid", "0", "1"},
    {"Preferences\\Display", "bLogicalPage", "1", "0"},
    {"Preferences\\Display", "bActionChangeZoom", "0", "1"},
    {"Preferences\\Display", "bUseClearType", "0", "1"},
    {"Preferences\\Display", "dbDefScale", "1.000000", "2.750000"},
    {"Preferences\\Display", "nMarginSize", "8", "12"},
    {"Preferences\\Display", "bCustomMargin", "0", "1"},
    {"Preferences\\Display", "nFacingCount", "2", "3"},
    {"Preferences\\Display", "bCustomFacing", "0", "1"},
    {"Preferences\\Display", "nShowMode", "1", "3"},
    {"Preferences\\Display", "nZoomToMode", "3", "4"},
    {"Preferences\\History\\Options", "bUseHistoryOpening", "0", "1"},
    {"Preferences\\History\\Options", "bLastSession", "0", "1"},
    {"Preferences\\History\\Options", "nSaveMaxSize", "200", "50"},
    {"Preferences\\History\\Options", "nRecentlyUseListSize", "4", "9"},
    {"Preferences\\Readering", "nMsaaMode", "2", "1"},
    {"Preferences\\Readering", "nMsaaPageCount", "50", "75"},
    {"Preferences\\Documents", "bMultiInstance", "0", "1"},
    {"Preferences\\Documents", "bPromptCloseTabs", "1", "0"},
    {"Preferences\\Documents", "bPromptClose", "1", "0"},
    {"Preferences\\Documents", "clrDocFore", "0", "-16777216"},
    {"Preferences\\Documents", "clrDocBack", "16777215", "305419896"},
    {"Preferences\\Documents", "bReplaceColor", "0", "1"},
    {"Preferences\\Documents", "bTwoColor", "1", "0"},
    {"Preferences\\Documents", "bCustomColor", "0", "1"},
    {"Preferences\\Documents", "nUnit", "1", "3"},
    {"Preferences\\Documents", "bAlertFullScreen", "1", "0"},
    {"Preferences\\Documents", "AllowHideControls", "1", "0"},
    {"Preferences\\Documents", "nOpenFileMode", "0", "2"},
    {"Preferences\\Documents", "bReadmodeInBrowser", "0", "1"},
    {"Preferences\\Internet", "bHideQuickSearchBar", "1", "0"},
    {"Preferences\\Internet", "bDisabledQuickSearch", "1", "0"},
    {"Preferences\\FullScreen", "clrFulScreenBackColor", "0", "8421504"},
    {"Preferences\\FullScreen", "bFulScreenShowBookmark", "0", "1"},
    {"Preferences\\FullScreen", "bFulScreenShowScrollbar", "0", "1"},
    {"Preferences\\FullScreen", "bFulScreenShowStatusBar", "0", "1"},
    {"Preferences\\FullScreen", "bFulScreenShowTabBar", "0", "1"},
    {"Preferences\\FullScreen", "bFulScreenShowMenuBar", "0", "1"},
    {"Preferences\\FullScreen", "bFulScreenShowExitBtn", "0", "1"},
    {"Preferences\\FullScreen", "bFulScreenSinglePageMode", "1", "0"},
    {"Preferences\\FullScreen", "bFulScreenShowHandDown", "1", "0"},
    {"Preferences\\FullScreen", "bFulScreenIgnoreTrans", "0", "1"},
    {"Preferences\\FullScreen", "bFulScreenNavCtrlDi", "0", "1"},
    {"Preferences\\FullScreen", "TransType", "", "Wipe"},
    {"Preferences\\FullScreen", "TransDi", "", "90"},
    {"Preferences\\FullScreen", "TransDiOpp", "", "270"},
    {"Preferences\\Languages", "nChooseLan", "0", "49005"},
    {"Preferences\\TextView", "nTextSaveMode", "0", "1"},
    {"Preferences\\TextView\\TextWidthInfo", "nTextWidth", "78", "120"},
    {"Preferences\\TextView\\TextWidthInfo", "bTextKeepColumn", "1", "0"},
    {"Preferences\\TextView\\TextWidthInfo", "bTextAutoRotate", "1", "0"},
    {"Preferences\\TextView\\TextWidthInfo", "bTextAutoWidth", "1", "0"},
    {"Preferences\\TextView\\FindInfo", "bTextAutoWidth", "0", "1"},
    {"Preferences\\TextView\\FindInfo", "bMatchWholeWord", "0", "1"},
    {"Preferences\\TextView\\FindInfo", "bSearchDown", "1", "0"},
    {"Preferences\\TextView\\ReplaceInfo", "bTextAutoWidth", "0", "1"},
    {"Preferences\\TextView\\ReplaceInfo", "bMatchWholeWord", "0", "1"},
    {"Preferences\\TextView\\ReplaceInfo", "bSearchDown", "1", "0"},
    {"Preferences\\Others", "bEnableJS", "1", "0"},
    {"Preferences\\Others", "nPreferItem", "", "Page Display"},
    {"Preferences\\Others", "nAdvertiseId", "0", "17"},
    {"Preferences\\Others", "bShowAD", "0", "1"},
    {"Preferences\\Others", "nFileSaveType", "0", "2"},
    {"Preferences\\Others", "csFileSavePLGEXT", "", ".docx"},
    {"Preferences\\Others", "nFileSaveWhat", "0", "1"},
    {"Preferences\\Others", "bCheckRegister", "0", "1"},
    {"Preferences\\Others", "csInitialOpenDir", "", "/home/reader/Documents/"},
    {"Preferences\\Others", "bSeparateMenubar", "1", "0"},
    {"Preferences\\Others", "bShowXFAWarn", "1", "0"},
    {"Preferences\\Others", "bShowWelcomeDlg", "0", "1"},
};

}  // namespace config_test

#endif  // APP_CORE_CONFIG_TESTS_PREFERENCES_TABLE_H_
