#include "pdf/document/pdf_decodefilterchain.h"

#include <memory>

#include "base/ckl_bytestring.h"
#include "base/kl_memory.h"
#include "pdf/codecs/ckl_faxmodule.h"
#include "pdf/codecs/ckl_flatemodule.h"
#include "pdf/codecs/ckl_scanlinereader.h"
#include "pdf/codecs/kl_predictor.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/pdf_textfilters.h"

namespace decodefilterchain_detail {

enum class ChainFilter { kFlate, kLZW, kASCII85, kASCIIHex, kRunLength };

// The filters decoded here, by full name and abbreviation (compared
// exactly).
constexpr struct {
  const char* name;
  const char* abbreviation;
  ChainFilter filter;
} kChainFilters[] = {
    {"FlateDecode", "Fl", ChainFilter::kFlate},
    {"LZWDecode", "LZW", ChainFilter::kLZW},
    {"ASCII85Decode", "A85", ChainFilter::kASCII85},
    {"ASCIIHexDecode", "AHx", ChainFilter::kASCIIHex},
    {"RunLengthDecode", "RL", ChainFilter::kRunLength},
};

// Image filters handed back under their full names.
constexpr struct {
  const char* abbreviation;
  const char* name;
} kImageFilterAbbreviations[] = {
    {"DCT", "DCTDecode"},
    {"CCF", "CCITTFaxDecode"},
};

constexpr char kFlateDecode[] = "FlateDecode";

const ChainFilter* FindChainFilter(const CKL_ByteString& name) {
  for (const auto& entry : kChainFilters) {
    if (name == entry.name || name == entry.abbreviation) return &entry.filter;
  }
  return nullptr;
}

CKL_ByteString ImageFilterName(const CKL_ByteString& name) {
  for (const auto& entry : kImageFilterAbbreviations) {
    if (name == entry.abbreviation) return entry.name;
  }
  return name;
}

CKL_FlateModule* FlateModule() {
  CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
  return registry ? registry->FlateModule() : nullptr;
}

CKL_FaxModule* FaxModule() {
  CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
  return registry ? registry->FaxModule() : nullptr;
}

// The flate/LZW decode parameters. Without a DecodeParms dictionary every
// value is 0 (no predictor); with one, absent entries take the ISO 32000
// defaults.
struct FlateParams {
  KL_INT32 predictor = 0;
  KL_INT32 early_change = 1;
  KL_INT32 colors = 0;
  KL_INT32 bits_per_component = 0;
  KL_INT32 columns = 0;

  explicit FlateParams(const CPDF_Dictionary* params) {
    if (!params) return;
    predictor = params->GetIntegerDefault("Predictor", 0);
    early_change = params->GetIntegerDefault("EarlyChange", 1);
    colors = params->GetIntegerDefault("Colors", 1);
    bits_per_component = params->GetIntegerDefault("BitsPerComponent", 8);
    columns = params->GetIntegerDefault("Columns", 1);
  }

  // Whether the three row factors are non-negative with a product of at
  // most 0x7FFFFFF8.
  bool Acceptable() const { return KL_PredictorRowSize(colors, bits_per_component, columns) >= 0; }
};

// The Filter entry and its DecodeParms, step by step: a single name is one
// step, an array of names one step per element.
class FilterList {
 public:
  explicit FilterList(const CPDF_Dictionary* dict) {
    const CPDF_Object* filter = dict->GetValue("Filter");
    if (!filter) return;
    const CPDF_Object* decode_parms = dict->GetValue("DecodeParms");
    if ((names_ = filter->AsArray())) {
      // Per-filter parameters only come from an array of the same shape; a
      // single dictionary beside a Filter array is ignored.
      params_array_ = decode_parms ? decode_parms->AsArray() : nullptr;
      count_ = names_->GetCount();
    } else if (filter->IsName()) {
      name_ = filter;
      params_ = decode_parms ? decode_parms->AsDictionary() : nullptr;
      count_ = 1;
    }
  }

  // False when there is no Filter or it is neither a name nor an array.
  bool IsValid() const { return names_ || name_; }
  KL_INT32 GetCount() const { return count_; }
  CKL_ByteString GetName(KL_INT32 i) const {
    return names_ ? names_->GetString(i) : name_->GetString();
  }
  // Borrowed from the stream dictionary; null when the step has none.
  const CPDF_Dictionary* GetParams(KL_INT32 i) const {
    if (!names_) return params_;
    return params_array_ ? params_array_->GetDict(i) : nullptr;
  }

 private:
  const CPDF_Array* names_ = nullptr;
  const CPDF_Array* params_array_ = nullptr;
  const CPDF_Object* name_ = nullptr;
  const CPDF_Dictionary* params_ = nullptr;
  KL_INT32 count_ = 0;
};

// Runs one decoding step; the result as the decoders give it (bytes
// consumed, or -1).
KL_INT32 DecodeStep(ChainFilter filter, const KL_BYTE* data, KL_UINT32 size,
                    const CPDF_Dictionary* params, KL_UINT32 estimated_size, KL_BYTE** out,
                    KL_UINT32* out_size) {
  switch (filter) {
    case ChainFilter::kFlate:
    case ChainFilter::kLZW:
      return PDF_InflateOrUnLZW(filter == ChainFilter::kLZW, data, size, params, estimated_size,
                                out, out_size);
    case ChainFilter::kASCII85:
      return PDF_DecodeASCII85(data, size, out, out_size);
    case ChainFilter::kASCIIHex:
      return PDF_DecodeASCIIHex(data, size, out, out_size);
    case ChainFilter::kRunLength:
      return PDF_DecodeRunLength(data, size, out, out_size);
  }
  return -1;
}

}  // namespace decodefilterchain_detail

bool PDF_DecodeFilterChain(const KL_BYTE* data, KL_UINT32 size, const CPDF_Dictionary* dict,
                           KL_BYTE** decoded, KL_UINT32* decoded_size, CKL_ByteString* image_filter,
                           const CPDF_Dictionary** image_params, KL_UINT32 estimated_size,
                           bool keep_last_flate) {
  using namespace decodefilterchain_detail;
  *decoded = nullptr;
  *decoded_size = 0;
  image_filter->Empty();
  *image_params = nullptr;
  if (!dict) return false;

  const FilterList filters(dict);
  if (!filters.IsValid()) return false;

  // The caller's input is never freed; each intermediate buffer is freed
  // once the next step has read it.
  const KL_BYTE* current = data;
  KL_UINT32 current_size = size;
  std::unique_ptr<KL_BYTE, KL_FreeDeleter> owned;
  for (KL_INT32 i = 0; i < filters.GetCount(); ++i) {
    const CKL_ByteString name = filters.GetName(i);
    const bool last = i + 1 == filters.GetCount();
    const ChainFilter* filter = FindChainFilter(name);
    if (!filter || (*filter == ChainFilter::kFlate && keep_last_flate && last)) {
      *image_filter = filter ? CKL_ByteString(kFlateDecode) : ImageFilterName(name);
      *image_params = filters.GetParams(i);
      break;
    }
    KL_BYTE* out = nullptr;
    KL_UINT32 out_size = 0;
    const KL_INT32 result = DecodeStep(*filter, current, current_size, filters.GetParams(i),
                                       last ? estimated_size : 0, &out, &out_size);
    if (result < 0 || !out) {
      KL_Free(out);
      return false;
    }
    owned.reset(out);
    current = out;
    current_size = out_size;
  }
  // The caller tells an applied chain from an untouched input by comparing
  // the result with its own pointer; it never frees the latter.
  *decoded = owned ? owned.release() : const_cast<KL_BYTE*>(data);
  *decoded_size = current_size;
  return true;
}

KL_INT32 PDF_InflateOrUnLZW(bool lzw, const KL_BYTE* data, KL_UINT32 size,
                            const CPDF_Dictionary* params, KL_UINT32 estimated_size,
                            KL_BYTE** decoded, KL_UINT32* decoded_size) {
  using namespace decodefilterchain_detail;
  *decoded = nullptr;
  *decoded_size = 0;
  const FlateParams p(params);
  CKL_FlateModule* module = FlateModule();
  if (!p.Acceptable() || !module) return 0;
  return module->FlateOrLZWDecode(lzw, data, size, p.early_change, p.predictor, p.colors,
                                  p.bits_per_component, p.columns, estimated_size, decoded,
                                  decoded_size);
}

std::unique_ptr<CKL_ScanlineReader> PDF_NewFlateReader(const KL_BYTE* data, KL_UINT32 size,
                                                       KL_INT32 width, KL_INT32 height,
                                                       KL_INT32 components,
                                                       KL_INT32 bits_per_component,
                                                       const CPDF_Dictionary* params) {
  using namespace decodefilterchain_detail;
  // EarlyChange is read with the others but has no use: there is no LZW
  // scanline decoder.
  const FlateParams p(params);
  CKL_FlateModule* module = FlateModule();
  if (!p.Acceptable() || !module) return nullptr;
  return module->CreateDecoder(data, size, width, height, components, bits_per_component,
                               p.predictor, p.colors, p.bits_per_component, p.columns);
}

bool PDF_FaxParamsAcceptable(KL_INT32 Columns, KL_INT32 Rows) {
  return Columns >= 1 && Columns <= 65535 && Rows >= 0 && Rows <= 65535;
}

std::unique_ptr<CKL_ScanlineReader> PDF_NewFaxReader(const KL_BYTE* data, KL_UINT32 size,
                                                     KL_INT32 width, KL_INT32 height,
                                                     const CPDF_Dictionary* params) {
  using namespace decodefilterchain_detail;
  KL_INT32 K = 0, end_of_line = 0, byte_align = 0, black_is_1 = 0, columns = 1728, rows = 0,
           end_of_block = 1;
  if (params) {
    K = params->GetInteger("K");
    end_of_line = params->GetInteger("EndOfLine");
    byte_align = params->GetInteger("EncodedByteAlign");
    black_is_1 = params->GetInteger("BlackIs1");
    columns = params->GetIntegerDefault("Columns", 1728);
    rows = params->GetInteger("Rows");
    end_of_block = params->GetIntegerDefault("EndOfBlock", 1);
  }
  if (!PDF_FaxParamsAcceptable(columns, rows)) return nullptr;
  CKL_FaxModule* module = FaxModule();
  if (!module) return nullptr;
  // The image is as tall as its dictionary says: a Rows that disagrees
  // would have its lines stretched or squeezed over the image's height.
  if (height > 0) rows = height;
  return module->CreateDecoder(data, size, width, height, K, end_of_line, byte_align, black_is_1,
                               columns, rows, end_of_block);
}

bool PDF_Deflate(const KL_BYTE* data, KL_UINT32 size, KL_BYTE** encoded, KL_UINT32* encoded_size) {
  *encoded = nullptr;
  *encoded_size = 0;
  CKL_FlateModule* module = decodefilterchain_detail::FlateModule();
  return module && module->Encode(data, size, encoded, encoded_size);
}

KL_INT32 PDF_Inflate(const KL_BYTE* data, KL_UINT32 size, KL_BYTE** decoded,
                     KL_UINT32* decoded_size) {
  *decoded = nullptr;
  *decoded_size = 0;
  CKL_FlateModule* module = decodefilterchain_detail::FlateModule();
  if (!module) return 0;
  return module->FlateOrLZWDecode(false, data, size, 0, 0, 0, 0, 0, 0, decoded, decoded_size);
}
