// libFuzzer target over sheet layout. The input's bytes become the layout
// options (grid, order, scaling kind, range kind, subset, reverse,
// rotations, tile marks, device values) and up to eight pages (boxes from
// zero to enormous, negative, rotations, UserUnit); a document of those
// pages is made in memory and every entry goes through the preparation,
// the scales, the sheet count and the placement and tile rectangles. The
// seed corpus is print/tests/data/layout_seeds; the printing suite replays
// it through Print_LayoutFuzzOne.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/fuzz/pdf_from_objects.h"
#include "pdf/page/cpdf_pagedatamodule.h"
#include "print/job/creader_printdocument.h"
#include "print/job/creader_printoptions.h"
#include "print/render/creader_printrunner.h"

namespace print_layout_fuzzer {

class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }
  int32_t Int(int32_t low, int32_t high) {
    const uint32_t v = Next() | (uint32_t(Next()) << 8);
    return low + static_cast<int32_t>(v % static_cast<uint32_t>(high - low + 1));
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// Lengths a box may take: zero, small, paper sizes, huge and negative.
std::string Length(Bytes& in) {
  static const char* const kLengths[] = {"0",     "1",    "-50",   "595",   "842",
                                         "14400", "1e30", "-1e30", "0.001", "300"};
  const uint8_t pick = in.Next();
  if (pick < 200) return std::to_string(1 + pick * 72);
  return kLengths[pick % 10];
}

std::string Document(Bytes& in, int pages) {
  static const char* const kUnits[] = {
      "", "/UserUnit 2", "/UserUnit 0", "/UserUnit -1", "/UserUnit 1e30", "/UserUnit 0.5"};
  std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R >>", ""};
  std::string kids;
  for (int i = 0; i < pages; ++i) {
    kids += std::to_string(3 + i) + " 0 R ";
    bodies.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Length(in) + " " +
                     Length(in) + "] /Rotate " + std::to_string(90 * in.Int(-1, 4)) + " " +
                     kUnits[in.Next() % 6] + " >>");
  }
  bodies[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>";
  return pdf_fuzz::PdfFromObjects(bodies, "%PDF-1.4\n");
}

void EnsureCore() {
  if (CPDF_ModuleRegistry::Instance()) return;
  CPDF_ModuleRegistry::CreateInstance();
  CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
  registry->SetCodecModules(CKL_CodecModules::New());
  registry->InitPageModule(new CPDF_PageDataModule);
}

}  // namespace print_layout_fuzzer

int Print_LayoutFuzzOne(const uint8_t* data, size_t size) {
  using namespace print_layout_fuzzer;  // NOLINT: the target's own helpers
  EnsureCore();
  Bytes in(data, size);
  CReader_PrintOptions o;
  o.arrange = in.Next() & 1;
  o.horzFacingCount = in.Int(0, 6);
  o.vertFacingCount = in.Int(0, 6);
  o.pageOrder = in.Int(0, 4);
  o.scalingKind = in.Int(0, 6);
  o.zoomMode = o.scalingKind;
  o.rangeKind = in.Int(0, 4);
  o.subset = in.Int(0, 2);
  o.reversePages = in.Next() & 1;
  o.autoRotate = in.Next() & 1;
  o.autoCenter = in.Next() & 1;
  o.extraRotation = in.Int(0, 3);
  o.tileLabels = in.Next() & 1;
  o.tileCutMarks = in.Next() & 1;
  o.cellGap = static_cast<float>(in.Int(0, 200)) / 100.0f;
  o.dpiX = in.Int(0, 1200);
  o.dpiY = in.Int(0, 1200);
  o.physicalWidth = in.Int(-100, 60000);
  o.physicalHeight = in.Int(-100, 60000);
  o.physicalOffsetX = in.Int(-10, 500);
  o.physicalOffsetY = in.Int(-10, 500);
  o.layoutScale = in.Int(0, 1000) / 100.0;
  const int pages = in.Int(1, 8);
  const std::string file = Document(in, pages);
  CPDF_Parser parser;
  if (parser.OpenMemory(reinterpret_cast<const KL_BYTE*>(file.data()),
                        static_cast<KL_UINT32>(file.size()), false) != CPDF_Parser::kSuccess)
    return 0;
  CReader_PrintDocument document(nullptr);
  if (!document.BindDocument(parser.GetDocument())) return 0;
  o.pageCount = document.PageCount();
  const int entries = in.Int(0, 12);
  for (int i = 0; i < entries; ++i) {
    CReader_PrintPageEntry entry(in.Int(-1, pages + 1));
    entry.tilesAcross = in.Int(0, 4);
    entry.tilesDown = in.Int(0, 4);
    entry.tileScaled = in.Next() & 1;
    o.pageEntries.push_back(entry);
  }
  CReader_PrintRunner runner;
  runner.Setup(&o, &document, nullptr, nullptr);
  runner.SetSelection(
      CKL_FloatRect(0, static_cast<float>(in.Int(0, 900)), 0, static_cast<float>(in.Int(0, 900))),
      0);
  runner.SetLayoutDirty(in.Next() & 1);
  runner.PrepareEntries();
  runner.AssignSizesAndSheets();
  runner.AutoRotate();
  runner.ComputeScales();
  const int32_t sheets = runner.SheetCount();
  int64_t sum = 0;
  for (int32_t i = 0; i < static_cast<int32_t>(o.pageEntries.size()); ++i) {
    const RECT r = runner.PlacementRect(i, -1);
    sum += r.left + r.bottom;
    for (int32_t t = 0; t < 3 && t < sheets; ++t) {
      const RECT tile = runner.PlacementRect(i, t);
      const RECT page = runner.TilePageRect(i, t);
      sum += tile.right + page.top;
    }
    runner.ComputeScale(i);
  }
  int32_t w = 0, h = 0;
  runner.CellSize(0, &w, &h);
  runner.CentringOffset(0, &w, &h);
  runner.SetSheetCountFromPages(in.Int(-5, 1000));
  return static_cast<int>(sum & 0);
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return Print_LayoutFuzzOne(data, size);
}
#endif
