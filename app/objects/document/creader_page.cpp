#include "app/objects/document/creader_page.h"

#include <algorithm>

#include "app/objects/document/creader_annot.h"
#include "app/objects/document/creader_annotiterator.h"
#include "app/objects/document/creader_document.h"

CReader_Annot* CReader_Page::GetAnnot(int32_t index) const {
  if (index < 0 || index >= CountAnnots()) return nullptr;
  return annots_[index];
}

int32_t CReader_Page::ContainsAnnot(CReader_Annot* annot) const {
  if (!annot) return 0;
  return std::find(annots_.begin(), annots_.end(), annot) != annots_.end() ? 1 : 0;
}

void CReader_Page::InsertAnnotObject(CReader_Annot* annot, int32_t index) {
  if (index < 0 || index >= CountAnnots())
    annots_.push_back(annot);
  else
    annots_.insert(annots_.begin() + index, annot);
}

CReader_Annot* CReader_Page::GetFocusAnnot() const {
  if (!focus_annot_ || !document_ || document_->GetFocusAnnot() != focus_annot_) return nullptr;
  return focus_annot_;
}

int32_t CReader_Page::SetFocusAnnot(CReader_Annot* annot) {
  int32_t result = document_ ? document_->SetFocusAnnot(annot) : 0;
  focus_annot_ = annot;
  return result;
}

CReader_Annot* CReader_Page::FindAnnot(CReader_Annot* after, const CKL_ByteString& subtype,
                                       bool forward) {
  CReader_AnnotIterator iterator(this, 0, 0, 0);
  bool passed = after == nullptr;
  int32_t position = -1;
  while (CReader_Annot* annot =
             forward ? iterator.GetNext(&position) : iterator.GetPrev(&position)) {
    if (!passed) {
      passed = annot == after;
      continue;
    }
    if (subtype.IsEmpty() || annot->GetSubtype() == subtype) return annot;
  }
  return nullptr;
}

CReader_Annot* CReader_Page::FindFirstAnnot(const CKL_ByteString& subtype) {
  return FindAnnot(nullptr, subtype, true);
}

CReader_Annot* CReader_Page::FindLastAnnot(const CKL_ByteString& subtype) {
  return FindAnnot(nullptr, subtype, false);
}

CReader_Annot* CReader_Page::FindNextAnnot(CReader_Annot* annot, const CKL_ByteString& subtype) {
  return annot ? FindAnnot(annot, subtype, true) : nullptr;
}

CReader_Annot* CReader_Page::FindPrevAnnot(CReader_Annot* annot, const CKL_ByteString& subtype) {
  return annot ? FindAnnot(annot, subtype, false) : nullptr;
}

int32_t CReader_Page::GetTabIndex(CReader_Annot* annot) const {
  return annot ? annot->GetOrderIndex() : -1;
}

void CReader_Page::InsertInTabOrder(CReader_Annot* widget, int32_t index) {
  auto at = tab_order_.end();
  if (index < lowest_tab_index_) {
    at = tab_order_.begin();
  } else if (index <= highest_tab_index_) {
    at = std::find_if(tab_order_.begin(), tab_order_.end(),
                      [index](CReader_Annot* w) { return w->GetOrderIndex() > index; });
  }
  tab_order_.insert(at, widget);
}

// Zero stands for "none", so a zero seen first is replaced by the next value.
void CReader_Page::RecomputeTabRange() {
  lowest_tab_index_ = highest_tab_index_ = 0;
  for (CReader_Annot* widget : tab_order_) {
    const int32_t index = widget->GetOrderIndex();
    if (lowest_tab_index_ == 0 || index < lowest_tab_index_) lowest_tab_index_ = index;
    if (highest_tab_index_ == 0 || index > highest_tab_index_) highest_tab_index_ = index;
  }
}

int32_t CReader_Page::SetTabIndex(CReader_Annot* widget, int32_t index) {
  if (!widget) return -1;
  const int32_t count = static_cast<int32_t>(tab_order_.size());
  if (index > count) index = count + 1;

  auto find_position = [this](auto pred) -> int32_t {
    auto it = std::find_if(tab_order_.begin(), tab_order_.end(), pred);
    return it == tab_order_.end() ? -1 : static_cast<int32_t>(it - tab_order_.begin());
  };
  const int32_t current = find_position([widget](CReader_Annot* w) { return w == widget; });
  const int32_t old_index = widget->GetOrderIndex();
  if (current >= 0 && old_index == index) return index;

  const int32_t other = find_position(
      [widget, index](CReader_Annot* w) { return w != widget && w->GetOrderIndex() == index; });
  if (other >= 0) tab_order_[other]->SetOrderIndex(current >= 0 ? old_index : count + 1);
  widget->SetOrderIndex(index);

  if (current >= 0 && other >= 0) {
    std::swap(tab_order_[current], tab_order_[other]);
  } else if (current >= 0) {
    tab_order_.erase(tab_order_.begin() + current);
    RecomputeTabRange();
    InsertInTabOrder(widget, index);
  } else if (other >= 0) {
    CReader_Annot* displaced = tab_order_[other];
    tab_order_[other] = widget;
    tab_order_.push_back(displaced);
  } else {
    InsertInTabOrder(widget, index);
  }

  if (index < lowest_tab_index_ || lowest_tab_index_ == 0) lowest_tab_index_ = index;
  if (index > highest_tab_index_ || highest_tab_index_ == 0) highest_tab_index_ = index;
  return widget->GetOrderIndex();
}

void CReader_Page::RemoveFromTabOrder(CReader_Annot* widget) {
  auto it = std::find(tab_order_.begin(), tab_order_.end(), widget);
  if (it == tab_order_.end()) return;
  tab_order_.erase(it);
  const int32_t removed = widget->GetOrderIndex();
  for (CReader_Annot* w : tab_order_) {
    if (w->GetOrderIndex() > removed) w->SetOrderIndex(w->GetOrderIndex() - 1);
  }
  RecomputeTabRange();
}
