#include "pdf/document/pdf_decodefilter.h"

#include <cstring>

#include "base/ckl_bytestring.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_ascii85filter.h"
#include "pdf/document/cpdf_asciihexfilter.h"
#include "pdf/document/cpdf_dctfilter.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_faxfilter.h"
#include "pdf/document/cpdf_flatefilter.h"
#include "pdf/document/cpdf_lzwfilter.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_predictorfilter.h"
#include "pdf/document/cpdf_runlengthfilter.h"

namespace decodefilter_detail {

enum class FilterKind { kASCII85, kASCIIHex, kASCIIAny, kFax, kDCT, kFlate, kLZW, kRunLength };

// The filters by the first four bytes of their names (shorter names padded
// with zero bytes, so "Fl" and "LZW" match only exactly).
constexpr struct {
  char prefix[4];
  FilterKind kind;
} kFilterPrefixes[] = {
    {{'A', '8', '5', 0}, FilterKind::kASCII85},    {{'A', 'H', 'x', 0}, FilterKind::kASCIIHex},
    {{'A', 'S', 'C', 'I'}, FilterKind::kASCIIAny}, {{'C', 'C', 'I', 'T'}, FilterKind::kFax},
    {{'D', 'C', 'T', 'D'}, FilterKind::kDCT},      {{'F', 'l', 0, 0}, FilterKind::kFlate},
    {{'F', 'l', 'a', 't'}, FilterKind::kFlate},    {{'L', 'Z', 'W', 0}, FilterKind::kLZW},
    {{'L', 'Z', 'W', 'D'}, FilterKind::kLZW},      {{'R', 'u', 'n', 'L'}, FilterKind::kRunLength},
};

const FilterKind* FindFilter(const CKL_ByteString& name) {
  char prefix[4] = {0, 0, 0, 0};
  std::memcpy(prefix, static_cast<const char*>(name), name.GetLength() < 4 ? name.GetLength() : 4);
  for (const auto& entry : kFilterPrefixes) {
    if (std::memcmp(prefix, entry.prefix, 4) == 0) return &entry.kind;
  }
  return nullptr;
}

std::unique_ptr<CPDF_DataFilter> NewFlateOrLZW(bool lzw, const CPDF_Dictionary* params) {
  KL_INT32 predictor = 1, colors = 1, bits_per_component = 8, columns = 1, early_change = 1;
  if (params) {
    predictor = params->GetIntegerDefault("Predictor", 1);
    colors = params->GetIntegerDefault("Colors", 1);
    bits_per_component = params->GetIntegerDefault("BitsPerComponent", 8);
    columns = params->GetIntegerDefault("Columns", 1);
    early_change = params->GetIntegerDefault("EarlyChange", 1);
  }
  std::unique_ptr<CPDF_DataFilter> filter;
  if (lzw)
    filter.reset(new CPDF_LZWFilter(early_change != 0));
  else
    filter.reset(new CPDF_FlateFilter);
  if (!filter || predictor <= 1) return filter;
  std::unique_ptr<CPDF_DataFilter> predictor_filter =
      CPDF_PredictorFilter::Create(predictor, colors, bits_per_component, columns);
  if (!predictor_filter) return nullptr;
  filter->AppendFilter(std::move(predictor_filter));
  return filter;
}

std::unique_ptr<CPDF_DataFilter> NewFax(const CPDF_Dictionary* params, KL_INT32 width,
                                        KL_INT32 height) {
  KL_INT32 K = 0, columns = 1728, rows = 0;
  bool end_of_line = false, byte_align = false, black_is_1 = false, end_of_block = true;
  if (params) {
    K = params->GetInteger("K");
    end_of_line = params->GetInteger("EndOfLine") != 0;
    byte_align = params->GetInteger("EncodedByteAlign") != 0;
    black_is_1 = params->GetInteger("BlackIs1") != 0;
    columns = params->GetIntegerDefault("Columns", 1728);
    rows = params->GetInteger("Rows");
    end_of_block = params->GetIntegerDefault("EndOfBlock", 1) != 0;
  }
  if (columns == 0) columns = width;
  if (rows == 0) rows = height;
  return CPDF_FaxFilter::Create(K, end_of_line, byte_align, black_is_1, columns, rows,
                                end_of_block);
}

}  // namespace decodefilter_detail

std::unique_ptr<CPDF_DataFilter> PDF_NewDecodeFilter(const CKL_ByteString& name,
                                                     const CPDF_Dictionary* params, KL_INT32 width,
                                                     KL_INT32 height) {
  using namespace decodefilter_detail;
  const FilterKind* kind = FindFilter(name);
  if (!kind) return nullptr;
  switch (*kind) {
    case FilterKind::kASCIIAny:
      if (name == "ASCIIHexDecode")
        return std::unique_ptr<CPDF_DataFilter>(new CPDF_ASCIIHexFilter);
      return std::unique_ptr<CPDF_DataFilter>(new CPDF_ASCII85Filter);
    case FilterKind::kASCII85:
      return std::unique_ptr<CPDF_DataFilter>(new CPDF_ASCII85Filter);
    case FilterKind::kASCIIHex:
      return std::unique_ptr<CPDF_DataFilter>(new CPDF_ASCIIHexFilter);
    case FilterKind::kRunLength:
      return std::unique_ptr<CPDF_DataFilter>(new CPDF_RunLengthFilter);
    case FilterKind::kFlate:
    case FilterKind::kLZW:
      return NewFlateOrLZW(*kind == FilterKind::kLZW, params);
    case FilterKind::kFax:
      return NewFax(params, width, height);
    case FilterKind::kDCT: {
      CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
      CKL_JpegModule* module = registry ? registry->JpegModule() : nullptr;
      if (!module) return nullptr;
      return std::unique_ptr<CPDF_DataFilter>(new CPDF_DCTFilter(module));
    }
  }
  return nullptr;
}

std::unique_ptr<CPDF_DataFilter> PDF_NewDecodeFilterChain(const CPDF_Dictionary* dict) {
  using namespace decodefilter_detail;
  if (!dict) return nullptr;
  const CPDF_Object* filter = dict->GetValue("Filter");
  if (!filter) return nullptr;
  const KL_INT32 width = dict->GetInteger("Width");
  const KL_INT32 height = dict->GetInteger("Height");
  const CPDF_Object* decode_parms = dict->GetValue("DecodeParms");
  if (const CPDF_Array* names = filter->AsArray()) {
    const CPDF_Array* params = decode_parms ? decode_parms->AsArray() : nullptr;
    std::unique_ptr<CPDF_DataFilter> chain;
    for (KL_INT32 i = 0; i < names->GetCount(); ++i) {
      std::unique_ptr<CPDF_DataFilter> next = PDF_NewDecodeFilter(
          names->GetString(i), params ? params->GetDict(i) : nullptr, width, height);
      if (!next) break;
      if (chain)
        chain->AppendFilter(std::move(next));
      else
        chain = std::move(next);
    }
    return chain;
  }
  const CPDF_Dictionary* params = decode_parms ? decode_parms->AsDictionary() : nullptr;
  return PDF_NewDecodeFilter(filter->GetString(), params, width, height);
}
