// The rulers' scale: the minor step each unit settles on at a zoom, the
// first tick at or after a ruler's start and the labels. Kept apart from the
// window so that the fuzz target takes it alone.
#include "shell/view/cpdf_rulerview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rulerscale {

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

}  // namespace rulerscale

CPDF_RulerStep CPDF_RulerView::ComputeTickStep(double zoom, int32_t unit) {
  CPDF_RulerStep result;
  const rulerscale::UnitStart* start = nullptr;
  for (const rulerscale::UnitStart& entry : rulerscale::kUnitStarts)
    if (entry.unit == unit) start = &entry;
  if (!start) return result;
  rulerscale::Scale scale{start->step, 2 * start->half * start->step, zoom * start->step_points};
  switch (unit) {
    case kPoints:
      rulerscale::AdjustPoints(scale);
      break;
    case kPicas:
      rulerscale::AdjustPicas(scale);
      break;
    case kMillimeters:
      rulerscale::AdjustMillimeters(scale);
      break;
    case kCentimeters:
      rulerscale::AdjustCentimeters(scale);
      break;
    case kInches:
      rulerscale::AdjustInches(scale);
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
