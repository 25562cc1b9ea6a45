#include "xfa/model/layout/cxfa_pagesetcursor.h"

#include <limits>
#include <string>

#include "xfa/model/dom/ixfa_formdocnotify.h"
#include "xfa/model/layout/xfa_layout_names.h"

namespace {

bool IsIdName(CKL_WideStringView name) { return !name.IsEmpty() && name[0] == u'#'; }
bool IsSomName(CKL_WideStringView name) { return !name.IsEmpty() && name[0] != u'#'; }

// No occur, no max or a max below 1 leave the page area unlimited.
KL_INT32 MaxOccurrences(CXFA_Node* page_area) {
  const XFA_LayoutIds& ids = XFA_GetLayoutIds();
  CXFA_Node* occur = page_area->GetChildByElement(0, ids.occur, false);
  KL_INT32 max = 0;
  if (!occur || !occur->GetIntegerAttribute(ids.attr_max, max, false, true) || max < 1)
    return std::numeric_limits<KL_INT32>::max();
  return max;
}

}  // namespace

CXFA_PageSetCursor::CXFA_PageSetCursor(CXFA_Node* root, IXFA_FormDocNotify* resolver)
    : root_(root), resolver_(resolver), walker_(root) {}

void CXFA_PageSetCursor::Reset() {
  content_area_index_ = -1;
  occurrences_ = 0;
  page_area_index_ = 0;
}

bool CXFA_PageSetCursor::Reach(size_t index) {
  const XFA_LayoutIds& ids = XFA_GetLayoutIds();
  while (root_ && page_areas_.size() <= index) {
    CXFA_Node* node = walker_.MoveToNext();
    if (!node) return false;
    const KL_UINT32 element = node->GetElement();
    if (element == ids.page_area) {
      walker_.SkipChildren(node);
      page_areas_.push_back(node);
    } else if (element != ids.subform && element != ids.page_set) {
      walker_.SkipChildren(node);
    }
  }
  return page_areas_.size() > index;
}

CXFA_Node* CXFA_PageSetCursor::CurrentPageArea() const {
  return page_area_index_ < page_areas_.size() ? page_areas_[page_area_index_] : nullptr;
}

KL_INT32 CXFA_PageSetCursor::CountContentAreas(CXFA_Node* page_area) const {
  return page_area ? page_area->CountChildrenByElement(XFA_GetLayoutIds().content_area) : 0;
}

CXFA_Node* CXFA_PageSetCursor::ContentAreaAt(CXFA_Node* page_area, KL_INT32 index) const {
  if (!page_area || index < 0) return nullptr;
  return page_area->GetChildByElement(index, XFA_GetLayoutIds().content_area, false);
}

CXFA_Node* CXFA_PageSetCursor::Resolve(CKL_WideStringView name) {
  if (!resolver_) return nullptr;
  std::u16string expression(name.AsStdView());
  if (expression.size() > 5 && expression.compare(0, 4, u"som(") == 0 && expression.back() == u')')
    expression = expression.substr(4, expression.size() - 5);
  return resolver_->ResolveNode(root_, expression.c_str());
}

CXFA_Node* CXFA_PageSetCursor::FindPageArea(CKL_WideStringView name, bool counting) {
  if (IsSomName(name)) {
    CXFA_Node* target = Resolve(name);
    if (!target) return nullptr;
    for (size_t i = 0; Reach(i); ++i) {
      if (page_areas_[i] != target) continue;
      page_area_index_ = i;
      content_area_index_ = 0;
      occurrences_ = 0;
      return target;
    }
    return nullptr;
  }
  const CKL_WideStringView id =
      IsIdName(name) ? CKL_WideStringView(name.GetPtr() + 1, name.GetLength() - 1) : name;
  auto usable = [&](CXFA_Node* page_area) {
    return CountContentAreas(page_area) > 0 && (id.IsEmpty() || XFA_LayoutHasId(page_area, id));
  };
  // A page area counts as used once it is chosen, so that a max of N gives
  // exactly N pages of it before the next page area.
  if (counting && Reach(page_area_index_)) {
    CXFA_Node* current = page_areas_[page_area_index_];
    if (usable(current) && occurrences_ < MaxOccurrences(current)) {
      ++occurrences_;
      content_area_index_ = 0;
      return current;
    }
  }
  for (size_t i = page_area_index_ + 1; Reach(i); ++i) {
    if (!usable(page_areas_[i])) continue;
    page_area_index_ = i;
    occurrences_ = 1;
    content_area_index_ = 0;
    return page_areas_[i];
  }
  return nullptr;
}

CXFA_Node* CXFA_PageSetCursor::FindContentArea(CKL_WideStringView name, bool& same_page) {
  if (IsSomName(name)) {
    same_page = false;
    CXFA_Node* target = Resolve(name);
    if (!target || target->GetElement() != XFA_GetLayoutIds().content_area) return nullptr;
    for (size_t i = 0; Reach(i); ++i) {
      const KL_INT32 count = CountContentAreas(page_areas_[i]);
      for (KL_INT32 j = 0; j < count; ++j) {
        if (ContentAreaAt(page_areas_[i], j) != target) continue;
        page_area_index_ = i;
        content_area_index_ = j;
        occurrences_ = 0;
        return target;
      }
    }
    return nullptr;
  }
  const CKL_WideStringView id =
      IsIdName(name) ? CKL_WideStringView(name.GetPtr() + 1, name.GetLength() - 1) : name;
  same_page = true;
  for (;;) {
    ++content_area_index_;
    if (!Reach(page_area_index_) ||
        content_area_index_ >= CountContentAreas(page_areas_[page_area_index_])) {
      same_page = false;
      if (!FindPageArea(CKL_WideStringView(), id.IsEmpty())) return nullptr;
    }
    CXFA_Node* area = ContentAreaAt(page_areas_[page_area_index_], content_area_index_);
    if (id.IsEmpty() || XFA_LayoutHasId(area, id)) return area;
  }
}

CXFA_Node* CXFA_PageSetCursor::FindTarget(KL_UINT32 type, CKL_WideStringView name, bool& wrapped,
                                          bool& same_page) {
  const size_t old = page_area_index_;
  bool same = false;
  CXFA_Node* area = nullptr;
  if (type == XFA_GetLayoutIds().content_area) {
    area = FindContentArea(name, same);
    if (!area && IsIdName(name)) {
      Reset();
      area = FindContentArea(name, same);
      same = false;
    }
    if (!area) {
      Reset();
      area = FindContentArea(CKL_WideStringView(), same);
      same = false;
    }
  } else {
    auto content_of = [&](CXFA_Node* page_area) {
      return page_area ? ContentAreaAt(page_area, content_area_index_) : nullptr;
    };
    area = content_of(FindPageArea(name, true));
    if (!area && IsIdName(name)) {
      Reset();
      area = content_of(FindPageArea(name, true));
    }
    if (!area) {
      Reset();
      area = content_of(FindPageArea(CKL_WideStringView(), true));
    }
  }
  wrapped = area && page_area_index_ < old;
  same_page = same_page && same && page_area_index_ == old;
  return area;
}
