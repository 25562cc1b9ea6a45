#include "pdf/codecs/ckl_tiffmodule.h"

#include <tiffio.h>

#include <cstring>
#include <memory>

#include "base/kl_stream.h"
#include "pdf/codecs/ckl_iccmodule.h"
#include "pdf/codecs/ckl_imageattributes.h"
#include "pdf/graphics/ckl_dibsource.h"
#include "pdf/graphics/kl_cmyk.h"

struct KL_TiffContext {
  IKL_FileRead* reader = nullptr;
  IKL_FileStream* writer = nullptr;
  KL_INT64 position = 0;
  TIFF* tiff = nullptr;
  CKL_IccModule* icc = nullptr;
  CKL_IccTransform* transform = nullptr;
  KL_INT32 frame_count = 0;
  KL_INT32 frames_written = 0;
  bool read_mode = true;

  ~KL_TiffContext() {
    if (icc) icc->DestroyTransform(transform);
    if (tiff) TIFFClose(tiff);
  }
};

namespace tiff_detail {

// The bitmap limits of the graphics engine: at most 0x40000000 bytes of
// pixels, so no buffer the reader needs is larger.
constexpr tmsize_t kMaxAlloc = 0x40000000;

KL_TiffContext* ContextOf(thandle_t handle) { return static_cast<KL_TiffContext*>(handle); }

KL_FILESIZE StreamSize(KL_TiffContext* c) {
  return c->read_mode ? c->reader->GetSize() : c->writer->GetSize();
}

tmsize_t Read(thandle_t handle, void* buffer, tmsize_t size) {
  KL_TiffContext* c = ContextOf(handle);
  if (size <= 0) return 0;
  IKL_FileRead* reader = c->read_mode ? c->reader : c->writer;
  if (c->position < 0 || c->position > KL_MAX_FILESIZE ||
      !reader->ReadBlock(buffer, static_cast<KL_FILESIZE>(c->position),
                         static_cast<size_t>(size))) {
    return 0;
  }
  c->position += size;
  return size;
}

tmsize_t Write(thandle_t handle, void* buffer, tmsize_t size) {
  KL_TiffContext* c = ContextOf(handle);
  if (size <= 0 || !c->writer || c->position < 0 || c->position > KL_MAX_FILESIZE ||
      !c->writer->WriteBlock(buffer, static_cast<KL_FILESIZE>(c->position),
                             static_cast<size_t>(size))) {
    return 0;
  }
  c->position += size;
  return size;
}

toff_t Seek(thandle_t handle, toff_t offset, int whence) {
  KL_TiffContext* c = ContextOf(handle);
  const KL_INT64 signed_offset = static_cast<KL_INT64>(offset);
  KL_INT64 position;
  switch (whence) {
    case SEEK_SET:
      position = signed_offset;
      break;
    case SEEK_CUR:
      position = c->position + signed_offset;
      break;
    case SEEK_END:
      // libtiff passes a non-positive offset from the end.
      position = StreamSize(c) + signed_offset;
      break;
    default:
      return static_cast<toff_t>(-1);
  }
  if (position < 0) return static_cast<toff_t>(-1);
  c->position = position;
  return static_cast<toff_t>(position);
}

int Close(thandle_t) { return 0; }
toff_t Size(thandle_t handle) { return static_cast<toff_t>(StreamSize(ContextOf(handle))); }
int Map(thandle_t, void**, toff_t*) { return 0; }
void Unmap(thandle_t, void*, toff_t) {}

int Discard(TIFF*, void*, const char*, const char*, va_list) { return 1; }

bool Open(KL_TiffContext* c, const char* mode) {
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (!options) return false;
  TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMaxAlloc);
  TIFFOpenOptionsSetErrorHandlerExtR(options, Discard, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options, Discard, nullptr);
  c->tiff =
      TIFFClientOpenExt("Tiff Image", mode, c, Read, Write, Seek, Close, Size, Map, Unmap, options);
  TIFFOpenOptionsFree(options);
  return c->tiff != nullptr;
}

void SwapRedBlue(KL_BYTE* row, KL_INT32 pixels) {
  for (KL_INT32 x = 0; x < pixels; ++x, row += 4) std::swap(row[0], row[2]);
}

// An 8-bit separated frame of four inks, C, M, Y, K: read here so its pixels
// go through the frame's profile or the CMYK table.
bool IsPlainCmyk(TIFF* tiff) {
  uint16_t photometric = 0, samples = 0, bits = 0, inkset = INKSET_CMYK;
  TIFFGetFieldDefaulted(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_INKSET, &inkset);
  return photometric == PHOTOMETRIC_SEPARATED && samples == 4 && bits == 8 && inkset == INKSET_CMYK;
}

void CmykRowToBgra(KL_TiffContext* c, const KL_BYTE* cmyk, KL_BYTE* bgra, KL_INT32 pixels,
                   KL_BYTE* bgr_scratch) {
  if (c->transform) {
    c->icc->TranslateScanline(c->transform, bgr_scratch, cmyk, pixels);
    for (KL_INT32 x = 0; x < pixels; ++x) {
      bgra[4 * x] = bgr_scratch[3 * x];
      bgra[4 * x + 1] = bgr_scratch[3 * x + 1];
      bgra[4 * x + 2] = bgr_scratch[3 * x + 2];
      bgra[4 * x + 3] = 255;
    }
    return;
  }
  for (KL_INT32 x = 0; x < pixels; ++x, cmyk += 4, bgra += 4) {
    KL_BYTE r, g, b;
    KL_CmykToRgbBytes(cmyk[0], cmyk[1], cmyk[2], cmyk[3], r, g, b);
    bgra[0] = b;
    bgra[1] = g;
    bgra[2] = r;
    bgra[3] = 255;
  }
}

using Buffer = std::unique_ptr<KL_BYTE, KL_FreeDeleter>;

Buffer Allocate(tmsize_t size) {
  if (size <= 0 || size > kMaxAlloc) return nullptr;
  return Buffer(static_cast<KL_BYTE*>(KL_Alloc(static_cast<size_t>(size))));
}

bool DecodeCmyk(KL_TiffContext* c, CKL_DIBSource* bitmap) {
  TIFF* tiff = c->tiff;
  const KL_INT32 width = bitmap->GetWidth();
  const KL_INT32 height = bitmap->GetHeight();
  uint16_t planar = PLANARCONFIG_CONTIG;
  TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
  const bool separate = planar == PLANARCONFIG_SEPARATE;
  Buffer cmyk_row = Allocate(static_cast<tmsize_t>(width) * 4);
  Buffer bgr = Allocate(static_cast<tmsize_t>(width) * 3);
  if (!cmyk_row || !bgr) return false;
  KL_BYTE* pixels = bitmap->GetBuffer();
  const KL_INT32 pitch = bitmap->GetPitch();
  // The frame's CMYK samples are gathered into the bitmap's rows first
  // (4 bytes per pixel in both), then converted in place row by row.
  if (TIFFIsTiled(tiff)) {
    uint32_t tile_width = 0, tile_height = 0;
    TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &tile_width);
    TIFFGetField(tiff, TIFFTAG_TILELENGTH, &tile_height);
    Buffer tile = Allocate(TIFFTileSize(tiff));
    if (!tile || !tile_width || !tile_height) return false;
    const int planes = separate ? 4 : 1;
    const int step = separate ? 1 : 4;
    for (uint32_t ty = 0; ty < static_cast<uint32_t>(height); ty += tile_height) {
      for (uint32_t tx = 0; tx < static_cast<uint32_t>(width); tx += tile_width) {
        for (int plane = 0; plane < planes; ++plane) {
          if (TIFFReadTile(tiff, tile.get(), tx, ty, 0, static_cast<uint16_t>(plane)) < 0)
            return false;
          for (uint32_t y = 0; y < tile_height && ty + y < static_cast<uint32_t>(height); ++y) {
            const KL_BYTE* src = tile.get() + static_cast<size_t>(y) * tile_width * step;
            KL_BYTE* dest =
                pixels + static_cast<size_t>(ty + y) * pitch + static_cast<size_t>(tx) * 4;
            for (uint32_t x = 0; x < tile_width && tx + x < static_cast<uint32_t>(width); ++x) {
              if (separate) {
                dest[4 * x + plane] = src[x];
              } else {
                std::memcpy(dest + 4 * x, src + 4 * x, 4);
              }
            }
          }
        }
      }
    }
  } else {
    Buffer line = Allocate(TIFFScanlineSize(tiff));
    if (!line) return false;
    for (int plane = 0; plane < (separate ? 4 : 1); ++plane) {
      for (KL_INT32 y = 0; y < height; ++y) {
        if (TIFFReadScanline(tiff, line.get(), static_cast<uint32_t>(y),
                             static_cast<uint16_t>(plane)) < 0) {
          return false;
        }
        KL_BYTE* dest = pixels + static_cast<size_t>(y) * pitch;
        if (separate) {
          for (KL_INT32 x = 0; x < width; ++x) dest[4 * x + plane] = line.get()[x];
        } else {
          std::memcpy(dest, line.get(), static_cast<size_t>(width) * 4);
        }
      }
    }
  }
  for (KL_INT32 y = 0; y < height; ++y) {
    KL_BYTE* row = pixels + static_cast<size_t>(y) * pitch;
    std::memcpy(cmyk_row.get(), row, static_cast<size_t>(width) * 4);
    CmykRowToBgra(c, cmyk_row.get(), row, width, bgr.get());
  }
  return true;
}

bool DecodeRgba(KL_TiffContext* c, CKL_DIBSource* bitmap) {
  const KL_INT32 width = bitmap->GetWidth();
  const KL_INT32 height = bitmap->GetHeight();
  KL_BYTE* pixels = bitmap->GetBuffer();
  const KL_INT32 pitch = bitmap->GetPitch();
  Buffer raster;
  KL_BYTE* target = pixels;
  if (pitch != width * 4) {
    raster = Allocate(static_cast<tmsize_t>(width) * height * 4);
    if (!raster) return false;
    target = raster.get();
  }
  if (!TIFFReadRGBAImageOriented(c->tiff, static_cast<uint32_t>(width),
                                 static_cast<uint32_t>(height), reinterpret_cast<uint32_t*>(target),
                                 ORIENTATION_TOPLEFT, 1)) {
    return false;
  }
  for (KL_INT32 y = 0; y < height; ++y) {
    KL_BYTE* row = pixels + static_cast<size_t>(y) * pitch;
    if (raster)
      std::memcpy(row, raster.get() + static_cast<size_t>(y) * width * 4,
                  static_cast<size_t>(width) * 4);
    SwapRedBlue(row, width);
  }
  return true;
}

// Resolution values of an Exif record: the numerator of the RATIONAL of a
// parsed block, or the float the TIFF reader stored.
bool ExifResolution(CKL_ExifInfo* exif, KL_UINT16 tag, float* value) {
  KL_UINT32 raw = 0;
  if (!exif->GetTagValue(tag, &raw) || raw == 0) return false;
  if (exif->GetRawBlock()) {
    *value = static_cast<float>(raw);
  } else {
    std::memcpy(value, &raw, sizeof(*value));
  }
  return true;
}

bool EncodeFrame(KL_TiffContext* c, const CKL_DIBSource* bitmap, const CKL_ImageAttributes* attrs) {
  TIFF* tiff = c->tiff;
  const KL_INT32 format = bitmap->GetFormat();
  const KL_INT32 bpp = bitmap->GetBPP();
  // Masks have no colour; CMYK and 8-bit-with-mask bitmaps have no RGB or
  // palette form the tags below could describe.
  if (!bitmap->GetBuffer() ||
      (format != KL_DIB_1bppRgb && format != KL_DIB_8bppRgb && format != KL_DIB_Rgb &&
       format != KL_DIB_Rgb32 && format != KL_DIB_Argb && format != KL_DIB_Rgba)) {
    return false;
  }
  const bool has_palette = bitmap->GetPalette() != nullptr;
  uint16_t photometric = PHOTOMETRIC_RGB;
  if (format == KL_DIB_1bppRgb || format == KL_DIB_8bppRgb) {
    photometric = has_palette ? PHOTOMETRIC_PALETTE : PHOTOMETRIC_MINISBLACK;
  }
  if (format == KL_DIB_Argb) {
    const uint16_t extra = EXTRASAMPLE_ASSOCALPHA;
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &extra);
  }
  const uint16_t bits = bpp == 1 ? 1 : 8;
  const uint16_t samples = static_cast<uint16_t>(bpp / bits);
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(bitmap->GetWidth()));
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(bitmap->GetHeight()));
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, bits);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, photometric);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
  if (attrs) {
    uint16_t unit = RESUNIT_INCH;
    float x_resolution = 72.0f, y_resolution = 72.0f;
    if (CKL_ExifInfo* exif = attrs->exif_info.get()) {
      KL_UINT16 stored = 1;  // inch when the record has no unit
      if (exif->GetTagValue(KL_EXIFTAG_RESOLUTIONUNIT, &stored))
        unit = static_cast<uint16_t>(stored + 1);
      ExifResolution(exif, KL_EXIFTAG_XRESOLUTION, &x_resolution);
      ExifResolution(exif, KL_EXIFTAG_YRESOLUTION, &y_resolution);
    }
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, unit);
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, static_cast<double>(x_resolution));
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, static_cast<double>(y_resolution));
    if (!attrs->author.IsEmpty()) {
      TIFFSetField(tiff, TIFFTAG_SOFTWARE, static_cast<const char*>(attrs->author));
    }
    char time[sizeof(attrs->time) + 1] = {};
    std::memcpy(time, attrs->time, sizeof(attrs->time));
    TIFFSetField(tiff, TIFFTAG_DATETIME, time);
  }
  if (photometric == PHOTOMETRIC_PALETTE) {
    const int entries = 1 << bits;
    uint16_t red[256], green[256], blue[256];
    for (int i = 0; i < entries; ++i) {
      const KL_UINT32 argb = bitmap->GetPaletteArgb(i);
      red[i] = static_cast<uint16_t>((argb >> 16 & 0xFF) * 256);
      green[i] = static_cast<uint16_t>((argb >> 8 & 0xFF) * 256);
      blue[i] = static_cast<uint16_t>((argb & 0xFF) * 256);
    }
    TIFFSetField(tiff, TIFFTAG_COLORMAP, red, green, blue);
  }
  if (c->frame_count == 1) {
    TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, 0);
  } else if (++c->frames_written <= c->frame_count) {
    TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    TIFFSetField(tiff, TIFFTAG_PAGENUMBER, static_cast<uint16_t>(c->frames_written),
                 static_cast<uint16_t>(c->frame_count));
  }
  if (bpp == 1) {
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_PACKBITS);
  } else {
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
  }
  const KL_INT32 pitch = bitmap->GetPitch();
  Buffer row = Allocate(pitch);
  if (!row) return false;
  for (KL_INT32 y = 0; y < bitmap->GetHeight(); ++y) {
    std::memcpy(row.get(), bitmap->GetScanline(y), static_cast<size_t>(pitch));
    if (bpp > 8) {
      const KL_INT32 step = bpp / 8;
      for (KL_INT32 x = 0; x + 2 < pitch; x += step) std::swap(row.get()[x], row.get()[x + 2]);
    }
    if (TIFFWriteScanline(tiff, row.get(), static_cast<uint32_t>(y), 0) < 0) return false;
  }
  return TIFFWriteDirectory(tiff) != 0;
}

}  // namespace tiff_detail

KL_TiffContext* CKL_TiffModule::CreateDecoder(IKL_FileRead* stream) {
  if (!stream) return nullptr;
  auto context = std::make_unique<KL_TiffContext>();
  context->reader = stream;
  context->icc = icc_;
  if (!tiff_detail::Open(context.get(), "r")) return nullptr;
  return context.release();
}

KL_INT32 CKL_TiffModule::GetFrameCount(KL_TiffContext* context, KL_INT32* count) {
  const KL_INT32 frames = static_cast<KL_INT32>(TIFFNumberOfDirectories(context->tiff));
  if (count) *count = frames;
  return frames;
}

bool CKL_TiffModule::LoadFrameInfo(KL_TiffContext* context, KL_INT32 frame, KL_INT32* width,
                                   KL_INT32* height, KL_INT32* samples, KL_INT32* bits_per_sample,
                                   CKL_ImageAttributes* attrs) {
  TIFF* tiff = context->tiff;
  if (frame < 0 || !TIFFSetDirectory(tiff, static_cast<tdir_t>(frame))) return false;
  *width = *height = *samples = *bits_per_sample = 0;
  if (icc_) icc_->DestroyTransform(context->transform);
  context->transform = nullptr;
  uint32_t image_width = 0, image_height = 0, rows_per_strip = 0;
  uint16_t spp = 0, bps = 0;
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &image_width);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &image_height);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &spp);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bps);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rows_per_strip);
  uint32_t icc_size = 0;
  void* icc_data = nullptr;
  TIFFGetField(tiff, TIFFTAG_ICCPROFILE, &icc_size, &icc_data);
  *width = static_cast<KL_INT32>(image_width);
  *height = static_cast<KL_INT32>(image_height);
  *samples = spp;
  *bits_per_sample = bps;
  if (attrs && attrs->exif_info) {
    CKL_ExifInfo* exif = attrs->exif_info.get();
    exif->Clear();
    uint16_t unit = 0;
    float x_resolution = 0, y_resolution = 0;
    if (TIFFGetField(tiff, TIFFTAG_RESOLUTIONUNIT, &unit) && unit) {
      exif->SetTagValue(KL_EXIFTAG_RESOLUTIONUNIT, &unit, sizeof(unit));
    }
    if (TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &x_resolution) && x_resolution != 0) {
      exif->SetTagValue(KL_EXIFTAG_XRESOLUTION, &x_resolution, sizeof(x_resolution));
    }
    if (TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &y_resolution) && y_resolution != 0) {
      exif->SetTagValue(KL_EXIFTAG_YRESOLUTION, &y_resolution, sizeof(y_resolution));
    }
    for (uint32_t tag : {TIFFTAG_IMAGEDESCRIPTION, TIFFTAG_MAKE, TIFFTAG_MODEL}) {
      const char* text = nullptr;
      if (TIFFGetField(tiff, tag, &text) && text && *text) {
        exif->SetTagValue(static_cast<KL_UINT16>(tag), text,
                          static_cast<KL_UINT32>(std::strlen(text)));
      }
    }
  }
  if (icc_ && icc_data && icc_size && spp == 4) {
    context->transform =
        icc_->CreateTransform_sRGB(static_cast<const KL_BYTE*>(icc_data), icc_size, 4, 0, 0);
  }
  // Strips taller than the image would make the reader ask for rows that
  // are not there.
  if (image_height < rows_per_strip) TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, image_height);
  return true;
}

bool CKL_TiffModule::Decode(KL_TiffContext* context, CKL_DIBSource* bitmap) {
  TIFF* tiff = context->tiff;
  uint32_t width = 0, height = 0;
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
  if (!bitmap || bitmap->GetBPP() != 32 || !bitmap->GetBuffer() ||
      static_cast<uint32_t>(bitmap->GetWidth()) != width ||
      static_cast<uint32_t>(bitmap->GetHeight()) != height) {
    return false;
  }
  return tiff_detail::IsPlainCmyk(tiff) ? tiff_detail::DecodeCmyk(context, bitmap)
                                        : tiff_detail::DecodeRgba(context, bitmap);
}

void CKL_TiffModule::DestroyDecoder(KL_TiffContext* context) { delete context; }

bool CKL_TiffModule::EncodeFrames(IKL_FileStream* stream, const CKL_DIBSource* const* bitmaps,
                                  KL_INT32 count, const CKL_ImageAttributes* const* attrs) {
  KL_TiffContext* context = CreateEncoder(stream, count);
  if (!context) return false;
  bool ok = true;
  for (KL_INT32 i = 0; i < count && ok; ++i) {
    ok = bitmaps[i] && tiff_detail::EncodeFrame(context, bitmaps[i], attrs ? attrs[i] : nullptr);
  }
  DestroyEncoder(context);
  return ok;
}

KL_TiffContext* CKL_TiffModule::CreateEncoder(IKL_FileStream* stream, KL_INT32 frame_count) {
  if (!stream) return nullptr;
  auto context = std::make_unique<KL_TiffContext>();
  context->writer = stream;
  context->read_mode = false;
  context->frame_count = frame_count;
  context->icc = icc_;
  if (!tiff_detail::Open(context.get(), "a")) return nullptr;
  return context.release();
}

bool CKL_TiffModule::AddFrame(KL_TiffContext* context, const CKL_DIBSource* bitmap,
                              const CKL_ImageAttributes* attrs) {
  if (bitmap && tiff_detail::EncodeFrame(context, bitmap, attrs)) return true;
  DestroyEncoder(context);
  return false;
}

void CKL_TiffModule::DestroyEncoder(KL_TiffContext* context) { delete context; }
