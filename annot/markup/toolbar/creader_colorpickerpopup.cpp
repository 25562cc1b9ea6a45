#include "annot/markup/toolbar/creader_colorpickerpopup.h"

#include <cmath>

#include "annot/markup/toolbar/reader_toolbarpack.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_uimanager.h"
#include "platform/commdlg/commdlg_api.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_module.h"
#include "platform/win/win_input.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

namespace colorpicker_detail {

constexpr uint32_t kPickerTemplate = 26093;
constexpr uint32_t kNoColorText = 26114;
constexpr uint32_t kOtherColorText = 26115;
constexpr int32_t kColumns = 13;
constexpr int32_t kRows = 7;
constexpr int32_t kCell = 18;
constexpr int32_t kSample = 12;
constexpr int32_t kSampleX = 221;
constexpr COLORREF kHighlight = RGB(159, 170, 242);
constexpr COLORREF kFrame = RGB(196, 171, 121);
constexpr int32_t kHueLuminances[kRows] = {210, 180, 150, 120, 90, 60, 30};
constexpr int32_t kGreyLuminances[kRows] = {240, 200, 160, 120, 80, 40, 0};

double Channel(double m1, double m2, double hue) {
  if (hue < 0) hue += 1;
  if (hue > 1) hue -= 1;
  if (6 * hue < 1) return m1 + (m2 - m1) * 6 * hue;
  if (2 * hue < 1) return m2;
  if (3 * hue < 2) return m1 + (m2 - m1) * (2.0 / 3.0 - hue) * 6;
  return m1;
}

uint32_t ToByte(double value) {
  const double scaled = std::floor(value * 255 + 0.5);
  return static_cast<uint32_t>(scaled < 0 ? 0 : scaled > 255 ? 255 : scaled);
}

RECT Square(int32_t x, int32_t y) { return RECT{x, y, x + kSample, y + kSample}; }

// A sample square: filled with the colour and framed by the 1-pixel pen.
void DrawSample(HDC dc, const RECT& r, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  HPEN pen = CreatePen(PS_SOLID, 1, kFrame);
  HGDIOBJ old_brush = SelectObject(dc, brush);
  HGDIOBJ old_pen = SelectObject(dc, pen);
  Rectangle(dc, r.left, r.top, r.right, r.bottom);
  SelectObject(dc, old_pen);
  SelectObject(dc, old_brush);
  DeleteObject(pen);
  DeleteObject(brush);
}

void Highlight(HDC dc, const RECT& r) {
  HBRUSH brush = CreateSolidBrush(kHighlight);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

}  // namespace colorpicker_detail

using namespace colorpicker_detail;

uint32_t Reader_HlsToColor(int32_t hue, int32_t luminance, int32_t saturation) {
  const double h = hue / 240.0, l = luminance / 240.0, s = saturation / 240.0;
  double red = l, green = l, blue = l;
  if (s > 0.0001) {
    const double m2 = l >= 0.5 ? l + s - l * s : l * (1 + s);
    const double m1 = 2 * l - m2;
    red = Channel(m1, m2, h + 1.0 / 3.0);
    green = Channel(m1, m2, h);
    blue = Channel(m1, m2, h - 1.0 / 3.0);
  }
  return ToByte(red) + 256 * ToByte(green) + 65536 * ToByte(blue);
}

uint32_t CReader_ColorPickerPopup::CellColor(int32_t index) {
  if (index == kNoColorIndex) return 0xFFFFFF;
  if (index < 1 || index > kCellCount) return 0;
  const int32_t column = (index - 1) / kRows, row = (index - 1) % kRows;
  if (column == kColumns - 1) return Reader_HlsToColor(0, kGreyLuminances[row], 0);
  return Reader_HlsToColor(20 * column, kHueLuminances[row], 240);
}

CReader_ColorPickerPopup::CReader_ColorPickerPopup(CReader_App* app, const RECT& button,
                                                   FwWnd* parent, int32_t allow_none)
    : CReader_ColorPickerPopup(app, button, parent, allow_none, Reader_ToolbarResData(),
                               kPickerTemplate, kNoColorText, kOtherColorText) {}

CReader_ColorPickerPopup::CReader_ColorPickerPopup(CReader_App* app, const RECT& button,
                                                   FwWnd* parent, int32_t allow_none,
                                                   IReader_ResourceData* data,
                                                   uint32_t template_id, uint32_t no_color_text,
                                                   uint32_t other_color_text)
    : app_(app),
      button_(button),
      allow_none_(allow_none),
      data_(data),
      template_id_(template_id),
      no_color_text_(no_color_text),
      other_color_text_(other_color_text) {
  Bind(data);
  (void)parent;
  if (!template_.empty()) {
    InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(template_.data()), parent);
    SetTemplateSource(GetModuleHandleW(nullptr), template_id_);
  }
}

CReader_ColorPickerPopup::~CReader_ColorPickerPopup() {
  if (font_) DeleteObject(font_);
}

void CReader_ColorPickerPopup::Bind(IReader_ResourceData* data) {
  CReader_ResourcePack* pack = data ? CReader_ResourcePack::Create(data) : nullptr;
  if (!pack) return;
  HRSRC found = pack->FindResource(MAKEINTRESOURCEW(template_id_), RT_DIALOG);
  const auto* bytes =
      found ? static_cast<const uint8_t*>(pack->LockResource(pack->LoadResource(found))) : nullptr;
  const DWORD size = found ? pack->SizeofResource(found) : 0;
  if (bytes && size) template_.assign(bytes, bytes + size);
  pack->Release();
}

INT_PTR CReader_ColorPickerPopup::DoModal() {
  if (template_.empty()) return 0;
  return FwDialog::DoModal();
}

RECT CReader_ColorPickerPopup::ElementRect(int32_t index) const {
  RECT client{};
  if (m_hWnd) ::GetClientRect(m_hWnd, &client);
  const int32_t r = row_height_;
  const int32_t top = allow_none_ ? r + 2 : 2;
  if (index == kNoColorIndex) {
    if (!allow_none_) return RECT{};
    return RECT{2, 2, client.right - 2, 2 + r};
  }
  if (index == kOtherColorIndex) {
    return RECT{2, client.bottom - 2 - r, client.right - 2, client.bottom - 2};
  }
  if (index < 1 || index > kCellCount) return RECT{};
  const int32_t column = (index - 1) / kRows, row = (index - 1) % kRows;
  return RECT{2 + kCell * column, top + kCell * row, 2 + kCell * column + kCell,
              top + kCell * row + kCell};
}

int32_t CReader_ColorPickerPopup::ElementAt(POINT point) const {
  for (int32_t index = allow_none_ ? 0 : 1; index <= kOtherColorIndex; ++index) {
    const RECT r = ElementRect(index);
    if (PtInRect(&r, point)) return index;
  }
  return -1;
}

BOOL CReader_ColorPickerPopup::OnInitDialog() {
  FwDialog::OnInitDialog();
  if (app_ && data_) {
    if (CReader_ResourcePack* pack = CReader_ResourcePack::Create(data_)) {
      app_->TranslateWindow(pack, m_hWnd, template_id_);
      pack->Release();
    }
    CReader_UIManager* ui = app_->GetUIManager();
    if (ui && ui->GetThemer()) ui->GetThemer()->Apply(m_hWnd);
  }
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  const int height = -static_cast<int>(std::lround(9.0 * dpi / 72.0));
  font_ = CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0,
                      u"Tahoma");
  const int points = dpi > 0 ? std::abs(height) * 72 / dpi : 0;
  row_height_ = points < 18 ? 18 : points;

  if (none_) {
    hover_ = kNoColorIndex;
  } else {
    hover_ = kOtherColorIndex;
    for (int32_t index = 1; index <= kCellCount; ++index) {
      if (CellColor(index) == color_) {
        hover_ = index;
        break;
      }
    }
  }
  const int edge_x = GetSystemMetrics(SM_CXEDGE), edge_y = GetSystemMetrics(SM_CYEDGE);
  const int width = 3 * edge_x + 238;
  const int height_px =
      (allow_none_ ? 3 * edge_y + row_height_ + 4 : 3 * edge_y + 4) + row_height_ + 126;
  ::MoveWindow(m_hWnd, button_.left, button_.bottom, width, height_px, TRUE);
  ::SetCapture(m_hWnd);
  // Without controls the popup itself takes the keys (Escape cancels).
  ::SetFocus(m_hWnd);
  return FALSE;
}

void CReader_ColorPickerPopup::OnKeyDown(UINT vk, UINT repeat, UINT flags) {
  if (vk == VK_ESCAPE) {
    Finish(IDCANCEL);
    return;
  }
  FwDialog::OnKeyDown(vk, repeat, flags);
}

BOOL CReader_ColorPickerPopup::OnEraseBkgnd(HDC dc) {
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  FillRect(dc, &client, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  return TRUE;
}

void CReader_ColorPickerPopup::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(m_hWnd, &ps);
  if (!dc) return;
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ old_font = font_ ? SelectObject(dc, font_) : nullptr;
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  const int32_t r = row_height_;
  auto text_of = [this](uint32_t id) {
    CKL_WideString text;
    CReader_ResourcePack* pack = app_ && data_ ? CReader_ResourcePack::Create(data_) : nullptr;
    if (pack) {
      text = app_->LoadStringFrom(pack, id);
      pack->Release();
    }
    return text;
  };
  if (allow_none_) {
    RECT row = ElementRect(kNoColorIndex);
    if (hover_ == kNoColorIndex) Highlight(dc, row);
    const CKL_WideString text = text_of(no_color_text_);
    DrawTextW(dc, static_cast<const char16_t*>(text), -1, &row,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    const RECT sample = Square(kSampleX, (r - kSample) / 2 + 2);
    DrawSample(dc, sample, RGB(255, 255, 255));
    HPEN cross = CreatePen(PS_SOLID, 3, RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(dc, cross);
    MoveToEx(dc, sample.left + 1, sample.bottom - 2, nullptr);
    LineTo(dc, sample.right - 3, sample.top + 2);
    SelectObject(dc, old);
    DeleteObject(cross);
    // The frame again over the cross, with no fill.
    HPEN pen = CreatePen(PS_SOLID, 1, kFrame);
    HGDIOBJ old_pen = SelectObject(dc, pen);
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, sample.left, sample.top, sample.right, sample.bottom);
    SelectObject(dc, old_brush);
    SelectObject(dc, old_pen);
    DeleteObject(pen);
  }
  RECT other = ElementRect(kOtherColorIndex);
  if (hover_ == kOtherColorIndex) Highlight(dc, other);
  const CKL_WideString other_text = text_of(other_color_text_);
  DrawTextW(dc, static_cast<const char16_t*>(other_text), -1, &other,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  for (int32_t index = 1; index <= kCellCount; ++index) {
    const RECT cell = ElementRect(index);
    if (hover_ == index) Highlight(dc, cell);
    DrawSample(dc, Square(cell.left + 3, cell.top + 3), CellColor(index));
  }
  DrawSample(dc, Square(kSampleX, client.bottom - (r + kSample) / 2 - 2), color_);
  if (old_font) SelectObject(dc, old_font);
  EndPaint(m_hWnd, &ps);
}

void CReader_ColorPickerPopup::OnMouseMove(UINT /*flags*/, POINT point) {
  if (::GetCapture() != m_hWnd) ::SetCapture(m_hWnd);
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  if (!PtInRect(&client, point)) return;
  const int32_t index = ElementAt(point);
  if (index < 0 || index == hover_) return;
  RECT old_rect = ElementRect(hover_), new_rect = ElementRect(index), both;
  UnionRect(&both, &old_rect, &new_rect);
  hover_ = index;
  ::InvalidateRect(m_hWnd, &both, TRUE);
}

void CReader_ColorPickerPopup::OnLButtonDown(UINT flags, POINT point) {
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  if (!PtInRect(&client, point)) {
    Finish(IDCANCEL);
    return;
  }
  const int32_t index = ElementAt(point);
  if (index < 0 || index != hover_) {
    FwDialog::OnLButtonDown(flags, point);
    return;
  }
  if (index >= 1 && index <= kCellCount) {
    color_ = CellColor(index);
    none_ = 0;
    Finish(IDOK);
    return;
  }
  if (index == kNoColorIndex) {
    color_ = 0xFFFFFF;
    none_ = 1;
    Finish(IDOK);
    return;
  }
  // The system dialog takes the mouse while it runs.
  finishing_ = true;
  ::ReleaseCapture();
  COLORREF custom[16] = {};
  CHOOSECOLORW choose{};
  choose.lStructSize = sizeof(choose);
  choose.hwndOwner = m_hWnd;
  choose.rgbResult = color_;
  choose.lpCustColors = custom;
  choose.Flags = CC_FULLOPEN | CC_RGBINIT;
  if (ChooseColorW(&choose)) {
    color_ = choose.rgbResult;
    none_ = 0;
    Finish(IDOK);
  } else {
    Finish(IDCANCEL);
  }
}

void CReader_ColorPickerPopup::OnRButtonDown(UINT flags, POINT point) {
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  if (!PtInRect(&client, point)) {
    Finish(IDCANCEL);
    return;
  }
  FwDialog::OnRButtonDown(flags, point);
}

void CReader_ColorPickerPopup::OnCaptureChanged(FwWnd* wnd) {
  FwDialog::OnCaptureChanged(wnd);
  // Taken back at the next mouse move unless the popup is ending.
  (void)finishing_;
}

void CReader_ColorPickerPopup::Finish(int result) {
  finishing_ = true;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  EndDialog(result);
}

void CReader_ColorPickerPopup::OnDestroy() {
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  if (font_) {
    DeleteObject(font_);
    font_ = nullptr;
  }
  FwDialog::OnDestroy();
}
