#include "pdf/codecs/ckl_jbig2patterndictproc.h"

#include "pdf/codecs/ckl_jbig2genericregionproc.h"

KL_JBig2Ptr<CKL_JBig2PatternDict> CKL_JBig2PatternDictProc::Cut(const CKL_JBig2Image* collective) {
  if (!collective) return nullptr;
  auto dict = KL_JBig2MakePtr<CKL_JBig2PatternDict>(allocator_);
  if (!dict || !dict->Init(static_cast<KL_INT32>(GRAYMAX) + 1)) return nullptr;
  for (KL_UINT32 gray = 0; gray <= GRAYMAX; ++gray) {
    KL_JBig2Ptr<CKL_JBig2Image> pattern =
        collective->SubImage(static_cast<KL_INT32>(gray * HDPW), 0, HDPW, HDPH);
    if (!pattern && HDPW && HDPH) return nullptr;
    dict->SetPattern(static_cast<KL_INT32>(gray), std::move(pattern));
  }
  return dict;
}

KL_JBig2Ptr<CKL_JBig2PatternDict> CKL_JBig2PatternDictProc::DecodeArith(
    CKL_JBig2ArithDecoder* decoder, CKL_JBig2ArithCtx* gb_contexts) {
  CKL_JBig2GenericRegionProc generic(allocator_);
  generic.MMR = 0;
  generic.GBW = static_cast<KL_INT32>((GRAYMAX + 1) * HDPW);
  generic.GBH = HDPH;
  generic.GBTEMPLATE = HDTEMPLATE;
  generic.TPGDON = 0;
  generic.USESKIP = 0;
  // The first adaptive pixel sits one pattern to the left; the field is a
  // signed byte, so widths above 128 wrap as they do in the data.
  generic.GBAT[0] = static_cast<KL_INT8>(-static_cast<KL_INT32>(HDPW));
  generic.GBAT[1] = 0;
  if (HDTEMPLATE == 0) {
    const KL_INT8 rest[6] = {-3, -1, 2, -2, -2, -2};
    for (int i = 0; i < 6; ++i) generic.GBAT[2 + i] = rest[i];
  }
  KL_JBig2Ptr<CKL_JBig2Image> collective = generic.DecodeArith(decoder, gb_contexts);
  return Cut(collective.get());
}

KL_JBig2Ptr<CKL_JBig2PatternDict> CKL_JBig2PatternDictProc::DecodeMMR(CKL_JBig2BitStream* stream) {
  CKL_JBig2GenericRegionProc generic(allocator_);
  generic.MMR = 1;
  generic.GBW = static_cast<KL_INT32>((GRAYMAX + 1) * HDPW);
  generic.GBH = HDPH;
  KL_JBig2Ptr<CKL_JBig2Image> collective = generic.DecodeMMR(stream);
  return Cut(collective.get());
}
