// Image XObjects made from JPEG data and from bitmaps.
#include <algorithm>
#include <vector>

#include "base/kl_memory.h"
#include "base/kl_stream.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/codecs/ckl_jpegmodule.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/page/cpdf_image.h"
#include "pdf/page/pdf_imagecreate.h"

namespace imagecreate_detail {

// Bytes read from a JPEG file before looking at the whole of it.
constexpr KL_UINT32 kJpegHeaderProbe = 8192;
// JPEG quality of encoded image data.
constexpr KL_INT32 kJpegQuality = 75;

PDF_Jbig2Encoder g_jbig2_encoder = nullptr;

CKL_JpegModule* JpegModule() {
  CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
  CKL_CodecModules* modules = registry ? registry->GetCodecModules() : nullptr;
  return modules ? modules->GetJpegModule() : nullptr;
}

CPDF_Dictionary* NewImageDict(KL_INT32 width, KL_INT32 height) {
  CPDF_Dictionary* dict = CPDF_Dictionary::Create();
  if (!dict) return nullptr;
  dict->PutName("Type", "XObject");
  dict->PutName("Subtype", "Image");
  dict->PutInteger("Width", width);
  dict->PutInteger("Height", height);
  return dict;
}

// A new stream of the dictionary (taken over) and a copy of the data, added
// to the document; its number, 0 on failure.
KL_UINT32 AddStream(CPDF_Document* document, CPDF_Dictionary* dict, const KL_BYTE* data,
                    KL_UINT32 size) {
  CPDF_Stream* stream = CPDF_Stream::Create(nullptr, 0, nullptr);
  if (!stream) {
    dict->Release();
    return 0;
  }
  if (!stream->ResetWithData(data, size, dict)) {
    stream->Release();
    return 0;
  }
  const KL_UINT32 objnum = document->GetObjectTable()->AddObject(stream);
  if (objnum == 0) stream->Release();
  return objnum;
}

struct KLFree {
  void operator()(KL_BYTE* data) const { KL_Free(data); }
};
using OwnedBytes = std::unique_ptr<KL_BYTE, KLFree>;

}  // namespace imagecreate_detail

using namespace imagecreate_detail;

void PDF_SetJbig2Encoder(PDF_Jbig2Encoder encoder) { g_jbig2_encoder = encoder; }

bool PDF_SetJpegImageData(CPDF_Dictionary* dict, const CKL_DIBSource* bitmap, KL_BYTE** data,
                          KL_UINT32* size) {
  *data = nullptr;
  *size = 0;
  CKL_JpegModule* jpeg = JpegModule();
  if (!dict || !bitmap || !jpeg) return false;
  if (!jpeg->Encode(bitmap, data, size, kJpegQuality, nullptr, 0, nullptr) || !*data) {
    *data = nullptr;
    *size = 0;
    return false;
  }
  dict->PutName("Filter", "DCTDecode");
  return true;
}

bool PDF_SetJbig2ImageEntries(CPDF_Dictionary* dict, const CKL_DIBSource* bitmap,
                              CPDF_Document* document, KL_BYTE** data, KL_UINT32* size) {
  *data = nullptr;
  *size = 0;
  if (!dict || !bitmap || bitmap->GetBPP() != 1 || !g_jbig2_encoder) return false;
  KL_BYTE* globals = nullptr;
  KL_UINT32 globals_size = 0;
  if (!g_jbig2_encoder(bitmap, data, size, &globals, &globals_size) || !*data) {
    KL_Free(*data);
    KL_Free(globals);
    *data = nullptr;
    *size = 0;
    return false;
  }
  dict->PutInteger("BitsPerComponent", 1);
  dict->PutName("Filter", "JBIG2Decode");
  dict->PutBoolean("Interpolate", true);
  CPDF_Array* decode = CPDF_Array::Create();
  if (decode) {
    decode->AppendInteger(1);
    decode->AppendInteger(0);
    dict->Put("Decode", decode);
  }
  if (globals && document) {
    CPDF_Dictionary* globals_dict = CPDF_Dictionary::Create();
    const KL_UINT32 objnum =
        globals_dict ? AddStream(document, globals_dict, globals, globals_size) : 0;
    if (objnum) {
      CPDF_Dictionary* parms = CPDF_Dictionary::Create();
      if (parms) {
        parms->PutReference("JBIG2Globals", document->GetObjectTable(), objnum);
        dict->Put("DecodeParms", parms);
      }
    }
  }
  KL_Free(globals);
  return true;
}

CPDF_Dictionary* CPDF_Image::SetJpegDict(const KL_BYTE* data, KL_UINT32 size) {
  CKL_JpegModule* jpeg = JpegModule();
  if (!jpeg || !data || size == 0) return nullptr;
  KL_INT32 width = 0, height = 0, components = 0, bits = 0;
  KL_BOOL color_transform = 1;
  KL_BYTE* icc = nullptr;
  KL_UINT32 icc_size = 0;
  const bool read = jpeg->LoadInfo(data, size, &width, &height, &components, &bits,
                                   &color_transform, &icc, &icc_size, nullptr);
  KL_Free(icc);
  // Data of another component count has no colour space to give it.
  if (!read || (components != 1 && components != 3 && components != 4)) return nullptr;
  if (!stream_) {
    if (!document_) return nullptr;
    CPDF_Stream* stream = CPDF_Stream::Create(nullptr, 0, nullptr);
    if (!stream) return nullptr;
    if (document_->GetObjectTable()->AddObject(stream) == 0) {
      stream->Release();
      return nullptr;
    }
    stream_ = stream;
  }
  CPDF_Dictionary* dict = NewImageDict(width, height);
  if (!dict) return nullptr;
  dict->PutName("ColorSpace", components == 1   ? "DeviceGray"
                              : components == 3 ? "DeviceRGB"
                                                : "DeviceCMYK");
  dict->PutInteger("BitsPerComponent", bits);
  dict->PutName("Filter", "DCTDecode");
  if (!color_transform) {
    CPDF_Dictionary* parms = CPDF_Dictionary::Create();
    if (parms) {
      parms->PutInteger("ColorTransform", 0);
      dict->Put("DecodeParms", parms);
    }
  }
  width_ = width;
  height_ = height;
  mask_ = 0;
  return dict;
}

void CPDF_Image::SetJpegData(const KL_BYTE* data, KL_UINT32 size) {
  CPDF_Dictionary* dict = SetJpegDict(data, size);
  if (dict) stream_->ResetWithData(data, size, dict);
}

void CPDF_Image::SetJpegFile(IKL_FileRead* file) {
  if (!file) return;
  const KL_FILESIZE size = file->GetSize();
  if (size <= 0 || size > 0x7FFFFFFF) return;
  const KL_UINT32 probe = static_cast<KL_UINT32>(std::min<KL_FILESIZE>(size, kJpegHeaderProbe));
  std::vector<KL_BYTE> bytes(probe);
  CPDF_Dictionary* dict = nullptr;
  if (file->ReadBlock(bytes.data(), 0, probe)) dict = SetJpegDict(bytes.data(), probe);
  if (!dict && size > static_cast<KL_FILESIZE>(kJpegHeaderProbe)) {
    bytes.resize(static_cast<size_t>(size));
    if (file->ReadBlock(bytes.data(), 0, bytes.size()))
      dict = SetJpegDict(bytes.data(), static_cast<KL_UINT32>(size));
  }
  if (dict) stream_->ResetWithFileReader(file, dict);
}

void CPDF_Image::SetFromBitmap(const CKL_DIBSource* bitmap, KL_INT32 flags,
                               IKL_FileWrite* file_write, IKL_FileStream* file_stream) {
  if (!bitmap || bitmap->GetWidth() <= 0 || bitmap->GetHeight() <= 0 || !document_) return;
  const KL_INT32 width = bitmap->GetWidth();
  const KL_INT32 height = bitmap->GetHeight();
  const KL_INT32 bpp = bitmap->GetBPP();
  if (bpp != 1 && bpp != 8 && bpp != 24 && bpp != 32) return;
  // JBIG2 for the image itself has no encoder: it is stored as without the
  // flag.
  const bool jpeg = (flags & PDF_IMAGE_JPEG) && bpp >= 8;
  if (jpeg && bitmap->GetPalette()) {
    // Palette colours are JPEG-coded as RGB.
    std::unique_ptr<CKL_Bitmap> rgb = bitmap->CloneConvert(KL_DIB_Rgb);
    if (rgb) SetFromBitmap(rgb.get(), flags, file_write, file_stream);
    return;
  }
  CPDF_IndirectObjectTable* table = document_->GetObjectTable();
  CPDF_ObjectPtr<CPDF_Dictionary> dict(NewImageDict(width, height));
  if (!dict) return;
  std::vector<KL_BYTE> raw;
  OwnedBytes encoded;
  KL_UINT32 encoded_size = 0;
  if (bpp == 1) {
    const KL_UINT32 argb0 = bitmap->GetPaletteArgb(0);
    const KL_UINT32 argb1 = bitmap->GetPaletteArgb(1);
    if (!bitmap->IsAlphaMask() && (argb0 >> 24) != 0 && (argb1 >> 24) != 0) {
      CPDF_Array* space = CPDF_Array::Create();
      if (!space) return;
      space->AppendName("Indexed");
      space->AppendName("DeviceRGB");
      space->AppendInteger(1);
      const char lookup[6] = {static_cast<char>(argb0 >> 16), static_cast<char>(argb0 >> 8),
                              static_cast<char>(argb0),       static_cast<char>(argb1 >> 16),
                              static_cast<char>(argb1 >> 8),  static_cast<char>(argb1)};
      space->AppendString(CKL_ByteString(lookup, 6));
      dict->Put("ColorSpace", space);
    } else {
      dict->PutBoolean("ImageMask", true);
      if (bitmap->IsAlphaMask() || (argb0 >> 24) == 0) {
        CPDF_Array* decode = CPDF_Array::Create();
        if (!decode) return;
        decode->AppendInteger(1);
        decode->AppendInteger(0);
        dict->Put("Decode", decode);
      }
    }
    dict->PutInteger("BitsPerComponent", 1);
    const size_t row = (static_cast<size_t>(width) + 7) / 8;
    raw.resize(row * height);
    for (KL_INT32 y = 0; y < height; ++y)
      std::copy_n(bitmap->GetScanline(y), row, raw.data() + row * y);
  } else if (bpp == 8) {
    if (bitmap->IsAlphaMask() || jpeg) {
      // JPEG data carries gray values, never palette indices.
      dict->PutName("ColorSpace", "DeviceGray");
    } else {
      std::vector<KL_BYTE> lookup(768);
      for (KL_INT32 i = 0; i < 256; ++i) {
        const KL_UINT32 argb =
            bitmap->GetPalette() ? bitmap->GetPaletteArgb(i) : 0xFF000000u | i * 0x010101u;
        lookup[i * 3] = static_cast<KL_BYTE>(argb >> 16);
        lookup[i * 3 + 1] = static_cast<KL_BYTE>(argb >> 8);
        lookup[i * 3 + 2] = static_cast<KL_BYTE>(argb);
      }
      CPDF_Dictionary* lookup_dict = CPDF_Dictionary::Create();
      const KL_UINT32 lookup_num =
          lookup_dict ? AddStream(document_, lookup_dict, lookup.data(), 768) : 0;
      CPDF_Array* space = lookup_num ? CPDF_Array::Create() : nullptr;
      if (!space) return;
      space->AppendName("Indexed");
      space->AppendName("DeviceRGB");
      space->AppendInteger(255);
      space->AppendReference(table, lookup_num);
      const KL_UINT32 space_num = table->AddObject(space);
      if (space_num == 0) {
        space->Release();
        return;
      }
      dict->PutReference("ColorSpace", table, space_num);
    }
    dict->PutInteger("BitsPerComponent", 8);
    if (!jpeg) {
      raw.resize(static_cast<size_t>(width) * height);
      for (KL_INT32 y = 0; y < height; ++y)
        std::copy_n(bitmap->GetScanline(y), width, raw.data() + static_cast<size_t>(width) * y);
    }
  } else {
    dict->PutName("ColorSpace", "DeviceRGB");
    dict->PutInteger("BitsPerComponent", 8);
    if (!jpeg) {
      const KL_INT32 step = bpp / 8;
      raw.resize(static_cast<size_t>(width) * height * 3);
      KL_BYTE* out = raw.data();
      for (KL_INT32 y = 0; y < height; ++y) {
        const KL_BYTE* src = bitmap->GetScanline(y);
        for (KL_INT32 x = 0; x < width; ++x, src += step, out += 3) {
          out[0] = src[2];
          out[1] = src[1];
          out[2] = src[0];
        }
      }
    }
  }
  if (jpeg) {
    KL_BYTE* data = nullptr;
    if (!PDF_SetJpegImageData(dict.get(), bitmap, &data, &encoded_size)) return;
    encoded.reset(data);
  }

  if (bpp == 32 && bitmap->HasAlpha()) {
    CPDF_Dictionary* mask_dict = NewImageDict(width, height);
    if (!mask_dict) return;
    mask_dict->PutName("ColorSpace", "DeviceGray");
    mask_dict->PutInteger("BitsPerComponent", 8);
    std::vector<KL_BYTE> alpha(static_cast<size_t>(width) * height);
    for (KL_INT32 y = 0; y < height; ++y) {
      const KL_BYTE* src = bitmap->GetScanline(y);
      for (KL_INT32 x = 0; x < width; ++x)
        alpha[static_cast<size_t>(y) * width + x] = src[x * 4 + 3];
    }
    OwnedBytes mask_encoded;
    KL_UINT32 mask_size = 0;
    if (flags & PDF_IMAGE_JPEG_SMASK) {
      CKL_Bitmap gray;
      if (gray.Create(width, height, KL_DIB_8bppMask)) {
        for (KL_INT32 y = 0; y < height; ++y)
          std::copy_n(alpha.data() + static_cast<size_t>(y) * width, width,
                      const_cast<KL_BYTE*>(gray.GetScanline(y)));
        KL_BYTE* data = nullptr;
        if (PDF_SetJpegImageData(mask_dict, &gray, &data, &mask_size)) mask_encoded.reset(data);
      }
    } else if (flags & PDF_IMAGE_JBIG2_SMASK) {
      CKL_Bitmap bits;
      if (bits.Create(width, height, KL_DIB_1bppMask)) {
        for (KL_INT32 y = 0; y < height; ++y) {
          KL_BYTE* row = const_cast<KL_BYTE*>(bits.GetScanline(y));
          std::fill_n(row, (width + 7) / 8, 0);
          for (KL_INT32 x = 0; x < width; ++x)
            if (alpha[static_cast<size_t>(y) * width + x]) row[x / 8] |= 0x80 >> (x % 8);
        }
        KL_BYTE* data = nullptr;
        if (PDF_SetJbig2ImageEntries(mask_dict, &bits, document_, &data, &mask_size))
          mask_encoded.reset(data);
      }
    }
    // Without coded data the soft mask keeps the raw alpha bytes.
    const KL_UINT32 mask_num =
        mask_encoded
            ? AddStream(document_, mask_dict, mask_encoded.get(), mask_size)
            : AddStream(document_, mask_dict, alpha.data(), static_cast<KL_UINT32>(alpha.size()));
    if (mask_num == 0) return;
    dict->PutReference("SMask", table, mask_num);
  }

  const KL_BYTE* data = encoded ? encoded.get() : raw.data();
  const KL_UINT32 size = encoded ? encoded_size : static_cast<KL_UINT32>(raw.size());
  if (!stream_) {
    CPDF_Stream* stream = CPDF_Stream::Create(nullptr, 0, nullptr);
    if (!stream) return;
    if (table->AddObject(stream) == 0) {
      stream->Release();
      return;
    }
    stream_ = stream;
  }
  if (file_write && file_stream) {
    if (!file_write->WriteBlock(data, size) || !file_write->Flush()) return;
    stream_->ResetWithFileReader(file_stream, dict.release());
  } else if (!stream_->ResetWithData(data, size, dict.release())) {
    return;
  }
  mask_ = bitmap->IsAlphaMask() ? 1 : 0;
  width_ = width;
  height_ = height;
}
