// libFuzzer target over the stream decoders on raw bytes: ASCII85,
// ASCIIHex, RunLength, flate and LZW with predictors, CCITT fax and DCT,
// alone and chained, both through the whole-buffer chain and through the
// progressive filter chain fed in pieces.
//
// Input layout: byte 0 picks the stream dictionary (Filter and DecodeParms)
// from kDicts, byte 1 the piece size of the progressive feed (1..256); the
// rest is the encoded data.
// The seed corpus is pdf/document/tests/data/decodefilter_seeds; the test
// suite replays it on every build through PDF_DecodeFilterFuzzOne.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>

#include "base/ckl_binarybuf.h"
#include "base/ckl_bytestring.h"
#include "base/kl_memory.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/codecs/ckl_jpegmodule.h"
#include "pdf/document/cpdf_datafilter.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_objectparser.h"
#include "pdf/document/pdf_decodefilter.h"
#include "pdf/document/pdf_decodefilterchain.h"

namespace decodefilter_fuzzer_detail {

constexpr const char* kDicts[] = {
    "<</Filter/ASCII85Decode>>",
    "<</Filter/ASCIIHexDecode>>",
    "<</Filter/RunLengthDecode>>",
    "<</Filter[/ASCIIHexDecode/ASCII85Decode/RunLengthDecode]>>",
    "<</Filter/FlateDecode>>",
    "<</Filter/FlateDecode/DecodeParms<</Predictor 12/Colors 3/Columns 5>>>>",
    "<</Filter/FlateDecode/DecodeParms<</Predictor 2/BitsPerComponent 4/Columns 7>>>>",
    "<</Filter/LZWDecode>>",
    "<</Filter/LZWDecode/DecodeParms<</EarlyChange 0/Predictor 15/Columns 3>>>>",
    "<</Filter[/ASCIIHexDecode/FlateDecode]/DecodeParms[null<</Predictor 11/Columns 4>>]>>",
    "<</Filter/CCITTFaxDecode/DecodeParms<</K -1/Columns 64>>>>",
    "<</Filter/CCITTFaxDecode/DecodeParms<</K 0/Columns 16/EndOfLine true/EncodedByteAlign "
    "true>>>>",
    "<</Filter/CCITTFaxDecode/DecodeParms<</K 2/Columns 24/Rows 8/BlackIs1 true>>>>",
    "<</Filter/DCTDecode>>",
    "<</Filter[/RunLengthDecode/FlateDecode]>>",
};

// Input beyond this is cut: flate and RunLength multiply it.
constexpr size_t kMaxInput = 1 << 16;
// The DCT entry of kDicts, and the largest image it is decoded for: a few
// header bytes may declare gigabytes of rows, which the filter then rightly
// produces; that is size, not a fault, so the harness skips such images.
constexpr size_t kDctDict = 13;
constexpr int64_t kMaxDctBytes = 1 << 24;

void EnsureCodecs() {
  if (!CPDF_ModuleRegistry::CreateInstance()) return;
  if (!CPDF_ModuleRegistry::Instance()->GetCodecModules())
    CPDF_ModuleRegistry::Instance()->SetCodecModules(CKL_CodecModules::New());
}

bool DctImageTooLarge(const KL_BYTE* src, KL_UINT32 size) {
  CKL_JpegModule jpeg;
  KL_INT32 width = 0, height = 0, components = 0, bpc = 0;
  KL_BOOL transform = false;
  if (!jpeg.LoadInfo(src, size, &width, &height, &components, &bpc, &transform, nullptr, nullptr,
                     nullptr))
    return false;
  return int64_t{width} * height * components > kMaxDctBytes;
}

void DecodeWhole(const KL_BYTE* src, KL_UINT32 size, const CPDF_Dictionary* dict) {
  KL_BYTE* decoded = nullptr;
  KL_UINT32 decoded_size = 0;
  CKL_ByteString image_filter;
  const CPDF_Dictionary* image_params = nullptr;
  if (PDF_DecodeFilterChain(src, size, dict, &decoded, &decoded_size, &image_filter, &image_params,
                            0, false) &&
      decoded != src) {
    KL_Free(decoded);
  }
}

void DecodeInPieces(const KL_BYTE* src, KL_UINT32 size, const CPDF_Dictionary* dict,
                    KL_UINT32 piece) {
  std::unique_ptr<CPDF_DataFilter> chain = PDF_NewDecodeFilterChain(dict);
  if (!chain) return;
  CKL_BinaryBuf out;
  for (KL_UINT32 at = 0; at < size && !chain->IsFinished(); at += piece) {
    chain->FilterIn(src + at, size - at < piece ? size - at : piece, out);
    // Keep the output bounded; its bytes are not checked here.
    if (out.GetSize() > (1 << 24)) out.Clear();
  }
  chain->FilterFinish(out);
}

}  // namespace decodefilter_fuzzer_detail

int PDF_DecodeFilterFuzzOne(const uint8_t* data, size_t size) {
  using namespace decodefilter_fuzzer_detail;
  if (size < 2) return 0;
  EnsureCodecs();
  CPDF_ObjectPtr<CPDF_Object> object(
      PDF_ParseObjectFromString(kDicts[data[0] % std::size(kDicts)]));
  const size_t which = data[0] % std::size(kDicts);
  const CPDF_Dictionary* dict = object ? object->GetDict() : nullptr;
  if (!dict) __builtin_trap();
  const KL_UINT32 piece = 1 + data[1];
  const KL_BYTE* src = data + 2;
  const KL_UINT32 src_size = static_cast<KL_UINT32>(size - 2 < kMaxInput ? size - 2 : kMaxInput);
  if (which == kDctDict && DctImageTooLarge(src, src_size)) return 0;
  DecodeWhole(src, src_size, dict);
  DecodeInPieces(src, src_size, dict, piece);
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PDF_DecodeFilterFuzzOne(data, size);
}
#endif
