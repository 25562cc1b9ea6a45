// The generic refinement region decoding procedure of ITU-T T.88 6.3: a new
// image decoded from arithmetic-coded data against a reference image
// (templates 0 and 1, typical prediction, adaptive pixels of template 0).
#ifndef PDF_CODECS_CKL_JBIG2REFINEMENTPROC_H_
#define PDF_CODECS_CKL_JBIG2REFINEMENTPROC_H_

#include "base/kl_types.h"
#include "pdf/codecs/ckl_jbig2arithdecoder.h"
#include "pdf/codecs/ckl_jbig2image.h"
#include "pdf/codecs/kl_jbig2.h"

// The parameter record, filled by the caller. Pixel (x, y) of the new image
// corresponds to pixel (x - GRREFERENCEDX, y - GRREFERENCEDY) of the
// reference; reference pixels outside the reference (all of them for a null
// reference) count as 0.
class CKL_JBig2RefinementProc {
 public:
  explicit CKL_JBig2RefinementProc(IKL_JBig2Allocator* allocator) : allocator_(allocator) {}

  // 8192 contexts for template 0, 1024 for template 1.
  static size_t GetContextCount(KL_INT32 grtemplate) { return grtemplate ? 1024 : 8192; }

  IKL_JBig2Allocator* GetAllocator() const { return allocator_; }

  // Decodes GRW x GRH pixels with the decoder and gr_contexts (an array of
  // GetContextCount(GRTEMPLATE) entries). Returns an owned image; one
  // without buffer when GRW or GRH is 0 (not a failure); null, after
  // reporting "Create Image Failed", when the image cannot be made. Works a
  // byte at a time with the rows around it held in registers.
  KL_JBig2Ptr<CKL_JBig2Image> Decode(CKL_JBig2ArithDecoder* decoder,
                                     CKL_JBig2ArithCtx* gr_contexts);
  // The per-pixel reference form, every context pixel read through
  // GetPixel; for any parameters it gives exactly what Decode gives and
  // leaves the decoder and the contexts in the same state.
  KL_JBig2Ptr<CKL_JBig2Image> DecodeGeneral(CKL_JBig2ArithDecoder* decoder,
                                            CKL_JBig2ArithCtx* gr_contexts);

  KL_INT32 GRW = 0;
  KL_INT32 GRH = 0;
  KL_INT32 GRTEMPLATE = 0;                      // any nonzero value is template 1
  const CKL_JBig2Image* GRREFERENCE = nullptr;  // borrowed
  KL_INT32 GRREFERENCEDX = 0;
  KL_INT32 GRREFERENCEDY = 0;
  KL_BOOL TPGRON = 0;
  // GRATX1, GRATY1 (in the new image), GRATX2, GRATY2 (in the reference);
  // template 0 only.
  KL_INT8 GRAT[4] = {};

 private:
  bool HasNominalAdaptivePixels() const;
  KL_JBig2Ptr<CKL_JBig2Image> CreateRegion();
  template <typename RowDecoder>
  KL_JBig2Ptr<CKL_JBig2Image> DecodeRows(CKL_JBig2ArithDecoder* decoder,
                                         CKL_JBig2ArithCtx* gr_contexts, RowDecoder decode_row);

  IKL_JBig2Allocator* allocator_;
};

#endif  // PDF_CODECS_CKL_JBIG2REFINEMENTPROC_H_
