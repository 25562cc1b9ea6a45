// The data of inline images: how many bytes belong to the image, and their
// decoding through the image's first filter.
#include <algorithm>
#include <cstring>
#include <memory>

#include "base/kl_memory.h"
#include "pdf/codecs/ckl_jpegmodule.h"
#include "pdf/codecs/ckl_scanlinereader.h"
#include "pdf/codecs/kl_flate.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_objectparser.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/pdf_decodefilterchain.h"
#include "pdf/document/pdf_textfilters.h"
#include "pdf/page/content/cpdf_contenttokenizer.h"
#include "pdf/page/cpdf_colorspace.h"

namespace contentinline_detail {

// A decoded block from the memory manager.
using Block = std::unique_ptr<KL_BYTE, KL_FreeDeleter>;

struct Decoded {
  // Source bytes used, -1 when nothing could be decoded.
  KL_INT64 used = -1;
  Block data;
  KL_UINT32 size = 0;
};

// Keeps at most limit bytes of a whole-buffer decoder's output.
void KeepAtMost(Decoded& result, KL_BYTE* data, KL_UINT32 size, KL_UINT32 limit) {
  result.data.reset(data);
  result.size = std::min(size, limit);
}

// Reads every line of a scanline decoder, keeping at most limit bytes.
void Drain(CKL_ScanlineReader* reader, KL_UINT32 limit, Decoded& result) {
  if (!reader) return;
  const KL_INT64 height = reader->Height();
  const KL_INT64 pitch =
      (static_cast<KL_INT64>(reader->BitsPerComponent()) * reader->Width() * reader->Components() +
       7) /
      8;
  if (height <= 0 || pitch <= 0 || pitch > CPDF_ContentTokenizer::kMaxDrainedSize / height) return;
  const KL_UINT32 total = static_cast<KL_UINT32>(height * pitch);
  const KL_UINT32 kept = std::min(total, limit);
  Block data(static_cast<KL_BYTE*>(KL_Alloc(kept ? kept : 1)));
  if (!data) return;
  const KL_UINT32 line_size = std::min<KL_UINT32>(static_cast<KL_UINT32>(pitch), reader->Pitch());
  KL_UINT32 written = 0;
  for (KL_INT32 row = 0; row < height; ++row) {
    const KL_BYTE* line = reader->Line(row);
    if (!line) break;
    if (written < kept) {
      const KL_UINT32 n = std::min(line_size, kept - written);
      memcpy(data.get() + written, line, n);
    }
    written += static_cast<KL_UINT32>(pitch);
  }
  result.used = reader->SourceBytesUsed();
  result.data = std::move(data);
  result.size = std::min(written, kept);
}

// Inflates to the end of the zlib data, keeping at most limit bytes and
// dropping the rest as it comes, so that the bytes used are exact while the
// memory stays bounded by the image.
void InflateKeeping(const KL_BYTE* src, KL_UINT32 size, KL_UINT32 limit, Decoded& result) {
  std::unique_ptr<KL_InflateStream, KL_InflateStreamDeleter> stream(
      KL_InflateInit(KL_FlateAlloc, KL_FlateFree));
  if (!stream) return;
  KL_InflateSetInput(stream.get(), src, size);
  constexpr KL_UINT32 kStep = 64 * 1024;
  std::unique_ptr<KL_BYTE[]> scratch(new (std::nothrow) KL_BYTE[kStep]);
  KL_UINT32 capacity = std::min(limit, kStep);
  Block data(static_cast<KL_BYTE*>(KL_Alloc(capacity ? capacity : 1)));
  if (!data || !scratch) return;
  KL_UINT32 kept = 0;
  for (;;) {
    if (kept == capacity && capacity < limit) {
      const KL_UINT32 grown = limit - capacity > capacity ? capacity * 2 : limit;
      KL_BYTE* bigger = static_cast<KL_BYTE*>(KL_Realloc(data.get(), grown));
      if (!bigger) break;
      data.release();
      data.reset(bigger);
      capacity = grown;
    }
    const bool keeping = kept < capacity;
    KL_BYTE* target = keeping ? data.get() + kept : scratch.get();
    const KL_UINT32 room = keeping ? capacity - kept : kStep;
    const int rc = KL_InflateOutput(stream.get(), target, room);
    const KL_UINT32 produced = room - KL_InflateAvailOut(stream.get());
    if (keeping) kept += produced;
    if (rc != 0) break;
    if (produced == 0 && KL_InflateAvailIn(stream.get()) == 0) break;
  }
  result.used = KL_InflateTotalIn(stream.get());
  result.data = std::move(data);
  result.size = kept;
}

// Decodes size bytes at src with the named filter (full or short name).
Decoded DecodeWithFilter(const CKL_ByteString& name, const KL_BYTE* src, KL_UINT32 size,
                         KL_INT32 width, KL_INT32 height, const CPDF_Dictionary* params,
                         KL_UINT32 estimate, KL_UINT32 limit) {
  Decoded result;
  KL_BYTE* out = nullptr;
  KL_UINT32 out_size = 0;
  KL_INT32 used = -1;
  if (name == "CCITTFaxDecode" || name == "CCF") {
    // Here the decode finds where the data ends, and a given Rows is how
    // many lines the data holds: asked for a taller image's Height, the
    // decoder would run on into the operators after the image. Lines the
    // data lacks read as blank when the image is drawn.
    const bool has_rows = params && params->GetInteger("Rows") > 0;
    std::unique_ptr<CKL_ScanlineReader> reader =
        PDF_NewFaxReader(src, size, width, has_rows ? 0 : height, params);
    Drain(reader.get(), limit, result);
    return result;
  }
  if (name == "DCTDecode" || name == "DCT") {
    CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
    CKL_JpegModule* jpeg = registry ? registry->JpegModule() : nullptr;
    if (!jpeg) return result;
    const KL_BOOL transform = params ? params->GetIntegerDefault("ColorTransform", 1) : 1;
    std::unique_ptr<CKL_ScanlineReader> reader =
        jpeg->CreateDecoder(src, size, width, height, 0, transform);
    Drain(reader.get(), limit, result);
    return result;
  }
  if (name == "FlateDecode" || name == "Fl") {
    if (!params || params->GetInteger("Predictor") <= 1) {
      InflateKeeping(src, size, limit, result);
      return result;
    }
    used = PDF_InflateOrUnLZW(false, src, size, params, estimate, &out, &out_size);
  } else if (name == "LZWDecode" || name == "LZW") {
    used = PDF_InflateOrUnLZW(true, src, size, params, 0, &out, &out_size);
  } else if (name == "ASCII85Decode" || name == "A85") {
    used = PDF_DecodeASCII85(src, size, &out, &out_size);
  } else if (name == "ASCIIHexDecode" || name == "AHx") {
    used = PDF_DecodeASCIIHex(src, size, &out, &out_size);
  } else if (name == "RunLengthDecode" || name == "RL") {
    used = PDF_DecodeRunLength(src, size, &out, &out_size);
  } else {
    return result;
  }
  result.used = used;
  KeepAtMost(result, out, out_size, limit);
  return result;
}

// The expected data size of an inline image in checked 64-bit arithmetic:
// 0 for a negative or zero factor, -1 when the product overflows.
KL_INT64 ExpectedSize(KL_INT64 components, KL_INT64 bpc, KL_INT64 width, KL_INT64 height) {
  if (components <= 0 || bpc <= 0 || width <= 0 || height <= 0) return 0;
  KL_INT64 bits = 0;
  KL_INT64 row = 0;
  KL_INT64 total = 0;
  if (__builtin_mul_overflow(components, bpc, &bits) ||
      __builtin_mul_overflow(bits, width, &bits) || __builtin_add_overflow(bits, 7, &row) ||
      __builtin_mul_overflow(row / 8, height, &total)) {
    return -1;
  }
  return total;
}

}  // namespace contentinline_detail

KL_UINT32 CPDF_ContentTokenizer::RawLengthToEI(KL_UINT32 used) {
  const KL_UINT32 start = pos_;
  pos_ = std::min(size_, pos_ + used);
  KL_UINT32 end = size_;
  for (;;) {
    const KL_UINT32 before = pos_;
    const ElementType type = NextElement();
    if (type == kEndOfData) break;
    if (type == kKeyword && WordIs("EI")) {
      end = before;
      break;
    }
  }
  if (last_object_) {
    last_object_->Release();
    last_object_ = nullptr;
  }
  pos_ = start;
  return end - start;
}

CPDF_Stream* CPDF_ContentTokenizer::ReadInlineImageData(CPDF_Document* document,
                                                        CPDF_Dictionary* dict, bool decode) {
  using namespace contentinline_detail;
  if (!dict || pos_ >= size_) return nullptr;
  if (PDF_IsWhitespace(data_[pos_])) ++pos_;

  CKL_ByteString filter;
  const CPDF_Dictionary* params = nullptr;
  CPDF_Array* filter_array = dict->GetArray("Filter");
  if (filter_array) {
    filter = filter_array->GetString(0);
    if (CPDF_Array* parms = dict->GetArray("DecodeParms")) params = parms->GetDict(0);
  } else {
    filter = dict->GetString("Filter");
    params = dict->GetDict("DecodeParms");
  }

  const KL_INT32 width = dict->GetInteger("Width");
  const KL_INT32 height = dict->GetInteger("Height");
  KL_INT64 expected = 0;
  if (CPDF_Object* cs = dict->GetValue("ColorSpace")) {
    CPDF_ColorSpace* space = document ? document->GetColorSpace(cs, nullptr) : nullptr;
    if (!space && cs->IsName()) space = CPDF_ColorSpace::LoadByName(cs->AsName()->GetName());
    const KL_INT32 components = space ? space->CountComponents() : 3;
    expected = ExpectedSize(components, dict->GetInteger("BitsPerComponent"), width, height);
  } else {
    expected = ExpectedSize(1, 1, width, height);
  }
  const KL_UINT32 left = size_ - pos_;
  const KL_UINT32 kept_limit = expected < 0 || expected > kMaxDrainedSize
                                   ? kMaxDrainedSize
                                   : static_cast<KL_UINT32>(expected);

  Block data;
  KL_UINT32 data_size = 0;
  if (!filter.IsEmpty()) {
    // Only the last filter gives the image's samples; a filter followed by
    // others keeps what it decodes (within the decoders' own limits).
    const bool last_filter = !filter_array || filter_array->GetCount() <= 1;
    const KL_UINT32 limit = !decode ? 0 : last_filter ? kept_limit : kMaxDrainedSize;
    Decoded decoded = DecodeWithFilter(filter, data_ + pos_, left, width, height, params,
                                       std::min(kept_limit, left * 8u), limit);
    const KL_UINT32 used =
        decoded.used < 0 ? 0 : static_cast<KL_UINT32>(std::min<KL_INT64>(decoded.used, left));
    if (decode) {
      data = std::move(decoded.data);
      data_size = decoded.used < 0 ? 0 : decoded.size;
      pos_ += used;
      if (decoded.used >= 0) {
        if (filter_array) {
          filter_array->RemoveAt(0);
          if (CPDF_Array* parms = dict->GetArray("DecodeParms")) parms->RemoveAt(0);
        } else {
          dict->Remove("Filter");
          dict->Remove("DecodeParms");
        }
      }
    } else {
      decoded.data.reset();
      data_size = RawLengthToEI(used);
      data.reset(static_cast<KL_BYTE*>(KL_Alloc(data_size ? data_size : 1)));
      if (!data) return nullptr;
      memcpy(data.get(), data_ + pos_, data_size);
      pos_ += data_size;
    }
  } else {
    data_size = expected < 0 || expected > left ? left : static_cast<KL_UINT32>(expected);
    data.reset(static_cast<KL_BYTE*>(KL_Alloc(data_size ? data_size : 1)));
    if (!data) return nullptr;
    memcpy(data.get(), data_ + pos_, data_size);
    pos_ += data_size;
  }
  dict->PutInteger("Length", static_cast<KL_INT32>(data_size));
  if (data_size == 0) data.reset();
  return CPDF_Stream::Create(data.release(), data_size, dict);
}
