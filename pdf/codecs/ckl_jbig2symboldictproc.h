// The symbol dictionary decoding procedure of ITU-T T.88 6.5: new symbols,
// height class by height class, coded directly, as refinements or as
// aggregates, then the export flags; arithmetic or Huffman coded.
#ifndef PDF_CODECS_CKL_JBIG2SYMBOLDICTPROC_H_
#define PDF_CODECS_CKL_JBIG2SYMBOLDICTPROC_H_

#include "base/kl_types.h"
#include "pdf/codecs/ckl_jbig2arithdecoder.h"
#include "pdf/codecs/ckl_jbig2bitstream.h"
#include "pdf/codecs/ckl_jbig2huffmantable.h"
#include "pdf/codecs/ckl_jbig2image.h"
#include "pdf/codecs/ckl_jbig2symboldict.h"
#include "pdf/codecs/kl_jbig2.h"

// The parameter record, filled by the caller, who keeps everything it
// points to alive for the call.
class CKL_JBig2SymbolDictProc {
 public:
  explicit CKL_JBig2SymbolDictProc(IKL_JBig2Allocator* allocator) : allocator_(allocator) {}

  IKL_JBig2Allocator* GetAllocator() const { return allocator_; }

  // Arithmetic form. gb_contexts (for SDTEMPLATE) is needed when SDREFAGG
  // is 0, gr_contexts (for SDRTEMPLATE) when it is 1. Returns an owned
  // dictionary of the exported symbols, or null on failure after reporting
  // its text; nothing the procedure made is left allocated.
  KL_JBig2Ptr<CKL_JBig2SymbolDict> DecodeArith(CKL_JBig2ArithDecoder* decoder,
                                               CKL_JBig2ArithCtx* gb_contexts,
                                               CKL_JBig2ArithCtx* gr_contexts);
  // Huffman form over the stream, with the SDHUFF tables.
  KL_JBig2Ptr<CKL_JBig2SymbolDict> DecodeHuffman(CKL_JBig2BitStream* stream,
                                                 CKL_JBig2ArithCtx* gr_contexts);

  KL_BOOL SDHUFF = 0;
  KL_BOOL SDREFAGG = 0;
  KL_UINT32 SDNUMINSYMS = 0;
  CKL_JBig2Image* const* SDINSYMS = nullptr;  // borrowed; entries may be null
  KL_UINT32 SDNUMNEWSYMS = 0;
  KL_UINT32 SDNUMEXSYMS = 0;
  const CKL_JBig2HuffmanTable* SDHUFFDH = nullptr;
  const CKL_JBig2HuffmanTable* SDHUFFDW = nullptr;
  const CKL_JBig2HuffmanTable* SDHUFFBMSIZE = nullptr;
  const CKL_JBig2HuffmanTable* SDHUFFAGGINST = nullptr;
  KL_UINT8 SDTEMPLATE = 0;
  KL_INT8 SDAT[8] = {};
  KL_INT32 SDRTEMPLATE = 0;
  KL_INT8 SDRAT[4] = {};

 private:
  class Symbols;
  // Builds the dictionary from the export flags (one per input and new
  // symbol), moving the exported new symbols out of new_symbols.
  KL_JBig2Ptr<CKL_JBig2SymbolDict> Export(const KL_BYTE* flags, Symbols* new_symbols);
  // A width x height symbol refined from reference (one instance, T.88
  // 6.5.8.2.2); null when the image cannot be made.
  KL_JBig2Ptr<CKL_JBig2Image> Refine(CKL_JBig2ArithDecoder* decoder, CKL_JBig2ArithCtx* gr_contexts,
                                     const CKL_JBig2Image* reference, KL_INT64 width,
                                     KL_INT64 height, KL_INT32 dx, KL_INT32 dy) const;

  IKL_JBig2Allocator* allocator_;
};

#endif  // PDF_CODECS_CKL_JBIG2SYMBOLDICTPROC_H_
