// Arbitrary hive text loaded as the current user's settings, then the
// recent-file lists of both shapes the program uses read from it, each
// entry's display name made under several limits and folders, and the
// default menu update run over a popup. Nothing may crash or read past a
// buffer, and what the list answers must keep its own rules. It is the
// libFuzzer target plat_fw_mru_fuzzer and, through PlatFwMruFuzzOne (which
// needs a current application), the seed replay of the framework's tests.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/framework/fw_app.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/framework/fw_ids.h"
#include "platform/framework/fw_recent_file_list.h"
#include "platform/settings/settings_store.h"
#include "platform/win/win_menu.h"

namespace plat_fw_mru_fuzz {

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "mru fuzz: %s\n", what);
  std::abort();
}

void Exercise(const char16_t* section, const char16_t* format, int size) {
  FwRecentFileList list(ID_FILE_MRU_FILE1, section, format, size, 30);
  list.ReadList();
  for (int i = -1; i <= FwRecentFileList::kMaxSize; ++i) {
    const CKL_WideString entry = list[i];
    Check(entry.GetLength() <= FwRecentFileList::kMaxValueLength, "entry length");
    for (const char16_t* folder : {static_cast<const char16_t*>(nullptr), u"/", u"/home/u"}) {
      CKL_WideString name;
      const BOOL shown = list.GetDisplayName(name, i, folder);
      Check(shown == !entry.IsEmpty(), "shown exactly for entries");
      Check(!shown || name.GetLength() <= entry.GetLength() + 3, "display longer than the path");
    }
  }
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, ID_FILE_MRU_FILE1, u"Recent File");
  FwCmdUI state;
  state.m_nID = ID_FILE_MRU_FILE1;
  state.m_hMenu = menu;
  state.m_nIndex = 0;
  state.m_nIndexMax = 1;
  list.UpdateMenu(&state);
  Check(GetMenuItemCount(menu) >= 1 && GetMenuItemCount(menu) <= size, "menu item count");
  DestroyMenu(menu);
  list.WriteList();
}

}  // namespace plat_fw_mru_fuzz

int PlatFwMruFuzzOne(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (!plat::SettingsStore::Current().Load(plat::SettingsRoot::kCurrentUser, text)) return 0;
  plat_fw_mru_fuzz::Exercise(u"Recent File List", u"File%d", 16);
  plat_fw_mru_fuzz::Exercise(u"Find", u"File #%d", 6);
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
#include "platform/testing/framework_session.h"

// The session keeps the settings in its own folder, never the user's.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static plat::test::UiSession* session = new plat::test::UiSession;
  static plat::test::TestApp* app = [] {
    auto* made = new plat::test::TestApp(u"App");
    made->SetRegistryKey(u"Pagory Tests");
    return made;
  }();
  (void)session;
  (void)app;
  return PlatFwMruFuzzOne(data, size);
}
#endif
