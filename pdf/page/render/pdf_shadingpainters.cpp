#include "pdf/page/render/pdf_shadingpainters.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <typeinfo>
#include <vector>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/page/cpdf_colorspace.h"
#include "pdf/page/cpdf_devicecs.h"
#include "pdf/page/functions/cpdf_function.h"

namespace shading_painters {

constexpr int kTableSize = 256;
constexpr KL_INT32 kFixedOutputs = 16;

// The table entry for parameter s, or -1 for a pixel that keeps its value.
// s is placed against the table before any conversion, so that a NaN, an
// infinity or a far value never becomes an integer index.
inline int TableIndex(double s, bool extend_start, bool extend_end) {
  if (s != s) return -1;
  const double scaled = s * 255;
  // Truncation toward zero: anything above -1 is entry 0.
  if (scaled <= -1) return extend_start ? 0 : -1;
  if (scaled >= kTableSize) return extend_end ? kTableSize - 1 : -1;
  return static_cast<int>(scaled);
}

// Coords, Domain and Extend of an axial or radial shading; false without
// Coords of count numbers.
struct AxialRadialParams {
  double coords[6] = {};
  KL_FLOAT t0 = 0;
  KL_FLOAT t1 = 1;
  bool extend_start = false;
  bool extend_end = false;
};

bool ReadParams(const CPDF_Dictionary* dict, int count, AxialRadialParams& params) {
  const CPDF_Array* coords = dict ? dict->GetArray("Coords") : nullptr;
  if (!coords || coords->GetCount() < count) return false;
  for (int i = 0; i < count; ++i) params.coords[i] = coords->GetNumber(i);
  if (const CPDF_Array* domain = dict->GetArray("Domain")) {
    params.t0 = domain->GetNumber(0);
    params.t1 = domain->GetNumber(1);
  }
  if (const CPDF_Array* extend = dict->GetArray("Extend")) {
    params.extend_start = extend->GetInteger(0) != 0;
    params.extend_end = extend->GetInteger(1) != 0;
  }
  return true;
}

// How many values the colour of one point gathers before its conversion.
KL_INT32 ValueCount(const CPDF_Function* const* functions, KL_INT32 function_count,
                    const CPDF_ColorSpace* color_space) {
  KL_INT32 total = 0;
  for (KL_INT32 i = 0; i < function_count; ++i) {
    if (functions[i]) total += functions[i]->CountOutputs();
  }
  return std::max({total, color_space->CountComponents(), kFixedOutputs});
}

// The colour space's input for one point, size (ValueCount) values: every
// function's outputs behind the previous one's (a failed call adds
// nothing), or the inputs themselves without functions; zeros after them.
void GatherValues(const KL_FLOAT* inputs, KL_INT32 input_count,
                  const CPDF_Function* const* functions, KL_INT32 function_count, KL_INT32 size,
                  KL_FLOAT* values) {
  // Functions may write fewer values than the space has components; the
  // rest are 0, not stale values of an earlier pixel.
  std::fill(values, values + size, 0.0f);
  bool any_function = false;
  KL_INT32 written = 0;
  for (KL_INT32 i = 0; i < function_count; ++i) {
    const CPDF_Function* function = functions[i];
    if (!function) continue;
    any_function = true;
    KL_FLOAT in[kFixedOutputs];
    const KL_INT32 n = std::min(input_count, kFixedOutputs);
    std::copy(inputs, inputs + n, in);
    KL_INT32 count = 0;
    if (function->Call(in, n, values + written, count)) {
      written += count;
    } else {
      // A failed call adds nothing; clear what it may have written.
      std::fill(values + written, values + size, 0.0f);
    }
  }
  if (!any_function) {
    const KL_INT32 n = std::min(input_count, size);
    std::copy(inputs, inputs + n, values);
  }
}

// The last conversion of a colour space within one shading: the same input
// (bit for bit) converts to the same colour, so a run of equal entries (a
// plateau of the shading's function, inputs past its domain) converts once.
class ConvertedColor {
 public:
  explicit ConvertedColor(KL_INT32 size) : last_(static_cast<size_t>(size)) {}

  // ToRGB of values (size of them) into r, g, b; the space's answer.
  bool Convert(const CPDF_ColorSpace* color_space, const KL_FLOAT* values, KL_FLOAT& r, KL_FLOAT& g,
               KL_FLOAT& b) {
    const size_t bytes = last_.size() * sizeof(KL_FLOAT);
    if (valid_ && std::memcmp(values, last_.data(), bytes) == 0) {
      r = rgb_[0];
      g = rgb_[1];
      b = rgb_[2];
      return true;
    }
    valid_ = color_space->ToRGB(values, r, g, b);
    // Only a conversion that answered is reused.
    if (valid_) {
      std::memcpy(last_.data(), values, bytes);
      rgb_[0] = r;
      rgb_[1] = g;
      rgb_[2] = b;
    }
    return valid_;
  }

 private:
  std::vector<KL_FLOAT> last_;
  KL_FLOAT rgb_[3] = {};
  bool valid_ = false;
};

void BuildTable(const AxialRadialParams& params, const CPDF_Function* const* functions,
                KL_INT32 function_count, const CPDF_ColorSpace* color_space, KL_INT32 alpha,
                KL_UINT32* table) {
  if (!color_space) {
    std::fill(table, table + kTableSize, PDF_ShadingArgb(alpha, 0, 0, 0, true));
    return;
  }
  const KL_INT32 size = ValueCount(functions, function_count, color_space);
  std::vector<KL_FLOAT> values(static_cast<size_t>(size));
  ConvertedColor converted(size);
  for (int i = 0; i < kTableSize; ++i) {
    KL_FLOAT t = params.t0 + (params.t1 - params.t0) * i / kTableSize;
    GatherValues(&t, 1, functions, function_count, size, values.data());
    KL_FLOAT r = 0, g = 0, b = 0;
    converted.Convert(color_space, values.data(), r, g, b);
    table[i] = PDF_ShadingArgb(alpha, r, g, b, true);
  }
}

// CKL_Matrix::TransformPoint of (x, y), written out so that the per-pixel
// loops need no call; the same float operations in the same order.
inline void MapPoint(const CKL_Matrix& m, KL_FLOAT& x, KL_FLOAT& y) {
  const KL_FLOAT x0 = x;
  x = m.a * x0 + m.c * y + m.e;
  y = m.b * x0 + m.d * y + m.f;
}

KL_UINT32* Row(CKL_Bitmap* bitmap, KL_INT32 row) {
  return reinterpret_cast<KL_UINT32*>(bitmap->GetBuffer() +
                                      static_cast<size_t>(row) * bitmap->GetPitch());
}

bool Usable(const CKL_Bitmap* bitmap) {
  return bitmap && bitmap->GetBuffer() && bitmap->GetBPP() == 32;
}

// The axial painting loop for a mapping without rotation or skew (b and c
// zero): a pixel's x then depends on its column alone and its y on its row
// alone, so each column's share of the parameter is worked out once, and a
// row whose share equals the previous row's (always, for an axis along x)
// reuses that row's table entries. The entries are those of the general loop:
// the same operations on the same values, where the zero terms the general
// loop adds can change only the sign of a zero parameter, which indexes
// entry 0 either way. False, with nothing painted, when memory runs out.
bool PaintAxialAligned(CKL_Bitmap* bitmap, const CKL_Matrix& inverse, double x0, double y0,
                       double dx, double dy, double length, const AxialRadialParams& params,
                       const KL_UINT32* table) {
  const KL_INT32 width = bitmap->GetWidth();
  std::vector<double> column_share;
  std::vector<int> index;
  try {
    column_share.resize(static_cast<size_t>(width));
    index.resize(static_cast<size_t>(width));
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (KL_INT32 col = 0; col < width; ++col) {
    KL_FLOAT x = static_cast<KL_FLOAT>(col), y = 0;
    MapPoint(inverse, x, y);
    column_share[col] = (x - x0) * dx;
  }
  double last_share = 0;
  bool have_indices = false;
  for (KL_INT32 row = 0; row < bitmap->GetHeight(); ++row) {
    KL_FLOAT x = 0, y = static_cast<KL_FLOAT>(row);
    MapPoint(inverse, x, y);
    const double row_share = (y - y0) * dy;
    if (!have_indices || std::memcmp(&row_share, &last_share, sizeof row_share) != 0) {
      for (KL_INT32 col = 0; col < width; ++col) {
        index[col] = TableIndex((column_share[col] + row_share) / length, params.extend_start,
                                params.extend_end);
      }
      last_share = row_share;
      have_indices = true;
    }
    KL_UINT32* pixels = Row(bitmap, row);
    for (KL_INT32 col = 0; col < width; ++col) {
      if (index[col] >= 0) pixels[col] = table[index[col]];
    }
  }
  return true;
}

// PDF_ShadingChannel without rounding.
inline KL_UINT32 TruncatedChannel(KL_FLOAT value) {
  const double scaled = static_cast<double>(value) * 255;
  if (!(scaled > 0)) return 0;
  if (scaled >= 255) return 255;
  return static_cast<KL_UINT32>(static_cast<KL_INT32>(scaled));
}

// TruncatedChannel with selects in place of branches, for loops the
// compiler can turn into vector instructions; the same value for every
// input, NaN included.
inline KL_INT32 TruncatedChannelSelect(KL_FLOAT value) {
  double scaled = static_cast<double>(value) * 255;
  scaled = scaled > 0 ? scaled : 0;
  scaled = scaled >= 255 ? 255 : scaled;
  return static_cast<KL_INT32>(scaled);
}

// The colours of function-based shading points, evaluated a batch at a
// time so that each function runs over many points per call. The colours
// are those PDF_EvaluateShadingColor gives for each point alone.
class ColorBatch {
 public:
  static constexpr KL_INT32 kPoints = 64;
  static constexpr KL_INT32 kInputs = 2;

  ColorBatch(const CPDF_Function* const* functions, KL_INT32 function_count,
             const CPDF_ColorSpace* color_space)
      : functions_(functions), function_count_(function_count), color_space_(color_space) {
    KL_INT32 total = 0;
    KL_INT32 widest = 0;
    for (KL_INT32 i = 0; i < function_count; ++i) {
      if (!functions[i]) continue;
      total += functions[i]->CountOutputs();
      widest = std::max(widest, functions[i]->CountOutputs());
    }
    // Room for every function's outputs and every component, and zeros up
    // to the four values a conversion of the space may read (the lone-point
    // evaluation has sixteen, all zero past what the functions wrote).
    size_ = std::max({total, color_space ? color_space->CountComponents() : 0, 4});
    // Gray and RGB device spaces only clamp: done here, without a call per
    // point.
    if (color_space && typeid(*color_space) == typeid(CPDF_DeviceCS)) {
      const KL_INT32 family = color_space->GetFamily();
      if (family == PDFCS_DEVICERGB || family == PDFCS_DEVICEGRAY) direct_family_ = family;
    }
    // One function giving red, green and blue: its outputs are the colour.
    const CPDF_Function* only = nullptr;
    KL_INT32 present = 0;
    for (KL_INT32 i = 0; i < function_count; ++i) {
      if (functions[i]) {
        only = functions[i];
        ++present;
      }
    }
    if (present == 1 && direct_family_ == PDFCS_DEVICERGB && only->CountInputs() == kInputs &&
        only->CountOutputs() == 3)
      rgb_function_ = only;
    values_.resize(static_cast<size_t>(kPoints) * size_);
    outputs_.resize(static_cast<size_t>(kPoints) * std::max(widest, 1));
  }

  // Where point k's two inputs go.
  KL_FLOAT* Point(KL_INT32 k) { return points_ + kInputs * k; }

  // Borrowed: the red, green and blue of points 0 to count - 1, valid until
  // the next call.
  const KL_FLOAT* Evaluate(KL_INT32 count) {
    if (!color_space_) {
      std::fill(rgb_, rgb_ + 3 * count, 0.0f);
      return rgb_;
    }
    if (rgb_function_) {
      std::copy(points_, points_ + kInputs * count, inputs_);
      if (rgb_function_->CallMany(inputs_, count, outputs_.data())) {
        // Over the whole batch, a count the compiler turns into vector
        // instructions; entries past count are defined and not looked at.
        ClampBatch(outputs_.data(), rgb_);
        return rgb_;
      }
      // Some point failed: the general way below, point by point.
    }
    std::fill(values_.begin(), values_.begin() + static_cast<size_t>(count) * size_, 0.0f);
    std::fill(written_, written_ + count, 0);
    bool any_function = false;
    for (KL_INT32 i = 0; i < function_count_; ++i) {
      if (!functions_[i]) continue;
      any_function = true;
      Apply(*functions_[i], count);
    }
    if (!any_function) {
      for (KL_INT32 k = 0; k < count; ++k) std::copy(Point(k), Point(k) + kInputs, Values(k));
    }
    if (direct_family_ == PDFCS_DEVICERGB) {
      for (KL_INT32 k = 0; k < count; ++k) {
        const KL_FLOAT* values = Values(k);
        rgb_[3 * k] = DeviceClamp(values[0]);
        rgb_[3 * k + 1] = DeviceClamp(values[1]);
        rgb_[3 * k + 2] = DeviceClamp(values[2]);
      }
    } else if (direct_family_ == PDFCS_DEVICEGRAY) {
      for (KL_INT32 k = 0; k < count; ++k)
        rgb_[3 * k] = rgb_[3 * k + 1] = rgb_[3 * k + 2] = DeviceClamp(Values(k)[0]);
    } else {
      for (KL_INT32 k = 0; k < count; ++k) {
        // A conversion that fails paints black, as a lone point does; the
        // slot still held the colour of an earlier batch.
        KL_FLOAT* rgb = rgb_ + 3 * k;
        rgb[0] = rgb[1] = rgb[2] = 0;
        color_space_->ToRGB(Values(k), rgb[0], rgb[1], rgb[2]);
      }
    }
    return rgb_;
  }

 private:
  // The device spaces' clamp to 0..1 (NaN to 0).
  static KL_FLOAT DeviceClamp(KL_FLOAT v) { return v >= 0 ? std::min(v, 1.0f) : 0.0f; }
  // DeviceClamp of 3 x kPoints values; the two never overlap, which lets
  // the compiler use vector instructions without a check.
  static void ClampBatch(const KL_FLOAT* __restrict in, KL_FLOAT* __restrict out) {
    for (KL_INT32 i = 0; i < 3 * kPoints; ++i) out[i] = DeviceClamp(in[i]);
  }

  KL_FLOAT* Values(KL_INT32 k) { return values_.data() + static_cast<size_t>(k) * size_; }

  void Apply(const CPDF_Function& function, KL_INT32 count) {
    const KL_INT32 outputs = function.CountOutputs();
    // A function of another input count fails at every point: it adds
    // nothing.
    if (function.CountInputs() != kInputs) return;
    std::copy(points_, points_ + kInputs * count, inputs_);
    if (function.CallMany(inputs_, count, outputs_.data())) {
      const KL_FLOAT* out = outputs_.data();
      if (outputs == 3) {
        // The usual RGB: element by element, not a library copy per point.
        for (KL_INT32 k = 0; k < count; ++k, out += 3) {
          KL_FLOAT* values = Values(k) + written_[k];
          values[0] = out[0];
          values[1] = out[1];
          values[2] = out[2];
          written_[k] += 3;
        }
        return;
      }
      for (KL_INT32 k = 0; k < count; ++k, out += outputs) {
        std::copy(out, out + outputs, Values(k) + written_[k]);
        written_[k] += outputs;
      }
      return;
    }
    // Some point failed: each point alone, as PDF_EvaluateShadingColor does.
    for (KL_INT32 k = 0; k < count; ++k) {
      KL_FLOAT in[kInputs];
      std::copy(Point(k), Point(k) + kInputs, in);
      KL_INT32 result_count = 0;
      if (function.Call(in, kInputs, Values(k) + written_[k], result_count)) {
        written_[k] += result_count;
      } else {
        std::fill(Values(k) + written_[k], Values(k) + size_, 0.0f);
      }
    }
  }

  const CPDF_Function* const* functions_;
  KL_INT32 function_count_;
  const CPDF_ColorSpace* color_space_;
  KL_INT32 size_ = 0;
  // PDFCS_DEVICERGB or PDFCS_DEVICEGRAY for a device space converted here,
  // else 0.
  KL_INT32 direct_family_ = 0;
  // The only function, when it alone gives a DeviceRGB colour.
  const CPDF_Function* rgb_function_ = nullptr;
  std::vector<KL_FLOAT> values_;   // kPoints x size_
  std::vector<KL_FLOAT> outputs_;  // kPoints x the widest function's outputs
  KL_FLOAT points_[kPoints * kInputs];
  KL_FLOAT inputs_[kPoints * kInputs];
  KL_INT32 written_[kPoints];
  KL_FLOAT rgb_[kPoints * 3] = {};
};

}  // namespace shading_painters

KL_UINT32 PDF_ShadingChannel(KL_FLOAT value, bool round) {
  const double scaled = static_cast<double>(value) * 255;
  if (!round) return shading_painters::TruncatedChannel(value);
  if (!(scaled > 0)) return 0;
  if (scaled >= 255) return 255;
  return static_cast<KL_UINT32>(KL_Round(scaled));
}

KL_UINT32 PDF_ShadingArgb(KL_INT32 alpha, KL_FLOAT r, KL_FLOAT g, KL_FLOAT b, bool round) {
  return static_cast<KL_UINT32>(alpha & 0xFF) << 24 | PDF_ShadingChannel(r, round) << 16 |
         PDF_ShadingChannel(g, round) << 8 | PDF_ShadingChannel(b, round);
}

void PDF_EvaluateShadingColor(const KL_FLOAT* inputs, KL_INT32 input_count,
                              const CPDF_Function* const* functions, KL_INT32 function_count,
                              const CPDF_ColorSpace* color_space, KL_FLOAT& r, KL_FLOAT& g,
                              KL_FLOAT& b) {
  r = g = b = 0;
  if (!color_space) return;
  using namespace shading_painters;
  const KL_INT32 size = ValueCount(functions, function_count, color_space);
  KL_FLOAT fixed[kFixedOutputs];
  std::vector<KL_FLOAT> large;
  KL_FLOAT* values = fixed;
  if (size > kFixedOutputs) {
    large.resize(static_cast<size_t>(size));
    values = large.data();
  }
  GatherValues(inputs, input_count, functions, function_count, size, values);
  color_space->ToRGB(values, r, g, b);
}

void PDF_DrawAxialShading(CKL_Bitmap* bitmap, const CKL_Matrix& matrix, const CPDF_Dictionary* dict,
                          const CPDF_Function* const* functions, KL_INT32 function_count,
                          const CPDF_ColorSpace* color_space, KL_INT32 alpha) {
  using namespace shading_painters;
  if (!Usable(bitmap)) return;
  AxialRadialParams params;
  if (!ReadParams(dict, 4, params)) return;
  const double x0 = params.coords[0], y0 = params.coords[1];
  const double dx = params.coords[2] - x0, dy = params.coords[3] - y0;
  const double length = dx * dx + dy * dy;
  // A zero-length axis gives no parameter at all.
  if (!(length > 0) || !std::isfinite(length)) return;
  KL_UINT32 table[kTableSize];
  BuildTable(params, functions, function_count, color_space, alpha, table);
  CKL_Matrix inverse;
  inverse.SetReverse(matrix);
  if (inverse.b == 0 && inverse.c == 0 &&
      PaintAxialAligned(bitmap, inverse, x0, y0, dx, dy, length, params, table))
    return;
  const KL_INT32 width = bitmap->GetWidth();
  for (KL_INT32 row = 0; row < bitmap->GetHeight(); ++row) {
    KL_UINT32* pixels = Row(bitmap, row);
    for (KL_INT32 col = 0; col < width; ++col) {
      KL_FLOAT x = static_cast<KL_FLOAT>(col), y = static_cast<KL_FLOAT>(row);
      MapPoint(inverse, x, y);
      const double s = ((x - x0) * dx + (y - y0) * dy) / length;
      const int index = TableIndex(s, params.extend_start, params.extend_end);
      if (index >= 0) pixels[col] = table[index];
    }
  }
}

void PDF_DrawRadialShading(CKL_Bitmap* bitmap, const CKL_Matrix& matrix,
                           const CPDF_Dictionary* dict, const CPDF_Function* const* functions,
                           KL_INT32 function_count, const CPDF_ColorSpace* color_space,
                           KL_INT32 alpha) {
  using namespace shading_painters;
  if (!Usable(bitmap)) return;
  AxialRadialParams params;
  if (!ReadParams(dict, 6, params)) return;
  const double x0 = params.coords[0], y0 = params.coords[1], r0 = params.coords[2];
  const double x1 = params.coords[3], y1 = params.coords[4], r1 = params.coords[5];
  KL_UINT32 table[kTableSize];
  BuildTable(params, functions, function_count, color_space, alpha, table);
  const double a = (x0 - x1) * (x0 - x1) + (y0 - y1) * (y0 - y1) - (r0 - r1) * (r0 - r1);
  const bool decreasing = r0 > r1;
  CKL_Matrix inverse;
  inverse.SetReverse(matrix);
  const KL_INT32 width = bitmap->GetWidth();
  for (KL_INT32 row = 0; row < bitmap->GetHeight(); ++row) {
    KL_UINT32* pixels = Row(bitmap, row);
    for (KL_INT32 col = 0; col < width; ++col) {
      KL_FLOAT x = static_cast<KL_FLOAT>(col), y = static_cast<KL_FLOAT>(row);
      MapPoint(inverse, x, y);
      const double px = x - x0, py = y - y0;
      const double b = -2 * ((x1 - x0) * px + (y1 - y0) * py + r0 * (r1 - r0));
      const double c = px * px + py * py - r0 * r0;
      double s;
      if (a == 0) {
        // One circle touches the other from inside: the extended circles
        // still end where their radius reaches 0.
        s = -c / b;
        if (r0 + s * (r1 - r0) < 0) continue;
      } else {
        const double discriminant = b * b - 4 * a * c;
        if (!(discriminant >= 0)) continue;
        const double q = std::sqrt(discriminant);
        double s1 = (-b - q) / (2 * a);
        double s2 = (q - b) / (2 * a);
        if (s1 > s2) std::swap(s1, s2);
        if (decreasing) {
          // Later circles are painted over earlier ones: where the circle
          // of the larger root exists (within the Extend range, radius not
          // negative) it wins over the larger, earlier circle of s1.
          if ((s2 <= 1 || params.extend_end) && r0 + s2 * (r1 - r0) >= 0) {
            s = s2;
          } else {
            s = s1 >= 0 || params.extend_start ? s1 : s2;
          }
        } else {
          s = s2 <= 1 || params.extend_end ? s2 : s1;
        }
        if (r0 + s * (r1 - r0) < 0) continue;
      }
      const int index = TableIndex(s, params.extend_start, params.extend_end);
      if (index >= 0) pixels[col] = table[index];
    }
  }
}

void PDF_DrawFunctionShading(CKL_Bitmap* bitmap, const CKL_Matrix& matrix,
                             const CPDF_Dictionary* dict, const CPDF_Function* const* functions,
                             KL_INT32 function_count, const CPDF_ColorSpace* color_space,
                             KL_INT32 alpha) {
  using namespace shading_painters;
  if (!Usable(bitmap) || !dict) return;
  KL_FLOAT domain[4] = {0, 1, 0, 1};
  if (const CPDF_Array* array = dict->GetArray("Domain")) {
    for (int i = 0; i < 4; ++i) domain[i] = array->GetNumber(i);
  }
  CKL_Matrix mapping;
  mapping.SetReverse(matrix);
  CKL_Matrix shading_inverse;
  shading_inverse.SetReverse(dict->GetMatrix("Matrix"));
  mapping.Concat(shading_inverse);
  try {
    ColorBatch batch(functions, function_count, color_space);
    KL_INT32 columns[ColorBatch::kPoints];
    KL_INT32 channels[3 * ColorBatch::kPoints];
    KL_UINT32 packed[ColorBatch::kPoints];
    const KL_INT32 width = bitmap->GetWidth();
    for (KL_INT32 row = 0; row < bitmap->GetHeight(); ++row) {
      KL_UINT32* pixels = Row(bitmap, row);
      KL_INT32 count = 0;
      auto paint = [&] {
        const KL_FLOAT* rgb = batch.Evaluate(count);
        // The whole batch, as in Evaluate: a fixed count the compiler turns
        // into vector instructions.
        for (KL_INT32 i = 0; i < 3 * ColorBatch::kPoints; ++i)
          channels[i] = TruncatedChannelSelect(rgb[i]);
        const KL_UINT32 top = static_cast<KL_UINT32>(alpha & 0xFF) << 24;
        for (KL_INT32 k = 0; k < count; ++k) {
          const KL_INT32* argb = channels + 3 * k;
          packed[k] = top | static_cast<KL_UINT32>(argb[0]) << 16 |
                      static_cast<KL_UINT32>(argb[1]) << 8 | static_cast<KL_UINT32>(argb[2]);
        }
        // Points of a batch usually are a run of neighbouring columns.
        if (columns[count - 1] - columns[0] == count - 1) {
          std::copy(packed, packed + count, pixels + columns[0]);
        } else {
          for (KL_INT32 k = 0; k < count; ++k) pixels[columns[k]] = packed[k];
        }
        count = 0;
      };
      for (KL_INT32 col = 0; col < width; ++col) {
        KL_FLOAT* point = batch.Point(count);
        point[0] = static_cast<KL_FLOAT>(col);
        point[1] = static_cast<KL_FLOAT>(row);
        MapPoint(mapping, point[0], point[1]);
        if (!(point[0] >= domain[0] && point[0] <= domain[1] && point[1] >= domain[2] &&
              point[1] <= domain[3]))
          continue;
        columns[count++] = col;
        if (count == ColorBatch::kPoints) paint();
      }
      if (count) paint();
    }
  } catch (const std::bad_alloc&) {
    // The pixels not painted keep their value.
  }
}
