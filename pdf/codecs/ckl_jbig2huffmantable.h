// Huffman code tables of ITU-T T.88 Annex B: the standard tables B.1 to
// B.15 and user tables read from a tables segment.
#ifndef PDF_CODECS_CKL_JBIG2HUFFMANTABLE_H_
#define PDF_CODECS_CKL_JBIG2HUFFMANTABLE_H_

#include "base/kl_types.h"
#include "pdf/codecs/ckl_jbig2bitstream.h"
#include "pdf/codecs/kl_jbig2.h"

// One table line: prefix length (0: never matched), number of offset bits,
// value of the range's first entry.
struct KL_JBig2TableLine {
  KL_INT32 PREFLEN;
  KL_INT32 RANGELEN;
  KL_INT32 RANGELOW;
};

struct KL_JBig2StandardTable {
  const KL_JBig2TableLine* lines;
  KL_INT32 count;
  KL_INT32 HTOOB;
};

// Tables B.1 to B.15 (index 0 is B.1). Lines are in decoding order: the
// ordinary lines, the lower range line, the upper range line, then the OOB
// line when HTOOB is 1; a table without a lower or upper range line has a
// placeholder line of PREFLEN 0 there.
extern const KL_JBig2StandardTable KL_JBig2StandardTableLines[15];

class CKL_JBig2HuffmanTable {
 public:
  explicit CKL_JBig2HuffmanTable(IKL_JBig2Allocator* allocator) : allocator_(allocator) {}
  ~CKL_JBig2HuffmanTable();
  CKL_JBig2HuffmanTable(const CKL_JBig2HuffmanTable&) = delete;
  CKL_JBig2HuffmanTable& operator=(const CKL_JBig2HuffmanTable&) = delete;

  // Returns an owned table built from standard table B.n (n = 1..15), or
  // null when n is out of range or memory runs out.
  static KL_JBig2Ptr<CKL_JBig2HuffmanTable> CreateStandard(IKL_JBig2Allocator* allocator, int n);

  IKL_JBig2Allocator* GetAllocator() const { return allocator_; }

  // Copies the lines and assigns the codes. False when memory runs out.
  [[nodiscard]] bool InitFromLines(const KL_JBig2TableLine* lines, KL_INT32 count, KL_INT32 htoob);
  // Reads a user table (T.88 B.2) at the stream's position. Returns the
  // ok flag: false when the data ends before the table does or memory runs
  // out.
  bool ParseFromStream(CKL_JBig2BitStream* stream);

  bool IsOK() const { return ok_; }
  bool IsHTOOB() const { return HTOOB; }
  KL_INT32 GetLineCount() const { return NTEMP; }
  KL_INT32 GetCode(KL_INT32 line) const { return codes_[line]; }
  KL_INT32 GetPrefixLength(KL_INT32 line) const { return PREFLEN[line]; }
  KL_INT32 GetRangeLength(KL_INT32 line) const { return RANGELEN[line]; }
  KL_INT32 GetRangeLow(KL_INT32 line) const { return RANGELOW[line]; }
  // The line whose value is RANGELOW minus the offset.
  KL_INT32 GetLowerRangeLine() const { return HTOOB ? NTEMP - 3 : NTEMP - 2; }

 private:
  bool AllocateLines(KL_INT32 capacity);
  // T.88 B.3. False when memory runs out.
  bool AssignCodes();

  IKL_JBig2Allocator* allocator_;
  KL_INT32 HTOOB = 0;
  KL_INT32 NTEMP = 0;
  KL_INT32* codes_ = nullptr;
  KL_INT32* PREFLEN = nullptr;
  KL_INT32* RANGELEN = nullptr;
  KL_INT32* RANGELOW = nullptr;
  bool ok_ = false;
};

#endif  // PDF_CODECS_CKL_JBIG2HUFFMANTABLE_H_
