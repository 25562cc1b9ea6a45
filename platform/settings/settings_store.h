// plat::SettingsStore: the registry's hives. HKEY_CURRENT_USER is
// "user.reg" in $XDG_CONFIG_HOME/kelstreader/ (~/.config when unset; the
// folder is created 0700). HKEY_LOCAL_MACHINE reads /etc/kelstreader/
// machine.reg when present, under a per-user overlay "machine.reg" in the
// same folder that receives every write (its keys and values win).
// HKEY_CLASSES_ROOT is the merged view of both "Software\Classes" keys
// (HKCU wins; writes go to HKCU). Other roots are empty and read-only.
//
// Names compare without case and keep their spelling; values keep their
// creation order; subkeys enumerate sorted without case.
//
// Files are UTF-8 text, one "[key path]" header per key (keys sorted), then
// one value per line in the key's order:
//   "name"=dword:00000001            REG_DWORD of four bytes
//   "name"=qword:0000000000000001    REG_QWORD of eight bytes
//   "name"=sz:"text"                 REG_SZ (expand_sz: for REG_EXPAND_SZ)
//   "name"=multi_sz:"a","b"          REG_MULTI_SZ
//   "name"=hex:01,02                 REG_BINARY
//   "name"=hex(7):61,00,00,00        any type, any bytes
//   @=sz:"text"                      the default value
// Text forms are used only where they give back the value's bytes exactly
// (a string with its one terminator and no zero inside); every other value
// is written as hex(type). In quoted strings '"' is \", '\' is \\, and
// control characters and unpaired surrogates are \uXXXX. In key headers,
// '\' separates the names (which cannot contain it), and ']', '^', control
// characters and unpaired surrogates are ^XXXX.
//
// Saving: a hive is saved when the last handle to a changed key closes (at
// the end of a SettingsSaveScope open on the closing thread), on
// RegFlushKey and at exit. A save takes flock on "<hive>.lock" beside the
// hive, re-reads the hive, replays this process's change log onto it,
// writes a temporary file, fsyncs it, renames it over the hive and fsyncs
// the folder (a hive file that is a symbolic link stays one: the new file
// goes beside the link's target and replaces it; a link to a missing name
// makes that file, a loop of links fails the save); the merged content
// becomes this process's view. So two instances never lose each other's
// writes: for one value the last save wins. A failed save keeps the log
// and the old file and is retried.
// A damaged file keeps every well-formed key and value; it is moved aside
// as "<hive>.damaged-<UTC time>" with one warning on standard error. One
// that cannot be moved (a folder this user cannot write) stays, with a
// warning that says so, and is read again only when it changes. A file
// whose read fails part way is not taken for a shorter one: nothing of it
// is read, saves fail and keep their log, and it is read again when it
// changes.
#ifndef PLATFORM_SETTINGS_SETTINGS_STORE_H_
#define PLATFORM_SETTINGS_SETTINGS_STORE_H_

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/win_types.h"

namespace plat {

struct RegValue {
  std::u16string name;
  DWORD type = 0;
  std::vector<uint8_t> data;
};

// One key of a hive's tree.
struct RegKeyNode {
  std::u16string name;
  std::map<std::u16string, std::unique_ptr<RegKeyNode>> subkeys;  // by folded name
  std::vector<RegValue> values;
  bool is_volatile = false;
};

// Names as the registry compares them.
std::u16string FoldRegistryName(const std::u16string& name);
// Whether two names are the same to the registry (their folds are equal),
// without making the folds.
bool SameRegistryName(std::u16string_view a, std::u16string_view b);

class SettingsHive;

// A number that moves after every change to what any hive of this process
// holds: a change applied (a write, a key created or deleted, a mounted
// view filled), a hive read again from its file (another process's save
// taken in, or this process's save merged), a hive loaded from text, and
// another store made current. It does not read the files itself: see
// RegistryChangeCount (reg_api.h). Never fails; thread-safe.
uint64_t SettingsChangeCount();

enum class SettingsRoot { kCurrentUser, kLocalMachine, kMachineBase };

// The most names a key's path in a hive has: a file with a deeper key is
// damaged, so no deeper key is made.
constexpr size_t kMaxKeyDepth = 512;
// The most bytes of a hive file that are read: a save that would write more
// fails and keeps the file as it was.
constexpr size_t kMaxHiveBytes = size_t{64} << 20;

class SettingsStore {
 public:
  // The store the registry calls use: the one installed by SetCurrent, else
  // the user's files (made at first use). Borrowed: lives for the process.
  static SettingsStore& Current();
  // Installs a store for the whole process (the test session's in-memory
  // one); null goes back to the user's files. Borrowed.
  static void SetCurrent(SettingsStore* store);

  // A store kept only in memory.
  static std::unique_ptr<SettingsStore> CreateInMemory();
  // A store over files in a folder, with an optional read-only machine file.
  static std::unique_ptr<SettingsStore> CreateInFolder(const std::string& folder,
                                                       const std::string& machine_file);
  ~SettingsStore();

  // The hive of a root; writes go to kCurrentUser and kLocalMachine (the
  // overlay), kMachineBase is read-only.
  SettingsHive& Hive(SettingsRoot root);

  // Writes every changed hive (the at-exit and RegFlushKey path). Returns
  // false when a save failed (the change log is kept for the next one).
  bool Flush();

  // Shows data a later library does not store (the ODBC data sources under
  // HKLM "Software\ODBC\ODBC.INI") as a read-only key tree at a path of a
  // root. The provider fills the key at the path each time a key at or
  // below it is opened. Writes there fail with ERROR_ACCESS_DENIED.
  struct Mount {
    SettingsRoot root;
    std::vector<std::u16string> path;
    std::function<void(RegKeyNode& key)> provider;
    std::unique_ptr<SettingsHive> hive;
  };
  void AddMount(SettingsRoot root, const std::vector<std::u16string>& path,
                std::function<void(RegKeyNode& key)> provider);
  // Borrowed: valid until the store is destroyed. Includes the ODBC view
  // once a provider is installed (SetOdbcIniProvider).
  std::vector<std::unique_ptr<Mount>>& mounts();

  // A hive as its file text, and replacing a hive's content from text.
  std::string Dump(SettingsRoot root);
  bool Load(SettingsRoot root, const std::string& text);

 private:
  SettingsStore();
  std::unique_ptr<SettingsHive> user_, overlay_, machine_;
  std::vector<std::unique_ptr<Mount>> mounts_;
  bool odbcMounted_ = false;
};

// The ODBC data sources, shown read-only under "Software\ODBC\ODBC.INI" of
// HKEY_CURRENT_USER (the user's sources, machine false) and of
// HKEY_LOCAL_MACHINE (the system's, machine true) in every store: the key's
// values name the sources with their driver as data, and each source's
// subkey holds its "Description". The settings files never hold that path;
// writes there fail with ERROR_ACCESS_DENIED. The database library installs
// the provider before the registry is read for data sources; installing is
// not thread-safe (do it at start-up). Null removes it from later stores'
// views.
using OdbcIniProvider = void (*)(bool machine, RegKeyNode& key);
void SetOdbcIniProvider(OdbcIniProvider provider);
OdbcIniProvider GetOdbcIniProvider();

// One hive: its tree, its file and this process's change log.
class SettingsHive {
 public:
  enum class ChangeKind { kCreateKey, kSetValue, kDeleteValue, kDeleteKey };
  struct Change {
    ChangeKind kind;
    std::vector<std::u16string> path;
    RegValue value;  // name only for kDeleteValue
    bool is_volatile = false;
  };

  // path empty: in memory only.
  SettingsHive(std::string path, bool read_only);
  ~SettingsHive();
  SettingsHive(const SettingsHive&) = delete;
  SettingsHive& operator=(const SettingsHive&) = delete;

  std::recursive_mutex& mutex() { return mutex_; }
  // Guarded by mutex(). Changes made through it directly do not move
  // SettingsChangeCount(): change the tree through Apply, Parse or Load.
  RegKeyNode& root() { return *root_; }
  bool read_only() const { return read_only_; }
  const std::string& path() const { return path_; }

  // Finds a key by path (null when missing). Caller holds mutex().
  RegKeyNode* Find(const std::vector<std::u16string>& path);
  // Applies a change to the tree and logs it (volatile keys are not logged
  // for saving). Caller holds mutex(). Returns false for a missing key.
  bool Apply(const Change& change, bool log = true);

  // Re-reads the file when another process saved it since (checked at most
  // once per call; the caller calls this on key opens).
  void RefreshFromDisk();
  // Saves when changed. Returns false when the save failed.
  bool Save();
  bool dirty() const { return !log_.empty(); }

  std::string Dump();
  // Parses text into the tree; *first_bad_line gets the first line it could
  // not read (0 when none).
  void Parse(const std::string& text, int* first_bad_line);

 private:
  struct FileId {
    uint64_t inode = 0, size = 0;
    int64_t mtime_ns = 0;
    bool operator==(const FileId&) const = default;
  };
  bool ReadFile(bool* damaged);
  FileId StatFile() const;

  std::recursive_mutex mutex_;
  std::unique_ptr<RegKeyNode> root_;
  std::vector<Change> log_;
  std::string path_;
  bool read_only_;
  FileId file_id_;
};

}  // namespace plat

#endif  // PLATFORM_SETTINGS_SETTINGS_STORE_H_
