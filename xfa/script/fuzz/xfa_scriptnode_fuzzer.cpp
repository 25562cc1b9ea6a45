// libFuzzer target over the script nodes of an opened form: the input is
// an XDP package, opened through the form document and merged through a
// view with this library's script services installed; the script model
// provider is built and its tree walked by a program read from the input's
// last bytes: children, properties, parents, values read and written,
// inserts and removals, script parents, lookups, iterations, copies and
// the purge list emptied under held nodes (after the view's widgets, as
// the document empties it). Some handles are kept past the
// document's close and asked again. Seeds: xfa/script/tests/data/*.xdp,
// replayed by the tests.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/script/tests/xfa_script_test_util.h"

namespace scriptnode_fuzzer_detail {

constexpr size_t kProgramBytes = 48;
constexpr size_t kPoolSize = 12;
constexpr const char16_t* kNames[] = {u"name",  u"dataNode", u"w",     u"layout", u"className",
                                      u"title", u"ready",    u"total", u"",       u"subform"};
constexpr const char16_t* kTexts[] = {u"0", u"12.9", u"-3.5", u"2in", u"text", u""};

class Walk {
 public:
  Walk(const uint8_t* program, size_t size) : program_(program), size_(size) {}
  uint8_t Next() { return size_ ? program_[position_++ % size_] : 0; }
  bool Done() const { return position_ >= size_; }

 private:
  const uint8_t* program_;
  size_t size_;
  size_t position_ = 0;
};

void Root(CXFA_ScriptModelProvider* provider, uint8_t which, CXFA_ScriptNodeRef& out) {
  switch (which % 13) {
    case 0:
      provider->GetXfaRoot(out);
      break;
    case 1:
      provider->GetFormModel(out);
      break;
    case 2:
      provider->GetTemplateModel(out);
      break;
    case 3:
      provider->GetConfigModel(out);
      break;
    case 4:
      provider->GetDataModel(out);
      break;
    case 5:
      provider->GetDatasetsModel(out);
      break;
    case 6:
      provider->GetRecord(out);
      break;
    case 7:
      provider->GetHostModel(out);
      break;
    case 8:
      provider->GetEventModel(out);
      break;
    case 9:
      provider->GetLayoutModel(out);
      break;
    case 10:
      provider->GetDataDescription(out);
      break;
    case 11:
      provider->GetLocaleSetRoot(out);
      break;
    default:
      provider->GetConnectionSetRoot(out);
      break;
  }
}

// Picks one node of the array (one reference taken) and releases the rest.
CXFA_ScriptNode* Pick(std::vector<CXFA_ScriptNode*>& nodes, uint8_t which) {
  CXFA_ScriptNode* picked = nodes.empty() ? nullptr : nodes[which % nodes.size()];
  if (picked) picked->Retain();
  XFA_ReleaseScriptNodeArray(nodes);
  return picked;
}

void Step(xfa_script_test::OpenedForm& form, std::vector<CXFA_ScriptNodeRef>& pool, Walk& walk) {
  CXFA_ScriptModelProvider* provider = form.provider();
  const uint8_t op = walk.Next();
  const uint8_t arg = walk.Next();
  CXFA_ScriptNodeRef& node = pool[op % pool.size()];
  CXFA_ScriptNodeRef& other = pool[arg % pool.size()];
  const int32_t index = static_cast<int32_t>(arg % 8) - 1;
  if (node.IsNull() || (op >> 4) == 15) {
    if (provider) Root(provider, arg, node);
    return;
  }
  CKL_WideString text;
  switch ((op >> 4) % 15) {
    case 0:
      node.Attach(node.Get()->GetChild(index));
      break;
    case 1: {
      std::vector<CXFA_ScriptNode*> nodes;
      if (arg & 1)
        node.GetProperties(nodes);
      else
        node.Get()->GetAllChildren(nodes);
      node.Attach(Pick(nodes, arg));
      break;
    }
    case 2:
      node.GetParent(other, arg & 1);
      break;
    case 3:
      if (arg & 1)
        node.GetNamedProperty(kNames[arg % 10], other);
      else
        node.GetPropertyAt(index, other);
      break;
    case 4: {
      CXFA_Measurement measurement;
      node.GetString(text);
      (void)node.GetInteger();
      (void)node.GetBoolean();
      node.GetMeasurement(measurement);
      node.GetNamedValue(kNames[arg % 10], text);
      (void)node.HasSourceFlag();
      (void)node.IsInstanceManager();
      (void)node.GetElementType();
      break;
    }
    case 5:
      if (arg % 3 == 0)
        node.SetInteger(index * 1000);
      else if (arg % 3 == 1)
        node.SetMeasurement(CXFA_Measurement(index * 2500, XFA_UNIT_Pt));
      else
        node.SetString(kTexts[arg % 6]);
      break;
    case 6:
      node.InsertChild(index, other);
      break;
    case 7:
      node.RemoveChild(index);
      break;
    case 8:
      node.Get()->SetParent(arg & 1 ? nullptr : other.Get());
      break;
    case 9:
      node.GetSOMExpression(text, arg % 3, arg & 4);
      (void)node.IndexAmongNamesakes(arg & 1);
      (void)node.IndexAmongClassmates(arg & 2);
      break;
    case 10:
      node.FindChildByName(other, arg % 3, arg & 8 ? nullptr : kNames[arg % 10],
                           static_cast<int32_t>(arg % 3) - 1);
      (void)node.CountChildren(kNames[(arg >> 2) % 10], static_cast<int32_t>(arg % 3) - 1);
      break;
    case 11: {
      CXFA_ScriptChildCursor cursor;
      cursor.Init(node, arg % 4);
      void* position = cursor.First();
      for (int steps = 0; position && steps < 64; ++steps) {
        cursor.Next(other, &position);
        // A change in the middle of an iteration.
        if (steps == (arg >> 2) % 4 && !other.IsNull()) node.RemoveChild(0);
      }
      break;
    }
    case 12: {
      CXFA_ScriptNodeRef copy;
      node.Clone(copy);
      // A copy nobody adopts is the caller's to delete; its node goes
      // first, so the handle is left over nothing.
      CXFA_Node* copied = copy.GetXFANode();
      if (copied && !copied->GetParent()) {
        if (arg & 1) node.InsertChild(-1, copy);
        if (!copied->GetParent()) delete copied;
      }
      other = copy;
      break;
    }
    case 13:
      (void)node.CountChildrenOfClass(kNames[arg % 10]);
      node.GetChildOfClass(other, index, arg & 2 ? u"" : u"ui", arg & 1);
      break;
    default:
      // As the document does when it imports data: the view's widgets and
      // layout go first, then the removed nodes.
      if (CXFA_Document* dom = form.dom()) {
        if (form.view()) form.view()->ClearWidgets();
        dom->ClearPurgeList();
      }
      break;
  }
}

}  // namespace scriptnode_fuzzer_detail

int KL_XFAScriptNodeFuzzOne(const uint8_t* data, size_t size) {
  using namespace scriptnode_fuzzer_detail;
  if (size < 8 || size > (1 << 20)) return 0;
  const size_t program_size = size < 2 * kProgramBytes ? size / 2 : kProgramBytes;
  const uint8_t* program = data + size - program_size;
  xfa_script_test::ServicesScope services;
  std::vector<CXFA_ScriptNodeRef> kept;
  {
    xfa_script_test::OpenedForm form;
    // The tail is both the end of the package and the walk's program.
    if (form.Open(std::string(reinterpret_cast<const char*>(data), size))) {
      std::vector<CXFA_ScriptNodeRef> pool(kPoolSize);
      for (int round = 0; round < 4; ++round) {
        Walk each(program, program_size);
        while (!each.Done()) Step(form, pool, each);
      }
      kept.assign(pool.begin(), pool.begin() + 3);
    }
    form.Close();
  }
  // Handles held past the close answer as nodes over nothing.
  for (CXFA_ScriptNodeRef& node : kept) {
    if (node.IsNull()) continue;
    CKL_WideString text;
    node.GetString(text);
    node.GetSOMExpression(text, 2);
    std::vector<CXFA_ScriptNode*> children;
    node.GetChildren(children);
    XFA_ReleaseScriptNodeArray(children);
    CXFA_ScriptNodeRef parent;
    node.GetParent(parent, true);
  }
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return KL_XFAScriptNodeFuzzOne(data, size);
}
#endif
