// The adaptive binary arithmetic decoder of ITU-T T.88 Annex E (the MQ
// decoder) and its coding contexts.
#ifndef PDF_CODECS_CKL_JBIG2ARITHDECODER_H_
#define PDF_CODECS_CKL_JBIG2ARITHDECODER_H_

#include "base/kl_types.h"
#include "pdf/codecs/ckl_jbig2bitstream.h"
#include "pdf/codecs/kl_jbig2.h"

// One coding context. All zero is the initial state.
struct CKL_JBig2ArithCtx {
  KL_INT32 MPS;
  KL_INT32 I;  // row of KL_JBig2QeTable
};

struct KL_JBig2QeEntry {
  KL_INT32 Qe;
  KL_INT32 NMPS;
  KL_INT32 NLPS;
  KL_INT32 SWITCH;
};

// T.88 Table E.1.
extern const KL_JBig2QeEntry KL_JBig2QeTable[47];

// Decodes from a bit stream it does not own, updating contexts it does not
// own. Decoding never fails for lack of data: past the end the decoder reads
// one 0xFF byte and then feeds the marker bits for ever. The procedures over
// it end by their own counts, and also stop early once IsExhausted() says
// the data ran out long ago.
class CKL_JBig2ArithDecoder {
 public:
  // Marker-case BYTEINs after which the data counts as used up. A stream
  // made by a conforming encoder needs at most two: its final flush leaves
  // every decision's bits in the data. Past the end, decisions cost no data
  // at all in the likeliest probability state (up to 2^18 of them per
  // BYTEIN), so a few bytes of header declaring a huge region would
  // otherwise keep the decoder busy for minutes.
  static constexpr KL_UINT32 kMaxFillBytes = 16;

  explicit CKL_JBig2ArithDecoder(IKL_JBig2Allocator* allocator) : allocator_(allocator) {}

  IKL_JBig2Allocator* GetAllocator() const { return allocator_; }

  // INITDEC at the stream's current byte. The stream must outlive the
  // decoding. After the last decision the stream's byte index rests on the
  // byte last taken into B.
  void Start(CKL_JBig2BitStream* stream);
  // BYTEIN; a 0xFF followed by a byte above 0x8F (a marker) or by nothing
  // is never passed.
  void ByteIn();
  // True once the decoder has fed itself more than kMaxFillBytes marker
  // bytes: every further decision is filler, not data. Procedures check it
  // per row, symbol or instance and stop there.
  bool IsExhausted() const { return fill_bytes_ > kMaxFillBytes; }
  // DECODE: the bit for the context, whose state is updated.
  KL_INT32 Decode(CKL_JBig2ArithCtx* cx) {
    const KL_JBig2QeEntry& qe = KL_JBig2QeTable[cx->I];
    A_ -= qe.Qe;
    KL_INT32 d;
    if ((C_ >> 16) < A_) {
      if (A_ & 0x8000) return cx->MPS;
      d = ExchangeMps(cx, qe);
    } else {
      C_ -= A_ << 16;
      d = ExchangeLps(cx, qe);
      A_ = qe.Qe;
    }
    Renormalize();
    return d;
  }

 private:
  KL_INT32 ExchangeMps(CKL_JBig2ArithCtx* cx, const KL_JBig2QeEntry& qe) {
    if (A_ < static_cast<KL_UINT32>(qe.Qe)) return TakeLps(cx, qe);
    cx->I = qe.NMPS;
    return cx->MPS;
  }
  KL_INT32 ExchangeLps(CKL_JBig2ArithCtx* cx, const KL_JBig2QeEntry& qe) {
    if (A_ < static_cast<KL_UINT32>(qe.Qe)) {
      cx->I = qe.NMPS;
      return cx->MPS;
    }
    return TakeLps(cx, qe);
  }
  KL_INT32 TakeLps(CKL_JBig2ArithCtx* cx, const KL_JBig2QeEntry& qe) {
    KL_INT32 d = 1 - cx->MPS;
    if (qe.SWITCH) cx->MPS = d;
    cx->I = qe.NLPS;
    return d;
  }
  void Renormalize() {
    do {
      if (CT_ == 0) ByteIn();
      A_ <<= 1;
      C_ <<= 1;
      --CT_;
    } while (!(A_ & 0x8000));
  }

  IKL_JBig2Allocator* allocator_;
  KL_UINT32 B_ = 0;
  KL_UINT32 C_ = 0;
  KL_UINT32 A_ = 0;
  KL_INT32 CT_ = 0;
  CKL_JBig2BitStream* stream_ = nullptr;
  KL_UINT32 fill_bytes_ = 0;
};

#endif  // PDF_CODECS_CKL_JBIG2ARITHDECODER_H_
