// The full search's reading of one document: the results of its page text,
// bookmarks and comments, in the order the results tree shows them, and a
// document read from its file start to end. Nothing here touches a window,
// so files can be read on any thread.
#ifndef TOOLS_TEXT_FIND_CREADER_SEARCHFILE_H_
#define TOOLS_TEXT_FIND_CREADER_SEARCHFILE_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/ckl_widestring.h"
#include "tools/text/find/creader_searchresult.h"
#include "tools/text/model/reader_textfind.h"

class CPDF_Dictionary;
class CPDF_Document;
class IReader_PageText;

using CReader_SearchResults = std::vector<std::unique_ptr<CReader_SearchResult>>;

// A copy with a buffer of its own: strings cross between the threads and
// their shared buffers count their sharers without locks.
CKL_WideString Reader_OwnSearchText(const CKL_WideString& text);

// Appends the matches of the page text, of the document's bookmarks and of
// the comments of a page. The results of one call share one copy of the
// pattern and of the path, whose buffers no other string shares; every
// other text is each result's own. Hand them to another thread together.
void Reader_AddTextHits(IReader_PageText* text, const CKL_WideString& path, int32_t page_index,
                        const CReader_TextSearchSpec& spec, CReader_SearchResults& out);
void Reader_AddBookmarkHits(CPDF_Document* document, const CKL_WideString& path,
                            const CReader_TextSearchSpec& spec, CReader_SearchResults& out);
void Reader_AddCommentHits(CPDF_Dictionary* page, const CKL_WideString& path, int32_t page_index,
                           const CReader_TextSearchSpec& spec, CReader_SearchResults& out);

// Whether the document's catalog has an AcroForm with an XFA entry: only
// such a form needs the XFA engine's answer before it is searched.
bool Reader_HasXFAForm(CPDF_Document* document);

// What reading a file gives back.
inline constexpr int32_t kReaderFileStopped = 0;
inline constexpr int32_t kReaderFileSearched = 1;
inline constexpr int32_t kReaderFileFailed = 2;
// The file holds an XFA form and no form answer was given: nothing was
// emitted.
inline constexpr int32_t kReaderFileNeedsForm = 3;

struct CReader_SearchFileReader {
  CReader_TextSearchSpec spec;
  bool bookmarks = false;
  bool comments = false;
  // True when reading must end (asked before the document and each page).
  std::function<bool()> stop;
  // For a file with an XFA form: true when it is a form that only the XFA
  // engine shows (not searched). Without it such a file is not read.
  std::function<bool(CPDF_Document*)> is_dynamic_form;
  // Each batch in order: the bookmarks' results (page -1), then each
  // page's text matches followed by its comments.
  std::function<void(CReader_SearchResults&, int32_t page_index)> emit;

  // Opens the file (with the password, UTF-8, when not empty) and reads it
  // one page at a time, each page freed before the next is loaded.
  int32_t Read(const CKL_WideString& path, const std::string& password) const;
};

#endif  // TOOLS_TEXT_FIND_CREADER_SEARCHFILE_H_
