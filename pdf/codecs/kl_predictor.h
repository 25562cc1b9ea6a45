// The predictors of FlateDecode and LZWDecode data (ISO 32000 7.4.4.4): the
// PNG row filters and TIFF predictor 2, for one row or a whole buffer.
#ifndef PDF_CODECS_KL_PREDICTOR_H_
#define PDF_CODECS_KL_PREDICTOR_H_

#include "base/kl_types.h"

enum class KL_PredictorKind { kNone, kTIFF, kPNG };

// The predictor a decode parameter Predictor asks for: 2 is TIFF predictor 2,
// 10 and above the PNG filters (each row's tag byte choosing its filter,
// whatever the value), anything else none.
KL_PredictorKind KL_GetPredictorKind(KL_INT32 Predictor);

// Bytes of one predictor row, ceil(Colors x BitsPerComponent x Columns / 8);
// -1 when a value is negative or the product exceeds 0x7FFFFFF8 bits.
KL_INT32 KL_PredictorRowSize(KL_INT32 Colors, KL_INT32 BitsPerComponent, KL_INT32 Columns);

// The PNG Paeth predictor of a byte from its left, upper and upper-left
// neighbours, ties going left, then up (PNG specification 9.4).
KL_BYTE KL_PaethPredictor(KL_INT32 left, KL_INT32 above, KL_INT32 upper_left);

// Unfilters one PNG row: raw holds the filter tag and row_size filtered bytes,
// previous the row above (row_size bytes, or null for the first row, which
// counts as zeros). Writes row_size bytes to dest, which may overlap raw only
// by lying at or below it (in-place unfiltering).
// Tags 0 and 5 or more copy the bytes unchanged. bytes_per_pixel is
// ceil(Colors x BitsPerComponent / 8), at least 1.
void KL_PNGPredictLine(KL_BYTE* dest, const KL_BYTE* raw, const KL_BYTE* previous,
                       KL_UINT32 row_size, KL_UINT32 bytes_per_pixel);

// Undoes TIFF predictor 2 in place over one row of row_size bytes: 1-, 2-,
// 4- and 16-bit samples (16-bit big-endian) get the sample one pixel to the
// left added modulo 2^BitsPerComponent, other depths work byte by byte with a
// pixel of floor(Colors x BitsPerComponent / 8) bytes, left unchanged when
// that is 0.
void KL_TIFFPredictLine(KL_BYTE* row, KL_UINT32 row_size, KL_INT32 BitsPerComponent,
                        KL_INT32 Colors);

// Unfilters a whole buffer of PNG rows, each a tag byte and
// KL_PredictorRowSize bytes. A last row one byte short counts with that byte
// 0; a shorter partial row is dropped. *data is an owned block from the
// memory manager; on success it holds the unfiltered rows (the block may have
// moved; release it with KL_Free) and *size their length. False, with *data
// and *size unchanged, when the parameters are refused or memory runs out.
[[nodiscard]] bool KL_PNGPredictBuffer(KL_BYTE** data, KL_UINT32* size, KL_INT32 Colors,
                                       KL_INT32 BitsPerComponent, KL_INT32 Columns);

// Undoes TIFF predictor 2 in place on every whole row of the buffer; a
// trailing partial row stays as it is. False, with the data unchanged, when
// the parameters are refused.
[[nodiscard]] bool KL_TIFFPredictBuffer(KL_BYTE* data, KL_UINT32 size, KL_INT32 Colors,
                                        KL_INT32 BitsPerComponent, KL_INT32 Columns);

#endif  // PDF_CODECS_KL_PREDICTOR_H_
