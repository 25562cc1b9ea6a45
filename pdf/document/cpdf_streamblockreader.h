// CPDF_StreamBlockReader: a stream's data read block by block instead of
// decoded whole. Raw data is pulled through the stream's chain of data
// filters (decryption first, then its Filter entries) in 20480-byte steps,
// and the decoded bytes are handed out in whatever amounts the caller asks.
#ifndef PDF_DOCUMENT_CPDF_STREAMBLOCKREADER_H_
#define PDF_DOCUMENT_CPDF_STREAMBLOCKREADER_H_

#include <memory>

#include "base/ckl_binarybuf.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"
#include "pdf/document/cpdf_datafilter.h"
#include "pdf/document/fwd.h"

// Made by CPDF_Stream::OpenBlockReader. Reads from the start of the stream
// to its end once; there is no rewind. Where the chain stops before a filter
// it does not decode, the data comes out as decoded up to that filter.
class CPDF_StreamBlockReader : public CKL_Object {
 public:
  // Borrowed: the stream must outlive the reader. chain (owned; null: raw
  // bytes) is the stream's filter chain.
  CPDF_StreamBlockReader(const CPDF_Stream* stream, std::unique_ptr<CPDF_DataFilter> chain);
  ~CPDF_StreamBlockReader();
  CPDF_StreamBlockReader(const CPDF_StreamBlockReader&) = delete;
  CPDF_StreamBlockReader& operator=(const CPDF_StreamBlockReader&) = delete;

  // Copies up to size next bytes of the data to buffer. Returns the count;
  // fewer than size only at the end of the data, 0 after it. A raw read
  // error ends the data: the call returns the bytes it delivered before
  // the error, later calls 0.
  KL_UINT32 Read(KL_BYTE* buffer, KL_UINT32 size);

  // Borrowed: the first filter, null when the reader reads raw bytes.
  CPDF_DataFilter* GetChain() const { return chain_.get(); }
  // Borrowed: the stream being read.
  const CPDF_Stream* GetStream() const { return stream_; }
  // How many raw bytes have been consumed so far.
  KL_UINT32 GetRawPosition() const { return raw_read_; }

 private:
  // Copies up to size pending bytes to buffer; frees the pending output
  // once it is used up. Returns the count.
  KL_UINT32 DrainPending(KL_BYTE* buffer, KL_UINT32 size);

  const CPDF_Stream* stream_;
  std::unique_ptr<CPDF_DataFilter> chain_;
  std::unique_ptr<CKL_BinaryBuf> pending_;
  KL_UINT32 raw_read_ = 0;
  KL_UINT32 pending_pos_ = 0;
  // The whole chain has been flushed: nothing more can come out of it.
  bool chain_done_ = false;
  KL_BYTE raw_block_[CPDF_DataFilter::kBlockSize];
};

#endif  // PDF_DOCUMENT_CPDF_STREAMBLOCKREADER_H_
