// The list view's record and the geometry its messages, input and painting
// share. Only the list view's sources include this.
#ifndef PLATFORM_CONTROLS_INTERNAL_LISTVIEW_RECORD_H_
#define PLATFORM_CONTROLS_INTERNAL_LISTVIEW_RECORD_H_

#include <cstdint>
#include <string>
#include <vector>

#include "platform/controls/image_list.h"
#include "platform/controls/internal/control_common.h"

namespace plat {
namespace controls_detail {
namespace listview {

struct Cell {
  std::u16string text;
  bool callback = false;  // LPSTR_TEXTCALLBACKW: asked through LVN_GETDISPINFOW
  int image = 0;          // sub-items only; the row's own image is Row::image
};

struct Row {
  uint64_t id = 0;          // never reused: finds a row again after a notification
  std::vector<Cell> cells;  // cells[0] is the label; sub-items follow, grown on demand
  int image = 0;
  LPARAM param = 0;
  UINT state = 0;
  int indent = 0;
};

struct Column {
  std::u16string text;
  int fmt = LVCFMT_LEFT;
  int width = 0;
  int subitem = 0;
  int image = 0;
  int min_width = 0;
};

// Where a press started and what it may still become.
struct Press {
  UINT button = 0;  // 0 none, VK_LBUTTON or VK_RBUTTON
  POINT at{};
  int item = -1;
  int subitem = 0;
  bool select_on_release = false;  // a press on a selected row selects it alone at release
  bool edit_on_release = false;    // a second click on the focused label edits it
  UINT key_flags = 0;
};

struct ListRecord : ControlRecord {
  std::vector<Row> rows;
  std::vector<Column> columns;  // in insertion order, which is also the display order
  uint64_t next_id = 1;
  HWND header = nullptr;
  int header_height = 0;
  HIMAGELIST normal = nullptr, small = nullptr, state = nullptr;
  HIMAGELIST check = nullptr;  // the control's own state images for LVS_EX_CHECKBOXES
  DWORD ex_style = 0;
  COLORREF bk = 0, text = 0, text_bk = CLR_DEFAULT;
  int top = 0;            // first row shown
  int scroll_x = 0;       // pixels scrolled to the right
  int mark = -1;          // the selection mark (Shift's anchor)
  int owner_height = -1;  // LVS_OWNERDRAWFIXED: the row height WM_MEASUREITEM gave
  int row_height = 0;     // cached; 0 after a change of font, images or style
  bool redraw = true;
  bool in_layout = false;
  Press press;
  std::u16string search;  // incremental search prefix
  DWORD search_time = 0;
  HWND tips = nullptr;  // the tooltip of LVS_EX_INFOTIP and LVS_EX_LABELTIP
  int tip_item = -1, tip_sub = 0;
  std::u16string tip_text;
  HWND edit = nullptr;  // the label editor
  uint64_t edit_row = 0;
  WNDPROC edit_proc = nullptr;
  bool edit_ending = false;
};

ListRecord* Rec(HWND hwnd);
DWORD Style(HWND hwnd);
bool Report(HWND hwnd);
int Count(const ListRecord* r);
bool ValidItem(const ListRecord* r, int item);

// Geometry, in client coordinates.
int RowHeight(HWND hwnd, ListRecord* r);
int ColumnCount(HWND hwnd, const ListRecord* r);
int ColumnWidth(HWND hwnd, const ListRecord* r, int column);
int ColumnLeft(HWND hwnd, const ListRecord* r, int column);
int TotalWidth(HWND hwnd, const ListRecord* r);
int RowTop(HWND hwnd, ListRecord* r, int item);
struct LabelLayout {
  RECT bounds;  // the whole row across the columns
  RECT state;   // the state image (empty when there is no state list)
  RECT icon;    // the small image (zero-width when there is no small list)
  RECT label;   // column 0 after the images
};
LabelLayout Layout(HWND hwnd, ListRecord* r, int item);
RECT CellRect(HWND hwnd, ListRecord* r, int item, int column);

// Texts and images, asked of the parent for callback items.
std::u16string CellText(HWND hwnd, ListRecord* r, int item, int subitem);
int RowImage(HWND hwnd, ListRecord* r, int item);
int StringWidth(HWND hwnd, const ListRecord* r, const std::u16string& text);

// Painting (listview_paint.cpp).
void Paint(HWND hwnd, ListRecord* r, UINT message, WPARAM wParam);

// Padding of the label in column 0 and of the other cells' texts.
inline constexpr int kLabelPadding = 2;
inline constexpr int kSubPadding = 6;
inline constexpr UINT kEditTimer = 0x4C56;   // the delayed label edit of a second click
inline constexpr DWORD kSearchReset = 1000;  // ms between letters that keep a search prefix

// Shared by the messages (listview_control.cpp) and the input.
RECT Client(HWND hwnd);
// The row's index again after a notification: `item` when it still holds
// the row of `id`, else wherever that row went; -1 when it is gone.
int Relocate(const ListRecord* r, int item, uint64_t id);
void Redraw(HWND hwnd, const ListRecord* r);
UINT KeyFlags();
LRESULT NotifyList(HWND hwnd, ListRecord* r, UINT code, int item, int subitem = 0,
                   UINT new_state = 0, UINT old_state = 0, UINT changed = 0, POINT at = {});
LRESULT NotifyActivate(HWND hwnd, ListRecord* r, UINT code, int item, int subitem, POINT at,
                       UINT key_flags);
bool StartsWith(const std::u16string& text, const std::u16string& prefix);
int WholeRows(HWND hwnd, ListRecord* r);
void UpdateLayout(HWND hwnd, ListRecord* r);
void SetTop(HWND hwnd, ListRecord* r, int top);
void SetScrollX(HWND hwnd, ListRecord* r, int x);
bool EnsureVisible(HWND hwnd, ListRecord* r, int item, bool partial_ok);
bool ChangeState(HWND hwnd, ListRecord* r, int item, UINT state);
bool SetStateBits(HWND hwnd, ListRecord* r, int item, UINT bits, UINT mask);
void SelectOnly(HWND hwnd, ListRecord* r, int item);
void DeselectAll(HWND hwnd, ListRecord* r);
void SelectRange(HWND hwnd, ListRecord* r, int item, bool keep);
bool SingleSelection(HWND hwnd);
int FocusedItem(const ListRecord* r);
void ToggleCheck(HWND hwnd, ListRecord* r, int item);
LRESULT SetItem(HWND hwnd, ListRecord* r, const LVITEMW* in);
LRESULT SetColumnWidth(HWND hwnd, ListRecord* r, int column, int cx);
// LVM_HITTEST; with any_cell, LVM_SUBITEMHITTEST's answer for the cells.
UINT HitTest(HWND hwnd, ListRecord* r, POINT pt, int* item, int* subitem, bool any_cell);

// Input (listview_input.cpp).
HWND EditLabel(HWND hwnd, ListRecord* r, int item);
void EndEdit(HWND hwnd, ListRecord* r, bool cancel);
void UpdateTips(HWND hwnd, ListRecord* r);
void RelayToTips(HWND hwnd, ListRecord* r, UINT message, WPARAM wParam, LPARAM lParam);
void AnswerTipText(HWND hwnd, ListRecord* r, NMTTDISPINFOW* info);
void OnButtonDown(HWND hwnd, ListRecord* r, UINT message, WPARAM wParam, LPARAM lParam);
void OnMouseMove(HWND hwnd, ListRecord* r, LPARAM lParam);
void OnButtonUp(HWND hwnd, ListRecord* r, UINT message, LPARAM lParam);
void OnDoubleClick(HWND hwnd, ListRecord* r, UINT message, WPARAM wParam, LPARAM lParam);
void OnKeyDown(HWND hwnd, ListRecord* r, WPARAM wParam, LPARAM lParam);
void OnChar(HWND hwnd, ListRecord* r, WPARAM wParam);
// What the list does with its header's notifications after passing them
// on to its own parent; answers the parent's answer.
LRESULT OnHeaderNotify(HWND hwnd, ListRecord* r, WPARAM wParam, NMHDR* hdr);

}  // namespace listview
}  // namespace controls_detail
}  // namespace plat

#endif  // PLATFORM_CONTROLS_INTERNAL_LISTVIEW_RECORD_H_
