// Painting shadings whose colours come from calculator programs, the work of
// bench/render_cases.py's calculator page at 150 dpi without the page around
// it: its function-based shading over half a letter page (1,275 x 825
// pixels), and an axial shading over the same area whose program is the
// page's with a third result (the page's leaves two, and paints black). The
// times are the painters' alone, for comparing builds of this program.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/page/cpdf_colorspace.h"
#include "pdf/page/cpdf_pagedatamodule.h"
#include "pdf/page/functions/cpdf_function.h"
#include "pdf/page/render/pdf_shadingpainters.h"

namespace shading_bench {

constexpr int kWidth = 1275;
constexpr int kHeight = 825;
constexpr KL_FLOAT kScale = 150.0f / 72;

std::string Program(int num, const std::string& domain, const std::string& code) {
  return std::to_string(num) + " 0 obj << /FunctionType 4 /Domain " + domain +
         " /Range [0 1 0 1 0 1] /Length " + std::to_string(code.size()) + " >> stream\n" + code +
         "\nendstream endobj";
}

// A shading dictionary and its one function, parsed once.
class LoadedShading {
 public:
  LoadedShading(const std::string& shading, const std::string& function) {
    dict_ = Parse(shading)->GetDict();
    function_ = CPDF_Function::Load(Parse(function));
  }
  const CPDF_Dictionary* dict() const { return dict_; }
  const CPDF_Function* function() const { return function_.get(); }

 private:
  const CPDF_Object* Parse(const std::string& text) {
    return table_.ParseObjectFromBuffer(reinterpret_cast<const KL_BYTE*>(text.data()),
                                        static_cast<KL_UINT32>(text.size()));
  }
  CPDF_IndirectObjectTable table_{nullptr};
  const CPDF_Dictionary* dict_ = nullptr;
  std::unique_ptr<CPDF_Function> function_;
};

// The page data module gives the device colour spaces.
void EnsureModules() {
  if (CPDF_ModuleRegistry::Instance()) return;
  CPDF_ModuleRegistry::CreateInstance();
  CPDF_ModuleRegistry::Instance()->InitPageModule(new CPDF_PageDataModule);
}

template <typename Paint>
void Run(benchmark::State& state, const LoadedShading& shading, Paint paint) {
  EnsureModules();
  CKL_Bitmap bitmap;
  if (!shading.dict() || !shading.function() || !bitmap.Create(kWidth, kHeight, KL_DIB_Argb)) {
    state.SkipWithError("the shading did not load");
    return;
  }
  const CPDF_Function* functions[1] = {shading.function()};
  // A painter that paints one colour (no colour space, a failing
  // function) would time only its loops: the middle row must change.
  paint(&bitmap, functions);
  const KL_UINT32* middle = reinterpret_cast<const KL_UINT32*>(bitmap.GetScanline(kHeight / 2));
  int changes = 0;
  for (int x = 1; x < kWidth; ++x) changes += middle[x] != middle[x - 1];
  if (changes == 0) {
    state.SkipWithError("the shading painted one colour");
    return;
  }
  for (auto _ : state) {
    paint(&bitmap, functions);
    benchmark::DoNotOptimize(bitmap.GetBuffer());
  }
}

void BM_CalculatorFunctionShading(benchmark::State& state) {
  LoadedShading shading(
      "1 0 obj << /ShadingType 1 /ColorSpace /DeviceRGB /Domain [0 1 0 1]"
      " /Matrix [612 0 0 396 0 0] >> endobj",
      Program(2, "[0 1 0 1]",
              "{ 2 copy mul 3 1 roll add 0.5 mul exch 360 mul sin abs 1 index 1 exch sub }"));
  const CKL_Matrix matrix(kScale, 0, 0, -kScale, 0, static_cast<KL_FLOAT>(kHeight));
  Run(state, shading, [&](CKL_Bitmap* bitmap, const CPDF_Function* const* functions) {
    PDF_DrawFunctionShading(bitmap, matrix, shading.dict(), functions, 1,
                            CPDF_ColorSpace::LoadByName("DeviceRGB"), 255);
  });
}
BENCHMARK(BM_CalculatorFunctionShading)->Unit(benchmark::kMillisecond);

void BM_CalculatorAxialShading(benchmark::State& state) {
  LoadedShading shading(
      "1 0 obj << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 612 0]"
      " /Extend [true true] >> endobj",
      Program(2, "[0 1]", "{ dup 0.5 mul exch dup mul 1 exch sub exch 360 mul sin abs 0.3 }"));
  const CKL_Matrix matrix(kScale, 0, 0, -kScale, 0, static_cast<KL_FLOAT>(2 * kHeight));
  Run(state, shading, [&](CKL_Bitmap* bitmap, const CPDF_Function* const* functions) {
    PDF_DrawAxialShading(bitmap, matrix, shading.dict(), functions, 1,
                         CPDF_ColorSpace::LoadByName("DeviceRGB"), 255);
  });
}
BENCHMARK(BM_CalculatorAxialShading)->Unit(benchmark::kMillisecond);

}  // namespace shading_bench
