// The chrome's PNG loader over the program's 126 built-in pictures, next to
// libpng's simplified reader (png_image_finish_read to BGRA) of the same
// bytes. Each iteration runs both, one after the other, so the two share
// the machine's state; the "ratio" counter is our time over libpng's.
#include <benchmark/benchmark.h>
#include <png.h>

#include <chrono>
#include <vector>

#include "app/chrome/creader_builtinresdata.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/chrome/look/creader_pngimage.h"

namespace png_loader_bench {

std::vector<std::vector<uint8_t>> Pictures() {
  std::vector<std::vector<uint8_t>> out;
  CReader_BuiltinResData data;
  CReader_ResourcePack* pack = CReader_ResourcePack::Create(&data);
  for (uint32_t i = 0; i < pack->GetDirectoryLength() / 4; ++i) {
    if (pack->GetDirectory()[i * 4 + 1] != 10) continue;
    HRSRC handle = reinterpret_cast<HRSRC>(static_cast<uintptr_t>(i + 1));
    HGLOBAL loaded = pack->LoadResource(handle);
    const auto* bytes = static_cast<const uint8_t*>(pack->LockResource(loaded));
    out.emplace_back(bytes, bytes + pack->SizeofResource(handle));
    pack->FreeResource(loaded);
  }
  pack->Release();
  return out;
}

bool LibpngDecode(const std::vector<uint8_t>& bytes, std::vector<uint8_t>* pixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
  image.format = PNG_FORMAT_BGRA;
  pixels->resize(PNG_IMAGE_SIZE(image));
  const bool ok = png_image_finish_read(&image, nullptr, pixels->data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

void BM_BuiltinPictures(benchmark::State& state) {
  const std::vector<std::vector<uint8_t>> pictures = Pictures();
  std::vector<uint8_t> pixels;
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    for (const auto& bytes : pictures) {
      CReader_PngImage image;
      benchmark::DoNotOptimize(
          image.LoadFromBuffer(bytes.data(), static_cast<KL_UINT32>(bytes.size())));
    }
    const auto t1 = std::chrono::steady_clock::now();
    for (const auto& bytes : pictures) benchmark::DoNotOptimize(LibpngDecode(bytes, &pixels));
    const auto t2 = std::chrono::steady_clock::now();
    ours += std::chrono::duration<double>(t1 - t0).count();
    theirs += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["pictures"] = static_cast<double>(pictures.size());
  state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
}
BENCHMARK(BM_BuiltinPictures)->Unit(benchmark::kMillisecond);

}  // namespace png_loader_bench
