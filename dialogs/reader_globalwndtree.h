// Small helpers over the tree control for the service's check-box trees:
// inserting items, reading and setting their checks, walking them in order.
#ifndef DIALOGS_READER_GLOBALWNDTREE_H_
#define DIALOGS_READER_GLOBALWNDTREE_H_

#include <vector>

#include "base/ckl_widestring.h"
#include "platform/controls/controls_api.h"
#include "platform/system/win_constants.h"
#include "platform/win/win.h"

namespace globalwnd_tree {

// State images of a check-box tree: 0 none, 1 unchecked, 2 checked.
inline constexpr UINT kNoBox = 0u << 12, kUnchecked = 1u << 12, kChecked = 2u << 12;

// Switching the style off and on makes the control build its check images.
inline void GiveCheckBoxes(HWND tree) {
  const LONG style = ::GetWindowLongW(tree, GWL_STYLE);
  ::SetWindowLongW(tree, GWL_STYLE, style & ~TVS_CHECKBOXES);
  ::SetWindowLongW(tree, GWL_STYLE, style | TVS_CHECKBOXES);
}

inline HTREEITEM Insert(HWND tree, HTREEITEM parent, const CKL_WideString& text, LPARAM data) {
  TVINSERTSTRUCTW ins{};
  ins.hParent = parent ? parent : TVI_ROOT;
  ins.hInsertAfter = TVI_LAST;
  ins.item.mask = TVIF_TEXT | TVIF_PARAM;
  ins.item.pszText = const_cast<LPWSTR>(static_cast<const char16_t*>(text));
  ins.item.lParam = data;
  return reinterpret_cast<HTREEITEM>(
      ::SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
}

inline UINT StateImage(HWND tree, HTREEITEM item) {
  return static_cast<UINT>(::SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item),
                                          TVIS_STATEIMAGEMASK)) &
         TVIS_STATEIMAGEMASK;
}

inline bool IsChecked(HWND tree, HTREEITEM item) { return StateImage(tree, item) == kChecked; }

inline void SetStateImage(HWND tree, HTREEITEM item, UINT image) {
  TVITEMW it{};
  it.mask = TVIF_HANDLE | TVIF_STATE;
  it.hItem = item;
  it.state = image;
  it.stateMask = TVIS_STATEIMAGEMASK;
  ::SendMessageW(tree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&it));
}

inline void SetChecked(HWND tree, HTREEITEM item, bool checked) {
  SetStateImage(tree, item, checked ? kChecked : kUnchecked);
}

inline LPARAM ItemData(HWND tree, HTREEITEM item) {
  TVITEMW it{};
  it.mask = TVIF_HANDLE | TVIF_PARAM;
  it.hItem = item;
  ::SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it));
  return it.lParam;
}

inline HTREEITEM Next(HWND tree, HTREEITEM item, UINT how) {
  return reinterpret_cast<HTREEITEM>(
      ::SendMessageW(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(item)));
}

inline HTREEITEM Selected(HWND tree) { return Next(tree, nullptr, TVGN_CARET); }

// The top-level items, in order.
inline std::vector<HTREEITEM> Roots(HWND tree) {
  std::vector<HTREEITEM> items;
  for (HTREEITEM at = Next(tree, nullptr, TVGN_ROOT); at; at = Next(tree, at, TVGN_NEXT))
    items.push_back(at);
  return items;
}

// Every item depth first, in tree order.
inline void CollectAll(HWND tree, HTREEITEM first, std::vector<HTREEITEM>* items) {
  for (HTREEITEM at = first; at; at = Next(tree, at, TVGN_NEXT)) {
    items->push_back(at);
    CollectAll(tree, Next(tree, at, TVGN_CHILD), items);
  }
}

inline std::vector<HTREEITEM> AllItems(HWND tree) {
  std::vector<HTREEITEM> items;
  CollectAll(tree, Next(tree, nullptr, TVGN_ROOT), &items);
  return items;
}

// The item whose check box is under the cursor's last message position.
inline HTREEITEM CheckBoxAtCursor(HWND tree) {
  const DWORD pos = ::GetMessagePos();
  TVHITTESTINFO hit{};
  hit.pt = {static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))};
  ::ScreenToClient(tree, &hit.pt);
  const auto item = reinterpret_cast<HTREEITEM>(
      ::SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  return item && (hit.flags & TVHT_ONITEMSTATEICON) ? item : nullptr;
}

}  // namespace globalwnd_tree

#endif  // DIALOGS_READER_GLOBALWNDTREE_H_
