#include "pdf/codecs/ckl_scanlinereader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "base/ikl_pausecheck.h"

CKL_ScanlineReader::CKL_ScanlineReader() = default;

CKL_ScanlineReader::~CKL_ScanlineReader() = default;

KL_INT32 CKL_ScanlineReader::SourceBytesUsed() { return -1; }

void CKL_ScanlineReader::SetOutputSize(KL_INT32 width, KL_INT32 height) {
  auto magnitude = [](KL_INT32 v) {
    return v == std::numeric_limits<KL_INT32>::min() ? std::numeric_limits<KL_INT32>::max()
                                                     : std::abs(v);
  };
  OnOutputSize(magnitude(width), magnitude(height));
  if (line_cache_ && line_cache_->width == output_width_ && line_cache_->height == output_height_) {
    return;
  }
  line_cache_.reset();
  // pitch x height comes from the image's dictionary: refuse a cache whose
  // size does not fit one allocation instead of letting the product wrap.
  if (pitch_ < 0 || output_height_ < 0) return;
  KL_UINT64 rows_size = static_cast<KL_UINT64>(pitch_) * static_cast<KL_UINT64>(output_height_);
  if (rows_size > KL_MAX_ALLOC_SIZE - sizeof(LineCache)) return;
  void* block = KL_Alloc(sizeof(LineCache) + rows_size, KL_MEM_NONLEAVE);
  if (!block) return;
  line_cache_.reset(new (block) LineCache{output_width_, output_height_, 0});
}

const KL_BYTE* CKL_ScanlineReader::DecodeRow() {
  const KL_BYTE* row = DecodeNextLine();
  if (!row) return nullptr;
  LineCache* cache = line_cache_.get();
  if (cache && next_line_ == cache->rows_stored && cache->rows_stored < cache->height) {
    std::memcpy(cache->Row(cache->rows_stored, pitch_), row, pitch_);
    ++cache->rows_stored;
  }
  return row;
}

const KL_BYTE* CKL_ScanlineReader::Line(KL_INT32 line) {
  if (line < 0 || line >= output_height_) return nullptr;
  if (line_cache_ && line < line_cache_->rows_stored) return line_cache_->Row(line, pitch_);
  if (next_line_ == line + 1) return last_scanline_;
  if (next_line_ < 0 || next_line_ > line) {
    if (!Restart()) return nullptr;
    next_line_ = 0;
  }
  while (next_line_ < line) {
    DecodeRow();
    ++next_line_;
  }
  last_scanline_ = DecodeRow();
  ++next_line_;
  return last_scanline_;
}

KL_BOOL CKL_ScanlineReader::SkipTo(KL_INT32 line, IKL_PauseCheck* pause) {
  if (line < 0) return 0;
  line = std::min(line, output_height_);
  if (line_cache_ && line < line_cache_->rows_stored) return 0;
  if (next_line_ == line || next_line_ == line + 1) return 0;
  if (next_line_ < 0 || next_line_ > line) {
    Restart();
    next_line_ = 0;
  }
  while (next_line_ < line) {
    DecodeRow();
    ++next_line_;
    if (pause && pause->ShouldPause()) return 1;
  }
  return 0;
}

KL_INT32 CKL_ScanlineReader::Width() { return output_width_; }

KL_INT32 CKL_ScanlineReader::Height() { return output_height_; }

KL_INT32 CKL_ScanlineReader::Components() { return components_; }

KL_INT32 CKL_ScanlineReader::BitsPerComponent() { return bits_per_component_; }

KL_BOOL CKL_ScanlineReader::ColorsTransformed() { return colors_transformed_; }

void CKL_ScanlineReader::DropCache() { line_cache_.reset(); }
