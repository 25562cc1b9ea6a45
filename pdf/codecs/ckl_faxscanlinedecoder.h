// The scanline decoder of CCITTFaxDecode images (ISO 32000 7.4.6): Group 3
// one- and two-dimensional and Group 4 data, one 1-bit row at a time.
#ifndef PDF_CODECS_CKL_FAXSCANLINEDECODER_H_
#define PDF_CODECS_CKL_FAXSCANLINEDECODER_H_

#include <memory>

#include "base/kl_memory.h"
#include "base/kl_types.h"
#include "pdf/codecs/ckl_scanlinereader.h"

class CKL_FaxScanlineDecoder : public CKL_ScanlineReader {
 public:
  // Returns an owned decoder over src (borrowed: must outlive the decoder),
  // with the CCITTFaxDecode parameters. The image is Columns wide (width when
  // Columns is 0) and Rows high (height when Rows is 0); rows are padded to a
  // multiple of 4 bytes and hold 1 = white unless BlackIs1. With EndOfBlock
  // the rows end at an end-of-block code: two end-of-line codes in a row
  // (Group 4's EOFB, the first two of Group 3's RTC), whatever follows.
  // Null when the size is not positive or its buffers cannot be allocated.
  static std::unique_ptr<CKL_FaxScanlineDecoder> Create(const KL_BYTE* src, KL_UINT32 src_size,
                                                        KL_INT32 width, KL_INT32 height, KL_INT32 K,
                                                        KL_BOOL EndOfLine, KL_BOOL EncodedByteAlign,
                                                        KL_BOOL BlackIs1, KL_INT32 Columns,
                                                        KL_INT32 Rows, KL_BOOL EndOfBlock = 1);

  ~CKL_FaxScanlineDecoder() override;

  // (bit position + 7) / 8.
  KL_INT32 SourceBytesUsed() override;

 protected:
  bool Restart() override;
  const KL_BYTE* DecodeNextLine() override;
  void OnOutputSize(KL_INT32 width, KL_INT32 height) override;

 private:
  CKL_FaxScanlineDecoder() = default;

  KL_INT32 K_ = 0;
  bool end_of_line_ = false;
  bool byte_align_ = false;  // switched off for good at the first misaligned line
  bool black_is_1_ = false;
  bool end_of_block_ = true;
  bool eol_after_row_ = false;  // the previous row's trailing EOL was skipped
  bool ended_ = false;          // an end of block was met
  const KL_BYTE* src_ = nullptr;
  KL_INT32 src_bits_ = 0;
  KL_INT32 bitpos_ = 0;
  std::unique_ptr<KL_BYTE, KL_FreeDeleter> line_;
  std::unique_ptr<KL_BYTE, KL_FreeDeleter> ref_line_;
};

#endif  // PDF_CODECS_CKL_FAXSCANLINEDECODER_H_
