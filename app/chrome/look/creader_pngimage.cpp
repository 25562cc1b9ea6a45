#include "app/chrome/look/creader_pngimage.h"

#include <cstring>
#include <vector>

#include "app/core/images/reader_bitmaps.h"
#include "app/core/images/reader_images.h"
#include "base/ckl_widestring.h"
#include "base/ikl_pausecheck.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/codecs/ckl_imagefiledecoder.h"
#include "pdf/codecs/ckl_pngmodule.h"
#include "pdf/codecs/ckl_pngreader.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/framework/fw_file.h"
#include "platform/framework/fw_module_state.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/image_codecs.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_constants.h"

namespace creader_pngimage_detail {

constexpr KL_UINT32 kOpaqueGrey80 = 0xFF505050;
// The decoder makes progress on every call; this only stops a decoder that
// does not from holding the interface forever.
constexpr int kMaxSteps = 1 << 24;
// The most pixels a picture may have, as many as the platform draws of one
// picture. A GIF's screen size costs its file four bytes and its bitmap
// four bytes a pixel, so a file of a few dozen bytes could otherwise ask
// for a gigabyte, and its copies as a DIB section for as much again.
constexpr KL_INT64 kMaxPixels = KL_INT64{1} << 26;

// Asks every step to pause, so the decoding runs a block at a time.
class AlwaysPause : public IKL_PauseCheck {
 public:
  KL_BOOL ShouldPause() override { return 1; }
};

}  // namespace creader_pngimage_detail

KL_FILESIZE CReader_FileReadAdapter::GetSize() {
  const ULONGLONG length = file_ ? file_->GetLength() : 0;
  return length > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<KL_FILESIZE>(length);
}

KL_BOOL CReader_FileReadAdapter::ReadBlock(void* buffer, KL_FILESIZE offset, size_t size) {
  if (!file_ || !buffer || offset < 0 || size > 0xFFFFFFFFu) return 0;
  if (file_->Seek(offset, FwFile::begin) != offset) return 0;
  return file_->Read(buffer, static_cast<UINT>(size)) == size ? 1 : 0;
}

CReader_PngImage::CReader_PngImage() : modules_(CKL_CodecModules::New()) {}

CReader_PngImage::~CReader_PngImage() { CKL_CodecModules::Delete(modules_); }

BOOL CReader_PngImage::LoadFromResourceId(UINT id, HMODULE module) {
  return LoadFromResource(MAKEINTRESOURCEW(static_cast<WORD>(id & 0xFFFF)), module);
}

BOOL CReader_PngImage::LoadFromResource(LPCWSTR name, HMODULE module) {
  if (!module) module = FwGetResourceHandle();
  HRSRC found = FindResourceW(module, name, kReaderPngResourceType);
  if (!found) return FALSE;
  HGLOBAL loaded = LoadResource(module, found);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return FALSE;
  return LoadFromBuffer(static_cast<const KL_BYTE*>(bytes), SizeofResource(module, found));
}

BOOL CReader_PngImage::LoadFromBuffer(const KL_BYTE* data, KL_UINT32 size) {
  CKL_PngModule* png = modules_ ? modules_->GetPngModule() : nullptr;
  if (!png || !data || !size) return FALSE;
  return DecodePng(png->CreateReaderFromMemory(data, size, nullptr));
}

BOOL CReader_PngImage::LoadFromFile(LPCWSTR path) {
  // The probe: a file that cannot be opened for reading fails before the
  // decoder opens it itself.
  FwFile probe;
  if (!path || !probe.Open(path, FwFile::modeRead | FwFile::shareDenyNone)) return FALSE;
  CKL_PngModule* png = modules_ ? modules_->GetPngModule() : nullptr;
  if (!png) return FALSE;
  return DecodePng(png->CreateReaderFromFile(CKL_WideStringView(path), nullptr));
}

BOOL CReader_PngImage::DecodePng(std::unique_ptr<IKL_PngReader> reader) {
  // A failed load keeps the picture there is.
  std::unique_ptr<CKL_Bitmap> decoded = Reader_DecodePng(std::move(reader));
  if (!decoded) return FALSE;
  decoded_ = std::move(decoded);
  return AttachSection();
}

BOOL CReader_PngImage::AttachSection() {
  HBITMAP section = Reader_CreateDIBSection(decoded_.get());
  if (!section) return FALSE;
  DeleteObject();
  return Attach(section);
}

BOOL CReader_PngImage::LoadFromOpenFile(FwFile* file) {
  using namespace creader_pngimage_detail;
  if (!file) return FALSE;
  // The stages' failures end the load; nothing is shown.
  CReader_FileReadAdapter adapter(file);
  CKL_CodecModules* modules = CKL_CodecModules::New();
  std::unique_ptr<CKL_ImageFileDecoder> decoder(modules ? modules->NewImageFileDecoder() : nullptr);
  BOOL done = FALSE;
  do {
    if (!decoder) break;
    if (decoder->ReadImageInfo(&adapter, CKL_ImageFileDecoder::kTypeUnknown, nullptr) !=
        CKL_ImageFileDecoder::kHeaderRead)
      break;  // "Load Image Info Fail!"
    if (KL_INT64{decoder->Width()} * decoder->Height() > kMaxPixels) break;
    // The decoder draws what rows arrive over the grey, so a PNG whose data
    // could not fill a thousandth of the picture it declares would make
    // and show a bitmap of that size for the cost of its header.
    CKL_PngModule* png = modules->GetPngModule();
    if (decoder->ImageType() == CKL_ImageFileDecoder::kTypePng && png &&
        !png->ImageDataCanFill(&adapter))
      break;
    auto bitmap = std::make_unique<CKL_Bitmap>();
    if (!bitmap->Create(decoder->Width(), decoder->Height(), 0x220) || !bitmap->GetBuffer()) break;
    bitmap->Clear(kOpaqueGrey80);
    decoded_ = std::move(bitmap);
    AlwaysPause pause;
    KL_INT32 frames = 0;
    KL_INT32 status = CKL_ImageFileDecoder::kCountPaused;
    for (int step = 0; status == CKL_ImageFileDecoder::kCountPaused && step < kMaxSteps; ++step)
      status = decoder->CountFrames(&frames, &pause);
    if (status != CKL_ImageFileDecoder::kFramesCounted) break;  // "Load Frame Number Error!"
    status = decoder->BeginDecode(decoded_.get(), 0, 0, decoded_->GetWidth(), decoded_->GetHeight(),
                                  0, true);
    // "Error Input parameters" (10) and "Start Decode Image Error!" (others).
    if (status != CKL_ImageFileDecoder::kDecoding) break;
    for (int step = 0; status == CKL_ImageFileDecoder::kDecoding && step < kMaxSteps; ++step)
      status = decoder->ResumeDecode(&pause);
    if (status != CKL_ImageFileDecoder::kFinished) break;  // "Decode Image Fail!"
    done = TRUE;
  } while (false);
  decoder.reset();
  CKL_CodecModules::Delete(modules);
  return done ? AttachSection() : FALSE;
}

namespace creader_pngimage_detail {

// The kit's side of the program's codecs.
class KitCodecs : public plat::ImageCodecs {
 public:
  bool Decode(const uint8_t* data, size_t size, plat::DecodedImage* out) override {
    if (!out || size > 0xFFFFFFFFu) return false;
    CReader_PngImage image;
    if (!image.LoadFromBuffer(data, static_cast<KL_UINT32>(size))) {
      // Not PNG: every format the file decoder knows (GIF frames, JPEG,
      // BMP, TIFF), found by its content.
      FwMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
      if (!image.LoadFromOpenFile(&file)) return false;
    }
    const CKL_Bitmap* bitmap = image.GetDecodedBitmap();
    out->width = bitmap->GetWidth();
    out->height = bitmap->GetHeight();
    out->pixels.assign(static_cast<size_t>(out->width) * out->height * 4, 0xFF);
    const int bytes = bitmap->GetBPP() / 8;
    for (int y = 0; y < out->height; ++y) {
      const KL_BYTE* row = bitmap->GetBuffer() + static_cast<size_t>(y) * bitmap->GetPitch();
      uint8_t* to = out->pixels.data() + static_cast<size_t>(y) * out->width * 4;
      for (int x = 0; x < out->width; ++x, to += 4) {
        const KL_BYTE* p = row + static_cast<size_t>(x) * bytes;
        if (bytes == 1) {
          to[0] = to[1] = to[2] = p[0];
        } else {
          std::memcpy(to, p, static_cast<size_t>(bytes));
        }
      }
    }
    return true;
  }
  bool Encode(const plat::DecodedImage&, const char*, std::vector<uint8_t>*) override {
    return false;
  }
  HBITMAP LoadById(UINT id, HMODULE module) override {
    CReader_PngImage image;
    if (!image.LoadFromResourceId(id, module)) return nullptr;
    return static_cast<HBITMAP>(image.Detach());
  }
};

KitCodecs& TheKitCodecs() {
  static KitCodecs codecs;
  return codecs;
}

}  // namespace creader_pngimage_detail

void Reader_InstallKitImageCodecs() {
  plat::ImageCodecs::Install(&creader_pngimage_detail::TheKitCodecs());
}

void Reader_UninstallKitImageCodecs() {
  if (plat::ImageCodecs::Installed() == &creader_pngimage_detail::TheKitCodecs())
    plat::ImageCodecs::Install(nullptr);
}
