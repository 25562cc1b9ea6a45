// The print dialog's side of the preview: the pane's size and place in the
// "Preview" group, the width and height labels drawn around it, and the
// paper turned for tiles.
#include <algorithm>
#include <cmath>

#include "app/objects/ui/creader_printsource.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/system/win_constants.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"
#include "print/dialog/creader_printdialog.h"
#include "print/dialog/creader_printnumberformat.h"
#include "print/job/creader_printerlist.h"
#include "print/job/creader_printoptions.h"

namespace creader_printdialog_preview {

// A control's rectangle in the coordinates of another window.
RECT RectIn(HWND control, HWND within) {
  RECT rect{0, 0, 0, 0};
  if (!control) return rect;
  ::GetWindowRect(control, &rect);
  ::MapWindowPoints(nullptr, within, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

void Stroke(HDC dc, int x0, int y0, int x1, int y1) {
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
}

// A dimension line from a to b along one axis at the given place across,
// broken around the label (gap_from .. gap_to), with arrowheads and end
// ticks.
void DimensionLine(HDC dc, bool horizontal, int at, int a, int b, int gap_from, int gap_to) {
  auto line = [&](int p0, int q0, int p1, int q1) {
    if (horizontal)
      Stroke(dc, p0, q0, p1, q1);
    else
      Stroke(dc, q0, p0, q1, p1);
  };
  if (gap_from > a) line(a, at, gap_from, at);
  if (gap_to < b) line(gap_to, at, b, at);
  line(a, at, a + 7, at - 3);
  line(a, at, a + 7, at + 3);
  line(b, at, b - 7, at - 3);
  line(b, at, b - 7, at + 3);
  line(a, at - 5, a, at + 5);
  line(b, at - 5, b, at + 5);
}

}  // namespace creader_printdialog_preview

void CReader_PrintDialog::TurnPrinterPaper() {
  CReader_PrinterList::Record* record = printers_->FindPrinter(SelectedPrinterName());
  DEVMODEW* mode = record ? record->GetDevMode() : nullptr;
  if (!mode) return;
  mode->dmOrientation =
      mode->dmOrientation == DMORIENT_LANDSCAPE ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE;
  mode->dmFields |= DM_ORIENTATION;
  MakePrinterDevice();
}

void CReader_PrintDialog::RestoreTileOrientation() {
  if (options_->scalingKind != print_zoom::kTile) return;
  CReader_PrinterList::Record* record = printers_->FindPrinter(SelectedPrinterName());
  DEVMODEW* mode = record ? record->GetDevMode() : nullptr;
  if (!mode || mode->dmOrientation == options_->orientation) return;
  mode->dmOrientation = static_cast<short>(options_->orientation);
  mode->dmFields |= DM_ORIENTATION;
  MakePrinterDevice();
}

void CReader_PrintDialog::SizePreviewPane() {
  HWND pane = preview_pane_.GetSafeHwnd();
  if (!pane || !options_) return;
  auto paper_w = [this] {
    return options_->dpiX ? Reader_PrintToPixels(static_cast<double>(options_->physicalWidth) /
                                                 options_->dpiX * options_->previewDpiX)
                          : 0;
  };
  auto paper_h = [this] {
    return options_->dpiY ? Reader_PrintToPixels(static_cast<double>(options_->physicalHeight) /
                                                 options_->dpiY * options_->previewDpiY)
                          : 0;
  };
  double width = 0, height = 0;
  bool sized = false;
  if (options_->scalingKind == print_zoom::kTile) {
    const auto& entries = options_->pageEntries;
    for (size_t i = 0; i < entries.size(); ++i) {
      if (!entries[i].selected || entries[i].IsBlank()) continue;
      preview_pane_.ComputeTiles(static_cast<int32_t>(i));
      break;
    }
    if (!preview_pane_.IsTileZoomed()) {
      const double points =
          Reader_PrintConvertUnit(options_->tileOverlap, Reader_PrintGetUnit(), 0);
      const int32_t ox = Reader_PrintToPixels(points * options_->previewDpiX / 72.0);
      const int32_t oy = Reader_PrintToPixels(points * options_->previewDpiY / 72.0);
      const int32_t columns = std::max(options_->tileColumns, 1);
      const int32_t rows = std::max(options_->tileRows, 1);
      width = static_cast<double>(columns) * paper_w() - (columns - 1.0) * ox;
      height = static_cast<double>(rows) * paper_h() - (rows - 1.0) * oy;
      sized = true;
    }
  }
  if (!sized) {
    width = paper_w();
    height = paper_h();
  }
  if (!(width > 0) || !(height > 0)) return;
  HWND self = GetSafeHwnd();
  const RECT group =
      creader_printdialog_preview::RectIn(::GetDlgItem(self, print_dlg::kPreviewGroup), self);
  const RECT line =
      creader_printdialog_preview::RectIn(::GetDlgItem(self, print_dlg::kSeparator), self);
  const double room_w = (group.right - group.left) - 50.0;
  const double room_h = (line.top - group.top) - 42.0;
  if (room_w <= 0 || room_h <= 0) return;
  options_->previewScale = std::min(room_h / height, room_w / width);
  ::SetWindowPos(pane, nullptr, group.left + 40, group.top + 40,
                 Reader_PrintToPixels(options_->previewScale * width),
                 Reader_PrintToPixels(options_->previewScale * height),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  ::InvalidateRect(pane, nullptr, TRUE);
  // The size labels around the pane are the dialog's painting: they follow
  // a new size or a new paper. They lie above the group's bottom strip,
  // which holds controls of their own.
  RECT labels = group;
  labels.bottom = std::max(labels.top, labels.bottom - 89);
  ::InvalidateRect(self, &labels, FALSE);
}

void CReader_PrintDialog::DrawSizeLabels() {
  using creader_printdialog_preview::DimensionLine;
  HWND self = GetSafeHwnd();
  HWND group = ::GetDlgItem(self, print_dlg::kPreviewGroup);
  HWND pane = preview_pane_.GetSafeHwnd();
  if (!group || !pane || !options_->dpiX || !options_->dpiY) return;
  const int32_t unit = Reader_PrintGetUnit();
  const double paper_w =
      Reader_PrintConvertUnit(double(options_->physicalWidth) / options_->dpiX, 1, unit);
  const double paper_h =
      Reader_PrintConvertUnit(double(options_->physicalHeight) / options_->dpiY, 1, unit);
  double width = paper_w, height = paper_h;
  if (options_->scalingKind == print_zoom::kTile && !preview_pane_.IsTileZoomed()) {
    const int32_t columns = std::max(options_->tileColumns, 1);
    const int32_t rows = std::max(options_->tileRows, 1);
    width = columns * paper_w - (columns - 1) * options_->tileOverlap;
    height = rows * paper_h - (rows - 1) * options_->tileOverlap;
  }
  const CReader_PrintNumberFormat format;
  CKL_WideString width_text(format.FormatOneDecimal(width).c_str());
  CKL_WideString height_text(format.FormatOneDecimal(height).c_str());
  if (source_) {
    Reader_PrintLocalizeNumber(width_text, 0);
    Reader_PrintLocalizeNumber(height_text, 0);
  }

  HDC dc = ::GetDC(group);
  if (!dc) return;
  RECT client{};
  ::GetClientRect(group, &client);
  client.bottom = std::max(client.top, client.bottom - 89);
  HBRUSH back = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  FillRect(dc, &client, back);
  DeleteObject(back);
  SetBkMode(dc, TRANSPARENT);
  HFONT font = reinterpret_cast<HFONT>(::SendMessageW(self, WM_GETFONT, 0, 0));
  HGDIOBJ old_font = font ? SelectObject(dc, font) : nullptr;
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
  HGDIOBJ old_pen = SelectObject(dc, pen);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));

  const RECT at = creader_printdialog_preview::RectIn(pane, group);
  SIZE size{};
  GetTextExtentPoint32W(dc, width_text, width_text.GetLength(), &size);
  const int mid_x = (at.left + at.right) / 2;
  TextOutW(dc, mid_x - size.cx / 2, at.top - 26, width_text, width_text.GetLength());
  DimensionLine(dc, true, at.top - 20, at.left, at.right, mid_x - size.cx / 2 - 2,
                mid_x + size.cx / 2 + 2);

  GetTextExtentPoint32W(dc, height_text, height_text.GetLength(), &size);
  const int line_x = at.left - 20;
  const int mid_y = (at.top + at.bottom) / 2 - 1;
  TextOutW(dc, line_x - size.cx / 2, mid_y - size.cy / 2, height_text, height_text.GetLength());
  DimensionLine(dc, false, line_x, at.top, at.bottom - 1, mid_y - size.cy / 2 - 2,
                mid_y + size.cy / 2 + 2);

  SelectObject(dc, old_pen);
  DeleteObject(pen);
  if (old_font) SelectObject(dc, old_font);
  ::ReleaseDC(group, dc);
}
