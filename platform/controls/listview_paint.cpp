// Painting the list view's rows: custom draw per row (and per cell when
// asked), owner draw per row with LVS_OWNERDRAWFIXED, the selection, grid
// lines, images and the focus rectangle. The header paints itself.
#include <algorithm>
#include <string>

#include "platform/controls/internal/common_control.h"
#include "platform/controls/internal/listview_record.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_region.h"
#include "platform/win/win_paint.h"

namespace plat {
namespace controls_detail {
namespace listview {
namespace {

struct RowColors {
  COLORREF text;
  COLORREF back;
  bool filled;  // the selection is drawn
};

UINT AlignOf(int fmt) {
  const int just = fmt & LVCFMT_JUSTIFYMASK;
  return just == LVCFMT_RIGHT ? DT_RIGHT : just == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
}

void DrawCellText(HDC dc, const std::u16string& text, RECT rc, UINT align) {
  if (rc.right <= rc.left) return;
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rc,
            align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void PaintOwnerDrawn(HWND hwnd, ListRecord* r, HDC dc, int item, bool focused) {
  const Row& row = r->rows[static_cast<size_t>(item)];
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_LISTVIEW;
  dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
  dis.itemID = static_cast<UINT>(item);
  dis.itemAction = ODA_DRAWENTIRE;
  dis.itemState = ((row.state & LVIS_SELECTED) ? ODS_SELECTED : 0) |
                  ((row.state & LVIS_FOCUSED) && focused ? ODS_FOCUS : 0);
  dis.hwndItem = hwnd;
  dis.hDC = dc;
  dis.rcItem = Layout(hwnd, r, item).bounds;
  dis.itemData = static_cast<ULONG_PTR>(row.param);
  if (HWND parent = GetParent(hwnd))
    SendMessageW(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

// Column 0: images, then the label, with the selection behind the text
// unless the whole row is filled.
void PaintLabel(HWND hwnd, ListRecord* r, HDC dc, int item, const LabelLayout& l,
                const NMLVCUSTOMDRAW& cd, bool full_row, bool show_sel) {
  const UINT state = r->rows[static_cast<size_t>(item)].state;
  const UINT state_image = (state & LVIS_STATEIMAGEMASK) >> 12;
  int cx = 0, cy = 0;
  if (r->state && state_image && ImageList_GetIconSize(r->state, &cx, &cy))
    ImageList_Draw(r->state, static_cast<int>(state_image), dc, l.state.left,
                   l.state.top + (l.state.bottom - l.state.top - cy) / 2, ILD_TRANSPARENT);
  if (r->small && ImageList_GetIconSize(r->small, &cx, &cy)) {
    const int image = RowImage(hwnd, r, item);
    if (!ValidItem(r, item)) return;
    UINT style = ILD_TRANSPARENT | (state & LVIS_OVERLAYMASK);
    if (state & LVIS_CUT) style |= ILD_BLEND50;
    if (show_sel && !full_row) style |= ILD_BLEND25;
    if (image >= 0)
      ImageList_Draw(r->small, image, dc, l.icon.left,
                     l.icon.top + (l.icon.bottom - l.icon.top - cy) / 2, style);
  }
  const std::u16string text = CellText(hwnd, r, item, 0);
  if (!ValidItem(r, item)) return;
  const RECT label = l.label;
  if (show_sel && !full_row) {
    RECT back = label;
    back.right = std::min(label.right, label.left + StringWidth(hwnd, r, text) + 2 * kLabelPadding);
    HBRUSH brush = CreateSolidBrush(cd.clrTextBk);
    FillRect(dc, &back, brush);
    DeleteObject(brush);
  }
  SetTextColor(dc, cd.clrText);
  RECT text_rc{label.left + kLabelPadding, label.top, label.right - kLabelPadding, label.bottom};
  // Column 0 is always left-aligned, as Win32 draws it.
  DrawCellText(dc, text, text_rc, DT_LEFT);
}

void PaintSubItem(HWND hwnd, ListRecord* r, HDC dc, int item, int column, const RECT& cell,
                  const NMLVCUSTOMDRAW& cd) {
  RECT rc = cell;
  int cx = 0, cy = 0;
  if ((r->ex_style & LVS_EX_SUBITEMIMAGES) && r->small &&
      ImageList_GetIconSize(r->small, &cx, &cy)) {
    const Row& row = r->rows[static_cast<size_t>(item)];
    const int image = static_cast<size_t>(column) < row.cells.size()
                          ? row.cells[static_cast<size_t>(column)].image
                          : -1;
    if (image > 0 || (image == 0 && static_cast<size_t>(column) < row.cells.size()))
      ImageList_Draw(r->small, image, dc, rc.left, rc.top + (rc.bottom - rc.top - cy) / 2,
                     ILD_TRANSPARENT);
    rc.left += cx;
  }
  const std::u16string text = CellText(hwnd, r, item, column);
  SetTextColor(dc, cd.clrText);
  RECT text_rc{rc.left + kSubPadding, rc.top, rc.right - kSubPadding, rc.bottom};
  DrawCellText(dc, text, text_rc, AlignOf(r->columns[static_cast<size_t>(column)].fmt));
}

void PaintRow(HWND hwnd, ListRecord* r, HDC dc, CustomDraw& draw, NMLVCUSTOMDRAW& cd, int item,
              bool focused, COLORREF bk) {
  const DWORD style = Style(hwnd);
  const bool full_row = (r->ex_style & LVS_EX_FULLROWSELECT) && Report(hwnd);
  const Row& row = r->rows[static_cast<size_t>(item)];
  const LabelLayout l = Layout(hwnd, r, item);
  const bool selected = (row.state & (LVIS_SELECTED | LVIS_DROPHILITED)) != 0;
  const bool show_sel =
      (row.state & LVIS_DROPHILITED) || (selected && (focused || (style & LVS_SHOWSELALWAYS)));
  const bool strong = focused || (row.state & LVIS_DROPHILITED);
  const COLORREF text_bk = r->text_bk == CLR_DEFAULT || r->text_bk == CLR_NONE ? bk : r->text_bk;
  cd.nmcd.dwItemSpec = static_cast<DWORD_PTR>(item);
  cd.nmcd.lItemlParam = row.param;
  cd.nmcd.rc = l.bounds;
  cd.nmcd.uItemState = ((row.state & LVIS_SELECTED) ? CDIS_SELECTED : 0) |
                       ((row.state & LVIS_FOCUSED) && focused ? CDIS_FOCUS : 0);
  cd.iSubItem = 0;
  cd.clrText = show_sel ? GetSysColor(strong ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT) : r->text;
  cd.clrTextBk = show_sel ? GetSysColor(strong ? COLOR_HIGHLIGHT : COLOR_BTNFACE) : text_bk;
  const uint64_t id = row.id;
  const DWORD answer = draw.ItemPrePaint();
  if (!ValidItem(r, item) || r->rows[static_cast<size_t>(item)].id != id) return;
  if (!(answer & CDRF_SKIPDEFAULT)) {
    if (full_row && show_sel) {
      HBRUSH brush = CreateSolidBrush(cd.clrTextBk);
      RECT fill = l.bounds;
      fill.left = std::max(fill.left, l.state.right);
      FillRect(dc, &fill, brush);
      DeleteObject(brush);
    } else if (cd.clrTextBk != bk) {
      // A parent's own row background through custom draw.
      HBRUSH brush = CreateSolidBrush(cd.clrTextBk);
      FillRect(dc, &l.bounds, brush);
      DeleteObject(brush);
    }
    const COLORREF row_text = cd.clrText, row_back = cd.clrTextBk;
    // Sub-item stages when the item's answer asks for them.
    const bool per_cell = (answer & CDRF_NOTIFYSUBITEMDRAW) != 0;
    const int columns = std::max(ColumnCount(hwnd, r), 1);
    for (int column = 0; column < columns; ++column) {
      if (!ValidItem(r, item)) return;
      const RECT cell =
          Report(hwnd) && !r->columns.empty() ? CellRect(hwnd, r, item, column) : l.bounds;
      RECT client;
      GetClientRect(hwnd, &client);
      if (cell.right <= 0 || cell.left >= client.right) continue;
      DWORD cell_answer = CDRF_DODEFAULT;
      if (per_cell) {
        cd.iSubItem = column;
        cd.clrText = row_text;
        cd.clrTextBk = row_back;
        cd.nmcd.rc = cell;
        cd.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
        cd.nmcd.hdc = dc;
        cell_answer = static_cast<DWORD>(SendNotify(hwnd, NM_CUSTOMDRAW, &cd.nmcd.hdr));
        if (!ValidItem(r, item)) return;
      }
      if (cell_answer & CDRF_SKIPDEFAULT) continue;
      const int save = SaveDC(dc);
      IntersectClipRect(dc, cell.left, cell.top, cell.right, cell.bottom);
      if (per_cell && !(full_row && show_sel) && cd.clrTextBk != bk && column > 0) {
        HBRUSH brush = CreateSolidBrush(cd.clrTextBk);
        FillRect(dc, &cell, brush);
        DeleteObject(brush);
      }
      if (column == 0)
        PaintLabel(hwnd, r, dc, item, l, cd, full_row, show_sel);
      else
        PaintSubItem(hwnd, r, dc, item, column, cell, cd);
      RestoreDC(dc, save);
    }
    if (ValidItem(r, item) && (r->rows[static_cast<size_t>(item)].state & LVIS_FOCUSED) &&
        focused) {
      RECT focus = full_row ? l.bounds : l.label;
      if (full_row) focus.left = std::max(focus.left, l.state.right);
      if (!full_row)
        focus.right =
            std::min(focus.right, focus.left + StringWidth(hwnd, r, CellText(hwnd, r, item, 0)) +
                                      2 * kLabelPadding);
      DrawFocusRect(dc, &focus);
    }
  }
  cd.iSubItem = 0;
  draw.EndItem(answer);
}

void PaintGrid(HWND hwnd, ListRecord* r, HDC dc, const RECT& client) {
  HBRUSH brush = GetSysColorBrush(COLOR_BTNFACE);
  const int height = RowHeight(hwnd, r);
  for (int y = r->header_height + height - 1; y < client.bottom; y += height) {
    RECT line{0, y, std::min(static_cast<int>(client.right), TotalWidth(hwnd, r) - r->scroll_x),
              y + 1};
    FillRect(dc, &line, brush);
  }
  int x = -r->scroll_x;
  for (int column = 0; column < ColumnCount(hwnd, r); ++column) {
    x += ColumnWidth(hwnd, r, column);
    RECT line{x - 1, r->header_height, x, client.bottom};
    if (line.left >= 0 && line.left < client.right) FillRect(dc, &line, brush);
  }
}

void PaintInto(HWND hwnd, ListRecord* r, HDC dc, const RECT& client) {
  const COLORREF bk = r->bk == CLR_NONE ? GetSysColor(COLOR_WINDOW) : r->bk;
  HBRUSH ground = CreateSolidBrush(bk);
  FillRect(dc, &client, ground);
  DeleteObject(ground);
  const bool focused = GetFocus() == hwnd;
  HGDIOBJ old_font = SelectControlFont(dc, r);
  SetBkMode(dc, TRANSPARENT);
  const bool grid = (r->ex_style & LVS_EX_GRIDLINES) && Report(hwnd);
  NMLVCUSTOMDRAW cd{};
  {
    CustomDraw draw(hwnd, dc, client, &cd.nmcd);
    if (!draw.SkipAll()) {
      if (grid) PaintGrid(hwnd, r, dc, client);
      const int height = RowHeight(hwnd, r);
      const bool owner = (Style(hwnd) & LVS_OWNERDRAWFIXED) && Report(hwnd);
      for (int item = r->top; ValidItem(r, item); ++item) {
        const int top = RowTop(hwnd, r, item);
        if (top >= client.bottom) break;
        if (top + height <= r->header_height) continue;
        if (owner)
          PaintOwnerDrawn(hwnd, r, dc, item, focused);
        else
          PaintRow(hwnd, r, dc, draw, cd, item, focused, bk);
      }
    }
  }
  SelectObject(dc, old_font);
}

}  // namespace

void Paint(HWND hwnd, ListRecord* r, UINT message, WPARAM wParam) {
  ControlPaint paint(hwnd, message, wParam);
  RECT client;
  GetClientRect(hwnd, &client);
  const bool given_dc = wParam && (message == WM_PAINT || message == WM_PRINTCLIENT);
  if (!(r->ex_style & LVS_EX_DOUBLEBUFFER) || given_dc) {
    PaintInto(hwnd, r, paint.dc(), client);
    return;
  }
  // Double buffering: the rows are drawn off screen, then copied at once.
  HDC mem = CreateCompatibleDC(paint.dc());
  HBITMAP bitmap = CreateCompatibleBitmap(paint.dc(), std::max(1, static_cast<int>(client.right)),
                                          std::max(1, static_cast<int>(client.bottom)));
  HGDIOBJ old = SelectObject(mem, bitmap);
  PaintInto(hwnd, r, mem, client);
  BitBlt(paint.dc(), 0, 0, client.right, client.bottom, mem, 0, 0, SRCCOPY);
  SelectObject(mem, old);
  DeleteObject(bitmap);
  DeleteDC(mem);
}

}  // namespace listview
}  // namespace controls_detail
}  // namespace plat
