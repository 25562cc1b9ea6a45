// libFuzzer target over page text extraction with layout. The first two
// bytes choose the call; a shorter input reads zeros for them.
//   byte 0: the flags (1 turn, 2 widen, 4 numeric columns, 8, 16 every
//           object; the low five bits)
//   byte 1: the grid width, a signed byte times 4
// When the rest starts with "%PDF" it is a whole file and every page (at
// most 64) is extracted. Otherwise it is the content of one 612 x 792 page
// whose resources hold F1 (Helvetica), F2 (a CID font whose codes 1 to 26
// alone have text, "A" to "Z") and the form X1; the content after the first
// "\n%%FORM\n" is X1's own, with the same resources, so forms can nest.
// The seed corpus is pdf/page/tests/data/layout_text_seeds; the page test
// suite replays it through PDF_LayoutTextFuzzOne.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/ckl_widestring.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/page/cpdf_layouttextextractor.h"
#include "pdf/page/cpdf_pagedatamodule.h"

namespace layout_text_fuzzer_detail {

constexpr KL_INT32 kMaxPages = 64;

void EnsureRegistry() {
  if (CPDF_ModuleRegistry::Instance()) return;
  CPDF_ModuleRegistry::CreateInstance();
  CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
  registry->SetCodecModules(CKL_CodecModules::New());
  registry->InitPageModule(new CPDF_PageDataModule);
}

std::string Stream(const std::string& dict, const std::string& data) {
  return "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
         "\nendstream";
}

// A one-page file around the page's and the form's content.
std::string PageFile(const std::string& content, const std::string& form) {
  const std::string resources =
      "/Resources << /Font << /F1 5 0 R /F2 6 0 R >> /XObject << /X1 4 0 R >> >>";
  const std::string objects[] = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [7 0 R] /Count 1 >>",
      Stream("", content),
      Stream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] " + resources, form),
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
      "<< /Type /Font /Subtype /Type0 /BaseFont /Few /Encoding /Identity-H /DescendantFonts "
      "[8 0 R] /ToUnicode 9 0 R >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 3 0 R " + resources + " >>",
      "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Few /CIDSystemInfo << /Registry (Adobe) "
      "/Ordering (Identity) /Supplement 0 >> /DW 500 >>",
      Stream("", "1 beginbfrange <0001> <001A> <0041> endbfrange"),
  };
  std::string file = "%PDF-1.4\n";
  std::string xref = "xref\n0 10\n0000000000 65535 f \n";
  for (int i = 0; i < 9; ++i) {
    char entry[24];
    std::snprintf(entry, sizeof(entry), "%010zu 00000 n \n", file.size());
    xref += entry;
    file += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xref_offset = file.size();
  return file + xref + "trailer\n<< /Size 10 /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref_offset) + "\n%%EOF\n";
}

}  // namespace layout_text_fuzzer_detail

int PDF_LayoutTextFuzzOne(const uint8_t* data, size_t size) {
  using namespace layout_text_fuzzer_detail;
  uint8_t header[2] = {0, 0};
  for (size_t i = 0; i < 2 && i < size; ++i) header[i] = data[i];
  const KL_DWORD flags = header[0] & 0x1F;
  const KL_INT32 grid = static_cast<int8_t>(header[1]) * 4;
  const std::string rest =
      size > 2 ? std::string(reinterpret_cast<const char*>(data + 2), size - 2) : std::string();
  std::string file;
  if (rest.compare(0, 4, "%PDF") == 0) {
    file = rest;
  } else {
    const size_t split = rest.find("\n%%FORM\n");
    file = split == std::string::npos ? PageFile(rest, "")
                                      : PageFile(rest.substr(0, split), rest.substr(split + 8));
  }
  EnsureRegistry();
  CPDF_Parser parser;
  if (parser.OpenMemory(reinterpret_cast<const KL_BYTE*>(file.data()),
                        static_cast<KL_UINT32>(file.size()), false) != CPDF_Parser::kSuccess)
    return 0;
  CPDF_Document* document = parser.GetDocument();
  if (!document) return 0;
  const KL_INT32 pages = document->PageCount() < kMaxPages ? document->PageCount() : kMaxPages;
  for (KL_INT32 i = 0; i < pages; ++i) {
    CKL_WideStringArray lines;
    PDF_ExtractPageText(lines, document, document->PageDictAt(i), grid, flags);
    CKL_ByteStringArray bytes;
    if (i == 0) PDF_ExtractPageTextBytes(bytes, document, document->PageDictAt(i), grid, flags);
  }
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PDF_LayoutTextFuzzOne(data, size);
}
#endif
