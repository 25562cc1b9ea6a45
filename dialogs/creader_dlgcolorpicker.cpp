#include "dialogs/creader_dlgcolorpicker.h"

#include "platform/commdlg/commdlg_api.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/system/win_constants.h"
#include "platform/win/win.h"
#include "platform/win/win_input.h"

CReader_DlgColorPicker::CReader_DlgColorPicker(CReader_App* app, FwWnd* parent, const RECT& anchor,
                                               int32_t mode)
    : CReader_GlobalWndDialog(app, kGlobalWndColorPopup, parent),
      mode_(mode ? 1 : 0),
      grid_(mode != 0, 18),
      anchor_(anchor) {}

CReader_DlgColorPicker::~CReader_DlgColorPicker() {
  if (font_) DeleteObject(font_);
}

RECT CReader_DlgColorPicker::Client() const {
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  return client;
}

BOOL CReader_DlgColorPicker::OnInitDialog() {
  CReader_GlobalWndDialog::OnInitDialog();
  if (!font_)
    font_ = CreateFontW(15, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0,
                        FF_SWISS, u"Tahoma");
  HDC screen = ::GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ::ReleaseDC(nullptr, screen);
  grid_ = CReader_ColorGrid(mode_ != 0, CReader_ColorGrid::RowHeightFor(dpi));
  hot_ = grid_.StartCell(none_ != 0, color_);
  const SIZE size = grid_.WindowSize(::GetSystemMetrics(SM_CXEDGE), ::GetSystemMetrics(SM_CYEDGE));
  RECT desktop{};
  ::GetClientRect(::GetDesktopWindow(), &desktop);
  const RECT placed = CReader_ColorGrid::Place(anchor_, size, desktop);
  ::MoveWindow(m_hWnd, placed.left, placed.top, size.cx, size.cy, TRUE);
  ::SetCapture(m_hWnd);
  // Without controls the popup itself takes the keys (Escape cancels).
  ::SetFocus(m_hWnd);
  return FALSE;
}

BOOL CReader_DlgColorPicker::OnEraseBkgnd(HDC dc) {
  const RECT client = Client();
  FillRect(dc, &client, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  return TRUE;
}

void CReader_DlgColorPicker::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  if (!dc) return;
  HGDIOBJ old_font = font_ ? SelectObject(dc, font_) : nullptr;
  grid_.Paint(dc, Client(), hot_, color_, LoadText(kGlobalWndNoColorText),
              LoadText(kGlobalWndOtherColorText));
  if (old_font) SelectObject(dc, old_font);
  ::EndPaint(m_hWnd, &ps);
}

bool CReader_DlgColorPicker::OutsideWindow(POINT client_point) const {
  POINT screen = client_point;
  ::ClientToScreen(m_hWnd, &screen);
  RECT window{};
  ::GetWindowRect(m_hWnd, &window);
  return !::PtInRect(&window, screen);
}

void CReader_DlgColorPicker::OnMouseMove(UINT flags, POINT point) {
  if (::GetCapture() != m_hWnd) ::SetCapture(m_hWnd);
  ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
  const RECT client = Client();
  if (::PtInRect(&client, point)) {
    const int32_t cell = grid_.CellAt(point, client);
    if (cell >= 0 && cell != hot_) {
      RECT changed{};
      const RECT old_rect = grid_.CellRect(hot_, client);
      const RECT new_rect = grid_.CellRect(cell, client);
      ::UnionRect(&changed, &old_rect, &new_rect);
      hot_ = cell;
      ::InvalidateRect(m_hWnd, &changed, TRUE);
    }
  }
  CReader_GlobalWndDialog::OnMouseMove(flags, point);
}

void CReader_DlgColorPicker::OnLButtonDown(UINT flags, POINT point) {
  if (OutsideWindow(point)) {
    EndDialog(IDCANCEL);
    return;
  }
  const int32_t cell = grid_.CellAt(point, Client());
  if (cell < 0 || cell != hot_) {
    CReader_GlobalWndDialog::OnLButtonDown(flags, point);
    return;
  }
  if (cell == CReader_ColorGrid::kOtherColorCell) {
    static COLORREF custom_colors[16] = {};
    CHOOSECOLORW choose{};
    choose.lStructSize = sizeof(choose);
    choose.hwndOwner = m_hWnd;
    choose.rgbResult = color_;
    choose.lpCustColors = custom_colors;
    choose.Flags = CC_RGBINIT | CC_FULLOPEN;
    ::ReleaseCapture();
    if (::ChooseColorW(&choose)) {
      color_ = choose.rgbResult & 0x00FFFFFFu;
      none_ = 0;
      EndDialog(IDOK);
    } else {
      EndDialog(IDCANCEL);
    }
    return;
  }
  color_ = CReader_ColorGrid::CellColor(cell);
  none_ = cell == CReader_ColorGrid::kNoColorCell ? 1 : 0;
  EndDialog(IDOK);
}

void CReader_DlgColorPicker::OnRButtonDown(UINT flags, POINT point) {
  if (OutsideWindow(point)) {
    EndDialog(IDCANCEL);
    return;
  }
  CReader_GlobalWndDialog::OnRButtonDown(flags, point);
}

void CReader_DlgColorPicker::OnKeyDown(UINT vk, UINT repeat, UINT flags) {
  if (vk == VK_ESCAPE) {
    EndDialog(IDCANCEL);
    return;
  }
  CReader_GlobalWndDialog::OnKeyDown(vk, repeat, flags);
}

BOOL CReader_DlgColorPicker::PreTranslateMessage(MSG* msg) {
  if (msg && msg->message == WM_KEYDOWN && msg->hwnd == m_hWnd) {
    ::TranslateMessage(msg);
    ::DispatchMessageW(msg);
    return TRUE;
  }
  return CReader_GlobalWndDialog::PreTranslateMessage(msg);
}

void CReader_DlgColorPicker::OnDestroy() {
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  if (font_) {
    DeleteObject(font_);
    font_ = nullptr;
  }
  CReader_GlobalWndDialog::OnDestroy();
}
