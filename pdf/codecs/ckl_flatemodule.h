// The flate member of the codec module set: FlateDecode and LZWDecode data
// with their predictors for the PDF layer, as scanline decoders for images,
// as whole-buffer decoding and as whole-buffer flate encoding.
#ifndef PDF_CODECS_CKL_FLATEMODULE_H_
#define PDF_CODECS_CKL_FLATEMODULE_H_

#include <memory>

#include "base/kl_memory.h"
#include "base/kl_types.h"

class CKL_ScanlineReader;

class CKL_FlateModule : public CKL_Object {
 public:
  virtual ~CKL_FlateModule();

  // Returns an owned decoder (a CKL_FlateScanlineDecoder) over src, which is
  // borrowed and must outlive it, for a FlateDecode image of width x height
  // pixels of components x bits_per_component bits; Predictor, Colors,
  // BitsPerComponent and Columns are the stream's decode parameters. Null
  // when the image size is not positive or too large, the predictor
  // parameters give no row, or memory runs out.
  virtual std::unique_ptr<CKL_ScanlineReader> CreateDecoder(
      const KL_BYTE* src, KL_UINT32 src_size, KL_INT32 width, KL_INT32 height, KL_INT32 components,
      KL_INT32 bits_per_component, KL_INT32 Predictor, KL_INT32 Colors, KL_INT32 BitsPerComponent,
      KL_INT32 Columns);

  // Decodes src whole: LZWDecode data when lzw is set (EarlyChange non-zero
  // widens codes one code early), else FlateDecode data; then undoes the
  // predictor that Predictor names with Colors, BitsPerComponent and
  // Columns. estimated_size (0 = none) sizes the first flate buffer.
  // Returns the source bytes consumed; *dest is an owned block of *dest_size
  // bytes, release with KL_Free. Damaged flate data yields what was decoded
  // before the damage; output stops at KL_MAX_DECODED_SIZE bytes. -1, with
  // *dest null and *dest_size 0, when LZW data is bad or empty, the
  // predictor parameters are refused (see KL_PredictorRowSize), or memory
  // runs out.
  virtual KL_INT32 FlateOrLZWDecode(KL_BOOL lzw, const KL_BYTE* src, KL_UINT32 src_size,
                                    KL_INT32 EarlyChange, KL_INT32 Predictor, KL_INT32 Colors,
                                    KL_INT32 BitsPerComponent, KL_INT32 Columns,
                                    KL_UINT32 estimated_size, KL_BYTE** dest, KL_UINT32* dest_size);

  // Compresses src as zlib data (RFC 1950) at the default level. On success
  // *dest is an owned block of *dest_size bytes; release with KL_Free. False,
  // with *dest null, when the input is too large for one block or memory
  // runs out.
  virtual KL_BOOL Encode(const KL_BYTE* src, KL_UINT32 src_size, KL_BYTE** dest,
                         KL_UINT32* dest_size);
};

#endif  // PDF_CODECS_CKL_FLATEMODULE_H_
