// One JBIG2 segment as read from its header (ITU-T T.88 7.2), with the
// decoded result that later segments may refer to.
#ifndef PDF_CODECS_CKL_JBIG2SEGMENT_H_
#define PDF_CODECS_CKL_JBIG2SEGMENT_H_

#include "base/kl_types.h"
#include "pdf/codecs/kl_jbig2.h"

class CKL_JBig2Image;
class CKL_JBig2SymbolDict;
class CKL_JBig2PatternDict;
class CKL_JBig2HuffmanTable;

enum KL_JBig2ResultKind : KL_INT32 {
  KL_JBIG2_RESULT_NONE = 0,
  KL_JBIG2_RESULT_IMAGE = 1,
  KL_JBIG2_RESULT_SYMBOL_DICT = 2,
  KL_JBIG2_RESULT_PATTERN_DICT = 3,
  KL_JBIG2_RESULT_HUFFMAN_TABLE = 4,
};

class CKL_JBig2Segment {
 public:
  explicit CKL_JBig2Segment(IKL_JBig2Allocator* allocator) : allocator_(allocator) {}
  ~CKL_JBig2Segment() { ReleaseResult(); }
  CKL_JBig2Segment(const CKL_JBig2Segment&) = delete;
  CKL_JBig2Segment& operator=(const CKL_JBig2Segment&) = delete;

  IKL_JBig2Allocator* GetAllocator() const { return allocator_; }

  // Frees the referred-to numbers and the result, by its kind.
  void ReleaseResult();

  // The segment type, the low 6 bits of the flags.
  KL_UINT8 GetType() const { return flags & 0x3F; }

  // Replace the result, taking ownership.
  void SetResult(KL_JBig2Ptr<CKL_JBig2Image> image);
  void SetResult(KL_JBig2Ptr<CKL_JBig2SymbolDict> dict);
  void SetResult(KL_JBig2Ptr<CKL_JBig2PatternDict> dict);
  void SetResult(KL_JBig2Ptr<CKL_JBig2HuffmanTable> table);

  // Borrowed: valid while the segment keeps its result; null when the
  // result is of another kind or there is none.
  CKL_JBig2Image* GetImage() const;
  CKL_JBig2SymbolDict* GetSymbolDict() const;
  CKL_JBig2PatternDict* GetPatternDict() const;
  CKL_JBig2HuffmanTable* GetHuffmanTable() const;

  KL_UINT32 number = 0;
  KL_UINT8 flags = 0;  // type in the low 6 bits; bit 6: 4-byte page association
  KL_INT32 referred_count = 0;
  KL_UINT32* referred_numbers = nullptr;  // owned, from the allocator
  KL_UINT32 page_association = 0;
  KL_UINT32 data_length = 0;  // 0xFFFFFFFF when not known in advance
  KL_UINT32 data_offset = 0;  // where the data starts in the context's stream
  KL_INT32 state = 0;         // 0 new, 1 header read
  KL_JBig2ResultKind result_kind = KL_JBIG2_RESULT_NONE;

 private:
  void ReleaseResultOnly();

  IKL_JBig2Allocator* allocator_;
  void* result_ = nullptr;
};

#endif  // PDF_CODECS_CKL_JBIG2SEGMENT_H_
