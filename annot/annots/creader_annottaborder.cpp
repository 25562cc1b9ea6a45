#include "annot/annots/creader_annottaborder.h"

#include <algorithm>
#include <utility>

#include "app/objects/document/creader_annot.h"
#include "app/objects/document/creader_annotiterator.h"
#include "app/objects/document/creader_page.h"
#include "base/ckl_rect.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_annotation.h"

namespace annottaborder {

struct Candidate {
  CReader_Annot* annot;
  CKL_FloatRect rect;  // normalised, page space
};

CKL_FloatRect RectOf(CReader_Annot* annot) {
  CPDF_Annotation* core = annot->GetCoreAnnot();
  CKL_FloatRect rect = core ? core->GetRect() : CKL_FloatRect(0, 0, 0, 0);
  rect.Normalize();
  return rect;
}

// Quicksort around the middle element; equal keys end in no particular
// order, which the orders below do not rely on.
template <typename Less>
void QuickSort(std::vector<Candidate>& items, int32_t low, int32_t high, Less less) {
  while (low < high) {
    const Candidate pivot = items[low + (high - low) / 2];
    int32_t i = low;
    int32_t j = high;
    while (i <= j) {
      while (less(items[i], pivot)) ++i;
      while (less(pivot, items[j])) --j;
      if (i <= j) std::swap(items[i++], items[j--]);
    }
    // Recurse into the smaller part so the stack stays logarithmic.
    if (j - low < high - i) {
      QuickSort(items, low, j, less);
      low = i;
    } else {
      QuickSort(items, i, high, less);
      high = j;
    }
  }
}

template <typename Less>
void Sort(std::vector<Candidate>& items, Less less) {
  if (!items.empty()) QuickSort(items, 0, static_cast<int32_t>(items.size()) - 1, less);
}

// Rows and columns are one walk over bands: the candidates sorted with
// before, the last one that leads all others heads the next band, and every
// candidate whose centre lies within the head's band follows it, in sorted
// order. order receives the heads and their followers.
template <typename Before, typename Leads, typename InBand>
void AppendBands(const std::vector<CReader_Annot*>& annots, Before before, Leads leads,
                 InBand in_band, std::vector<CReader_Annot*>& order) {
  std::vector<Candidate> rest;
  for (CReader_Annot* annot : annots) rest.push_back({annot, RectOf(annot)});
  Sort(rest, before);
  while (!rest.empty()) {
    size_t leader = 0;
    for (size_t i = 1; i < rest.size(); ++i) {
      if (leads(rest[i], rest[leader])) leader = i;
    }
    const Candidate head = rest[leader];
    rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(leader));
    order.push_back(head.annot);
    std::vector<Candidate> left;
    for (const Candidate& c : rest) {
      if (in_band(c, head))
        order.push_back(c.annot);
      else
        left.push_back(c);
    }
    rest = std::move(left);
  }
}

}  // namespace annottaborder

using annottaborder::Candidate;

CReader_AnnotTabOrder::CReader_AnnotTabOrder(CReader_Page* page, const CKL_ByteString& subtype,
                                             const CKL_ByteString& kind)
    : page_(page), subtype_(subtype), kind_(kind) {
  if (!page_) return;
  if (CPDF_Dictionary* dict = page_->GetPageDict()) {
    const CKL_ByteString tabs = dict->GetString("Tabs");
    if (tabs == CKL_ByteString("R"))
      mode_ = kRows;
    else if (tabs == CKL_ByteString("C"))
      mode_ = kColumns;
  }
  // The page's focus order, with the focused annotation left in its place:
  // moved to the front it would make Tab swing between two annotations.
  std::vector<CReader_Annot*> annots;
  CReader_AnnotIterator iterator(page_, 0, 1, 0);
  int32_t position = -1;
  while (CReader_Annot* annot = iterator.GetNext(&position)) {
    if (Accepts(annot)) annots.push_back(annot);
  }
  if (mode_ == kRows)
    ComputeRows(annots);
  else if (mode_ == kColumns)
    ComputeColumns(annots);
  else
    order_ = std::move(annots);
}

CReader_AnnotTabOrder::~CReader_AnnotTabOrder() = default;

bool CReader_AnnotTabOrder::Accepts(CReader_Annot* annot) const {
  return subtype_.IsEmpty() || annot->GetSubtype() == subtype_ || kind_.IsEmpty() ||
         annot->GetToolName() == kind_;
}

void CReader_AnnotTabOrder::ComputeRows(const std::vector<CReader_Annot*>& annots) {
  annottaborder::AppendBands(
      annots, [](const Candidate& a, const Candidate& b) { return a.rect.left < b.rect.left; },
      [](const Candidate& c, const Candidate& leader) { return c.rect.top >= leader.rect.top; },
      [](const Candidate& c, const Candidate& head) {
        const float centre = (c.rect.bottom + c.rect.top) / 2;
        return centre > head.rect.bottom && centre < head.rect.top;
      },
      order_);
}

void CReader_AnnotTabOrder::ComputeColumns(const std::vector<CReader_Annot*>& annots) {
  annottaborder::AppendBands(
      annots, [](const Candidate& a, const Candidate& b) { return a.rect.top > b.rect.top; },
      [](const Candidate& c, const Candidate& leader) { return c.rect.left <= leader.rect.left; },
      [](const Candidate& c, const Candidate& head) {
        const float centre = (c.rect.left + c.rect.right) / 2;
        return centre > head.rect.left && centre < head.rect.right;
      },
      order_);
}

CReader_Annot* CReader_AnnotTabOrder::First() { return order_.empty() ? nullptr : order_.front(); }

CReader_Annot* CReader_AnnotTabOrder::Last() { return order_.empty() ? nullptr : order_.back(); }

CReader_Annot* CReader_AnnotTabOrder::Next(CReader_Annot* annot, int32_t wrap) {
  if (!annot) return First();
  auto it = std::find(order_.begin(), order_.end(), annot);
  if (it == order_.end()) return nullptr;
  if (++it == order_.end()) return wrap ? First() : nullptr;
  return *it;
}

CReader_Annot* CReader_AnnotTabOrder::Previous(CReader_Annot* annot, int32_t wrap) {
  if (!annot) return Last();
  auto it = std::find(order_.begin(), order_.end(), annot);
  if (it == order_.end()) return nullptr;
  if (it == order_.begin()) return wrap ? Last() : nullptr;
  return *(it - 1);
}

void CReader_AnnotTabOrder::Release() { delete this; }
