#include "pdf/document/cpdf_faxfilter.h"

#include <cstring>

#include "pdf/codecs/kl_fax.h"
#include "pdf/document/pdf_decodefilterchain.h"

namespace faxfilter_detail {

// Bits of look-ahead a line needs before it is decoded from a piece.
constexpr KL_INT32 kLookAheadBits = 256;
// Kept input beyond this many bytes could not be addressed by 32-bit bit
// positions; a line that never completes ends the data there.
constexpr KL_INT32 kMaxInputBytes = 0x0FFFFFFF;

}  // namespace faxfilter_detail

CPDF_FaxFilter::~CPDF_FaxFilter() = default;

std::unique_ptr<CPDF_FaxFilter> CPDF_FaxFilter::Create(KL_INT32 K, bool EndOfLine,
                                                       bool EncodedByteAlign, bool BlackIs1,
                                                       KL_INT32 Columns, KL_INT32 Rows,
                                                       bool EndOfBlock) {
  if (!PDF_FaxParamsAcceptable(Columns, Rows)) return nullptr;
  std::unique_ptr<CPDF_FaxFilter> filter(new CPDF_FaxFilter);
  if (!filter) return nullptr;
  filter->K_ = K;
  filter->end_of_line_ = EndOfLine;
  filter->byte_align_ = EncodedByteAlign;
  filter->black_is_1_ = BlackIs1;
  filter->end_of_block_ = EndOfBlock;
  filter->columns_ = Columns;
  filter->rows_ = Rows;
  filter->row_size_ = (static_cast<KL_UINT32>(Columns) + 7) / 8;
  filter->current_row_.reset(static_cast<KL_BYTE*>(KL_Alloc(filter->row_size_)));
  filter->reference_row_.reset(static_cast<KL_BYTE*>(KL_Alloc(filter->row_size_)));
  if (!filter->current_row_ || !filter->reference_row_) return nullptr;
  std::memset(filter->current_row_.get(), 0xFF, filter->row_size_);
  std::memset(filter->reference_row_.get(), 0xFF, filter->row_size_);
  return filter;
}

bool CPDF_FaxFilter::DecodeLine(const KL_BYTE* src, KL_INT32 size_bits, bool at_end) {
  KL_BYTE* row = current_row_.get();
  std::memset(row, 0xFF, row_size_);
  KL_INT32 pos = bit_pos_;
  KL_FaxSkipEOL(src, size_bits, pos);
  if (at_end && pos >= size_bits) return false;
  bool complete;
  if (K_ < 0) {
    complete = KL_FaxDecode2DLine(src, size_bits, pos, row, reference_row_.get(), columns_);
  } else if (K_ > 0) {
    complete = pos < size_bits;
    if (complete) {
      const bool one_dimensional = src[pos / 8] & (0x80 >> (pos % 8));
      ++pos;
      complete = one_dimensional
                     ? KL_FaxDecode1DLine(src, size_bits, pos, row, columns_)
                     : KL_FaxDecode2DLine(src, size_bits, pos, row, reference_row_.get(), columns_);
    }
  } else {
    complete = KL_FaxDecode1DLine(src, size_bits, pos, row, columns_);
  }
  // At the end of the source a cut line is given as far as it was decoded.
  // An EOL taken from a cut code may end past the data; more may come.
  if ((!complete || pos > size_bits) && !at_end) return false;
  if (pos <= bit_pos_) return false;
  eol_after_row_ = false;
  if (end_of_line_) {
    const KL_INT32 row_end = pos;
    KL_INT32 eol_pos = pos;
    if (KL_FaxSkipEOL(src, size_bits, eol_pos)) pos = eol_pos;
    // Counted also when it ends where the data at hand ends: the rest of
    // the data may come in the next piece.
    eol_after_row_ = pos != row_end;
  }
  if (byte_align_) pos = KL_FaxAlignedLineStart(src, size_bits, pos);
  bit_pos_ = pos < size_bits ? pos : size_bits;
  return true;
}

void CPDF_FaxFilter::DecodeLines(CKL_BinaryBuf& out, bool at_end) {
  using namespace faxfilter_detail;
  const KL_BYTE* src = input_.GetBuffer();
  const KL_INT32 size_bits = input_.GetSize() * 8;
  // A line tried again with each small piece would have what it has
  // already scanned (fill, say, which can run to the end of the data)
  // scanned anew each time: it waits until the data it was tried on has
  // doubled, which keeps the work linear in the input.
  if (!at_end && size_bits < retry_at_bits_) return;
  retry_at_bits_ = 0;
  while (at_end ? bit_pos_ < size_bits : size_bits - bit_pos_ >= kLookAheadBits) {
    // What follows an end of block is not part of the image.
    if (end_of_block_ && KL_FaxAtEndOfBlock(src, size_bits, bit_pos_, K_, eol_after_row_)) {
      ReportEOF(static_cast<KL_UINT32>(input_.GetSize() - (bit_pos_ + 7) / 8));
      return;
    }
    if (!DecodeLine(src, size_bits, at_end)) {
      if (!at_end) retry_at_bits_ = KL_INT64{size_bits} + (size_bits - bit_pos_);
      break;
    }
    if (K_ != 0) std::memcpy(reference_row_.get(), current_row_.get(), row_size_);
    if (black_is_1_) {
      for (KL_UINT32 i = 0; i < row_size_; ++i) current_row_.get()[i] ^= 0xFF;
    }
    if (!Output(out, current_row_.get(), row_size_)) return;
    if (rows_ && ++rows_decoded_ == rows_) {
      ReportEOF(static_cast<KL_UINT32>(input_.GetSize() - (bit_pos_ + 7) / 8));
      return;
    }
  }
  // Whole bytes behind the position are not needed again.
  const KL_INT32 dropped = bit_pos_ / 8;
  input_.Delete(0, dropped);
  bit_pos_ -= dropped * 8;
  if (retry_at_bits_) retry_at_bits_ -= KL_INT64{dropped} * 8;
}

void CPDF_FaxFilter::ProcessData(const KL_BYTE* src, KL_UINT32 size, CKL_BinaryBuf& out) {
  if (size > static_cast<KL_UINT32>(faxfilter_detail::kMaxInputBytes - input_.GetSize()) ||
      input_.AppendBlock(src, static_cast<int>(size)) == 0) {
    ReportEOF(0);
    return;
  }
  DecodeLines(out, false);
}

void CPDF_FaxFilter::Finish(CKL_BinaryBuf& out) { DecodeLines(out, true); }
