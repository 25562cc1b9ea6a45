#include "pdf/codecs/ckl_jbig2halftoneproc.h"

#include <algorithm>
#include <cmath>

#include "pdf/codecs/ckl_jbig2grayscaleproc.h"

namespace jbig2_halftone_detail {

// The smallest HBPP >= 1 with 2^HBPP >= HNUMPATS.
inline KL_UINT8 BitsPerPixel(KL_UINT32 patterns) {
  KL_UINT8 bits = 1;
  while ((KL_UINT64{1} << bits) < patterns) ++bits;
  return bits;
}

inline KL_INT32 Saturate(KL_INT64 value) {
  return static_cast<KL_INT32>(std::clamp<KL_INT64>(value, INT32_MIN, INT32_MAX));
}

}  // namespace jbig2_halftone_detail

void CKL_JBig2HalftoneProc::CellPosition(KL_UINT32 mg, KL_UINT32 ng, KL_INT64* x,
                                         KL_INT64* y) const {
  // 64-bit so that large grids do not wrap; >> on a negative value rounds
  // toward minus infinity.
  *x = (static_cast<KL_INT64>(HGX) + static_cast<KL_INT64>(mg) * HRY +
        static_cast<KL_INT64>(ng) * HRX) >>
       8;
  *y = (static_cast<KL_INT64>(HGY) + static_cast<KL_INT64>(mg) * HRX -
        static_cast<KL_INT64>(ng) * HRY) >>
       8;
}

bool CKL_JBig2HalftoneProc::CheckGridSize() const {
  const KL_UINT64 pixels =
      static_cast<KL_UINT64>(std::max(HBW, 0)) * static_cast<KL_UINT64>(std::max(HBH, 0));
  const KL_UINT64 cells = KL_UINT64{HGW} * HGH;
  if (cells <= pixels + kGridSlack) return true;
  // Turned against the region, the grid's extent along each of its axes is
  // at most the region's width plus height (|w cos a| + |h sin a|), plus a
  // pattern at each end; in grid steps of sqrt(HRX^2 + HRY^2) / 256 pixels.
  const double step =
      std::sqrt(static_cast<double>(HRX) * HRX + static_cast<double>(HRY) * HRY) / 256.0;
  if (HBW > 0 && HBH > 0 && step > 0 && cells <= kMaxTurnedGridCells) {
    const double span = static_cast<double>(HBW) + HBH + 2.0 * std::max(HPW, HPH);
    const double side = span / step + 2.0;
    if (HGW <= side && HGH <= side) return true;
  }
  allocator_->ReportError("halftone region decoding procedure: grid too large.");
  return false;
}

KL_JBig2Ptr<CKL_JBig2Image> CKL_JBig2HalftoneProc::Render(const KL_UINT32* gsvals,
                                                          KL_JBig2Ptr<CKL_JBig2Image> region) {
  using jbig2_halftone_detail::Saturate;
  for (KL_UINT32 mg = 0; mg < HGH; ++mg) {
    for (KL_UINT32 ng = 0; ng < HGW; ++ng) {
      const KL_UINT32 gray = gsvals[static_cast<size_t>(mg) * HGW + ng];
      if (gray >= HNUMPATS) continue;
      KL_INT64 x, y;
      CellPosition(mg, ng, &x, &y);
      region->ComposeFrom(Saturate(x), Saturate(y), HPATS[gray], HCOMBOP);
    }
  }
  return region;
}

KL_JBig2Ptr<CKL_JBig2Image> CKL_JBig2HalftoneProc::DecodeArith(CKL_JBig2ArithDecoder* decoder,
                                                               CKL_JBig2ArithCtx* gb_contexts) {
  using jbig2_halftone_detail::BitsPerPixel;
  if (!CheckGridSize()) return nullptr;
  KL_JBig2Ptr<CKL_JBig2Image> region = CKL_JBig2Image::CreateNew(allocator_, HBW, HBH);
  if (!region) return nullptr;
  // A region over the image size limit has no pixels to draw into; its
  // grid would be decoded for nothing.
  if (!region->GetData()) return region;
  region->Fill(HDEFPIXEL);
  // An empty grid draws nothing and codes nothing; its other side may still
  // be 2^32 - 1, too many rows to walk through for no cell.
  if (HGW == 0 || HGH == 0) return region;
  KL_JBig2Ptr<CKL_JBig2Image> skip;
  if (HENABLESKIP) {
    skip = CKL_JBig2Image::CreateNew(allocator_, static_cast<KL_INT32>(HGW),
                                     static_cast<KL_INT32>(HGH));
    // Without a buffer the grid is over the size limit and its planes
    // cannot be decoded either.
    if (!skip || !skip->GetData()) return nullptr;
    skip->Fill(0);
    for (KL_UINT32 mg = 0; mg < HGH; ++mg) {
      for (KL_UINT32 ng = 0; ng < HGW; ++ng) {
        KL_INT64 x, y;
        CellPosition(mg, ng, &x, &y);
        const bool outside = x + HPW <= 0 || x >= HBW || y + HPH <= 0 || y >= HBH;
        if (outside) skip->SetPixel(static_cast<KL_INT32>(ng), static_cast<KL_INT32>(mg), 1);
      }
    }
  }
  CKL_JBig2GrayScaleProc gray(allocator_);
  gray.GSMMR = 0;
  gray.GSUSESKIP = HENABLESKIP;
  gray.GSBPP = BitsPerPixel(HNUMPATS);
  gray.GSW = HGW;
  gray.GSH = HGH;
  gray.GSTEMPLATE = HTEMPLATE;
  gray.GSKIP = skip.get();
  KL_JBig2Array<KL_UINT32> gsvals;
  if (!gray.DecodeArith(decoder, gb_contexts, &gsvals)) return nullptr;
  return Render(gsvals.get(), std::move(region));
}

KL_JBig2Ptr<CKL_JBig2Image> CKL_JBig2HalftoneProc::DecodeMMR(CKL_JBig2BitStream* stream) {
  using jbig2_halftone_detail::BitsPerPixel;
  if (!CheckGridSize()) return nullptr;
  KL_JBig2Ptr<CKL_JBig2Image> region = CKL_JBig2Image::CreateNew(allocator_, HBW, HBH);
  if (!region) return nullptr;
  // A region over the image size limit has no pixels to draw into; its
  // grid would be decoded for nothing.
  if (!region->GetData()) return region;
  region->Fill(HDEFPIXEL);
  // An empty grid draws nothing and codes nothing; its other side may still
  // be 2^32 - 1, too many rows to walk through for no cell.
  if (HGW == 0 || HGH == 0) return region;
  CKL_JBig2GrayScaleProc gray(allocator_);
  gray.GSMMR = 1;
  gray.GSUSESKIP = 0;
  gray.GSBPP = BitsPerPixel(HNUMPATS);
  gray.GSW = HGW;
  gray.GSH = HGH;
  gray.GSTEMPLATE = HTEMPLATE;
  KL_JBig2Array<KL_UINT32> gsvals;
  if (!gray.DecodeMMR(stream, &gsvals)) return nullptr;
  return Render(gsvals.get(), std::move(region));
}
