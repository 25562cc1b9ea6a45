// libFuzzer target over the layout: the input is an XDP package, whole, so
// that the layout fixtures are seeds as they stand. It is loaded, merged
// with its own data and laid out with the rule measurer under a pause check
// patterned by the input's length and middle byte; then a subform picked by
// its byte before the end is removed and the form laid out again. Seeds:
// the layout fixtures (xfa/model/tests/data/layout) and the inputs it found
// (xfa/model/fuzz/layout_seeds), replayed by the tests.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "xfa/foundation/base/ckl_stream.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_formbuilder.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/fuzz/xfa_fuzz_util.h"
#include "xfa/model/io/cxfa_documentparser.h"
#include "xfa/model/layout/cxfa_layoutmeasurer.h"
#include "xfa/model/layout/cxfa_layoutprocessor.h"
#include "xfa/model/layout/cxfa_layoutrunner.h"

namespace layout_fuzzer_detail {

struct ParserDeleter {
  void operator()(CXFA_DocumentParser* parser) const { parser->Release(); }
};
struct ProcessorDeleter {
  void operator()(CXFA_LayoutProcessor* processor) const { processor->Release(); }
};

// Form subforms below the root, in document order.
void Subforms(CXFA_Node* node, std::vector<CXFA_Node*>& out) {
  for (CXFA_Node* child = node->GetFirstChild(); child; child = child->GetNextSibling()) {
    if (child->GetKind() != XFA_NODEKIND_Form) continue;
    if (child->GetElement() == XFA_GetFlowIds().subform) out.push_back(child);
    Subforms(child, out);
  }
}

}  // namespace layout_fuzzer_detail

int KL_XFALayoutFuzzOne(const uint8_t* data, size_t size) {
  using namespace layout_fuzzer_detail;
  if (size < 2 || size > (1 << 20)) return 0;
  const uint8_t pattern = static_cast<uint8_t>(data[size / 2] ^ size);
  const uint8_t pick = data[size - 2];
  CXFA_LayoutMeasurer measurer;
  measurer.record_events = false;
  std::unique_ptr<CXFA_NodeFactory> factory(XFA_CreateNodeFactory());
  std::unique_ptr<CXFA_DocumentParser, ParserDeleter> parser(
      XFA_CreateDocumentParser(factory.get(), &measurer));
  xfa_fuzz::MemoryRead source(data, size);
  CKL_Stream* stream = KL_CreateStreamFromFileRead(&source, KL_STREAM_READ | KL_STREAM_TEXT);
  if (!stream) return 0;
  KL_INT32 progress = parser->StartParse(stream, u"");
  if (progress == 0) progress = parser->DoParse(nullptr);
  stream->Release();
  if (progress != 100) return 0;
  CXFA_Document* document = parser->GetDocument();
  CXFA_Node* form = CXFA_FormBuilder(document).BuildForm(true);
  if (!form) return 0;
  std::unique_ptr<CXFA_LayoutProcessor, ProcessorDeleter> processor(
      XFA_CreateLayoutProcessor(document));
  if (!processor) return 0;
  xfa_fuzz::Pause pause(pattern);
  // Every round lays out at least one frame, so this ends.
  while (processor->DoLayout(&pause) == 50) {
  }
  std::vector<CXFA_Node*> subforms;
  if (CXFA_Node* root = processor->GetFormRoot()) Subforms(root, subforms);
  if (subforms.size() > 1) {
    CXFA_Node* victim = subforms[1 + pick % (subforms.size() - 1)];
    if (victim->GetParent()) victim->GetParent()->RemoveChild(victim, true);
    processor->GetFormRoot()->SetFlag(XFA_NODEFLAG_NeedsLayout, true, false);
    processor->DoLayout(nullptr);
  }
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return KL_XFALayoutFuzzOne(data, size);
}
#endif
