#include "epub/module/cepub_preferences.h"

#include <cstdlib>
#include <string>

#include "app/core/config/creader_settingsstore.h"
#include "app/objects/application/creader_app.h"

namespace {

CEPUB_Preferences* g_preferences = nullptr;

// A missing key and an empty value both keep what the field holds.
template <typename T>
void ReadValue(CReader_SettingsStore* store, const char16_t* section, const char16_t* name,
               T& field) {
  const CKL_WideString text = store->ReadString(section, name, u"");
  if (text.IsEmpty()) return;
  const std::string bytes(static_cast<const char*>(text.UTF8Encode()));
  field = static_cast<T>(std::strtol(bytes.c_str(), nullptr, 10));
}

}  // namespace

CEPUB_Preferences::CEPUB_Preferences(CReader_App* app) : app_(app) {}

void CEPUB_Preferences::ReadHistory() {
  CReader_SettingsStore* store = app_ ? app_->GetSettingsStore() : nullptr;
  if (!store) return;
  const char16_t* section = u"Preferences\\History\\Options";
  ReadValue(store, section, u"bUseHistoryOpening", bUseHistoryOpening);
  ReadValue(store, section, u"bLastSession", bLastSession);
}

void CEPUB_Preferences::ReadFullScreen() {
  CReader_SettingsStore* store = app_ ? app_->GetSettingsStore() : nullptr;
  if (!store) return;
  const char16_t* section = u"Preferences\\FullScreen";
  ReadValue(store, section, u"clrFulScreenBackColor", clrFulScreenBackColor);
  ReadValue(store, section, u"bFulScreenShowScrollbar", bFulScreenShowScrollbar);
  ReadValue(store, section, u"bFulScreenSinglePageMode", bFulScreenSinglePageMode);
  ReadValue(store, section, u"bFulScreenShowHandDown", bFulScreenShowHandDown);
}

CEPUB_Preferences* EPUB_GetPreferences() { return g_preferences; }
void EPUB_SetPreferences(CEPUB_Preferences* preferences) { g_preferences = preferences; }
