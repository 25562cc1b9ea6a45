// CReader_BookmarkSearch: the outline items of a document whose title holds
// a search text. Collect walks the outline once (depth first, pre-order,
// each item once even when "First" or "Next" links loop); Search filters
// the collected titles and keeps the hits, each as its title and the
// item's index in the collected list.
//
// The search only reads the document: it adds no object to it and marks
// nothing modified.
#ifndef TOOLS_TEXT_MODEL_CREADER_BOOKMARKSEARCH_H_
#define TOOLS_TEXT_MODEL_CREADER_BOOKMARKSEARCH_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "base/ckl_objectarray.h"
#include "base/ckl_widestring.h"
#include "pdf/interactive/cpdf_bookmark.h"

class CPDF_BookmarkTree;
class CPDF_Dictionary;
class CPDF_Document;

class CReader_BookmarkSearch {
 public:
  // Borrowed: the document, which must outlive the search.
  explicit CReader_BookmarkSearch(CPDF_Document* document);
  virtual ~CReader_BookmarkSearch();
  CReader_BookmarkSearch(const CReader_BookmarkSearch&) = delete;
  CReader_BookmarkSearch& operator=(const CReader_BookmarkSearch&) = delete;

  // Appends each collected item's dictionary (borrowed: owned by the
  // document, valid while it is open) to items, and collects the titles
  // anew; the hits of the last Search stay. The walk goes over the
  // children of start (of the outline root when start is null) with the
  // given tree, else the search's own.
  virtual void Collect(std::vector<CPDF_Dictionary*>& items, CPDF_BookmarkTree* tree = nullptr,
                       const CPDF_Bookmark* start = nullptr);
  // Flags: bit 0 match case, bit 1 whole words; the others are ignored.
  virtual void Search(CKL_WideString text, uint32_t flags);
  virtual int32_t CountHits() const;
  // 1 with the outputs set when 0 <= index < CountHits, else 0 with the
  // outputs untouched.
  virtual int32_t GetHit(int32_t index, CKL_WideString& title, int32_t& item_index) const;

  // The collected titles, in walk order (characters below 32 as spaces).
  const CKL_WideStringArray& GetTitles() const { return titles_; }

  // Whether the title holds the text: case folded without bit 0, runs of
  // U+0020 made one; only the first occurrence counts, and with bit 1 only
  // the character after it is tested.
  static bool MatchTitle(const CKL_WideString& title, const CKL_WideString& text, uint32_t flags);

 private:
  CPDF_Document* document_;
  std::unique_ptr<CPDF_BookmarkTree> tree_;
  // Object numbers of the items of the current walk (0 for a direct item).
  std::vector<uint32_t> visited_;
  CKL_WideStringArray titles_;
  CKL_WideStringArray hit_titles_;
  std::vector<int32_t> hit_indices_;
};

// Returns an owned search; delete it. Null when memory runs out.
CReader_BookmarkSearch* Reader_CreateBookmarkSearch(CPDF_Document* document);

#endif  // TOOLS_TEXT_MODEL_CREADER_BOOKMARKSEARCH_H_
