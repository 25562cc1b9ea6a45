#include "pdf/codecs/ckl_imagefiledecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/ikl_pausecheck.h"
#include "base/kl_stream.h"
#include "pdf/codecs/ckl_bmpmodule.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/codecs/ckl_gifmodule.h"
#include "pdf/codecs/ckl_jpegmodule.h"
#include "pdf/codecs/ckl_pngmodule.h"
#include "pdf/codecs/ckl_tiffmodule.h"
#include "pdf/graphics/ckl_bitmap.h"

namespace image_file_decoder {

constexpr KL_UINT32 kBlockSize = 4096;

KL_UINT32 RoundUp4(KL_UINT64 n) { return static_cast<KL_UINT32>((n + 3) / 4 * 4); }

}  // namespace image_file_decoder

CKL_ImageFileDecoder* CKL_CodecModules::NewImageFileDecoder() {
  return new CKL_ImageFileDecoder(this);
}

CKL_ImageFileDecoder::CKL_ImageFileDecoder(CKL_CodecModules* modules) : modules_(modules) {}

CKL_ImageFileDecoder::~CKL_ImageFileDecoder() { FinishContexts(); }

void CKL_ImageFileDecoder::FinishContexts() {
  if (bmp_context_ && modules_ && modules_->GetBmpModule())
    modules_->GetBmpModule()->Finish(bmp_context_);
  bmp_context_ = nullptr;
  if (jpeg_context_ && modules_ && modules_->GetJpegModule())
    modules_->GetJpegModule()->Finish(jpeg_context_);
  jpeg_context_ = nullptr;
  if (png_context_ && modules_ && modules_->GetPngModule())
    modules_->GetPngModule()->Finish(png_context_);
  png_context_ = nullptr;
  if (tiff_context_ && modules_ && modules_->GetTiffModule())
    modules_->GetTiffModule()->DestroyDecoder(tiff_context_);
  tiff_context_ = nullptr;
  if (gif_context_ && modules_ && modules_->GetGifModule())
    modules_->GetGifModule()->Finish(gif_context_);
  gif_context_ = nullptr;
}

KL_UINT32 CKL_ImageFileDecoder::AvailInput(const KL_BYTE** avail) {
  if (feed_type_ == kTypeJpeg)
    return modules_->GetJpegModule()->GetAvailInput(jpeg_context_, avail);
  if (feed_type_ == kTypeGif) return modules_->GetGifModule()->GetAvailInput(gif_context_, avail);
  return modules_->GetBmpModule()->GetAvailInput(bmp_context_, avail);
}

void CKL_ImageFileDecoder::Input(const KL_BYTE* data, KL_UINT32 size) {
  if (feed_type_ == kTypeJpeg)
    modules_->GetJpegModule()->Input(jpeg_context_, data, size);
  else if (feed_type_ == kTypeGif)
    modules_->GetGifModule()->Input(gif_context_, data, size);
  else
    modules_->GetBmpModule()->Input(bmp_context_, data, size);
}

KL_INT32 CKL_ImageFileDecoder::ReadImageInfo(IKL_FileRead* file, KL_INT32 type,
                                             CKL_ImageAttributes* attrs) {
  if (status_ >= kHeaderRead && status_ <= kDecoding) return kError;
  if (!file) {
    file_ = nullptr;
    status_ = kBadParameters;
    return status_;
  }
  file_ = file;
  read_offset_ = 0;
  src_size_ = 0;
  components_ = bits_per_component_ = 0;
  rows_.clip = KL_RECT();
  rows_.start_x = rows_.start_y = rows_.dest_width = rows_.dest_height = 0;
  if (type != kTypeUnknown && TryType(type, attrs)) {
    type_ = type;
    status_ = kHeaderRead;
    return status_;
  }
  for (KL_INT32 t = kTypeBmp; t <= kTypeTiff; ++t) {
    if (TryType(t, attrs)) {
      type_ = t;
      status_ = kHeaderRead;
      return status_;
    }
  }
  file_ = nullptr;
  status_ = kNotReadable;
  return status_;
}

bool CKL_ImageFileDecoder::TryType(KL_INT32 type, CKL_ImageAttributes* attrs) {
  const KL_FILESIZE size = file_->GetSize();
  if (size <= 0) return false;
  read_offset_ = 0;
  const KL_UINT32 first =
      static_cast<KL_UINT32>(std::min<KL_FILESIZE>(size, image_file_decoder::kBlockSize));
  auto* buf = static_cast<KL_BYTE*>(KL_Alloc(first));
  if (!buf) return false;
  std::memset(buf, 0, first);
  src_buf_.reset(buf);
  src_size_ = first;
  feed_type_ = type;
  switch (type) {
    case kTypeBmp:
      return ReadBmpHeader(attrs);
    case kTypeJpeg:
      return ReadJpegHeader(attrs);
    case kTypePng:
      return ReadPngHeader(attrs);
    case kTypeTiff:
      return ReadTiffHeader(attrs);
    case kTypeGif:
      return ReadGifHeader(attrs);
    default:
      return false;  // The other formats are not decoded yet.
  }
}

bool CKL_ImageFileDecoder::ReadBmpHeader(CKL_ImageAttributes* attrs) {
  CKL_BmpModule* module = modules_ ? modules_->GetBmpModule() : nullptr;
  if (!module) return false;
  FinishContexts();
  module->input_wanted_callback = BmpInputWanted;
  module->row_callback = BmpRow;
  bmp_context_ = module->Start(this);
  if (!bmp_context_) return false;
  if (!file_->ReadBlock(src_buf_.get(), 0, src_size_)) return false;
  read_offset_ = src_size_;
  module->Input(bmp_context_, src_buf_.get(), src_size_);
  const KL_UINT32* entries = nullptr;
  KL_INT32 palette_count = 0;
  KL_INT32 answer;
  while ((answer = module->ReadHeader(bmp_context_, &src_width_, &src_height_, &top_down_,
                                      &components_, &palette_count, &entries, attrs)) == 2) {
    if (FeedInput() != 0) break;
  }
  if (answer != 1) {
    FinishContexts();
    return false;
  }
  bits_per_component_ = 8;
  rows_.clip = {0, 0, src_width_, src_height_};
  palette_.reset();
  rows_.palette = nullptr;
  rows_.palette_count = 0;
  if (entries && palette_count > 0) {
    KL_UINT32* copy = KL_AllocN<KL_UINT32>(static_cast<size_t>(palette_count));
    if (!copy) return false;
    std::copy(entries, entries + palette_count, copy);
    palette_.reset(copy);
    rows_.palette = copy;
    rows_.palette_count = palette_count;
  }
  return true;
}

bool CKL_ImageFileDecoder::ReadJpegHeader(CKL_ImageAttributes* attrs) {
  CKL_JpegModule* module = modules_ ? modules_->GetJpegModule() : nullptr;
  if (!module) return false;
  FinishContexts();
  jpeg_context_ = module->Start();
  if (!jpeg_context_) return false;
  if (!file_->ReadBlock(src_buf_.get(), 0, src_size_)) return false;
  read_offset_ = src_size_;
  module->Input(jpeg_context_, src_buf_.get(), src_size_);
  KL_INT32 answer;
  while ((answer = module->ReadHeader(jpeg_context_, &src_width_, &src_height_, &components_,
                                      attrs)) == 2) {
    if (FeedInput() != 0) break;
  }
  if (answer != 0) {
    FinishContexts();
    return false;
  }
  bits_per_component_ = 8;
  rows_.clip = {0, 0, src_width_, src_height_};
  return true;
}

bool CKL_ImageFileDecoder::ReadPngHeader(CKL_ImageAttributes* attrs) {
  CKL_PngModule* module = modules_ ? modules_->GetPngModule() : nullptr;
  if (!module) return false;
  FinishContexts();
  module->header_callback = PngHeader;
  module->row_buffer_callback = PngRowBuffer;
  module->row_done_callback = PngRowDone;
  png_context_ = module->Start(this);
  if (!png_context_) return false;
  pass_count_ = 0;
  KL_UINT32 count = 0;
  if (ReadPngBlock(&count) != 0) return false;
  while (module->Input(png_context_, src_buf_.get(), count, attrs)) {
    if (ReadPngBlock(&count) != 0) break;  // the whole file gave no header
  }
  FinishContexts();
  return pass_count_ != 0;
}

KL_INT32 CKL_ImageFileDecoder::ReadPngBlock(KL_UINT32* count) {
  const KL_UINT64 size = static_cast<KL_UINT64>(std::max<KL_FILESIZE>(file_->GetSize(), 0));
  if (read_offset_ >= size) return kNoMoreData;
  *count = static_cast<KL_UINT32>(
      std::min<KL_UINT64>(size - read_offset_, image_file_decoder::kBlockSize));
  if (src_size_ < *count) {
    auto* buf = static_cast<KL_BYTE*>(KL_Alloc(*count));
    if (!buf) return kNoMemory;
    std::memset(buf, 0, *count);
    src_buf_.reset(buf);
    src_size_ = *count;
  }
  if (!file_->ReadBlock(src_buf_.get(), static_cast<KL_FILESIZE>(read_offset_), *count))
    return kReadFailed;
  read_offset_ += *count;
  return 0;
}

bool CKL_ImageFileDecoder::ReadTiffHeader(CKL_ImageAttributes* attrs) {
  CKL_TiffModule* module = modules_ ? modules_->GetTiffModule() : nullptr;
  if (!module) return false;
  FinishContexts();
  tiff_context_ = module->CreateDecoder(file_);
  if (!tiff_context_) return false;
  module->GetFrameCount(tiff_context_, nullptr);
  KL_INT32 samples = 0, bits = 0;
  if (!module->LoadFrameInfo(tiff_context_, 0, &src_width_, &src_height_, &samples, &bits, attrs)) {
    FinishContexts();
    return false;
  }
  // Frames are always read as B, G, R, A.
  components_ = 4;
  bits_per_component_ = 0;
  rows_.clip = {0, 0, src_width_, src_height_};
  return true;
}

bool CKL_ImageFileDecoder::ReadGifHeader(CKL_ImageAttributes* /*attrs*/) {
  CKL_GifModule* module = modules_ ? modules_->GetGifModule() : nullptr;
  if (!module) return false;
  FinishContexts();
  module->input_position_callback = GifInputPosition;
  module->palette_buffer_callback = GifPaletteBuffer;
  module->frame_record_callback = GifFrameRecord;
  module->row_callback = GifRow;
  gif_context_ = module->Start(this);
  if (!gif_context_) return false;
  if (!file_->ReadBlock(src_buf_.get(), 0, src_size_)) return false;
  read_offset_ = src_size_;
  module->Input(gif_context_, src_buf_.get(), src_size_);
  components_ = 1;
  KL_INT32 answer;
  while ((answer = module->ReadHeader(gif_context_, &src_width_, &src_height_, &gif_global_count_,
                                      &gif_global_palette_, &gif_background_)) == 2) {
    if (FeedInput() != 0) break;
  }
  if (answer != 1) {
    FinishContexts();
    return false;
  }
  bits_per_component_ = 8;
  rows_.clip = {0, 0, src_width_, src_height_};
  return true;
}

KL_INT32 CKL_ImageFileDecoder::FeedInput() {
  if (!file_) return kReadFailed;
  const KL_UINT64 size = static_cast<KL_UINT64>(std::max<KL_FILESIZE>(file_->GetSize(), 0));
  if (read_offset_ >= size) return kNoMoreData;
  const KL_BYTE* avail = nullptr;
  const KL_UINT32 unread = AvailInput(&avail);
  const KL_UINT64 remaining = size - read_offset_;
  KL_UINT32 count;
  if (unread >= src_size_) {
    // Nothing was consumed: the unit needs more bytes than the buffer holds.
    count = static_cast<KL_UINT32>(std::min<KL_UINT64>(remaining, image_file_decoder::kBlockSize));
    const KL_UINT64 grown =
        (static_cast<KL_UINT64>(unread) + count + image_file_decoder::kBlockSize - 1) /
        image_file_decoder::kBlockSize * image_file_decoder::kBlockSize;
    if (grown > 0x7fffffff) return kNoMemory;
    auto* buf = static_cast<KL_BYTE*>(KL_Realloc(src_buf_.get(), static_cast<size_t>(grown)));
    if (!buf) return kNoMemory;
    src_buf_.release();
    src_buf_.reset(buf);
    src_size_ = static_cast<KL_UINT32>(grown);
  } else {
    if (unread && avail) std::memmove(src_buf_.get(), avail, unread);
    count = static_cast<KL_UINT32>(std::min<KL_UINT64>(remaining, src_size_ - unread));
  }
  if (!file_->ReadBlock(src_buf_.get() + unread, static_cast<KL_FILESIZE>(read_offset_), count))
    return kReadFailed;
  read_offset_ += count;
  Input(src_buf_.get(), unread + count);
  return 0;
}

void CKL_ImageFileDecoder::SetSourceClip(KL_INT32 left, KL_INT32 top, KL_INT32 right,
                                         KL_INT32 bottom) {
  if (status_ != kHeaderRead) return;
  KL_RECT clip;
  if (left < right && top < bottom) {
    clip = {std::max(left, 0), std::max(top, 0), std::min(right, src_width_),
            std::min(bottom, src_height_)};
    if (clip.left >= clip.right || clip.top >= clip.bottom) clip = KL_RECT();
  }
  rows_.clip = clip;
}

KL_INT32 CKL_ImageFileDecoder::CountFrames(KL_INT32* frame_count, IKL_PauseCheck* pause) {
  if ((status_ != kHeaderRead && status_ != kCountPaused) || type_ < kTypeBmp || type_ > kTypeTiff)
    return kError;
  if (type_ == kTypeGif) {
    CKL_GifModule* module = modules_->GetGifModule();
    KL_INT32 count = 0;
    KL_INT32 answer;
    while ((answer = module->LoadFrameInfo(gif_context_, &count)) == 2) {
      const KL_INT32 fed = FeedInput();
      if (fed != 0) return fed == kNoMoreData ? kReadFailed : fed;
      if (pause && pause->ShouldPause()) {
        status_ = kCountPaused;
        return status_;
      }
    }
    if (answer != 1) {
      FinishContexts();
      status_ = kError;
      return status_;
    }
    frame_count_ = count;
  } else {
    frame_count_ = 1;
  }
  if (frame_count) *frame_count = frame_count_;
  status_ = kFramesCounted;
  return status_;
}

KL_INT32 CKL_ImageFileDecoder::BeginDecode(CKL_Bitmap* bitmap, KL_INT32 start_x, KL_INT32 start_y,
                                           KL_INT32 width, KL_INT32 height, KL_INT32 frame,
                                           bool interpolate) {
  if (status_ != kFramesCounted) return kError;
  input_ended_early_ = false;
  png_final_rows_ = 0;
  KL_RECT clip = rows_.clip;
  if (!bitmap || bitmap->GetBPP() < 8 || frame < 0 || frame >= frame_count_ ||
      clip.left >= clip.right || clip.top >= clip.bottom || width <= 0 || width > 65535 ||
      height <= 0 || height > 65535)
    return kBadParameters;
  const KL_INT64 right =
      std::min<KL_INT64>(static_cast<KL_INT64>(start_x) + width, bitmap->GetWidth());
  const KL_INT64 bottom =
      std::min<KL_INT64>(static_cast<KL_INT64>(start_y) + height, bitmap->GetHeight());
  const KL_INT32 left = std::max(start_x, 0);
  const KL_INT32 top = std::max(start_y, 0);
  if (left >= right || top >= bottom) return kBadParameters;
  // The part of the image that lands outside the bitmap is not decoded.
  const double sx = static_cast<double>(clip.right - clip.left) / width;
  const double sy = static_cast<double>(clip.bottom - clip.top) / height;
  if (start_x < 0) clip.left -= static_cast<KL_INT32>(std::ceil(start_x * sx));
  const KL_INT64 over_x = static_cast<KL_INT64>(start_x) + width - bitmap->GetWidth();
  if (over_x > 0) clip.right -= static_cast<KL_INT32>(std::floor(over_x * sx));
  if (start_y < 0) clip.top -= static_cast<KL_INT32>(std::ceil(start_y * sy));
  const KL_INT64 over_y = static_cast<KL_INT64>(start_y) + height - bitmap->GetHeight();
  if (over_y > 0) clip.bottom -= static_cast<KL_INT32>(std::floor(over_y * sy));
  if (clip.left >= clip.right || clip.top >= clip.bottom) return kBadParameters;

  bitmap_ = bitmap;
  rows_.clip = clip;
  rows_.start_x = left;
  rows_.start_y = top;
  rows_.dest_width = static_cast<KL_INT32>(right - left);
  rows_.dest_height = static_cast<KL_INT32>(bottom - top);
  rows_.interpolate = interpolate;
  switch (type_) {
    case kTypeBmp:
      return BeginBmp();
    case kTypeJpeg:
      return BeginJpeg();
    case kTypePng:
      return BeginPng();
    case kTypeTiff:
      status_ = kDecoding;
      return status_;
    case kTypeGif: {
      if (!modules_->GetGifModule()) return Stop(kNoMemory);
      rows_.is_bmp = false;
      src_format_ = 8;
      rows_.transform_method = SelectTransformMethod(bitmap_->GetFormat(), src_format_);
      row_size_ = image_file_decoder::RoundUp4(static_cast<KL_UINT64>(src_width_));
      auto* row = static_cast<KL_BYTE*>(KL_Alloc(row_size_));
      if (!row) return Stop(kNoMemory);
      std::memset(row, 0, row_size_);
      row_buf_.reset(row);
      const KL_INT32 clip_width = rows_.clip.right - rows_.clip.left;
      if (!rows_.weights.Build(rows_.dest_width, 0, rows_.dest_width, clip_width, 0, clip_width,
                               rows_.interpolate) ||
          !rows_.vert.Build(rows_.dest_height, rows_.clip.bottom - rows_.clip.top))
        return Stop(kNoMemory);
      frame_ = frame;
      status_ = kDecoding;
      return status_;
    }
    default:
      return Stop(kNotReadable);
  }
}

KL_INT32 CKL_ImageFileDecoder::BeginBmp() {
  if (!modules_->GetBmpModule()) return Stop(kNoMemory);
  rows_.is_bmp = true;
  src_format_ = components_ == 1 ? 8 : components_ == 3 ? 24 : components_ == 4 ? 32 : 0;
  rows_.transform_method = SelectTransformMethod(bitmap_->GetFormat(), src_format_);
  row_size_ = image_file_decoder::RoundUp4(static_cast<KL_UINT64>(src_width_) * components_);
  auto* row = static_cast<KL_BYTE*>(KL_Alloc(row_size_ ? row_size_ : 4));
  if (!row) return Stop(kNoMemory);
  std::memset(row, 0, row_size_);
  row_buf_.reset(row);
  const KL_INT32 clip_width = rows_.clip.right - rows_.clip.left;
  if (!rows_.weights.Build(rows_.dest_width, 0, rows_.dest_width, clip_width, 0, clip_width,
                           rows_.interpolate) ||
      !rows_.vert.Build(rows_.dest_height, rows_.clip.bottom - rows_.clip.top))
    return Stop(kNoMemory);
  status_ = kDecoding;
  return status_;
}

KL_INT32 CKL_ImageFileDecoder::ResumeDecode(IKL_PauseCheck* pause) {
  if (status_ != kDecoding) return kError;
  switch (type_) {
    case kTypeBmp:
      return ResumeBmp(pause);
    case kTypeJpeg:
      return ResumeJpeg(pause);
    case kTypePng:
      return ResumePng(pause);
    case kTypeTiff:
      return ResumeTiff();
    case kTypeGif:
      return ResumeGif(pause);
    default:
      return Stop(kError);
  }
}

KL_INT32 CKL_ImageFileDecoder::BeginJpeg() {
  CKL_JpegModule* module = modules_->GetJpegModule();
  if (!module || !jpeg_context_) return Stop(kNoMemory);
  KL_RECT& clip = rows_.clip;
  // Large reductions are left to the JPEG decoder's scaled IDCT.
  const KL_INT32 ratio = std::min((clip.right - clip.left) / rows_.dest_width,
                                  (clip.bottom - clip.top) / rows_.dest_height);
  const KL_INT32 factor = ratio >= 8 ? 8 : ratio >= 4 ? 4 : ratio >= 2 ? 2 : 1;
  clip = {clip.left / factor, clip.top / factor, clip.right / factor, clip.bottom / factor};
  if (clip.right == clip.left) clip.right = clip.left + 1;
  if (clip.bottom == clip.top) clip.bottom = clip.top + 1;
  while (!module->StartScanline(jpeg_context_, factor)) {
    const KL_INT32 fed = FeedInput();
    if (fed != 0) return Stop(fed == kNoMoreData ? kError : fed);
  }
  const KL_INT32 row_width = (src_width_ + factor - 1) / factor;
  rows_.is_bmp = false;
  src_format_ = components_ == 1 ? 0x108 : components_ == 3 ? 24 : components_ == 4 ? 0x120 : 0;
  rows_.transform_method = SelectTransformMethod(bitmap_->GetFormat(), src_format_);
  row_size_ = image_file_decoder::RoundUp4(static_cast<KL_UINT64>(row_width) * components_);
  auto* row = static_cast<KL_BYTE*>(KL_Alloc(row_size_ ? row_size_ : 4));
  if (!row) return Stop(kNoMemory);
  std::memset(row, 0, row_size_);
  row_buf_.reset(row);
  jpeg_row_ = 0;
  const KL_INT32 clip_width = clip.right - clip.left;
  if (!rows_.weights.Build(rows_.dest_width, 0, rows_.dest_width, clip_width, 0, clip_width,
                           rows_.interpolate) ||
      !rows_.vert.Build(rows_.dest_height, clip.bottom - clip.top))
    return Stop(kNoMemory);
  status_ = kDecoding;
  return status_;
}

KL_INT32 CKL_ImageFileDecoder::ResumeJpeg(IKL_PauseCheck* pause) {
  CKL_JpegModule* module = modules_->GetJpegModule();
  for (;;) {
    while (!module->ReadScanline(jpeg_context_, row_buf_.get())) {
      const KL_INT32 fed = FeedInput();
      if (fed == kNoMoreData) {
        // The scan line past the last one also asks for input: only rows
        // still missing make the end early.
        input_ended_early_ = jpeg_row_ < rows_.clip.bottom;
        return Stop(kFinished);
      }
      if (fed != 0) return Stop(fed);
    }
    if (src_format_ == 24) {
      KL_BYTE* p = row_buf_.get() + static_cast<KL_INT64>(rows_.clip.left) * 3;
      for (KL_INT32 x = rows_.clip.left; x < rows_.clip.right; ++x, p += 3) std::swap(p[0], p[2]);
    }
    if (jpeg_row_ >= rows_.clip.bottom) return Stop(kFinished);
    DrawRow(jpeg_row_, false);
    ++jpeg_row_;
    if (pause && pause->ShouldPause()) return status_;
  }
}

KL_INT32 CKL_ImageFileDecoder::BeginPng() {
  CKL_PngModule* module = modules_->GetPngModule();
  if (!module) return Stop(kNoMemory);
  FinishContexts();
  png_context_ = module->Start(this);
  if (!png_context_) return Stop(kNoMemory);
  read_offset_ = 0;
  switch (bitmap_->GetFormat()) {
    case 8:
    case 0x108:
      components_ = 1;
      src_format_ = 0x108;
      break;
    case 24:
      components_ = 3;
      src_format_ = 24;
      break;
    case 32:
    case 0x220:
      components_ = 4;
      src_format_ = 0x220;
      break;
    default:
      return Stop(kBadParameters);
  }
  rows_.is_bmp = false;
  rows_.transform_method = SelectTransformMethod(bitmap_->GetFormat(), src_format_);
  row_size_ = image_file_decoder::RoundUp4(static_cast<KL_UINT64>(src_width_) * components_);
  auto* row = static_cast<KL_BYTE*>(KL_Alloc(row_size_));
  if (!row) return Stop(kNoMemory);
  std::memset(row, 0, row_size_);
  row_buf_.reset(row);
  if (!rows_.horz.Build(rows_.dest_width, rows_.clip.right - rows_.clip.left, rows_.interpolate) ||
      !rows_.vert.Build(rows_.dest_height, rows_.clip.bottom - rows_.clip.top))
    return Stop(kNoMemory);
  status_ = kDecoding;
  return status_;
}

KL_INT32 CKL_ImageFileDecoder::ResumePng(IKL_PauseCheck* pause) {
  CKL_PngModule* module = modules_->GetPngModule();
  for (;;) {
    KL_UINT32 count = 0;
    const KL_INT32 read = ReadPngBlock(&count);
    if (read == kNoMoreData) {
      module->Finish(png_context_);
      png_context_ = nullptr;
      // The last pass of an interlaced image holds the odd rows.
      const KL_INT32 whole = pass_count_ > 1 ? src_height_ / 2 : src_height_;
      input_ended_early_ = png_final_rows_ < whole;
      return Stop(kFinished);
    }
    if (read != 0) return Stop(read);
    if (!module->Input(png_context_, src_buf_.get(), count, nullptr)) return Stop(kError);
    if (pause && pause->ShouldPause()) return status_;
  }
}

KL_INT32 CKL_ImageFileDecoder::DestRow(KL_INT32 row) const {
  const KL_RECT& clip = rows_.clip;
  if (row < clip.top || row >= clip.bottom) return -1;
  const double sy = static_cast<double>(rows_.dest_height) / (clip.bottom - clip.top);
  const KL_INT32 dest_row = rows_.start_y + static_cast<KL_INT32>((row - clip.top) * sy);
  return dest_row < rows_.start_y + rows_.dest_height ? dest_row : -1;
}

bool CKL_ImageFileDecoder::PngHeader(void* client, KL_INT32 width, KL_INT32 height,
                                     KL_INT32 bits_per_component, KL_INT32 passes,
                                     KL_INT32* color_type, double* gamma) {
  auto* self = static_cast<CKL_ImageFileDecoder*>(client);
  if (!self->bitmap_) {
    self->src_width_ = width;
    self->src_height_ = height;
    self->bits_per_component_ = bits_per_component;
    self->pass_count_ = passes;
    switch (*color_type) {
      case 0:
        self->components_ = 1;
        break;
      case 2:
        self->components_ = 3;
        break;
      case 3:
      case 6:
        self->components_ = 4;
        break;
      case 4:
        self->components_ = 2;
        break;
      default:
        self->components_ = 0;
    }
    self->rows_.clip = {0, 0, width, height};
    return false;  // only the header is wanted
  }
  switch (self->bitmap_->GetFormat()) {
    case 8:
    case 0x108:
      *color_type = 0;
      break;
    case 24:
      *color_type = 2;
      break;
    case 32:
    case 0x220:
      *color_type = 6;
      break;
    default:
      return false;
  }
  *gamma = 2.2;
  return true;
}

bool CKL_ImageFileDecoder::PngRowBuffer(void* client, KL_INT32 row, KL_BYTE** buffer) {
  auto* self = static_cast<CKL_ImageFileDecoder*>(client);
  *buffer = nullptr;
  CKL_Bitmap* bitmap = self->bitmap_;
  if (!bitmap) return false;
  const KL_RECT& clip = self->rows_.clip;
  if (row < clip.top || row >= clip.bottom) return true;
  // Columns that take a single source pixel start from what the target
  // already shows, so the passes of an interlaced image appear one by one.
  const KL_INT32 dest_row = self->DestRow(row);
  const KL_BYTE* target = dest_row >= 0 && dest_row < bitmap->GetHeight() &&
                                  self->rows_.start_x + self->rows_.dest_width <= bitmap->GetWidth()
                              ? bitmap->GetScanline(dest_row)
                              : nullptr;
  const KL_INT32 format = bitmap->GetFormat();
  const KL_INT32 dest_bpp = bitmap->GetBPP() / 8;
  const KL_INT32 comps = self->components_;
  KL_BYTE* src = self->row_buf_.get();
  for (KL_INT32 c = 0; target && c < self->rows_.dest_width; ++c) {
    const KL_TwoTapWeights* e = self->rows_.horz.GetEntry(c);
    if (!e || e->src1 != e->src2) continue;
    const bool gray = (format == 8 || format == 0x108) && !bitmap->GetPalette();
    if (!gray && format != 24 && format != 32 && format != 0x220) return false;
    KL_BYTE* s = src + static_cast<KL_INT64>(clip.left + e->src1) * comps;
    const KL_BYTE* t = target + static_cast<KL_INT64>(self->rows_.start_x + c) * dest_bpp;
    if (gray)
      s[0] = static_cast<KL_BYTE>((t[0] * e->weight1) >> 16);
    else
      std::memcpy(s, t, format == 0x220 ? 4 : 3);
  }
  *buffer = src;
  return true;
}

void CKL_ImageFileDecoder::PngRowDone(void* client, KL_INT32 pass, KL_INT32 row) {
  auto* self = static_cast<CKL_ImageFileDecoder*>(client);
  if (pass == (self->pass_count_ > 1 ? 6 : 0)) ++self->png_final_rows_;
  if (!self->bitmap_) return;
  const KL_INT32 dest_row = self->DestRow(row);
  if (dest_row < 0) return;
  self->rows_.ResamplePngRow(self->bitmap_, dest_row, self->row_buf_.get(), self->src_format_);
  const double sy = static_cast<double>(self->rows_.dest_height) /
                    (self->rows_.clip.bottom - self->rows_.clip.top);
  if (sy > 1 && (self->pass_count_ == 1 || pass == 6))
    self->rows_.FillRowsBelow(self->bitmap_, sy, dest_row);
}

KL_INT32 CKL_ImageFileDecoder::ResumeTiff() {
  CKL_TiffModule* module = modules_->GetTiffModule();
  if (!module || !tiff_context_) return Stop(kError);
  const KL_RECT& clip = rows_.clip;
  const bool whole_clip =
      clip.left == 0 && clip.top == 0 && clip.right == src_width_ && clip.bottom == src_height_;
  const KL_INT32 format = bitmap_->GetFormat();
  if ((format == 32 || format == 0x220) && bitmap_->GetWidth() == src_width_ &&
      bitmap_->GetHeight() == src_height_ && whole_clip && rows_.start_x == 0 &&
      rows_.start_y == 0 && rows_.dest_width == src_width_ && rows_.dest_height == src_height_)
    return Stop(module->Decode(tiff_context_, bitmap_) ? kFinished : kError);
  auto frame = std::make_unique<CKL_Bitmap>();
  if (!frame || !frame->Create(src_width_, src_height_, 0x220)) return Stop(kNoMemory);
  if (!module->Decode(tiff_context_, frame.get())) return Stop(kError);
  std::unique_ptr<CKL_Bitmap> part;
  if (!whole_clip) {
    part = frame->Clone(&clip);
    if (!part) return Stop(kNoMemory);
  } else {
    part = std::move(frame);
  }
  std::unique_ptr<CKL_Bitmap> converted;
  if (format == 0x220) {
    converted = std::move(part);
  } else if (format == 8 || format == 24 || format == 32 || format == 0x108) {
    converted = std::make_unique<CKL_Bitmap>();
    if (!converted || !converted->Create(part->GetWidth(), part->GetHeight(), format))
      return Stop(kNoMemory);
    const KL_INT32 bpp = converted->GetBPP() / 8;
    for (KL_INT32 y = 0; y < part->GetHeight(); ++y) {
      const KL_BYTE* s = part->GetScanline(y);
      KL_BYTE* d = converted->GetBuffer() + static_cast<KL_INT64>(y) * converted->GetPitch();
      for (KL_INT32 x = 0; x < part->GetWidth(); ++x, s += 4, d += bpp) {
        // Over white paper.
        const KL_INT32 a = s[3];
        KL_INT32 c[3];
        for (int i = 0; i < 3; ++i) c[i] = (s[i] * a + (255 - a) * 255) / 255;
        if (bpp == 1) {
          d[0] = static_cast<KL_BYTE>((c[1] * 59 + c[2] * 30 + c[0] * 11) / 100);
        } else {
          for (int i = 0; i < 3; ++i) d[i] = static_cast<KL_BYTE>(c[i]);
          if (bpp == 4) d[3] = s[3];
        }
      }
    }
  } else {
    return Stop(kNoMemory);
  }
  std::unique_ptr<CKL_Bitmap> stretched =
      converted->StretchTo(rows_.dest_width, rows_.dest_height, rows_.interpolate ? 32 : 4);
  if (!stretched) return Stop(kNoMemory);
  bitmap_->TransferBitmap(rows_.start_x, rows_.start_y, rows_.dest_width, rows_.dest_height,
                          stretched.get(), 0, 0);
  return Stop(kFinished);
}

KL_INT32 CKL_ImageFileDecoder::ResumeGif(IKL_PauseCheck* pause) {
  CKL_GifModule* module = modules_->GetGifModule();
  for (;;) {
    const KL_INT32 answer = module->LoadFrame(gif_context_, frame_, nullptr);
    if (answer == 1) return Stop(kFinished);
    if (answer != 2) return Stop(kError);
    const KL_INT32 fed = FeedInput();
    if (fed == kNoMoreData) return StopEarly();
    if (fed != 0) return Stop(fed);
    if (pause && pause->ShouldPause()) return status_;
  }
}

void CKL_ImageFileDecoder::GifInputPosition(void* client, KL_UINT32* position) {
  auto* self = static_cast<CKL_ImageFileDecoder*>(client);
  const KL_UINT32 unread = self->AvailInput(nullptr);
  *position = static_cast<KL_UINT32>(self->read_offset_ - unread);
}

KL_BYTE* CKL_ImageFileDecoder::GifPaletteBuffer(void* /*client*/, KL_INT32 /*frame*/,
                                                KL_INT32 size) {
  return size > 0 ? static_cast<KL_BYTE*>(KL_Alloc(static_cast<size_t>(size))) : nullptr;
}

bool CKL_ImageFileDecoder::GifFrameRecord(void* client, KL_UINT32 position, const KL_RECT& rect,
                                          KL_INT32 palette_count, const KL_BYTE* palette,
                                          KL_INT32 /*delay*/, KL_INT32 /*user_input*/,
                                          KL_INT32 transparent_index, KL_INT32 /*disposal*/,
                                          KL_INT32 interlace) {
  auto* self = static_cast<CKL_ImageFileDecoder*>(client);
  self->read_offset_ = position;
  self->modules_->GetGifModule()->Input(self->gif_context_, nullptr, 0);
  if (self->FeedInput() != 0) return false;
  if (!palette || palette_count <= 0) {
    palette = self->gif_global_palette_;
    palette_count = palette ? self->gif_global_count_ : 0;
  }
  self->palette_.reset();
  self->rows_.palette = nullptr;
  self->rows_.palette_count = 0;
  if (palette_count > 0) {
    KL_UINT32* entries = KL_AllocN<KL_UINT32>(static_cast<size_t>(palette_count));
    if (!entries) return false;
    for (KL_INT32 i = 0; i < palette_count; ++i) {
      const KL_BYTE* e = palette + 3 * i;
      entries[i] = 0xff000000u | static_cast<KL_UINT32>(e[0]) << 16 |
                   static_cast<KL_UINT32>(e[1]) << 8 | e[2];
    }
    self->palette_.reset(entries);
    self->rows_.palette = entries;
    self->rows_.palette_count = palette_count;
  }
  self->gif_transparent_ = transparent_index;
  self->gif_frame_ = rect;
  self->pass_count_ = interlace ? 4 : 1;
  if (transparent_index >= 0 && transparent_index < palette_count)
    self->palette_.get()[transparent_index] &= 0x00ffffffu;
  CKL_Bitmap* bitmap = self->bitmap_;
  if (!bitmap) return true;
  self->gif_fill_ = bitmap->HasAlpha() ? transparent_index : self->gif_background_;
  // A fill index outside the palette paints nothing; rows then use entry 0.
  if (self->gif_fill_ < 0 || self->gif_fill_ >= palette_count) {
    self->gif_fill_ = 0;
    return true;
  }
  const KL_UINT32 argb = self->palette_.get()[self->gif_fill_];
  const KL_INT32 method = self->rows_.transform_method;
  if (method != 3 && method != 8 && method != 12) return true;
  const KL_INT32 bpp = bitmap->GetBPP() / 8;
  const KL_BYTE b = argb & 0xff, g = (argb >> 8) & 0xff, r = (argb >> 16) & 0xff;
  for (KL_INT32 y = self->rows_.start_y; y < self->rows_.start_y + self->rows_.dest_height; ++y) {
    KL_BYTE* p = bitmap->GetBuffer() + static_cast<KL_INT64>(y) * bitmap->GetPitch() +
                 static_cast<KL_INT64>(self->rows_.start_x) * bpp;
    for (KL_INT32 x = 0; x < self->rows_.dest_width; ++x, p += bpp) {
      if (method == 3) {
        p[0] = static_cast<KL_BYTE>((g * 59 + r * 30 + b * 11) / 100);
      } else {
        p[0] = b;
        p[1] = g;
        p[2] = r;
        if (method == 12) p[3] = static_cast<KL_BYTE>(argb >> 24);
      }
    }
  }
  return true;
}

void CKL_ImageFileDecoder::GifRow(void* client, KL_INT32 row, const KL_BYTE* bytes) {
  auto* self = static_cast<CKL_ImageFileDecoder*>(client);
  CKL_Bitmap* bitmap = self->bitmap_;
  if (!bitmap || !bytes || !self->row_buf_) return;
  const KL_RECT& frame = self->gif_frame_;
  const KL_INT32 image_row = row + frame.top;
  // Rows of a frame that reaches past the image are dropped, columns cut.
  if (image_row < 0 || image_row >= self->src_height_) return;
  KL_BYTE* buf = self->row_buf_.get();
  std::memset(buf, static_cast<KL_BYTE>(self->gif_fill_), static_cast<size_t>(self->src_width_));
  const bool alpha = bitmap->HasAlpha();
  for (KL_INT32 x = std::max(frame.left, 0); x < std::min(frame.right, self->src_width_); ++x) {
    KL_BYTE v = bytes[x - frame.left];
    if (!alpha && v == self->gif_transparent_) v = static_cast<KL_BYTE>(self->gif_background_);
    buf[x] = v;
  }
  const KL_INT32 dest_row = self->DestRow(image_row);
  if (dest_row < 0) return;
  CKL_ImageRowResampler& rows = self->rows_;
  rows.ResampleRow(bitmap, dest_row, buf, self->src_format_);
  const double sy = static_cast<double>(rows.dest_height) / (rows.clip.bottom - rows.clip.top);
  if (sy <= 1) return;
  if (!rows.interpolate || self->pass_count_ == 1) {
    rows.FillRowsBelow(bitmap, sy, dest_row);
    return;
  }
  const KL_INT32 bottom = rows.start_y + rows.dest_height;
  // With the row at or past the last anchor the bottom-up fill copies it
  // into every row below.
  if (dest_row + static_cast<KL_INT32>(sy) >= bottom - 1)
    rows.FillRowsBottomUp(bitmap, sy, dest_row);
  if (row % 2 == 1) rows.FillRowsDoubleLine(bitmap, sy, dest_row);
}

KL_INT32 CKL_ImageFileDecoder::ResumeBmp(IKL_PauseCheck* pause) {
  CKL_BmpModule* module = modules_->GetBmpModule();
  for (;;) {
    const KL_INT32 answer = module->LoadImage(bmp_context_);
    if (answer == 1) return Stop(kFinished);
    if (answer != 2) return Stop(kError);
    const KL_INT32 fed = FeedInput();
    if (fed == kNoMoreData) return StopEarly();
    if (fed != 0) return Stop(fed);
    if (pause && pause->ShouldPause()) return status_;
  }
}

void CKL_ImageFileDecoder::DrawRow(KL_INT32 row, bool bottom_up) {
  const KL_RECT& clip = rows_.clip;
  if (!bitmap_ || row < clip.top || row >= clip.bottom) return;
  const double sy = static_cast<double>(rows_.dest_height) / (clip.bottom - clip.top);
  const KL_INT32 dest_row = rows_.start_y + static_cast<KL_INT32>((row - clip.top) * sy);
  if (dest_row >= rows_.start_y + rows_.dest_height) return;
  rows_.ResampleRow(bitmap_, dest_row, row_buf_.get(), src_format_);
  if (sy <= 1) return;
  if (bottom_up)
    rows_.FillRowsBottomUp(bitmap_, sy, dest_row);
  else
    rows_.FillRowsBelow(bitmap_, sy, dest_row);
}

KL_INT32 CKL_ImageFileDecoder::StopEarly() {
  input_ended_early_ = true;
  return Stop(kFinished);
}

KL_INT32 CKL_ImageFileDecoder::Stop(KL_INT32 status) {
  bitmap_ = nullptr;
  file_ = nullptr;
  status_ = status;
  return status;
}

bool CKL_ImageFileDecoder::BmpInputWanted(void* client, KL_UINT32 position) {
  auto* self = static_cast<CKL_ImageFileDecoder*>(client);
  if (!self->file_) return false;
  self->read_offset_ = position;
  // Bytes kept from before the jump belong to another part of the file.
  self->modules_->GetBmpModule()->Input(self->bmp_context_, nullptr, 0);
  return self->FeedInput() == 0;
}

void CKL_ImageFileDecoder::BmpRow(void* client, KL_INT32 row, const KL_BYTE* bytes) {
  auto* self = static_cast<CKL_ImageFileDecoder*>(client);
  if (!self->row_buf_ || !bytes) return;
  std::memcpy(self->row_buf_.get(), bytes,
              static_cast<size_t>(self->src_width_) * self->components_);
  self->DrawRow(row, !self->top_down_ && self->rows_.interpolate);
}
