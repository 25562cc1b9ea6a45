// The engine's frames, as a command that farm-bench times next to a
// yardstick:
//
//   bench_frame FILE first     the first complete frame of page 1 at zoom 1
//                              (96 pixels per inch, the view the page's
//                              size); yardstick: pdftoppm -r 96 -f 1 -l 1
//   bench_frame FILE scroll    100 scroll steps of 40 pixels down an
//                              800 x 600 view in continuous mode, each
//                              frame finished (the previous one reused)
//   bench_frame FILE scratch   the same 100 positions, each frame rendered
//                              from scratch (the yardstick of scroll)
//
// FILE: bench/data/frame_pages.pdf, the frame tests' five pages three
// times over (app/core/layout/tests/frame_peers.py, then qpdf --empty
// --pages f.pdf f.pdf f.pdf --).
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "app/core/layout/creader_compactdocsource.h"
#include "app/core/layout/creader_compactdocview.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/cpdf_pagedatamodule.h"
#include "pdf/page/render/cpdf_pagerendermodule.h"

namespace frame_bench {

class Source : public CReader_CompactDocSource {
 public:
  explicit Source(CPDF_Document* document) : document_(document) {}
  CPDF_Document* GetPDFDocument() override { return document_; }
  CPDF_Page* GetPDFPage(int32_t index) override {
    CPDF_Dictionary* dict = document_->PageDictAt(index);
    if (!dict) return nullptr;
    auto& page = pages_[index];
    if (!page) {
      page = std::make_unique<CPDF_Page>();
      page->Bind(document_, dict, true);
    }
    return page.get();
  }
  void PreparePage(int32_t index) override {
    if (CPDF_Page* page = GetPDFPage(index)) page->BeginParse(nullptr);
  }
  bool KeepsPage(int32_t) override { return true; }
  bool IsDynamicXFA() override { return false; }
  CXFA_PageView* GetXFAPage(int32_t) override { return nullptr; }
  CXFA_DocView* GetXFADocView() override { return nullptr; }
  CReader_CompactSizeProvider* GetSizeProvider() override { return nullptr; }
  CReader_CompactPageRenderer* GetPageRenderer() override { return nullptr; }

 private:
  CPDF_Document* document_;
  std::map<int32_t, std::unique_ptr<CPDF_Page>> pages_;
};

struct EngineDeleter {
  void operator()(CReader_CompactDocView* engine) const { engine->Release(); }
};

}  // namespace frame_bench

int main(int argc, char** argv) {
  using namespace frame_bench;
  if (argc != 3) {
    std::fputs("usage: bench_frame FILE first|scroll|scratch\n", stderr);
    return 2;
  }
  CPDF_ModuleRegistry::CreateInstance();
  CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
  registry->InitPageModule(new CPDF_PageDataModule);
  registry->InitRenderModule(new CPDF_PageRenderModule);
  CKL_CodecModules* codecs = CKL_CodecModules::New();
  registry->SetCodecModules(codecs);
  KL_InitGraphicsEngine();
  int status = 0;
  {
    CPDF_Parser parser;
    if (parser.OpenFile(argv[1], false) != CPDF_Parser::kSuccess) {
      std::fprintf(stderr, "bench_frame: cannot open %s\n", argv[1]);
      return 2;
    }
    Source source(parser.GetDocument());
    std::unique_ptr<CReader_CompactDocView, EngineDeleter> engine(
        Reader_CreateCompactDocView(&source, 0, false, 0));
    CReader_CompactViewParams params;
    params.hGap = params.vGap = 0;
    if (std::strcmp(argv[2], "first") == 0) {
      params.displayMode = kDisplaySinglePage;
      engine->SetViewParams(params);
      CReader_CompactPage* page = engine->GetPage(0);
      if (!page) return 2;
      engine->SetViewSize(page->DisplayWidth(), page->DisplayHeight());
      engine->SetZoom(kZoomCustom, 1.0, -1, -1, false);
      CKL_Bitmap* frame = engine->GetViewBitmap(false);
      std::printf("%dx%d\n", frame ? frame->GetWidth() : 0, frame ? frame->GetHeight() : 0);
      status = frame ? 0 : 1;
    } else {
      const bool scratch = std::strcmp(argv[2], "scratch") == 0;
      engine->SetViewParams(params);
      engine->SetViewSize(800, 600);
      engine->SetZoom(kZoomCustom, 1.0, -1, -1, false);
      engine->GetViewBitmap(false);
      for (int step = 0; step < 100; ++step) {
        engine->ScrollBy(0, 40, false);
        if (scratch) engine->Invalidate();
        if (!engine->GetViewBitmap(false)) status = 1;
      }
      std::printf("scrolled to %d\n", engine->GetScrollY());
    }
  }
  CPDF_ModuleRegistry::DestroyInstance();
  CKL_CodecModules::Delete(codecs);
  return status;
}
