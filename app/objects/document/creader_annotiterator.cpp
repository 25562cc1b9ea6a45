#include "app/objects/document/creader_annotiterator.h"

#include <utility>

#include "app/objects/document/creader_annot.h"
#include "app/objects/document/creader_page.h"

CReader_AnnotIterator::CReader_AnnotIterator(CReader_Page* page, int32_t reverse,
                                             int32_t keep_focus_position, int32_t wrap,
                                             const std::vector<CReader_Annot*>* list)
    : reverse_(reverse), keep_focus_position_(keep_focus_position), wrap_(wrap) {
  Rebuild(page, list);
}

int32_t CReader_AnnotIterator::Rebuild(CReader_Page* page,
                                       const std::vector<CReader_Annot*>* list) {
  snapshot_.clear();
  if (!list && page) list = &page->GetAnnotObjects();
  if (!list) return 0;
  snapshot_.assign(list->rbegin(), list->rend());

  // Insertion sorts keep equal elements in their order (stable).
  const size_t n = snapshot_.size();
  for (size_t i = 1; i < n; ++i) {
    for (size_t j = i; j > 0 && snapshot_[j]->GetKind() < snapshot_[j - 1]->GetKind(); --j)
      std::swap(snapshot_[j], snapshot_[j - 1]);
  }
  // Only neighbouring widgets are compared: within the run of widgets the
  // lower order index (the earlier place in the page's list) comes first,
  // so Tab moves forward through a form; every other pair stays as it is.
  for (size_t i = 1; i < n; ++i) {
    for (size_t j = i; j > 0; --j) {
      CReader_Annot* right = snapshot_[j];
      CReader_Annot* left = snapshot_[j - 1];
      if (right->GetKind() != kReaderAnnotKindWidget || left->GetKind() != kReaderAnnotKindWidget ||
          right->GetOrderIndex() >= left->GetOrderIndex())
        break;
      std::swap(snapshot_[j], snapshot_[j - 1]);
    }
  }

  if (!keep_focus_position_ && page) {
    CReader_Annot* focus = page->GetFocusAnnot();
    int32_t at = focus ? IndexOf(focus) : -1;
    if (at > 0) std::swap(snapshot_[0], snapshot_[at]);
  }
  return 1;
}

int32_t CReader_AnnotIterator::IndexOf(CReader_Annot* annot) const {
  if (!annot) return -1;
  for (size_t i = 0; i < snapshot_.size(); ++i) {
    if (snapshot_[i] == annot) return static_cast<int32_t>(i);
  }
  return -1;
}

CReader_Annot* CReader_AnnotIterator::Forward(int32_t* position) {
  const int32_t n = GetCount();
  int32_t p = *position;
  if (n == 0)
    p = -1;
  else if (p < 0)
    p = 0;
  else if (p < n - 1)
    ++p;
  else
    p = wrap_ ? 0 : -1;
  *position = p;
  return p < 0 ? nullptr : snapshot_[p];
}

CReader_Annot* CReader_AnnotIterator::Backward(int32_t* position) {
  const int32_t n = GetCount();
  int32_t p = *position;
  if (n == 0)
    p = -1;
  else if (p < 0)
    p = n - 1;
  else if (p > 0)
    --p;
  else
    p = wrap_ ? n - 1 : -1;
  *position = p;
  return p < 0 ? nullptr : snapshot_[p];
}

CReader_Annot* CReader_AnnotIterator::GetNext(int32_t* position) {
  return reverse_ ? Backward(position) : Forward(position);
}

CReader_Annot* CReader_AnnotIterator::GetPrev(int32_t* position) {
  return reverse_ ? Forward(position) : Backward(position);
}

CReader_Annot* CReader_AnnotIterator::GetNextAfter(CReader_Annot* annot) {
  int32_t position = IndexOf(annot);
  return GetNext(&position);
}

CReader_Annot* CReader_AnnotIterator::GetPrevBefore(CReader_Annot* annot) {
  int32_t position = IndexOf(annot);
  return GetPrev(&position);
}

int32_t CReader_AnnotIterator::GetCount() { return static_cast<int32_t>(snapshot_.size()); }
