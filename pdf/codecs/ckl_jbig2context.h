// The JBIG2 decoding context: one decoding of a JBIG2 file or embedded
// stream (ITU-T T.88), with its optional globals. It parses the file header
// and the sequential or random-access organisation, reads segment headers,
// hands segment data to the handler of its type, and keeps the page image
// the regions are drawn into.
#ifndef PDF_CODECS_CKL_JBIG2CONTEXT_H_
#define PDF_CODECS_CKL_JBIG2CONTEXT_H_

#include "base/kl_types.h"
#include "pdf/codecs/ckl_jbig2arithdecoder.h"
#include "pdf/codecs/ckl_jbig2bitstream.h"
#include "pdf/codecs/ckl_jbig2image.h"
#include "pdf/codecs/ckl_jbig2segment.h"
#include "pdf/codecs/kl_jbig2.h"

class CKL_JBig2SymbolDict;

// One page information segment (T.88 7.4.8).
struct CKL_JBig2PageInfo {
  explicit CKL_JBig2PageInfo(IKL_JBig2Allocator* allocator) : allocator(allocator) {}
  IKL_JBig2Allocator* GetAllocator() const { return allocator; }

  IKL_JBig2Allocator* allocator;
  KL_UINT32 width = 0;
  KL_UINT32 height = 0;  // 0xFFFFFFFF when not known
  KL_UINT32 x_resolution = 0;
  KL_UINT32 y_resolution = 0;
  // Bit 2: the default pixel value; bits 3-4: the default combination
  // operator.
  KL_UINT8 flags = 0;
  bool striped = false;
  KL_INT32 max_stripe_size = 0;
};

class CKL_JBig2Context {
 public:
  enum Organisation : KL_INT32 {
    kFile = 0,  // header not read yet
    kSequential = 1,
    kRandomAccess = 2,
    kEmbedded = 3,
  };

  // Returns an owned context over data (and, when global_data is given with
  // a nonzero size, a global context over it), or null when memory runs
  // out; release with Destroy. Both buffers are borrowed and must outlive
  // the context.
  static CKL_JBig2Context* Create(IKL_JBig2Allocator* allocator, const KL_BYTE* global_data,
                                  KL_UINT32 global_size, const KL_BYTE* data, KL_UINT32 size,
                                  KL_INT32 organisation);
  // Null is ignored.
  static void Destroy(CKL_JBig2Context* context);

  CKL_JBig2Context(IKL_JBig2Allocator* allocator, KL_INT32 organisation);
  ~CKL_JBig2Context();
  CKL_JBig2Context(const CKL_JBig2Context&) = delete;
  CKL_JBig2Context& operator=(const CKL_JBig2Context&) = delete;

  IKL_JBig2Allocator* GetAllocator() const { return allocator_; }

  // Decodes the globals, then the data, drawing into the caller's prepared
  // buffer: width x height pixels, 1 = black, in rows of pitch bytes (at
  // least (width + 7) / 8). Returns a code of kl_jbig2.h: 0 on success; on
  // failure the buffer may hold a partly decoded page.
  KL_INT32 DecodeIntoBuffer(KL_BYTE* buffer, KL_INT32 width, KL_INT32 height, KL_INT32 pitch);
  // Decodes the globals, then the data, into a page image the page
  // information segment creates. On 0 *page receives the owned page image
  // (null when the data held no page information).
  KL_INT32 DecodePage(KL_JBig2Ptr<CKL_JBig2Image>* page);

  // Borrowed: valid until the segment list changes. Searches the global
  // context first, then this context's segments in order; null when no
  // segment has the number.
  CKL_JBig2Segment* FindSegmentByNumber(KL_UINT32 number) const;
  // Borrowed: the index-th (from 0) referred-to segment of the given type,
  // in header order; null when there is none.
  CKL_JBig2Segment* FindReferredSegmentByType(const CKL_JBig2Segment* segment, KL_UINT8 type,
                                              KL_INT32 index) const;

 private:
  KL_INT32 DecodeByOrganisation();
  KL_INT32 ParseFileHeader();
  KL_INT32 DecodeSequential();
  KL_INT32 DecodeRandomAccess();
  KL_INT32 ParseSegmentHeader(CKL_JBig2Segment* segment);
  KL_INT32 HandleSegmentData(CKL_JBig2Segment* segment);

  // The handlers, each returning a code of kl_jbig2.h.
  KL_INT32 ParsePageInfo(CKL_JBig2Segment* segment);
  KL_INT32 ParseEndOfPage(CKL_JBig2Segment* segment);
  KL_INT32 SkipSegmentData(CKL_JBig2Segment* segment);
  KL_INT32 ParseEndOfFile(CKL_JBig2Segment* segment);
  KL_INT32 ParseGenericRegion(CKL_JBig2Segment* segment);
  KL_INT32 ParseRefinementRegion(CKL_JBig2Segment* segment);
  KL_INT32 ParseSymbolDict(CKL_JBig2Segment* segment);
  KL_INT32 ParseTextRegion(CKL_JBig2Segment* segment);
  KL_INT32 ParsePatternDict(CKL_JBig2Segment* segment);
  KL_INT32 ParseHalftoneRegion(CKL_JBig2Segment* segment);
  KL_INT32 ParseTable(CKL_JBig2Segment* segment);

  // The symbols of the symbol dictionaries a segment refers to, in
  // referral order, as a fresh array (empty when there are none). A
  // referred-to dictionary without a result contributes nothing. False when
  // a referred-to segment is missing or memory runs out (*missing tells
  // which).
  [[nodiscard]] bool CollectSymbols(const CKL_JBig2Segment* segment,
                                    KL_JBig2Array<CKL_JBig2Image*>* symbols, KL_UINT32* count,
                                    const CKL_JBig2SymbolDict** last_dict, bool* missing) const;

  struct RegionInfo {
    KL_INT32 width = 0;
    KL_INT32 height = 0;
    KL_INT32 x = 0;
    KL_INT32 y = 0;
    KL_UINT8 flags = 0;
  };
  [[nodiscard]] bool ReadRegionInfo(RegionInfo* info);
  // Runs an arithmetic-coded procedure over the stream, then aligns the
  // stream and moves it past the two bytes that end the coded data.
  template <typename Procedure>
  auto DecodeArithCoded(Procedure procedure) {
    CKL_JBig2ArithDecoder decoder(allocator_);
    decoder.Start(stream_.get());
    auto result = procedure(&decoder);
    stream_->AlignByte();
    stream_->SkipBytes(2);
    return result;
  }
  // The immediate or intermediate rule for a decoded region of segment.
  KL_INT32 FinishRegion(CKL_JBig2Segment* segment, const RegionInfo& info,
                        KL_JBig2Ptr<CKL_JBig2Image> region);

  IKL_JBig2Allocator* allocator_;
  CKL_JBig2Context* global_context_ = nullptr;
  KL_INT32 organisation_;
  KL_JBig2Ptr<CKL_JBig2BitStream> stream_;
  bool in_page_ = false;
  CKL_JBig2List<CKL_JBig2Segment> segments_;
  CKL_JBig2List<CKL_JBig2PageInfo> page_infos_;
  KL_JBig2Ptr<CKL_JBig2Image> page_;
  bool caller_buffer_ = false;
  size_t segment_cursor_ = 0;
};

#endif  // PDF_CODECS_CKL_JBIG2CONTEXT_H_
