// CReader_SearchResult: one result of the full search (a text match, a
// bookmark title or a comment), or the copy of a document's first result
// that its node in the results tree carries. And the two path helpers the
// pane shows paths with.
#ifndef TOOLS_TEXT_FIND_CREADER_SEARCHRESULT_H_
#define TOOLS_TEXT_FIND_CREADER_SEARCHRESULT_H_

#include <cstdint>

#include "base/ckl_widestring.h"

class CReader_SearchResult {
 public:
  static constexpr int32_t kDocument = 1;
  static constexpr int32_t kText = 2;
  static constexpr int32_t kBookmark = 3;
  static constexpr int32_t kComment = 4;

  virtual ~CReader_SearchResult() = default;

  // The context of a text match, the bookmark title or the comment text.
  CKL_WideString text;
  // The inclusive character range of a text match.
  int32_t first = -1;
  int32_t last = -1;
  // The page index (text and comment hits) or the bookmark identifier.
  int32_t page = -1;
  CKL_WideString path;
  // Set by the results tree: the path after its last separator.
  CKL_WideString display_name;
  CKL_WideString pattern;
  int32_t kind = 0;
  // The annotation's object number (comment hits).
  uint32_t objnum = 0;
};

// The path after its last "/" or "\" (the whole path without one).
CKL_WideString Reader_SearchDisplayName(const CKL_WideString& path);
// A path with more than one separator shortened to the text up to its
// first separator, the first component after it, ".." and the text from
// its last separator: "/home/u/a/b.pdf" becomes "/home../b.pdf" and
// "C:\Users\y\z.pdf" becomes "C:\Users..\z.pdf"; others stay.
CKL_WideString Reader_ShortenSearchPath(const CKL_WideString& path);

#endif  // TOOLS_TEXT_FIND_CREADER_SEARCHRESULT_H_
