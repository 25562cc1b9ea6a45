// Page rendering at 150 dpi on a generated 8-page vector PDF (filled,
// stroked, dashed and clipped paths, translucent fills and a soft-masked
// group per page), next to `pdftoppm -cropbox -r 150` and `mutool draw -r
// 150` on the same file in the same run; and an image-heavy page (twenty
// JPEG photographs over a 600-dpi flate scan) against the same peers.
// The counters "vs_pdftoppm" and "vs_mutool" are our processor time per
// page divided by the peer's processor time per page, each peer's start-up
// (measured on a blank one-page file) taken off. A shading page (a
// full-page radial shading, a Coons patch mesh and a large tiling-pattern
// fill) is measured the same way, and so are fifty pages of ps2pdf text in
// two fonts.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/kl_memory.h"
#include "base/tests/kl_read_file.h"
#include "bench/bench_util.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/pdf_decodefilterchain.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/cpdf_pagedatamodule.h"
#include "pdf/page/render/cpdf_pagerendermodule.h"
#include "pdf/page/render/cpdf_renderlayerlist.h"
#include "pdf/page/render/cpdf_rendersettings.h"
#include "pdf/page/render/cpdf_steprenderer.h"

namespace {

constexpr int kPages = 8;
constexpr double kDpi = 150;

std::string Stream(const std::string& dict, const std::string& data) {
  return "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
         "\nendstream";
}

std::string PageContent(int page) {
  std::string content;
  char line[160];
  for (int i = 0; i < 1500; ++i) {
    const int x = (i * 37 + page * 11) % 560;
    const int y = (i * 53) % 760;
    std::snprintf(line, sizeof(line), "%.2f %.2f %.2f rg %d %d m %d %d l %d %d %d %d %d %d c h f\n",
                  (i % 7) / 7.0, (i % 5) / 5.0, (i % 3) / 3.0, x, y, x + 30, y + 4, x + 34, y + 20,
                  x + 20, y + 40, x, y + 30);
    content += line;
    if (i % 3 == 0) {
      std::snprintf(line, sizeof(line), "[%d 3] 0 d %.1f w 0 0 1 RG %d %d m %d %d l S\n", 2 + i % 6,
                    0.5 + (i % 4), x, y, x + 60, y + 25);
      content += line;
    }
  }
  content += "q 100 100 m 500 120 l 300 700 l h W n /A gs 1 0 0 rg 50 50 500 700 re f Q\n";
  content += "/M gs /G Do\n";
  return content;
}

// The document: catalog, pages, then per page its dictionary and content,
// then the shared soft-mask group and the group it masks.
std::string MakeDocument(int pages, bool blank) {
  std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R >>", ""};
  std::string kids;
  const int mask = 3 + 2 * pages;
  const std::string resources =
      "<< /ExtGState << /A << /ca 0.4 >> /M << /SMask << /S /Luminosity /G " +
      std::to_string(mask) + " 0 R >> >> >> /XObject << /G " + std::to_string(mask + 1) +
      " 0 R >> >>";
  for (int p = 0; p < pages; ++p) {
    kids += std::to_string(3 + 2 * p) + " 0 R ";
    bodies.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " +
                     std::to_string(4 + 2 * p) + " 0 R /Resources " + resources + " >>");
    bodies.push_back(Stream("", blank ? "" : PageContent(p)));
  }
  bodies[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>";
  bodies.push_back(
      Stream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Group << /S "
             "/Transparency /CS /DeviceRGB >>",
             "0.8 g 100 400 400 300 re f"));
  bodies.push_back(
      Stream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Group << /S "
             "/Transparency >>",
             "0 0.5 0 rg 50 300 500 300 re f"));
  std::string data = "%PDF-1.4\n";
  std::vector<size_t> offsets = {0};
  for (size_t i = 0; i < bodies.size(); ++i) {
    offsets.push_back(data.size());
    data += std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
  }
  bench_util::AppendClassicXref(data, offsets);
  return data;
}

struct Setup {
  Setup() {
    CPDF_ModuleRegistry::CreateInstance();
    CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
    modules = CKL_CodecModules::New();
    registry->SetCodecModules(modules);
    registry->InitPageModule(new CPDF_PageDataModule);
    registry->InitRenderModule(new CPDF_PageRenderModule);
  }
  ~Setup() {
    CPDF_ModuleRegistry::DestroyInstance();
    CKL_CodecModules::Delete(modules);
  }
  CKL_CodecModules* modules = nullptr;
};

void RenderOne(CPDF_Document* document, int index) {
  CPDF_Page page;
  page.Bind(document, document->PageDictAt(index), true);
  page.ParseAll(nullptr);
  const double k = kDpi / 72;
  CKL_Bitmap bitmap;
  if (!bitmap.Create(static_cast<KL_INT32>(std::ceil(page.GetPageWidth() * k)),
                     static_cast<KL_INT32>(std::ceil(page.GetPageHeight() * k)), KL_DIB_Rgb))
    return;
  bitmap.Clear(0xFFFFFFFF);
  CKL_BitmapDevice device;
  device.Attach(&bitmap, 0, false, nullptr, false);
  CKL_Matrix matrix = page.GetPageMatrix();
  matrix.Concat(CKL_Matrix(static_cast<KL_FLOAT>(k), 0, 0, static_cast<KL_FLOAT>(-k), 0,
                           static_cast<KL_FLOAT>(k * page.GetPageHeight())));
  CPDF_RenderSettings settings;
  settings.flags_ &= ~CPDF_RenderSettings::kClearType;
  CPDF_RenderLayerList context;
  context.BindPage(&page, 1);
  context.AddLayer(&page, &matrix);
  CPDF_StepRenderer renderer;
  renderer.Begin(&context, &device, &settings, nullptr);
  benchmark::DoNotOptimize(bitmap.GetBuffer()[0]);
}

// The peer's processor time per page less its start-up; negative when it
// cannot be run.
double PeerPerPage(const std::string& command, const std::string& file, const std::string& blank,
                   const std::string& output) {
  const double full = bench_util::BestRunSeconds(command + " '" + file + "' " + output, 3);
  const double start = bench_util::BestRunSeconds(command + " '" + blank + "' " + output, 3);
  if (full < 0 || start < 0) return -1;
  return (full - start) / kPages;
}

void BM_RenderVectorPages(benchmark::State& state) {
  Setup setup;
  bench_util::WorkFolder folder("render");
  const std::string file = folder.path() + "/pages.pdf";
  const std::string blank = folder.path() + "/blank.pdf";
  std::ofstream(file, std::ios::binary) << MakeDocument(kPages, false);
  {
    std::string one = MakeDocument(1, true);
    std::ofstream(blank, std::ios::binary) << one;
  }
  const std::string bytes = MakeDocument(kPages, false);
  CPDF_Parser parser;
  if (parser.OpenMemory(reinterpret_cast<const KL_BYTE*>(bytes.data()),
                        static_cast<KL_UINT32>(bytes.size()), false) != CPDF_Parser::kSuccess) {
    state.SkipWithError("the generated file does not open");
    return;
  }
  double ours = 0;
  long pages = 0;
  for (auto _ : state) {
    const double before = bench_util::ThreadUserSeconds();
    for (int i = 0; i < kPages; ++i) RenderOne(parser.GetDocument(), i);
    ours += bench_util::ThreadUserSeconds() - before;
    pages += kPages;
  }
  const double per_page = pages ? ours / static_cast<double>(pages) : 0;
  const double poppler = PeerPerPage("pdftoppm -cropbox -r 150 -png -q", file, blank,
                                     "'" + folder.path() + "/poppler'");
  const double mupdf =
      PeerPerPage("mutool draw -q -r 150 -o '" + folder.path() + "/mupdf%d.png'", file, blank, "");
  state.counters["ours_ms_per_page"] = per_page * 1000;
  if (poppler > 0) state.counters["vs_pdftoppm"] = per_page / poppler;
  if (mupdf > 0) state.counters["vs_mutool"] = per_page / mupdf;
}
BENCHMARK(BM_RenderVectorPages)->Unit(benchmark::kMillisecond)->Iterations(3);

// An image-heavy page: a 600-dpi flate-compressed 1-bit scan of the whole
// page under twenty JPEG photographs (640 x 480, made by ImageMagick), each
// page rendered from a fresh page object so every image is decoded again.
constexpr int kScanWidth = 5100;
constexpr int kScanHeight = 6600;

using kl_test::ReadFile;

std::string Deflated(const std::string& data) {
  KL_BYTE* encoded = nullptr;
  KL_UINT32 size = 0;
  if (!PDF_Deflate(reinterpret_cast<const KL_BYTE*>(data.data()),
                   static_cast<KL_UINT32>(data.size()), &encoded, &size))
    return std::string();
  std::string result(reinterpret_cast<const char*>(encoded), size);
  KL_Free(encoded);
  return result;
}

// Lines of "text": short black runs on a white page, as a scanner sees it.
std::string ScanSamples() {
  const int pitch = (kScanWidth + 7) / 8;
  std::string rows(static_cast<size_t>(pitch) * kScanHeight, '\xFF');
  for (int y = 300; y < kScanHeight - 300; ++y) {
    if ((y / 40) % 3 == 2) continue;
    for (int x = 300; x < kScanWidth - 300; ++x) {
      if (((x / 23) * 7 + (y / 40) * 13) % 5 == 0 || (x * 31 + y * 17) % 97 < 40) continue;
      rows[static_cast<size_t>(y) * pitch + x / 8] &= static_cast<char>(~(0x80 >> (x % 8)));
    }
  }
  return rows;
}

std::string MakeImageDocument(const std::vector<std::string>& photos, const std::string& scan) {
  std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R >>",
                                     "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", "", ""};
  std::string names;
  std::string content = "q 612 0 0 792 0 0 cm /S Do Q\n";
  bodies.push_back(Stream("/Type /XObject /Subtype /Image /Width " + std::to_string(kScanWidth) +
                              " /Height " + std::to_string(kScanHeight) +
                              " /ColorSpace /DeviceGray /BitsPerComponent 1 /Filter /FlateDecode",
                          scan));
  names += "/S 5 0 R ";
  for (size_t i = 0; i < photos.size(); ++i) {
    const int number = static_cast<int>(bodies.size()) + 1;
    bodies.push_back(
        Stream("/Type /XObject /Subtype /Image /Width 640 /Height 480 /ColorSpace "
               "/DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode",
               photos[i]));
    names += "/P" + std::to_string(i) + " " + std::to_string(number) + " 0 R ";
    char place[96];
    std::snprintf(place, sizeof(place), "q 140 0 0 105 %d %d cm /P%zu Do Q\n",
                  16 + static_cast<int>(i % 4) * 148, 40 + static_cast<int>(i / 4) * 148, i);
    content += place;
  }
  bodies[2] =
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources "
      "<< /XObject << " +
      names + ">> >> >>";
  bodies[3] = Stream("", content);
  std::string data = "%PDF-1.4\n";
  std::vector<size_t> offsets = {0};
  for (size_t i = 0; i < bodies.size(); ++i) {
    offsets.push_back(data.size());
    data += std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
  }
  bench_util::AppendClassicXref(data, offsets);
  return data;
}

void BM_RenderImagePage(benchmark::State& state) {
  Setup setup;
  bench_util::WorkFolder folder("render_images");
  std::vector<std::string> photos;
  for (int i = 0; i < 20; ++i) {
    const std::string path = folder.path() + "/photo" + std::to_string(i) + ".jpg";
    if (std::system(("convert -size 640x480 -seed " + std::to_string(i + 1) +
                     " plasma:fractal -blur 0x1 -quality 85 '" + path + "' 2>/dev/null")
                        .c_str()) != 0) {
      state.SkipWithError("ImageMagick cannot make the photographs");
      return;
    }
    photos.push_back(ReadFile(path));
  }
  const std::string bytes = MakeImageDocument(photos, Deflated(ScanSamples()));
  const std::string file = folder.path() + "/images.pdf";
  std::ofstream(file, std::ios::binary) << bytes;
  const std::string blank = folder.path() + "/blank.pdf";
  std::ofstream(blank, std::ios::binary) << MakeDocument(1, true);
  CPDF_Parser parser;
  if (parser.OpenMemory(reinterpret_cast<const KL_BYTE*>(bytes.data()),
                        static_cast<KL_UINT32>(bytes.size()), false) != CPDF_Parser::kSuccess) {
    state.SkipWithError("the generated file does not open");
    return;
  }
  double ours = 0;
  long pages = 0;
  for (auto _ : state) {
    const double before = bench_util::ThreadUserSeconds();
    RenderOne(parser.GetDocument(), 0);
    ours += bench_util::ThreadUserSeconds() - before;
    ++pages;
  }
  const double per_page = pages ? ours / static_cast<double>(pages) : 0;
  auto peer = [&](const std::string& command, const std::string& output) {
    const double full = bench_util::BestRunSeconds(command + " '" + file + "' " + output, 3);
    const double start = bench_util::BestRunSeconds(command + " '" + blank + "' " + output, 3);
    return full < 0 || start < 0 ? -1.0 : full - start;
  };
  const double poppler =
      peer("pdftoppm -cropbox -r 150 -png -q", "'" + folder.path() + "/poppler'");
  const double mupdf = peer("mutool draw -q -r 150 -o '" + folder.path() + "/mupdf%d.png'", "");
  state.counters["ours_ms_per_page"] = per_page * 1000;
  if (poppler > 0) state.counters["vs_pdftoppm"] = per_page / poppler;
  if (mupdf > 0) state.counters["vs_mutool"] = per_page / mupdf;
}
BENCHMARK(BM_RenderImagePage)->Unit(benchmark::kMillisecond)->Iterations(3);

// A shading page: a full-page radial shading, a Coons patch mesh of 4 x 4
// patches with bent edges and a large tiling-pattern fill of small
// rotated cells.
std::string MakeShadingDocument() {
  std::string mesh;
  auto put = [&mesh](int value) { mesh += static_cast<char>(value & 0xFF); };
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      const int x = 20 + col * 50, y = 20 + row * 50;
      const int points[12][2] = {{x, y},           {x - 8, y + 17},  {x + 8, y + 33},
                                 {x, y + 50},      {x + 17, y + 58}, {x + 33, y + 42},
                                 {x + 50, y + 50}, {x + 58, y + 33}, {x + 42, y + 17},
                                 {x + 50, y},      {x + 33, y - 8},  {x + 17, y + 8}};
      put(0);
      for (const auto& point : points) {
        put(point[0]);
        put(point[1]);
      }
      for (int corner = 0; corner < 4; ++corner) {
        put(60 * corner + row * 40);
        put(255 - 50 * col);
        put(80 * corner);
      }
    }
  }
  std::vector<std::string> bodies = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << "
      "/Shading << /R 5 0 R /C 6 0 R >> /Pattern << /P 7 0 R >> >> >>",
      Stream("", "/R sh q 1.2 0 0 1.2 50 380 cm /C sh Q /Pattern cs /P scn 40 40 532 300 re f"),
      "<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [306 396 10 250 450 420] /Extend [true "
      "true] /Function << /FunctionType 2 /Domain [0 1] /C0 [1 0.9 0.2] /C1 [0.1 0.2 0.7] /N 1.5 "
      ">> >>",
      Stream("/ShadingType 6 /ColorSpace /DeviceRGB /BitsPerCoordinate 8 /BitsPerComponent 8 "
             "/BitsPerFlag 8 /Decode [0 255 0 255 0 1 0 1 0 1]",
             mesh),
      Stream("/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 12 12] /XStep 12 /YStep 12 "
             "/Matrix [0.8 0.6 -0.6 0.8 0 0]",
             "0.9 0.3 0.2 rg 6 6 m 11 6 l 6 11 l h f 0.2 0.4 0.9 rg 1 1 4 4 re f")};
  std::string data = "%PDF-1.4\n";
  std::vector<size_t> offsets = {0};
  for (size_t i = 0; i < bodies.size(); ++i) {
    offsets.push_back(data.size());
    data += std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
  }
  bench_util::AppendClassicXref(data, offsets);
  return data;
}

void BM_RenderShadingPage(benchmark::State& state) {
  Setup setup;
  bench_util::WorkFolder folder("render_shadings");
  const std::string bytes = MakeShadingDocument();
  const std::string file = folder.path() + "/shadings.pdf";
  std::ofstream(file, std::ios::binary) << bytes;
  const std::string blank = folder.path() + "/blank.pdf";
  std::ofstream(blank, std::ios::binary) << MakeDocument(1, true);
  CPDF_Parser parser;
  if (parser.OpenMemory(reinterpret_cast<const KL_BYTE*>(bytes.data()),
                        static_cast<KL_UINT32>(bytes.size()), false) != CPDF_Parser::kSuccess) {
    state.SkipWithError("the generated file does not open");
    return;
  }
  double ours = 0;
  long pages = 0;
  for (auto _ : state) {
    const double before = bench_util::ThreadUserSeconds();
    RenderOne(parser.GetDocument(), 0);
    ours += bench_util::ThreadUserSeconds() - before;
    ++pages;
  }
  const double per_page = pages ? ours / static_cast<double>(pages) : 0;
  auto peer = [&](const std::string& command, const std::string& output) {
    const double full = bench_util::BestRunSeconds(command + " '" + file + "' " + output, 3);
    const double start = bench_util::BestRunSeconds(command + " '" + blank + "' " + output, 3);
    return full < 0 || start < 0 ? -1.0 : full - start;
  };
  const double poppler =
      peer("pdftoppm -cropbox -r 150 -png -q", "'" + folder.path() + "/poppler'");
  const double mupdf = peer("mutool draw -q -r 150 -o '" + folder.path() + "/mupdf%d.png'", "");
  state.counters["ours_ms_per_page"] = per_page * 1000;
  if (poppler > 0) state.counters["vs_pdftoppm"] = per_page / poppler;
  if (mupdf > 0) state.counters["vs_mutool"] = per_page / mupdf;
}
BENCHMARK(BM_RenderShadingPage)->Unit(benchmark::kMillisecond)->Iterations(5);

// Fifty pages of text made by ps2pdf: running Times-Roman paragraphs at 10
// points with Helvetica-Bold headings, about 3,000 glyphs a page.
constexpr int kTextPages = 50;

std::string MakeTextPostScript() {
  std::string ps = "%!PS\n<< /PageSize [612 792] >> setpagedevice\n";
  const std::string line =
      "The quick brown fox jumps over the lazy dog while pages of text are drawn, 0123456789.";
  for (int page = 0; page < kTextPages; ++page) {
    ps += "/Helvetica-Bold findfont 16 scalefont setfont 54 740 moveto (Section " +
          std::to_string(page + 1) + ") show\n/Times-Roman findfont 10 scalefont setfont\n";
    for (int row = 0; row < 56; ++row) {
      ps += "54 " + std::to_string(716 - row * 12) + " moveto (" + line + ") show\n";
    }
    ps += "showpage\n";
  }
  return ps;
}

void BM_RenderTextPages(benchmark::State& state) {
  Setup setup;
  const bool started_engine = !KL_GetGraphicsModule() && KL_InitGraphicsEngine();
  bench_util::WorkFolder folder("render_text");
  const std::string ps = folder.path() + "/text.ps";
  const std::string file = folder.path() + "/text.pdf";
  const std::string blank = folder.path() + "/blank.pdf";
  std::ofstream(ps, std::ios::binary) << MakeTextPostScript();
  std::ofstream(blank, std::ios::binary) << MakeDocument(1, true);
  if (std::system(("ps2pdf '" + ps + "' '" + file + "' >/dev/null 2>&1").c_str()) != 0) {
    state.SkipWithError("ps2pdf is not installed");
    if (started_engine) KL_DestroyGraphicsEngine();
    return;
  }
  const std::string bytes = ReadFile(file);
  {
    CPDF_Parser parser;
    if (parser.OpenMemory(reinterpret_cast<const KL_BYTE*>(bytes.data()),
                          static_cast<KL_UINT32>(bytes.size()), false) != CPDF_Parser::kSuccess) {
      state.SkipWithError("the generated file does not open");
    } else {
      double ours = 0;
      long pages = 0;
      for (auto _ : state) {
        const double before = bench_util::ThreadUserSeconds();
        for (int i = 0; i < kTextPages; ++i) RenderOne(parser.GetDocument(), i);
        ours += bench_util::ThreadUserSeconds() - before;
        pages += kTextPages;
      }
      const double per_page = pages ? ours / static_cast<double>(pages) : 0;
      auto peer = [&](const std::string& command, const std::string& output) {
        const double full = bench_util::BestRunSeconds(command + " '" + file + "' " + output, 3);
        const double start = bench_util::BestRunSeconds(command + " '" + blank + "' " + output, 3);
        return full < 0 || start < 0 ? -1.0 : (full - start) / kTextPages;
      };
      const double poppler =
          peer("pdftoppm -cropbox -r 150 -png -q", "'" + folder.path() + "/poppler'");
      const double mupdf = peer("mutool draw -q -r 150 -o '" + folder.path() + "/mupdf%d.png'", "");
      state.counters["ours_ms_per_page"] = per_page * 1000;
      if (poppler > 0) state.counters["vs_pdftoppm"] = per_page / poppler;
      if (mupdf > 0) state.counters["vs_mutool"] = per_page / mupdf;
    }
  }
  if (started_engine) KL_DestroyGraphicsEngine();
}
BENCHMARK(BM_RenderTextPages)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
