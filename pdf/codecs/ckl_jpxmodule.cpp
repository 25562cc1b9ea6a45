#include "pdf/codecs/ckl_jpxmodule.h"

#include <openjpeg.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "pdf/codecs/ckl_imageattributes.h"

struct KL_JpxContext : public CKL_Object {
  const KL_BYTE* data = nullptr;
  KL_UINT32 size = 0;
  bool is_jp2 = false;
  KL_UINT32 width = 0;
  KL_UINT32 height = 0;
  // Grid points per output pixel: the components' common sub-sampling, 1
  // when they differ.
  KL_UINT32 step_x = 1;
  KL_UINT32 step_y = 1;
  KL_UINT32 components = 0;
  KL_UINT32 color_channels = 0;
  KL_FLOAT aspect_ratio = 1.0f;
};

namespace jpx_detail {

constexpr KL_BYTE kJp2Signature[12] = {0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50,
                                       0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A};
constexpr OPJ_SIZE_T kStreamChunk = 64 * 1024;

constexpr KL_UINT32 BoxType(const char (&name)[5]) {
  return KL_UINT32(KL_BYTE(name[0])) << 24 | KL_UINT32(KL_BYTE(name[1])) << 16 |
         KL_UINT32(KL_BYTE(name[2])) << 8 | KL_UINT32(KL_BYTE(name[3]));
}

KL_UINT32 ReadBE32(const KL_BYTE* p) {
  return KL_UINT32(p[0]) << 24 | KL_UINT32(p[1]) << 16 | KL_UINT32(p[2]) << 8 | p[3];
}
KL_UINT32 ReadBE16(const KL_BYTE* p) { return KL_UINT32(p[0]) << 8 | p[1]; }

// The library's compressed-data source over the caller's bytes.
struct KL_JpxMemorySource {
  const KL_BYTE* data;
  KL_UINT64 size;
  KL_UINT64 position;
};

OPJ_SIZE_T ReadSource(void* buffer, OPJ_SIZE_T count, void* user) {
  auto* source = static_cast<KL_JpxMemorySource*>(user);
  if (source->position >= source->size) return static_cast<OPJ_SIZE_T>(-1);
  const OPJ_SIZE_T n =
      static_cast<OPJ_SIZE_T>(std::min<KL_UINT64>(count, source->size - source->position));
  std::memcpy(buffer, source->data + source->position, n);
  source->position += n;
  return n;
}

OPJ_OFF_T SkipSource(OPJ_OFF_T count, void* user) {
  auto* source = static_cast<KL_JpxMemorySource*>(user);
  const KL_INT64 target = std::clamp<KL_INT64>(static_cast<KL_INT64>(source->position) + count, 0,
                                               static_cast<KL_INT64>(source->size));
  const OPJ_OFF_T moved = target - static_cast<KL_INT64>(source->position);
  source->position = static_cast<KL_UINT64>(target);
  return moved;
}

OPJ_BOOL SeekSource(OPJ_OFF_T position, void* user) {
  auto* source = static_cast<KL_JpxMemorySource*>(user);
  if (position < 0 || static_cast<KL_UINT64>(position) > source->size) return OPJ_FALSE;
  source->position = static_cast<KL_UINT64>(position);
  return OPJ_TRUE;
}

// The library reports errors through this callback and a false result; the
// flag keeps a reported error from being mistaken for success.
void OnError(const char*, void* user) { *static_cast<bool*>(user) = true; }
void OnMessage(const char*, void*) {}

struct CodecCloser {
  void operator()(opj_codec_t* codec) const { opj_destroy_codec(codec); }
};
struct StreamCloser {
  void operator()(opj_stream_t* stream) const { opj_stream_destroy(stream); }
};
struct ImageCloser {
  void operator()(opj_image_t* image) const { opj_image_destroy(image); }
};

// One pass of the library over the data: codec, stream and the image it
// reads. Lives for one CreateDecoder or Decode call.
class Decompression {
 public:
  // Reads the headers; false when they cannot be read.
  bool Open(const KL_JpxContext& context, bool apply_file_channels) {
    source_ = {context.data, context.size, 0};
    codec_.reset(opj_create_decompress(context.is_jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K));
    if (!codec_) return false;
    opj_set_error_handler(codec_.get(), OnError, &failed_);
    opj_set_warning_handler(codec_.get(), OnMessage, nullptr);
    opj_set_info_handler(codec_.get(), OnMessage, nullptr);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    if (!apply_file_channels) parameters.flags |= OPJ_DPARAMETERS_IGNORE_PCLR_CMAP_CDEF_FLAG;
    if (!opj_setup_decoder(codec_.get(), &parameters)) return false;

    stream_.reset(opj_stream_create(kStreamChunk, OPJ_TRUE));
    if (!stream_) return false;
    opj_stream_set_user_data(stream_.get(), &source_, nullptr);
    opj_stream_set_user_data_length(stream_.get(), source_.size);
    opj_stream_set_read_function(stream_.get(), ReadSource);
    opj_stream_set_skip_function(stream_.get(), SkipSource);
    opj_stream_set_seek_function(stream_.get(), SeekSource);

    opj_image_t* image = nullptr;
    const bool read = opj_read_header(stream_.get(), codec_.get(), &image);
    image_.reset(image);
    return read && image_ && !failed_;
  }

  bool Decode() {
    return opj_decode(codec_.get(), stream_.get(), image_.get()) &&
           opj_end_decompress(codec_.get(), stream_.get()) && !failed_;
  }

  opj_image_t* image() const { return image_.get(); }

 private:
  KL_JpxMemorySource source_ = {};
  bool failed_ = false;
  // Destroyed in reverse order: the image, the stream, then the codec.
  std::unique_ptr<opj_codec_t, CodecCloser> codec_;
  std::unique_ptr<opj_stream_t, StreamCloser> stream_;
  std::unique_ptr<opj_image_t, ImageCloser> image_;
};

// Colour channels of an ICC profile, by the colour space in its header.
KL_UINT32 ProfileChannels(const KL_BYTE* profile, KL_UINT64 size) {
  if (size < 20) return 0;
  const KL_UINT32 space = ReadBE32(profile + 16);
  switch (space) {
    case BoxType("GRAY"):
      return 1;
    case BoxType("CMYK"):
      return 4;
    case BoxType("RGB "):
    case BoxType("CMY "):
    case BoxType("Lab "):
    case BoxType("XYZ "):
    case BoxType("Luv "):
    case BoxType("YCbr"):
    case BoxType("Yxy "):
    case BoxType("HSV "):
    case BoxType("HLS "):
      return 3;
    default:
      break;
  }
  // 'nCLR': n colours, n a hexadecimal digit 2..F.
  if ((space & 0x00FFFFFF) == (BoxType("0CLR") & 0x00FFFFFF)) {
    const char digit = static_cast<char>(space >> 24);
    if (digit >= '2' && digit <= '9') return static_cast<KL_UINT32>(digit - '0');
    if (digit >= 'A' && digit <= 'F') return static_cast<KL_UINT32>(digit - 'A' + 10);
  }
  return 0;
}

// Colour channels of an enumerated colour space (ISO/IEC 15444-1 I.5.3.3
// and 15444-2 M.11.7.2).
KL_UINT32 EnumeratedChannels(KL_UINT32 space) {
  switch (space) {
    case 0:   // bi-level
    case 15:  // bi-level (2)
    case 17:  // greyscale
      return 1;
    case 12:  // CMYK
    case 13:  // YCCK
      return 4;
    case 1:
    case 3:
    case 4:
    case 9:
    case 11:
    case 14:
    case 16:
    case 18:
    case 19:
    case 20:
    case 21:
    case 22:
    case 23:
    case 24:
      return 3;
    default:
      return 0;
  }
}

// A box of a JP2 file: its type and payload.
struct Box {
  KL_UINT32 type;
  const KL_BYTE* payload;
  KL_UINT64 size;
};

// Walks the boxes in [data, data + size). Stops at a box whose length does
// not fit.
template <typename Visit>
void ForEachBox(const KL_BYTE* data, KL_UINT64 size, Visit visit) {
  KL_UINT64 pos = 0;
  while (size - pos >= 8) {
    const KL_BYTE* header = data + pos;
    KL_UINT64 length = ReadBE32(header);
    KL_UINT64 header_size = 8;
    if (length == 1) {
      if (size - pos < 16) return;
      length = KL_UINT64(ReadBE32(header + 8)) << 32 | ReadBE32(header + 12);
      header_size = 16;
    } else if (length == 0) {
      length = size - pos;
    }
    if (length < header_size || length > size - pos) return;
    if (!visit(Box{ReadBE32(header + 4), header + header_size, length - header_size})) return;
    pos += length;
  }
}

// Limits on what the codestream's SIZ marker declares, checked before the
// library sets anything up: it allocates and fills the coding parameters of
// every tile while reading the main header, so a few bytes declaring tens of
// thousands of tiles would cost seconds and hundreds of megabytes.
// The reference grid's area: 1 gigapixel is already 3 GB as an RGB bitmap.
constexpr KL_UINT64 kMaxPixels = KL_UINT64{1} << 30;
// Colour channels plus opacity: ISO 32000 caps DeviceN at 32 colourants.
constexpr KL_UINT32 kMaxComponents = 64;
// Every tile has at least one tile-part, an SOT marker segment (12 bytes)
// and an SOD marker (2), so the data bounds the tile count.
constexpr KL_UINT64 kMinTilePartBytes = 14;
// The library's setup per tile and per tile-component (OpenJPEG 2.5: about
// 10 KB and 1 KB), and what it may spend before decoding anything: as much
// as the decoded image takes, or this much for smaller images.
constexpr KL_UINT64 kTileSetupBytes = 10 * 1024;
constexpr KL_UINT64 kTileComponentSetupBytes = 1024;
constexpr KL_UINT64 kMinSetupAllowance = KL_UINT64{128} << 20;

// The codestream inside data: all of it for a raw codestream, the first
// codestream box's payload for a JP2 file; empty when absent.
Box FindCodestream(const KL_JpxContext& context) {
  Box codestream = {0, nullptr, 0};
  if (!context.is_jp2) return {0, context.data, context.size};
  ForEachBox(context.data, context.size, [&](const Box& box) {
    if (box.type != BoxType("jp2c")) return true;
    codestream = box;
    return false;
  });
  return codestream;
}

// Whether the codestream starts with SOC and a well-formed SIZ marker
// segment (ISO/IEC 15444-1 A.5.1) whose image, tiling and components stay
// within the limits above.
bool SizeWithinLimits(const Box& codestream) {
  constexpr KL_UINT64 kSizOffset = 4, kSizFixedBytes = 38, kComponentBytes = 3;
  const KL_BYTE* p = codestream.payload;
  if (codestream.size < kSizOffset + kSizFixedBytes) return false;
  if (ReadBE16(p) != 0xFF4F || ReadBE16(p + 2) != 0xFF51) return false;
  p += kSizOffset;
  const KL_UINT32 x1 = ReadBE32(p + 4), y1 = ReadBE32(p + 8);
  const KL_UINT32 x0 = ReadBE32(p + 12), y0 = ReadBE32(p + 16);
  const KL_UINT32 tile_width = ReadBE32(p + 20), tile_height = ReadBE32(p + 24);
  const KL_UINT32 tile_x0 = ReadBE32(p + 28), tile_y0 = ReadBE32(p + 32);
  const KL_UINT32 components = ReadBE16(p + 36);
  if (x1 <= x0 || y1 <= y0 || !tile_width || !tile_height || tile_x0 > x0 || tile_y0 > y0)
    return false;
  if (!components || components > kMaxComponents ||
      ReadBE16(p) != kSizFixedBytes + kComponentBytes * components ||
      codestream.size < kSizOffset + kSizFixedBytes + kComponentBytes * components)
    return false;
  if (KL_UINT64{x1 - x0} * (y1 - y0) > kMaxPixels) return false;
  // Both factors are below 2^32, so the product cannot overflow 64 bits.
  const KL_UINT64 tiles = (KL_UINT64{x1 - tile_x0} + tile_width - 1) / tile_width *
                          ((KL_UINT64{y1 - tile_y0} + tile_height - 1) / tile_height);
  if (tiles > codestream.size / kMinTilePartBytes) return false;
  const KL_UINT64 image_bytes = KL_UINT64{x1 - x0} * (y1 - y0) * components;
  return tiles * (kTileSetupBytes + components * kTileComponentSetupBytes) <=
         std::max(kMinSetupAllowance, image_bytes);
}

// Resolution in grid points per metre of a 'resc' or 'resd' box, vertical
// over horizontal; 0 when the box is malformed.
KL_FLOAT ResolutionRatio(const Box& box) {
  if (box.size < 10) return 0;
  const double vn = ReadBE16(box.payload), vd = ReadBE16(box.payload + 2);
  const double hn = ReadBE16(box.payload + 4), hd = ReadBE16(box.payload + 6);
  const int ve = static_cast<KL_INT8>(box.payload[8]);
  const int he = static_cast<KL_INT8>(box.payload[9]);
  if (!vn || !vd || !hn || !hd) return 0;
  return static_cast<KL_FLOAT>((vn / vd) / (hn / hd) * std::pow(10.0, ve - he));
}

// Reads the colour description and the display aspect ratio from the JP2
// header box. The library does not report the channel count of profiles
// and other spaces it has no name for, nor the resolution boxes.
void ReadJp2Header(KL_JpxContext& context) {
  ForEachBox(context.data, context.size, [&](const Box& top) {
    if (top.type != BoxType("jp2h")) return true;
    bool have_colour = false;
    KL_FLOAT capture = 0, display = 0;
    ForEachBox(top.payload, top.size, [&](const Box& box) {
      if (box.type == BoxType("colr") && !have_colour && box.size >= 3) {
        have_colour = true;
        const KL_BYTE method = box.payload[0];
        if (method == 1 && box.size >= 7)
          context.color_channels = EnumeratedChannels(ReadBE32(box.payload + 3));
        else if (method == 2 || method == 3)
          context.color_channels = ProfileChannels(box.payload + 3, box.size - 3);
      } else if (box.type == BoxType("res ")) {
        ForEachBox(box.payload, box.size, [&](const Box& res) {
          if (res.type == BoxType("resc")) capture = ResolutionRatio(res);
          if (res.type == BoxType("resd")) display = ResolutionRatio(res);
          return true;
        });
      }
      return true;
    });
    if (display > 0)
      context.aspect_ratio = display;
    else if (capture > 0)
      context.aspect_ratio = capture;
    return false;
  });
}

// A decoded sample brought to 8 bits.
inline KL_BYTE ToByte(OPJ_INT32 value, OPJ_UINT32 precision, bool is_signed) {
  KL_INT64 v = value;
  if (is_signed) v += KL_INT64{1} << (precision - 1);
  if (precision > 8)
    v = (v + (KL_INT64{1} << (precision - 9))) >> (precision - 8);
  else if (precision < 8)
    v <<= 8 - precision;
  return static_cast<KL_BYTE>(std::clamp<KL_INT64>(v, 0, 255));
}

// The number of output pixels along an axis of the grid from first to end
// (exclusive) when each pixel spans step grid points.
KL_UINT32 StepCount(KL_UINT32 first, KL_UINT32 end, KL_UINT32 step) {
  return static_cast<KL_UINT32>((KL_UINT64{end} + step - 1) / step -
                                (KL_UINT64{first} + step - 1) / step);
}

// Writes one decoded component into every pixel of dest at offset; a pixel
// spans step_x x step_y grid points from the first multiple of the step,
// and samples of a component sub-sampled further are repeated over the
// pixels they cover.
bool WriteChannel(const opj_image_t& image, const opj_image_comp_t& comp, KL_UINT32 step_x,
                  KL_UINT32 step_y, KL_BYTE* dest, size_t pitch, KL_UINT32 pixel_bytes,
                  KL_UINT32 offset) {
  if (!comp.data || !comp.w || !comp.h || !comp.dx || !comp.dy || !comp.prec || comp.prec > 31)
    return false;
  const KL_UINT32 width = StepCount(image.x0, image.x1, step_x);
  const KL_UINT32 height = StepCount(image.y0, image.y1, step_y);
  const KL_UINT64 first_x = (KL_UINT64{image.x0} + step_x - 1) / step_x;
  const KL_UINT64 first_y = (KL_UINT64{image.y0} + step_y - 1) / step_y;
  std::vector<KL_UINT32> columns(width);
  for (KL_UINT32 x = 0; x < width; ++x) {
    const KL_INT64 column = static_cast<KL_INT64>((first_x + x) * step_x / comp.dx) - comp.x0;
    columns[x] = static_cast<KL_UINT32>(std::clamp<KL_INT64>(column, 0, comp.w - 1));
  }
  for (KL_UINT32 y = 0; y < height; ++y) {
    const KL_INT64 row = static_cast<KL_INT64>((first_y + y) * step_y / comp.dy) - comp.y0;
    const OPJ_INT32* samples =
        comp.data + static_cast<size_t>(std::clamp<KL_INT64>(row, 0, comp.h - 1)) * comp.w;
    KL_BYTE* out = dest + y * pitch + offset;
    for (KL_UINT32 x = 0; x < width; ++x, out += pixel_bytes)
      *out = ToByte(samples[columns[x]], comp.prec, comp.sgnd);
  }
  return true;
}

}  // namespace jpx_detail

CKL_JpxModule::~CKL_JpxModule() = default;

KL_JpxContext* CKL_JpxModule::CreateDecoder(const KL_BYTE* data, KL_UINT32 size) {
  if (!data || size <= 11) return nullptr;
  std::unique_ptr<KL_JpxContext> context(new KL_JpxContext);
  if (!context) return nullptr;
  context->data = data;
  context->size = size;
  context->is_jp2 = size >= 12 && std::memcmp(data, jpx_detail::kJp2Signature,
                                              sizeof(jpx_detail::kJp2Signature)) == 0;

  if (!jpx_detail::SizeWithinLimits(jpx_detail::FindCodestream(*context))) return nullptr;
  jpx_detail::Decompression header;
  if (!header.Open(*context, false)) return nullptr;
  const opj_image_t* image = header.image();
  if (image->x1 <= image->x0 || image->y1 <= image->y0 || !image->numcomps) return nullptr;
  // Where every component is sub-sampled alike, the image has the
  // components' size: the grid is only the coordinate system they share.
  const OPJ_UINT32 dx = image->comps[0].dx, dy = image->comps[0].dy;
  bool common = dx > 0 && dy > 0;
  for (OPJ_UINT32 i = 1; i < image->numcomps && common; ++i)
    common = image->comps[i].dx == dx && image->comps[i].dy == dy;
  if (common) {
    context->step_x = dx;
    context->step_y = dy;
  }
  context->width = jpx_detail::StepCount(image->x0, image->x1, context->step_x);
  context->height = jpx_detail::StepCount(image->y0, image->y1, context->step_y);
  context->components = image->numcomps;
  if (context->is_jp2) jpx_detail::ReadJp2Header(*context);
  return context.release();
}

void CKL_JpxModule::GetImageInfo(KL_JpxContext* context, KL_UINT32* width, KL_UINT32* height,
                                 KL_UINT32* components, KL_UINT32* color_channels,
                                 CKL_ImageAttributes* attributes) {
  if (!context) return;
  if (width) *width = context->width;
  if (height) *height = context->height;
  if (components) *components = context->components;
  if (color_channels) *color_channels = context->color_channels;
  if (attributes && context->is_jp2) attributes->aspect_ratio = context->aspect_ratio;
}

bool CKL_JpxModule::Decode(KL_JpxContext* context, KL_BYTE* dest, KL_INT32 pitch,
                           bool use_file_channels, const KL_INT32* offsets) {
  if (!context || !dest || !offsets) return false;
  if (use_file_channels && !context->is_jp2) return false;
  const KL_UINT32 channels =
      use_file_channels && context->color_channels ? context->color_channels : context->components;
  if (pitch <= 0 || KL_UINT64{context->width} * channels > static_cast<KL_UINT64>(pitch))
    return false;
  for (KL_UINT32 i = 0; i < channels; ++i)
    if (offsets[i] < 0 || static_cast<KL_UINT32>(offsets[i]) >= channels) return false;

  jpx_detail::Decompression decompression;
  if (!decompression.Open(*context, use_file_channels) || !decompression.Decode()) return false;
  const opj_image_t& image = *decompression.image();
  if (jpx_detail::StepCount(image.x0, image.x1, context->step_x) != context->width ||
      jpx_detail::StepCount(image.y0, image.y1, context->step_y) != context->height)
    return false;

  // The library has applied the palette and the channel definitions, which
  // put colour channel n at component n - 1 and mark opacity as alpha.
  std::vector<const opj_image_comp_t*> sources;
  for (OPJ_UINT32 i = 0; i < image.numcomps && sources.size() < channels; ++i)
    if (!use_file_channels || !image.comps[i].alpha) sources.push_back(&image.comps[i]);
  if (sources.size() < channels) return false;
  for (KL_UINT32 i = 0; i < channels; ++i) {
    if (!jpx_detail::WriteChannel(image, *sources[i], context->step_x, context->step_y, dest,
                                  static_cast<size_t>(pitch), channels,
                                  static_cast<KL_UINT32>(offsets[i])))
      return false;
  }
  return true;
}

void CKL_JpxModule::DestroyDecoder(KL_JpxContext* context) { delete context; }
