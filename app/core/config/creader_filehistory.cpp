#include "app/core/config/creader_filehistory.h"

#include <algorithm>
#include <cstring>

#include "app/core/config/creader_preferences.h"
#include "app/core/config/creader_settingsstore.h"

namespace filehistory_detail {

constexpr const char16_t* kLastOpen = u"Preferences\\History\\LastOpen";

CKL_WideString IntText(int32_t value) {
  CKL_WideString text;
  text.Format(u"%d", static_cast<int>(value));
  return text;
}

CKL_WideString Child(const CKL_WideString& section, const CKL_WideString& name) {
  return section + u"\\" + name;
}

// The panel's integers in their stored order, for reading and writing
// alike.
template <typename Panel, typename Fn>
void VisitPanelInts(Panel& panel, Fn&& fn) {
  fn(u"IsTabbed", panel.IsTabbed);
  fn(u"Index", panel.Index);
  fn(u"ParentWnd", panel.ParentWnd);
  fn(u"Count", panel.Count);
  fn(u"ID", panel.ID);
  fn(u"RecentFrameAlignment", panel.RecentFrameAlignment);
  fn(u"RecentRowIndex", panel.RecentRowIndex);
  fn(u"IsFloating", panel.IsFloating);
  fn(u"MRUWidth", panel.MRUWidth);
  fn(u"PinState", panel.PinState);
  fn(u"IsVisible", panel.IsVisible);
  fn(u"Active", panel.Active);
}

// The entry's texts by their stored names, for reading and writing alike.
template <typename Entry, typename Fn>
void VisitTexts(Entry& entry, Fn&& fn) {
  fn(u"PosX", entry.PosX);
  fn(u"PosY", entry.PosY);
  fn(u"FileName", entry.FileName);
  fn(u"Page", entry.Page);
  fn(u"Scale", entry.Scale);
  fn(u"zoomToMode", entry.zoomToMode);
  fn(u"Facing", entry.Facing);
  fn(u"Mode", entry.Mode);
}

// A stored rectangle is exactly 16 bytes; any other value counts as absent.
std::optional<CReader_PanelRect> ReadRect(CReader_SettingsStore* store,
                                          const CKL_WideString& section, const char16_t* name) {
  uint8_t* data = nullptr;
  uint32_t size = 0;
  std::optional<CReader_PanelRect> rect;
  if (store->ReadBinary(section, name, &data, &size) && size == sizeof(CReader_PanelRect)) {
    rect.emplace();
    std::memcpy(&*rect, data, sizeof(CReader_PanelRect));
  }
  delete[] data;
  return rect;
}

void WriteRect(CReader_SettingsStore* store, HKEY key, const char16_t* name,
               const std::optional<CReader_PanelRect>& rect) {
  if (!rect) return;
  uint8_t bytes[sizeof(CReader_PanelRect)];
  std::memcpy(bytes, &*rect, sizeof bytes);
  store->WriteKeyBinary(key, name, bytes, sizeof bytes);
}

// A panel's name becomes a sub-key name: an empty one or one with a
// separator would land on another key.
bool IsKeyName(const CKL_WideString& name) { return !name.IsEmpty() && name.Find(u'\\') < 0; }

CReader_PanelState ReadPanel(CReader_SettingsStore* store, const CKL_WideString& section,
                             const CKL_WideString& name) {
  CReader_PanelState panel;
  panel.name = name;
  const CKL_WideString key = Child(section, name);
  VisitPanelInts(panel, [&](const char16_t* value_name, int32_t& value) {
    value = static_cast<int32_t>(store->ReadInt(key, value_name, 0));
  });
  panel.RectRecentFloat = ReadRect(store, key, u"RectRecentFloat");
  panel.RectRecentDocked = ReadRect(store, key, u"RectRecentDocked");
  return panel;
}

void WritePanels(CReader_SettingsStore* store, const CKL_WideString& entry_section,
                 const CReader_FileHistoryEntry& entry) {
  const CKL_WideString section = Child(entry_section, u"Panels");
  HKEY panels = store->OpenSection(section);
  if (!panels) return;
  store->WriteKeyDWord(panels, u"BottomHeight", static_cast<uint32_t>(entry.BottomHeight));
  store->WriteKeyDWord(panels, u"LeftWidth", static_cast<uint32_t>(entry.LeftWidth));
  store->CloseKey(panels);
  for (const CReader_PanelState& panel : entry.Panels) {
    if (!IsKeyName(panel.name)) continue;
    HKEY key = store->OpenSection(Child(section, panel.name));
    if (!key) continue;
    VisitPanelInts(panel, [&](const char16_t* name, const int32_t& value) {
      store->WriteKeyDWord(key, name, static_cast<uint32_t>(value));
    });
    WriteRect(store, key, u"RectRecentFloat", panel.RectRecentFloat);
    WriteRect(store, key, u"RectRecentDocked", panel.RectRecentDocked);
    store->CloseKey(key);
  }
}

// The direct sub-key names of a section, in enumeration order.
std::vector<CKL_WideString> SubsectionNames(CReader_SettingsStore* store,
                                            const CKL_WideString& section) {
  std::vector<CKL_WideString> names;
  const int count = store->CountSubsections(section);
  for (int i = 0; i < count; ++i) names.push_back(store->SubsectionNameAt(section, i));
  return names;
}

}  // namespace filehistory_detail

using namespace filehistory_detail;

CReader_FileHistory::CReader_FileHistory(CReader_SettingsStore* store, int32_t max_count)
    : store_(store), max_count_(max_count) {}

void CReader_FileHistory::Remember(const CReader_ViewState& state,
                                   const CReader_DockingState* docking) {
  int index = -1;
  Find(state.path, &index);
  std::unique_ptr<CReader_FileHistoryEntry> entry;
  if (index >= 0) {
    entry = std::move(entries_[static_cast<size_t>(index)]);
    entries_.erase(entries_.begin() + index);
  } else {
    entry = std::make_unique<CReader_FileHistoryEntry>();
  }
  entry->PosX = Reader_PrefDoubleToText(state.x);
  entry->PosY = Reader_PrefDoubleToText(state.y);
  entry->FileName = state.path;
  entry->Page = IntText(state.page);
  entry->Scale = Reader_PrefDoubleToText(state.scale);
  entry->zoomToMode = IntText(state.zoomToMode);
  entry->Facing = IntText(state.facing);
  entry->Mode = IntText(state.mode);
  if (docking) {
    entry->Panels = docking->panels;
    entry->LeftWidth = docking->LeftWidth;
    entry->BottomHeight = docking->BottomHeight;
  }
  entries_.insert(entries_.begin(), std::move(entry));
  Save();
}

bool CReader_FileHistory::Lookup(const CKL_WideString& path, CReader_ViewState* state) const {
  const CReader_FileHistoryEntry* entry = Find(path, nullptr);
  if (!entry || !state) return false;
  state->facing = Reader_PrefTextToInt(entry->Facing);
  state->scale = static_cast<float>(Reader_PrefTextToDouble(entry->Scale));
  state->path = path;
  state->page = Reader_PrefTextToInt(entry->Page);
  state->x = static_cast<float>(Reader_PrefTextToDouble(entry->PosX));
  state->y = static_cast<float>(Reader_PrefTextToDouble(entry->PosY));
  state->zoomToMode = Reader_PrefTextToInt(entry->zoomToMode);
  state->mode = Reader_PrefTextToInt(entry->Mode);
  return true;
}

const CReader_FileHistoryEntry* CReader_FileHistory::Find(const CKL_WideString& path,
                                                          int* index) const {
  const auto found = std::find_if(entries_.begin(), entries_.end(),
                                  [&](const auto& entry) { return entry->FileName == path; });
  if (index) {
    *index = found == entries_.end() ? -1 : static_cast<int>(found - entries_.begin());
  }
  return found == entries_.end() ? nullptr : found->get();
}

void CReader_FileHistory::Load() {
  entries_.clear();
  if (!store_) return;
  const std::vector<CKL_WideString> stored = SubsectionNames(store_, kLastOpen);
  const int n = std::min(static_cast<int>(stored.size()), std::max(max_count_, 0));
  for (int i = 1; i <= n; ++i) {
    const CKL_WideString name = IntText(i);
    // Reading a sub-key that is not there would answer only defaults.
    if (std::find(stored.begin(), stored.end(), name) == stored.end()) continue;
    const CKL_WideString section = Child(kLastOpen, name);
    auto entry = std::make_unique<CReader_FileHistoryEntry>();
    VisitTexts(*entry, [&](const char16_t* value_name, CKL_WideString& text) {
      text = store_->ReadString(section, value_name, u"0");
    });
    entry->FileName = store_->ReadString(section, u"FileName", u"");
    if (entry->FileName.IsEmpty()) continue;
    const CKL_WideString panels = Child(section, u"Panels");
    for (const CKL_WideString& panel : SubsectionNames(store_, panels)) {
      entry->Panels.push_back(ReadPanel(store_, panels, panel));
    }
    entry->BottomHeight = static_cast<int32_t>(store_->ReadInt(panels, u"BottomHeight", 0));
    entry->LeftWidth = static_cast<int32_t>(store_->ReadInt(panels, u"LeftWidth", 0));
    entries_.push_back(std::move(entry));
  }
}

void CReader_FileHistory::Save() const {
  if (!store_) return;
  store_->DeleteSection(kLastOpen);
  const size_t n = std::min(entries_.size(), static_cast<size_t>(std::max(max_count_, 0)));
  for (size_t i = 0; i < n; ++i) {
    const CReader_FileHistoryEntry& entry = *entries_[i];
    const CKL_WideString section = Child(kLastOpen, IntText(static_cast<int32_t>(i + 1)));
    HKEY key = store_->OpenSection(section);
    if (!key) continue;
    VisitTexts(entry, [&](const char16_t* name, const CKL_WideString& text) {
      store_->WriteKeyString(key, name, text);
    });
    store_->CloseKey(key);
    WritePanels(store_, section, entry);
  }
}
