// The per-file view history under "Preferences\History\LastOpen": for each
// of the most recently used files its position, zoom, page display and the
// layout of its docking panels, most recent first. Numbers are kept as the
// text they are stored as, written and read in the C locale whatever the
// process locale.
#ifndef APP_CORE_CONFIG_CREADER_FILEHISTORY_H_
#define APP_CORE_CONFIG_CREADER_FILEHISTORY_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/ckl_widestring.h"

class CReader_SettingsStore;

// What callers hand in and get back. Modules pass it through the
// application object by address, so the field order is fixed.
struct CReader_ViewState {
  float x = 0;
  float y = 0;
  CKL_WideString path;
  int32_t page = 0;
  float scale = 0;
  int32_t zoomToMode = 0;
  int32_t facing = 0;
  int32_t mode = 0;
};

// A stored rectangle: exactly 16 bytes in the registry.
struct CReader_PanelRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

// The docking state of one panel.
struct CReader_PanelState {
  int32_t Count = 0;
  int32_t ID = 0;
  int32_t Index = 0;
  int32_t IsFloating = 0;
  int32_t IsTabbed = 0;
  int32_t IsVisible = 0;
  int32_t MRUWidth = 0;
  int32_t ParentWnd = 0;
  int32_t PinState = 0;
  int32_t RecentFrameAlignment = 0;
  int32_t RecentRowIndex = 0;
  int32_t Active = 0;
  // Each only when present.
  std::optional<CReader_PanelRect> RectRecentDocked;
  std::optional<CReader_PanelRect> RectRecentFloat;
  // The sub-key's name.
  CKL_WideString name;
};

// The docking state of one frame, as the frame hands it in.
struct CReader_DockingState {
  std::vector<CReader_PanelState> panels;
  int32_t LeftWidth = 0;
  int32_t BottomHeight = 0;
};

// One file of the history.
struct CReader_FileHistoryEntry {
  CKL_WideString PosX;
  CKL_WideString PosY;
  CKL_WideString FileName;
  CKL_WideString Page;
  CKL_WideString Scale;
  CKL_WideString zoomToMode;
  CKL_WideString Facing;
  CKL_WideString Mode;
  std::vector<CReader_PanelState> Panels;
  int32_t LeftWidth = 0;
  int32_t BottomHeight = 0;
};

class CReader_FileHistory {
 public:
  // store is borrowed and must outlive the history (null: nothing is read
  // or written). At most max_count entries are saved.
  CReader_FileHistory(CReader_SettingsStore* store, int32_t max_count);
  CReader_FileHistory(const CReader_FileHistory&) = delete;
  CReader_FileHistory& operator=(const CReader_FileHistory&) = delete;

  // Records the state of state.path at the front of the list (moving an
  // entry already there), with the frame's docking state when it has one
  // (null: the entry's panels stay as they were), and saves the list. The
  // list in memory is not trimmed.
  void Remember(const CReader_ViewState& state, const CReader_DockingState* docking);
  // Fills state from the entry of path; false (state untouched) when the
  // path is not in the list.
  bool Lookup(const CKL_WideString& path, CReader_ViewState* state) const;
  // Borrowed: the entry whose FileName equals path exactly (file names
  // differ by letter case here), with its index in *index when not null;
  // null and -1 when there is none.
  const CReader_FileHistoryEntry* Find(const CKL_WideString& path, int* index) const;
  // Replaces the list with the stored one; an unreadable history is empty.
  void Load();
  // Replaces the stored list with the first entries, at most the maximum.
  void Save() const;

  int GetCount() const { return static_cast<int>(entries_.size()); }
  const CReader_FileHistoryEntry& GetAt(int index) const {
    return *entries_[static_cast<size_t>(index)];
  }
  int32_t GetMaxCount() const { return max_count_; }

 private:
  CReader_SettingsStore* store_;
  int32_t max_count_;
  std::vector<std::unique_ptr<CReader_FileHistoryEntry>> entries_;
};

#endif  // APP_CORE_CONFIG_CREADER_FILEHISTORY_H_
