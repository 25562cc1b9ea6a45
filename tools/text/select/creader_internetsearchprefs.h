// CReader_InternetSearchPrefs: the Internet search's preferences in the
// settings section "Preferences\InternetSearch", and the search engines'
// address prefixes kept there.
#ifndef TOOLS_TEXT_SELECT_CREADER_INTERNETSEARCHPREFS_H_
#define TOOLS_TEXT_SELECT_CREADER_INTERNETSEARCHPREFS_H_

#include <cstdint>

#include "base/ckl_widestring.h"

class CReader_SettingsStore;

class CReader_InternetSearchPrefs {
 public:
  static constexpr const char16_t* kSection = u"Preferences\\InternetSearch";
  // Interface languages with an engine of their own.
  static constexpr int32_t kChineseSimplified = 49007;
  static constexpr int32_t kJapanese = 49033;

  // "bHideAskBtn" is read and written only when `ask_button` (the find
  // toolbar has the search button: neither the Chinese (Simplified)
  // interface nor the deployment switch); otherwise it stays 0.
  void Load(CReader_SettingsStore* store, bool ask_button);
  void Save(CReader_SettingsStore* store, bool ask_button) const;

  // The address a search starts with for the interface language (0 when
  // no translation is active), up to where the query begins: "SearchURL_CHS",
  // "SearchURL_JPN" or "SearchURL" of the section, else the built-in
  // default. An empty value switches the search off.
  static CKL_WideString SearchPrefix(CReader_SettingsStore* store, int32_t language);

  int32_t hide_quick_search_bar = 0;
  int32_t disabled_quick_search = 0;
  int32_t hide_ask_button = 1;
};

#endif  // TOOLS_TEXT_SELECT_CREADER_INTERNETSEARCHPREFS_H_
