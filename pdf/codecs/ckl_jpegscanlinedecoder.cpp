#include "pdf/codecs/ckl_jpegscanlinedecoder.h"

#include <algorithm>
#include <cstring>

#include "pdf/codecs/kl_jpeg_imp.h"

namespace jpegscanline_detail {

KL_INT32 RowPitch(KL_INT64 width, KL_INT32 components) {
  return static_cast<KL_INT32>((width * components + 3) / 4 * 4);
}

KL_INT32 ScaledSize(KL_INT32 size, KL_INT32 factor) { return (size + factor - 1) / factor; }

}  // namespace jpegscanline_detail

void CKL_JpegScanlineDecoder::DecompressorDeleter::operator()(KL_JpegDecompressor* dec) const {
  KL_JpegDestroyDecompress(dec);
  KL_Free(dec);
}

std::unique_ptr<CKL_JpegScanlineDecoder> CKL_JpegScanlineDecoder::Create(
    const KL_BYTE* src, KL_UINT32 src_size, KL_INT32 width, KL_INT32 height, KL_INT32 components,
    KL_BOOL ColorTransform) {
  if (!src) return nullptr;
  std::unique_ptr<CKL_JpegScanlineDecoder> decoder(new CKL_JpegScanlineDecoder);
  if (!decoder) return nullptr;
  const KL_BYTE* start = src;
  KL_UINT32 size = src_size;
  KL_JpegFindSOI(&start, &size);
  decoder->src_ = start;
  decoder->src_size_ = size;
  decoder->skipped_ = static_cast<KL_UINT32>(start - src);
  decoder->color_transform_ = ColorTransform != 0;
  decoder->dec_.reset(KL_AllocN<KL_JpegDecompressor>(1));
  if (!decoder->dec_) return nullptr;
  // The source supplies the end-of-image marker a truncated stream lacks:
  // the data may be a stream's own buffer and is never written.
  KL_JpegInitDecompressor(decoder->dec_.get(), start, size, true);
  if (!decoder->InitDecode()) return nullptr;

  const jpeg_decompress_struct& cinfo = decoder->dec_->cinfo;
  if (cinfo.num_components < components || static_cast<KL_INT64>(cinfo.image_width) < width) {
    return nullptr;
  }
  decoder->orig_width_ = decoder->output_width_ = static_cast<KL_INT32>(cinfo.image_width);
  decoder->orig_height_ = decoder->output_height_ = static_cast<KL_INT32>(cinfo.image_height);
  decoder->components_ = cinfo.num_components;
  decoder->bits_per_component_ = 8;
  decoder->colors_transformed_ = 0;
  decoder->down_scale_ = 1;
  decoder->pitch_ = jpegscanline_detail::RowPitch(cinfo.image_width, cinfo.num_components);
  decoder->line_.reset(static_cast<KL_BYTE*>(KL_Alloc(decoder->pitch_, KL_MEM_NONLEAVE)));
  if (!decoder->line_) return nullptr;
  return decoder;
}

CKL_JpegScanlineDecoder::~CKL_JpegScanlineDecoder() = default;

bool CKL_JpegScanlineDecoder::InitDecode() {
  started_ = false;
  failed_ = false;
  KL_JpegDecompressor* dec = dec_.get();
  if (!KL_JpegCreateDecompress(dec)) return false;
  if (KL_JpegReadHeader(&dec->cinfo) != JPEG_HEADER_OK || !KL_JpegSizeWithinLimit(&dec->cinfo)) {
    KL_JpegDestroyDecompress(dec);
    return false;
  }
  if (dec->cinfo.saw_Adobe_marker) color_transform_ = true;
  // Without a colour transform three components are handed out as coded;
  // otherwise the library's default conversion stands (YCbCr to RGB, YCCK
  // to CMYK).
  if (dec->cinfo.num_components == 3 && !color_transform_) {
    dec->cinfo.out_color_space = dec->cinfo.jpeg_color_space;
  }
  return true;
}

bool CKL_JpegScanlineDecoder::Restart() {
  // The data does not change, so neither would the outcome of another try;
  // callers ask row by row, and retrying a large progressive image for
  // every row would read and buffer all of it each time.
  if (cannot_start_) return false;
  KL_JpegDecompressor* dec = dec_.get();
  if ((started_ || !dec->created) && !InitDecode()) {
    cannot_start_ = true;
    return false;
  }
  dec->cinfo.scale_num = 1;
  dec->cinfo.scale_denom = static_cast<unsigned int>(down_scale_);
  output_width_ = jpegscanline_detail::ScaledSize(orig_width_, down_scale_);
  output_height_ = jpegscanline_detail::ScaledSize(orig_height_, down_scale_);
  started_ = true;
  // The header was read again: its rows must still fit the line buffer.
  if (KL_JpegStartDecompress(&dec->cinfo) != 1 ||
      static_cast<KL_INT64>(dec->cinfo.output_width) * dec->cinfo.output_components > pitch_) {
    KL_JpegDestroyDecompress(dec);
    cannot_start_ = true;
    return false;
  }
  return true;
}

const KL_BYTE* CKL_JpegScanlineDecoder::DecodeNextLine() {
  if (!started_ || failed_ || !dec_->created) return nullptr;
  const int rows = KL_JpegReadScanline(&dec_->cinfo, line_.get());
  if (rows < 0) failed_ = true;
  return rows == 1 ? line_.get() : nullptr;
}

void CKL_JpegScanlineDecoder::OnOutputSize(KL_INT32 width, KL_INT32 height) {
  // A zero size asks for the smallest output.
  const KL_INT32 ratio =
      std::min(orig_width_ / std::max(width, 1), orig_height_ / std::max(height, 1));
  const KL_INT32 factor = ratio >= 8 ? 8 : ratio >= 4 ? 4 : ratio >= 2 ? 2 : 1;
  if (factor != down_scale_) {
    down_scale_ = factor;
    next_line_ = -1;
  }
  output_width_ = jpegscanline_detail::ScaledSize(orig_width_, factor);
  output_height_ = jpegscanline_detail::ScaledSize(orig_height_, factor);
  pitch_ = jpegscanline_detail::RowPitch(output_width_, components_);
}

KL_INT32 CKL_JpegScanlineDecoder::SourceBytesUsed() {
  return static_cast<KL_INT32>(std::min<KL_UINT64>(
      KL_UINT64{skipped_} + src_size_ - KL_JpegBytesLeft(dec_.get()), 0x7FFFFFFF));
}
