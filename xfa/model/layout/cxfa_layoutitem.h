// Layout results: one item per piece of a form node in a content area, the
// content-area blocks that hold them and the pages that hold the blocks.
#ifndef XFA_MODEL_LAYOUT_CXFA_LAYOUTITEM_H_
#define XFA_MODEL_LAYOUT_CXFA_LAYOUTITEM_H_

#include <memory>
#include <vector>

#include "base/kl_types.h"
#include "xfa/model/dom/cxfa_nodedatastore.h"

class CXFA_ContentAreaBlock;
class CXFA_LayoutPage;
class CXFA_LayoutProcessor;
class CXFA_Node;

class CXFA_LayoutItem {
 public:
  CXFA_LayoutItem(CXFA_ContentAreaBlock* block, CXFA_Node* node) : block(block), node(node) {}
  CXFA_LayoutItem(const CXFA_LayoutItem&) = delete;
  CXFA_LayoutItem& operator=(const CXFA_LayoutItem&) = delete;

  // Releases the item's user data (free callbacks run) and unlinks it.
  void Detach();
  // Joins the neighbouring pieces and leaves this one alone.
  void Unlink();
  // Links item as the piece directly after this one.
  void InsertAfter(CXFA_LayoutItem* item);
  KL_INT32 GetIndex() const;  // pieces before this one
  KL_INT32 GetCount() const;  // pieces in the whole chain
  // The first item of the parent form node; with same_block the parent's
  // piece in this item's block, or null.
  CXFA_LayoutItem* GetParentItem(bool same_block) const;

  void SetUserData(KL_UINT32 key, void* pointer, XFA_FreeDataCallback free_callback);
  void* GetUserData(KL_UINT32 key) const;
  // The node and each of its form-node ancestors are present and visible.
  bool IsVisible() const;

  CXFA_ContentAreaBlock* block;
  CXFA_LayoutItem* previous = nullptr;
  CXFA_LayoutItem* next = nullptr;
  CXFA_Node* node;
  KL_FLOAT x = 0, y = 0, width = 0, height = 0;  // relative to the block's content area
};

// One content area of a page; block 0 stands for the page area itself.
class CXFA_ContentAreaBlock {
 public:
  CXFA_ContentAreaBlock(CXFA_LayoutPage* page, CXFA_Node* node) : node(node), page(page) {}
  virtual ~CXFA_ContentAreaBlock();
  CXFA_ContentAreaBlock(const CXFA_ContentAreaBlock&) = delete;
  CXFA_ContentAreaBlock& operator=(const CXFA_ContentAreaBlock&) = delete;

  // Where the block's origin lies on the page (block 0: the page origin).
  virtual void GetOrigin(KL_FLOAT& x, KL_FLOAT& y) const;
  virtual CXFA_LayoutPage* GetPage() const { return page; }
  virtual CXFA_Node* GetNode() const { return node; }
  virtual KL_INT32 CountItems() const { return used; }
  virtual CXFA_LayoutItem* GetItem(KL_INT32 index) const;
  // The content area's rectangle; block 0 answers the page size at (0, 0).
  virtual void GetRect(KL_FLOAT& x, KL_FLOAT& y, KL_FLOAT& w, KL_FLOAT& h) const;

  bool IsPageBlock() const;

  CXFA_Node* node;
  CXFA_LayoutPage* page;
  KL_INT32 used = 0;
  std::vector<CXFA_LayoutItem*> items;  // owned
};

class CXFA_LayoutPage {
 public:
  explicit CXFA_LayoutPage(CXFA_LayoutProcessor* processor) : processor(processor) {}
  virtual ~CXFA_LayoutPage() = default;
  CXFA_LayoutPage(const CXFA_LayoutPage&) = delete;
  CXFA_LayoutPage& operator=(const CXFA_LayoutPage&) = delete;

  virtual CXFA_LayoutProcessor* GetProcessor() const { return processor; }
  // The medium's short and long sides, swapped for landscape; 0, 0 without
  // a medium.
  virtual void GetSize(KL_FLOAT& width, KL_FLOAT& height) const;
  virtual CXFA_Node* GetFormPageArea() const { return formPageArea; }
  virtual KL_INT32 CountBlocks() const { return static_cast<KL_INT32>(blocks.size()); }
  virtual CXFA_ContentAreaBlock* GetBlock(KL_INT32 index) const;

  // Block 0 for the page area, then one per content area; blocks already
  // there are reused with their used count reset, surplus ones deleted.
  void SetPageArea(CXFA_Node* page_area);

  CXFA_Node* templatePageArea = nullptr;
  CXFA_Node* formPageArea = nullptr;
  CXFA_Node* owner = nullptr;
  CXFA_LayoutProcessor* processor;
  std::vector<std::unique_ptr<CXFA_ContentAreaBlock>> blocks;
};

// The page size of a page area's medium (see CXFA_LayoutPage::GetSize).
void XFA_GetPageAreaSize(CXFA_Node* page_area, KL_FLOAT& width, KL_FLOAT& height);

#endif  // XFA_MODEL_LAYOUT_CXFA_LAYOUTITEM_H_
