#include "pdf/codecs/ckl_jbig2symboldictproc.h"

#include <cstring>

#include "pdf/codecs/ckl_jbig2arithiaiddecoder.h"
#include "pdf/codecs/ckl_jbig2arithintdecoder.h"
#include "pdf/codecs/ckl_jbig2genericregionproc.h"
#include "pdf/codecs/ckl_jbig2huffmandecoder.h"
#include "pdf/codecs/ckl_jbig2refinementproc.h"
#include "pdf/codecs/ckl_jbig2textregionproc.h"

namespace jbig2_symbol_dict_detail {

constexpr KL_INT64 kMaxSide = 65535;

// The smallest c >= minimum with 2^c >= count.
inline KL_UINT8 CodeLength(KL_UINT64 count, KL_UINT8 minimum) {
  KL_UINT8 c = minimum;
  while ((KL_UINT64{1} << c) < count) ++c;
  return c;
}

}  // namespace jbig2_symbol_dict_detail

// The new symbols decoded so far (owned), and lists of all known symbols.
class CKL_JBig2SymbolDictProc::Symbols {
 public:
  Symbols(IKL_JBig2Allocator* allocator, KL_UINT32 count_in, CKL_JBig2Image* const* in)
      : allocator_(allocator), count_in_(count_in), in_(in) {}
  ~Symbols() {
    for (KL_UINT32 i = 0; i < decoded_; ++i) KL_JBig2Delete(new_[i]);
    allocator_->Free(new_);
  }
  Symbols(const Symbols&) = delete;
  Symbols& operator=(const Symbols&) = delete;

  [[nodiscard]] bool Init(KL_UINT32 count) {
    if (count == 0) return true;
    new_ = static_cast<CKL_JBig2Image**>(allocator_->Alloc(count * sizeof(CKL_JBig2Image*)));
    return new_ != nullptr;
  }
  KL_UINT32 decoded() const { return decoded_; }
  KL_UINT32 known() const { return count_in_ + decoded_; }
  // Input symbols first, then the new ones decoded so far.
  CKL_JBig2Image* Known(KL_UINT32 id) const {
    return id < count_in_ ? in_[id] : new_[id - count_in_];
  }
  void Append(KL_JBig2Ptr<CKL_JBig2Image> symbol) { new_[decoded_++] = symbol.release(); }
  CKL_JBig2Image* New(KL_UINT32 index) const { return new_[index]; }
  void ReplaceNew(KL_UINT32 index, KL_JBig2Ptr<CKL_JBig2Image> symbol) {
    KL_JBig2Delete(new_[index]);
    new_[index] = symbol.release();
  }
  KL_JBig2Ptr<CKL_JBig2Image> TakeNew(KL_UINT32 index) {
    KL_JBig2Ptr<CKL_JBig2Image> symbol(new_[index]);
    new_[index] = nullptr;
    return symbol;
  }
  // A fresh array of all known symbols, lent to a text region; empty
  // when there are none.
  [[nodiscard]] bool MakeKnownList(KL_JBig2Array<CKL_JBig2Image*>* list) const {
    *list = KL_JBig2AllocArray<CKL_JBig2Image*>(allocator_, known(), false);
    if (known() && !*list) return false;
    for (KL_UINT32 i = 0; i < known(); ++i) (*list)[i] = Known(i);
    return true;
  }

 private:
  IKL_JBig2Allocator* allocator_;
  KL_UINT32 count_in_;
  CKL_JBig2Image* const* in_;
  CKL_JBig2Image** new_ = nullptr;
  KL_UINT32 decoded_ = 0;
};

KL_JBig2Ptr<CKL_JBig2SymbolDict> CKL_JBig2SymbolDictProc::Export(const KL_BYTE* flags,
                                                                 Symbols* new_symbols) {
  auto dict = KL_JBig2MakePtr<CKL_JBig2SymbolDict>(allocator_);
  if (!dict || !dict->Reserve(static_cast<KL_INT32>(SDNUMEXSYMS))) return nullptr;
  const KL_UINT64 total = static_cast<KL_UINT64>(SDNUMINSYMS) + SDNUMNEWSYMS;
  KL_UINT32 exported = 0;
  for (KL_UINT64 i = 0; i < total && exported < SDNUMEXSYMS; ++i) {
    if (!flags[i]) continue;
    if (i < SDNUMINSYMS) {
      KL_JBig2Ptr<CKL_JBig2Image> copy;
      if (const CKL_JBig2Image* symbol = SDINSYMS[i]) {
        copy = KL_JBig2MakePtr<CKL_JBig2Image>(allocator_);
        if (!copy || !copy->Copy(*symbol)) return nullptr;
      }
      dict->Append(std::move(copy));
    } else {
      dict->Append(new_symbols->TakeNew(static_cast<KL_UINT32>(i - SDNUMINSYMS)));
    }
    ++exported;
  }
  return dict;
}

KL_JBig2Ptr<CKL_JBig2Image> CKL_JBig2SymbolDictProc::Refine(CKL_JBig2ArithDecoder* decoder,
                                                            CKL_JBig2ArithCtx* gr_contexts,
                                                            const CKL_JBig2Image* reference,
                                                            KL_INT64 width, KL_INT64 height,
                                                            KL_INT32 dx, KL_INT32 dy) const {
  CKL_JBig2RefinementProc refinement(allocator_);
  refinement.GRW = static_cast<KL_INT32>(width);
  refinement.GRH = static_cast<KL_INT32>(height);
  refinement.GRTEMPLATE = SDRTEMPLATE;
  refinement.GRREFERENCE = reference;
  refinement.GRREFERENCEDX = dx;
  refinement.GRREFERENCEDY = dy;
  refinement.TPGRON = 0;
  for (int i = 0; i < 4; ++i) refinement.GRAT[i] = SDRAT[i];
  return refinement.Decode(decoder, gr_contexts);
}

KL_JBig2Ptr<CKL_JBig2SymbolDict> CKL_JBig2SymbolDictProc::DecodeArith(
    CKL_JBig2ArithDecoder* decoder, CKL_JBig2ArithCtx* gb_contexts,
    CKL_JBig2ArithCtx* gr_contexts) {
  using namespace jbig2_symbol_dict_detail;
  enum { IADH, IADW, IAAI, IARDX, IARDY, IAEX, IADT, IAFS, IADS, IAIT, IARI, IARDW, IARDH, kCount };
  KL_JBig2Ptr<CKL_JBig2ArithIntDecoder> iax[kCount];
  for (auto& d : iax) {
    d = CKL_JBig2ArithIntDecoder::CreateNew(allocator_);
    if (!d) return nullptr;
  }
  const KL_UINT64 total = static_cast<KL_UINT64>(SDNUMINSYMS) + SDNUMNEWSYMS;
  auto IAID = CKL_JBig2ArithIaidDecoder::CreateNew(allocator_, CodeLength(total, 0));
  if (!IAID) return nullptr;
  const CKL_JBig2TextRegionDecoders aggregate_decoders = {
      iax[IADT].get(),  iax[IAFS].get(),  iax[IADS].get(),  iax[IAIT].get(),  iax[IARI].get(),
      iax[IARDW].get(), iax[IARDH].get(), iax[IARDX].get(), iax[IARDY].get(), IAID.get()};
  auto value = [&](int which, KL_INT32* v) { return iax[which]->Decode(decoder, v); };
  auto fail = [this](const char* text) -> KL_JBig2Ptr<CKL_JBig2SymbolDict> {
    allocator_->ReportError("%s", text);
    return nullptr;
  };

  Symbols symbols(allocator_, SDNUMINSYMS, SDINSYMS);
  if (!symbols.Init(SDNUMNEWSYMS)) return nullptr;
  const char* const kRanOut = "symbol dictionary decoding procedure (arith): data ran out.";
  KL_INT64 HCHEIGHT = 0;
  while (symbols.decoded() < SDNUMNEWSYMS) {
    // Height classes without symbols are legal, so only the data can end
    // this loop when the count is never reached.
    if (decoder->IsExhausted()) return fail(kRanOut);
    KL_INT32 HCDH;
    value(IADH, &HCDH);
    HCHEIGHT += HCDH;
    if (HCHEIGHT < 0 || HCHEIGHT > kMaxSide) {
      return fail("symbol dictionary decoding procedure (arith): invalid HCHEIGHT value.");
    }
    KL_INT64 SYMWIDTH = 0;
    for (;;) {
      if (decoder->IsExhausted()) return fail(kRanOut);
      KL_INT32 DW;
      if (value(IADW, &DW)) break;
      if (symbols.decoded() >= SDNUMNEWSYMS) {
        return fail("symbol dictionary decoding procedure (arith): NSYMSDECODED >= SDNUMNEWSYMS.");
      }
      SYMWIDTH += DW;
      if (SYMWIDTH < 0 || SYMWIDTH > kMaxSide) {
        return fail("symbol dictionary decoding procedure (arith): invalid SYMWIDTH value.");
      }
      KL_JBig2Ptr<CKL_JBig2Image> symbol;
      if (HCHEIGHT == 0 || SYMWIDTH == 0) {
        // A symbol without bitmap.
      } else if (!SDREFAGG) {
        CKL_JBig2GenericRegionProc generic(allocator_);
        generic.GBW = static_cast<KL_INT32>(SYMWIDTH);
        generic.GBH = static_cast<KL_INT32>(HCHEIGHT);
        generic.GBTEMPLATE = SDTEMPLATE;
        for (int i = 0; i < 8; ++i) generic.GBAT[i] = SDAT[i];
        symbol = generic.DecodeArith(decoder, gb_contexts);
        if (!symbol) return nullptr;
      } else {
        KL_INT32 REFAGGNINST;
        value(IAAI, &REFAGGNINST);
        if (REFAGGNINST == 1) {
          KL_UINT32 ID;
          KL_INT32 RDX, RDY;
          IAID->Decode(decoder, &ID);
          value(IARDX, &RDX);
          value(IARDY, &RDY);
          if (ID >= symbols.known()) {
            allocator_->ReportError(
                "symbol dictionary decoding procedure (arith): refinement references unknown "
                "symbol %d",
                static_cast<KL_INT32>(ID));
            return nullptr;
          }
          symbol = Refine(decoder, gr_contexts, symbols.Known(ID), SYMWIDTH, HCHEIGHT, RDX, RDY);
          if (!symbol) return nullptr;
        } else if (REFAGGNINST > 1) {
          KL_JBig2Array<CKL_JBig2Image*> known;
          if (!symbols.MakeKnownList(&known)) return nullptr;
          CKL_JBig2TextRegionProc text(allocator_);
          text.SBHUFF = 0;
          text.SBREFINE = 1;
          text.SBW = static_cast<KL_INT32>(SYMWIDTH);
          text.SBH = static_cast<KL_INT32>(HCHEIGHT);
          text.SBNUMINSTANCES = static_cast<KL_UINT32>(REFAGGNINST);
          text.SBSTRIPS = 1;
          text.SBNUMSYMS = symbols.known();
          text.SBSYMS = known.get();
          text.SBSYMCODELEN = CodeLength(total, 0);
          text.SBDEFPIXEL = 0;
          text.SBCOMBOP = KL_JBIG2_COMPOSE_OR;
          text.TRANSPOSED = 0;
          text.REFCORNER = CKL_JBig2TextRegionProc::kTopLeft;
          text.SBDSOFFSET = 0;
          text.SBRTEMPLATE = SDRTEMPLATE;
          for (int i = 0; i < 4; ++i) text.SBRAT[i] = SDRAT[i];
          symbol = text.DecodeArith(decoder, gr_contexts, &aggregate_decoders);
          if (!symbol) return nullptr;
        }
      }
      symbols.Append(std::move(symbol));
    }
  }

  KL_JBig2Array<KL_BYTE> flags = KL_JBig2AllocArray<KL_BYTE>(allocator_, total, true);
  if (total && !flags) return nullptr;
  // Runs must move forward: a decoder past the end of its data could
  // otherwise hand out zero-length runs for ever.
  KL_UINT64 EXINDEX = 0;
  KL_UINT64 runs = 0;
  for (bool CUREXFLAG = false; EXINDEX < total; CUREXFLAG = !CUREXFLAG) {
    KL_INT32 EXRUNLENGTH;
    value(IAEX, &EXRUNLENGTH);
    if (EXRUNLENGTH < 0 || EXINDEX + EXRUNLENGTH > total || ++runs > 2 * total + 2) {
      return fail("symbol dictionary decoding procedure (arith): Invalid EXRUNLENGTH value.");
    }
    if (CUREXFLAG) memset(flags.get() + EXINDEX, 1, static_cast<size_t>(EXRUNLENGTH));
    EXINDEX += static_cast<KL_UINT64>(EXRUNLENGTH);
  }
  return Export(flags.get(), &symbols);
}

KL_JBig2Ptr<CKL_JBig2SymbolDict> CKL_JBig2SymbolDictProc::DecodeHuffman(
    CKL_JBig2BitStream* stream, CKL_JBig2ArithCtx* gr_contexts) {
  using namespace jbig2_symbol_dict_detail;
  auto fail = [this](const char* text) -> KL_JBig2Ptr<CKL_JBig2SymbolDict> {
    if (text) allocator_->ReportError("%s", text);
    return nullptr;
  };
  const char* const kTooShort = "symbol dictionary decoding procedure (huffman): too short.";
  CKL_JBig2HuffmanDecoder huffman(allocator_, stream);
  auto value = [&](const CKL_JBig2HuffmanTable* table, KL_INT32* v) {
    return huffman.Decode(table, v) == 0;
  };
  const KL_UINT64 total = static_cast<KL_UINT64>(SDNUMINSYMS) + SDNUMNEWSYMS;

  Symbols symbols(allocator_, SDNUMINSYMS, SDINSYMS);
  if (!symbols.Init(SDNUMNEWSYMS)) return nullptr;
  KL_JBig2Array<KL_INT32> widths;
  if (!SDREFAGG && SDNUMNEWSYMS) {
    widths = KL_JBig2AllocArray<KL_INT32>(allocator_, SDNUMNEWSYMS, true);
    if (!widths) return nullptr;
  }
  KL_INT64 HCHEIGHT = 0;
  while (symbols.decoded() < SDNUMNEWSYMS) {
    KL_INT32 HCDH;
    if (!value(SDHUFFDH, &HCDH)) return fail(kTooShort);
    HCHEIGHT += HCDH;
    if (HCHEIGHT < 0 || HCHEIGHT > kMaxSide) {
      return fail("symbol dictionary decoding procedure (huffman): invalid HCHEIGHT value.");
    }
    KL_INT64 SYMWIDTH = 0;
    KL_INT64 TOTWIDTH = 0;
    const KL_UINT32 HCFIRSTSYM = symbols.decoded();
    for (;;) {
      KL_INT32 DW;
      const KL_INT32 result = huffman.Decode(SDHUFFDW, &DW);
      if (result < 0) return fail(kTooShort);
      if (result == 1) break;
      if (symbols.decoded() >= SDNUMNEWSYMS) {
        return fail(
            "symbol dictionary decoding procedure (huffman): NSYMSDECODED >= SDNUMNEWSYMS.");
      }
      SYMWIDTH += DW;
      if (SYMWIDTH < 0 || SYMWIDTH > kMaxSide) {
        return fail("symbol dictionary decoding procedure (huffman): invalid SYMWIDTH value.");
      }
      TOTWIDTH += SYMWIDTH;
      KL_JBig2Ptr<CKL_JBig2Image> symbol;
      if (HCHEIGHT == 0 || SYMWIDTH == 0) {
        // A symbol without bitmap.
      } else if (!SDREFAGG) {
        widths[symbols.decoded()] = static_cast<KL_INT32>(SYMWIDTH);
      } else {
        KL_INT32 REFAGGNINST;
        if (!value(SDHUFFAGGINST, &REFAGGNINST)) return fail(kTooShort);
        if (REFAGGNINST == 1) {
          KL_UINT32 ID;
          KL_INT32 RDX, RDY, BMSIZE;
          auto B15 = CKL_JBig2HuffmanTable::CreateStandard(allocator_, 15);
          auto B1 = CKL_JBig2HuffmanTable::CreateStandard(allocator_, 1);
          if (!B15 || !B1) return nullptr;
          if (!stream->ReadNBits(CodeLength(total, 1), &ID) || !value(B15.get(), &RDX) ||
              !value(B15.get(), &RDY) || !value(B1.get(), &BMSIZE)) {
            return fail(kTooShort);
          }
          if (ID >= symbols.known()) return nullptr;
          stream->AlignByte();
          const KL_UINT32 start = stream->GetPosition();
          CKL_JBig2ArithDecoder decoder(allocator_);
          decoder.Start(stream);
          symbol = Refine(&decoder, gr_contexts, symbols.Known(ID), SYMWIDTH, HCHEIGHT, RDX, RDY);
          if (!symbol) return nullptr;
          stream->AlignByte();
          const KL_INT64 used = static_cast<KL_INT64>(stream->GetPosition()) - start + 2;
          stream->SkipBytes(2);
          if (BMSIZE != used) {
            return fail(
                "symbol dictionary decoding procedure (huffman):bytes processed by generic "
                "refinement region decoding procedure doesn't equal SBHUFFRSIZE.");
          }
        } else if (REFAGGNINST > 1) {
          KL_JBig2Array<CKL_JBig2Image*> known;
          if (!symbols.MakeKnownList(&known)) return nullptr;
          const KL_UINT8 code_len = CodeLength(symbols.known(), 1);
          KL_JBig2Array<KL_JBig2SymbolCode> codes =
              KL_JBig2AllocArray<KL_JBig2SymbolCode>(allocator_, symbols.known(), false);
          if (symbols.known() && !codes) return nullptr;
          for (KL_UINT32 i = 0; i < symbols.known(); ++i) {
            codes[i] = {code_len, static_cast<KL_INT32>(i)};
          }
          KL_JBig2Ptr<CKL_JBig2HuffmanTable> tables[5];
          const int kStandard[5] = {6, 8, 11, 15, 1};
          for (int i = 0; i < 5; ++i) {
            tables[i] = CKL_JBig2HuffmanTable::CreateStandard(allocator_, kStandard[i]);
            if (!tables[i]) return nullptr;
          }
          CKL_JBig2TextRegionProc text(allocator_);
          text.SBHUFF = 1;
          text.SBREFINE = 1;
          text.SBW = static_cast<KL_INT32>(SYMWIDTH);
          text.SBH = static_cast<KL_INT32>(HCHEIGHT);
          text.SBNUMINSTANCES = static_cast<KL_UINT32>(REFAGGNINST);
          text.SBSTRIPS = 1;
          text.SBNUMSYMS = symbols.known();
          text.SBSYMCODES = codes.get();
          text.SBSYMCODELEN = code_len;
          text.SBSYMS = known.get();
          text.SBDEFPIXEL = 0;
          text.SBCOMBOP = KL_JBIG2_COMPOSE_OR;
          text.TRANSPOSED = 0;
          text.REFCORNER = CKL_JBig2TextRegionProc::kTopLeft;
          text.SBDSOFFSET = 0;
          text.SBHUFFFS = tables[0].get();
          text.SBHUFFDS = tables[1].get();
          text.SBHUFFDT = tables[2].get();
          text.SBHUFFRDW = tables[3].get();
          text.SBHUFFRDH = tables[3].get();
          text.SBHUFFRDX = tables[3].get();
          text.SBHUFFRDY = tables[3].get();
          text.SBHUFFRSIZE = tables[4].get();
          text.SBRTEMPLATE = SDRTEMPLATE;
          for (int i = 0; i < 4; ++i) text.SBRAT[i] = SDRAT[i];
          symbol = text.DecodeHuffman(stream, gr_contexts);
          if (!symbol) return nullptr;
        }
      }
      symbols.Append(std::move(symbol));
    }
    if (SDREFAGG) continue;

    // The height class as one collective bitmap, cut into its symbols.
    KL_INT32 BMSIZE;
    if (!value(SDHUFFBMSIZE, &BMSIZE)) return fail(kTooShort);
    stream->AlignByte();
    KL_JBig2Ptr<CKL_JBig2Image> collective;
    if (TOTWIDTH <= INT32_MAX) {
      if (BMSIZE == 0) {
        const KL_UINT64 row_bytes = static_cast<KL_UINT64>(TOTWIDTH + 7) >> 3;
        const KL_UINT64 need = row_bytes * static_cast<KL_UINT64>(HCHEIGHT);
        if (stream->GetBytesLeft() < need) return fail(kTooShort);
        collective = CKL_JBig2Image::CreateNew(allocator_, static_cast<KL_INT32>(TOTWIDTH),
                                               static_cast<KL_INT32>(HCHEIGHT));
        if (!collective) return nullptr;
        if (KL_BYTE* data = collective->GetData()) {
          collective->Fill(0);
          for (KL_INT64 y = 0; y < HCHEIGHT; ++y) {
            memcpy(data + y * collective->GetStride(),
                   stream->GetData() + stream->GetPosition() + y * row_bytes, row_bytes);
          }
        }
        stream->SkipBytes(need);
      } else {
        CKL_JBig2GenericRegionProc generic(allocator_);
        generic.MMR = 1;
        generic.GBW = static_cast<KL_INT32>(TOTWIDTH);
        generic.GBH = static_cast<KL_INT32>(HCHEIGHT);
        collective = generic.DecodeMMR(stream);
        stream->AlignByte();
      }
    }
    if (!collective || !collective->GetData()) {
      if (TOTWIDTH != 0 && HCHEIGHT != 0) return nullptr;
      continue;
    }
    KL_INT32 x = 0;
    for (KL_UINT32 i = HCFIRSTSYM; i < symbols.decoded(); ++i) {
      if (widths[i] == 0) continue;
      auto symbol = collective->SubImage(x, 0, widths[i], static_cast<KL_INT32>(HCHEIGHT));
      if (!symbol) return nullptr;
      symbols.ReplaceNew(i, std::move(symbol));
      x += widths[i];
    }
  }

  auto B1 = CKL_JBig2HuffmanTable::CreateStandard(allocator_, 1);
  if (!B1) return nullptr;
  KL_JBig2Array<KL_BYTE> flags = KL_JBig2AllocArray<KL_BYTE>(allocator_, total, true);
  if (total && !flags) return nullptr;
  KL_UINT64 EXINDEX = 0;
  for (bool CUREXFLAG = false; EXINDEX < total; CUREXFLAG = !CUREXFLAG) {
    KL_INT32 EXRUNLENGTH;
    if (!value(B1.get(), &EXRUNLENGTH)) return fail(kTooShort);
    if (EXRUNLENGTH < 0 || EXINDEX + EXRUNLENGTH > total) return nullptr;
    if (CUREXFLAG) memset(flags.get() + EXINDEX, 1, static_cast<size_t>(EXRUNLENGTH));
    EXINDEX += static_cast<KL_UINT64>(EXRUNLENGTH);
  }
  return Export(flags.get(), &symbols);
}
