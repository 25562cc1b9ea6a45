// libFuzzer target over the form merge: the input is cut at its first zero
// byte (or its middle) into a template package and a datasets packet; the
// form is built with the imported data, then instance inserts, removes and
// moves taken from the input's last bytes run on every instance manager,
// and the form and datasets are exported. Occur values are the input's
// own (up to 2^31-1); the document's instance limits are lowered so that
// an input reaching them still runs in milliseconds. Seeds:
// xfa/model/fuzz/merge_seeds, replayed by the tests.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "xfa/foundation/base/ckl_stream.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_formbuilder.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/fuzz/xfa_fuzz_util.h"
#include "xfa/model/io/cxfa_documentparser.h"
#include "xfa/model/io/cxfa_packetexporter.h"
#include "xfa/model/io/cxfa_packetimporter.h"
#include "xfa/model/schema/xfa_schema.h"

namespace merge_fuzzer_detail {

struct ParserDeleter {
  void operator()(CXFA_DocumentParser* parser) const { parser->Release(); }
};
using ParserPtr = std::unique_ptr<CXFA_DocumentParser, ParserDeleter>;

ParserPtr Parse(CXFA_NodeFactory* factory, const uint8_t* data, size_t size,
                const char16_t* packet) {
  xfa_fuzz::MemoryRead source(data, size);
  ParserPtr parser(XFA_CreateDocumentParser(factory, nullptr));
  CKL_Stream* stream = KL_CreateStreamFromFileRead(&source, KL_STREAM_READ | KL_STREAM_TEXT);
  if (!stream) return nullptr;
  KL_INT32 progress = parser->StartParse(stream, packet);
  if (progress == 0) progress = parser->DoParse(nullptr);
  stream->Release();
  return progress == 100 ? std::move(parser) : nullptr;
}

// Limits far below the document's defaults, which take seconds to reach.
constexpr KL_INT32 kMaxInstancesPerManager = 32;
constexpr KL_INT32 kMaxInstancesInAll = 512;

KL_UINT32 ElementId(const char16_t* name) {
  const XFA_ElementInfo* info = XFA_GetElementByName(name);
  return info ? info->element : XFA_ELEMENT_Unknown;
}

void Managers(CXFA_Node* root, std::vector<CXFA_Node*>& out) {
  static const KL_UINT32 manager = ElementId(u"instanceManager");
  static const KL_UINT32 field = ElementId(u"field");
  static const KL_UINT32 draw = ElementId(u"draw");
  std::vector<CXFA_Node*> stack{root};
  while (!stack.empty()) {
    CXFA_Node* node = stack.back();
    stack.pop_back();
    if (node->GetKind() == XFA_NODEKIND_Form && node->GetElement() == manager) out.push_back(node);
    // Fields and draws hold no containers.
    if (node->GetElement() == field || node->GetElement() == draw) continue;
    for (CXFA_Node* child = node->GetFirstChild(); child; child = child->GetNextSibling())
      stack.push_back(child);
  }
}

}  // namespace merge_fuzzer_detail

int KL_XFAMergeFuzzOne(const uint8_t* data, size_t size) {
  using namespace merge_fuzzer_detail;
  if (size > (1 << 20)) return 0;
  const uint8_t* cut = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  const size_t first = cut ? static_cast<size_t>(cut - data) : size / 2;
  const size_t second = cut ? first + 1 : first;
  std::unique_ptr<CXFA_NodeFactory> factory(XFA_CreateNodeFactory());
  ParserPtr form_parser = Parse(factory.get(), data, first, u"");
  if (!form_parser) return 0;
  CXFA_Document* document = form_parser->GetDocument();
  document->SetInstanceLimits(kMaxInstancesPerManager, kMaxInstancesInAll);
  if (ParserPtr data_parser = Parse(factory.get(), data + second, size - second, u"datasets")) {
    CXFA_PacketImporter importer(document);
    importer.ImportAll(data_parser->GetDocument());
  }
  CXFA_Node* form = CXFA_FormBuilder(document).BuildForm(true);
  if (form) {
    std::vector<CXFA_Node*> managers;
    Managers(form, managers);
    // Up to 16 operations from the last bytes: kind, then two indexes.
    const size_t ops = std::min<size_t>(16, size / 3);
    for (size_t i = 0; i < ops && !managers.empty(); ++i) {
      const uint8_t* op = data + size - 3 * (i + 1);
      CXFA_Node* im = managers[op[0] % managers.size()];
      const KL_INT32 a = static_cast<KL_INT8>(op[1]) % 8, b = static_cast<KL_INT8>(op[2]) % 8;
      switch ((op[0] >> 4) % 3) {
        case 0:
          CXFA_Node::InsertInstance(im, a, op[2] & 1);
          break;
        case 1:
          CXFA_Node::RemoveInstance(im, a);
          break;
        default:
          CXFA_Node::MoveInstance(im, a, b);
          break;
      }
    }
  }
  xfa_fuzz::MemoryWrite sink;
  CXFA_PacketExporter exporter(document);
  exporter.Export(u"form", &sink, XFA_EXPORT_Wrapper, "checksum");
  exporter.Export(u"datasets", &sink, XFA_EXPORT_Wrapper, nullptr);
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return KL_XFAMergeFuzzOne(data, size);
}
#endif
