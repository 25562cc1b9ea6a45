#include "pdf/codecs/ckl_jbig2textregionproc.h"

#include <algorithm>

#include "pdf/codecs/ckl_jbig2huffmandecoder.h"
#include "pdf/codecs/ckl_jbig2refinementproc.h"

namespace jbig2_text_detail {

inline KL_INT32 Saturate(KL_INT64 value) {
  return static_cast<KL_INT32>(std::clamp<KL_INT64>(value, INT32_MIN, INT32_MAX));
}

// Symbol ID codes sorted by length and code, so that a code read bit by bit
// is found by binary search; equal codes keep the lowest ID first.
struct CodeEntry {
  KL_INT32 codelen;
  KL_UINT32 code;
  KL_UINT32 id;
  bool operator<(const CodeEntry& other) const {
    if (codelen != other.codelen) return codelen < other.codelen;
    if (code != other.code) return code < other.code;
    return id < other.id;
  }
};

}  // namespace jbig2_text_detail

void CKL_JBig2TextRegionProc::Place(CKL_JBig2Image* region, const CKL_JBig2Image* ib, KL_INT64 TI,
                                    KL_INT64* CURS) const {
  using jbig2_text_detail::Saturate;
  const KL_INT64 WI = ib ? ib->GetWidth() : 0;
  const KL_INT64 HI = ib ? ib->GetHeight() : 0;
  const bool left = REFCORNER == kTopLeft || REFCORNER == kBottomLeft;
  const bool top = REFCORNER == kTopLeft || REFCORNER == kTopRight;
  if (!TRANSPOSED && !left) *CURS += WI - 1;
  if (TRANSPOSED && !top) *CURS += HI - 1;
  const KL_INT64 S = *CURS;
  KL_INT64 x, y;
  if (!TRANSPOSED) {
    x = left ? S : S - WI + 1;
    y = top ? TI : TI - HI + 1;
  } else {
    x = left ? TI : TI - WI + 1;
    y = top ? S : S - HI + 1;
  }
  if (ib) region->ComposeFrom(Saturate(x), Saturate(y), ib, SBCOMBOP);
  if (!TRANSPOSED && left) *CURS += WI - 1;
  if (TRANSPOSED && top) *CURS += HI - 1;
}

bool CKL_JBig2TextRegionProc::IsRefinedSizeValid(KL_UINT32 id, KL_INT32 RDW, KL_INT32 RDH) const {
  const CKL_JBig2Image* symbol = SBSYMS[id];
  const KL_INT64 width = symbol ? symbol->GetWidth() : 0;
  const KL_INT64 height = symbol ? symbol->GetHeight() : 0;
  return width + RDW >= 0 && height + RDH >= 0;
}

KL_JBig2Ptr<CKL_JBig2Image> CKL_JBig2TextRegionProc::Refine(CKL_JBig2ArithDecoder* decoder,
                                                            CKL_JBig2ArithCtx* gr_contexts,
                                                            KL_UINT32 id, KL_INT32 RDW,
                                                            KL_INT32 RDH, KL_INT32 RDX,
                                                            KL_INT32 RDY) const {
  using jbig2_text_detail::Saturate;
  const CKL_JBig2Image* symbol = SBSYMS[id];
  const KL_INT64 width = static_cast<KL_INT64>(symbol ? symbol->GetWidth() : 0) + RDW;
  const KL_INT64 height = static_cast<KL_INT64>(symbol ? symbol->GetHeight() : 0) + RDH;
  if (width > INT32_MAX || height > INT32_MAX) return nullptr;
  CKL_JBig2RefinementProc proc(allocator_);
  proc.GRW = static_cast<KL_INT32>(width);
  proc.GRH = static_cast<KL_INT32>(height);
  proc.GRTEMPLATE = SBRTEMPLATE;
  proc.GRREFERENCE = symbol;
  // Halves rounded toward minus infinity (arithmetic shifts).
  proc.GRREFERENCEDX = Saturate((static_cast<KL_INT64>(RDW) >> 1) + RDX);
  proc.GRREFERENCEDY = Saturate((static_cast<KL_INT64>(RDH) >> 1) + RDY);
  proc.TPGRON = 0;
  for (int i = 0; i < 4; ++i) proc.GRAT[i] = SBRAT[i];
  return proc.Decode(decoder, gr_contexts);
}

KL_JBig2Ptr<CKL_JBig2Image> CKL_JBig2TextRegionProc::DecodeArith(
    CKL_JBig2ArithDecoder* decoder, CKL_JBig2ArithCtx* gr_contexts,
    const CKL_JBig2TextRegionDecoders* decoders) {
  KL_JBig2Ptr<CKL_JBig2Image> region = CKL_JBig2Image::CreateNew(allocator_, SBW, SBH);
  if (!region) return nullptr;
  region->Fill(SBDEFPIXEL);

  KL_JBig2Ptr<CKL_JBig2ArithIntDecoder> own[9];
  KL_JBig2Ptr<CKL_JBig2ArithIaidDecoder> own_iaid;
  CKL_JBig2TextRegionDecoders d;
  if (decoders) {
    d = *decoders;
  } else {
    for (auto& iax : own) {
      iax = CKL_JBig2ArithIntDecoder::CreateNew(allocator_);
      if (!iax) return nullptr;
    }
    own_iaid = CKL_JBig2ArithIaidDecoder::CreateNew(allocator_, SBSYMCODELEN);
    if (!own_iaid) return nullptr;
    d = {own[0].get(), own[1].get(), own[2].get(), own[3].get(), own[4].get(),
         own[5].get(), own[6].get(), own[7].get(), own[8].get(), own_iaid.get()};
  }
  // OOB counts as 0 everywhere but in IADS, where it ends a strip.
  auto value = [&](CKL_JBig2ArithIntDecoder* iax) {
    KL_INT32 v;
    iax->Decode(decoder, &v);
    return v;
  };

  KL_INT64 STRIPT = -static_cast<KL_INT64>(value(d.IADT)) * SBSTRIPS;
  KL_INT64 FIRSTS = 0;
  KL_UINT32 NINSTANCES = 0;
  while (NINSTANCES < SBNUMINSTANCES) {
    STRIPT += static_cast<KL_INT64>(value(d.IADT)) * SBSTRIPS;
    KL_INT64 CURS = 0;
    for (bool first = true;; first = false) {
      if (first) {
        FIRSTS += value(d.IAFS);
        CURS = FIRSTS;
      } else {
        KL_INT32 IDS;
        if (d.IADS->Decode(decoder, &IDS)) break;
        CURS += static_cast<KL_INT64>(IDS) + SBDSOFFSET;
      }
      // Instances the data no longer holds are left out, as rows the data
      // does not reach stay white in other regions.
      if (NINSTANCES >= SBNUMINSTANCES || decoder->IsExhausted()) return region;
      const KL_INT64 CURT = SBSTRIPS == 1 ? 0 : value(d.IAIT);
      const KL_INT64 TI = STRIPT + CURT;
      KL_UINT32 ID;
      d.IAID->Decode(decoder, &ID);
      if (ID >= SBNUMSYMS) {
        allocator_->ReportError(
            "text region decoding procedure (arith): symbol id out of range.(%d/%d)",
            static_cast<KL_INT32>(ID), static_cast<KL_INT32>(SBNUMSYMS));
        return nullptr;
      }
      const KL_INT32 RI = SBREFINE ? value(d.IARI) : 0;
      const CKL_JBig2Image* ib = SBSYMS[ID];
      KL_JBig2Ptr<CKL_JBig2Image> refined;
      if (RI) {
        const KL_INT32 RDW = value(d.IARDW);
        const KL_INT32 RDH = value(d.IARDH);
        const KL_INT32 RDX = value(d.IARDX);
        const KL_INT32 RDY = value(d.IARDY);
        if (!IsRefinedSizeValid(ID, RDW, RDH)) {
          allocator_->ReportError(
              "text region decoding procedure (arith): Invalid RDWI or RDHI value.");
          return nullptr;
        }
        refined = Refine(decoder, gr_contexts, ID, RDW, RDH, RDX, RDY);
        if (!refined) return nullptr;
        ib = refined.get();
      }
      Place(region.get(), ib, TI, &CURS);
      ++NINSTANCES;
    }
  }
  return region;
}

KL_JBig2Ptr<CKL_JBig2Image> CKL_JBig2TextRegionProc::DecodeHuffman(CKL_JBig2BitStream* stream,
                                                                   CKL_JBig2ArithCtx* gr_contexts) {
  using jbig2_text_detail::CodeEntry;
  KL_JBig2Ptr<CKL_JBig2Image> region = CKL_JBig2Image::CreateNew(allocator_, SBW, SBH);
  if (!region) return nullptr;
  region->Fill(SBDEFPIXEL);

  KL_JBig2Array<CodeEntry> codes = KL_JBig2AllocArray<CodeEntry>(allocator_, SBNUMSYMS, false);
  if (SBNUMSYMS && !codes) return nullptr;
  KL_INT32 max_codelen = 0;
  for (KL_UINT32 i = 0; i < SBNUMSYMS; ++i) {
    codes[i] = {SBSYMCODES[i].codelen, static_cast<KL_UINT32>(SBSYMCODES[i].code), i};
    max_codelen = std::max(max_codelen, SBSYMCODES[i].codelen);
  }
  std::sort(codes.get(), codes.get() + SBNUMSYMS);

  auto too_short = [this]() -> KL_JBig2Ptr<CKL_JBig2Image> {
    allocator_->ReportError("text region decoding procedure (huffman): too short.");
    return nullptr;
  };
  CKL_JBig2HuffmanDecoder huffman(allocator_, stream);
  auto value = [&](const CKL_JBig2HuffmanTable* table, KL_INT32* v) {
    return huffman.Decode(table, v) == 0;
  };
  KL_UINT32 LOGSBSTRIPS = 1;
  while ((KL_UINT32{1} << LOGSBSTRIPS) < SBSTRIPS && LOGSBSTRIPS < 31) ++LOGSBSTRIPS;

  KL_INT32 DT;
  if (!value(SBHUFFDT, &DT)) return too_short();
  KL_INT64 STRIPT = -static_cast<KL_INT64>(DT) * SBSTRIPS;
  KL_INT64 FIRSTS = 0;
  KL_UINT32 NINSTANCES = 0;
  while (NINSTANCES < SBNUMINSTANCES) {
    if (!value(SBHUFFDT, &DT)) return too_short();
    STRIPT += static_cast<KL_INT64>(DT) * SBSTRIPS;
    KL_INT32 DFS;
    if (!value(SBHUFFFS, &DFS)) return too_short();
    FIRSTS += DFS;
    KL_INT64 CURS = FIRSTS;
    for (;;) {
      KL_INT64 CURT = 0;
      if (SBSTRIPS != 1) {
        if (!stream->HasBitsLeft()) return too_short();
        CURT = stream->ReadUpToNBits(LOGSBSTRIPS);
      }
      const KL_INT64 TI = STRIPT + CURT;

      // A code longer than every symbol's cannot match any more.
      KL_UINT32 code = 0;
      const CodeEntry* match = nullptr;
      for (KL_INT32 length = 1; !match; ++length) {
        KL_UINT32 bit;
        if (length > max_codelen || !stream->Read1Bit(&bit)) return too_short();
        code = (code << 1) | bit;
        const CodeEntry key = {length, code, 0};
        const CodeEntry* found = std::lower_bound(codes.get(), codes.get() + SBNUMSYMS, key);
        if (found != codes.get() + SBNUMSYMS && found->codelen == length && found->code == code) {
          match = found;
        }
      }
      const KL_UINT32 ID = match->id;

      KL_UINT32 RI = 0;
      if (SBREFINE && !stream->Read1Bit(&RI)) return too_short();
      const CKL_JBig2Image* ib = SBSYMS[ID];
      KL_JBig2Ptr<CKL_JBig2Image> refined;
      if (RI) {
        KL_INT32 RDW, RDH, RDX, RDY, RSIZE;
        if (!value(SBHUFFRDW, &RDW) || !value(SBHUFFRDH, &RDH) || !value(SBHUFFRDX, &RDX) ||
            !value(SBHUFFRDY, &RDY) || !value(SBHUFFRSIZE, &RSIZE)) {
          return too_short();
        }
        stream->AlignByte();
        const KL_UINT32 start = stream->GetPosition();
        if (!IsRefinedSizeValid(ID, RDW, RDH)) {
          allocator_->ReportError(
              "text region decoding procedure (huffman): Invalid RDWI or RDHI value.");
          return nullptr;
        }
        CKL_JBig2ArithDecoder decoder(allocator_);
        decoder.Start(stream);
        refined = Refine(&decoder, gr_contexts, ID, RDW, RDH, RDX, RDY);
        if (!refined) return nullptr;
        stream->AlignByte();
        const KL_INT64 used = static_cast<KL_INT64>(stream->GetPosition()) - start + 2;
        stream->SkipBytes(2);
        if (RSIZE != used) {
          allocator_->ReportError(
              "text region decoding procedure (huffman):bytes processed by generic refinement "
              "region decoding procedure doesn't equal SBHUFFRSIZE.");
          return nullptr;
        }
        ib = refined.get();
      }
      Place(region.get(), ib, TI, &CURS);
      ++NINSTANCES;

      KL_INT32 IDS;
      const KL_INT32 result = huffman.Decode(SBHUFFDS, &IDS);
      if (result == 1) break;
      if (result != 0) return too_short();
      CURS += static_cast<KL_INT64>(IDS) + SBDSOFFSET;
    }
  }
  return region;
}
