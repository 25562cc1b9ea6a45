// CReader_WebLinkFinder: the web and mail addresses written as plain text
// on a page, each with its text and its rectangles in page space.
#ifndef TOOLS_TEXT_CREADER_WEBLINKFINDER_H_
#define TOOLS_TEXT_CREADER_WEBLINKFINDER_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"

class CPDF_Page;
class CPDF_PageChars;
class CPDF_PageCharsLinks;

class CReader_WebLinkFinder {
 public:
  CReader_WebLinkFinder();
  ~CReader_WebLinkFinder();
  CReader_WebLinkFinder(const CReader_WebLinkFinder&) = delete;
  CReader_WebLinkFinder& operator=(const CReader_WebLinkFinder&) = delete;

  // Searches the page's text anew; false for a null page or a page without
  // text. Borrowed: the page must stay unchanged while the finder is used.
  bool Find(CPDF_Page* page);
  // 0 before a successful Find.
  int32_t CountLinks() const;
  // Empty out of range.
  CKL_WideString GetLinkText(int32_t index) const;
  // Empty out of range.
  std::vector<CKL_FloatRect> GetLinkRects(int32_t index) const;

 private:
  std::unique_ptr<CPDF_PageChars> chars_;
  std::unique_ptr<CPDF_PageCharsLinks> links_;
};

#endif  // TOOLS_TEXT_CREADER_WEBLINKFINDER_H_
