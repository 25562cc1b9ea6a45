#include "app/core/config/creader_acceltable.h"

#include <memory>
#include <vector>

#include "app/core/config/creader_settingsstore.h"
#include "platform/win/win_accel.h"

namespace acceltable_detail {

constexpr const char16_t* kSection = u"Accelerator";
// Flags that decide a match: the no-highlight bit is only a display hint.
constexpr uint8_t kMatchMask = 0x1D;

IReader_AccelCommandNames*& Names() {
  static IReader_AccelCommandNames* names = nullptr;
  return names;
}

}  // namespace acceltable_detail

using namespace acceltable_detail;

void CReader_AccelTable::SetCommandNames(IReader_AccelCommandNames* names) { Names() = names; }

IReader_AccelCommandNames* CReader_AccelTable::GetCommandNames() { return Names(); }

const CReader_AccelEntry* CReader_AccelTable::Lookup(uint16_t command) const {
  const auto it = entries_.find(command);
  return it == entries_.end() ? nullptr : &it->second;
}

const CReader_AccelEntry* CReader_AccelTable::LookupByName(const CKL_WideString& name) const {
  IReader_AccelCommandNames* names = Names();
  const uint16_t command = names ? names->CommandIdOf(name) : 0;
  return command ? Lookup(command) : nullptr;
}

bool CReader_AccelTable::Set(const CReader_AccelEntry& entry, uint16_t command) {
  if (command == 0) return false;
  const auto [it, added] = entries_.insert_or_assign(command, entry);
  return !added;
}

void CReader_AccelTable::Add(const CReader_AccelEntry& entry, uint16_t command) {
  entries_[command] = entry;
}

void CReader_AccelTable::Remove(uint16_t command) { entries_.erase(command); }

void CReader_AccelTable::Clear() { entries_.clear(); }

void CReader_AccelTable::ClearKeys() {
  for (auto& [command, entry] : entries_) entry = CReader_AccelEntry{};
}

uint16_t CReader_AccelTable::FindCommand(const CReader_AccelEntry& wanted) const {
  // Ascending order, so two commands on one key always answer the lower.
  for (const auto& [command, entry] : entries_) {
    if (entry.key == wanted.key && (entry.flags & kMatchMask) == (wanted.flags & kMatchMask)) {
      return command;
    }
  }
  return 0;
}

bool CReader_AccelTable::HasCommandFor(const CReader_AccelEntry& entry) const {
  return FindCommand(entry) != 0;
}

void CReader_AccelTable::LoadFromHandle(HACCEL table) {
  Clear();
  const int count = table ? CopyAcceleratorTableW(table, nullptr, 0) : 0;
  if (count <= 0) return;
  std::vector<ACCEL> rows(static_cast<size_t>(count));
  const int copied = CopyAcceleratorTableW(table, rows.data(), count);
  for (int i = 0; i < copied; ++i) {
    entries_.try_emplace(rows[i].cmd, CReader_AccelEntry{rows[i].fVirt, rows[i].key});
  }
}

void CReader_AccelTable::CopyFrom(const CReader_AccelTable& other) {
  if (&other == this) return;
  entries_ = other.entries_;
}

void CReader_AccelTable::Difference(const CReader_AccelTable& a, const CReader_AccelTable& b) {
  for (const auto& [command, entry] : a.entries_) {
    const CReader_AccelEntry* other = b.Lookup(command);
    if (!other || !(*other == entry)) Add(entry, command);
  }
}

void CReader_AccelTable::Merge(const CReader_AccelTable& base, const CReader_AccelTable& overlay,
                               bool clear) {
  // The overlay may be this table: keep its entries before copying.
  const std::map<uint16_t, CReader_AccelEntry> over = overlay.entries_;
  CopyFrom(base);
  for (const auto& [command, entry] : over) {
    if (clear && entry == CReader_AccelEntry{}) {
      Remove(command);
    } else {
      Set(entry, command);
    }
  }
}

void CReader_AccelTable::Save(CReader_SettingsStore* store) const {
  IReader_AccelCommandNames* names = Names();
  // Without names nothing could be written back: keep what is stored.
  if (!store || !names) return;
  store->DeleteSection(kSection);
  for (const auto& [command, entry] : entries_) {
    CKL_WideString name;
    if (command == 0 || !names->CommandNameOf(command, &name) || name.IsEmpty()) continue;
    const uint8_t bytes[4] = {entry.flags, 0, static_cast<uint8_t>(entry.key & 0xFF),
                              static_cast<uint8_t>(entry.key >> 8)};
    store->WriteBinary(kSection, name, bytes, sizeof(bytes));
  }
}

void CReader_AccelTable::Load(CReader_SettingsStore* store) {
  IReader_AccelCommandNames* names = Names();
  if (!store || !names) return;
  const int count = store->CountValues(kSection);
  if (count <= 0) return;
  HKEY key = store->OpenSection(kSection);
  if (!key) return;
  for (int i = 0; i < count; ++i) {
    const uint16_t command = names->CommandIdOf(store->ValueNameAtKey(key, i));
    if (command == 0) continue;
    uint8_t* raw = nullptr;
    uint32_t size = 0;
    if (!store->ReadKeyBinary(key, store->ValueNameAtKey(key, i), &raw, &size)) continue;
    const std::unique_ptr<uint8_t[]> bytes(raw);
    // The hive is user-editable: a value too short for an entry is skipped
    // rather than read past its end.
    if (size < 4) continue;
    Set(CReader_AccelEntry{bytes[0], static_cast<uint16_t>(bytes[2] | (bytes[3] << 8))}, command);
  }
  store->CloseKey(key);
}

void CReader_AccelTable::ForEach(
    const std::function<void(uint16_t command, const CReader_AccelEntry&)>& fn) const {
  for (const auto& [command, entry] : entries_) fn(command, entry);
}

CReader_AccelManager::CReader_AccelManager(CReader_SettingsStore* store) : store_(store) {}

void CReader_AccelManager::LoadDefaults(HACCEL table) { defaults_.LoadFromHandle(table); }

void CReader_AccelManager::Init() {
  user_changes_.Load(store_);
  current_.Merge(defaults_, user_changes_, true);
}

void CReader_AccelManager::ResetToDefaults() {
  current_.CopyFrom(defaults_);
  user_changes_.Clear();
}

void CReader_AccelManager::ComputeUserChanges() {
  CReader_AccelTable removed, added;
  removed.Difference(defaults_, current_);
  removed.ClearKeys();
  added.Difference(current_, defaults_);
  user_changes_.Merge(removed, added, false);
}

void CReader_AccelManager::SaveUserChanges() { user_changes_.Save(store_); }

bool CReader_AccelManager::HasSavedAccelerators() {
  return store_ && store_->CountValues(kSection) > 0;
}

bool CReader_AccelManager::IsNavigationCommand(uint16_t command) const {
  for (uint16_t navigation : navigation_) {
    if (navigation == command) return true;
  }
  return false;
}
