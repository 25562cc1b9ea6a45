#include "tools/text/model/creader_bookmarksearch.h"

#include <new>
#include <unordered_set>

#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_bookmarktree.h"

namespace bookmarksearch {

// Pieces split at U+0020, empty ones dropped, joined by one U+0020.
CKL_WideString NormaliseSpaces(const CKL_WideString& text) {
  CKL_WideString out;
  bool pending_space = false;
  for (int i = 0; i < text.GetLength(); ++i) {
    if (text[i] == u' ') {
      pending_space = !out.IsEmpty();
      continue;
    }
    if (pending_space) out += u' ';
    pending_space = false;
    out += text[i];
  }
  return out;
}

}  // namespace bookmarksearch

CReader_BookmarkSearch::CReader_BookmarkSearch(CPDF_Document* document) : document_(document) {}

CReader_BookmarkSearch::~CReader_BookmarkSearch() = default;

void CReader_BookmarkSearch::Collect(std::vector<CPDF_Dictionary*>& items, CPDF_BookmarkTree* tree,
                                     const CPDF_Bookmark* start) {
  if (!document_) return;
  visited_.clear();
  titles_.RemoveAll();
  if (!tree) {
    if (!tree_) tree_.reset(new (std::nothrow) CPDF_BookmarkTree(document_));
    tree = tree_.get();
  }
  if (!tree) return;
  // An item is known by its object number, or by its dictionary when it is
  // direct: numbering direct items would change the document.
  std::unordered_set<uint32_t> numbers;
  std::unordered_set<const CPDF_Dictionary*> direct;
  auto first_visit = [&](const CPDF_Dictionary* dict) {
    const uint32_t number = dict->GetObjNum();
    return number ? numbers.insert(number).second : direct.insert(dict).second;
  };
  // One entry per level of the walk: the item being visited there. The
  // stack stands in for recursion, so a deep outline costs no call depth.
  std::vector<CPDF_Bookmark> levels;
  auto advance = [&]() {
    if (!levels.empty()) levels.back() = tree->GetNextSibling(levels.back());
  };
  const CPDF_Bookmark root = start ? *start : CPDF_Bookmark();
  levels.push_back(tree->GetFirstChild(root));
  while (!levels.empty()) {
    const CPDF_Bookmark item = levels.back();
    CPDF_Dictionary* dict = item.GetDict();
    if (!dict || !first_visit(dict)) {
      // The level ends at its last item or at the first item met before.
      levels.pop_back();
      advance();
      continue;
    }
    visited_.push_back(dict->GetObjNum());
    items.push_back(dict);
    (void)titles_.Add(item.GetTitle());
    const CPDF_Bookmark child = tree->GetFirstChild(item);
    if (child.GetDict()) {
      levels.push_back(child);
    } else {
      advance();
    }
  }
}

bool CReader_BookmarkSearch::MatchTitle(const CKL_WideString& title, const CKL_WideString& text,
                                        uint32_t flags) {
  if (text.IsEmpty()) return false;
  CKL_WideString t = title, p = text;
  if (!(flags & 1)) {
    t.MakeLower();
    p.MakeLower();
  }
  t = bookmarksearch::NormaliseSpaces(t);
  p = bookmarksearch::NormaliseSpaces(p);
  if (p.IsEmpty()) return false;
  const int at = t.Find(static_cast<const char16_t*>(p));
  if (at < 0) return false;
  if (!(flags & 2)) return true;
  const int after = at + p.GetLength();
  return after >= t.GetLength() || t[after] == u' ';
}

void CReader_BookmarkSearch::Search(CKL_WideString text, uint32_t flags) {
  hit_titles_.RemoveAll();
  hit_indices_.clear();
  for (int32_t i = 0; i < titles_.GetSize(); ++i) {
    if (!MatchTitle(titles_[i], text, flags)) continue;
    if (!hit_titles_.Add(titles_[i])) break;
    hit_indices_.push_back(i);
  }
}

int32_t CReader_BookmarkSearch::CountHits() const { return hit_titles_.GetSize(); }

int32_t CReader_BookmarkSearch::GetHit(int32_t index, CKL_WideString& title,
                                       int32_t& item_index) const {
  if (index < 0 || index >= CountHits()) return 0;
  title = hit_titles_[index];
  item_index = hit_indices_[index];
  return 1;
}

CReader_BookmarkSearch* Reader_CreateBookmarkSearch(CPDF_Document* document) {
  return new (std::nothrow) CReader_BookmarkSearch(document);
}
