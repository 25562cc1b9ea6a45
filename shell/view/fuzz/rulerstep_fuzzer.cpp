// libFuzzer target over the rulers' scale: zoom factors, units, origins,
// screen resolutions and ruler lengths from the input go through the step
// selection, the first tick and the tick walk. Each must end, stay free of
// overflow and put the first tick inside the ruler.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "shell/view/cpdf_rulerview.h"

int KL_RulerStepFuzzRun(const uint8_t* data, size_t size);

namespace rulerstep_fuzzer {

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Done() const { return at_ >= size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  uint32_t Word() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = value << 8 | Byte();
    return value;
  }
  double Double() {
    uint64_t bits = static_cast<uint64_t>(Word()) << 32 | Word();
    double value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

constexpr int32_t kUnits[] = {CPDF_RulerView::kPoints, CPDF_RulerView::kPicas,
                              CPDF_RulerView::kMillimeters, CPDF_RulerView::kCentimeters,
                              CPDF_RulerView::kInches};

// Mostly the zooms a view uses, now and then any bit pattern.
double Zoom(Reader& in) {
  const uint8_t kind = in.Byte();
  if (kind % 4 == 0) return in.Double();
  return (1 + in.Byte() * 256 + in.Byte()) / 1000.0;
}

int32_t Dpi(Reader& in) {
  const uint8_t kind = in.Byte();
  if (kind % 4 == 0) return static_cast<int32_t>(in.Word());
  return 48 + in.Byte();
}

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void RunOne(Reader& in) {
  const uint8_t unit_kind = in.Byte();
  const int32_t unit = unit_kind < 250 ? kUnits[unit_kind % 5] : static_cast<int32_t>(in.Word());
  const double zoom = Zoom(in);
  const int32_t origin = static_cast<int32_t>(in.Word());
  const int32_t dpi = Dpi(in);
  // A ruler is at most as long as a window can be.
  const int32_t end = static_cast<int32_t>(in.Word() % 40000);

  const CPDF_RulerStep step = CPDF_RulerView::ComputeTickStep(zoom, unit);
  bool known = false;
  for (int32_t u : kUnits) known = known || u == unit;
  if (!known) {
    Check(step.points == -1);
    return;
  }
  Check(step.half >= 4 && step.half <= 6);
  Check(step.step > 0 && std::isfinite(step.step));
  const double spacing = CPDF_RulerView::TickSpacing(step, dpi);
  const bool usable =
      spacing >= CPDF_RulerView::kMinTickSpacing && spacing <= CPDF_RulerView::kMaxTickSpacing;
  CPDF_RulerFirstTick first;
  const bool found = CPDF_RulerView::FindFirstTick(origin, spacing, &first);
  Check(found == usable);
  if (!found) return;
  // Inside the ruler's first step, and where the index says.
  Check(first.position >= 0 && first.position <= std::trunc(spacing));
  Check(first.position == std::trunc(origin + static_cast<double>(first.index) * spacing));
  if (origin < 0) Check(first.index > 0);
  if (origin > std::trunc(spacing)) Check(first.index < 0);
  if (origin >= 0 && origin <= std::trunc(spacing)) Check(first.index == 0);

  int64_t count = 0;
  int32_t last = -1;
  int64_t next_index = first.index;
  CPDF_RulerView::WalkTicks(step.half, spacing, first, end,
                            [&](int32_t at, int64_t index, CPDF_RulerView::TickKind kind) {
                              Check(at >= last && at < end);
                              Check(index == next_index++);
                              if (kind == CPDF_RulerView::kLabelTick)
                                Check(!CPDF_RulerView::FormatLabel(index, step.step).empty());
                              last = at;
                              ++count;
                            });
  Check(count <= static_cast<int64_t>(end) + 1);
}

}  // namespace rulerstep_fuzzer

int KL_RulerStepFuzzRun(const uint8_t* data, size_t size) {
  rulerstep_fuzzer::Reader in(data, size);
  for (int runs = 0; !in.Done() && runs < 64; ++runs) rulerstep_fuzzer::RunOne(in);
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return KL_RulerStepFuzzRun(data, size);
}
#endif
