// Finding a text in the page text of a parsed text page, forwards and
// backwards, as a phrase of words separated by white space.
#ifndef PDF_PAGE_CPDF_PAGECHARSFIND_H_
#define PDF_PAGE_CPDF_PAGECHARSFIND_H_

#include <memory>
#include <vector>

#include "base/ckl_basicarray.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "base/kl_types.h"

class IPDF_PageChars;

class IPDF_PageCharsFind {
 public:
  virtual ~IPDF_PageCharsFind() = default;
  // flags: 1 match case, 2 whole words, 4 consecutive (FindPrevious steps
  // one position, so matches may overlap). start: page-text position where
  // FindNext begins; -1 lets FindPrevious begin at the end. False when no
  // word can be searched; true otherwise, with no match searched yet.
  virtual bool FindFirst(const CKL_WideString& text, KL_INT32 flags, KL_INT32 start) = 0;
  virtual bool FindNext() = 0;
  virtual bool FindPrevious() = 0;
  // Copies the current match's rectangles (page space) into rects.
  virtual bool GetMatchRects(CKL_RectArray& rects) const = 0;
  // The first record of the match; -1 when not covered.
  virtual KL_INT32 GetMatchStart() const = 0;
  virtual KL_INT32 GetMatchCount() const = 0;
};

class CPDF_PageCharsFind final : public IPDF_PageCharsFind {
 public:
  // Null for a null text page. Borrowed: the text page must outlive the
  // search and stay unchanged.
  static std::unique_ptr<CPDF_PageCharsFind> Create(IPDF_PageChars* chars);
  explicit CPDF_PageCharsFind(IPDF_PageChars* chars);
  ~CPDF_PageCharsFind() override;

  bool FindFirst(const CKL_WideString& text, KL_INT32 flags, KL_INT32 start) override;
  bool FindNext() override;
  bool FindPrevious() override;
  bool GetMatchRects(CKL_RectArray& rects) const override;
  KL_INT32 GetMatchStart() const override;
  KL_INT32 GetMatchCount() const override;

  bool IsFound() const { return found_; }
  // The search string cut into words: standalone characters (CJK and the
  // like) are words of their own, an empty word stands for a leading or
  // trailing space.
  static std::vector<CKL_WideString> SplitFindText(const CKL_WideString& text);
  // Whether the page text from first to last stands as a whole word.
  static bool IsWholeWord(const CKL_WideString& text, KL_INT32 first, KL_INT32 last);

 private:
  // Maps a page-text position to a record through the search's own index.
  KL_INT32 TextPosToCharIndex(KL_INT32 pos) const;
  void SetMatchRects();

  // Pairs (first record, count) of text-bearing records, 32-bit.
  std::vector<KL_INT32> text_index_;
  IPDF_PageChars* chars_ = nullptr;
  CKL_WideString page_text_;
  CKL_WideString find_text_;
  KL_INT32 flags_ = 0;
  std::vector<CKL_WideString> words_;
  KL_INT32 next_start_ = 0;
  KL_INT32 previous_start_ = -1;
  bool match_case_ = false;
  bool whole_words_ = false;
  KL_INT32 match_start_ = 0;
  KL_INT32 match_end_ = -1;
  CKL_RectArray match_rects_;
  bool found_ = false;
};

#endif  // PDF_PAGE_CPDF_PAGECHARSFIND_H_
