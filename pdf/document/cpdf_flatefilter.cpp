#include "pdf/document/cpdf_flatefilter.h"

#include "base/ckl_binarybuf.h"

CPDF_FlateFilter::CPDF_FlateFilter() = default;
CPDF_FlateFilter::~CPDF_FlateFilter() = default;

void CPDF_FlateFilter::ProcessData(const KL_BYTE* src, KL_UINT32 size, CKL_BinaryBuf& out) {
  if (!stream_) {
    stream_.reset(KL_InflateInit(KL_FlateAlloc, KL_FlateFree));
    if (!stream_) {
      ReportEOF(size);
      return;
    }
  }
  KL_InflateSetInput(stream_.get(), src, size);
  for (;;) {
    const int result = KL_InflateOutput(stream_.get(), buffer_, kBlockSize);
    const KL_UINT32 produced = kBlockSize - KL_InflateAvailOut(stream_.get());
    if (!Output(out, buffer_, produced)) return;
    if (result == 0) continue;
    // -5: no progress without more input; wait for the next piece.
    if (result != -5) ReportEOF(KL_InflateAvailIn(stream_.get()));
    return;
  }
}
