// The gray-scale image decoding procedure of ITU-T T.88 Annex C: a grid of
// gray values coded as Gray-coded bitplanes.
#ifndef PDF_CODECS_CKL_JBIG2GRAYSCALEPROC_H_
#define PDF_CODECS_CKL_JBIG2GRAYSCALEPROC_H_

#include "base/kl_types.h"
#include "pdf/codecs/ckl_jbig2arithdecoder.h"
#include "pdf/codecs/ckl_jbig2bitstream.h"
#include "pdf/codecs/ckl_jbig2image.h"
#include "pdf/codecs/kl_jbig2.h"

class CKL_JBig2GrayScaleProc {
 public:
  // GSBPP above this is refused.
  static constexpr KL_UINT8 kMaxBitsPerPixel = 32;

  explicit CKL_JBig2GrayScaleProc(IKL_JBig2Allocator* allocator) : allocator_(allocator) {}

  IKL_JBig2Allocator* GetAllocator() const { return allocator_; }

  // On true *gsvals holds the owned GSW x GSH gray values, row by row (cell
  // (x, y) at x + y x GSW; empty when the grid has no cell). False when a
  // plane cannot be decoded or memory runs out. All planes of the
  // arithmetic form share gb_contexts (GSTEMPLATE's contexts).
  [[nodiscard]] bool DecodeArith(CKL_JBig2ArithDecoder* decoder, CKL_JBig2ArithCtx* gb_contexts,
                                 KL_JBig2Array<KL_UINT32>* gsvals);
  // MMR form; every plane's data is followed by a 3-byte end-of-block code.
  [[nodiscard]] bool DecodeMMR(CKL_JBig2BitStream* stream, KL_JBig2Array<KL_UINT32>* gsvals);

  KL_BOOL GSMMR = 0;
  KL_BOOL GSUSESKIP = 0;
  KL_UINT8 GSBPP = 1;
  KL_UINT32 GSW = 0;
  KL_UINT32 GSH = 0;
  KL_UINT8 GSTEMPLATE = 0;
  const CKL_JBig2Image* GSKIP = nullptr;  // borrowed; GSW x GSH

 private:
  template <typename PlaneDecoder>
  bool Decode(PlaneDecoder decode_plane, KL_JBig2Array<KL_UINT32>* gsvals);

  IKL_JBig2Allocator* allocator_;
};

#endif  // PDF_CODECS_CKL_JBIG2GRAYSCALEPROC_H_
