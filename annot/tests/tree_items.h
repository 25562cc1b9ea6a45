// Reading a tree control the way a user sees it: an item's text and the
// item next to one, for the tests of the pages that show action chains.
#ifndef ANNOT_TESTS_TREE_ITEMS_H_
#define ANNOT_TESTS_TREE_ITEMS_H_

#include <string>

#include "platform/controls/controls_api.h"
#include "platform/win/win_message.h"

namespace annot_test {

// The item's text (at most 127 characters).
inline std::u16string TreeItemText(HWND tree, HTREEITEM item) {
  char16_t buffer[128] = {};
  TVITEMW data{};
  data.mask = TVIF_TEXT;
  data.hItem = item;
  data.pszText = buffer;
  data.cchTextMax = 128;
  SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
  return buffer;
}

// The item TVM_GETNEXTITEM answers for how (TVGN_NEXT, TVGN_CHILD, ...).
inline HTREEITEM TreeNext(HWND tree, HTREEITEM item, UINT how) {
  return reinterpret_cast<HTREEITEM>(
      SendMessageW(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(item)));
}

}  // namespace annot_test

#endif  // ANNOT_TESTS_TREE_ITEMS_H_
