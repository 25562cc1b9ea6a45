#include "pdf/codecs/ckl_jbig2grayscaleproc.h"

#include "pdf/codecs/ckl_jbig2genericregionproc.h"

template <typename PlaneDecoder>
bool CKL_JBig2GrayScaleProc::Decode(PlaneDecoder decode_plane, KL_JBig2Array<KL_UINT32>* gsvals) {
  if (GSBPP == 0 || GSBPP > kMaxBitsPerPixel) return false;
  const KL_UINT64 cells = static_cast<KL_UINT64>(GSW) * GSH;
  KL_JBig2Array<KL_UINT32> values = KL_JBig2AllocArray<KL_UINT32>(allocator_, cells, true);
  if (cells && !values) return false;
  KL_JBig2Ptr<CKL_JBig2Image> planes[kMaxBitsPerPixel];
  // The planes are Gray-coded: each one is XORed with the one above it.
  for (int j = GSBPP - 1; j >= 0; --j) {
    planes[j] = decode_plane();
    if (!planes[j]) return false;
    if (j < GSBPP - 1) planes[j]->ComposeFrom(0, 0, planes[j + 1].get(), KL_JBIG2_COMPOSE_XOR);
  }
  // Rows are walked only when they have cells: the other side of an empty
  // grid may be 2^32 - 1.
  for (KL_UINT32 y = 0; cells && y < GSH; ++y) {
    for (KL_UINT32 x = 0; x < GSW; ++x) {
      KL_UINT32 value = 0;
      for (int j = 0; j < GSBPP; ++j) {
        value |= static_cast<KL_UINT32>(
                     planes[j]->GetPixel(static_cast<KL_INT32>(x), static_cast<KL_INT32>(y)))
                 << j;
      }
      values[static_cast<size_t>(y) * GSW + x] = value;
    }
  }
  *gsvals = std::move(values);
  return true;
}

bool CKL_JBig2GrayScaleProc::DecodeArith(CKL_JBig2ArithDecoder* decoder,
                                         CKL_JBig2ArithCtx* gb_contexts,
                                         KL_JBig2Array<KL_UINT32>* gsvals) {
  CKL_JBig2GenericRegionProc generic(allocator_);
  generic.MMR = 0;
  generic.GBW = static_cast<KL_INT32>(GSW);
  generic.GBH = static_cast<KL_INT32>(GSH);
  generic.GBTEMPLATE = GSTEMPLATE;
  generic.TPGDON = 0;
  generic.USESKIP = GSUSESKIP;
  generic.SKIP = GSKIP;
  generic.GBAT[0] = GSTEMPLATE <= 1 ? 3 : 2;
  generic.GBAT[1] = -1;
  if (GSTEMPLATE == 0) {
    const KL_INT8 rest[6] = {-3, -1, 2, -2, -2, -2};
    for (int i = 0; i < 6; ++i) generic.GBAT[2 + i] = rest[i];
  }
  return Decode([&]() { return generic.DecodeArith(decoder, gb_contexts); }, gsvals);
}

bool CKL_JBig2GrayScaleProc::DecodeMMR(CKL_JBig2BitStream* stream,
                                       KL_JBig2Array<KL_UINT32>* gsvals) {
  CKL_JBig2GenericRegionProc generic(allocator_);
  generic.MMR = 1;
  generic.GBW = static_cast<KL_INT32>(GSW);
  generic.GBH = static_cast<KL_INT32>(GSH);
  return Decode(
      [&]() {
        KL_JBig2Ptr<CKL_JBig2Image> plane = generic.DecodeMMR(stream);
        stream->AlignByte();
        stream->SkipBytes(3);
        return plane;
      },
      gsvals);
}
