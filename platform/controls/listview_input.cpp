// The list view's input: the mouse (selection, check boxes, drag detection,
// clicks and activation), the keyboard (moves, Space, Enter, incremental
// search), label editing over an edit control, the info and label tips,
// and the header's notifications.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/controls/internal/common_control.h"
#include "platform/controls/internal/listview_record.h"
#include "platform/system/win_time.h"

namespace plat {
namespace controls_detail {
namespace listview {

// ---------------------------------------------------------------------------
// Label editing: an edit control over the label, ended by Enter (keep),
// Escape (cancel) or losing the focus (keep).

LRESULT EditSubclass(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND list = GetParent(edit);
  ListRecord* r = list ? Rec(list) : nullptr;
  if (!r || r->edit != edit || !r->edit_proc) return DefWindowProcW(edit, message, wParam, lParam);
  const WNDPROC proc = r->edit_proc;
  switch (message) {
    case WM_GETDLGCODE:
      return DLGC_WANTALLKEYS | CallWindowProcW(proc, edit, message, wParam, lParam);
    case WM_KEYDOWN:
      if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
        EndEdit(list, r, wParam == VK_ESCAPE);
        return 0;
      }
      break;
    case WM_CHAR:
      if (wParam == '\r' || wParam == 0x1B) return 0;
      break;
    case WM_KILLFOCUS:
      CallWindowProcW(proc, edit, message, wParam, lParam);
      EndEdit(list, r, false);
      return 0;
  }
  return CallWindowProcW(proc, edit, message, wParam, lParam);
}

HWND EditLabel(HWND hwnd, ListRecord* r, int item) {
  if (r->edit) EndEdit(hwnd, r, true);
  if (!ValidItem(r, item)) return nullptr;
  if (GetFocus() != hwnd) SetFocus(hwnd);
  if (!ValidItem(r, item)) return nullptr;
  const uint64_t id = r->rows[static_cast<size_t>(item)].id;
  EnsureVisible(hwnd, r, item, false);
  std::u16string text = CellText(hwnd, r, item, 0);
  item = Relocate(r, item, id);
  if (item < 0) return nullptr;
  NMLVDISPINFOW info{};
  info.item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
  info.item.iItem = item;
  info.item.pszText = text.data();
  info.item.cchTextMax = static_cast<int>(text.size()) + 1;
  info.item.lParam = r->rows[static_cast<size_t>(item)].param;
  info.item.state = r->rows[static_cast<size_t>(item)].state;
  if (SendNotify(hwnd, LVN_BEGINLABELEDITW, &info.hdr)) return nullptr;  // TRUE forbids
  item = Relocate(r, item, id);
  if (item < 0 || r->edit) return nullptr;
  RECT rc = Layout(hwnd, r, item).label;
  rc.right = std::min(rc.right, Client(hwnd).right);
  HWND edit = CreateWindowExW(
      0, u"Edit", text.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rc.left, rc.top,
      std::max<LONG>(rc.right - rc.left, 16), rc.bottom - rc.top, hwnd, nullptr, nullptr, nullptr);
  if (!edit) return nullptr;
  SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(r->font), FALSE);
  r->edit = edit;
  r->edit_row = id;
  r->edit_ending = false;
  r->edit_proc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditSubclass)));
  SendMessageW(edit, EM_SETSEL, 0, -1);
  SetFocus(edit);
  return edit;
}

void EndEdit(HWND hwnd, ListRecord* r, bool cancel) {
  if (!r->edit || r->edit_ending) return;
  r->edit_ending = true;
  HWND edit = r->edit;
  const int length = GetWindowTextLengthW(edit);
  std::u16string text(static_cast<size_t>(std::max(length, 0)) + 1, u'\0');
  GetWindowTextW(edit, text.data(), length + 1);
  text.resize(static_cast<size_t>(std::max(length, 0)));
  const uint64_t id = r->edit_row;
  // Put the edit's own procedure back before it goes.
  SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(r->edit_proc));
  r->edit = nullptr;
  r->edit_proc = nullptr;
  const bool had_focus = GetFocus() == edit;
  DestroyWindow(edit);
  if (had_focus) SetFocus(hwnd);
  const int item = Relocate(r, 0, id);
  if (item >= 0) {
    NMLVDISPINFOW info{};
    info.item.mask = LVIF_TEXT | LVIF_PARAM;
    info.item.iItem = item;
    info.item.pszText = cancel ? nullptr : text.data();
    info.item.cchTextMax = static_cast<int>(text.size()) + 1;
    info.item.lParam = r->rows[static_cast<size_t>(item)].param;
    // TRUE keeps the new text.
    if (SendNotify(hwnd, LVN_ENDLABELEDITW, &info.hdr) && !cancel) {
      const int again = Relocate(r, item, id);
      if (again >= 0) {
        LVITEMW set{};
        set.mask = LVIF_TEXT;
        set.iItem = again;
        set.pszText = text.data();
        SetItem(hwnd, r, &set);
      }
    }
  }
  r->edit_ending = false;
  Redraw(hwnd, r);
}

// ---------------------------------------------------------------------------
// Tips: one tool whose rectangle follows the cell under the mouse; the text
// is the parent's info tip (LVS_EX_INFOTIP) or a label cut short by its
// column (LVS_EX_LABELTIP).

constexpr UINT_PTR kTipTool = 1;

void SetTipRect(HWND hwnd, ListRecord* r, const RECT& rc) {
  TTTOOLINFOW ti{};
  ti.cbSize = sizeof ti;
  ti.hwnd = hwnd;
  ti.uId = kTipTool;
  ti.rect = rc;
  SendMessageW(r->tips, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&ti));
}

void UpdateTips(HWND hwnd, ListRecord* r) {
  const bool wanted = r->ex_style & (LVS_EX_INFOTIP | LVS_EX_LABELTIP);
  if (wanted && !r->tips) {
    r->tips = CreateWindowExW(WS_EX_TOPMOST, u"tooltips_class32", nullptr,
                              WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, 0, 0, 0, 0, hwnd, nullptr,
                              nullptr, nullptr);
    if (!r->tips) return;
    TTTOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = hwnd;
    ti.uId = kTipTool;
    ti.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(r->tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    SendMessageW(r->tips, TTM_SETMAXTIPWIDTH, 0, 400);
  } else if (!wanted && r->tips) {
    DestroyWindow(r->tips);
    r->tips = nullptr;
  }
  r->tip_item = -1;
}

// Feeds the pointer's messages to the tips; a move onto another cell
// makes the tool leave and come back, so that its text is asked again.
void RelayToTips(HWND hwnd, ListRecord* r, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!r->tips) return;
  MSG msg{hwnd, message, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
  if (message == WM_MOUSEMOVE) {
    int item = -1, sub = 0;
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    HitTest(hwnd, r, pt, &item, &sub, true);
    if (item != r->tip_item || sub != r->tip_sub) {
      r->tip_item = item;
      r->tip_sub = sub;
      SetTipRect(hwnd, r, RECT{});
      SendMessageW(r->tips, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
      if (item >= 0) {
        RECT cell = sub == 0 ? Layout(hwnd, r, item).label : CellRect(hwnd, r, item, sub);
        SetTipRect(hwnd, r, cell);
      }
    }
  }
  SendMessageW(r->tips, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}

// The label is cut short when its text is wider than the room it has.
bool Truncated(HWND hwnd, ListRecord* r, int item, int sub, const std::u16string& text) {
  const RECT rc = sub == 0 ? Layout(hwnd, r, item).label : CellRect(hwnd, r, item, sub);
  const int padding = sub == 0 ? 2 * kLabelPadding : 2 * kSubPadding;
  return StringWidth(hwnd, r, text) + padding > rc.right - rc.left;
}

void AnswerTipText(HWND hwnd, ListRecord* r, NMTTDISPINFOW* info) {
  r->tip_text.clear();
  const int item = r->tip_item, sub = r->tip_sub;
  if (ValidItem(r, item)) {
    const uint64_t id = r->rows[static_cast<size_t>(item)].id;
    const std::u16string text = CellText(hwnd, r, item, sub);
    const bool cut = ValidItem(r, item) && Truncated(hwnd, r, item, sub, text);
    if (r->ex_style & LVS_EX_INFOTIP) {
      std::u16string buffer(1024, u'\0');
      if (cut) std::copy_n(text.data(), std::min<size_t>(text.size(), 1023), buffer.data());
      NMLVGETINFOTIPW tip{};
      tip.dwFlags = cut ? 0 : LVGIT_UNFOLDED;
      tip.pszText = buffer.data();
      tip.cchTextMax = 1024;
      tip.iItem = item;
      tip.iSubItem = sub;
      tip.lParam = r->rows[static_cast<size_t>(item)].param;
      SendNotify(hwnd, LVN_GETINFOTIPW, &tip.hdr);
      buffer[1023] = 0;
      r->tip_text = buffer.c_str();
    } else if (cut && Relocate(r, item, id) >= 0) {
      r->tip_text = text;
    }
  }
  info->lpszText = r->tip_text.data();
}

// ---------------------------------------------------------------------------
// Input.

POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

void Activate(HWND hwnd, ListRecord* r, int item, int subitem, POINT at, UINT key_flags) {
  NotifyActivate(hwnd, r, LVN_ITEMACTIVATE, item, subitem, at, key_flags);
}

void OnButtonDown(HWND hwnd, ListRecord* r, UINT message, WPARAM wParam, LPARAM lParam) {
  if (r->edit) EndEdit(hwnd, r, false);
  KillTimer(hwnd, kEditTimer);
  if (GetFocus() != hwnd) SetFocus(hwnd);
  const POINT pt = PointOf(lParam);
  int item = -1, subitem = 0;
  const UINT where = HitTest(hwnd, r, pt, &item, &subitem, false);
  const bool right = message == WM_RBUTTONDOWN;
  const bool ctrl = (wParam & MK_CONTROL) != 0;
  const bool shift = (wParam & MK_SHIFT) != 0;
  const bool multi = !SingleSelection(hwnd);
  r->press = Press{};
  r->press.button = right ? VK_RBUTTON : VK_LBUTTON;
  r->press.at = pt;
  r->press.item = item;
  r->press.subitem = subitem;
  r->press.key_flags = KeyFlags();
  if (item < 0) {
    if (!ctrl) DeselectAll(hwnd, r);
  } else if (!right && where == LVHT_ONITEMSTATEICON && (r->ex_style & LVS_EX_CHECKBOXES)) {
    ToggleCheck(hwnd, r, item);
  } else {
    const UINT state = r->rows[static_cast<size_t>(item)].state;
    const bool selected = state & LVIS_SELECTED;
    if (multi && ctrl && !right) {
      // Ctrl toggles the row and moves the focus to it.
      SetStateBits(hwnd, r, item,
                   (state & LVIS_SELECTED) ? LVIS_FOCUSED : LVIS_SELECTED | LVIS_FOCUSED,
                   LVIS_SELECTED | LVIS_FOCUSED);
      r->mark = r->press.item;
    } else if (multi && shift && !right) {
      SelectRange(hwnd, r, item, ctrl);
    } else if (selected && (multi || right)) {
      // A press on a selected row keeps the selection for a drag; it
      // becomes the only one at the release.
      r->press.select_on_release = !right;
      if (!(state & LVIS_FOCUSED)) SetStateBits(hwnd, r, item, LVIS_FOCUSED, LVIS_FOCUSED);
    } else {
      SelectOnly(hwnd, r, item);
    }
    r->press.edit_on_release = !right && selected && (state & LVIS_FOCUSED) &&
                               where == LVHT_ONITEMLABEL && subitem == 0 &&
                               (Style(hwnd) & LVS_EDITLABELS) && !ctrl && !shift;
    if (!right && (r->ex_style & LVS_EX_TWOCLICKACTIVATE) && selected && !ctrl && !shift)
      r->press.edit_on_release = false;
  }
  if (r->press.item >= 0 && !ValidItem(r, r->press.item)) r->press.item = -1;
  if (r->press.button) SetCapture(hwnd);
}

void OnMouseMove(HWND hwnd, ListRecord* r, LPARAM lParam) {
  if (!r->press.button || r->press.item < 0) return;
  const POINT pt = PointOf(lParam);
  if (std::abs(pt.x - r->press.at.x) <= GetSystemMetrics(SM_CXDRAG) &&
      std::abs(pt.y - r->press.at.y) <= GetSystemMetrics(SM_CYDRAG))
    return;
  // A drag: the control lets go and the parent takes over.
  const int item = r->press.item;
  const bool right = r->press.button == VK_RBUTTON;
  const POINT at = r->press.at;
  r->press = Press{};
  if (GetCapture() == hwnd) ReleaseCapture();
  NotifyList(hwnd, r, right ? LVN_BEGINRDRAG : LVN_BEGINDRAG, item, 0, 0, 0, 0, at);
}

void OnButtonUp(HWND hwnd, ListRecord* r, UINT message, LPARAM lParam) {
  const bool right = message == WM_RBUTTONUP;
  if (r->press.button != static_cast<UINT>(right ? VK_RBUTTON : VK_LBUTTON)) return;
  const Press press = r->press;
  r->press = Press{};
  if (GetCapture() == hwnd) ReleaseCapture();
  (void)lParam;
  int item = ValidItem(r, press.item) ? press.item : -1;
  if (press.select_on_release && item >= 0) SelectOnly(hwnd, r, item);
  item = ValidItem(r, item) ? item : -1;
  NotifyActivate(hwnd, r, right ? NM_RCLICK : NM_CLICK, item, press.subitem, press.at,
                 press.key_flags);
  if (right || item < 0 || !ValidItem(r, item)) return;
  const DWORD ex = r->ex_style;
  if ((ex & LVS_EX_ONECLICKACTIVATE) ||
      ((ex & LVS_EX_TWOCLICKACTIVATE) && press.select_on_release)) {
    Activate(hwnd, r, item, press.subitem, press.at, press.key_flags);
  } else if (press.edit_on_release) {
    SetTimer(hwnd, kEditTimer, GetDoubleClickTime(), nullptr);
  }
}

void OnDoubleClick(HWND hwnd, ListRecord* r, UINT message, WPARAM wParam, LPARAM lParam) {
  KillTimer(hwnd, kEditTimer);
  const bool right = message == WM_RBUTTONDBLCLK;
  const POINT pt = PointOf(lParam);
  int item = -1, subitem = 0;
  HitTest(hwnd, r, pt, &item, &subitem, false);
  if (item >= 0 && !(r->rows[static_cast<size_t>(item)].state & LVIS_SELECTED) &&
      !(wParam & (MK_CONTROL | MK_SHIFT)))
    SelectOnly(hwnd, r, item);
  const UINT flags = KeyFlags();
  NotifyActivate(hwnd, r, right ? NM_RDBLCLK : NM_DBLCLK, ValidItem(r, item) ? item : -1, subitem,
                 pt, flags);
  if (!right && ValidItem(r, item)) Activate(hwnd, r, item, subitem, pt, flags);
}

// The row a navigation key leads to from the focused one; -1 for none.
int KeyTarget(HWND hwnd, ListRecord* r, UINT vk, int focus) {
  const int n = Count(r);
  if (n == 0) return -1;
  const int page = std::max(WholeRows(hwnd, r), 1);
  const int from = focus < 0 ? 0 : focus;
  switch (vk) {
    case VK_UP:
      return focus < 0 ? 0 : std::max(from - 1, 0);
    case VK_DOWN:
      return focus < 0 ? 0 : std::min(from + 1, n - 1);
    case VK_HOME:
      return 0;
    case VK_END:
      return n - 1;
    case VK_PRIOR:
      // To the top row first, then a page up.
      return from > r->top ? r->top : std::max(from - page + 1, 0);
    case VK_NEXT: {
      const int bottom = std::min(r->top + page - 1, n - 1);
      return from < bottom ? bottom : std::min(from + page - 1, n - 1);
    }
  }
  return -1;
}

void OnKeyDown(HWND hwnd, ListRecord* r, WPARAM wParam, LPARAM lParam) {
  NMLVKEYDOWN key{};
  key.wVKey = static_cast<WORD>(wParam);
  key.flags = static_cast<UINT>(lParam);
  SendNotify(hwnd, LVN_KEYDOWN, &key.hdr);
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  const bool multi = !SingleSelection(hwnd);
  const int focus = FocusedItem(r);
  switch (wParam) {
    case VK_LEFT:
    case VK_RIGHT:
      SetScrollX(hwnd, r, r->scroll_x + (wParam == VK_LEFT ? -8 : 8));
      return;
    case VK_RETURN:
      SendSimpleNotify(hwnd, NM_RETURN);
      if (ValidItem(r, focus)) Activate(hwnd, r, focus, 0, POINT{}, KeyFlags());
      return;
    case VK_SPACE:
      if (!ValidItem(r, focus)) return;
      if (r->ex_style & LVS_EX_CHECKBOXES) {
        ToggleCheck(hwnd, r, focus);
      } else if (ctrl && multi) {
        const UINT state = r->rows[static_cast<size_t>(focus)].state;
        const uint64_t id = r->rows[static_cast<size_t>(focus)].id;
        SetStateBits(hwnd, r, focus, state ^ LVIS_SELECTED, LVIS_SELECTED);
        r->mark = Relocate(r, focus, id);
      } else if (!(r->rows[static_cast<size_t>(focus)].state & LVIS_SELECTED)) {
        SelectOnly(hwnd, r, focus);
      }
      return;
    case VK_F2:
      if ((Style(hwnd) & LVS_EDITLABELS) && ValidItem(r, focus)) EditLabel(hwnd, r, focus);
      return;
  }
  const int target = KeyTarget(hwnd, r, static_cast<UINT>(wParam), focus);
  if (target < 0) return;
  if (multi && shift) {
    if (!ValidItem(r, r->mark)) r->mark = focus >= 0 ? focus : target;
    SelectRange(hwnd, r, target, ctrl);
  } else if (multi && ctrl) {
    SetStateBits(hwnd, r, target, LVIS_FOCUSED, LVIS_FOCUSED);
  } else {
    SelectOnly(hwnd, r, target);
  }
  EnsureVisible(hwnd, r, target, false);
}

// Letters search the labels by prefix; a pause on the clock starts anew.
void OnChar(HWND hwnd, ListRecord* r, WPARAM wParam) {
  const auto ch = static_cast<char16_t>(wParam);
  if (ch < 0x20 || Count(r) == 0) return;
  const DWORD now = GetTickCount();
  if (now - r->search_time > kSearchReset) r->search.clear();
  // Space selects; it joins a search only once one is under way.
  if (ch == u' ' && r->search.empty()) return;
  r->search_time = now;
  // A first letter (or the same one again) steps on from the focused row;
  // a longer prefix may still match the focused row itself.
  const bool repeat = r->search.size() == 1 && r->search[0] == ch;
  if (!repeat) r->search.push_back(ch);
  const int focus = FocusedItem(r);
  const int n = Count(r);
  const int first = r->search.size() == 1 || focus < 0 ? focus + 1 : focus;
  for (int step = 0; step < n; ++step) {
    const int k = ((first < 0 ? 0 : first) + step) % n;
    if (StartsWith(CellText(hwnd, r, k, 0), r->search)) {
      SelectOnly(hwnd, r, k);
      EnsureVisible(hwnd, r, k, false);
      return;
    }
  }
}

// What the list view does with its header's notifications before passing
// them on to its own parent.
LRESULT OnHeaderNotify(HWND hwnd, ListRecord* r, WPARAM wParam, NMHDR* hdr) {
  HWND parent = GetParent(hwnd);
  const LRESULT answer =
      parent ? SendMessageW(parent, WM_NOTIFY, wParam, reinterpret_cast<LPARAM>(hdr)) : 0;
  if (!Rec(hwnd)) return answer;
  const auto* nm = reinterpret_cast<const NMHEADERW*>(hdr);
  switch (hdr->code) {
    case HDN_ITEMCHANGEDW:
      if (nm->iItem >= 0 && nm->iItem < static_cast<int>(r->columns.size()) && nm->pitem &&
          (nm->pitem->mask & HDI_WIDTH)) {
        HDITEMW item{};
        item.mask = HDI_WIDTH;
        if (SendMessageW(r->header, HDM_GETITEMW, static_cast<WPARAM>(nm->iItem),
                         reinterpret_cast<LPARAM>(&item)))
          r->columns[static_cast<size_t>(nm->iItem)].width = item.cxy;
        UpdateLayout(hwnd, r);
        Redraw(hwnd, r);
      }
      break;
    case HDN_ITEMCLICKW:
      if (!(Style(hwnd) & LVS_NOSORTHEADER)) NotifyList(hwnd, r, LVN_COLUMNCLICK, -1, nm->iItem);
      break;
    case HDN_DIVIDERDBLCLICKW:
      SetColumnWidth(hwnd, r, nm->iItem, LVSCW_AUTOSIZE);
      break;
  }
  return answer;
}

}  // namespace listview
}  // namespace controls_detail
}  // namespace plat
