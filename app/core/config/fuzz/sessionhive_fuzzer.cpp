// libFuzzer target over the stored history: the input is hive text loaded
// as the user's hive; then the History group loads (with the last session
// switched on whatever the text says), the per-file history loads, looks
// up a fixed path and saves itself back, and the group saves.
#include <cstddef>
#include <cstdint>

#include "app/core/config/creader_filehistory.h"
#include "app/core/config/creader_preferences.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/core/config/fuzz/hive_fuzz_session.h"
#include "base/fuzz/fuzz_entry.h"

int KL_SessionHiveFuzzOne(const uint8_t* data, size_t size) {
  config_fuzz::OnHiveText(data, size, config_fuzz::Hives::kUser, [](CReader_SettingsStore& store) {
    CReader_Preferences prefs;
    prefs.LoadHistory(&store);
    prefs.bLastSession = 1;
    prefs.LoadLastSession(&store);

    CReader_FileHistory history(&store, prefs.nSaveMaxSize);
    history.Load();
    CReader_ViewState state;
    history.Lookup(u"/home/user/a.pdf", &state);
    if (history.GetCount() > 0) history.Lookup(history.GetAt(0).FileName, &state);
    history.Save();
    prefs.SaveHistory(&store);
  });
  return 0;
}

KL_FUZZ_TEST_ONE_INPUT(KL_SessionHiveFuzzOne)
