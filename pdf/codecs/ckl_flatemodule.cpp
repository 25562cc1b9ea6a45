#include "pdf/codecs/ckl_flatemodule.h"

#include <zlib.h>

#include "pdf/codecs/ckl_flatescanlinedecoder.h"
#include "pdf/codecs/ckl_lzwdecoder.h"
#include "pdf/codecs/kl_flate.h"
#include "pdf/codecs/kl_predictor.h"

namespace flatemodule_detail {

// Decodes LZW data into a new block: a counting pass sizes the block exactly,
// a second pass fills it. Output past KL_MAX_DECODED_SIZE is dropped.
KL_INT32 DecodeLZW(const KL_BYTE* src, KL_UINT32 src_size, bool early_change, KL_BYTE** dest,
                   KL_UINT32* dest_size) {
  CKL_LZWDecoder decoder;
  KL_UINT32 size = KL_MAX_DECODED_SIZE;
  KL_UINT32 consumed = src_size;
  KL_INT32 result = decoder.Decode(nullptr, &size, src, &consumed, early_change);
  if ((result != CKL_LZWDecoder::kOk && result != CKL_LZWDecoder::kFull) || size == 0) return -1;
  auto* block = static_cast<KL_BYTE*>(KL_Alloc(size));
  if (!block) return -1;
  consumed = src_size;
  decoder.Decode(block, &size, src, &consumed, early_change);
  *dest = block;
  *dest_size = size;
  return static_cast<KL_INT32>(consumed);
}

}  // namespace flatemodule_detail

CKL_FlateModule::~CKL_FlateModule() = default;

std::unique_ptr<CKL_ScanlineReader> CKL_FlateModule::CreateDecoder(
    const KL_BYTE* src, KL_UINT32 src_size, KL_INT32 width, KL_INT32 height, KL_INT32 components,
    KL_INT32 bits_per_component, KL_INT32 Predictor, KL_INT32 Colors, KL_INT32 BitsPerComponent,
    KL_INT32 Columns) {
  return CKL_FlateScanlineDecoder::Create(src, src_size, width, height, components,
                                          bits_per_component, Predictor, Colors, BitsPerComponent,
                                          Columns);
}

KL_INT32 CKL_FlateModule::FlateOrLZWDecode(KL_BOOL lzw, const KL_BYTE* src, KL_UINT32 src_size,
                                           KL_INT32 EarlyChange, KL_INT32 Predictor,
                                           KL_INT32 Colors, KL_INT32 BitsPerComponent,
                                           KL_INT32 Columns, KL_UINT32 estimated_size,
                                           KL_BYTE** dest, KL_UINT32* dest_size) {
  *dest = nullptr;
  *dest_size = 0;
  // The consumed count is a signed 32-bit result.
  if (src_size > KL_MAX_ALLOC_SIZE || (!src && src_size)) return -1;
  const KL_PredictorKind predictor = KL_GetPredictorKind(Predictor);
  if (predictor != KL_PredictorKind::kNone &&
      KL_PredictorRowSize(Colors, BitsPerComponent, Columns) < 0) {
    return -1;
  }

  KL_BYTE* data = nullptr;
  KL_UINT32 size = 0;
  KL_INT32 consumed;
  if (lzw) {
    consumed = flatemodule_detail::DecodeLZW(src, src_size, EarlyChange != 0, &data, &size);
    if (consumed < 0) return -1;
  } else {
    KL_UINT32 taken = 0;
    if (!KL_FlateUncompress(src, src_size, estimated_size, &data, &size, &taken)) return -1;
    consumed = static_cast<KL_INT32>(taken);
  }

  if (predictor == KL_PredictorKind::kTIFF) {
    // The parameters were checked above, so this cannot refuse them.
    (void)KL_TIFFPredictBuffer(data, size, Colors, BitsPerComponent, Columns);
  } else if (predictor == KL_PredictorKind::kPNG &&
             !KL_PNGPredictBuffer(&data, &size, Colors, BitsPerComponent, Columns)) {
    KL_Free(data);
    return -1;
  }
  *dest = data;
  *dest_size = size;
  return consumed;
}

KL_BOOL CKL_FlateModule::Encode(const KL_BYTE* src, KL_UINT32 src_size, KL_BYTE** dest,
                                KL_UINT32* dest_size) {
  *dest = nullptr;
  *dest_size = 0;
  if (!src && src_size) return false;
  // zlib's bound, not a guess: a smaller buffer makes incompressible input
  // fail to compress.
  const KL_UINT64 bound = compressBound(src_size);
  if (bound > KL_MAX_ALLOC_SIZE) return false;
  std::unique_ptr<KL_BYTE, KL_FreeDeleter> block(static_cast<KL_BYTE*>(KL_Alloc(bound)));
  if (!block) return false;
  KL_UINT32 size = static_cast<KL_UINT32>(bound);
  if (KL_Compress(block.get(), &size, src, src_size) != Z_OK) return false;
  *dest = block.release();
  *dest_size = size;
  return true;
}
