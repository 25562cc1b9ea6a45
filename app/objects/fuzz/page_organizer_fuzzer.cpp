// libFuzzer target over the page organizer: the input is a PDF file, opened
// from memory; every page is exported into a new document, then the first
// and last pages of the input are swapped and its middle page deleted.
// Seeds: app/objects/tests/data/organizer (the suite replays its PDFs, and
// a 100,000-link reference chain, through Reader_PageOrganizerFuzzOne).
#include <cstddef>
#include <cstdint>
#include <limits>

#include "app/objects/document/creader_pageorganizer.h"
#include "base/fuzz/fuzz_entry.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_parser.h"

namespace organizer_fuzzer_detail {

// Bounds the work one input may cause.
constexpr KL_INT32 kMaxPages = 512;

}  // namespace organizer_fuzzer_detail

// One input; the seed-corpus test calls it directly.
int Reader_PageOrganizerFuzzOne(const uint8_t* data, size_t size) {
  using namespace organizer_fuzzer_detail;
  // The parser's memory entry point takes a 32-bit length.
  if (size > std::numeric_limits<KL_UINT32>::max()) return 0;
  CPDF_Parser parser;
  if (parser.OpenMemory(data, static_cast<KL_UINT32>(size), false) != CPDF_Parser::kSuccess)
    return 0;
  CPDF_Document* document = parser.GetDocument();
  const KL_INT32 pages = document->PageCount() < kMaxPages ? document->PageCount() : kMaxPages;
  std::unique_ptr<CPDF_Document> target = CPDF_Document::ConstructNew();
  if (!target || !target->InitEmpty()) return 0;
  {
    CReader_PageOrganizer organizer(document, nullptr);
    if (organizer.Init(target.get(), 1)) {
      for (KL_INT32 i = 0; i < pages; ++i) (void)organizer.ExportPage(i);
    }
  }
  CReader_PageOrganizer organizer(document, nullptr);
  if (pages > 0) {
    (void)organizer.SwapPages(0, pages - 1);
    (void)organizer.DeletePage(pages / 2);
  }
  return 0;
}

// The test suite, which has its own entry point, replays the seeds through
// Reader_PageOrganizerFuzzOne instead.
KL_FUZZ_TEST_ONE_INPUT(Reader_PageOrganizerFuzzOne)
