// The user's preferences: one process-wide record that every part of the
// program reads directly, loaded once at start-up from the registry groups
// under "Preferences\..." and written back group by group.
//
// Every value is stored as registry text: integers and booleans as decimal
// text, colours as the signed decimal text of the COLORREF, the default zoom
// as "%lf" text (a point, whatever the process locale). A missing or empty
// value keeps the default; text that is not a number reads as 0. Saving a
// group deletes its section first, so values the program does not know are
// dropped from it.
#ifndef APP_CORE_CONFIG_CREADER_PREFERENCES_H_
#define APP_CORE_CONFIG_CREADER_PREFERENCES_H_

#include <cstdint>

#include <vector>

#include "app/core/config/creader_session.h"
#include "base/ckl_objectarray.h"
#include "base/ckl_widestring.h"

class CReader_SettingsStore;
class CReader_ProfStore;

// The text viewer's Find or Replace options; only the three flags are
// stored.
struct CReader_TextSearchOptions {
  int32_t bMatchCase = 0;  // stored as "bTextAutoWidth"
  int32_t bMatchWholeWord = 0;
  int32_t bSearchDown = 1;
  CKL_WideStringArray history;  // earlier search texts
  CKL_WideString find_text;
  CKL_WideString replace_text;
};

class CReader_Preferences {
 public:
  CReader_Preferences() = default;
  CReader_Preferences(const CReader_Preferences&) = delete;
  CReader_Preferences& operator=(const CReader_Preferences&) = delete;

  // Every group: General, Display, History, Reading, Documents, Internet,
  // Full Screen, Languages, Trust Manager, Text View, Others. switches may
  // be null (no policy overrides).
  void Load(CReader_SettingsStore* store, CReader_ProfStore* switches);
  // Every group but Trust Manager, in the same order.
  void Save(CReader_SettingsStore* store);

  void LoadGeneral(CReader_SettingsStore* store);
  void SaveGeneral(CReader_SettingsStore* store);
  void LoadDisplay(CReader_SettingsStore* store);
  void SaveDisplay(CReader_SettingsStore* store);
  // With the last session ("Preferences\History\LastSession"): read only
  // when bLastSession is set; every save writes the held list, or deletes
  // the section when none is held, and then frees the list.
  void LoadHistory(CReader_SettingsStore* store);
  void SaveHistory(CReader_SettingsStore* store);
  void LoadLastSession(CReader_SettingsStore* store);
  void SaveLastSession(CReader_SettingsStore* store);
  void LoadReading(CReader_SettingsStore* store);
  void SaveReading(CReader_SettingsStore* store);
  void LoadDocuments(CReader_SettingsStore* store);
  void SaveDocuments(CReader_SettingsStore* store);
  void LoadInternet(CReader_SettingsStore* store);
  void SaveInternet(CReader_SettingsStore* store);
  void LoadFullScreen(CReader_SettingsStore* store);
  void SaveFullScreen(CReader_SettingsStore* store);
  void LoadLanguages(CReader_SettingsStore* store);
  void SaveLanguages(CReader_SettingsStore* store);
  void LoadTrustManager(CReader_SettingsStore* store, CReader_ProfStore* switches);
  // Written only by the preferences dialog.
  void SaveTrustManager(CReader_SettingsStore* store);
  void LoadTextView(CReader_SettingsStore* store);
  void SaveTextView(CReader_SettingsStore* store);
  void LoadOthers(CReader_SettingsStore* store, CReader_ProfStore* switches);
  void SaveOthers(CReader_SettingsStore* store);

  // General ("Preferences\General").
  int32_t bFixedSnapShotDpi = 0;
  int32_t nSnapShotDpi = 72;
  int32_t bPrintUseGraphics = 0;
  int32_t bIsCheckTextLink = 1;
  int32_t bShowStartPage = 0;
  int32_t bMenuExclusiveRow = 1;
  int32_t bHandToolSelect = 1;
  int32_t bAutoHideStauts = 0;
  int32_t nGetWord = 0;
  int32_t bShowTabCloseBtn = 0;
  int32_t nTabMaxWidth = 150;
  int32_t nMinMode = 0;
  // Whether only certified plug-ins load.
  int32_t bCertifiePlugins = 1;
  // Kept as loaded while no tool hook answers (reader_config_hooks.h).
  CKL_WideString CurrentTool = u"Hand";

  // Display ("Preferences\Display").
  int32_t bDispGrid = 0;
  int32_t bLogicalPage = 1;
  int32_t bActionChangeZoom = 0;
  int32_t bUseClearType = 0;
  double dbDefScale = 1.0;
  int32_t nMarginSize = 8;
  int32_t bCustomMargin = 0;
  int32_t nFacingCount = 2;
  int32_t bCustomFacing = 0;
  int32_t nShowMode = 1;
  int32_t nZoomToMode = 3;

  // History ("Preferences\History\Options").
  int32_t bUseHistoryOpening = 0;
  int32_t bLastSession = 0;
  int32_t nSaveMaxSize = 200;
  int32_t nRecentlyUseListSize = 4;
  // The last session: held from the load to the restore at start-up, and
  // from the main frame's close to the next save.
  std::vector<CReader_SessionEntry> SessionEntries;
  // The path of the document that was active.
  CKL_WideString Active;

  // Reading ("Preferences\Readering").
  int32_t nMsaaMode = 2;
  int32_t nMsaaPageCount = 50;

  // Documents ("Preferences\Documents").
  int32_t bMultiInstance = 0;
  int32_t bPromptCloseTabs = 1;
  int32_t bPromptClose = 1;
  int32_t bAlertFullScreen = 1;
  int32_t AllowHideControls = 1;
  uint32_t clrDocFore = 0;
  uint32_t clrDocBack = 0xFFFFFF;
  int32_t bReplaceColor = 0;
  int32_t bTwoColor = 1;
  int32_t bCustomColor = 0;
  // Without a stored value: 2 under a translated language other than
  // 49037, else 1.
  int32_t nUnit = 1;
  int32_t nOpenFileMode = 0;
  int32_t bReadmodeInBrowser = 0;

  // Internet ("Preferences\Internet").
  int32_t bHideQuickSearchBar = 1;
  int32_t bDisabledQuickSearch = 1;

  // Full Screen ("Preferences\FullScreen").
  uint32_t clrFulScreenBackColor = 0;
  int32_t bFulScreenShowBookmark = 0;
  int32_t bFulScreenShowScrollbar = 0;
  int32_t bFulScreenShowStatusBar = 0;
  int32_t bFulScreenShowTabBar = 0;
  int32_t bFulScreenShowMenuBar = 0;
  int32_t bFulScreenShowExitBtn = 0;
  int32_t bFulScreenSinglePageMode = 1;
  int32_t bFulScreenShowHandDown = 1;
  int32_t bFulScreenIgnoreTrans = 0;
  int32_t bFulScreenNavCtrlDi = 0;
  CKL_WideString TransType;
  CKL_WideString TransDi;
  CKL_WideString TransDiOpp;

  // Languages ("Preferences\Languages").
  int32_t nChooseLan = 0;

  // Trust Manager ("Preferences\Trust Manager").
  int32_t bSafeMode = 1;

  // Text View ("Preferences\TextView" and its sub-sections).
  int32_t nTextSaveMode = 0;
  int32_t nTextWidth = 78;
  int32_t bTextKeepColumn = 1;
  int32_t bTextAutoRotate = 1;
  int32_t bTextAutoWidth = 1;
  CReader_TextSearchOptions FindInfo;
  CReader_TextSearchOptions ReplaceInfo;

  // Others ("Preferences\Others").
  int32_t bEnableJS = 1;
  CKL_WideString nPreferItem;
  int32_t nAdvertiseId = 0;
  int32_t bShowAD = 0;
  int32_t nFileSaveType = 0;
  CKL_WideString csFileSavePLGEXT;
  int32_t nFileSaveWhat = 0;
  int32_t bCheckRegister = 0;
  CKL_WideString csInitialOpenDir;
  int32_t bSeparateMenubar = 1;
  int32_t bShowXFAWarn = 1;
  int32_t bShowWelcomeDlg = 0;
};

// Borrowed: the process's one record, made with the defaults on first use
// and living until the process ends.
CReader_Preferences& Reader_GetPreferences();

// Sets csInitialOpenDir to the path up to and including its last "\" (or
// "/"); whether that is not empty. The main frame's open commands call it
// for every file they open.
bool Reader_RememberOpenFolder(CReader_Preferences* preferences, const char16_t* path);

// When GetLastError is not 0: its system message in a message box with the
// information icon (through the hook of reader_config_hooks.h when one is
// installed).
void Reader_ShowLastError();

// The text forms of preference values, independent of the process locale.
int32_t Reader_PrefTextToInt(const char16_t* text);     // wtoi
uint32_t Reader_PrefTextToColor(const char16_t* text);  // wtol
double Reader_PrefTextToDouble(const char16_t* text);   // atof
CKL_WideString Reader_PrefDoubleToText(double value);   // "%lf"

#endif  // APP_CORE_CONFIG_CREADER_PREFERENCES_H_
