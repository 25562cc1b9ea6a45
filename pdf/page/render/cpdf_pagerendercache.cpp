#include "pdf/page/render/cpdf_pagerendercache.h"

#include <algorithm>
#include <new>

#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/page/cpdf_dibsource.h"
#include "pdf/page/cpdf_page.h"

namespace pagerendercache_detail {

// Bytes a cached image takes: nothing for a kept source (it holds no
// pixels), else its rows and its palette.
KL_UINT32 ImageSize(const CKL_DIBSource* image) {
  if (!image || !image->GetBuffer()) return 0;
  KL_UINT64 size = static_cast<KL_UINT64>(image->GetPitch()) * image->GetHeight();
  if (image->GetBPP() == 1) size += 8;
  if (image->GetBPP() == 8 && !image->IsAlphaMask()) size += 1024;
  return size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<KL_UINT32>(size);
}

}  // namespace pagerendercache_detail

CPDF_ImageCacheEntry::CPDF_ImageCacheEntry(CPDF_Document* document, const CPDF_Stream* stream)
    : document_(document), stream_(stream) {}

CPDF_ImageCacheEntry::~CPDF_ImageCacheEntry() = default;

bool CPDF_ImageCacheEntry::GetCachedBitmap(const CKL_DIBSource** bitmap, const CKL_DIBSource** mask,
                                           KL_UINT32* matte, const CPDF_Dictionary* resources,
                                           bool std_cs, KL_INT32 group_family, bool load_mask,
                                           KL_INT32 drawn_width, KL_INT32 drawn_height,
                                           bool scaled_copies) {
  const bool sized = drawn_width > 0 && drawn_height > 0;
  if (image_ && full_width_ &&
      (!sized || drawn_width > image_->GetWidth() || drawn_height > image_->GetHeight())) {
    image_.reset();
  }
  bool decoded = false;
  if (!image_) {
    decoded = true;
    auto source = std::unique_ptr<CPDF_DIBSource>(new CPDF_DIBSource);
    std::unique_ptr<CPDF_DIBSource> mask_source;
    KL_UINT32 matte_colour = CPDF_DIBSource::kNoMatte;
    if (source && source->Load(document_, stream_, &mask_source, &matte_colour, resources, std_cs,
                               group_family, load_mask)) {
      matte_ = matte_colour;
      full_width_ = full_height_ = 0;
      if (sized) {
        const KL_INT32 width = source->GetWidth(), height = source->GetHeight();
        source->SetDownSampleSize(drawn_width, drawn_height);
        if (source->GetWidth() < width) {
          full_width_ = width;
          full_height_ = height;
        }
      }
      const KL_UINT64 bytes = static_cast<KL_UINT64>(source->GetPitch()) * source->GetHeight();
      const bool shrunk =
          sized && drawn_width < source->GetWidth() && drawn_height < source->GetHeight();
      kept_source_ =
          bytes > kKeepSourceSize || (scaled_copies && shrunk && StretchesExactly(source.get()));
      if (kept_source_) {
        // A source kept for its stretched copies streams its rows into each
        // stretch once: keeping every decoded row as well would cost the
        // memory the copy saves.
        if (bytes <= kKeepSourceSize) source->ClearImageData();
        image_ = std::move(source);
      } else {
        image_ = source->Clone();
      }
      mask_.reset();
      kept_mask_ = false;
      scaled_.clear();
      if (mask_source) {
        const KL_UINT64 mask_bytes =
            static_cast<KL_UINT64>(mask_source->GetPitch()) * mask_source->GetHeight();
        kept_mask_ = mask_bytes > kKeepMaskSize;
        if (kept_mask_) {
          mask_ = std::move(mask_source);
        } else {
          mask_ = mask_source->Clone();
        }
      }
      CalcSize();
    }
  }
  *bitmap = image_.get();
  *mask = image_ ? mask_.get() : nullptr;
  *matte = matte_;
  return decoded;
}

void CPDF_ImageCacheEntry::Reset(const CKL_DIBSource* bitmap) {
  image_.reset();
  std::erase_if(scaled_, [](const Scaled& scaled) { return !scaled.mask; });
  kept_source_ = false;
  full_width_ = full_height_ = 0;
  if (bitmap) image_ = bitmap->Clone();
  CalcSize();
}

void CPDF_ImageCacheEntry::ClearImageData() {
  if (image_ && kept_source_) static_cast<CPDF_DIBSource*>(image_.get())->ClearImageData();
  if (mask_ && kept_mask_) static_cast<CPDF_DIBSource*>(mask_.get())->ClearImageData();
}

bool CPDF_ImageCacheEntry::StretchesExactly(const CKL_DIBSource* source) {
  if (!source || source->GetAlphaMask() || source->HasAlpha()) return false;
  switch (source->GetFormat()) {
    case KL_DIB_1bppMask:
    case KL_DIB_8bppMask:
    case KL_DIB_8bppRgb:
    case KL_DIB_Rgb:
    case KL_DIB_Rgb32:
      return true;
    case KL_DIB_1bppRgb:
      return !source->GetPalette();
    default:
      return false;
  }
}

const CKL_Bitmap* CPDF_ImageCacheEntry::FindScaled(bool mask, KL_INT32 width, KL_INT32 height,
                                                   KL_INT32 flags) {
  for (auto it = scaled_.begin(); it != scaled_.end(); ++it) {
    if (it->mask != mask || it->width != width || it->height != height || it->flags != flags)
      continue;
    // The latest asked for goes last, so the one dropped is the least used.
    std::rotate(it, it + 1, scaled_.end());
    return scaled_.back().bitmap.get();
  }
  return nullptr;
}

const CKL_Bitmap* CPDF_ImageCacheEntry::AddScaled(bool mask, KL_INT32 width, KL_INT32 height,
                                                  KL_INT32 flags,
                                                  std::unique_ptr<CKL_Bitmap> bitmap) {
  if (!bitmap) return nullptr;
  std::erase_if(scaled_, [&](const Scaled& scaled) {
    return scaled.mask == mask && scaled.width == width && scaled.height == height &&
           scaled.flags == flags;
  });
  if (scaled_.size() >= kMaxScaled) scaled_.erase(scaled_.begin());
  scaled_.push_back(Scaled{mask, width, height, flags, std::move(bitmap)});
  CalcSize();
  return scaled_.back().bitmap.get();
}

void CPDF_ImageCacheEntry::CalcSize() {
  using namespace pagerendercache_detail;
  KL_UINT64 size = static_cast<KL_UINT64>(ImageSize(image_.get())) + ImageSize(mask_.get());
  for (const Scaled& scaled : scaled_) size += ImageSize(scaled.bitmap.get());
  size_ = size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<KL_UINT32>(size);
}

CPDF_PageRenderCache::CPDF_PageRenderCache(CPDF_Page* page) : page_(page) {}

CPDF_PageRenderCache::~CPDF_PageRenderCache() = default;

void CPDF_PageRenderCache::GetCachedBitmap(const CPDF_Stream* stream, const CKL_DIBSource** bitmap,
                                           const CKL_DIBSource** mask, KL_UINT32* matte,
                                           bool std_cs, KL_INT32 group_family, bool load_mask,
                                           KL_INT32 drawn_width, KL_INT32 drawn_height,
                                           bool scaled_copies) {
  *bitmap = nullptr;
  *mask = nullptr;
  *matte = CPDF_DIBSource::kNoMatte;
  if (!stream) return;
  auto it = entries_.find(stream);
  if (it == entries_.end()) {
    auto entry = std::unique_ptr<CPDF_ImageCacheEntry>(
        new (std::nothrow) CPDF_ImageCacheEntry(page_ ? page_->document_ : nullptr, stream));
    if (!entry) return;
    it = entries_.emplace(stream, std::move(entry)).first;
  }
  if (it->second->GetCachedBitmap(bitmap, mask, matte, page_ ? page_->page_resources_ : nullptr,
                                  std_cs, group_family, load_mask, drawn_width, drawn_height,
                                  scaled_copies))
    ++decode_count_;
}

void CPDF_PageRenderCache::ResetBitmap(const CPDF_Stream* stream, const CKL_DIBSource* bitmap) {
  if (!stream) return;
  auto it = entries_.find(stream);
  if (it == entries_.end()) {
    if (!bitmap) return;
    auto entry = std::unique_ptr<CPDF_ImageCacheEntry>(
        new (std::nothrow) CPDF_ImageCacheEntry(page_ ? page_->document_ : nullptr, stream));
    if (!entry) return;
    it = entries_.emplace(stream, std::move(entry)).first;
  }
  it->second->Reset(bitmap);
}

const CKL_Bitmap* CPDF_PageRenderCache::FindScaled(const CPDF_Stream* stream, bool mask,
                                                   KL_INT32 width, KL_INT32 height,
                                                   KL_INT32 flags) {
  auto it = entries_.find(stream);
  return it == entries_.end() ? nullptr : it->second->FindScaled(mask, width, height, flags);
}

const CKL_Bitmap* CPDF_PageRenderCache::AddScaled(const CPDF_Stream* stream, bool mask,
                                                  KL_INT32 width, KL_INT32 height, KL_INT32 flags,
                                                  std::unique_ptr<CKL_Bitmap> bitmap) {
  auto it = entries_.find(stream);
  if (it == entries_.end()) return nullptr;
  return it->second->AddScaled(mask, width, height, flags, std::move(bitmap));
}

void CPDF_PageRenderCache::DropEntry(const CPDF_Stream* stream) { entries_.erase(stream); }

KL_UINT32 CPDF_PageRenderCache::GetCachedSize(const CPDF_Stream* stream) const {
  auto it = entries_.find(stream);
  return it == entries_.end() ? 0 : it->second->GetSize();
}

KL_UINT32 CPDF_PageRenderCache::GetTotalSize() const {
  KL_UINT64 total = 0;
  for (const auto& [stream, entry] : entries_) total += entry->GetSize();
  return total > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<KL_UINT32>(total);
}

void CPDF_PageRenderCache::ClearImageData() {
  for (auto& [stream, entry] : entries_) entry->ClearImageData();
}

void CPDF_PageRenderCache::Clear() { entries_.clear(); }

void CPDF_Page::DropCachedImages() {
  if (render_cache_) render_cache_->Clear();
}
