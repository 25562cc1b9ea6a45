#include "pdf/codecs/ckl_pngmodule.h"

#include <cstring>

#include "base/kl_stream.h"
#include "pdf/codecs/ckl_imageattributes.h"
#include "pdf/codecs/kl_png_imp.h"
#include "pdf/codecs/kl_progressive_imp.h"
#include "pdf/graphics/ckl_dibsource.h"

struct KL_PngContext {
  png_structp png;
  png_infop info;
  CKL_PngModule* module;
  void* client;
  bool failed;  // the library's state after an error is not used again
  void* (*alloc_func)(size_t size);
  void (*free_func)(void* block);
};

namespace png_module_detail {

constexpr KL_INT32 kMaxEncodedHeight = 1073741823;
constexpr char kHeaderCallbackError[] = "Read Header Callback Error";

void* AllocBlock(size_t size) { return KL_Alloc(size); }
void FreeBlock(void* block) { KL_Free(block); }

// The plain data one encoding works on. It lives in the caller's frame, so
// whatever the guarded part allocated can be freed after a library error.
struct EncodeState {
  const CKL_DIBSource* bitmap;
  IKL_FileWrite* stream;
  bool interlace;
  const CKL_ImageAttributes* attrs;
  char* error_text;
  png_structp png;
  png_infop info;
  png_colorp palette;
};

void WriteData(png_structp png, png_bytep data, size_t size) {
  auto* stream = static_cast<IKL_FileWrite*>(png_get_io_ptr(png));
  if (!stream->WriteBlock(data, size)) KL_PngError(png, "Write Error, Not Enough Buffer");
}

void FlushData(png_structp png) {
  auto* stream = static_cast<IKL_FileWrite*>(png_get_io_ptr(png));
  if (!stream->Flush()) KL_PngError(png, "Flush Error");
}

bool EncodeGuarded(EncodeState* s) {
  png_structp png = s->png;
  png_infop info = s->info;
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, s->stream, WriteData, FlushData);
  const CKL_DIBSource* bitmap = s->bitmap;
  const KL_INT32 format = bitmap->GetFormat();
  const KL_INT32 bpp = bitmap->GetBPP();
  const int channels = bpp == 32 ? 4 : bpp <= 8 ? 1 : 3;
  const int depth = bpp / channels;
  const bool has_palette = bitmap->GetPalette() != nullptr;
  int color_type;
  switch (format) {
    case KL_DIB_1bppRgb:
    case KL_DIB_8bppRgb:
      color_type = has_palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_GRAY;
      break;
    case KL_DIB_1bppMask:
    case KL_DIB_8bppMask:
      color_type = PNG_COLOR_TYPE_GRAY;
      break;
    case KL_DIB_Rgb:
    case KL_DIB_Rgb32:
      color_type = PNG_COLOR_TYPE_RGB;
      break;
    case KL_DIB_Argb:
      color_type = PNG_COLOR_TYPE_RGB_ALPHA;
      break;
    default:
      KL_PngError(png, "Source DIB Format Error");
  }
  if (bitmap->GetHeight() > kMaxEncodedHeight) KL_PngError(png, "Image Too Large");
  png_set_IHDR(png, info, static_cast<png_uint_32>(bitmap->GetWidth()),
               static_cast<png_uint_32>(bitmap->GetHeight()), depth, color_type,
               s->interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color_16 background{0, 255, 255, 255,
                          static_cast<png_uint_16>(bpp == 1 && !has_palette ? 1 : 255)};
  png_set_bKGD(png, info, &background);
  if (color_type == PNG_COLOR_TYPE_PALETTE) {
    const int entries = 1 << bpp;
    s->palette = static_cast<png_colorp>(KL_AllocArray(entries, sizeof(png_color)));
    if (!s->palette) KL_PngError(png, "Not Enough Memory");
    const KL_UINT32* source = bitmap->GetPalette();
    for (int i = 0; i < entries; ++i) {
      s->palette[i].red = static_cast<png_byte>(source[i] >> 16);
      s->palette[i].green = static_cast<png_byte>(source[i] >> 8);
      s->palette[i].blue = static_cast<png_byte>(source[i]);
    }
    png_set_PLTE(png, info, s->palette, entries);
  }
  if (const CKL_ImageAttributes* attrs = s->attrs) {
    const bool metre = attrs->resolution_unit == 3;
    png_set_pHYs(png, info, static_cast<png_uint_32>(attrs->x_resolution),
                 static_cast<png_uint_32>(attrs->y_resolution),
                 metre ? PNG_RESOLUTION_METER : PNG_RESOLUTION_UNKNOWN);
    png_text texts[2] = {};
    texts[0].compression = PNG_TEXT_COMPRESSION_NONE;
    texts[0].key = const_cast<char*>("Time");
    texts[0].text = const_cast<char*>(attrs->time);
    texts[0].text_length = strnlen(attrs->time, sizeof(attrs->time));
    texts[1].compression = PNG_TEXT_COMPRESSION_NONE;
    texts[1].key = const_cast<char*>("Author");
    texts[1].text = const_cast<char*>(static_cast<const char*>(attrs->author));
    texts[1].text_length = static_cast<size_t>(attrs->author.GetLength());
    png_set_text(png, info, texts, 2);
  }
  png_write_info(png, info);
  if (format == KL_DIB_Rgb32) png_set_filler(png, 0, PNG_FILLER_AFTER);
  if (color_type == PNG_COLOR_TYPE_RGB || color_type == PNG_COLOR_TYPE_RGB_ALPHA) png_set_bgr(png);
  const int passes = s->interlace ? png_set_interlace_handling(png) : 1;
  for (int pass = 0; pass < passes; ++pass) {
    for (KL_INT32 y = 0; y < bitmap->GetHeight(); ++y) png_write_row(png, bitmap->GetScanline(y));
  }
  png_write_end(png, info);
  return true;
}

bool Encode(char* error_text, const CKL_DIBSource* bitmap, IKL_FileWrite* stream, bool interlace,
            const CKL_ImageAttributes* attrs) {
  if (!bitmap || !bitmap->GetBuffer()) {
    KL_CodecCopyError(error_text, "Source DIB Format Error");
    return false;
  }
  EncodeState state{bitmap, stream, interlace, attrs, error_text, nullptr, nullptr, nullptr};
  state.png = KL_PngCreate(true, error_text);
  if (state.png) state.info = png_create_info_struct(state.png);
  bool ok = false;
  if (!state.png || !state.info) {
    KL_CodecCopyError(error_text, "Not Enough Memory");
  } else {
    ok = EncodeGuarded(&state);
  }
  png_destroy_write_struct(state.png ? &state.png : nullptr, state.info ? &state.info : nullptr);
  KL_Free(state.palette);
  return ok;
}

void InfoCallback(png_structp png, png_infop info) {
  auto* context = static_cast<KL_PngContext*>(png_get_progressive_ptr(png));
  CKL_PngModule* module = context->module;
  png_uint_32 width = 0, height = 0;
  int depth = 0, type = 0, interlace = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &type, &interlace, nullptr, nullptr);
  if (depth > 8) png_set_strip_16(png);
  if (depth < 8 && !(type & PNG_COLOR_MASK_PALETTE)) png_set_expand_gray_1_2_4_to_8(png);
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  const int passes = png_set_interlace_handling(png);
  KL_INT32 requested = type;
  double gamma = 1.0;
  if (!module->header_callback ||
      !module->header_callback(context->client, static_cast<KL_INT32>(width),
                               static_cast<KL_INT32>(height), 8, passes, &requested, &gamma)) {
    KL_PngError(png, kHeaderCallbackError);
  }
  png_set_gamma(png, gamma, KL_PngFileGamma(png, info));
  switch (requested) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      if (type & PNG_COLOR_MASK_COLOR) png_set_rgb_to_gray(png, 1, 0.299, 0.587);
      break;
    case PNG_COLOR_TYPE_PALETTE:
      if (type != PNG_COLOR_TYPE_PALETTE) KL_PngError(png, "Not Support Output Palette Now");
      [[fallthrough]];
    case PNG_COLOR_TYPE_RGB:
    case PNG_COLOR_TYPE_RGB_ALPHA:
      if (!(type & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
      png_set_bgr(png);
      break;
  }
  if (!(requested & PNG_COLOR_MASK_ALPHA)) {
    png_set_strip_alpha(png);
  } else if (!(type & PNG_COLOR_MASK_ALPHA)) {
    // A tRNS chunk is the file's alpha; only without one is the pixel
    // opaque throughout.
    if (png_get_valid(png, info, PNG_INFO_tRNS)) {
      png_set_tRNS_to_alpha(png);
    } else {
      png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
  }
  png_read_update_info(png, info);
}

void RowCallback(png_structp png, png_bytep new_row, png_uint_32 row, int pass) {
  auto* context = static_cast<KL_PngContext*>(png_get_progressive_ptr(png));
  CKL_PngModule* module = context->module;
  KL_BYTE* buffer = nullptr;
  if (!module->row_buffer_callback ||
      !module->row_buffer_callback(context->client, static_cast<KL_INT32>(row), &buffer)) {
    KL_PngError(png, "Ask Scanline buffer Callback Error");
  }
  if (buffer) png_progressive_combine_row(png, buffer, new_row);
  if (module->row_done_callback)
    module->row_done_callback(context->client, pass, static_cast<KL_INT32>(row));
}

void EndCallback(png_structp, png_infop) {}

}  // namespace png_module_detail

std::unique_ptr<IKL_PngReader> CKL_PngModule::CreateReader(IKL_FileRead* stream, bool owned,
                                                           CKL_ImageAttributes* attrs) {
  if (!stream) {
    KL_CodecCopyError(last_error_, "File Open Failed!");
    return nullptr;
  }
  std::unique_ptr<CKL_PngReader> reader(new CKL_PngReader(last_error_, stream, owned));
  if (!reader) {
    if (owned) stream->Release();
    KL_CodecCopyError(last_error_, "Not Enough Memory");
    return nullptr;
  }
  if (!reader->Open(attrs)) return nullptr;
  return reader;
}

bool CKL_PngModule::ImageDataCanFill(IKL_FileRead* stream) {
  if (!stream) return true;
  // The module's own error text is left as it was.
  char error_text[256] = {};
  CKL_PngReader reader(error_text, stream, false);
  return reader.Open(nullptr) || !reader.ImageDataTooShort();
}

std::unique_ptr<IKL_PngReader> CKL_PngModule::CreateReaderFromMemory(const KL_BYTE* buffer,
                                                                     KL_UINT32 size,
                                                                     CKL_ImageAttributes* attrs) {
  IKL_MemoryStream* stream = KL_CreateMemoryStream(const_cast<KL_BYTE*>(buffer), size, false);
  if (!stream) {
    KL_CodecCopyError(last_error_, "Not Enough Memory");
    return nullptr;
  }
  return CreateReader(stream, true, attrs);
}

std::unique_ptr<IKL_PngReader> CKL_PngModule::CreateReaderFromFile(CKL_WideStringView path,
                                                                   CKL_ImageAttributes* attrs) {
  return CreateReader(KL_CreateFileRead(path), true, attrs);
}

std::unique_ptr<IKL_PngReader> CKL_PngModule::CreateReaderFromFile(CKL_ByteStringView path,
                                                                   CKL_ImageAttributes* attrs) {
  return CreateReader(KL_CreateFileRead(path), true, attrs);
}

bool CKL_PngModule::EncodeToStream(const CKL_DIBSource* bitmap, IKL_FileWrite* stream,
                                   bool interlace, bool owned, const CKL_ImageAttributes* attrs) {
  if (!stream) return false;
  const bool ok = png_module_detail::Encode(last_error_, bitmap, stream, interlace, attrs);
  if (owned) stream->Release();
  return ok;
}

bool CKL_PngModule::EncodeToMemory(const CKL_DIBSource* bitmap, KL_BYTE** buffer, KL_UINT32* size,
                                   bool interlace, const CKL_ImageAttributes* attrs) {
  *buffer = nullptr;
  *size = 0;
  IKL_MemoryStream* stream = KL_CreateMemoryStream(true);
  if (!stream) {
    KL_CodecCopyError(last_error_, "Not Enough Memory");
    return false;
  }
  const bool ok = png_module_detail::Encode(last_error_, bitmap, stream, interlace, attrs);
  if (ok) {
    *size = static_cast<KL_UINT32>(stream->GetSize());
    *buffer = stream->GetBuffer();
    stream->DetachBuffer();
  }
  stream->Release();
  return ok;
}

bool CKL_PngModule::EncodeToFile(const CKL_DIBSource* bitmap, CKL_WideStringView path,
                                 bool interlace, const CKL_ImageAttributes* attrs) {
  IKL_FileWrite* stream = KL_CreateFileWrite(path);
  if (!stream) {
    KL_CodecCopyError(last_error_, "File Open Failed!");
    return false;
  }
  return EncodeToStream(bitmap, stream, interlace, true, attrs);
}

bool CKL_PngModule::EncodeToFile(const CKL_DIBSource* bitmap, CKL_ByteStringView path,
                                 bool interlace, const CKL_ImageAttributes* attrs) {
  IKL_FileWrite* stream = KL_CreateFileWrite(path);
  if (!stream) {
    KL_CodecCopyError(last_error_, "File Open Failed!");
    return false;
  }
  return EncodeToStream(bitmap, stream, interlace, true, attrs);
}

KL_PngContext* CKL_PngModule::Start(void* client) {
  using namespace png_module_detail;
  auto* context = static_cast<KL_PngContext*>(KL_Alloc(sizeof(KL_PngContext)));
  if (!context) return nullptr;
  *context = KL_PngContext{nullptr, nullptr, this, client, false, AllocBlock, FreeBlock};
  context->png = KL_PngCreate(false, last_error_);
  if (context->png) context->info = png_create_info_struct(context->png);
  if (!context->png || !context->info) {
    Finish(context);
    return nullptr;
  }
  png_set_progressive_read_fn(context->png, context, InfoCallback, RowCallback, EndCallback);
  return context;
}

void CKL_PngModule::Finish(KL_PngContext* context) {
  if (!context) return;
  png_destroy_read_struct(context->png ? &context->png : nullptr,
                          context->info ? &context->info : nullptr, nullptr);
  context->free_func(context);
}

bool CKL_PngModule::Input(KL_PngContext* context, const KL_BYTE* data, KL_UINT32 size,
                          CKL_ImageAttributes* attrs) {
  if (context->failed) return false;
  if (setjmp(png_jmpbuf(context->png))) {
    context->failed = true;
    if (attrs && std::strcmp(last_error_, png_module_detail::kHeaderCallbackError) == 0) {
      KL_PngLoadAttribute(context->png, context->info, attrs);
    }
    return false;
  }
  png_process_data(context->png, context->info, const_cast<KL_BYTE*>(data), size);
  return true;
}
