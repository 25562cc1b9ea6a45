// CReader_FolderCombo: the full-search pane's owner-drawn combo box of
// places to search: folders and drive roots with their system icons, the
// computer, "<Browse...>" and the recent folders, indented by level.
#ifndef TOOLS_TEXT_FIND_CREADER_FOLDERCOMBO_H_
#define TOOLS_TEXT_FIND_CREADER_FOLDERCOMBO_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

struct DRAWITEMSTRUCT;
struct MEASUREITEMSTRUCT;

class CReader_FolderCombo {
 public:
  static constexpr int32_t kItemHeight = 20;
  static constexpr int32_t kEditHeight = 16;

  struct Entry {
    uint8_t kind = 0;
    uint8_t level = 0;
    int32_t image = -1;
    CKL_WideString text;
    CKL_WideString path;
  };

  // Borrowed: the combo box window (owner-drawn, with strings), which the
  // pane owns.
  explicit CReader_FolderCombo(HWND combo) : combo_(combo) {}
  HWND GetWindow() const { return combo_; }

  // Appends an entry and answers its index (-1 on failure).
  int32_t Add(const Entry& entry);
  void Clear();
  int32_t GetCount() const { return static_cast<int32_t>(entries_.size()); }
  // Borrowed: valid until the combo changes; null outside the list.
  const Entry* GetEntry(int32_t index) const;
  int32_t GetSelection() const;
  void Select(int32_t index);
  // Sets the drop-down width from the widest entry.
  void UpdateDroppedWidth();

  void Measure(MEASUREITEMSTRUCT* item) const;
  void Draw(const DRAWITEMSTRUCT* item) const;

 private:
  HWND combo_;
  std::vector<std::unique_ptr<Entry>> entries_;
};

#endif  // TOOLS_TEXT_FIND_CREADER_FOLDERCOMBO_H_
