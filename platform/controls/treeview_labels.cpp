// The tree view's child windows: the label editor (an "Edit" over the
// item's text) and the control's own tooltip, which shows the whole text
// of a label cut by the window's edge, or the parent's info tip with
// TVS_INFOTIP.
#include <algorithm>
#include <string>

#include "platform/controls/internal/common_control.h"
#include "platform/controls/internal/control_common.h"
#include "platform/controls/internal/treeview_internal.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"

namespace plat {
namespace controls_detail {
namespace tree {
namespace {

constexpr int kEditId = 1;
constexpr int kEditSlack = 8;  // room for the caret past the last character

// Places the editor over the item's label, wide enough for its text but
// not past the client area (at least as wide as the label).
void PlaceEditor(HWND hwnd, TreeRecord* r) {
  Item* item = FindHandle(r, r->edit_item);
  if (!item || !r->edit) return;
  const int row = RowIndex(r, item);
  if (row == kHiddenRow) return;
  const RowLayout l = Layout(hwnd, r, item, row, ItemHeight(hwnd, r));
  const int length = GetWindowTextLengthW(r->edit);
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  GetWindowTextW(r->edit, text.data(), length + 1);
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(dc, ItemFont(r, item));
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), length, &size);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  RECT client;
  GetClientRect(hwnd, &client);
  const int left = static_cast<int>(l.label.left);
  const int wanted = std::max(static_cast<int>(size.cx) + 2 + kEditSlack,
                              static_cast<int>(l.label.right - l.label.left));
  const int width = std::max(std::min(wanted, static_cast<int>(client.right) - left), 8);
  SetWindowPos(r->edit, nullptr, left, l.label.top, width, l.label.bottom - l.label.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// The editor's own keys: Enter stores, Escape cancels, and losing the
// focus stores. A parent's subclass of the editor sits above this one.
LRESULT EditorProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND tree = GetParent(edit);
  TreeRecord* r = tree ? Rec(tree) : nullptr;
  const bool ours = r && r->edit == edit;
  switch (message) {
    case WM_GETDLGCODE:
      return EditProc(edit, message, wParam, lParam) | DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
      if (ours && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
        EndEdit(tree, r, wParam == VK_ESCAPE);
        return 0;
      }
      break;
    case WM_CHAR:
      if (wParam == u'\r' || wParam == u'\n' || wParam == 0x1B) return 0;
      break;
    case WM_KILLFOCUS: {
      const LRESULT result = EditProc(edit, message, wParam, lParam);
      if (ours) EndEdit(tree, r, false);
      return result;
    }
  }
  return EditProc(edit, message, wParam, lParam);
}

void RelayMsg(HWND hwnd, HWND tips, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG msg{};
  msg.hwnd = hwnd;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  msg.time = static_cast<DWORD>(GetMessageTime());
  const DWORD pos = GetMessagePos();
  msg.pt = POINT{GET_X_LPARAM(static_cast<LPARAM>(pos)), GET_Y_LPARAM(static_cast<LPARAM>(pos))};
  SendMessageW(tips, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}

void SetToolRect(HWND hwnd, HWND tips, const RECT& rect) {
  TTTOOLINFOW ti{};
  ti.cbSize = sizeof ti;
  ti.hwnd = hwnd;
  ti.uId = kTipToolId;
  ti.rect = rect;
  SendMessageW(tips, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&ti));
}

void AddTool(HWND hwnd, HWND tips) {
  TTTOOLINFOW ti{};
  ti.cbSize = sizeof ti;
  ti.hwnd = hwnd;
  ti.uId = kTipToolId;
  ti.lpszText = LPSTR_TEXTCALLBACKW;
  SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}

}  // namespace

HWND EditLabel(HWND hwnd, TreeRecord* r, Item* item) {
  const uintptr_t h = item->handle;
  if (r->edit) EndEdit(hwnd, r, false);
  // Editing selects the item, focuses the tree and brings the item into
  // view; each step's notifications may delete it.
  if (GetFocus() != hwnd) SetFocus(hwnd);
  if ((item = FindHandle(r, h))) SelectCaret(hwnd, r, item, TVC_UNKNOWN);
  if ((item = FindHandle(r, h))) EnsureVisible(hwnd, r, item);
  item = FindHandle(r, h);
  if (!item || RowIndex(r, item) == kHiddenRow || r->edit) return nullptr;

  std::u16string text = DisplayText(hwnd, item);
  // Made hidden before TVN_BEGINLABELEDITW, so that the parent can find it
  // with TVM_GETEDITCONTROL and subclass it there.
  HWND edit = CreateWindowExW(
      0, u"Edit", text.c_str(), WS_CHILD | WS_BORDER | ES_LEFT | ES_AUTOHSCROLL, 0, 0, 0, 0, hwnd,
      reinterpret_cast<HMENU>(static_cast<intptr_t>(kEditId)), nullptr, nullptr);
  if (!edit) return nullptr;
  if (r->font) SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(r->font), FALSE);
  SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditorProc));
  r->edit = edit;
  r->edit_item = h;
  PlaceEditor(hwnd, r);

  NMTVDISPINFOW info{};
  FillItem(item, &info.item, TVIF_HANDLE | TVIF_PARAM | TVIF_STATE | TVIF_TEXT);
  info.item.pszText = text.data();
  info.item.cchTextMax = static_cast<int>(text.size()) + 1;
  const bool refused = SendNotify(hwnd, TVN_BEGINLABELEDITW, &info.hdr) != 0;
  if (refused || r->edit != edit || !IsWindow(edit) || !FindHandle(r, h)) {
    if (r->edit == edit) {
      r->edit = nullptr;
      r->edit_item = 0;
    }
    if (IsWindow(edit)) DestroyWindow(edit);
    return nullptr;
  }
  // Sized again now that the parent may have subclassed it.
  PlaceEditor(hwnd, r);
  ShowWindow(edit, SW_SHOW);
  SetFocus(edit);
  SendMessageW(edit, EM_SETSEL, 0, -1);
  return edit;
}

bool EndEdit(HWND hwnd, TreeRecord* r, bool cancel) {
  if (!r->edit || r->ending_edit) return false;
  r->ending_edit = true;
  HWND edit = r->edit;
  const uintptr_t h = r->edit_item;
  const int length = IsWindow(edit) ? GetWindowTextLengthW(edit) : 0;
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  if (length) GetWindowTextW(edit, text.data(), length + 1);
  if (Item* item = FindHandle(r, h)) {
    // The editor still exists while the parent is told, so that it can
    // read it or end its subclass.
    NMTVDISPINFOW info{};
    FillItem(item, &info.item, TVIF_HANDLE | TVIF_PARAM | TVIF_STATE | TVIF_TEXT);
    info.item.pszText = cancel ? nullptr : text.data();
    info.item.cchTextMax = cancel ? 0 : length + 1;
    const bool store = SendNotify(hwnd, TVN_ENDLABELEDITW, &info.hdr) != 0;
    item = FindHandle(r, h);
    if (!cancel && store && item) {
      if (item->text_callback) {
        NMTVDISPINFOW set{};
        FillItem(item, &set.item, TVIF_HANDLE | TVIF_PARAM | TVIF_TEXT);
        set.item.pszText = text.data();
        set.item.cchTextMax = length + 1;
        SendNotify(hwnd, TVN_SETDISPINFOW, &set.hdr);
      } else {
        SetText(item, text.c_str());
      }
    }
  }
  r->edit = nullptr;
  r->edit_item = 0;
  if (IsWindow(edit)) {
    // The focus comes back to the tree only when the editor had it.
    if (GetFocus() == edit) SetFocus(hwnd);
    DestroyWindow(edit);
  }
  r->ending_edit = false;
  Redraw(hwnd, r);
  return true;
}

void OnEditChange(HWND hwnd, TreeRecord* r) { PlaceEditor(hwnd, r); }

void CreateTips(HWND hwnd, TreeRecord* r) {
  if (r->tips) return;
  HWND tips = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, u"tooltips_class32", nullptr,
                              WS_POPUP | TTS_NOPREFIX, 0, 0, 0, 0, hwnd, nullptr, nullptr, nullptr);
  if (!tips) return;
  if (r->font) SendMessageW(tips, WM_SETFONT, reinterpret_cast<WPARAM>(r->font), FALSE);
  AddTool(hwnd, tips);
  r->tips = r->own_tips = tips;
  r->tip_item = 0;
  NMTOOLTIPSCREATED created{};
  created.hwndToolTips = tips;
  SendNotify(hwnd, NM_TOOLTIPSCREATED, &created.hdr);
}

void DestroyTips(TreeRecord* r) {
  HWND own = r->own_tips;
  if (r->tips == own) r->tips = nullptr;
  r->own_tips = nullptr;
  r->tip_item = 0;
  if (own && IsWindow(own)) DestroyWindow(own);
}

HWND SetTips(HWND hwnd, TreeRecord* r, HWND tips) {
  HWND old = r->tips;
  // A tooltip handed back to the caller is the caller's to destroy.
  if (old == r->own_tips) r->own_tips = nullptr;
  r->tips = tips;
  r->tip_item = 0;
  if (tips && IsWindow(tips)) AddTool(hwnd, tips);
  return old;
}

void RelayToTips(HWND hwnd, TreeRecord* r, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!r->tips || !IsWindow(r->tips)) return;
  if (message == WM_MOUSEMOVE) {
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    Item* item = nullptr;
    const UINT where = HitTest(hwnd, r, pt, &item);
    const bool info = (StyleOf(hwnd) & TVS_INFOTIP) != 0;
    RECT tool{};
    bool cut = false;
    if (item && (where & TVHT_ONITEM)) {
      const RowLayout l = Layout(hwnd, r, item, RowIndex(r, item), ItemHeight(hwnd, r));
      RECT client;
      GetClientRect(hwnd, &client);
      cut = l.label.right > client.right || l.label.left < 0;
      if (info) {
        tool = l.label;
        if (!IsRectEmpty(&l.icon)) tool.left = l.icon.left;
        if (!IsRectEmpty(&l.state)) tool.left = l.state.left;
      } else if (cut && where == TVHT_ONITEMLABEL) {
        IntersectRect(&tool, &l.label, &client);
      }
    }
    const uintptr_t h = !IsRectEmpty(&tool) ? item->handle : 0;
    if (h != r->tip_item) {
      // Leaving the old item's tip first makes the tooltip start afresh:
      // to it, the one tool only moved.
      SetToolRect(hwnd, r->tips, RECT{});
      RelayMsg(hwnd, r->tips, message, wParam, lParam);
      r->tip_item = h;
      r->tip_truncated = cut;
      SetToolRect(hwnd, r->tips, tool);
    }
  }
  RelayMsg(hwnd, r->tips, message, wParam, lParam);
}

bool TipNotify(HWND hwnd, TreeRecord* r, NMHDR* hdr, LRESULT* result) {
  if (!r->tips || hdr->hwndFrom != r->tips) return false;
  *result = 0;
  Item* item = FindHandle(r, r->tip_item);
  const bool info = (StyleOf(hwnd) & TVS_INFOTIP) != 0;
  if (hdr->code == TTN_GETDISPINFOW) {
    auto* disp = reinterpret_cast<NMTTDISPINFOW*>(hdr);
    r->tip_text.clear();
    if (item && info) {
      // The parent's tip starts as the whole label when the label is cut.
      std::u16string buffer(INFOTIPSIZE, u'\0');
      if (r->tip_truncated) {
        const std::u16string full = DisplayText(hwnd, item);
        std::copy_n(full.begin(), std::min(full.size(), buffer.size() - 1), buffer.begin());
      }
      NMTVGETINFOTIPW tip{};
      tip.pszText = buffer.data();
      tip.cchTextMax = INFOTIPSIZE;
      tip.hItem = Handle(item);
      tip.lParam = item->param;
      SendNotify(hwnd, TVN_GETINFOTIPW, &tip.hdr);
      buffer.back() = u'\0';
      r->tip_text = buffer.c_str();
    } else if (item) {
      r->tip_text = DisplayText(hwnd, item);
    }
    disp->szText[0] = 0;
    disp->lpszText = r->tip_text.data();
    return true;
  }
  if (hdr->code == TTN_SHOW && item && !info && r->tip_truncated) {
    // The whole label shows in place, its text over the cut one: the tip's
    // text sits 3 pixels inside its window, the label's 2 inside the label.
    const int height = ItemHeight(hwnd, r);
    const RowLayout l = Layout(hwnd, r, item, RowIndex(r, item), height);
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, ItemFont(r, item));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    POINT at{l.label.left + 2 - 3, l.label.top + (height - tm.tmHeight) / 2 - 3};
    ClientToScreen(hwnd, &at);
    SetWindowPos(r->tips, HWND_TOPMOST, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    *result = TRUE;
  }
  return true;
}

}  // namespace tree
}  // namespace controls_detail
}  // namespace plat
