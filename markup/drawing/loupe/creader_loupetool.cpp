#include "markup/drawing/loupe/creader_loupetool.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "app/chrome/creader_resourcepack.h"
#include "app/objects/application/ireader_app.h"
#include "app/objects/document/creader_pageview.h"
#include "base/ckl_rect.h"
#include "markup/drawing/loupe/creader_loupedialog.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/system/win_constants.h"
#include "platform/win/win_input.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

namespace loupe_tool_detail {

constexpr uint32_t kRed = 0x0000FF;  // COLORREF of RGB(255, 0, 0)
constexpr int32_t kHandleHalf = 5;

// The page distance of one window pixel at a point.
float UnitsPerPixel(CReader_PageView* pv, const POINT& point) {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  pv->DeviceToPage(point.x, point.y, &x0, &y0);
  pv->DeviceToPage(point.x + 1, point.y, &x1, &y1);
  return static_cast<float>(std::hypot(x1 - x0, y1 - y0));
}

bool SamePrinted(float a, float b) {
  char left[64], right[64];
  std::snprintf(left, sizeof left, "%.2f", a);
  std::snprintf(right, sizeof right, "%.2f", b);
  return std::strcmp(left, right) == 0;
}

RECT ToRect(const Reader_LoupeRect& r) {
  return RECT{r.left, r.top, r.left + r.width, r.top + r.height};
}

}  // namespace loupe_tool_detail

namespace ltd = loupe_tool_detail;

void Reader_LoupeMakeHandCurrent(IReader_App* app) {
  if (!app) return;
  if (CReader_Tool* hand = app->FindRegisteredTool("Hand")) app->SetCurrentTool(hand, 0, 0);
}

CReader_LoupeTool::CReader_LoupeTool(IReader_App* app, CReader_ResourcePack* pack)
    : app_(app), pack_(pack) {}

CReader_LoupeTool::~CReader_LoupeTool() {
  DestroyDialog();
  if (cursor_unlocked_) DestroyCursor(cursor_unlocked_);
  if (cursor_locked_) DestroyCursor(cursor_locked_);
}

void CReader_LoupeTool::Attach(IReader_App*) { attached_ = true; }

void CReader_LoupeTool::Activate(intptr_t) {
  if (dialog_) return;
  auto* dialog = new (std::nothrow) CReader_LoupeDialog(app_, this, pack_);
  if (!dialog) return;
  if (!dialog->CreateFromPack()) {
    delete dialog;
    return;
  }
  dialog_ = dialog;
}

void CReader_LoupeTool::Deactivate() { DestroyDialog(); }

void CReader_LoupeTool::DestroyDialog() {
  CReader_LoupeDialog* dialog = dialog_;
  if (!dialog) return;
  dialog_ = nullptr;
  focus_shown_ = false;
  drag_ = kDragNone;
  dialog->Release();  // destroying the window saves the settings
}

void CReader_LoupeTool::ForgetView(CReader_DocView* view) {
  if (page_view_ && (!view || page_view_->GetDocView() == view)) page_view_ = nullptr;
  if (dialog_) dialog_->ForgetView(view);
}

int32_t CReader_LoupeTool::OnKeyDown(uint32_t key, uint32_t) {
  if (key != VK_ESCAPE) return 0;
  Reader_LoupeMakeHandCurrent(app_);
  return 1;
}

POINT CReader_LoupeTool::CentreInWindow() const {
  POINT point{0, 0};
  if (page_view_) {
    int32_t x = 0, y = 0;
    page_view_->PageToDevice(centre_x_, centre_y_, &x, &y);
    point = POINT{x, y};
  }
  return point;
}

Reader_LoupeRect CReader_LoupeTool::RegionAround(const POINT& centre, double magnify) const {
  const int32_t half_w = Reader_LoupeHalfExtent(dialog_ ? dialog_->GetPictureWidth() : 0, magnify);
  const int32_t half_h = Reader_LoupeHalfExtent(dialog_ ? dialog_->GetPictureHeight() : 0, magnify);
  return Reader_LoupeRegion(centre.x, centre.y, half_w, half_h);
}

void CReader_LoupeTool::SetPointerCursor() {
  const bool locked = dialog_ && dialog_->IsLocked();
  HCURSOR& cursor = locked ? cursor_locked_ : cursor_unlocked_;
  bool& loaded = locked ? locked_loaded_ : unlocked_loaded_;
  if (attached_ && pack_ && !loaded) {
    loaded = true;
    cursor = pack_->LoadCursor(static_cast<UINT>(locked ? kCursorLocked : kCursorUnlocked));
  }
  SetCursor(cursor ? cursor : LoadCursorW(nullptr, IDC_CROSS));
}

void CReader_LoupeTool::DrawFocus(const Reader_LoupeRect& rect) {
  if (!focus_window_) return;
  HDC dc = GetDC(focus_window_);
  if (!dc) return;
  const RECT r = ltd::ToRect(rect);
  DrawFocusRect(dc, &r);
  ReleaseDC(focus_window_, dc);
  focus_ = rect;
  focus_shown_ = true;
}

void CReader_LoupeTool::EraseFocus() {
  if (!focus_shown_) return;
  DrawFocus(focus_);  // a focus rectangle drawn twice is gone
  focus_shown_ = false;
}

void CReader_LoupeTool::Repaint(CReader_PageView* pv) {
  HWND window = pv ? pv->GetWindowHandle() : nullptr;
  if (window) InvalidateRect(window, nullptr, TRUE);
}

int32_t CReader_LoupeTool::OnLButtonDown(CReader_PageView* pv, uint32_t, const POINT* point) {
  if (!dialog_ || !pv || !point) return 0;
  drag_ = kDragNone;
  if (dialog_->IsLocked() && page_view_ == pv) {
    handle_ = Reader_LoupeHitHandle(region_, point->x, point->y);
    handle_hit_ = handle_ != 0;
    if (handle_hit_) {
      drag_ = kDragResize;
      drag_magnify_ = dialog_->GetMagnify();
      SetCursor(LoadCursorW(nullptr, handle_ == 1 || handle_ == 3 ? IDC_SIZENWSE : IDC_SIZENESW));
    }
  }
  focus_window_ = pv->GetWindowHandle();
  focus_shown_ = false;
  return 1;
}

int32_t CReader_LoupeTool::OnMouseMove(CReader_PageView* pv, uint32_t flags, const POINT* point) {
  if (!dialog_ || !pv || !point) return 0;
  if (!dialog_->IsLocked()) {
    if (HWND window = pv->GetWindowHandle()) SetFocus(window);
    KL_RECT page;
    pv->GetPageRect(&page);
    const bool inside = point->x >= page.left && point->x < page.right && point->y >= page.top &&
                        point->y < page.bottom;
    dialog_->SetHasContent(inside);
    if (inside) SetPointerCursor();
    dialog_->UpdateView(inside ? pv : nullptr, *point);
    return 1;
  }
  if ((flags & MK_LBUTTON) && drag_ == kDragResize) {
    const POINT k = CentreInWindow();
    drag_magnify_ = Reader_LoupeResizeMagnify(
        dialog_->GetPictureWidth(), dialog_->GetPictureHeight(), point->x - k.x, point->y - k.y);
    EraseFocus();
    DrawFocus(RegionAround(k, drag_magnify_));
    return 1;
  }
  if ((flags & MK_LBUTTON) && drag_ != kDragResize) {
    EraseFocus();
    DrawFocus(RegionAround(*point, dialog_->GetMagnify()));
    drag_ = kDragMove;
    return 1;
  }
  handle_ = page_view_ == pv ? Reader_LoupeHitHandle(region_, point->x, point->y) : 0;
  handle_hit_ = handle_ != 0;
  if (handle_hit_)
    SetCursor(LoadCursorW(nullptr, handle_ == 1 || handle_ == 3 ? IDC_SIZENWSE : IDC_SIZENESW));
  else
    SetPointerCursor();
  return 1;
}

int32_t CReader_LoupeTool::OnLButtonUp(CReader_PageView* pv, uint32_t, const POINT* point) {
  if (!dialog_ || !pv || !point) return 0;
  if (app_ && !app_->IsValidPageView(pv)) return 0;
  if (!dialog_->IsLocked()) return 0;
  EraseFocus();
  if (drag_ == kDragResize) {
    drag_ = kDragNone;
    dialog_->SetMagnifyFromTool(drag_magnify_, CentreInWindow());
  } else {
    drag_ = kDragNone;
    pv->DeviceToPage(point->x, point->y, &centre_x_, &centre_y_);
    units_per_pixel_ = ltd::UnitsPerPixel(pv, *point);
    page_view_ = pv;
  }
  Repaint(pv);
  return 1;
}

int32_t CReader_LoupeTool::OnMouseWheel(CReader_PageView* pv, uint32_t flags, int32_t,
                                        const POINT* point) {
  return OnMouseMove(pv, flags, point);
}

int32_t CReader_LoupeTool::OnDraw(CReader_DocView* view, HDC dc, CKL_RenderDevice*, intptr_t) {
  if (!dialog_ || !dc || dialog_->IsPainting() || !dialog_->IsLocked()) return 0;
  CReader_PageView* pv = page_view_;
  if (!pv || (app_ && !app_->IsValidPageView(pv)) || pv->GetDocView() != view) return 0;
  if (pv->GetZoom() <= 0) return 0;
  const POINT k = CentreInWindow();
  region_ = RegionAround(k, dialog_->GetMagnify());
  const RECT r = ltd::ToRect(region_);

  HPEN wide = CreatePen(PS_SOLID, 3, ltd::kRed);
  HPEN thin = CreatePen(PS_SOLID, 2, ltd::kRed);
  HGDIOBJ old_pen = SelectObject(dc, wide);
  HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, r.left, r.top, r.right, r.bottom);
  SelectObject(dc, thin);
  const POINT corners[4] = {
      {r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
  for (const POINT& c : corners)
    Rectangle(dc, c.x - ltd::kHandleHalf, c.y - ltd::kHandleHalf, c.x + ltd::kHandleHalf,
              c.y + ltd::kHandleHalf);
  SelectObject(dc, old_brush);
  SelectObject(dc, old_pen);
  DeleteObject(thin);
  DeleteObject(wide);

  KL_RECT page;
  pv->GetPageRect(&page);
  if (page.left < r.right && r.left < page.right && page.top < r.bottom && r.top < page.bottom)
    dialog_->SetHasContent(true);
  const float now = ltd::UnitsPerPixel(pv, k);
  if (!ltd::SamePrinted(now, units_per_pixel_)) {
    units_per_pixel_ = now;
    dialog_->UpdateView(pv, k);
  }
  return 0;
}
