#include "tools/text/select/creader_internetsearchprefs.h"

#include "app/core/config/creader_settingsstore.h"

namespace internetsearchprefs {

constexpr const char16_t* kHideBar = u"bHideQuickSearchBar";
constexpr const char16_t* kDisabled = u"bDisabledQuickSearch";
constexpr const char16_t* kHideAsk = u"bHideAskBtn";
// A public web search whose result address ends where the query begins.
constexpr const char16_t* kDefaultPrefix = u"https://duckduckgo.com/html/?q=";

}  // namespace internetsearchprefs

using namespace internetsearchprefs;

void CReader_InternetSearchPrefs::Load(CReader_SettingsStore* store, bool ask_button) {
  if (!store) return;
  hide_quick_search_bar = static_cast<int32_t>(store->ReadInt(kSection, kHideBar, 0));
  disabled_quick_search = static_cast<int32_t>(store->ReadInt(kSection, kDisabled, 0));
  hide_ask_button = ask_button ? static_cast<int32_t>(store->ReadInt(kSection, kHideAsk, 1)) : 0;
}

void CReader_InternetSearchPrefs::Save(CReader_SettingsStore* store, bool ask_button) const {
  if (!store) return;
  store->WriteInt(kSection, kHideBar, static_cast<uint32_t>(hide_quick_search_bar));
  store->WriteInt(kSection, kDisabled, static_cast<uint32_t>(disabled_quick_search));
  if (ask_button) store->WriteInt(kSection, kHideAsk, static_cast<uint32_t>(hide_ask_button));
}

CKL_WideString CReader_InternetSearchPrefs::SearchPrefix(CReader_SettingsStore* store,
                                                         int32_t language) {
  const char16_t* name = language == kChineseSimplified ? u"SearchURL_CHS"
                         : language == kJapanese        ? u"SearchURL_JPN"
                                                        : u"SearchURL";
  if (!store) return CKL_WideString(kDefaultPrefix);
  return store->ReadString(kSection, name, kDefaultPrefix);
}
