#include "shell/view/cpdf_rulerview.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/win/win_input.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"
#include "shell/view/cpdf_displaypageview.h"
#include "shell/view/cpdf_tvpreview.h"

const FwRuntimeClass CPDF_RulerView::kClass =
    FwRuntimeClassOf<CPDF_RulerView, CReader_Wnd>("CPDF_RulerView");

namespace rulerview {

constexpr char16_t kFaceName[] = u"Tahoma";
// Where the medium and short ticks start, as parts of the ruler's thickness.
constexpr double kMediumTick = 0.6;
constexpr double kShortTick = 0.85;

// Selects and deletes a GDI object on scope exit.
class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), object_(object) {
    old_ = object_ ? SelectObject(dc_, object_) : nullptr;
  }
  ~SelectedObject() {
    if (!object_) return;
    SelectObject(dc_, old_);
    DeleteObject(object_);
  }
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;

 private:
  HDC dc_;
  HGDIOBJ object_;
  HGDIOBJ old_ = nullptr;
};

void Line(HDC dc, int x0, int y0, int x1, int y1) {
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
}

}  // namespace rulerview

int32_t CPDF_RulerView::SetUnit(int32_t unit) {
  const int32_t previous = unit_;
  unit_ = unit;
  return previous;
}

void CPDF_RulerView::SetZoom(double zoom) {
  // An infinite zoom would make every pixel computation of the scale
  // overflow.
  if (zoom > 0 && std::isfinite(zoom)) zoom_ = zoom;
}

bool CPDF_RulerView::PrepareScale(HDC dc, int32_t dpi_index, CPDF_RulerStep* step, double* spacing,
                                  CPDF_RulerFirstTick* first) const {
  *step = ComputeTickStep(zoom_, unit_);
  if (step->points < 0 || step->half <= 0) return false;
  *spacing = TickSpacing(*step, GetDeviceCaps(dc, dpi_index));
  return FindFirstTick(origin_, *spacing, first);
}

void CPDF_RulerView::DrawHorizontal(HDC dc, const RECT& rect) {
  CPDF_RulerStep step;
  double spacing = 0;
  CPDF_RulerFirstTick first;
  if (!PrepareScale(dc, LOGPIXELSX, &step, &spacing, &first)) return;
  const UINT old_align = SetTextAlign(dc, TA_BOTTOM);
  const int h = rect.bottom - rect.top;
  const int medium = static_cast<int>(rect.top + rulerview::kMediumTick * h);
  const int short_tick = static_cast<int>(rect.top + rulerview::kShortTick * h);
  WalkTicks(step.half, spacing, first, rect.right, [&](int32_t x, int64_t index, TickKind kind) {
    if (kind != kLabelTick) {
      rulerview::Line(dc, x, kind == kMediumTick ? medium : short_tick, x, rect.bottom);
      return;
    }
    rulerview::Line(dc, x, rect.top, x, rect.bottom);
    const std::u16string label = FormatLabel(index, step.step);
    TextOutW(dc, x + 2, short_tick, label.c_str(), static_cast<int>(label.size()));
  });
  SetTextAlign(dc, old_align);
}

void CPDF_RulerView::DrawVertical(HDC dc, const RECT& rect) {
  CPDF_RulerStep step;
  double spacing = 0;
  CPDF_RulerFirstTick first;
  if (!PrepareScale(dc, LOGPIXELSY, &step, &spacing, &first)) return;
  const UINT old_align = SetTextAlign(dc, TA_LEFT | TA_TOP);
  // The labels read upwards.
  LOGFONTW font{};
  GetObjectW(GetCurrentObject(dc, OBJ_FONT), sizeof(font), &font);
  font.lfEscapement = 900;
  rulerview::SelectedObject upright(dc, CreateFontIndirectW(&font));
  const int w = rect.right - rect.left;
  const int medium = static_cast<int>(rect.left + rulerview::kMediumTick * w);
  const int short_tick = static_cast<int>(rect.left + rulerview::kShortTick * w);
  WalkTicks(step.half, spacing, first, rect.bottom, [&](int32_t y, int64_t index, TickKind kind) {
    if (kind != kLabelTick) {
      rulerview::Line(dc, kind == kMediumTick ? medium : short_tick, y, rect.right, y);
      return;
    }
    rulerview::Line(dc, rect.left, y, rect.right, y);
    const std::u16string label = FormatLabel(index, step.step);
    TextOutW(dc, rect.left - 2, y - 1, label.c_str(), static_cast<int>(label.size()));
  });
  SetTextAlign(dc, old_align);
}

BOOL CPDF_RulerView::OnEraseBkgnd(HDC /*dc*/) { return TRUE; }

void CPDF_RulerView::OnPaint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(m_hWnd, &paint);
  if (!dc) return;
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  {
    rulerview::SelectedObject brush(dc, CreateSolidBrush(background_));
    rulerview::SelectedObject pen(dc, CreatePen(PS_SOLID, 0, line_color_));
    SetMapMode(dc, MM_TEXT);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, line_color_);
    LOGFONTW font{};
    GetObjectW(GetCurrentObject(dc, OBJ_FONT), sizeof(font), &font);
    font.lfWidth = 0;
    font.lfWeight = 0;
    std::copy(std::begin(rulerview::kFaceName), std::end(rulerview::kFaceName), font.lfFaceName);
    rulerview::SelectedObject face(dc, CreateFontIndirectW(&font));
    Rectangle(dc, client.left, client.top, client.right, client.bottom);
    if (orientation_ == kHorizontal)
      DrawHorizontal(dc, client);
    else if (orientation_ == kVertical)
      DrawVertical(dc, client);
  }
  EndPaint(m_hWnd, &paint);
}

// ---- guides ----

CPDF_DisplayPageView* CPDF_RulerView::GetHost() const {
  return FwDynamicDowncast<CPDF_DisplayPageView>(FwWnd::FromHandlePermanent(::GetParent(m_hWnd)));
}

POINT CPDF_RulerView::ToPageWindow(POINT point) const {
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  if (orientation_ == kHorizontal)
    point.y -= client.bottom - client.top;
  else
    point.x -= client.right - client.left;
  return point;
}

void CPDF_RulerView::ClearDrag() {
  dragging_ = 0;
  feedback_drawn_ = 0;
  button_down_ = 0;
  last_x_ = 0;
  last_y_ = 0;
}

void CPDF_RulerView::DrawGuideFeedback(int32_t x, int32_t y) {
  if (!page_window_) return;
  const POINT converted = ToPageWindow(POINT{x, y});
  const KL_RECT page = page_window_->GetPageRect(page_window_->GetCurrentPageIndex());
  if (!page.IsEmpty() && page_window_->m_hWnd) {
    if (HDC dc = GetDC(page_window_->m_hWnd)) {
      {
        rulerview::SelectedObject pen(dc, CreatePen(PS_SOLID, 0, kFeedbackColor));
        const int old_mix = SetROP2(dc, R2_XORPEN);
        if (orientation_ == kHorizontal) {
          if (feedback_drawn_) rulerview::Line(dc, page.left, last_y_, page.right, last_y_);
          rulerview::Line(dc, page.left, converted.y, page.right, converted.y);
        } else {
          if (feedback_drawn_) rulerview::Line(dc, last_x_, page.top, last_x_, page.bottom);
          rulerview::Line(dc, converted.x, page.top, converted.x, page.bottom);
        }
        feedback_drawn_ = 1;
        SetROP2(dc, old_mix);
      }
      ReleaseDC(page_window_->m_hWnd, dc);
    }
  }
  last_x_ = orientation_ == kHorizontal ? x : converted.x;
  last_y_ = orientation_ == kHorizontal ? converted.y : y;
}

void CPDF_RulerView::OnLButtonDown(UINT flags, POINT point) {
  ::SetCapture(m_hWnd);
  button_down_ = 1;
  CReader_Wnd::OnLButtonDown(flags, point);
}

void CPDF_RulerView::OnMouseMove(UINT flags, POINT point) {
  if (button_down_) {
    DrawGuideFeedback(point.x, point.y);
    dragging_ = 1;
    const POINT page = ToPageWindow(point);
    if (CPDF_DisplayPageView* host = GetHost()) host->DrawCursorMarks(flags, page.x, page.y);
  }
  CReader_Wnd::OnMouseMove(flags, point);
}

void CPDF_RulerView::OnLButtonUp(UINT flags, POINT point) {
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  if (button_down_ && dragging_) {
    const POINT page = ToPageWindow(point);
    if (CPDF_DisplayPageView* host = GetHost()) host->EndCursorMarks();
    if (page_window_) {
      const int32_t added = orientation_ == kHorizontal ? page_window_->DropHorizontalGuide(page.y)
                                                        : page_window_->DropVerticalGuide(page.x);
      // Outside the page no guide takes the line's place: repaint the page
      // window so that no XOR line stays behind.
      if (added < 0 && page_window_->m_hWnd) ::InvalidateRect(page_window_->m_hWnd, nullptr, TRUE);
    }
  }
  ClearDrag();
  CReader_Wnd::OnLButtonUp(flags, point);
}

void CPDF_RulerView::OnLButtonDblClk(UINT /*flags*/, POINT point) {
  if (!page_window_) return;
  if (orientation_ == kHorizontal)
    page_window_->DropVerticalGuide(point.x);
  else
    page_window_->DropHorizontalGuide(point.y);
}

void CPDF_RulerView::OnRButtonDown(UINT flags, POINT point) {
  CReader_Wnd::OnRButtonDown(flags, point);
}

void CPDF_RulerView::OnRButtonUp(UINT /*flags*/, POINT /*point*/) {
  if (CPDF_DisplayPageView* host = GetHost()) host->ShowRulerMenu();
}
