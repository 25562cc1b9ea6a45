// CPDF_DataFilter: one stage of a progressive decoding chain. Each stage is an
// incremental decoder that takes its input in pieces of any size, keeps its
// state between them, and passes what it decoded on to the next stage.
#ifndef PDF_DOCUMENT_CPDF_DATAFILTER_H_
#define PDF_DOCUMENT_CPDF_DATAFILTER_H_

#include <memory>

#include "base/fwd.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"

class CPDF_DataFilter : public CKL_Object {
 public:
  // Raw data moves in steps of this many bytes, and intermediate buffers
  // start at this size.
  static constexpr KL_UINT32 kBlockSize = 20480;

  virtual ~CPDF_DataFilter();
  CPDF_DataFilter(const CPDF_DataFilter&) = delete;
  CPDF_DataFilter& operator=(const CPDF_DataFilter&) = delete;

  // Decodes size bytes of src through this filter and the ones after it,
  // appending the chain's output to out. Ignored once the filter has
  // finished. Never fails: damaged data, or memory running out, ends the
  // affected filter as if its end marker had been found.
  void FilterIn(const KL_BYTE* src, KL_UINT32 size, CKL_BinaryBuf& out);
  // Flushes this filter and the ones after it at the end of the source,
  // appending to out; the filter is finished afterwards.
  void FilterFinish(CKL_BinaryBuf& out);
  // Appends filter (owned) at the end of the chain; null is ignored.
  void AppendFilter(std::unique_ptr<CPDF_DataFilter> filter);

  // True once the filter has seen the end of its data (its own end marker or
  // the end of the source); it then ignores further input.
  bool IsFinished() const { return finished_; }
  // Bytes given to the filter, less those after its end marker.
  KL_UINT32 GetSourceCount() const { return src_count_; }
  // Borrowed: the next filter (null for the last); valid while this one is.
  CPDF_DataFilter* GetNext() const { return next_.get(); }

 protected:
  CPDF_DataFilter() = default;

  // Decodes one piece, appending the output to out.
  virtual void ProcessData(const KL_BYTE* src, KL_UINT32 size, CKL_BinaryBuf& out) = 0;
  // Flushes at the end of the source; called once, and only for a filter
  // that has not met its end marker.
  virtual void Finish(CKL_BinaryBuf& out) = 0;

  // Marks the end of the data: the filter is finished and unused_bytes (of
  // the piece being processed, after the end) leave the source count.
  void ReportEOF(KL_UINT32 unused_bytes);
  // Appends size bytes to out. When memory runs out the data ends there
  // (ReportEOF) and false is returned.
  bool Output(CKL_BinaryBuf& out, const void* data, KL_UINT32 size);

 private:
  bool finished_ = false;
  KL_UINT32 src_count_ = 0;
  std::unique_ptr<CPDF_DataFilter> next_;
};

#endif  // PDF_DOCUMENT_CPDF_DATAFILTER_H_
