// libFuzzer target over SOM resolution: the first four bytes are the
// resolve flags (little-endian), the fifth picks the start node, the rest
// is the SOM expression (UTF-8). The expression is resolved over the
// fixture form and over a deep chain of unnamed subforms that a script
// could build, through a script context as scripts use it. Seeds: the
// rows of xfa/script/tests/data/som.seeds.txt, replayed by the tests;
// scripts/fuzz-seeds.py writes them out as files.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/schema/xfa_schema.h"
#include "xfa/script/cxfa_docscriptcontext.h"
#include "xfa/script/tests/xfa_script_test_util.h"

namespace som_fuzzer_detail {

constexpr int kChainDepth = 3000;

const char* const kStartPaths[] = {
    "",
    "xfa[0].form[0].order[0]",
    "xfa[0].form[0].order[0].customer[0]",
    "xfa[0].form[0].order[0].item[1]",
    "xfa[0].form[0].order[0].#subform[3].qty[0]",
    "xfa[0].form[0].order[0].box[0].total[0]",
    "xfa[0].datasets[0].data[0].order[0]",
    "xfa[0].template[0].order[0]",
    "xfa[0].form[0].order[0].deepRoot[0]",
};

struct ContextReleaser {
  void operator()(CXFA_ScriptContext* context) const { context->Release(); }
};

// The form and the deep chain, made once per process.
struct Setup {
  Setup() {
    if (!form.Open(xfa_script_test::Fixture("som.xdp"))) return;
    provider = form.provider();
    std::unique_ptr<CXFA_DocScriptContext, ContextReleaser> context(new CXFA_DocScriptContext());
    context->SetModelProvider(provider);
    CXFA_ScriptNodeRef order;
    context->ResolveSingle({}, u"$form.order", order, 0x6D);
    CXFA_Node* parent = order.GetXFANode();
    if (!parent) return;
    const KL_UINT32 subform = XFA_GetElementByName(u"subform")->element;
    auto* root = new CXFA_Node(parent->GetDocument(), XFA_PACKET_Form, subform);
    root->SetAttribute(u"name", u"deepRoot", false);
    parent->InsertChild(-1, root);
    CXFA_Node* at = root;
    for (int i = 0; i < kChainDepth; ++i) {
      auto* child = new CXFA_Node(at->GetDocument(), XFA_PACKET_Form, subform);
      at->InsertChild(-1, child);
      at = child;
    }
    auto* field =
        new CXFA_Node(at->GetDocument(), XFA_PACKET_Form, XFA_GetElementByName(u"field")->element);
    field->SetAttribute(u"name", u"bottom", false);
    at->InsertChild(-1, field);
    ready = true;
  }

  xfa_script_test::ServicesScope services;
  xfa_script_test::OpenedForm form;
  CXFA_ScriptModelProvider* provider = nullptr;
  bool ready = false;
};

}  // namespace som_fuzzer_detail

int KL_XFASomFuzzOne(const uint8_t* data, size_t size) {
  using namespace som_fuzzer_detail;
  static Setup* setup = new Setup();
  if (!setup->ready || size < 5) return 0;
  uint32_t flags = static_cast<uint32_t>(data[0]) | (static_cast<uint32_t>(data[1]) << 8) |
                   (static_cast<uint32_t>(data[2]) << 16) | (static_cast<uint32_t>(data[3]) << 24);
  flags &= ~XFA_RESOLVEFLAG_Reserved;
  const char* path = kStartPaths[data[4] % (sizeof(kStartPaths) / sizeof(kStartPaths[0]))];
  const CKL_WideString expression =
      CKL_WideString::FromUTF8(reinterpret_cast<const char*>(data + 5), static_cast<int>(size - 5));
  std::unique_ptr<CXFA_DocScriptContext, ContextReleaser> context(new CXFA_DocScriptContext());
  context->SetModelProvider(setup->provider);
  context->SetResolutionMode(data[4] & 0x80 ? XFA_RESOLVEMODE_JavaScript
                                            : XFA_RESOLVEMODE_FormCalc);
  CXFA_ScriptNodeRef start;
  if (*path) context->ResolveSingle({}, CKL_WideString::FromUTF8(path), start, 0x0F);
  std::vector<CXFA_ScriptNode*> starts;
  if (!start.IsNull()) starts.push_back(start.Get());
  std::vector<CXFA_ScriptNode*> found;
  const int32_t count = context->ResolveObjects(starts, expression, found, flags);
  if (count >= 0 && static_cast<size_t>(count) > found.size()) __builtin_trap();
  // A node's whole SOM path costs its depth; a few are enough to check the
  // results are live nodes.
  for (size_t i = 0; i < found.size() && i < 4; ++i) {
    CXFA_ScriptNode* node = found[i];
    if (!node) continue;
    CKL_WideString som;
    node->Retain();
    CXFA_ScriptNodeRef(node).GetSOMExpression(som, 2);
  }
  XFA_ReleaseScriptNodeArray(found);
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return KL_XFASomFuzzOne(data, size);
}
#endif
