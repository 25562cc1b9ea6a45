// libFuzzer target over comment summaries: the input is a PDF file; the
// comments of its first pages are collected, sorted by each kind in turn
// and written as a summary into memory in one of the orders (the input's
// last byte picks it), with a progress window that never cancels. Seeds:
// markup/comments/tests/data/comment_summary_seeds (the suite replays them through
// Reader_CommentSummaryFuzzOne).
#include <cstddef>
#include <cstdint>

#include "app/objects/ui/creader_progress.h"
#include "base/kl_stream.h"
#include "markup/comments/summary/creader_commentsummary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/page/cpdf_pagedatamodule.h"

namespace comment_summary_fuzz {

// Pages of the input that are summarised.
constexpr int32_t kFuzzPages = 4;

class QuietProgress : public CReader_Progress {
 public:
  void SetText(const CKL_WideString&) override {}
  void SetRange(int32_t, int32_t) override {}
  void SetPos(int32_t) override {}
  void PumpMessages() override {}
  int32_t IsCancelled() override { return 0; }
};

void EnsureSummaryCoreModules() {
  if (!KL_GetGraphicsModule()) KL_InitGraphicsEngine();
  if (CPDF_ModuleRegistry::Instance()) return;
  CPDF_ModuleRegistry::CreateInstance();
  CPDF_ModuleRegistry::Instance()->InitPageModule(new CPDF_PageDataModule);
}

struct MemoryRelease {
  void operator()(IKL_MemoryStream* stream) const { stream->Release(); }
};

}  // namespace comment_summary_fuzz

// One input; answers the number of comments collected (-1 when the input
// does not open).
int Reader_CommentSummaryFuzzOne(const uint8_t* data, size_t size) {
  using namespace comment_summary_fuzz;
  if (size > UINT32_MAX) return -1;
  EnsureSummaryCoreModules();
  CPDF_Parser parser;
  if (parser.OpenMemory(reinterpret_cast<const KL_BYTE*>(data), static_cast<KL_UINT32>(size),
                        false) != CPDF_Parser::kSuccess)
    return -1;
  CPDF_Document* document = parser.GetDocument();
  if (!document) return -1;
  QuietProgress progress;
  CReader_CommentSummary summary(nullptr, document, 0, kFuzzPages - 1);
  summary.CollectComments();
  summary.SetProgress(&progress);
  // Laying out is the costly part and much the same in every order.
  const int32_t written_kind = size ? data[size - 1] % 4 : 0;
  for (int32_t kind = 0; kind < 4; ++kind)
    if (kind != written_kind) summary.Sort(kind, true);
  summary.Sort(written_kind, true);
  std::unique_ptr<IKL_MemoryStream, MemoryRelease> output(KL_CreateMemoryStream(true));
  if (output) summary.GenerateTo(output.get());
  return static_cast<int>(summary.Items().size());
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader_CommentSummaryFuzzOne(data, size);
  return 0;
}
#endif
