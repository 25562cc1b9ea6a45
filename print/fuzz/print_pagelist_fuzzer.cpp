// libFuzzer target over the print dialog's page range texts. The first
// three bytes pick the page count: a third byte of 1 asks for a long
// document (the first two bytes and 65,536, up to 100,000 pages, the
// dialog's upper end), anything else for at most 200 pages, since a run
// holds an entry for each page printed (allocated, and under the
// sanitizers given its stack): long documents make it hundreds of times
// slower, and 1,000 pages held it under 50 runs a second. The rest, cut at zero
// bytes, are the page list, the from text and the to text (each at most 64
// characters, so one input cannot ask for millions of entries). Every text
// goes through the syntax check, the split, the normalising and the build;
// every entry must name a page of the document. One options record serves
// every input of a run: each build clears its entries first, and a long
// document's 100,000 entries then reuse the memory the last input grew
// instead of faulting in and clearing megabytes afresh. The seed corpus is
// print/tests/data/pagelist_seeds; the printing suite replays it through
// Print_PageListFuzzOne.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/fuzz/fuzz_flags.h"
#include "base/fuzz/no_coverage.h"
#include "print/dialog/reader_printchoices.h"
#include "print/dialog/reader_printpagelist.h"
#include "print/job/creader_printoptions.h"

namespace print_pagelist_fuzzer {

// The target's own check, kept out of coverage (its one branch tells the
// fuzzer nothing, and its compare of every entry was a tenth of a run);
// one unsigned test an entry: a negative index reads as past the end.
KL_NO_FUZZ_COVERAGE void CheckEntries(const CReader_PrintOptions& options, int32_t page_count) {
  const auto pages = static_cast<uint32_t>(page_count);
  for (const auto& entry : options.pageEntries) {
    if (static_cast<uint32_t>(entry.pageIndex) >= pages) std::abort();
  }
}

}  // namespace print_pagelist_fuzzer

int Print_PageListFuzzOne(const uint8_t* data, size_t size) {
  using print_pagelist_fuzzer::CheckEntries;
  if (size < 3) return 0;
  const uint32_t low = data[0] | (uint32_t(data[1]) << 8);
  const int32_t page_count =
      data[2] == 1 ? static_cast<int32_t>((low + 65536) % 100001) : static_cast<int32_t>(low % 201);
  std::vector<std::u16string> texts(3);
  size_t field = 0;
  for (size_t i = 3; i < size && field < texts.size(); ++i) {
    if (data[i] == 0) {
      ++field;
      continue;
    }
    if (texts[field].size() < 64) texts[field] += static_cast<char16_t>(data[i]);
  }
  static CReader_PrintOptions& options = *new CReader_PrintOptions;
  for (int32_t kind = print_range::kAll; kind <= print_range::kPageList; ++kind) {
    Print_CheckRangeSyntax(texts[0], kind, page_count);
    Print_CheckRangeSyntax(texts[1], kind, page_count);
  }
  std::vector<std::u16string> pieces = Print_SplitPageList(texts[0], page_count);
  Print_BuildEntriesFromPieces(options, pieces, page_count);
  CheckEntries(options, page_count);
  // Built again only if normalising changed the pieces: the same pieces
  // build the same entries, at a cost of one entry per page listed.
  const std::vector<std::u16string> split = pieces;
  Print_NormalisePieces(pieces, page_count);
  if (pieces != split) {
    Print_BuildEntriesFromPieces(options, pieces, page_count);
    CheckEntries(options, page_count);
  }
  Print_BuildEntriesFromTo(options, Print_FromIndex(texts[1], page_count),
                           Print_ToIndex(texts[2], page_count), page_count);
  CheckEntries(options, page_count);
  Print_PageListText(options, true, page_count);
  Print_CheckRangeOnOK(print_range::kPageList, page_count, texts[0], texts[1], texts[2], 1.0,
                       texts[2]);
  Print_CheckRangeOnOK(print_range::kFromTo, page_count, texts[0], texts[1], texts[2], 1.0,
                       texts[1]);
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  kl_fuzz::AddDefaultFlags(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return Print_PageListFuzzOne(data, size);
}
#endif
