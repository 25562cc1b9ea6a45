#include "pdf/codecs/ckl_faxscanlinedecoder.h"

#include <algorithm>
#include <cstring>

#include "pdf/codecs/kl_fax.h"

namespace faxscanline_detail {

// Positions are 32-bit bit counts: data past what they can address is not
// read. A multiple of 8, so byte alignment never points past the data.
constexpr KL_INT64 kMaxSourceBits = 0x7FFFFFF8;

}  // namespace faxscanline_detail

std::unique_ptr<CKL_FaxScanlineDecoder> CKL_FaxScanlineDecoder::Create(
    const KL_BYTE* src, KL_UINT32 src_size, KL_INT32 width, KL_INT32 height, KL_INT32 K,
    KL_BOOL EndOfLine, KL_BOOL EncodedByteAlign, KL_BOOL BlackIs1, KL_INT32 Columns, KL_INT32 Rows,
    KL_BOOL EndOfBlock) {
  const KL_INT32 columns = Columns ? Columns : width;
  const KL_INT32 rows = Rows ? Rows : height;
  if (columns <= 0 || rows <= 0) return nullptr;
  const KL_INT64 pitch = (static_cast<KL_INT64>(columns) + 31) / 32 * 4;
  if (pitch > KL_MAX_ALLOC_SIZE) return nullptr;

  std::unique_ptr<CKL_FaxScanlineDecoder> decoder(new CKL_FaxScanlineDecoder);
  if (!decoder) return nullptr;
  decoder->orig_width_ = decoder->output_width_ = columns;
  decoder->orig_height_ = decoder->output_height_ = rows;
  decoder->components_ = 1;
  decoder->bits_per_component_ = 1;
  decoder->pitch_ = static_cast<KL_INT32>(pitch);
  decoder->K_ = K;
  decoder->end_of_line_ = EndOfLine != 0;
  decoder->byte_align_ = EncodedByteAlign != 0;
  decoder->black_is_1_ = BlackIs1 != 0;
  decoder->end_of_block_ = EndOfBlock != 0;
  decoder->src_ = src;
  decoder->src_bits_ = static_cast<KL_INT32>(
      std::min(static_cast<KL_INT64>(src ? src_size : 0) * 8, faxscanline_detail::kMaxSourceBits));
  decoder->line_.reset(static_cast<KL_BYTE*>(KL_Alloc(static_cast<size_t>(pitch))));
  decoder->ref_line_.reset(static_cast<KL_BYTE*>(KL_Alloc(static_cast<size_t>(pitch))));
  if (!decoder->line_ || !decoder->ref_line_) return nullptr;
  decoder->Restart();
  return decoder;
}

CKL_FaxScanlineDecoder::~CKL_FaxScanlineDecoder() = default;

KL_INT32 CKL_FaxScanlineDecoder::SourceBytesUsed() {
  return static_cast<KL_INT32>((static_cast<KL_INT64>(bitpos_) + 7) / 8);
}

bool CKL_FaxScanlineDecoder::Restart() {
  std::memset(ref_line_.get(), 0xFF, pitch_);
  bitpos_ = 0;
  eol_after_row_ = ended_ = false;
  return true;
}

const KL_BYTE* CKL_FaxScanlineDecoder::DecodeNextLine() {
  // What follows an end of block is not part of the image, though the
  // image's height may leave room for it.
  if (ended_) return nullptr;
  if (end_of_block_ && KL_FaxAtEndOfBlock(src_, src_bits_, bitpos_, K_, eol_after_row_)) {
    ended_ = true;
    return nullptr;
  }
  eol_after_row_ = false;
  // A leading EOL is consumed whatever EndOfLine says.
  KL_FaxSkipEOL(src_, src_bits_, bitpos_);
  if (bitpos_ >= src_bits_) return nullptr;

  KL_BYTE* line = line_.get();
  std::memset(line, 0xFF, pitch_);
  // A line cut short by the end of the data is returned as far as it was
  // decoded, the rest white, so the line functions' results are not needed.
  bool two_dimensional = K_ < 0;
  if (K_ > 0) {
    two_dimensional = !((src_[bitpos_ >> 3] >> (7 - (bitpos_ & 7))) & 1);
    ++bitpos_;
  }
  if (two_dimensional)
    KL_FaxDecode2DLine(src_, src_bits_, bitpos_, line, ref_line_.get(), output_width_);
  else
    KL_FaxDecode1DLine(src_, src_bits_, bitpos_, line, output_width_);

  if (K_ != 0) std::memcpy(ref_line_.get(), line, pitch_);
  if (end_of_line_) {
    const KL_INT32 row_end = bitpos_;
    KL_FaxSkipEOL(src_, src_bits_, bitpos_);
    eol_after_row_ = bitpos_ != row_end && bitpos_ < src_bits_;
  }
  if (byte_align_ && (bitpos_ & 7)) {
    // Data that claims byte alignment but has 1 bits in the padding is not
    // aligned after all: stop aligning rather than drop coded bits.
    KL_BYTE padding = src_[bitpos_ >> 3] & (0xFF >> (bitpos_ & 7));
    if (padding)
      byte_align_ = false;
    else
      bitpos_ = KL_FaxAlignedLineStart(src_, src_bits_, bitpos_);
  }
  if (black_is_1_) {
    for (KL_INT32 i = 0; i < pitch_; ++i) line[i] = static_cast<KL_BYTE>(~line[i]);
  }
  return line;
}

void CKL_FaxScanlineDecoder::OnOutputSize(KL_INT32, KL_INT32) {}
