#include "markup/comments/popup/creader_popupconnectorwnd.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "pdf/devices/ckl_windowsdevice.h"
#include "pdf/graphics/ckl_graphstatedata.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/ikl_devicedriver.h"
#include "platform/framework/fw_module_state.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"
#include "platform/win/win.h"
#include "widgets/pwl_drawing.h"

namespace popupconnector_detail {

constexpr char16_t kConnectorClass[] = u"KelstReaderPopupConnectorClass";
// The width of the wedge's base, measured across its direction.
constexpr double kBaseWidth = 28;
constexpr KL_UINT32 kShadowArgb = 0x5A7D7D7D;
constexpr KL_UINT32 kFillAlpha = 0xB4;

bool RegisterConnectorClass() {
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = FwGetInstanceHandle();
    wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    wc.lpszClassName = kConnectorClass;
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }();
  return registered;
}

// Half the base: the base's projection across the wedge stays kBaseWidth.
// The cosine of an angle between two integer points inside a window is
// never zero here, but the half width is still kept within limit before it
// becomes an integer.
int32_t HalfBase(double angle, int32_t limit) {
  double u = kBaseWidth / (2 * std::cos(angle)) + 0.5;
  u = std::clamp(u, 0.0, static_cast<double>(std::max(limit, 0)));
  return static_cast<int32_t>(u);
}

// Halved as an integer, truncated toward zero.
int32_t Centre(int32_t a, int32_t b) { return (a + b) / 2; }

KL_UINT32 Argb(KL_UINT32 alpha, COLORREF color) {
  return (alpha << 24) | (static_cast<KL_UINT32>(GetRValue(color)) << 16) |
         (static_cast<KL_UINT32>(GetGValue(color)) << 8) | GetBValue(color);
}

void AppendWedge(CKL_PathData& path, const POINT& a, const POINT& b1, const POINT& b2) {
  const double mx = (a.x + b1.x + b2.x) / 3;
  const double my = (a.y + b1.y + b2.y) / 3;
  auto lerp = [](double from, double to, double t) {
    return static_cast<KL_FLOAT>(from + t * (to - from));
  };
  path.SetPointCount(8);
  path.SetPoint(0, static_cast<KL_FLOAT>(a.x), static_cast<KL_FLOAT>(a.y), KL_PT_MOVETO);
  path.SetPoint(1, lerp(a.x, mx, 0.05), lerp(a.y, my, 0.05), KL_PT_BEZIERTO);
  path.SetPoint(2, lerp(b1.x, mx, 0.95), lerp(b1.y, my, 0.95), KL_PT_BEZIERTO);
  path.SetPoint(3, static_cast<KL_FLOAT>(b1.x), static_cast<KL_FLOAT>(b1.y), KL_PT_BEZIERTO);
  path.SetPoint(4, static_cast<KL_FLOAT>(b2.x), static_cast<KL_FLOAT>(b2.y), KL_PT_LINETO);
  path.SetPoint(5, lerp(b2.x, mx, 0.95), lerp(b2.y, my, 0.95), KL_PT_BEZIERTO);
  path.SetPoint(6, lerp(a.x, mx, 0.05), lerp(a.y, my, 0.05), KL_PT_BEZIERTO);
  path.SetPoint(7, static_cast<KL_FLOAT>(a.x), static_cast<KL_FLOAT>(a.y), KL_PT_BEZIERTO);
}

}  // namespace popupconnector_detail

namespace pcd = popupconnector_detail;

BOOL CReader_PopupConnectorWnd::CreateConnector(HWND parent) {
  if (!pcd::RegisterConnectorClass()) return FALSE;
  return CreateEx(WS_EX_TOPMOST, pcd::kConnectorClass, nullptr, WS_CHILD | WS_DISABLED,
                  RECT{0, 0, 0, 0}, parent, 0);
}

void CReader_PopupConnectorWnd::Place(const POINT& anchor, const RECT& popup,
                                      const RECT& reference) {
  anchor_ = anchor;
  const POINT a = anchor;
  const RECT& p = popup;
  if (a.x >= p.left && a.x < p.right && a.y >= p.top && a.y < p.bottom) {
    if (m_hWnd && ::IsWindowVisible(m_hWnd)) Show(0);
    placed_ = 0;
    return;
  }
  const double kNone = 2 * std::numbers::pi;
  const int32_t ref_y = pcd::Centre(reference.top, reference.bottom);
  const int32_t ref_x = pcd::Centre(p.left, p.right);
  double horizontal = kNone;
  RECT side_box{};
  int32_t side_x = 0;
  if (a.x < p.left) {
    horizontal = std::atan2(ref_y - a.y, p.left - a.x);
    side_box = RECT{a.x, std::min<LONG>(a.y, p.top), p.left, std::max<LONG>(a.y, p.bottom)};
    side_x = p.left;
  } else if (a.x >= p.right) {
    horizontal = std::atan2(ref_y - a.y, a.x - p.right);
    side_box = RECT{p.right, std::min<LONG>(a.y, p.top), a.x, std::max<LONG>(a.y, p.bottom)};
    side_x = p.right;
  }
  double vertical = kNone;
  RECT end_box{};
  int32_t end_y = 0;
  if (a.y < p.top) {
    vertical = std::atan2(ref_x - a.x, p.top - a.y);
    end_box = RECT{std::min<LONG>(a.x, p.left), a.y, std::max<LONG>(a.x, p.right), p.top};
    end_y = p.top;
  } else if (a.y >= p.bottom) {
    vertical = std::atan2(ref_x - a.x, a.y - p.bottom);
    end_box = RECT{std::min<LONG>(a.x, p.left), p.bottom, std::max<LONG>(a.x, p.right), a.y};
    end_y = p.bottom;
  }
  RECT box{};
  if (std::fabs(vertical) > std::fabs(horizontal)) {
    const int32_t u = pcd::HalfBase(horizontal, p.bottom - p.top);
    first_base_ = POINT{side_x, std::clamp<LONG>(ref_y - u, p.top, p.bottom)};
    second_base_ = POINT{side_x, std::clamp<LONG>(ref_y + u, p.top, p.bottom)};
    box = side_box;
  } else {
    const int32_t u = pcd::HalfBase(vertical, p.right - p.left);
    first_base_ = POINT{std::clamp<LONG>(ref_x - u, p.left, p.right), end_y};
    second_base_ = POINT{std::clamp<LONG>(ref_x + u, p.left, p.right), end_y};
    box = end_box;
  }
  if (m_hWnd) {
    ::SetWindowPos(m_hWnd, nullptr, box.left, box.top, box.right - box.left, box.bottom - box.top,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSENDCHANGING);
  }
  placed_ = 1;
}

void CReader_PopupConnectorWnd::Show(int32_t show) {
  if (!m_hWnd) return;
  const bool was_visible = ::IsWindowVisible(m_hWnd) != FALSE;
  const bool now_visible = show && placed_;
  ::ShowWindow(m_hWnd, now_visible ? SW_SHOWNA : SW_HIDE);
  if (was_visible != now_visible) InvalidateWedge();
}

void CReader_PopupConnectorWnd::SetColor(COLORREF color) {
  if (color == color_) return;
  color_ = color;
  if (m_hWnd && ::IsWindowVisible(m_hWnd)) InvalidateWedge();
}

void CReader_PopupConnectorWnd::SetColorFromPWL(const CPWL_Color& color) {
  KL_INT32 alpha = 0;
  KL_FLOAT r = 0, g = 0, b = 0;
  PWL_ColorToRGB(color, &alpha, &r, &g, &b);
  if (color.type == PWL_COLORTYPE_TRANSPARENT) r = g = b = 0;
  auto byte = [](KL_FLOAT v) { return static_cast<BYTE>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
  SetColor(RGB(byte(r), byte(g), byte(b)));
}

int32_t CReader_PopupConnectorWnd::IsVisible() const {
  return m_hWnd && ::IsWindowVisible(m_hWnd) ? 1 : 0;
}

void CReader_PopupConnectorWnd::InvalidateWedge() {
  HWND parent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
  if (!parent) return;
  const POINT points[3] = {anchor_, first_base_, second_base_};
  HRGN region = CreatePolygonRgn(points, 3, ALTERNATE);
  if (!region) return;
  ::InvalidateRgn(parent, region, TRUE);
  DeleteObject(region);
}

BOOL CReader_PopupConnectorWnd::OnEraseBkgnd(HDC) { return TRUE; }

void CReader_PopupConnectorWnd::OnPaint() {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(m_hWnd, &paint);
  if (!dc) return;
  POINT points[3] = {anchor_, first_base_, second_base_};
  ::MapWindowPoints(::GetParent(m_hWnd), m_hWnd, points, 3);
  {
    CKL_WindowsDevice device(dc, false);
    CKL_GraphStateData state;
    CKL_PathData shadow;
    POINT moved[3];
    for (int i = 0; i < 3; ++i) moved[i] = POINT{points[i].x + 1, points[i].y + 1};
    pcd::AppendWedge(shadow, moved[0], moved[1], moved[2]);
    state.line_width_ = 2;
    device.DrawPath(&shadow, nullptr, &state, 0, pcd::kShadowArgb, KL_FILL_NONE);
    CKL_PathData wedge;
    pcd::AppendWedge(wedge, points[0], points[1], points[2]);
    state.line_width_ = 1;
    device.DrawPath(&wedge, nullptr, &state, pcd::Argb(pcd::kFillAlpha, color_),
                    pcd::Argb(0xFF, color_), KL_FILL_ALTERNATE);
  }
  EndPaint(m_hWnd, &paint);
}

void CReader_PopupConnectorWnd::PostToParent(UINT message, UINT flags, POINT point) {
  HWND parent = ::GetParent(m_hWnd);
  if (!parent) return;
  ::MapWindowPoints(m_hWnd, parent, &point, 1);
  ::PostMessageW(parent, message, flags, MAKELPARAM(point.x, point.y));
}

void CReader_PopupConnectorWnd::OnMouseMove(UINT flags, POINT point) {
  PostToParent(WM_MOUSEMOVE, flags, point);
}
void CReader_PopupConnectorWnd::OnLButtonDown(UINT flags, POINT point) {
  PostToParent(WM_LBUTTONDOWN, flags, point);
}
void CReader_PopupConnectorWnd::OnLButtonUp(UINT flags, POINT point) {
  PostToParent(WM_LBUTTONUP, flags, point);
}
void CReader_PopupConnectorWnd::OnLButtonDblClk(UINT flags, POINT point) {
  PostToParent(WM_LBUTTONDBLCLK, flags, point);
}
void CReader_PopupConnectorWnd::OnRButtonDown(UINT flags, POINT point) {
  PostToParent(WM_RBUTTONDOWN, flags, point);
}
void CReader_PopupConnectorWnd::OnRButtonUp(UINT flags, POINT point) {
  PostToParent(WM_RBUTTONUP, flags, point);
}
