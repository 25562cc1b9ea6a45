#include "app/core/config/creader_preferences.h"

#include <charconv>
#include <climits>
#include <vector>

#include "app/core/config/creader_profstore.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/core/config/reader_config_hooks.h"
#include "app/core/config/reader_language.h"
#include "platform/system/win_kernel.h"

namespace preferences_detail {

using P = CReader_Preferences;

constexpr KL_UINT16 kHongKongLanguage = 49037;

bool IsBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// The leading decimal number, saturated to 32 bits as the C library's
// conversions of a 32-bit long do.
int64_t LeadingNumber(const char16_t* text) {
  if (!text) return 0;
  while (IsBlank(*text)) ++text;
  bool negative = false;
  if (*text == u'-' || *text == u'+') negative = *text++ == u'-';
  int64_t value = 0;
  for (; *text >= u'0' && *text <= u'9'; ++text) {
    value = value * 10 + (*text - u'0');
    if (value > int64_t{INT32_MAX} + 1) value = int64_t{INT32_MAX} + 1;
  }
  value = negative ? -value : value;
  return value > INT32_MAX ? INT32_MAX : value;
}

// One description of a group's values in write order serves both loading
// and saving; reads have no order of their own.
class Visitor {
 public:
  virtual ~Visitor() = default;
  // Whether a value was found (loading) or always true (saving).
  virtual bool Int(const char16_t* name, int32_t& value, const char16_t* read_default = u"") = 0;
  virtual void Color(const char16_t* name, uint32_t& value) = 0;
  virtual void Double(const char16_t* name, double& value) = 0;
  virtual void Text(const char16_t* name, CKL_WideString& value) = 0;
};

// Reads through an opened key, or by section name when key is null.
class Loader : public Visitor {
 public:
  Loader(CReader_SettingsStore* store, HKEY key, const char16_t* section)
      : store_(store), key_(key), section_(section) {}

  bool Int(const char16_t* name, int32_t& value, const char16_t* read_default) override {
    const CKL_WideString text = Read(name, read_default);
    if (text.IsEmpty()) return false;
    value = Reader_PrefTextToInt(text);
    return true;
  }
  void Color(const char16_t* name, uint32_t& value) override {
    const CKL_WideString text = Read(name, u"");
    if (!text.IsEmpty()) value = Reader_PrefTextToColor(text);
  }
  void Double(const char16_t* name, double& value) override {
    const CKL_WideString text = Read(name, u"");
    if (!text.IsEmpty()) value = Reader_PrefTextToDouble(text);
  }
  void Text(const char16_t* name, CKL_WideString& value) override {
    const CKL_WideString text = Read(name, u"");
    if (!text.IsEmpty()) value = text;
  }

 private:
  CKL_WideString Read(const char16_t* name, const char16_t* read_default) {
    return key_ ? store_->ReadKeyString(key_, name, read_default)
                : store_->ReadString(section_, name, read_default);
  }
  CReader_SettingsStore* store_;
  HKEY key_;
  const char16_t* section_;
};

class Saver : public Visitor {
 public:
  Saver(CReader_SettingsStore* store, HKEY key, const char16_t* section)
      : store_(store), key_(key), section_(section) {}

  bool Int(const char16_t* name, int32_t& value, const char16_t*) override {
    CKL_WideString text;
    text.Format(u"%d", static_cast<int>(value));
    Write(name, text);
    return true;
  }
  void Color(const char16_t* name, uint32_t& value) override {
    CKL_WideString text;
    text.Format(u"%d", static_cast<int>(static_cast<int32_t>(value)));
    Write(name, text);
  }
  void Double(const char16_t* name, double& value) override {
    Write(name, Reader_PrefDoubleToText(value));
  }
  void Text(const char16_t* name, CKL_WideString& value) override { Write(name, value); }

 private:
  void Write(const char16_t* name, const CKL_WideString& text) {
    if (key_) {
      store_->WriteKeyString(key_, name, text);
    } else {
      store_->WriteString(section_, name, text);
    }
  }
  CReader_SettingsStore* store_;
  HKEY key_;
  const char16_t* section_;
};

constexpr const char16_t* kGeneral = u"Preferences\\General";
constexpr const char16_t* kDisplay = u"Preferences\\Display";
constexpr const char16_t* kHistory = u"Preferences\\History\\Options";
constexpr const char16_t* kReading = u"Preferences\\Readering";
constexpr const char16_t* kDocuments = u"Preferences\\Documents";
constexpr const char16_t* kInternet = u"Preferences\\Internet";
constexpr const char16_t* kFullScreen = u"Preferences\\FullScreen";
constexpr const char16_t* kLanguages = u"Preferences\\Languages";
constexpr const char16_t* kTrustManager = u"Preferences\\Trust Manager";
constexpr const char16_t* kTextView = u"Preferences\\TextView";
constexpr const char16_t* kTextWidth = u"Preferences\\TextView\\TextWidthInfo";
constexpr const char16_t* kFindInfo = u"Preferences\\TextView\\FindInfo";
constexpr const char16_t* kReplaceInfo = u"Preferences\\TextView\\ReplaceInfo";
constexpr const char16_t* kOthers = u"Preferences\\Others";

// General without CurrentTool, which goes through the tool hooks.
void VisitGeneral(P& p, Visitor& v) {
  v.Int(u"bFixedSnapShotDpi", p.bFixedSnapShotDpi);
  v.Int(u"nSnapShotDpi", p.nSnapShotDpi);
  v.Int(u"bPrintUseGraphics", p.bPrintUseGraphics);
  v.Int(u"bIsCheckTextLink", p.bIsCheckTextLink);
  v.Int(u"bShowStartPage", p.bShowStartPage);
  v.Int(u"bMenuExclusiveRow", p.bMenuExclusiveRow);
  v.Int(u"bHandToolSelect", p.bHandToolSelect);
  v.Int(u"bAutoHideStauts", p.bAutoHideStauts);
  v.Int(u"nGetWord", p.nGetWord);
  v.Int(u"bShowTabCloseBtn", p.bShowTabCloseBtn);
  v.Int(u"nTabMaxWidth", p.nTabMaxWidth);
  v.Int(u"nMinMode", p.nMinMode);
  v.Int(u"bCertifiePlugins", p.bCertifiePlugins);
}

void VisitDisplay(P& p, Visitor& v) {
  v.Int(u"bDispGrid", p.bDispGrid);
  v.Int(u"bLogicalPage", p.bLogicalPage);
  v.Int(u"bActionChangeZoom", p.bActionChangeZoom);
  v.Int(u"bUseClearType", p.bUseClearType, u"0");
  v.Double(u"dbDefScale", p.dbDefScale);
  v.Int(u"nMarginSize", p.nMarginSize);
  v.Int(u"bCustomMargin", p.bCustomMargin);
  v.Int(u"nFacingCount", p.nFacingCount);
  v.Int(u"bCustomFacing", p.bCustomFacing);
  v.Int(u"nShowMode", p.nShowMode);
  v.Int(u"nZoomToMode", p.nZoomToMode);
}

void VisitHistory(P& p, Visitor& v) {
  v.Int(u"bUseHistoryOpening", p.bUseHistoryOpening);
  v.Int(u"bLastSession", p.bLastSession);
  v.Int(u"nSaveMaxSize", p.nSaveMaxSize);
  v.Int(u"nRecentlyUseListSize", p.nRecentlyUseListSize);
}

void VisitReading(P& p, Visitor& v) {
  v.Int(u"nMsaaMode", p.nMsaaMode);
  v.Int(u"nMsaaPageCount", p.nMsaaPageCount);
}

// The Documents group writes in an order of its own, which is this one.
void VisitDocuments(P& p, Visitor& v) {
  v.Int(u"bMultiInstance", p.bMultiInstance);
  v.Int(u"bPromptCloseTabs", p.bPromptCloseTabs);
  v.Int(u"bPromptClose", p.bPromptClose);
  v.Color(u"clrDocFore", p.clrDocFore);
  v.Color(u"clrDocBack", p.clrDocBack);
  v.Int(u"bReplaceColor", p.bReplaceColor);
  v.Int(u"bTwoColor", p.bTwoColor);
  v.Int(u"bCustomColor", p.bCustomColor);
  if (!v.Int(u"nUnit", p.nUnit)) {
    p.nUnit = Reader_IsTranslationActive() && Reader_UILanguageId() != kHongKongLanguage ? 2 : 1;
  }
  v.Int(u"bAlertFullScreen", p.bAlertFullScreen);
  v.Int(u"AllowHideControls", p.AllowHideControls);
  v.Int(u"nOpenFileMode", p.nOpenFileMode);
  v.Int(u"bReadmodeInBrowser", p.bReadmodeInBrowser);
}

void VisitInternet(P& p, Visitor& v) {
  v.Int(u"bHideQuickSearchBar", p.bHideQuickSearchBar);
  v.Int(u"bDisabledQuickSearch", p.bDisabledQuickSearch);
}

void VisitFullScreen(P& p, Visitor& v) {
  v.Color(u"clrFulScreenBackColor", p.clrFulScreenBackColor);
  v.Int(u"bFulScreenShowBookmark", p.bFulScreenShowBookmark);
  v.Int(u"bFulScreenShowScrollbar", p.bFulScreenShowScrollbar);
  v.Int(u"bFulScreenShowStatusBar", p.bFulScreenShowStatusBar);
  v.Int(u"bFulScreenShowTabBar", p.bFulScreenShowTabBar);
  v.Int(u"bFulScreenShowMenuBar", p.bFulScreenShowMenuBar);
  v.Int(u"bFulScreenShowExitBtn", p.bFulScreenShowExitBtn);
  v.Int(u"bFulScreenSinglePageMode", p.bFulScreenSinglePageMode);
  v.Int(u"bFulScreenShowHandDown", p.bFulScreenShowHandDown);
  v.Int(u"bFulScreenIgnoreTrans", p.bFulScreenIgnoreTrans);
  v.Int(u"bFulScreenNavCtrlDi", p.bFulScreenNavCtrlDi);
  v.Text(u"TransType", p.TransType);
  v.Text(u"TransDi", p.TransDi);
  v.Text(u"TransDiOpp", p.TransDiOpp);
}

void VisitTextWidth(P& p, Visitor& v) {
  v.Int(u"nTextWidth", p.nTextWidth);
  v.Int(u"bTextKeepColumn", p.bTextKeepColumn);
  v.Int(u"bTextAutoRotate", p.bTextAutoRotate);
  v.Int(u"bTextAutoWidth", p.bTextAutoWidth);
}

// The match-case flag has always been stored under "bTextAutoWidth"; the
// sub-section keeps it apart from the line-width flag of that name.
void VisitSearch(CReader_TextSearchOptions& o, Visitor& v) {
  v.Int(u"bTextAutoWidth", o.bMatchCase);
  v.Int(u"bMatchWholeWord", o.bMatchWholeWord);
  v.Int(u"bSearchDown", o.bSearchDown);
}

// Others without the welcome dialog's policy override.
void VisitOthers(P& p, Visitor& v) {
  v.Int(u"bEnableJS", p.bEnableJS);
  v.Text(u"nPreferItem", p.nPreferItem);
  v.Int(u"nAdvertiseId", p.nAdvertiseId);
  v.Int(u"bShowAD", p.bShowAD);
  v.Int(u"nFileSaveType", p.nFileSaveType);
  v.Text(u"csFileSavePLGEXT", p.csFileSavePLGEXT);
  v.Int(u"nFileSaveWhat", p.nFileSaveWhat);
  v.Int(u"bCheckRegister", p.bCheckRegister);
  v.Text(u"csInitialOpenDir", p.csInitialOpenDir);
  v.Int(u"bSeparateMenubar", p.bSeparateMenubar, u"1");
  v.Int(u"bShowXFAWarn", p.bShowXFAWarn, u"1");
  v.Int(u"bShowWelcomeDlg", p.bShowWelcomeDlg, u"0");
}

using VisitFn = void (*)(P& p, Visitor& v);

void LoadByKey(CReader_SettingsStore* store, const char16_t* section, P& p, VisitFn visit) {
  if (!store) return;
  HKEY key = store->OpenSection(section);
  if (!key) return;
  Loader loader(store, key, nullptr);
  visit(p, loader);
  store->CloseKey(key);
}

void LoadByName(CReader_SettingsStore* store, const char16_t* section, P& p, VisitFn visit) {
  if (!store) return;
  Loader loader(store, nullptr, section);
  visit(p, loader);
}

void SaveByKey(CReader_SettingsStore* store, const char16_t* section, P& p, VisitFn visit) {
  if (!store) return;
  store->DeleteSection(section);
  HKEY key = store->OpenSection(section);
  if (!key) return;
  Saver saver(store, key, nullptr);
  visit(p, saver);
  store->CloseKey(key);
}

void SaveByName(CReader_SettingsStore* store, const char16_t* section, P& p, VisitFn visit) {
  if (!store) return;
  store->DeleteSection(section);
  Saver saver(store, nullptr, section);
  visit(p, saver);
}

}  // namespace preferences_detail

using namespace preferences_detail;

void CReader_Preferences::Load(CReader_SettingsStore* store, CReader_ProfStore* switches) {
  LoadGeneral(store);
  LoadDisplay(store);
  LoadHistory(store);
  LoadReading(store);
  LoadDocuments(store);
  LoadInternet(store);
  LoadFullScreen(store);
  LoadLanguages(store);
  LoadTrustManager(store, switches);
  LoadTextView(store);
  LoadOthers(store, switches);
}

void CReader_Preferences::Save(CReader_SettingsStore* store) {
  SaveGeneral(store);
  SaveDisplay(store);
  SaveHistory(store);
  SaveReading(store);
  SaveDocuments(store);
  SaveInternet(store);
  SaveFullScreen(store);
  SaveLanguages(store);
  SaveTextView(store);
  SaveOthers(store);
}

void CReader_Preferences::LoadGeneral(CReader_SettingsStore* store) {
  if (!store) return;
  HKEY key = store->OpenSection(kGeneral);
  if (!key) return;
  Loader loader(store, key, nullptr);
  VisitGeneral(*this, loader);
  const CKL_WideString tool = store->ReadKeyString(key, u"CurrentTool", u"");
  store->CloseKey(key);
  if (tool.IsEmpty()) return;
  CurrentTool = tool;
  if (auto select = Reader_GetConfigHooks().select_tool_by_name) {
    const int size = WideCharToMultiByte(CP_ACP, 0, tool, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return;
    std::vector<char> name(static_cast<size_t>(size));
    WideCharToMultiByte(CP_ACP, 0, tool, -1, name.data(), size, nullptr, nullptr);
    select(name.data(), 1);
  }
}

void CReader_Preferences::SaveGeneral(CReader_SettingsStore* store) {
  if (!store) return;
  store->DeleteSection(kGeneral);
  HKEY key = store->OpenSection(kGeneral);
  if (!key) return;
  Saver saver(store, key, nullptr);
  VisitGeneral(*this, saver);
  CKL_WideString tool;
  if (auto current = Reader_GetConfigHooks().current_tool_name; current && current(&tool)) {
    CurrentTool = tool;
  }
  store->WriteKeyString(key, u"CurrentTool", CurrentTool);
  store->CloseKey(key);
}

void CReader_Preferences::LoadDisplay(CReader_SettingsStore* store) {
  LoadByKey(store, kDisplay, *this, VisitDisplay);
}
void CReader_Preferences::SaveDisplay(CReader_SettingsStore* store) {
  SaveByKey(store, kDisplay, *this, VisitDisplay);
}

void CReader_Preferences::LoadHistory(CReader_SettingsStore* store) {
  LoadByKey(store, kHistory, *this, VisitHistory);
  LoadLastSession(store);
}
void CReader_Preferences::SaveHistory(CReader_SettingsStore* store) {
  SaveByKey(store, kHistory, *this, VisitHistory);
  SaveLastSession(store);
}

void CReader_Preferences::LoadReading(CReader_SettingsStore* store) {
  LoadByName(store, kReading, *this, VisitReading);
}
void CReader_Preferences::SaveReading(CReader_SettingsStore* store) {
  SaveByName(store, kReading, *this, VisitReading);
}

void CReader_Preferences::LoadDocuments(CReader_SettingsStore* store) {
  LoadByKey(store, kDocuments, *this, VisitDocuments);
}
void CReader_Preferences::SaveDocuments(CReader_SettingsStore* store) {
  SaveByKey(store, kDocuments, *this, VisitDocuments);
}

void CReader_Preferences::LoadInternet(CReader_SettingsStore* store) {
  LoadByName(store, kInternet, *this, VisitInternet);
}
void CReader_Preferences::SaveInternet(CReader_SettingsStore* store) {
  SaveByName(store, kInternet, *this, VisitInternet);
}

void CReader_Preferences::LoadFullScreen(CReader_SettingsStore* store) {
  LoadByKey(store, kFullScreen, *this, VisitFullScreen);
}
void CReader_Preferences::SaveFullScreen(CReader_SettingsStore* store) {
  SaveByName(store, kFullScreen, *this, VisitFullScreen);
}

void CReader_Preferences::LoadLanguages(CReader_SettingsStore* store) {
  if (!store) return;
  Loader loader(store, nullptr, kLanguages);
  loader.Int(u"nChooseLan", nChooseLan, u"");
}
void CReader_Preferences::SaveLanguages(CReader_SettingsStore* store) {
  if (!store) return;
  store->DeleteSection(kLanguages);
  Saver saver(store, nullptr, kLanguages);
  saver.Int(u"nChooseLan", nChooseLan, u"");
}

void CReader_Preferences::LoadTrustManager(CReader_SettingsStore* store,
                                           CReader_ProfStore* switches) {
  int32_t user_may_set = 1;
  if (switches) {
    int32_t answer = 0;
    if (switches->GetInteger(u"Preferences", u"DisableWriteSafeReading", u"Preferences",
                             u"SafeReadingMode", "Write", &answer)) {
      user_may_set = answer;
    }
    int32_t mode = 0;
    if (switches->GetInteger(u"Preferences", u"SafeReadingMode", u"Preferences", u"SafeReadingMode",
                             "Mode", &mode)) {
      bSafeMode = mode;
    }
  }
  if (user_may_set == 0 || !store) return;
  Loader loader(store, nullptr, kTrustManager);
  loader.Int(u"bSafeMode", bSafeMode, u"");
}
void CReader_Preferences::SaveTrustManager(CReader_SettingsStore* store) {
  if (!store) return;
  store->DeleteSection(kTrustManager);
  Saver saver(store, nullptr, kTrustManager);
  saver.Int(u"bSafeMode", bSafeMode, u"");
}

void CReader_Preferences::LoadTextView(CReader_SettingsStore* store) {
  if (!store) return;
  Loader view(store, nullptr, kTextView);
  view.Int(u"nTextSaveMode", nTextSaveMode, u"");
  LoadByName(store, kTextWidth, *this, VisitTextWidth);
  Loader find(store, nullptr, kFindInfo);
  VisitSearch(FindInfo, find);
  Loader replace(store, nullptr, kReplaceInfo);
  VisitSearch(ReplaceInfo, replace);
}
void CReader_Preferences::SaveTextView(CReader_SettingsStore* store) {
  if (!store) return;
  store->DeleteSection(kTextWidth);
  store->DeleteSection(kFindInfo);
  store->DeleteSection(kReplaceInfo);
  store->DeleteSection(kTextView);
  Saver view(store, nullptr, kTextView);
  view.Int(u"nTextSaveMode", nTextSaveMode, u"");
  Saver width(store, nullptr, kTextWidth);
  VisitTextWidth(*this, width);
  Saver find(store, nullptr, kFindInfo);
  VisitSearch(FindInfo, find);
  Saver replace(store, nullptr, kReplaceInfo);
  VisitSearch(ReplaceInfo, replace);
}

void CReader_Preferences::LoadOthers(CReader_SettingsStore* store, CReader_ProfStore* switches) {
  LoadByKey(store, kOthers, *this, VisitOthers);
  bool disabled = false;
  if (switches &&
      switches->GetBool(u"Preferences", u"DisableWelcomeDlg", u"Preferences", u"WelcomeDlg",
                        "Disable", &disabled) &&
      disabled) {
    bShowWelcomeDlg = 0;
  }
}
void CReader_Preferences::SaveOthers(CReader_SettingsStore* store) {
  SaveByKey(store, kOthers, *this, VisitOthers);
}

CReader_Preferences& Reader_GetPreferences() {
  static CReader_Preferences preferences;
  return preferences;
}

bool Reader_RememberOpenFolder(CReader_Preferences* preferences, const char16_t* path) {
  if (!preferences) return false;
  const CKL_WideString full(path ? path : u"");
  int end = full.GetLength() - 1;
  while (end >= 0 && full[end] != u'\\' && full[end] != u'/') --end;
  preferences->csInitialOpenDir = full.Left(end + 1);
  return !preferences->csInitialOpenDir.IsEmpty();
}

int32_t Reader_PrefTextToInt(const char16_t* text) {
  return static_cast<int32_t>(LeadingNumber(text));
}

uint32_t Reader_PrefTextToColor(const char16_t* text) {
  return static_cast<uint32_t>(static_cast<int32_t>(LeadingNumber(text)));
}

double Reader_PrefTextToDouble(const char16_t* text) {
  if (!text) return 0;
  while (IsBlank(*text)) ++text;
  // Only ASCII can be part of a number; the rest ends it.
  char bytes[64];
  size_t n = 0;
  bool negative = false;
  if (*text == u'-' || *text == u'+') negative = *text++ == u'-';
  for (; n + 1 < sizeof(bytes) && *text > 0 && *text < 0x80; ++text) {
    bytes[n++] = static_cast<char>(*text);
  }
  double value = 0;
  std::from_chars(bytes, bytes + n, value);
  return negative ? -value : value;
}

CKL_WideString Reader_PrefDoubleToText(double value) {
  char bytes[400];
  const auto result =
      std::to_chars(bytes, bytes + sizeof(bytes), value, std::chars_format::fixed, 6);
  if (result.ec != std::errc()) return CKL_WideString(u"0.000000");
  return CKL_WideString::FromUTF8(bytes, static_cast<int>(result.ptr - bytes));
}
