#include "pdf/document/cpdf_streamblockreader.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "pdf/document/cpdf_decryptfilter.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/pdf_decodefilter.h"

CPDF_StreamBlockReader::CPDF_StreamBlockReader(const CPDF_Stream* stream,
                                               std::unique_ptr<CPDF_DataFilter> chain)
    : stream_(stream), chain_(std::move(chain)) {}

CPDF_StreamBlockReader::~CPDF_StreamBlockReader() = default;

KL_UINT32 CPDF_StreamBlockReader::DrainPending(KL_BYTE* buffer, KL_UINT32 size) {
  if (!pending_) return 0;
  const KL_UINT32 left = static_cast<KL_UINT32>(pending_->GetSize()) - pending_pos_;
  const KL_UINT32 n = std::min(size, left);
  if (n) std::memcpy(buffer, pending_->GetBuffer() + pending_pos_, n);
  pending_pos_ += n;
  if (pending_pos_ == static_cast<KL_UINT32>(pending_->GetSize())) {
    pending_.reset();
    pending_pos_ = 0;
  }
  return n;
}

KL_UINT32 CPDF_StreamBlockReader::Read(KL_BYTE* buffer, KL_UINT32 size) {
  const KL_UINT32 raw_size = stream_->GetRawSize();
  if (!chain_) {
    const KL_UINT32 n = std::min(size, raw_size - raw_read_);
    if (n == 0 || !stream_->ReadRawBytes(raw_read_, buffer, n)) return 0;
    raw_read_ += n;
    return n;
  }
  KL_UINT32 delivered = DrainPending(buffer, size);
  if (delivered == size || chain_done_) return delivered;

  pending_.reset(new CKL_BinaryBuf);
  if (!pending_) return delivered;
  pending_->EstimateSize(CPDF_DataFilter::kBlockSize);
  const KL_UINT32 wanted = size - delivered;
  while (static_cast<KL_UINT32>(pending_->GetSize()) < wanted) {
    // Once the first filter has met its own end marker the rest of the raw
    // data would only be ignored; the chain is flushed at once so that the
    // filters behind it give out what they hold, whatever the read sizes.
    if (raw_read_ == raw_size || chain_->IsFinished()) {
      chain_->FilterFinish(*pending_);
      chain_done_ = true;
      break;
    }
    const KL_UINT32 n = std::min(CPDF_DataFilter::kBlockSize, raw_size - raw_read_);
    if (!stream_->ReadRawBytes(raw_read_, raw_block_, n)) {
      // The data ends at an unreadable block; what the call already copied
      // stays counted.
      pending_.reset();
      chain_done_ = true;
      return delivered;
    }
    raw_read_ += n;
    chain_->FilterIn(raw_block_, n, *pending_);
  }
  return delivered + DrainPending(buffer + delivered, wanted);
}

std::unique_ptr<CPDF_StreamBlockReader> CPDF_Stream::OpenBlockReader(bool raw_only) const {
  std::unique_ptr<CPDF_DataFilter> chain;
  if (cipher_) {
    chain.reset(new CPDF_DecryptFilter(cipher_, GetObjNum(), static_cast<KL_UINT32>(generation_)));
    if (!chain) return nullptr;
  }
  if (!raw_only) {
    std::unique_ptr<CPDF_DataFilter> decode = PDF_NewDecodeFilterChain(dict_);
    if (chain)
      chain->AppendFilter(std::move(decode));
    else
      chain = std::move(decode);
  }
  return std::unique_ptr<CPDF_StreamBlockReader>(
      new CPDF_StreamBlockReader(this, std::move(chain)));
}
