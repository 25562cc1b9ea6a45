// The most-recently-used file list: up to 16 paths, newest first, kept in
// the application's settings under one section and shown as numbered
// menu items with consecutive command ids.
#ifndef PLATFORM_FRAMEWORK_FW_RECENT_FILE_LIST_H_
#define PLATFORM_FRAMEWORK_FW_RECENT_FILE_LIST_H_

#include <string>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class FwCmdUI;

class FwRecentFileList {
 public:
  static constexpr int kMaxSize = 16;
  // Longer values are not paths this list wrote: they read as empty.
  static constexpr int kMaxValueLength = 32767;

  // entry_format names the values with one "%d" counted from 1 ("File%d").
  // size is clamped to 1..16.
  FwRecentFileList(UINT first_id, const char16_t* section, const char16_t* entry_format, int size,
                   int max_display_length);
  virtual ~FwRecentFileList() = default;

  int GetSize() const { return static_cast<int>(entries_.size()); }
  // The path at index, or the empty text outside the list.
  CKL_WideString operator[](int index) const;

  // Makes path absolute, moves it (or an equal entry) to the front and
  // drops the oldest when full. Empty paths are ignored.
  virtual void Add(const char16_t* path);
  // Empties the slot and closes the gap; nothing outside the list.
  virtual void Remove(int index);

  // Through the current application's profile members.
  virtual void ReadList();
  virtual void WriteList();

  // FALSE for an empty slot. A path under current_folder is shown
  // relative to it; a longer name than the display length loses whole
  // folders after the first to "..." and, if still too long, keeps only
  // the file name, which is never cut (so at_least_name changes
  // nothing). Ampersands are not doubled.
  virtual BOOL GetDisplayName(CKL_WideString& out, int index, const char16_t* current_folder,
                              BOOL at_least_name = TRUE) const;
  // Replaces the menu item the state stands for (and the list's items
  // after it) by "&1 name" ... for the non-empty entries; an empty list
  // keeps the item's text and disables it.
  virtual void UpdateMenu(FwCmdUI* state);

  UINT GetFirstId() const { return first_id_; }
  const std::u16string& GetSection() const { return section_; }
  // The value names' format ("File%d").
  const std::u16string& GetEntryFormat() const { return format_; }
  // The value name of the slot at index ("File1" for 0).
  std::u16string EntryName(int index) const;

 protected:
  UINT first_id_;
  std::u16string section_;
  std::u16string format_;
  int max_display_length_;
  std::vector<std::u16string> entries_;  // empty text: an empty slot
};

#endif  // PLATFORM_FRAMEWORK_FW_RECENT_FILE_LIST_H_
