#include "pdf/codecs/ckl_jpegmodule.h"

#include <algorithm>
#include <cstring>

#include <jerror.h>

#include "pdf/codecs/ckl_imageattributes.h"
#include "pdf/codecs/ckl_jpegscanlinedecoder.h"
#include "pdf/codecs/kl_jpeg_imp.h"
#include "pdf/graphics/ckl_dibsource.h"

namespace jpegmodule_detail {

constexpr KL_INT32 kDefaultQuality = 75;
constexpr size_t kGrowStep = 1048576;

// Destination manager over one growing buffer from the memory manager.
struct Destination {
  jpeg_destination_mgr pub;
  KL_BYTE* buffer;
  size_t size;
};

struct Compressor {
  jpeg_compress_struct cinfo;
  KL_JpegErrorMgr err;
  Destination dest;
  KL_BYTE* row;  // one converted row
};

void InitDestination(j_compress_ptr) {}
void TermDestination(j_compress_ptr) {}

// Called when the buffer is full. Growing here, rather than suspending,
// lets markers and the final flush (which the library cannot suspend) take
// whatever room they need.
boolean GrowDestination(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<Destination*>(cinfo->dest);
  if (dest->size > KL_MAX_ALLOC_SIZE - kGrowStep) ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
  const size_t new_size = dest->size + kGrowStep;
  auto* grown = static_cast<KL_BYTE*>(KL_Realloc(dest->buffer, new_size, KL_MEM_NONLEAVE));
  if (!grown) ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
  dest->pub.next_output_byte = grown + dest->size;
  dest->pub.free_in_buffer = kGrowStep;
  dest->buffer = grown;
  dest->size = new_size;
  return TRUE;
}

// Converts a bitmap row to the library's component order: blue-green-red to
// red-green-blue (dropping a fourth byte), CMYK inverted (the Adobe
// convention the library's marker announces), gray unchanged.
void ConvertRow(const KL_BYTE* src, KL_BYTE* dest, KL_INT32 width, KL_INT32 components,
                KL_INT32 bytes_per_pixel) {
  if (components == 3) {
    for (KL_INT32 x = 0; x < width; ++x, src += bytes_per_pixel, dest += 3) {
      dest[0] = src[2];
      dest[1] = src[1];
      dest[2] = src[0];
    }
  } else if (components == 4) {
    for (KL_INT32 i = 0; i < width * 4; ++i) dest[i] = static_cast<KL_BYTE>(~src[i]);
  } else {
    std::memcpy(dest, src, static_cast<size_t>(width));
  }
}

// The whole compression under one recovery point. The caller destroys the
// compressor and frees the buffers in every case.
bool Compress(Compressor* c, const CKL_DIBSource* source, KL_INT32 components, KL_INT32 quality,
              const KL_BYTE* icc, KL_UINT32 icc_size, const CKL_ImageAttributes* attrs) {
  j_compress_ptr cinfo = &c->cinfo;
  if (setjmp(c->err.recovery)) return false;
  jpeg_create_compress(cinfo);
  cinfo->dest = &c->dest.pub;
  cinfo->image_width = static_cast<JDIMENSION>(source->GetWidth());
  cinfo->image_height = static_cast<JDIMENSION>(source->GetHeight());
  cinfo->input_components = components;
  cinfo->in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
  jpeg_set_defaults(cinfo);
  // An unknown resolution (-1) or one JFIF cannot hold keeps the defaults.
  if (attrs && attrs->x_resolution > 0 && attrs->x_resolution <= 0xFFFF &&
      attrs->y_resolution > 0 && attrs->y_resolution <= 0xFFFF) {
    cinfo->X_density = static_cast<UINT16>(attrs->x_resolution);
    cinfo->Y_density = static_cast<UINT16>(attrs->y_resolution);
    cinfo->density_unit = static_cast<UINT8>(attrs->resolution_unit);
  }
  if (quality != kDefaultQuality) jpeg_set_quality(cinfo, quality, TRUE);
  jpeg_start_compress(cinfo, TRUE);
  if (icc && icc_size) KL_JpegWriteIccProfile(cinfo, icc, icc_size);
  KL_JpegWriteExif(cinfo, attrs);
  if (attrs) KL_JpegWriteAttributeText(cinfo, attrs);
  const KL_INT32 bytes_per_pixel = source->GetBPP() / 8;
  for (KL_INT32 y = 0; y < source->GetHeight(); ++y) {
    const KL_BYTE* line = source->GetScanline(y);
    if (!line) return false;
    ConvertRow(line, c->row, source->GetWidth(), components, bytes_per_pixel);
    JSAMPROW rows[1] = {c->row};
    jpeg_write_scanlines(cinfo, rows, 1);
  }
  jpeg_finish_compress(cinfo);
  return true;
}

// Plain-data setup of the compressor; the library structure is created
// under Compress's recovery point.
void InitCompressor(Compressor* c, KL_BYTE* buffer, size_t size) {
  std::memset(c, 0, sizeof(*c));
  KL_JpegInitErrorMgr(&c->err);
  c->cinfo.err = &c->err.pub;
  c->dest.pub.next_output_byte = buffer;
  c->dest.pub.free_in_buffer = size;
  c->dest.pub.init_destination = InitDestination;
  c->dest.pub.empty_output_buffer = GrowDestination;
  c->dest.pub.term_destination = TermDestination;
  c->dest.buffer = buffer;
  c->dest.size = size;
}

void ReleaseCompressor(Compressor* c) {
  jpeg_destroy_compress(&c->cinfo);
  KL_Free(c->row);
  KL_Free(c);
}

}  // namespace jpegmodule_detail

CKL_JpegModule::~CKL_JpegModule() = default;

std::unique_ptr<CKL_ScanlineReader> CKL_JpegModule::CreateDecoder(const KL_BYTE* src,
                                                                  KL_UINT32 src_size,
                                                                  KL_INT32 width, KL_INT32 height,
                                                                  KL_INT32 components,
                                                                  KL_BOOL ColorTransform) {
  return CKL_JpegScanlineDecoder::Create(src, src_size, width, height, components, ColorTransform);
}

KL_BOOL CKL_JpegModule::LoadInfo(const KL_BYTE* src, KL_UINT32 src_size, KL_INT32* width,
                                 KL_INT32* height, KL_INT32* components,
                                 KL_INT32* bits_per_component, KL_BOOL* color_transform,
                                 KL_BYTE** icc, KL_UINT32* icc_size, CKL_ImageAttributes* attrs) {
  if (icc && icc_size) {
    *icc = nullptr;
    *icc_size = 0;
  }
  if (!src) return false;
  KL_JpegFindSOI(&src, &src_size);
  std::unique_ptr<KL_JpegDecompressor, KL_FreeDeleter> dec(KL_AllocN<KL_JpegDecompressor>(1));
  if (!dec) return false;
  KL_JpegInitDecompressor(dec.get(), src, src_size, false);
  if (!KL_JpegCreateDecompress(dec.get())) return false;
  std::unique_ptr<KL_JpegDecompressor, decltype(&KL_JpegDestroyDecompress)> destroy(
      dec.get(), &KL_JpegDestroyDecompress);
  jpeg_decompress_struct& cinfo = dec->cinfo;

  int markers[3];
  int marker_count = 0;
  if (icc && icc_size) markers[marker_count++] = 2;
  if (attrs) {
    markers[marker_count++] = 1;
    markers[marker_count++] = 3;
  }
  if (!KL_JpegSaveMarkers(&cinfo, markers, marker_count)) return false;
  if (KL_JpegReadHeader(&cinfo) != JPEG_HEADER_OK) return false;

  *width = static_cast<KL_INT32>(cinfo.image_width);
  *height = static_cast<KL_INT32>(cinfo.image_height);
  *components = cinfo.num_components;
  *bits_per_component = cinfo.data_precision;
  *color_transform = cinfo.jpeg_color_space == JCS_YCbCr || cinfo.jpeg_color_space == JCS_YCCK;
  if (attrs) {
    attrs->x_resolution = cinfo.X_density;
    attrs->y_resolution = cinfo.Y_density;
    attrs->resolution_unit = cinfo.density_unit;
    KL_BYTE* exif = nullptr;
    KL_UINT32 exif_size = 0;
    if (attrs->exif_info && KL_JpegLoadExif(cinfo.marker_list, &exif, &exif_size) && exif) {
      attrs->exif_info->AdoptRawBlock(exif, exif_size);
    }
    KL_JpegLoadAttributeText(cinfo.marker_list, attrs);
  }
  // A broken chunk set only means no profile.
  if (icc && icc_size && !KL_JpegLoadIccProfile(cinfo.marker_list, icc, icc_size)) {
    *icc = nullptr;
    *icc_size = 0;
  }
  return true;
}

KL_BOOL CKL_JpegModule::Encode(const CKL_DIBSource* source, KL_BYTE** dest, KL_UINT32* dest_size,
                               KL_INT32 quality, const KL_BYTE* icc, KL_UINT32 icc_size,
                               const CKL_ImageAttributes* attrs) {
  using jpegmodule_detail::Compressor;
  *dest = nullptr;
  *dest_size = 0;
  if (!source || source->GetBPP() < 8 || source->GetPalette()) return false;
  const KL_INT32 width = source->GetWidth();
  const KL_INT32 height = source->GetHeight();
  if (width <= 0 || height <= 0) return false;
  const KL_INT32 bytes_per_pixel = source->GetBPP() / 8;
  const KL_INT32 components = bytes_per_pixel < 3 ? 1 : source->IsCmyk() ? 4 : 3;
  if (components > bytes_per_pixel) return false;

  // Room for the whole image uncompressed plus the markers; the buffer grows
  // if that is not enough, so a smaller block will do when memory is short.
  const KL_UINT64 wanted =
      KL_UINT64{static_cast<KL_UINT32>(width)} * static_cast<KL_UINT32>(height) * components +
      (icc && icc_size ? KL_UINT64{icc_size} + 5614 : 1024);
  size_t size = static_cast<size_t>(std::min<KL_UINT64>(wanted, KL_MAX_ALLOC_SIZE));
  KL_BYTE* buffer = nullptr;
  while (size && !(buffer = static_cast<KL_BYTE*>(KL_Alloc(size, KL_MEM_NONLEAVE)))) size /= 2;
  if (!buffer) return false;

  auto* c = KL_AllocN<Compressor>(1);
  if (!c) {
    KL_Free(buffer);
    return false;
  }
  jpegmodule_detail::InitCompressor(c, buffer, size);
  std::unique_ptr<Compressor, decltype(&jpegmodule_detail::ReleaseCompressor)> compressor(
      c, &jpegmodule_detail::ReleaseCompressor);
  c->row = KL_AllocN<KL_BYTE>(static_cast<size_t>(width) * components);
  const bool ok =
      c->row && jpegmodule_detail::Compress(c, source, components, quality, icc, icc_size, attrs);
  // The destination may have moved the buffer.
  std::unique_ptr<KL_BYTE, KL_FreeDeleter> output(c->dest.buffer);
  if (!ok) return false;
  const size_t written = c->dest.size - c->dest.pub.free_in_buffer;
  // Give back the room the compressed data did not need.
  if (auto* shrunk = static_cast<KL_BYTE*>(KL_Realloc(output.get(), written, KL_MEM_NONLEAVE))) {
    output.release();
    output.reset(shrunk);
  }
  *dest = output.release();
  *dest_size = static_cast<KL_UINT32>(written);
  return true;
}

KL_JpegContext* CKL_JpegModule::Start() {
  auto* context = static_cast<KL_JpegContext*>(KL_AllocArray(1, sizeof(KL_JpegContext)));
  if (!context) return nullptr;
  std::memset(context, 0, sizeof(*context));
  KL_JpegInitContext(context);
  if (!KL_JpegCreateDecompress(&context->cinfo)) {
    context->free_func(context, 0);
    return nullptr;
  }
  context->cinfo.src = &context->src;
  return context;
}

void CKL_JpegModule::Finish(KL_JpegContext* context) {
  if (!context) return;
  jpeg_destroy_decompress(&context->cinfo);
  context->free_func(context, 0);
}

void CKL_JpegModule::Input(KL_JpegContext* context, const KL_BYTE* data, KL_UINT32 size) {
  if (!data) size = 0;
  if (context->pending_skip) {
    if (size < context->pending_skip) {
      context->pending_skip -= size;
      data += size;
      size = 0;
    } else {
      data += context->pending_skip;
      size -= static_cast<KL_UINT32>(context->pending_skip);
      context->pending_skip = 0;
    }
  }
  context->src.next_input_byte = data;
  context->src.bytes_in_buffer = size;
}

KL_INT32 CKL_JpegModule::ReadHeader(KL_JpegContext* context, KL_INT32* width, KL_INT32* height,
                                    KL_INT32* components, CKL_ImageAttributes* attrs) {
  const int result = KL_JpegReadHeader(&context->cinfo);
  if (result == JPEG_SUSPENDED) return 2;
  if (result != JPEG_HEADER_OK || !KL_JpegSizeWithinLimit(&context->cinfo)) return 1;
  *width = static_cast<KL_INT32>(context->cinfo.image_width);
  *height = static_cast<KL_INT32>(context->cinfo.image_height);
  *components = context->cinfo.num_components;
  if (attrs) {
    attrs->x_resolution = context->cinfo.X_density;
    attrs->y_resolution = context->cinfo.Y_density;
    attrs->resolution_unit = context->cinfo.density_unit;
  }
  return 0;
}

KL_BOOL CKL_JpegModule::StartScanline(KL_JpegContext* context, KL_INT32 down_scale) {
  context->cinfo.scale_num = 1;
  context->cinfo.scale_denom = static_cast<unsigned int>(std::max(down_scale, 1));
  return KL_JpegStartDecompress(&context->cinfo) == 1;
}

KL_BOOL CKL_JpegModule::ReadScanline(KL_JpegContext* context, KL_BYTE* row) {
  return KL_JpegReadScanline(&context->cinfo, row) == 1;
}

KL_UINT32 CKL_JpegModule::GetAvailInput(KL_JpegContext* context, const KL_BYTE** avail) {
  const auto left = static_cast<KL_UINT32>(context->src.bytes_in_buffer);
  if (avail) *avail = left ? context->src.next_input_byte : nullptr;
  return left;
}
