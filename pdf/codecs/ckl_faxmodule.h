// The CCITT fax member of the codec module set: scanline decoders for
// CCITTFaxDecode images and a Group 4 encoder for 1-bit rows.
#ifndef PDF_CODECS_CKL_FAXMODULE_H_
#define PDF_CODECS_CKL_FAXMODULE_H_

#include <memory>

#include "base/kl_memory.h"
#include "base/kl_types.h"

class CKL_ScanlineReader;

class CKL_FaxModule : public CKL_Object {
 public:
  virtual ~CKL_FaxModule();

  // Returns an owned decoder (a CKL_FaxScanlineDecoder) over src, which is
  // borrowed and must outlive it, with the CCITTFaxDecode parameters of
  // ISO 32000 Table 11. The caller validates the numbers (the PDF layer
  // refuses Columns outside 1-65535 and Rows outside 0-65535, then passes
  // the image's own height as Rows where it has one). With EndOfBlock, the
  // rows end at an end-of-block code (two end-of-line codes in a row).
  // Null when the resulting size is not positive or memory runs out.
  virtual std::unique_ptr<CKL_ScanlineReader> CreateDecoder(const KL_BYTE* src, KL_UINT32 src_size,
                                                            KL_INT32 width, KL_INT32 height,
                                                            KL_INT32 K, KL_BOOL EndOfLine,
                                                            KL_BOOL EncodedByteAlign,
                                                            KL_BOOL BlackIs1, KL_INT32 Columns,
                                                            KL_INT32 Rows, KL_BOOL EndOfBlock = 1);

  // Codes height rows of width pixels (1 bit each, most significant first,
  // 1 = white; row r at src + r x pitch) as Group 4 (T.6) data without an
  // end-of-facsimile-block code. On success *dest is an owned buffer of
  // *dest_size bytes; release with KL_Free. False (and *dest null) when the
  // size is not positive, pitch is below (width + 7) / 8, or memory runs out.
  virtual KL_BOOL Encode(const KL_BYTE* src, KL_INT32 width, KL_INT32 height, KL_INT32 pitch,
                         KL_BYTE** dest, KL_UINT32* dest_size);
};

#endif  // PDF_CODECS_CKL_FAXMODULE_H_
