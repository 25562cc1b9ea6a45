#include "xfa/model/layout/cxfa_layoutitemops.h"

#include <cstdio>
#include <string>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "xfa/foundation/base/ckl_stream.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/dom/ixfa_formdocnotify.h"
#include "xfa/model/layout/cxfa_layoutcontainerinfo.h"
#include "xfa/model/layout/cxfa_layoutprocessor.h"

namespace {

IXFA_FormDocNotify* NotifyOf(CXFA_LayoutProcessor* processor) {
  return processor && processor->GetDocument() ? processor->GetDocument()->GetNotify() : nullptr;
}

std::u16string Ascii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

void Out(const std::u16string& text, CKL_Stream* stream) {
  XFA_DebugOutput(CKL_WideStringView(std::u16string_view(text)), stream);
}

// "<class name="NAME"" without the closing bracket.
std::u16string StartTag(CXFA_Node* node, const char16_t* class_override) {
  std::u16string out = u"<";
  if (class_override) {
    out += class_override;
  } else {
    const CKL_WideString name = node->GetClassNameString();
    out += std::u16string(CKL_WideStringView(name).AsStdView());
  }
  CKL_WideString value;
  if (node->GetKind() != XFA_NODEKIND_Instruction &&
      node->GetAttribute(u"name", value, false, true) && !value.IsEmpty())
    out += u" name=\"" + std::u16string(CKL_WideStringView(value).AsStdView()) + u"\"";
  return out;
}

std::string Hex(const void* pointer) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "0x%llx",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(pointer)));
  return buffer;
}

void DumpNode(CXFA_Node* node, int depth, CKL_Stream* stream) {
  std::u16string line;
  for (int i = 0; i < depth; ++i) line += u" | ";
  line += StartTag(node, depth == 0 ? u"ROOT" : nullptr);
  line += node->GetKind() == XFA_NODEKIND_Instruction ? u"?>(" : u">(";
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%x", node->GetPacket());
  line += Ascii(buffer) + u"," + Ascii(Hex(node)) + u")\r\n";
  Out(line, stream);
  for (CXFA_Node* child = node->GetFirstChild(); child; child = child->GetNextSibling())
    DumpNode(child, depth + 1, stream);
}

}  // namespace

CXFA_LayoutItem* XFA_GetOrCreateLayoutItem(CXFA_LayoutProcessor* processor,
                                           CXFA_ContentAreaBlock* block, CXFA_Node* node) {
  IXFA_FormDocNotify* notify = NotifyOf(processor);
  const size_t used = static_cast<size_t>(block->used);
  for (size_t i = used; i < block->items.size(); ++i) {
    CXFA_LayoutItem* item = block->items[i];
    if (item->node != node) continue;
    for (size_t j = used; j < i; ++j) {
      CXFA_LayoutItem* unused = block->items[j];
      if (notify) notify->OnLayoutItemEvent(processor, unused, 1, 0);
      if (processor && processor->GetLayoutItem(unused->node) == unused)
        processor->SetLayoutItem(unused->node, nullptr);
      unused->Detach();
      delete unused;
    }
    block->items.erase(block->items.begin() + static_cast<std::ptrdiff_t>(used),
                       block->items.begin() + static_cast<std::ptrdiff_t>(i));
    ++block->used;
    item->Unlink();
    return item;
  }
  CXFA_LayoutItem* item = new CXFA_LayoutItem(block, node);
  block->items.insert(block->items.begin() + static_cast<std::ptrdiff_t>(used), item);
  ++block->used;
  if (notify) notify->OnLayoutItemEvent(processor, item, 0, 0);
  return item;
}

void XFA_SetLayoutItemRect(CXFA_LayoutProcessor* processor, CXFA_LayoutItem* item,
                           const KL_FLOAT* offset, KL_FLOAT x, KL_FLOAT y, KL_FLOAT w, KL_FLOAT h,
                           IXFA_FormDocNotify* listener, bool visible, KL_DWORD relevance) {
  if (offset) {
    x += offset[0];
    y += offset[1];
  }
  if (x != item->x || y != item->y || w != item->width || h != item->height) {
    item->x = x;
    item->y = y;
    item->width = w;
    item->height = h;
    // The listener reads the new rectangle from the item; the interface
    // carries no room for the old one.
    if (listener) listener->OnLayoutItemEvent(processor, item, 2, 0);
  }
  if (listener) listener->OnLayoutItemEvent(processor, item, 3, relevance | (visible ? 1u : 0u));
}

CXFA_LayoutItem* CXFA_LayoutItemIterator::Next() {
  if (!block_ || index_ + 1 >= count_) return nullptr;
  return block_->GetItem(++index_);
}

void CXFA_LayoutItemIterator::SeekTo(CXFA_LayoutItem* item) {
  if (!block_ || !item || !item->node) return;
  CXFA_NodeTreeWalker walker(item->node);
  for (CXFA_Node* node = walker.MoveToNext(); node; node = walker.MoveToNext()) {
    for (KL_INT32 i = 0; i < count_; ++i) {
      if (block_->GetItem(i)->node != node) continue;
      index_ = i - 1;
      return;
    }
  }
}

void XFA_DebugOutput(CKL_WideStringView text, CKL_Stream* stream) {
  if (stream) {
    stream->WriteText(text.GetPtr(), text.GetLength());
    return;
  }
  const CKL_ByteString utf8 = CKL_WideString(text).UTF8Encode();
  std::fwrite(CKL_ByteStringView(utf8).GetPtr(), 1, static_cast<size_t>(utf8.GetLength()), stderr);
}

void XFA_DumpLayoutPages(CXFA_LayoutProcessor* processor, CKL_Stream* stream) {
  char buffer[128];
  for (KL_INT32 p = 0; p < processor->CountPages(); ++p) {
    CXFA_LayoutPage* page = processor->GetPage(p);
    std::snprintf(buffer, sizeof buffer, "*** PAGE #%d at %s\n", p, Hex(page).c_str());
    Out(Ascii(buffer), stream);
    for (KL_INT32 b = 0; b < page->CountBlocks(); ++b) {
      CXFA_ContentAreaBlock* block = page->GetBlock(b);
      std::snprintf(buffer, sizeof buffer, "*** *** CONTENT #%d at %s\n", b, Hex(block).c_str());
      Out(Ascii(buffer), stream);
      for (KL_INT32 i = 0; i < block->CountItems(); ++i) {
        CXFA_LayoutItem* item = block->GetItem(i);
        std::snprintf(buffer, sizeof buffer,
                      "*** *** *** ITEM locates at (%.1f, %.1f, %.1f, %.1f) ", item->x, item->y,
                      item->width, item->height);
        Out(Ascii(buffer) + StartTag(item->node, nullptr) + u">\n", stream);
      }
    }
  }
}

void XFA_DumpNodeTree(CXFA_Node* node, CKL_Stream* stream) {
  if (node) DumpNode(node, 0, stream);
}

void XFA_DumpContainerInfo(const CXFA_LayoutContainerInfo* info, CKL_Stream* stream,
                           KL_INT32 level) {
  for (; info; info = info->next_sibling()) {
    std::u16string line;
    for (KL_INT32 i = 0; i < level; ++i) line += u" |";
    line += u"-" + StartTag(info->node(), nullptr);
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, " rect=(%.1f, %.1f, %.1f, %.1f)", info->x, info->y,
                  info->width, info->height);
    Out(line + Ascii(buffer) + u">\n", stream);
    XFA_DumpContainerInfo(info->first_child(), stream, level + 1);
  }
}
