// Progressive CCITTFaxDecode (ITU-T T.4 one- and two-dimensional coding,
// T.6) through the fax codec's line decoders.
#ifndef PDF_DOCUMENT_CPDF_FAXFILTER_H_
#define PDF_DOCUMENT_CPDF_FAXFILTER_H_

#include <memory>

#include "base/ckl_binarybuf.h"
#include "pdf/document/cpdf_datafilter.h"

// Rows come out as ceil(Columns / 8) bytes, most significant bit first, 1 =
// white (1 = black with BlackIs1). A line is decoded only once 256 bits past
// it are at hand, so that no line is decoded from a piece cut in its middle;
// the rest is decoded at the end of the source. After Rows lines (when not
// 0) the data ends, and with EndOfBlock at an end-of-block code (two
// end-of-line codes in a row), as in the image decoder.
class CPDF_FaxFilter final : public CPDF_DataFilter {
 public:
  // Returns an owned filter; null when Columns or Rows is refused (see
  // PDF_FaxParamsAcceptable) or memory runs out.
  static std::unique_ptr<CPDF_FaxFilter> Create(KL_INT32 K, bool EndOfLine, bool EncodedByteAlign,
                                                bool BlackIs1, KL_INT32 Columns, KL_INT32 Rows,
                                                bool EndOfBlock = true);
  ~CPDF_FaxFilter() override;

 protected:
  void ProcessData(const KL_BYTE* src, KL_UINT32 size, CKL_BinaryBuf& out) override;
  void Finish(CKL_BinaryBuf& out) override;

 private:
  CPDF_FaxFilter() = default;

  // Decodes the lines the kept input holds; at_end decodes up to the end.
  void DecodeLines(CKL_BinaryBuf& out, bool at_end);
  // Decodes one line at bit_pos_; false (bit_pos_ unchanged) when the data
  // ran out first and more may come.
  bool DecodeLine(const KL_BYTE* src, KL_INT32 size_bits, bool at_end);

  KL_INT32 K_ = 0;
  bool end_of_line_ = false;
  bool byte_align_ = false;
  bool black_is_1_ = false;
  bool end_of_block_ = true;
  bool eol_after_row_ = false;  // the previous line's trailing EOL was skipped
  KL_INT32 rows_ = 0;
  KL_INT32 columns_ = 0;
  KL_UINT32 row_size_ = 0;
  KL_INT32 rows_decoded_ = 0;
  std::unique_ptr<KL_BYTE, KL_FreeDeleter> current_row_;
  std::unique_ptr<KL_BYTE, KL_FreeDeleter> reference_row_;
  CKL_BinaryBuf input_;   // source bytes not yet consumed
  KL_INT32 bit_pos_ = 0;  // in input_
  // After a line that could not be decoded for want of data, in bits of
  // input_: no line is tried again before the kept input reaches this size.
  KL_INT64 retry_at_bits_ = 0;
};

#endif  // PDF_DOCUMENT_CPDF_FAXFILTER_H_
