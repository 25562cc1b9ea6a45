#include "pdf/codecs/ckl_jbig2refinementproc.h"

namespace jbig2_refinement_detail {

// Contexts that typical prediction decodes its SLTP bit with: the context
// in which only the reference pixel under the current one is black.
constexpr KL_UINT32 kSltpContexts[2] = {0x0010, 0x0008};

// Pixels 8k - 8 .. 8k + 15 of a row in bits 23 .. 0, pixels at or beyond
// the width (padding) and outside the row read as 0, as does a missing row.
// Pixel 8k + j + d is then bit 15 - j - d.
inline KL_UINT32 LoadRowWindow(const KL_BYTE* row, KL_INT32 k, KL_INT32 row_bytes,
                               KL_BYTE last_mask) {
  if (!row) return 0;
  auto byte = [&](KL_INT32 i) -> KL_UINT32 {
    if (i < 0 || i >= row_bytes) return 0;
    return i == row_bytes - 1 ? (row[i] & last_mask) : row[i];
  };
  return (byte(k - 1) << 16) | (byte(k) << 8) | byte(k + 1);
}

// One row of the reference as seen from the new image: pixel i of the
// window is reference pixel first + i, 0 outside the reference.
struct ReferenceRow {
  const KL_BYTE* row = nullptr;  // null: the row is outside the reference
  KL_INT64 row_bytes = 0;
  KL_BYTE last_mask = 0xFF;

  KL_UINT32 Byte(KL_INT64 i) const {
    if (i < 0 || i >= row_bytes) return 0;
    return i == row_bytes - 1 ? (row[i] & last_mask) : row[i];
  }
  // Reference pixels first .. first + 23 in bits 23 .. 0.
  KL_UINT32 Window(KL_INT64 first) const {
    if (!row) return 0;
    const KL_INT64 b = first >> 3;
    const int s = static_cast<int>(first & 7);
    const KL_UINT32 bytes = Byte(b) << 24 | Byte(b + 1) << 16 | Byte(b + 2) << 8 | Byte(b + 3);
    return (bytes >> (8 - s)) & 0xFFFFFF;
  }
};

inline KL_INT32 Pixel(const CKL_JBig2Image* image, KL_INT64 x, KL_INT64 y) {
  if (!image || x < 0 || y < 0 || x >= image->GetWidth() || y >= image->GetHeight()) return 0;
  return image->GetPixel(static_cast<KL_INT32>(x), static_cast<KL_INT32>(y));
}

// T.88 6.3.5.3 with this decoder's bit order: reference rows below, at and
// above the corresponding pixel in the low bits, the new image's pixels in
// the high bits.
inline KL_UINT32 GeneralContext(const CKL_JBig2Image& image, const CKL_JBig2Image* ref,
                                bool template1, const KL_INT8* at, KL_INT32 x, KL_INT32 y,
                                KL_INT64 rx, KL_INT64 ry) {
  auto g = [&](KL_INT32 dx, KL_INT32 dy) {
    return static_cast<KL_UINT32>(image.GetPixel(x + dx, y + dy));
  };
  auto r = [&](KL_INT32 dx, KL_INT32 dy) {
    return static_cast<KL_UINT32>(Pixel(ref, rx + dx, ry + dy));
  };
  if (template1) {
    return r(1, 1) | r(0, 1) << 1 | r(1, 0) << 2 | r(0, 0) << 3 | r(-1, 0) << 4 | r(0, -1) << 5 |
           g(-1, 0) << 6 | g(1, -1) << 7 | g(0, -1) << 8 | g(-1, -1) << 9;
  }
  return r(1, 1) | r(0, 1) << 1 | r(-1, 1) << 2 | r(1, 0) << 3 | r(0, 0) << 4 | r(-1, 0) << 5 |
         r(1, -1) << 6 | r(0, -1) << 7 | r(at[2], at[3]) << 8 | g(-1, 0) << 9 | g(1, -1) << 10 |
         g(0, -1) << 11 | g(at[0], at[1]) << 12;
}

// For typical prediction: 1 when the 3 x 3 reference block around (rx, ry)
// is all black, 0 when all white, -1 when mixed.
inline KL_INT32 UniformBlock(const CKL_JBig2Image* ref, KL_INT64 rx, KL_INT64 ry) {
  KL_INT32 first = Pixel(ref, rx - 1, ry - 1);
  for (KL_INT32 dy = -1; dy <= 1; ++dy) {
    for (KL_INT32 dx = -1; dx <= 1; ++dx) {
      if (Pixel(ref, rx + dx, ry + dy) != first) return -1;
    }
  }
  return first;
}

// One row a byte at a time, the rows around it held in registers. With
// moved adaptive pixels (template 0, kNominal false) their two bits are read
// from the images instead, and the row is stored after every pixel so that
// an adaptive pixel in the current row sees what has been decoded, as on the
// general path.
template <bool kTemplate1, bool kNominal>
void DecodeRowFast(CKL_JBig2ArithDecoder* decoder, CKL_JBig2ArithCtx* contexts,
                   CKL_JBig2Image* image, KL_INT32 y, KL_INT32 LTP, const CKL_JBig2Image* ref,
                   KL_INT64 dx, KL_INT64 dy, const KL_INT8* at) {
  const KL_INT32 width = image->GetWidth();
  const KL_INT32 stride = image->GetStride();
  const KL_INT32 row_bytes = (width + 7) >> 3;
  const KL_BYTE last_mask = static_cast<KL_BYTE>(0xFF << ((8 - (width & 7)) & 7));
  KL_BYTE* row = image->GetData() + static_cast<size_t>(y) * stride;
  const KL_BYTE* above = y >= 1 ? row - stride : nullptr;
  auto ref_row = [&](KL_INT64 ry) {
    ReferenceRow r;
    if (!ref || !ref->GetData() || ry < 0 || ry >= ref->GetHeight()) return r;
    r.row = ref->GetData() + static_cast<size_t>(ry) * ref->GetStride();
    r.row_bytes = (ref->GetWidth() + 7) >> 3;
    r.last_mask = static_cast<KL_BYTE>(0xFF << ((8 - (ref->GetWidth() & 7)) & 7));
    return r;
  };
  const KL_INT64 ry = y - dy;
  const ReferenceRow ref_above = ref_row(ry - 1);
  const ReferenceRow ref_here = ref_row(ry);
  const ReferenceRow ref_below = ref_row(ry + 1);
  KL_UINT32 current = 0;
  // Rows can be millions of pixels wide, so running out of data is also
  // checked byte by byte; the bytes not reached stay white.
  for (KL_INT32 k = 0; k < row_bytes && !decoder->IsExhausted(); ++k) {
    // New pixel 8k + j lies over reference pixel 8k + j - dx.
    const KL_INT64 first = KL_INT64{8} * k - 8 - dx;
    const KL_UINT32 w_above = ref_above.Window(first);
    const KL_UINT32 w_here = ref_here.Window(first);
    const KL_UINT32 w_below = ref_below.Window(first);
    const KL_UINT32 w_new = LoadRowWindow(above, k, row_bytes, last_mask);
    const int bits = (k == row_bytes - 1 && (width & 7)) ? (width & 7) : 8;
    KL_UINT32 out = 0;
    for (int j = 0; j < bits; ++j) {
      // Columns x - 1 .. x + 1 of each row, x - 1 in the highest bit.
      const int shift = 14 - j;
      const KL_UINT32 r_above = (w_above >> shift) & 7;
      const KL_UINT32 r_here = (w_here >> shift) & 7;
      const KL_UINT32 r_below = (w_below >> shift) & 7;
      const KL_UINT32 g_above = (w_new >> shift) & 7;
      KL_UINT32 bit;
      if (LTP && r_above == r_here && r_here == r_below && (r_here == 0 || r_here == 7)) {
        bit = r_here & 1;
      } else {
        KL_UINT32 context;
        if constexpr (kTemplate1) {
          context = (r_below & 3) | r_here << 2 | ((r_above >> 1) & 1) << 5 | (current & 1) << 6 |
                    g_above << 7;
        } else {
          context = r_below | r_here << 3 | r_above << 6 | (current & 1) << 9 | g_above << 10;
          if constexpr (!kNominal) {
            const KL_INT32 x = 8 * k + j;
            context &= ~((1u << 8) | (1u << 12));
            context |= static_cast<KL_UINT32>(Pixel(ref, x - dx + at[2], y - dy + at[3])) << 8;
            context |= static_cast<KL_UINT32>(image->GetPixel(x + at[0], y + at[1])) << 12;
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

}  // namespace jbig2_refinement_detail

bool CKL_JBig2RefinementProc::HasNominalAdaptivePixels() const {
  return GRTEMPLATE || (GRAT[0] == -1 && GRAT[1] == -1 && GRAT[2] == -1 && GRAT[3] == -1);
}

KL_JBig2Ptr<CKL_JBig2Image> CKL_JBig2RefinementProc::CreateRegion() {
  KL_JBig2Ptr<CKL_JBig2Image> image = CKL_JBig2Image::CreateNew(allocator_, GRW, GRH);
  if (!image || !image->GetData()) {
    allocator_->ReportError(
        "Generic refinement region decoding procedure: Create Image Failed with width = %d, "
        "height = %d\n",
        GRW, GRH);
    return nullptr;
  }
  return image;
}

template <typename RowDecoder>
KL_JBig2Ptr<CKL_JBig2Image> CKL_JBig2RefinementProc::DecodeRows(CKL_JBig2ArithDecoder* decoder,
                                                                CKL_JBig2ArithCtx* gr_contexts,
                                                                RowDecoder decode_row) {
  using namespace jbig2_refinement_detail;
  if (GRW == 0 || GRH == 0) return CKL_JBig2Image::CreateNew(allocator_, GRW, GRH);
  KL_JBig2Ptr<CKL_JBig2Image> image = CreateRegion();
  if (!image) return nullptr;
  image->Fill(0);
  CKL_JBig2ArithCtx* sltp = &gr_contexts[kSltpContexts[GRTEMPLATE ? 1 : 0]];
  KL_INT32 LTP = 0;
  // Rows after the data has run out stay white.
  for (KL_INT32 y = 0; y < GRH && !decoder->IsExhausted(); ++y) {
    if (TPGRON) LTP ^= decoder->Decode(sltp);
    decode_row(image.get(), y, LTP);
  }
  return image;
}

KL_JBig2Ptr<CKL_JBig2Image> CKL_JBig2RefinementProc::Decode(CKL_JBig2ArithDecoder* decoder,
                                                            CKL_JBig2ArithCtx* gr_contexts) {
  using namespace jbig2_refinement_detail;
  const CKL_JBig2Image* ref = GRREFERENCE;
  const bool nominal = HasNominalAdaptivePixels();
  const KL_INT64 dx = GRREFERENCEDX;
  const KL_INT64 dy = GRREFERENCEDY;
  return DecodeRows(decoder, gr_contexts, [&](CKL_JBig2Image* image, KL_INT32 y, KL_INT32 LTP) {
    if (GRTEMPLATE) {
      DecodeRowFast<true, true>(decoder, gr_contexts, image, y, LTP, ref, dx, dy, GRAT);
    } else if (nominal) {
      DecodeRowFast<false, true>(decoder, gr_contexts, image, y, LTP, ref, dx, dy, GRAT);
    } else {
      DecodeRowFast<false, false>(decoder, gr_contexts, image, y, LTP, ref, dx, dy, GRAT);
    }
  });
}

KL_JBig2Ptr<CKL_JBig2Image> CKL_JBig2RefinementProc::DecodeGeneral(CKL_JBig2ArithDecoder* decoder,
                                                                   CKL_JBig2ArithCtx* gr_contexts) {
  using namespace jbig2_refinement_detail;
  const CKL_JBig2Image* ref = GRREFERENCE;
  const bool template1 = GRTEMPLATE != 0;
  return DecodeRows(decoder, gr_contexts, [&](CKL_JBig2Image* image, KL_INT32 y, KL_INT32 LTP) {
    const KL_INT64 ry = static_cast<KL_INT64>(y) - GRREFERENCEDY;
    for (KL_INT32 x = 0; x < GRW; ++x) {
      // Stops where the fast path does: at a byte boundary.
      if ((x & 7) == 0 && decoder->IsExhausted()) break;
      const KL_INT64 rx = static_cast<KL_INT64>(x) - GRREFERENCEDX;
      if (LTP) {
        KL_INT32 predicted = UniformBlock(ref, rx, ry);
        if (predicted >= 0) {
          if (predicted) image->SetPixel(x, y, 1);
          continue;
        }
      }
      KL_UINT32 context = GeneralContext(*image, ref, template1, GRAT, x, y, rx, ry);
      if (decoder->Decode(&gr_contexts[context])) image->SetPixel(x, y, 1);
    }
  });
}
