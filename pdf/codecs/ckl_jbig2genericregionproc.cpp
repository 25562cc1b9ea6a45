#include "pdf/codecs/ckl_jbig2genericregionproc.h"

#include <cstring>

#include "pdf/codecs/kl_fax.h"

namespace jbig2_generic_detail {

// Contexts that typical prediction decodes its SLTP bit with (T.88 6.2.5.7).
constexpr KL_UINT32 kSltpContexts[4] = {0x9B25, 0x0795, 0x00E5, 0x0195};

constexpr KL_INT8 kNominalTemplate0[8] = {3, -1, -3, -1, 2, -2, -2, -2};

// With the nominal adaptive pixels every template's context is three runs
// of neighbouring pixels: columns x - a2 .. x + b2 of row y - 2 at bit s2,
// x - a1 .. x + b1 of row y - 1 at bit s1, and the n0 pixels left of x in
// row y at bit 0, each run with its leftmost pixel in its highest bit.
struct FastLayout {
  int a2, b2, s2;  // a2 < 0: no pixel of row y - 2
  int a1, b1, s1;
  int n0;
};

constexpr FastLayout kFastLayouts[4] = {
    {2, 2, 11, 3, 3, 4, 4},
    {1, 2, 9, 2, 3, 3, 3},
    {1, 1, 7, 2, 2, 2, 2},
    {-1, 0, 0, 3, 2, 4, 4},
};

// Pixels 8k - 8 .. 8k + 15 of a row in bits 23 .. 0; bytes outside the row
// (and a missing row) read as 0. Pixel 8k + j + d is then bit 15 - j - d.
inline KL_UINT32 LoadRowWindow(const KL_BYTE* row, KL_INT32 k, KL_INT32 row_bytes) {
  if (!row) return 0;
  KL_UINT32 window = static_cast<KL_UINT32>(row[k]) << 8;
  if (k > 0) window |= static_cast<KL_UINT32>(row[k - 1]) << 16;
  if (k + 1 < row_bytes) window |= row[k + 1];
  return window;
}

// The context bits of the adaptive pixels GBAT[0..1], [2..3], [4..5],
// [6..7] of each template, in the order of kFastLayouts.
constexpr int kAdaptiveBits[4][4] = {
    {4, 10, 11, 15}, {3, -1, -1, -1}, {2, -1, -1, -1}, {4, -1, -1, -1}};

constexpr KL_UINT32 AdaptiveMask(int t) {
  KL_UINT32 mask = 0;
  for (int bit : kAdaptiveBits[t]) {
    if (bit >= 0) mask |= 1u << bit;
  }
  return mask;
}

// One row on a fast path. The rows above hold 0 in their padding bits: the
// image starts zeroed and every row is written byte by byte with its unused
// low bits 0, or copied from such a row. With moved adaptive pixels
// (kNominal false) their bits are read from the image instead of the row
// windows, and the row is stored after every pixel so that an adaptive
// pixel in the current row sees what has been decoded, as on the general
// path.
template <int T, bool kNominal>
void DecodeRowFast(CKL_JBig2ArithDecoder* decoder, CKL_JBig2ArithCtx* contexts,
                   CKL_JBig2Image* image, KL_INT32 y, const CKL_JBig2Image* skip,
                   const KL_INT8* at) {
  constexpr FastLayout L = kFastLayouts[T];
  constexpr KL_UINT32 m2 = L.a2 < 0 ? 0 : (1u << (L.a2 + L.b2 + 1)) - 1;
  constexpr KL_UINT32 m1 = (1u << (L.a1 + L.b1 + 1)) - 1;
  constexpr KL_UINT32 m0 = (1u << L.n0) - 1;
  constexpr KL_UINT32 kFixedBits = ~AdaptiveMask(T);
  const KL_INT32 width = image->GetWidth();
  const KL_INT32 stride = image->GetStride();
  const KL_INT32 row_bytes = (width + 7) >> 3;
  KL_BYTE* row = image->GetData() + static_cast<size_t>(y) * stride;
  const KL_BYTE* row1 = y >= 1 ? row - stride : nullptr;
  const KL_BYTE* row2 = L.a2 >= 0 && y >= 2 ? row - 2 * static_cast<size_t>(stride) : nullptr;
  KL_UINT32 current = 0;
  // Rows can be millions of pixels wide, so running out of data is also
  // checked byte by byte; the bytes not reached stay white.
  for (KL_INT32 k = 0; k < row_bytes && !decoder->IsExhausted(); ++k) {
    const KL_UINT32 window1 = LoadRowWindow(row1, k, row_bytes);
    const KL_UINT32 window2 = LoadRowWindow(row2, k, row_bytes);
    const int bits = (k == row_bytes - 1 && (width & 7)) ? (width & 7) : 8;
    KL_UINT32 out = 0;
    for (int j = 0; j < bits; ++j) {
      const KL_INT32 x = 8 * k + j;
      KL_UINT32 bit = 0;
      if (!skip || !skip->GetPixel(x, y)) {
        KL_UINT32 context = (((window1 >> (15 - j - L.b1)) & m1) << L.s1) | (current & m0);
        if constexpr (L.a2 >= 0) context |= ((window2 >> (15 - j - L.b2)) & m2) << L.s2;
        if constexpr (!kNominal) {
          context &= kFixedBits;
          for (int i = 0; i < 4 && kAdaptiveBits[T][i] >= 0; ++i) {
            context |= static_cast<KL_UINT32>(image->GetPixel(x + at[2 * i], y + at[2 * i + 1]))
                       << kAdaptiveBits[T][i];
          }
        }
        bit = static_cast<KL_UINT32>(decoder->Decode(&contexts[context]));
      }
      current = (current << 1) | bit;
      out |= bit << (7 - j);
      if constexpr (!kNominal) row[k] = static_cast<KL_BYTE>(out);
    }
    row[k] = static_cast<KL_BYTE>(out);
  }
}

// T.88 6.2.5.3, every pixel read through GetPixel (0 outside the image).
inline KL_UINT32 GeneralContext(const CKL_JBig2Image& im, int gbtemplate, const KL_INT8* at,
                                KL_INT32 x, KL_INT32 y) {
  auto p = [&](KL_INT32 dx, KL_INT32 dy) {
    return static_cast<KL_UINT32>(im.GetPixel(x + dx, y + dy));
  };
  switch (gbtemplate) {
    case 0:
      return p(-1, 0) | p(-2, 0) << 1 | p(-3, 0) << 2 | p(-4, 0) << 3 | p(at[0], at[1]) << 4 |
             p(2, -1) << 5 | p(1, -1) << 6 | p(0, -1) << 7 | p(-1, -1) << 8 | p(-2, -1) << 9 |
             p(at[2], at[3]) << 10 | p(at[4], at[5]) << 11 | p(1, -2) << 12 | p(0, -2) << 13 |
             p(-1, -2) << 14 | p(at[6], at[7]) << 15;
    case 1:
      return p(-1, 0) | p(-2, 0) << 1 | p(-3, 0) << 2 | p(at[0], at[1]) << 3 | p(2, -1) << 4 |
             p(1, -1) << 5 | p(0, -1) << 6 | p(-1, -1) << 7 | p(-2, -1) << 8 | p(2, -2) << 9 |
             p(1, -2) << 10 | p(0, -2) << 11 | p(-1, -2) << 12;
    case 2:
      return p(-1, 0) | p(-2, 0) << 1 | p(at[0], at[1]) << 2 | p(1, -1) << 3 | p(0, -1) << 4 |
             p(-1, -1) << 5 | p(-2, -1) << 6 | p(1, -2) << 7 | p(0, -2) << 8 | p(-1, -2) << 9;
    default:
      return p(-1, 0) | p(-2, 0) << 1 | p(-3, 0) << 2 | p(-4, 0) << 3 | p(at[0], at[1]) << 4 |
             p(1, -1) << 5 | p(0, -1) << 6 | p(-1, -1) << 7 | p(-2, -1) << 8 | p(-3, -1) << 9;
  }
}

inline int TemplateIndex(KL_UINT8 gbtemplate) { return gbtemplate > 3 ? 3 : gbtemplate; }

}  // namespace jbig2_generic_detail

size_t CKL_JBig2GenericRegionProc::GetContextCount(KL_UINT8 gbtemplate) {
  switch (gbtemplate) {
    case 0:
      return 65536;
    case 1:
      return 8192;
    default:
      return 1024;
  }
}

bool CKL_JBig2GenericRegionProc::IsNominalTemplate() const {
  using namespace jbig2_generic_detail;
  switch (TemplateIndex(GBTEMPLATE)) {
    case 0:
      for (int i = 0; i < 8; ++i) {
        if (GBAT[i] != kNominalTemplate0[i]) return false;
      }
      return true;
    case 1:
      return GBAT[0] == 3 && GBAT[1] == -1;
    default:
      return GBAT[0] == 2 && GBAT[1] == -1;
  }
}

KL_JBig2Ptr<CKL_JBig2Image> CKL_JBig2GenericRegionProc::CreateRegion() {
  KL_JBig2Ptr<CKL_JBig2Image> image = CKL_JBig2Image::CreateNew(allocator_, GBW, GBH);
  if (!image || !image->GetData()) {
    allocator_->ReportError(
        "Generic region decoding procedure: Create Image Failed with width = %d, height = %d\n",
        GBW, GBH);
    return nullptr;
  }
  return image;
}

template <typename RowDecoder>
KL_JBig2Ptr<CKL_JBig2Image> CKL_JBig2GenericRegionProc::DecodeRows(CKL_JBig2ArithDecoder* decoder,
                                                                   CKL_JBig2ArithCtx* gb_contexts,
                                                                   RowDecoder decode_row) {
  using namespace jbig2_generic_detail;
  if (GBW == 0 || GBH == 0) return CKL_JBig2Image::CreateNew(allocator_, GBW, GBH);
  KL_JBig2Ptr<CKL_JBig2Image> image = CreateRegion();
  if (!image) return nullptr;
  image->Fill(0);
  CKL_JBig2ArithCtx* sltp = &gb_contexts[kSltpContexts[TemplateIndex(GBTEMPLATE)]];
  KL_INT32 LTP = 0;
  // Rows after the data has run out stay white, as rows that MMR data does
  // not reach do.
  for (KL_INT32 y = 0; y < GBH && !decoder->IsExhausted(); ++y) {
    if (TPGDON) LTP ^= decoder->Decode(sltp);
    if (LTP) {
      image->CopyLine(y, y - 1);
      continue;
    }
    decode_row(image.get(), y);
  }
  return image;
}

KL_JBig2Ptr<CKL_JBig2Image> CKL_JBig2GenericRegionProc::DecodeArith(
    CKL_JBig2ArithDecoder* decoder, CKL_JBig2ArithCtx* gb_contexts) {
  using namespace jbig2_generic_detail;
  const CKL_JBig2Image* skip = USESKIP ? SKIP : nullptr;
  auto fast = [&](auto decode_row) {
    return DecodeRows(decoder, gb_contexts, [&](CKL_JBig2Image* image, KL_INT32 y) {
      decode_row(decoder, gb_contexts, image, y, skip, GBAT);
    });
  };
  const bool nominal = IsNominalTemplate();
  switch (TemplateIndex(GBTEMPLATE)) {
    case 0:
      return nominal ? fast(DecodeRowFast<0, true>) : fast(DecodeRowFast<0, false>);
    case 1:
      return nominal ? fast(DecodeRowFast<1, true>) : fast(DecodeRowFast<1, false>);
    case 2:
      return nominal ? fast(DecodeRowFast<2, true>) : fast(DecodeRowFast<2, false>);
    default:
      return nominal ? fast(DecodeRowFast<3, true>) : fast(DecodeRowFast<3, false>);
  }
}

KL_JBig2Ptr<CKL_JBig2Image> CKL_JBig2GenericRegionProc::DecodeArithGeneral(
    CKL_JBig2ArithDecoder* decoder, CKL_JBig2ArithCtx* gb_contexts) {
  using namespace jbig2_generic_detail;
  const int gbtemplate = TemplateIndex(GBTEMPLATE);
  const CKL_JBig2Image* skip = USESKIP ? SKIP : nullptr;
  return DecodeRows(decoder, gb_contexts, [&](CKL_JBig2Image* image, KL_INT32 y) {
    for (KL_INT32 x = 0; x < GBW; ++x) {
      // Stops where the fast path does: at a byte boundary.
      if ((x & 7) == 0 && decoder->IsExhausted()) break;
      if (skip && skip->GetPixel(x, y)) continue;
      KL_UINT32 context = GeneralContext(*image, gbtemplate, GBAT, x, y);
      if (decoder->Decode(&gb_contexts[context])) image->SetPixel(x, y, 1);
    }
  });
}

KL_JBig2Ptr<CKL_JBig2Image> CKL_JBig2GenericRegionProc::DecodeMMR(CKL_JBig2BitStream* stream) {
  KL_JBig2Ptr<CKL_JBig2Image> image = CreateRegion();
  if (!image) return nullptr;
  // The Group 4 decoder counts bit positions in 32 bits, so it is given at
  // most the data those can address.
  constexpr KL_UINT32 kMaxBytes = 0x0FFFFFFF;
  const KL_UINT32 size = stream->GetLength() < kMaxBytes ? stream->GetLength() : kMaxBytes;
  KL_INT32 bit_position = static_cast<KL_INT32>(stream->GetBitPosition() < KL_UINT64{size} * 8
                                                    ? stream->GetBitPosition()
                                                    : KL_UINT64{size} * 8);
  KL_BYTE* data = image->GetData();
  const size_t bytes = static_cast<size_t>(image->GetStride()) * image->GetHeight();
  // Rows the decoder cannot reach must come out white, as its own rows do.
  memset(data, 0xFF, bytes);
  KL_FaxG4DecodeImage(nullptr, stream->GetData(), size, bit_position, data, GBW, GBH,
                      image->GetStride());
  for (size_t i = 0; i < bytes; ++i) data[i] = static_cast<KL_BYTE>(~data[i]);
  stream->SetBitPosition(static_cast<KL_UINT64>(bit_position));
  return image;
}
