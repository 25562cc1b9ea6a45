// The program's own keyboard shortcut tables: each command has at most one
// key. The defaults come from the accelerator resource 140; the user's
// changes are stored under the settings section "Accelerator", one binary
// value per changed command named as the menu bar names the command: byte
// 0 the flags, byte 1 unused, bytes 2-3 the key code (little-endian). A
// command whose default key was removed is stored with four zero bytes.
#ifndef APP_CORE_CONFIG_CREADER_ACCELTABLE_H_
#define APP_CORE_CONFIG_CREADER_ACCELTABLE_H_

#include <cstdint>
#include <functional>
#include <map>

#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CReader_SettingsStore;

// Flags of an entry; kAccelNoHighlight is ignored when matching a key.
inline constexpr uint8_t kAccelVirtualKey = 0x01;
inline constexpr uint8_t kAccelNoHighlight = 0x02;
inline constexpr uint8_t kAccelShift = 0x04;
inline constexpr uint8_t kAccelControl = 0x08;
inline constexpr uint8_t kAccelAlt = 0x10;

// Flags and key 0: the command has no key (a cleared default).
struct CReader_AccelEntry {
  uint8_t flags = 0;
  uint16_t key = 0;
  bool operator==(const CReader_AccelEntry&) const = default;
};

// Command names as the menu bar knows them; the main frame installs one
// over its menu bar.
class IReader_AccelCommandNames {
 public:
  virtual ~IReader_AccelCommandNames() = default;
  // The command of that name (searching sub-menus); 0 when unknown.
  virtual uint16_t CommandIdOf(const CKL_WideString& name) = 0;
  // False when the command has no name.
  virtual bool CommandNameOf(uint16_t command, CKL_WideString* name) = 0;
};

class CReader_AccelTable {
 public:
  // Borrowed until replaced; null removes it (names then resolve to
  // nothing and Save keeps what is stored).
  static void SetCommandNames(IReader_AccelCommandNames* names);
  static IReader_AccelCommandNames* GetCommandNames();

  CReader_AccelTable() = default;
  CReader_AccelTable(const CReader_AccelTable&) = delete;
  CReader_AccelTable& operator=(const CReader_AccelTable&) = delete;

  // Borrowed: valid until the command's entry is removed or the table
  // cleared. Null when the command has no entry.
  const CReader_AccelEntry* Lookup(uint16_t command) const;
  const CReader_AccelEntry* LookupByName(const CKL_WideString& name) const;
  // Command 0 is refused (false); an existing entry is changed (true),
  // otherwise one is added (false).
  bool Set(const CReader_AccelEntry& entry, uint16_t command);
  // The command's entry becomes entry.
  void Add(const CReader_AccelEntry& entry, uint16_t command);
  void Remove(uint16_t command);
  void Clear();
  // Every entry keeps its command with flags and key 0.
  void ClearKeys();
  // The command on the same key with the same flags (the no-highlight bit
  // ignored); with several, the lowest command id. 0 when none.
  uint16_t FindCommand(const CReader_AccelEntry& entry) const;
  bool HasCommandFor(const CReader_AccelEntry& entry) const;
  // Replaces the content by the rows of a system table; a command listed
  // twice keeps its first row.
  void LoadFromHandle(HACCEL table);
  void CopyFrom(const CReader_AccelTable& other);
  // Adds every entry of a that b does not hold with the same flags and key.
  void Difference(const CReader_AccelTable& a, const CReader_AccelTable& b);
  // A copy of base with overlay set over it; with clear, an overlay entry
  // of flags and key 0 removes the command instead.
  void Merge(const CReader_AccelTable& base, const CReader_AccelTable& overlay, bool clear);
  // Replaces the section "Accelerator" by this table's named commands.
  void Save(CReader_SettingsStore* store) const;
  // Sets the entries stored under "Accelerator" (unknown names and values
  // shorter than four bytes are skipped).
  void Load(CReader_SettingsStore* store);

  int GetCount() const { return static_cast<int>(entries_.size()); }
  // In ascending command order.
  void ForEach(const std::function<void(uint16_t command, const CReader_AccelEntry&)>& fn) const;

 private:
  std::map<uint16_t, CReader_AccelEntry> entries_;
};

// The main frame's tables: the current one used for lookups, the defaults
// of resource 140 and the user's changes as stored.
class CReader_AccelManager {
 public:
  // store is borrowed for the manager's life.
  explicit CReader_AccelManager(CReader_SettingsStore* store);
  CReader_AccelManager(const CReader_AccelManager&) = delete;
  CReader_AccelManager& operator=(const CReader_AccelManager&) = delete;

  void LoadDefaults(HACCEL table);
  // The stored changes over the defaults.
  void Init();
  void ResetToDefaults();
  // After the customisation dialog: removed defaults (with cleared keys)
  // and added keys.
  void ComputeUserChanges();
  void SaveUserChanges();
  bool HasSavedAccelerators();
  // First, previous, next and last page, previous and next view.
  bool IsNavigationCommand(uint16_t command) const;

  CReader_AccelTable& Current() { return current_; }
  CReader_AccelTable& Defaults() { return defaults_; }
  CReader_AccelTable& UserChanges() { return user_changes_; }

 private:
  CReader_SettingsStore* store_;
  CReader_AccelTable current_;
  CReader_AccelTable defaults_;
  CReader_AccelTable user_changes_;
  uint16_t navigation_[6] = {2213, 2214, 2215, 2216, 2300, 2301};
};

#endif  // APP_CORE_CONFIG_CREADER_ACCELTABLE_H_
