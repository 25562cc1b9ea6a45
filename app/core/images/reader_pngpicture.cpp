#include "app/core/images/reader_pngpicture.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <utility>

#include "app/core/images/reader_images.h"
#include "app/core/log/reader_log.h"
#include "pdf/graphics/ckl_bitmap.h"

struct CReader_PngPicture::Rows {
  const KL_BYTE* data = nullptr;
  KL_UINT32 size = 0;
  KL_UINT32 id = 0;
  KL_INT32 width = 0, height = 0, format = 0, pitch = 0;
  // The first read decodes under `lock`; reads after it see `decoded` and
  // take nothing. (A once flag would make a wake-up system call at the end
  // of each first read, and cost every later row read two per-thread
  // stores.)
  std::mutex lock;
  std::atomic<bool> decoded{false};
  std::unique_ptr<CKL_Bitmap> bitmap;  // set once, by the first read
};

std::unique_ptr<CReader_PngPicture> CReader_PngPicture::FromLastingBytes(const KL_BYTE* data,
                                                                         KL_UINT32 size,
                                                                         KL_UINT32 id) {
  auto rows = std::make_shared<Rows>();
  if (!Reader_ReadPngLayout(data, size, &rows->width, &rows->height, &rows->format)) return nullptr;
  // The layout Create gives these pixels, and its limits, without
  // allocating them: a bitmap over rows of its caller's never touches them.
  KL_BYTE unused = 0;
  CKL_Bitmap layout;
  if (!layout.Create(rows->width, rows->height, rows->format, &unused)) return nullptr;
  rows->pitch = layout.GetPitch();
  rows->data = data;
  rows->size = size;
  rows->id = id;
  return std::unique_ptr<CReader_PngPicture>(new CReader_PngPicture(std::move(rows)));
}

CReader_PngPicture::CReader_PngPicture(std::shared_ptr<Rows> rows) : rows_(std::move(rows)) {
  width_ = rows_->width;
  height_ = rows_->height;
  bpp_ = rows_->format & 0xFF;
  flags_ = (rows_->format >> 8) & 0xFF;
  pitch_ = rows_->pitch;
}

CReader_PngPicture::~CReader_PngPicture() = default;

std::unique_ptr<CReader_PngPicture> CReader_PngPicture::Share() const {
  return std::unique_ptr<CReader_PngPicture>(new CReader_PngPicture(rows_));
}

bool CReader_PngPicture::IsDecoded() const {
  return rows_->decoded.load(std::memory_order_acquire);
}

void CReader_PngPicture::DecodeAhead(const std::vector<const CKL_DIBSource*>& pictures) {
  std::vector<std::pair<const KL_BYTE*, KL_UINT32>> pngs;
  for (const CKL_DIBSource* picture : pictures) {
    const auto* png = dynamic_cast<const CReader_PngPicture*>(picture);
    if (!png || png->IsDecoded()) continue;
    const std::pair<const KL_BYTE*, KL_UINT32> bytes(png->rows_->data, png->rows_->size);
    // Buttons of several bars may show one picture; it is decoded once.
    if (std::find(pngs.begin(), pngs.end(), bytes) == pngs.end()) pngs.push_back(bytes);
  }
  if (!pngs.empty()) Reader_DecodeLastingPngsAhead(pngs);
}

const CKL_DIBSource& CReader_PngPicture::Pixels() const {
  Rows& rows = *rows_;
  if (rows.decoded.load(std::memory_order_acquire)) return *rows.bitmap;
  std::lock_guard<std::mutex> hold(rows.lock);
  if (!rows.decoded.load(std::memory_order_relaxed)) {
    std::unique_ptr<CKL_Bitmap> bitmap = Reader_LoadLastingPng(rows.data, rows.size);
    if (!bitmap || bitmap->GetWidth() != rows.width || bitmap->GetHeight() != rows.height ||
        bitmap->GetFormat() != rows.format || bitmap->GetPitch() != rows.pitch) {
      // The header promised a picture the rows do not hold: it stays,
      // empty, where a button or menu entry already counts on its size.
      Reader_Log(u"The picture %d of the resource package is damaged and is shown empty.",
                 static_cast<int>(rows.id));
      bitmap = std::make_unique<CKL_Bitmap>();
      if (bitmap->Create(rows.width, rows.height, rows.format))
        std::memset(bitmap->GetBuffer(), 0, static_cast<size_t>(rows.pitch) * rows.height);
    }
    rows.bitmap = std::move(bitmap);
    rows.decoded.store(true, std::memory_order_release);
  }
  return *rows.bitmap;
}

KL_BYTE* CReader_PngPicture::GetBuffer() const { return Pixels().GetBuffer(); }

const KL_BYTE* CReader_PngPicture::GetScanline(KL_INT32 line) const {
  return Pixels().GetScanline(line);
}

void CReader_PngPicture::DownSampleScanline(KL_INT32 line, KL_BYTE* dest_scan, KL_INT32 dest_bpp,
                                            KL_INT32 dest_width, bool flip, KL_INT32 clip_left,
                                            KL_INT32 clip_width) const {
  Pixels().DownSampleScanline(line, dest_scan, dest_bpp, dest_width, flip, clip_left, clip_width);
}

std::unique_ptr<CKL_DIBSource> Reader_LoadPngPackageWhenUsed(IReader_ImagePackage* package,
                                                             KL_UINT32 id) {
  if (!package) return nullptr;
  if (!package->HasLastingEntries()) return Reader_LoadPngPackage(package, id);
  void* entry = package->FindEntry(id, IReader_ImagePackage::kImageType);
  if (!entry) return nullptr;
  const KL_UINT32 size = package->GetEntrySize(entry);
  const void* data = package->LoadEntry(entry);
  // Lasting entries' bytes stay where they are once freed.
  std::unique_ptr<CKL_DIBSource> picture =
      data && size
          ? CReader_PngPicture::FromLastingBytes(static_cast<const KL_BYTE*>(data), size, id)
          : nullptr;
  package->FreeEntry(entry);
  return picture;
}

std::shared_ptr<const CKL_DIBSource> Reader_KeepPicture(const CKL_DIBSource* picture) {
  if (!picture) return nullptr;
  if (const auto* deferred = dynamic_cast<const CReader_PngPicture*>(picture))
    return deferred->Share();
  return picture->Clone();
}
