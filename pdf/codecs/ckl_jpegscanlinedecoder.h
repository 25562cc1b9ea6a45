// The scanline decoder of DCTDecode images (ISO 32000 7.4.8): a whole JPEG
// buffer decoded one row at a time, at full size or at 1/2, 1/4 or 1/8 of it.
#ifndef PDF_CODECS_CKL_JPEGSCANLINEDECODER_H_
#define PDF_CODECS_CKL_JPEGSCANLINEDECODER_H_

#include <memory>

#include "base/kl_memory.h"
#include "base/kl_types.h"
#include "pdf/codecs/ckl_scanlinereader.h"

struct KL_JpegDecompressor;

class CKL_JpegScanlineDecoder : public CKL_ScanlineReader {
 public:
  // Returns an owned decoder over src (borrowed: must outlive the decoder,
  // and is never written). Bytes before the first FF D8 pair are skipped; a
  // missing end-of-image marker is supplied. Rows hold 8-bit components as
  // the library outputs them: gray; RGB for YCbCr data when ColorTransform
  // is nonzero or the file has an Adobe marker, else the file's own three
  // components; CMYK as stored (Adobe files keep their inverted values).
  // Null when the header cannot be read, the image has fewer components
  // than `components` or is narrower than `width`, or memory runs out.
  static std::unique_ptr<CKL_JpegScanlineDecoder> Create(const KL_BYTE* src, KL_UINT32 src_size,
                                                         KL_INT32 width, KL_INT32 height,
                                                         KL_INT32 components,
                                                         KL_BOOL ColorTransform);

  ~CKL_JpegScanlineDecoder() override;

  // Bytes of src consumed so far, counted from its start.
  KL_INT32 SourceBytesUsed() override;

 protected:
  // Starts decompression at the current down-scale factor, reading the
  // header again when a decompression ran before. Once starting has failed
  // (damaged data), every later call fails at once.
  bool Restart() override;
  // Null at the end of the image and after a library error (until Restart).
  const KL_BYTE* DecodeNextLine() override;
  // Picks the factor (1, 2, 4 or 8) that comes closest to the requested size
  // without going below it.
  void OnOutputSize(KL_INT32 width, KL_INT32 height) override;

 private:
  struct DecompressorDeleter {
    void operator()(KL_JpegDecompressor* dec) const;
  };

  CKL_JpegScanlineDecoder() = default;

  // Creates the decompressor over the data and reads the header; false on
  // any failure (the decompressor is then destroyed).
  bool InitDecode();

  const KL_BYTE* src_ = nullptr;  // after the bytes skipped before FF D8
  KL_UINT32 src_size_ = 0;
  KL_UINT32 skipped_ = 0;  // bytes before src_
  std::unique_ptr<KL_JpegDecompressor, DecompressorDeleter> dec_;
  std::unique_ptr<KL_BYTE, KL_FreeDeleter> line_;
  bool color_transform_ = false;
  bool started_ = false;  // a decompression was started since the header read
  bool failed_ = false;   // the library failed while reading rows
  bool cannot_start_ = false;
};

#endif  // PDF_CODECS_CKL_JPEGSCANLINEDECODER_H_
