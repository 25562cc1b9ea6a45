#include "pdf/codecs/ckl_jbig2context.h"

#include <cstring>

namespace jbig2_context_detail {

constexpr KL_BYTE kFileSignature[8] = {0x97, 0x4A, 0x42, 0x32, 0x0D, 0x0A, 0x1A, 0x0A};

constexpr KL_UINT32 kUnknownLength = 0xFFFFFFFF;

constexpr KL_INT32 kMaxReferredSegments = 64;

// Segment types (T.88 7.3).
enum : KL_UINT8 {
  kPageInformation = 48,
  kEndOfPage = 49,
  kEndOfStripe = 50,
  kEndOfFile = 51,
  kProfiles = 52,
  kExtension = 62,
};

}  // namespace jbig2_context_detail

CKL_JBig2Context* CKL_JBig2Context::Create(IKL_JBig2Allocator* allocator,
                                           const KL_BYTE* global_data, KL_UINT32 global_size,
                                           const KL_BYTE* data, KL_UINT32 size,
                                           KL_INT32 organisation) {
  KL_JBig2Ptr<CKL_JBig2Context> context =
      KL_JBig2MakePtr<CKL_JBig2Context>(allocator, organisation);
  if (!context) return nullptr;
  if (global_data && global_size) {
    context->global_context_ = Create(allocator, nullptr, 0, global_data, global_size, kEmbedded);
    if (!context->global_context_) return nullptr;
  }
  context->stream_ = KL_JBig2MakePtr<CKL_JBig2BitStream>(allocator, data, size);
  if (!context->stream_) return nullptr;
  return context.release();
}

void CKL_JBig2Context::Destroy(CKL_JBig2Context* context) { KL_JBig2Delete(context); }

CKL_JBig2Context::CKL_JBig2Context(IKL_JBig2Allocator* allocator, KL_INT32 organisation)
    : allocator_(allocator),
      organisation_(organisation),
      segments_(allocator),
      page_infos_(allocator) {}

CKL_JBig2Context::~CKL_JBig2Context() {
  Destroy(global_context_);
  page_infos_.Clear();
  page_.reset();
  stream_.reset();
  segments_.Clear();
}

KL_INT32 CKL_JBig2Context::DecodeIntoBuffer(KL_BYTE* buffer, KL_INT32 width, KL_INT32 height,
                                            KL_INT32 pitch) {
  if (global_context_) {
    KL_INT32 code = global_context_->DecodeSequential();
    if (code != KL_JBIG2_SUCCESS) return code;
  }
  page_ = KL_JBig2MakePtr<CKL_JBig2Image>(allocator_);
  if (!page_) return KL_JBIG2_ERROR;
  page_->Wrap(width, height, pitch, buffer);
  caller_buffer_ = true;
  return DecodeByOrganisation();
}

KL_INT32 CKL_JBig2Context::DecodePage(KL_JBig2Ptr<CKL_JBig2Image>* page) {
  if (global_context_) {
    KL_INT32 code = global_context_->DecodeSequential();
    if (code != KL_JBIG2_SUCCESS) return code;
  }
  page_.reset();
  caller_buffer_ = false;
  KL_INT32 code = DecodeByOrganisation();
  if (code == KL_JBIG2_SUCCESS) *page = std::move(page_);
  return code;
}

KL_INT32 CKL_JBig2Context::DecodeByOrganisation() {
  switch (organisation_) {
    case kFile:
      return ParseFileHeader();
    case kSequential:
    case kEmbedded:
      return DecodeSequential();
    case kRandomAccess:
      return DecodeRandomAccess();
    default:
      return KL_JBIG2_UNKNOWN_ORGANISATION;
  }
}

KL_INT32 CKL_JBig2Context::ParseFileHeader() {
  using namespace jbig2_context_detail;
  if (stream_->GetBytesLeft() < sizeof(kFileSignature)) {
    allocator_->ReportError("file header too short.");
    return KL_JBIG2_TOO_SHORT;
  }
  if (memcmp(stream_->GetData() + stream_->GetPosition(), kFileSignature, sizeof(kFileSignature)) !=
      0) {
    allocator_->ReportError("not jbig2 file");
    return KL_JBIG2_NOT_JBIG2;
  }
  stream_->SkipBytes(sizeof(kFileSignature));
  KL_UINT8 flags;
  if (!stream_->Read1Byte(&flags)) {
    allocator_->ReportError("file header too short.");
    return KL_JBIG2_TOO_SHORT;
  }
  // The page count, when present, is only informative: the page list grows
  // as page information segments arrive.
  KL_UINT32 page_count;
  if (!(flags & 2) && !stream_->Read4Bytes(&page_count)) {
    allocator_->ReportError("file header too short.");
    return KL_JBIG2_TOO_SHORT;
  }
  if (flags & 1) {
    organisation_ = kSequential;
    return DecodeSequential();
  }
  organisation_ = kRandomAccess;
  return DecodeRandomAccess();
}

KL_INT32 CKL_JBig2Context::DecodeSequential() {
  using namespace jbig2_context_detail;
  if (stream_->GetBytesLeft() == 0) return KL_JBIG2_END_OF_FILE;
  while (stream_->GetBytesLeft() > 10) {
    auto segment = KL_JBig2MakePtr<CKL_JBig2Segment>(allocator_);
    if (!segment) return KL_JBIG2_ERROR;
    KL_INT32 code = ParseSegmentHeader(segment.get());
    if (code != KL_JBIG2_SUCCESS) return code;
    const KL_UINT32 data_start = stream_->GetPosition();
    const KL_UINT32 data_length = segment->data_length;
    code = HandleSegmentData(segment.get());
    if (code == KL_JBIG2_END_OF_PAGE || code == KL_JBIG2_END_OF_FILE) return KL_JBIG2_SUCCESS;
    if (code != KL_JBIG2_SUCCESS) return code;
    if (!segments_.Append(std::move(segment))) return KL_JBIG2_ERROR;
    // The sum is taken in 64 bits: a length near 2^32 must not wrap back
    // into data already read.
    if (data_length == kUnknownLength) {
      stream_->SkipBytes(4);
    } else {
      stream_->SetPosition(static_cast<KL_UINT64>(data_start) + data_length);
    }
  }
  return KL_JBIG2_SUCCESS;
}

KL_INT32 CKL_JBig2Context::DecodeRandomAccess() {
  using namespace jbig2_context_detail;
  while (stream_->GetBytesLeft() > 11) {
    auto segment = KL_JBig2MakePtr<CKL_JBig2Segment>(allocator_);
    if (!segment) return KL_JBIG2_ERROR;
    KL_INT32 code = ParseSegmentHeader(segment.get());
    if (code != KL_JBIG2_SUCCESS) return code;
    if (segment->GetType() == kEndOfFile) break;
    if (!segments_.Append(std::move(segment))) return KL_JBIG2_ERROR;
  }
  // The data parts follow the headers in the same order, so each one
  // starts where the previous one's length ends; a handler that stops short
  // of its data cannot shift the next. Only after a segment of unknown
  // length does the next start where its handler stopped.
  KL_UINT64 data_start = stream_->GetPosition();
  bool start_known = true;
  for (segment_cursor_ = 0; segment_cursor_ < segments_.GetCount(); ++segment_cursor_) {
    CKL_JBig2Segment* segment = segments_.GetAt(segment_cursor_);
    if (start_known) stream_->SetPosition(data_start);
    segment->data_offset = stream_->GetPosition();
    start_known = segment->data_length != kUnknownLength;
    data_start = static_cast<KL_UINT64>(segment->data_offset) + segment->data_length;
    KL_INT32 code = HandleSegmentData(segment);
    if (code == KL_JBIG2_END_OF_PAGE || code == KL_JBIG2_END_OF_FILE) return KL_JBIG2_SUCCESS;
    if (code != KL_JBIG2_SUCCESS) return code;
  }
  return KL_JBIG2_SUCCESS;
}

KL_INT32 CKL_JBig2Context::ParseSegmentHeader(CKL_JBig2Segment* segment) {
  using namespace jbig2_context_detail;
  auto too_short = [this]() {
    allocator_->ReportError("header too short.");
    return KL_JBIG2_TOO_SHORT;
  };
  if (!stream_->Read4Bytes(&segment->number) || !stream_->Read1Byte(&segment->flags)) {
    return too_short();
  }
  KL_UINT8 count_byte;
  if (stream_->GetBytesLeft() < 1) return too_short();
  count_byte = stream_->GetData()[stream_->GetPosition()];
  if ((count_byte >> 5) == 7) {
    KL_UINT32 long_form;
    if (!stream_->Read4Bytes(&long_form)) return too_short();
    KL_UINT32 count = long_form & 0x1FFFFFFF;
    if (count > kMaxReferredSegments) {
      allocator_->ReportError("Too many referred segments.");
      return KL_JBIG2_LIMIT_EXCEEDED;
    }
    segment->referred_count = static_cast<KL_INT32>(count);
    KL_UINT32 retention_bytes = (count + 1 + 7) / 8;
    if (stream_->GetBytesLeft() < retention_bytes) return too_short();
    stream_->SkipBytes(retention_bytes);
  } else {
    stream_->SkipBytes(1);
    segment->referred_count = count_byte >> 5;
  }

  if (segment->referred_count > 0) {
    segment->referred_numbers = static_cast<KL_UINT32*>(
        allocator_->Alloc(static_cast<size_t>(segment->referred_count) * sizeof(KL_UINT32)));
    if (!segment->referred_numbers) return KL_JBIG2_ERROR;
  }
  for (KL_INT32 i = 0; i < segment->referred_count; ++i) {
    KL_UINT32 referred;
    if (segment->number <= 256) {
      KL_UINT8 value;
      if (!stream_->Read1Byte(&value)) return too_short();
      referred = value;
    } else if (segment->number <= 65536) {
      KL_UINT16 value;
      if (!stream_->Read2Bytes(&value)) return too_short();
      referred = value;
    } else if (!stream_->Read4Bytes(&referred)) {
      return too_short();
    }
    if (referred >= segment->number) {
      allocator_->ReportError("The referred segment number is greater than this segment number.");
      return too_short();
    }
    segment->referred_numbers[i] = referred;
  }

  if (segment->flags & 0x40) {
    if (!stream_->Read4Bytes(&segment->page_association)) return too_short();
  } else {
    KL_UINT8 page;
    if (!stream_->Read1Byte(&page)) return too_short();
    segment->page_association = page;
  }
  if (!stream_->Read4Bytes(&segment->data_length)) return too_short();
  segment->data_offset = stream_->GetPosition();
  segment->state = 1;
  return KL_JBIG2_SUCCESS;
}

KL_INT32 CKL_JBig2Context::HandleSegmentData(CKL_JBig2Segment* segment) {
  using namespace jbig2_context_detail;
  struct Handler {
    KL_UINT8 type;
    bool in_page_only;
    KL_INT32 (CKL_JBig2Context::*handle)(CKL_JBig2Segment*);
  };
  static constexpr Handler kHandlers[] = {
      {0, false, &CKL_JBig2Context::ParseSymbolDict},
      {4, true, &CKL_JBig2Context::ParseTextRegion},
      {6, true, &CKL_JBig2Context::ParseTextRegion},
      {7, true, &CKL_JBig2Context::ParseTextRegion},
      {16, false, &CKL_JBig2Context::ParsePatternDict},
      {20, true, &CKL_JBig2Context::ParseHalftoneRegion},
      {22, true, &CKL_JBig2Context::ParseHalftoneRegion},
      {23, true, &CKL_JBig2Context::ParseHalftoneRegion},
      {36, true, &CKL_JBig2Context::ParseGenericRegion},
      {38, true, &CKL_JBig2Context::ParseGenericRegion},
      {39, true, &CKL_JBig2Context::ParseGenericRegion},
      {40, true, &CKL_JBig2Context::ParseRefinementRegion},
      {42, true, &CKL_JBig2Context::ParseRefinementRegion},
      {43, true, &CKL_JBig2Context::ParseRefinementRegion},
      {kPageInformation, false, &CKL_JBig2Context::ParsePageInfo},
      {kEndOfPage, false, &CKL_JBig2Context::ParseEndOfPage},
      {kEndOfStripe, false, &CKL_JBig2Context::SkipSegmentData},
      {kEndOfFile, false, &CKL_JBig2Context::ParseEndOfFile},
      {kProfiles, false, &CKL_JBig2Context::SkipSegmentData},
      {53, false, &CKL_JBig2Context::ParseTable},
      {kExtension, false, &CKL_JBig2Context::SkipSegmentData},
  };
  const KL_UINT8 type = segment->GetType();
  for (const Handler& handler : kHandlers) {
    if (handler.type != type) continue;
    if (handler.in_page_only && !in_page_) {
      allocator_->ReportError("segment syntax error.");
      return KL_JBIG2_ERROR;
    }
    return (this->*handler.handle)(segment);
  }
  return KL_JBIG2_SUCCESS;
}

KL_INT32 CKL_JBig2Context::ParsePageInfo(CKL_JBig2Segment* segment) {
  auto info = KL_JBig2MakePtr<CKL_JBig2PageInfo>(allocator_);
  if (!info) return KL_JBIG2_ERROR;
  KL_UINT16 striping;
  if (!stream_->Read4Bytes(&info->width) || !stream_->Read4Bytes(&info->height) ||
      !stream_->Read4Bytes(&info->x_resolution) || !stream_->Read4Bytes(&info->y_resolution) ||
      !stream_->Read1Byte(&info->flags) || !stream_->Read2Bytes(&striping)) {
    allocator_->ReportError("segment data too short.");
    return KL_JBIG2_TOO_SHORT;
  }
  info->striped = (striping & 0x8000) != 0;
  info->max_stripe_size = striping & 0x7FFF;
  if (info->height == jbig2_context_detail::kUnknownLength && !info->striped) {
    allocator_->ReportWarning("page height = 0xffffffff buf stripe field is 0");
    info->striped = true;
  }
  const KL_INT32 default_pixel = (info->flags >> 2) & 1;
  if (!caller_buffer_) {
    // Sizes beyond 31 bits are negative here and so have no buffer.
    const KL_INT32 width = static_cast<KL_INT32>(info->width);
    const KL_INT32 height = info->height == jbig2_context_detail::kUnknownLength
                                ? info->max_stripe_size
                                : static_cast<KL_INT32>(info->height);
    page_.reset();
    page_ = CKL_JBig2Image::CreateNew(allocator_, width, height);
    if (!page_) return KL_JBIG2_ERROR;
    // A page that would break the image size limit fails rather than
    // decode into nothing.
    if (!page_->GetData() && width != 0 && height != 0) return KL_JBIG2_LIMIT_EXCEEDED;
  }
  page_->Fill(default_pixel);
  if (!page_infos_.Append(std::move(info))) return KL_JBIG2_ERROR;
  in_page_ = true;
  return KL_JBIG2_SUCCESS;
}

KL_INT32 CKL_JBig2Context::ParseEndOfPage(CKL_JBig2Segment*) {
  in_page_ = false;
  return KL_JBIG2_END_OF_PAGE;
}

KL_INT32 CKL_JBig2Context::SkipSegmentData(CKL_JBig2Segment* segment) {
  stream_->SkipBytes(segment->data_length);
  return KL_JBIG2_SUCCESS;
}

KL_INT32 CKL_JBig2Context::ParseEndOfFile(CKL_JBig2Segment*) { return KL_JBIG2_END_OF_FILE; }

CKL_JBig2Segment* CKL_JBig2Context::FindSegmentByNumber(KL_UINT32 number) const {
  if (global_context_) {
    if (CKL_JBig2Segment* segment = global_context_->FindSegmentByNumber(number)) return segment;
  }
  for (size_t i = 0; i < segments_.GetCount(); ++i) {
    if (segments_.GetAt(i)->number == number) return segments_.GetAt(i);
  }
  return nullptr;
}

CKL_JBig2Segment* CKL_JBig2Context::FindReferredSegmentByType(const CKL_JBig2Segment* segment,
                                                              KL_UINT8 type, KL_INT32 index) const {
  KL_INT32 seen = 0;
  for (KL_INT32 i = 0; i < segment->referred_count; ++i) {
    CKL_JBig2Segment* referred = FindSegmentByNumber(segment->referred_numbers[i]);
    if (!referred || referred->GetType() != type) continue;
    if (seen++ == index) return referred;
  }
  return nullptr;
}
