#include "app/core/config/creader_preferences.h"

#include <charconv>
#include <climits>
#include <span>
#include <variant>
#include <vector>

#include "app/core/config/creader_profstore.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/core/config/reader_config_hooks.h"
#include "app/core/config/reader_language.h"
#include "platform/settings/settings_save_scope.h"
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

// One stored value of a group: its name, the member it fills (an int32_t
// member is an integer, a uint32_t one a colour) and, for an integer, the
// default a read passes to the store and what fills the member when the
// group has no value for it. A group's rows stand in its write order.
template <typename S>
struct Row {
  using Member = std::variant<int32_t S::*, uint32_t S::*, double S::*, CKL_WideString S::*>;
  const char16_t* name;
  Member member;
  const char16_t* read_default = u"";
  void (*if_missing)(S&) = nullptr;
};

template <typename... F>
struct Overloaded : F... {
  using F::operator()...;
};
// Spelled out: clang before 17 deduces no aggregate's template arguments.
template <typename... F>
Overloaded(F...) -> Overloaded<F...>;

template <typename S>
void VisitRows(S& s, Visitor& v, std::span<const Row<S>> rows) {
  for (const Row<S>& row : rows) {
    std::visit(Overloaded{[&](int32_t S::*m) {
                            if (!v.Int(row.name, s.*m, row.read_default) && row.if_missing) {
                              row.if_missing(s);
                            }
                          },
                          [&](uint32_t S::*m) { v.Color(row.name, s.*m); },
                          [&](double S::*m) { v.Double(row.name, s.*m); },
                          [&](CKL_WideString S::*m) { v.Text(row.name, s.*m); }},
               row.member);
  }
}

using Rows = std::span<const Row<P>>;

// General without CurrentTool, which goes through the tool hooks.
constexpr Row<P> kGeneralRows[] = {
    {u"bFixedSnapShotDpi", &P::bFixedSnapShotDpi},
    {u"nSnapShotDpi", &P::nSnapShotDpi},
    {u"bPrintUseGraphics", &P::bPrintUseGraphics},
    {u"bIsCheckTextLink", &P::bIsCheckTextLink},
    {u"bShowStartPage", &P::bShowStartPage},
    {u"bMenuExclusiveRow", &P::bMenuExclusiveRow},
    {u"bHandToolSelect", &P::bHandToolSelect},
    {u"bAutoHideStauts", &P::bAutoHideStauts},
    {u"nGetWord", &P::nGetWord},
    {u"bShowTabCloseBtn", &P::bShowTabCloseBtn},
    {u"nTabMaxWidth", &P::nTabMaxWidth},
    {u"nMinMode", &P::nMinMode},
    {u"bCertifiePlugins", &P::bCertifiePlugins},
};

constexpr Row<P> kDisplayRows[] = {
    {u"bDispGrid", &P::bDispGrid},
    {u"bLogicalPage", &P::bLogicalPage},
    {u"bActionChangeZoom", &P::bActionChangeZoom},
    {u"bUseClearType", &P::bUseClearType, u"0"},
    {u"dbDefScale", &P::dbDefScale},
    {u"nMarginSize", &P::nMarginSize},
    {u"bCustomMargin", &P::bCustomMargin},
    {u"nFacingCount", &P::nFacingCount},
    {u"bCustomFacing", &P::bCustomFacing},
    {u"nShowMode", &P::nShowMode},
    {u"nZoomToMode", &P::nZoomToMode},
};

constexpr Row<P> kHistoryRows[] = {
    {u"bUseHistoryOpening", &P::bUseHistoryOpening},
    {u"bLastSession", &P::bLastSession},
    {u"nSaveMaxSize", &P::nSaveMaxSize},
    {u"nRecentlyUseListSize", &P::nRecentlyUseListSize},
};

constexpr Row<P> kReadingRows[] = {
    {u"nMsaaMode", &P::nMsaaMode},
    {u"nMsaaPageCount", &P::nMsaaPageCount},
};

// Without a stored unit, a translated interface other than the Hong Kong
// one starts on unit 2, every other on unit 1.
void DefaultUnit(P& p) {
  p.nUnit = Reader_IsTranslationActive() && Reader_UILanguageId() != kHongKongLanguage ? 2 : 1;
}

// The Documents group writes in an order of its own, which is this one.
constexpr Row<P> kDocumentsRows[] = {
    {u"bMultiInstance", &P::bMultiInstance},
    {u"bPromptCloseTabs", &P::bPromptCloseTabs},
    {u"bPromptClose", &P::bPromptClose},
    {u"clrDocFore", &P::clrDocFore},
    {u"clrDocBack", &P::clrDocBack},
    {u"bReplaceColor", &P::bReplaceColor},
    {u"bTwoColor", &P::bTwoColor},
    {u"bCustomColor", &P::bCustomColor},
    {u"nUnit", &P::nUnit, u"", DefaultUnit},
    {u"bAlertFullScreen", &P::bAlertFullScreen},
    {u"AllowHideControls", &P::AllowHideControls},
    {u"nOpenFileMode", &P::nOpenFileMode},
    {u"bReadmodeInBrowser", &P::bReadmodeInBrowser},
};

constexpr Row<P> kInternetRows[] = {
    {u"bHideQuickSearchBar", &P::bHideQuickSearchBar},
    {u"bDisabledQuickSearch", &P::bDisabledQuickSearch},
};

constexpr Row<P> kFullScreenRows[] = {
    {u"clrFulScreenBackColor", &P::clrFulScreenBackColor},
    {u"bFulScreenShowBookmark", &P::bFulScreenShowBookmark},
    {u"bFulScreenShowScrollbar", &P::bFulScreenShowScrollbar},
    {u"bFulScreenShowStatusBar", &P::bFulScreenShowStatusBar},
    {u"bFulScreenShowTabBar", &P::bFulScreenShowTabBar},
    {u"bFulScreenShowMenuBar", &P::bFulScreenShowMenuBar},
    {u"bFulScreenShowExitBtn", &P::bFulScreenShowExitBtn},
    {u"bFulScreenSinglePageMode", &P::bFulScreenSinglePageMode},
    {u"bFulScreenShowHandDown", &P::bFulScreenShowHandDown},
    {u"bFulScreenIgnoreTrans", &P::bFulScreenIgnoreTrans},
    {u"bFulScreenNavCtrlDi", &P::bFulScreenNavCtrlDi},
    {u"TransType", &P::TransType},
    {u"TransDi", &P::TransDi},
    {u"TransDiOpp", &P::TransDiOpp},
};

constexpr Row<P> kLanguagesRows[] = {{u"nChooseLan", &P::nChooseLan}};
constexpr Row<P> kTrustManagerRows[] = {{u"bSafeMode", &P::bSafeMode}};
constexpr Row<P> kTextViewRows[] = {{u"nTextSaveMode", &P::nTextSaveMode}};

constexpr Row<P> kTextWidthRows[] = {
    {u"nTextWidth", &P::nTextWidth},
    {u"bTextKeepColumn", &P::bTextKeepColumn},
    {u"bTextAutoRotate", &P::bTextAutoRotate},
    {u"bTextAutoWidth", &P::bTextAutoWidth},
};

// The match-case flag has always been stored under "bTextAutoWidth"; the
// sub-section keeps it apart from the line-width flag of that name.
using Search = CReader_TextSearchOptions;
constexpr Row<Search> kSearchRows[] = {
    {u"bTextAutoWidth", &Search::bMatchCase},
    {u"bMatchWholeWord", &Search::bMatchWholeWord},
    {u"bSearchDown", &Search::bSearchDown},
};

// Others without the welcome dialog's policy override.
constexpr Row<P> kOthersRows[] = {
    {u"bEnableJS", &P::bEnableJS},
    {u"nPreferItem", &P::nPreferItem},
    {u"nAdvertiseId", &P::nAdvertiseId},
    {u"bShowAD", &P::bShowAD},
    {u"nFileSaveType", &P::nFileSaveType},
    {u"csFileSavePLGEXT", &P::csFileSavePLGEXT},
    {u"nFileSaveWhat", &P::nFileSaveWhat},
    {u"bCheckRegister", &P::bCheckRegister},
    {u"csInitialOpenDir", &P::csInitialOpenDir},
    {u"bSeparateMenubar", &P::bSeparateMenubar, u"1"},
    {u"bShowXFAWarn", &P::bShowXFAWarn, u"1"},
    {u"bShowWelcomeDlg", &P::bShowWelcomeDlg, u"0"},
};

void LoadByKey(CReader_SettingsStore* store, const char16_t* section, P& p, Rows rows) {
  if (!store) return;
  HKEY key = store->OpenSection(section);
  if (!key) return;
  Loader loader(store, key, nullptr);
  VisitRows(p, loader, rows);
  store->CloseKey(key);
}

void LoadByName(CReader_SettingsStore* store, const char16_t* section, P& p, Rows rows) {
  if (!store) return;
  Loader loader(store, nullptr, section);
  VisitRows(p, loader, rows);
}

void SaveByKey(CReader_SettingsStore* store, const char16_t* section, P& p, Rows rows) {
  if (!store) return;
  store->DeleteSection(section);
  HKEY key = store->OpenSection(section);
  if (!key) return;
  Saver saver(store, key, nullptr);
  VisitRows(p, saver, rows);
  store->CloseKey(key);
}

void SaveByName(CReader_SettingsStore* store, const char16_t* section, P& p, Rows rows) {
  if (!store) return;
  store->DeleteSection(section);
  Saver saver(store, nullptr, section);
  VisitRows(p, saver, rows);
}

}  // namespace preferences_detail

using namespace preferences_detail;

void CReader_Preferences::Load(CReader_SettingsStore* store, CReader_ProfStore* switches) {
  // Reading a group creates its key when it is missing, and each key's
  // close would save the hive: a first start would sync the file once per
  // group. The keys only stand for the defaults, which any reader takes for
  // a missing key too, so one save at the end does.
  plat::SettingsSaveScope one_save;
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
  VisitRows(*this, loader, Rows(kGeneralRows));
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
  VisitRows(*this, saver, Rows(kGeneralRows));
  CKL_WideString tool;
  if (auto current = Reader_GetConfigHooks().current_tool_name; current && current(&tool)) {
    CurrentTool = tool;
  }
  store->WriteKeyString(key, u"CurrentTool", CurrentTool);
  store->CloseKey(key);
}

void CReader_Preferences::LoadDisplay(CReader_SettingsStore* store) {
  LoadByKey(store, kDisplay, *this, kDisplayRows);
}
void CReader_Preferences::SaveDisplay(CReader_SettingsStore* store) {
  SaveByKey(store, kDisplay, *this, kDisplayRows);
}

void CReader_Preferences::LoadHistory(CReader_SettingsStore* store) {
  LoadByKey(store, kHistory, *this, kHistoryRows);
  LoadLastSession(store);
}
void CReader_Preferences::SaveHistory(CReader_SettingsStore* store) {
  SaveByKey(store, kHistory, *this, kHistoryRows);
  SaveLastSession(store);
}

void CReader_Preferences::LoadReading(CReader_SettingsStore* store) {
  LoadByName(store, kReading, *this, kReadingRows);
}
void CReader_Preferences::SaveReading(CReader_SettingsStore* store) {
  SaveByName(store, kReading, *this, kReadingRows);
}

void CReader_Preferences::LoadDocuments(CReader_SettingsStore* store) {
  LoadByKey(store, kDocuments, *this, kDocumentsRows);
}
void CReader_Preferences::SaveDocuments(CReader_SettingsStore* store) {
  SaveByKey(store, kDocuments, *this, kDocumentsRows);
}

void CReader_Preferences::LoadInternet(CReader_SettingsStore* store) {
  LoadByName(store, kInternet, *this, kInternetRows);
}
void CReader_Preferences::SaveInternet(CReader_SettingsStore* store) {
  SaveByName(store, kInternet, *this, kInternetRows);
}

void CReader_Preferences::LoadFullScreen(CReader_SettingsStore* store) {
  LoadByKey(store, kFullScreen, *this, kFullScreenRows);
}
void CReader_Preferences::SaveFullScreen(CReader_SettingsStore* store) {
  SaveByName(store, kFullScreen, *this, kFullScreenRows);
}

void CReader_Preferences::LoadLanguages(CReader_SettingsStore* store) {
  if (!store) return;
  LoadByName(store, kLanguages, *this, kLanguagesRows);
}
void CReader_Preferences::SaveLanguages(CReader_SettingsStore* store) {
  SaveByName(store, kLanguages, *this, kLanguagesRows);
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
  if (user_may_set == 0) return;
  LoadByName(store, kTrustManager, *this, kTrustManagerRows);
}
void CReader_Preferences::SaveTrustManager(CReader_SettingsStore* store) {
  SaveByName(store, kTrustManager, *this, kTrustManagerRows);
}

void CReader_Preferences::LoadTextView(CReader_SettingsStore* store) {
  if (!store) return;
  LoadByName(store, kTextView, *this, kTextViewRows);
  LoadByName(store, kTextWidth, *this, kTextWidthRows);
  Loader find(store, nullptr, kFindInfo);
  VisitRows(FindInfo, find, std::span<const Row<Search>>(kSearchRows));
  Loader replace(store, nullptr, kReplaceInfo);
  VisitRows(ReplaceInfo, replace, std::span<const Row<Search>>(kSearchRows));
}
void CReader_Preferences::SaveTextView(CReader_SettingsStore* store) {
  if (!store) return;
  store->DeleteSection(kTextWidth);
  store->DeleteSection(kFindInfo);
  store->DeleteSection(kReplaceInfo);
  store->DeleteSection(kTextView);
  Saver view(store, nullptr, kTextView);
  VisitRows(*this, view, Rows(kTextViewRows));
  Saver width(store, nullptr, kTextWidth);
  VisitRows(*this, width, Rows(kTextWidthRows));
  Saver find(store, nullptr, kFindInfo);
  VisitRows(FindInfo, find, std::span<const Row<Search>>(kSearchRows));
  Saver replace(store, nullptr, kReplaceInfo);
  VisitRows(ReplaceInfo, replace, std::span<const Row<Search>>(kSearchRows));
}

void CReader_Preferences::LoadOthers(CReader_SettingsStore* store, CReader_ProfStore* switches) {
  LoadByKey(store, kOthers, *this, kOthersRows);
  bool disabled = false;
  if (switches &&
      switches->GetBool(u"Preferences", u"DisableWelcomeDlg", u"Preferences", u"WelcomeDlg",
                        "Disable", &disabled) &&
      disabled) {
    bShowWelcomeDlg = 0;
  }
}
void CReader_Preferences::SaveOthers(CReader_SettingsStore* store) {
  SaveByKey(store, kOthers, *this, kOthersRows);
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
