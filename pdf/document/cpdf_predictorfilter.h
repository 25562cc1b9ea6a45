// Progressive undoing of the FlateDecode and LZWDecode predictors
// (ISO 32000 7.4.4.4), row by row as the rows arrive.
#ifndef PDF_DOCUMENT_CPDF_PREDICTORFILTER_H_
#define PDF_DOCUMENT_CPDF_PREDICTORFILTER_H_

#include <memory>

#include "pdf/document/cpdf_datafilter.h"

// Predictor 2 to 9 undoes TIFF differences as the whole-buffer decoder undoes
// predictor 2 (each sample gets the sample one pixel to its left added modulo
// 2^BitsPerComponent), so that a plug-in reading a stream in blocks gets the
// samples the page draws; 10 and above undoes the PNG row filter each row's tag
// byte names (tags above 4 leave the row as it is). A partial row at the end
// of the data is dropped.
class CPDF_PredictorFilter final : public CPDF_DataFilter {
 public:
  // Returns an owned filter for Predictor (above 1) over rows of Columns
  // pixels of Colors x BitsPerComponent bits. Null when the parameters are
  // refused as the whole-buffer decoders refuse them (a negative factor, or
  // more than 0x7FFFFFF8 bits per row: KL_PredictorRowSize) or memory runs
  // out.
  static std::unique_ptr<CPDF_PredictorFilter> Create(KL_INT32 Predictor, KL_INT32 Colors,
                                                      KL_INT32 BitsPerComponent, KL_INT32 Columns);
  ~CPDF_PredictorFilter() override;

 protected:
  void ProcessData(const KL_BYTE* src, KL_UINT32 size, CKL_BinaryBuf& out) override;
  void Finish(CKL_BinaryBuf&) override {}

 private:
  CPDF_PredictorFilter() = default;

  // Decodes the full current row and appends it.
  bool EmitRow(CKL_BinaryBuf& out);

  KL_UINT32 bytes_per_pixel_ = 0;
  KL_INT32 bits_per_component_ = 0;
  KL_INT32 colors_ = 0;
  KL_UINT32 row_size_ = 0;  // including the PNG tag byte
  bool png_ = false;
  std::unique_ptr<KL_BYTE, KL_FreeDeleter> current_row_;
  std::unique_ptr<KL_BYTE, KL_FreeDeleter> previous_row_;  // PNG: the last output row
  KL_UINT32 fill_ = 0;
  KL_UINT32 row_count_ = 0;
};

#endif  // PDF_DOCUMENT_CPDF_PREDICTORFILTER_H_
