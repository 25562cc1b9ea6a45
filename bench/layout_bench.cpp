// The page layout engine on a large file, as a command that farm-bench
// times next to a yardstick:
//
//   bench_layout FILE measure   engine over FILE (uniform sizes off), then
//                               MeasurePages; yardstick: pdfinfo -box -f 1
//                               -l N FILE
//   bench_layout FILE scroll    10,000 scroll steps of 50 pixels in
//                               continuous mode, reading the current page's
//                               rectangle after each
//   bench_layout FILE rects     10,000 rectangle queries of the final layout
//                               (the yardstick of scroll)
//
// The large file: qpdf --empty --pages one.pdf 1 (x 20000) -- big.pdf.
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/core/layout/creader_compactdocsource.h"
#include "app/core/layout/creader_compactdocview.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_parser.h"

namespace layout_bench {

class Source : public CReader_CompactDocSource {
 public:
  explicit Source(CPDF_Document* document) : document_(document) {}
  CPDF_Document* GetPDFDocument() override { return document_; }
  CPDF_Page* GetPDFPage(int32_t) override { return nullptr; }
  void PreparePage(int32_t) override {}
  bool KeepsPage(int32_t) override { return false; }
  bool IsDynamicXFA() override { return false; }
  CXFA_PageView* GetXFAPage(int32_t) override { return nullptr; }
  CXFA_DocView* GetXFADocView() override { return nullptr; }
  CReader_CompactSizeProvider* GetSizeProvider() override { return nullptr; }
  CReader_CompactPageRenderer* GetPageRenderer() override { return nullptr; }

 private:
  CPDF_Document* document_;
};

}  // namespace layout_bench

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: bench_layout FILE measure|scroll|rects\n", stderr);
    return 2;
  }
  CPDF_Parser parser;
  if (parser.OpenFile(argv[1], false) != CPDF_Parser::kSuccess) {
    std::fprintf(stderr, "bench_layout: cannot open %s\n", argv[1]);
    return 2;
  }
  layout_bench::Source source(parser.GetDocument());
  const bool measure = std::strcmp(argv[2], "measure") == 0;
  std::unique_ptr<CReader_CompactDocView> engine(
      Reader_CreateCompactDocView(&source, 0, !measure, 400));
  if (measure) {
    engine->MeasurePages();
    std::printf("%d pages\n", engine->CountPages());
    return 0;
  }
  engine->SetViewSize(1000, 800);
  engine->SetZoom(kZoomFitWidth, 1, -1, -1, false);
  engine->GoToPage(0, false);
  long sum = 0;
  if (std::strcmp(argv[2], "scroll") == 0) {
    for (int step = 0; step < 10000; ++step) {
      engine->ScrollBy(0, 50, false);
      sum += engine->GetPage(step % engine->CountPages())->GetRect(true).top;
    }
  } else {
    for (int step = 0; step < 10000; ++step)
      sum += engine->GetPage(step % engine->CountPages())->GetRect(true).top;
  }
  std::printf("%ld\n", sum);
  return 0;
}
