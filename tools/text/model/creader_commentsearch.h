// CReader_CommentSearch: a search text in the comments of one page: the
// author ("T"), subject ("Subj") and contents ("Contents") of the page's
// markup annotations, read straight from the page dictionary. Each hit
// gives the object number of its annotation and a snippet of the words
// around it. The search keeps no state between calls.
#ifndef TOOLS_TEXT_MODEL_CREADER_COMMENTSEARCH_H_
#define TOOLS_TEXT_MODEL_CREADER_COMMENTSEARCH_H_

#include <cstdint>

#include "base/ckl_basicarray.h"
#include "base/ckl_objectarray.h"
#include "base/ckl_widestring.h"

class CPDF_Dictionary;
class CReader_TextSearchSpec;

class CReader_CommentSearch {
 public:
  CReader_CommentSearch() = default;
  virtual ~CReader_CommentSearch() = default;
  CReader_CommentSearch(const CReader_CommentSearch&) = delete;
  CReader_CommentSearch& operator=(const CReader_CommentSearch&) = delete;

  // Deletes the search.
  virtual void Release() { delete this; }
  // Appends one snippet and one object number (0 for a direct annotation
  // dictionary) per hit, at the same position of both lists; what the
  // lists held stays. Borrowed: the page dictionary and the search terms
  // (pattern, flags bit 0 match case, bit 1 whole words), for the call only.
  virtual void SearchPage(const CPDF_Dictionary* page, const CReader_TextSearchSpec* spec,
                          CKL_WideStringArray& snippets, CKL_DWordArray& objnums);

  // The hits of the pattern in one text (both as given; the flags decide
  // the case). At most one hit per word; "\r\n" counts as a space.
  static void MatchText(const CKL_WideString& pattern, uint32_t flags, const CKL_WideString& text,
                        uint32_t objnum, CKL_WideStringArray& snippets, CKL_DWordArray& objnums);
};

// Returns an owned search; end it with Release. Null when memory runs out.
CReader_CommentSearch* Reader_CreateCommentSearch();

#endif  // TOOLS_TEXT_MODEL_CREADER_COMMENTSEARCH_H_
