#include "pdf/graphics/ckl_imagestretcher.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_dibsource.h"
#include "pdf/graphics/ikl_scanlinecomposer.h"

namespace imagestretcher_detail {

// Sources of this many pixels and more are stretched progressively.
constexpr KL_INT64 kProgressivePixels = 1000000;

}  // namespace imagestretcher_detail

KL_INT32 KL_GetStretchedFormat(const CKL_DIBSource* src) {
  const KL_INT32 format = src->GetFormat();
  const bool palette = src->GetPalette() != nullptr;
  switch (format) {
    case KL_DIB_1bppRgb:
      return KL_DIB_8bppRgb;
    case KL_DIB_8bppRgb:
      return palette ? KL_DIB_Rgb : KL_DIB_8bppRgb;
    case KL_DIB_1bppMask:
      return KL_DIB_8bppMask;
    case KL_DIB_8bppRgba:
      return palette ? KL_DIB_Rgba : format;
    case KL_DIB_1bppCmyk:
      return KL_DIB_8bppCmyk;
    case KL_DIB_8bppCmyk:
      return palette ? KL_DIB_Cmyk : format;
    case KL_DIB_8bppCmyka:
      return palette ? KL_DIB_Cmyka : format;
    default:
      return format;
  }
}

CKL_ImageStretcher::CKL_ImageStretcher() = default;

CKL_ImageStretcher::~CKL_ImageStretcher() = default;

bool CKL_ImageStretcher::Start(IKL_ScanlineComposer* receiver, const CKL_DIBSource* src,
                               KL_INT32 dest_width, KL_INT32 dest_height, const KL_RECT& clip,
                               KL_INT32 flags) {
  if (!receiver || !src || clip.right <= clip.left || clip.bottom <= clip.top) return false;
  receiver_ = receiver;
  source_ = src;
  dest_width_ = dest_width;
  dest_height_ = dest_height;
  clip_rect_ = clip;
  flags_ = flags;
  dest_format_ = KL_GetStretchedFormat(src);
  dest_bpp_ = dest_format_ & 0xFF;
  // A 1-bit source with a palette becomes 8-bit levels between its two
  // entries.
  std::array<KL_UINT32, 256> palette{};
  const KL_UINT32* info_palette = nullptr;
  if (src->GetBPP() == 1 && src->GetPalette()) {
    const KL_UINT32 c0 = src->GetPalette()[0], c1 = src->GetPalette()[1];
    for (KL_INT32 i = 0; i < 256; ++i) {
      KL_UINT32 entry = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        const KL_INT32 b0 = (c0 >> shift) & 0xFF, b1 = (c1 >> shift) & 0xFF;
        entry |= static_cast<KL_UINT32>(b0 + i * (b1 - b0) / 255) << shift;
      }
      palette[i] = entry;
    }
    info_palette = palette.data();
  }
  if (!receiver->SetInfo(clip.right - clip.left, clip.bottom - clip.top, dest_format_,
                         info_palette)) {
    return false;
  }
  if (flags & KL_STRETCH_QUICK) return StartQuickStretch();
  stretch_engine_.reset(
      new CKL_StretchEngine(receiver, dest_format_, dest_width, dest_height, clip, src, flags));
  if (!stretch_engine_ || !stretch_engine_->StartStretchHorz()) {
    stretch_engine_.reset();
    return false;
  }
  if (KL_INT64{src->GetWidth()} * src->GetHeight() >= imagestretcher_detail::kProgressivePixels)
    return true;
  stretch_engine_->Continue(nullptr);
  return false;
}

bool CKL_ImageStretcher::Continue(IKL_PauseCheck* pause) {
  if (flags_ & KL_STRETCH_QUICK) return ContinueQuickStretch(pause);
  return stretch_engine_ && stretch_engine_->Continue(pause);
}

bool CKL_ImageStretcher::StartQuickStretch() {
  if (dest_width_ < 0) {
    flip_x_ = true;
    dest_width_ = -dest_width_;
  }
  if (dest_height_ < 0) {
    flip_y_ = true;
    dest_height_ = -dest_height_;
  }
  const KL_INT64 clip_width = KL_INT64{clip_rect_.right} - clip_rect_.left;
  const KL_INT64 size = (clip_width * dest_bpp_ + 31) / 32 * 4;
  // Down-sampled rows take up to four bytes a pixel whatever the format
  // says, so the row holds that many.
  const KL_INT64 row_size = std::max(size, clip_width * 4);
  if (row_size > 0x7fffffff) return false;
  scanline_.reset(static_cast<KL_BYTE*>(KL_AllocArray(row_size, 1, KL_MEM_NONLEAVE)));
  if (!scanline_) return false;
  // A source that writes nothing (a zero destination width) delivers zeros.
  std::memset(scanline_.get(), 0, static_cast<size_t>(row_size));
  if (source_->GetAlphaMask()) {
    mask_scanline_.reset(
        static_cast<KL_BYTE*>(KL_AllocArray((clip_width + 3) / 4 * 4, 1, KL_MEM_NONLEAVE)));
    if (!mask_scanline_) return false;
  }
  if (KL_INT64{source_->GetWidth()} * source_->GetHeight() >=
      imagestretcher_detail::kProgressivePixels) {
    return true;
  }
  ContinueQuickStretch(nullptr);
  return false;
}

bool CKL_ImageStretcher::ContinueQuickStretch(IKL_PauseCheck* pause) {
  if (!scanline_ || dest_height_ == 0) return false;
  const KL_INT32 clip_height = clip_rect_.bottom - clip_rect_.top;
  const KL_INT32 clip_width = clip_rect_.right - clip_rect_.left;
  const KL_INT64 src_height = source_->GetHeight();
  for (; line_index_ < clip_height; ++line_index_) {
    KL_INT32 line = line_index_;
    KL_INT64 src_y;
    if (flip_y_) {
      line = clip_height - line_index_ - 1;
      src_y = (KL_INT64{dest_height_} - clip_rect_.top - line - 1) * src_height / dest_height_;
    } else {
      src_y = src_height * (KL_INT64{line} + clip_rect_.top) / dest_height_;
    }
    src_y = std::clamp<KL_INT64>(src_y, 0, src_height - 1);
    if (source_->SkipToScanline(static_cast<KL_INT32>(src_y), pause)) return true;
    source_->DownSampleScanline(static_cast<KL_INT32>(src_y), scanline_.get(), dest_bpp_,
                                dest_width_, flip_x_, clip_rect_.left, clip_width);
    const KL_BYTE* alpha = nullptr;
    if (mask_scanline_) {
      source_->GetAlphaMask()->DownSampleScanline(static_cast<KL_INT32>(src_y),
                                                  mask_scanline_.get(), 8, dest_width_, flip_x_,
                                                  clip_rect_.left, clip_width);
      alpha = mask_scanline_.get();
    }
    receiver_->ComposeScanline(line, scanline_.get(), alpha);
  }
  return false;
}
