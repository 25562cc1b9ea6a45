// Lays the form packet of a document out onto pages: chooses page areas and
// content areas from the template's page set, instantiates the page areas
// used into the form's page set and keeps the pages, blocks and items of
// the pass.
#ifndef XFA_MODEL_LAYOUT_CXFA_LAYOUTPROCESSOR_H_
#define XFA_MODEL_LAYOUT_CXFA_LAYOUTPROCESSOR_H_

#include <memory>
#include <unordered_map>
#include <vector>

#include "base/ckl_stringview.h"
#include "base/kl_types.h"
#include "xfa/model/layout/cxfa_layoutitem.h"
#include "xfa/model/layout/cxfa_pagesetcursor.h"

class CXFA_Document;
class CXFA_LayoutContext;
class CXFA_LayoutRunner;
class CXFA_Node;
class IKL_PauseCheck;

class CXFA_LayoutProcessor {
 public:
  explicit CXFA_LayoutProcessor(CXFA_Document* document);
  virtual ~CXFA_LayoutProcessor();
  CXFA_LayoutProcessor(const CXFA_LayoutProcessor&) = delete;
  CXFA_LayoutProcessor& operator=(const CXFA_LayoutProcessor&) = delete;

  virtual void Release() { delete this; }
  virtual CXFA_Document* GetDocument() const { return document_; }
  // The form packet's root when it is a form node, else null.
  virtual CXFA_Node* GetFormRoot() const;
  virtual bool NeedsLayout() const;
  // 100 when the layout is complete (or nothing needs doing), 50 when the
  // pause check stopped it (call again to go on).
  virtual KL_INT32 DoLayout(IKL_PauseCheck* pause);
  virtual KL_INT32 CountPages() const { return pages_used_; }
  virtual CXFA_LayoutPage* GetPage(KL_INT32 index) const;
  // Searches pages and blocks from the last.
  virtual bool FindBlock(const CXFA_ContentAreaBlock* block, KL_INT32& page_index,
                         KL_INT32& block_index) const;
  virtual CXFA_LayoutItem* GetLayoutItem(CXFA_Node* node) const;
  void SetLayoutItem(CXFA_Node* node, CXFA_LayoutItem* item) { item_map_[node] = item; }

  // The start of a pass: page counts, the form page set, the item map and
  // the cursor reset; answers the first block (null when the page set has
  // no page area with a content area: the pass has nothing to fill).
  CXFA_ContentAreaBlock* StartPass();
  // The end of a pass: the form root's needs-layout flag cleared, items and
  // pages not used in this pass removed (reported to the notify object) and
  // the form page sets after the current one purged.
  void FinishPass();

  // The block to continue in for a break of type (the contentArea or
  // pageArea element id) to target name; node is the container that asks.
  // Null when the page set offers no usable page area.
  CXFA_ContentAreaBlock* AdvancePage(CXFA_Node* node, KL_UINT32 type, CKL_WideStringView name,
                                     bool force, CXFA_ContentAreaBlock* current);

  // Items of the block beyond its used count are reported removed and
  // deleted.
  void RemoveUnusedItems(CXFA_ContentAreaBlock* block);

  // The last pass stopped at the page cap.
  bool PageCapReached() const { return page_cap_reached_; }
  // The form laid out lacks instances its template asked for: the merge
  // stopped at the document's instance limits.
  bool InstanceCapReached() const;
  void SetPageCapReached() { page_cap_reached_ = true; }

  CXFA_Node* GetFormPageSet() const { return form_page_set_; }
  CXFA_PageSetCursor& GetCursor() { return cursor_; }

 private:
  bool Satisfies(CXFA_ContentAreaBlock* block, KL_UINT32 type, CKL_WideStringView name);
  void InstantiatePageArea(KL_INT32 index, CXFA_LayoutPage* page, bool force);
  void ReportItemRemoved(CXFA_LayoutItem* item);

  // Declared first, so it goes last: the document deletes purged nodes
  // only once the items that point at them are gone.
  struct DocumentHold {
    explicit DocumentHold(CXFA_Document* document);
    ~DocumentHold();
    DocumentHold(const DocumentHold&) = delete;
    DocumentHold& operator=(const DocumentHold&) = delete;
    CXFA_Document* document;
  };
  DocumentHold hold_;
  CXFA_Document* document_;
  CXFA_PageSetCursor cursor_;
  std::unordered_map<const CXFA_Node*, CXFA_LayoutItem*> item_map_;
  CXFA_Node* form_page_set_ = nullptr;
  KL_INT32 page_area_count_ = 0;
  CXFA_Node* last_placed_area_ = nullptr;  // the page area instance placed last
  std::vector<std::unique_ptr<CXFA_LayoutPage>> pages_;
  KL_INT32 pages_used_ = 0;
  bool page_cap_reached_ = false;
  std::unique_ptr<CXFA_LayoutContext> context_;  // of the pass in progress
  std::unique_ptr<CXFA_LayoutRunner> runner_;
};

// Null without a document.
CXFA_LayoutProcessor* XFA_CreateLayoutProcessor(CXFA_Document* document);

#endif  // XFA_MODEL_LAYOUT_CXFA_LAYOUTPROCESSOR_H_
