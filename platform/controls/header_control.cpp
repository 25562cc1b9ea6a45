// The header: a row of column titles with draggable dividers. Items keep
// their index (what messages address) apart from their display order
// (left to right); widths are never negative.
//
// Divider tracking holds the capture from the press to the release (or to
// a lost capture, which ends the drag at the last width). Without
// HDS_FULLDRAG the width changes once, at the release; with it, at every
// move.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/controls/image_list.h"
#include "platform/controls/internal/common_control.h"
#include "platform/controls/internal/control_common.h"
#include "platform/controls/internal/listview_internal.h"
#include "platform/system/win_module.h"
#include "platform/win/win_paint.h"

namespace plat {
namespace controls_detail {
namespace header {

// Half the width of the zone around a divider that grabs it.
constexpr int kDividerGrab = 4;
constexpr int kTextPadding = 6;

struct HeaderItem {
  std::u16string text;
  bool text_callback = false;
  int width = 0;
  int fmt = HDF_LEFT | HDF_STRING;
  LPARAM param = 0;
  int image = 0;
  HBITMAP bitmap = nullptr;
};

struct HeaderRecord : ControlRecord {
  std::vector<HeaderItem> items;  // by index
  std::vector<int> order;         // display position -> index
  HIMAGELIST images = nullptr;
  int pressed = -1;       // the item pressed with HDS_BUTTONS, while held
  bool press_in = false;  // the pointer is still over the pressed item
  int track = -1;         // the item whose divider is dragged
  int track_x = 0;        // where the drag started
  int track_from = 0;     // the width it started from
  int track_width = 0;    // the width followed so far
  bool redraw = true;
};

HeaderRecord* Rec(HWND hwnd) { return RecordOf<HeaderRecord>(hwnd); }

bool Valid(const HeaderRecord* r, WPARAM index) { return index < r->items.size(); }

DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }

void Redraw(HWND hwnd, const HeaderRecord* r) {
  if (r->redraw) InvalidateRect(hwnd, nullptr, TRUE);
}

// Left edge of each item by index, from the display order.
std::vector<int> Lefts(const HeaderRecord* r) {
  std::vector<int> lefts(r->items.size(), 0);
  int x = 0;
  for (int index : r->order) {
    lefts[static_cast<size_t>(index)] = x;
    x += r->items[static_cast<size_t>(index)].width;
  }
  return lefts;
}

RECT ItemRect(HWND hwnd, const HeaderRecord* r, int index) {
  RECT client;
  GetClientRect(hwnd, &client);
  const int left = Lefts(r)[static_cast<size_t>(index)];
  return RECT{left, 0, left + r->items[static_cast<size_t>(index)].width, client.bottom};
}

int HeightFor(HWND hwnd, const HeaderRecord* r) {
  if (Style(hwnd) & HDS_HIDDEN) return 0;
  const TEXTMETRICW tm = ControlFontMetrics(hwnd, r);
  int height = tm.tmHeight + 6;
  if (r->images) {
    int cx = 0, cy = 0;
    ImageList_GetIconSize(r->images, &cx, &cy);
    height = std::max(height, cy + 4);
  }
  return height;
}

UINT HitTest(HWND hwnd, const HeaderRecord* r, POINT pt, int* item) {
  *item = -1;
  RECT client;
  GetClientRect(hwnd, &client);
  UINT outside = 0;
  if (pt.x < 0) outside |= HHT_TOLEFT;
  if (pt.x >= client.right) outside |= HHT_TORIGHT;
  if (pt.y < 0) outside |= HHT_ABOVE;
  if (pt.y >= client.bottom) outside |= HHT_BELOW;
  if (outside) return outside;
  // Dividers first: from the right, so that of several dividers at one x
  // (zero-width items) the rightmost visible one wins; right of a divider
  // whose next item has no width, that hidden item can be opened.
  int x = 0;
  std::vector<int> rights;
  for (int index : r->order) rights.push_back(x += r->items[static_cast<size_t>(index)].width);
  for (size_t pos = r->order.size(); pos-- > 0;) {
    const int right = rights[pos];
    if (pt.x < right - kDividerGrab || pt.x >= right + kDividerGrab) continue;
    const int index = r->order[pos];
    if (r->items[static_cast<size_t>(index)].width == 0) continue;
    if (pt.x >= right && pos + 1 < r->order.size() &&
        r->items[static_cast<size_t>(r->order[pos + 1])].width == 0) {
      *item = r->order[pos + 1];
      return HHT_ONDIVOPEN;
    }
    *item = index;
    return HHT_ONDIVIDER;
  }
  for (size_t pos = 0; pos < r->order.size(); ++pos) {
    const int left = rights[pos] - r->items[static_cast<size_t>(r->order[pos])].width;
    if (pt.x >= left && pt.x < rights[pos]) {
      *item = r->order[pos];
      return HHT_ONHEADER;
    }
  }
  return HHT_NOWHERE;
}

void FillRecord(const HeaderItem& item, UINT mask, HDITEMW* out) {
  out->mask = mask;
  out->cxy = item.width;
  out->fmt = item.fmt;
  out->lParam = item.param;
  out->iImage = item.image;
  out->hbm = item.bitmap;
}

// A header notification with the item and, when given, an item record.
LRESULT NotifyHeader(HWND hwnd, UINT code, int index, HDITEMW* item, int button = 0) {
  NMHEADERW nm{};
  nm.iItem = index;
  nm.iButton = button;
  nm.pitem = item;
  return SendNotify(hwnd, code, &nm.hdr);
}

void CopyOut(const std::u16string& text, LPWSTR buffer, int size) {
  if (!buffer || size <= 0 || buffer == LPSTR_TEXTCALLBACKW) return;
  const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
  std::copy_n(text.data(), n, buffer);
  buffer[n] = 0;
}

// Applies a record's fields; the order moves the item in the display order.
void Apply(HeaderRecord* r, int index, const HDITEMW& in) {
  HeaderItem& item = r->items[static_cast<size_t>(index)];
  if (in.mask & HDI_WIDTH) item.width = std::max(in.cxy, 0);
  if (in.mask & HDI_TEXT) {
    item.text_callback = in.pszText == LPSTR_TEXTCALLBACKW;
    item.text = (in.pszText && !item.text_callback) ? std::u16string(in.pszText) : u"";
  }
  if (in.mask & HDI_FORMAT) item.fmt = in.fmt;
  if (in.mask & HDI_LPARAM) item.param = in.lParam;
  if (in.mask & HDI_IMAGE) item.image = in.iImage;
  if (in.mask & HDI_BITMAP) item.bitmap = in.hbm;
  if (in.mask & HDI_ORDER) {
    auto& order = r->order;
    order.erase(std::find(order.begin(), order.end(), index));
    const size_t pos = std::min(static_cast<size_t>(std::max(in.iOrder, 0)), order.size());
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(pos), index);
  }
}

LRESULT Insert(HWND hwnd, HeaderRecord* r, WPARAM where, const HDITEMW* in) {
  if (!in || r->items.size() >= 0x7FFF) return -1;
  const int index = static_cast<int>(std::min(static_cast<size_t>(where), r->items.size()));
  if (static_cast<int>(where) < 0) return -1;
  for (int& i : r->order)
    if (i >= index) ++i;
  r->items.insert(r->items.begin() + index, HeaderItem{});
  // By default an item takes the display position of its index.
  const size_t pos = std::min(static_cast<size_t>(index), r->order.size());
  r->order.insert(r->order.begin() + static_cast<std::ptrdiff_t>(pos), index);
  HDITEMW copy = *in;
  Apply(r, index, copy);
  Redraw(hwnd, r);
  return index;
}

LRESULT Delete(HWND hwnd, HeaderRecord* r, WPARAM where) {
  if (!Valid(r, where)) return FALSE;
  const int index = static_cast<int>(where);
  r->items.erase(r->items.begin() + index);
  r->order.erase(std::find(r->order.begin(), r->order.end(), index));
  for (int& i : r->order)
    if (i > index) --i;
  if (r->pressed == index || r->track == index) {
    r->pressed = r->track = -1;
    if (GetCapture() == hwnd) ReleaseCapture();
  }
  Redraw(hwnd, r);
  return TRUE;
}

LRESULT GetItem(const HeaderRecord* r, WPARAM index, HDITEMW* out) {
  if (!out || !Valid(r, index)) return FALSE;
  const HeaderItem& item = r->items[index];
  if (out->mask & HDI_WIDTH) out->cxy = item.width;
  if (out->mask & HDI_FORMAT) out->fmt = item.fmt;
  if (out->mask & HDI_LPARAM) out->lParam = item.param;
  if (out->mask & HDI_IMAGE) out->iImage = item.image;
  if (out->mask & HDI_BITMAP) out->hbm = item.bitmap;
  if (out->mask & HDI_ORDER)
    out->iOrder = static_cast<int>(
        std::find(r->order.begin(), r->order.end(), static_cast<int>(index)) - r->order.begin());
  if (out->mask & HDI_TEXT) {
    if (item.text_callback)
      out->pszText = LPSTR_TEXTCALLBACKW;
    else
      CopyOut(item.text, out->pszText, out->cchTextMax);
  }
  return TRUE;
}

// HDM_SETITEMW and the end of a divider drag: HDN_ITEMCHANGINGW may
// forbid; HDN_ITEMCHANGEDW follows the change.
LRESULT SetItem(HWND hwnd, HeaderRecord* r, WPARAM index, const HDITEMW* in) {
  if (!in || !Valid(r, index)) return FALSE;
  HDITEMW copy = *in;
  if (NotifyHeader(hwnd, HDN_ITEMCHANGINGW, static_cast<int>(index), &copy)) return FALSE;
  // The answer may have deleted the item.
  if (!Valid(r, index)) return FALSE;
  Apply(r, static_cast<int>(index), copy);
  Redraw(hwnd, r);
  NotifyHeader(hwnd, HDN_ITEMCHANGEDW, static_cast<int>(index), &copy);
  return TRUE;
}

void SetWidth(HWND hwnd, HeaderRecord* r, int index, int width) {
  HDITEMW item{};
  item.mask = HDI_WIDTH;
  item.cxy = width;
  SetItem(hwnd, r, static_cast<WPARAM>(index), &item);
}

void EndTrack(HWND hwnd, HeaderRecord* r) {
  const int index = r->track;
  if (index < 0) return;
  r->track = -1;
  if (GetCapture() == hwnd) ReleaseCapture();
  if (!Valid(r, static_cast<WPARAM>(index))) return;
  HDITEMW item{};
  FillRecord(r->items[static_cast<size_t>(index)], HDI_WIDTH, &item);
  item.cxy = r->track_width;
  NotifyHeader(hwnd, HDN_ENDTRACKW, index, &item);
  if (!(Style(hwnd) & HDS_FULLDRAG) && Valid(r, static_cast<WPARAM>(index)))
    SetWidth(hwnd, r, index, r->track_width);
  SetCursor(LoadCursorW(nullptr, IDC_ARROW));
}

void TrackTo(HWND hwnd, HeaderRecord* r, int x) {
  const int index = r->track;
  if (index < 0 || !Valid(r, static_cast<WPARAM>(index))) return;
  const int width = std::max(0, r->track_from + (x - r->track_x));
  if (width == r->track_width) return;
  HDITEMW item{};
  FillRecord(r->items[static_cast<size_t>(index)], HDI_WIDTH, &item);
  item.cxy = width;
  // TRUE ends the drag at the width followed so far.
  if (NotifyHeader(hwnd, HDN_TRACKW, index, &item)) {
    EndTrack(hwnd, r);
    return;
  }
  if (r->track != index) return;
  r->track_width = width;
  if (Style(hwnd) & HDS_FULLDRAG) SetWidth(hwnd, r, index, width);
}

HCURSOR SplitCursor() {
  static HCURSOR cursor =
      LoadCursorW(GetModuleHandleW(u"user32.dll"), MAKEINTRESOURCEW(kPlatHeaderSplitCursor));
  return cursor ? cursor : LoadCursorW(nullptr, IDC_SIZEWE);
}

void DrawSortArrow(HDC dc, const RECT& rc, bool up) {
  // A 7-pixel-wide triangle, pointing up for an ascending sort.
  const int cx = rc.right - kTextPadding - 4;
  const int cy = (rc.top + rc.bottom) / 2;
  HBRUSH brush = GetSysColorBrush(COLOR_BTNSHADOW);
  for (int row = 0; row < 4; ++row) {
    const int half = up ? row : 3 - row;
    RECT line{cx - half, cy - 2 + row, cx + half + 1, cy - 1 + row};
    FillRect(dc, &line, brush);
  }
}

void PaintItem(HWND hwnd, HeaderRecord* r, HDC dc, int index, const RECT& rc) {
  const HeaderItem& item = r->items[static_cast<size_t>(index)];
  const bool pressed = index == r->pressed && r->press_in;
  if (item.fmt & HDF_OWNERDRAW) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_HEADER;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    dis.itemID = static_cast<UINT>(index);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = pressed ? ODS_SELECTED : 0;
    dis.hwndItem = hwnd;
    dis.hDC = dc;
    dis.rcItem = rc;
    dis.itemData = static_cast<ULONG_PTR>(item.param);
    if (HWND parent = GetParent(hwnd))
      SendMessageW(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    return;
  }
  FillRect(dc, &rc, GetSysColorBrush(pressed ? COLOR_BTNSHADOW : COLOR_BTNFACE));
  // The flat look: a shadow line at the right and at the bottom.
  RECT right{rc.right - 1, rc.top + 2, rc.right, rc.bottom - 2};
  FillRect(dc, &right, GetSysColorBrush(COLOR_BTNSHADOW));
  RECT bottom{rc.left, rc.bottom - 1, rc.right, rc.bottom};
  FillRect(dc, &bottom, GetSysColorBrush(COLOR_BTNSHADOW));
  RECT text = rc;
  text.left += kTextPadding;
  text.right -= kTextPadding;
  if (pressed) OffsetRect(&text, 1, 1);
  if ((item.fmt & HDF_IMAGE) && r->images && item.image >= 0) {
    int cx = 0, cy = 0;
    ImageList_GetIconSize(r->images, &cx, &cy);
    if (text.right - text.left >= cx) {
      ImageList_Draw(r->images, item.image, dc, text.left, (rc.top + rc.bottom - cy) / 2,
                     ILD_TRANSPARENT);
      text.left += cx + 2;
    }
  }
  if (item.fmt & (HDF_SORTUP | HDF_SORTDOWN)) {
    DrawSortArrow(dc, rc, (item.fmt & HDF_SORTUP) != 0);
    text.right -= 12;
  }
  if ((item.fmt & HDF_STRING) || !(item.fmt & (HDF_BITMAP | HDF_IMAGE))) {
    std::u16string shown = item.text;
    if (item.text_callback) shown.clear();
    const int just = item.fmt & HDF_JUSTIFYMASK;
    const UINT align = just == HDF_RIGHT ? DT_RIGHT : just == HDF_CENTER ? DT_CENTER : DT_LEFT;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &text,
              align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
}

void Paint(HWND hwnd, HeaderRecord* r, UINT message, WPARAM wParam) {
  ControlPaint paint(hwnd, message, wParam);
  HDC dc = paint.dc();
  RECT client;
  GetClientRect(hwnd, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  HGDIOBJ old_font = SelectControlFont(dc, r);
  NMCUSTOMDRAW record{};
  CustomDraw cd(hwnd, dc, client, &record);
  if (!cd.SkipAll()) {
    const std::vector<int> lefts = Lefts(r);
    int right_end = 0;
    for (int index : r->order) {
      const HeaderItem& item = r->items[static_cast<size_t>(index)];
      RECT rc{lefts[static_cast<size_t>(index)], 0, lefts[static_cast<size_t>(index)] + item.width,
              client.bottom};
      right_end = rc.right;
      if (rc.right <= rc.left || rc.left >= client.right) continue;
      record.rc = rc;
      record.dwItemSpec = static_cast<DWORD_PTR>(index);
      record.lItemlParam = item.param;
      record.uItemState = (index == r->pressed && r->press_in) ? CDIS_SELECTED : 0;
      const DWORD answer = cd.ItemPrePaint();
      if (!(answer & CDRF_SKIPDEFAULT) && Valid(r, static_cast<WPARAM>(index)))
        PaintItem(hwnd, r, dc, index, rc);
      cd.EndItem(answer);
      if (r->order.size() != lefts.size()) break;  // an answer changed the items
    }
    RECT rest{right_end, client.bottom - 1, client.right, client.bottom};
    if (rest.left < rest.right) FillRect(dc, &rest, GetSysColorBrush(COLOR_BTNSHADOW));
  }
  SelectObject(dc, old_font);
}

POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

}  // namespace header

LRESULT HeaderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  using namespace header;
  HeaderRecord* r = Rec(hwnd);
  LRESULT handled = 0;
  if (HandleCommonMessage(hwnd, r, message, wParam, lParam, &handled)) {
    if (message == WM_SETFONT && r && LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
    return handled;
  }
  switch (message) {
    case WM_NCCREATE:
      AttachRecord(hwnd, new HeaderRecord);
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_CREATE:
      QueryNotifyFormat(hwnd);
      return 0;
    case WM_NCDESTROY:
      DestroyRecord(hwnd);
      return 0;
  }
  if (!r) return DefWindowProcW(hwnd, message, wParam, lParam);
  if (LRESULT answer; HandleViewMessage(hwnd, r, message, wParam, false, &Paint, &answer))
    return answer;
  switch (message) {
    case WM_STYLECHANGED:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case HDM_GETITEMCOUNT:
      return static_cast<LRESULT>(r->items.size());
    case HDM_INSERTITEMW:
      return Insert(hwnd, r, wParam, reinterpret_cast<const HDITEMW*>(lParam));
    case HDM_DELETEITEM:
      return Delete(hwnd, r, wParam);
    case HDM_GETITEMW:
      return GetItem(r, wParam, reinterpret_cast<HDITEMW*>(lParam));
    case HDM_SETITEMW:
      return SetItem(hwnd, r, wParam, reinterpret_cast<const HDITEMW*>(lParam));
    case HDM_GETITEMRECT: {
      auto* rc = reinterpret_cast<RECT*>(lParam);
      if (!rc || !Valid(r, wParam)) return FALSE;
      *rc = ItemRect(hwnd, r, static_cast<int>(wParam));
      return TRUE;
    }
    case HDM_LAYOUT: {
      auto* layout = reinterpret_cast<HDLAYOUT*>(lParam);
      if (!layout || !layout->prc || !layout->pwpos) return FALSE;
      const RECT area = *layout->prc;
      const int height =
          std::min(HeightFor(hwnd, r), std::max(0, static_cast<int>(area.bottom - area.top)));
      *layout->pwpos = WINDOWPOS{hwnd,
                                 nullptr,
                                 area.left,
                                 area.top,
                                 area.right - area.left,
                                 height,
                                 SWP_NOZORDER | SWP_NOACTIVATE};
      layout->prc->top += height;
      return TRUE;
    }
    case HDM_HITTEST: {
      auto* info = reinterpret_cast<HDHITTESTINFO*>(lParam);
      if (!info) return -1;
      info->flags = HitTest(hwnd, r, info->pt, &info->iItem);
      return info->iItem;
    }
    case HDM_SETIMAGELIST: {
      HIMAGELIST old = r->images;
      r->images = reinterpret_cast<HIMAGELIST>(lParam);
      Redraw(hwnd, r);
      return reinterpret_cast<LRESULT>(old);
    }
    case HDM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(r->images);
    case HDM_ORDERTOINDEX:
      return wParam < r->order.size() ? r->order[wParam] : static_cast<LRESULT>(wParam);
    case HDM_GETORDERARRAY: {
      auto* out = reinterpret_cast<int*>(lParam);
      if (!out || wParam != r->order.size()) return FALSE;
      std::copy(r->order.begin(), r->order.end(), out);
      return TRUE;
    }
    case HDM_SETORDERARRAY: {
      const auto* in = reinterpret_cast<const int*>(lParam);
      if (!in || wParam != r->order.size()) return FALSE;
      std::vector<int> order(in, in + wParam);
      std::vector<int> sorted = order;
      std::sort(sorted.begin(), sorted.end());
      for (size_t k = 0; k < sorted.size(); ++k)
        if (sorted[k] != static_cast<int>(k)) return FALSE;  // not a permutation
      r->order = std::move(order);
      Redraw(hwnd, r);
      return TRUE;
    }
    case WM_SETCURSOR: {
      POINT pt;
      GetCursorPos(&pt);
      ScreenToClient(hwnd, &pt);
      int item = -1;
      const UINT where = HitTest(hwnd, r, pt, &item);
      if (r->track >= 0 || where == HHT_ONDIVIDER || where == HHT_ONDIVOPEN) {
        SetCursor(SplitCursor());
        return TRUE;
      }
      break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      int item = -1;
      const UINT where = HitTest(hwnd, r, PointOf(lParam), &item);
      if (where == HHT_ONDIVIDER || where == HHT_ONDIVOPEN) {
        if (message == WM_LBUTTONDBLCLK) {
          NotifyHeader(hwnd, HDN_DIVIDERDBLCLICKW, item, nullptr);
          return 0;
        }
        HDITEMW record{};
        FillRecord(r->items[static_cast<size_t>(item)], HDI_WIDTH, &record);
        if (NotifyHeader(hwnd, HDN_BEGINTRACKW, item, &record)) return 0;
        if (!Valid(r, static_cast<WPARAM>(item))) return 0;
        r->track = item;
        r->track_x = GET_X_LPARAM(lParam);
        r->track_from = r->track_width = r->items[static_cast<size_t>(item)].width;
        SetCapture(hwnd);
        SetCursor(SplitCursor());
        return 0;
      }
      if (where == HHT_ONHEADER) {
        if (message == WM_LBUTTONDBLCLK) NotifyHeader(hwnd, HDN_ITEMDBLCLICKW, item, nullptr);
        if (Style(hwnd) & HDS_BUTTONS) {
          r->pressed = item;
          r->press_in = true;
          SetCapture(hwnd);
          Redraw(hwnd, r);
        }
      }
      return 0;
    }
    case WM_MOUSEMOVE:
      if (r->track >= 0) {
        TrackTo(hwnd, r, GET_X_LPARAM(lParam));
      } else if (r->pressed >= 0) {
        int item = -1;
        const bool in =
            HitTest(hwnd, r, PointOf(lParam), &item) == HHT_ONHEADER && item == r->pressed;
        if (in != r->press_in) {
          r->press_in = in;
          Redraw(hwnd, r);
        }
      }
      return 0;
    case WM_LBUTTONUP:
      if (r->track >= 0) {
        TrackTo(hwnd, r, GET_X_LPARAM(lParam));
        EndTrack(hwnd, r);
      } else if (r->pressed >= 0) {
        const int item = r->pressed;
        const bool click = r->press_in;
        r->pressed = -1;
        r->press_in = false;
        if (GetCapture() == hwnd) ReleaseCapture();
        Redraw(hwnd, r);
        if (click && Valid(r, static_cast<WPARAM>(item)))
          NotifyHeader(hwnd, HDN_ITEMCLICKW, item, nullptr);
      }
      return 0;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lParam) != hwnd) {
        if (r->track >= 0) EndTrack(hwnd, r);
        if (r->pressed >= 0) {
          r->pressed = -1;
          r->press_in = false;
          Redraw(hwnd, r);
        }
      }
      return 0;
    case WM_RBUTTONUP:
      SendSimpleNotify(hwnd, NM_RCLICK);
      return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace controls_detail
}  // namespace plat
