#include "pdf/codecs/ckl_pngreader.h"

#include <algorithm>
#include <cstring>

#include "base/kl_stream.h"
#include "pdf/codecs/kl_png_imp.h"
#include "pdf/codecs/kl_progressive_imp.h"

namespace png_reader_detail {

constexpr KL_UINT64 kMaxImageBytes = 0x40000000;
// A deflate stream gives at most 1032 bytes for each of its bytes (a match
// of 258 bytes coded in two bits), so the image data a file holds bounds the
// rows it can decode to, while its header may declare a gigabyte of them in
// a few bytes. A header its data cannot fill is refused before a caller
// makes a bitmap of its size; real pictures stay far below the ratio (the
// slack only rounds).
constexpr KL_UINT64 kMaxInflateRatio = 1032;
constexpr KL_UINT64 kInflateSlack = 1024;
// The chunk type "IDAT" as libpng names chunks.
constexpr png_uint_32 kIdat = 0x49444154;

void ReadData(png_structp png, png_bytep data, size_t size) {
  auto* reader = static_cast<CKL_PngReader*>(png_get_io_ptr(png));
  if (!reader->ReadAt(data, size)) KL_PngError(png, "Read Error, Not Enough Buffer");
}

}  // namespace png_reader_detail

CKL_PngReader::CKL_PngReader(char* error_text, IKL_FileRead* stream, bool owned)
    : error_text_(error_text), stream_(stream), owned_(owned) {}

CKL_PngReader::~CKL_PngReader() {
  DestroyLibrary();
  if (owned_ && stream_) stream_->Release();
}

void CKL_PngReader::DestroyLibrary() {
  if (!png_) return;
  png_structp png = static_cast<png_structp>(png_);
  png_infop info = static_cast<png_infop>(info_);
  png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  png_ = nullptr;
  info_ = nullptr;
}

bool CKL_PngReader::ReadAt(KL_BYTE* data, size_t size) {
  if (size > KL_MAX_FILESIZE - position_) return false;
  if (!stream_->ReadBlock(data, static_cast<KL_FILESIZE>(position_), size)) return false;
  position_ += static_cast<KL_UINT32>(size);
  return true;
}

bool CKL_PngReader::Open(CKL_ImageAttributes* attrs) {
  KL_BYTE signature[8];
  if (!stream_->ReadBlock(signature, 0, 8)) {
    KL_CodecCopyError(error_text_, "Read Error");
    return false;
  }
  if (png_sig_cmp(signature, 0, 8) != 0) {
    KL_CodecCopyError(error_text_, "Not A PNG File");
    return false;
  }
  data_too_short_ = false;
  if (!InitRead(attrs)) return false;
  if (!ImageDataCanFill()) {
    data_too_short_ = true;
    KL_CodecCopyError(error_text_, "Not Enough Image Data");
    return false;
  }
  return true;
}

bool CKL_PngReader::ImageDataCanFill() {
  using namespace png_reader_detail;
  png_structp png = static_cast<png_structp>(png_);
  png_infop info = static_cast<png_infop>(info_);
  // libpng ends the header at the first IDAT chunk, with its length and
  // type read.
  if (png_get_io_chunk_type(png) != kIdat || position_ < 8) return true;
  // A stream that cannot tell its size (GetSize fails with 0, or answers
  // less than libpng has already read) gives the walk no end to count to;
  // the rows then find out what the data holds, as they did before.
  const KL_FILESIZE stream_size = stream_->GetSize();
  if (stream_size <= 0 || static_cast<KL_UINT64>(stream_size) < position_) return true;
  const KL_UINT64 needed = KL_PngFilteredBytes(png, info);
  const auto size = static_cast<KL_UINT64>(stream_size);
  KL_UINT64 at = position_ - 8;
  KL_UINT64 held = 0;
  // Stops at the first chunk that suffices, for a real picture the first.
  while (held * kMaxInflateRatio + kInflateSlack < needed) {
    KL_BYTE header[8];
    if (at + 8 > size || !stream_->ReadBlock(header, static_cast<KL_FILESIZE>(at), sizeof header) ||
        std::memcmp(header + 4, "IDAT", 4) != 0)
      return false;
    // Only the bytes the file holds count: a cut file declares more.
    const KL_UINT64 length = png_get_uint_32(header);
    held += std::min(length, size - (at + 8));
    at += 8 + length + 4;
  }
  return true;
}

void CKL_PngReader::ReadSizes() {
  png_structp png = static_cast<png_structp>(png_);
  png_infop info = static_cast<png_infop>(info_);
  width_ = static_cast<KL_INT32>(png_get_image_width(png, info));
  height_ = static_cast<KL_INT32>(png_get_image_height(png, info));
  bit_depth_ = png_get_bit_depth(png, info);
  color_type_ = png_get_color_type(png, info);
  row_bytes_ = static_cast<KL_INT32>(png_get_rowbytes(png, info));
  channels_ = png_get_channels(png, info);
}

bool CKL_PngReader::InitRead(CKL_ImageAttributes* attrs) {
  DestroyLibrary();
  position_ = 8;
  png_structp png = KL_PngCreate(false, error_text_);
  if (!png) {
    KL_CodecCopyError(error_text_, "Not Enough Memory");
    return false;
  }
  png_ = png;
  png_infop info = png_create_info_struct(png);
  info_ = info;
  if (!info) {
    KL_CodecCopyError(error_text_, "Not Enough Memory");
    return false;
  }
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, this, png_reader_detail::ReadData);
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);
  KL_PngLoadAttribute(png, info, attrs);
  ReadSizes();
  passes_ = png_get_interlace_type(png, info) == PNG_INTERLACE_NONE ? 1 : 7;
  // Rows are asked for by pass, and each pass reads every row number.
  if (passes_ == 7) png_set_interlace_handling(png);
  started_ = false;
  return true;
}

KL_INT32 CKL_PngReader::GetPassCount() {
  if (passes_ < 0) KL_CodecCopyError(error_text_, "Get Pass Number Fail");
  return passes_;
}

void CKL_PngReader::SetFiller(bool before, KL_BYTE filler) {
  filler_ = true;
  filler_before_ = before;
  filler_value_ = filler;
}

void CKL_PngReader::SetBackground(KL_UINT32 color) {
  background_ = true;
  background_index_ = 0;
  background_gray_ = color & 0xFF;
  background_red_ = color >> 8 & 0xFF;
  background_green_ = color >> 16 & 0xFF;
  background_blue_ = color >> 24 & 0xFF;
}

bool CKL_PngReader::ApplyTransformations() {
  png_structp png = static_cast<png_structp>(png_);
  png_infop info = static_cast<png_infop>(info_);
  if (!png || !info) return false;
  if (setjmp(png_jmpbuf(png))) return false;
  const int type = png_get_color_type(png, info);
  const int depth = png_get_bit_depth(png, info);
  if (strip16_) png_set_strip_16(png);
  if (strip_alpha_) png_set_strip_alpha(png);
  if (expand_gray_ &&
      (type == PNG_COLOR_TYPE_GRAY || (type == PNG_COLOR_TYPE_GRAY_ALPHA && depth < 8))) {
    png_set_expand_gray_1_2_4_to_8(png);
  }
  if (to_rgb_) {
    if (depth < 8) png_set_expand(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  }
  if (palette_to_rgb_ && type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (bgr_) png_set_bgr(png);
  if (swap_alpha_) png_set_swap_alpha(png);
  if (swap16_ && depth == 16) png_set_swap(png);
  if (trns_to_alpha_ && png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (filler_)
    png_set_filler(png, filler_value_, filler_before_ ? PNG_FILLER_BEFORE : PNG_FILLER_AFTER);
  png_set_gamma(png, screen_gamma_, KL_PngFileGamma(png, info));
  png_color_16p file_background = nullptr;
  if (background_) {
    png_color_16 colour{static_cast<png_byte>(background_index_), background_red_,
                        background_green_, background_blue_, background_gray_};
    png_set_background(png, &colour, PNG_BACKGROUND_GAMMA_SCREEN, 0, 1.0);
  } else if (png_get_bKGD(png, info, &file_background)) {
    png_set_background(png, file_background, PNG_BACKGROUND_GAMMA_FILE, 1, 1.0);
  }
  png_read_update_info(png, info);
  ReadSizes();
  return true;
}

bool CKL_PngReader::PrepareRead() {
  if (started_ && (!InitRead(nullptr) || !ApplyTransformations())) return false;
  started_ = true;
  return true;
}

bool CKL_PngReader::ReadScanline(KL_INT32 pass, KL_INT32 line, KL_BYTE* buffer) {
  const char* problem = nullptr;
  if (!buffer)
    problem = "Input Buffer Should Not Null";
  else if (pass < 0 || pass >= passes_)
    problem = "Error Input Pass Number";
  else if (line < 0 || line >= height_)
    problem = "Error Input Line Number";
  if (!problem && rows_read_ >= 0) {
    const KL_INT64 current_pass = rows_read_ / height_;
    const KL_INT64 next_line = rows_read_ % height_;
    if ((current_pass == pass && next_line == line + 1) ||
        (line == height_ - 1 && current_pass == pass + 1 && next_line == 0)) {
      problem = "The Same Scanline You Read Last Time";
    }
  }
  if (problem || !png_) {
    if (problem) KL_CodecCopyError(error_text_, problem);
    rows_read_ = -1;
    return false;
  }
  const KL_INT64 target = static_cast<KL_INT64>(pass) * height_ + line;
  if (rows_read_ < 0 || target < rows_read_ || rows_read_ / height_ > pass) {
    if (!PrepareRead()) {
      rows_read_ = -1;
      return false;
    }
    rows_read_ = 0;
  } else {
    started_ = true;
  }
  return ReadForward(target, line, buffer);
}

bool CKL_PngReader::ReadForward(KL_INT64 target, KL_INT32 line, KL_BYTE* buffer) {
  png_structp png = static_cast<png_structp>(png_);
  if (setjmp(png_jmpbuf(png))) {
    rows_read_ = -1;
    return false;
  }
  while (rows_read_ < target) {
    png_read_row(png, rows_read_ % height_ == line ? buffer : nullptr, nullptr);
    ++rows_read_;
  }
  png_read_row(png, buffer, nullptr);
  ++rows_read_;
  return true;
}

KL_BYTE* CKL_PngReader::ReadImage() {
  if (image_) return image_.get();
  if (!png_ || !PrepareRead()) return nullptr;
  png_structp png = static_cast<png_structp>(png_);
  png_infop info = static_cast<png_infop>(info_);
  const KL_UINT64 size = static_cast<KL_UINT64>(height_) * static_cast<KL_UINT64>(row_bytes_);
  if (size == 0 || size > png_reader_detail::kMaxImageBytes) {
    KL_CodecCopyError(error_text_, "Not Enough Memory");
    return nullptr;
  }
  auto* image = static_cast<KL_BYTE*>(KL_Alloc(size));
  auto** rows = static_cast<png_bytep*>(KL_AllocArray(height_, sizeof(png_bytep)));
  if (!image || !rows) {
    KL_Free(image);
    KL_Free(rows);
    KL_CodecCopyError(error_text_, "Not Enough Memory");
    return nullptr;
  }
  std::memset(image, 0, size);
  for (KL_INT32 y = 0; y < height_; ++y) rows[y] = image + static_cast<size_t>(y) * row_bytes_;
  // The buffers sit in the object while the library runs, so a jump out of
  // it can free them.
  image_.reset(image);
  if (setjmp(png_jmpbuf(png))) {
    image_.reset();
    KL_Free(rows);
    rows_read_ = -1;
    return nullptr;
  }
  png_read_image(png, rows);
  png_read_end(png, info);
  KL_Free(rows);
  rows_read_ = static_cast<KL_INT64>(height_) * passes_;
  return image_.get();
}
