// What the tree view's sources share: the item and control records and the
// helpers the label editor and the tooltips need of the tree itself.
#ifndef PLATFORM_CONTROLS_INTERNAL_TREEVIEW_INTERNAL_H_
#define PLATFORM_CONTROLS_INTERNAL_TREEVIEW_INTERNAL_H_

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/controls/image_list.h"
#include "platform/controls/internal/control_common.h"

namespace plat {
namespace controls_detail {
namespace tree {

struct Item {
  uintptr_t handle = 0;
  Item* parent = nullptr;  // null for root items
  Item* first = nullptr;
  Item* last = nullptr;
  Item* prev = nullptr;
  Item* next = nullptr;
  std::u16string text;
  bool text_callback = false;
  int image = 0;
  int selected_image = 0;
  UINT state = 0;
  LPARAM param = 0;
  int children = 0;    // cChildren: 0, 1 or I_CHILDRENCALLBACK
  int width = -1;      // the label text's width in its font; -1 = not measured
  bool dying = false;  // announced as deleted, not yet gone
};

enum class Press { kNone, kLeft, kRight };

struct TreeRecord : ControlRecord {
  std::unordered_map<uintptr_t, std::unique_ptr<Item>> items;
  uintptr_t next_handle = 0x1000;  // counts up; never reused
  Item* first = nullptr;           // the root items
  Item* last = nullptr;
  Item* caret = nullptr;
  Item* drop = nullptr;
  Item* top = nullptr;  // first visible row; null = the first root
  Item* hot = nullptr;  // under the mouse, with TVS_TRACKSELECT
  HIMAGELIST normal = nullptr;
  HIMAGELIST state_images = nullptr;
  HIMAGELIST check_images = nullptr;  // made and owned with TVS_CHECKBOXES
  COLORREF bk = CLR_NONE, text = CLR_NONE, line = CLR_DEFAULT;
  int indent = 19;
  int item_height = -1;  // -1: from the font and images
  bool redraw = true;
  bool invalid = false;       // the whole client area awaits a paint
  HFONT bold_font = nullptr;  // derived from the control's font, owned
  HFONT hot_font = nullptr;
  int x_offset = 0;    // horizontal scroll in pixels
  int wheel_rest = 0;  // wheel deltas short of a line
  UINT scroll_time = 200;
  bool syncing = false;  // inside SyncScroll, whose bar changes resize

  // A held button, with the capture, until its release or a drag.
  Press press = Press::kNone;
  POINT press_at{};
  uintptr_t press_item = 0;
  bool edit_on_release = false;  // a second press on the caret's label

  // Label editing.
  HWND edit = nullptr;
  uintptr_t edit_item = 0;
  WNDPROC edit_proc = nullptr;
  bool ending_edit = false;

  // Incremental search.
  std::u16string search;
  DWORD search_time = 0;
  bool skip_char = false;  // TVN_KEYDOWN kept the next character out

  // Tooltips.
  HWND tips = nullptr;
  HWND own_tips = nullptr;  // the one the control made
  uintptr_t tip_item = 0;
  bool tip_truncated = false;  // the tip shows a cut label in place
  std::u16string tip_text;
};

constexpr UINT_PTR kEditTimer = 1;  // the delayed label edit of a second click
constexpr UINT_PTR kTipToolId = 1;

TreeRecord* Rec(HWND hwnd);
Item* Find(TreeRecord* r, HTREEITEM h);
inline Item* FindHandle(TreeRecord* r, uintptr_t h) {
  return Find(r, reinterpret_cast<HTREEITEM>(h));
}
HTREEITEM Handle(const Item* item);
DWORD StyleOf(HWND hwnd);

// One row's parts, in client coordinates.
struct RowLayout {
  RECT row{};
  RECT button{};  // empty without a button
  RECT state{};   // empty without a state image list
  RECT icon{};    // empty without an image list
  RECT label{};
};
int ItemHeight(HWND hwnd, TreeRecord* r);
// The row of an item counted from the top row (negative above it),
// kHiddenRow under a collapsed parent.
constexpr int kHiddenRow = -0x7FFFFFFF;
int RowIndex(TreeRecord* r, Item* item);
RowLayout Layout(HWND hwnd, TreeRecord* r, Item* item, int row_index, int height);
UINT HitTest(HWND hwnd, TreeRecord* r, POINT pt, Item** hit);
// The font an item's label is drawn in (bold with TVIS_BOLD). Borrowed.
HGDIOBJ ItemFont(TreeRecord* r, const Item* item);

std::u16string DisplayText(HWND hwnd, Item* item);
void SetText(Item* item, LPCWSTR text);
void FillItem(const Item* item, TVITEMW* out, UINT mask);
LRESULT NotifyTree(HWND hwnd, UINT code, UINT action, const Item* old_item, const Item* new_item);
bool SelectCaret(HWND hwnd, TreeRecord* r, Item* item, UINT action);
// Scrolls (after expanding its parents) so that the item shows whole;
// true when it scrolled and expanded nothing.
bool EnsureVisible(HWND hwnd, TreeRecord* r, Item* item);
void Redraw(HWND hwnd, TreeRecord* r);

// The label editor (treeview_labels.cpp).
HWND EditLabel(HWND hwnd, TreeRecord* r, Item* item);
// Ends editing; `cancel` gives the parent a null text. False when nothing
// was being edited.
bool EndEdit(HWND hwnd, TreeRecord* r, bool cancel);
void OnEditChange(HWND hwnd, TreeRecord* r);

// The control's own tooltip (treeview_labels.cpp).
void CreateTips(HWND hwnd, TreeRecord* r);
void DestroyTips(TreeRecord* r);
HWND SetTips(HWND hwnd, TreeRecord* r, HWND tips);
// Relays a mouse message to the tooltip, pointing its one tool at the
// item under the mouse when that item has a tip.
void RelayToTips(HWND hwnd, TreeRecord* r, UINT message, WPARAM wParam, LPARAM lParam);
// WM_NOTIFY from the tooltip; true when it was the tooltip's.
bool TipNotify(HWND hwnd, TreeRecord* r, NMHDR* hdr, LRESULT* result);

}  // namespace tree
}  // namespace controls_detail
}  // namespace plat

#endif  // PLATFORM_CONTROLS_INTERNAL_TREEVIEW_INTERNAL_H_
