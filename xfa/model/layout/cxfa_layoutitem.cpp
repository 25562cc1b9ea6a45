#include "xfa/model/layout/cxfa_layoutitem.h"

#include <utility>

#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/layout/cxfa_layoutprocessor.h"
#include "xfa/model/layout/xfa_layout_names.h"

void CXFA_LayoutItem::Detach() {
  if (node && node->GetDocument()) node->GetDocument()->GetStore()->RemoveData(this, 0);
  Unlink();
}

void CXFA_LayoutItem::Unlink() {
  if (previous) previous->next = next;
  if (next) next->previous = previous;
  previous = nullptr;
  next = nullptr;
}

void CXFA_LayoutItem::InsertAfter(CXFA_LayoutItem* item) {
  if (!item || item == this) return;
  item->Unlink();
  item->previous = this;
  item->next = next;
  if (next) next->previous = item;
  next = item;
}

KL_INT32 CXFA_LayoutItem::GetIndex() const {
  KL_INT32 index = 0;
  for (const CXFA_LayoutItem* item = previous; item; item = item->previous) ++index;
  return index;
}

KL_INT32 CXFA_LayoutItem::GetCount() const {
  KL_INT32 count = GetIndex() + 1;
  for (const CXFA_LayoutItem* item = next; item; item = item->next) ++count;
  return count;
}

CXFA_LayoutItem* CXFA_LayoutItem::GetParentItem(bool same_block) const {
  CXFA_Node* parent = node ? node->GetParent() : nullptr;
  if (!parent || parent->GetKind() != XFA_NODEKIND_Form || !block || !block->page ||
      !block->page->processor)
    return nullptr;
  CXFA_LayoutItem* item = block->page->processor->GetLayoutItem(parent);
  if (!same_block) return item;
  while (item && item->block != block) item = item->next;
  return item;
}

void CXFA_LayoutItem::SetUserData(KL_UINT32 key, void* pointer,
                                  XFA_FreeDataCallback free_callback) {
  if (node && node->GetDocument())
    node->GetDocument()->GetStore()->SetPointer(this, key, pointer, free_callback);
}

void* CXFA_LayoutItem::GetUserData(KL_UINT32 key) const {
  void* pointer = nullptr;
  if (!node || !node->GetDocument() ||
      !node->GetDocument()->GetStore()->GetPointer(this, key, pointer))
    return nullptr;
  return pointer;
}

bool CXFA_LayoutItem::IsVisible() const {
  const XFA_LayoutIds& ids = XFA_GetLayoutIds();
  for (CXFA_Node* n = node; n; n = n->GetParent()) {
    if (n != node && n->GetKind() != XFA_NODEKIND_Form) break;
    KL_UINT32 presence = ids.enum_visible;
    if (n->GetEnumAttribute(ids.attr_presence, presence, true, true) &&
        presence != ids.enum_visible)
      return false;
  }
  return true;
}

CXFA_ContentAreaBlock::~CXFA_ContentAreaBlock() {
  for (CXFA_LayoutItem* item : items) {
    item->Detach();
    delete item;
  }
}

bool CXFA_ContentAreaBlock::IsPageBlock() const {
  return node && node->GetElement() == XFA_GetLayoutIds().page_area;
}

void CXFA_ContentAreaBlock::GetOrigin(KL_FLOAT& x, KL_FLOAT& y) const {
  x = 0;
  y = 0;
  if (IsPageBlock()) return;
  const XFA_LayoutIds& ids = XFA_GetLayoutIds();
  x = XFA_LayoutMeasure(node, ids.attr_x);
  y = XFA_LayoutMeasure(node, ids.attr_y);
}

CXFA_LayoutItem* CXFA_ContentAreaBlock::GetItem(KL_INT32 index) const {
  if (index < 0 || index >= used || index >= static_cast<KL_INT32>(items.size())) return nullptr;
  return items[static_cast<size_t>(index)];
}

void CXFA_ContentAreaBlock::GetRect(KL_FLOAT& x, KL_FLOAT& y, KL_FLOAT& w, KL_FLOAT& h) const {
  if (IsPageBlock()) {
    x = 0;
    y = 0;
    XFA_GetPageAreaSize(node, w, h);
    return;
  }
  const XFA_LayoutIds& ids = XFA_GetLayoutIds();
  x = XFA_LayoutMeasure(node, ids.attr_x);
  y = XFA_LayoutMeasure(node, ids.attr_y);
  w = XFA_LayoutMeasure(node, ids.attr_w);
  h = XFA_LayoutMeasure(node, ids.attr_h);
}

void XFA_GetPageAreaSize(CXFA_Node* page_area, KL_FLOAT& width, KL_FLOAT& height) {
  width = 0;
  height = 0;
  const XFA_LayoutIds& ids = XFA_GetLayoutIds();
  CXFA_Node* medium = page_area ? page_area->GetChildByElement(0, ids.medium, false) : nullptr;
  if (!medium) return;
  width = XFA_LayoutMeasure(medium, ids.attr_short);
  height = XFA_LayoutMeasure(medium, ids.attr_long);
  KL_UINT32 orientation = 0;
  if (medium->GetEnumAttribute(ids.attr_orientation, orientation, true, true) &&
      orientation == ids.enum_landscape)
    std::swap(width, height);
}

void CXFA_LayoutPage::GetSize(KL_FLOAT& width, KL_FLOAT& height) const {
  XFA_GetPageAreaSize(templatePageArea, width, height);
}

CXFA_ContentAreaBlock* CXFA_LayoutPage::GetBlock(KL_INT32 index) const {
  if (index < 0 || index >= CountBlocks()) return nullptr;
  return blocks[static_cast<size_t>(index)].get();
}

void CXFA_LayoutPage::SetPageArea(CXFA_Node* page_area) {
  templatePageArea = page_area;
  std::vector<CXFA_Node*> nodes{page_area};
  const KL_UINT32 content_area = XFA_GetLayoutIds().content_area;
  if (page_area) {
    for (CXFA_Node* child = page_area->GetFirstChild(); child; child = child->GetNextSibling())
      if (child->GetElement() == content_area) nodes.push_back(child);
  }
  while (blocks.size() > nodes.size()) blocks.pop_back();
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (i < blocks.size()) {
      blocks[i]->node = nodes[i];
      blocks[i]->used = 0;
    } else {
      blocks.push_back(std::make_unique<CXFA_ContentAreaBlock>(this, nodes[i]));
    }
  }
}
