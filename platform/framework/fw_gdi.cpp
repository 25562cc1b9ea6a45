#include "platform/framework/fw_gdi.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

#include "platform/framework/fw_module_state.h"
#include "platform/framework/fw_wnd.h"
#include "platform/framework/internal/fw_wrapper_temps.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"
#include "platform/gdi/gdi_text.h"
#include "platform/system/win_constants.h"

const FwRuntimeClass FwGdiObject::kClass = FwRuntimeClassOf<FwGdiObject, FwObject>("FwGdiObject");
const FwRuntimeClass FwPen::kClass = FwRuntimeClassOf<FwPen, FwGdiObject>("FwPen");
const FwRuntimeClass FwBrush::kClass = FwRuntimeClassOf<FwBrush, FwGdiObject>("FwBrush");
const FwRuntimeClass FwFont::kClass = FwRuntimeClassOf<FwFont, FwGdiObject>("FwFont");
const FwRuntimeClass FwBitmap::kClass = FwRuntimeClassOf<FwBitmap, FwGdiObject>("FwBitmap");
const FwRuntimeClass FwRgn::kClass = FwRuntimeClassOf<FwRgn, FwGdiObject>("FwRgn");
const FwRuntimeClass FwDC::kClass = FwRuntimeClassOf<FwDC, FwObject>("FwDC");
const FwRuntimeClass FwPaintDC::kClass = FwRuntimeClassOf<FwPaintDC, FwDC>("FwPaintDC");
const FwRuntimeClass FwClientDC::kClass = FwRuntimeClassOf<FwClientDC, FwDC>("FwClientDC");
const FwRuntimeClass FwWindowDC::kClass = FwRuntimeClassOf<FwWindowDC, FwDC>("FwWindowDC");

namespace {

// Stock handles are fixed for the process: looked up once.
bool IsStockObject(HGDIOBJ object) {
  static const std::array<HGDIOBJ, DC_PEN + 1> kStock = [] {
    std::array<HGDIOBJ, DC_PEN + 1> stock{};
    for (int i = WHITE_BRUSH; i <= DC_PEN; ++i) stock[static_cast<size_t>(i)] = GetStockObject(i);
    return stock;
  }();
  return std::find(kStock.begin(), kStock.end(), object) != kStock.end();
}

bool IsSysColorBrush(HGDIOBJ object) {
  if (GetObjectType(object) != OBJ_BRUSH) return false;
  for (int i = 0; i <= COLOR_MENUBAR; ++i) {
    if (GetSysColorBrush(i) == object) return true;
  }
  return false;
}

template <class T>
T* Downcast(FwGdiObject* object) {
  return FwDynamicDowncast<T>(object);
}

}  // namespace

// ---------------------------------------------------------------------------
// Objects.

FwGdiObject::~FwGdiObject() {
  if (!temporary_) DeleteObject();
}

FwGdiObject* FwGdiObject::FromHandle(HGDIOBJ object) {
  return FwWrapperTemps::GdiObject(object, false);
}
FwGdiObject* FwGdiObject::FromHandlePermanent(HGDIOBJ object) {
  return FwWrapperTemps::GdiObject(object, true);
}

BOOL FwGdiObject::Attach(HGDIOBJ object) {
  if (!object || m_hObject) return FALSE;
  owned_ = !IsStockObject(object) && !IsSysColorBrush(object);
  // Shared system objects may sit in any number of wrappers; an owned
  // object has one permanent wrapper.
  if (owned_) {
    if (FromHandlePermanent(object)) return FALSE;
    if (!temporary_) FwWrapperTemps::SetPermanentGdiObject(object, this);
  }
  m_hObject = object;
  return TRUE;
}

HGDIOBJ FwGdiObject::Detach() {
  HGDIOBJ object = m_hObject;
  if (object && !temporary_ && FromHandlePermanent(object) == this) {
    FwWrapperTemps::SetPermanentGdiObject(object, nullptr);
  }
  m_hObject = nullptr;
  owned_ = true;
  return object;
}

BOOL FwGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  const bool owned = owned_;
  if (owned && !::DeleteObject(m_hObject)) return FALSE;
  Detach();
  return TRUE;
}

BOOL FwGdiObject::AttachNew(HGDIOBJ object) {
  if (!object) return FALSE;
  if (!Attach(object)) {
    ::DeleteObject(object);
    return FALSE;
  }
  return TRUE;
}

BOOL FwGdiObject::CreateStockObject(int index) {
  HGDIOBJ object = GetStockObject(index);
  return object && Attach(object);
}
int FwGdiObject::GetObject(int size, void* buffer) const {
  return GetObjectW(m_hObject, size, buffer);
}
UINT FwGdiObject::GetObjectType() const { return ::GetObjectType(m_hObject); }

FwPen* FwPen::FromHandle(HPEN pen) { return Downcast<FwPen>(FwGdiObject::FromHandle(pen)); }
BOOL FwPen::CreatePen(int style, int width, COLORREF color) {
  return !m_hObject && AttachNew(::CreatePen(style, width, color));
}
BOOL FwPen::CreatePen(int style, int width, const LOGBRUSH* brush, int style_count,
                      const DWORD* styles) {
  return !m_hObject && AttachNew(ExtCreatePen(static_cast<DWORD>(style), static_cast<DWORD>(width),
                                              brush, static_cast<DWORD>(style_count), styles));
}
BOOL FwPen::CreatePenIndirect(const LOGPEN* pen) {
  return !m_hObject && AttachNew(::CreatePenIndirect(pen));
}
int FwPen::GetLogPen(LOGPEN* pen) const { return GetObject(sizeof(LOGPEN), pen); }

FwBrush* FwBrush::FromHandle(HBRUSH brush) {
  return Downcast<FwBrush>(FwGdiObject::FromHandle(brush));
}
BOOL FwBrush::CreateSolidBrush(COLORREF color) {
  return !m_hObject && AttachNew(::CreateSolidBrush(color));
}
BOOL FwBrush::CreateHatchBrush(int hatch, COLORREF color) {
  return !m_hObject && AttachNew(::CreateHatchBrush(hatch, color));
}
BOOL FwBrush::CreatePatternBrush(HBITMAP bitmap) {
  return !m_hObject && AttachNew(::CreatePatternBrush(bitmap));
}
BOOL FwBrush::CreateBrushIndirect(const LOGBRUSH* brush) {
  return !m_hObject && AttachNew(::CreateBrushIndirect(brush));
}
BOOL FwBrush::CreateSysColorBrush(int index) {
  HBRUSH brush = GetSysColorBrush(index);
  return !m_hObject && brush && Attach(brush);
}
int FwBrush::GetLogBrush(LOGBRUSH* brush) const { return GetObject(sizeof(LOGBRUSH), brush); }

FwFont* FwFont::FromHandle(HFONT font) { return Downcast<FwFont>(FwGdiObject::FromHandle(font)); }
BOOL FwFont::CreateFontIndirect(const LOGFONTW* font) {
  return !m_hObject && AttachNew(CreateFontIndirectW(font));
}
BOOL FwFont::CreateFont(int height, int width, int escapement, int orientation, int weight,
                        BYTE italic, BYTE underline, BYTE strike_out, BYTE charset,
                        BYTE out_precision, BYTE clip_precision, BYTE quality,
                        BYTE pitch_and_family, LPCWSTR face) {
  return !m_hObject && AttachNew(CreateFontW(height, width, escapement, orientation, weight, italic,
                                             underline, strike_out, charset, out_precision,
                                             clip_precision, quality, pitch_and_family, face));
}
BOOL FwFont::CreatePointFont(int point_size, LPCWSTR face, FwDC* dc) {
  LOGFONTW font{};
  font.lfHeight = point_size;
  font.lfCharSet = DEFAULT_CHARSET;
  for (int i = 0; face && face[i] && i < LF_FACESIZE - 1; ++i) font.lfFaceName[i] = face[i];
  return CreatePointFontIndirect(&font, dc);
}
BOOL FwFont::CreatePointFontIndirect(const LOGFONTW* font, FwDC* dc) {
  if (!font || m_hObject) return FALSE;
  HDC hdc = dc ? dc->m_hDC : GetDC(nullptr);
  if (!hdc) return FALSE;
  // Tenths of a point to device pixels at the DC's resolution, then to the
  // DC's logical units; the negative height asks for that character height.
  const long dpi = GetDeviceCaps(hdc, LOGPIXELSY);
  POINT points[2] = {{0, 0}, {0, static_cast<LONG>((dpi * font->lfHeight + 360) / 720)}};
  ::DPtoLP(hdc, points, 2);
  if (!dc) ReleaseDC(nullptr, hdc);
  LOGFONTW scaled = *font;
  scaled.lfHeight = -std::abs(points[1].y - points[0].y);
  return CreateFontIndirect(&scaled);
}
int FwFont::GetLogFont(LOGFONTW* font) const { return GetObject(sizeof(LOGFONTW), font); }

FwBitmap* FwBitmap::FromHandle(HBITMAP bitmap) {
  return Downcast<FwBitmap>(FwGdiObject::FromHandle(bitmap));
}
BOOL FwBitmap::LoadBitmap(UINT id) { return LoadBitmap(MAKEINTRESOURCEW(id)); }
BOOL FwBitmap::LoadBitmap(LPCWSTR name) {
  return !m_hObject && AttachNew(LoadBitmapW(FwGetResourceHandle(), name));
}
BOOL FwBitmap::CreateBitmap(int width, int height, UINT planes, UINT bpp, const void* bits) {
  return !m_hObject && AttachNew(::CreateBitmap(width, height, planes, bpp, bits));
}
BOOL FwBitmap::CreateBitmapIndirect(const BITMAP* bitmap) {
  return !m_hObject && AttachNew(::CreateBitmapIndirect(bitmap));
}
BOOL FwBitmap::CreateCompatibleBitmap(FwDC* dc, int width, int height) {
  return !m_hObject && dc && AttachNew(::CreateCompatibleBitmap(dc->m_hDC, width, height));
}
int FwBitmap::GetBitmap(BITMAP* bitmap) const { return GetObject(sizeof(BITMAP), bitmap); }
LONG FwBitmap::GetBitmapBits(LONG size, void* bits) const {
  return ::GetBitmapBits(static_cast<HBITMAP>(m_hObject), size, bits);
}
LONG FwBitmap::SetBitmapBits(DWORD size, const void* bits) {
  return ::SetBitmapBits(static_cast<HBITMAP>(m_hObject), size, bits);
}

FwRgn* FwRgn::FromHandle(HRGN region) { return Downcast<FwRgn>(FwGdiObject::FromHandle(region)); }
BOOL FwRgn::CreateRectRgn(int left, int top, int right, int bottom) {
  return !m_hObject && AttachNew(::CreateRectRgn(left, top, right, bottom));
}
BOOL FwRgn::CreateRectRgnIndirect(const RECT* rect) {
  return !m_hObject && AttachNew(::CreateRectRgnIndirect(rect));
}
BOOL FwRgn::CreateEllipticRgn(int left, int top, int right, int bottom) {
  return !m_hObject && AttachNew(::CreateEllipticRgn(left, top, right, bottom));
}
BOOL FwRgn::CreateEllipticRgnIndirect(const RECT* rect) {
  return !m_hObject && AttachNew(::CreateEllipticRgnIndirect(rect));
}
BOOL FwRgn::CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height) {
  return !m_hObject && AttachNew(::CreateRoundRectRgn(left, top, right, bottom, width, height));
}
BOOL FwRgn::CreatePolygonRgn(const POINT* points, int count, int fill_mode) {
  return !m_hObject && AttachNew(::CreatePolygonRgn(points, count, fill_mode));
}
int FwRgn::CombineRgn(const FwRgn* a, const FwRgn* b, int mode) {
  return ::CombineRgn(*this, a ? static_cast<HRGN>(*a) : nullptr,
                      b ? static_cast<HRGN>(*b) : nullptr, mode);
}
int FwRgn::CopyRgn(const FwRgn* source) {
  return ::CombineRgn(*this, source ? static_cast<HRGN>(*source) : nullptr, nullptr, RGN_COPY);
}
BOOL FwRgn::EqualRgn(const FwRgn* other) const { return other && ::EqualRgn(*this, *other); }
int FwRgn::OffsetRgn(int dx, int dy) { return ::OffsetRgn(*this, dx, dy); }
int FwRgn::GetRgnBox(RECT* rect) const { return ::GetRgnBox(*this, rect); }
BOOL FwRgn::PtInRegion(int x, int y) const { return ::PtInRegion(*this, x, y); }
BOOL FwRgn::RectInRegion(const RECT* rect) const { return ::RectInRegion(*this, rect); }
void FwRgn::SetRectRgn(int left, int top, int right, int bottom) {
  ::SetRectRgn(*this, left, top, right, bottom);
}
void FwRgn::SetRectRgn(const RECT* rect) {
  if (rect) ::SetRectRgn(*this, rect->left, rect->top, rect->right, rect->bottom);
}

// ---------------------------------------------------------------------------
// Device contexts.

FwDC::~FwDC() {
  if (!temporary_) DeleteDC();
}

FwDC* FwDC::FromHandle(HDC dc) { return FwWrapperTemps::Dc(dc, false); }
FwDC* FwDC::FromHandlePermanent(HDC dc) { return FwWrapperTemps::Dc(dc, true); }

BOOL FwDC::Attach(HDC dc) {
  if (!dc || m_hDC || FromHandlePermanent(dc)) return FALSE;
  m_hDC = dc;
  if (!temporary_) FwWrapperTemps::SetPermanentDc(dc, this);
  return TRUE;
}
HDC FwDC::Detach() {
  HDC dc = m_hDC;
  if (dc && !temporary_ && FromHandlePermanent(dc) == this)
    FwWrapperTemps::SetPermanentDc(dc, nullptr);
  m_hDC = nullptr;
  return dc;
}
BOOL FwDC::CreateCompatibleDC(FwDC* dc) {
  if (m_hDC) return FALSE;
  HDC made = ::CreateCompatibleDC(dc ? dc->m_hDC : nullptr);
  if (!made) return FALSE;
  if (!Attach(made)) {
    ::DeleteDC(made);
    return FALSE;
  }
  return TRUE;
}
BOOL FwDC::CreateDC(LPCWSTR driver, LPCWSTR device, LPCWSTR output, const void* devmode) {
  if (m_hDC) return FALSE;
  HDC made = CreateDCW(driver, device, output, devmode);
  if (!made) return FALSE;
  if (!Attach(made)) {
    ::DeleteDC(made);
    return FALSE;
  }
  return TRUE;
}
BOOL FwDC::DeleteDC() {
  HDC dc = Detach();
  return dc && ::DeleteDC(dc);
}
FwWnd* FwDC::GetWindow() const { return FwWnd::FromHandle(WindowFromDC(m_hDC)); }

int FwDC::SaveDC() { return ::SaveDC(m_hDC); }
BOOL FwDC::RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }
int FwDC::GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }

FwPen* FwDC::SelectObject(FwPen* pen) {
  return pen ? FwPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, *pen))) : nullptr;
}
FwBrush* FwDC::SelectObject(FwBrush* brush) {
  return brush ? FwBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, *brush))) : nullptr;
}
FwFont* FwDC::SelectObject(FwFont* font) {
  return font ? FwFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, *font))) : nullptr;
}
FwBitmap* FwDC::SelectObject(FwBitmap* bitmap) {
  return bitmap ? FwBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, *bitmap)))
                : nullptr;
}
int FwDC::SelectObject(FwRgn* region) {
  return ::SelectClipRgn(m_hDC, region ? static_cast<HRGN>(*region) : nullptr);
}
FwGdiObject* FwDC::SelectObject(FwGdiObject* object) {
  if (!object) return nullptr;
  if (auto* region = FwDynamicDowncast<FwRgn>(object)) {
    SelectObject(region);
    return nullptr;
  }
  return FwGdiObject::FromHandle(::SelectObject(m_hDC, object->m_hObject));
}
HGDIOBJ FwDC::SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
FwGdiObject* FwDC::SelectStockObject(int index) {
  HGDIOBJ stock = GetStockObject(index);
  return stock ? FwGdiObject::FromHandle(::SelectObject(m_hDC, stock)) : nullptr;
}
FwPen* FwDC::GetCurrentPen() const {
  return FwPen::FromHandle(static_cast<HPEN>(GetCurrentObject(m_hDC, OBJ_PEN)));
}
FwBrush* FwDC::GetCurrentBrush() const {
  return FwBrush::FromHandle(static_cast<HBRUSH>(GetCurrentObject(m_hDC, OBJ_BRUSH)));
}
FwFont* FwDC::GetCurrentFont() const {
  return FwFont::FromHandle(static_cast<HFONT>(GetCurrentObject(m_hDC, OBJ_FONT)));
}
FwBitmap* FwDC::GetCurrentBitmap() const {
  return FwBitmap::FromHandle(static_cast<HBITMAP>(GetCurrentObject(m_hDC, OBJ_BITMAP)));
}

COLORREF FwDC::SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
COLORREF FwDC::GetTextColor() const { return ::GetTextColor(m_hDC); }
COLORREF FwDC::SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
COLORREF FwDC::GetBkColor() const { return ::GetBkColor(m_hDC); }
int FwDC::SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
int FwDC::GetBkMode() const { return ::GetBkMode(m_hDC); }
int FwDC::SetROP2(int mode) { return ::SetROP2(m_hDC, mode); }
int FwDC::GetROP2() const { return ::GetROP2(m_hDC); }
int FwDC::SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }
UINT FwDC::SetTextAlign(UINT align) { return ::SetTextAlign(m_hDC, align); }
int FwDC::SetMapMode(int mode) { return ::SetMapMode(m_hDC, mode); }
int FwDC::GetMapMode() const { return ::GetMapMode(m_hDC); }
POINT FwDC::SetViewportOrg(int x, int y) {
  POINT old{};
  ::SetViewportOrgEx(m_hDC, x, y, &old);
  return old;
}
POINT FwDC::GetViewportOrg() const {
  POINT org{};
  ::GetViewportOrgEx(m_hDC, &org);
  return org;
}
POINT FwDC::OffsetViewportOrg(int dx, int dy) {
  POINT old{};
  ::OffsetViewportOrgEx(m_hDC, dx, dy, &old);
  return old;
}
POINT FwDC::SetWindowOrg(int x, int y) {
  POINT old{};
  ::SetWindowOrgEx(m_hDC, x, y, &old);
  return old;
}
POINT FwDC::GetWindowOrg() const {
  POINT org{};
  ::GetWindowOrgEx(m_hDC, &org);
  return org;
}
SIZE FwDC::SetViewportExt(int cx, int cy) {
  SIZE old{};
  ::SetViewportExtEx(m_hDC, cx, cy, &old);
  return old;
}
SIZE FwDC::SetWindowExt(int cx, int cy) {
  SIZE old{};
  ::SetWindowExtEx(m_hDC, cx, cy, &old);
  return old;
}
POINT FwDC::SetBrushOrg(int x, int y) {
  POINT old{};
  ::SetBrushOrgEx(m_hDC, x, y, &old);
  return old;
}
void FwDC::LPtoDP(POINT* points, int count) const { ::LPtoDP(m_hDC, points, count); }
void FwDC::LPtoDP(RECT* rect) const { ::LPtoDP(m_hDC, reinterpret_cast<POINT*>(rect), 2); }
void FwDC::DPtoLP(POINT* points, int count) const { ::DPtoLP(m_hDC, points, count); }
void FwDC::DPtoLP(RECT* rect) const { ::DPtoLP(m_hDC, reinterpret_cast<POINT*>(rect), 2); }

int FwDC::SelectClipRgn(FwRgn* region) {
  return ::SelectClipRgn(m_hDC, region ? static_cast<HRGN>(*region) : nullptr);
}
int FwDC::SelectClipRgn(FwRgn* region, int mode) {
  return ::ExtSelectClipRgn(m_hDC, region ? static_cast<HRGN>(*region) : nullptr, mode);
}
int FwDC::IntersectClipRect(int left, int top, int right, int bottom) {
  return ::IntersectClipRect(m_hDC, left, top, right, bottom);
}
int FwDC::IntersectClipRect(const RECT* rect) {
  return rect ? IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom) : ERROR;
}
int FwDC::ExcludeClipRect(int left, int top, int right, int bottom) {
  return ::ExcludeClipRect(m_hDC, left, top, right, bottom);
}
int FwDC::ExcludeClipRect(const RECT* rect) {
  return rect ? ExcludeClipRect(rect->left, rect->top, rect->right, rect->bottom) : ERROR;
}
int FwDC::GetClipBox(RECT* rect) const { return ::GetClipBox(m_hDC, rect); }
BOOL FwDC::PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
BOOL FwDC::RectVisible(const RECT* rect) const { return ::RectVisible(m_hDC, rect); }

POINT FwDC::MoveTo(int x, int y) {
  POINT old{};
  ::MoveToEx(m_hDC, x, y, &old);
  return old;
}
BOOL FwDC::LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
BOOL FwDC::Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count); }
BOOL FwDC::Polygon(const POINT* points, int count) { return ::Polygon(m_hDC, points, count); }
BOOL FwDC::Rectangle(int left, int top, int right, int bottom) {
  return ::Rectangle(m_hDC, left, top, right, bottom);
}
BOOL FwDC::Rectangle(const RECT* rect) {
  return rect && Rectangle(rect->left, rect->top, rect->right, rect->bottom);
}
BOOL FwDC::RoundRect(int left, int top, int right, int bottom, int width, int height) {
  return ::RoundRect(m_hDC, left, top, right, bottom, width, height);
}
BOOL FwDC::Ellipse(int left, int top, int right, int bottom) {
  return ::Ellipse(m_hDC, left, top, right, bottom);
}
BOOL FwDC::Ellipse(const RECT* rect) {
  return rect && Ellipse(rect->left, rect->top, rect->right, rect->bottom);
}
void FwDC::FillRect(const RECT* rect, FwBrush* brush) {
  if (brush) ::FillRect(m_hDC, rect, *brush);
}
void FwDC::FillSolidRect(const RECT* rect, COLORREF color) {
  ::SetBkColor(m_hDC, color);
  ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
}
void FwDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  const RECT rect{x, y, x + cx, y + cy};
  FillSolidRect(&rect, color);
}
void FwDC::FrameRect(const RECT* rect, FwBrush* brush) {
  if (brush) ::FrameRect(m_hDC, rect, *brush);
}
void FwDC::InvertRect(const RECT* rect) { ::InvertRect(m_hDC, rect); }
void FwDC::DrawFocusRect(const RECT* rect) { ::DrawFocusRect(m_hDC, rect); }
void FwDC::Draw3dRect(const RECT* rect, COLORREF top_left, COLORREF bottom_right) {
  if (rect) {
    Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, top_left,
               bottom_right);
  }
}
void FwDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF top_left, COLORREF bottom_right) {
  FillSolidRect(x, y, cx - 1, 1, top_left);
  FillSolidRect(x, y, 1, cy - 1, top_left);
  FillSolidRect(x + cx - 1, y, 1, cy, bottom_right);
  FillSolidRect(x, y + cy - 1, cx, 1, bottom_right);
}
BOOL FwDC::DrawEdge(RECT* rect, UINT edge, UINT flags) {
  return ::DrawEdge(m_hDC, rect, edge, flags);
}
BOOL FwDC::DrawFrameControl(RECT* rect, UINT type, UINT state) {
  return ::DrawFrameControl(m_hDC, rect, type, state);
}
BOOL FwDC::FillRgn(FwRgn* region, FwBrush* brush) {
  return region && brush && ::FillRgn(m_hDC, *region, *brush);
}
BOOL FwDC::FrameRgn(FwRgn* region, FwBrush* brush, int width, int height) {
  return region && brush && ::FrameRgn(m_hDC, *region, *brush, width, height);
}
BOOL FwDC::PatBlt(int x, int y, int width, int height, DWORD rop) {
  return ::PatBlt(m_hDC, x, y, width, height, rop);
}
BOOL FwDC::BitBlt(int x, int y, int width, int height, FwDC* source, int src_x, int src_y,
                  DWORD rop) {
  return ::BitBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, src_x, src_y, rop);
}
BOOL FwDC::StretchBlt(int x, int y, int width, int height, FwDC* source, int src_x, int src_y,
                      int src_width, int src_height, DWORD rop) {
  return ::StretchBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, src_x, src_y,
                      src_width, src_height, rop);
}
BOOL FwDC::TransparentBlt(int x, int y, int width, int height, FwDC* source, int src_x, int src_y,
                          int src_width, int src_height, UINT transparent) {
  return source && ::TransparentBlt(m_hDC, x, y, width, height, source->m_hDC, src_x, src_y,
                                    src_width, src_height, transparent);
}
BOOL FwDC::AlphaBlend(int x, int y, int width, int height, FwDC* source, int src_x, int src_y,
                      int src_width, int src_height, BLENDFUNCTION blend) {
  return source && ::AlphaBlend(m_hDC, x, y, width, height, source->m_hDC, src_x, src_y, src_width,
                                src_height, blend);
}
COLORREF FwDC::SetPixel(int x, int y, COLORREF color) { return ::SetPixel(m_hDC, x, y, color); }
COLORREF FwDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
BOOL FwDC::DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }

BOOL FwDC::TextOut(int x, int y, LPCWSTR text, int count) {
  return TextOutW(m_hDC, x, y, text, count);
}
BOOL FwDC::ExtTextOut(int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                      const INT* widths) {
  return ExtTextOutW(m_hDC, x, y, options, rect, text, count, widths);
}
int FwDC::DrawText(LPCWSTR text, int count, RECT* rect, UINT format) {
  return DrawTextW(m_hDC, text, count, rect, format);
}
SIZE FwDC::GetTextExtent(LPCWSTR text, int count) const {
  SIZE size{};
  GetTextExtentPoint32W(m_hDC, text, count, &size);
  return size;
}
BOOL FwDC::GetTextMetrics(TEXTMETRICW* metrics) const { return GetTextMetricsW(m_hDC, metrics); }

namespace {

// The frame of a rectangle as a region in device coordinates: the outer
// rectangle less the inner one (the frame widths in from each side).
HRGN DragFrameRegion(HDC dc, const RECT& logical, SIZE size) {
  RECT outer = logical;
  ::LPtoDP(dc, reinterpret_cast<POINT*>(&outer), 2);
  if (outer.left > outer.right) std::swap(outer.left, outer.right);
  if (outer.top > outer.bottom) std::swap(outer.top, outer.bottom);
  RECT inner{outer.left + size.cx, outer.top + size.cy, outer.right - size.cx,
             outer.bottom - size.cy};
  HRGN frame = CreateRectRgnIndirect(&outer);
  if (!frame) return nullptr;
  if (inner.left < inner.right && inner.top < inner.bottom) {
    if (HRGN hole = CreateRectRgnIndirect(&inner)) {
      CombineRgn(frame, frame, hole, RGN_DIFF);
      DeleteObject(hole);
    }
  }
  return frame;
}

// Inverts the pattern of the brush over the region, within the DC's own
// clip, leaving the DC's clip and brush as they were.
void InvertThroughRegion(HDC dc, HRGN region, HBRUSH brush) {
  const int saved = SaveDC(dc);
  HRGN clip = CreateRectRgn(0, 0, 0, 0);
  if (clip && GetClipRgn(dc, clip) == 1) CombineRgn(region, region, clip, RGN_AND);
  if (clip) DeleteObject(clip);
  SelectClipRgn(dc, region);
  RECT box{};
  const int kind = GetClipBox(dc, &box);
  if (kind != NULLREGION && kind != ERROR) {
    SelectObject(dc, brush);
    PatBlt(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, PATINVERT);
  }
  RestoreDC(dc, saved);
}

// The 8 x 8 checker every other pixel of which a drag frame inverts.
HBRUSH CreateHalftoneBrush() {
  // Monochrome rows are padded to 16 bits.
  static constexpr BYTE kRows[16] = {0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0,
                                     0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0};
  HBITMAP pattern = CreateBitmap(8, 8, 1, 1, kRows);
  if (!pattern) return nullptr;
  HBRUSH brush = CreatePatternBrush(pattern);
  DeleteObject(pattern);
  return brush;
}

}  // namespace

void FwDC::DrawDragRect(const RECT* rect, SIZE size, const RECT* last_rect, SIZE last_size,
                        FwBrush* brush, FwBrush* last_brush) {
  if (!m_hDC || !rect) return;
  HBRUSH halftone = brush ? nullptr : CreateHalftoneBrush();
  HBRUSH now_brush = brush ? static_cast<HBRUSH>(*brush) : halftone;
  HBRUSH last = last_brush ? static_cast<HBRUSH>(*last_brush) : now_brush;
  if (!now_brush) return;
  const int saved = ::SaveDC(m_hDC);
  // A monochrome pattern inverts where its bits are 1: those take the
  // background colour, white, and the 0 bits the text colour, black.
  ::SetTextColor(m_hDC, RGB(0, 0, 0));
  ::SetBkColor(m_hDC, RGB(255, 255, 255));
  HRGN now = DragFrameRegion(m_hDC, *rect, size);
  HRGN before = last_rect ? DragFrameRegion(m_hDC, *last_rect, last_size) : nullptr;
  if (now && before && last == now_brush) {
    // With one brush, the pixels both frames cover would be inverted twice:
    // only the difference changes, so the overlap does not flicker.
    CombineRgn(now, now, before, RGN_XOR);
  } else if (before) {
    InvertThroughRegion(m_hDC, before, last);
  }
  if (now) InvertThroughRegion(m_hDC, now, now_brush);
  if (now) ::DeleteObject(now);
  if (before) ::DeleteObject(before);
  ::RestoreDC(m_hDC, saved);
  if (halftone) ::DeleteObject(halftone);
}

// ---------------------------------------------------------------------------
// Window DCs.

FwPaintDC::FwPaintDC(FwWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) {
  if (m_hWnd) Attach(BeginPaint(m_hWnd, &m_ps));
}
FwPaintDC::~FwPaintDC() {
  if (m_hDC) {
    Detach();
    EndPaint(m_hWnd, &m_ps);
  }
}

FwClientDC::FwClientDC(FwWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) { Attach(GetDC(m_hWnd)); }
FwClientDC::~FwClientDC() {
  if (HDC dc = Detach()) ReleaseDC(m_hWnd, dc);
}

FwWindowDC::FwWindowDC(FwWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) {
  Attach(GetWindowDC(m_hWnd));
}
FwWindowDC::~FwWindowDC() {
  if (HDC dc = Detach()) ReleaseDC(m_hWnd, dc);
}
