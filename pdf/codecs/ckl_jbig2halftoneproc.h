// The halftone region decoding procedure of ITU-T T.88 6.6: a grid of gray
// values, each cell drawn as the pattern of its value.
#ifndef PDF_CODECS_CKL_JBIG2HALFTONEPROC_H_
#define PDF_CODECS_CKL_JBIG2HALFTONEPROC_H_

#include "base/kl_types.h"
#include "pdf/codecs/ckl_jbig2arithdecoder.h"
#include "pdf/codecs/ckl_jbig2bitstream.h"
#include "pdf/codecs/ckl_jbig2image.h"
#include "pdf/codecs/kl_jbig2.h"

class CKL_JBig2HalftoneProc {
 public:
  explicit CKL_JBig2HalftoneProc(IKL_JBig2Allocator* allocator) : allocator_(allocator) {}

  IKL_JBig2Allocator* GetAllocator() const { return allocator_; }

  // Both return an owned HBW x HBH region, or null when the gray values
  // cannot be decoded, the grid is larger than its region can use (see
  // kGridSlack; reported as "grid too large") or memory runs out. A region over the image size
  // limit comes back without buffer and its grid undecoded, as nothing could be drawn. gb_contexts
  // holds HTEMPLATE's contexts. A cell whose gray value names no pattern is left as it is.
  KL_JBig2Ptr<CKL_JBig2Image> DecodeArith(CKL_JBig2ArithDecoder* decoder,
                                          CKL_JBig2ArithCtx* gb_contexts);
  KL_JBig2Ptr<CKL_JBig2Image> DecodeMMR(CKL_JBig2BitStream* stream);

  // Grids that cannot be meant for their region are refused: cells cost
  // decoding time and 4 bytes of gray value each, and a few header bytes
  // could ask for hundreds of millions of them over an empty region. A grid
  // may have as many cells as its region has pixels, plus this slack for
  // tiny regions. A grid laid at an angle covers its region with a
  // parallelogram, so over a wide, short region (a stripe of a striped
  // page) most of its cells fall outside; such a grid may also be as wide
  // and as high, in cells, as the region's width plus height plus a pattern
  // on either side, measured in grid steps, up to kMaxTurnedGridCells
  // cells.
  static constexpr KL_UINT64 kGridSlack = 65536;
  static constexpr KL_UINT64 kMaxTurnedGridCells = KL_UINT64{1} << 24;

  KL_INT32 HBW = 0;
  KL_INT32 HBH = 0;
  KL_BOOL HMMR = 0;
  KL_UINT8 HTEMPLATE = 0;
  KL_UINT32 HNUMPATS = 0;
  CKL_JBig2Image* const* HPATS = nullptr;  // HNUMPATS entries, borrowed
  KL_UINT8 HDEFPIXEL = 0;
  KL_JBig2ComposeOp HCOMBOP = KL_JBIG2_COMPOSE_OR;
  KL_BOOL HENABLESKIP = 0;
  KL_UINT32 HGW = 0;
  KL_UINT32 HGH = 0;
  KL_INT32 HGX = 0;
  KL_INT32 HGY = 0;
  KL_UINT16 HRX = 0;
  KL_UINT16 HRY = 0;
  KL_UINT8 HPW = 0;
  KL_UINT8 HPH = 0;

 private:
  // The top-left pixel of cell (mg, ng), T.88 6.6.5.2.
  void CellPosition(KL_UINT32 mg, KL_UINT32 ng, KL_INT64* x, KL_INT64* y) const;
  // False, after the report, for a grid over the limit above.
  bool CheckGridSize() const;
  KL_JBig2Ptr<CKL_JBig2Image> Render(const KL_UINT32* gsvals, KL_JBig2Ptr<CKL_JBig2Image> region);

  IKL_JBig2Allocator* allocator_;
};

#endif  // PDF_CODECS_CKL_JBIG2HALFTONEPROC_H_
