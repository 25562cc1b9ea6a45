#include "dialogs/creader_colorpickerpopup.h"

#include <algorithm>
#include <cmath>

#include "app/chrome/creader_resourcepack.h"
#include "app/chrome/reader_colorgrid.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_uimanager.h"
#include "platform/commdlg/commdlg_api.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/resources/resource_templates.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_module.h"
#include "platform/win/win_input.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

uint32_t CReader_ColorPickerPopup::CellColor(int32_t index) {
  return CReader_ColorGrid::CellColor(index);
}

CReader_ColorPickerPopup::CReader_ColorPickerPopup(CReader_App* app, const RECT& button,
                                                   FwWnd* parent, int32_t allow_none,
                                                   IReader_ResourceData* data, uint32_t template_id,
                                                   uint32_t no_color_text,
                                                   uint32_t other_color_text)
    : app_(app),
      button_(button),
      allow_none_(allow_none),
      data_(data),
      template_id_(template_id),
      no_color_text_(no_color_text),
      other_color_text_(other_color_text),
      grid_(allow_none != 0, 18) {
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
  {
    const CReader_LoadedResource loaded(pack, found);
    const auto* bytes = static_cast<const uint8_t*>(loaded.GetData());
    if (bytes && loaded.GetSize()) template_.assign(bytes, bytes + loaded.GetSize());
  }
  pack->Release();
}

INT_PTR CReader_ColorPickerPopup::DoModal() {
  if (template_.empty()) return 0;
  mode_ = 0;
  return FwDialog::DoModal();
}

INT_PTR CReader_ColorPickerPopup::DoModalOwned() {
  if (template_.empty()) return 0;
  HWND frame = app_ ? app_->GetFrameWindowHandle() : nullptr;
  FwWnd* saved = m_pParentWnd;
  if (frame) m_pParentWnd = FwWnd::FromHandle(frame);
  mode_ = 1;
  const INT_PTR result = FwDialog::DoModal();
  m_pParentWnd = saved;
  return result;
}

RECT CReader_ColorPickerPopup::PlaceBelow(const RECT& button, int32_t width, int32_t height,
                                          const RECT& desktop) {
  return CReader_ColorGrid::Place(button, SIZE{width, height}, desktop);
}

RECT CReader_ColorPickerPopup::ElementRect(int32_t index) const {
  RECT client{};
  if (m_hWnd) ::GetClientRect(m_hWnd, &client);
  return grid_.CellRect(index, client);
}

int32_t CReader_ColorPickerPopup::ElementAt(POINT point) const {
  RECT client{};
  if (m_hWnd) ::GetClientRect(m_hWnd, &client);
  return grid_.CellAt(point, client);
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
  int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  if (dpi <= 0) dpi = 96;
  // The template's point size, in tenths of a point.
  plat::DialogTemplate parsed;
  int tenths = 14;
  if (plat::ParseDialogTemplate(plat::ResourceBytes(template_.data(), template_.size()), &parsed) &&
      parsed.has_font)
    tenths = parsed.point_size * 10;
  const int height = -static_cast<int>(std::lround(tenths * dpi / 720.0));
  if (font_) DeleteObject(font_);
  font_ = CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0,
                      u"Tahoma");
  // A font made from a point size reports a negative height, so the rows
  // keep their 18 pixels with the template's font.
  LOGFONTW reported{};
  const int font_height =
      font_ && GetObjectW(font_, sizeof(reported), &reported) ? reported.lfHeight : height;
  row_height_ = std::max(18, font_height * 72 / dpi);
  grid_ = CReader_ColorGrid(allow_none_ != 0, row_height_);
  hover_ = grid_.StartCell(none_ != 0, color_);
  const SIZE size = grid_.WindowSize(GetSystemMetrics(SM_CXEDGE), GetSystemMetrics(SM_CYEDGE));
  RECT desktop{};
  ::GetClientRect(::GetDesktopWindow(), &desktop);
  const RECT placed = CReader_ColorGrid::Place(button_, size, desktop);
  ::MoveWindow(m_hWnd, placed.left, placed.top, size.cx, size.cy, TRUE);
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

CKL_WideString CReader_ColorPickerPopup::LoadText(uint32_t id) const {
  CKL_WideString text;
  CReader_ResourcePack* pack = app_ && data_ ? CReader_ResourcePack::Create(data_) : nullptr;
  if (pack) {
    text = app_->LoadStringFrom(pack, id);
    pack->Release();
  }
  return text;
}

void CReader_ColorPickerPopup::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(m_hWnd, &ps);
  if (!dc) return;
  HGDIOBJ old_font = font_ ? SelectObject(dc, font_) : nullptr;
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  grid_.Paint(dc, client, hover_, color_, LoadText(no_color_text_), LoadText(other_color_text_));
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
  if (index != kOtherColorIndex) {
    color_ = CellColor(index);
    none_ = index == kNoColorIndex ? 1 : 0;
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
