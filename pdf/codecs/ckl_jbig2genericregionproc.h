// The generic region decoding procedure of ITU-T T.88 6.2: arithmetic-coded
// data (templates 0 to 3, typical prediction, adaptive template pixels,
// skipped pixels) or MMR-coded data into a new image.
#ifndef PDF_CODECS_CKL_JBIG2GENERICREGIONPROC_H_
#define PDF_CODECS_CKL_JBIG2GENERICREGIONPROC_H_

#include "base/kl_types.h"
#include "pdf/codecs/ckl_jbig2arithdecoder.h"
#include "pdf/codecs/ckl_jbig2bitstream.h"
#include "pdf/codecs/ckl_jbig2image.h"
#include "pdf/codecs/kl_jbig2.h"

// The parameter record, filled by the caller; the procedure keeps no state
// between calls beyond the caller's decoder and contexts.
class CKL_JBig2GenericRegionProc {
 public:
  explicit CKL_JBig2GenericRegionProc(IKL_JBig2Allocator* allocator) : allocator_(allocator) {}

  // The number of contexts a template needs: 65536 for template 0, 8192
  // for 1, 1024 for 2 and 3.
  static size_t GetContextCount(KL_UINT8 gbtemplate);

  IKL_JBig2Allocator* GetAllocator() const { return allocator_; }

  // Decodes GBW x GBH pixels with the decoder and gb_contexts (an array of
  // GetContextCount(GBTEMPLATE) entries, read and updated). Returns an
  // owned image; an image without buffer when GBW or GBH is 0 (not a
  // failure); null, after reporting "Create Image Failed", when the image
  // cannot be made. Works a byte at a time with the rows above held in
  // registers; adaptive pixels away from their nominal places are read from
  // the image.
  KL_JBig2Ptr<CKL_JBig2Image> DecodeArith(CKL_JBig2ArithDecoder* decoder,
                                          CKL_JBig2ArithCtx* gb_contexts);
  // The per-pixel reference form, every context pixel read through
  // GetPixel; for any parameters it gives exactly what DecodeArith gives and
  // leaves the decoder and the contexts in the same state.
  KL_JBig2Ptr<CKL_JBig2Image> DecodeArithGeneral(CKL_JBig2ArithDecoder* decoder,
                                                 CKL_JBig2ArithCtx* gb_contexts);
  // Decodes GBW x GBH pixels of MMR (T.6) data from the stream's bit
  // position and leaves the stream at the bit after the last row. Returns an
  // owned image, or null, after reporting "Create Image Failed", when the
  // image cannot be made (a side of 0 included). Rows the data does not
  // reach stay white.
  KL_JBig2Ptr<CKL_JBig2Image> DecodeMMR(CKL_JBig2BitStream* stream);

  KL_BOOL MMR = 0;
  KL_INT32 GBW = 0;
  KL_INT32 GBH = 0;
  KL_UINT8 GBTEMPLATE = 0;
  KL_BOOL TPGDON = 0;
  KL_BOOL USESKIP = 0;
  const CKL_JBig2Image* SKIP = nullptr;  // borrowed; used only with USESKIP
  // GBATX1, GBATY1, GBATX2, GBATY2, GBATX3, GBATY3, GBATX4, GBATY4;
  // templates 1 to 3 use the first pair only.
  KL_INT8 GBAT[8] = {};

 private:
  bool IsNominalTemplate() const;
  // Null after the report when the region image cannot be made.
  KL_JBig2Ptr<CKL_JBig2Image> CreateRegion();
  template <typename RowDecoder>
  KL_JBig2Ptr<CKL_JBig2Image> DecodeRows(CKL_JBig2ArithDecoder* decoder,
                                         CKL_JBig2ArithCtx* gb_contexts, RowDecoder decode_row);

  IKL_JBig2Allocator* allocator_;
};

#endif  // PDF_CODECS_CKL_JBIG2GENERICREGIONPROC_H_
