#include "app/core/view/cpdf_rulerview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/core/view/cpdf_displaypageview.h"
#include "app/core/view/cpdf_tvpreview.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/win/win_input.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

const FwRuntimeClass CPDF_RulerView::kClass =
    FwRuntimeClassOf<CPDF_RulerView, CReader_Wnd>("CPDF_RulerView");

namespace rulerview {

constexpr char16_t kFaceName[] = u"Tahoma";
// Where the medium and short ticks start, as parts of the ruler's thickness.
constexpr double kMediumTick = 0.6;
constexpr double kShortTick = 0.85;

// The minor step, label interval and step in points that a unit starts
// with.
struct UnitStart {
  int32_t unit;
  double step;
  int32_t half;
  double step_points;
};
constexpr UnitStart kUnitStarts[] = {
    {CPDF_RulerView::kPoints, 6, 6, 6},
    {CPDF_RulerView::kPicas, 0.5, 6, 6},
    {CPDF_RulerView::kMillimeters, 1, 5, 72 / 25.4},
    {CPDF_RulerView::kCentimeters, 0.1, 5, 72 / 25.4},
    {CPDF_RulerView::kInches, 0.125, 4, 9},
};

// One scale in the middle of its adjustment: every change multiplies the
// step, the label interval and the step in points alike. Multiplying before
// dividing keeps the label intervals on the exact values the unit rules
// compare with.
struct Scale {
  double step;
  double interval;
  double points;
  void Multiply(double numerator, double denominator) {
    step = step * numerator / denominator;
    interval = interval * numerator / denominator;
    points = points * numerator / denominator;
  }
};

void AdjustPoints(Scale& s) {
  if (s.points > 15) {
    while (s.points > 15) {
      const double l = s.interval;
      if (l == 72 || l == 24 || l == 12 || l == 4 || l == 2)
        s.Multiply(1, 2);
      else if (l == 36 || l == 6)
        s.Multiply(2, 3);
      else
        break;
    }
  } else if (s.points < 5) {
    while (s.points < 5 && s.interval <= 1152) s.Multiply(2, 1);
  }
}

void AdjustPicas(Scale& s) {
  if (s.points > 15) {
    while (s.points > 15 && s.interval > 0.125) s.Multiply(1, s.interval == 6 ? 3 : 2);
  } else if (s.points < 5) {
    while (s.points < 5 && s.interval <= 96) s.Multiply(2, 1);
  }
}

void AdjustInches(Scale& s) {
  if (s.points > 20) {
    while (s.points > 20 && s.interval > 0.0625) s.Multiply(1, 2);
  } else if (s.points < 4) {
    while (s.points < 4 && s.interval <= 16) s.Multiply(2, 1);
  }
}

void AdjustMillimeters(Scale& s) {
  if (s.points > 15) {
    while (s.points > 15 && s.interval > 0.1) {
      const double l = s.interval;
      if (l == 10 || l == 1)
        s.Multiply(1, 2);
      else if (l == 5 || l == 0.5)
        s.Multiply(1, 5);
      else
        break;
    }
  } else if (s.points < 2.5) {
    for (bool by_two = true; s.points < 3 && s.interval <= 500; by_two = !by_two)
      s.Multiply(by_two ? 2 : 5, 1);
  }
}

void AdjustCentimeters(Scale& s) {
  if (s.points > 15) {
    while (s.points > 15 && s.interval > 0.1) s.Multiply(1, 2);
  } else if (s.points < 2.5) {
    for (bool by_two = true; s.points < 2.5 && s.interval <= 50; by_two = !by_two)
      s.Multiply(by_two ? 2 : 5, 1);
  }
}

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

CPDF_RulerStep CPDF_RulerView::ComputeTickStep(double zoom, int32_t unit) {
  CPDF_RulerStep result;
  const rulerview::UnitStart* start = nullptr;
  for (const rulerview::UnitStart& entry : rulerview::kUnitStarts)
    if (entry.unit == unit) start = &entry;
  if (!start) return result;
  rulerview::Scale scale{start->step, 2 * start->half * start->step, zoom * start->step_points};
  switch (unit) {
    case kPoints:
      rulerview::AdjustPoints(scale);
      break;
    case kPicas:
      rulerview::AdjustPicas(scale);
      break;
    case kMillimeters:
      rulerview::AdjustMillimeters(scale);
      break;
    case kCentimeters:
      rulerview::AdjustCentimeters(scale);
      break;
    case kInches:
      rulerview::AdjustInches(scale);
      break;
  }
  result.step = scale.step;
  result.half = start->half;
  result.points = scale.points;
  return result;
}

std::u16string CPDF_RulerView::FormatLabel(int64_t index, double step) {
  char text[64];
  const int length =
      std::snprintf(text, sizeof(text), "%g", std::fabs(static_cast<double>(index) * step));
  if (length <= 0) return {};
  return std::u16string(text, text + length);
}

double CPDF_RulerView::TickSpacing(const CPDF_RulerStep& step, int32_t dpi) {
  return step.points * dpi / 72;
}

bool CPDF_RulerView::FindFirstTick(int32_t origin, double spacing, CPDF_RulerFirstTick* first) {
  if (!(spacing >= kMinTickSpacing && spacing <= kMaxTickSpacing)) return false;
  const double o = origin;
  const double s = origin >= 0 ? spacing : -spacing;
  const double m = std::fabs(std::trunc(s));
  auto tick = [&](double k) { return std::trunc(o - k * s); };
  auto inside = [&](double p) { return p >= 0 && p <= m; };
  // Stepping tick by tick from an origin far off the ruler could take two
  // billion steps: start just below the first tick inside instead. Before
  // it every tick lies outside, so the walk still finds the first one.
  double k = 0;
  if (!inside(o)) {
    const double estimate = origin >= 0 ? (o - m - 1) / spacing : (-1 - o) / spacing;
    k = std::max(0.0, std::floor(estimate) - 2);
    for (int guard = 0; !inside(tick(k)); ++guard) {
      if (guard == 8) return false;
      k += 1;
    }
  }
  first->position = static_cast<int32_t>(k == 0 ? o : tick(k));
  const int64_t steps = static_cast<int64_t>(k);
  first->index = origin < 0 ? steps : -steps;
  return true;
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
  const int64_t labels = 2 * step.half;
  int64_t index = first.index;
  int64_t phase = ((index % labels) + labels) % labels;
  const double p = first.position;
  for (double a = 0; rect.right - p > a; a += spacing) {
    const int x = static_cast<int>(p + a);
    if (phase == 0) {
      rulerview::Line(dc, x, rect.top, x, rect.bottom);
      const std::u16string label = FormatLabel(index, step.step);
      TextOutW(dc, x + 2, short_tick, label.c_str(), static_cast<int>(label.size()));
    } else {
      rulerview::Line(dc, x, phase == step.half ? medium : short_tick, x, rect.bottom);
    }
    ++index;
    if (++phase == labels) phase = 0;
  }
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
  const int64_t labels = 2 * step.half;
  int64_t index = first.index;
  int64_t phase = ((index % labels) + labels) % labels;
  const double p = first.position;
  for (double a = 0; rect.bottom - p > a; a += spacing) {
    const int y = static_cast<int>(p + a);
    if (phase == 0) {
      rulerview::Line(dc, rect.left, y, rect.right, y);
      const std::u16string label = FormatLabel(index, step.step);
      TextOutW(dc, rect.left - 2, y - 1, label.c_str(), static_cast<int>(label.size()));
    } else {
      rulerview::Line(dc, phase == step.half ? medium : short_tick, y, rect.right, y);
    }
    ++index;
    if (++phase == labels) phase = 0;
  }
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
