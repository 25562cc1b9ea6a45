#include "pdf/page/cpdf_dibsource.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "base/ckl_rect.h"
#include "pdf/codecs/ckl_jbig2module.h"
#include "pdf/codecs/ckl_jpegmodule.h"
#include "pdf/codecs/ckl_jpxmodule.h"
#include "pdf/codecs/ckl_scanlinereader.h"
#include "pdf/codecs/kl_flate.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/pdf_decodefilterchain.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/page/cpdf_colorspace.h"
#include "pdf/page/cpdf_indexedcs.h"

namespace dibsource_detail {

// Images name at most this many components (DeviceN's limit).
constexpr KL_INT32 kMaxComponents = 32;

KL_BYTE ToByte(KL_FLOAT value) { return static_cast<KL_BYTE>(std::clamp(value, 0.0f, 1.0f) * 255); }

KL_INT32 RoundToByte(KL_FLOAT value) {
  return std::clamp(KL_Round(static_cast<double>(value) * 255), 0, 255);
}

// The name of the last filter of a Filter entry (a name or an array).
CKL_ByteString LastFilterName(const CPDF_Dictionary* dict) {
  const CPDF_Object* filter = dict->GetValue("Filter");
  if (!filter) return CKL_ByteString();
  if (const CPDF_Array* array = filter->AsArray()) {
    return array->GetCount() ? array->GetString(array->GetCount() - 1) : CKL_ByteString();
  }
  return filter->GetString();
}

KL_INT32 RowBits(KL_INT32 width, KL_INT32 bits) {
  return static_cast<KL_INT32>((static_cast<KL_INT64>(width) * bits + 31) / 32 * 4);
}

void PutArgb(KL_BYTE* dest, KL_UINT32 argb) {
  dest[0] = static_cast<KL_BYTE>(argb);
  dest[1] = static_cast<KL_BYTE>(argb >> 8);
  dest[2] = static_cast<KL_BYTE>(argb >> 16);
  dest[3] = static_cast<KL_BYTE>(argb >> 24);
}

}  // namespace dibsource_detail

CPDF_DIBSource::CPDF_DIBSource() = default;
CPDF_DIBSource::~CPDF_DIBSource() = default;

bool CPDF_DIBSource::Load(CPDF_Document* document, const CPDF_Stream* stream,
                          std::unique_ptr<CPDF_DIBSource>* mask, KL_UINT32* matte,
                          const CPDF_Dictionary* resources, bool std_cs, KL_INT32 group_family,
                          bool load_mask) {
  using namespace dibsource_detail;
  if (mask) mask->reset();
  if (matte) *matte = kNoMatte;
  if (!stream || !stream->GetDict()) return false;
  document_ = document;
  stream_ = stream;
  dict_ = stream->GetDict();
  group_family_ = group_family;
  load_mask_ = load_mask;
  width_ = dict_->GetInteger("Width");
  height_ = dict_->GetInteger("Height");
  if (width_ < 1 || height_ < 1 || width_ > kMaxSize || height_ > kMaxSize) return false;
  if (!LoadColorInfo(resources)) return false;
  // A depth no row format takes fails before any whole-image decoding; a
  // missing one may still come from the JPEG or JPEG 2000 data.
  if (bpc_ != 0 && bpc_ != 1 && bpc_ != 2 && bpc_ != 4 && bpc_ != 8 && bpc_ != 16) return false;

  KL_UINT64 row_size = 0;
  KL_UINT64 data_size = 0;
  if (bpc_ && components_) {
    row_size = (static_cast<KL_UINT64>(width_) * bpc_ * components_ + 7) / 8;
    data_size = row_size * static_cast<KL_UINT64>(height_);
    if (row_size >= 0xFFFFFFF9u || data_size >= 0xFFFFFFF9u) return false;
  }
  if (!accessor_.Load(stream, false, static_cast<KL_UINT32>(data_size), true)) return false;
  const CKL_ByteString& decoder = accessor_.GetImageDecoder();
  if (accessor_.GetData() && decoder == "CCITTFaxDecode") bpc_ = 1;
  if (!OpenScanlineReader()) return false;
  // What the rest of the source relies on: a supported sample depth and a
  // component count the per-pixel scratch can hold.
  if (components_ < 1 || components_ > kMaxComponents) return false;
  if (bpc_ != 1 && bpc_ != 2 && bpc_ != 4 && bpc_ != 8 && bpc_ != 16) return false;
  // A stencil mask's rows are one bit a pixel; a JPEG 2000 mask decodes to
  // whole bytes, which those rows cannot hold.
  if (image_mask_ && (bpc_ != 1 || components_ != 1)) return false;
  if (static_cast<KL_INT32>(comps_.size()) < components_) comps_.resize(components_);
  src_pitch_ =
      static_cast<KL_UINT32>((static_cast<KL_UINT64>(width_) * bpc_ * components_ + 7) / 8);

  // Rows decoded whole must hold a row of samples: a JBIG2 page has one bit
  // a pixel whatever the dictionary says.
  if (cached_bitmap_ && static_cast<KL_UINT32>(cached_bitmap_->GetPitch()) < src_pitch_)
    return false;
  if (decoder_ && static_cast<KL_UINT32>(decoder_->Pitch()) < src_pitch_) return false;

  const KL_INT32 n = bpc_ * components_;
  if (image_mask_) {
    bpp_ = 1;
    flags_ = KL_DIB_FLAG_MASK;
  } else {
    bpp_ = n == 1 ? 1 : (n > 8 ? 24 : 8);
    flags_ = 0;
  }
  pitch_ = RowBits(width_, bpp_);
  line_buf_.reset(new (std::nothrow) KL_BYTE[static_cast<size_t>(pitch_) + 4]);
  if (!line_buf_) return false;
  missing_scanline_ = nullptr;
  values_.assign(components_, 0.0f);

  if (color_space_ && std_cs) color_space_->AdjustConversionDepth(1);
  LoadPalette();
  if (color_key_) {
    bpp_ = 32;
    flags_ = KL_DIB_FLAG_ALPHA;
    pitch_ = width_ * 4;
    argb_buf_.reset(new (std::nothrow) KL_BYTE[static_cast<size_t>(pitch_)]);
    if (!argb_buf_) return false;
  } else if (!palette_entries_.empty() && bpp_ <= 8) {
    CopyPalette(palette_entries_.data(), static_cast<KL_INT32>(palette_entries_.size()));
  }
  if (mask) LoadMask(mask, matte);
  if (color_space_ && std_cs) color_space_->AdjustConversionDepth(0);
  return true;
}

bool CPDF_DIBSource::LoadColorInfo(const CPDF_Dictionary* resources) {
  using namespace dibsource_detail;
  if (dict_->GetBoolean("ImageMask") || dict_->GetInteger("ImageMask")) image_mask_ = true;
  const CPDF_Object* cs_object = dict_->GetValue("ColorSpace");
  if (!image_mask_ && cs_object) {
    color_space_ = document_ ? document_->GetColorSpace(cs_object, resources) : nullptr;
    if (!color_space_ && !document_) color_space_ = CPDF_ColorSpace::Load(nullptr, cs_object);
    if (!color_space_) return false;
    family_ = color_space_->GetFamily();
    components_ = color_space_->CountComponents();
    bpc_ = dict_->GetInteger("BitsPerComponent");
    if (components_ < 1 || components_ > kMaxComponents) return false;
    comps_.assign(components_, Component());
    LoadDecode();
    if (!dict_->HasKey("SMask")) {
      if (const CPDF_Array* keys = dict_->GetArray("Mask")) {
        color_key_ = true;
        if (keys->GetCount() >= 2 * components_) {
          for (KL_INT32 i = 0; i < components_; ++i) {
            comps_[i].key_min = keys->GetInteger(2 * i);
            comps_[i].key_max = keys->GetInteger(2 * i + 1);
          }
        }
      }
    }
    return true;
  }
  if (!image_mask_ && !cs_object && LastFilterName(dict_) == "JPXDecode") return true;
  image_mask_ = true;
  components_ = 1;
  bpc_ = 1;
  comps_.assign(1, Component());
  const CPDF_Array* decode = dict_->GetArray("Decode");
  default_decode_ = !(decode && decode->GetNumber(0) != 0);
  return true;
}

void CPDF_DIBSource::LoadDecode() {
  if (!color_space_ || bpc_ <= 0 || bpc_ > 16) return;
  const KL_FLOAT max = static_cast<KL_FLOAT>((1 << bpc_) - 1);
  const CPDF_Array* decode = dict_->GetArray("Decode");
  default_decode_ = true;
  for (KL_INT32 i = 0; i < components_; ++i) {
    KL_FLOAT def_value = 0, def_min = 0, def_max = 1;
    color_space_->DefaultComponent(i, def_value, def_min, def_max);
    if (family_ == PDFCS_INDEXED) def_max = max;
    if (decode) {
      const KL_FLOAT dmin = decode->GetNumber(2 * i);
      const KL_FLOAT dmax = decode->GetNumber(2 * i + 1);
      comps_[i].decode_min = dmin;
      comps_[i].decode_step = (dmax - dmin) / max;
      if (dmin != def_min || dmax != def_max) default_decode_ = false;
    } else {
      comps_[i].decode_min = def_min;
      comps_[i].decode_step = (def_max - def_min) / max;
    }
  }
}

bool CPDF_DIBSource::OpenScanlineReader() {
  const CKL_ByteString& name = accessor_.GetImageDecoder();
  if (name.IsEmpty()) return true;
  const KL_BYTE* data = accessor_.GetData();
  const KL_UINT32 size = accessor_.GetSize();
  const CPDF_Dictionary* params = accessor_.GetImageParams();
  CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
  if (name == "CCITTFaxDecode") {
    decoder_ = PDF_NewFaxReader(data, size, width_, height_, params);
  } else if (name == "DCTDecode") {
    CKL_JpegModule* module = registry ? registry->JpegModule() : nullptr;
    if (module) {
      const KL_BOOL transform = params ? params->GetIntegerDefault("ColorTransform", 1) : 1;
      decoder_ = module->CreateDecoder(data, size, width_, height_, components_, transform);
    }
    // A JPEG image without BitsPerComponent takes the codec's depth.
    if (decoder_ && bpc_ == 0) {
      bpc_ = decoder_->BitsPerComponent();
      LoadDecode();
    }
  } else if (name == "FlateDecode") {
    decoder_ = PDF_NewFlateReader(data, size, width_, height_, components_, bpc_, params);
  } else if (name == "JPXDecode") {
    return LoadJpxBitmap();
  } else if (name == "JBIG2Decode") {
    return LoadJbig2Bitmap();
  } else {
    return false;
  }
  if (!decoder_) return false;
  const KL_INT64 have = (static_cast<KL_INT64>(decoder_->Components()) *
                             decoder_->BitsPerComponent() * decoder_->Width() +
                         7) /
                        8;
  const KL_INT64 need = (static_cast<KL_INT64>(components_) * bpc_ * width_ + 7) / 8;
  if (have < need) {
    decoder_.reset();
    return false;
  }
  return true;
}

bool CPDF_DIBSource::LoadJpxBitmap() {
  CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
  CKL_JpxModule* module = registry ? registry->JpxModule() : nullptr;
  if (!module) return false;
  struct ContextDeleter {
    CKL_JpxModule* module;
    void operator()(KL_JpxContext* context) const { module->DestroyDecoder(context); }
  };
  std::unique_ptr<KL_JpxContext, ContextDeleter> context(
      module->CreateDecoder(accessor_.GetData(), accessor_.GetSize()), ContextDeleter{module});
  if (!context) return false;
  KL_UINT32 width = 0, height = 0, codestream_comps = 0, channels = 0;
  module->GetImageInfo(context.get(), &width, &height, &codestream_comps, &channels, nullptr);
  if (width < static_cast<KL_UINT32>(width_) || height < static_cast<KL_UINT32>(height_))
    return false;
  if (width > 0x7FFFFFFF || height > 0x7FFFFFFF) return false;
  // Without BitsPerComponent the Decode array of the dictionary's space
  // could not be read before the data gave the depth.
  const bool decode_later = bpc_ == 0 && color_space_;
  bool swap_rgb = false;
  bool file_channels = false;
  KL_INT32 comps = 0;
  if (color_space_) {
    if (static_cast<KL_UINT32>(components_) != codestream_comps) return false;
    comps = components_;
    if ((color_space_ == CPDF_ColorSpace::SharedDeviceSpace(PDFCS_DEVICERGB) ||
         color_space_ == CPDF_ColorSpace::LoadByName("DeviceRGB")) &&
        !dict_->GetArray("Decode")) {
      // Decoded straight into blue, green, red: the rows need no conversion.
      swap_rgb = true;
      color_space_ = nullptr;
    }
  } else {
    comps = static_cast<KL_INT32>(channels ? channels : codestream_comps);
    file_channels = channels != 0;
    if (comps == 3) {
      swap_rgb = true;
    } else if (comps == 4) {
      color_space_ = CPDF_ColorSpace::SharedDeviceSpace(PDFCS_DEVICECMYK);
      if (!color_space_) color_space_ = CPDF_ColorSpace::LoadByName("DeviceCMYK");
      family_ = PDFCS_DEVICECMYK;
      file_channels = false;
    }
    components_ = comps;
  }
  if (comps < 1 || comps > dibsource_detail::kMaxComponents) return false;
  KL_INT32 format = KL_DIB_8bppRgb;
  KL_INT32 bitmap_width = static_cast<KL_INT32>(width);
  if (comps == 2 || comps == 3) {
    format = KL_DIB_Rgb;
  } else if (comps == 4) {
    format = KL_DIB_Rgb32;
  } else if (comps > 4) {
    format = KL_DIB_Rgb;
    bitmap_width = static_cast<KL_INT32>((static_cast<KL_INT64>(comps) * width + 2) / 3);
  }
  auto bitmap = std::make_unique<CKL_Bitmap>();
  if (!bitmap->Create(bitmap_width, static_cast<KL_INT32>(height), format)) return false;
  std::vector<KL_INT32> offsets(comps);
  for (KL_INT32 i = 0; i < comps; ++i) offsets[i] = i;
  if (swap_rgb && comps == 3) {
    offsets[0] = 2;
    offsets[2] = 0;
  }
  if (!module->Decode(context.get(), bitmap->GetBuffer(), bitmap->GetPitch(), file_channels,
                      offsets.data()))
    return false;
  if (family_ == PDFCS_INDEXED && bpc_ > 0 && bpc_ < 8) {
    const KL_INT32 shift = 8 - bpc_;
    for (KL_INT32 row = 0; row < bitmap->GetHeight(); ++row) {
      KL_BYTE* scan = bitmap->GetBuffer() + static_cast<size_t>(row) * bitmap->GetPitch();
      for (KL_INT32 i = 0; i < bitmap->GetPitch(); ++i) scan[i] >>= shift;
    }
  }
  bpc_ = 8;
  if (decode_later && color_space_) LoadDecode();
  cached_bitmap_ = std::move(bitmap);
  return true;
}

bool CPDF_DIBSource::LoadJbig2Bitmap() {
  CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
  CKL_JBig2Module* module = registry ? registry->Jbig2Module() : nullptr;
  if (!module) return false;
  CPDF_StreamAccessor globals;
  const CPDF_Dictionary* params = accessor_.GetImageParams();
  const CPDF_Stream* globals_stream = params ? params->GetStream("JBIG2Globals") : nullptr;
  if (globals_stream && !globals.Load(globals_stream)) return false;
  auto bitmap = std::make_unique<CKL_Bitmap>();
  if (!bitmap->Create(width_, height_, image_mask_ ? KL_DIB_1bppMask : KL_DIB_1bppRgb))
    return false;
  if (!module->Decode(width_, height_, accessor_.GetData(), accessor_.GetSize(), globals.GetData(),
                      globals.GetSize(), bitmap->GetBuffer(), bitmap->GetPitch(), nullptr))
    return false;
  cached_bitmap_ = std::move(bitmap);
  return true;
}

void CPDF_DIBSource::LoadPalette() {
  using namespace dibsource_detail;
  const KL_INT32 n = bpc_ * components_;
  if (!color_space_ || n > 8 || n < 1) return;
  // Samples past the highest index of an indexed space take the highest
  // entry, as a colour value out of range takes the nearest valid one.
  const KL_FLOAT max_index =
      family_ == PDFCS_INDEXED
          ? static_cast<KL_FLOAT>(static_cast<const CPDF_IndexedCS*>(color_space_)->GetMaxIndex())
          : 0;
  auto colour_of = [this, max_index](KL_UINT32 index) {
    const KL_UINT32 max = (1u << bpc_) - 1;
    for (KL_INT32 j = 0; j < components_; ++j) {
      const KL_UINT32 v = (index >> (j * bpc_)) & max;
      values_[j] = static_cast<KL_FLOAT>(v) * comps_[j].decode_step + comps_[j].decode_min;
    }
    if (family_ == PDFCS_INDEXED && max_index >= 0)
      values_[0] = std::clamp(values_[0], KL_FLOAT{0}, max_index);
    KL_FLOAT r = 0, g = 0, b = 0;
    color_space_->ToRGB(values_.data(), r, g, b);
    return 0xFF000000u | static_cast<KL_UINT32>(RoundToByte(r)) << 16 |
           static_cast<KL_UINT32>(RoundToByte(g)) << 8 | static_cast<KL_UINT32>(RoundToByte(b));
  };
  if (n == 1) {
    if (default_decode_ && (family_ == PDFCS_DEVICEGRAY || family_ == PDFCS_DEVICERGB)) return;
    const KL_UINT32 entry0 = colour_of(0);
    const KL_UINT32 entry1 = colour_of(1);
    if (entry0 == 0xFF000000 && entry1 == 0xFFFFFFFF) return;
    palette_entries_ = {entry0, entry1};
    return;
  }
  if (bpc_ == 8 && default_decode_ &&
      color_space_ == CPDF_ColorSpace::SharedDeviceSpace(PDFCS_DEVICEGRAY))
    return;
  // A stock space outside a page-data module is the same object for the
  // same name.
  if (bpc_ == 8 && default_decode_ && color_space_ == CPDF_ColorSpace::LoadByName("DeviceGray"))
    return;
  palette_entries_.resize(static_cast<size_t>(1) << n);
  for (KL_UINT32 i = 0; i < palette_entries_.size(); ++i) palette_entries_[i] = colour_of(i);
}

bool CPDF_DIBSource::LoadMask(std::unique_ptr<CPDF_DIBSource>* mask, KL_UINT32* matte) {
  using namespace dibsource_detail;
  const CPDF_Stream* mask_stream = dict_->GetStream("SMask");
  if (mask_stream) {
    const CPDF_Dictionary* smask_dict = mask_stream->GetDict();
    const CPDF_Array* matte_array = smask_dict ? smask_dict->GetArray("Matte") : nullptr;
    if (matte && matte_array && color_space_) {
      std::vector<KL_FLOAT> values(components_, 0.0f);
      for (KL_INT32 i = 0; i < components_; ++i) values[i] = matte_array->GetNumber(i);
      KL_FLOAT r = 0, g = 0, b = 0;
      color_space_->ToRGB(values.data(), r, g, b);
      *matte = static_cast<KL_UINT32>(RoundToByte(r)) << 16 |
               static_cast<KL_UINT32>(RoundToByte(g)) << 8 | static_cast<KL_UINT32>(RoundToByte(b));
    }
  } else {
    const CPDF_Object* value = dict_->GetValue("Mask");
    mask_stream = value ? value->AsStream() : nullptr;
  }
  if (!mask_stream || mask_stream == stream_) return false;
  auto source = std::unique_ptr<CPDF_DIBSource>(new CPDF_DIBSource);
  if (!source || !source->Load(document_, mask_stream, nullptr, nullptr, nullptr, true, 0, false))
    return false;
  *mask = std::move(source);
  return true;
}

const KL_BYTE* CPDF_DIBSource::GetSourceRow(KL_INT32 line) const {
  if (line < 0 || line >= height_) return nullptr;
  if (cached_bitmap_) {
    return cached_bitmap_->GetScanline(std::min(line, cached_bitmap_->GetHeight() - 1));
  }
  if (decoder_) {
    // One image decodes through no more than any stream may inflate to;
    // rows past that read as missing.
    if ((static_cast<KL_UINT64>(line) + 1) * static_cast<KL_UINT64>(decoder_->Pitch()) >
        KL_MAX_DECODED_SIZE)
      return nullptr;
    return decoder_->Line(line);
  }
  const KL_UINT64 end = (static_cast<KL_UINT64>(line) + 1) * src_pitch_;
  if (!accessor_.GetData() || end > accessor_.GetSize()) return nullptr;
  return accessor_.GetData() + (end - src_pitch_);
}

KL_UINT32 CPDF_DIBSource::Sample(const KL_BYTE* row, KL_INT64 x, KL_INT32 j) const {
  const KL_INT64 index = x * components_ + j;
  switch (bpc_) {
    case 8:
      return row[index];
    case 16:
      return static_cast<KL_UINT32>(row[index * 2]) << 8 | row[index * 2 + 1];
    default: {
      const KL_INT64 bit = index * bpc_;
      const KL_INT32 shift = 8 - bpc_ - static_cast<KL_INT32>(bit % 8);
      return (row[bit / 8] >> shift) & ((1u << bpc_) - 1);
    }
  }
}

KL_UINT32 CPDF_DIBSource::PackedIndex(const KL_BYTE* row, KL_INT64 x) const {
  if (bpc_ == 8 && components_ == 1) return row[x];
  KL_UINT32 index = 0;
  for (KL_INT32 j = 0; j < components_; ++j) index |= Sample(row, x, j) << (j * bpc_);
  return index;
}

KL_UINT32 CPDF_DIBSource::PaletteArgb(KL_UINT32 index) const {
  if (index < palette_entries_.size()) return palette_entries_[index];
  const KL_UINT32 gray = index & 0xFF;
  return 0xFF000000u | gray * 0x010101u;
}

bool CPDF_DIBSource::IsCmykInCmykGroup() const {
  return load_mask_ && group_family_ == PDFCS_DEVICECMYK && family_ == PDFCS_DEVICECMYK;
}

bool CPDF_DIBSource::IsKeyed3x8(const KL_BYTE* pixel) const {
  for (KL_INT32 j = 0; j < 3; ++j) {
    const KL_INT32 v = pixel[j];
    if (v < comps_[j].key_min || v > comps_[j].key_max) return false;
  }
  return true;
}

void CPDF_DIBSource::TranslateScanline24bpp(KL_BYTE* dest, const KL_BYTE* src) const {
  using namespace dibsource_detail;
  if (default_decode_ && (family_ == PDFCS_DEVICERGB || family_ == PDFCS_CALRGB) &&
      components_ == 3) {
    if (bpc_ == 16) {
      for (KL_INT32 x = 0; x < width_; ++x) {
        dest[3 * x] = src[6 * x + 4];
        dest[3 * x + 1] = src[6 * x + 2];
        dest[3 * x + 2] = src[6 * x];
      }
    } else if (bpc_ == 8) {
      for (KL_INT32 x = 0; x < width_; ++x) {
        dest[3 * x] = src[3 * x + 2];
        dest[3 * x + 1] = src[3 * x + 1];
        dest[3 * x + 2] = src[3 * x];
      }
    } else {
      const KL_UINT32 max = (1u << bpc_) - 1;
      for (KL_INT32 x = 0; x < width_; ++x) {
        for (KL_INT32 j = 0; j < 3; ++j)
          dest[3 * x + 2 - j] = static_cast<KL_BYTE>(std::min(Sample(src, x, j), max) * 255 / max);
      }
    }
    return;
  }
  if (default_decode_ && bpc_ == 8) {
    color_space_->ConvertImageRow(dest, src, width_, width_, height_, IsCmykInCmykGroup());
    return;
  }
  for (KL_INT32 x = 0; x < width_; ++x) TranslatePixel(dest + 3 * x, src, x);
}

void CPDF_DIBSource::TranslatePixel(KL_BYTE* bgr, const KL_BYTE* row, KL_INT64 x) const {
  using namespace dibsource_detail;
  for (KL_INT32 j = 0; j < components_; ++j) {
    values_[j] =
        static_cast<KL_FLOAT>(Sample(row, x, j)) * comps_[j].decode_step + comps_[j].decode_min;
  }
  KL_FLOAT r = 0, g = 0, b = 0;
  if (IsCmykInCmykGroup() && components_ == 4) {
    const KL_FLOAT k = values_[3];
    r = (1 - k) * (1 - values_[0]);
    g = (1 - k) * (1 - values_[1]);
    b = (1 - k) * (1 - values_[2]);
  } else {
    color_space_->ToRGB(values_.data(), r, g, b);
  }
  bgr[0] = ToByte(b);
  bgr[1] = ToByte(g);
  bgr[2] = ToByte(r);
}

const KL_BYTE* CPDF_DIBSource::SourceRowOrMissing(KL_INT32 line) const {
  if (const KL_BYTE* src = GetSourceRow(line)) return src;
  if (!missing_row_) {
    const size_t size = std::max<size_t>(src_pitch_, static_cast<size_t>(width_) * 4) + 8;
    missing_row_.reset(new (std::nothrow) KL_BYTE[size]);
    if (!missing_row_) return nullptr;
    std::memset(missing_row_.get(), 0xFF, size);
  }
  return missing_row_.get();
}

const KL_BYTE* CPDF_DIBSource::GetReversedScanline(KL_INT32 line) const {
  // Exactly the rows GetScanline turns around byte by byte.
  if (line < 0 || line >= height_ || !line_buf_ || !color_space_ || color_key_) return nullptr;
  if (!default_decode_ || bpc_ != 8 || components_ != 3 ||
      (family_ != PDFCS_DEVICERGB && family_ != PDFCS_CALRGB))
    return nullptr;
  return SourceRowOrMissing(line);
}

const KL_BYTE* CPDF_DIBSource::GetScanline(KL_INT32 line) const {
  if (line < 0 || line >= height_ || !line_buf_) return nullptr;
  const KL_BYTE* src = SourceRowOrMissing(line);
  if (!src) return nullptr;
  // A file can declare many more rows than its data holds; every row past
  // the data reads the same, so it is converted once, not once per row.
  const bool missing = src == missing_row_.get();
  if (missing && missing_scanline_) return missing_scanline_;
  const KL_BYTE* scanline = ScanlineFromRow(src);
  missing_scanline_ = missing ? scanline : nullptr;
  return scanline;
}

const KL_BYTE* CPDF_DIBSource::ScanlineFromRow(const KL_BYTE* src) const {
  using namespace dibsource_detail;
  const KL_INT32 n = bpc_ * components_;
  KL_BYTE* line_buf = line_buf_.get();
  if (n == 1) {
    const KL_INT32 bytes = (width_ + 7) / 8;
    if (image_mask_ && default_decode_) {
      // A word at a time: a mask's rows are read whole however far the
      // image is shrunk, so this runs for every row of the largest masks.
      KL_INT32 i = 0;
      for (; i + 8 <= bytes; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, src + i, sizeof word);
        word = ~word;
        std::memcpy(line_buf + i, &word, sizeof word);
      }
      for (; i < bytes; ++i) line_buf[i] = static_cast<KL_BYTE>(~src[i]);
      return line_buf;
    }
    if (!color_key_) {
      std::memcpy(line_buf, src, bytes);
      return line_buf;
    }
    const KL_UINT32 one = palette_entries_.size() == 2 ? palette_entries_[1] : 0xFFFFFFFF;
    const KL_UINT32 zero = palette_entries_.size() == 2 ? palette_entries_[0] : 0xFF000000;
    const KL_UINT32 set_colour = comps_[0].key_max == 1 ? 0 : one;
    const KL_UINT32 clear_colour = comps_[0].key_min != 0 ? zero : 0;
    KL_BYTE* argb = argb_buf_.get();
    for (KL_INT32 x = 0; x < width_; ++x) {
      const bool set = src[x / 8] & (0x80 >> (x % 8));
      PutArgb(argb + 4 * x, set ? set_colour : clear_colour);
    }
    return argb;
  }
  if (n > 8) {
    if (color_space_) {
      TranslateScanline24bpp(line_buf, src);
    } else {
      std::memcpy(line_buf, src, static_cast<size_t>(width_) * 3);
    }
    if (!color_key_) return line_buf;
    KL_BYTE* argb = argb_buf_.get();
    const bool keyed_layout = components_ == 3 && bpc_ == 8;
    for (KL_INT32 x = 0; x < width_; ++x) {
      argb[4 * x] = line_buf[3 * x];
      argb[4 * x + 1] = line_buf[3 * x + 1];
      argb[4 * x + 2] = line_buf[3 * x + 2];
      argb[4 * x + 3] = keyed_layout && IsKeyed3x8(src + 3 * x) ? 0 : 0xFF;
    }
    return argb;
  }
  if (bpc_ == 8 && components_ == 1) {
    std::memcpy(line_buf, src, width_);
  } else {
    for (KL_INT32 x = 0; x < width_; ++x) line_buf[x] = static_cast<KL_BYTE>(PackedIndex(src, x));
  }
  if (!color_key_) return line_buf;
  KL_BYTE* argb = argb_buf_.get();
  for (KL_INT32 x = 0; x < width_; ++x) {
    const KL_INT32 index = line_buf[x];
    const bool keyed = index >= comps_[0].key_min && index <= comps_[0].key_max;
    const KL_UINT32 colour = PaletteArgb(index);
    PutArgb(argb + 4 * x, keyed ? (colour & 0xFFFFFF) : (colour | 0xFF000000));
  }
  return argb;
}

void CPDF_DIBSource::DownSampleScanline(KL_INT32 line, KL_BYTE* dest_scan, KL_INT32 dest_bpp,
                                        KL_INT32 dest_width, bool flip, KL_INT32 clip_left,
                                        KL_INT32 clip_width) const {
  using namespace dibsource_detail;
  if (!dest_scan || dest_width <= 0 || clip_width <= 0 || line < 0 || line >= height_) return;
  const KL_INT32 dest_bytes = std::max(dest_bpp / 8, 1);
  const KL_BYTE* src = GetSourceRow(line);
  if (!src) {
    std::memset(dest_scan, 0xFF, static_cast<size_t>(clip_width) * dest_bytes);
    return;
  }
  // Every depth maps columns in 64 bits: width x dest width passes 32 bits
  // for the largest images.
  auto source_x = [&](KL_INT32 i) {
    const KL_INT64 dest_x = flip ? static_cast<KL_INT64>(dest_width) - clip_left - i - 1
                                 : static_cast<KL_INT64>(clip_left) + i;
    const KL_INT64 x = dest_x * width_ / dest_width;
    return std::clamp<KL_INT64>(x, 0, width_ - 1);
  };
  auto put = [&](KL_BYTE* dest, KL_UINT32 argb) {
    if (dest_bytes == 1) {
      *dest = static_cast<KL_BYTE>(argb);
      return;
    }
    dest[0] = static_cast<KL_BYTE>(argb);
    dest[1] = static_cast<KL_BYTE>(argb >> 8);
    dest[2] = static_cast<KL_BYTE>(argb >> 16);
    if (dest_bytes == 4) dest[3] = static_cast<KL_BYTE>(argb >> 24);
  };
  const KL_INT32 n = bpc_ * components_;
  if (n == 1) {
    const bool has_palette = palette_entries_.size() == 2;
    const KL_UINT32 one = has_palette ? palette_entries_[1] : 0xFFFFFFFF;
    const KL_UINT32 zero = has_palette ? palette_entries_[0] : 0xFF000000;
    for (KL_INT32 i = 0; i < clip_width; ++i) {
      const KL_INT64 x = source_x(i);
      const bool set = src[x / 8] & (0x80 >> (x % 8));
      KL_BYTE* dest = dest_scan + static_cast<size_t>(i) * dest_bytes;
      if (image_mask_) {
        const KL_UINT32 value = (set == default_decode_) ? 0 : 0xFFFFFFFF;
        std::memset(dest, static_cast<KL_BYTE>(value), dest_bytes);
      } else if (color_key_) {
        const KL_UINT32 colour =
            set ? (comps_[0].key_max == 1 ? 0 : one) : (comps_[0].key_min != 0 ? zero : 0);
        put(dest, colour);
      } else if (dest_bytes == 1) {
        *dest = set ? 0xFF : 0;
      } else {
        put(dest, set ? (has_palette ? one : 0xFFFFFFFF) : (has_palette ? zero : 0));
      }
    }
    return;
  }
  if (n > 8) {
    KL_INT64 last_x = -1;
    KL_BYTE bgr[3] = {0, 0, 0};
    KL_BYTE alpha = 0xFF;
    const bool keyed_layout = color_key_ && components_ == 3 && bpc_ == 8;
    for (KL_INT32 i = 0; i < clip_width; ++i) {
      const KL_INT64 x = source_x(i);
      if (x != last_x) {
        last_x = x;
        if (color_space_) {
          KL_BYTE pixel[kMaxComponents];
          const KL_UINT32 max = (1u << bpc_) - 1;
          for (KL_INT32 j = 0; j < components_; ++j) {
            KL_UINT32 v = Sample(src, x, j);
            if (bpc_ == 16) {
              v >>= 8;
            } else if (bpc_ < 8) {
              v = v * 255 / max;
            }
            pixel[j] = static_cast<KL_BYTE>(default_decode_ ? v : 255 - v);
          }
          color_space_->ConvertImageRow(bgr, pixel, 1, width_, height_, IsCmykInCmykGroup());
        } else {
          const KL_BYTE* p = src + x * 3;
          bgr[0] = p[0];
          bgr[1] = p[1];
          bgr[2] = p[2];
        }
        alpha = keyed_layout && IsKeyed3x8(src + x * 3) ? 0 : 0xFF;
      }
      KL_BYTE* dest = dest_scan + static_cast<size_t>(i) * dest_bytes;
      if (dest_bytes == 1) {
        *dest = static_cast<KL_BYTE>((bgr[2] * 30 + bgr[1] * 59 + bgr[0] * 11) / 100);
        continue;
      }
      dest[0] = bgr[0];
      dest[1] = bgr[1];
      dest[2] = bgr[2];
      if (dest_bytes == 4) dest[3] = alpha;
    }
    return;
  }
  for (KL_INT32 i = 0; i < clip_width; ++i) {
    const KL_UINT32 index = PackedIndex(src, source_x(i));
    KL_BYTE* dest = dest_scan + static_cast<size_t>(i) * dest_bytes;
    if (color_key_) {
      const bool keyed = static_cast<KL_INT32>(index) >= comps_[0].key_min &&
                         static_cast<KL_INT32>(index) <= comps_[0].key_max;
      const KL_UINT32 colour = PaletteArgb(index);
      put(dest, keyed ? (colour & 0xFFFFFF) : (colour | 0xFF000000));
    } else if (dest_bytes == 1) {
      *dest = static_cast<KL_BYTE>(index);
    } else {
      put(dest, PaletteArgb(index));
    }
  }
}

KL_BOOL CPDF_DIBSource::SkipToScanline(KL_INT32 line, IKL_PauseCheck* pause) const {
  if (!decoder_ || line < 0) return 0;
  if ((static_cast<KL_UINT64>(line) + 1) * static_cast<KL_UINT64>(decoder_->Pitch()) >
      KL_MAX_DECODED_SIZE)
    return 0;
  return decoder_->SkipTo(line, pause);
}

void CPDF_DIBSource::SetDownSampleSize(KL_INT32 width, KL_INT32 height) const {
  if (!decoder_ || width == 0 || height == 0) return;
  decoder_->SetOutputSize(width, height);
  const KL_INT32 new_width = decoder_->Width();
  const KL_INT32 new_height = decoder_->Height();
  // Only a smaller output fits the row buffers made for the full size.
  if (new_width < 1 || new_height < 1 || new_width > width_ || new_height > height_) return;
  auto* self = const_cast<CPDF_DIBSource*>(this);
  self->width_ = new_width;
  self->height_ = new_height;
  self->src_pitch_ =
      static_cast<KL_UINT32>((static_cast<KL_UINT64>(new_width) * bpc_ * components_ + 7) / 8);
  self->pitch_ = color_key_ ? new_width * 4 : dibsource_detail::RowBits(new_width, bpp_);
}

void CPDF_DIBSource::ClearImageData() {
  if (decoder_) decoder_->DropCache();
}
