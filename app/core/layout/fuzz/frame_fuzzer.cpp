// libFuzzer target over the engine's frames: the input's first 24 bytes
// choose the view (size, zoom, display mode, rotation, checkerboard,
// annotations, background) and a series of scrolls and invalidations; the
// rest is a PDF file read from memory. Every frame is rendered in steps on a
// clock that moves 40 ms each time it is read, so pages pause and resume.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "app/core/layout/creader_compactdocsource.h"
#include "app/core/layout/creader_compactdocview.h"
#include "app/core/layout/fuzz/layout_page_source.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/cpdf_pagedatamodule.h"
#include "pdf/page/render/cpdf_pagerendermodule.h"
#include "platform/system/clock.h"

namespace frame_fuzzer {

constexpr size_t kHeader = 24;

// Header bytes; a short input reads zeros for what it does not hold.
class Header {
 public:
  Header(const uint8_t* data, size_t size) {
    for (size_t i = 0; i < kHeader && i < size; ++i) bytes_[i] = data[i];
  }
  uint8_t Byte() { return at_ < kHeader ? bytes_[at_++] : 0; }
  int32_t Word() { return Byte() << 8 | Byte(); }
  bool Done() const { return at_ >= kHeader; }

 private:
  uint8_t bytes_[kHeader] = {};
  size_t at_ = 0;
};

class TickingClock : public plat::VirtualClock {
 public:
  uint64_t MonotonicMs() override {
    Advance(40);
    return VirtualClock::MonotonicMs();
  }
};

// Pages are parsed when the view prepares them; the first page is kept.
class Source : public layout_fuzz::PageSource {
 public:
  explicit Source(CPDF_Document* document) : PageSource(document, true) {}
  void PreparePage(int32_t index) override { ParsePage(index); }
  bool KeepsPage(int32_t index) override { return index == 0; }
};

// The process-wide modules pages need to render, made once (the replay
// test's suite makes its own).
void EnsureModules() {
  static const bool ready = [] {
    CPDF_ModuleRegistry::CreateInstance();
    CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
    registry->InitPageModule(new CPDF_PageDataModule);
    registry->InitRenderModule(new CPDF_PageRenderModule);
    registry->SetCodecModules(CKL_CodecModules::New());
    if (!KL_GetGraphicsModule()) KL_InitGraphicsEngine();
    return true;
  }();
  (void)ready;
}

struct EngineDeleter {
  void operator()(CReader_CompactDocView* engine) const { engine->Release(); }
};

// Renders the frame in steps; a frame that never finishes would be a fault,
// so the steps are bounded well above what any page needs.
void Render(CReader_CompactDocView* engine, bool progressive) {
  if (!engine->GetViewBitmap(progressive)) return;
  for (int steps = 0; steps < 100000 && engine->ContinueRendering(); ++steps) {
  }
}

}  // namespace frame_fuzzer

int KL_FrameFuzzOne(const uint8_t* data, size_t size) {
  using namespace frame_fuzzer;
  Header in(data, size);
  const size_t body = size > kHeader ? kHeader : size;
  CPDF_Parser parser;
  if (parser.OpenMemory(data + body, static_cast<KL_UINT32>(size - body), false) !=
      CPDF_Parser::kSuccess)
    return 0;
  TickingClock clock;
  plat::SetClock(&clock);
  {
    Source source(parser.GetDocument());
    std::unique_ptr<CReader_CompactDocView, EngineDeleter> engine(
        Reader_CreateCompactDocView(&source, 0, false, 0));
    if (engine) {
      CReader_CompactViewParams params;
      params.displayMode = in.Byte() % 4;
      params.checkerBackground = in.Byte() & 1;
      params.drawAnnotations = in.Byte() & 1;
      params.useBackgroundColor = in.Byte() & 1;
      engine->SetViewParams(params);
      engine->GetRenderOptions()->back_color_ = 0xFF000000u | in.Byte() << 16 | in.Byte();
      engine->SetViewSize(1 + in.Word() % 1200, 1 + in.Word() % 1200);
      engine->SetZoom(1 + in.Byte() % 7, (1 + in.Byte()) / 64.0, -1, -1, true);
      engine->SetRotation(in.Byte() % 4);
      Render(engine.get(), in.Byte() & 1);
      while (!in.Done()) {
        switch (in.Byte() % 4) {
          case 0:
            engine->ScrollBy(static_cast<int8_t>(in.Byte()) * 4, static_cast<int8_t>(in.Byte()) * 4,
                             false);
            break;
          case 1:
            engine->Invalidate();
            break;
          case 2:
            engine->GoToPage(in.Byte() % 8, in.Byte() & 1);
            break;
          default:
            engine->SetViewSize(1 + in.Word() % 1200, 1 + in.Word() % 1200);
            break;
        }
        Render(engine.get(), in.Byte() & 1);
      }
    }
  }
  plat::SetClock(nullptr);
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  frame_fuzzer::EnsureModules();
  return KL_FrameFuzzOne(data, size);
}
#endif
