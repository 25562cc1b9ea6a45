#include "app/core/images/reader_images.h"

#include <zlib.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "app/core/config/reader_installed.h"
#include "base/ckl_widestring.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/codecs/ckl_pngmodule.h"
#include "pdf/codecs/ckl_pngreader.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/render/cpdf_renderlayerlist.h"
#include "pdf/page/render/cpdf_steprenderer.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_constants.h"

namespace images_detail {

// Ends the thread decoding pictures ahead and drops what it made.
void StopAhead();

CKL_CodecModules*& Modules() {
  static CKL_CodecModules* modules = nullptr;
  return modules;
}

constexpr double kScreenGamma = 2.2;
constexpr int kGrey = 0, kRgb = 2, kPalette = 3, kGreyAlpha = 4, kRgbAlpha = 6;

// Sets the reader's transformations and gives the bitmap format its rows
// will fill (0 when the image cannot be read that way); reads no row.
KL_INT32 Prepare(IKL_PngReader* reader) {
  switch (reader->GetColorType()) {
    case kGrey:
      reader->SetExpandGray();
      break;
    case kRgb:
    case kPalette:
      reader->SetPaletteToRGB();
      reader->SetBGR();
      break;
    case kGreyAlpha:
    case kRgbAlpha:
      reader->SetExpandGray();
      reader->SetToRGB();
      reader->SetBGR();
      break;
    default:
      return 0;
  }
  // Rows are read straight into the bitmap, so every sample must be 8 bits.
  reader->SetStrip16();
  reader->SetScreenGamma(kScreenGamma);
  if (!reader->ApplyTransformations()) return 0;
  KL_INT32 format = 0, bytes_per_pixel = 0;
  switch (reader->GetColorType()) {
    case kGrey:
      format = 8, bytes_per_pixel = 1;
      break;
    case kRgb:
      format = 24, bytes_per_pixel = 3;
      break;
    case kRgbAlpha:
      format = 0x220, bytes_per_pixel = 4;
      break;
    default:
      return 0;
  }
  // A row of another size would not fit the bitmap's scanline.
  const KL_INT32 width = reader->GetWidth();
  if (width <= 0 || reader->GetHeight() <= 0 || reader->GetPassCount() <= 0 ||
      reader->GetRowBytes() != static_cast<KL_INT64>(width) * bytes_per_pixel)
    return 0;
  return format;
}

std::unique_ptr<CKL_Bitmap> Decode(std::unique_ptr<IKL_PngReader> reader) {
  if (!reader) return nullptr;
  const KL_INT32 format = Prepare(reader.get());
  if (!format) return nullptr;
  const KL_INT32 passes = reader->GetPassCount();
  const KL_INT32 width = reader->GetWidth();
  const KL_INT32 height = reader->GetHeight();
  auto bitmap = std::make_unique<CKL_Bitmap>();
  if (!bitmap->Create(width, height, format) || !bitmap->GetBuffer()) return nullptr;
  bitmap->Clear(0xFFFFFFFF);
  for (KL_INT32 pass = 0; pass < passes; ++pass) {
    for (KL_INT32 row = 0; row < height; ++row) {
      if (!reader->ReadScanline(
              pass, row, bitmap->GetBuffer() + static_cast<size_t>(row) * bitmap->GetPitch()))
        return nullptr;
    }
  }
  return bitmap;
}

CKL_PngModule* PngModule() {
  CKL_CodecModules* modules = Reader_GetCodecModules();
  return modules ? modules->GetPngModule() : nullptr;
}

}  // namespace images_detail

CKL_CodecModules* Reader_GetCodecModules() {
  CKL_CodecModules*& modules = images_detail::Modules();
  if (!modules) modules = CKL_CodecModules::New();
  return modules;
}

void Reader_ReleaseCodecModules() {
  images_detail::StopAhead();
  CKL_CodecModules::Delete(images_detail::Modules());
  images_detail::Modules() = nullptr;
}

std::unique_ptr<CKL_Bitmap> Reader_DecodePng(std::unique_ptr<IKL_PngReader> reader) {
  return images_detail::Decode(std::move(reader));
}

std::unique_ptr<CKL_Bitmap> Reader_LoadPngFile(const char16_t* path) {
  CKL_PngModule* png = images_detail::PngModule();
  if (!png || !path) return nullptr;
  return images_detail::Decode(png->CreateReaderFromFile(CKL_WideStringView(path), nullptr));
}

std::unique_ptr<CKL_Bitmap> Reader_LoadPngMemory(const KL_BYTE* data, KL_UINT32 size) {
  CKL_PngModule* png = images_detail::PngModule();
  if (!png || !data || !size) return nullptr;
  return images_detail::Decode(png->CreateReaderFromMemory(data, size, nullptr));
}

namespace images_detail {

KL_UINT32 BigEndian32(const KL_BYTE* bytes) {
  return (KL_UINT32{bytes[0]} << 24) | (KL_UINT32{bytes[1]} << 16) | (KL_UINT32{bytes[2]} << 8) |
         bytes[3];
}

// The layout of an RGBA picture of 8 or 16 bits a sample, as the interface's
// pictures are, from its IHDR chunk alone: its checksum and the limits the
// decoder sets on it are checked here, and nothing after it changes what
// such a picture decodes to. False for every other picture, which the
// reader then opens (a tRNS chunk, for one, gives RGB pixels alpha).
bool ReadRgbaHeader(const KL_BYTE* data, KL_UINT32 size, KL_INT32* width, KL_INT32* height) {
  static constexpr KL_BYTE kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The decoder's default limit on either side.
  constexpr KL_UINT32 kMaxSide = 1000000;
  constexpr KL_UINT32 kHeaderEnd = 8 + 8 + 13 + 4;
  if (size < kHeaderEnd || std::memcmp(data, kSignature, sizeof kSignature) != 0) return false;
  const KL_BYTE* chunk = data + 8;
  if (BigEndian32(chunk) != 13 || std::memcmp(chunk + 4, "IHDR", 4) != 0) return false;
  const KL_BYTE* header = chunk + 8;
  const KL_UINT32 columns = BigEndian32(header), rows = BigEndian32(header + 4);
  const KL_BYTE depth = header[8], colour = header[9];
  if (colour != kRgbAlpha || (depth != 8 && depth != 16) || header[10] != 0 || header[11] != 0 ||
      header[12] > 1 || columns == 0 || rows == 0 || columns > kMaxSide || rows > kMaxSide)
    return false;
  if (crc32(0, chunk + 4, 4 + 13) != BigEndian32(header + 13)) return false;
  *width = static_cast<KL_INT32>(columns);
  *height = static_cast<KL_INT32>(rows);
  return true;
}

}  // namespace images_detail

bool Reader_ReadPngLayout(const KL_BYTE* data, KL_UINT32 size, KL_INT32* width, KL_INT32* height,
                          KL_INT32* format) {
  if (!data || !size) return false;
  if (images_detail::ReadRgbaHeader(data, size, width, height)) {
    *format = 0x220;
    return true;
  }
  CKL_PngModule* png = images_detail::PngModule();
  if (!png) return false;
  std::unique_ptr<IKL_PngReader> reader = png->CreateReaderFromMemory(data, size, nullptr);
  if (!reader) return false;
  const KL_INT32 found = images_detail::Prepare(reader.get());
  if (!found) return false;
  *width = reader->GetWidth();
  *height = reader->GetHeight();
  *format = found;
  return true;
}

std::unique_ptr<CKL_Bitmap> Reader_LoadPngResource(HMODULE module, LPCWSTR name) {
  HRSRC resource = FindResourceW(module, name, RT_RCDATA);
  if (!resource) return nullptr;
  const void* data = LockResource(LoadResource(module, resource));
  return Reader_LoadPngMemory(static_cast<const KL_BYTE*>(data), SizeofResource(module, resource));
}

namespace images_detail {

// The pictures last decoded from lasting entries, by the address of their
// bytes, newest first: modules ask for the same built-in pictures for a
// bar and then a menu within a few pictures of each other. A short list
// holds those without keeping every picture of the program.
struct DecodedPictures {
  static constexpr size_t kKept = 32;
  std::mutex mutex;
  std::deque<std::pair<std::pair<const void*, KL_UINT32>, std::unique_ptr<CKL_Bitmap>>> recent;
};

DecodedPictures& Decoded() {
  static DecodedPictures* pictures = new DecodedPictures;  // used until exit
  return *pictures;
}

}  // namespace images_detail

namespace images_detail {

// Lasting pictures decoded ahead by a thread with codec modules of its own,
// by the address and size of their bytes: what is queued, the one being
// decoded, and what is made and not yet taken. The first batch starts the
// thread; it then waits for the next batch until it is stopped, since the
// start of a thread costs the caller more than several batches' waits.
struct AheadPictures {
  using Key = std::pair<const void*, KL_UINT32>;
  std::mutex mutex;
  std::condition_variable made;  // the queue's batch is done
  std::condition_variable wake;  // a batch is given, or the thread is stopped
  std::deque<Key> queue;
  std::optional<Key> decoding;
  bool drop_decoding = false;  // asked for while being decoded
  std::map<Key, std::unique_ptr<CKL_Bitmap>> done;
  std::thread worker;
  bool running = false;  // the thread has the queue to decode
  bool stopping = false;
};

AheadPictures& Ahead() {
  static AheadPictures* ahead = new AheadPictures;  // used until exit
  return *ahead;
}

// Decodes the queue while it holds pictures; the lock is held on entry and
// on return.
void DecodeQueue(AheadPictures& ahead, CKL_PngModule* png, std::unique_lock<std::mutex>& lock) {
  while (png && !ahead.queue.empty()) {
    const AheadPictures::Key key = ahead.queue.front();
    ahead.queue.pop_front();
    ahead.decoding = key;
    lock.unlock();
    // A picture that fails here, for want of memory or as bytes that are no
    // picture, is left to be decoded where it is asked for.
    std::unique_ptr<CKL_Bitmap> bitmap;
    try {
      bitmap = Decode(
          png->CreateReaderFromMemory(static_cast<const KL_BYTE*>(key.first), key.second, nullptr));
    } catch (const std::bad_alloc&) {
    }
    lock.lock();
    ahead.decoding.reset();
    if (ahead.drop_decoding) bitmap.reset();
    ahead.drop_decoding = false;
    try {
      if (bitmap) ahead.done[key] = std::move(bitmap);
    } catch (const std::bad_alloc&) {
    }
  }
  ahead.queue.clear();
}

void DecodeAhead() {
  AheadPictures& ahead = Ahead();
  CKL_CodecModules* modules = CKL_CodecModules::New();
  CKL_PngModule* png = modules ? modules->GetPngModule() : nullptr;
  std::unique_lock<std::mutex> lock(ahead.mutex);
  for (;;) {
    ahead.wake.wait(lock, [&] { return ahead.stopping || ahead.running; });
    if (ahead.stopping) break;
    DecodeQueue(ahead, png, lock);
    ahead.running = false;
    ahead.made.notify_all();
  }
  ahead.running = false;
  ahead.made.notify_all();
  lock.unlock();
  CKL_CodecModules::Delete(modules);
}

// The picture decoded ahead from key's bytes; null when there is none yet
// (one still queued leaves the queue, one being made is dropped when done):
// the caller then decodes it itself rather than wait for a thread that a
// busy machine may not run for a while.
std::unique_ptr<CKL_Bitmap> TakeAhead(const AheadPictures::Key& key) {
  AheadPictures& ahead = Ahead();
  std::lock_guard<std::mutex> lock(ahead.mutex);
  if (ahead.decoding == key) {
    ahead.drop_decoding = true;
    return nullptr;
  }
  if (auto it = ahead.done.find(key); it != ahead.done.end()) {
    std::unique_ptr<CKL_Bitmap> bitmap = std::move(it->second);
    ahead.done.erase(it);
    return bitmap;
  }
  if (auto it = std::find(ahead.queue.begin(), ahead.queue.end(), key); it != ahead.queue.end())
    ahead.queue.erase(it);
  return nullptr;
}

void StopAhead() {
  AheadPictures& ahead = Ahead();
  std::thread worker;
  {
    std::lock_guard<std::mutex> lock(ahead.mutex);
    ahead.queue.clear();
    worker = std::move(ahead.worker);
    ahead.stopping = worker.joinable();
  }
  ahead.wake.notify_all();
  if (worker.joinable()) worker.join();
  std::lock_guard<std::mutex> lock(ahead.mutex);
  ahead.stopping = false;
  ahead.done.clear();
}

// Adds the pictures not kept from a decode already to the queue; the lock
// of the queue is held on return.
std::unique_lock<std::mutex> Enqueue(
    const std::vector<std::pair<const KL_BYTE*, KL_UINT32>>& pngs) {
  // Pictures kept from a decode here are copied from there.
  std::vector<AheadPictures::Key> wanted;
  {
    DecodedPictures& pictures = Decoded();
    std::lock_guard<std::mutex> lock(pictures.mutex);
    for (const auto& [data, size] : pngs) {
      const AheadPictures::Key key(data, size);
      if (data && size &&
          std::none_of(pictures.recent.begin(), pictures.recent.end(),
                       [&](const auto& kept) { return kept.first == key; }))
        wanted.push_back(key);
    }
  }
  AheadPictures& ahead = Ahead();
  std::unique_lock<std::mutex> lock(ahead.mutex);
  ahead.queue.insert(ahead.queue.end(), wanted.begin(), wanted.end());
  return lock;
}

}  // namespace images_detail

void Reader_QueueLastingPngsAhead(const std::vector<std::pair<const KL_BYTE*, KL_UINT32>>& pngs) {
  images_detail::Enqueue(pngs);
}

void Reader_DecodeLastingPngsAhead(const std::vector<std::pair<const KL_BYTE*, KL_UINT32>>& pngs) {
  using namespace images_detail;
  AheadPictures& ahead = Ahead();
  std::unique_lock<std::mutex> lock = Enqueue(pngs);
  if (ahead.running || ahead.queue.empty()) return;
  ahead.running = true;
  if (ahead.worker.joinable()) {
    lock.unlock();
    ahead.wake.notify_one();
    return;
  }
  // The thread waits for this lock before it looks at the queue.
  try {
    ahead.worker = std::thread(DecodeAhead);
  } catch (const std::system_error&) {
    // No thread: each picture is decoded where it is asked for.
    ahead.queue.clear();
    ahead.running = false;
    ahead.made.notify_all();
  }
}

void Reader_DecodePackPngsAhead(IReader_ImagePackage* package,
                                std::initializer_list<KL_UINT32> ids) {
  if (!package || !package->HasLastingEntries()) return;
  std::vector<std::pair<const KL_BYTE*, KL_UINT32>> pngs;
  for (KL_UINT32 id : ids) {
    void* entry = package->FindEntry(id, IReader_ImagePackage::kImageType);
    if (!entry) continue;
    const KL_UINT32 size = package->GetEntrySize(entry);
    const auto* data = static_cast<const KL_BYTE*>(package->LoadEntry(entry));
    // A lasting entry's bytes stay after it is freed.
    package->FreeEntry(entry);
    if (data && size) pngs.emplace_back(data, size);
  }
  if (!pngs.empty()) Reader_DecodeLastingPngsAhead(pngs);
}

size_t Reader_WaitForPngsAhead() {
  images_detail::AheadPictures& ahead = images_detail::Ahead();
  std::unique_lock<std::mutex> lock(ahead.mutex);
  ahead.made.wait(lock, [&] { return !ahead.running; });
  return ahead.done.size();
}

namespace images_detail {

std::unique_ptr<CKL_Bitmap> LoadLasting(const void* data, KL_UINT32 size) {
  DecodedPictures& pictures = Decoded();
  const auto key = std::make_pair(data, size);
  {
    std::lock_guard<std::mutex> lock(pictures.mutex);
    for (const auto& [bytes, bitmap] : pictures.recent)
      if (bytes == key) return bitmap->Clone();
  }
  std::unique_ptr<CKL_Bitmap> bitmap = TakeAhead(key);
  if (!bitmap) bitmap = Reader_LoadPngMemory(static_cast<const KL_BYTE*>(data), size);
  if (!bitmap) return nullptr;
  if (std::unique_ptr<CKL_Bitmap> kept = bitmap->Clone()) {
    std::lock_guard<std::mutex> lock(pictures.mutex);
    pictures.recent.emplace_front(key, std::move(kept));
    if (pictures.recent.size() > DecodedPictures::kKept) pictures.recent.pop_back();
  }
  return bitmap;
}

// What `make` makes of the package's picture `id` (its bytes, maybe null,
// and size), the entry freed after; null without the package or picture.
template <typename Make>
std::unique_ptr<CKL_Bitmap> FromPackageEntry(IReader_ImagePackage* package, KL_UINT32 id,
                                             Make make) {
  if (!package) return nullptr;
  void* entry = package->FindEntry(id, IReader_ImagePackage::kImageType);
  if (!entry) return nullptr;
  const KL_UINT32 size = package->GetEntrySize(entry);
  const void* data = package->LoadEntry(entry);
  std::unique_ptr<CKL_Bitmap> bitmap = make(static_cast<const KL_BYTE*>(data), size);
  package->FreeEntry(entry);
  return bitmap;
}

}  // namespace images_detail

std::unique_ptr<CKL_Bitmap> Reader_LoadLastingPng(const KL_BYTE* data, KL_UINT32 size) {
  if (!data || !size) return nullptr;
  return images_detail::LoadLasting(data, size);
}

std::unique_ptr<CKL_Bitmap> Reader_LoadPngPackage(IReader_ImagePackage* package, KL_UINT32 id) {
  return images_detail::FromPackageEntry(package, id, [&](const KL_BYTE* data, KL_UINT32 size) {
    return data && size && package->HasLastingEntries() ? images_detail::LoadLasting(data, size)
                                                        : Reader_LoadPngMemory(data, size);
  });
}

using InstalledPicturePackage = Reader_Installed<IReader_ImagePackage>;

void Reader_SetPictureResourcePackage(IReader_ImagePackage* package) {
  InstalledPicturePackage::Set(package);
}

IReader_ImagePackage* Reader_GetPictureResourcePackage() { return InstalledPicturePackage::Get(); }

std::unique_ptr<CKL_Bitmap> Reader_LoadPackImage(KL_UINT32 id) {
  return Reader_LoadPngPackage(InstalledPicturePackage::Get(), id);
}

std::unique_ptr<CKL_Bitmap> Reader_RenderPdfMemory(const KL_BYTE* data, KL_UINT32 size,
                                                   KL_INT32 width, KL_INT32 height, bool clear) {
  if (width <= 0 || height <= 0) return nullptr;
  auto bitmap = std::make_unique<CKL_Bitmap>();
  if (!bitmap->Create(width, height, 0x220)) return nullptr;
  if (clear) bitmap->Clear(0);
  if (!data || !size) return bitmap;
  CPDF_Parser parser;
  if (parser.OpenMemory(data, size, false) != CPDF_Parser::kSuccess || !parser.GetDocument())
    return bitmap;
  CPDF_Dictionary* page_dict = parser.GetDocument()->PageDictAt(0);
  if (!page_dict) return bitmap;
  CPDF_Page page;
  page.Bind(parser.GetDocument(), page_dict, true);
  page.ParseAll(nullptr);
  CKL_Matrix matrix;
  page.PageToDeviceMatrix(matrix, 0, 0, width, height, 0);
  CKL_BitmapDevice device;
  device.Attach(bitmap.get(), 0, false, nullptr, false);
  CPDF_RenderLayerList layers;
  layers.BindPage(&page, 1);
  layers.AddLayer(&page, &matrix);
  CPDF_StepRenderer renderer;
  renderer.Begin(&layers, &device, nullptr, nullptr);
  return bitmap;
}

std::unique_ptr<CKL_Bitmap> Reader_RenderPdfResource(HMODULE module, LPCWSTR name, KL_INT32 width,
                                                     KL_INT32 height) {
  HRSRC resource = FindResourceW(module, name, RT_RCDATA);
  if (!resource) return nullptr;
  const void* data = LockResource(LoadResource(module, resource));
  return Reader_RenderPdfMemory(static_cast<const KL_BYTE*>(data), SizeofResource(module, resource),
                                width, height, false);
}

std::unique_ptr<CKL_Bitmap> Reader_RenderPdfPackage(IReader_ImagePackage* package, KL_UINT32 id,
                                                    KL_INT32 width, KL_INT32 height) {
  return images_detail::FromPackageEntry(package, id, [&](const KL_BYTE* data, KL_UINT32 size) {
    return Reader_RenderPdfMemory(data, size, width, height, true);
  });
}

CKL_FloatRect Reader_RectFromOriginSize(KL_FLOAT left, KL_FLOAT bottom, KL_FLOAT width,
                                        KL_FLOAT height) {
  return CKL_FloatRect(left, left + width, bottom, bottom + height);
}

CKL_Matrix Reader_CopyMatrix(const CKL_Matrix& matrix) { return matrix; }
