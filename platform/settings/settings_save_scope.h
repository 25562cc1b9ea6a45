// plat::SettingsSaveScope: a stretch of one thread's registry calls whose
// key-close saves are made once, when the stretch ends.
//
// While a scope is open on a thread, the save RegCloseKey makes on that
// thread when the last handle to a changed key closes is held back; when
// the thread's outermost scope ends, each hive so held is saved once (the
// same save: merged under the lock file, temporary file, fsync, rename,
// folder fsync). Everything else is as outside a scope: this process reads
// its changes at once, RegFlushKey and FlushSettings save at once, other
// threads' closes save at once, and an exit inside the scope saves through
// the at-exit save. Until the scope ends, other processes do not see the
// changes its closes held back, and a crash loses them; so a scope is for
// writes no other process is waiting for, such as the keys a start creates
// while it reads its settings.
#ifndef PLATFORM_SETTINGS_SETTINGS_SAVE_SCOPE_H_
#define PLATFORM_SETTINGS_SETTINGS_SAVE_SCOPE_H_

namespace plat {

class SettingsHive;

class SettingsSaveScope {
 public:
  SettingsSaveScope();
  // Saves the held hives when this is the thread's outermost scope. A save
  // that fails keeps its change log for the next save, as at a key close.
  ~SettingsSaveScope();
  SettingsSaveScope(const SettingsSaveScope&) = delete;
  SettingsSaveScope& operator=(const SettingsSaveScope&) = delete;

  // For RegCloseKey: true when a scope of the calling thread holds the
  // hive's save back (the hive is then saved at the scope's end).
  static bool HoldSave(SettingsHive& hive);
  // For a hive being destroyed: drops it from every scope's held saves,
  // after any scope's end that is saving it has finished.
  static void Forget(SettingsHive& hive);
};

}  // namespace plat

#endif  // PLATFORM_SETTINGS_SETTINGS_SAVE_SCOPE_H_
