// Searching a page's text stream, forwards or backwards, while the page is
// parsed step by step under the caller's pause check.
#ifndef PDF_PAGE_CPDF_PAGESTREAMSEARCH_H_
#define PDF_PAGE_CPDF_PAGESTREAMSEARCH_H_

#include <vector>

#include "base/ckl_binarybuf.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "base/fwd.h"
#include "base/kl_types.h"
#include "pdf/page/cpdf_pagetextstream.h"

class CPDF_PageObjectList;

class IPDF_PageStreamSearch {
 public:
  // Status values.
  static constexpr KL_INT32 kNew = 0;
  static constexpr KL_INT32 kToBeContinued = 1;
  static constexpr KL_INT32 kFound = 2;
  static constexpr KL_INT32 kNotFound = 3;

  virtual ~IPDF_PageStreamSearch() = default;
  virtual KL_INT32 GetStatus() const = 0;
  // flags: 1 match case, 2 whole words, 4 step by one character. A negative
  // start searches backwards from the end. Borrowed: page and pause must
  // outlive the search (pause may be null). Returns the status.
  virtual KL_INT32 StartSearch(CPDF_PageObjectList* page, const CKL_WideString& text,
                               KL_INT32 start, KL_INT32 flags, IKL_PauseCheck* pause) = 0;
  // Goes on parsing the page; searches once it is parsed. Returns the status.
  virtual KL_INT32 Continue() = 0;
  virtual KL_INT32 SearchNext() = 0;
  virtual KL_INT32 SearchPrevious() = 0;
  virtual KL_INT32 CountMatchRects() const = 0;
  // i below CountMatchRects(); an empty rectangle otherwise.
  virtual CKL_FloatRect GetMatchRect(KL_INT32 i) const = 0;
  // The stream position of the match start.
  virtual KL_INT32 GetMatchPosition() const = 0;
};

class CPDF_PageStreamSearch final : public IPDF_PageStreamSearch {
 public:
  CPDF_PageStreamSearch();
  ~CPDF_PageStreamSearch() override;

  KL_INT32 GetStatus() const override { return status_; }
  KL_INT32 StartSearch(CPDF_PageObjectList* page, const CKL_WideString& text, KL_INT32 start,
                       KL_INT32 flags, IKL_PauseCheck* pause) override;
  KL_INT32 Continue() override;
  KL_INT32 SearchNext() override;
  KL_INT32 SearchPrevious() override;
  KL_INT32 CountMatchRects() const override { return static_cast<KL_INT32>(rects_.size()); }
  CKL_FloatRect GetMatchRect(KL_INT32 i) const override;
  KL_INT32 GetMatchPosition() const override { return match_start_; }

  // The stream position after the match at p, or -1 when the search string
  // does not match there. The search string is already folded (a to z
  // upper-cased without flag 1, runs of spaces written once).
  static KL_INT32 MatchAt(const CKL_WideString& search, const std::u16string& stream, KL_INT32 p,
                          KL_INT32 flags);

 private:
  void SearchForward(KL_INT32 from);
  void SearchBackward(KL_INT32 from);
  // Whether a match starting at p is found and taken; when it is, it
  // becomes the current match.
  bool FindAt(KL_INT32 p);
  // Builds and checks the rectangles of a match; false when it has none or
  // they repeat the previous match's.
  bool TakeMatch(KL_INT32 start, KL_INT32 end);

  CPDF_PageObjectList* page_ = nullptr;
  IKL_PauseCheck* pause_ = nullptr;
  KL_INT32 match_start_ = 0;
  KL_INT32 match_end_ = 0;
  KL_INT32 flags_ = 0;
  KL_INT32 status_ = kNew;
  CKL_WideString search_;
  bool backwards_ = false;
  std::u16string stream_;
  PDF_TextStreamMap map_;
  std::vector<CKL_FloatRect> rects_;
};

#endif  // PDF_PAGE_CPDF_PAGESTREAMSEARCH_H_
