// The scanline decoder of FlateDecode images: inflates one row at a time and
// undoes the PNG or TIFF predictor of the decode parameters.
#ifndef PDF_CODECS_CKL_FLATESCANLINEDECODER_H_
#define PDF_CODECS_CKL_FLATESCANLINEDECODER_H_

#include <memory>

#include "base/kl_memory.h"
#include "base/kl_types.h"
#include "pdf/codecs/ckl_scanlinereader.h"
#include "pdf/codecs/kl_flate.h"
#include "pdf/codecs/kl_predictor.h"

class CKL_FlateScanlineDecoder : public CKL_ScanlineReader {
 public:
  // Returns an owned decoder over src (borrowed: must outlive the decoder)
  // for an image of width x height pixels of components x bits_per_component
  // bits, rows of ceil(width x components x bits_per_component / 8) bytes
  // without padding. Predictor, Colors, BitsPerComponent and Columns are the
  // FlateDecode parameters. Null when the image size is not positive or too
  // large, when a predictor is asked for with parameters that give no row
  // (see KL_PredictorRowSize; an empty row is refused too), or when memory
  // runs out.
  static std::unique_ptr<CKL_FlateScanlineDecoder> Create(
      const KL_BYTE* src, KL_UINT32 src_size, KL_INT32 width, KL_INT32 height, KL_INT32 components,
      KL_INT32 bits_per_component, KL_INT32 Predictor, KL_INT32 Colors, KL_INT32 BitsPerComponent,
      KL_INT32 Columns);

  ~CKL_FlateScanlineDecoder() override;

  // Input bytes the inflate stream has taken so far.
  KL_INT32 SourceBytesUsed() override;

 protected:
  // Starts inflating from the start of the source again; false only when
  // memory runs out.
  bool Restart() override;
  // Never null: at the end of the data, or after damage, the row buffer
  // keeps the bytes it last held.
  const KL_BYTE* DecodeNextLine() override;
  // The decoder always delivers full-size rows.
  void OnOutputSize(KL_INT32 width, KL_INT32 height) override;

 private:
  CKL_FlateScanlineDecoder() = default;

  // Inflates exactly size bytes (as far as the data goes) into buffer.
  void Inflate(KL_BYTE* buffer, KL_UINT32 size);
  // Decodes one predictor row into dest (row_size_ bytes).
  void DecodePredictorRow(KL_BYTE* dest);

  std::unique_ptr<KL_InflateStream, KL_InflateStreamDeleter> stream_;
  const KL_BYTE* src_ = nullptr;
  KL_UINT32 src_size_ = 0;
  std::unique_ptr<KL_BYTE, KL_FreeDeleter> line_;  // pitch_ bytes

  KL_PredictorKind predictor_ = KL_PredictorKind::kNone;
  KL_INT32 colors_ = 0;
  KL_INT32 predictor_bpc_ = 0;
  KL_INT32 columns_ = 0;
  KL_UINT32 row_size_ = 0;
  KL_UINT32 bytes_per_pixel_ = 0;                          // PNG left neighbour distance
  std::unique_ptr<KL_BYTE, KL_FreeDeleter> previous_row_;  // row_size_ bytes
  std::unique_ptr<KL_BYTE, KL_FreeDeleter> predict_row_;   // row_size_ bytes
  std::unique_ptr<KL_BYTE, KL_FreeDeleter> raw_row_;       // row_size_ + 1 bytes
  // Bytes at the end of predict_row_ not yet handed out.
  KL_UINT32 leftover_ = 0;
};

#endif  // PDF_CODECS_CKL_FLATESCANLINEDECODER_H_
