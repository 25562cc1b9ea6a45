// The handlers of symbol dictionary, text region and tables segments.
#include <algorithm>
#include <cstring>

#include "pdf/codecs/ckl_jbig2context.h"
#include "pdf/codecs/ckl_jbig2genericregionproc.h"
#include "pdf/codecs/ckl_jbig2huffmantable.h"
#include "pdf/codecs/ckl_jbig2refinementproc.h"
#include "pdf/codecs/ckl_jbig2symboldict.h"
#include "pdf/codecs/ckl_jbig2symboldictproc.h"
#include "pdf/codecs/ckl_jbig2textregionproc.h"

namespace jbig2_symbols_detail {

constexpr KL_UINT8 kSymbolDictionary = 0;
constexpr KL_UINT8 kTables = 53;
constexpr KL_UINT32 kMaxSymbols = 65535;

// The Huffman tables of one segment: each standard table is made once and
// shared by the fields that select it; user tables are the results of the
// tables segments the segment refers to, taken in turn.
class TableChooser {
 public:
  TableChooser(IKL_JBig2Allocator* allocator, const CKL_JBig2Context* context,
               const CKL_JBig2Segment* segment)
      : allocator_(allocator), context_(context), segment_(segment) {}

  // Null when memory runs out.
  const CKL_JBig2HuffmanTable* Standard(int n) {
    if (!standard_[n]) standard_[n] = CKL_JBig2HuffmanTable::CreateStandard(allocator_, n);
    return standard_[n].get();
  }
  // Null when the segment refers to no further tables segment with a table.
  const CKL_JBig2HuffmanTable* User() {
    const CKL_JBig2Segment* tables =
        context_->FindReferredSegmentByType(segment_, kTables, next_++);
    return tables ? tables->GetHuffmanTable() : nullptr;
  }

 private:
  IKL_JBig2Allocator* allocator_;
  const CKL_JBig2Context* context_;
  const CKL_JBig2Segment* segment_;
  KL_INT32 next_ = 0;
  KL_JBig2Ptr<CKL_JBig2HuffmanTable> standard_[16];
};

// T.88 B.3 over a list of lengths: codes of one length in list order.
void AssignCanonicalCodes(const KL_INT32* lengths, KL_UINT32 count, KL_INT32* codes) {
  constexpr int kMaxLength = 32;
  KL_UINT32 length_count[kMaxLength + 1] = {};
  int max_length = 0;
  for (KL_UINT32 i = 0; i < count; ++i) {
    ++length_count[lengths[i]];
    max_length = std::max(max_length, lengths[i]);
  }
  length_count[0] = 0;
  KL_UINT32 first_code = 0;
  for (int length = 1; length <= max_length; ++length) {
    first_code = (first_code + length_count[length - 1]) << 1;
    KL_UINT32 code = first_code;
    for (KL_UINT32 i = 0; i < count; ++i) {
      if (lengths[i] == length) codes[i] = static_cast<KL_INT32>(code++);
    }
  }
}

// The symbol ID Huffman table of a text region (T.88 7.4.3.1.7). False when
// the data ends first or a run has nothing to repeat; a run reaching past
// the last symbol is cut there.
bool DecodeSymbolIdTable(CKL_JBig2BitStream* stream, KL_UINT32 symbol_count,
                         KL_JBig2SymbolCode* codes, IKL_JBig2Allocator* allocator) {
  constexpr int kRunCodes = 35;
  KL_INT32 run_lengths[kRunCodes];
  KL_INT32 run_codes[kRunCodes] = {};
  for (KL_INT32& length : run_lengths) length = static_cast<KL_INT32>(stream->ReadUpToNBits(4));
  AssignCanonicalCodes(run_lengths, kRunCodes, run_codes);

  KL_JBig2Array<KL_INT32> lengths = KL_JBig2AllocArray<KL_INT32>(allocator, symbol_count, true);
  KL_JBig2Array<KL_INT32> values = KL_JBig2AllocArray<KL_INT32>(allocator, symbol_count, true);
  if (symbol_count && (!lengths || !values)) return false;
  for (KL_UINT32 i = 0; i < symbol_count;) {
    // Run codes are at most 15 bits long.
    KL_UINT32 code = 0;
    int run = -1;
    for (KL_INT32 length = 1; run < 0; ++length) {
      KL_UINT32 bit;
      if (length > 15 || !stream->Read1Bit(&bit)) return false;
      code = (code << 1) | bit;
      for (int r = 0; r < kRunCodes; ++r) {
        if (run_lengths[r] == length && static_cast<KL_UINT32>(run_codes[r]) == code) {
          run = r;
          break;
        }
      }
    }
    if (run < 32) {
      lengths[i++] = run;
      continue;
    }
    KL_INT32 value = 0;
    KL_UINT32 repeat;
    if (run == 32) {
      if (i == 0) return false;
      value = lengths[i - 1];
      repeat = 3 + stream->ReadUpToNBits(2);
    } else if (run == 33) {
      repeat = 3 + stream->ReadUpToNBits(3);
    } else {
      repeat = 11 + stream->ReadUpToNBits(7);
    }
    for (; repeat > 0 && i < symbol_count; --repeat) lengths[i++] = value;
  }
  AssignCanonicalCodes(lengths.get(), symbol_count, values.get());
  for (KL_UINT32 i = 0; i < symbol_count; ++i) codes[i] = {lengths[i], values[i]};
  return true;
}

// The least n with 2^n >= count.
inline KL_UINT8 SymbolCodeLength(KL_UINT32 count) {
  KL_UINT8 n = 0;
  while ((KL_UINT64{1} << n) < count) ++n;
  return n;
}

}  // namespace jbig2_symbols_detail

bool CKL_JBig2Context::CollectSymbols(const CKL_JBig2Segment* segment,
                                      KL_JBig2Array<CKL_JBig2Image*>* symbols, KL_UINT32* count,
                                      const CKL_JBig2SymbolDict** last_dict, bool* missing) const {
  using jbig2_symbols_detail::kSymbolDictionary;
  *count = 0;
  *missing = false;
  if (last_dict) *last_dict = nullptr;
  KL_UINT64 total = 0;
  for (KL_INT32 i = 0; i < segment->referred_count; ++i) {
    const CKL_JBig2Segment* referred = FindSegmentByNumber(segment->referred_numbers[i]);
    if (!referred) {
      *missing = true;
      return false;
    }
    if (referred->GetType() != kSymbolDictionary) continue;
    if (const CKL_JBig2SymbolDict* dict = referred->GetSymbolDict()) {
      total += static_cast<KL_UINT64>(dict->GetCount());
      if (last_dict) *last_dict = dict;
    }
  }
  *symbols = KL_JBig2AllocArray<CKL_JBig2Image*>(allocator_, total, false);
  if (total && !*symbols) return false;
  for (KL_INT32 i = 0; i < segment->referred_count; ++i) {
    const CKL_JBig2Segment* referred = FindSegmentByNumber(segment->referred_numbers[i]);
    if (referred->GetType() != kSymbolDictionary) continue;
    if (const CKL_JBig2SymbolDict* dict = referred->GetSymbolDict()) {
      for (KL_INT32 j = 0; j < dict->GetCount(); ++j) (*symbols)[(*count)++] = dict->GetSymbol(j);
    }
  }
  return true;
}

KL_INT32 CKL_JBig2Context::ParseSymbolDict(CKL_JBig2Segment* segment) {
  using namespace jbig2_symbols_detail;
  auto fail = [this](const char* text, KL_INT32 code) {
    allocator_->ReportError("%s", text);
    return code;
  };
  KL_UINT16 flags;
  if (!stream_->Read2Bytes(&flags)) {
    return fail("symbol dictionary segment : data header too short.", KL_JBIG2_TOO_SHORT);
  }
  CKL_JBig2SymbolDictProc proc(allocator_);
  proc.SDHUFF = flags & 1;
  proc.SDREFAGG = (flags >> 1) & 1;
  const int SDHUFFDH = (flags >> 2) & 3;
  const int SDHUFFDW = (flags >> 4) & 3;
  const int SDHUFFBMSIZE = (flags >> 6) & 1;
  const int SDHUFFAGGINST = (flags >> 7) & 1;
  const bool context_used = (flags >> 8) & 1;
  const bool context_retained = (flags >> 9) & 1;
  proc.SDTEMPLATE = static_cast<KL_UINT8>((flags >> 10) & 3);
  proc.SDRTEMPLATE = (flags >> 12) & 3;
  bool header_ok = true;
  auto read_signed = [&](KL_INT8* out, int n) {
    for (int i = 0; i < n && header_ok; ++i) {
      KL_UINT8 value;
      header_ok = stream_->Read1Byte(&value);
      out[i] = static_cast<KL_INT8>(value);
    }
  };
  if (!proc.SDHUFF) read_signed(proc.SDAT, proc.SDTEMPLATE == 0 ? 8 : 2);
  if (proc.SDREFAGG && proc.SDRTEMPLATE == 0) read_signed(proc.SDRAT, 4);
  if (!header_ok || !stream_->Read4Bytes(&proc.SDNUMEXSYMS) ||
      !stream_->Read4Bytes(&proc.SDNUMNEWSYMS)) {
    return fail("symbol dictionary segment : data header too short.", KL_JBIG2_TOO_SHORT);
  }
  if (proc.SDNUMEXSYMS > kMaxSymbols || proc.SDNUMNEWSYMS > kMaxSymbols) {
    return fail("symbol dictionary segment : too many export/new symbols.",
                KL_JBIG2_LIMIT_EXCEEDED);
  }

  KL_JBig2Array<CKL_JBig2Image*> input;
  const CKL_JBig2SymbolDict* last_dict = nullptr;
  bool missing = false;
  if (!CollectSymbols(segment, &input, &proc.SDNUMINSYMS, &last_dict, &missing)) {
    if (missing) {
      return fail("symbol dictionary segment : can't find refered to segments", KL_JBIG2_ERROR);
    }
    return KL_JBIG2_ERROR;
  }
  proc.SDINSYMS = input.get();

  TableChooser tables(allocator_, this, segment);
  if (proc.SDHUFF) {
    if (SDHUFFDH == 2 || SDHUFFDW == 2) {
      return fail("symbol dictionary segment : SDHUFFDH=2 or SDHUFFDW=2 is not permitted.",
                  KL_JBIG2_ERROR);
    }
    // Standard tables by selection; the user table is selection 3, or 1
    // for the fields with a single standard table.
    struct Field {
      const CKL_JBig2HuffmanTable** table;
      int selection;
      int standard[2];
      bool one_standard;
      const char* missing_text;
    };
    const Field fields[] = {
        {&proc.SDHUFFDH,
         SDHUFFDH,
         {4, 5},
         false,
         "symbol dictionary segment : SDHUFFDH can't find user supplied table."},
        {&proc.SDHUFFDW,
         SDHUFFDW,
         {2, 3},
         false,
         "symbol dictionary segment : SDHUFFDW can't find user supplied table."},
        {&proc.SDHUFFBMSIZE,
         SDHUFFBMSIZE,
         {1, 0},
         true,
         "symbol dictionary segment : SDHUFFBMSIZE can't find user supplied table."},
        {&proc.SDHUFFAGGINST,
         proc.SDREFAGG ? SDHUFFAGGINST : -1,
         {1, 0},
         true,
         "symbol dictionary segment : SDHUFFAGGINST can't find user supplied table."},
    };
    for (const Field& field : fields) {
      if (field.selection < 0) continue;
      const bool user = field.one_standard ? field.selection == 1 : field.selection == 3;
      if (user) {
        *field.table = tables.User();
        if (!*field.table) return fail(field.missing_text, KL_JBIG2_ERROR);
      } else {
        *field.table = tables.Standard(field.standard[field.selection]);
        if (!*field.table) return KL_JBIG2_ERROR;
      }
    }
  }

  // Coding contexts, continued from the last referred-to dictionary when it
  // kept its own and this one asks for them.
  const bool reuse = context_used && last_dict && last_dict->AreContextsRetained();
  auto make_contexts = [&](size_t count, const CKL_JBig2ArithCtx* retained, size_t retained_count) {
    KL_JBig2Array<CKL_JBig2ArithCtx> contexts =
        KL_JBig2AllocArray<CKL_JBig2ArithCtx>(allocator_, count, true);
    if (contexts && reuse && retained) {
      memcpy(contexts.get(), retained, std::min(count, retained_count) * sizeof(CKL_JBig2ArithCtx));
    }
    return contexts;
  };
  const size_t gb_count = CKL_JBig2GenericRegionProc::GetContextCount(proc.SDTEMPLATE);
  const size_t gr_count = proc.SDRTEMPLATE == 0 ? 8192 : 1024;
  KL_JBig2Array<CKL_JBig2ArithCtx> gb_contexts;
  KL_JBig2Array<CKL_JBig2ArithCtx> gr_contexts;
  if (!proc.SDHUFF) {
    gb_contexts = make_contexts(gb_count, last_dict ? last_dict->GetGenericContexts() : nullptr,
                                last_dict ? last_dict->GetGenericContextCount() : 0);
    if (!gb_contexts) return KL_JBIG2_ERROR;
  }
  if (proc.SDREFAGG) {
    gr_contexts = make_contexts(gr_count, last_dict ? last_dict->GetRefinementContexts() : nullptr,
                                last_dict ? last_dict->GetRefinementContextCount() : 0);
    if (!gr_contexts) return KL_JBIG2_ERROR;
  }

  KL_JBig2Ptr<CKL_JBig2SymbolDict> dict;
  if (proc.SDHUFF) {
    dict = proc.DecodeHuffman(stream_.get(), gr_contexts.get());
    stream_->AlignByte();
  } else {
    dict = DecodeArithCoded([&](CKL_JBig2ArithDecoder* decoder) {
      return proc.DecodeArith(decoder, gb_contexts.get(), gr_contexts.get());
    });
  }
  if (!dict) return KL_JBIG2_ERROR;
  if (context_retained) {
    dict->RetainContexts(std::move(gb_contexts), gb_count, std::move(gr_contexts), gr_count);
  }
  segment->SetResult(std::move(dict));
  return KL_JBIG2_SUCCESS;
}

KL_INT32 CKL_JBig2Context::ParseTextRegion(CKL_JBig2Segment* segment) {
  using namespace jbig2_symbols_detail;
  auto fail = [this](const char* text, KL_INT32 code) {
    allocator_->ReportError("%s", text);
    return code;
  };
  const char* const kTooShort = "text region segment : data header too short.";
  RegionInfo info;
  KL_UINT16 flags;
  if (!ReadRegionInfo(&info) || !stream_->Read2Bytes(&flags)) {
    return fail(kTooShort, KL_JBIG2_TOO_SHORT);
  }
  CKL_JBig2TextRegionProc proc(allocator_);
  proc.SBW = info.width;
  proc.SBH = info.height;
  proc.SBHUFF = flags & 1;
  proc.SBREFINE = (flags >> 1) & 1;
  proc.SBSTRIPS = 1u << ((flags >> 2) & 3);
  proc.REFCORNER = (flags >> 4) & 3;
  proc.TRANSPOSED = (flags >> 6) & 1;
  proc.SBCOMBOP = static_cast<KL_JBig2ComposeOp>((flags >> 7) & 3);
  proc.SBDEFPIXEL = static_cast<KL_UINT8>((flags >> 9) & 1);
  const int offset = (flags >> 10) & 0x1F;
  proc.SBDSOFFSET = static_cast<KL_INT8>(offset >= 16 ? offset - 32 : offset);
  proc.SBRTEMPLATE = (flags >> 15) & 1;
  KL_UINT16 huffman_flags = 0;
  if (proc.SBHUFF && !stream_->Read2Bytes(&huffman_flags)) {
    return fail(kTooShort, KL_JBIG2_TOO_SHORT);
  }
  if (proc.SBREFINE && proc.SBRTEMPLATE == 0) {
    for (KL_INT8& at : proc.SBRAT) {
      KL_UINT8 value;
      if (!stream_->Read1Byte(&value)) return fail(kTooShort, KL_JBIG2_TOO_SHORT);
      at = static_cast<KL_INT8>(value);
    }
  }
  if (!stream_->Read4Bytes(&proc.SBNUMINSTANCES)) return fail(kTooShort, KL_JBIG2_TOO_SHORT);

  KL_JBig2Array<CKL_JBig2Image*> symbols;
  bool missing = false;
  if (!CollectSymbols(segment, &symbols, &proc.SBNUMSYMS, nullptr, &missing)) {
    if (missing)
      return fail("text region segment : can't find refered to segments", KL_JBIG2_ERROR);
    return KL_JBIG2_ERROR;
  }
  proc.SBSYMS = symbols.get();

  KL_JBig2Array<KL_JBig2SymbolCode> codes;
  TableChooser tables(allocator_, this, segment);
  if (proc.SBHUFF) {
    codes = KL_JBig2AllocArray<KL_JBig2SymbolCode>(allocator_, proc.SBNUMSYMS, false);
    if (proc.SBNUMSYMS && !codes) return KL_JBIG2_ERROR;
    if (!DecodeSymbolIdTable(stream_.get(), proc.SBNUMSYMS, codes.get(), allocator_)) {
      return fail("text region segment: symbol ID huffman table decode failure!", KL_JBIG2_ERROR);
    }
    proc.SBSYMCODES = codes.get();
    stream_->AlignByte();

    const int FS = huffman_flags & 3;
    const int DS = (huffman_flags >> 2) & 3;
    const int DT = (huffman_flags >> 4) & 3;
    const int RDW = (huffman_flags >> 6) & 3;
    const int RDH = (huffman_flags >> 8) & 3;
    const int RDX = (huffman_flags >> 10) & 3;
    const int RDY = (huffman_flags >> 12) & 3;
    const int RSIZE = (huffman_flags >> 14) & 1;
    if (FS == 2 || RDW == 2 || RDH == 2 || RDX == 2 || RDY == 2) {
      return fail(
          "text region segment : SBHUFFFS=2 or SBHUFFRDW=2 or SBHUFFRDH=2 or SBHUFFRDX=2 or "
          "SBHUFFRDY=2 is not permitted",
          KL_JBIG2_ERROR);
    }
    // Standard tables by selection 0, 1, 2; selection 3 (1 for RSIZE) is
    // the next user table.
    struct Field {
      const CKL_JBig2HuffmanTable** table;
      int selection;
      int standard[3];
      int user_selection;
      const char* missing_text;
    };
    const Field fields[] = {
        {&proc.SBHUFFFS,
         FS,
         {6, 7, 0},
         3,
         "text region segment : SBHUFFFS can't find user supplied table"},
        {&proc.SBHUFFDS,
         DS,
         {8, 9, 10},
         3,
         "text region segment : SBHUFFDS can't find user supplied table"},
        {&proc.SBHUFFDT,
         DT,
         {11, 12, 13},
         3,
         "text region segment : SBHUFFDT can't find user supplied table"},
        {&proc.SBHUFFRDW,
         RDW,
         {14, 15, 0},
         3,
         "text region segment : SBHUFFRDW can't find user supplied table"},
        {&proc.SBHUFFRDH,
         RDH,
         {14, 15, 0},
         3,
         "text region segment : SBHUFFRDH can't find user supplied table"},
        {&proc.SBHUFFRDX,
         RDX,
         {14, 15, 0},
         3,
         "text region segment : SBHUFFRDX can't find user supplied table"},
        {&proc.SBHUFFRDY,
         RDY,
         {14, 15, 0},
         3,
         "text region segment : SBHUFFRDY can't find user supplied table"},
        {&proc.SBHUFFRSIZE,
         RSIZE,
         {1, 0, 0},
         1,
         "text region segment : SBHUFFRSIZE can't find user supplied table"},
    };
    for (const Field& field : fields) {
      if (field.selection == field.user_selection) {
        *field.table = tables.User();
        if (!*field.table) return fail(field.missing_text, KL_JBIG2_ERROR);
      } else {
        *field.table = tables.Standard(field.standard[field.selection]);
        if (!*field.table) return KL_JBIG2_ERROR;
      }
    }
  } else {
    proc.SBSYMCODELEN = SymbolCodeLength(proc.SBNUMSYMS);
  }

  KL_JBig2Array<CKL_JBig2ArithCtx> gr_contexts;
  if (proc.SBREFINE) {
    gr_contexts = KL_JBig2AllocArray<CKL_JBig2ArithCtx>(
        allocator_, CKL_JBig2RefinementProc::GetContextCount(proc.SBRTEMPLATE), true);
    if (!gr_contexts) return KL_JBIG2_ERROR;
  }
  KL_JBig2Ptr<CKL_JBig2Image> region;
  if (proc.SBHUFF) {
    region = proc.DecodeHuffman(stream_.get(), gr_contexts.get());
    stream_->AlignByte();
  } else {
    region = DecodeArithCoded([&](CKL_JBig2ArithDecoder* decoder) {
      return proc.DecodeArith(decoder, gr_contexts.get(), nullptr);
    });
  }
  if (!region) return KL_JBIG2_ERROR;
  return FinishRegion(segment, info, std::move(region));
}

KL_INT32 CKL_JBig2Context::ParseTable(CKL_JBig2Segment* segment) {
  auto table = KL_JBig2MakePtr<CKL_JBig2HuffmanTable>(allocator_);
  if (!table || !table->ParseFromStream(stream_.get())) return KL_JBIG2_ERROR;
  stream_->AlignByte();
  segment->SetResult(std::move(table));
  return KL_JBIG2_SUCCESS;
}
