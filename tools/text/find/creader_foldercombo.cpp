#include "tools/text/find/creader_foldercombo.h"

#include <algorithm>

#include "platform/controls/controls_api.h"
#include "platform/controls/image_list.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_text.h"
#include "platform/shell/shell_api.h"
#include "platform/system/win_constants.h"
#include "platform/win/win_message.h"
#include "platform/win/win_owner_draw.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

namespace foldercombo {

HIMAGELIST SmallSystemImages() {
  SHFILEINFOW info{};
  return reinterpret_cast<HIMAGELIST>(
      SHGetFileInfoW(u"/", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
}

}  // namespace foldercombo

int32_t CReader_FolderCombo::Add(const Entry& entry) {
  auto owned = std::make_unique<Entry>(entry);
  const LRESULT index = SendMessageW(
      combo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<const char16_t*>(entry.text)));
  if (index < 0) return -1;
  SendMessageW(combo_, CB_SETITEMDATA, static_cast<WPARAM>(index),
               reinterpret_cast<LPARAM>(owned.get()));
  // Entries are only appended, so the list's order is the combo's.
  entries_.push_back(std::move(owned));
  return static_cast<int32_t>(index);
}

void CReader_FolderCombo::Clear() {
  SendMessageW(combo_, CB_RESETCONTENT, 0, 0);
  entries_.clear();
}

const CReader_FolderCombo::Entry* CReader_FolderCombo::GetEntry(int32_t index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return entries_[static_cast<size_t>(index)].get();
}

int32_t CReader_FolderCombo::GetSelection() const {
  return static_cast<int32_t>(SendMessageW(combo_, CB_GETCURSEL, 0, 0));
}

void CReader_FolderCombo::Select(int32_t index) {
  SendMessageW(combo_, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void CReader_FolderCombo::UpdateDroppedWidth() {
  HDC dc = GetDC(combo_);
  if (!dc) return;
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(combo_, WM_GETFONT, 0, 0)));
  int32_t widest = 0;
  for (const auto& entry : entries_) {
    SIZE size{};
    GetTextExtentPoint32W(dc, entry->text, entry->text.GetLength(), &size);
    widest = std::max<int32_t>(widest, size.cx + 8 * entry->level + 20);
  }
  SIZE zero{};
  GetTextExtentPoint32W(dc, u"0", 1, &zero);
  if (old) SelectObject(dc, old);
  ReleaseDC(combo_, dc);
  SendMessageW(combo_, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(widest + zero.cx), 0);
}

void CReader_FolderCombo::Measure(MEASUREITEMSTRUCT* item) const {
  item->itemHeight = item->itemID == static_cast<UINT>(-1) ? kEditHeight : kItemHeight;
}

void CReader_FolderCombo::Draw(const DRAWITEMSTRUCT* item) const {
  const Entry* entry = GetEntry(static_cast<int32_t>(item->itemID));
  if (!entry || !item->hDC) return;
  RECT box = item->rcItem;
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  FillRect(item->hDC, &box, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  SetBkMode(item->hDC, TRANSPARENT);
  SetTextColor(item->hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  // The closed combo's edit part shows the entry barely indented.
  const bool edit_part = (item->itemState & ODS_COMBOBOXEDIT) != 0;
  const int32_t indent = edit_part ? 2 : 20 * entry->level;
  RECT text = box;
  if (entry->kind == 1) {
    text.left = box.left;
  } else {
    if (HIMAGELIST images = foldercombo::SmallSystemImages(); images && entry->image >= 0)
      ImageList_Draw(images, entry->image, item->hDC, box.left + indent + 2,
                     box.top + (box.bottom - box.top - 16) / 2, ILD_TRANSPARENT);
    text.left = box.left + indent + 20;
  }
  DrawTextW(item->hDC, entry->text, entry->text.GetLength(), &text,
            DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
}
