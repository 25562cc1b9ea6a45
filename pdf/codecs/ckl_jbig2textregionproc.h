// The text region decoding procedure of ITU-T T.88 6.4: symbol instances
// placed strip by strip into a new region, each a symbol as it is or a
// refinement of it; arithmetic or Huffman coded.
#ifndef PDF_CODECS_CKL_JBIG2TEXTREGIONPROC_H_
#define PDF_CODECS_CKL_JBIG2TEXTREGIONPROC_H_

#include "base/kl_types.h"
#include "pdf/codecs/ckl_jbig2arithdecoder.h"
#include "pdf/codecs/ckl_jbig2arithiaiddecoder.h"
#include "pdf/codecs/ckl_jbig2arithintdecoder.h"
#include "pdf/codecs/ckl_jbig2bitstream.h"
#include "pdf/codecs/ckl_jbig2huffmantable.h"
#include "pdf/codecs/ckl_jbig2image.h"
#include "pdf/codecs/kl_jbig2.h"

// The arithmetic decoders of a text region. Borrowed pointers: a symbol
// dictionary lends its own set for its aggregate symbols.
struct CKL_JBig2TextRegionDecoders {
  CKL_JBig2ArithIntDecoder* IADT = nullptr;
  CKL_JBig2ArithIntDecoder* IAFS = nullptr;
  CKL_JBig2ArithIntDecoder* IADS = nullptr;
  CKL_JBig2ArithIntDecoder* IAIT = nullptr;
  CKL_JBig2ArithIntDecoder* IARI = nullptr;
  CKL_JBig2ArithIntDecoder* IARDW = nullptr;
  CKL_JBig2ArithIntDecoder* IARDH = nullptr;
  CKL_JBig2ArithIntDecoder* IARDX = nullptr;
  CKL_JBig2ArithIntDecoder* IARDY = nullptr;
  CKL_JBig2ArithIaidDecoder* IAID = nullptr;
};

// A Huffman symbol ID code.
struct KL_JBig2SymbolCode {
  KL_INT32 codelen;
  KL_INT32 code;
};

// The parameter record, filled by the caller, who keeps everything it
// points to alive for the call.
class CKL_JBig2TextRegionProc {
 public:
  enum RefCorner : KL_INT32 { kBottomLeft = 0, kTopLeft = 1, kBottomRight = 2, kTopRight = 3 };

  explicit CKL_JBig2TextRegionProc(IKL_JBig2Allocator* allocator) : allocator_(allocator) {}

  IKL_JBig2Allocator* GetAllocator() const { return allocator_; }

  // Arithmetic form. gr_contexts (refinement contexts for SBRTEMPLATE) is
  // needed when SBREFINE is 1. decoders may be null: the procedure then
  // makes and frees its own (IAID of SBSYMCODELEN bits). Returns an owned
  // SBW x SBH image, or null on failure after reporting its text.
  KL_JBig2Ptr<CKL_JBig2Image> DecodeArith(CKL_JBig2ArithDecoder* decoder,
                                          CKL_JBig2ArithCtx* gr_contexts,
                                          const CKL_JBig2TextRegionDecoders* decoders);
  // Huffman form over the stream, with SBSYMCODES and the SBHUFF tables.
  KL_JBig2Ptr<CKL_JBig2Image> DecodeHuffman(CKL_JBig2BitStream* stream,
                                            CKL_JBig2ArithCtx* gr_contexts);

  KL_BOOL SBHUFF = 0;
  KL_BOOL SBREFINE = 0;
  KL_INT32 SBW = 0;
  KL_INT32 SBH = 0;
  KL_UINT32 SBNUMINSTANCES = 0;
  KL_UINT32 SBSTRIPS = 1;
  KL_UINT32 SBNUMSYMS = 0;
  const KL_JBig2SymbolCode* SBSYMCODES = nullptr;  // SBNUMSYMS entries
  KL_UINT8 SBSYMCODELEN = 0;
  // SBNUMSYMS entries; an entry may be null (a symbol without bitmap, taken
  // as 0 x 0).
  CKL_JBig2Image* const* SBSYMS = nullptr;
  KL_UINT8 SBDEFPIXEL = 0;
  KL_JBig2ComposeOp SBCOMBOP = KL_JBIG2_COMPOSE_OR;
  KL_BOOL TRANSPOSED = 0;
  KL_INT32 REFCORNER = kTopLeft;
  KL_INT8 SBDSOFFSET = 0;
  const CKL_JBig2HuffmanTable* SBHUFFFS = nullptr;
  const CKL_JBig2HuffmanTable* SBHUFFDS = nullptr;
  const CKL_JBig2HuffmanTable* SBHUFFDT = nullptr;
  const CKL_JBig2HuffmanTable* SBHUFFRDW = nullptr;
  const CKL_JBig2HuffmanTable* SBHUFFRDH = nullptr;
  const CKL_JBig2HuffmanTable* SBHUFFRDX = nullptr;
  const CKL_JBig2HuffmanTable* SBHUFFRDY = nullptr;
  const CKL_JBig2HuffmanTable* SBHUFFRSIZE = nullptr;
  KL_INT32 SBRTEMPLATE = 0;
  KL_INT8 SBRAT[4] = {};

 private:
  // Places the instance bitmap at the current position and moves CURS on.
  void Place(CKL_JBig2Image* region, const CKL_JBig2Image* ib, KL_INT64 TI, KL_INT64* CURS) const;
  // Whether the refined size of symbol id stays non-negative.
  bool IsRefinedSizeValid(KL_UINT32 id, KL_INT32 RDW, KL_INT32 RDH) const;
  // Refines symbol id with the given decoder; null on failure.
  KL_JBig2Ptr<CKL_JBig2Image> Refine(CKL_JBig2ArithDecoder* decoder, CKL_JBig2ArithCtx* gr_contexts,
                                     KL_UINT32 id, KL_INT32 RDW, KL_INT32 RDH, KL_INT32 RDX,
                                     KL_INT32 RDY) const;

  IKL_JBig2Allocator* allocator_;
};

#endif  // PDF_CODECS_CKL_JBIG2TEXTREGIONPROC_H_
