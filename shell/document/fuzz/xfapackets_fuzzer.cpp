// libFuzzer target over the XFA packets written back into a PDF: the bytes
// are parsed as a PDF, the packets of a fixed exporter go into its "XFA"
// array, and the document is written into memory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pdf/document/cpdf_filewriter.h"
#include "pdf/document/cpdf_parser.h"
#include "shell/document/creader_memfilewrite.h"
#include "shell/document/reader_xfapackets.h"

namespace xfapackets_fuzzer {

class FixedExporter final : public IReader_XFAPacketSource {
 public:
  bool ExportDatasets(std::vector<uint8_t>& out) override {
    const std::string text =
        "<xfa:datasets xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\"/>";
    out.assign(text.begin(), text.end());
    return true;
  }
  bool ExportForm(bool, const std::vector<uint8_t>& template_bytes,
                  std::vector<uint8_t>& out) override {
    out.assign(template_bytes.begin(), template_bytes.begin() + (template_bytes.size() / 2));
    out.push_back('>');
    return true;
  }
};

}  // namespace xfapackets_fuzzer

int KL_XFAPacketsFuzzOne(const uint8_t* data, size_t size) {
  CPDF_Parser parser;
  if (parser.OpenMemory(data, static_cast<KL_UINT32>(size), false) != CPDF_Parser::kSuccess)
    return 0;
  CPDF_Document* document = parser.GetDocument();
  xfapackets_fuzzer::FixedExporter exporter;
  Reader_XFAPackets written;
  // Twice: the second run replaces what the first inserted.
  for (int run = 0; run < 2; ++run) {
    if (!Reader_WriteXFAPackets(document, exporter, written)) return 0;
  }
  CReader_MemFileWrite memory;
  CPDF_FileWriter writer(document);
  (void)writer.Begin(&memory, 0);
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return KL_XFAPacketsFuzzOne(data, size);
}
#endif
