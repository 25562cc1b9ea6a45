#include "xfa/model/layout/xfa_layouttable.h"

#include <cstdio>
#include <unordered_map>

#include "base/ckl_widestring.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/layout/cxfa_layoutitem.h"
#include "xfa/model/layout/cxfa_layoutmeasurer.h"
#include "xfa/model/layout/cxfa_layoutprocessor.h"

namespace {

std::string Utf8(CKL_WideStringView text) {
  std::string out;
  for (char16_t c : text.AsStdView()) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// The name a node is known by in a path: its name, else "#" and its class.
std::string Label(CXFA_Node* node) {
  CKL_WideString name;
  if (node->GetAttribute(u"name", name, false, true) && !name.IsEmpty()) return Utf8(name);
  return "#" + Utf8(node->GetClassNameString());
}

std::string Num(KL_FLOAT value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
  // "-0.00" and "0.00" are the same place.
  return std::string(buffer) == "-0.00" ? "0.00" : buffer;
}

}  // namespace

namespace {

// Index of each node among its parent's children of the same label, found
// for all the children of a parent at once.
class PathIndexes {
 public:
  int Of(CXFA_Node* node) {
    auto it = indexes_.find(node);
    if (it != indexes_.end()) return it->second;
    CXFA_Node* parent = node->GetParent();
    if (!parent) return 0;
    std::unordered_map<std::string, int> counts;
    for (CXFA_Node* child = parent->GetFirstChild(); child; child = child->GetNextSibling())
      if (child->GetKind() != XFA_NODEKIND_Instruction) indexes_[child] = counts[Label(child)]++;
    return indexes_[node];
  }

 private:
  std::unordered_map<const CXFA_Node*, int> indexes_;
};

std::string NodePath(CXFA_Node* node, PathIndexes& indexes) {
  std::string path;
  // Up to the form packet, which is not named in the path.
  CXFA_Node* form = node && node->GetDocument() ? node->GetDocument()->GetPacket(u"form") : nullptr;
  for (; node && node != form && node->GetParent(); node = node->GetParent()) {
    const std::string step = Label(node) + "[" + std::to_string(indexes.Of(node)) + "]";
    path = path.empty() ? step : step + "." + path;
  }
  return path;
}

}  // namespace

std::string XFA_LayoutNodePath(CXFA_Node* node) {
  PathIndexes indexes;
  return NodePath(node, indexes);
}

std::string XFA_DescribeLayout(CXFA_LayoutProcessor* processor,
                               const CXFA_LayoutMeasurer& measurer) {
  PathIndexes indexes;
  std::string out = "pages " + std::to_string(processor->CountPages()) + "\n";
  for (KL_INT32 p = 0; p < processor->CountPages(); ++p) {
    CXFA_LayoutPage* page = processor->GetPage(p);
    KL_FLOAT w = 0, h = 0;
    page->GetSize(w, h);
    out += "page " + std::to_string(p) + ": " + Num(w) + " " + Num(h) + "\n";
    for (KL_INT32 b = 0; b < page->CountBlocks(); ++b) {
      CXFA_ContentAreaBlock* block = page->GetBlock(b);
      KL_FLOAT x = 0, y = 0;
      block->GetRect(x, y, w, h);
      CKL_WideString name;
      std::string label = "-";
      if (block->GetNode() && block->GetNode()->GetAttribute(u"name", name, false, true) &&
          !name.IsEmpty())
        label = Utf8(name);
      out += "block " + std::to_string(b) + ": " + Num(x) + " " + Num(y) + " " + Num(w) + " " +
             Num(h) + " " + label + "\n";
      for (KL_INT32 i = 0; i < block->CountItems(); ++i) {
        CXFA_LayoutItem* item = block->GetItem(i);
        const KL_DWORD state = measurer.StateOf(item);
        char relevance[8];
        std::snprintf(relevance, sizeof relevance, "0x%02x", static_cast<unsigned>(state & 0x30));
        out += "item " + NodePath(item->node, indexes) + " piece " +
               std::to_string(item->GetIndex() + 1) + "/" + std::to_string(item->GetCount()) +
               ": " + Num(item->x) + " " + Num(item->y) + " " + Num(item->width) + " " +
               Num(item->height) + " visible " + std::to_string(state & 1) + " relevance " +
               relevance + "\n";
      }
    }
  }
  return out;
}
