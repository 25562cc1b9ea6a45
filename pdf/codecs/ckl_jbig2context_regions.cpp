// The handlers of region segments: generic and generic refinement regions.
#include "pdf/codecs/ckl_jbig2arithdecoder.h"
#include "pdf/codecs/ckl_jbig2context.h"
#include "pdf/codecs/ckl_jbig2genericregionproc.h"
#include "pdf/codecs/ckl_jbig2refinementproc.h"

namespace jbig2_region_detail {

// Intermediate region segments keep their image as their result; the
// immediate ones (low bit 1 set) draw it into the page.
inline bool IsIntermediateRegion(KL_UINT8 type) {
  return type == 4 || type == 20 || type == 36 || type == 40;
}

inline bool IsImmediateRegion(KL_UINT8 type) {
  switch (type) {
    case 6:
    case 7:
    case 22:
    case 23:
    case 38:
    case 39:
    case 42:
    case 43:
      return true;
    default:
      return false;
  }
}

// The external combination operator field is 3 bits wide (T.88 7.4.1.5);
// REPLACE is the only value that needs the third bit.
inline KL_JBig2ComposeOp RegionComposeOp(KL_UINT8 region_flags) {
  if ((region_flags & 7) == KL_JBIG2_COMPOSE_REPLACE) return KL_JBIG2_COMPOSE_REPLACE;
  return static_cast<KL_JBig2ComposeOp>(region_flags & 3);
}

}  // namespace jbig2_region_detail

bool CKL_JBig2Context::ReadRegionInfo(RegionInfo* info) {
  KL_INT32 width, height, x, y;
  if (!stream_->Read4Bytes(&width) || !stream_->Read4Bytes(&height) || !stream_->Read4Bytes(&x) ||
      !stream_->Read4Bytes(&y) || !stream_->Read1Byte(&info->flags)) {
    return false;
  }
  info->width = width;
  info->height = height;
  info->x = x;
  info->y = y;
  return true;
}

KL_INT32 CKL_JBig2Context::FinishRegion(CKL_JBig2Segment* segment, const RegionInfo& info,
                                        KL_JBig2Ptr<CKL_JBig2Image> region) {
  using namespace jbig2_region_detail;
  if (!IsImmediateRegion(segment->GetType())) {
    segment->SetResult(std::move(region));
    return KL_JBIG2_SUCCESS;
  }
  if (!page_) return KL_JBIG2_ERROR;
  const CKL_JBig2PageInfo* page_info = page_infos_.GetLast();
  const KL_INT64 bottom = static_cast<KL_INT64>(info.y) + info.height;
  if (!caller_buffer_ && page_info && page_info->striped && page_->GetData() &&
      bottom > page_->GetHeight()) {
    // The page grows with its stripes, but never past the image size limit:
    // a region far below the page fails instead of wrapping the size.
    if (bottom > 0x7FFFFFFF ||
        !CKL_JBig2Image::HasBufferFor(page_->GetWidth(), static_cast<KL_INT32>(bottom))) {
      return KL_JBIG2_LIMIT_EXCEEDED;
    }
    if (!page_->Expand(static_cast<KL_INT32>(bottom), (page_info->flags >> 2) & 1)) {
      return KL_JBIG2_ERROR;
    }
  }
  page_->ComposeFrom(info.x, info.y, region.get(), RegionComposeOp(info.flags));
  return KL_JBIG2_SUCCESS;
}

KL_INT32 CKL_JBig2Context::ParseGenericRegion(CKL_JBig2Segment* segment) {
  auto too_short = [this]() {
    allocator_->ReportError("generic region segment : data header too short.");
    return KL_JBIG2_TOO_SHORT;
  };
  RegionInfo info;
  if (!ReadRegionInfo(&info)) return too_short();
  if (info.width < 0 || info.height < 0) {
    allocator_->ReportError("generic region segment : wrong data.");
    return KL_JBIG2_WRONG_DATA;
  }
  KL_UINT8 flags;
  if (!stream_->Read1Byte(&flags)) return too_short();
  CKL_JBig2GenericRegionProc proc(allocator_);
  proc.MMR = flags & 1;
  proc.GBTEMPLATE = (flags >> 1) & 3;
  proc.TPGDON = (flags >> 3) & 1;
  proc.USESKIP = 0;
  proc.GBW = info.width;
  proc.GBH = info.height;
  if (!proc.MMR) {
    const int at_bytes = proc.GBTEMPLATE == 0 ? 8 : 2;
    for (int i = 0; i < at_bytes; ++i) {
      KL_UINT8 value;
      if (!stream_->Read1Byte(&value)) return too_short();
      proc.GBAT[i] = static_cast<KL_INT8>(value);
    }
  }

  KL_JBig2Ptr<CKL_JBig2Image> region;
  if (proc.MMR) {
    region = proc.DecodeMMR(stream_.get());
    stream_->AlignByte();
  } else {
    auto contexts = KL_JBig2AllocArray<CKL_JBig2ArithCtx>(
        allocator_, CKL_JBig2GenericRegionProc::GetContextCount(proc.GBTEMPLATE), true);
    if (!contexts) return KL_JBIG2_ERROR;
    region = DecodeArithCoded(
        [&](CKL_JBig2ArithDecoder* decoder) { return proc.DecodeArith(decoder, contexts.get()); });
  }
  if (!region) return KL_JBIG2_ERROR;
  return FinishRegion(segment, info, std::move(region));
}

KL_INT32 CKL_JBig2Context::ParseRefinementRegion(CKL_JBig2Segment* segment) {
  using namespace jbig2_region_detail;
  auto too_short = [this]() {
    allocator_->ReportError("generic refinement region segment : data header too short.");
    return KL_JBIG2_TOO_SHORT;
  };
  RegionInfo info;
  KL_UINT8 flags;
  if (!ReadRegionInfo(&info) || !stream_->Read1Byte(&flags)) return too_short();
  CKL_JBig2RefinementProc proc(allocator_);
  proc.GRW = info.width;
  proc.GRH = info.height;
  proc.GRTEMPLATE = flags & 1;
  proc.TPGRON = (flags >> 1) & 1;
  if (proc.GRTEMPLATE == 0) {
    for (int i = 0; i < 4; ++i) {
      KL_UINT8 value;
      if (!stream_->Read1Byte(&value)) return too_short();
      proc.GRAT[i] = static_cast<KL_INT8>(value);
    }
  }

  // Without referred-to segments the reference is the page image itself,
  // with its origin on the region's (the reading other decoders share).
  if (segment->referred_count == 0) {
    if (!page_) return KL_JBIG2_ERROR;
    proc.GRREFERENCE = page_.get();
  } else {
    for (KL_INT32 i = 0; i < segment->referred_count && !proc.GRREFERENCE; ++i) {
      const CKL_JBig2Segment* referred = FindSegmentByNumber(segment->referred_numbers[i]);
      if (!referred) {
        allocator_->ReportError(
            "generic refinement region segment : can't find refered to segments");
        return KL_JBIG2_ERROR;
      }
      // A region that has no image yet (its data not decoded) contributes
      // nothing.
      if (IsIntermediateRegion(referred->GetType())) proc.GRREFERENCE = referred->GetImage();
    }
    if (!proc.GRREFERENCE) {
      allocator_->ReportError(
          "generic refinement region segment : can't find refered to intermediate region");
      return KL_JBIG2_ERROR;
    }
  }
  proc.GRREFERENCEDX = 0;
  proc.GRREFERENCEDY = 0;

  auto contexts = KL_JBig2AllocArray<CKL_JBig2ArithCtx>(
      allocator_, CKL_JBig2RefinementProc::GetContextCount(proc.GRTEMPLATE), true);
  if (!contexts) return KL_JBIG2_ERROR;
  KL_JBig2Ptr<CKL_JBig2Image> region = DecodeArithCoded(
      [&](CKL_JBig2ArithDecoder* decoder) { return proc.Decode(decoder, contexts.get()); });
  if (!region) return KL_JBIG2_ERROR;
  return FinishRegion(segment, info, std::move(region));
}
