// libFuzzer target over the packet loader and exporter: the input is loaded
// as a UTF-8 and as a UTF-16LE package with a pause check driven by its
// first byte, every pending child is loaded and every node's source
// content read, the whole package is exported to memory and the export
// loaded again. Seeds: xfa/model/fuzz/xdp_seeds, replayed by the tests.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "xfa/foundation/base/ckl_stream.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/fuzz/xfa_fuzz_util.h"
#include "xfa/model/io/cxfa_documentparser.h"
#include "xfa/model/io/cxfa_packetexporter.h"

namespace xdp_fuzzer_detail {

void Walk(CXFA_DocumentParser* parser, CXFA_Node* root) {
  std::vector<CXFA_Node*> stack{root};
  while (!stack.empty()) {
    CXFA_Node* node = stack.back();
    stack.pop_back();
    CKL_WideString text;
    parser->GetNodeSourceContent(node, text, false);
    parser->GetNodeSourceContent(node, text, true);
    for (CXFA_Node* child = node->GetFirstChild(); child; child = child->GetNextSibling())
      stack.push_back(child);
  }
}

std::string LoadAndExport(CXFA_NodeFactory* factory, const void* data, size_t size,
                          KL_UINT16 code_page, uint8_t pattern, bool walk) {
  xfa_fuzz::MemoryRead source(data, size);
  CKL_Stream* bytes = KL_CreateStreamFromFileRead(&source, KL_STREAM_READ | KL_STREAM_TEXT);
  if (!bytes) return std::string();
  if (bytes->GetByteOrderMark(nullptr) == 0) bytes->SetCodePage(code_page);
  CXFA_DocumentParser* parser = XFA_CreateDocumentParser(factory, nullptr);
  xfa_fuzz::Pause pause(pattern);
  std::string out;
  if (parser->StartParse(bytes, u"") == 0) {
    KL_INT32 progress = 0;
    for (int guard = 0; guard < 100000; ++guard) {
      progress = parser->DoParse(&pause);
      if (progress < 0 || progress >= 100) break;
    }
    if (progress == 100) {
      CXFA_Document* document = parser->GetDocument();
      if (walk) {
        Walk(parser, document->GetRoot());
        if (document->GetFormRoot()) Walk(parser, document->GetFormRoot());
      }
      xfa_fuzz::MemoryWrite sink;
      CXFA_PacketExporter exporter(document);
      exporter.Export(u"xdp", &sink, XFA_EXPORT_Wrapper | (pattern & XFA_EXPORT_TemplateNodes),
                      nullptr);
      out = sink.data;
    }
  }
  parser->Release();
  bytes->Release();
  return out;
}

}  // namespace xdp_fuzzer_detail

int KL_XFAXdpFuzzOne(const uint8_t* data, size_t size) {
  using namespace xdp_fuzzer_detail;
  if (size > (1 << 20)) return 0;
  std::unique_ptr<CXFA_NodeFactory> factory(XFA_CreateNodeFactory());
  const uint8_t pattern = size ? data[0] : 0;
  const std::string exported = LoadAndExport(factory.get(), data, size, 65001, pattern, true);
  if (!exported.empty())
    LoadAndExport(factory.get(), exported.data(), exported.size(), 65001, 0, false);
  // The same bytes as UTF-16LE: each byte becomes one unit.
  std::string wide = "\xFF\xFE";
  for (size_t i = 0; i < size; ++i) {
    wide += static_cast<char>(data[i]);
    wide += '\0';
  }
  LoadAndExport(factory.get(), wide.data(), wide.size(), 1200, pattern, true);
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return KL_XFAXdpFuzzOne(data, size);
}
#endif
