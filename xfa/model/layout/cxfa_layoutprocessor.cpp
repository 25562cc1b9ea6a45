#include "xfa/model/layout/cxfa_layoutprocessor.h"

#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_formbuilder.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/dom/ixfa_formdocnotify.h"
#include "xfa/model/layout/cxfa_layoutcontext.h"
#include "xfa/model/layout/cxfa_layoutrunner.h"
#include "xfa/model/layout/xfa_layout_names.h"
#include "xfa/model/schema/xfa_schema.h"

namespace {

// The page set of the packet's first subform, created when missing.
CXFA_Node* PageSetOf(CXFA_Node* packet) {
  const XFA_LayoutIds& ids = XFA_GetLayoutIds();
  CXFA_Node* root = packet ? packet->GetChildByElement(0, ids.subform, false) : nullptr;
  return root ? root->GetChildByElement(0, ids.page_set, true) : nullptr;
}

// Hidden and inactive containers take no space and own no page.
bool TakesSpace(CXFA_Node* node) {
  static const KL_UINT32 hidden = XFA_GetEnumByName(u"hidden")->value;
  static const KL_UINT32 inactive = XFA_GetEnumByName(u"inactive")->value;
  KL_UINT32 presence = 0;
  if (!node->GetEnumAttribute(XFA_GetLayoutIds().attr_presence, presence, true, true)) return true;
  return presence != hidden && presence != inactive;
}

}  // namespace

CXFA_LayoutProcessor::DocumentHold::DocumentHold(CXFA_Document* held) : document(held) {
  if (document) document->AddLayout();
}

CXFA_LayoutProcessor::DocumentHold::~DocumentHold() {
  if (document) document->RemoveLayout();
}

CXFA_LayoutProcessor::CXFA_LayoutProcessor(CXFA_Document* document)
    : hold_(document),
      document_(document),
      cursor_(PageSetOf(document->GetPacket(u"template")), document->GetNotify()) {
  item_map_.reserve(512);
}

CXFA_LayoutProcessor::~CXFA_LayoutProcessor() = default;

KL_INT32 CXFA_LayoutProcessor::DoLayout(IKL_PauseCheck* pause) {
  if (!NeedsLayout()) return 100;
  if (!context_) {
    page_cap_reached_ = false;
    CXFA_ContentAreaBlock* block = StartPass();
    CXFA_Node* form = GetFormRoot();
    CXFA_Node* root =
        form ? form->GetChildByElement(0, XFA_GetLayoutIds().subform, false) : nullptr;
    if (!block || !root) {
      // No page area to fill: the pass ends with the pages it has.
      FinishPass();
      return 100;
    }
    context_ = std::make_unique<CXFA_LayoutContext>(block);
    if (!XFA_PushLayoutFrame(*context_, nullptr, root)) {
      context_.reset();
      FinishPass();
      return 100;
    }
    runner_ = std::make_unique<CXFA_LayoutRunner>(context_.get(), true, true);
  }
  if (runner_->Run(pause) < 100) return 50;
  runner_.reset();
  context_.reset();
  FinishPass();
  return 100;
}

CXFA_LayoutProcessor* XFA_CreateLayoutProcessor(CXFA_Document* document) {
  return document ? new CXFA_LayoutProcessor(document) : nullptr;
}

bool CXFA_LayoutProcessor::InstanceCapReached() const {
  return document_ && document_->InstancesCut();
}

CXFA_Node* CXFA_LayoutProcessor::GetFormRoot() const {
  CXFA_Node* form = document_->GetPacket(u"form");
  return form && form->GetKind() == XFA_NODEKIND_Form ? form : nullptr;
}

bool CXFA_LayoutProcessor::NeedsLayout() const {
  CXFA_Node* root = GetFormRoot();
  return root && root->HasFlag(XFA_NODEFLAG_NeedsLayout);
}

CXFA_LayoutPage* CXFA_LayoutProcessor::GetPage(KL_INT32 index) const {
  if (index < 0 || index >= pages_used_) return nullptr;
  return pages_[static_cast<size_t>(index)].get();
}

bool CXFA_LayoutProcessor::FindBlock(const CXFA_ContentAreaBlock* block, KL_INT32& page_index,
                                     KL_INT32& block_index) const {
  for (KL_INT32 p = static_cast<KL_INT32>(pages_.size()) - 1; p >= 0; --p) {
    const CXFA_LayoutPage* page = pages_[static_cast<size_t>(p)].get();
    for (KL_INT32 b = page->CountBlocks() - 1; b >= 0; --b) {
      if (page->GetBlock(b) != block) continue;
      page_index = p;
      block_index = b;
      return true;
    }
  }
  return false;
}

CXFA_LayoutItem* CXFA_LayoutProcessor::GetLayoutItem(CXFA_Node* node) const {
  auto it = item_map_.find(node);
  return it == item_map_.end() ? nullptr : it->second;
}

CXFA_ContentAreaBlock* CXFA_LayoutProcessor::StartPass() {
  pages_used_ = 0;
  page_area_count_ = 0;
  CXFA_Node* form = GetFormRoot();
  form_page_set_ = PageSetOf(form);
  item_map_.clear();
  cursor_.Reset();
  CXFA_Node* root = form ? form->GetChildByElement(0, XFA_GetLayoutIds().subform, false) : nullptr;
  CXFA_Node* owner = nullptr;
  for (CXFA_Node* child = root ? root->GetFirstChild() : nullptr; child && !owner;
       child = child->GetNextSibling()) {
    if (child->GetKind() != XFA_NODEKIND_Form ||
        static_cast<CXFA_FormNode*>(child)->IsInstanceManager() || !TakesSpace(child))
      continue;
    owner = child;
  }
  return AdvancePage(owner ? owner : root, XFA_GetLayoutIds().page_area, CKL_WideStringView(), true,
                     nullptr);
}

bool CXFA_LayoutProcessor::Satisfies(CXFA_ContentAreaBlock* block, KL_UINT32 type,
                                     CKL_WideStringView name) {
  if (!block || name.IsEmpty() || !block->node) return false;
  CXFA_Node* node = block->node;
  if (type == XFA_GetLayoutIds().page_area) node = node->GetParent();
  if (!node) return false;
  if (name[0] == u'#')
    return XFA_LayoutHasId(node, CKL_WideStringView(name.GetPtr() + 1, name.GetLength() - 1));
  return cursor_.Resolve(name) == node;
}

CXFA_ContentAreaBlock* CXFA_LayoutProcessor::AdvancePage(CXFA_Node* node, KL_UINT32 type,
                                                         CKL_WideStringView name, bool force,
                                                         CXFA_ContentAreaBlock* current) {
  if (!force && Satisfies(current, type, name)) return current;
  bool wrapped = false, same_page = true;
  CXFA_Node* area = cursor_.FindTarget(type, name, wrapped, same_page);
  if (!area) return nullptr;
  CXFA_LayoutPage* page = nullptr;
  if (same_page && pages_used_ > 0) {
    page = pages_[static_cast<size_t>(pages_used_ - 1)].get();
  } else {
    if (static_cast<size_t>(pages_used_) < pages_.size()) {
      page = pages_[static_cast<size_t>(pages_used_)].get();
      page->SetPageArea(area->GetParent());
    } else {
      pages_.push_back(std::make_unique<CXFA_LayoutPage>(this));
      page = pages_.back().get();
      page->SetPageArea(area->GetParent());
      if (IXFA_FormDocNotify* notify = document_->GetNotify()) notify->OnLayoutPageEvent(page, 0);
    }
    ++pages_used_;
    if (wrapped && form_page_set_) {
      // The page-area sequence starts again in a new page-set instance.
      CXFA_Node* next = form_page_set_->GetNextSibling();
      if (!next || next->GetElement() != XFA_GetLayoutIds().page_set) {
        CXFA_Node* created = document_->GetFactory()->CreateFormNode(cursor_.GetRoot());
        if (next)
          form_page_set_->GetParent()->InsertChildBefore(created, next);
        else
          form_page_set_->GetParent()->InsertChild(-1, created);
        next = created;
        next->SetFlag(XFA_NODEFLAG_Initialized, true, false);
      }
      form_page_set_ = next;
      page_area_count_ = 0;
    }
    // Deep content owns the page through its container four levels down,
    // so that pages follow the top-level subforms.
    CXFA_Node* owner = node;
    while (owner && owner->GetDepth() > 4 && owner->GetParent() &&
           owner->GetParent()->GetKind() == XFA_NODEKIND_Form)
      owner = owner->GetParent();
    InstantiatePageArea(page_area_count_++, page, owner != page->owner);
    page->owner = owner;
  }
  return page->GetBlock(cursor_.GetContentAreaIndex() + 1);
}

void CXFA_LayoutProcessor::ReportItemRemoved(CXFA_LayoutItem* item) {
  if (IXFA_FormDocNotify* notify = document_->GetNotify())
    notify->OnLayoutItemEvent(this, item, 1, 0);
}

void CXFA_LayoutProcessor::RemoveUnusedItems(CXFA_ContentAreaBlock* block) {
  while (static_cast<KL_INT32>(block->items.size()) > block->used) {
    CXFA_LayoutItem* item = block->items.back();
    ReportItemRemoved(item);
    block->items.pop_back();
    if (GetLayoutItem(item->node) == item) item_map_.erase(item->node);
    item->Detach();
    delete item;
  }
}

void CXFA_LayoutProcessor::InstantiatePageArea(KL_INT32 index, CXFA_LayoutPage* page, bool force) {
  if (!form_page_set_ || !page->templatePageArea) return;
  CXFA_Node* form_area = page->formPageArea;
  if (force || !form_area || form_area->GetPrototype() != page->templatePageArea) {
    CXFA_ContentAreaBlock* block0 = page->GetBlock(0);
    block0->used = 0;
    RemoveUnusedItems(block0);
    if (form_area && form_area->GetParent()) form_area->GetParent()->RemoveChild(form_area, true);
    form_area = document_->GetFactory()->CreateFormNode(page->templatePageArea);
    page->formPageArea = form_area;
    form_page_set_->InsertChild(-1, form_area);
    CXFA_Node* data = document_->GetPacket(u"data");
    CXFA_FormBuilder(document_).MergeSubtree(page->templatePageArea, form_area,
                                             data ? data->GetFirstChild() : nullptr, false);
  }
  // The n-th page area follows the one placed for n - 1, so a long form
  // does not search the page set from its start for every page.
  const KL_UINT32 page_area = XFA_GetLayoutIds().page_area;
  CXFA_Node* at = nullptr;
  if (index > 0 && last_placed_area_ && last_placed_area_->GetParent() == form_page_set_) {
    at = last_placed_area_->GetNextSibling();
    while (at && at->GetElement() != page_area) at = at->GetNextSibling();
  } else {
    at = form_page_set_->GetChildByElement(index, page_area, false);
  }
  if (at != form_area) {
    if (form_area->GetParent()) form_area->GetParent()->RemoveChild(form_area, false);
    if (at)
      form_page_set_->InsertChildBefore(form_area, at);
    else
      form_page_set_->InsertChild(-1, form_area);
  }
  last_placed_area_ = form_area;
  // The page area's own content (page numbers, headers) fills block 0.
  CXFA_ContentAreaBlock* block0 = page->GetBlock(0);
  block0->used = 0;
  CXFA_LayoutContext context(block0);
  if (XFA_PushLayoutFrame(context, nullptr, form_area))
    CXFA_LayoutRunner(&context, false, true).Run(nullptr);
}

void CXFA_LayoutProcessor::FinishPass() {
  if (CXFA_Node* root = GetFormRoot()) root->SetFlag(XFA_NODEFLAG_NeedsLayout, false, false);
  for (KL_INT32 p = 0; p < pages_used_; ++p) {
    CXFA_LayoutPage* page = pages_[static_cast<size_t>(p)].get();
    for (KL_INT32 b = page->CountBlocks() - 1; b >= 0; --b) RemoveUnusedItems(page->GetBlock(b));
  }
  IXFA_FormDocNotify* notify = document_->GetNotify();
  while (pages_.size() > static_cast<size_t>(pages_used_)) {
    std::unique_ptr<CXFA_LayoutPage> page = std::move(pages_.back());
    pages_.pop_back();
    for (KL_INT32 b = page->CountBlocks() - 1; b >= 0; --b) {
      CXFA_ContentAreaBlock* block = page->GetBlock(b);
      for (KL_INT32 i = 0; i < block->used && i < static_cast<KL_INT32>(block->items.size()); ++i)
        ReportItemRemoved(block->items[static_cast<size_t>(i)]);
      for (CXFA_LayoutItem* item : block->items)
        if (GetLayoutItem(item->node) == item) item_map_.erase(item->node);
    }
    if (notify) notify->OnLayoutPageEvent(page.get(), 1);
    if (CXFA_Node* area = page->formPageArea; area && area->GetParent())
      area->GetParent()->RemoveChild(area, true);
  }
  // Page-set instances of a longer earlier pass are left over.
  for (CXFA_Node* next = form_page_set_ ? form_page_set_->GetNextSibling() : nullptr; next;) {
    CXFA_Node* following = next->GetNextSibling();
    if (next->GetElement() == XFA_GetLayoutIds().page_set)
      form_page_set_->GetParent()->RemoveChild(next, true);
    next = following;
  }
}
