// ICCBased image rows: ConvertImageRow of a 2000 x 2000 RGB image through
// the 52^3 table, next to the ICC module's TranslateScanline on the same
// rows in the same run. Counters: table_ms, direct_ms and ratio (table /
// direct; below 1 when the table is the faster, as it is meant to be).
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/codecs/ckl_iccmodule.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/page/cpdf_iccbasedcs.h"
#include "pdf/page/cpdf_iccprofile.h"
#include "pdf/page/cpdf_pagedatamodule.h"

namespace {

constexpr KL_INT32 kSide = 2000;
// An RGB profile Ghostscript installs (package libgs-common).
constexpr char kProfilePath[] = "/usr/share/color/icc/ghostscript/a98.icc";

void BM_ICCBasedImageRows(benchmark::State& state) {
  std::ifstream in(kProfilePath, std::ios::binary);
  const std::string profile((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (profile.empty()) {
    state.SkipWithError("Ghostscript's a98.icc is not installed");
    return;
  }
  const bool created = !CPDF_ModuleRegistry::Instance();
  CPDF_ModuleRegistry::CreateInstance();
  CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
  registry->InitPageModule(new CPDF_PageDataModule);
  CKL_CodecModules* modules = CKL_CodecModules::New();
  registry->SetCodecModules(modules);
  {
    std::unique_ptr<CPDF_Document> doc = CPDF_Document::ConstructNew();
    const std::string pieces[] = {"1 0 obj [/ICCBased 2 0 R] endobj",
                                  "2 0 obj << /N 3 /Length " + std::to_string(profile.size()) +
                                      " >> stream\n" + profile + "\nendstream endobj"};
    for (const std::string& piece : pieces) {
      doc->GetObjectTable()->ParseObjectFromBuffer(reinterpret_cast<const KL_BYTE*>(piece.data()),
                                                   static_cast<KL_UINT32>(piece.size()));
    }
    auto* space = static_cast<CPDF_ICCBasedCS*>(
        doc->GetColorSpace(doc->GetObjectTable()->GetObject(1), nullptr));
    if (!space || !space->GetProfile()->GetTransform()) {
      state.SkipWithError("the profile gave no transform");
    } else {
      std::vector<KL_BYTE> image(static_cast<size_t>(kSide) * kSide * 3);
      uint32_t seed = 1;
      for (KL_BYTE& v : image) {
        seed = seed * 1103515245 + 12345;
        v = static_cast<KL_BYTE>(seed >> 16);
      }
      std::vector<KL_BYTE> out(static_cast<size_t>(kSide) * 3);
      // The table is built on the first row; build it before timing.
      space->ConvertImageRow(out.data(), image.data(), kSide, kSide, kSide, false);
      CKL_IccModule* icc = space->GetProfile()->GetModule();
      CKL_IccTransform* transform = space->GetProfile()->GetTransform();
      double table_ms = 0, direct_ms = 0;
      for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (KL_INT32 y = 0; y < kSide; ++y) {
          space->ConvertImageRow(out.data(), &image[static_cast<size_t>(y) * kSide * 3], kSide,
                                 kSide, kSide, false);
          benchmark::DoNotOptimize(out.data());
        }
        auto middle = std::chrono::steady_clock::now();
        for (KL_INT32 y = 0; y < kSide; ++y) {
          icc->TranslateScanline(transform, out.data(), &image[static_cast<size_t>(y) * kSide * 3],
                                 kSide);
          benchmark::DoNotOptimize(out.data());
        }
        auto end = std::chrono::steady_clock::now();
        table_ms += std::chrono::duration<double, std::milli>(middle - start).count();
        direct_ms += std::chrono::duration<double, std::milli>(end - middle).count();
      }
      const double runs = static_cast<double>(state.iterations());
      state.counters["table_ms"] = table_ms / runs;
      state.counters["direct_ms"] = direct_ms / runs;
      state.counters["ratio"] = direct_ms > 0 ? table_ms / direct_ms : 0;
    }
  }
  registry->SetCodecModules(nullptr);
  CKL_CodecModules::Delete(modules);
  if (created) CPDF_ModuleRegistry::DestroyInstance();
}
BENCHMARK(BM_ICCBasedImageRows)->Unit(benchmark::kMillisecond);

}  // namespace
