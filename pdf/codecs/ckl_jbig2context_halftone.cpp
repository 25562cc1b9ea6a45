// The handlers of pattern dictionary and halftone region segments.
#include "pdf/codecs/ckl_jbig2context.h"
#include "pdf/codecs/ckl_jbig2genericregionproc.h"
#include "pdf/codecs/ckl_jbig2halftoneproc.h"
#include "pdf/codecs/ckl_jbig2patterndict.h"
#include "pdf/codecs/ckl_jbig2patterndictproc.h"

namespace jbig2_halftone_region_detail {

constexpr KL_UINT8 kPatternDictionary = 16;
constexpr KL_UINT32 kMaxGrayMax = 65535;

}  // namespace jbig2_halftone_region_detail

KL_INT32 CKL_JBig2Context::ParsePatternDict(CKL_JBig2Segment* segment) {
  using namespace jbig2_halftone_region_detail;
  CKL_JBig2PatternDictProc proc(allocator_);
  KL_UINT8 flags;
  if (!stream_->Read1Byte(&flags) || !stream_->Read1Byte(&proc.HDPW) ||
      !stream_->Read1Byte(&proc.HDPH) || !stream_->Read4Bytes(&proc.GRAYMAX)) {
    allocator_->ReportError("pattern dictionary segment : data header too short.");
    return KL_JBIG2_TOO_SHORT;
  }
  if (proc.GRAYMAX > kMaxGrayMax) {
    allocator_->ReportError("pattern dictionary segment : too max gray max.");
    return KL_JBIG2_LIMIT_EXCEEDED;
  }
  proc.HDMMR = flags & 1;
  proc.HDTEMPLATE = static_cast<KL_UINT8>((flags >> 1) & 3);
  KL_JBig2Ptr<CKL_JBig2PatternDict> dict;
  if (proc.HDMMR) {
    dict = proc.DecodeMMR(stream_.get());
    stream_->AlignByte();
  } else {
    auto contexts = KL_JBig2AllocArray<CKL_JBig2ArithCtx>(
        allocator_, CKL_JBig2GenericRegionProc::GetContextCount(proc.HDTEMPLATE), true);
    if (!contexts) return KL_JBIG2_ERROR;
    dict = DecodeArithCoded(
        [&](CKL_JBig2ArithDecoder* decoder) { return proc.DecodeArith(decoder, contexts.get()); });
  }
  if (!dict) return KL_JBIG2_ERROR;
  segment->SetResult(std::move(dict));
  return KL_JBIG2_SUCCESS;
}

KL_INT32 CKL_JBig2Context::ParseHalftoneRegion(CKL_JBig2Segment* segment) {
  using namespace jbig2_halftone_region_detail;
  CKL_JBig2HalftoneProc proc(allocator_);
  RegionInfo info;
  KL_UINT8 flags;
  if (!ReadRegionInfo(&info) || !stream_->Read1Byte(&flags) || !stream_->Read4Bytes(&proc.HGW) ||
      !stream_->Read4Bytes(&proc.HGH) || !stream_->Read4Bytes(&proc.HGX) ||
      !stream_->Read4Bytes(&proc.HGY) || !stream_->Read2Bytes(&proc.HRX) ||
      !stream_->Read2Bytes(&proc.HRY)) {
    allocator_->ReportError("halftone region segment : data header too short.");
    return KL_JBIG2_TOO_SHORT;
  }
  proc.HBW = info.width;
  proc.HBH = info.height;
  proc.HMMR = flags & 1;
  proc.HTEMPLATE = static_cast<KL_UINT8>((flags >> 1) & 3);
  proc.HENABLESKIP = (flags >> 3) & 1;
  proc.HCOMBOP = static_cast<KL_JBig2ComposeOp>((flags >> 4) & 7);
  proc.HDEFPIXEL = static_cast<KL_UINT8>((flags >> 7) & 1);

  if (segment->referred_count != 1) {
    allocator_->ReportError("halftone region segment : refered to segment count not equals 1");
    return KL_JBIG2_ERROR;
  }
  const CKL_JBig2Segment* referred = FindSegmentByNumber(segment->referred_numbers[0]);
  if (!referred || referred->GetType() != kPatternDictionary) {
    allocator_->ReportError("halftone region segment : refered to segment is not pattern dict");
    return KL_JBIG2_ERROR;
  }
  // A dictionary whose data has not been decoded yet has no patterns.
  const CKL_JBig2PatternDict* patterns = referred->GetPatternDict();
  if (!patterns || patterns->GetCount() == 0) {
    allocator_->ReportError("halftone region segment : has no patterns input");
    return KL_JBIG2_ERROR;
  }
  proc.HNUMPATS = static_cast<KL_UINT32>(patterns->GetCount());
  proc.HPATS = patterns->GetPatterns();
  if (const CKL_JBig2Image* first = patterns->GetPattern(0)) {
    proc.HPW = static_cast<KL_UINT8>(first->GetWidth());
    proc.HPH = static_cast<KL_UINT8>(first->GetHeight());
  }

  KL_JBig2Ptr<CKL_JBig2Image> region;
  if (proc.HMMR) {
    region = proc.DecodeMMR(stream_.get());
    stream_->AlignByte();
  } else {
    auto contexts = KL_JBig2AllocArray<CKL_JBig2ArithCtx>(
        allocator_, CKL_JBig2GenericRegionProc::GetContextCount(proc.HTEMPLATE), true);
    if (!contexts) return KL_JBIG2_ERROR;
    region = DecodeArithCoded(
        [&](CKL_JBig2ArithDecoder* decoder) { return proc.DecodeArith(decoder, contexts.get()); });
  }
  if (!region) return KL_JBIG2_ERROR;
  return FinishRegion(segment, info, std::move(region));
}
