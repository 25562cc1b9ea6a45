#include "pdf/codecs/ckl_jbig2huffmantable.h"

#include <algorithm>
#include <cstring>

namespace jbig2_huffman_table_detail {

// PREFLEN 0 and RANGELEN 32 mark a range line that the table does not have.
constexpr KL_JBig2TableLine kTableB1[] = {
    {1, 4, 0}, {2, 8, 16}, {3, 16, 272}, {0, 32, -1}, {3, 32, 65808}};
constexpr KL_JBig2TableLine kTableB2[] = {{1, 0, 0},  {2, 0, 1},   {3, 0, 2},   {4, 3, 3},
                                          {5, 6, 11}, {0, 32, -1}, {6, 32, 75}, {6, 0, 0}};
constexpr KL_JBig2TableLine kTableB3[] = {{8, 8, -256},  {1, 0, 0},   {2, 0, 1},
                                          {3, 0, 2},     {4, 3, 3},   {5, 6, 11},
                                          {8, 32, -257}, {7, 32, 75}, {6, 0, 0}};
constexpr KL_JBig2TableLine kTableB4[] = {{1, 0, 1},  {2, 0, 2},   {3, 0, 3},  {4, 3, 4},
                                          {5, 6, 12}, {0, 32, -1}, {5, 32, 76}};
constexpr KL_JBig2TableLine kTableB5[] = {{7, 8, -255}, {1, 0, 1},  {2, 0, 2},     {3, 0, 3},
                                          {4, 3, 4},    {5, 6, 12}, {7, 32, -256}, {6, 32, 76}};
constexpr KL_JBig2TableLine kTableB6[] = {
    {5, 10, -2048}, {4, 9, -1024}, {4, 8, -512},   {4, 7, -256}, {5, 6, -128},
    {5, 5, -64},    {4, 5, -32},   {2, 7, 0},      {3, 7, 128},  {3, 8, 256},
    {4, 9, 512},    {4, 10, 1024}, {6, 32, -2049}, {6, 32, 2048}};
constexpr KL_JBig2TableLine kTableB7[] = {{4, 9, -1024}, {3, 8, -512},   {4, 7, -256}, {5, 6, -128},
                                          {5, 5, -64},   {4, 5, -32},    {4, 5, 0},    {5, 5, 32},
                                          {5, 6, 64},    {4, 7, 128},    {3, 8, 256},  {3, 9, 512},
                                          {3, 10, 1024}, {5, 32, -1025}, {5, 32, 2048}};
constexpr KL_JBig2TableLine kTableB8[] = {
    {8, 3, -15}, {9, 1, -7},  {8, 1, -5},  {9, 0, -3},   {7, 0, -2},   {4, 0, -1},    {2, 1, 0},
    {5, 0, 2},   {6, 0, 3},   {3, 4, 4},   {6, 1, 20},   {4, 4, 22},   {4, 5, 38},    {5, 6, 70},
    {5, 7, 134}, {6, 7, 262}, {7, 8, 390}, {6, 10, 646}, {9, 32, -16}, {9, 32, 1670}, {2, 0, 0}};
constexpr KL_JBig2TableLine kTableB9[] = {
    {8, 4, -31},   {9, 2, -15},  {8, 2, -11},   {9, 1, -7},  {7, 1, -5},  {4, 1, -3},
    {3, 1, -1},    {3, 1, 1},    {5, 1, 3},     {6, 1, 5},   {3, 5, 7},   {6, 2, 39},
    {4, 5, 43},    {4, 6, 75},   {5, 7, 139},   {5, 8, 267}, {6, 8, 523}, {7, 9, 779},
    {6, 11, 1291}, {9, 32, -32}, {9, 32, 3339}, {2, 0, 0}};
constexpr KL_JBig2TableLine kTableB10[] = {
    {7, 4, -21},  {8, 0, -5},    {7, 0, -4},  {5, 0, -3},  {2, 2, -2},    {5, 0, 2},
    {6, 0, 3},    {7, 0, 4},     {8, 0, 5},   {2, 6, 6},   {5, 5, 70},    {6, 5, 102},
    {6, 6, 134},  {6, 7, 198},   {6, 8, 326}, {6, 9, 582}, {6, 10, 1094}, {7, 11, 2118},
    {8, 32, -22}, {8, 32, 4166}, {2, 0, 0}};
constexpr KL_JBig2TableLine kTableB11[] = {
    {1, 0, 1},  {2, 1, 2},  {4, 0, 4},  {4, 1, 5},  {5, 1, 7},  {5, 2, 9},  {6, 2, 13},
    {7, 2, 17}, {7, 3, 21}, {7, 4, 29}, {7, 5, 45}, {7, 6, 77}, {0, 32, 0}, {7, 32, 141}};
constexpr KL_JBig2TableLine kTableB12[] = {
    {1, 0, 1},  {2, 0, 2},  {3, 1, 3},  {5, 0, 5},  {5, 1, 6},  {6, 1, 8},  {7, 0, 10},
    {7, 1, 11}, {7, 2, 13}, {7, 3, 17}, {7, 4, 25}, {8, 5, 41}, {0, 32, 0}, {8, 32, 73}};
constexpr KL_JBig2TableLine kTableB13[] = {
    {1, 0, 1},  {3, 0, 2},  {4, 0, 3},  {5, 0, 4},  {4, 1, 5},  {3, 3, 7},  {6, 1, 15},
    {6, 2, 17}, {6, 3, 21}, {6, 4, 29}, {6, 5, 45}, {7, 6, 77}, {0, 32, 0}, {7, 32, 141}};
constexpr KL_JBig2TableLine kTableB14[] = {{3, 0, -2}, {3, 0, -1},  {1, 0, 0}, {3, 0, 1},
                                           {3, 0, 2},  {0, 32, -3}, {0, 32, 3}};
constexpr KL_JBig2TableLine kTableB15[] = {
    {7, 4, -24}, {6, 2, -8}, {5, 1, -4}, {4, 0, -2}, {3, 0, -1},   {1, 0, 0},  {3, 0, 1},
    {4, 0, 2},   {5, 1, 3},  {6, 2, 5},  {7, 4, 9},  {7, 32, -25}, {7, 32, 25}};

template <size_t N>
constexpr KL_JBig2StandardTable Table(const KL_JBig2TableLine (&lines)[N], KL_INT32 htoob) {
  return {lines, static_cast<KL_INT32>(N), htoob};
}

// Prefix lengths come from at most 8-bit fields.
constexpr int kMaxPrefixLength = 255;

}  // namespace jbig2_huffman_table_detail

const KL_JBig2StandardTable KL_JBig2StandardTableLines[15] = {
    jbig2_huffman_table_detail::Table(jbig2_huffman_table_detail::kTableB1, 0),
    jbig2_huffman_table_detail::Table(jbig2_huffman_table_detail::kTableB2, 1),
    jbig2_huffman_table_detail::Table(jbig2_huffman_table_detail::kTableB3, 1),
    jbig2_huffman_table_detail::Table(jbig2_huffman_table_detail::kTableB4, 0),
    jbig2_huffman_table_detail::Table(jbig2_huffman_table_detail::kTableB5, 0),
    jbig2_huffman_table_detail::Table(jbig2_huffman_table_detail::kTableB6, 0),
    jbig2_huffman_table_detail::Table(jbig2_huffman_table_detail::kTableB7, 0),
    jbig2_huffman_table_detail::Table(jbig2_huffman_table_detail::kTableB8, 1),
    jbig2_huffman_table_detail::Table(jbig2_huffman_table_detail::kTableB9, 1),
    jbig2_huffman_table_detail::Table(jbig2_huffman_table_detail::kTableB10, 1),
    jbig2_huffman_table_detail::Table(jbig2_huffman_table_detail::kTableB11, 0),
    jbig2_huffman_table_detail::Table(jbig2_huffman_table_detail::kTableB12, 0),
    jbig2_huffman_table_detail::Table(jbig2_huffman_table_detail::kTableB13, 0),
    jbig2_huffman_table_detail::Table(jbig2_huffman_table_detail::kTableB14, 0),
    jbig2_huffman_table_detail::Table(jbig2_huffman_table_detail::kTableB15, 0),
};

CKL_JBig2HuffmanTable::~CKL_JBig2HuffmanTable() {
  allocator_->Free(codes_);
  allocator_->Free(PREFLEN);
  allocator_->Free(RANGELEN);
  allocator_->Free(RANGELOW);
}

KL_JBig2Ptr<CKL_JBig2HuffmanTable> CKL_JBig2HuffmanTable::CreateStandard(
    IKL_JBig2Allocator* allocator, int n) {
  if (n < 1 || n > 15) return nullptr;
  auto table = KL_JBig2MakePtr<CKL_JBig2HuffmanTable>(allocator);
  const KL_JBig2StandardTable& lines = KL_JBig2StandardTableLines[n - 1];
  if (!table || !table->InitFromLines(lines.lines, lines.count, lines.HTOOB)) return nullptr;
  return table;
}

bool CKL_JBig2HuffmanTable::AllocateLines(KL_INT32 capacity) {
  size_t size = static_cast<size_t>(capacity) * sizeof(KL_INT32);
  KL_INT32** arrays[] = {&PREFLEN, &RANGELEN, &RANGELOW};
  for (KL_INT32** array : arrays) {
    void* grown = *array ? allocator_->Realloc(*array, size) : allocator_->Alloc(size);
    if (!grown) return false;
    *array = static_cast<KL_INT32*>(grown);
  }
  return true;
}

bool CKL_JBig2HuffmanTable::InitFromLines(const KL_JBig2TableLine* lines, KL_INT32 count,
                                          KL_INT32 htoob) {
  ok_ = false;
  if (count <= 0 || !AllocateLines(count)) return false;
  HTOOB = htoob;
  NTEMP = count;
  for (KL_INT32 i = 0; i < count; ++i) {
    PREFLEN[i] = lines[i].PREFLEN;
    RANGELEN[i] = lines[i].RANGELEN;
    RANGELOW[i] = lines[i].RANGELOW;
  }
  ok_ = AssignCodes();
  return ok_;
}

bool CKL_JBig2HuffmanTable::ParseFromStream(CKL_JBig2BitStream* stream) {
  ok_ = false;
  KL_UINT8 flags;
  if (!stream->Read1Byte(&flags)) return false;
  HTOOB = flags & 1;
  KL_UINT32 HTPS = ((flags >> 1) & 7) + 1;
  KL_UINT32 HTRS = ((flags >> 4) & 7) + 1;
  KL_INT32 HTLOW;
  KL_INT32 HTHIGH;
  if (!stream->Read4Bytes(&HTLOW) || !stream->Read4Bytes(&HTHIGH)) return false;

  KL_INT32 capacity = 16;
  if (!AllocateLines(capacity)) return false;
  NTEMP = 0;
  // 64-bit so that a range ending near the top of the 32-bit values cannot
  // wrap and run the loop again.
  KL_INT64 CURRANGELOW = HTLOW;
  do {
    if (!stream->HasBitsLeft()) return false;
    // Room for this line and the three range and OOB lines after the loop.
    // The room doubles: the data bounds the lines (one per HTPS + HTRS
    // bits), and growing by a fixed step copied the table over and over, so
    // a megabyte of lines took minutes.
    if (NTEMP + 4 > capacity) {
      constexpr KL_INT32 kMaxCapacity = 0x1FFFFFF0 / static_cast<KL_INT32>(sizeof(KL_INT32));
      if (capacity >= kMaxCapacity) return false;
      capacity = capacity > kMaxCapacity / 2 ? kMaxCapacity : capacity * 2;
      if (!AllocateLines(capacity)) return false;
    }
    PREFLEN[NTEMP] = static_cast<KL_INT32>(stream->ReadUpToNBits(HTPS));
    RANGELEN[NTEMP] = static_cast<KL_INT32>(stream->ReadUpToNBits(HTRS));
    RANGELOW[NTEMP] = static_cast<KL_INT32>(CURRANGELOW);
    CURRANGELOW += KL_INT64{1} << (RANGELEN[NTEMP] % 32);
    ++NTEMP;
  } while (CURRANGELOW < HTHIGH);

  PREFLEN[NTEMP] = static_cast<KL_INT32>(stream->ReadUpToNBits(HTPS));
  RANGELEN[NTEMP] = 32;
  RANGELOW[NTEMP] = static_cast<KL_INT32>(static_cast<KL_UINT32>(HTLOW) - 1);
  ++NTEMP;
  PREFLEN[NTEMP] = static_cast<KL_INT32>(stream->ReadUpToNBits(HTPS));
  RANGELEN[NTEMP] = 32;
  RANGELOW[NTEMP] = HTHIGH;
  ++NTEMP;
  if (HTOOB) {
    PREFLEN[NTEMP] = static_cast<KL_INT32>(stream->ReadUpToNBits(HTPS));
    RANGELEN[NTEMP] = 0;
    RANGELOW[NTEMP] = 0;
    ++NTEMP;
  }
  ok_ = AssignCodes();
  return ok_;
}

bool CKL_JBig2HuffmanTable::AssignCodes() {
  using jbig2_huffman_table_detail::kMaxPrefixLength;
  void* codes = codes_ ? allocator_->Realloc(codes_, NTEMP * sizeof(KL_INT32))
                       : allocator_->Alloc(NTEMP * sizeof(KL_INT32));
  if (!codes) return false;
  codes_ = static_cast<KL_INT32*>(codes);

  int LENMAX = 0;
  KL_UINT32 LENCOUNT[kMaxPrefixLength + 1] = {};
  for (KL_INT32 i = 0; i < NTEMP; ++i) {
    int length = std::clamp<KL_INT32>(PREFLEN[i], 0, kMaxPrefixLength);
    PREFLEN[i] = length;
    LENMAX = std::max(LENMAX, length);
    ++LENCOUNT[length];
  }
  LENCOUNT[0] = 0;
  // Codes longer than 32 bits cannot be told apart by the decoder; their
  // arithmetic simply wraps.
  // Each length's codes run from its first code in line order; one pass
  // over the lines hands them out (a pass per length cost up to 255 passes
  // over a table as long as its data allows).
  KL_UINT32 CURCODE[kMaxPrefixLength + 1] = {};
  KL_UINT32 FIRSTCODE = 0;
  for (int length = 1; length <= LENMAX; ++length) {
    FIRSTCODE = (FIRSTCODE + LENCOUNT[length - 1]) << 1;
    CURCODE[length] = FIRSTCODE;
  }
  for (KL_INT32 i = 0; i < NTEMP; ++i)
    codes_[i] = PREFLEN[i] ? static_cast<KL_INT32>(CURCODE[PREFLEN[i]]++) : 0;
  return true;
}
